// The fixture of the preferences window's tests: the commands' fixture (fresh state, the real
// preference store, a main window with the menus, the window's state fresh and its openings
// noted), the player "Alice", a display of many colours, a round in which no card has been played.
// Open() shows the window without waiting in it, as the opener prepares it; the window and help
// are closed after each test.
#pragma once

#include "command_fixture.h"
#include "config_recorder.h"

#include "audio/icons.h"
#include "core/error_report.h"
#include "core/state.h"
#include "model/state.h"
#include "platform/events.h"
#include "platform/screen.h"
#include "ui/config.h"
#include "ui/help_window.h"
#include "ui/options.h"
#include "ui/options_state.h"

namespace rvz::testing {

class ConfigTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        Core().PlayerName = QStringLiteral("Alice");
        Game().NoCardPlayedYet = true;
        screen::UseColorDepth(32);
    }
    void TearDown() override {
        for (Form* form : LoadedForms())
            if (dynamic_cast<Config*>(form) || dynamic_cast<HelpWindow*>(form)) form->Unload(CloseReason::Program);
        DoEvents();
        // The hidden form a sound test's end of speech made goes as well.
        if (FormLoaded<IconsForm>()) Icons().Unload();
        screen::UseRealScreen();
        CommandTest::TearDown();
    }

    // The window prepared as an opening prepares it and shown, on a page or (-1) at the node of
    // its last use.
    static Config& Open(int page = -1) {
        OptionsState& o = Options();
        if (page >= 0) {
            o.PreferencesPage = page;
            o.PreferencesNode = o.PanelTreeMap[page];
        }
        Config& config = FormInstance<Config>();
        SetConfigSelector();
        config.cmdApply.SetEnabled(false);
        o.ColorWarningShown = false;
        o.ConfigActivated = false;
        config.Show();
        return config;
    }
    // A click on a tree node, as the player's: it becomes the selected node, then the handler runs.
    static void ClickNode(Config& config, int node) {
        config.TreeView1.SetSelectedNode(node);
        config.TreeView1_NodeClick(node);
    }
    // The page of the help window showing ("" none).
    static QString HelpPage() { return FormLoaded<HelpWindow>() ? FormInstance<HelpWindow>().CurrentPage() : QString(); }
};

// The window on a computer with a sound device and a music device, no error reported yet.
class ConfigWithDevicesTest : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        Core().WaveDevicePresent = true;
        Core().MidiDevicePresent = true;
        ReportedErrors().clear();
    }
};

}  // namespace rvz::testing
