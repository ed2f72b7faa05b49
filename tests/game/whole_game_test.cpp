// Whole games, offline and headless, over many seeds: each of the three games with both packs and
// the main rule options, the human's side played by the automatic mode at a skill and the
// opponent's by its turn, the game checked between every two actions (support/whole_game.h).
//
// Every case plays RVZ_WHOLE_GAMES games (2 unless the environment says otherwise), each from its
// own seed and at its own pair of skills; the sweep runs with a larger number:
//   RVZ_WHOLE_GAMES=50 ctest -L whole-game
#include "support/game_fixture.h"

#include "display/animation/float_card.h"
#include "display/cards/blitter.h"
#include "display/table/backgrounds.h"
#include "display/table/status_bar_draw.h"
#include "model/auto_state.h"
#include "model/score_records.h"
#include "prefs/state.h"
#include "scoring/scoreboard_file.h"
#include "support/fresh_animation.h"
#include "support/menu_recorder.h"
#include "support/offscreen_table.h"
#include "support/whole_game.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

namespace rvz::testing {
namespace {

int GamesPerCase() {
    bool ok = false;
    const int games = qEnvironmentVariableIntValue("RVZ_WHOLE_GAMES", &ok);
    return ok && games > 0 ? games : 2;
}

struct Variant {
    const char* name;
    std::function<void(PrefsState&)> rules;
};

const std::vector<Variant>& Variants() {
    static const std::vector<Variant> variants{
        {"Plain",
         [](PrefsState& p) {
             p.AllTricks = true;
             p.LastTrick = true;
         }},
        {"EveryMeld",
         [](PrefsState& p) {
             p.DixMeld = p.DixPlus = p.ScoreDifferences = p.Roundhouse = p.DoubleMarriage = p.DoubleRovavuzi = true;
             p.DoubleSet = p.DoubleSequence = p.CommonSequence = p.GrandBinokel = p.LiberalReMelding = true;
             p.NoHandReq = p.MultiMeld = p.DoubleSet1000 = true;
             p.LastTrick = true;
         }},
        {"StrictPlay",
         [](PrefsState& p) {
             p.MustOverPlay = p.NeedNotTrump = p.Penalty = p.ScoreByRound = p.NoKnock = true;
             p.Deal16 = p.Goal1500 = p.RedRovavuzi = p.RedefBezique = true;
             p.Roundhouse = p.CommonSequence = true;
         }},
        {"Animated",
         [](PrefsState& p) {
             p.NoAnimation = false;
             p.QuickDeal = false;
             p.MustOverPlay = p.MustOverTrump = p.AllTricks = p.Deal8 = p.DixMeld = true;
         }},
    };
    return variants;
}

// The game (0 rovavuzi, 1 bezique, 2 binokel), the pack (48 or 64) and the variant's index.
using Case = std::tuple<int, int, int>;

class WholeGameTest : public GameTest, public ::testing::WithParamInterface<Case> {};

TEST_P(WholeGameTest, EveryGamePlaysToItsEndByTheRules) {
    const auto [gameType, pack, variantIndex] = GetParam();
    const Variant& variant = Variants()[static_cast<std::size_t>(variantIndex)];
    const int games = GamesPerCase();
    // Each case deals from seeds of its own.
    const int firstSeed = 1 + 1000 * (gameType * 8 + (pack == 64 ? 4 : 0) + variantIndex);
    int rounds = 0;
    int knocks = 0;
    for (int i = 0; i < games; ++i) {
        WholeGameOptions options;
        options.firstGame = firstSeed + i;
        options.playerSkill = i % 6;
        options.opponentSkill = (i * 5 + 3) % 6;
        options.rules = [&](PrefsState& p) {
            p.GameType = gameType;
            p.Stock64 = pack == 64;
            variant.rules(p);
        };
        const WholeGameResult result = PlayWholeGames(options);
        EXPECT_TRUE(result.faults.isEmpty()) << "seed " << options.firstGame << ", skills " << options.playerSkill << "/"
                                             << options.opponentSkill << ":\n"
                                             << result.faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(result.gamesPlayed, 1) << "seed " << options.firstGame;
        EXPECT_GE(result.roundsPlayed, 1) << "seed " << options.firstGame;
        rounds += result.roundsPlayed;
        knocks += result.knocks;
        if (!result.faults.isEmpty()) break;
    }
    RecordProperty("rounds", rounds);
    RecordProperty("knocks", knocks);
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    static const char* const kGames[] = {"Rovavuzi", "Bezique", "Binokel"};
    const auto [gameType, pack, variant] = info.param;
    return std::string(kGames[gameType]) + std::to_string(pack) + Variants()[static_cast<std::size_t>(variant)].name;
}

INSTANTIATE_TEST_SUITE_P(AllGames, WholeGameTest,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(48, 64), ::testing::Values(0, 1, 2, 3)),
                         CaseName);

// The headless games watch nothing of the drawing unless they are asked to: the display formats no
// note (as in the program, and in the benchmark that measures the play); asked, the off-screen table
// notes the status bar's items and labels and the boxes cleared, and the animation its steps.
// With several melds in one turn (Multi-Meld) a card joins the group of the last meld it serves:
// a marriage whose two cards a sequence of the same turn takes leaves no group of its own, and an
// older marriage's group, left with the card its four of a kind did not take, is not it. The
// computer lays each meld whole; the driver judges each by its own cards, wherever they went (these
// games once read as "a marriage group of one card").
TEST_F(GameTest, TheMeldsOfOneTurnAreJudgedByTheCardsTheyTook) {
    struct Case {
        int game;
        int playerSkill;
        int opponentSkill;
        std::function<void(PrefsState&)> rules;
    };
    const Case cases[] = {
        {5180, 0, 3,
         [](PrefsState& p) {
             p.DoubleSequence = p.MultiMeld = p.LiberalReMelding = p.CommonSequence = p.DoubleRovavuzi = true;
             p.Roundhouse = p.DixPlus = p.RedRovavuzi = p.Deal16 = true;
         }},
        {5718, 4, 5,
         [](PrefsState& p) {
             p.Stock64 = p.DoubleSet = p.MultiMeld = p.NoHandReq = p.LiberalReMelding = p.CommonSequence = true;
             p.DoubleSet1000 = p.RedRovavuzi = true;
         }},
    };
    for (const Case& c : cases) {
        WholeGameOptions options;
        options.firstGame = c.game;
        options.playerSkill = c.playerSkill;
        options.opponentSkill = c.opponentSkill;
        options.rules = c.rules;
        const WholeGameResult result = PlayWholeGames(options);
        EXPECT_TRUE(result.faults.isEmpty()) << "game " << c.game << ":\n" << result.faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(result.gamesPlayed, 1) << "game " << c.game;
    }
}

TEST_F(GameTest, TheHeadlessGamesNoteTheDrawingOnlyWhenAsked) {
    for (const bool noting : {false, true}) {
        WholeGameOptions options;
        options.firstGame = 7;
        options.noteDrawing = noting;
        const WholeGameResult result = PlayWholeGames(options);
        ASSERT_TRUE(result.faults.isEmpty()) << result.faults.join(QLatin1Char('\n')).toStdString();
        OffScreenTable& table = HeadlessTable();
        table.ForgetNotes();
        AnimationCalls().clear();
        Game().PlayStatus = 3;
        DisplayGameCounter();
        ClearDiscard(true);
        HideFloatCard();
        EXPECT_EQ(table.statusItems.contains(QStringLiteral("DisplayGameCounter")), noting) << noting;
        EXPECT_EQ(!table.statusLabels.isEmpty(), noting) << noting;
        EXPECT_EQ(table.boxesCleared, noting ? QStringList{QStringLiteral("ClearDiscard(True)")} : QStringList()) << noting;
        EXPECT_EQ(AnimationCalls().contains(QStringLiteral("HideFloatCard")), noting) << noting;
    }
}

// The hands drawn over a whole game copy only what changed: drawn on the window's picture, game 1
// (rovavuzi, 48 cards) copies under half the cards into the two hands (animated, under three
// quarters) that the same game copies where each drawing repaints its hand whole (on the plain
// colour). A hand drawn twice for one change, or cleared and drawn whole again, brings the two
// close.
class WholeGameDrawingTest : public GameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WholeGameDrawingTest, TheHandsCopyOnlyWhatChanged) {
    const bool animated = GetParam();
    const auto copiesInto = [animated](bool onPicture) {
        int copies = 0;
        WholeGameOptions options;
        options.firstGame = 1;
        // Called once the headless table is set up: the watcher goes in after its own.
        options.rules = [&](PrefsState& p) {
            p.TableEffect = onPicture;
            p.TrueCorners = true;
            p.NoAnimation = !animated;
            WatchCrdBlt([&](const gdi::Surface& dest, int, int, int, int, int, int, std::uint32_t) {
                const OffScreenTable& table = HeadlessTable();
                if (&dest == &table.PlayerArea.Dc() || &dest == &table.OpponentArea.Dc()) ++copies;
            });
        };
        const WholeGameResult result = PlayWholeGames(options);
        WatchCrdBlt({});
        EXPECT_TRUE(result.faults.isEmpty()) << result.faults.join(QLatin1Char('\n')).toStdString();
        return copies;
    };
    const int whole = copiesInto(false);
    const int changed = copiesInto(true);
    EXPECT_GT(whole, 500);
    RecordProperty("copies", changed);
    RecordProperty("whole", whole);
    // Animated, the slides and flights draw on the hands themselves and the next drawing repaints
    // its hand whole.
    const double most = animated ? 0.75 : 0.5;
    EXPECT_LT(changed, most * whole) << "copies on the picture " << changed << ", whole " << whole;
}

