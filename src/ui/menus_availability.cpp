/*
 * Switches menu items and toolbar buttons on and off to match the state of the game, the online
 * link and the player's settings. The broad passes (EnableMenus, OnlineMenusEnable,
 * StartMenusEnabled) set whole groups and then call a narrower check, CheckOnlineMenu,
 * CheckOnlineButtons or CheckStartToolButtons, which corrects the result; the narrow check has to
 * come last or its restrictions are lost. Buttons are recognised by their key or tool tip, and a
 * button can belong to several groups, so a later rule may overwrite an earlier one. While a start
 * click is awaited, the start buttons are turned off at the end of a pass.
 */
#include "ui/menus_availability.h"

#include "audio/state.h"
#include "core/error.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "display/cards/table_cards.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/state.h"
#include "platform/toolbar.h"
#include "prefs/state.h"
#include "scoring/scoreboard_file.h"
#include "ui/menu_bar.h"
#include "ui/toolbar.h"

#include <initializer_list>

namespace rvz {

namespace {

// The keys must match the toolbar's exactly, case and blanks included; a renamed button drops out
// of the group without an error.
bool IsStartButton(const QString& key) {
    return key == QLatin1String("New Game") || key == QLatin1String("Restart Game") || key == QLatin1String("Restart Round") ||
           key == QLatin1String("ChangePlayer") || key == QLatin1String("OppSkill");
}

bool IsOnlineEntryButton(const QString& key) {
    return key == QLatin1String("Online Host") || key == QLatin1String("Online Guest") || key == QLatin1String("Online Forum");
}

// The linked games' switches and "ChangePlayer" ("Switch Players").
bool IsSwitchButton(const ToolbarButton& b) { return b.ToolTipText().startsWith(QLatin1String("Switch ")); }

// "ChangeName" and every preferences button ("Preferences" too).
bool IsPlayerOrPrefsButton(const QString& key) {
    // "Preferences" qualifies because its first four letters are "Pref". For a shorter key,
    // left(4) returns the whole key, so no length test is needed.
    return key == QLatin1String("ChangeName") || key.left(4) == QLatin1String("Pref");
}

void SetEnabled(std::initializer_list<Menu*> items, bool enable) {
    for (Menu* item : items) item->SetEnabled(enable);
}

// The nine menus of the bar.
void SetBarMenusEnabled(bool enable) {
    for (Menu* menu : Menus().BarMenus) menu->SetEnabled(enable);
}

// Every entry on the toolbar, first to last.
template <class F>
void ForEachButton(F f) {
    Toolbar* bar = MainToolbar();
    // Without a toolbar the pass does nothing, so callers need no test of their own.
    if (!bar) return;
    // Buttons count from 1, so the last one is at Count() itself.
    for (int i = 1; i <= bar->Count(); ++i) f(bar->Buttons(i));
}

bool ToolbarOff() { return Core().AccessClosed || !Prefs().EnableToolbar; }

}  // namespace

void StartMenusEnabled(bool enable) {
    try {
        // In an online game the link decides what is available, through OnlineMenusEnable, so this
        // start rule leaves everything as it is.
        if (LinkState().OnlineGame) return;
        MainMenus& m = Menus();
        // Outside the cut they stay usable while the start button waits.
        SetEnabled({&m.menuAutoPlay, &m.menuPlayerChange, &m.menuPopChangePlayers}, enable || Game().CuttingForDeal == 0);
        SetEnabled({&m.menuReturnTurn, &m.menuRestartRound, &m.menuDeal, &m.menuRestartgame, &m.menuReplicate, &m.menuAssist, &m.menuHint,
                    &m.menuswitch, &m.menuShowDistribution, &m.menuRecall, &m.menudeduce, &m.menurecded, &m.menuClearScoreboard,
                    &m.menuSaveScoreboard, &m.menuautostep, &m.menudoctorhand, &m.menuPopChangeSkill, &m.menupophint, &m.menupopexplain,
                    &m.menuShowMeldTypes, &m.menuShowOppMeldTypes, &m.menuAnalyzePlayer},
                   enable);
        // Enabling cannot simply turn the online items on, since which of them apply depends on
        // the link; CheckOnlineMenu works that out. Disabling needs no such distinction.
        if (enable)
            CheckOnlineMenu();
        else
            SetEnabled({&m.menuonlinechat, &m.menuOnlineSeek, &m.menuonlinedirecthost, &m.menuonlinedirectguest, &m.menuonlinedisconnect,
                        &m.menuonlinestatus, &m.menuAutopilot, &m.menuOnlinePrefs, &m.menuolprefpanel},
                       false);
        CheckStartToolButtons(enable);
    } catch (...) {
        ReportCurrentError(Where("Menus:StartMenusEnabled", enable));
    }
}

void CheckGameMenu() {
    try {
        MainMenus& m = Menus();
        const bool deal = Prefs().TournamentSequenceCode <= 0;
        // A game finished while an automatic mode played the player's hand (AutoStep kept "As
        // Is") is stored without its pack and seed: it cannot be dealt again, and is not offered.
        const bool replicate = Game().GameNumber > 1 && GetPreviousPack() != 0;
        m.menuDeal.SetVisible(deal);
        m.menuReplicate.SetVisible(replicate);
        // The separator shows when at least one of the two items does. In the first game of a
        // tournament both are hidden, and the separator goes with them.
        m.menuGameSep1.SetVisible(deal || replicate);
    } catch (...) {
        ReportCurrentError(Where("Menus:CheckGameMenu"));
    }
}

void CheckOnlineMenu() {
    try {
        Neighbours().sound->ResetSpeechActions();
        CoreState& c = Core();
        // The same rule as MenuBarBlocked. It is computed here as well because this function also
        // runs outside a menu opening, from StartMenusEnabled.
        c.MenuCommandsBlocked = c.InDoEvents || c.MustWait || AutoState().AutoActive;
        // During the cut the items keep the state they had, but the flag above has already been
        // brought up to date.
        if (Game().CuttingForDeal != 0) return;
        MainMenus& m = Menus();
        const bool online = LinkState().OnlineGame;
        // All nine are turned on first and the steps below mostly take some away again, so nothing
        // is left over from an earlier state. This has to stay the first step.
        SetEnabled({&m.menuonlinechat, &m.menuOnlineSeek, &m.menuonlinedirecthost, &m.menuonlinedirectguest, &m.menuonlinedisconnect,
                    &m.menuonlinestatus, &m.menuAutopilot, &m.menuOnlinePrefs, &m.menuolprefpanel},
                   true);
        m.menuOnlinePrefs.SetEnabled(!online);
        if (online && (LinkState().MoveTransmitting || LinkState().MoveReceiving)) m.menuAutopilot.SetEnabled(false);
        if (online) {
            // AutoPilot not running and the peer to move.
            if (m.menuAutopilot.Caption() == QLatin1String("&AutoPilot") && Game().PlayStatus == kStatusOpponentMoves)
                m.menuAutopilot.SetEnabled(false);
        } else {
            SetEnabled({&m.menuAutopilot, &m.menuonlinechat, &m.menuonlinedisconnect}, false);
        }
        // Traced for a waiting host with no game yet: AutoPilot, chat and disconnect went off
        // above; now seek and both direct connections go off and disconnect comes back on.
        // Disconnect, status and the two preference items remain.
        if (LinkState().WaitingAsHost || online) {
            if (LinkState().WaitingAsHost)
                m.menuonlinechat.SetEnabled(false);
            else
                SetEnabled({&m.menuOnlinePrefs, &m.menuolprefpanel}, false);
            SetEnabled({&m.menuonlinedirecthost, &m.menuonlinedirectguest, &m.menuOnlineSeek}, false);
            // Must follow the step that turns disconnect off outside a game, or a waiting host
            // could not give up waiting.
            m.menuonlinedisconnect.SetEnabled(true);
        }
    } catch (...) {
        ReportCurrentError(Where("Menus:CheckOnlineMenu"));
    }
}

void DisableMenus() {
    try {
        // Turns off the menus of the bar but not their items, whose own states are kept for when
        // the bar is enabled again.
        SetBarMenusEnabled(false);
        ForEachButton([](ToolbarButton& b) { b.SetEnabled(false); });
    } catch (...) {
        ReportCurrentError(Where("Menus:DisableMenus"));
    }
}

void EnableHelpMenu() {
    try {
        MainMenus& m = Menus();
        // Touches Help alone, so it can follow DisableMenus and leave the rest of the bar off.
        m.menuHelp.SetEnabled(true);
        // While the tutorial plays, what only shows the game is open too, as its help says: the
        // View menu, whose commands that change anything ring the bell meanwhile.
        if (AutoState().TutorialMode) m.menuView.SetEnabled(true);
    } catch (...) {
        ReportCurrentError(Where("Menus:EnableHelpMenu"));
    }
}

void EnableMenus() {
    try {
        if (Core().AccessClosed) return;
        // In an online game or while DoctorHandActive is set, the bar's menus keep their present
        // state; only the buttons are handled below.
        if (!LinkState().OnlineGame && !TableCards().DoctorHandActive) SetBarMenusEnabled(true);
        // Turns on even buttons that the link forbids, so CheckOnlineButtons has to run afterwards
        // to take those back.
        ForEachButton([](ToolbarButton& b) { b.SetEnabled(true); });
        CheckOnlineButtons();
    } catch (...) {
        ReportCurrentError(Where("Menus:EnableMenus"));
    }
}

void OnlineMenusEnable(bool enable) {
    try {
        // Nothing is changed once the player's name has been replaced by the finishing sentinel.
        if (Core().PlayerName == FinishingSentinel || Core().AccessClosed) return;
        MainMenus& m = Menus();
        // The linked games' hand-over items are left out of this game, so none is set here.
        SetEnabled({&m.menuReturnTurn, &m.menuRestartRound, &m.menuRestartgame, &m.menuDeal, &m.menuReplicate, &m.menuPlayer,
                    &m.menututorial, &m.menuadmin, &m.menuPopChangePlayers, &m.menuPopChangeSkill, &m.menuPopPreferences,
                    &m.menuexplore, &m.menuSaveScoreboard, &m.menuEdit, &m.menuautostep, &m.menuAutoPlay},
                   enable);
        // Read once, so that the whole pass and the correction after it go by the same answer.
        const bool awaitingStart = TableLayout().AwaitingStartClick;
        ForEachButton([enable, awaitingStart](ToolbarButton& b) {
            if (IsSwitchButton(b)) b.SetEnabled(enable);
            if (!awaitingStart && IsStartButton(b.Key())) b.SetEnabled(enable);
            if (IsPlayerOrPrefsButton(b.Key())) b.SetEnabled(enable);
        });
        // While the start button waits the start buttons stay off, whichever rule touched them.
        if (awaitingStart) CheckStartToolButtons(false);
        // Runs last, so the link has the final word. With `enable` true while waiting as host, the
        // switch, start and preferences buttons were just turned on and go off again here.
        CheckOnlineButtons();
    } catch (...) {
        ReportCurrentError(Where("Menus:OnlineMenusEnable", enable));
    }
}

void CheckStartToolButtons(bool enable) {
    try {
        if (ToolbarOff()) return;
        ForEachButton([enable](ToolbarButton& b) {
            if (IsStartButton(b.Key())) b.SetEnabled(enable);
        });
    } catch (...) {
        ReportCurrentError(Where("Toolbar:CheckStartToolButtons", enable));
    }
}

void CheckOnlineButtons() {
    try {
        if (ToolbarOff()) return;
        // False both in an online game and while waiting as host. For a waiting host "Online Host"
        // goes off, "OLDisc" comes on, and "OLAlign" stays on because it looks at the game alone.
        const bool allowed = !(LinkState().OnlineGame || LinkState().WaitingAsHost);
        const bool awaitingStart = TableLayout().AwaitingStartClick;
        ForEachButton([allowed, awaitingStart](ToolbarButton& b) {
            const QString& key = b.Key();
            if (IsOnlineEntryButton(key))
                b.SetEnabled(allowed);
            else if (key == QLatin1String("OLAlign"))
                b.SetEnabled(!LinkState().OnlineGame);
            else if (key == QLatin1String("OLDisc"))
                b.SetEnabled(!allowed);
            else if (IsSwitchButton(b))
                b.SetEnabled(allowed);
            else if (key == QLatin1String("Toolbar") || key == QLatin1String("EnableToolbar") || key == QLatin1String("Update") ||
                     key == QLatin1String("Website"))
                b.SetEnabled(allowed);
            // Tested apart from the chain above because a button can match both: one with a
            // "Switch " tool tip may also have a start key.
            if (!awaitingStart && IsStartButton(key)) b.SetEnabled(allowed);
            if (IsPlayerOrPrefsButton(key)) b.SetEnabled(allowed);
        });
        // Needed although the start rule was skipped: "ChangePlayer" has the tool tip "Switch
        // Players", so the switch rule above may have turned it on.
        if (awaitingStart) CheckStartToolButtons(false);
    } catch (...) {
        ReportCurrentError(Where("Toolbar:CheckOnlineButtons"));
    }
}

void CheckSoundButts() {
    try {
        if (Core().AccessClosed) return;
        Toolbar* bar = MainToolbar();
        if (!bar) return;
        SoundNeighbour& sound = *Neighbours().sound;
        int shown = 0;
        int soundIndex = 0;
        // The scan stops at "Sound", so the music, microphone and speech buttons must stand before
        // it on the toolbar to be handled.
        for (int i = 1; i <= bar->Count() && soundIndex == 0; ++i) {
            ToolbarButton& b = bar->Buttons(i);
            b.SetDescription(b.ToolTipText());
            const QString& key = b.Key();
            bool visible = false;
            if (key == QLatin1String("Music"))
                visible = sound.MusicOn();
            else if (key == QLatin1String("Microphone"))
                visible = Prefs().SpeechRecBeta && Audio().SpeechRecAvailable;
            else if (key == QLatin1String("Speech"))
                visible = sound.SpeechModeType() > 0;
            else if (key == QLatin1String("Sound")) {
                visible = Prefs().SoundEnabled;
                // Remembers where "Sound" is and ends the loop at the same time.
                soundIndex = i;
            } else
                continue;
            b.SetVisible(visible);
            // Counts only the sound buttons; other buttons have left through `continue` with their
            // visibility untouched.
            if (visible) ++shown;
        }
        // The entry after "Sound": a separator goes with the sound buttons. Without "Sound", or
        // with "Sound" last, there is none.
        if (soundIndex == 0 || soundIndex == bar->Count()) return;
        ToolbarButton& next = bar->Buttons(soundIndex + 1);
        // Hidden only if it is a separator and no sound button is visible. With music on and the
        // rest off, `shown` is 1 and the separator stays; an ordinary button there is made visible
        // either way.
        next.SetVisible(!(next.Style() == toolbar::kSeparator && shown == 0));
    } catch (...) {
        ReportCurrentError(Where("Toolbar:CheckSoundButts"));
    }
}

void CheckMuteButtons() {
    try {
        if (Core().AccessClosed) return;
        // Asked once before the pass, so a failure here leaves the buttons unchanged.
        const bool musicPaused = Neighbours().sound->MusicIsPaused();
        ForEachButton([musicPaused](ToolbarButton& b) {
            b.SetDescription(b.ToolTipText());
            const QString& key = b.Key();
            // The value is 1 while the sound in question is silenced or paused and 0 while it is
            // on.
            if (key == QLatin1String("Music"))
                b.SetValue(musicPaused ? 1 : 0);
            else if (key == QLatin1String("Microphone"))
                b.SetValue(Audio().MicrophoneOff ? 1 : 0);
            else if (key == QLatin1String("Speech"))
                b.SetValue(Audio().SpeechMuted ? 1 : 0);
            else if (key == QLatin1String("Sound"))
                b.SetValue(Audio().SoundMuted ? 1 : 0);
        });
    } catch (...) {
        // A failure ends the pass quietly, the online rules with it.
        return;
    }
    // Stands outside the try because it catches and reports its own errors. It is reached after a
    // complete pass, even without a toolbar, but not when AccessClosed ended the function early.
    CheckOnlineButtons();
}

}  // namespace rvz
