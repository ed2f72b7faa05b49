// The sound subsystem's own state: one struct, reached through Audio(), reset by tests.
#pragma once

#include "platform/basic.h"

#include <QString>

#include <cstdint>

namespace rvz {

// Speech engine codes.
inline constexpr int kNoSpeechEngine = 0;
inline constexpr int kWinSpeechEngine = 1;
inline constexpr int kTts4Engine = 2;
inline constexpr int kSapi5Engine = 3;

// Sound kinds that SoundPlay starts (for speech the engine's code plus one).
inline constexpr int kKindEffect = 1;
inline constexpr int kKindWinSpeech = 2;
inline constexpr int kKindTts4 = 3;
inline constexpr int kKindSapi5 = 4;

// Speakers (voice slots): the host announces, the opponent remarks.
inline constexpr int kHostVoice = 0;
inline constexpr int kOpponentVoice = 1;

// A voice number that was not stored.
inline constexpr int kVoiceNotStored = -999;

// The room of the voice tables.
inline constexpr int kMaxListedVoices = 100;

// Which engine speaks, in which mode, and each voice's speed, pitch and volume with the engine's
// bounds and defaults for it. Slot 0 the host, 1 the opponent; slot 2 is never filled.
struct SpeechSettings {
    VbArray<std::int32_t, 0, 2> Speed{};
    VbArray<std::int32_t, 0, 2> Pitch{};
    VbArray<std::int32_t, 0, 2> Volume{};
    VbArray<std::int32_t, 0, 2> SpeedMax{};
    VbArray<std::int32_t, 0, 2> SpeedDefault{};
    VbArray<std::int32_t, 0, 2> SpeedMin{};
    VbArray<std::int32_t, 0, 2> VolumeMax{};
    VbArray<std::int32_t, 0, 2> VolumeDefault{};
    VbArray<std::int32_t, 0, 2> VolumeMin{};
    VbArray<std::int32_t, 0, 2> PitchMax{};
    VbArray<std::int32_t, 0, 2> PitchDefault{};
    VbArray<std::int32_t, 0, 2> PitchMin{};
    // The voice's name as the engine lists it, and its number: the version-4 engine's 1-based
    // position in MS4VoiceName (0 none), the newest engine's index among all its voices.
    VbArray<QString, 0, 2> VoiceName;
    VbArray<int, 0, 2> VoiceNumber{};
    // 0 none, 1 WinSpeech, 2 the version-4 engine, 3 the newest engine.
    int SpeechEngine = 0;
    // 1 terse, 2 standard; negated: that mode switched off; 0 off with no mode chosen.
    int SpeechModeType = 0;

    bool operator==(const SpeechSettings&) const = default;
};

// The room of a voice command: words held and card entries.
inline constexpr int kMaxHeardWords = 50;

// One card of a spoken command: its action word, rank word and suit word ("" when none) and the
// word kind of the action.
struct SpokenCommandEntry {
    QString Action;
    QString Rank;
    QString Suit;
    int Kind = 0;

    bool operator==(const SpokenCommandEntry&) const = default;
};

// ListenState: the command is incomplete (or nothing is pending), complete and carried out on
// "OK", complete but open to more cards.
inline constexpr int kListenIncomplete = 3;
inline constexpr int kListenComplete = 1;
inline constexpr int kListenOpen = 2;

struct AudioState {
    // --- The speaker mixer (MuteChecker)
    // The mixer open since start-up (0 none).
    int MixerHandle = 0;
    // The ids of the speakers' mute and volume controls; 0 while not found.
    std::int32_t MuteControlID = 0;
    std::int32_t VolumeControlID = 0;
    // The mute control was last read as on; the volume control was last read as 0. Both start
    // false, so without a mixer the sound is never held back.
    bool SpeakersMuted = false;
    bool SpeakersVolumeZero = false;

    // --- The toolbar's switches: speech and sound effects muted for the rest of the run.
    bool SpeechMuted = false;
    bool SoundMuted = false;

