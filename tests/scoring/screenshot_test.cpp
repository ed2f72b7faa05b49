// The scoring windows on a real X server (Xvfb under CTest), captured from the screen into
// screenshots/ for a look at their layout. Without an X server the tests are skipped.
#include "support/screen_capture.h"
#include "support/window_manager.h"
#include "model/cards.h"
#include "model/meld_codes.h"
#include "model/score_records.h"
#include "model/state.h"
#include "scoring/round_details.h"
#include "model/scoreboard_lines.h"
#include "platform/events.h"
#include "model/auto_state.h"
#include "scoring/league_table.h"
#include "scoring/players.h"
#include "scoring/scoreboard_file.h"
#include "scoring/scoreboard_window.h"
#include "scoring/switch_form.h"
#include "scoring_fixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace rvz::testing {
namespace {

// Captures are made from inside a queued answer. The test pushes a function onto
// QueuedWindowAnswers and then shows the window, and the function captures it and unloads it. The
// answer has to be queued first, or there would be nothing to close a window shown modally.
class ScoringScreenshot : public ScoringTest {
protected:
    void SetUp() override {
        ScoringTest::SetUp();
        ResetPlayers();
        for (const char* file : {"anna.psb", "bert.psb", "fred.psb", "player.psb"})
            WriteFile(InScores(QString::fromLatin1(file)), "-1,-1,-1,-1,-1,-1\r\n");
    }
    static void Capture(Form& window, const QString& name) { CaptureWindow(window, name); }
    // The mode is set before PrepareSwitchForm, which arranges the window for it, and the answer
    // is queued before Show. Name and work are copied into the answer, so it does not depend on
    // the caller's temporaries. An empty function is skipped, since calling one would throw.
    static void ShowSwitchForm(int mode, const QString& name, const std::function<void(SwitchForm&)>& before = {}) {
        Players().SwitchFormMode = mode;
        QueuedWindowAnswers().push_back([name, before](Form& form) {
            if (before) before(static_cast<SwitchForm&>(form));
            Capture(form, name);
            form.Unload();
        });
        PrepareSwitchForm();
        FormInstance<SwitchForm>().Show(true);
    }
};

TEST_F(ScoringScreenshot, ThePlayerWindowInEachUse) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    // Mode 0 is captured with the automatic session on, which is switched off again before the
    // other uses are arranged.
    AutoState().AutoSessionOn = true;
    ShowSwitchForm(0, QStringLiteral("switch_form_auto_player"));
    AutoState().AutoSessionOn = false;
    ShowSwitchForm(kChooseOpponentSkill, QStringLiteral("switch_form_opponent_skill"));
    ShowSwitchForm(kChoosePlayerAtStart, QStringLiteral("switch_form_start_up"));
    ShowSwitchForm(kChangePlayers, QStringLiteral("switch_form_change_players"));
    ShowSwitchForm(kChangePlayers, QStringLiteral("switch_form_add_player"), [](SwitchForm& w) { w.cmdAdd.Click(); });
    // A name of eight letters whose first has no single capital, added: listed whole and chosen.
    ShowSwitchForm(kChangePlayers, QStringLiteral("switch_form_player_added"), [](SwitchForm& w) {
        w.cmdAdd.Click();
        w.Text1.SetText(QStringLiteral("ßabcdefg"));
        w.cmdAddOK.Click();
    });
    ShowSwitchForm(kRenamePlayer, QStringLiteral("switch_form_rename"));
}

