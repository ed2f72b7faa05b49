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

}  // namespace
}  // namespace rvz
