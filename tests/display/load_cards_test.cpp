/*
 * Exercises loading a card design at a chosen size: which layout file is read, when the card
 * images are built, what is stored as the player's choice, and what stays in place when a load is
 * refused. A test typically runs Start, sets preferences and flags, loads, then checks the shared
 * state behind S(), Prefs(), Table() and HandGeometry(). Pixel widths map to size numbers: 58 is
 * 1, 72 is 2, 90 is 3 and 112 is 4, and that number ends the layout file's name, as in
 * Standard3.txt. Builds are counted through a callback, which tells a load that reuses the images
 * from one that draws them.
 */
#include "card_fixture.h"

#include "core/error_report.h"
#include "support/call_record.h"
#include "core/state.h"
#include "display/cards/load_cards.h"
#include "display/cards/prefs_link.h"
#include "display/table/card_grid.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "model/hand_geometry.h"
#include "model/state.h"
#include "platform/controls.h"
#include "platform/registry.h"
#include "prefs/state.h"
#include "support/message_recorder.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// Gives each test a Standard design with all four sizes, the one the loader falls back to, and a
// log of image builds that starts empty.
class LoadCardsTest : public CardDisplayTest {
protected:
    void SetUp() override {
        CardDisplayTest::SetUp();
        MakeDesign(QStringLiteral("Standard"), {1, 2, 3, 4}, {QStringLiteral("CornerWidth = 15"), QStringLiteral("CornerHeight = 30")});
        WatchCardImageBuilds([this](int size, const QString& path) { builds << CallText("LoadCardImages", size, path); });
    }
    void TearDown() override {
        // The callback holds this fixture's address and appends to its list, so it is taken out
        // before the fixture goes away.
        WatchCardImageBuilds({});
        CardDisplayTest::TearDown();
    }
    static TableLayoutLink& Table() { return TheTableLayoutLink(); }
    // Path of a layout in the program's own folder. Designs of the player's own are read from the
    // documents folder instead, so tests of those spell the path out.
    QString Layout(const QString& name) { return Root().File(QStringLiteral("program/Cards/Layouts/") + name); }
    // The builds of the card images so far.
    int Builds() const { return static_cast<int>(builds.size()); }
    // Counts the recorded status items that contain the name as a substring, so a name with its
    // argument, such as ClearDisplay(4), narrows the match.
    int Calls(const char* name) const { return static_cast<int>(cardAreas->statusItems.filter(QLatin1String(name)).size()); }
    // A missing value and a blank one both come back as an empty string, and surrounding spaces
    // are dropped, so " 2" reads as "2".
    static QString StoredCardSize() {
        return registry::ReadText(QStringLiteral("Software\\Farrowdale Games\\Rovavuzi\\Fred"), QStringLiteral("CardSize"))
            .value_or(QString())
            .trimmed();
    }
    // LoadCards takes its size by reference and may change it. This takes a copy and drops the
    // result; a test that needs the size actually loaded calls LoadCards itself.
    static bool Load(int size) { return LoadCards(size); }
    // Start-up's check of the design's sizes.
    static void Start() { Table().CheckPlusCards(QStringLiteral("Standard")); }
    // One entry per build, holding the pixel size and the layout path, in the order the builds
    // happened.
    QStringList builds;
};

TEST_F(LoadCardsTest, StartUpReadsTheStandardDesignAndStoresNothing) {
    Start();
    // With no design named, the load still has to arrive at Standard2.txt.
    Prefs().CardDeckDesign.clear();
    Table().startupCardLoad = true;
    int size = 72;
    EXPECT_TRUE(LoadCards(size));
    EXPECT_EQ(S().CurrentLayoutFile, Layout(QStringLiteral("Standard2.txt")));
    EXPECT_EQ(S().CardImages.Width(), 13 * 72);
    EXPECT_EQ(Table().cardSize, 72);
    EXPECT_TRUE(builds.contains(CallText("LoadCardImages", 72, Layout(QStringLiteral("Standard2.txt")))));
    EXPECT_FALSE(cardAreas->statusItems.contains(CallText("ClearDisplay", 4))) << "not yet fully started";
    EXPECT_TRUE(Prefs().CardSizeCurrent[2]);
    EXPECT_EQ(StoredCardSize(), QString());
    EXPECT_TRUE(S().AltCardBacksApplied);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(ReportedErrors().empty());
}

