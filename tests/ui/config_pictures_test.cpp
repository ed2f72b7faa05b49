// The preferences window's card-back previews, its lists of card designs and index notations, the
// Sound panel's effects and file, the table picture chosen in the file selector and the
// selector's thumbnail.

#include "config_fixture.h"

#include "core/files.h"
#include "core/selector.h"
#include "display/cards/card_state.h"
#include "display/table/table_link.h"
#include "platform/folders.h"
#include "prefs/state.h"
#include "ui/options_pictures.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// The patterns every picture's "Browse..." lists.
const QString kPicturePatterns = QStringLiteral("*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.webp;*.tif;*.tiff;*.svg;*.wmf");

// Test pictures are one flat colour, so a single pixel tells which picture was drawn. The colour
// of an empty box is read from the box itself rather than assumed.
class ConfigPicturesTest : public ConfigTest {
protected:
    void TearDown() override {
        // Tests that call SelectorFor leave the selector loaded, so it is closed here, ahead of
        // the base class's own teardown.
        if (FormLoaded<Selector>()) FormInstance<Selector>().Unload(CloseReason::Program);
        ConfigTest::TearDown();
    }
    // A picture file of one colour.
    QString Picture(const QString& name, int w, int h, QColor colour = Qt::blue) {
        // QImage::save takes the format from the file's suffix, so this one helper writes PNG,
        // BMP, JPEG and the others alike.
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = Root().File(name);
        image.save(path);
        return path;
    }
    // The selector as GetFileSpec leaves it for a kind, with a current file.
    static Selector& SelectorFor(const QString& kind, const QString& file) {
        // The kind becomes the start of the caption, as in "Main Effect File Selector". Apart from
        // the file, it is all that differs between the table-picture and card-back tests, which
        // expect different thumbnails.
        Selector& selector = FormInstance<Selector>();
        selector.SetCaption(kind + QStringLiteral(" File Selector"));
        selector.txtSearchSpec.SetText(QStringLiteral("*.jpg;*.wmf;*.bmp"));
        selector.Label2.SetCaption(file);
        return selector;
    }
    // The middle of a preview.
    static Color Middle(const PictureBox& box) { return box.Point(box.ScaleWidth() / 2, box.ScaleHeight() / 2); }
    // The colour of the box cleared.
    static Color Blank(PictureBox& box) {
        // This wipes the box as a side effect, so a test must call it before the drawing it wants
        // to check.
        box.Cls();
        return Middle(box);
    }
};

// AltCardBacksApplied picks the source: set, the back is cut from CardImages; clear, from
// CardBackImages. Each cell is filled with its own colour, so the preview's middle pixel names the
// cell that was read.
TEST_F(ConfigPicturesTest, ABuiltInBackFromTheCardImagesOrFromTheDesignsBackPicture) {
    constexpr Color Red = RGB(255, 0, 0), Blue = RGB(0, 0, 255), Green = RGB(0, 255, 0);
    const TableLayoutLink& table = TheTableLayoutLink();
    const int w = table.cardWidth, h = table.cardHeight;
    CardDisplayState& cards = CardDisplay();
    // The card images' backs in the fifth row at the cells' pitch: back 3 in cell 4.
    cards.CardImages = gdi::Surface(13 * table.cardSize, 5 * h, kWhite);
    // Rows and cells count from zero, so 4 * h is the top of the fifth row. Cells step by cardSize
    // here, not by the card's width, while the filled area is exactly one card.
    cards.CardImages.FillRect(QRect(4 * table.cardSize, 4 * h, w, h), Red);
    // The design's back picture: back 2 in column 3 of the fifth row, back 3 in column 0 of the sixth.
    cards.CardBackImages = gdi::Surface(4 * w, 6 * h, kWhite);
    // In this picture cells touch, four to a row. Both cells fit counting back + 1 onward from the
    // fifth row: back 2 gives 3, column 3 of that row; back 3 gives 4, which wraps to column 0 of
    // the next.
    cards.CardBackImages.FillRect(QRect(3 * w, 4 * h, w, h), Blue);
    cards.CardBackImages.FillRect(QRect(0, 5 * h, w, h), Green);
    PictureBox& preview = FormInstance<Config>().CardBack[0];
    const Color blank = Blank(preview);

    cards.AltCardBacksApplied = true;
    // Back 9 has no cell of its own in this test and is expected to show back 3's, here and again
    // with the design's back picture below.
    for (const int back : {3, 9}) {
        // Without clearing, the second pass could succeed on the red left by the first.
        preview.Cls();
        ShowStandardBack(back);
        EXPECT_EQ(Middle(preview), Red) << "back " << back;
    }
    // The outline is one pixel wide and lies on the preview's own edge: both opposite corners are
    // black while (1, 1) already shows the back.
    EXPECT_EQ(preview.Point(0, 0), kBlack) << "outlined";
    EXPECT_EQ(preview.Point(kBackPreviewWidth - 1, kBackPreviewHeight - 1), kBlack);
    EXPECT_EQ(preview.Point(1, 1), Red);

    cards.AltCardBacksApplied = false;
    ShowStandardBack(2);
    EXPECT_EQ(Middle(preview), Blue);
    ShowStandardBack(9);
    EXPECT_EQ(Middle(preview), Green);

    // No back picture to read: an empty, outlined preview, and nothing reported.
    cards.CardBackImages = {};
    // The preview is still green from back 9, so finding the blank colour proves that the call
    // itself emptied it.
    ShowStandardBack(1);
    EXPECT_EQ(Middle(preview), blank);
    EXPECT_TRUE(ReportedErrors().empty());
}

