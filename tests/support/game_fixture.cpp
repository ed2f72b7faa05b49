#include "support/game_fixture.h"

#include "audio/icons.h"
#include "audio/neighbours.h"
#include "audio/state.h"
#include "core/neighbours.h"
#include "display/neighbours.h"
#include "game/core_link.h"
#include "model/deck.h"
#include "platform/folders.h"
#include "platform/forms.h"
#include "saved/backups.h"
#include "scoring/neighbours.h"
#include "support/game_seams.h"
#include "support/message_recorder.h"
#include "support/sound_record.h"

#include <QDir>

namespace rvz::testing {

void GameTest::SetUp() {
    TempRootTest::SetUp();
    ResetCore();
    QDir().mkpath(Core().WorkFolder);
    ResetPrefs();
    // A new deal is made at once unless a test asks for the start button.
    Prefs().AutoStart = true;
    ResetGame();
    ResetScores();
    InstallFreshGameSeams(prefsDouble);
    sounds = InstallSoundRecord();
    cardAreas.emplace();
    AutoState().AutoNoPause = true;
    // The opponent stands still unless a test plays it.
    TheOpponentDouble().opponentsTurn = [] { return true; };
    TheOpponentDouble().opponentTakeCard = [] {};
    ReportedErrors().clear();
    RecordMessageBoxes();
}

void GameTest::TearDown() {
    cardAreas.reset();
    ClearModalAnswers();
    // The hidden form the sound's answer to the core makes when a box opens (its event catcher)
    // goes with the case that made it, or the last case of a run leaves it behind (it refuses
    // only during the shut-down).
    Core().ShuttingDown = false;
    if (FormLoaded<IconsForm>()) Icons().Unload();
    ResetNeighbours();
    ResetScoringNeighbours();
    ResetDisplayNeighbours();
    ResetAudioNeighbours();
    ResetCore();
    ResetAudio();
    TempRootTest::TearDown();
}

QStringList GameTest::CallsOf(const QStringList& calls, const QString& name) {
    QStringList found;
    for (const QString& call : calls) {
        if (call == name || call.startsWith(name + QLatin1Char('('))) found << call;
    }
    return found;
}

QStringList GameTest::TurnFiles() { return folders::ListFiles(TurnDataFolder(), QStringLiteral("*.pnt")); }

std::vector<int> GameTest::Pack() {
    const GameState& g = Game();
    std::vector<int> pack;
    for (int i = 1; i <= g.DeckSize; ++i) pack.push_back(g.Deck[i]);
    return pack;
}

std::vector<int> GameTest::PackOfSeed(double seed, int round) {
    const GameState saved = Game();
    Game().RoundNumber = round;
    BuildPack(seed);
    const std::vector<int> pack = Pack();
    Game() = saved;
    return pack;
}

void SetOrderedDeck(int size) {
    GameState& g = Game();
    g.DeckSize = size;
    for (int i = 1; i <= size; ++i) g.Deck[i] = 10 * i;
}

}  // namespace rvz::testing
