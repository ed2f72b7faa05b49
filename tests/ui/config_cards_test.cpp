// The preferences window's Screen, Cards and Card Back panels: the font list, the window size and
// the card sizes it leaves, the background pictures and the custom back chosen in the file
// selector, the face and back designs with the link between them, the predefined backs.

#include "config_fixture.h"

#include "core/error_report.h"
#include "core/selector.h"
#include "display/cards/card_state.h"
#include "display/table/font_list.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "platform/folders.h"
#include "platform/fonts.h"
#include "prefs/state.h"
#include "support/message_recorder.h"

#include <QImage>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// The fixture builds its world on disk under Root() and in the shared preference state, then opens
// the form with Open(panel), where 0 is Screen, 2 is Cards and 3 is Card Back. Preferences are set
// before Open, because the checks compare what the panel shows with what was stored by then.
// Choices go through the controls, and results are read back from Prefs() for stored values and
// from Options() for the dialog's working values.
class ConfigCardsTest : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        Prefs().AutoSave = false;
    }
    void TearDown() override {
        // FormLoaded is asked first, so FormInstance is reached only when a selector is there. The
        // unload comes before the base teardown, so a selector kept loaded after its answer does
        // not outlast the test.
        if (FormLoaded<Selector>()) FormInstance<Selector>().Unload(CloseReason::Program);
        ConfigTest::TearDown();
    }
    // The order of the list is kept, so a position in the result is also a valid list index.
    // ChooseEntry depends on that.
    static QStringList Entries(const ComboBox& list) {
        QStringList entries;
        for (int i = 0; i < list.ListCount(); ++i) entries << list.List(i);
        return entries;
    }
    // The match is exact and case-sensitive, and the first equal entry wins. A missing entry gives
    // -1; the ASSERT then leaves only this helper, so the calling test goes on with the list
    // unchanged and may report further failures.
    static void ChooseEntry(ComboBox& list, const QString& text) {
        const int i = Entries(list).indexOf(text);
        ASSERT_GE(i, 0) << text.toStdString();
        list.SetListIndex(i);
    }
    // Three designs of the program in the standard size class, with their back names; "Plain"
    // comes in the standard size only. Each design's back picture shows its backs in one colour.
    void WriteDesigns() {
        // Each design has a colour of its own, so one pixel of a preview is enough to tell whose
        // back is drawn.
        const std::pair<const char*, QColor> designs[] = {{"Classic", QColor(0, 0, 200)}, {"Modern", QColor(200, 0, 0)},
                                                         {"Plain", QColor(0, 150, 0)}};
        for (const auto& [name, colour] : designs) {
            const QString design = QString::fromLatin1(name);
            for (int size = 1; size <= 4; ++size) {
                // Classic and Modern get four sizes each and Plain only size 2, which makes nine
                // layout files and nine pictures.
                if (design == QLatin1String("Plain") && size != 2) continue;
                // For Modern in size 3 this writes Modern3.txt. The single arg(design) fills every
                // %1 in the text, giving "BackName1=Modern One" and so on.
                Root().Write(QStringLiteral("program/Cards/Layouts/%1%2.txt").arg(design).arg(size),
                             (QStringLiteral("BackName1=%1 One\nBackName2=%1 Two\nBackName3=%1 Three\n").arg(design)).toUtf8());
                // The sheet is four cards wide and six high and filled evenly, so whichever cell
                // is cut out as a back has the design's colour.
                QImage backs(4 * TheTableLayoutLink().cardWidth, 6 * TheTableLayoutLink().cardHeight, QImage::Format_RGB32);
                backs.fill(colour);
                // QImage::save creates no folders, so the path is first written through Root() and
                // the picture then replaces the empty file.
                Root().Write(QStringLiteral("program/Cards/Images/%1%2.bmp").arg(design).arg(size), "");
                backs.save(Root().File(QStringLiteral("program/Cards/Images/%1%2.bmp").arg(design).arg(size)));
            }
        }
        folders::Reset();  // the test's own program folder
        CardDisplayState& cards = CardDisplay();
        // Cleared so that a list of designs made earlier does not stand in for the files just
        // written.
        cards.CardDesignsListed = false;
        cards.CardLayout.CardSizeClass = 2;
        cards.AltCardBacksApplied = false;
        TableLayout().CardLayoutsPresent = true;
        Prefs().CardSizeAvailable.Fill(true);
        // All four flags are cleared before one is set, so exactly one size is current. Index 2
        // agrees with CardSizeClass above and with the file names that end in 2.
        Prefs().CardSizeCurrent.Fill(false);
        Prefs().CardSizeCurrent[2] = true;
        Prefs().CardDeckDesign = QStringLiteral("Classic");
        Prefs().CardBackDesign = QStringLiteral("Classic");
    }
    // A picture file of one colour.
    QString Picture(const QString& name, int w, int h, QColor colour = Qt::blue) {
        // The file suffix in the name selects the format QImage::save writes, so the same helper
        // makes both .bmp and .png files. The returned path is the full one, ready to be stored in
        // a preference or given to AnswerSelector.
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = Root().File(name);
        Root().Write(name, "");
        image.save(path);
        return path;
    }
    // The selector answered: the file chosen and OK, or Cancel (chosen empty); `during` runs first.
    static void AnswerSelector(const QString& chosen, QString* kind = nullptr, std::function<void()> during = {}) {
        // The answer has to be set up before the click that opens the selector. The path and the
        // callback are copied into the lambda, but kind is kept as a pointer, so the caller's
        // string must still exist when the selector appears.
        AnswerNextModal([chosen, kind, during](Form& form) {
            // The cast is unchecked: the next modal form after AnswerSelector must be the
            // selector.
            auto& selector = static_cast<Selector&>(form);
            // The caption is read before either button is pressed, so it is recorded for Cancel as
            // well as for OK.
            if (kind) *kind = selector.Caption();
            if (during) during();
            if (chosen.isEmpty()) {
                selector.cmdCancel.Click();
                return;
            }
            selector.Label2.SetCaption(chosen);
            selector.cmdExit.Click();
        });
    }
    // The centre is sampled so that a border does not count: a box of 80 by 60 is read at (40,
    // 30).
    static Color Middle(const PictureBox& box) { return box.Point(box.ScaleWidth() / 2, box.ScaleHeight() / 2); }
};

