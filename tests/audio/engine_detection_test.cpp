// Engine detection: which engines count as present, the voice tables in name order and what the
// tests prepare.
#include "audio_fixture.h"

#include "audio/engine_detection.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

using EngineDetectionTest = SpeechTest;

// Gives each voice the same engine name, so in the tests of the newest engine the voices differ by
// name alone.
speech::SpeechVoice Voice(const char* name, const char* language = "") {
    return {QString::fromUtf8(name), QStringLiteral("eSpeak NG"), QString::fromUtf8(language)};
}

// The voice tables are filled from entry 1 up to and including the count, so a loop from 0 would
// read an entry that is not part of the list.
QStringList MS5Names() {
    QStringList names;
    for (int p = 1; p <= Audio().MS5VoiceCount; ++p) names << Audio().MS5VoiceName[p];
    return names;
}

// The values are places in the engine's own list, counted from 0, while the table positions count
// from 1. They must stay paired with the names when the names are sorted.
QList<int> MS5Numbers() {
    QList<int> numbers;
    for (int p = 1; p <= Audio().MS5VoiceCount; ++p) numbers << Audio().MS5VoiceIndex[p];
    return numbers;
}

TEST_F(EngineDetectionTest, WithoutAWaveDeviceEveryEngineIsAbsentAndNothingIsOpened) {
    Core().WaveDevicePresent = false;
    // The newest engine is given a usable voice, so its absence below can only come from the
    // missing wave device.
    Engine(3).voices = {Voice("Anna")};
    CheckEngines();
    const AudioState& a = Audio();
    for (int e = 0; e <= 3; ++e) EXPECT_FALSE(a.EngineInstalled[e]) << e;
    EXPECT_EQ(a.BestSpeechEngine, 0);
    EXPECT_FALSE(a.WSEngineOpen);
    EXPECT_FALSE(FormLoaded<TTS4Form>());
    // The voice objects are made by the newest engine's test even when it finds no usable voice,
    // so false here shows that the test was not run.
    EXPECT_FALSE(a.MS5VoicesCreated);
    EXPECT_EQ(a.MS5VoiceCount, 0);
    EXPECT_TRUE(ReportedErrors().empty());
}

// Entry 0 of EngineInstalled tells whether some engine was found, and entries 1 to 3 belong to the
// engines by number. The best engine is the highest number present: with 1 and 2 found it is 2,
// and with 3 alone it is 3.
TEST_F(EngineDetectionTest, EachEngineIsTheAnswerOfItsOwnTestAndTheBestIsTheHighestFound) {
    struct Case {
        const char* what;
        bool ws, tts4, sapi5;
        int best;
    };
    const Case cases[] = {
        {"none", false, false, false, 0},
        {"WinSpeech only", true, false, false, 1},
        {"the version-4 engine and WinSpeech", true, true, false, 2},
        {"all three", true, true, true, 3},
        {"the newest engine only (this system's case)", false, false, true, 3},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh state. The form needs its own unload, because the
        // version-4 test of the case before may have left it loaded.
        ResetAudio();
        if (FormLoaded<TTS4Form>()) TTS4().Unload();
        Engine(1).present = c.ws;
        Engine(2).present = c.tts4;
        // The voice is there in every case, so with present false the engine must be reported
        // absent in spite of a matching mode.
        Engine(2).voices = {{QStringLiteral("Sam"), QString::fromLatin1(kTts4VoiceEngine), QString()}};
        Engine(3).present = c.sapi5;
        Engine(3).voices = c.sapi5 ? QList<speech::SpeechVoice>{Voice("Anna")} : QList<speech::SpeechVoice>{};
        CheckEngines();
        const AudioState& a = Audio();
        EXPECT_EQ(a.EngineInstalled[1], c.ws) << c.what;
        EXPECT_EQ(a.EngineInstalled[2], c.tts4) << c.what;
        EXPECT_EQ(a.EngineInstalled[3], c.sapi5) << c.what;
        EXPECT_EQ(a.EngineInstalled[0], c.best > 0) << c.what;
        EXPECT_EQ(a.BestSpeechEngine, c.best) << c.what;
        EXPECT_EQ(a.WSEngineOpen, c.ws) << c.what << ": WinSpeech is opened by its test";
    }
}

TEST_F(EngineDetectionTest, WinSpeechFoundKeepsItsVolumeAsTheVoicesDefault) {
    Engine(1).defaultBounds.volume.current = 180;
    EXPECT_TRUE(CheckWSInstalled());
    EXPECT_EQ(Audio().WSInitialVolume, 180);
    EXPECT_TRUE(Audio().WSEngineOpen);
    // The detection has already called the engine, so its record is emptied to leave just the
    // calls of CheckWSEngineOpen. With the library marked open there must be none.
    Engine(1).calls.clear();
    CheckWSEngineOpen();
    EXPECT_TRUE(Engine(1).calls.isEmpty()) << "an open library is left alone";
}

