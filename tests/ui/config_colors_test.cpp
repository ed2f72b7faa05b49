// The preferences window's Colors panel: the targets with their sample, "Back"/"Text", notices and
// the "Black"/"System" button; the colour chooser; Preview on the live table; Start Over and
// Defaults; what OK and Cancel leave on the table after a preview.

#include "config_fixture.h"

#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "model/state.h"
#include "platform/dialogs.h"
#include "prefs/state.h"
#include "support/offscreen_table.h"
#include "support/main_window_double.h"

#include <QColorDialog>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace rvz::testing {
namespace {

// The desktop's button colour in its symbolic form, as an int because the colour preferences are
// ints. It stands for a system colour and is not the RGB value on screen, which ResolveColor
// gives.
constexpr int kSystemFace = static_cast<int>(kButtonFace);

// The fixture adds two optional pieces to the form tests: an off-screen table with a main window
// double, built by WithTable, and prepared answers for the colour chooser. The panel edits a
// working copy, Options().EditColors, indexed by target 0 to 10 with a Back and a Text half. Tests
// that write to that copy directly bypass the controls, so they check what Preview, OK and Cancel
// do with it, not how it was edited.
class ConfigColorsTest : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        Prefs().AutoSave = false;
    }
    void TearDown() override {
        // An answer the test did not use is dropped so that it cannot reach a chooser opened by a
        // later test. The main window is put back last, so the base teardown still finds the
        // double while it exists. Tests without WithTable restore the pointer taken at
        // construction.
        dialogs::ClearColorAnswer();
        ConfigTest::TearDown();
        Neighbours().mainWindow = keptMain_;
    }
    // The table's boxes off screen and a main window whose back colour can be read.
    void WithTable() {
        table_ = std::make_unique<OffScreenTable>();
        mainForm_ = std::make_unique<Form>();
        // main_ holds a plain pointer and mainForm_ owns the form, so the link is made before the
        // double is put in place as the main window.
        main_.mainForm = mainForm_.get();
        keptMain_ = Neighbours().mainWindow;
        Neighbours().mainWindow = &main_;
    }
    // The chooser answered with a colour, or cancelled (nullopt).
    static void Choose(std::optional<Color> colour) {
        // Must be called before the click on Command2 that opens the chooser. The colour is
        // captured by value, so nothing of the caller needs to outlive the call.
        dialogs::AnswerNextColorChooser([colour](QColorDialog& dialog) {
            if (!colour) {
                dialog.reject();
                return;
            }
            dialog.setCurrentColor(ToQColor(*colour));
            dialog.accept();
        });
    }
    static Color Middle(const PictureBox& box) { return box.Point(box.ScaleWidth() / 2, box.ScaleHeight() / 2); }

    std::unique_ptr<OffScreenTable> table_;
    std::unique_ptr<Form> mainForm_;
    MainWindowDouble main_;
    // Filled at construction so that TearDown has a valid value even when WithTable was not
    // called; WithTable takes it again just before replacing the pointer.
    MainWindowNeighbour* keptMain_ = Neighbours().mainWindow;
};

