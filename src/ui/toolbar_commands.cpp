/*
 * Turns toolbar events into commands. Toolbar_ButtonClick passes the button's key to ClickToolbar,
 * which first applies the busy test and then walks one chain of key comparisons, with the
 * preference keys looked up in a table part of the way down. The mouse handlers do not use keys:
 * they open the customise dialog or call CheckMuteButtons, which the sound branches also call
 * after a switch. Exceptions are caught in each handler and go to ReportCurrentError with the
 * handler's arguments.
 */
#include "ui/toolbar_commands.h"

#include "audio/listen.h"
#include "audio/state.h"
#include "core/error.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "display/table/boxes.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/state.h"
#include "online/online_commands.h"
#include "platform/picturebox.h"
#include "platform/toolbar.h"
#include "saved/restart_form.h"
#include "saved/state.h"
#include "ui/game_commands.h"
#include "ui/help_documents.h"
#include "ui/intro.h"
#include "ui/menu_bar.h"
#include "ui/menu_player.h"
#include "ui/menu_view.h"
#include "ui/menu_preferences.h"
#include "ui/menus_availability.h"
#include "ui/tip_day.h"
#include "ui/toolbar.h"

#include <map>

namespace rvz {

namespace {

// The keys that act during an online game while the program is busy.
bool ActsWhileBusyOnline(const QString& key) {
    // Built on the first call and kept. The match is exact, letter case included, so a key spelled
    // differently here than on its button is dropped while the program is busy.
    static const QStringList keys = {QStringLiteral("OLDisc"), QStringLiteral("OLStat"), QStringLiteral("Exit"), QStringLiteral("Help"),
                                     QStringLiteral("Music"),  QStringLiteral("Speech"), QStringLiteral("Sound")};
    return keys.contains(key);
}

// The toolbar's own rule for "Restart Round": nothing while the start button waits; in round 1
// the Game menu's replay with its question; later the Restart window on its rounds.
void ToolbarRestartRound() {
    // Tested before the round number, so a round 1 that still waits for its start click does not
    // reach the replay question.
    if (TableLayout().AwaitingStartClick) return;
    if (Game().RoundNumber == 1) {
        ClickmenuRestartRound(false);
        return;
    }
    ShowRestart(kRestartRound);
}

// True only when the picture exists and is visible; a null picFloatCard counts as no card. The
// double click and the right release both ask this before they open the customise dialog.
bool FloatCardShown() {
    const PictureBox* floatCard = TableBoxes().picFloatCard;
    return floatCard && floatCard->Visible();
}

}  // namespace

// Looks the key up in a fixed table built on the first call. The numbers go straight to
// OpenPreferencesPage, so they must follow its page numbering; they are not a plain count, as
// "PrefMouse" gives 17 and "PrefMike" 19.
int ToolbarPreferencesPage(const QString& key) {
    static const std::map<QString, int> pages = {
        {QStringLiteral("PrefScreen"), 0},  {QStringLiteral("PrefColor"), 1},     {QStringLiteral("PrefCards"), 2},
        {QStringLiteral("PrefCardBack"), 3}, {QStringLiteral("PrefDealing"), 4},  {QStringLiteral("PrefAnimation"), 5},
        {QStringLiteral("PrefSound"), 6},   {QStringLiteral("PrefMusic"), 7},     {QStringLiteral("PrefSpeech"), 8},
        {QStringLiteral("PrefOper"), 9},    {QStringLiteral("PrefMess"), 10},     {QStringLiteral("PrefPlayer"), 11},
        {QStringLiteral("PrefOpp"), 12},    {QStringLiteral("PrefRules"), 13},    {QStringLiteral("PrefScores"), 14},
        {QStringLiteral("PrefOnline"), 15}, {QStringLiteral("PrefQuick"), 16},    {QStringLiteral("PrefMouse"), 17},
        {QStringLiteral("PrefMike"), 19}};
    // A lookup with find leaves the table unchanged for an unknown key, which then answers -1.
    // Zero cannot serve as that answer because it is the page of "PrefScreen".
    const auto it = pages.find(key);
    return it == pages.end() ? -1 : it->second;
}

void ClickToolbar(const QString& key) {
    try {
        const CoreState& c = Core();
        // One of the three conditions is enough. With MustWait set in an online game "Music"
        // passes the next test and "New Game" returns; outside an online game both return.
        const bool busy = c.InDoEvents || c.MustWait || AutoState().AutoActive;
        if (busy && !(LinkState().OnlineGame && ActsWhileBusyOnline(key))) return;

        if (key == QLatin1String("New Game")) {
            ClickmenuDeal();
        } else if (key == QLatin1String("Restart Game")) {
            ClickmenuRestartGame();
        } else if (key == QLatin1String("Restart Round")) {
            ToolbarRestartRound();
        } else if (key == QLatin1String("Online Host")) {
            ClickOnlineDirectConnect();
        } else if (key == QLatin1String("Online Guest")) {
            ClickOnlineDirectGuest();
        } else if (key == QLatin1String("Online Forum")) {
            ClickOnlineFind();
        } else if (key == QLatin1String("OLStat")) {
            ClickOnlineStatus();
        } else if (key == QLatin1String("OLAlign")) {
            ClickOnlinePrefs();
        } else if (key == QLatin1String("OLDisc")) {
            ClickOnlineDisconnect();
        } else if (key == QLatin1String("Microphone")) {
            // The microphone goes through a setter, while speech and sound below flip their field
            // directly. In all these cases CheckMuteButtons comes after the change, since called
            // earlier it would work from the old state.
            SetMicrophoneOff(!Audio().MicrophoneOff);
            CheckMuteButtons();
        } else if (key == QLatin1String("Music")) {
            // The sound side is asked whether the music is paused, so no second flag is kept here
            // that could disagree with it.
            SoundNeighbour& music = *Neighbours().sound;
            if (music.MusicIsPaused())
                music.ResumeMusic();
            else
                music.PauseMusic();
            CheckMuteButtons();
        } else if (key == QLatin1String("Speech")) {
            Audio().SpeechMuted = !Audio().SpeechMuted;
            CheckMuteButtons();
        } else if (key == QLatin1String("Sound")) {
            // Shown pressed at once, as its three neighbours are: a look left to the pointer's next
            // move showed the sound playing while it was muted.
            Audio().SoundMuted = !Audio().SoundMuted;
            CheckMuteButtons();
        } else if (key == QLatin1String("ChangePlayer")) {
            ClickmenuPlayerChange();
        } else if (key == QLatin1String("ChangeName")) {
            clickmenuchangename();
        } else if (key == QLatin1String("OppSkill")) {
            clickmenuChangeSkill();
        } else if (key == QLatin1String("Preferences")) {
            // The page last set or last viewed.
            ClickmenuConfigure();
        } else if (const int page = ToolbarPreferencesPage(key); page >= 0) {
            // Reached for page 0 as well, since the condition tests for zero or more. A new
            // "Pref..." key needs only a row in the table, not a branch of its own.
            OpenPreferencesPage(page);
        } else if (key == QLatin1String("Update")) {
            Neighbours().mainWindow->ClickMenuUpdate();
        } else if (key == QLatin1String("Website")) {
            ClickmenuHomePage();
        } else if (key == QLatin1String("Tip")) {
            clickmenuShowTips();
        } else if (key == QLatin1String("Help")) {
            clickmenuHelpContents();
        } else if (key == QLatin1String("About")) {
            ShowAboutBox();
        } else if (key == QLatin1String("Toolbar")) {
            CustomizeToolbar();
        } else if (key == QLatin1String("EnableToolbar")) {
            // With this caption the View menu's command hides the toolbar.
            Menus().menuenabletoolbar.SetCaption(QStringLiteral("Hide &Toolbar"));
            // Has to come after the caption change, because the command goes by the caption the
            // item has when it runs.
            clickmenuEnableToolbar();
        } else if (key == QLatin1String("Exit")) {
            clickmenuQuit();
        }
    } catch (...) {
        ReportCurrentError(Where("Toolbar:ClickToolbar", key));
    }
}

void Toolbar_ButtonClick(ToolbarButton& button) {
    // Copied before the try block so that the catch below can still name the key, whatever the
    // command did to the bar in the meantime.
    const QString key = button.Key();
    try {
        ClickToolbar(key);
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:Toolbar_ButtonClick", key));
    }
}

void Toolbar_DblClick() {
    try {
        // During a card's flight the double click is dropped, not postponed.
        if (!FloatCardShown()) CustomizeToolbar();
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:Toolbar_DblClick"));
    }
}

void Toolbar_MouseMove(int button, int shift, double x, double y) {
    try {
        // The arguments play no part in the renewal; they serve the error report only.
        CheckMuteButtons();
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:Toolbar_MouseMove", button, shift, x, y));
    }
}

void Toolbar_MouseUp(int button, int shift, double x, double y) {
    try {
        // Runs for every button and before the early returns, so a right release resets the speech
        // actions too.
        Neighbours().sound->ResetSpeechActions();
        // The right button ends here whether or not the dialog opened, so its release does not
        // reach the bounds test below.
        if (button == 2) {
            if (!FloatCardShown()) CustomizeToolbar();
            return;
        }
        // The bar can be null, and its size is needed for the test below. Points on the edge count
        // as inside: with a width of 600, x = 600 renews nothing here and x = 601 does.
        const Toolbar* bar = MainToolbar();
        if (!bar) return;
        // Released away from the bar: no click came, but the sound buttons' look is renewed.
        if (x < 0 || x > bar->Width() || y < 0 || y > bar->Height()) CheckMuteButtons();
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:Toolbar_MouseUp", button, shift, x, y));
    }
}

}  // namespace rvz