// ------------------------------------------------------------------ Screen

TEST_F(ConfigCardsTest, TheFontListHoldsTheFamiliesWithTheMasterFontChosen) {
    // The test stores the last family and later chooses the first, so two are needed for that to
    // be a real change.
    const QStringList families = fonts::Families();
    ASSERT_GE(families.size(), 2);
    Prefs().MasterFontName = families.last();
    Prefs().ScoresheetNames = false;  // box 66 unchecked
    Config& config = Open(0);
    EXPECT_EQ(config.cboFont.ListCount(), families.size());
    EXPECT_EQ(config.cboFont.Text(), families.last());
    EXPECT_FALSE(config.cmdApply.Enabled()) << "selecting the font in use is no change";

    ChooseEntry(config.cboFont, families.first());
    EXPECT_EQ(Prefs().MasterFontName, families.first());
    EXPECT_EQ(config.Label15.FontName(), QFont(families.first()).family());
    EXPECT_TRUE(config.cmdApply.Enabled());
    EXPECT_FALSE(config.optnum[6].Enabled()) << "without names there is nothing to shrink";

    // A master font no family is named (the default "Arial" where only its metric twin is
    // installed, a face no longer installed): the family the table is drawn in is chosen, and the
    // preference keeps its name.
    config.Unload(CloseReason::Program);
    for (const QString& name : {QStringLiteral("Arial"), QStringLiteral("No Such Face Anywhere")}) {
        // Where the name is an installed family it would simply be found in the list, so the
        // substitute has nothing to prove and the name is skipped.
        if (families.contains(name)) continue;
        Prefs().MasterFontName = name;
        Config& again = Open(0);
        ASSERT_GE(again.cboFont.ListIndex(), 0) << name.toStdString();
        EXPECT_EQ(again.cboFont.Text(), FontFaceInUse(name));
        EXPECT_EQ(Prefs().MasterFontName, name);
        EXPECT_FALSE(again.cmdApply.Enabled());
        // The same family chosen again keeps the name; another one is taken.
        ChooseEntry(again.cboFont, FontFaceInUse(name));
        EXPECT_EQ(Prefs().MasterFontName, name);
        // Picks an entry that is surely not the selected one: entry 1 when entry 0 is selected,
        // otherwise entry 0. Two families, asserted at the top, make both exist.
        const QString other = again.cboFont.List(again.cboFont.ListIndex() == 0 ? 1 : 0);
        ChooseEntry(again.cboFont, other);
        EXPECT_EQ(Prefs().MasterFontName, other);
        again.Unload(CloseReason::Program);
    }
}