TEST_F(ConfigColorsTest, EachTargetSetsBackAndTextThePreviewAndTheSample) {
    // One row for each target. With textChosen false the row expects "Back" to be selected, so
    // exactly one of the two options is on.
    struct Case {
        int target;
        bool backEnabled, textEnabled, textChosen, preview;
        const char* sample;
    };
    // Targets 2 and 3 have both halves and open on "Back". Targets 4, 5 and 10 have only text, so
    // "Text" is selected and "Back" disabled; the others have only a back and show no sample text.
    // Preview is disabled for 4 and 5 alone.
    const Case cases[] = {
        {0, true, false, false, true, ""},           {1, true, false, false, true, ""},
        {2, true, true, false, true, "Text Color"},  {3, true, true, false, true, "Text Color"},
        {4, false, true, true, false, "Text Color"}, {5, false, true, true, false, "Text Color"},
        {6, true, false, false, true, ""},           {7, true, false, false, true, ""},
        {8, true, false, false, true, ""},           {9, true, false, false, true, ""},
        {10, false, true, true, true, "Text Color"},
    };
    PrefsState& p = Prefs();
    // Clearly different colours, so the sample checks at the end can tell the text half from the
    // back half.
    p.ScoreWinColor = static_cast<int>(RGB(0, 0, 128));
    p.ErrorBackColor = static_cast<int>(RGB(255, 0, 0));
    p.ErrorTextColor = static_cast<int>(RGB(0, 0, 0));
    Config& config = Open(1);
    for (const Case& c : cases) {
        config.optColor[c.target].SetValue(true);
        const std::string where = "target " + std::to_string(c.target);
        EXPECT_EQ(config.ColorTarget, c.target) << where;
        EXPECT_EQ(config.Option1[0].Enabled(), c.backEnabled) << where;
        EXPECT_EQ(config.Option1[1].Enabled(), c.textEnabled) << where;
        EXPECT_EQ(config.Option1[1].Value(), c.textChosen) << where;
        EXPECT_EQ(config.Option1[0].Value(), !c.textChosen) << where;
        EXPECT_EQ(config.Preview.Enabled(), c.preview) << where;
        EXPECT_EQ(config.Label3.Caption(), QString::fromLatin1(c.sample)) << where;
    }
    // The wins in their colour on the status bar's back; the error text on the error back.
    config.optColor[4].SetValue(true);
    EXPECT_EQ(config.Label3.ForeColor(), RGB(0, 0, 128));
    config.optColor[2].SetValue(true);
    EXPECT_EQ(config.Label3.BackColor(), RGB(255, 0, 0));
    EXPECT_EQ(config.Label3.ForeColor(), RGB(0, 0, 0));
    EXPECT_FALSE(config.cmdApply.Enabled()) << "choosing a target changes nothing";
}

TEST_F(ConfigColorsTest, TheWindowOpensOnTableAndThePictureNoticesFollowTheirOwnPicture) {
    struct Case {
        bool tableEffect, matEffect;
        bool tableNotice, matNotice;
    };
    // With one picture on at a time, a notice shown for the wrong target would be caught: the
    // table picture must not bring up the mat's notice, nor the other way round.
    for (const Case& c : {Case{false, false, false, false}, Case{true, false, true, false}, Case{false, true, false, true}}) {
        Prefs().TableEffect = c.tableEffect;
        Prefs().MatEffect = c.matEffect;
        Config& config = Open(1);
        EXPECT_TRUE(config.optColor[0].Value());
        EXPECT_TRUE(config.Option1[0].Value());
        EXPECT_FALSE(config.Option1[1].Enabled());
        EXPECT_FALSE(config.Command1.Visible());
        EXPECT_EQ(config.Label2.Caption().startsWith(QStringLiteral("Table color may be changed")), c.tableNotice);
        // Moving on to the mat also has to remove the table's notice, hence the expected empty
        // caption when only the table picture is on.
        config.optColor[1].SetValue(true);
        EXPECT_EQ(config.Label2.Caption(),
                  c.matNotice ? QStringLiteral("Mat color may be changed but is not displayed while Mat Effect is enabled.") : QString());
        config.Unload(CloseReason::Program);
    }
}

TEST_F(ConfigColorsTest, TheScoresheetOffersTheDesktopsColourOnlyForItsBack) {
    // A fixed colour, since the offer of "System" goes away once the back is the system colour
    // already.
    Prefs().ScoresheetBackColor = static_cast<int>(RGB(254, 251, 218));
    Config& config = Open(1);
    config.optColor[3].SetValue(true);
    EXPECT_EQ(config.Label2.Caption(), QStringLiteral("Click \"System\" for the desktop's default background color."));
    EXPECT_TRUE(config.Command1.Visible());
    EXPECT_EQ(config.Command1.Caption(), QStringLiteral("System"));
    // The offer belongs to the back half only: it goes with "Text" and returns with "Back", and
    // neither switch counts as a change to apply.
    config.Option1[1].SetValue(true);
    EXPECT_TRUE(config.Label2.Caption().isEmpty());
    EXPECT_FALSE(config.Command1.Visible());
    config.Option1[0].SetValue(true);
    EXPECT_TRUE(config.Command1.Visible());
    EXPECT_FALSE(config.cmdApply.Enabled());
    config.Command1.Click();
    // The symbolic value is stored, not the RGB it shows as at the moment. With that the offer has
    // served its purpose, so the notice and the button go.
    EXPECT_EQ(Options().EditColors[3].Back, kSystemFace);
    EXPECT_EQ(config.Label3.BackColor(), kButtonFace);
    EXPECT_TRUE(config.Label2.Caption().isEmpty());
    EXPECT_FALSE(config.Command1.Visible());
    EXPECT_TRUE(config.cmdApply.Enabled());

    // The error colours: "Back" and "Text" leave the notice and the button alone.
    config.optColor[2].SetValue(true);
    config.Option1[1].SetValue(true);
    config.Option1[0].SetValue(true);
    EXPECT_TRUE(config.Label2.Caption().isEmpty());
    EXPECT_FALSE(config.Command1.Visible());
}

