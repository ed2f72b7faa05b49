// The fixture of the preference tests: a temporary root (settings file and folders), fresh core
// and preference state, and a look at what the settings store holds.
#pragma once

#include "support/sound_recorder.h"
#include "core/error_report.h"
#include "core/state.h"
#include "platform/registry.h"
#include "prefs/table_layout_stand_in.h"
#include "prefs/catalogue.h"
#include "support/card_display_double.h"
#include "support/message_recorder.h"
#include "support/play_state_double.h"
#include "support/qstring_print.h"
#include "support/temp_root.h"
#include "support/main_window_prefs_double.h"
#include "support/online_prefs_stand_in.h"
#include "support/prefs_window_stand_in.h"

#include <QDir>

#include <optional>

namespace rvz::testing {

class PrefsTest : public TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        ResetCore();
        ResetPrefs();
        QDir().mkpath(Core().ScoreboardFolder);
        ReportedErrors().clear();
    }
    void TearDown() override {
        ResetPrefs();
        ResetCore();
        TempRootTest::TearDown();
    }

    // The key of a section below the program key ("" the program key itself).
    static QString Key(const QString& section = {}) {
        const QString program = QStringLiteral("Software\\Farrowdale Games\\Rovavuzi");
        return section.isEmpty() ? program : program + QLatin1Char('\\') + section;
    }
    static std::optional<QString> Stored(const QString& section, const QString& name) {
        return registry::ReadText(Key(section), name);
    }
    static void Store(const QString& section, const QString& name, const QString& text) {
        registry::WriteText(Key(section), name, text);
    }
    static QStringList StoredNames(const QString& section) { return registry::ValueNames(Key(section)); }
};

// With the seams of the subsystems the store calls installed: each test sets the values it needs
// and reads what the store asked.
class PrefsNeighbourTest : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        PrefsNeighbours() = {&playState, &cardDisplay, &table, &mainWindow, &prefsWindow, &sound, &online};
        RecordMessageBoxes();
        Core().PlayerName = QStringLiteral("Fred");
        Core().MidiDevicePresent = true;
        Core().WaveDevicePresent = true;
    }
    void TearDown() override {
        ClearModalAnswers();
        ResetPrefsNeighbours();
        PrefsTest::TearDown();
    }

    // The message boxes shown (support/message_recorder.h).
    using ShownMessage = testing::ShownMessage;
    static std::vector<ShownMessage>& ShownMessages() { return testing::ShownMessages(); }
    static std::deque<int>& QueuedMessageAnswers() { return testing::QueuedMessageAnswers(); }

    PlayStateDouble playState;
    CardDisplayDouble cardDisplay;
    TableLayoutStandIn table;
    MainWindowPrefsDouble mainWindow;
    PrefsWindowStandIn prefsWindow;
    SoundPrefsRecorder sound;
    OnlinePrefsStandIn online;
};

}  // namespace rvz::testing
