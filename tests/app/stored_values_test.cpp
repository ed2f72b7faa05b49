// The program started over a player's section holding numbers that no version of the game stores
// (a file edited by hand, a damaged one): each start goes on without an error, holds the value in
// its range, and neither an unchanged OK of the preferences window nor the save after it writes the
// number back.
#include "app/program_fixture.h"
#include "audio/music.h"
#include "core/error_report.h"
#include "prefs/card_size.h"
#include "prefs/save.h"
#include "support/message_recorder.h"
#include "ui/config.h"
#include "ui/menu_preferences.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

struct OutOfRange {
    const char* name;
    const char* stored;
    int (*held)();  // the value the program holds once started
    int expected;
};

int Skill() { return Prefs().OpponentSkill; }
int Rate() { return Prefs().AnimationRate; }
int GameKind() { return Prefs().GameType; }
int Tournament() { return Prefs().TournamentSequenceCode; }
int Exit() { return Prefs().ExitMode; }
int Minimise() { return Prefs().MinState; }
int Back() { return Prefs().CardPicture; }
int BackCutX() { return Prefs().CustomBackOffX; }
int TableColour() { return Prefs().MainTableColor; }
int Pace() { return Prefs().AutoPlaySpeed; }
int Port() { return Prefs().OnlineIPPort; }
int ShortDialogs() { return Prefs().OnlineMinDialog; }
int CardSize() { return CurrentCardSize(); }
// The music's play method (music itself is off here for want of a device).
int MusicMethod() { return MusicData().MusicPlayMethod; }
// 1 when a preset window size is in force.
int PresetInForce() {
    for (int choice = 1; choice <= 4; ++choice)
        if (TableLayout().WindowSizeChecks[choice]) return 1;
    return 0;
}

class StoredValueAtStart : public ProgramTest, public ::testing::WithParamInterface<OutOfRange> {};

INSTANTIATE_TEST_SUITE_P(
    EveryRangedValue, StoredValueAtStart,
    ::testing::Values(OutOfRange{"OpponentSkill", "9", Skill, 2}, OutOfRange{"OpponentSkill", "-1", Skill, 2},
                      OutOfRange{"OpponentSkill", "6", Skill, 2}, OutOfRange{"AnimationRate", "99", Rate, 2},
                      OutOfRange{"AnimationRate", "0", Rate, 2}, OutOfRange{"GameType", "7", GameKind, 0},
                      OutOfRange{"TournamentSequenceCode", "500", Tournament, -1},
                      OutOfRange{"ExitMode", "9", Exit, 0}, OutOfRange{"MinState", "-3", Minimise, 0},
                      OutOfRange{"CardPicture", "0", Back, 1}, OutOfRange{"CustomBackOffX", "-40", BackCutX, 0},
                      OutOfRange{"MainTableColor", "2130706432", TableColour, 0xC00000},
                      OutOfRange{"AutoPlaySpeed", "30000", Pace, 1000}, OutOfRange{"OnlineIPPort", "70000", Port, 54001},
                      OutOfRange{"OnlineMinDialog", "-1", ShortDialogs, 0}, OutOfRange{"CardSize", " 9", CardSize, 2},
                      OutOfRange{"MusicEnabled", "99", MusicMethod, 2}, OutOfRange{"Resolution", "99", PresetInForce, 1}),
    [](const ::testing::TestParamInfo<OutOfRange>& p) {
        QString name = QString::fromLatin1(p.param.name) + QStringLiteral("_") + QString::fromLatin1(p.param.stored).trimmed();
        return name.replace(QLatin1Char('-'), QLatin1String("minus")).toStdString();
    });

TEST_P(StoredValueAtStart, TheStartGoesOnWithTheValueInItsRange) {
    const OutOfRange& c = GetParam();
    const QString player = kProgramKey + QStringLiteral("\\Player");
    const QString name = QString::fromLatin1(c.name);
    SeedKnownPlayer();
    registry::WriteText(player, name, QString::fromLatin1(c.stored));
    const std::size_t errorsBefore = ReportedErrors().size();
    testing::RecordMessageBoxes();
    StartHere();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, 10000));
    EXPECT_TRUE(testing::ShownTitles().isEmpty()) << testing::ShownTitles().join(QLatin1Char('|')).toStdString();
    for (std::size_t i = errorsBefore; i < ReportedErrors().size(); ++i)
        ADD_FAILURE() << ReportedErrors()[i].location.toStdString() << ": " << ReportedErrors()[i].description.toStdString();
    EXPECT_EQ(c.held(), c.expected);

    // The preferences window opened and closed with OK, nothing changed in it; then a save.
    bool answered = false;
    testing::QueuedWindowAnswers().push_back([&answered](Form& form) {
        if (auto* config = dynamic_cast<Config*>(&form)) {
            answered = true;
            config->cmdOK.Click();
        } else {
            form.Unload(CloseReason::User);
        }
    });
    ClickmenuConfigure();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(FormLoaded<Config>());
    SaveOptions();
    EXPECT_EQ(ReportedErrors().size(), errorsBefore);
    EXPECT_EQ(c.held(), c.expected);
    EXPECT_NE(Stored(player, name).trimmed(), QString::fromLatin1(c.stored).trimmed()) << "written back";
    EXPECT_FALSE(window->Unload(CloseReason::User));
}

}  // namespace
}  // namespace rvz
