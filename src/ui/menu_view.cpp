/*
 * Carries out the View menu's commands and prepares its items when the menu opens. A typical
 * command first asks MenuCommandRefused, then builds a text or opens a window, and hands any
 * exception to ReportCurrentError under its own name. What a message box speaks travels through
 * Core().MessageVoice and Core().SpeechText, which must be set before ShowMessage is called. The
 * toolbar item keeps its state in its caption: ClickmenuView writes it at the opening and
 * clickmenuEnableToolbar reads it to decide between hiding and showing.
 */
#include "ui/menu_view.h"

#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/rule_messages.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/animation/gesture.h"
#include "display/table/table_link.h"
#include "game/rules_panels.h"
#include "model/auto_state.h"
#include "model/meld_names.h"
#include "model/score_records.h"
#include "model/state.h"
#include "platform/basic.h"
#include "prefs/state.h"
#include "scoring/league_table.h"
#include "scoring/players.h"
#include "scoring/round_details.h"
#include "scoring/scoreboard_file.h"
#include "scoring/scoreboard_window.h"
#include "ui/command_items.h"
#include "ui/menu_bar.h"
#include "ui/toolbar.h"
#include "platform/toolbar.h"

namespace rvz {

namespace {

// The highest slot read from a meld table. Slots count from 1, so index 0 is not looked at.
constexpr int kMeldSlots = 20;
// The music box's buttons.
constexpr int kSkip = 1;
// One button with two captions; which of them was shown has to be passed along with the answer.
constexpr int kPauseOrResume = 2;
// ClearDisplay's kinds: the whole table with the status bar; the table before a new layout.
constexpr int kClearAll = 1;
constexpr int kClearForLayout = 4;

// Compared with the item's caption to tell which way to switch, so the caption must be set from
// these constants and not from a separate literal.
const QString kHideToolbar = QStringLiteral("Hide &Toolbar");
const QString kShowToolbar = QStringLiteral("Show &Toolbar");

// One line per meld group, left to right, each indented by nine blanks; the list ends at the
// first empty slot.
QString MeldTypesText(const MeldGroupTable& starts, const MeldGroupTable& types, const QString& heading) {
    // Slot 1 empty means no group at all, since the groups fill the slots from 1 without a gap as
    // far as this list is concerned.
    if (starts[1] == kNoGroup) return QStringLiteral("No melds visible");
    QString text = heading;
    // The bound is tested before the slot is read, so a full table stops after slot 20. With
    // groups in slots 1 and 2 and slot 3 empty, the result is the heading and two lines.
    for (int i = 1; i <= kMeldSlots && starts[i] != kNoGroup; ++i) text += NewLine + QString(9, QLatin1Char(' ')) + DescribeMeld(types[i]);
    return text;
}

void ShowMeldTypes(const QString& text, int voice, const QString& spoken, const QString& title) {
    CoreState& c = Core();
    // Voice and spoken words are left in the shared state for the box that follows, so they are
    // set immediately before it.
    c.MessageVoice = voice;
    c.SpeechText = spoken;
    ShowMessage(text, 1, QStringLiteral("OK"), {}, {}, {}, 1, title);
}

// The scoreboard window in the busy bracket, which ends on every way out. It only shows the
// scores: no move is under way while it is up.
void ShowScoreboardBusy(int mode) {
    int none = 0;
    ErrorMessage(none);
    const ShowingOnly showing;
    // Set after the guard object is made and cleared on both paths below. A throw has to clear it
    // before going on to the caller, or the program would stay busy and refuse commands from then
    // on.
    Core().MustWait = true;
    try {
        SetMousePointer(pointercode::Wait);
        ShowScoreboard(mode);
    } catch (...) {
        ClearMustWait();
        // Passed on because the calling command reports it under its own location.
        throw;
    }
    ClearMustWait();
}

// The offer to save the scoreboard while a finished game of the session is not in the file;
// "Cancel" goes on as "No" does.
void OfferScoreboardSave(const QString& report) {
    const ScoreState& s = Scores();
    // The current game is not finished, so GameNumber - 1 games are. In game 4 with 3 saved there
    // is no offer; with 2 saved the box comes up. In game 1 with none saved nothing is asked.
    if (s.SavedGameCount == Game().GameNumber - 1) return;
    CoreState& c = Core();
    c.MessageVoice = 0;
    c.SpeechText = QStringLiteral("Save scoreboard?");
    const int answer = ShowMessage(QStringLiteral("Save updated scoreboard for ") + c.PlayerName + QStringLiteral(" first?"), 2,
                                   QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel"), {}, 1,
                                   GameTitle + QLatin1Char(' ') + report);
    // Only "Yes" saves. The function returns nothing, so the report opens whatever the answer.
    if (answer == 1) SaveScoreboard(kPlayerScoreboard);
}

QString PlayMethodName(int method) {
    // A method outside 0 to 3 gives an empty name, and the status box then shows "Mode:" with
    // nothing after it.
    switch (method) {
        case 0: return QStringLiteral("Single Play");
        case 1: return QStringLiteral("Repeat Play");
        case 2: return QStringLiteral("Cycle Play");
        case 3: return QStringLiteral("Random Play");
        default: return {};
    }
}

bool ToolbarShown() { return MainToolbar() && MainToolbar()->Visible(); }

// Random Play is method 3 and passes 3; Single, Repeat and Cycle Play (0 to 2) pass 2.
void SkipTrack(SoundNeighbour& sound) { sound.SwitchMusic(sound.MusicPlayMethod() >= 3 ? 3 : 2); }

}  // namespace

void ClickmenuView() {
    try {
        OpenMenuGuarded();
        if (!MenusRegistered()) return;
        MainMenus& m = Menus();
        const GameState& g = Game();
        m.menuRulesBonuses.SetEnabled((RulesActive() || ScoresActive()) && !Prefs().NoRulesPanel);
        // During the cut the item is left as it was, neither enabled nor disabled.
        if (g.CuttingForDeal == 0) m.menuReviewTricks.SetEnabled(g.PlayedCount >= 2);
        // The caption follows what is on the screen now, so it names the opposite action. A
        // missing toolbar counts as hidden.
        if (Prefs().EnableToolbar) m.menuenabletoolbar.SetCaption(ToolbarShown() ? kHideToolbar : kShowToolbar);
        // The toolbar shown or hidden lays the table out anew: not while a mode plays on it.
        m.menuenabletoolbar.SetEnabled(!AutoState().AutoActive);
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuView"));
    }
}

QString PlayerMeldTypesText() {
    const GameState& g = Game();
    return MeldTypesText(g.PlayerMeldStart, g.PlayerMeldType, QStringLiteral("Visible melds from left to right:"));
}

QString OpponentMeldTypesText() {
    const GameState& g = Game();
    return MeldTypesText(g.OpponentMeldStart, g.OpponentMeldType, QStringLiteral("From left to right:"));
}

void ClickmenuShowMeldTypes() {
    try {
        if (MenuCommandRefused()) return;
        // The same test as in MeldTypesText, so that the spoken words agree with the text in the
        // box.
        const bool none = Game().PlayerMeldStart[1] == kNoGroup;
        ShowMeldTypes(PlayerMeldTypesText(), 0, none ? QStringLiteral("No melds visible") : QStringLiteral("These are your melds"),
                      QStringLiteral("Player's Meld Types"));
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuShowMeldTypes"));
    }
}

void ClickmenuShowOppMeldTypes() {
    try {
        if (MenuCommandRefused()) return;
        const bool none = Game().OpponentMeldStart[1] == kNoGroup;
        // Voice 1 speaks the opponent's own "my melds"; the neutral "No melds visible" keeps voice
        // 0, as in the player's box.
        ShowMeldTypes(OpponentMeldTypesText(), none ? 0 : 1, none ? QStringLiteral("No melds visible") : QStringLiteral("These are my melds"),
                      QStringLiteral("Opponent's Meld Types"));
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuShowOppMeldTypes"));
    }
}

void ClickmenuScoreRounds() {
    try {
        if (MenuCommandRefused()) return;
        ShowScoreboardBusy(kListRounds);
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuScoreRounds"));
    }
}

void ClickmenuScoreboard() {
    try {
        if (MenuCommandRefused()) return;
        // Unlike the list of rounds, this one also stays closed, without a message, during an
        // automatic mode.
        if (AutoState().AutoActive) return;
        ShowScoreboardBusy(kListGames);
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuScoreboard"));
    }
}

void ClickmenuLeague() {
    try {
        if (MenuCommandRefused()) return;
        // Comes before the window, so after a "Yes" the save has been made by the time the league
        // table is shown.
        OfferScoreboardSave(QStringLiteral("League Table"));
        MouseInhibit(true);
        ShowLeagueTable();
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuLeague"));
    }
}

void ClickmenuHallOfFame() {
    try {
        if (MenuCommandRefused()) return;
        OfferScoreboardSave(QStringLiteral("Hall Of Fame"));
        ShowHOF();
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuHallOfFame"));
    }
}

QString MusicStatusText() {
    SoundNeighbour& sound = *Neighbours().sound;
    // The length is in milliseconds. For 200000 with 50000 played: 200 seconds, 3 minutes, 25
    // percent, and 200 - 60 * 3 = 20 seconds left over, shown as "25% of 3 min 20 sec". The
    // divisions drop fractions.
    const int length = sound.MusicLength();
    const int seconds = length / 1000;
    const int minutes = seconds / 60;
    // A track of no length has played 0 % of it.
    const long long percent = length > 0 ? static_cast<long long>(sound.MusicPlayed() * 100) / length : 0;
    const QString track = sound.MusicTrack();
    return QStringLiteral("Folder: ") + EscapeAmpersands(FilePath(track)) + NewLine + NewLine + QStringLiteral("Mode:  ") +
           PlayMethodName(sound.MusicPlayMethod()) + NewLine + NewLine + NewLine + QStringLiteral("File:      ") +
           EscapeAmpersands(PathFile(track)) + NewLine + NewLine +
           (sound.MusicIsPaused() ? QStringLiteral("Paused: ") : QStringLiteral("Playing: ")) + QString::number(percent) +
           QStringLiteral("% of ") + QString::number(minutes) + QStringLiteral(" min ") + QString::number(seconds - 60 * minutes) +
           QStringLiteral(" sec");
}

void clickmenuMusicNowPlaying() {
    try {
        if (MenuCommandRefused()) return;
        SoundNeighbour& sound = *Neighbours().sound;
        const QString skip = sound.MultipleMusicFiles() ? QStringLiteral("Skip") : QString();
        // Taken once, before the box opens, and used for both the caption and the answer. The
        // music may change state while the box is up, and the answer must still mean what its
        // caption said.
        const bool playing = !sound.MusicIsPaused();
        const int answer = ShowMessage(MusicStatusText(), 5, skip, playing ? QStringLiteral("Pause") : QStringLiteral("Resume"),
                                       QStringLiteral("Select"), QStringLiteral("OK"), 4, QStringLiteral("Music Status"));
        ActOnMusicAnswer(answer, playing);
    } catch (...) {
        ReportCurrentError(Where("Menus:clickmenuMusicNowPlaying"));
    }
}

void ActOnMusicAnswer(int answer, bool pauseShown) {
    // Answers other than 1 and 2, among them "Select" and "OK", change nothing here.
    SoundNeighbour& sound = *Neighbours().sound;
    if (answer == kSkip) {
        SkipTrack(sound);
    } else if (answer == kPauseOrResume) {
        if (pauseShown)
            sound.PauseMusic();
        else
            sound.ResumeMusic();
    }
}

void clickmenuEnableToolbar() {
    try {
        // Without registered menus there is no caption to read, and the command then shows the
        // toolbar.
        const bool hide = MenusRegistered() && Menus().menuenabletoolbar.Caption() == kHideToolbar;
        if (Toolbar* bar = MainToolbar()) bar->SetVisible(!hide);
        TableLayoutLink& table = TheTableLayoutLink();
        // Shown again: the next layout puts the player's arrangement back first.
        if (!hide) table.SetToolbarRecheck(true);
        // The steps depend on their order: the table is cleared before the layout changes, then
        // the size is checked and the layout adjusted, and the drawing comes last so that it uses
        // the new places.
        table.ClearDisplay(kClearForLayout);
        table.CheckResizeOK();
        table.AdjustTableLayout();
        table.RedrawDisplay();
    } catch (...) {
        ReportCurrentError(Where("Menus:clickmenuEnableToolbar"));
    }
}

void ClickmenuRulesBonuses() {
    try {
        if (MenuCommandRefused()) return;
        GameState& g = Game();
        // The flag is turned over before ShowRules draws, so each choice of the item brings up the
        // other page.
        g.ScorePanelShown = !g.ScorePanelShown;
        ShowRules();
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuRulesBonuses"));
    }
}

void RefreshDisplay() {
    try {
        // No test for a busy program here, so the table can be redrawn while other commands are
        // refused.
        TheTableLayoutLink().ClearDisplay(kClearAll);
        TheTableLayoutLink().RedrawDisplay();
    } catch (...) {
        ReportCurrentError(Where("Rovavuzi:menuRefreshDisplay_Click"));
    }
}

}  // namespace rvz