// While the reading of a player's preferences sets the window and card size, the cards it loads
// (fitted to a window size on the way, or the player's own) are in use but not stored over what the
// player chose; a load outside it is the player's choice and stored.
TEST_F(LoadCardsTest, TheReadingsLoadsAreNotStoredAsThePlayersChoice) {
    Start();
    Core().FullyStarted = true;
    // A known earlier choice, size 2, so that a wrongly stored 90 would show up as 3.
    registry::WriteText(QStringLiteral("Software\\Farrowdale Games\\Rovavuzi\\Fred"), QStringLiteral("CardSize"), QStringLiteral(" 2"));
    Prefs().SuspendAutoSave = true;
    EXPECT_TRUE(Load(90));
    // The size in use and the stored one part here: 90 is marked current while the stored value
    // stays 2.
    EXPECT_TRUE(Prefs().CardSizeCurrent[3]);
    EXPECT_EQ(StoredCardSize(), QStringLiteral("2"));
    Prefs().SuspendAutoSave = false;
    EXPECT_TRUE(Load(112));
    EXPECT_EQ(StoredCardSize(), QStringLiteral("4"));
}

TEST_F(LoadCardsTest, ADesignWithoutEverySizeLoadsTheStandardSize) {
    Start();
    MakeDesign(QStringLiteral("Plain"), {2});
    Prefs().CardDeckDesign = Prefs().CardBackDesign = QStringLiteral("Plain");
    // Start looked only at Standard. The sizes of Plain are checked once its single layout exists,
    // and before the load that depends on them.
    Table().CheckPlusCards(QStringLiteral("Plain"));
    int size = 112;
    EXPECT_TRUE(LoadCards(size));
    // The caller's variable is corrected from 112 to 72, so it can tell which size it really got.
    EXPECT_EQ(size, 72);
    EXPECT_EQ(S().CurrentLayoutFile, Layout(QStringLiteral("Plain2.txt")));
    EXPECT_EQ(Table().cardSize, 72);
    EXPECT_EQ(Table().cardHeight, 96);
}

TEST_F(LoadCardsTest, TheSameDesignAndSizeIsNotBuiltAgainButKeptInTheBooks) {
    Start();
    Core().FullyStarted = true;
    EXPECT_TRUE(Load(90));
    EXPECT_EQ(Builds(), 1);
    EXPECT_EQ(Table().cardSize, 72) << "the first build keeps the start-up dimensions";
    EXPECT_TRUE(Load(90));
    EXPECT_EQ(Builds(), 1);
    EXPECT_TRUE(Prefs().CardSizeCurrent[3]);
    // The display is cleared on both loads, although only the first one built images.
    EXPECT_EQ(Calls("ClearDisplay(4)"), 2);
    EXPECT_EQ(StoredCardSize(), QStringLiteral("3"));
    // Another size is built, with the card's dimensions from now on.
    EXPECT_TRUE(Load(112));
    EXPECT_EQ(Builds(), 2);
    EXPECT_EQ(Table().cardSize, 112);
    EXPECT_EQ(Table().cardHeight, 149);
    // Thirteen cells across, each 112 pixels wide: 13 * 112 = 1456.
    EXPECT_EQ(S().CardImages.Width(), 1456);
    // The size before was the start-up one, of the small sizes' class.
    EXPECT_DOUBLE_EQ(TableLayout().MasterFontSize, 8 * 1.5625) << "scaled from class 1 to 3";
}

TEST_F(LoadCardsTest, AnOwnDesignIsReadFromTheScoreboardFolder) {
    Start();
    MakeOwnDesign(QStringLiteral("Blue"), {1, 3, 4});
    // The trailing " *" marks a design of the player's own. It is not part of the file name: size
    // 3 is read from Blue3.txt.
    Prefs().CardDeckDesign = Prefs().CardBackDesign = QStringLiteral("Blue *");
    TableLayout().CardLayoutsPresent = true;
    EXPECT_TRUE(Load(90));
    EXPECT_EQ(S().CurrentLayoutFile, Root().File(QStringLiteral("documents/scores/CustomCards/Layouts/Blue3.txt")));
    EXPECT_TRUE(TableLayout().CardLayoutsPresent) << "Blue has sizes 1, 3 and 4";
}