TEST_F(ConfigColorsTest, BlackIsOfferedForTheHighlightUntilItIsChosen) {
    // Starts from a colour other than black, otherwise the button would not be offered.
    Prefs().CardHiliteColor = static_cast<int>(RGB(0, 255, 0));
    Config& config = Open(1);
    config.optColor[8].SetValue(true);
    EXPECT_EQ(config.Label2.Caption(), QStringLiteral("To see cards clearly, use a light color.  Select black for inverted highlighting."));
    EXPECT_TRUE(config.Command1.Visible());
    EXPECT_EQ(config.Command1.Caption(), QStringLiteral("Black"));
    config.Command1.Click();
    // Black is stored as 0. The hint changes to its second wording at once, without the target
    // being chosen again.
    EXPECT_EQ(Options().EditColors[8].Back, 0);
    EXPECT_EQ(config.Label3.BackColor(), kBlack);
    EXPECT_EQ(config.Label2.Caption(), QStringLiteral("To see cards clearly, use a light color.  (Black indicates inverted highlighting.)"));
    EXPECT_FALSE(config.Command1.Visible());
    EXPECT_TRUE(config.cmdApply.Enabled());
    // Target 6 shares the first sentence of the hint but has no black option, so neither the
    // button nor the extra sentence may remain from the highlight.
    config.optColor[6].SetValue(true);
    EXPECT_EQ(config.Label2.Caption(), QStringLiteral("To see cards clearly, use a light color."));
    EXPECT_FALSE(config.Command1.Visible());
}

TEST_F(ConfigColorsTest, TheChooserChangesTheChosenHalfAndOnlyANewColourEnablesApply) {
    PrefsState& p = Prefs();
    p.ErrorBackColor = static_cast<int>(RGB(255, 0, 0));
    p.ErrorTextColor = static_cast<int>(RGB(0, 0, 0));
    // Used further down, where the desktop's colour is confirmed unchanged in the chooser.
    p.DialogBackColor = kSystemFace;
    Config& config = Open(1);
    config.optColor[2].SetValue(true);
    struct Case {
        bool text;
        std::optional<Color> answer;
        int back, textColour;
        bool apply;
    };
    const int red = static_cast<int>(RGB(255, 0, 0));
    const int blue = static_cast<int>(RGB(0, 0, 255));
    const int white = static_cast<int>(RGB(255, 255, 255));
    // The rows build on each other, because the working copy is not reset between them. The fourth
    // turns the back blue, so the fifth, which edits only the text, still expects blue.
    const Case cases[] = {
        {false, std::nullopt, red, 0, false},     // cancelled
        {false, RGB(255, 0, 0), red, 0, false},   // the same colour
        {true, std::nullopt, red, 0, false},
        {false, RGB(0, 0, 255), blue, 0, true},
        {true, RGB(255, 255, 255), blue, white, true},
    };
    for (const Case& c : cases) {
        config.cmdApply.SetEnabled(false);
        // The half chosen here decides which value the chooser edits; the other half must come
        // through untouched.
        config.Option1[c.text ? 1 : 0].SetValue(true);
        Choose(c.answer);
        config.Command2.Click();
        EXPECT_EQ(Options().EditColors[2].Back, c.back);
        EXPECT_EQ(Options().EditColors[2].Text, c.textColour);
        EXPECT_EQ(config.cmdApply.Enabled(), c.apply);
    }
    EXPECT_EQ(config.Label3.BackColor(), RGB(0, 0, 255));
    EXPECT_EQ(config.Label3.ForeColor(), RGB(255, 255, 255));
    EXPECT_EQ(p.ErrorBackColor, red) << "only the working copy is edited";

    // The desktop's colour confirmed as it shows stays the desktop's colour.
    config.optColor[7].SetValue(true);
    config.cmdApply.SetEnabled(false);
    // The chooser can only return a plain RGB colour. The result therefore has to be compared with
    // the resolved colour; compared with the symbolic value it would look new, and the system
    // colour would be replaced by a fixed one.
    Choose(ResolveColor(kButtonFace));
    config.Command2.Click();
    EXPECT_EQ(Options().EditColors[7].Back, kSystemFace);
    EXPECT_FALSE(config.cmdApply.Enabled());

    // A highlight chosen black shows the second hint.
    config.optColor[8].SetValue(true);
    // Black picked in the chooser must have the same effect as the "Black" button.
    Choose(kBlack);
    config.Command2.Click();
    EXPECT_FALSE(config.Command1.Visible());
    EXPECT_TRUE(config.Label2.Caption().endsWith(QStringLiteral("(Black indicates inverted highlighting.)")));
}