INSTANTIATE_TEST_SUITE_P(AnimatedOrNot, WholeGameDrawingTest, ::testing::Bool());

// AutoPlay itself plays the games ("Quickly", stopped once they are decided) under the auto
// player's skill level's name: every game checked as above, each recorded without its pack and
// seed, and afterwards the player's own name, scoreboard and files as they were.
class AutoPlayWholeGameTest : public GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutoPlayWholeGameTest, AutoPlayPlaysWholeGamesAndGivesThePlayerBack) {
    const int gameType = GetParam();
    Core().PlayerName = QStringLiteral("Anna");
    WholeGameOptions options;
    options.games = GamesPerCase();
    options.playerSkill = 2 + gameType;
    options.opponentSkill = 3;
    options.rules = [gameType](PrefsState& p) { p.GameType = gameType; };
    options.noteDrawing = true;
    const QString scoreboard = ScoreboardFile(QStringLiteral("Anna"));
    const WholeGameResult result = PlayAutoPlay(options);
    EXPECT_TRUE(result.faults.isEmpty()) << result.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(result.gamesPlayed, options.games);
    for (const QByteArray& line : result.finishedGames.split('\n')) {
        if (line.trimmed().isEmpty()) continue;
        EXPECT_TRUE(line.startsWith("0,0,")) << line.constData() << ": no pack or seed kept";
    }
    EXPECT_EQ(result.boxes, QStringList{QStringLiteral("Zodazoda & Ruvuduz AutoPlayer")});

    EXPECT_EQ(Core().PlayerName, QStringLiteral("Anna"));
    const AutoModeState& a = AutoState();
    EXPECT_FALSE(a.AutoActive || a.AutoSessionOn || a.AutoPlayMode || a.TutorialMode);
    EXPECT_FALSE(Core().MustWait);
    const QString skillName = SkillNames(options.playerSkill).toLower();
    for (const QString& folder : {Core().ScoreboardFolder, Core().WorkFolder}) {
        for (const QString& file : QDir(folder).entryList(QDir::Files)) {
            EXPECT_FALSE(file.startsWith(skillName)) << file.toStdString() << ": nothing is kept under the skill level's name";
        }
    }
    EXPECT_TRUE(QFile::exists(scoreboard));

    // However many games the session plays, the records of the menus and of the off-screen boxes
    // hold no more than the last turn's.
    EXPECT_LT(RecordedMenus().calls.size(), 100);
    const OffScreenTable& table = HeadlessTable();
    for (const QStringList* notes : {&table.boxesCleared, &table.statusItems, &table.statusLabels})
        EXPECT_LT(notes->size(), 200);
}

INSTANTIATE_TEST_SUITE_P(AllGames, AutoPlayWholeGameTest, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace rvz::testing
