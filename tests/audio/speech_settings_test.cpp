// The speech settings: what the reading makes of the stored values and of a new player, each
// engine's default voices, bounds and defaults, the save, safe mode and the preferences window's
// hold and recovery.
#include "audio_fixture.h"

#include "audio/engine_detection.h"
#include "audio/speech_settings.h"
#include "platform/registry.h"
#include "support/platform_doubles.h"

#include <gtest/gtest.h>

#include <optional>

namespace rvz::testing {
namespace {

// Checks how speech settings travel between the registry, the detected engines and the audio
// state. A test usually describes scripted engines, calls Detect so that they count as present or
// gone, puts text under the key with Store, runs ReadSpeechRegistry and then looks at
// Audio().SpeechData through Data. Voices and starting bounds are set before Detect. In the
// per-voice arrays slot 0 is the host and slot 1 the opponent. Later tests turn the path round
// with WriteSpeechRegistry, or move settings between the live and the working copy.
class SpeechSettingsTest : public SpeechTest {
protected:
    // The test values must lie under the same key that ReadSpeechRegistry and WriteSpeechRegistry
    // use, otherwise Store would have no effect on a reading and Stored would find nothing after a
    // save.
    static QString Key() { return QStringLiteral("Software\\Farrowdale Games\\Rovavuzi\\Fred"); }
    static void Store(const char* name, const QString& text) { registry::WriteText(Key(), QString::fromLatin1(name), text); }
    static std::optional<QString> Stored(const char* name) { return registry::ReadText(Key(), QString::fromLatin1(name)); }

