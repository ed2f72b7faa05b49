#include "prefs/read_options.h"

#include "core/system.h"
#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/state.h"
#include "core/system.h"
#include "core/waiting.h"
#include "platform/folders.h"
#include "platform/gdi.h"
#include "prefs/card_size.h"
#include "prefs/neighbours.h"
#include "prefs/pref_io.h"
#include "prefs/rule_masks.h"
#include "prefs/save.h"
#include "prefs/state.h"
#include "prefs/store.h"
#include "prefs/typed_access.h"

#include <QScopeGuard>

#include <cmath>
#include <type_traits>
#include <utility>
#include <variant>

namespace rvz {

namespace {

const PrefEntry& Row(auto PrefsState::*field) { return *FindPref(field); }

// A 16-bit value that no variable holds, read by its row: a number outside the row's range reads
// as `fallback`, as a missing one does.
int ReadRowNumber(const QString& section, const char* name, int fallback) {
    const QString valueName = QString::fromLatin1(name);
    return NumberInRange(*FindPref(valueName), IniReadInteger(section, valueName, fallback), fallback);
}

QString ProgramFile(const char* relative) {
    return folders::Join(folders::ProgramFolder(), QString::fromUtf8(relative));
}

// A section another player's preferences may be taken from: a player's own, not the maker's or
// the program's values, nor a key below another.
bool IsPlayerSection(const QString& section) {
    return !section.isEmpty() && !section.contains(QLatin1Char('\\')) &&
           section.compare(QLatin1String(kProgramSection), Qt::CaseInsensitive) != 0 &&
           section.compare(FinishingSentinel, Qt::CaseInsensitive) != 0;
}

// The section is in the settings store (the older store is an empty source here).
bool SectionStored(const QString& section) {
    return RegistryExists(ResolveSection(QString::fromLatin1(kProgramSection), section));
}

// The rule values a game of bezique starts from when an older section is first read as one.
void SetBeziqueRules() {
    constexpr bool PrefsState::*rules[] = {
        &PrefsState::BrisqueScores, &PrefsState::AllTricks,      &PrefsState::LastTrick,
        &PrefsState::DixDealt,      &PrefsState::DoubleRovavuzi, &PrefsState::DixPlus,
        &PrefsState::Goal2000,      &PrefsState::NoHandReq,      &PrefsState::LiberalReMelding};
    for (bool PrefsState::*rule : rules) {
        Prefs().*rule = true;
        WritePref(Row(rule), Core().PlayerName);
    }
}

// "TableEffect", "MatEffect": not yet decided (99) means on for a display of more than 256
// colours.
bool ReadEffect(bool PrefsState::*field) {
    const PrefEntry& e = Row(field);
    const int stored = IniReadInteger(Core().PlayerName, QString::fromUtf8(e.name), e.defaultNumber);
    if (stored == e.defaultNumber) return PrefsNeighbours().tableLayout->GetSysColors() > 256;
    return stored != 0;
}

// The window size of a code: the presets and the custom size; any other code applies nothing.
void ApplyWindowSize(int code) {
    TableLayoutNeighbour& table = *PrefsNeighbours().tableLayout;
    switch (code) {
        case 480:
            table.SwitchToRes640();
            break;
        case 600:
            table.SwitchToRes800();
            break;
        case 768:
            table.SwitchToRes1024();
            break;
        case 1024:
            table.SwitchToRes1280();
            break;
        case 0: {
            const bool resizing = table.ResizeInProgress();
            table.SetResizeInProgress(false);
            table.SwitchToResCustom();
            table.SetResizeInProgress(resizing);
            break;
        }
        default:
            break;
    }
}

int MusicFileCount(const QString& folder) {
    int count = 0;
    for (const char* pattern : {"*.mid", "*.mp3", "*.wma"})
        count += static_cast<int>(folders::ListFiles(folder, QString::fromLatin1(pattern)).size());
    return count;
}

// The values every reading takes as they stand: the rows of the full read and save whose
// default is fixed. The rows with a derived default are read by their own steps below.
void ReadPlainRows() {
    for (const PrefEntry& e : Catalogue())
        if (e.owner == PrefOwner::Options && e.field.index() != 0 && e.defaultRule != DefaultRule::Derived)
            ReadPref(e, SectionOf(e));
}

// The window size of a player who has stored none: 800 x 600 on a screen more than 700 pixels
// high, else 640 x 480.
int DefaultWindowCode() {
    const int twipsY = Core().TwipsPerPixelY;
    const auto screenTwips = static_cast<long long>(std::nearbyint(PrefsNeighbours().tableLayout->RealScreenHeight()));
    return twipsY > 0 && screenTwips / twipsY > 700 ? 600 : 480;
}

// The window size of a code ("Resolution") applied as the reading applies it, `step` following
// it for the report of a failure: a code wider than the usable screen cut to it, the custom size
// without a size (and any size in safe mode) the default, and a maximised window first given
// the size it had before ("LastNonMaxRes" of `section`), then only marked maximised:
// MaximiseMarkedWindow maximises it once the rest is applied.
void ApplyWindowCode(int code, bool safeMode, const QString& section, int& step) {
    const PrefsState& p = Prefs();
    const PrefsNeighbourSet& n = PrefsNeighbours();
    const int defaultCode = DefaultWindowCode();
    step = 46;
    if (code > n.tableLayout->UsableScreenWidth()) code = n.tableLayout->UsableScreenWidth();
    step = 47;
    n.tableLayout->ClearCustomSizeCheck();
    step = 48;
    if (n.mainWindow->IntroShowing()) n.mainWindow->SetLoadingText(QStringLiteral("Establishing preferences..."));
    step = 49;
    if (safeMode || (code == 0 && (p.CustomHeight == 0 || p.CustomWidth == 0))) code = defaultCode;
    step = 50;
    if (code == -1) {
        int before = ReadRowNumber(section, "LastNonMaxRes", -999);
        if (before == 0 && (p.CustomHeight == 0 || p.CustomWidth == 0)) before = defaultCode;
        if (before != -999) {
            ApplyWindowSize(before);
            n.tableLayout->SetMainLeft(static_cast<int>(std::nearbyint(n.mainWindow->Left())));
        }
    }
    step = 51;
    if (code == -1)
        n.tableLayout->SetPresetHeight(-1);
    else
        ApplyWindowSize(code);
}

// The card size of a code ("CardSize": plus 10 sized to each window, plus 20 the largest that
// fits) applied as the reading applies it: the autosize mode set from it, the size lowered to
// what the window's preset (or the screen, for a maximised window) takes, the custom back loaded
// and the cards loaded at that size.
void ApplyCardSizeCode(int size, int& step) {
    PrefsState& p = Prefs();
    const PrefsNeighbourSet& n = PrefsNeighbours();
    step = 55;
    p.AutoSizePerWindow = false;
    p.AutoSizeLargest = false;
    if (size >= 21) {
        p.AutoSizeLargest = true;
        size -= 20;
    } else if (size >= 11) {
        p.AutoSizePerWindow = true;
        size -= 10;
    }
    step = 56;
    double height = n.tableLayout->PresetHeight();
    if (height == -1)
        height = n.tableLayout->RealScreenHeight() / Core().TwipsPerPixelY + 2.0 * n.tableLayout->SizingFrameHeight();
    size = LargestFittingSize(size, height, n.mainWindow->ToolBarTopOffset() + MenuBarOffset());
    step = 57;
    if (p.CardPicture > 6) n.cardDisplay->LoadCustomCard();
    step = 58;
    switch (size) {
        case 1:
            SwitchToSmallCards(true);
            break;
        case 2:
            SwitchToRegularCards(true);
            break;
        case 3:
            SwitchToLargeCards(true);
            break;
        case 4:
            SwitchToHugeCards(true);
            break;
        default:
            break;
    }
}

// The window marked maximised (ApplyWindowCode) is maximised, the display no longer frozen.
void MaximiseMarkedWindow() {
    TableLayoutNeighbour& table = *PrefsNeighbours().tableLayout;
    if (table.PresetHeight() != -1) return;
    table.SetDisplayFrozen(false);
    const bool resizing = table.ResizeInProgress();
    table.SetResizeInProgress(false);
    table.SwitchToResMax();
    table.SetResizeInProgress(resizing);
}

}  // namespace

void ReadOptions() {
    PrefsState& p = Prefs();
    const PrefsNeighbourSet& n = PrefsNeighbours();
    const bool alreadyReading = p.OptionsBeingRead;
    p.OptionsBeingRead = true;
    const auto readingDone = qScopeGuard([&p, alreadyReading] { p.OptionsBeingRead = alreadyReading; });
    QString& playerName = Core().PlayerName;
    QString inheritingPlayer;  // the player whose section takes over another's, while it does
    bool defaultMusicFound = false;
    int step = 0;

    try {
        // Opening.
        step = 1;
        p.HeldSoundEnabled.reset();
        p.HeldMusicOn.reset();
        if (!p.PrefsReloading) {
            n.playState->SetPlayStatus(0);
            n.cardDisplay->SetPlayerStagger(100);
        }
        step = 2;
        // The section this reading may change is the player's own, also while it takes over
        // another's: safe mode keeps the copy of that one.
        const QString ownSection = playerName;
        const QString inherit = IniReadString(playerName, QStringLiteral("InheritPending"), {});
        if (IsPlayerSection(inherit) && SectionStored(inherit)) {
            inheritingPlayer = playerName;
            playerName = inherit;
        } else if (!inherit.isEmpty()) {
            // Names no player's section, or one that has gone (its player removed): forgotten
            // rather than read from a foreign place, or read from nothing, which would write a
            // section for a player who does not exist.
            IniDeleteValue(QString::fromLatin1(kProgramSection), playerName, QStringLiteral("InheritPending"));
        }
        const QString backupSection = ownSection + QStringLiteral("-PreSafe");
        step = 3;
        // Safe mode writes its values into the section below: what it holds is kept first, for
        // every player, not only for the one whose copy the last normal exit took.
        if (p.SafeModeActive) KeepPreSafeCopy(ownSection);
        step = 4;
        p.PreSafeBackupAvailable = IniReadInteger(backupSection, QStringLiteral("PreSafeActive"), -999) == 1;
        n.mainWindow->SetMenuVisible(QStringLiteral("menusaferestore"), p.PreSafeBackupAvailable);

        step = 5;
        ReadPlainRows();
        n.mainWindow->SetMenuVisible(QStringLiteral("menuTerminate"), p.ExitMode != 0);
        step = 6;
        Core().CustomBackPanX = p.CustomBackOffX;
        Core().CustomBackPanY = p.CustomBackOffY;
        step = 7;
        n.prefsWindow->ClearChangedFlags();

        // Pack and game type: derived once for a section of an older version.
        step = 9;
        const PrefEntry& gameType = Row(&PrefsState::GameType);
        // A game type no version stores is taken as none yet and derived as for an older section.
        const int storedGame =
            NumberInRange(gameType, IniReadInteger(playerName, QString::fromUtf8(gameType.name), gameType.defaultNumber),
                          gameType.defaultNumber);
        if (storedGame == gameType.defaultNumber) {
            p.GameType = 0;
            if (p.Stock64 && p.Deal8) {
                p.GameType = 1;
                SetBeziqueRules();
            }
            WritePref(gameType, playerName);
            GoDoEvents();
        } else {
            p.GameType = storedGame;
        }

        // Cards, hand, interface.
        step = 11;
        n.mainWindow->SetMenuVisible(QStringLiteral("menuReturnTurn"), !p.NoTurnSave);
        step = 13;
        if (p.SafeModeActive) p.EnableToolbar = false;
        n.mainWindow->SetMenuVisible(QStringLiteral("menuenabletoolbar"), p.EnableToolbar);
        // Before the window and card size below: the room they lay out and fit the cards to is
        // this player's, whatever toolbar the last one had.
        n.mainWindow->PlaceToolbar();
        step = 14;
        n.prefsWindow->SetOptnum(Row(&PrefsState::DisplayMeldablePoints).box, p.DisplayMeldablePoints ? 1 : 0);

        // Rules: "DixPlus" replaces the older "DixAlone" once.
        step = 16;
        const PrefEntry& dixPlus = Row(&PrefsState::DixPlus);
        const QString dixPlusName = QString::fromUtf8(dixPlus.name);
        if (IniReadInteger(playerName, dixPlusName, dixPlus.defaultNumber) == dixPlus.defaultNumber) {
            p.DixPlus = IniReadInteger(playerName, QStringLiteral("DixAlone"), 0) == 0;
            WritePref(dixPlus, playerName);
            IniDeleteValue(QString::fromLatin1(kProgramSection), playerName, QStringLiteral("DixAlone"));
        }
        p.DixPlus = IniReadInteger(playerName, dixPlusName, 0) != 0;
        step = 17;
        if (p.TournamentSequenceCode == 0) p.TournamentSequenceCode = -1;
        step = 18;
        n.mainWindow->CheckGameMenu();

        // Table effects and font.
        step = 20;
        p.TableEffect = ReadEffect(&PrefsState::TableEffect);
        p.MatEffect = ReadEffect(&PrefsState::MatEffect);
        step = 21;
        if (p.SafeModeActive) {
            p.TableEffect = false;
            p.MatEffect = false;
        }
        step = 22;
        // A background named ".wmf" is there when the picture beside that name is.
        for (QString PrefsState::*file : {&PrefsState::TableEffectFile, &PrefsState::MatEffectFile})
            if (gdi::FindPicture(p.*file).isEmpty()) p.*file = DefaultText(Row(file));
        step = 23;
        const QString font = IniReadString(playerName, QStringLiteral("MasterFontName"), p.MasterFontName);
        if (LegalFontName(font)) p.MasterFontName = font;
        n.tableLayout->SetMasterFont();

        step = 25;
        n.cardDisplay->SetHandStates(p.ColorMelds, p.StaggerHand, p.SortBySuit, p.NoPlayerSort);

        // Voice commands, music flag, rule masks, online.
        step = 26;
        n.sound->SetVoiceConfirm(p.SRConfAct, p.SRConfGame, p.SRConfDialog);
        step = 27;
        if (p.SafeModeActive) p.SpeechRecBeta = false;
        step = 28;
        n.sound->CheckWSEngineClosed();
        step = 30;
        const int musicEnabled =
            ReadRowNumber(playerName, "MusicEnabled", FindPref(QStringLiteral("MusicEnabled"))->defaultNumber);
        n.sound->SetMusicOn(musicEnabled >= 10);
        n.sound->SetMusicPlayMethod(musicEnabled % 10);
        step = 31;
        p.OwnRuleMaskA = OnlinePrefsEncodeA();
        p.OwnRuleMaskB = OnlinePrefsEncodeB();
        step = 32;
        n.online->OnlineOptionsRead();

        // Card back: the custom picture, completed when none is stored.
        step = 34;
        const QString brackwen = ProgramFile("CardBack/Brackwen.png");
        const QString noBack = ProgramFile("CardBack/[none]");
        if (p.SafeModeActive || (p.CustomCardFile.isEmpty() && n.tableLayout->GetSysColors() <= 256)) {
            p.CustomCardFile = noBack;
            p.CardPicture = 1;
        } else if (p.CustomCardFile.isEmpty()) {
            p.CustomCardFile = brackwen;
            if (p.CardPicture >= 7) {
                const QString numbered =
                    folders::Join(Core().ScoreboardFolder, QStringLiteral("corvback%1.wmf").arg(p.CardPicture - 6));
                if (FileExists(numbered)) p.CustomCardFile = numbered;
            }
        }
        step = 35;
        if (p.CardPicture > 6 && !FileExists(p.CustomCardFile)) {
            p.CardPicture = 1;
            p.CustomCardFile = noBack;
        }

        // Colours.
        step = 38;
        n.cardDisplay->SetCardTint(p.MeldColor);

        // Music file.
        step = 40;
        const QString defaultMusic = n.sound->FindAMidi();
        defaultMusicFound = !defaultMusic.isEmpty();
        step = 41;
        p.Music = IniReadFilename(playerName, QStringLiteral("Music"), defaultMusic);

        // Window size.
        step = 42;
        if (p.CustomHeight < 1 || p.CustomWidth < 1)
            n.tableLayout->ClearCustomSize();
        else
            n.tableLayout->SetmenuresCustomCaption();
        step = 43;
        const int defaultCode = DefaultWindowCode();
        step = 44;
        int code = ReadRowNumber(playerName, "Resolution", defaultCode);
        if (p.SafeModeActive) code = defaultCode;
        if (code == 1) code = 480;
        if (code == 2) code = 600;
        step = 45;
        p.SuspendAutoSave = true;
        ApplyWindowCode(code, p.SafeModeActive, playerName, step);
        step = 52;
        if (n.mainWindow->IntroShowing()) n.mainWindow->SetLoadingText(QStringLiteral("Loading card images..."));

        // Card size.
        step = 53;
        int size = ReadRowNumber(playerName, "CardSize", FindPref(QStringLiteral("CardSize"))->defaultNumber);
        if (!n.tableLayout->CardLayoutsPresent())
            size = 2;
        else if (p.SafeModeActive)
            size = size < 11 ? 2 : size <= 20 ? 12 : 22;
        step = 54;
        if (!inheritingPlayer.isEmpty()) {
            // The speech settings taken over are the other player's too, not those of whoever
            // played before, which are still in use until the reading below.
            n.sound->ReadSpeechRegistry();
            playerName = inheritingPlayer;
            inheritingPlayer.clear();
            IniDeleteValue(QString::fromLatin1(kProgramSection), playerName, QStringLiteral("InheritPending"));
            SaveOptions();
        }
        ApplyCardSizeCode(size, step);
        step = 59;
        p.SuspendAutoSave = false;

        // Play state and devices.
        step = 60;
        n.sound->StopMusic();
        step = 61;
        n.cardDisplay->SetOpponentFaceUp(p.ShowOpponent);
        n.playState->SetQuickDisplayActive(p.QuickDisplay);
        step = 62;
        n.tableLayout->ShowColors();
        n.tableLayout->ShowButtons(0);
        step = 63;
        n.cardDisplay->SetPlayerSortActive(!p.NoPlayerSort);
        step = 64;
        if (p.TournamentSequenceCode > 0) p.NewGameDealCut = false;
        step = 65;
        if (!p.PrefsReloading) n.playState->SetAwaitingStartClick(false);
        step = 66;
        if (!Core().MidiDevicePresent) {
            p.HeldMusicOn = n.sound->MusicOn();
            n.sound->SetMusicOn(false);
        }
        if (!Core().WaveDevicePresent) {
            p.HeldSoundEnabled = p.SoundEnabled;
            p.SoundEnabled = false;
        }
    } catch (...) {
        p.SuspendAutoSave = false;  // else no automatic save would ever happen again
        if (!inheritingPlayer.isEmpty()) playerName = inheritingPlayer;
        ReportCurrentError(Where("Options:ReadOptions"), step);
        return;
    }

    // From here a step that fails is passed over and the reading goes on.
    const auto attempt = [](auto&& body) {
        try {
            body();
        } catch (...) {
        }
    };

    // Music file: a file that has gone switches the music off for the next start.
    bool musicFileExists = false;
    attempt([&] {
        musicFileExists = FileExists(p.Music);
        if (musicFileExists) {
            n.sound->SetMultipleMusicFiles(MusicFileCount(FilePath(p.Music)) > 1);
        } else if (n.sound->MusicOn()) {
            SoundBell();
            if (defaultMusicFound)
                ShowMessage(QStringLiteral("Can no longer find MIDI file: ") + EscapeAmpersands(p.Music) + NewLine + NewLine +
                                QStringLiteral("Music cannot be enabled."),
                            1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Missing Music File"));
            n.mainWindow->ShowIntro();
            GoDoEvents();
            IniWrite(playerName, QStringLiteral("MusicEnabled"), n.sound->MusicPlayMethod(),
                     FindPref(QStringLiteral("MusicEnabled"))->notStoredNumber);
            n.prefsWindow->SetConfigSelector();
        }
    });

    // Music and speech. In safe mode the speech settings are read all the same: speech stays off
    // for this run only, and a save keeps the player's settings.
    attempt([&] {
        if (p.SafeModeActive) {
            // Safe mode's values are stored, unlike those forced for want of a device.
            p.HeldSoundEnabled.reset();
            p.HeldMusicOn.reset();
            n.sound->SetMusicOn(false);
            p.SoundEnabled = false;
        }
        n.sound->ReadSpeechRegistry();
    });
    attempt([&] {
        if (!p.PrefsReloading) n.sound->InitListen(2);
    });
    attempt([&] {
        if (n.mainWindow->IntroShowing() && n.sound->MusicOn())
            n.mainWindow->SetLoadingText(QStringLiteral("Starting music..."));
    });
    attempt([&] {
        if (p.PrefsReloading || !n.sound->MusicOn() || n.mainWindow->StartAsleep() || !musicFileExists) return;
        if (n.sound->MusicPlayMethod() < 3)
            n.sound->StartMusic(p.Music);
        else
            n.sound->SwitchMusic(3);
    });
    attempt([&] {
        if (n.mainWindow->IntroShowing()) n.mainWindow->SetLoadingText(QStringLiteral("Loading layout..."));
    });
    attempt(MaximiseMarkedWindow);
    attempt([&] {
        if (p.SafeModeActive || p.LegacySettingsSection) SaveOptions();
    });
}

OptionsInForce KeepOptionsInForce() { return {Prefs(), WindowSizeCode(), CardSizeCode()}; }

void PutOptionsBack(const OptionsInForce& kept) {
    PrefsState& p = Prefs();
    // The window size and the cards are the player's as kept, not ones he chooses now: nothing of
    // them is stored, and the cards of a maximised window stay.
    const bool alreadyReading = std::exchange(p.OptionsBeingRead, true);
    const bool suspended = std::exchange(p.SuspendAutoSave, true);
    const auto done = qScopeGuard([&p, alreadyReading, suspended] {
        p.OptionsBeingRead = alreadyReading;
        p.SuspendAutoSave = suspended;
    });
    int step = 0;
    try {
        step = 1;
        for (const PrefEntry& e : Catalogue()) {
            if (e.owner != PrefOwner::Options) continue;
            std::visit(
                [&p, &kept](auto field) {
                    if constexpr (!std::is_same_v<decltype(field), std::monostate>) p.*field = kept.values.*field;
                },
                e.field);
        }
        // Sound effects or music off for want of a device: the player's own choice waits as it did.
        p.HeldSoundEnabled = kept.values.HeldSoundEnabled;
        p.HeldMusicOn = kept.values.HeldMusicOn;
        step = 2;
        p.OwnRuleMaskA = OnlinePrefsEncodeA();
        p.OwnRuleMaskB = OnlinePrefsEncodeB();
        PrefsNeighbours().mainWindow->CheckGameMenu();
        step = 45;
        ApplyWindowCode(kept.windowCode, false, Core().PlayerName, step);
        ApplyCardSizeCode(kept.cardSizeCode, step);
    } catch (...) {
        ReportCurrentError(Where("Options:PutOptionsBack"), step);
        return;
    }
    try {
        MaximiseMarkedWindow();
    } catch (...) {
        ReportCurrentError(Where("Options:PutOptionsBack"), 60);
    }
}

void RenamePendingCopies(const QString& from, const QString& to) {
    try {
        const QString program = QString::fromLatin1(kProgramSection);
        const QString valueName = QStringLiteral("InheritPending");
        for (const QString& section : RegistrySubkeys(program)) {
            if (!IsPlayerSection(section)) continue;
            const QString path = ResolveSection(program, section);
            const QString pending = Trim(RegistryRead(path, valueName, {}));
            if (!pending.isEmpty() && pending.compare(from, Qt::CaseInsensitive) == 0) RegistryWrite(path, valueName, to);
        }
    } catch (...) {
        ReportCurrentError(Where("Options:RenamePendingCopies", from, to));
    }
}

}  // namespace rvz
