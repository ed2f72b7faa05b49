// The preferences of the current player, each held in a variable named like its stored value
// ("Stock64" is Prefs().Stock64), and the state of the preference store itself.
//
// Yes/no preferences are bool here; they are stored as -1 and 0. Integers are int (colours and
// the other 32-bit values included). Which value is read and stored how, with its read default
// and the value for which it is not stored, is the catalogue (catalogue.h); the default member
// values below are only those of an empty state: ResetPrefs() gives every preference its read
// default from the catalogue.
#pragma once

#include "platform/basic.h"

#include <QString>

#include <optional>
#include <vector>

namespace rvz {

// Text that must never reach a diagnostic or export file in the clear. Kept behind this one type
// so that where the secret lives can change in one place.
class SecretText {
public:
    const QString& Text() const { return text_; }
    void Set(const QString& text) { text_ = text; }
    bool operator==(const SecretText&) const = default;

private:
    QString text_;
};

inline constexpr int kColourCount = 13;

struct PrefsState {
    // ------------------------------------------------------------------ the store
    // (The player's name, which names the section of the player's preferences, is
    // Core().PlayerName.)
    // The key path last tested for the older settings store, and whether it lives there only.
    QString LegacySectionPath;
    bool LegacySettingsSection = false;
    // The 13 factory colours, read defaults of the colour preferences (MainTableColor first).
    VbArray<int, 0, kColourCount - 1> DefaultColors{};
    // Safe mode chosen at start-up (cleared by the reset and restore commands while they work).
    bool SafeModeActive = false;
    // The "-PreSafe" section holds preferences from before safe mode to restore.
    bool PreSafeBackupAvailable = false;
    // No automatic save while the reading sets the window and card size: nor is the card size
    // it loads stored (LoadCards).
    bool SuspendAutoSave = false;
    // Set while ReadOptions runs: the window size it applies is the one the player stored, not
    // one he chooses now (a maximise it asks is answered by the window system in its own time).
    bool OptionsBeingRead = false;
    // Set by the commands that read the preferences again after a reset or a restore: the play
    // state, the voice commands and the music are then left as they are.
    bool PrefsReloading = false;
    // Without a wave or MIDI output device sound effects or music are off for this run only: the
    // player's own choice is held here meanwhile, and it is what every save writes.
    std::optional<bool> HeldSoundEnabled;
    std::optional<bool> HeldMusicOn;

    // ------------------------------------------------------------------ card sizes
    // Indexed by the card-size code: 1 small, 2 standard, 3 large, 4 extra large.
    VbArray<bool, 1, 4> CardSizeAvailable{};  // the size fits the window
    VbArray<bool, 1, 4> CardSizeCurrent{};    // the current size (at most one)
    bool AutoSizePerWindow = false;
    bool AutoSizeLargest = false;

    // ------------------------------------------------------------------ rule masks
    int OwnRuleMaskA = 0;  // the player's rule options packed
    int OwnRuleMaskB = 0;
    bool DecodedBinokel = false;  // the game bits of the masks last decoded
    bool DecodedBezique = false;
    // The rule and play options put aside during an online game, in catalogue order; empty
    // while nothing is put aside.
    std::vector<int> OfflineOptionSave;

    // ------------------------------------------------------------------ game basis and rules
    int GameType = 0;  // 0 rovavuzi, 1 bezique, 2 binokel
    bool RedRovavuzi = false;
    bool DixPlus = false;
    bool DixMeld = false;
    bool MustOverPlay = false;
    bool MustOverTrump = false;
    bool NeedNotTrump = false;
    bool Roundhouse = false;
    bool DoubleRovavuzi = false;
    bool RedefBezique = false;
    bool CommonSequence = false;
    bool DoubleMarriage = false;
    bool DoubleSet = false;
    bool DoubleSequence = false;
    bool MultiMeld = false;
    bool NoHandReq = false;
    bool LiberalReMelding = false;
    bool GrandBinokel = false;

    // ------------------------------------------------------------------ dealing and scoring
    bool Stock64 = false;
    bool Deal16 = false;
    bool Deal8 = false;
    bool NewGameDealCut = false;
    bool QuickDeal = false;
    bool QuietDeal = false;
    bool LoserStarts = false;
    bool DealIndicator = false;
    int TournamentSequenceCode = 0;  // -1 none, above 0 a tournament sequence
    bool AllTricks = false;
    bool ScoreByRound = false;
    bool SimpleScoring = false;
    bool Penalty = false;
    bool Goal1500 = false;
    bool Goal2000 = false;
    bool DoubleSet1000 = false;
    bool LastTrick = false;
    bool BrisqueScores = false;
    bool DixDealt = false;
    bool ScoreDifferences = false;
    bool NoKnock = false;

    // ------------------------------------------------------------------ the player's hand and play
    bool ConfirmPlay = false;
    bool CheckMeldablePlay = false;
    bool NoPlayerSort = false;
    bool SortBySuit = false;
    bool SortHighLow = false;
    bool StaggerHand = false;
    bool NoMultiSelect = false;
    bool NoAutoMeld = false;
    bool NoTakeHilite = false;
    bool NoTurnSave = false;
    bool DisplayMeldablePoints = false;
    bool AutoKnock = false;

    // ------------------------------------------------------------------ the opponent
    int OpponentSkill = 0;  // 0..5
    bool ShowOpponent = false;
    bool QuickPeek = false;
    bool QuickDisplay = false;
    bool NoPlayCardHilite = false;
    bool NoStockHilite = false;

