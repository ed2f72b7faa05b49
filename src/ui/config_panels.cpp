// The preferences window's panel controls besides the check boxes: their places, their handlers,
// and the handlers of the Online, Game, Opponent, Animation and Dealing panels.
#include "ui/config.h"

#include "core/error.h"
#include "platform/forms.h"
#include "ui/options_pictures.h"
#include "ui/options_state.h"

#include <functional>
#include <type_traits>

namespace rvz {

namespace {

// A change the player made: Apply has something to apply. What code sets while it fills the
// window is no change.
void ChangeMade(CommandButton& apply) {
    if (!Options().ConfigLoading) apply.SetEnabled(true);
}

constexpr int kRow = 19;
constexpr int kComboHeight = 24;
constexpr int kTextHeight = 22;

// Every member of a control array raises the window's handler with its index.
template <class Control, class Handler>
void WireIndexed(ControlArray<Control>& controls, std::function<void()> std::type_identity_t<Control>::*event,
                 Handler handler) {
    controls.ForEach([event, handler](Control& control) {
        const int index = control.Index();
        control.*event = [handler, index] { handler(index); };
    });
}

}  // namespace

void Config::LayOutPanelControls() {
    // Screen: the window size under the font (the panel's font list takes the row above it).
    Label14.Move(12, 70, 40, 16);
    cboScreenSize.Move(60, 66, 176, kComboHeight);

    // Cards: the face design and the index notation, each under its label.
    Label11.Load(2, fraCardStyle, QStringLiteral("Deck Design: ")).Move(12, 18, 224, 16);
    cboCardDesign.Move(12, 34, 224, kComboHeight);
    cboCardDesign.SetSorted(true);
    Label11.Load(0, fraCardStyle, QStringLiteral("Index Notation:")).Move(12, 62, 224, 16);
    cboCardLang.Move(12, 78, 224, kComboHeight);

    // Card Back: the back design across; under "Predefined" its back and preview, under "Custom"
    // the player's picture.
    Label16.Move(12, 45, 84, 16);
    cboCardBack.Move(100, 41, 200, kComboHeight);
    cboCardBack.SetSorted(true);
    Label17.Move(28, 104, 70, 16);
    Combo1.Move(100, 100, 140, kComboHeight);
    CardBack[0].Move(100, 132, kBackPreviewWidth, kBackPreviewHeight);
    CardBack[1].Move(276, 132, kBackPreviewWidth, kBackPreviewHeight);

    // Dealing: the three games in a row, the note under them.
    const char* games[] = {"Rovavuzi", "Rorizid", "Binokel"};
    optGameType.ForEach([&games](OptionButton& option) {
        option.SetCaption(QString::fromLatin1(games[option.Index()]));
        option.Move(12 + 128 * option.Index(), 18, 120, kRow);
    });
    labBasisNote.Move(12, 38, 480, 16);
    labBasisNote.SetUseMnemonic(false);

    // Animation: the speed above the box and note of the same frame.
    cboAnimateSpeed.Move(12, 18, 180, kComboHeight);

    // Sound: the effects in three columns, the chosen effect's file under them.
    optSound.ForEach([this](OptionButton& option) {
        const int i = option.Index();
        option.SetCaption(SoundButtonCaption(i));
        option.Move(12 + 164 * (i / 4), 18 + kRow * (i % 4), 156, kRow);
    });
    txtSoundFileName.Move(12, 18 + kRow * 4 + 10, 476, kTextHeight);

    // Game: what closing and minimising do.
    const char* exits[] = {"Terminate (Normal)", "Sleep as Tray Icon", "Background Sleep"};
    optAdvExit.ForEach([&exits](OptionButton& option) {
        option.SetCaption(QString::fromLatin1(exits[option.Index()]));
        option.Move(12, 18 + kRow * option.Index(), 228, kRow);
    });
    const char* minimising[] = {"To Taskbar (Normal)", "As Tray Icon ", "To Background (Sleep)"};
    optAdvMin.ForEach([&minimising](OptionButton& option) {
        option.SetCaption(QString::fromLatin1(minimising[option.Index()]));
        option.Move(12, 18 + kRow * option.Index(), 228, kRow);
    });

    // Opponent.
    cboSkill.Move(12, 18, 180, kComboHeight);

    // Rules: the defaults' buttons and their note; the note on the letters under the boxes.
    cmdBezDef.Move(12, 18, 150, 25);
    cmdPinDef.Move(174, 18, 150, 25);
    cmdBinDef.Move(336, 18, 150, 25);
    labDefaultsNote.Move(12, 47, 480, 16);
    labDefaultsNote.SetUseMnemonic(false);
    labRulesNote.Move(8, fraMeldingOptions.y() + fraMeldingOptions.height() + 6, 492, 34);
    labRulesNote.SetWordWrap(true);
    labRulesNote.SetUseMnemonic(false);

    // Online.
    olprivate.Move(12, 18, 200, kRow);
    OLlab1.Load(0, OLF1, QStringLiteral("Forum Location:")).Move(12, 43, 100, 16);
    OLServer.Move(116, 40, 372, kTextHeight);
    OLlab1.Load(5, OLF1, QStringLiteral("Password:")).Move(256, 21, 64, 16);
    OLPassword.Move(324, 18, 164, kTextHeight);
    OLPassword.SetPasswordChar(QStringLiteral("*"));
    OLlab1.Load(3, OLF2, QStringLiteral("Online Name:")).Move(12, 23, 100, 16);
    OLName.Move(116, 20, 220, kTextHeight);
    OLMinDiag.Move(12, 48, 200, kRow);
    OLAutopilot.Move(12, 70, 200, kRow);
    OLDefHostPort.Move(12, 20, 80, kTextHeight);
    Command5.Move(100, 19, 75, kComboHeight);
    Label19.Move(186, 23, 300, 16);
    OLlab1.Load(4, Frame38, QStringLiteral("Default Direct Host: (optional)  ")).Move(12, 20, 300, 16);
    OLFavIP.Move(12, 38, 300, kTextHeight);
    OLlab1.ForEach([](Label& label) { label.SetUseMnemonic(false); });
}

void Config::WirePanelControls() {
    WireIndexed(optGameType, &OptionButton::OnClick, [this](int index) { optGameType_Click(index); });
    cmdPinDef.OnClick = [this] { cmdPinDef_Click(); };
    cmdBezDef.OnClick = [this] { cmdBezDef_Click(); };
    cmdBinDef.OnClick = [this] { cmdBinDef_Click(); };

    OLServer.OnChange = [this] { OLServer_Change(); };
    OLPassword.OnChange = [this] { OLPassword_Change(); };
    olprivate.OnClick = [this] { olprivate_Click(); };
    OLName.OnChange = [this] { OLName_Change(); };
    OLMinDiag.OnClick = [this] { OLMinDiag_Click(); };
    OLAutopilot.OnClick = [this] { OLAutopilot_Click(); };
    OLDefHostPort.OnChange = [this] { OLDefHostPort_Change(); };
    OLFavIP.OnChange = [this] { OLFavIP_Change(); };
    Command5.OnClick = [this] { Command5_Click(); };
    WireIndexed(optAdvExit, &OptionButton::OnClick, [this](int index) { optAdvExit_Click(index); });
    WireIndexed(optAdvMin, &OptionButton::OnClick, [this](int index) { optAdvMin_Click(index); });
    cboSkill.OnClick = [this] { cboSkill_Click(); };
    cboAnimateSpeed.OnClick = [this] { cboAnimateSpeed_Click(); };
    WireIndexed(CountScroll, &ScrollBar::OnChange, [this](int index) { CountScroll_Change(index); });
    WireIndexed(optSound, &OptionButton::OnClick, [this](int index) { optSound_Click(index); });
}

// ------------------------------------------------------------------ Online

void Config::OLServer_Change() {
    try {
        // No location, no private forum to use.
        if (OLServer.Text().isEmpty()) olprivate.SetValue(0);
        ChangeMade(cmdApply);
    } catch (...) {
        ReportCurrentError(Where("Conf:OLServer_Change"));
    }
}

void Config::OLPassword_Change() { ChangeMade(cmdApply); }
void Config::olprivate_Click() { ChangeMade(cmdApply); }
void Config::OLName_Change() { ChangeMade(cmdApply); }
void Config::OLMinDiag_Click() { ChangeMade(cmdApply); }
void Config::OLAutopilot_Click() { ChangeMade(cmdApply); }
void Config::OLDefHostPort_Change() { ChangeMade(cmdApply); }
void Config::OLFavIP_Change() { ChangeMade(cmdApply); }
// "Default" beside the port changes nothing itself.
void Config::Command5_Click() { ChangeMade(cmdApply); }

// ------------------------------------------------------------------ Game, Opponent, Animation, Dealing

void Config::optAdvExit_Click(int) { ChangeMade(cmdApply); }
void Config::optAdvMin_Click(int) { ChangeMade(cmdApply); }

void Config::cboSkill_Click() {
    if (isVisible()) cmdApply.SetEnabled(true);
}

void Config::cboAnimateSpeed_Click() { ChangeMade(cmdApply); }

void Config::CountScroll_Change(int index) {
    try {
        // Upside down: the top end is the highest code.
        const ScrollBar& spinner = CountScroll[index];
        CountLabel[index].SetCaption(QString::number(spinner.Max() - spinner.Value() + 1));
        if (isVisible()) cmdApply.SetEnabled(true);
    } catch (...) {
        ReportCurrentError(Where("Conf:CountScroll_Change", index));
    }
}

// ------------------------------------------------------------------ Sound

void Config::optSound_Click(int index) {
    try {
        const QString& file = Options().DialogSoundFiles[SoundSlotOfButton(index)];
        txtSoundFileName.SetText(file.isEmpty() ? QString::fromLatin1(kNoMusicText) : file);
    } catch (...) {
        ReportCurrentError(Where("Conf:optSound_Click", index));
    }
}

// ------------------------------------------------------------------ navigation

void Config::ShowPage(int page) {
    OptionsState& o = Options();
    if (TreeView1.Visible()) {
        const int node = o.PanelTreeMap[page];
        TreeView1.SetSelectedNode(node);
        TreeView1.EnsureVisible(node);
        TreeView1_NodeClick(node);
    } else {
        const bool loading = o.ConfigLoading;
        o.ConfigLoading = true;
        Option2[page].SetValue(true);
        o.ConfigLoading = loading;
        Option2_Click(page);
    }
}

}  // namespace rvz