TEST_F(ConfigColorsTest, StartOverAndDefaultsEditTheCopyOnlyAndAlwaysEnableApply) {
    PrefsState& p = Prefs();
    // Values unlike each other, so that Start Over can be seen to bring back the text colour held
    // for target 4 and not a default.
    p.ScoreWinColor = static_cast<int>(RGB(1, 2, 3));
    p.MainTableColor = static_cast<int>(RGB(4, 5, 6));
    Config& config = Open(1);
    OptionsState& o = Options();
    // A text-only target carries a back half no target uses: Defaults leaves it.
    o.EditColors[4].Back = 4242;
    config.optColor[4].SetValue(true);
    config.Command10.Click();
    // Defaults are not numbered like the targets: target 4's text comes from entry 6, target 2's
    // back from entry 4 and target 10's text from entry 9.
    EXPECT_EQ(o.EditColors[4].Text, p.DefaultColors[6]);
    EXPECT_EQ(o.EditColors[4].Back, 4242);
    EXPECT_EQ(o.EditColors[0].Back, p.DefaultColors[0]);
    EXPECT_EQ(o.EditColors[2].Back, p.DefaultColors[4]);
    EXPECT_EQ(o.EditColors[10].Text, p.DefaultColors[9]);
    EXPECT_EQ(config.Label3.ForeColor(), static_cast<Color>(p.DefaultColors[6]));
    EXPECT_TRUE(config.cmdApply.Enabled());
    EXPECT_EQ(p.ScoreWinColor, static_cast<int>(RGB(1, 2, 3))) << "the preferences wait for Apply";

    // Defaults again with nothing left to change still enables Apply.
    config.cmdApply.SetEnabled(false);
    config.Command10.Click();
    EXPECT_TRUE(config.cmdApply.Enabled());

    config.cmdApply.SetEnabled(false);
    config.Command8.Click();
    // Whole entries are compared, so the odd 4242 in target 4's unused half must go too. Defaults
    // left it alone, while Start Over replaces both halves.
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(o.EditColors[i], o.HeldColors[i]) << i;
    EXPECT_EQ(config.Label3.ForeColor(), RGB(1, 2, 3));
    // A reset changes colours, not the selection: the sample is redrawn for the target that was
    // chosen before.
    EXPECT_EQ(config.ColorTarget, 4);
    EXPECT_TRUE(config.cmdApply.Enabled());
}

