// Voice commands: ProcessWord on a command's 50th word over a 24-card hand (the word names a 25th
// card, so every step runs in full: the words split into entries, each matched against the hand,
// the last failing, the command shown rejected and "Say Again" asked for without an engine), and
// CardExistOK matching 50 entries against a hand of every card of the long pack, each entry's card
// found last among the cards left. The recogniser: the shipped grammar read and converted for
// the decoder, the start-up probe on this machine's recogniser, the decoder loading the grammar
// (what the probe costs where a capture device is found), and the Speech panel filled with 100
// voices.
#include "audio/speech_action.h"
#include "audio/speech_files.h"
#include "audio/speech_panel.h"
#include "audio/speech_rec.h"
#include "audio/state.h"
#include "bench_host.h"
#include "model/cards.h"
#include "model/state.h"
#include "platform/folders.h"
#include "platform/recognizer.h"
#include "support/speech_panel_double.h"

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

void BM_ConvertGrammar(benchmark::State& state) {
    const QString file = folders::ProgramFolder() + QStringLiteral("/pingram.xml");
    qsizetype bytes = 0;
    for (auto _ : state) {
        const std::optional<recognizer::CommandGrammar> grammar = recognizer::ReadGrammarFile(file);
        if (!grammar) {
            state.SkipWithError("the shipped grammar does not read");
            return;
        }
        benchmark::DoNotOptimize(bytes = recognizer::ToJsgf(*grammar).size());
    }
    state.counters["jsgf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ConvertGrammar)->Unit(benchmark::kMillisecond);

void BM_StartupProbe(benchmark::State& state) {
    ResetAudio();
    for (auto _ : state) CheckSpeechRec();
    state.counters["available"] = Audio().SpeechRecAvailable ? 1 : 0;
}
BENCHMARK(BM_StartupProbe)->Unit(benchmark::kMillisecond);

void BM_DecoderLoadsTheGrammar(benchmark::State& state) {
    // Without pocketsphinx or its model there is nothing to load: the counter says so.
    const bool installed = recognizer::DecoderInstalled();
    const QString file = folders::ProgramFolder() + QStringLiteral("/pingram.xml");
    const std::vector<std::int16_t> silence(1600, 0);
    for (auto _ : state)
        if (installed && !recognizer::DecodeSamples(file, silence)) state.SkipWithError("the decoder refused the grammar");
    state.counters["installed"] = installed ? 1 : 0;
}
BENCHMARK(BM_DecoderLoadsTheGrammar)->Unit(benchmark::kMillisecond);

void BM_SpeechPanelHundredVoices(benchmark::State& state) {
    ResetAudio();
    AudioState& a = Audio();
    a.EngineInstalled[0] = a.EngineInstalled[1] = a.EngineInstalled[3] = true;
    a.MS5VoiceCount = kMaxListedVoices;
    for (int p = 1; p <= kMaxListedVoices; ++p) {
        a.MS5VoiceName[p] = QStringLiteral("Voice %1").arg(p, 3, 10, QLatin1Char('0'));
        a.MS5VoiceIndex[p] = p - 1;
    }
    SpeechSettings& s = a.SpeechData;
    s.SpeechEngine = 3;
    s.SpeechModeType = 2;
    for (const int slot : {0, 1}) {
        s.SpeedMin[slot] = s.PitchMin[slot] = -10;
        s.SpeedMax[slot] = s.PitchMax[slot] = 10;
        s.VolumeMax[slot] = 100;
        s.VoiceName[slot] = QStringLiteral("Voice 0%1").arg(98 + slot);
    }
    a.HeldSpeechData = s;
    const AudioState before = a;
    testing::SpeechPanelDouble panel;
    AudioNeighbours().speechPanel = &panel;
    for (auto _ : state) {
        state.PauseTiming();
        Audio() = before;
        panel = testing::SpeechPanelDouble{};
        state.ResumeTiming();
        InitConfigEngineList();
        InitSpeechConfig();
        SetSpeechSliders();
    }
    state.counters["voices"] = static_cast<double>(panel.voices[0].size());
    ResetAudioNeighbours();
}
BENCHMARK(BM_SpeechPanelHundredVoices)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    rvz::bench::BenchHost host(argc, argv);
    return rvz::bench::RunBenchmarks(argc, argv);
}