TEST_F(LoadCardsTest, AMissingLayoutFileIsToldAndChangesNothing) {
    Start();
    ASSERT_TRUE(Load(72));
    const QImage images = S().CardImages.Image();
    // Set so that the check after the message can show that telling the player takes the intro
    // down.
    mainWindow.introShowing = true;
    Prefs().CardDeckDesign = QStringLiteral("Gone");
    EXPECT_FALSE(Load(90));
    ASSERT_EQ(ShownMessages().size(), 1u);
    const ShownMessage& m = ShownMessages()[0];
    EXPECT_EQ(m.message, QStringLiteral("Cannot find file: ") + Layout(QStringLiteral("Gone3.txt")));
    EXPECT_EQ(m.kind, 3);
    EXPECT_EQ(m.buttons, (QStringList{QStringLiteral("OK"), {}, {}, {}}));
    EXPECT_EQ(m.defaultAnswer, 1);
    EXPECT_EQ(m.title, QStringLiteral(" Cannot Change Card Size"));
    EXPECT_FALSE(mainWindow.introShowing);
    EXPECT_EQ(S().CurrentLayoutFile, Layout(QStringLiteral("Standard2.txt")));
    EXPECT_EQ(S().CardImages.Image(), images);
}

TEST_F(LoadCardsTest, TheWindowsForcedReloadBuildsAndLeavesTheBooksAlone) {
    Start();
    ASSERT_TRUE(Load(72));
    EXPECT_EQ(HandGeometry().SpreadStep, 18) << "the slices set after the build";
    EXPECT_EQ(HandGeometry().PlayerSlices, 4);
    // With this flag set, a load builds even though design and size are unchanged, where it would
    // otherwise reuse the images.
    CardDisplay().ForceCardReload = true;
    builds.clear();
    // Values an ordinary load would overwrite: it would set the slices to 4 and mark size 2 as
    // current. If they survive, the forced load kept out of both.
    HandGeometry().PlayerSlices = 7;
    Prefs().CardSizeCurrent.Fill(false);
    // False does not mean failure here, since the build is recorded just below.
    EXPECT_FALSE(Load(72));
    EXPECT_EQ(Builds(), 1);
    EXPECT_FALSE(Prefs().CardSizeCurrent[2]) << "the size menu is left alone";
    EXPECT_EQ(HandGeometry().PlayerSlices, 7) << "the window sets the slices itself";
    EXPECT_EQ(HandGeometry().SpreadStep, 18) << "the spread is the window's to set again too";
}

TEST_F(LoadCardsTest, AnotherBackDesignIsBuiltAndAppliedEveryTime) {
    Start();
    MakeDesign(QStringLiteral("Other"), {1, 2, 3, 4});
    Prefs().CardBackDesign = QStringLiteral("Other");
    EXPECT_TRUE(Load(72));
    EXPECT_TRUE(Load(72));
    // Unlike a design used for both faces and backs, a separate back design makes the second load
    // at the same size build again.
    EXPECT_EQ(Builds(), 2);
    EXPECT_TRUE(S().AltCardBacksApplied);
    // Back 1 is Other's whole cell (2, 4), edge included, where the design's own back has the
    // black outline.
    EXPECT_EQ(S().CardImages.Pixel(2 * 72, 4 * 96), CellColor(2, 4));
}

TEST_F(LoadCardsTest, TheNotationIsAppliedWithoutARebuild) {
    Start();
    ASSERT_TRUE(Load(58));
    Prefs().CardLang = QStringLiteral("German (A/K/D/B)");
    EXPECT_TRUE(Load(58));
    EXPECT_EQ(Builds(), 1);
    // Column 10 of the top row is the jack's cell, and 58 * 10 + 2 = 582 lies two pixels inside
    // it, on the corner letter. The new letter appears in images that were built once.
    EXPECT_EQ(S().CardImages.Pixel(58 * 10 + 2, 2), GlyphColor(7, 1)) << "the German jack of clubs";
}

TEST_F(LoadCardsTest, ARefusedDesignBitmapKeepsTheCardsTheDesignAndTheSize) {
    Start();
    ASSERT_TRUE(Load(72));
    // The second build is needed for the last check: the first one leaves the table at its
    // start-up dimensions, so only after this load is cardSize 90.
    ASSERT_TRUE(Load(90));
    const QImage images = S().CardImages.Image();
    // The layout itself can be read and names a bitmap that exists, cropped to 445 by 719 pixels.
    // The refusal therefore comes from the image, after the layout was found.
    SaveDesign(TestDesign(3).copy(0, 0, 445, 719), QStringLiteral("Tall3.bmp"));
    WriteLayout(QStringLiteral("Tall3.txt"), DesignLines(QStringLiteral("Tall3.bmp")));
    Prefs().CardDeckDesign = Prefs().CardBackDesign = QStringLiteral("Tall");
    TableLayout().CardLayoutsPresent = true;
    EXPECT_FALSE(Load(90));
    EXPECT_EQ(S().CurrentLayoutFile, Layout(QStringLiteral("Standard3.txt")));
    EXPECT_EQ(S().CardImages.Image(), images);
    // The layout in memory must still belong to the images on show, so the refused design's values
    // may not be left in it.
    EXPECT_EQ(S().CardLayout.ImageFile, QStringLiteral("Standard3.bmp"));
    EXPECT_EQ(Table().cardSize, 90);
}

