// The status bar's tests: the table layout's fixture with the bar 794 x 26 pixels in an 800-pixel
// window (buttons 21 pixels, five of them from x 340, three counter fields) on a plain grey, a
// button strip whose every pixel tells where it came from (pixel (x, y) is RGB(x mod 256, y,
// kStripBlue + x / 256)), the automatic modes', the sound's, the link's and the scores' state fresh,
// and the meld rules answered by a stand-in that notes the search's flags.
#pragma once

#include "table_fixture.h"

#include "display/neighbours.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_geometry.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/score_records.h"
#include "model/state.h"
#include "support/sound_record.h"
#include "support/remark_record.h"

#include <QStringList>

namespace rvz::testing {

// The meld rules as the meld field asks them: the best meld, the points of the plan's last record
// and the dix points a test sets; every call noted with the flags in force at the search.
class MeldFieldRules final : public DisplayRulesNeighbour {
public:
    int best = 0;
    int points = 0;
    int extraDix = 0;
    int skill = 3;
    bool statusMeldSearch = false;
    bool analysisOnly = false;
    bool dixExchangeApplied = true;
    QStringList calls;

    int SeekPlayerMelds() override {
        calls << QStringLiteral("SeekPlayerMelds at skill %1%2%3")
                     .arg(skill)
                     .arg(statusMeldSearch ? QStringLiteral(", for the field") : QString())
                     .arg(analysisOnly ? QStringLiteral(", analysis only") : QString());
        return best;
    }
    int SkillInEffect() const override { return skill; }
    void SetSkillInEffect(int value) override { skill = value; }
    void SetStatusMeldSearch(bool on) override { statusMeldSearch = on; }
    void SetAnalysisOnly(bool on) override { analysisOnly = on; }
    void SetDixExchangeApplied(bool on) override { dixExchangeApplied = on; }
    int LastScenarioPoints() const override { return points; }
    int ExtraDixPoints() override {
        calls << QStringLiteral("ExtraDixPoints%1").arg(dixExchangeApplied ? QString() : QStringLiteral(" after the exchange is cleared"));
        return extraDix;
    }
    void HintMeldString(int mode) override { calls << QStringLiteral("HintMeldString(%1)").arg(mode); }
};

// Whether turn files are written, as a test sets it.
class TurnFileSaver final : public DisplaySavedNeighbour {
public:
    bool saving = false;
    bool SavingTurns() const override { return saving; }
};

class StatusBarTest : public TableTest {
protected:
    static constexpr int kStripBlue = 40;
    static constexpr Color kBarBack = RGB(192, 192, 192);
    static constexpr Color kDialog = RGB(236, 233, 216);

    void SetUp() override {
        TableTest::SetUp();
        ResetAutoState();
        ResetScores();
        testing::RecordRemarks();
        InstallSoundRecord();
        ResetLinkState();
        DisplayNeighbours().rules = &rules;
        DisplayNeighbours().saved = &saver;
        Prefs().DialogBackColor = static_cast<int>(kDialog);
        Prefs().CardSizeCurrent.Fill(false);
        Prefs().CardSizeCurrent[2] = true;
        PictureBox& bar = StatusBar();
        bar.Move(0, 560, 794, 26);
        bar.SetBackColor(kBarBack);
        bar.SetForeColor(kBlack);
        TableLayout().Buttons = Strip();
        TableLayout().ChatButtonIndex = 6;
        TableLayout().StatusButtonCount = 5;
        TableLayout().StatusFieldCount = 3;
        SetButtonPositions();
        cardAreas->statusLabels.clear();
        cardAreas->statusItems.clear();
    }
    void TearDown() override {
        testing::RecordRemarks();
        ResetAudio();
        ResetLinkState();
        ResetScores();
        ResetAutoState();
        TableTest::TearDown();
    }

    static gdi::Surface Strip() {
        gdi::Surface strip(310, 297);
        for (int y = 0; y < strip.Height(); ++y)
            for (int x = 0; x < strip.Width(); ++x) strip.SetPixel(x, y, RGB(x % 256, y, kStripBlue + x / 256));
        return strip;
    }
    // The bar filled with its background.
    static void BlankBar() {
        PictureBox& bar = StatusBar();
        bar.FilledBox(0, 0, bar.ScaleWidth(), bar.ScaleHeight(), kBarBack);
    }
    // The strip's point a pixel of the bar was copied from; (-1, -1) for any other colour.
    static QPoint StripSpot(int x, int y) {
        const Color c = StatusBar().Point(x, y);
        const int high = BlueOf(c) - kStripBlue;
        if (high < 0 || high > 1) return {-1, -1};
        return {RedOf(c) + 256 * high, GreenOf(c)};
    }
    // The left edge of icon button n.
    static int ButtonX(int n) {
        const TableLayoutState& s = TableLayout();
        return s.StatusButtonsLeft + (n - 1) * (s.StatusButtonSize + 2);
    }
    // The labels drawn, as the watcher notes them.
    QStringList Labels() const { return cardAreas->statusLabels; }
    static QString Label(int style, int left, int right, Color colour, const QString& text, int fill = 1) {
        return QStringLiteral("ShowPressLabel(%1, %2, %3, 2, %4, %5, %6, %7)")
            .arg(style)
            .arg(left)
            .arg(right)
            .arg(TableLayout().StatusButtonSize)
            .arg(colour)
            .arg(fill)
            .arg(text);
    }

    MeldFieldRules rules;
    TurnFileSaver saver;
};

}  // namespace rvz::testing