TEST_F(ConfigCardsTest, TheWindowSizeChosenLimitsTheCardSizes) {
    WriteDesigns();
    Prefs().CustomWidth = 900;
    Prefs().CustomHeight = 650;
    Prefs().CardSizeCurrent.Fill(false);
    // WriteDesigns left size 2 current. Here it is size 4, so that the small window chosen later
    // has something to push out.
    Prefs().CardSizeCurrent[4] = true;
    Config& config = Open(0);
    Options().DialogCardSize = 4;
    // The entry's text is made from the two preferences above, so 900 and 650 must be set before
    // the window opens.
    ChooseEntry(config.cboScreenSize, QStringLiteral("Custom (900 x 650)"));
    EXPECT_EQ(Options().DialogScreenSize, 5);
    EXPECT_TRUE(config.cmdApply.Enabled());
    ChooseEntry(config.cboScreenSize, QStringLiteral("Maximized"));
    EXPECT_EQ(Options().DialogScreenSize, 6);
    ChooseEntry(config.cboScreenSize, QStringLiteral("640x480"));
    EXPECT_EQ(Options().DialogScreenSize, 1);
    // At 640x480 only sizes 1 and 2 are left, so the working size drops from 4 to 2, the largest
    // one still offered.
    EXPECT_EQ(Entries(config.cboCardSize), (QStringList{QStringLiteral("Small"), QStringLiteral("Standard")}));
    EXPECT_EQ(Options().DialogCardSize, 2) << "extra large does not fit";
    EXPECT_EQ(config.cboCardSize.Text(), QStringLiteral("Standard"));
    // Refilling the size list must not leave the loading flag raised once the choice has been
    // handled.
    EXPECT_FALSE(Options().ConfigLoading);
}