// The picture is 142 x 192, exactly twice a 71 x 96 card, so its proportions already fit. With
// TrueCorners on, the corner pixel is grey instead of the black seen further down the same edge.
TEST_F(ConfigPicturesTest, ThePlayersOwnBackIsCutToTheCardAndFramed) {
    PictureBox& preview = FormInstance<Config>().CardBack[1];
    const Color blank = Blank(preview);
    Prefs().TrueCorners = true;
    const QString mine = Picture(QStringLiteral("mine.png"), 142, 192, Qt::red);
    Options().DialogCustomCardFile = mine;
    ShowCustomBack();
    EXPECT_EQ(Middle(preview), RGB(255, 0, 0));
    EXPECT_EQ(preview.Point(0, 0), RGB(0xC0, 0xC0, 0xC0)) << "a rounded corner";
    EXPECT_EQ(preview.Point(0, 50), kBlack) << "the card's frame";

    // No picture, a missing one or one that cannot be read: an empty preview, nothing reported.
    Root().Write(QStringLiteral("broken.bmp"), "not a picture");
    // Each pass draws the good picture first. The preview is therefore red before the unusable
    // file is tried, and a blank middle can only come from the second ShowCustomBack.
    for (const QString& file : {QString(), Root().File(QStringLiteral("gone.png")), Root().File(QStringLiteral("broken.bmp"))}) {
        Options().DialogCustomCardFile = mine;
        ShowCustomBack();
        Options().DialogCustomCardFile = file;
        ShowCustomBack();
        EXPECT_EQ(Middle(preview), blank) << file.toStdString();
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

// The list index follows the setting's full text: the Dutch notation is the fourth entry, so index
// 3. A text that matches no entry gives -1, no selection, and the count staying at 9 rather than
// 18 shows that the list is cleared before it is refilled.
TEST_F(ConfigPicturesTest, TheNineIndexNotationsInOrderWithTheOneInUse) {
    Config& config = FormInstance<Config>();
    Prefs().CardLang = QStringLiteral("Dutch (A/H/V/B)");
    LoadCardLangConfig();
    ASSERT_EQ(config.cboCardLang.ListCount(), 9);
    EXPECT_EQ(config.cboCardLang.List(0), QStringLiteral("Anglo-American (A/K/Q/J)"));
    EXPECT_EQ(config.cboCardLang.List(8), QStringLiteral("Finnish/Numerals (1/13/12/11)"));
    EXPECT_EQ(config.cboCardLang.ListIndex(), 3);
    // Filled again from nothing; an old text of the notation matches none of them.
    Prefs().CardLang = QStringLiteral("Anglo-American (AKQJ)");
    LoadCardLangConfig();
    EXPECT_EQ(config.cboCardLang.ListCount(), 9);
    EXPECT_EQ(config.cboCardLang.ListIndex(), -1);
}

TEST_F(ConfigPicturesTest, TheCardDesignsOfTheSizeClassInUse) {
    // The digit before ".txt" is the size class. For class 2 three designs remain, listed without
    // the digit, and Classic3 is left out. The mixed capitals test the order: Amber, classic,
    // Zephyr disregards case, whereas a plain character sort would put Zephyr before classic.
    for (const char* file : {"Zephyr2.txt", "classic2.txt", "Classic3.txt", "Amber2.txt"})
        Root().Write(QStringLiteral("program/Cards/Layouts/") + file, "x");
    folders::Reset();  // the test's own program folder
    CardDisplay().CardDesignsListed = false;
    CardDisplay().CardLayout.CardSizeClass = 2;
    Prefs().CardDeckDesign = QStringLiteral("classic");
    Prefs().CardBackDesign = QStringLiteral("Zephyr");
    Config& config = FormInstance<Config>();
    LoadCardDesignConfig();
    ASSERT_EQ(config.cboCardDesign.ListCount(), 3);
    EXPECT_EQ(config.cboCardDesign.List(0), QStringLiteral("Amber"));
    EXPECT_EQ(config.cboCardDesign.List(1), QStringLiteral("classic"));
    EXPECT_EQ(config.cboCardDesign.ListIndex(), 1);
    EXPECT_EQ(config.cboCardBack.ListIndex(), 2);
    // Box handlers hold back while this flag is set, so a filling that left it on would silence
    // later clicks.
    EXPECT_FALSE(Options().ConfigLoading);
}

// Buttons and slots are numbered differently: button 0, "Start Up", shows slot 4, while slot 0
// belongs to button 7, "Win Game". An empty slot is turned into "[none]" in the stored files as
// well as in the text shown.
TEST_F(ConfigPicturesTest, TheSoundPanelShowsEachEffectsFile) {
    Config& config = FormInstance<Config>();
    OptionsState& o = Options();
    for (int slot = 0; slot <= 10; ++slot) o.DialogSoundFiles[slot] = QStringLiteral("/s/%1.wav").arg(slot);
    o.DialogSoundFiles[8] = QString();
    // Another button is selected first, so that finding button 0 on afterwards shows
    // InitSoundPanel moved the selection.
    config.optSound[3].SetValue(true);
    InitSoundPanel();
    EXPECT_EQ(o.DialogSoundFiles[8], QStringLiteral("[none]"));
    EXPECT_TRUE(config.optSound[0].Value());
    EXPECT_EQ(config.optSound[0].Caption(), QStringLiteral("Start Up"));
    EXPECT_EQ(config.txtSoundFileName.Text(), QStringLiteral("/s/4.wav")) << "the start-up sound";

    // Each button shows its slot.
    const std::pair<const char*, int> buttons[] = {{"Start Up", 4}, {"Shuffle", 6},   {"Place Card", 7}, {"Exit", 5},
                                                   {"Lose Round", 3}, {"Win Round", 2}, {"Lose Game", 1},  {"Win Game", 0},
                                                   {"Knock", 8},      {"Welcome", 9},   {"Goodbye", 10}};
    // The loop runs downward because button 0 is already selected; starting at 10 means every step
    // really changes the selection.
    for (int button = 10; button >= 0; --button) {
        const auto& [caption, slot] = buttons[button];
        config.optSound[button].SetValue(true);
        EXPECT_EQ(config.optSound[button].Caption(), QString::fromLatin1(caption));
        EXPECT_EQ(SoundSlotOfButton(button), slot);
        EXPECT_EQ(config.txtSoundFileName.Text(), o.DialogSoundFiles[slot]) << caption;
    }
}

TEST_F(ConfigPicturesTest, TheTablePictureChosenInTheSelector) {
    Config& config = Open(0);
    const QString current = Picture(QStringLiteral("pictures/Cloth.bmp"), 8, 8);
    const QString other = Picture(QStringLiteral("pictures/Wood.bmp"), 8, 8);
    struct Case {
        QString chosen;
        bool apply;
    };
    // The same picture named in other capitals is no change; "[none]" is no file.
    const Case cases[] = {{Root().File(QStringLiteral("pictures/CLOTH.bmp")), false}, {other, true}, {QStringLiteral("[none]"), true}};
    for (const Case& c : cases) {
        // Both values are restored on each pass, since the previous case may have changed the
        // setting and enabled Apply.
        Prefs().TableEffectFile = current;
        config.cmdApply.SetEnabled(false);
        QString caption, pattern;
        // The answer has to be registered before MainEffectDefine, which shows the selector
        // modally and returns only once it is closed. The captured strings carry what the selector
        // showed out to the checks below.
        AnswerNextModal([&](Form& form) {
            auto& selector = static_cast<Selector&>(form);
            caption = selector.Caption();
            pattern = selector.txtSearchSpec.Text();
            // The choice travels in Label2's caption, which is read when cmdExit closes the
            // selector.
            selector.Label2.SetCaption(c.chosen);
            selector.cmdExit.Click();
        });
        MainEffectDefine();
        EXPECT_EQ(caption, QStringLiteral("Main Effect File Selector"));
        EXPECT_EQ(pattern, kPicturePatterns);
        // The chosen spelling is stored even where Apply stays off: picking CLOTH.bmp over
        // Cloth.bmp leaves the setting reading CLOTH.bmp.
        EXPECT_EQ(Prefs().TableEffectFile, c.chosen == QLatin1String("[none]") ? QString() : c.chosen);
        EXPECT_EQ(config.cmdApply.Enabled(), c.apply) << c.chosen.toStdString();
    }
}

// Each picture's "Browse..." (window, mat, custom card back) lists the picture files this system
// reads, PNG among them, and takes one chosen.
TEST_F(ConfigPicturesTest, EveryPictureBrowseListsThePicturesThisSystemReads) {
    Config& config = Open(0);
    // QImage::save creates no folders, so this one must exist before the pictures are written.
    QDir().mkpath(Root().File(QStringLiteral("mine")));
    QStringList pictures;
    // The names are in alphabetical order because the list is compared entry by entry. "b.JPG"
    // checks that the patterns match whatever the capitals.
    for (const char* name : {"a.png", "b.JPG", "c.jpeg", "d.bmp", "e.webp", "f.tif"})
        pictures << PathFile(Picture(QStringLiteral("mine/") + QLatin1String(name), 8, 8));
    for (const char* other : {"notes.txt", "tune.mid"}) Root().Write(QStringLiteral("mine/") + QLatin1String(other), "x");
    const QString png = Root().File(QStringLiteral("mine/a.png"));
    config.optCardBack[1].SetValue(true);
    // The button is held by reference, so a click reaches the window's own control; the member
    // pointer lets one loop check two different settings.
    struct Case {
        CommandButton& browse;
        QString PrefsState::*setting;  // null: the custom back, held by the window until Apply
    };
    const Case cases[] = {{config.Command6, &PrefsState::TableEffectFile},
                          {config.Command7, &PrefsState::MatEffectFile},
                          {config.Command13, nullptr}};
    for (const Case& c : cases) {
        QString kind;
        QStringList listed;
        AnswerNextModal([&](Form& form) {
            auto& selector = static_cast<Selector&>(form);
            kind = selector.Caption();
            // The file list is pointed at the test folder and given the pattern that this button
            // put in the search box, so what it lists is the result of that pattern.
            selector.filList.SetPath(Root().File(QStringLiteral("mine")));
            selector.filList.SetPattern(selector.txtSearchSpec.Text());
            for (int i = 0; i < selector.filList.ListCount(); ++i) listed << selector.filList.List(i);
            selector.Label2.SetCaption(png);
            selector.cmdExit.Click();
        });
        c.browse.Click();
        // The trace comes after the click because the caption is known only once the selector has
        // been shown.
        SCOPED_TRACE(kind.toStdString());
        EXPECT_EQ(listed, pictures);
        EXPECT_EQ(c.setting ? Prefs().*c.setting : Options().DialogCustomCardFile, png);
    }
    EXPECT_TRUE(config.labPictureNotice.Caption().isEmpty());
    EXPECT_TRUE(config.labBackNotice.Caption().isEmpty());
}

TEST_F(ConfigPicturesTest, TheSelectorsThumbnailOfATablePicture) {
    // At most card-sized, smaller where the picture is; placed on the frame above Cancel.
    const std::tuple<int, int, int, int> cases[] = {{50, 60, 50, 60}, {300, 200, 71, 96}, {40, 500, 40, 96}};
    // Width and height are limited separately, to 71 and 96, without keeping proportions: 300 x
    // 200 becomes 71 x 96, and 40 x 500 becomes 40 x 96.
    for (const auto& [pw, ph, w, h] : cases) {
        Selector& selector = SelectorFor(QStringLiteral("Main Effect"), Picture(QStringLiteral("t%1x%2.png").arg(pw).arg(ph), pw, ph, Qt::red));
        GetSelectorPic();
        const PictureBox& thumb = selector.Picture1;
        EXPECT_EQ(thumb.Width(), w) << pw << " x " << ph;
        EXPECT_EQ(thumb.Height(), h) << pw << " x " << ph;
        EXPECT_EQ(thumb.Left(), selector.Frame2.Left() + selector.Frame2.Width() / 2 - w / 2);
        const int cancel = selector.cmdCancel.Top();
        // For example, with Cancel at 200, the frame's top at 0 and a height of 96, the free space
        // is 104, so the thumbnail's top is 200 - 52 - 96 = 52, with 52 left on either side.
        EXPECT_EQ(thumb.Top(), cancel - (cancel - selector.Frame2.Top() - h) / 2 - h) << "halfway between the frame's top and Cancel";
        EXPECT_EQ(Middle(thumb), RGB(255, 0, 0));
        EXPECT_EQ(selector.Label3.Caption(), QString());
    }
}

// The hint depends on proportions against a 71 x 96 card: 200 x 96 is too wide, 71 x 300 too tall,
// and 142 x 192 is exactly double, so it gets no hint. Unlike a table picture's, this thumbnail
// has the same size for every picture.
TEST_F(ConfigPicturesTest, TheSelectorsThumbnailOfACardBackTellsHowItWasCut) {
    const std::tuple<int, int, const char*> cases[] = {
        {200, 96, "(Horiz. Adjust)"}, {71, 300, "(Vert. Adjust)"}, {142, 192, ""}};
    for (const auto& [pw, ph, hint] : cases) {
        Selector& selector =
            SelectorFor(QStringLiteral("Custom Card Back"), Picture(QStringLiteral("c%1x%2.png").arg(pw).arg(ph), pw, ph, Qt::green));
        GetSelectorPic();
        EXPECT_EQ(selector.Label3.Caption(), QString::fromLatin1(hint)) << pw << " x " << ph;
        EXPECT_EQ(selector.Picture1.Width(), 72);
        EXPECT_EQ(selector.Picture1.Height(), 96);
        EXPECT_EQ(Middle(selector.Picture1), RGB(0, 255, 0));
    }
}

TEST_F(ConfigPicturesTest, AnUnreadablePictureLeavesTheThumbnailEmptyAndSaysSo) {
    Selector& selector = SelectorFor(QStringLiteral("Main Effect"), Picture(QStringLiteral("good.png"), 60, 60, Qt::red));
    const Color blank = Blank(selector.Picture1);
    // The good picture is drawn first, so the blank middle checked later shows that the failed
    // reading removed it.
    GetSelectorPic();
    Root().Write(QStringLiteral("bad.jpg"), "not a picture");
    selector.Label2.SetCaption(Root().File(QStringLiteral("bad.jpg")));
    GetSelectorPic();
    EXPECT_EQ(selector.Label3.Caption(), QStringLiteral("(Cannot read this picture)"));
    EXPECT_EQ(Middle(selector.Picture1), blank);
    // A file that is gone is no picture to complain of.
    selector.Label2.SetCaption(Root().File(QStringLiteral("gone.jpg")));
    // The label still holds the complaint about bad.jpg, so the empty caption shows that each call
    // resets it.
    GetSelectorPic();
    EXPECT_EQ(selector.Label3.Caption(), QString());
    EXPECT_TRUE(ReportedErrors().empty());
}

}  // namespace
}  // namespace rvz::testing
