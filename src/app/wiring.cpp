#include "app/wiring.h"

#include "ui/main_window.h"
#include "automode/core_link.h"
#include "automode/game_link.h"
#include "audio/core_link.h"
#include "audio/neighbours.h"
#include "audio/prefs_link.h"
#include "core/neighbours.h"
#include "display/animation/animation_state.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/prefs_link.h"
#include "display/neighbours.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_geometry.h"
#include "display/table/status_bar_tips.h"
#include "display/table/table_link.h"
#include "game/hint_action.h"
#include "game/selection.h"
#include "game/core_link.h"
#include "game/display_link.h"
#include "game/end_round_window.h"
#include "game/saved_link.h"
#include "game/scoring_link.h"
#include "input/deck_mouse.h"
#include "input/hand_mouse.h"
#include "input/input_link.h"
#include "input/table_mouse.h"
#include "online/core_link.h"
#include "online/lifecycle.h"
#include "online/prefs_link.h"
#include "online/neighbours.h"
#include "platform/speech.h"
#include "game/round_setup.h"
#include "game/shuffle.h"
#include "ui/menus_availability.h"
#include "prefs/core_link.h"
#include "prefs/neighbours.h"
#include "scoring/neighbours.h"
#include "ui/command_items.h"
#include "ui/game_commands.h"
#include "ui/menu_bar.h"
#include "ui/menu_explore.h"
#include "ui/menu_player.h"
#include "ui/menu_preferences.h"
#include "ui/options.h"
#include "ui/options_state.h"
#include "ui/config_link.h"
#include "ui/main_window_link.h"
#include "ui/menu_links.h"
#include "ui/mouse_gate.h"
#include "ui/toolbar.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <fcntl.h>
#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace rvz {

namespace {

// The write end of the pipe through which a signal reaches the event loop: a signal handler may
// only write a byte, the loop does the rest.
int& SignalPipe() {
    static int fd = -1;
    return fd;
}

// How long a close asked for by a signal may take: a desktop that ends its programs at logout or
// shut-down waits a few seconds before it kills them, so the end is cut short before that, whatever
// still waits (the files are replaced whole, so a write cut short leaves the one before).
constexpr auto kSignalCloseLimit = std::chrono::milliseconds(2500);

// Posted by the first end signal: the watch of the limit counts from the signal itself, so a close
// that never gets under way (the event loop held up) is cut short all the same.
sem_t& CloseAsked() {
    static sem_t asked;
    return asked;
}

// Online play's first deal: the game flow's shuffle and new game, and the Game menu.
class GameForOnline final : public OnlineGameNeighbour {
public:
    bool Shuffle() override { return rvz::Shuffle(); }
    void InitiateRedeal(bool replay) override { rvz::InitiateRedeal(replay); }
    void CheckGameMenu() override { rvz::CheckGameMenu(); }
};

// Writes the signal's number into the pipe and wakes the watch of the limit, nothing else (both
// may be done in a signal handler): the event loop does the rest.
void OnEndSignal(int signal) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(SignalPipe(), &byte, 1);
    ::sem_post(&CloseAsked());
    errno = savedErrno;
}

// The end signal as a close: SIGTERM and SIGHUP are how a desktop ends its programs at logout and
// shut-down, and SIGINT (Ctrl+C at the terminal that started the game) is the player's own request
// to end: all three are the system's close, which keeps the game in progress. SIGQUIT (Ctrl+\ at
// the terminal, "quit and dump") is a forced end, which writes the dump.
CloseReason CloseReasonOf(int signal) { return signal == SIGQUIT ? CloseReason::Forced : CloseReason::SessionEnd; }

// Ends the process once the limit has passed after the first end signal, if the orderly end has
// not ended it by then. Later signals only post again: the count is not restarted.
void WatchTheCloseLimit() {
    std::thread([] {
        while (::sem_wait(&CloseAsked()) != 0 && errno == EINTR) {
        }
        std::this_thread::sleep_for(kSignalCloseLimit);
        ::_exit(1);
    }).detach();
}