TEST_F(ConfigCardsTest, TheMatPictureChosenInTheSelector) {
    Config& config = Open(0);
    const QString current = Picture(QStringLiteral("pictures/Felt.bmp"), 8, 8);
    const QString other = Picture(QStringLiteral("pictures/Baize.bmp"), 8, 8);
    Root().Write(QStringLiteral("pictures/Broken.bmp"), "not a picture");
    struct Case {
        QString chosen;
        QString stored;
        bool apply;
        bool notice;
    };
    // In the first case the stored path takes the new spelling although Apply stays off. The
    // broken file comes last on purpose: the notice checks after the loop read the text that this
    // case leaves behind.
    const Case cases[] = {
        // Another spelling of the same file is no change.
        {Root().File(QStringLiteral("pictures/FELT.bmp")), Root().File(QStringLiteral("pictures/FELT.bmp")), false, false},
        {other, other, true, false},
        {QStringLiteral("[none]"), QString(), true, false},
        // A file that is no picture leaves the setting and says so in one line.
        {Root().File(QStringLiteral("pictures/Broken.bmp")), current, false, true},
    };
    for (const Case& c : cases) {
        // Every case starts from the same picture with Apply off, so a result cannot come from the
        // case before it.
        Prefs().MatEffectFile = current;
        config.cmdApply.SetEnabled(false);
        QString kind;
        AnswerSelector(c.chosen, &kind);
        config.Command7.Click();
        EXPECT_EQ(kind, QStringLiteral("Table Effect File Selector"));
        EXPECT_EQ(Prefs().MatEffectFile, c.stored) << c.chosen.toStdString();
        EXPECT_EQ(config.cmdApply.Enabled(), c.apply) << c.chosen.toStdString();
        EXPECT_EQ(config.labPictureNotice.Caption().isEmpty(), !c.notice) << c.chosen.toStdString();
    }
    EXPECT_TRUE(config.labPictureNotice.Caption().contains(QStringLiteral("Broken.bmp")));
    EXPECT_FALSE(config.labPictureNotice.Caption().contains(QLatin1Char('\n')));
    // A bad picture is told in the panel's notice and does not go to the error report as well.
    EXPECT_TRUE(ReportedErrors().empty());

    // Cancel with a starting file that is gone: no file, a change to apply.
    Prefs().MatEffectFile = Root().File(QStringLiteral("pictures/Gone.bmp"));
    // Apply is turned off by hand, so finding it enabled below can only come from the cancelled
    // selection dropping the missing file.
    config.cmdApply.SetEnabled(false);
    AnswerSelector({});
    config.Command7.Click();
    EXPECT_EQ(Prefs().MatEffectFile, QString());
    EXPECT_TRUE(config.cmdApply.Enabled());

    // The window picture goes through its own kind into its own setting.
    QString kind;
    // Starts from no picture, so the path found afterwards must have been stored by this
    // selection.
    Prefs().TableEffectFile.clear();
    AnswerSelector(other, &kind);
    config.Command6.Click();
    EXPECT_EQ(kind, QStringLiteral("Main Effect File Selector"));
    EXPECT_EQ(Prefs().TableEffectFile, other);
}

// ------------------------------------------------------------------ Cards and Card Back

TEST_F(ConfigCardsTest, TheLinkMakesTheBackDesignFollowTheFaceDesign) {
    WriteDesigns();
    for (const bool linked : {true, false}) {
        // Both designs and the back are set again in each pass, because the linked pass ends with
        // Modern as face and back.
        Prefs().AutoCardBack = linked;
        Prefs().CardDeckDesign = QStringLiteral("Classic");
        Prefs().CardBackDesign = QStringLiteral("Classic");
        // CardPicture counts from 1 and the list from 0, so back 2 is list entry 1. When the
        // design changes through the link, the choice returns to entry 0, which is picture 1.
        Prefs().CardPicture = 2;
        Config& config = Open(2);
        ASSERT_EQ(Entries(config.cboCardDesign), (QStringList{QStringLiteral("Classic"), QStringLiteral("Modern"), QStringLiteral("Plain")}));
        EXPECT_EQ(config.Combo1.ListIndex(), 1);
        ChooseEntry(config.cboCardDesign, QStringLiteral("Modern"));
        EXPECT_EQ(Prefs().CardDeckDesign, QStringLiteral("Modern"));
        EXPECT_TRUE(config.cmdApply.Enabled());
        if (linked) {
            EXPECT_EQ(Prefs().CardBackDesign, QStringLiteral("Modern"));
            EXPECT_EQ(config.cboCardBack.Text(), QStringLiteral("Modern"));
            EXPECT_EQ(Entries(config.Combo1).first(), QStringLiteral("Modern One"));
            EXPECT_EQ(config.Combo1.ListIndex(), 0);
            EXPECT_EQ(Options().DialogCardPicture, 1);
            EXPECT_FALSE(CardDisplay().AltCardBacksApplied);
            EXPECT_EQ(Middle(config.CardBack[0]), RGB(200, 0, 0)) << "the preview shows the new design's back";
        } else {
            EXPECT_EQ(Prefs().CardBackDesign, QStringLiteral("Classic"));
            EXPECT_EQ(config.cboCardBack.Text(), QStringLiteral("Classic"));
            EXPECT_EQ(Entries(config.Combo1).first(), QStringLiteral("Classic One"));
            EXPECT_EQ(config.Combo1.ListIndex(), 1);
        }
        config.Unload(CloseReason::Program);
    }
}

