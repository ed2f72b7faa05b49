#include "core/startup.h"

#include "core/dialog.h"
#include "core/drawing.h"
#include "core/entry.h"
#include "core/build_date.h"
#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/process.h"
#include "core/shutdown.h"
#include "core/state.h"
#include "core/system.h"
#include "core/tray.h"
#include "core/waiting.h"
#include "platform/events.h"
#include "platform/file_bytes.h"
#include "platform/folders.h"
#include "platform/forms.h"
#include "platform/gdi.h"
#include "platform/registry.h"
#include "platform/screen.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <optional>

namespace rvz {

namespace {

const QString kProgram = QString::fromLatin1(kProgramSettings);
const QString kSwitchMark = QStringLiteral("!SWITCH!");
const QString kNewFileCreated = QStringLiteral("newfilecreated");
// What ReadBackup answers (saved/backups.h): a saved game that is damaged, and one with nothing
// dealt.
constexpr int kSavedGameCorrupt = 2;
constexpr int kNothingDealt = 4;

// The two files without which the game cannot run: the standard card design's images and the
// status bar's button pictures (either may come as one of the picture formats we draw).
const char* const kInstallFiles[] = {"cards/images/standard2.bmp", "cards/allbutts.wmf"};

bool SameFolder(const QString& a, const QString& b) {
    const QString ca = QFileInfo(folders::NativePath(a)).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// A linked game hands its player over with "<scoreboard file>!SWITCH!". Only one of our own
// scoreboards is taken: a ".psb" file named bare or inside the scoreboard folder, never a link.
// The name that is checked is the one whose scoreboard is used: the player's name in lower case
// with ".psb". A scoreboard that is missing is created empty (never over an existing file or a
// link), so the player starts afresh.
void TakeHandOver() {
    CoreState& s = Core();
    const QString file = PathFile(s.CommandLine);
    const QString folder = FilePath(s.CommandLine);
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    s.NextPlayerName.clear();
    if (dot > 0) {
        const QString stem = file.left(dot).toLower();
        s.NextPlayerName = WithCapitalInitial(stem);
    }
    const QString scoreboard = folders::Join(s.ScoreboardFolder, s.NextPlayerName.toLower() + QStringLiteral(".psb"));
    const QFileInfo named(folder.isEmpty() ? scoreboard : folders::NativePath(s.CommandLine));
    const folders::Standing found = folders::StandingAt(folders::ResolveCase(scoreboard));
    const bool ours = (folder.isEmpty() || SameFolder(folder, s.ScoreboardFolder)) &&
                      file.mid(dot).compare(QStringLiteral(".psb"), Qt::CaseInsensitive) == 0 && !named.isSymLink();
    // A link, a folder, a pipe or a device in the scoreboard's place is no scoreboard of ours.
    if (!ours || !ValidPlayerName(s.NextPlayerName) || found == folders::Standing::Other) {
        s.SwitchedIn = false;
        s.CommandLine.clear();
        s.NextPlayerName.clear();
        return;
    }
    if (found == folders::Standing::Ordinary) {
        s.CommandLine.clear();
        return;
    }
    QFile created(scoreboard);
    s.CommandLine = created.open(QIODevice::WriteOnly | QIODevice::NewOnly) ? kNewFileCreated : QString();
}

// The store's notice (a settings file set aside, settings that cannot be saved), once it can be
// shown: not over another box, and not once the shut-down runs (stderr has it then).
void ShowSettingsNoticeWhenFree() {
    if (ShutdownUnderway()) return;
    if (Core().MessageBoxOpen) {
        QTimer::singleShot(500, qApp, [] { ShowSettingsNoticeWhenFree(); });
        return;
    }
    const QString notice = registry::TakeNotice();
    if (notice.isEmpty()) return;
    ShowMessage(EscapeAmpersands(notice), 1, QStringLiteral("OK"), {}, {}, {}, 1, GameTitle + QStringLiteral(" - Settings"));
}

// The window's size from the 640-wide preset, centred.
void SetWindowDimensions(Form* main) {
    TableNeighbour& table = *Neighbours().table;
    const double scale = table.SetScreenRes();
    if (!main) return;
    const double width = table.RealScreenWidth() * table.PresetScale();
    const int bars = screen::MenuBarHeight() + screen::CaptionHeight();
    double height = table.RealScreenHeight() * scale;
    if (bars > 38) height += bars * Core().TwipsPerPixelY;
    main->Move(main->Left(), main->Top(), static_cast<int>(RoundHalfEven(width)), static_cast<int>(RoundHalfEven(height)));
    CentreMainWindow(*main);
}

// One edge of the window's place as stored at the last close, in twips: a place only above 0 and
// with the window's middle on the screen. The -1 of a window left minimised, maximised or partly
// off the screen, and a number no version stores (a file edited by hand, a damaged one), read as
// not stored.
constexpr int kNoStoredEdge = -999;
int StoredEdge(const QString& name, double screenExtent, double windowExtent) {
    const int edge = Neighbours().prefs->IniReadLong(Core().PlayerName, name, kNoStoredEdge);
    return edge > 0 && edge + windowExtent / 2.0 <= screenExtent ? edge : kNoStoredEdge;
}

// Where the window was left last time, when the player keeps it and it is still on the screen.
void PlaceMainWindow(Form& main) {
    const NeighbourSet& n = Neighbours();
    const int left = StoredEdge(QStringLiteral("LastMainLeft"), n.table->RealScreenWidth(), main.Width());
    const int top = StoredEdge(QStringLiteral("LastMainTop"), n.table->RealScreenHeight(), main.Height());
    if (left == kNoStoredEdge || top == kNoStoredEdge || !n.prefs->HoldWindowPos()) {
        if (main.GetWindowState() != WindowState::Maximized) CentreMainWindow(main);
    } else {
        main.Move(left, top);
        n.table->SetMainLeft(left);
    }
}

void RestoreSavedGame() {
    CoreState& s = Core();
    const NeighbourSet& n = Neighbours();
    const QString saved = SavedGameFile();
    // Safe mode keeps the game in progress for the next normal start; it only does not resume it.
    if (n.prefs->SafeModeActive()) {
        LeaveSavedGameUnread();
        return;
    }
    SavedGameNoLongerWaits();
    if (SavedGameStandsDamaged()) {
        s.ResumeResult = kSavedGameCorrupt;
        s.ResumeKeptAs = SettleUnresumedGame(s.ResumeResult);
        return;
    }
    if (!(n.prefs->AutoRestore() && FileExists(saved))) {
        KillFile(saved);
        return;
    }
    s.ResumingGame = true;
    n.mainWindow->SetLoadingText(QStringLiteral("Restoring game in progress..."));
    s.ResumeResult = n.autoModes->ReadBackup(1);
    if (s.ResumeResult != 0) {
        // The game flow tells the player why once the window is up.
        s.ResumingGame = false;
        s.ResumeKeptAs = SettleUnresumedGame(s.ResumeResult);
        return;
    }
    n.table->SetAutoButtonsShown(false);
    n.gameFlow->SetNoRoundInPlay(false);
    n.mainWindow->StartMenusEnabled(true);
    n.gameFlow->SetPlayStatus(n.gameFlow->PlayStatus());
    n.table->SetResizeInProgress(true);
    if (n.autoModes->SavingTurns()) n.autoModes->WriteBackup(5);
}

// The temporary files of the player's files whose writes were cut short (the program killed while
// it replaced one): "<file>.rovavuzi-writing-" and six letters beside the scoreboards, the saved
// games, their copies, the work file, the turn files, the diagnostic files, the preferences'
// export, the player's speech files and the downloaded page. A copy the player keeps beside one of
// them ("fred.psb.backup", "3.pnt.before") bears no such name and stays. Nothing this run writes
// is older than its start.
void RemoveStaleSaveTemporaries() {
    const CoreState& s = Core();
    const QDateTime start = QDateTime::currentDateTime();
    RemoveStaleTemporaries(s.ScoreboardFolder,
                           QStringLiteral("(.+\\.(psb|psk)|fdgdiag\\.txt|pindiag\\.txt|fdgdump\\.txt|pindiag\\.tmp|fdgprefs\\.reg|"
                                          ".+_(pingram\\.xml|pinspch\\.txt))"),
                           start);
    RemoveStaleTemporaries(s.WorkFolder, QStringLiteral("(.+\\.(psboff|psbtmp|pskoff|psktmp)|rovavuzi\\.tmp|ip\\.txt)"), start);
    // Only a turn folder of its own is swept: a link in its place could lead anywhere.
    const QString turnData = folders::ResolveCase(TurnFolder().path);
    if (folders::FolderStandsAt(turnData)) RemoveStaleTemporaries(turnData, QStringLiteral(".+\\.pnt"), start);
}

void Greet() {
    const CoreState& s = Core();
    SoundNeighbour& sound = *Neighbours().sound;
    if (!s.SwitchedIn) {
        if (sound.SpeechModeType() < 1)
            sound.PlaySoundEffect(Neighbours().prefs->SoundWelcome(), false, false);
        else
            sound.SpeakOut(0, sound.GetRandomText(1));
    }
    if (sound.RecognizerReady()) sound.SpeakOut(0, QStringLiteral("I am listening."));
    if (sound.SpeechModeType() > 0) {
        if (!s.SwitchedIn)
            sound.SpeakOut(1, sound.GetRandomText(2));
        else if (s.CommandLine == kNewFileCreated)
            sound.SpeakOut(0, QStringLiteral("new scoreboard for") + s.PlayerName);
        else
            sound.SpeakOut(1, sound.GetRandomText(22));
    }
}

}  // namespace

void CentreMainWindow(Form& main) {
    TableNeighbour& table = *Neighbours().table;
    const double top = (table.RealScreenHeight() - main.Height()) / 2;
    const double left = (table.RealScreenWidth() - main.Width()) / 2;
    main.Move(static_cast<int>(RoundHalfEven(left)), static_cast<int>(RoundHalfEven(top)));
    table.SetMainLeft(static_cast<int>(RoundHalfEven(left)));
}

QString StartupLogPath() { return folders::Join(Core().ScoreboardFolder, QStringLiteral("rivivid.log")); }

void ShowSettingsNotice() { ShowSettingsNoticeWhenFree(); }

void WatchSettingsNotices() {
    registry::SetNoticeHandler([] {
        // Shown once the event loop comes round; during the start-up its own steps show it.
        QTimer::singleShot(0, qApp, [] {
            if (Core().FullyStarted) ShowSettingsNoticeWhenFree();
        });
    });
}

void Logit(const QString& text) {
    try {
        // Only an ordinary file of its own is written: a pipe standing in the log's place would
        // hold the start up until something read it, and a link would write elsewhere. Whatever
        // stands there is left alone, unsaid: the log only serves a start that fails.
        folders::AppendToFile(StartupLogPath(), (text + CrLf).toUtf8(), folders::FileAccess::Shared, folders::NotOrdinary::Leave);
    } catch (...) {
    }
}

QString SavedGameFile() {
    return folders::Join(Core().ScoreboardFolder, Core().PlayerName.toLower() + QStringLiteral(".psk"));
}

bool SavedGameStandsDamaged() {
    return folders::StandingAt(folders::ResolveCase(SavedGameFile())) == folders::Standing::Other;
}

QString SettleUnresumedGame(int readResult) {
    const QString saved = SavedGameFile();
    // A record of another version, a damaged one, one of another game than the scoreboard's or
    // one dealt under other rules is the player's game all the same: it is kept aside (or, when
    // it will not move, where it is), never deleted. A record with nothing dealt holds no game.
    if (readResult != kNothingDealt) {
        QString aside;
        if (!SetAsideDamaged(saved, &aside)) return folders::ResolveCase(saved);
        return aside;  // nothing when nothing stood there
    }
    KillFile(saved);
    return {};
}

void StoreOrDropSavedGame() {
    const NeighbourSet& n = Neighbours();
    SettleSavedGame(n.prefs->AutoRestore() && !n.gameFlow->NoRoundInPlay());
}

bool SavedGameWaitsUnread() { return Core().SavedGameUnread; }

void LeaveSavedGameUnread() { Core().SavedGameUnread = true; }

void SavedGameNoLongerWaits() { Core().SavedGameUnread = false; }

void SettleSavedGame(bool keep) {
    if (SavedGameWaitsUnread()) return;
    if (keep)
        Neighbours().autoModes->WriteBackup(1);
    else if (FileExists(SavedGameFile()))
        KillFile(SavedGameFile());
}

bool CheckInstallOK() {
    try {
        const QString program = folders::ProgramFolder();
        bool present = true;
        for (const char* file : kInstallFiles)
            present = present && !gdi::FindPicture(folders::Join(program, QLatin1String(file))).isEmpty();
        if (present) return true;
        const QString text =
            QStringLiteral("Critical installation files are missing:") + CrLf +
            QStringLiteral("    - The card and/or button images.") + CrLf + CrLf +
            QStringLiteral("The problem is likely one of the following:") + CrLf +
            QStringLiteral("    - Installation of an update version instead of a base version.") + CrLf +
            QStringLiteral("    - Installation of an update version into a different folder.") + CrLf +
            QStringLiteral("    - Relocation of Farrowdale Games base installation files.") + CrLf + CrLf +
            QStringLiteral("Updates must be applied to the same folder as a current base installation.") + CrLf +
            QStringLiteral("You will need to reinstall accordingly.");
        // The preferences are not read yet: the box takes the colour it was designed with.
        Neighbours().prefs->SetDialogBackColor(FormInstance<Dialog>().Label1[0].BackColor());
        ShowMessage(text, 1, QStringLiteral("OK"), {}, {}, {}, 1,
                    GameTitle + QStringLiteral(" Installation Error - Cannot Proceed"));
        EndProgram();
        EndProcess(1);
    } catch (...) {
        ReportCurrentError(Where("General:CheckInstallOK"));
    }
    return false;
}

void ReadStartPicturesAhead() {
    try {
        const QString program = folders::ProgramFolder();
        QStringList pictures{folders::Join(program, QStringLiteral("intro.png"))};
        for (const char* file : kInstallFiles) pictures << folders::Join(program, QLatin1String(file));
        gdi::ReadPicturesAhead(pictures);
    } catch (...) {
        // Reading ahead only saves time: the start reads what it needs itself.
    }
}

void MainForm_Load() {
    CoreState& s = Core();
    const NeighbourSet& n = Neighbours();
    PrefsNeighbour& prefs = *n.prefs;
    TableNeighbour& table = *n.table;
    MainWindowNeighbour& window = *n.mainWindow;
    GameFlowNeighbour& game = *n.gameFlow;
    SoundNeighbour& sound = *n.sound;
    Form* main = window.MainForm();
    int step = 1;
    try {
        if (s.FormLoadStarted || game.EndOfGamePrompt() || s.ShuttingDown || s.ProgramFinished) return;
        s.FormLoadStarted = true;

        step = 2;
        KillFile(StartupLogPath());
        Logit(QStringLiteral("Build ") + QLatin1String(BuildText()));
        Logit(QStringLiteral("Windows ") + WindowsVersion());

        step = 3;
        Logit(QStringLiteral("Getting System Details"));
        GetSysDetails();
        s.PlayerName = QStringLiteral("Player");
        prefs.SetMinState(0);

        step = 4;
        // The start's settings up to the safe-mode check reach the disk in one replace (a write is
        // a file replaced and flushed): they matter only together, once that check has recorded
        // this run. The end of the process writes what a batch holds (EndProcess).
        std::optional<registry::Batch> startWrites(std::in_place);
        WriteRunState(1);

        step = 5;
        Logit(QStringLiteral("Checking Fonts"));
        table.SetDisplayFrozen(true);
        const QString fontName = table.PreferredMasterFont(table.StatusBarFontName());
        double fontSize = table.StatusBarFontSize();
        prefs.SetMasterFontName(fontName);
        table.SetMasterFontSize(fontSize);
        if (!fontName.isEmpty()) table.SetStatusBarFontName(fontName);
        if (!LegalFontName(fontName) || fontSize < 6) {
            fontSize = table.GetSystemDefaultFontSize();
            table.SetMasterFontSize(fontSize);
            table.SetStatusBarFontSize(fontSize);
        }
        s.DefaultFontName = fontName;
        s.DefaultFontSize = fontSize;

        step = 6;
        SetTrayNID();
        sound.InitMuteCheck();

        step = 7;
        // Whatever stands in the place of the game's folders that is no folder is kept aside and
        // told; a scoreboard folder that cannot be had is told, and the game plays on keeping
        // nothing in it.
        EnsureGameFolder(ScoreboardGameFolder());
        EnsureGameFolder(TurnFolder());
        // A scoreboard or saved game written under an empty name or after the shut-down began.
        for (const char* stray : {".psb", ".psk", "!!!finishing!!!.psb", "!!!finishing!!!.psk"})
            QFile::remove(folders::ResolveCase(folders::Join(s.ScoreboardFolder, QLatin1String(stray))));
        RemoveStaleSaveTemporaries();

        step = 8;
        Logit(QStringLiteral("Main Loaded"));
        n.autoModes->SizeUndoStack(5);
        prefs.SetStandardPointers(true);
        if (!CheckInstallOK()) return;

        step = 9;
        Logit(QStringLiteral("Displaying Intro Splash"));
        window.ShowIntro();
        DoEvents();
        WaitAMoment(250);
        table.MeasureStatusBar();

        step = 10;
        Logit(QStringLiteral("Checking Registry"));
        // A damaged settings file set aside, or settings that cannot be saved: the player is told.
        ShowSettingsNotice();
        if (!window.IntroShowing()) window.ShowIntro();
        prefs.CheckWhichRegSect(kProgram + QLatin1Char('\\') + kProgram);
        if (prefs.LegacySettingsSection()) {
            for (const char* name : {"FirstRun", "LastExitOK", "LastPlayer"}) {
                const QString value = prefs.IniReadString(kProgram, QLatin1String(name), {});
                prefs.IniWriteString(kProgram, QLatin1String(name), value, {});
            }
        }

        step = 11;
        Logit(QStringLiteral("Writing Registry Start Info"));
        prefs.IniWriteString(kProgram, QStringLiteral("VersionNumber"), QLatin1String(kVersionText), {});
        prefs.IniWriteString(kProgram, QStringLiteral("BuildNumber"), QLatin1String(BuildText()), {});
        prefs.IniWriteString(kProgram, QStringLiteral("RunPath"), folders::ProgramFolder() + QLatin1Char('/'), {});
        prefs.IniWriteString({}, QStringLiteral("LastGameRun"), kProgram, {});

        step = 12;
        s.CommandLine = s.ProgramArguments.join(QLatin1Char(' '));

        step = 13;
        Logit(QStringLiteral("Checking Help File"));
        window.CheckCanDoHTMLHelp();
        if (s.CommandLine.toUpper() == QLatin1String("/S")) s.StartAsleep = true;
        if (s.CommandLine.size() > 8 && s.CommandLine.endsWith(kSwitchMark)) {
            s.CommandLine.chop(kSwitchMark.size());
            s.SwitchedIn = true;
        }

        step = 14;
        Logit(QStringLiteral("Setting Game Menu"));
        window.CheckmenuReknock();

        step = 15;
        if (s.SwitchedIn && !s.CommandLine.trimmed().isEmpty()) TakeHandOver();

        step = 16;
        Logit(QStringLiteral("Examining Download Area"));
        window.DownloadAdmin(1);

        step = 17;
        Logit(QStringLiteral("Checking Card Images"));
        table.CheckPlusCards(QStringLiteral("Standard"));
        table.SetStatusBarCounts(6, 5, 4);
        table.SetResizeInProgress(true);
        FormInstance<Dialog>().SetCaption({});
        s.MustWait = true;

        step = 18;
        Logit(QStringLiteral("Defining Help Type"));
        window.SetHelpFile(folders::ProgramFolder() + (window.HtmlHelpAvailable()
                                                            ? QStringLiteral("/rovavuzi.chm::/Introduction.htm")
                                                            : QStringLiteral("/rovavuzi.hlp")));
        table.MouseInhibit(true);

        step = 19;
        Logit(QStringLiteral("Checking AutoResume"));
        int autoResume = prefs.IniReadInteger(kProgram, QStringLiteral("AutoResume"), 99);
        // A stored name is outside input: one that is no player's name counts as none.
        QString lastPlayer = prefs.IniReadString(kProgram, QStringLiteral("LastPlayer"), {});
        if (!lastPlayer.isEmpty() && !ValidPlayerName(lastPlayer)) lastPlayer.clear();
        if (autoResume == 99) autoResume = lastPlayer.isEmpty() ? 0 : -1;
        prefs.SetAutoResume(autoResume != 0);
        prefs.IniWrite(kProgram, QStringLiteral("AutoResume"), autoResume, 99);

        step = 20;
        Logit(QStringLiteral("Setting Initial Colors"));
        prefs.SetDefaultColors();
        prefs.SetOpponentSkill(2);
        prefs.SetAutoMouse(false);
        prefs.SetCardPicture(1);
        game.SetDeckSize(48);
        game.SetPlayerMeldStart(1, -999);

        step = 21;
        Logit(QStringLiteral("Setting Window Dimensions"));
        SetWindowDimensions(main);
        table.SetCardDimensions(72, 71, 96);
        table.SetPlayerStagger(100);
        table.SetStatusPress(0, false);
        game.SetRoundNumber(1);
        SetMousePointer(pointercode::Wait);
        game.SetGameLeader(10);

        step = 22;
        Logit(QStringLiteral("Loading Card Images"));
        window.SetLoadingText(QStringLiteral("Checking installation integrity..."));
        table.SetStartupCardLoad(true);
        const bool loaded = table.LoadCards(72);
        table.SetStartupCardLoad(false);
        if (!loaded) {
            window.UnloadIntro();
            SetMousePointer(pointercode::Normal);
            ShowMessage(QStringLiteral("INSTALLATION ERROR") + NewLine + NewLine + QStringLiteral("Cannot find card images") +
                            NewLine + NewLine + QStringLiteral("Reinstall Zodazoda && Ruvuduz"),
                        1, QStringLiteral("OK"), {}, {}, {}, 1, GameTitle + QStringLiteral(" Installation Error"));
            EndProcess(1);
            return;
        }
        table.CheckCardBounds(table.CardSizeCode(72), table.CardSizeCode(72));

        step = 23;
        Logit(QStringLiteral("Checking Safe Mode Status"));
        // The question and this run's record are the lock holder's alone: a copy without the
        // lock asks nothing and leaves no record another copy would take for an end of its own.
        if (KeepsTheRunRecord() && !prefs.CheckSafeMode()) {
            // The user chose to quit: nothing is written, the question comes again next time.
            startWrites.reset();
            EndProcess(0);
            return;
        }
        startWrites.reset();
        table.SetDisplayFrozen(true);

        step = 24;
        Logit(QStringLiteral("Initializing Player"));
        game.SwitchPlayers(1);
        if (s.ProgramFinished) return;
        window.SetPlayerMenu();
        if (!window.IntroShowing()) window.ShowIntro();

        step = 25;
        Logit(QStringLiteral("Examining Registry..."));
        window.SetLoadingText(QStringLiteral("Reviewing options..."));

        step = 26;
        Logit(QStringLiteral("Seeking Speech Engines"));
        sound.CheckEngines();
        s.CheckSprec = prefs.IniReadLong({}, QStringLiteral("CheckSprec"), 0);
        if (s.CheckSprec > 1) {
            // The probe stalled at an earlier start: it is not tried again.
            sound.SetSpeechRecAvailable(false);
        } else {
            prefs.IniWrite({}, QStringLiteral("CheckSprec"), 2, 99);
            Logit(QStringLiteral("Checking Speech Recognition"));
            sound.CheckSpeechRec();
            prefs.IniWrite({}, QStringLiteral("CheckSprec"), 1, 99);
        }
        // The rest of the start's settings (the preferences read and saved) in one replace too.
        registry::Batch preparing;

        step = 27;
        Logit(QStringLiteral("Reading Preferences"));
        prefs.ReadOptions();

        step = 28;
        Logit(QStringLiteral("Loading Button Images"));
        table.LoadButtons();

        step = 29;
        Logit(QStringLiteral("Setting Mousepointer"));
        if (!prefs.StandardPointers()) {
            s.MouseInhibited = true;
            SetMousePointer(pointercode::Wait);
            s.MouseInhibited = false;
        }

        step = 30;
        Logit(QStringLiteral("Preparing Main Window"));
        table.SetStatusBarVisible(true);
        window.LoadToolBar();
        table.CheckMainEffect(1, -1, -1);
        table.CheckTableEffect(1);
        game.CheckScoremasts();
        game.RedrawScoresheet();
        table.SetTableVisible(true);
        if (Canvas* box = table.Table()) Effect3D(*box, true, false);
        table.SetScoresheetVisible(true);
        game.ShowRules();
        if (!prefs.NoAnimation()) table.ShowDeckBack(999);
        table.SetResizeInProgress(false);
        if (table.PresetHeight() == -1) {
            table.ClearDisplay(1);
            table.SwitchToResMax();
        } else {
            table.SetDisplayFrozen(true);
        }
        table.SetAutoButtonsShown(true);

        step = 31;
        RestoreSavedGame();

        step = 32;
        if (sound.SpeechModeType() > 0) {
            window.SetLoadingText(QStringLiteral("Initializing host speech..."));
            sound.SpeakOut(0, QStringLiteral(" "));
            window.SetLoadingText(QStringLiteral("Initializing opponent speech..."));
            sound.SpeakOut(1, QStringLiteral(" "));
            WaitForSilence();
        }

        step = 33;
        if (main && !main->isVisible()) {
            if (window.IntroShowing()) window.SetLoadingText(QStringLiteral("Completing initialization..."));
            if (!s.SwitchedIn) sound.PlaySoundEffect(prefs.SoundEntry(), false, false);
            table.ClearDisplay(1);
            table.SetResizeInProgress(false);
            WaitForSilence();
            Logit(QStringLiteral("Displaying Main Window"));
            table.SetDisplayFrozen(true);
            window.SetToolbarVisible(false);
            if (main->GetWindowState() == WindowState::Maximized) table.CheckMainEffect(4, -1, -1);
            table.SetAutoButtonsShown(false);
            game.CheckScoremasts();
            table.SetAutoButtonsShown(true);
            PlaceMainWindow(*main);
            // Out of sight to the right until the first wake; MainLeft keeps the place to come back to.
            if (s.StartAsleep) main->SetLeft(screen::Width() * s.TwipsPerPixelX + 1);
        }

        step = 34;
        Greet();

        step = 35;
        table.SetAutoButtonsShown(false);
        game.UpdatePointsGoal();
        if (!game.NoRoundInPlay()) table.DrawButtonDown(14);

        step = 36;
        if (!s.ResumingGame) {
            game.SetNoRoundInPlay(true);
            game.SetPlayPhase(1);
            game.SetPlayStatus(1);
        }

        step = 37;
        window.CheckAdminMenu();
        if (Timer* timer = window.Timer2()) {
            timer->SetInterval(1);
            timer->SetEnabled(true);
        }
        s.StartupComplete = true;
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:Form_Load"), step);
    }
}

}  // namespace rvz
