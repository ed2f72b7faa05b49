/*
 * Resets the global state the game tests share before each one runs, and offers helpers that
 * filter recorded calls and fill a deck.
 */
#include "game_fixture.h"

#include "core/neighbours.h"
#include "game/core_link.h"
#include "platform/forms.h"
#include "support/game_seams.h"
#include "support/message_recorder.h"

#include <QDir>

namespace rvz::testing {

void GameTest::SetUp() {
    TempRootTest::SetUp();
    ResetCore();
    QDir().mkpath(Core().WorkFolder);
    ResetPrefs();
    ResetGame();
    ResetScores();
    InstallFreshGameSeams(prefsSeam);
    AutoModes().autoNoPause = true;
    // The opponent stands still unless a test plays it.
    GameFlow().opponentsTurn = [] { return true; };
    GameFlow().opponentTakeCard = [] {};
    // Drops anything the resets above reported, so a test sees only its own errors.
    ReportedErrors().clear();
    RecordMessageBoxes();
}

void GameTest::TearDown() {
    ClearModalAnswers();
    ResetNeighbours();
    ResetCore();
    TempRootTest::TearDown();
}

QStringList GameTest::CallsOf(const QStringList& calls, const QString& name) {
    QStringList found;
    for (const QString& call : calls) {
        // The bracket keeps longer names out: DeckMouse finds DeckMouse and DeckMouse(1), but not
        // DeckMouseDown(1).
        if (call == name || call.startsWith(name + QLatin1Char('('))) found << call;
    }
    return found;
}

void SetOrderedDeck(int size) {
    GameState& g = Game();
    g.DeckSize = size;
    // Slots count from 1: size 3 gives 10, 20, 30, and slots past size keep their old values.
    for (int i = 1; i <= size; ++i) g.Deck[i] = 10 * i;
}

}  // namespace rvz::testing