// What voice commands drive: the same mouse procedures, game routines, menu commands and display
// routines as the mouse and the menus.
class VoiceLink final : public AudioVoiceNeighbour {
public:
    bool TableEnabled() const override { return TableBoxes().Table == nullptr || TableBoxes().Table->Enabled(); }
    bool MouseBusy() const override { return TableLayout().MouseUpActive || AnimState().MouseDownRejected; }
    void ShowPlayer() override { rvz::ShowPlayer(true, 1); }
    void SetStatusUnderline(bool on) override { StatusBar().SetFontUnderline(on); }
    double StatusTextWidth(const QString& text) const override { return StatusBar().TextWidth(text); }
    void PlayerMouseDown(int button, int shift, int x, int y) override { rvz::PlayerMouseDown(button, shift, x, y); }
    void PlayerMouseUp(int button, int shift, int x, int y) override { rvz::PlayerMouseUp(button, shift, x, y); }
    void DeckMouseDown(int button, int shift, int x, int y) override { rvz::DeckMouseDown(button, shift, x, y); }
    void DeckMouseUp(int button, int shift, int x, int y) override { rvz::DeckMouseUp(button, shift, x, y); }
    void TableMouseUp(double x, double y) override { rvz::TableMouseUp(x, y); }
    double TableWidth() const override { return TableBoxes().Table ? TableBoxes().Table->Width() : 0; }
    double TableHeight() const override { return TableBoxes().Table ? TableBoxes().Table->Height() : 0; }
    void ClearMouseDownRejected() override { AnimState().MouseDownRejected = false; }
    void AutoMeld() override { rvz::AutoMeld(); }
    void DoHint(int mode) override { rvz::DoHint(mode); }
    void ClickmenuAssist() override { rvz::ClickmenuAssist(); }
    void clickmenuQuit() override { rvz::clickmenuQuit(); }
    void ClickmenuPlayerUndo(int depth) override { rvz::ClickmenuPlayerUndo(depth); }
    bool UndoActionEnabled() const override { return MenusRegistered() && Menus().menuPlayerUndoAction.Enabled(); }
    bool CanUndo() const override { return TableLayout().CanUndo; }
    void ClickmenuConfigure(int page) override {
        OptionsState& o = Options();
        o.PreferencesPage = page;
        o.PreferencesNode = o.PanelTreeMap[page];
        rvz::ClickmenuConfigure();
    }
    void ClearPlayerHilites() override { rvz::ClearPlayerHilites(); }
    void ButtonHilite(int delay, int zone) override { rvz::ButtonHilite(delay, zone); }
    void RoundScoreCommand(int number) override {
        switch (number) {
            case 1: RoundScoreCommand1(); break;
            case 2: RoundScoreCommand2(); break;
            case 3: RoundScoreCommand3(); break;
            case 4: RoundScoreCommand4(); break;
            default: break;
        }
    }
};

}  // namespace