TEST_F(ScoringScreenshot, TheScoreboardAndTheLeagueTable) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    QByteArray games;
    // Twenty games with varied fields: games 0, 5, 10 and 15 have 0 in the first field, the others
    // 48. Either of the last two scores can be the larger: game 1 gives 1037 and 1053, game 7
    // gives 1259 and 1071.
    for (int g = 0; g < 20; ++g)
        games += ScoreLineText({g % 5 == 0 ? 0.0 : 48.0, 1000.0 + g, static_cast<double>(g % 6), 11900.0 + g,
                                1000.0 + (g * 37) % 300, 1000.0 + (g * 53) % 300});
    WriteFile(FinishedGamesFile(), games);
    WriteFile(InScores(QStringLiteral("fred.psb")), games + "-1,-1,-1,-1,-1,-1\r\n");
    // Anna's lines have two fields where Fred's have six, so both lengths are in the folder.
    WriteFile(InScores(QStringLiteral("anna.psb")), "1100,900\r\n950,1000\r\n-1,-1\r\n");
    // The pairs run from 100 and 150 to 180 and 110, so the lead changes at the third round, 140
    // to 130.
    for (int r = 0; r < 5; ++r) AddRoundToScoreboard(100 + 20 * r, 150 - 10 * r);
    Prefs().ScoreWinColor = static_cast<int>(RGB(0, 0, 160));
    Prefs().ScoreLossColor = static_cast<int>(RGB(160, 0, 0));
    Prefs().DialogBackColor = static_cast<int>(RGB(255, 255, 224));

    QueuedWindowAnswers().push_back([](Form& form) {
        auto& w = static_cast<Scoreboard&>(form);
        // Presses the mouse in the middle of the fourth of fourteen equal strips: with a height of
        // 280 that is y = 70, between 60 and 80.
        w.ScoreBox.OnMouseDown(1, 0, 10, 3.5 * w.ScoreBox.ScaleHeight() / 14);
        Capture(form, QStringLiteral("scoreboard_games"));
        form.Unload();
    });
    ShowScoreboard(kListGames);
    QueuedWindowAnswers().push_back([](Form& form) {
        Capture(form, QStringLiteral("scoreboard_rounds"));
        form.Unload();
    });
    ShowScoreboard(kListRounds);
    QueuedWindowAnswers().push_back([](Form& form) {
        Capture(form, QStringLiteral("league_table"));
        form.Unload();
    });
    ShowLeagueTable();
}

// Under a window manager: the round's details with a trick of no points and the last trick's
// bonus on its line, and the rounds' list with the focus where Return goes.
TEST_F(ScoringScreenshot, TheRoundDetailsAndTheRoundsList) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    Openbox wm;
    // A window manager that was tried but does not run fails the test; one that was never tried
    // only skips it.
    if (wm.Tried()) {
        ASSERT_TRUE(wm.Running()) << wm.Reason().toStdString();
    }
    if (!wm.Running()) GTEST_SKIP() << wm.Reason().toStdString();
    const QString trick = QStringLiteral("Trick");
    AddScoreEntry(kOpponentSide, trick, 14, Card(kSpades, kTen), Card(kSpades, kKing), 0, 0);
    AddScoreEntry(kOpponentSide, QStringLiteral("Marriage"), 20, 0, 0, 0, 0);
    // Trick 2: the player's dix (hearts trumps), played undeclared and scored at its play, wins.
    GameState& g = Game();
    g.TrumpSuit = kHearts;
    // DeckSize is set first because the next line uses it as the index, putting the jack of trumps
    // at Deck[48].
    g.DeckSize = 48;
    g.Deck[g.DeckSize] = Card(kHearts, kJack);
    g.PlayPhase = 1;
    AddScoreEntry(kPlayerSide, QStringLiteral("Dix"), 10, 0, 0, kDix, 0);
    AddTrickEntry(kPlayerSide, 0, Card(kHearts, kNine), Card(kClubs, kKing));
    AddScoreEntry(kPlayerSide, trick, 21, Card(kDiamonds, kAce), Card(kDiamonds, kTen), 0, 0);
    AddScoreEntry(kPlayerSide, trick, 0, Card(kSpades, kNine), Card(kClubs, kNine), 0, 0);
    AddScoreEntry(kPlayerSide, QStringLiteral("Last Trick"), 10, 0, 0, 0, 0);
    // The totals match the points passed to AddScoreEntry: 14 + 20 for the opponent, 10 + 21 + 0 +
    // 10 for the player.
    Game().OpponentRoundScore = 34;
    Game().PlayerRoundScore = 41;
    Game().RoundNumber = 3;
    // The two rounds carry -32768 once in each position, so the list has to show it for either
    // side.
    AddRoundToScoreboard(-32768, 120);
    AddRoundToScoreboard(240, -32768);
    QueuedWindowAnswers().push_back([](Form& form) {
        auto& w = static_cast<Scoreboard&>(form);
        EXPECT_FALSE(w.Command2.Visible());
        Capture(form, QStringLiteral("scoreboard_rounds_return"));
        form.Unload();
    });
    ShowScoreboard(kListRounds);
    // The message box itself, on the screen (the recorder answers it unseen).
    ClearModalAnswers();
    // This answer is for the real box, so it is queued after the recorder's answers are cleared
    // and before the details are shown.
    AnswerNextModal([](Form& form) {
        Capture(form, QStringLiteral("round_details"));
        form.Unload();
    });
    ShowRoundDetails();
    // Recording is turned back on so that message boxes in later tests are answered without a
    // user.
    RecordMessageBoxes();
}

}  // namespace
}  // namespace rvz::testing