TEST_F(ConfigColorsTest, PreviewPutsWhatChangedOnTheTableOnce) {
    WithTable();
    PrefsState& p = Prefs();
    p.TableEffect = false;  // the window shows its own colour
    Config& config = Open(1);
    OptionsState& o = Options();
    const int green = static_cast<int>(RGB(0, 90, 0));
    const int teal = static_cast<int>(RGB(0, 90, 90));
    // Every half in use gets a value of its own, down to the small numbers 11 to 15, so a colour
    // that landed in the wrong setting would show in the checks below.
    o.EditColors[0].Back = green;
    o.EditColors[1].Back = teal;
    o.EditColors[2] = {static_cast<int>(RGB(200, 0, 0)), static_cast<int>(RGB(255, 255, 0))};
    o.EditColors[3] = {static_cast<int>(RGB(250, 250, 250)), static_cast<int>(RGB(0, 0, 90))};
    o.EditColors[4].Text = 11;
    o.EditColors[5].Text = 12;
    o.EditColors[6].Back = 13;
    o.EditColors[7].Back = static_cast<int>(RGB(210, 210, 210));
    o.EditColors[8].Back = 0;
    o.EditColors[9].Back = 14;
    o.EditColors[10].Text = 15;
    // Apply is switched off first because the check at the end of this part expects Preview to
    // leave it off.
    config.cmdApply.SetEnabled(false);
    config.Preview.Click();

    EXPECT_TRUE(o.ColorsPreviewed);
    EXPECT_EQ(mainForm_->BackColor(), static_cast<Color>(green));
    // The hands' boxes, the stock and the turned-up card lie on the table colour, while the
    // discard area goes with the mat.
    for (PictureBox* box : {&table_->PlayerArea, &table_->OpponentArea, &table_->DeckBox, &table_->Upcard})
        EXPECT_EQ(box->BackColor(), static_cast<Color>(green));
    EXPECT_EQ(table_->Table.BackColor(), static_cast<Color>(teal));
    EXPECT_EQ(table_->DiscardArea.BackColor(), static_cast<Color>(teal));
    EXPECT_EQ(table_->picScoresheet.ForeColor(), RGB(0, 0, 90));
    EXPECT_EQ(table_->picRules.BackColor(), RGB(250, 250, 250));
    EXPECT_EQ(p.MainTableColor, o.HeldColors[0].Back) << "the table's own colours wait for Apply";
    // Unlike the table and mat colours, these are written straight into the preferences, since the
    // drawing reads them there. Cancel therefore has to write the held values back.
    EXPECT_EQ(p.ErrorBackColor, static_cast<int>(RGB(200, 0, 0)));
    EXPECT_EQ(p.ErrorTextColor, static_cast<int>(RGB(255, 255, 0)));
    // The error colours show only behind an error line, so Preview puts up a sample text.
    EXPECT_EQ(TableLayout().StatusErrorText, QStringLiteral("This is a color test"));
    EXPECT_EQ(p.ScoreWinColor, 11);
    EXPECT_EQ(p.ScoreLossColor, 12);
    EXPECT_EQ(p.MeldColor, 13);
    EXPECT_EQ(p.DialogBackColor, static_cast<int>(RGB(210, 210, 210)));
    EXPECT_EQ(p.CardHiliteColor, 0);
    EXPECT_EQ(p.MeldFlashColor, 14);
    EXPECT_EQ(p.MeldScoreColor, 15);
    EXPECT_FALSE(config.cmdApply.Enabled()) << "Preview is no change to apply";

    // Nothing new: nothing is drawn again.
    table_->statusItems.clear();
    table_->boxesCleared.clear();
    table_->cardsDrawn.clear();
    table_->PlayerArea.PSet(1, 1, kWhite);
    config.Preview.Click();
    EXPECT_TRUE(table_->statusItems.isEmpty()) << table_->statusItems.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(table_->boxesCleared.isEmpty());
    EXPECT_TRUE(table_->cardsDrawn.isEmpty());
    EXPECT_EQ(table_->PlayerArea.Point(1, 1), kWhite) << "the hand's box was not cleared";

    // The resets edit the copy only: the live table keeps the preview.
    config.Command8.Click();
    config.Command10.Click();
    EXPECT_EQ(mainForm_->BackColor(), static_cast<Color>(green));
    EXPECT_EQ(table_->Table.BackColor(), static_cast<Color>(teal));
}