// The player's own design with a line the program cannot read: told once, and the standard
// design is used and kept in the preferences, so no other size or start tells it again.
TEST_F(LoadCardsTest, AnUnreadableDesignGivesWayToTheStandardOne) {
    Start();
    ASSERT_TRUE(Load(72));
    MakeOwnDesign(QStringLiteral("Mine"), {1, 2, 3, 4}, {QStringLiteral("CardOverlay = 1, = 14")});
    Prefs().CardDeckDesign = Prefs().CardBackDesign = QStringLiteral("Mine *");
    TableLayout().CardLayoutsPresent = true;
    // The plain boxes, noted by their caption and text.
    QStringList boxes;
    // Two boxes are expected in the whole test, one for each broken design. The third answer is a
    // spare, so an unwanted extra box would be closed and counted in the list.
    for (int i = 0; i < 3; ++i)
        QueuedWindowAnswers().push_back([&boxes](Form& form) {
            // Each label with text adds an entry, so a size of 1 means one box with one such
            // label.
            for (QWidget* child : form.findChildren<QWidget*>())
                if (const auto* label = dynamic_cast<const Label*>(child); label && !label->Caption().isEmpty())
                    boxes << form.Caption() + QStringLiteral(": ") + label->Caption();
            form.Unload(CloseReason::User);
        });
    EXPECT_TRUE(Load(90));
    ASSERT_EQ(boxes.size(), 1) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Cannot Use Card Design: The card design file\r\n")));
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("Mine3.txt\r\ncannot be read at line 3:")));
    EXPECT_EQ(Prefs().CardDeckDesign, QStringLiteral("Standard"));
    EXPECT_EQ(Prefs().CardBackDesign, QStringLiteral("Standard"));
    // The change is written to the registry as well as to memory, which is what keeps a later
    // start from meeting the broken design again.
    EXPECT_EQ(registry::ReadText(QStringLiteral("Software\\Farrowdale Games\\Rovavuzi\\Fred"), QStringLiteral("CardDeckDesign")),
              QStringLiteral("Standard"));
    EXPECT_EQ(S().CurrentLayoutFile, Layout(QStringLiteral("Standard3.txt")));
    EXPECT_EQ(Table().cardSize, 90);
    EXPECT_TRUE(ReportedErrors().empty());
    EXPECT_TRUE(Load(112));
    EXPECT_EQ(S().CurrentLayoutFile, Layout(QStringLiteral("Standard4.txt")));
    EXPECT_EQ(boxes.size(), 1) << "told once";

    // Backs of another design stay when the face design gives way.
    MakeOwnDesign(QStringLiteral("Broken"), {1, 2, 3, 4}, {QStringLiteral("Corners")});
    // Blue's layouts are readable, so only the face design has a reason to be replaced.
    MakeOwnDesign(QStringLiteral("Blue"), {1, 2, 3, 4});
    Prefs().CardDeckDesign = QStringLiteral("Broken *");
    Prefs().CardBackDesign = QStringLiteral("Blue *");
    EXPECT_TRUE(Load(112));
    EXPECT_EQ(Prefs().CardDeckDesign, QStringLiteral("Standard"));
    EXPECT_EQ(Prefs().CardBackDesign, QStringLiteral("Blue *"));
    EXPECT_EQ(boxes.size(), 2);
    // The unused answer still refers to the local list and must not outlive it.
    QueuedWindowAnswers().clear();
}