void InstallNeighbours(MainWindowForm& window) {
    // The speech engine's library readies itself on a thread of its own while the start goes on,
    // so that the load handler's engine probe finds it ready.
    speech::PrepareLibraryInBackground();
    static VoiceLink voiceLink;
    AudioNeighbours().voice = &voiceLink;
    // The table's boxes are the main window's; the table layout places them.
    TableBoxSet& boxes = TableBoxes();
    boxes = {.PlayerArea = &window.PlayerArea,
             .OpponentArea = &window.OpponentArea,
             .DeckBox = &window.DeckBox,
             .Upcard = &window.Upcard,
             .DiscardArea = &window.DiscardArea,
             .Table = &window.Table,
             .picFloatCard = &window.picFloatCard,
             .picfloattemp = &window.picfloattemp,
             .picStatusBar = &window.picStatusBar,
             .picScoresheet = &window.picScoresheet,
             .picRules = &window.picRules,
             .picTip = &window.picTip};
    boxes.picBanner[0] = &window.picBanner[0];
    boxes.picBanner[1] = &window.picBanner[1];

    // The core's and scoring's view of the main window: the window, its timers and its tray menu.
    MainWindowLink& mainWindowLink = TheMainWindowForCore();
    mainWindowLink.mainForm = &window;
    mainWindowLink.timer1 = &window.Timer1;
    mainWindowLink.timer2 = &window.Timer2;
    mainWindowLink.mouseTimer = &window.MouseTimer;
    mainWindowLink.trayMenu = &window.menus.mPopupSys;
    // The delay before a status-bar button's tip.
    TableLayout().TipTimer = &window.Timer1;
    Neighbours() = {&TheAutoModesForCore(), &TheGameFlowForCore(), &TheTableLayoutLink(), &mainWindowLink, &TheAudioForCore(), &TheLinkForCore(),
                    &ThePrefsForCore()};
    // Scoring's view of the game flow and of the main window's menus.
    ScoringNeighbours() = {&TheGameFlowForScoring(), &mainWindowLink};
    // The table placed for the window as it stands, nothing cleared before the backgrounds are
    // loaded and nothing drawn before the start has sized the window; the post-load step lays it
    // out again.
    TableLayout().WindowUnsized = true;
    const bool frozen = TableLayout().DisplayFrozen;
    TableLayout().DisplayFrozen = true;
    AdjustTableLayout();
    TableLayout().DisplayFrozen = frozen;

    // The preference store's view of the game flow, the card display, the table layout (the same
    // object the core sees), the main window, the preferences window, the sound and online play.
    PrefsWindowLink& prefsWindow = ThePrefsWindowLink();
    PrefsNeighbours() = {&ThePlayStateForPrefs(), &TheCardDisplayForPrefs(), &TheTableLayoutLink(), &TheMainWindowForPrefs(), &prefsWindow,
                         &TheAudioForPrefs(), &TheOnlineForPrefs()};
    // The display's view of the preferences window.
    DisplayNeighbours().prefsDialog = &prefsWindow;

    // The card display's moves of the player's cards reach the game flow's meld drop, the end of
    // the round, the rules' meld search and the undo snapshots, and its set-up of a deal and review
    // of the tricks the play status and the end-of-round window; the mouse procedures select,
    // play and take through the game flow's routines.
    UseDisplayNeighbours();
    // The saved games reach the score sheet, the game flow and the computer player; the game flow,
    // the automatic modes and the saved games reach the main window's menu items and the Game and
    // Player menus' commands.
    UseSavedNeighbours();
    UseMainWindowMenus();
    // The table's layout asks the toolbar for the room it takes.
    RegisterToolbar(&window.Toolbar);
    UseToolbar();
    // The game flow and the status bar reach the automatic modes.
    UseAutoModes();
    // The hint's "Do It" and AutoMeld reach the mouse procedures.
    UseInput();

    // Online play: the waiting host's chat button starts the link's host timer.
    DisplayNeighbours().online = &TheLinkForDisplay();

    // Online play's first deal reaches the game flow and the Game menu.
    static GameForOnline gameForOnline;
    OnlineNeighbours().game = &gameForOnline;
}

void WatchEndRequests(std::function<void(CloseReason)> close) {
    int fds[2];
    if (::sem_init(&CloseAsked(), 0, 0) == 0 && ::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        SignalPipe() = fds[1];
        WatchTheCloseLimit();
        auto* notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read, qApp);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [close, fd = fds[0]] {
            static bool ending = false;
            char bytes[16];
            ssize_t got = 0;
            while ((got = ::read(fd, bytes, sizeof bytes)) > 0) {
                // The first signal's close runs; every further end signal while it saves (a desktop
                // repeats its SIGTERM, or sends SIGHUP after it) changes nothing. The signals stay
                // caught: only the limit ends a close that hangs.
                if (ending) continue;
                ending = true;
                close(CloseReasonOf(static_cast<unsigned char>(bytes[0])));
            }
        });
        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        // A handler is not interrupted by another end signal: one that came in between its start
        // and its write would be written first and taken as the first.
        sigemptyset(&action.sa_mask);
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&action.sa_mask, signal);
        action.sa_flags = SA_RESTART;
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) ::sigaction(signal, &action, nullptr);
    }
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                     [close](QSessionManager&) { close(CloseReason::SessionEnd); });
}

}  // namespace rvz