TEST_F(ConfigColorsTest, PreviewedColoursLeaveTheCardsOnTheTable) {
    WithTable();
    PrefsState& p = Prefs();
    p.TableEffect = false;
    p.MatEffect = false;
    // Switched off so that the corners of the cards are not treated apart and the cards count as
    // white all over.
    p.TrueCorners = false;
    // Cards that are white all over, a round in its stock phase with both hands dealt and the
    // turned-up card beside the stock.
    const TableLayoutLink& table = TheTableLayoutLink();
    // A sheet 13 cells across and 5 down, all white, so every face cut from it is white whatever
    // the card's value.
    CardDisplay().CardImages = gdi::Surface(13 * table.cardSize, 5 * table.cardHeight, kWhite);
    GameState& g = Game();
    g.NoRoundInPlay = false;
    g.PlayPhase = 1;
    g.DeckSize = 48;
    // The first 24 cards are dealt, 1 to 12 to the player and 13 to 24 to the opponent, so 25 is
    // the first one left.
    g.StockPointer = 25;
    // Gives each card a different value that is not zero, from 10 up to 480.
    for (int i = 1; i <= g.DeckSize; ++i) g.Deck[i] = 10 * i;
    for (int i = 1; i <= 12; ++i) {
        g.PlayerCards[i] = g.Deck[i];
        g.OpponentCards[i] = g.Deck[12 + i];
    }
    g.PlayerCardCount = g.PlayerHandCount = g.OpponentCardCount = g.OpponentHandCount = 12;
    // The player has played a card: its slot at the row's end stands empty, and the strip kept
    // there for it is blanked in the table's colour.
    g.PlayerCards[12] = kEmptySlot;
    // Only the hand count drops to 11. PlayerCardCount stays at 12, so the row keeps its twelfth
    // slot, and the blank beside the last card has to be drawn.
    g.PlayerHandCount = 11;
    g.OpponentFaceUp = true;
    table_->Upcard.SetVisible(true);
    // Cards are recognised by their white pixels. The limits used below are lower bounds, not
    // exact areas: 12 * 96 asks for more than 1152 white pixels, 60 * 90 for more than 5400. A box
    // cleared without its cards being drawn again would fall short.
    const auto whitePixels = [](const PictureBox& box) {
        int count = 0;
        for (int y = 0; y < box.ScaleHeight(); ++y)
            for (int x = 0; x < box.ScaleWidth(); ++x)
                if (box.Point(x, y) == kWhite) ++count;
        return count;
    };
    const int green = static_cast<int>(RGB(0, 90, 0));
    const int teal = static_cast<int>(RGB(0, 90, 90));
    // Each pass previews one colour alone, because repainting the window and repainting the mat
    // could each wipe the cards in its own way.
    for (const int target : {0, 1}) {
        SCOPED_TRACE(target == 0 ? "table" : "mat");
        Config& config = Open(1);
        Options().EditColors[target].Back = target == 0 ? green : teal;
        config.Preview.Click();
        EXPECT_GT(whitePixels(table_->PlayerArea), 12 * 96) << "the hand";
        EXPECT_GT(whitePixels(table_->OpponentArea), 12 * 96) << "the opponent's hand";
        EXPECT_GT(whitePixels(table_->DeckBox), 60 * 90) << "the stock";
        EXPECT_GT(whitePixels(table_->Upcard), 60 * 90) << "the turned-up card";
        if (target == 0) {
            const PictureBox& hand = table_->PlayerArea;
            // The rightmost column at half height lies beyond the last card, so it shows the band
            // itself.
            EXPECT_EQ(hand.Point(hand.ScaleWidth() - 1, hand.ScaleHeight() / 2), static_cast<Color>(green)) << "the band beside the hand";
            // Not a strip of the hand's band (the room kept beside its last card) in the colour
            // the table had.
            int old = 0;
            // Counts what is left of the old colour. MainTableColor still holds that colour here,
            // because Preview does not store the table's own colours.
            for (int y = 0; y < hand.ScaleHeight(); ++y)
                for (int x = 0; x < hand.ScaleWidth(); ++x)
                    if (hand.Point(x, y) == static_cast<Color>(p.MainTableColor)) ++old;
            EXPECT_EQ(old, 0) << "pixels of the hand's band in the colour before";
        }
        // Cancel undoes the preview, so the second pass starts from the held colours again.
        config.cmdCancel.Click();
    }
}