TEST_F(ConfigCardsTest, ADesignWithoutTheOtherSizesOffersOnlyStandard) {
    WriteDesigns();
    Config& config = Open(2);
    EXPECT_EQ(config.cboCardSize.ListCount(), 4);
    ChooseEntry(config.cboCardDesign, QStringLiteral("Plain"));
    EXPECT_EQ(Entries(config.cboCardSize), QStringList{QStringLiteral("Standard")});
    ChooseEntry(config.cboCardDesign, QStringLiteral("Classic"));
    // The limit comes from the design chosen at the moment: returning to Classic brings back all
    // four sizes.
    EXPECT_EQ(config.cboCardSize.ListCount(), 4);

    // Sizes and notations chosen by the player; a size while the window is hidden is none.
    ChooseEntry(config.cboCardSize, QStringLiteral("Large"));
    EXPECT_EQ(Options().DialogCardSize, 3);
    ChooseEntry(config.cboCardLang, QStringLiteral("German (A/K/D/B)"));
    EXPECT_EQ(Prefs().CardLang, QStringLiteral("German (A/K/D/B)"));
    // With the window hidden, the change to "Small" moves the list but is not taken as the
    // player's choice, so the working size stays at 3.
    config.Hide();
    ChooseEntry(config.cboCardSize, QStringLiteral("Small"));
    EXPECT_EQ(Options().DialogCardSize, 3);
}

TEST_F(ConfigCardsTest, ABackDesignChosenStartsAtItsFirstBack) {
    WriteDesigns();
    Prefs().AutoCardBack = false;
    Prefs().CardPicture = 3;
    Config& config = Open(3);
    EXPECT_EQ(config.Combo1.ListIndex(), 2);
    // Turned off so that the check below proves the choice of a design enabled it.
    config.cmdApply.SetEnabled(false);
    ChooseEntry(config.cboCardBack, QStringLiteral("Modern"));
    EXPECT_EQ(config.Combo1.ListIndex(), 0);
    EXPECT_EQ(Options().DialogCardPicture, 1);
    EXPECT_EQ(Prefs().CardBackDesign, QStringLiteral("Classic")) << "Apply takes the list's design";
    EXPECT_TRUE(config.cmdApply.Enabled());
    // Entry 1 is back 2, and Apply then stores it together with the design shown in the list.
    config.Combo1.SetListIndex(1);
    EXPECT_EQ(Options().DialogCardPicture, 2);
    config.cmdApply.Click();
    EXPECT_EQ(Prefs().CardBackDesign, QStringLiteral("Modern"));
    EXPECT_EQ(Prefs().CardPicture, 2);
}

TEST_F(ConfigCardsTest, PredefinedAndCustomEnableTheirOwnControls) {
    // The stored 9 lies in the custom range, and the predefined list still gets a usable back: 9
    // comes out as working picture 3, six less.
    Prefs().CardPicture = 9;
    Config& config = Open(3);
    EXPECT_TRUE(config.optCardBack[1].Value()) << "a back above 6 is the custom picture";
    EXPECT_EQ(Options().DialogCardPicture, 3);
    EXPECT_TRUE(config.Command13.Enabled());
    EXPECT_TRUE(config.optnum[85].Enabled());
    EXPECT_FALSE(config.Combo1.Enabled());
    // Opening on the custom back is no change in itself; Apply waits for the player to switch to
    // the predefined backs.
    EXPECT_FALSE(config.cmdApply.Enabled());
    config.optCardBack[0].SetValue(true);
    EXPECT_FALSE(config.Command13.Enabled());
    EXPECT_FALSE(config.optnum[85].Enabled());
    EXPECT_TRUE(config.Combo1.Enabled());
    EXPECT_TRUE(config.cmdApply.Enabled());
}

