// The remarks: the wordings with their marks and numbers, the modes' draws, the greetings by hour.
#include "audio/chat_lines.h"

#include "audio_fixture.h"
#include "core/error_report.h"

#include <gtest/gtest.h>

#include <QSet>

namespace rvz::testing {
namespace {

// Pins down the spoken remarks at two levels: RemarkWording is asked for one numbered variant of a
// situation, so its text can be compared exactly, while GetRandomText draws the variant itself and
// ends its text with a blank. The wordings are built from shared audio, game and core state, so a
// test sets the mode and the numbers first and asks afterwards. The last draw of a situation stays
// in a slot of LastRemarkChoice between calls, which is why the slots are reset around each test.
class ChatLinesTest : public AudioTest {
protected:
    // The base set-up resets the core state, so the player's name can only be set after it. The
    // error list is emptied because some tests count its entries.
    void SetUp() override {
        AudioTest::SetUp();
        ResetRemarkChoices();
        ReportedErrors().clear();
        Core().PlayerName = QStringLiteral("Fred");
    }
    void TearDown() override {
        ResetRemarkChoices();
        AudioTest::TearDown();
    }
    // The default engine gets its wordings without emphasis marks, so tests that are not about
    // marks can compare plain text.
    void Mode(int mode, int engine = kWinSpeechEngine) {
        Audio().SpeechData.SpeechModeType = mode;
        Audio().SpeechData.SpeechEngine = engine;
    }
};

TEST_F(ChatLinesTest, OutsideStandardModeEverySituationGivesItsShortWording) {
    for (const int mode : {1, 0, -1, -2}) {
        Mode(mode);
        // One call could give the short wording by chance; repeating it would show up a draw.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(GetRandomText(17), QStringLiteral("Yours "));
            EXPECT_EQ(GetRandomText(2), QStringLiteral("Hello "));
        }
    }
    EXPECT_EQ(LastRemarkChoice(), RemarkChoices{}) << "no slot changes";
}

TEST_F(ChatLinesTest, EmphasisMarksFollowTheEngine) {
    const struct {
        int engine;
        const char* text;
    } cases[] = {{kSapi5Engine, "<emph>I </emph>am dealing"},
                 {kTts4Engine, "\\emp\\I am dealing"},
                 {kWinSpeechEngine, "I am dealing"},
                 {kNoSpeechEngine, "I am dealing"}};
    for (const auto& c : cases) {
        // The engine has to be set before the wording is asked for, since the marks are put in
        // while the text is built.
        Mode(2, c.engine);
        EXPECT_EQ(RemarkWording(16, 3), QString::fromLatin1(c.text)) << c.engine;
    }
    Mode(2, kSapi5Engine);
    EXPECT_EQ(RemarkWording(19, 4), QStringLiteral("<emph>Play your first card")) << "left open";
}

TEST_F(ChatLinesTest, NumbersKeepTheirSignPlaceOrRunIntoTheWord) {
    Mode(2);
    Game().RoundNumber = 3;
    Game().GameNumber = 7;
    // The number brings a blank in its sign place, so 3 becomes " 3" and two blanks follow
    // "Round". Variant 6, 3 has no such blank, and 9, 3 has none at all before the 7.
    EXPECT_EQ(RemarkWording(4, 1), QStringLiteral("Round  3 to me"));
    EXPECT_EQ(RemarkWording(6, 3), QStringLiteral("You have tied round 3"));
    EXPECT_EQ(RemarkWording(9, 3), QStringLiteral("You have tied game7"));
    EXPECT_EQ(RemarkWording(10, 3), QStringLiteral("Continue to game 8?"));
    // The remark names the next game, so 32767 + 1 must give 32768, one more than a signed 16-bit
    // number holds.
    Game().GameNumber = 32767;
    EXPECT_EQ(RemarkWording(10, 3), QStringLiteral("Continue to game 32768?")) << "held wide, no overflow";
    // The result text brings its own leading blank, which is why two blanks stand after "by"
    // below.
    Game().RoundResultText = QStringLiteral(" 740points.");
    EXPECT_EQ(RemarkWording(8, 1), QStringLiteral("You won game  32767 by  740points."));
    EXPECT_EQ(RemarkWording(2, 7), QStringLiteral("Fred let's play."));
    EXPECT_EQ(RemarkWording(22, 1), QStringLiteral("Hello again Fred"));
    Game().StarterAnnouncement = QStringLiteral("Game  2 ");
    EXPECT_EQ(RemarkWording(18, 2), QStringLiteral("Game  2 , I go first"));
}

TEST_F(ChatLinesTest, MeldRemarksNameTheMeldAndItsPoints) {
    Mode(2);
    Game().RemarkMeldText = QStringLiteral("Royal Marriage");
    Game().RemarkMeldPoints = 10;
    EXPECT_EQ(RemarkWording(50, 3), QStringLiteral("Royal Marriage, for 10 points"));
    EXPECT_EQ(RemarkWording(50, 2), QStringLiteral("Royal Marriage, 10points"));
    // The points choose the wording as well as fill it in: variant 3 reads "Royal Marriage, for 10
    // points" at 10 but "40 for melding Royal Marriage" at 40.
    Game().RemarkMeldPoints = 40;
    EXPECT_EQ(RemarkWording(50, 3), QStringLiteral("40 for melding Royal Marriage"));
    EXPECT_EQ(RemarkWording(50, 4), QStringLiteral("40points, Royal Marriage"));
    Mode(1);
    Game().LastTrickRemarkSide = 1;
    EXPECT_EQ(GetRandomText(50), QStringLiteral("Royal Marriage "));
    EXPECT_EQ(Game().LastTrickRemarkSide, 999) << "the next won trick is the first of a run";
}

TEST_F(ChatLinesTest, EveryCallClearsTheResultAndAnUnknownSituationIsABlank) {
    Mode(2);
    for (const int situation : {7, 13, 0, 30, 99}) {
        // Filled again on each round, because the call before has emptied it; otherwise the check
        // for an empty text would prove nothing.
        Game().RoundResultText = QStringLiteral(" 120points.");
        const QString text = GetRandomText(situation);
        EXPECT_TRUE(text.endsWith(QLatin1Char(' '))) << situation;
        EXPECT_TRUE(Game().RoundResultText.isEmpty()) << situation;
    }
    // An unknown situation has an empty wording, so just the closing blank is left. It is not
    // reported as an error, unlike a direct call of GetRandomSpeechCode with 61.
    EXPECT_EQ(GetRandomText(30), QStringLiteral(" "));
    EXPECT_EQ(GetRandomText(-5), QStringLiteral(" "));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ChatLinesTest, StandardModeNeverRepeatsAVariantAndEveryVariantComes) {
    Mode(2);
    QSet<QString> seen;
    QString last;
    // With three variants and no immediate repeats, 200 draws leave practically no chance that one
    // of them never comes.
    for (int i = 0; i < 200; ++i) {
        const QString text = GetRandomText(13);
        EXPECT_NE(text, last) << i;
        EXPECT_NE(text, QStringLiteral("Cut ")) << "the short wording is not drawn";
        seen.insert(text);
        last = text;
    }
    EXPECT_EQ(seen, (QSet<QString>{QStringLiteral("Cut for deal "), QStringLiteral("Cut the cards "),
                                   QStringLiteral("Please cut ")}));
}

TEST_F(ChatLinesTest, TheFinishingConfirmationSharesSlotEleven) {
    Mode(2);
    for (int i = 0; i < 50; ++i) {
        const int before = LastRemarkChoice()[11];
        // Odd rounds draw for situation 11 from 1 to 10, even rounds for the confirmation from 1
        // to 8. Both compare with the same slot: after a 5 from one, the other may not draw 5
        // either.
        GetRandomText(i % 2 ? 11 : kFinishConfirmRemark);
        EXPECT_NE(LastRemarkChoice()[11], before) << i;
        EXPECT_GE(LastRemarkChoice()[11], 1);
        EXPECT_LE(LastRemarkChoice()[11], i % 2 ? 10 : 8);
    }
}

TEST_F(ChatLinesTest, ASituationOutsideTheTableIsReportedAndGivesTheShortWording) {
    Mode(2);
    EXPECT_EQ(GetRandomSpeechCode(61, 3), 0);
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Chatlines:GetRandomSpeechCode (61, 3)"));
    // The mode is looked at before the situation, so the same bad number now gives 0 and adds no
    // second report.
    Mode(1);
    EXPECT_EQ(GetRandomSpeechCode(61, 3), 0) << "outside Standard mode nothing is drawn";
    EXPECT_EQ(ReportedErrors().size(), 1u);
}

TEST_F(ChatLinesTest, GreetingsFollowTheHour) {
    const struct {
        int kind;
        int hour;
        int minute;
        // The rows sit on both sides of each change of hour. Kind 1 changes at 12:00 and 18:00,
        // kind 2 at 16:00 and 20:00, so 15:59 still wishes a nice day and 16:00 a pleasant
        // evening.
        const char* text;
    } cases[] = {{1, 0, 0, "Good morning "},     {1, 11, 59, "Good morning "},       {1, 12, 0, "Good afternoon "},
                 {1, 17, 59, "Good afternoon "}, {1, 18, 0, "Good evening "},        {1, 23, 59, "Good evening "},
                 {2, 15, 59, "Have a nice day "}, {2, 16, 0, "Have a pleasant evening "},
                 {2, 19, 59, "Have a pleasant evening "}, {2, 20, 0, "Goodnight "}, {0, 3, 0, "Have a nice day "}};
    for (const auto& c : cases)
        EXPECT_EQ(TimeOfDayAt(c.kind, QTime(c.hour, c.minute)), QString::fromLatin1(c.text)) << c.hour << ":" << c.minute;

    FakeClock clock;
    // At 20:00 the two kinds differ, so the wordings show which one they use: 12, 2 says
    // "Goodnight" and 2, 4 says "Good evening".
    clock.SetNow(QDateTime(QDate(2026, 1, 5), QTime(20, 0)));
    Mode(2);
    EXPECT_EQ(TimeOfDay(2), QStringLiteral("Goodnight "));
    EXPECT_EQ(RemarkWording(12, 2), QStringLiteral("Goodnight Fred"));
    EXPECT_EQ(RemarkWording(2, 4), QStringLiteral("Good evening Fred"));
}

}  // namespace
}  // namespace rvz::testing