    // Only the engines given are present; the newest lists these voices.
    void Detect(bool ws, bool tts4, bool sapi5) {
        // All three flags are set on every call, so a second Detect in one test can also take an
        // engine away. CheckEngines must come after them, because it is what carries the flags
        // into the program's own view.
        Engine(1).present = ws;
        Engine(2).present = tts4;
        Engine(3).present = sapi5;
        CheckEngines();
    }
    static speech::SpeechVoice Voice(const char* name, const char* language = "") {
        return {QString::fromUtf8(name), QStringLiteral("eSpeak NG"), QString::fromUtf8(language)};
    }
    // Refers to the live settings and copies nothing, so a reference kept from here shows whatever
    // a later reading or recovery puts there.
    static const SpeechSettings& Data() { return Audio().SpeechData; }
};

TEST_F(SpeechSettingsTest, ANewPlayerWithTheNewestEngineGetsItsFirstTwoVoicesAndItsDefaults) {
    // The list is deliberately out of name order. Sorted it runs Anna, Mary, Mike, so the host
    // gets Anna and the opponent Mary, while their numbers remain the places in this unsorted
    // list, counted from 0: 1 and 2.
    Engine(3).voices = {Voice("Mike"), Voice("Anna"), Voice("Mary")};
    Detect(false, false, true);
    ReadSpeechRegistry();
    const SpeechSettings& d = Data();
    EXPECT_EQ(d.SpeechEngine, 3);
    EXPECT_EQ(d.SpeechModeType, 2);
    EXPECT_EQ(d.VoiceName[0], QStringLiteral("Anna"));
    EXPECT_EQ(d.VoiceNumber[0], 1);
    EXPECT_EQ(d.VoiceName[1], QStringLiteral("Mary"));
    EXPECT_EQ(d.VoiceNumber[1], 2);
    for (const int v : {0, 1}) {
        EXPECT_EQ(d.Speed[v], 2) << v;
        EXPECT_EQ(d.Pitch[v], 0) << v;
        EXPECT_EQ(d.Volume[v], 100) << v;
        EXPECT_EQ(d.SpeedMin[v], -10);
        EXPECT_EQ(d.SpeedMax[v], 10);
        EXPECT_EQ(d.PitchMin[v], -10);
        EXPECT_EQ(d.PitchMax[v], 10);
        EXPECT_EQ(d.VolumeMin[v], 0);
        EXPECT_EQ(d.VolumeMax[v], 100);
    }
    EXPECT_EQ(d.VoiceName[2], QString()) << "the third slot stays empty";
    // The reading has to fill the working copy too, with every field equal to the live settings.
    EXPECT_EQ(Audio().WorkSpeechData, d);
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(SpeechSettingsTest, TheDefaultVoicesAreEnglishOnesWhereTheEngineHasThem) {
    struct Case {
        const char* what;
        QList<speech::SpeechVoice> voices;
        const char* host;
        const char* opponent;
    };
    // Expected choice, traced on the first row: the English voices stand at places 1 and 3, and
    // America sorts before Great Britain, so the host gets 1 and the opponent 3. In the second row
    // the only English voice goes to the host, and the opponent takes Afrikaans, the first of the
    // others by name.
    const Case cases[] = {
        {"espeak-ng's way: the languages in name order",
         {Voice("Afrikaans", "af"), Voice("English (America)", "en-us"), Voice("German", "de"),
          Voice("English (Great Britain)", "en-gb"), Voice("Welsh", "cy")},
         "English (America)",
         "English (Great Britain)"},
        {"one English voice: the opponent the first other voice",
         {Voice("Afrikaans", "af"), Voice("English", "en"), Voice("German", "de")},
         "English",
         "Afrikaans"},
        {"no English voice: the first two in name order", {Voice("Greek", "el"), Voice("Danish", "da")}, "Danish", "Greek"},
        {"one voice: both speak with it", {Voice("Greek", "el")}, "Greek", "Greek"},
    };
    for (const Case& c : cases) {
        ResetAudio();
        Engine(3).voices = c.voices;
        Detect(false, false, true);
        ReadSpeechRegistry();
        EXPECT_EQ(Data().VoiceName[0], QString::fromUtf8(c.host)) << c.what;
        EXPECT_EQ(Data().VoiceName[1], QString::fromUtf8(c.opponent)) << c.what;
        // The number names the same voice as the name.
        for (const int v : {0, 1})
            EXPECT_EQ(c.voices.at(Data().VoiceNumber[v]).name, Data().VoiceName[v]) << c.what;
    }
}

TEST_F(SpeechSettingsTest, ANewPlayerWithOnlyWinSpeechGetsTheStandardVoiceTwice) {
    // Has to be set before Detect, since the default volume of both voices is the one the engine
    // had at detection, here 200 and not the upper bound of 255.
    Engine(1).defaultBounds.volume.current = 200;
    Detect(true, false, false);
    ReadSpeechRegistry();
    const SpeechSettings& d = Data();
    EXPECT_EQ(d.SpeechEngine, 1);
    for (const int v : {0, 1}) {
        EXPECT_EQ(d.VoiceName[v], QStringLiteral("Standard Voice"));
        EXPECT_EQ(d.VoiceNumber[v], 0);
        EXPECT_EQ(d.Volume[v], 200) << "the volume WinSpeech had when it was found";
        EXPECT_EQ(d.SpeedMin[v], 0);
        EXPECT_EQ(d.SpeedMax[v], 255);
        EXPECT_EQ(d.PitchMax[v], 255);
        EXPECT_EQ(d.VolumeMax[v], 255);
    }
    // Both slots use the same voice at the same volume, so speed and pitch are what tell the two
    // players apart by ear.
    EXPECT_EQ(d.Speed[0], 255);
    EXPECT_EQ(d.Pitch[0], 55);
    EXPECT_EQ(d.Speed[1], 215);
    EXPECT_EQ(d.Pitch[1], 204);
}

TEST_F(SpeechSettingsTest, ANewPlayerWithOnlyTheVersion4EngineTakesEachVoicesDefaultsFromTheEngine) {
    const QString own = QString::fromLatin1(kTts4VoiceEngine);
    speech::ScriptedEngine& control = Engine(2);
    control.voices = {{QStringLiteral("Mary"), own, {}}, {QStringLiteral("Sam"), own, {}}, {QStringLiteral("Mike"), own, {}}};
    // One entry per voice in list order, each holding speed, pitch and volume as lowest, highest
    // and current value. Two entries are enough for three voices because the defaults use only
    // Mary and Sam.
    control.bounds = {{{50, 250, 150}, {40, 400, 160}, {0, 655, 505}}, {{60, 260, 100}, {30, 300, 120}, {10, 999, 255}}};
    Detect(false, true, false);
    ReadSpeechRegistry();
    const SpeechSettings& d = Data();
    EXPECT_EQ(d.SpeechEngine, 2);
    // The host the second listed voice, the opponent the first.
    EXPECT_EQ(d.VoiceName[0], QStringLiteral("Sam"));
    // This engine's voice numbers count from 1, unlike the newest engine's, which count from 0:
    // Sam is second in the list and has number 2.
    EXPECT_EQ(d.VoiceNumber[0], 2);
    EXPECT_EQ(d.VoiceName[1], QStringLiteral("Mary"));
    EXPECT_EQ(d.VoiceNumber[1], 1);
    // Sam's mode: speed 60..260 now 100, pitch 30..300 now 120, volume 10..999 now 255.
    EXPECT_EQ(d.SpeedMin[0], 60);
    EXPECT_EQ(d.SpeedDefault[0], 120) << "1.2 times the engine's speed";
    EXPECT_EQ(d.SpeedMax[0], 260);
    EXPECT_EQ(d.PitchDefault[0], 120);
    EXPECT_EQ(d.VolumeMin[0], 1) << "volumes in tenths, the rest dropped";
    EXPECT_EQ(d.VolumeDefault[0], 25);
    EXPECT_EQ(d.VolumeMax[0], 99);
    // Mary's mode.
    EXPECT_EQ(d.SpeedDefault[1], 180);
    EXPECT_EQ(d.Pitch[1], 160);
    EXPECT_EQ(d.Volume[1], 50);
    // Bounds can be read only for the selected mode, so the reading switches modes as it goes, the
    // host's first and the opponent's last. SelectedVoice counts from 0, which makes 0 Mary, whose
    // voice number is 1.
    EXPECT_EQ(control.SelectedVoice(), 0) << "the engine stays in the mode read last";
}

TEST_F(SpeechSettingsTest, StoredValuesAreReadWithTheEnginesDefaultsForTheMissingOnes) {
    Engine(3).voices = {Voice("Anna"), Voice("Mary")};
    Detect(false, false, true);
    Store("SpeechEngine", QStringLiteral("3"));
    Store("SpeechModeType", QStringLiteral("-2"));
    Store("SpeechHostNum", QStringLiteral("1"));
    Store("SpeechHostName", QStringLiteral("Mary"));
    Store("SpeechOppNum", QStringLiteral("0"));
    Store("SpeechOppName", QStringLiteral("Anna"));
    // Only the host's speed and the opponent's volume are stored. The gaps are filled value by
    // value, so the host keeps -4 beside the default pitch 0, and the opponent gets the default
    // speed 2.
    Store("SpeechHostSpeed", QStringLiteral("-4"));
    Store("SpeechOppVol", QStringLiteral("70000"));
    ReadSpeechRegistry();
    const SpeechSettings& d = Data();
    EXPECT_EQ(d.SpeechModeType, -2) << "off, Standard remembered, while the engine is there";
    EXPECT_EQ(d.VoiceName[0], QStringLiteral("Mary"));
    EXPECT_EQ(d.VoiceNumber[0], 1);
    EXPECT_EQ(d.Speed[0], -4);
    EXPECT_EQ(d.Pitch[0], 0);
    EXPECT_EQ(d.Speed[1], 2);
    EXPECT_EQ(d.Volume[1], 100) << "a volume outside the engine's bounds reads as its default";
}

TEST_F(SpeechSettingsTest, TheNewestEnginesVoicesAreFoundByNameTheLastMatchWinning) {
    // Two voices share the name Anna, at places 1 and 2. The search runs on past the first match,
    // so the host ends at 2, and the stored number 0 gives way to the name.
    Engine(3).voices = {Voice("Mike"), Voice("Anna"), Voice("Anna")};
    Detect(false, false, true);
    Store("SpeechEngine", QStringLiteral("3"));
    Store("SpeechHostNum", QStringLiteral("0"));
    Store("SpeechHostName", QStringLiteral("Anna"));
    Store("SpeechOppNum", QStringLiteral("7"));
    Store("SpeechOppName", QStringLiteral("Nobody"));
    ReadSpeechRegistry();
    EXPECT_EQ(Data().VoiceNumber[0], 2);
    // The list has three voices, so 7 lies outside it and is still kept. Code that uses
    // VoiceNumber after a reading can't take it to be a valid place in the list.
    EXPECT_EQ(Data().VoiceNumber[1], 7) << "a name that matches nothing keeps the stored number";
}

TEST_F(SpeechSettingsTest, AMissingVoiceNumberGivesThatSlotItsDefaultVoice) {
    // The host stored, the opponent not: the opponent is not left silent.
    Engine(3).voices = {Voice("Anna"), Voice("Mary"), Voice("Mike")};
    Detect(false, false, true);
    Store("SpeechEngine", QStringLiteral("3"));
    Store("SpeechHostNum", QStringLiteral("2"));
    Store("SpeechHostName", QStringLiteral("Mike"));
    ReadSpeechRegistry();
    EXPECT_EQ(Data().VoiceName[0], QStringLiteral("Mike"));
    EXPECT_EQ(Data().VoiceNumber[0], 2);
    // The missing slot gets its own default, the second voice by name, whatever the host has
    // chosen. Anna is unused here and still isn't picked.
    EXPECT_EQ(Data().VoiceName[1], QStringLiteral("Mary"));
    EXPECT_EQ(Data().VoiceNumber[1], 1);
}

TEST_F(SpeechSettingsTest, AnEngineThatHasGoneOrAStrangeValueGivesWayToTheBestEngineInStandardMode) {
    struct Case {
        const char* what;
        const char* engine;
        const char* mode;
        int expectedMode;
    };
    // Engine and mode are replaced together, even if one of them would do alone: "-1" with the
    // valid mode 1 ends in mode 2, and so does the stored off mode -2 once its engine is gone.
    const Case cases[] = {
        {"WinSpeech stored, gone", "1", "-2", 2},
        {"an engine no version has", "7", "1", 2},
        {"the best asked for", "-1", "1", 2},
        {"a mode no version has", "3", "9", 2},
        {"a mode below the list", "3", "-5", 2},
    };
    Engine(3).voices = {Voice("Anna"), Voice("Mary")};
    Detect(false, false, true);
    for (const Case& c : cases) {
        Store("SpeechEngine", QString::fromLatin1(c.engine));
        Store("SpeechModeType", QString::fromLatin1(c.mode));
        Store("SpeechHostSpeed", QStringLiteral("5"));
        ReadSpeechRegistry();
        EXPECT_EQ(Data().SpeechEngine, 3) << c.what;
        EXPECT_EQ(Data().SpeechModeType, c.expectedMode) << c.what;
        EXPECT_EQ(Data().VoiceName[0], QStringLiteral("Anna")) << c.what;
        EXPECT_EQ(Data().Speed[0], 5) << c.what << ": the speed is still read";
    }
}

// Stored numbers outside the bounds of the engine in use (a file edited by hand, a damaged one, a
// value kept for an engine that has gone, whose units differ) read as that engine's default, and
// the save after it does not write them back; numbers within them read as they stand.
TEST_F(SpeechSettingsTest, AStoredSpeedPitchOrVolumeOutsideTheEnginesBoundsReadsAsTheDefault) {
    using Field = VbArray<std::int32_t, 0, 2> SpeechSettings::*;
    // The member pointer and the slot let one loop check any of the three arrays. The bounds
    // themselves count as inside: speed -10 and pitch 10 stay, as does volume 0, whereas one step
    // further, speed 11 or volume 101, gives the defaults 2 and 100.
    const struct {
        const char* name;
        const char* stored;
        const char* engine;  // stored; only the newest engine is there
        Field field;
        int voice;
        int expected;
    } cases[] = {
        {"SpeechHostSpeed", "11", "3", &SpeechSettings::Speed, 0, 2},
        {"SpeechHostSpeed", "-10", "3", &SpeechSettings::Speed, 0, -10},
        {"SpeechOppSpeed", "200", "1", &SpeechSettings::Speed, 1, 2},  // kept for WinSpeech, 0 to 255
        {"SpeechHostPitch", "-11", "3", &SpeechSettings::Pitch, 0, 0},
        {"SpeechOppPitch", "10", "3", &SpeechSettings::Pitch, 1, 10},
        {"SpeechOppPitch", "99999", "3", &SpeechSettings::Pitch, 1, 0},
        {"SpeechHostVol", "101", "3", &SpeechSettings::Volume, 0, 100},
        {"SpeechHostVol", "0", "3", &SpeechSettings::Volume, 0, 0},
        {"SpeechOppVol", "-1", "3", &SpeechSettings::Volume, 1, 100},
        {"SpeechOppVol", "70000", "3", &SpeechSettings::Volume, 1, 100},
    };
    Engine(3).voices = {Voice("Anna"), Voice("Mary")};
    Detect(false, false, true);
    for (const auto& c : cases) {
        const std::string where = std::string(c.name) + " " + c.stored;
        // The save at the end of each round leaves a full set of values behind. Without deleting
        // the key, a later row would read those instead of the defaults for everything it doesn't
        // store.
        registry::DeleteKey(Key());
        Store("SpeechEngine", QString::fromLatin1(c.engine));
        Store(c.name, QString::fromLatin1(c.stored));
        // Emptied for each row, so that the check below speaks of this reading alone: a value out
        // of bounds is replaced without an error being reported.
        ReportedErrors().clear();
        ReadSpeechRegistry();
        EXPECT_EQ(Data().SpeechEngine, 3) << where;
        EXPECT_EQ((Data().*c.field)[c.voice], c.expected) << where;
        EXPECT_TRUE(ReportedErrors().empty()) << where;
        WriteSpeechRegistry();
        // The save writes what the reading made of the value, so a stored speed of 11 is now "2",
        // while an accepted -10 comes back unchanged.
        EXPECT_EQ(Stored(c.name), QString::number(c.expected)) << where;
    }
}

TEST_F(SpeechSettingsTest, AStoredNoEngineStaysAndNoEngineAtAllSwitchesSpeechOff) {
    Engine(3).voices = {Voice("Anna")};
    Detect(false, false, true);
    // Engine 0 is a choice of its own and is respected although the newest engine is present. It
    // differs from an unusable number such as 7, which gives way to the best engine.
    Store("SpeechEngine", QStringLiteral("0"));
    ReadSpeechRegistry();
    EXPECT_EQ(Data().SpeechEngine, 0);
    EXPECT_EQ(Data().SpeechModeType, 2);

    Store("SpeechEngine", QStringLiteral("3"));
    Store("SpeechHostSpeed", QStringLiteral("5"));
    Detect(false, false, false);
    ReadSpeechRegistry();
    EXPECT_EQ(Data().SpeechEngine, 0);
    EXPECT_EQ(Data().SpeechModeType, 0);
    // The stored speed 5 would be valid for the newest engine, so finding anything else shows that
    // the reading stopped once no engine was there.
    EXPECT_NE(Data().Speed[0], 5) << "nothing else is read";
}

TEST_F(SpeechSettingsTest, TheSaveWritesTheTwelveValuesAndLeavesOutEmptyNamesAndUnsetValues) {
    SpeechSettings& d = Audio().SpeechData;
    d.SpeechEngine = 3;
    d.SpeechModeType = 1;
    d.Speed = {};
    // The numbers from here on lie inside the newest engine's bounds. Otherwise the reading at the
    // end would swap them for defaults and the round trip would not compare equal.
    d.Speed[0] = -3;
    d.Speed[1] = 4;
    d.Pitch[0] = 5;
    d.Pitch[1] = -6;
    d.Volume[0] = 70;
    d.Volume[1] = 80;
    d.VoiceName[0] = QStringLiteral("Anna");
    d.VoiceNumber[0] = 1;
    // -9999 marks a number that was never set, and the save skips it. With the opponent's empty
    // name that leaves ten of the twelve values, the rows listed below.
    d.VoiceNumber[1] = -9999;
    WriteSpeechRegistry();
    const std::pair<const char*, const char*> stored[] = {
        {"SpeechEngine", "3"},     {"SpeechModeType", "1"},  {"SpeechHostSpeed", "-3"}, {"SpeechHostPitch", "5"},
        {"SpeechHostVol", "70"},   {"SpeechOppSpeed", "4"},  {"SpeechOppPitch", "-6"},  {"SpeechOppVol", "80"},
        {"SpeechHostName", "Anna"}, {"SpeechHostNum", "1"},
    };
    for (const auto& [name, text] : stored) EXPECT_EQ(Stored(name), QString::fromLatin1(text)) << name;
    EXPECT_FALSE(Stored("SpeechOppName")) << "an empty name";
    EXPECT_FALSE(Stored("SpeechOppNum")) << "the value never written";

    // Read back, the settings are the same.
    Engine(3).voices = {Voice("Mary"), Voice("Anna")};
    Detect(false, false, true);
    // A real copy is needed, because d refers to the live settings that the next call overwrites.
    // Without it the checks would compare the settings with themselves.
    const SpeechSettings written = d;
    ReadSpeechRegistry();
    EXPECT_EQ(Data().SpeechModeType, written.SpeechModeType);
    EXPECT_EQ(Data().Speed, written.Speed);
    EXPECT_EQ(Data().Pitch, written.Pitch);
    EXPECT_EQ(Data().Volume, written.Volume);
    EXPECT_EQ(Data().VoiceName[0], QStringLiteral("Anna"));
}

TEST_F(SpeechSettingsTest, SafeModeSilencesSpeechInMemoryOnlyAndASaveKeepsThePlayersMode) {
    Engine(3).voices = {Voice("Anna")};
    Detect(false, false, true);
    Store("SpeechEngine", QStringLiteral("3"));
    Store("SpeechModeType", QStringLiteral("1"));
    // Set before the reading, because it is the reading that puts mode 0 in memory. The engine is
    // left as stored.
    Prefs().SafeModeActive = true;
    ReadSpeechRegistry();
    EXPECT_EQ(Data().SpeechModeType, 0);
    EXPECT_EQ(Data().SpeechEngine, 3);
    WriteSpeechRegistry();
    // Memory holds 0 at this point, so the save must tell the silence imposed by safe mode from a
    // mode the player chose, and keep the stored 1.
    EXPECT_EQ(Stored("SpeechModeType"), QStringLiteral("1"));
    EXPECT_EQ(Stored("SpeechEngine"), QStringLiteral("3"));

    // A mode the player chooses meanwhile is the player's and is saved.
    Audio().SpeechData.SpeechModeType = -2;
    // Safe mode is still active, but the mode in memory is no longer the imposed 0, and that is
    // enough for it to be written.
    WriteSpeechRegistry();
    EXPECT_EQ(Stored("SpeechModeType"), QStringLiteral("-2"));
}

TEST_F(SpeechSettingsTest, ASectionFromTheLegacyStoreIsWrittenDuringTheReading) {
    Engine(3).voices = {Voice("Anna")};
    Detect(false, false, true);
    // The section is only in the older store: missing from this one.
    registry::DeleteKey(Key());
    ReadSpeechRegistry();
    // No save is called in this test, so values under the deleted key can only have been written
    // by the reading.
    EXPECT_EQ(Stored("SpeechEngine"), QStringLiteral("3"));
    EXPECT_EQ(Stored("SpeechHostName"), QStringLiteral("Anna"));
}

TEST_F(SpeechSettingsTest, CancelReturnsToTheSettingsHeldLastAndResetPutsTheDefaultsBack) {
    Engine(3).voices = {Voice("Anna"), Voice("Mary")};
    Detect(false, false, true);
    ReadSpeechRegistry();
    HoldSpeechData();  // the window opens
    Audio().SpeechData.Speed[0] = 7;
    HoldSpeechData();  // Apply
    Audio().SpeechData.Speed[0] = -7;
    Audio().SpeechData.VoiceName[1] = QStringLiteral("Anna");
    // The second hold replaced the first, so recovery brings back the applied speed 7 and not the
    // 2 from when the window opened. The voice name changed after that hold goes back as well.
    RecoverSpeechConfig();  // Cancel
    EXPECT_EQ(Data().Speed[0], 7);
    EXPECT_EQ(Data().VoiceName[1], QStringLiteral("Mary"));

    SpeechSettings& w = Audio().WorkSpeechData;
    w.Speed[1] = 9;
    w.Pitch[1] = 9;
    w.Volume[1] = 9;
    // Works on the working copy, for the slot given, and puts back speed, pitch and volume
    // together.
    ResetPSV(1);
    EXPECT_EQ(w.Speed[1], 2);
    EXPECT_EQ(w.Pitch[1], 0);
    EXPECT_EQ(w.Volume[1], 100);
}

TEST_F(SpeechSettingsTest, AFailingStepIsReportedUnderItsName) {
    ResetPSV(3);
    // ASSERT, not EXPECT, because the next lines index the first entry, which must exist. Slots
    // run from 0 to 2, so 3 is the first invalid one. The failure is recorded with the argument in
    // its location and doesn't reach the caller as an exception.
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Soundproc:ResetPSV (3)"));
    EXPECT_EQ(ReportedErrors()[0].number, 9);
}

}  // namespace
}  // namespace rvz::testing