    // ------------------------------------------------------------------ window, toolbar, scores
    int CustomHeight = 0;  // pixels; 0 no custom size
    int CustomWidth = 0;
    bool HoldWindowPos = false;
    int MinState = 0;  // 0 taskbar, 1 tray, 2 asleep on the taskbar
    int ExitMode = 0;  // 0 end, 1 tray icon, 2 background
    bool EnableToolbar = false;
    bool FullToolbar = false;
    bool LeftToolbar = false;
    bool ButtonNavigator = false;
    bool NoRulesPanel = false;
    bool No3D = false;
    bool TitleBarScores = false;
    bool StatusScores = false;
    bool SheetScores = false;
    bool ScoresheetYouMe = false;
    bool ScoresheetNames = false;
    bool ShrinkScoresheetNames = false;
    bool HandwriteScores = false;

    // ------------------------------------------------------------------ cards and card back
    QString CardDeckDesign;
    QString CardBackDesign;
    QString CardLang;
    int CardPicture = 0;  // 1..6 a back of the card images, 7 and above the custom picture
    QString CustomCardFile;
    int CustomBackOffX = 0;
    int CustomBackOffY = 0;
    bool CardFrame = false;
    bool AutoCardBack = false;
    bool TrueCorners = false;
    bool ColorMelds = false;
    bool ShowEndTricks = false;
    bool DoubleSpread = false;
    bool DialogResize = false;

    // ------------------------------------------------------------------ colours (&HBBGGRR or system)
    int MainTableColor = 0;
    int MatColor = 0;
    int ScoresheetBackColor = 0;
    int ScoresheetTextColor = 0;
    int ErrorBackColor = 0;
    int ErrorTextColor = 0;
    int ScoreWinColor = 0;
    int ScoreLossColor = 0;
    int MeldColor = 0;
    int MeldScoreColor = 0;
    int MeldFlashColor = 0;
    int DialogBackColor = 0;
    int CardHiliteColor = 0;

    // ------------------------------------------------------------------ table effects and font
    bool TableEffect = false;
    bool MatEffect = false;
    QString TableEffectFile;
    QString MatEffectFile;
    QString MasterFontName;

    // ------------------------------------------------------------------ mouse and animation
    bool AutoMouse = false;
    bool AutoDialog = false;
    bool MonoMouse = false;
    bool NoOnlineMouse = false;
    bool NoDragDrop = false;
    bool StandardPointers = false;
    bool NoCardDrag = false;
    bool NoAnimation = false;
    bool NoFlip = false;
    bool NoSuperSlide = false;
    bool TrueSlide = false;
    bool ConstantSpeed = false;
    int AnimationRate = 0;  // 1..8

    // ------------------------------------------------------------------ messages and hints
    bool DisplayErrorBox = false;
    bool NoStatus = false;
    bool NoStartReminder = false;
    bool NoBell = false;
    bool NoRUSure = false;
    bool NoTips = false;
    int ShowTipOfTheDay = 0;  // nonzero shows the tip at start; -999 never set

    // ------------------------------------------------------------------ sound effects and music
    bool SoundEnabled = false;
    QString SoundGameWin;
    QString SoundGameLose;
    QString SoundRoundWin;
    QString SoundRoundLose;
    QString SoundEntry;
    QString SoundExit;
    QString SoundShuffle;
    QString SoundKnock;
    QString SoundCardPlace;
    QString SoundWelcome;
    QString SoundGoodbye;
    QString Music;

    // ------------------------------------------------------------------ speech output
    // The catalogue's speech rows name these variables, but the speech settings in use are the
    // audio's (Audio().SpeechData), which reads and writes the rows itself: the program neither
    // reads nor writes the twelve variables below.
    int SpeechEngine = 0;
    int SpeechModeType = 0;  // >0 speaking in that mode, <0 off keeping the mode, 0 off
    int SpeechHostNum = 0;
    QString SpeechHostName;
    int SpeechOppNum = 0;
    QString SpeechOppName;
    int SpeechHostSpeed = 0;
    int SpeechHostPitch = 0;
    int SpeechHostVol = 0;
    int SpeechOppSpeed = 0;
    int SpeechOppPitch = 0;
    int SpeechOppVol = 0;
    bool SpeechInterrupt = false;

    // ------------------------------------------------------------------ voice commands
    bool SpeechRecBeta = false;
    bool SRConfAct = false;
    bool SRConfGame = false;
    bool SRConfDialog = false;
    bool SRCustGram = false;
    bool SRCustTrain = false;
    bool SRSayAgain = false;
    bool SRBeep = false;

    // ------------------------------------------------------------------ online
    QString OnlineName;
    SecretText PrivateServer;  // location of a private host list; may hold a password
    int OnlinePrivate = 0;     // 1 on (not -1)
    QString OnlineDirectHost;
    int OnlineIPPort = 0;
    int OnlineMinDialog = 0;        // 1 on
    int OnlineAutoPilotEnable = 0;  // 1 on
    int OnlinePrefsA = 0;
    int OnlinePrefsB = 0;

    // ------------------------------------------------------------------ operation and saving
    bool AutoSave = false;
    bool AutoRestore = false;
    bool AutoStart = false;
    int AutoPlaySpeed = 0;  // milliseconds
    bool DoubleAutoStep = false;
    bool AutoResume = false;  // kept program-wide, not per player
};

// The one instance.
PrefsState& Prefs();

// A fresh state: the factory colours and every preference at its read default from the
// catalogue. Start-up and tests begin from here.
void ResetPrefs();

}  // namespace rvz