// The player's own design chosen for the faces and the backs, with a number no card can be drawn
// from: told once, the standard design built and kept, and no card's drawing fails.
TEST_F(LoadCardsTest, ADesignWhoseNumbersCannotBeDrawnGivesWayToTheStandardOne) {
    Start();
    // Both lines are well formed, so the trouble appears in the value and not in the reading of
    // the line, yet the player sees a box with the same caption.
    MakeOwnDesign(QStringLiteral("Mine"), {1, 2, 3, 4}, {QStringLiteral("PipSuitX = 15"), QStringLiteral("PipSuitY = -32768")});
    Prefs().CardDeckDesign = Prefs().CardBackDesign = QStringLiteral("Mine *");
    TableLayout().CardLayoutsPresent = true;
    QStringList boxes;
    QueuedWindowAnswers().push_back([&boxes](Form& form) {
        boxes << form.Caption();
        form.Unload(CloseReason::User);
    });
    EXPECT_TRUE(Load(72));
    QueuedWindowAnswers().clear();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Cannot Use Card Design")});
    EXPECT_EQ(Prefs().CardDeckDesign, QStringLiteral("Standard"));
    EXPECT_EQ(Prefs().CardBackDesign, QStringLiteral("Standard"));
    EXPECT_EQ(S().CurrentLayoutFile, Layout(QStringLiteral("Standard2.txt")));
    // The value -32768 has not survived into the standard design's layout.
    EXPECT_EQ(S().CardLayout.PipSuitY, 0);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(LoadCardsTest, TheBackInUseAndTheTintFollowTheBuild) {
    Start();
    Prefs().CardPicture = 3;
    Prefs().MeldColor = 0x80FFFF;
    // A first build keeps the start-up dimensions, so the load of 112 has to be the second one for
    // the 149-pixel card height to apply.
    ASSERT_TRUE(Load(72));
    ASSERT_TRUE(Load(112));
    const TableLayoutLink& t = Table();
    EXPECT_EQ(S().CardImages.Pixel(11 * 112 + 50, 4 * 149 + 70), CellColor(0, 5)) << "back 3 in the back cell";
    // Cell 11 starts at 11 * 112 = 1232 and its card is 111 pixels wide, covering 1232 to 1342.
    // Column 1343 is the one left over, where the tint begins.
    EXPECT_EQ(S().CardImages.Pixel(1343, 4 * 149), 0x80FFFFu) << "the tint box starts in cell 11's free column";
    EXPECT_NE(S().CardImages.Pixel(1342, 4 * 149 + 5), 0x80FFFFu);
    // Five rows of 149 pixels.
    EXPECT_EQ(S().CardImages.Height(), 745);
    EXPECT_EQ(t.lastImagesCardSize, 112);
}

TEST_F(LoadCardsTest, ThePreferenceStoreAndStartUpReachTheSameLoad) {
    Start();
    EXPECT_TRUE(TheCardDisplayForPrefs().LoadCards(90));
    EXPECT_EQ(S().CurrentLayoutFile, Layout(QStringLiteral("Standard3.txt")));
    // The casts choose the interface through which other parts of the program call, so these
    // checks go by that route and not by the link's own type.
    EXPECT_TRUE(static_cast<TableLayoutNeighbour&>(Table()).CardLayoutsPresent());
    EXPECT_TRUE(static_cast<TableNeighbour&>(Table()).LoadCards(58));
    EXPECT_EQ(S().CurrentLayoutFile, Layout(QStringLiteral("Standard1.txt")));
}

TEST_F(LoadCardsTest, TheHandsStatesComeFromThePreferencesAndTheCoresStagger) {
    CardDisplayNeighbour& link = TheCardDisplayForPrefs();
    link.SetHandStates(true, true, true, false);
    const CardDisplayGeometry& hand = HandGeometry();
    EXPECT_TRUE(hand.MeldsColored);
    EXPECT_TRUE(hand.HandStaggered);
    EXPECT_TRUE(Game().HandSortBySuit) << "the sort in force is the game's";
    EXPECT_FALSE(Game().HandUnsorted);
    // Only the last argument is true now, and it is the one that makes the hand unsorted.
    link.SetHandStates(false, false, false, true);
    EXPECT_FALSE(hand.MeldsColored);
    EXPECT_TRUE(Game().HandUnsorted);
    link.SetOpponentFaceUp(true);
    EXPECT_TRUE(Game().OpponentFaceUp);
    link.SetPlayerSortActive(true);
    EXPECT_TRUE(hand.PlayerSortActive);
    link.SetPlayerStagger(50);
    // The stagger setting scales in proportion: 50 gives a step of 24, and 100 below gives 48.
    EXPECT_EQ(hand.PlayerSuitStagger[0], 24);
    static_cast<TableNeighbour&>(Table()).SetPlayerStagger(100);
    EXPECT_EQ(hand.PlayerSuitStagger[0], 48) << "the core's call at start-up reaches the card display";
}

}  // namespace
}  // namespace rvz::testing
