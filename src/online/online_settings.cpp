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
#include "model/state.h"
#include "online/entry_name.h"
#include "online/neighbours.h"
#include "online/state.h"
#include "prefs/catalogue.h"
#include "prefs/neighbours.h"
#include "prefs/pref_io.h"
#include "prefs/rule_masks.h"
#include "prefs/state.h"
#include "saved/backups.h"
#include "scoring/banners.h"
#include "scoring/scoreboard_file.h"

#include <QFileInfo>

namespace rvz {

namespace {

constexpr int kLowestPort = 1;
constexpr int kHighestPort = 65535;

const QString kAutopilotCaption = QStringLiteral("&AutoPilot");

}  // namespace

void OnlineOptionsRead() {
    try {
        ReadPrefs(PrefOwner::Online);
        PrefsState& p = Prefs();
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
    try {
        WritePrefs(PrefOwner::Online);
    } catch (...) {
        ReportCurrentError(Where("Commcode:OnlineOptionsSave"));
    }
}

namespace {

void PutOfflineGameAside(bool announce) {
    OnlineState& o = Online();
    GameState& g = Game();
    TableLayoutState& t = TableLayout();
    o.OfflineGameAside = false;
    o.AsideAwaitingStartClick = t.AwaitingStartClick;
    t.AwaitingStartClick = false;
    o.AsideNoRoundInPlay = g.NoRoundInPlay;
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
    ReadBackup(kOfflineCopy);
    OnlineNeighbours().menus->SetAutopilotCaption(kAutopilotCaption);
    Neighbours().gameFlow->SetPlayStatus(g.PlayStatus);
    g.NoRoundInPlay = o.AsideNoRoundInPlay;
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