TEST_F(ConfigCardsTest, TheColourDepthCheckRunsForTheCustomBackBesideAPicture) {
    screen::UseColorDepth(8);
    // The first pass has no background picture and expects no message, the second has one and
    // expects the warning.
    for (const bool picture : {false, true}) {
        Prefs().TableEffect = picture;
        Prefs().MatEffect = false;
        Prefs().CardPicture = 1;
        ShownMessages().clear();
        Config& config = Open(3);
        // An answer is queued in both passes, so an unexpected message could not block the test.
        // The first pass leaves it unused, which is why the queue is emptied at the end of each
        // pass.
        QueuedMessageAnswers().push_back(1);
        config.optCardBack[1].SetValue(true);
        EXPECT_EQ(ShownMessages().size(), picture ? 1U : 0U);
        if (picture) {
            EXPECT_EQ(ShownMessages().front().title, QStringLiteral("Color Display Warning"));
        }
        config.Unload(CloseReason::Program);
        QueuedMessageAnswers().clear();
    }
}

TEST_F(ConfigCardsTest, TheCustomBackBrowsedWithAndWithoutADrag) {
    // At 300 by 120 the picture is wide, and the drag below moves the cut sideways from 10 to 40.
    const QString mine = Picture(QStringLiteral("backs/Mine.png"), 300, 120, QColor(160, 40, 40));
    PrefsState& p = Prefs();
    p.CardPicture = 7;
    p.CustomCardFile = mine;
    p.CustomBackOffX = 10;
    p.CustomBackOffY = 0;
    Config& config = Open(3);

    // Cancel without a drag: nothing to apply.
    QString kind;
    AnswerSelector({}, &kind);
    config.Command13.Click();
    EXPECT_EQ(kind, QStringLiteral("Custom Card Back File Selector"));
    EXPECT_EQ(Options().DialogCustomCardFile, mine);
    EXPECT_FALSE(config.cmdApply.Enabled());

    // Dragged to another cut, then OK on the same picture.
    AnswerSelector(mine, nullptr, [] { Core().CustomBackPanX = 40; });
    // The callback sets the pan before OK is pressed. The file is the same as before, so the new
    // offset alone has to enable Apply; the preference changes from 10 to 40 only once Apply is
    // clicked.
    config.Command13.Click();
    EXPECT_TRUE(config.cmdApply.Enabled());
    config.cmdApply.Click();
    EXPECT_EQ(p.CustomBackOffX, 40);
    EXPECT_EQ(p.CardPicture, 7);

    // An unreadable picture keeps the one chosen and says so; "[none]" is no file.
    Root().Write(QStringLiteral("backs/Broken.jpg"), "not a picture");
    // Apply is set off by hand, so the check after the broken file shows that a refused picture
    // does not enable it.
    config.cmdApply.SetEnabled(false);
    AnswerSelector(Root().File(QStringLiteral("backs/Broken.jpg")));
    config.Command13.Click();
    EXPECT_EQ(Options().DialogCustomCardFile, mine);
    EXPECT_TRUE(config.labBackNotice.Caption().contains(QStringLiteral("Broken.jpg")));
    EXPECT_FALSE(config.cmdApply.Enabled());
    EXPECT_TRUE(ReportedErrors().empty());
    // This also has to clear the notice that the broken file left.
    AnswerSelector(QStringLiteral("[none]"));
    config.Command13.Click();
    EXPECT_EQ(Options().DialogCustomCardFile, QString());
    EXPECT_TRUE(config.labBackNotice.Caption().isEmpty());
    EXPECT_TRUE(config.cmdApply.Enabled());
}

}  // namespace
}  // namespace rvz::testing
