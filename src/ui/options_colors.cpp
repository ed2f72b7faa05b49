// The preferences window's Colors panel: eleven targets over the thirteen colour preferences, each
// with a back colour, a text colour or both. The panel edits the working copy EditColors; only
// Preview puts colours on the live table (and writes the preferences that have no box of their
// own to show them), Apply and OK store the copy, Cancel goes back to HeldColors.
#include "ui/config.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "display/cards/hand_drawing.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/card_grid.h"
#include "display/table/colours.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_codes.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_redraw.h"
#include "game/rules_panels.h"
#include "model/state.h"
#include "platform/color.h"
#include "platform/forms.h"
#include "prefs/state.h"
#include "scoring/score_sheet.h"
#include "ui/options_state.h"

#include <QScopedValueRollback>

#include <array>

namespace rvz {

namespace {

// What a target edits: its back colour, its text colour, or both.
enum class Uses { Back, Text, Both };

struct TargetRow {
    const char* caption;
    Uses uses;
};

constexpr std::array<TargetRow, 11> kTargets = {{{"Table", Uses::Back},
                                                 {"Mat", Uses::Back},
                                                 {"Error Messages", Uses::Both},
                                                 {"Scoresheet", Uses::Both},
                                                 {"Scoreboard Wins", Uses::Text},
                                                 {"Scoreboard Losses", Uses::Text},
                                                 {"Melds", Uses::Back},
                                                 {"Dialog Background", Uses::Back},
                                                 {"Card Highlight", Uses::Back},
                                                 {"Meld Flash", Uses::Back},
                                                 {"Meld Scoring", Uses::Text}}};

constexpr int kTableTarget = 0;
constexpr int kMatTarget = 1;
constexpr int kScoresheetTarget = 3;
constexpr int kWinsTarget = 4;
constexpr int kLossesTarget = 5;
constexpr int kMeldsTarget = 6;
constexpr int kHiliteTarget = 8;

// The factory colour each used half takes from DefaultColors: {target, back half, entry}.
struct DefaultRow {
    int target;
    bool back;
    int entry;
};
constexpr std::array<DefaultRow, 13> kDefaults = {{{0, true, 0},
                                                   {1, true, 1},
                                                   {3, true, 2},
                                                   {3, false, 3},
                                                   {2, true, 4},
                                                   {2, false, 5},
                                                   {4, false, 6},
                                                   {5, false, 7},
                                                   {6, true, 8},
                                                   {7, true, 11},
                                                   {8, true, 12},
                                                   {9, true, 10},
                                                   {10, false, 9}}};

const QString kTextSample = QStringLiteral("Text Color");
const QString kSystemCaption = QStringLiteral("System");
const QString kBlackCaption = QStringLiteral("Black");
const QString kLightHint = QStringLiteral("To see cards clearly, use a light color.");

void ChangeMade(CommandButton& apply) { apply.SetEnabled(true); }

Color AsColor(int value) { return static_cast<Color>(value); }
int AsValue(Color colour) { return static_cast<int>(colour); }

// A box of the table takes a back colour (none registered: nothing).
void Paint(PictureBox* box, int colour) {
    if (box) box->SetBackColor(AsColor(colour));
}

}  // namespace

void Config::LayOutAppearanceControls() {
    // Screen: the font above the window size; each picture's "Browse..." beside its box.
    Label15.Move(12, 44, 40, 16);
    cboFont.Move(60, 40, 176, 24);
    cboFont.SetSorted(true);
    Command6.Move(160, 18 + 3 * 19, 76, 19);
    Command7.Move(160, 18 + 4 * 19, 76, 19);
    labPictureNotice.Move(8, 300, 492, 16);
    labPictureNotice.SetUseMnemonic(false);

    // Colors: the targets in a column; the sample with "Back" and "Text" beside it, the tools
    // under them, the notice at the foot of the frame.
    optColor.ForEach([](OptionButton& option) {
        const int i = option.Index();
        option.SetCaption(QString::fromLatin1(kTargets[static_cast<std::size_t>(i)].caption));
        option.Move(12, 18 + 19 * i, 150, 19);
    });
    Label3.Move(12, 22, 150, 60);
    Label3.SetBorderStyle(1);
    Label3.SetAlignment(2);
    Label3.SetUseMnemonic(false);
    Option1[0].SetCaption(QStringLiteral("Back"));
    Option1[0].Move(180, 24, 120, 19);
    Option1[1].SetCaption(QStringLiteral("Text"));
    Option1[1].Move(180, 46, 120, 19);
    Command2.Move(12, 94, 150, 25);
    Preview.Move(180, 94, 110, 25);
    Command1.Move(12, 126, 150, 25);
    Label2.Move(12, 160, 302, 64);
    Label2.SetWordWrap(true);
    Label2.SetUseMnemonic(false);
    Command8.Move(12, 20, 110, 25);
    Command10.Move(134, 20, 110, 25);

    // Card Back: the custom picture's "Browse..." above its box "With frame", the notice under
    // the previews.
    Command13.Move(392, 98, 90, 24);
    labBackNotice.Move(12, 240, 476, 16);
    labBackNotice.SetUseMnemonic(false);
}

void Config::WireAppearanceControls() {
    optColor.ForEach([this](OptionButton& option) {
        const int index = option.Index();
        option.OnClick = [this, index] { optColor_Click(index); };
    });
    Option1.ForEach([this](OptionButton& option) {
        const int index = option.Index();
        option.OnClick = [this, index] { Option1_Click(index); };
    });
    Command2.OnClick = [this] { Command2_Click(); };
    Command1.OnClick = [this] { Command1_Click(); };
    Preview.OnClick = [this] { Preview_Click(); };
    Command8.OnClick = [this] { Command8_Click(); };
    Command10.OnClick = [this] { Command10_Click(); };

    cboFont.OnClick = [this] { cboFont_Click(); };
    cboScreenSize.OnClick = [this] { cboScreenSize_Click(); };
    Command7.OnClick = [this] { Command7_Click(); };
    Command6.OnClick = [this] { Command6_Click(); };

    cboCardDesign.OnClick = [this] { cboCardDesign_Click(); };
    cboCardLang.OnClick = [this] { cboCardLang_Click(); };
    cboCardSize.OnClick = [this] { cboCardSize_Click(); };
    optCardResize.ForEach([this](OptionButton& option) {
        const int index = option.Index();
        option.OnClick = [this, index] { optCardResize_Click(index); };
    });
    cboCardBack.OnClick = [this] { cboCardBack_Click(); };
    Combo1.OnClick = [this] { Combo1_Click(); };
    optCardBack.ForEach([this](OptionButton& option) {
        const int index = option.Index();
        option.OnClick = [this, index] { optCardBack_Click(index); };
    });
    Command13.OnClick = [this] { Command13_Click(); };
}

void Config::optColor_Click(int index) {
    try {
        const OptionsState& o = Options();
        const Uses uses = kTargets.at(static_cast<std::size_t>(index)).uses;
        ColorTarget = index;
        if (!optColor[index].Value()) {
            // Chosen by code (an opening, a reset): the button shows it too, quietly.
            optColor[index].blockSignals(true);
            optColor[index].SetValue(true);
            optColor[index].blockSignals(false);
        }
        const ColorPair& pair = o.EditColors[index];
        if (uses == Uses::Text) {
            // The scoreboard and the score sheet's meld lines show their text on the status bar's colour.
            const PictureBox* bar = TableBoxes().picStatusBar;
            Label3.SetBackColor(bar ? bar->BackColor() : AsColor(Prefs().DialogBackColor));
            Label3.SetForeColor(AsColor(pair.Text));
            Label3.SetCaption(kTextSample);
            Option1[0].SetEnabled(false);
            Option1[1].SetEnabled(true);
            Option1[1].SetValue(true);
        } else {
            Label3.SetBackColor(AsColor(pair.Back));
            if (uses == Uses::Both) Label3.SetForeColor(AsColor(pair.Text));
            Label3.SetCaption(uses == Uses::Both ? kTextSample : QString());
            Option1[0].SetEnabled(true);
            Option1[1].SetEnabled(uses == Uses::Both);
            Option1[0].SetValue(true);
        }
        Preview.SetEnabled(index != kWinsTarget && index != kLossesTarget);

        ShowColorNotice();
    } catch (...) {
        ReportCurrentError(Where("Conf:optColor_Click", index));
    }
}

void Config::ShowColorNotice() {
    Label2.SetCaption({});
    Command1.SetVisible(false);
    // The pictures as their boxes on the Screen panel stand now, applied or not.
    if (ColorTarget == kTableTarget && optnum[kTableEffectBox].Value() == 1)
        Label2.SetCaption(QStringLiteral("Table color may be changed but is not displayed while Table Effect is enabled."));
    else if (ColorTarget == kMatTarget && optnum[kMatEffectBox].Value() == 1)
        Label2.SetCaption(QStringLiteral("Mat color may be changed but is not displayed while Mat Effect is enabled."));
    else if (ColorTarget == kMeldsTarget)
        Label2.SetCaption(kLightHint);
    else if (ColorTarget == kHiliteTarget)
        CheckHiliteCommand();
    else if (ColorTarget == kScoresheetTarget)
        CheckScoreCommand();
}

void Config::Option1_Click(int index) {
    try {
        if (ColorTarget == kScoresheetTarget) CheckScoreCommand();
    } catch (...) {
        ReportCurrentError(Where("Conf:Option1_Click", index));
    }
}

void Config::CheckScoreCommand() {
    try {
        Command1.SetCaption(kSystemCaption);
        // The desktop's own colour is offered while the sheet's back has another.
        const bool offer = Options().EditColors[kScoresheetTarget].Back != AsValue(kButtonFace) && Option1[0].Value();
        Label2.SetCaption(offer ? QStringLiteral("Click \"System\" for the desktop's default background color.") : QString());
        Command1.SetVisible(offer);
    } catch (...) {
        ReportCurrentError(Where("Conf:CheckScoreCommand"));
    }
}

void Config::CheckHiliteCommand() {
    try {
        Command1.SetCaption(kBlackCaption);
        const bool coloured = Options().EditColors[kHiliteTarget].Back != 0;
        Label2.SetCaption(coloured ? kLightHint + QStringLiteral("  Select black for inverted highlighting.")
                                   : kLightHint + QStringLiteral("  (Black indicates inverted highlighting.)"));
        Command1.SetVisible(coloured);
    } catch (...) {
        ReportCurrentError(Where("Conf:CheckHiliteCommand"));
    }
}

void Config::Command1_Click() {
    try {
        OptionsState& o = Options();
        if (Command1.Caption() != kBlackCaption) {
            Label3.SetBackColor(kButtonFace);
            o.EditColors[kScoresheetTarget].Back = AsValue(kButtonFace);
            CheckScoreCommand();
        } else {
            Label3.SetBackColor(kBlack);
            o.EditColors[kHiliteTarget].Back = 0;
            CheckHiliteCommand();
        }
        ChangeMade(cmdApply);
    } catch (...) {
        ReportCurrentError(Where("Conf:Command1_Click"));
    }
}

void Config::Command2_Click() {
    try {
        OptionsState& o = Options();
        ColorPair& pair = o.EditColors[ColorTarget];
        // The chooser has 1 (start at the colour) and 2 (the custom colours shown).
        constexpr int kChooserFlags = 3;
        // The chooser knows no system colours: one confirmed as it shows stays the system colour.
        const auto choose = [](Color old) {
            const Color chosen = GetNewColor(old, kChooserFlags);
            return chosen == ResolveColor(old) ? old : chosen;
        };
        Color old = 0;
        Color chosen = 0;
        if (Option1[1].Value()) {
            old = Label3.ForeColor();
            chosen = choose(old);
            Label3.SetForeColor(chosen);
            pair.Text = AsValue(chosen);
            Label3.SetCaption(kTextSample);
        } else {
            old = Label3.BackColor();
            chosen = choose(old);
            Label3.SetBackColor(chosen);
            pair.Back = AsValue(chosen);
        }
        if (chosen != old) ChangeMade(cmdApply);
        if (ColorTarget == kHiliteTarget)
            CheckHiliteCommand();
        else if (ColorTarget == kScoresheetTarget)
            CheckScoreCommand();
    } catch (...) {
        ReportCurrentError(Where("Conf:Command2_Click"));
    }
}

void Config::Preview_Click() {
    try {
        OptionsState& o = Options();
        PrefsState& p = Prefs();
        const auto& edit = o.EditColors;
        const TableBoxSet& boxes = TableBoxes();
        o.ColorsPreviewed = true;

        // The table is tried as the window holds it: its two pictures as their boxes stand, and
        // its colours, which the hands and the tricks blank their strips in, the tried ones. The
        // preferences get them back afterwards and wait for Apply.
        const int table = edit[0].Back;
        const int mat = edit[1].Back;
        const QScopedValueRollback<bool> tableEffect(p.TableEffect, optnum[kTableEffectBox].Value() == 1);
        const QScopedValueRollback<bool> matEffect(p.MatEffect, optnum[kMatEffectBox].Value() == 1);
        const QScopedValueRollback<int> tableColour(p.MainTableColor, table);
        const QScopedValueRollback<int> matColour(p.MatColor, mat);

        // Each group only where it differs from what the table shows. The window takes the table
        // colour only while no table picture covers it, as OK paints it: a colour put under the
        // picture would stay there unseen and show once the picture is switched off.
        Form* main = Neighbours().mainWindow->MainForm();
        Form* window = main && !p.TableEffect ? main : nullptr;
        bool tableChanged = window && window->BackColor() != AsColor(table);
        for (const PictureBox* box : {boxes.PlayerArea, boxes.OpponentArea, boxes.DeckBox, boxes.Upcard})
            if (box && box->BackColor() != AsColor(table)) tableChanged = true;
        // A picture switched off in the window and not yet applied is taken off the table too.
        const bool pictureChanged = TableLayout().MainEffectLoaded != p.TableEffect;
        if (tableChanged) {
            if (window) window->SetBackColor(AsColor(table));
            for (PictureBox* box : {boxes.PlayerArea, boxes.OpponentArea, boxes.DeckBox, boxes.Upcard}) Paint(box, table);
        }
        const bool matChanged = (boxes.Table && boxes.Table->BackColor() != AsColor(mat)) || TableLayout().TableEffectLoaded != p.MatEffect;
        if (matChanged) {
            Paint(boxes.Table, mat);
            Paint(boxes.DiscardArea, mat);
            CheckTableEffect(1);
        }
        // A new colour wipes its box: the window, the hands, the stock and the turned card are drawn
        // again over it (the tricks came back with the mat).
        if (main && (tableChanged || matChanged || pictureChanged)) CheckMainEffect(1, -1, -1);
        if (edit[2].Back != p.ErrorBackColor || edit[2].Text != p.ErrorTextColor) {
            p.ErrorBackColor = edit[2].Back;
            p.ErrorTextColor = edit[2].Text;
            TableLayout().StatusErrorText = QStringLiteral("This is a color test");
            DrawButtonDown(kErrorField);
        }
        const ColorPair& sheet = edit[kScoresheetTarget];
        if (PictureBox* scores = boxes.picScoresheet;
            scores && (scores->ForeColor() != AsColor(sheet.Text) || scores->BackColor() != AsColor(sheet.Back))) {
            for (PictureBox* box : {boxes.picScoresheet, boxes.picRules}) {
                if (!box) continue;
                box->SetBackColor(AsColor(sheet.Back));
                box->SetForeColor(AsColor(sheet.Text));
            }
            // The sheet writes in its preference's colour: that is the tried one for this redraw
            // only, the preferences wait for Apply.
            {
                const QScopedValueRollback<int> sheetBack(p.ScoresheetBackColor, sheet.Back);
                const QScopedValueRollback<int> sheetText(p.ScoresheetTextColor, sheet.Text);
                RedrawScoresheet();
                ShowRules();
            }
            for (PictureBox* box : {boxes.picScoresheet, boxes.picRules})
                if (box) box->SetForeColor(AsColor(sheet.Text));
        }
        p.ScoreWinColor = edit[4].Text;
        p.ScoreLossColor = edit[5].Text;
        if (edit[6].Back != p.MeldColor) {
            p.MeldColor = edit[6].Back;
            SetCardTint(p.MeldColor);
        }
        if (edit[7].Back != p.DialogBackColor) {
            p.DialogBackColor = edit[7].Back;
            RedrawStatusBar(true);
            DrawButtonDown(kErrorField);
        }
        if (edit[8].Back != p.CardHiliteColor) {
            p.CardHiliteColor = edit[8].Back;
            if (Game().HiliteCount > 0) ShowPlayer(true, 1);
        }
        p.MeldFlashColor = edit[9].Back;
        p.MeldScoreColor = edit[10].Text;
    } catch (...) {
        ReportCurrentError(Where("Conf:Preview_Click"));
    }
}

void Config::Command8_Click() {
    try {
        OptionsState& o = Options();
        for (int i = 0; i <= 10; ++i) o.EditColors[i] = o.HeldColors[i];
        optColor_Click(ColorTarget);
        ChangeMade(cmdApply);
    } catch (...) {
        ReportCurrentError(Where("Conf:Command8_Click"));
    }
}

void Config::Command10_Click() {
    try {
        OptionsState& o = Options();
        const PrefsState& p = Prefs();
        // Only the halves a target uses; the other half is carried along as it is.
        for (const DefaultRow& row : kDefaults) {
            ColorPair& pair = o.EditColors[row.target];
            (row.back ? pair.Back : pair.Text) = p.DefaultColors[row.entry];
        }
        optColor_Click(ColorTarget);
        ChangeMade(cmdApply);
    } catch (...) {
        ReportCurrentError(Where("Conf:Command10_Click"));
    }
}

}  // namespace rvz
