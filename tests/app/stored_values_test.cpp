// What the player's section holds across the program's own writing of it. Started over numbers that
// no version of the game stores (a file edited by hand, a damaged one): each start goes on without
// an error, holds the value in its range, and neither an unchanged OK of the preferences window nor
// the save after it writes the number back. And a page of either preferences window closed with OK
// after one change there writes that change alone. And safe mode's restore brings back what a
// player had stored.
#include "app/program_fixture.h"
#include "audio/music.h"
#include "core/error_report.h"
#include "game/rules_panels.h"
#include "online/online_commands.h"
#include "online/pref_neg.h"
#include "platform/speech.h"
#include "prefs/card_size.h"
#include "prefs/save.h"
#include "support/message_recorder.h"
#include "support/platform_doubles.h"
#include "ui/config.h"
#include "ui/menu_preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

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
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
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

// One change on one page of a preferences window (the Config window's page, or -1 for the online
// rule options' window), and the values of the player's section it may change.
struct OneChange {
    const char* what;
    int page;
    std::function<void(Form&)> change;
    QStringList written;
};

QStringList Names(std::initializer_list<const char*> names) {
    QStringList list;
    for (const char* name : names) list << QString::fromLatin1(name);
    return list;
}

void Tick(Form& form, int box, int value) { dynamic_cast<Config&>(form).optnum[box].SetValue(value); }

// The player's section: each value by its name.
std::map<QString, QString> Section(const QString& key) {
    std::map<QString, QString> values;
    for (const QString& name : registry::ValueNames(key)) values[name.toLower()] = Stored(key, name);
    return values;
}

bool ListsMultiMeldDix() {
    const std::vector<PanelLine> lines = RulesPageLines();
    return std::any_of(lines.begin(), lines.end(), [](const PanelLine& line) { return line.text == QLatin1String("Multi-Meld Dix"); });
}

// A computer without a speech engine, as many are, while it lives.
class NoSpeechEngine {
public:
    NoSpeechEngine() { Present(false); }
    ~NoSpeechEngine() { Present(true); }
    NoSpeechEngine(const NoSpeechEngine&) = delete;
    NoSpeechEngine& operator=(const NoSpeechEngine&) = delete;

private:
    static void Present(bool present) {
        for (const int code : {speech::kWinSpeech, speech::kVersion4Engine, speech::kVersion5Engine})
            static_cast<speech::ScriptedEngine&>(speech::Engine(code)).present = present;
    }
};

TEST_F(ProgramTest, OKAfterOneChangeOnAPageWritesThatChangeAlone) {
    // Without a speech engine speech is off with no mode chosen ("SpeechModeType" 0).
    const NoSpeechEngine noEngine;
    SeedKnownPlayer();
    testing::RecordMessageBoxes();
    StartHere();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    const QString player = kProgramKey + QStringLiteral("\\Player");
    SaveOptions();  // the section as the new player's first save leaves it
    ASSERT_EQ(Stored(player, QStringLiteral("DixPlus")), QStringLiteral("-1")) << "a new player's dix may be multi-melded";
    ASSERT_TRUE(ListsMultiMeldDix());
    const std::size_t errorsBefore = ReportedErrors().size();

    const OneChange changes[] = {
        {"Screen", 0, [](Form& f) { Tick(f, 3, 1); }, Names({"No3D"})},
        {"Colors", 1,
         [](Form& f) {
             Config& c = dynamic_cast<Config&>(f);
             c.optColor[3].SetValue(true);
             c.Command1_Click();  // the scoresheet in the system's colour
         },
         Names({"ScoresheetBackColor"})},
        {"Cards", 2, [](Form& f) { Tick(f, 99, 1); }, Names({"DoubleSpread"})},
        {"Card Back", 3, [](Form& f) { Tick(f, 85, 0); }, Names({"CardFrame"})},
        {"Dealing", 4, [](Form& f) { Tick(f, 8, 1); }, Names({"QuickDeal"})},
        {"Animation", 5, [](Form& f) { dynamic_cast<Config&>(f).cboAnimateSpeed.SetListIndex(7); }, Names({"AnimationRate"})},
        {"Sound, nothing changed", 6, [](Form&) {}, {}},
        {"Music", 7, [](Form& f) { dynamic_cast<Config&>(f).optMusic[1].SetValue(true); }, Names({"MusicEnabled"})},
        {"Speech, nothing changed", 8, [](Form&) {}, {}},
        {"Game", 9, [](Form& f) { Tick(f, 59, 1); }, Names({"DoubleAutoStep"})},
        {"Messages", 10, [](Form& f) { Tick(f, 12, 1); }, Names({"NoBell"})},
        {"Player", 11, [](Form& f) { Tick(f, 22, 1); }, Names({"CheckMeldablePlay"})},
        {"Opponent", 12, [](Form& f) { dynamic_cast<Config&>(f).cboSkill.SetListIndex(4); }, Names({"OpponentSkill"})},
        {"Rules", 13, [](Form& f) { Tick(f, 42, 1); }, Names({"Roundhouse"})},
        {"Scoring", 14, [](Form& f) { Tick(f, 54, 1); }, Names({"Penalty"})},
        {"Online", 15, [](Form& f) { dynamic_cast<Config&>(f).OLName.SetText(QStringLiteral("Newbie")); }, Names({"OnlineName"})},
        {"QuickSet", 16, [](Form& f) { dynamic_cast<Config&>(f).respreset_Click(0); }, Names({"AutoStart"})},
        {"Mouse", 17, [](Form& f) { Tick(f, 15, 1); }, Names({"AutoMouse"})},
        {"Microphone", 19, [](Form& f) { Tick(f, 108, 1); }, Names({"SRSayAgain"})},
        {"online rule options", -1, [](Form& f) { dynamic_cast<PrefNeg&>(f).Check2[4].SetValue(1); }, Names({"OnlinePrefsA"})},
    };
    for (const OneChange& c : changes) {
        const std::map<QString, QString> before = Section(player);
        bool answered = false;
        testing::QueuedWindowAnswers().push_back([&answered, &c](Form& form) {
            if (auto* config = dynamic_cast<Config*>(&form)) {
                answered = true;
                c.change(form);
                config->cmdOK.Click();
            } else if (auto* rules = dynamic_cast<PrefNeg*>(&form)) {
                answered = true;
                c.change(form);
                rules->OKButt.Click();
            } else {
                form.Unload(CloseReason::User);
            }
        });
        if (c.page >= 0)
            OpenPreferencesPage(c.page);
        else
            ClickOnlinePrefs();
        ASSERT_TRUE(answered) << c.what;
        const std::map<QString, QString> after = Section(player);
        QStringList changed;
        for (const auto& [name, value] : after) {
            const auto was = before.find(name);
            if (was == before.end() || was->second != value) changed << name;
        }
        for (const auto& [name, value] : before)
            if (!after.count(name)) changed << name;
        QStringList expected;
        for (const QString& name : c.written) expected << name.toLower();
        changed.sort();
        expected.sort();
        EXPECT_EQ(changed, expected) << c.what;
        EXPECT_TRUE(Prefs().DixPlus) << c.what;
        EXPECT_TRUE(ListsMultiMeldDix()) << c.what << ": the rules panel keeps the rule in force";
    }
    EXPECT_EQ(ReportedErrors().size(), errorsBefore);
    EXPECT_FALSE(window->Unload(CloseReason::User));
}

