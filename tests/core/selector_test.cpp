#include "core/files.h"
#include "core/selector.h"
#include "core_fixture.h"
#include "dialog_helpers.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::AnswerNext;

class SelectorTest : public testing::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Root().Write(QStringLiteral("sounds/Knock.wav"), "x");
        Root().Write(QStringLiteral("sounds/shuffle.WAV"), "x");
        Root().Write(QStringLiteral("sounds/readme.txt"), "x");
        folder = Root().File(QStringLiteral("sounds"));
    }
    void TearDown() override {
        ClearModalAnswers();
        CoreTest::TearDown();
    }
    QString folder;
};

TEST_F(SelectorTest, ThePatternComesFromTheFilterAndTheCurrentFileIsSelected) {
    QString caption, pattern, chosen;
    QStringList listed;
    AnswerNext<Selector>([&](Selector& s) {
        caption = s.Caption();
        pattern = s.txtSearchSpec.Text();
        for (int i = 0; i < s.filFiles.ListCount(); ++i) listed << s.filFiles.List(i);
        chosen = s.filFiles.FileName();
        s.cmdCancel.Click();
    });
    const QString current = folder + QStringLiteral("/Knock.wav");
    EXPECT_EQ(GetFileSpec(QStringLiteral("Sound Effect"), QStringLiteral("Sounds (*.wav) | *.wav"), current), current);
    EXPECT_EQ(caption, QStringLiteral("Sound Effect File Selector"));
    EXPECT_EQ(pattern, QStringLiteral("*.wav"));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Knock.wav"), QStringLiteral("shuffle.WAV")}));
    EXPECT_EQ(chosen, QStringLiteral("Knock.wav"));
    EXPECT_FALSE(FormLoaded<Selector>());
}

TEST_F(SelectorTest, OkReturnsTheFileChosen) {
    AnswerNext<Selector>([&](Selector& s) {
        s.filFiles.SetListIndex(1);
        s.cmdExit.Click();
    });
    EXPECT_EQ(GetFileSpec(QStringLiteral("Sound Effect"), QStringLiteral("Sounds (*.wav) | *.wav"),
                          folder + QStringLiteral("/Knock.wav")),
              folder + QStringLiteral("/shuffle.WAV"));
}

TEST_F(SelectorTest, CancelReturnsTheCurrentFileOnlyWhenItExists) {
    AnswerNext<Selector>([](Selector& s) { s.cmdCancel.Click(); });
    EXPECT_EQ(GetFileSpec(QStringLiteral("Music"), QStringLiteral("*.mid;*.mp3"), folder + QStringLiteral("/gone.mid")),
              QString());
    AnswerNext<Selector>([](Selector& s) { s.Unload(CloseReason::User); });
    EXPECT_EQ(GetFileSpec(QStringLiteral("Music"), QStringLiteral("*.mid"), QString()), QString());
    QString pattern;
    AnswerNext<Selector>([&](Selector& s) {
        pattern = s.txtSearchSpec.Text();
        s.cmdCancel.Click();
    });
    GetFileSpec(QStringLiteral("Music"), QStringLiteral("*.mid;*.mp3"), QString());
    EXPECT_EQ(pattern, QStringLiteral("*.mid;*.mp3")) << "a filter without a bar is the pattern";
}

TEST_F(SelectorTest, APictureAsksTheMainWindowForItsThumbnail) {
    Root().Write(QStringLiteral("pictures/a.bmp"), "x");
    Root().Write(QStringLiteral("pictures/b.jpg"), "x");
    const QString current = Root().File(QStringLiteral("pictures/a.bmp"));
    Core().CustomBackPanX = 5;
    Core().CustomBackPanY = 6;
    bool previewShown = false;
    AnswerNext<Selector>([&](Selector& s) {
        previewShown = s.Frame2.Visible() && s.Picture1.Visible();
        s.filFiles.SetListIndex(1);
        s.cmdCancel.Click();
    });
    GetFileSpec(QStringLiteral("Custom Card Back"), QStringLiteral("Bitmaps(*.jpg;*.wmf;*.bmp)| *.jpg;*.wmf;*.bmp"), current);
    EXPECT_TRUE(previewShown);
    EXPECT_EQ(mainWindow.calls.count(QStringLiteral("GetSelectorPic")), 2) << "as it opens and at the click";
    EXPECT_EQ(Core().CustomBackPanX, 0) << "another card back is shown from its corner";
    EXPECT_EQ(Core().CustomBackPanY, 0);

    // A sound has no thumbnail; "[none]" is no picture to show.
    mainWindow.calls.clear();
    AnswerNext<Selector>([&](Selector& s) {
        previewShown = s.Frame2.Visible();
        s.filFiles.SetListIndex(0);
        s.cmdCancel.Click();
    });
    GetFileSpec(QStringLiteral("Sound Effect"), QStringLiteral("Sounds (*.wav) | *.wav"), folder + QStringLiteral("/Knock.wav"));
    EXPECT_FALSE(previewShown);
    AnswerNext<Selector>([](Selector& s) { s.cmdCancel.Click(); });
    GetFileSpec(QStringLiteral("Main Effect"), QStringLiteral("Bitmaps(*.jpg;*.wmf;*.bmp)| *.jpg;*.wmf;*.bmp"), QStringLiteral("[none]"));
    EXPECT_TRUE(mainWindow.calls.filter(QStringLiteral("GetSelectorPic")).isEmpty());
}

}  // namespace
}  // namespace rvz
