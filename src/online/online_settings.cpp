#include "online/online_settings.h"

#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "display/animation/float_card.h"
#include "display/cards/card_areas.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_controls.h"
#include "display/table/status_bar_draw.h"
#include "display/table/status_bar_geometry.h"
#include "display/table/table_geometry.h"
#include "display/table/table_redraw.h"
#include "model/auto_state.h"
#include "model/score_records.h"
#include "model/state.h"
#include "online/entry_name.h"
#include "online/host_dir.h"
#include "online/neighbours.h"
#include "online/state.h"
#include "prefs/catalogue.h"
#include "prefs/neighbours.h"
#include "prefs/pref_io.h"
#include "prefs/rule_masks.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "saved/backups.h"
#include "scoring/banners.h"
#include "scoring/scoreboard_file.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace rvz {

namespace {

constexpr int kLowestPort = 1;
constexpr int kHighestPort = 65535;

const QString kAutopilotCaption = QStringLiteral("&AutoPilot");
const QString kPrivateServer = QStringLiteral("PrivateServer");

// A location's password goes into this session's keeping. A location whose password place is
// empty (none typed yet, or the one typed cleared) keeps none: the next listing asks for it before
// trying the server with an empty one.
void KeepPassword(const QString& location) {
    const qsizetype start = LocationPasswordStart(location);
    if (start < 0) return;
    if (start == location.size())
        Online().ForumPasswords.remove(location);
    else
        Online().ForumPasswords.insert(location.left(start), location.mid(start));
}

// A password stored in clear in a section is kept for the session and removed from the section.
void TakeStoredPassword(const QString& section) {
    const QString stored = IniReadString(section, kPrivateServer, QString());
    const QString kept = LocationWithoutPassword(stored);
    if (kept == stored) return;
    KeepPassword(stored);
    IniWriteString(section, kPrivateServer, kept, kept + QStringLiteral("X"));
}

}  // namespace

qsizetype LocationPasswordStart(const QString& location) {
    if (!IsFtpLocation(location)) return -1;
    qsizetype userColon = location.indexOf(u':');
    if (userColon < 0) return -1;
    // "server:port/folder": the colon of a port, not the one before the user.
    static const QRegularExpression portThenFolder(QStringLiteral("^:\\d{1,5}/"));
    const QRegularExpressionMatch port = portThenFolder.match(location.mid(userColon));
    if (port.hasMatch()) {
        userColon = location.indexOf(u':', userColon + port.capturedLength(0) - 1);
        if (userColon < 0) return -1;
    }
    const qsizetype passwordColon = location.indexOf(u':', userColon + 1);
    return passwordColon < 0 ? -1 : passwordColon + 1;
}

QString LocationWithoutPassword(const QString& location) {
    const qsizetype start = LocationPasswordStart(location);
    return start < 0 ? location : location.left(start);
}

bool ForumPasswordAwaited(const QString& location) {
    const qsizetype start = LocationPasswordStart(location);
    return start >= 0 && start == location.size() && !Online().ForumPasswords.contains(location);
}

QString UseForumPassword(const QString& location, const QString& password) {
    const QString kept = LocationWithoutPassword(location);
    Online().ForumPasswords.insert(kept, password);
    SecretText& server = Prefs().PrivateServer;
    if (LocationWithoutPassword(server.Text()) == kept) server.Set(kept + password);
    return kept + password;
}

void ForgetForumPassword(const QString& location) {
    const QString kept = LocationWithoutPassword(location);
    if (LocationPasswordStart(kept) != kept.size()) return;  // a folder, or no user: no password
    Online().ForumPasswords.remove(kept);
    SecretText& server = Prefs().PrivateServer;
    if (LocationWithoutPassword(server.Text()) == kept) server.Set(kept);
}