TEST_F(ConfigColorsTest, AfterAPreviewOkLeavesTheTableInTheColoursKept) {
    WithTable();
    PrefsState& p = Prefs();
    const int held = static_cast<int>(RGB(0, 0, 150));
    const int tried = static_cast<int>(RGB(150, 0, 0));
    p.MainTableColor = held;
    p.MatColor = held;
    p.TableEffect = false;
    p.MatEffect = false;
    struct Case {
        bool startOver;  // else the previewed colours are kept as they are
        int expected;
    };
    for (const Case& c : {Case{true, held}, Case{false, tried}}) {
        // Set again because the pass before it may have stored other colours.
        p.MainTableColor = held;
        p.MatColor = held;
        Config& config = Open(1);
        Options().EditColors[0].Back = tried;
        Options().EditColors[1].Back = tried;
        config.Preview.Click();
        // Makes sure that the preview did reach the table; without it, a table that was never
        // recoloured would pass the Start Over case.
        ASSERT_EQ(table_->Table.BackColor(), static_cast<Color>(tried));
        // After Start Over the working copy equals the stored colours again, yet the table still
        // shows the tried ones. OK must therefore repaint by what is on the table and not only by
        // what differs from the preferences.
        if (c.startOver) config.Command8.Click();
        config.cmdOK.Click();
        EXPECT_FALSE(FormLoaded<Config>());
        EXPECT_EQ(p.MainTableColor, c.expected);
        EXPECT_EQ(p.MatColor, c.expected);
        EXPECT_EQ(mainForm_->BackColor(), static_cast<Color>(c.expected));
        // Reads drawn pixels, since a new back colour alone does not prove that the mat was
        // painted again.
        EXPECT_EQ(Middle(table_->Table), static_cast<Color>(c.expected)) << "the mat's pixels";
        EXPECT_EQ(table_->PlayerArea.Point(2, 2), static_cast<Color>(c.expected)) << "the hand's band";
    }
}

// Under the table picture the window's colour does not show; once the picture is switched off the
// window shows the table colour stored, whatever was previewed or applied while the picture was on.
TEST_F(ConfigColorsTest, TheTableColourShowsWhenThePictureIsSwitchedOff) {
    WithTable();
    PrefsState& p = Prefs();
    const int held = static_cast<int>(RGB(0, 0, 150));
    const int tried = static_cast<int>(RGB(150, 0, 0));
    struct Case {
        const char* steps;
        bool preview;
        bool startOver;
        int expected;
    };
    // The three ways to reach OK with the picture on: previewed then taken back, previewed and
    // kept, and changed without a preview. The last has no earlier repaint to lean on.
    for (const Case& c : {Case{"preview, start over", true, true, held}, Case{"preview, keep", true, false, tried},
                          Case{"new colour, keep", false, false, tried}}) {
        SCOPED_TRACE(c.steps);
        p.MainTableColor = held;
        // Every pass ends with the picture switched off, so it has to be switched on again, and
        // the window's colour set back and painted, before the next one.
        p.TableEffect = true;
        mainForm_->SetBackColor(static_cast<Color>(held));
        OffScreenTable::PaintBackgrounds();
        Config& colours = Open(1);
        Options().EditColors[0].Back = tried;
        // The colour was written straight into the working copy, which does not enable the button
        // as a choice in the panel would, so it is enabled by hand.
        colours.cmdApply.SetEnabled(true);
        if (c.preview) colours.Preview.Click();
        if (c.startOver) colours.Command8.Click();
        colours.cmdOK.Click();
        ASSERT_FALSE(FormLoaded<Config>());
        // The colour must be stored while the picture still hides it; the second half of the pass
        // then relies on that stored value alone.
        ASSERT_EQ(p.MainTableColor, c.expected);

        Config& screen = Open(0);
        screen.optnum[1].SetValue(0);  // "Enable Table effect"
        screen.cmdOK.Click();
        ASSERT_FALSE(FormLoaded<Config>());
        ASSERT_FALSE(p.TableEffect);
        EXPECT_EQ(mainForm_->BackColor(), static_cast<Color>(c.expected));
        // A pixel three in from the bottom right corner shows that the window was painted, and not
        // merely given a new colour.
        EXPECT_EQ(mainForm_->Point(mainForm_->ScaleWidth() - 3, mainForm_->ScaleHeight() - 3), static_cast<Color>(c.expected));
    }
}

