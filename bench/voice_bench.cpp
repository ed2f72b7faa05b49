// Voice commands: ProcessWord on a command's 50th word over a 24-card hand (the word names a 25th
// card, so every step runs in full: the words split into entries, each matched against the hand,
// the last failing, the command shown rejected and "Say Again" asked for without an engine), and
// CardExistOK matching 50 entries against a hand of every card of the long pack, each entry's card
// found last among the cards left.
#include "audio/speech_action.h"
#include "audio/speech_rec.h"
#include "audio/state.h"
#include "bench_host.h"
#include "model/cards.h"
#include "model/state.h"

namespace {

using namespace rvz;

const char* const kRankWords[] = {"7", "8", "9", "Jack", "Queen", "King"};
const char* const kSuitWords[] = {"Clubs", "Diamonds", "Spades", "Hearts"};

void Hold(const QString& word) {
    AudioState& a = Audio();
    ++a.HeardWordCount;
    a.HeardWords[a.HeardWordCount] = word;
    a.HeardWordKinds[a.HeardWordCount] = WhatTypeIsIt(word);
}

void BM_ProcessWordFiftiethWord(benchmark::State& state) {
    ResetAudio();
    ResetGame();
    GameState& g = Game();
    g.PlayStatus = kStatusPlayerTakes;
    g.PlayerCardCount = 0;
    Hold(QStringLiteral("Meld"));
    for (int suit = 1; suit <= 4; ++suit)
        for (int value = 1; value <= 6; ++value) {
            g.PlayerCards[++g.PlayerCardCount] = CardCodeOf(suit, value, 1);
            Hold(QString::fromLatin1(kRankWords[value - 1]));
            Hold(QString::fromLatin1(kSuitWords[suit - 1]));
        }
    AudioState& a = Audio();
    a.HeardWordsKept = a.HeardWordCount;
    a.VoiceConfirmActions = true;
    a.RecognisedWord = QStringLiteral("Hearts");
    const AudioState before = a;
    for (auto _ : state) {
        state.PauseTiming();
        Audio() = before;
        state.ResumeTiming();
        ProcessWord();
    }
    state.counters["words"] = Audio().HeardWordCount;
    state.counters["entries"] = Audio().SpokenCommandCount;
}
BENCHMARK(BM_ProcessWordFiftiethWord)->Unit(benchmark::kMicrosecond);

void BM_CardExistOKFiftyEntries(benchmark::State& state) {
    ResetAudio();
    ResetGame();
    GameState& g = Game();
    g.PlayerCardCount = 64;
    for (int n = 1; n <= 64; ++n) g.PlayerCards[n] = 10 * n;
    AudioState& a = Audio();
    a.SpokenCommandCount = kMaxHeardWords;
    // From the last card down: each entry's card lies behind every card not yet taken.
    for (int e = 1; e <= kMaxHeardWords; ++e) {
        const int card = 10 * (65 - e);
        a.SpokenCommands[e] = {QStringLiteral("Meld"), QString::fromLatin1(kRankWords[0]), QString(), kWordCardAction};
        const int value = ValueOf(card);
        a.SpokenCommands[e].Rank = value == kTen   ? QStringLiteral("10")
                                   : value == kAce ? QStringLiteral("Ace")
                                                   : QString::fromLatin1(kRankWords[value - 1]);
        a.SpokenCommands[e].Suit = QString::fromLatin1(kSuitWords[SuitOf(card) - 1]);
    }
    bool ok = false;
    for (auto _ : state) benchmark::DoNotOptimize(ok = CardExistOK());
    state.counters["found"] = ok ? 1 : 0;
}
BENCHMARK(BM_CardExistOKFiftyEntries)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    rvz::bench::BenchHost host(argc, argv);
    return rvz::bench::RunBenchmarks(argc, argv);
}