    // --- Engine detection
    // (1) WinSpeech, (2) the version-4 engine, (3) the newest engine can speak here; (0) one of
    // them can.
    VbArray<bool, 0, 3> EngineInstalled{};
    // The highest engine code found, 0 none.
    int BestSpeechEngine = 0;
    // The version-4 engine's voices: name and 0-based mode index per position 1..MS4VoiceCount.
    // Position 0 stands for "no voice" (mode index 0).
    int MS4VoiceCount = 0;
    VbArray<QString, 1, kMaxListedVoices> MS4VoiceName;
    VbArray<int, 0, kMaxListedVoices> MS4VoiceIndex{};
    // The newest engine's voices in name order: name, index among all its voices and language.
    int MS5VoiceCount = 0;
    VbArray<QString, 1, kMaxListedVoices> MS5VoiceName;
    VbArray<int, 1, kMaxListedVoices> MS5VoiceIndex{};
    VbArray<QString, 1, kMaxListedVoices> MS5VoiceLanguage;
    // The host's and the opponent's voice objects of the newest engine exist.
    bool MS5VoicesCreated = false;
    // WinSpeech's volume when it was found: its voices' default volume.
    int WSInitialVolume = 0;
    // WinSpeech has been opened.
    bool WSEngineOpen = false;

    // --- Speech settings: in use, the work copy the reading fills, the copy held while the
    // preferences window is open.
    SpeechSettings SpeechData;
    SpeechSettings WorkSpeechData;
    SpeechSettings HeldSpeechData;
    // Safe mode keeps speech off in memory only: the mode the reading found, which a save writes
    // for as long as the mode in use is still safe mode's 0.
    bool SpeechSilencedBySafeMode = false;
    int ModeBeforeSafeMode = 0;

    // --- Speech output and effects
    // The kind of the last sound started that no wait has seen end yet, 0 none.
    int SoundState = 0;
    // Each engine is speaking (its start and end events, the stop).
    bool WSSpeaking = false;
    bool MS4Speaking = false;
    bool MS5Speaking = false;
    // The bell and wait of the last effect allowed to play.
    bool EffectBell = false;
    bool EffectWait = false;

    // --- Voice commands
    // The word the recogniser just returned, and the whole phrase it heard.
    QString RecognisedWord;
    QString RecognisedText;
    // The words of the command heard so far and their kinds, from index 1; HeardWordCount held.
    VbArray<QString, 0, kMaxHeardWords> HeardWords;
    VbArray<int, 0, kMaxHeardWords> HeardWordKinds{};
    int HeardWordCount = 0;
    // How many held words stay when the next expected word comes: one less than HeardWordCount
    // after a rejected word was shown (it goes then).
    int HeardWordsKept = 0;
    // kListenIncomplete, kListenComplete or kListenOpen, and the state before the last word
    // other than "OK" (a rejected word restores it).
    int ListenState = kListenIncomplete;
    int ListenStateBefore = kListenIncomplete;
    // The command split into one entry per card, from index 1 (0 stays blank).
    VbArray<SpokenCommandEntry, 0, kMaxHeardWords> SpokenCommands;
    int SpokenCommandCount = 0;
    // Some entry has a rank without a suit, or a suit other than "Stock" without a rank.
    bool SpokenCardIncomplete = false;
    // The words as the status bar's message field shows them, how (0 not at all, 1 on yellow, 2
    // being carried out on pale green, 3 rejected: yellow up to the mark, the rest on pale red) and
    // the width on the bar of the words before the rejected one.
    QString SpokenCommandText;
    int SpokenCommandKind = 0;
    double SpokenCommandMark = 0;
    // The two hand slots of a card named by voice that the player holds twice among the melds,
    // while the player is asked which copy is meant; element 1 is 0 when no question is open.
    VbArray<int, 1, 2> AmbiguousCardPair{};
    // A simulated mouse action of a voice command runs.
    bool VoiceActionRunning = false;
    // The captions of the window on top that spoken words press; whether they are listened for;
    // the end-of-round window's captions are kept while a message box opens over it.
    VbArray<QString, 0, 3> VoiceButtons;
    bool VoiceButtonsActive = false;
    bool VoiceButtonsKeep = false;
    // Confirm play actions, game commands and dialog buttons with "OK" (the microphone options).
    bool VoiceConfirmActions = false;
    bool VoiceConfirmGame = false;
    bool VoiceConfirmDialog = false;

    // --- The recogniser
    // Listening paused from the toolbar for the rest of the run (or until switched back).
    bool MicrophoneOff = false;
    // The start-up probe found a recogniser that could listen; kept for the run.
    bool SpeechRecAvailable = false;
    // The recogniser listens: its grammar is loaded and its rules active.
    bool RecognizerReady = false;
    // What listening holds: the recogniser's context, the voice and the grammar (all empty while
    // not listening; a failed recovery from a damaged grammar of the player's leaves them).
    bool RecoContext = false;
    bool RecoVoice = false;
    bool RecoGrammar = false;

    // --- The Speech panel: its routines are filling its lists and sliders, whose events then
    // leave the speech settings alone.
    bool SpeechPanelLoading = false;
};

AudioState& Audio();
void ResetAudio();

}  // namespace rvz
