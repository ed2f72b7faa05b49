// Voice commands in the running program: words handed over as the listen triggers hand them, and
// carried out through the program's own mouse procedures and windows.
#include "app/program_fixture.h"

#include "audio/state.h"
#include "core/dialog.h"
#include "game/end_round_window.h"
#include "game/finish_loading.h"
#include "model/cards.h"
#include "model/link_state.h"
#include "support/spoken_words.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace rvz {
namespace {

using testing::SayToWindow;
using testing::SayWord;

// Indexed by ValueOf, which places the 10 between King and Ace: a card of value 7 is spoken as
// "10". Index 0 is blank, so the words start at 1.
const char* const kRankWords[] = {"", "7", "8", "9", "Jack", "Queen", "King", "10", "Ace"};
const char* const kSuitWords[] = {"", "Clubs", "Diamonds", "Spades", "Hearts"};

class VoiceCommands : public ProgramTest {
protected:
    // The program started as a known player and a round dealt by the start button; the player
    // to play.
    void StartRound() {
        SeedKnownPlayer();
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
        Prefs().NoAnimation = true;
        // Queued rather than called, so the click runs from the event loop once the wait below
        // turns it.
        QTimer::singleShot(0, [] { ClickButtonToStart(); });
        const GameState& g = Game();
        ASSERT_TRUE(WaitFor([&g] { return g.PlayStatus == kStatusPlayerPlays && !Core().MustWait && g.PlayerHandCount > 3; }, testing::kPatienceMs))
            << "the round dealt, the player to play";
    }
};

// The three words gather into one command, shown as a question, and the table changes only at OK.
// For a king of hearts the question reads "Play King Hearts ?".
TEST_F(VoiceCommands, ASpokenCardIsPlayedOnTheTableOnceConfirmed) {
    StartRound();
    GameState& g = Game();
    Audio().VoiceConfirmActions = true;
    const int card = g.PlayerCards[1];
    const QString rank = QString::fromLatin1(kRankWords[ValueOf(card)]);
    const QString suit = QString::fromLatin1(kSuitWords[SuitOf(card)]);
    const int before = g.PlayedCount;

    for (const QString& word : {QStringLiteral("Play"), rank, suit}) SayWord(word);
    EXPECT_EQ(Audio().SpokenCommandText, QStringLiteral("Play ") + rank + QLatin1Char(' ') + suit + QStringLiteral(" ?"));
    EXPECT_EQ(g.PlayedCount, before) << "nothing played before OK";

    SayWord(QStringLiteral("OK"));
    ASSERT_TRUE(WaitFor([&g, before] { return g.PlayedCount > before; }, testing::kPatienceMs)) << "the card played";
    // PlayedCards counts from 1: with 4 cards played before, the new one is at index 5.
    const int played = g.PlayedCards[before + 1];
    // The spoken words name only suit and rank, so these are compared and not the card numbers.
    EXPECT_EQ(SuitOf(played), SuitOf(card));
    EXPECT_EQ(ValueOf(played), ValueOf(card));
    EXPECT_EQ(Audio().HeardWordCount, 0);
    EXPECT_FALSE(Audio().VoiceActionRunning);
}

TEST_F(VoiceCommands, ReplayOnTheEndOfRoundWindowAsksFirstOfflineAndDisconnectsOnline) {
    StartRound();
    GameState& g = Game();
    // A fixed number makes both captions below predictable, that of the window and that of the
    // question.
    g.RoundNumber = 3;
    Audio().VoiceConfirmDialog = true;
    QString asked;
    // Set up before Show(true), which returns only once the window has closed; the answer has to
    // come from inside that call.
    AnswerNextModal([&asked](Form& form) {
        EXPECT_EQ(form.Caption(), QStringLiteral("End Of Round  3"));
        SayToWindow(QStringLiteral("Replay"));
        EXPECT_TRUE(FormLoaded<EndRnd>()) << "held for OK";
        // The window's command asks in a box of its own, answered by voice in a nested run.
        AnswerNextModal([&asked](Form& box) {
            asked = box.Caption();
            testing::OnceBoxListens([] {
                EXPECT_EQ(Audio().VoiceButtons[0], QStringLiteral("Yes"));
                SayToWindow(QStringLiteral("Yes"));
                EXPECT_TRUE(FormLoaded<Dialog>()) << "held for OK";
                SayToWindow(QStringLiteral("OK"));
            });
        });
        // This OK carries out the held Replay, so the answer to the box it opens must already be
        // queued above.
        SayToWindow(QStringLiteral("OK"));
    });
    g.ReplayChosen = false;
    FormInstance<EndRnd>().Show(true);
    // Stays empty if the box never opened, so this also proves that the question was put.
    EXPECT_EQ(asked, QStringLiteral("Restart Round 3"));
    EXPECT_FALSE(FormLoaded<EndRnd>());
    EXPECT_TRUE(g.ReplayChosen);
    EXPECT_FALSE(Audio().VoiceButtonsActive);

    // Online the same word drops the link, unasked.
    LinkState().OnlineGame = true;
    // With confirmation off the word acts at once, so no OK follows it below.
    Audio().VoiceConfirmDialog = false;
    // Both flags are cleared, as the offline half left ReplayChosen set and the checks below must
    // see only this window's outcome.
    g.ReplayChosen = false;
    g.DisconnectChosen = false;
    AnswerNextModal([](Form& form) {
        EXPECT_EQ(static_cast<EndRnd&>(form).Command2.Caption(), QStringLiteral("Disconnect"));
        SayToWindow(QStringLiteral("Replay"));
    });
    FormInstance<EndRnd>().Show(true);
    LinkState().OnlineGame = false;
    EXPECT_FALSE(FormLoaded<EndRnd>());
    EXPECT_TRUE(g.DisconnectChosen);
    EXPECT_FALSE(g.ReplayChosen);
    EXPECT_FALSE(FormLoaded<Dialog>()) << "nothing asked";
}

}  // namespace
}  // namespace rvz