// Three players with preferences of their own, and a crash; only Player, who played at the last
// normal exit, has a copy from then. Started in safe mode as Player and switched to Anna by the
// Player menu, Anna's section holds the safe values; Restore Pre-"Safe Mode" Preferences brings
// back every value she had stored.
TEST_F(ProgramTest, SafeModeRestoresThePreferencesOfAPlayerWhoDidNotPlayAtTheLastExit) {
    SeedKnownPlayer();
    const QString scores = QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz/");
    for (const char* file : {"player.psb", "anna.psb", "elodie.psb"})
        Root().Write(scores + QLatin1String(file), "-1,-1,-1,-1,-1,-1\r\n");
    registry::WriteText(kProgramKey, QStringLiteral("LastExitOK"), QStringLiteral("0"));
    registry::WriteText(kProgramKey, QStringLiteral("LastPlayer"), QStringLiteral("Player"));
    registry::WriteText(kProgramKey + QStringLiteral("\\Player-PreSafe"), QStringLiteral("PreSafeActive"), QStringLiteral("0"));
    const QString anna = kProgramKey + QStringLiteral("\\Anna");
    // Values a save stores (the toolbar and sound effects are on by default, so not stored).
    for (const auto& [name, text] : {std::pair{"CardPicture", "3"}, {"TableEffect", "-1"}, {"MatEffect", "-1"},
                                     {"MusicEnabled", "11"}, {"SpeechRecBeta", "-1"}, {"OpponentSkill", "4"},
                                     {"ShowTipOfTheDay", "0"}})
        registry::WriteText(anna, QString::fromLatin1(name), QString::fromLatin1(text));
    const std::map<QString, QString> annas = Section(anna);

    testing::RecordMessageBoxes();
    testing::QueuedMessageAnswers() = {2, 1};  // "Safe", and OK to the notice
    StartHere();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    ASSERT_TRUE(Prefs().SafeModeActive);
    ASSERT_EQ(Core().PlayerName, QStringLiteral("Player"));

    Menu* toAnna = nullptr;
    window->menus.menuplayname.ForEach([&](Menu& item) {
        if (item.Visible() && item.Caption() == QStringLiteral("Switch To \"Anna\"")) toAnna = &item;
    });
    ASSERT_NE(toAnna, nullptr);
    toAnna->Click();
    ASSERT_EQ(Core().PlayerName, QStringLiteral("Anna"));
    EXPECT_EQ(Stored(anna, QStringLiteral("EnableToolbar")), QStringLiteral("0")) << "the safe values are hers now";
    EXPECT_TRUE(window->menus.menusaferestore.Visible());

    testing::QueuedMessageAnswers() = {1};
    window->menus.menusaferestore.Click();
    const std::map<QString, QString> restored = Section(anna);
    for (const auto& [name, value] : annas) {
        const auto now = restored.find(name);
        EXPECT_TRUE(now != restored.end() && now->second == value) << name.toStdString() << " was " << value.toStdString();
    }
    EXPECT_FALSE(restored.count(QStringLiteral("enabletoolbar"))) << "her toolbar on again, as by default";
    EXPECT_FALSE(restored.count(QStringLiteral("soundenabled"))) << "her sound effects on again, as by default";
    // Nothing failed in the reading, the saving or the command (the table's drawing is looked at
    // elsewhere).
    for (const ReportedError& e : ReportedErrors())
        for (const char* area : {"Options:", "Registry:", "Menus:"})
            EXPECT_FALSE(e.location.startsWith(QLatin1String(area))) << e.location.toStdString();
    EXPECT_FALSE(window->Unload(CloseReason::User));
}

}  // namespace
}  // namespace rvz