TEST_F(EngineDetectionTest, TheVersion4EngineListsOnlyItsOwnModesWithTheirIndexes) {
    const QString own = QString::fromLatin1(kTts4VoiceEngine);
    // The foreign mode stands first on purpose. It is left out of the table but still takes index
    // 0, so Mary keeps 1 and Sam 2; counting just the listed modes would give 0 and 1 and pick the
    // wrong voices.
    Engine(2).voices = {{QStringLiteral("Other"), QStringLiteral("Another Engine"), QString()},
                        {QStringLiteral("Mary"), own, QString()},
                        {QStringLiteral("Sam"), own, QString()}};
    EXPECT_TRUE(CheckMS4Installed());
    const AudioState& a = Audio();
    ASSERT_EQ(a.MS4VoiceCount, 2);
    EXPECT_EQ(a.MS4VoiceName[1], QStringLiteral("Mary"));
    EXPECT_EQ(a.MS4VoiceIndex[1], 1);
    EXPECT_EQ(a.MS4VoiceName[2], QStringLiteral("Sam"));
    EXPECT_EQ(a.MS4VoiceIndex[2], 2);
    EXPECT_TRUE(FormLoaded<TTS4Form>()) << "the engine's form is loaded by the test";

    // Run again without a reset, the test must empty the table: the count goes from 2 to 0 instead
    // of keeping the old voices.
    Engine(2).voices = {{QStringLiteral("Other"), QStringLiteral("Another Engine"), QString()}};
    EXPECT_FALSE(CheckMS4Installed()) << "modes of other engines only";
    EXPECT_EQ(a.MS4VoiceCount, 0);
}

TEST_F(EngineDetectionTest, TheNewestEnginesVoicesAreSortedByNameWithTheirNumbers) {
    struct Case {
        const char* what;
        QList<speech::SpeechVoice> voices;
        QStringList names;
        QList<int> numbers;
    };
    // Numbers follow the engine's list before sorting. In the first case Anna was at 1, Mary at 0
    // and Mike at 2, giving 1, 0, 2. In the second the sample voice takes 0 and is not listed, so
    // the others move up by one to 2, 1, 3.
    const Case cases[] = {
        {"three voices", {Voice("Mary"), Voice("Anna"), Voice("Mike")}, {"Anna", "Mary", "Mike"}, {1, 0, 2}},
        {"the sample voice first",
         {Voice(kSampleVoice), Voice("Mary"), Voice("Anna"), Voice("Mike")},
         {"Anna", "Mary", "Mike"},
         {2, 1, 3}},
        {"the same name twice keeps the list order", {Voice("Mike"), Voice("Anna"), Voice("Anna")}, {"Anna", "Anna", "Mike"}, {1, 2, 0}},
        {"letter case counts: capitals first", {Voice("anna"), Voice("Zoe")}, {"Zoe", "anna"}, {1, 0}},
    };
    for (const Case& c : cases) {
        // There is no reset between the cases, so each call has to build the table anew and not
        // add to the last one.
        Engine(3).voices = c.voices;
        EXPECT_TRUE(CheckMS5Installed()) << c.what;
        EXPECT_EQ(MS5Names(), c.names) << c.what;
        EXPECT_EQ(MS5Numbers(), c.numbers) << c.what;
    }
}

TEST_F(EngineDetectionTest, OnlyTheSampleVoiceCountsAsAbsentThoughTheVoiceObjectsAreMade) {
    Engine(3).voices = {Voice(kSampleVoice)};
    EXPECT_FALSE(CheckMS5Installed());
    EXPECT_TRUE(Audio().MS5VoicesCreated);
    EXPECT_EQ(Audio().MS5VoiceCount, 0);
}

TEST_F(EngineDetectionTest, MoreVoicesThanTheTableHoldsListTheFirstAndTheEngineStaysPresent) {
    // espeak-ng offers 131 voices.
    QList<speech::SpeechVoice> voices;
    // The numbers are padded to three digits so that name order equals list order; unpadded,
    // "Voice 10" would sort before "Voice 2". Entry 100 is therefore "Voice 099" with engine
    // number 99.
    for (int i = 0; i < 131; ++i) voices << Voice(qPrintable(QStringLiteral("Voice %1").arg(i, 3, 10, QLatin1Char('0'))));
    Engine(3).voices = voices;
    CheckEngines();
    const AudioState& a = Audio();
    EXPECT_TRUE(a.EngineInstalled[3]);
    EXPECT_EQ(a.BestSpeechEngine, 3);
    ASSERT_EQ(a.MS5VoiceCount, kMaxListedVoices);
    EXPECT_EQ(a.MS5VoiceName[1], QStringLiteral("Voice 000"));
    EXPECT_EQ(a.MS5VoiceName[100], QStringLiteral("Voice 099"));
    EXPECT_EQ(a.MS5VoiceIndex[100], 99);
}

}  // namespace
}  // namespace rvz::testing