void OnlineOptionsRead() {
    try {
        // A password stored in clear leaves the settings (the safe-mode copy's too) for this
        // session's keeping; the location in use gets this session's password back.
        const QString section = SectionOf(*FindPref(&PrefsState::PrivateServer));
        TakeStoredPassword(section);
        const QString safeCopy = Core().PlayerName + QStringLiteral("-PreSafe");
        if (section.compare(safeCopy, Qt::CaseInsensitive) != 0) TakeStoredPassword(safeCopy);
        ReadPrefs(PrefOwner::Online);
        PrefsState& p = Prefs();
        const QString location = p.PrivateServer.Text();
        if (LocationPasswordStart(location) == location.size())
            p.PrivateServer.Set(location + Online().ForumPasswords.value(location));
        // The name and the port go into entry names, file names and the listener: a stored value
        // that could lead elsewhere reads as its default.
        if (!online::OnlineNameAllowed(p.OnlineName)) p.OnlineName = DefaultText(*FindPref(&PrefsState::OnlineName));
        if (p.OnlineIPPort < kLowestPort || p.OnlineIPPort > kHighestPort)
            p.OnlineIPPort = DefaultNumber(*FindPref(&PrefsState::OnlineIPPort));
        PrefsNeighbours().mainWindow->SetMenuVisible(QStringLiteral("menuAutopilot"), p.OnlineAutoPilotEnable != 0);
        OnlineState& o = Online();
        o.DefaultRuleMaskA = p.OnlinePrefsA;
        o.DefaultRuleMaskB = p.OnlinePrefsB;
    } catch (...) {
        ReportCurrentError(Where("Commcode:OnlineOptionsRead"));
    }
}

void OnlineOptionsSave() {
    SecretText& server = Prefs().PrivateServer;
    const QString location = server.Text();
    try {
        // The settings get the location without its password, which stays in this session's keeping.
        KeepPassword(location);
        server.Set(LocationWithoutPassword(location));
        WritePrefs(PrefOwner::Online);
        server.Set(location);
    } catch (...) {
        server.Set(location);
        ReportCurrentError(Where("Commcode:OnlineOptionsSave"));
    }
}

