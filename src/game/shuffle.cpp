#include "game/shuffle.h"

#include "audio/sound_effects.h"
#include "core/error.h"
#include "core/waiting.h"
#include "model/auto_state.h"
#include "model/deck.h"
#include "model/game_seed.h"
#include "model/link_state.h"
#include "model/parameters.h"
#include "model/state.h"
#include "online/frames.h"
#include "online/state.h"
#include "online/waits.h"
#include "platform/random.h"
#include "prefs/state.h"

#include <cmath>
#include <optional>

namespace rvz {

namespace {

// A fresh seed of `scale` values from the time of day.
double FreshSeed(double scale) {
    Random& generator = GameRandom();
    generator.Reseed(TimeOfDay() - 44.0f);
    return std::floor(static_cast<double>(generator.Next()) * scale);
}

std::optional<double> OnlineSeed() {
    GameState& g = Game();
    if (g.DealSeedStatus == 2) return g.DealSeed;  // the guest's first deal: the host's "DF"
    if (g.DealSeedStatus != 0) {
        // The host's first deal: its seed goes out in "DF" afterwards.
        g.DealSeed = FreshSeed(1e10);
        return g.DealSeed;
    }
    if (WhoStartsRound(g.RoundNumber) == kOpponentSide) {
        // The opponent leads, so this side deals: it draws the seed and sends it.
        double seed = FreshSeed(1e10);
        if (seed == 0) seed = 1;
        g.DealSeed = seed;
        IPSend(QStringLiteral("DN"), DealSeedText(seed));
        if (!WaitOnPeer([] { return !Online().AwaitingAck; })) return std::nullopt;
        return seed;
    }
    // The peer deals: wait for its "DN"; below protocol level 3 ask again every 700 ms.
    while (g.DealSeed == 0) {
        if (Online().ProtocolLevel < 3) {
            if (DoIPActionsAndDropPending()) return std::nullopt;
            IPWaitAMoment(kWaitTimeOnly, 700);
            IPSend(QStringLiteral("Rs"), DealSeedText(g.DealSeed));
            GoDoEvents();
        } else if (!WaitOnPeer([&g] { return g.DealSeed != 0; })) {
            return std::nullopt;
        }
    }
    return g.DealSeed;
}

// AutoPlay and tournament dealing compute their seeds from the game number, so their games repeat
// (the cut's packs too); otherwise the round's pack comes from the game's seed.
double OfflineSeed(PackUse use) {
    const GameState& g = Game();
    const int tournament = Prefs().TournamentSequenceCode;
    if (AutoState().AutoPlayMode && AutoState().AutoActive) return g.GameNumber * 44.0;
    if (tournament >= 1) return (g.GameNumber * 100.0 + tournament) * 44.0;
    if (use == PackUse::Round && GameSeedKnown()) return GameSeed();
    return FreshSeed(1e8);
}

}  // namespace

bool Shuffle(PackUse use) {
    try {
        GameState& g = Game();
        WaitForSilence();
        PlaySoundEffect(Prefs().SoundShuffle, false, true);
        WaitForSilence();
        g.DeckSize = 64;
        double seed = 0;
        if (LinkState().OnlineGame) {
            const std::optional<double> agreed = OnlineSeed();
            if (!agreed) return false;
            seed = *agreed;
            g.DealSeedStatus = 0;
        } else {
            seed = OfflineSeed(use);
        }
        BuildPack(seed);
        if (use == PackUse::Round && g.RoundNumber == 1) SetGameSeed(seed);
        return true;
    } catch (...) {
        ReportCurrentError(Where("Cardctrl:Shuffle"));
    }
    return false;
}

}  // namespace rvz