// The Screen panel's picture boxes count as they stand, applied or not: unticked, the Colors
// panel's notice that the picture hides the colour goes, and Preview shows the colour with the
// picture taken off; ticked again, the notice is back. Cancel puts the picture back.
TEST_F(ConfigColorsTest, ThePictureNoticeAndThePreviewFollowThePictureBoxesAsTheyStand) {
    WithTable();
    PrefsState& p = Prefs();
    const Color tile = RGB(90, 40, 10);
    const Color tried = RGB(0, 150, 0);
    // A tile of a single colour looks the same wherever its repeats begin, so one pixel tells the
    // picture from a plain colour.
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(ToQColor(tile));
    const QString file = Root().File(QStringLiteral("tile.png"));
    ASSERT_TRUE(picture.save(file));
    struct Case {
        const char* what;
        int box;     // "Enable Table effect" or "Enable Mat effect"
        int target;  // "Table" or "Mat"
        const char* notice;
    };
    const Case cases[] = {
        {"table", kTableEffectBox, 0, "Table color may be changed but is not displayed while Table Effect is enabled."},
        {"mat", kMatEffectBox, 1, "Mat color may be changed but is not displayed while Mat Effect is enabled."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.TableEffect = p.MatEffect = true;
        p.TableEffectFile = p.MatEffectFile = file;
        // The pictures are put in place as already loaded, in the same colour as the file, so the
        // table shows the tile from the start without reading it.
        TableLayout().picBackground = TableLayout().picTableCloth = gdi::Surface(16, 16, tile);
        TableLayout().MainEffectLoaded = TableLayout().TableEffectLoaded = true;
        Config& config = Open(1);
        config.optColor[c.target].SetValue(true);
        EXPECT_EQ(config.Label2.Caption(), QString::fromLatin1(c.notice));
        // Only the box on the Screen panel changes. Nothing is applied, so the notice must follow
        // the box and not Prefs().TableEffect or Prefs().MatEffect.
        config.optnum[c.box].SetValue(0);
        EXPECT_EQ(config.Label2.Caption(), QString()) << "the picture is off as the box stands";
        Options().EditColors[c.target].Back = static_cast<int>(tried);
        config.Preview.Click();
        // Only the area whose box is off may take the tried colour. For the table that is the band
        // at (2, 2) while the mat stays tiled; for the mat it is the other way round.
        if (c.target == 0) {
            EXPECT_EQ(mainForm_->BackColor(), tried);
            EXPECT_EQ(table_->PlayerArea.Point(2, 2), tried) << "the hand's band in the colour tried";
            EXPECT_EQ(Middle(table_->Table), tile) << "the mat keeps its picture";
        } else {
            EXPECT_EQ(Middle(table_->Table), tried) << "the mat in the colour tried";
            EXPECT_EQ(table_->PlayerArea.Point(2, 2), tile) << "the band keeps the window's picture";
        }
        EXPECT_TRUE(p.TableEffect && p.MatEffect) << "nothing applied";
        // Ticking the box again brings back the notice. Cancel still has work to do: the checks
        // after it require both areas to show the tile, although the preview had painted one of
        // them plain.
        config.optnum[c.box].SetValue(1);
        EXPECT_EQ(config.Label2.Caption(), QString::fromLatin1(c.notice));
        config.cmdCancel.Click();
        ASSERT_FALSE(FormLoaded<Config>());
        EXPECT_TRUE(p.TableEffect && p.MatEffect);
        EXPECT_EQ(table_->PlayerArea.Point(2, 2), tile) << "the window's picture back";
        EXPECT_EQ(Middle(table_->Table), tile) << "the mat's picture back";
        EXPECT_TRUE(ShownMessages().empty());
    }
}

TEST_F(ConfigColorsTest, CancelAfterAPreviewPutsTheHeldColoursBack) {
    WithTable();
    PrefsState& p = Prefs();
    const int held = static_cast<int>(RGB(0, 0, 150));
    p.MatColor = held;
    p.MatEffect = false;  // the plain mat shows its colour
    // The two colours check different duties of Cancel. Preview writes the meld colour into the
    // preferences, so 78 must go back to 77. The mat colour was not stored, so there it is the
    // painted table that must return to the held colour.
    p.MeldColor = 77;
    Config& config = Open(1);
    Options().EditColors[1].Back = static_cast<int>(RGB(150, 0, 0));
    Options().EditColors[6].Back = 78;
    config.Preview.Click();
    config.cmdCancel.Click();
    EXPECT_EQ(p.MatColor, held);
    EXPECT_EQ(p.MeldColor, 77);
    EXPECT_EQ(Middle(table_->Table), static_cast<Color>(held));
}

}  // namespace
}  // namespace rvz::testing