namespace {

void PutOfflineGameAside(bool announce) {
    OnlineState& o = Online();
    GameState& g = Game();
    TableLayoutState& t = TableLayout();
    // The copies below come back only when the session ends while the program runs: the player's
    // own files first take the game as the end of the program would keep it, so that a program
    // killed during the session starts again from it. (Copies of an earlier session that never
    // came back would mean the game in memory is that session's: it is never the player's.)
    if (!o.OfflineGameAside) KeepPlayersGame();
    o.OfflineGameAside = false;
    o.AsideAwaitingStartClick = t.AwaitingStartClick;
    t.AwaitingStartClick = false;
    o.AsideNoRoundInPlay = g.NoRoundInPlay;
    o.AsidePlayStatus = g.PlayStatus;
    // The saved game does not hold the mark of the card just taken: it is kept here.
    o.AsideTakenCardHilite = g.TakenCardHilite;
    o.AsideTakenCardSlot = g.TakenCardSlot;
    // The online deals set it (the first replays the pack its seed made): the offline game's next
    // deal must not deal the online game's last pack again. (The game's seed comes back with the
    // game read back: the scoreboard's copy names it.)
    o.AsideReplayDeal = g.ReplayDeal;
    OfflineOptions(1);
    if (announce && CountSetOptions() > 0) {
        OnlineNeighbours().autoModes->ClearOptions();
        g.OpponentFaceUp = false;
        Neighbours().gameFlow->ShowRules();
        if (Prefs().OnlineMinDialog == 0) {
            ShowMessage(QStringLiteral("Your deal, rule and/or scoring preferences") + NewLine + QStringLiteral("may be adjusted.") +
                            NewLine + NewLine + QStringLiteral("They will be restored when your online") + NewLine +
                            QStringLiteral("session has concluded."),
                        1, QStringLiteral("OK"), {}, {}, {}, 1, GameTitle + QStringLiteral(" - Default Preferences"));
        }
    }
    // Only copies written now may come back: an old saved game must not be taken for this one.
    const QString savedCopy = BackupPath(kOfflineCopy);
    KillFile(savedCopy);
    const ScoreState& s = Scores();
    o.AsideSavedGameCount = s.SavedGameCount;
    o.AsideSavedRoundCount = s.SavedRoundCount;
    o.AsideScoreboardDirty = s.ScoreboardDirty;
    o.AsideGameNumber = g.GameNumber;
    o.AsideRoundCount = s.RoundCount;
    const bool scoreboardWritten = SaveScoreboard(kPutAsideScoreboard);
    WriteBackup(kOfflineCopy);
    o.OfflineGameAside = scoreboardWritten && QFileInfo(savedCopy).isFile();
}

void BringOfflineGameBack() {
    OnlineState& o = Online();
    if (!o.OfflineGameAside) return;  // nothing of this session lies aside

    o.OfflineGameAside = false;
    GameState& g = Game();
    AutoModeState& a = AutoState();
    a.AutoActive = false;
    a.AutoPlayMode = false;
    OfflineOptions(3);
    HideFloatCard();
    if (o.AsideAwaitingStartClick) {
        ClearStatusBar();
        ShowStartButton(true);
        if (Prefs().StatusScores) CheckScoremasts();
        ClearPlayer(false);
        g.PlayerHandCount = 0;
        ClearOpponent();
        g.OpponentHandCount = 0;
        TableLayout().AwaitingStartClick = true;
    }
    // A missing or damaged copy is dealt with by its reader; the saved game's reader changes
    // nothing unless the whole record reads.
    ResetScoreboard(1);
    ReadScoreboard(kPutAsideScoreboard);
    // The reading takes the copy for the player's file: what the player's file lacks (the rounds
    // played since it was last written) would not be written at the end, and the game in
    // progress would then be kept beside a scoreboard that does not hold its rounds. When the
    // copy read back whole, the player's file stands as it stood.
    ScoreState& s = Scores();
    if (g.GameNumber == o.AsideGameNumber && s.RoundCount == o.AsideRoundCount) {
        s.SavedGameCount = o.AsideSavedGameCount;
        s.SavedRoundCount = o.AsideSavedRoundCount;
        s.ScoreboardDirty = o.AsideScoreboardDirty;
    }
    ReadBackup(kOfflineCopy);
    OnlineNeighbours().menus->SetAutopilotCaption(kAutopilotCaption);
    // A game waiting for the start button has no round of its own in the copy: it waits as it
    // did, not for the online round's card.
    if (o.AsideAwaitingStartClick) g.PlayStatus = o.AsidePlayStatus;
    Neighbours().gameFlow->SetPlayStatus(g.PlayStatus);
    g.NoRoundInPlay = o.AsideNoRoundInPlay;
    g.ReplayDeal = o.AsideReplayDeal;
    // The online game's card just taken is no card of this hand: the hand shows its own mark.
    g.TakenCardHilite = o.AsideTakenCardHilite && !o.AsideAwaitingStartClick;
    g.TakenCardSlot = g.TakenCardHilite ? o.AsideTakenCardSlot : 0;
    AdjustTableLayout();
    SetButtonPositions();
    RedrawDisplay();
    if (Prefs().OnlineMinDialog == 0) {
        QString text = QStringLiteral("Your offline game has been restored.");
        if (CountSetOptions() > 0) text += NewLine + QStringLiteral("(together with your preferences.)");
        ShowMessage(text, 1, QStringLiteral("OK"), {}, {}, {}, 1, GameTitle + QStringLiteral(" - Resuming Offline Game"));
    }
}

}  // namespace

void OfflineGameState(int mode, int announce) {
    try {
        if (mode == kPutOfflineGameAside)
            PutOfflineGameAside(announce == kAnnounceOptionsOff);
        else
            BringOfflineGameBack();
    } catch (...) {
        ReportCurrentError(Where("Commcode:OfflineGameState", mode, announce));
    }
}

}  // namespace rvz
