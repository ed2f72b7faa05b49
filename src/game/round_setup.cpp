#include "audio/sound_effects.h"
#include "display/animation/flights_play.h"
#include "display/animation/auto_pointer.h"
#include "display/animation/flights_stock.h"
#include "display/animation/float_card.h"
#include "display/animation/float_corners.h"
#include "display/animation/gesture.h"
#include "game/game_flow.h"
#include "game/round_setup.h"
#include "core/error.h"
#include "core/neighbours.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/cards/blitter.h"
#include "display/cards/card_areas.h"
#include "display/cards/deal_display.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/cards/player_knock.h"
#include "display/table/backgrounds.h"
#include "display/cards/stock_display.h"
#include "display/table/boxes.h"
#include "display/table/status_bar_codes.h"
#include "display/table/status_bar_draw.h"
#include "display/table/table_link.h"
#include "game/announce.h"
#include "game/cut.h"
#include "game/deal.h"
#include "game/end_round.h"
#include "game/neighbours.h"
#include "game/play_status.h"
#include "game/shuffle.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/deck.h"
#include "model/game_seed.h"
#include "model/hand_geometry.h"
#include "model/link_state.h"
#include "model/parameters.h"
#include "model/score_records.h"
#include "model/sorting.h"
#include "model/state.h"
#include "online/frames.h"
#include "online/online_commands.h"
#include "online/state.h"
#include "online/waits.h"
#include "prefs/state.h"
#include "saved/backups.h"
#include "saved/turn_files.h"
#include "saved/undo_snapshots.h"
#include "scoring/score_sheet.h"

namespace rvz {

namespace {

// Status codes of the status bar's message field.
constexpr int kStatusShuffling = 2;
constexpr int kStatusDealing = 3;
constexpr int kStatusWaitingForDeal = 39;
int MiddleX() {
    const PictureBox& mat = TableMat();
    return mat.Left() + (mat.Width() - TheTableLayoutLink().cardWidth) / 2;
}

// The stock's two places at the edges of the table: the opponent's and the player's.
int OpponentEdgeTop() { return TableMat().Top() + 10; }
int PlayerEdgeTop() {
    const PictureBox& mat = TableMat();
    return mat.Top() + mat.Height() - TheTableLayoutLink().cardHeight - 10;
}

bool StockAtDealingPosition() {
    const PictureBox& deck = DeckBox();
    return deck.Left() == MiddleX() && (deck.Top() == OpponentEdgeTop() || deck.Top() == PlayerEdgeTop());
}

void PlayCardSound() { PlaySoundEffect(Prefs().SoundCardPlace, false, false); }

// Counters, the table cleared and the round's values reset (the preparation before the pack).
void PrepareRound() {
    GameState& g = Game();
    const PrefsState& p = Prefs();

    ClearCounters();
    g.NoRoundInPlay = true;
    g.TurnCounter = 0;
    CleanupTurnBackups();
    g.TurnCounter = 1;
    AutoState().TurnFileNumber = kNoTurnFile;
    AutoState().LastTurnFileNumber = kNoTurnFile;
    // No undo reaches back past a deal.
    DropUndo();
    for (const int zone : {17, 16, 14, 131}) DrawButtonDown(zone);
    g.PlayerRoundMeldPoints = 0;
    g.OpponentRoundMeldPoints = 0;
    RedrawScoresheet();
    SetPlayStatus(kStatusSettingUp);
    // The last round's instruction goes with its cards (which may take seconds to fly back).
    if (!AutoState().AutoActive) ShowStatusDisplay(kCodeSettingUp);

    // The cards of the last round fly back to the stock, unless the round was started from the
    // start screen or animations are off.
    if (g.StartButtonDeal || p.NoAnimation || p.QuickDeal) {
        if (!StockAtDealingPosition()) ShowDeckNone();
        g.StartButtonDeal = false;
    } else {
        ReturnCardsToStock();
    }
    if (p.StatusScores) ShowStatusDisplay(kStatusShuffling);
}

void ClearTable() {
    GameState& g = Game();
    ClearDeckBox();
    ClearUpcard();
    Upcard().SetVisible(false);
    ClearDiscard(true);
    ClearPlayer(true);
    ClearOpponent();
    g.MeldBuildCount = 0;
    PlayerArea().SetVisible(false);
    OpponentArea().SetVisible(false);
}

void ResetRoundCounters() {
    GameState& g = Game();
    g.PlayPhase = 1;
    g.StockPointer = 0;
    g.DeckSize = GetStockSize();
    DrawButtonDown(15);
    g.PlayerCardCount = 0;
    g.PlayerRoundMeldPoints = 0;
    g.OpponentRoundMeldPoints = 0;
    g.DraggedCardSlot = 0;
    g.PlayerMeldGroupCount = 0;
    g.PlayerMeldedThisTurn = false;
    g.PlayerMeldedCount = 0;
    g.PlayerHandCount = 0;
    ++g.DealCounter;
}

// The stock goes to the middle of the table for the shuffle (and the cut).
void StockToMiddle() {
    TableLayoutLink& table = TheTableLayoutLink();
    if (StockAtDealingPosition()) return;
    const int x = MiddleX();
    const int y = TableMat().Top() + (TableMat().Height() - table.cardHeight) / 2;
    if (Prefs().NoAnimation || Prefs().QuickDeal) {
        DeckBox().Move(x, y);
    } else {
        SlideDeckBox(x, y);
    }
}

// The online ready-to-deal and ready-to-play exchanges run from the second deal of a session at
// protocol level 2 or more.
bool HandshakeDue() {
    const GameState& g = Game();
    return LinkState().OnlineGame && Online().ProtocolLevel >= 2 && (g.GameNumber >= 2 || g.RoundNumber >= 2);
}

// Waits, servicing the link, until the flag is set; no when the link is gone or a drop pending.
bool WaitForPeer(const bool& flag) {
    return WaitOnPeer([&flag] { return flag; });
}

// The host speaks first, the guest answers: so neither copy deals (or plays) before the other
// is ready.
bool Handshake(const QString& code, const bool& peerReady) {
    if (LinkState().OnlineRole == kRoleHost) {
        IPSend(code, QStringLiteral("0"));
        return WaitForPeer(peerReady);
    }
    if (!WaitForPeer(peerReady)) return false;
    IPSend(code, QStringLiteral("0"));
    return true;
}

bool ReadyToDeal() {
    Online().InputBusy = false;
    ShowStatusDisplay(kStatusWaitingForDeal);
    if (!WaitOnPeer([] { return !Online().PeerAwaitingMove; })) return false;
    Online().PeerReadyToPlay = false;
    if (!Handshake(QStringLiteral("Dr"), Online().PeerReadyToDeal)) return false;
    ShowStatusDisplay(kStatusDealing);
    return true;
}

bool ReadyToPlay() {
    Online().InputBusy = false;
    GoDoEvents();
    if (!Handshake(QStringLiteral("Dp"), Online().PeerReadyToPlay)) return false;
    Online().PeerReadyToDeal = false;
    return true;
}

// The pack of the round: the same pack again for a replay, else a fresh shuffle, with the cut
// for deal at the start of an offline game. No when the set-up must stop.
bool MakePack() {
    GameState& g = Game();
    const bool firstOfGame = g.RoundNumber == 1 && !AutoState().AutoActive;
    const bool cut = firstOfGame && Prefs().NewGameDealCut && !LinkState().OnlineGame;
    if (g.ReplayDeal) {
        g.DeckSize = GetStockSize();
        return true;
    }
    // The cut is made on a throw-away pack; the round's own is shuffled once the dealer is known.
    if (!Shuffle(cut ? PackUse::Cut : PackUse::Round)) return false;
    g.DealerByCut = false;
    if (cut) return CutForDeal();
    if (firstOfGame) g.GameLeader = WhoStartsGame(g.GameNumber);
    return true;
}

// The stock moves to the dealer's edge of the table before the deal.
void StockToDealer() {
    PictureBox& deck = DeckBox();
    WaitAMoment(AutoState().AutoActive ? Prefs().AutoPlaySpeed : 150);
    // The opponent deals when the player leads.
    const int top = WhoStartsRound(Game().RoundNumber) == kPlayerSide ? OpponentEdgeTop() : PlayerEdgeTop();
    deck.SetTop(top);
    MoveFloatCard(kFlightDeal, false, deck.Left(), top);
    deck.SetVisible(true);
}

// Whether the dix turned up as trump scores for the dealer.
bool DealtDixScores() {
    const GameState& g = Game();
    return Prefs().DixDealt && ValueOf(g.Deck[g.DeckSize]) == DixValue();
}

// The side that may knock at once once the dix turned up has scored its 10 for the dealer (the
// dealer's total reaching the goal, the player's not yet when the opponent dealt), or kNoSide.
int DealtDixKnockSide() {
    const GameState& g = Game();
    if (!DealtDixScores() || Prefs().NoKnock) return kNoSide;
    if (WhoStartsRound(g.RoundNumber) == kPlayerSide)
        return g.PlayerGameTotal + g.PlayerRoundScore < g.PointsGoal && g.OpponentGameTotal + g.OpponentRoundScore >= g.PointsGoal
                   ? kOpponentSide
                   : kNoSide;
    return g.PlayerGameTotal + g.PlayerRoundScore >= g.PointsGoal ? kPlayerSide : kNoSide;
}

// A dix turned up as trump scores 10 for the dealer; the side that may then knock at once, or
// kNoSide.
int ScoreDealtDix() {
    GameState& g = Game();
    const PrefsState& p = Prefs();
    if (!DealtDixScores()) return kNoSide;
    if (WhoStartsRound(g.RoundNumber) == kPlayerSide) {
        AddScoreEntry(kOpponentSide, DixDealtText(), 10, 0, 0, 0, 0);
        GameNeighbours().autoModes->AddScenarioTrack(kOpponentSide, 108);
        g.OpponentRoundScore = 10;
        if (!p.ScoreByRound) g.OpponentRoundMeldPoints = 10;
    } else {
        AddScoreEntry(kPlayerSide, DixDealtText(), 10, 0, 0, 0, 0);
        GameNeighbours().autoModes->AddScenarioTrack(kPlayerSide, 108);
        g.PlayerRoundScore = 10;
        if (!p.ScoreByRound) g.PlayerRoundMeldPoints = 10;
    }
    RedrawScoresheet();
    return DealtDixKnockSide();
}

// The dealt hand is sorted and turned face up in one flip (or simply drawn without animation).
void ShowDealtHand() {
    GameState& g = Game();
    const TableLayoutLink& table = TheTableLayoutLink();
    const CardDisplayGeometry& cards = HandGeometry();
    const PrefsState& p = Prefs();
    const bool flip = !p.NoFlip && !p.NoAnimation;
    PictureBox& area = PlayerArea();
    PictureBox& floatCard = FloatCard();

    WaitForSilence();
    if (flip) {
        floatCard.Move(area.Left() + cards.PlayerHandLeft, area.Top(), cards.PlayerHandWidth);
        gdi::BitBlt(floatCard.Dc(), 0, 0, cards.PlayerHandWidth, table.cardHeight, area.Dc(), cards.PlayerHandLeft, 0,
                    gdi::rop::SrcCopy);
        floatCard.SetVisible(true);
    }
    ClearPlayer(false);
    area.SetVisible(false);
    SortPlayer(1);
    ShowOpponent(1);
    if (flip && !AutoSessionFinishing()) {
        SetPlayerStagger(0);
        ShowPlayer(false, 1);
        for (int i = 1; i <= g.PlayerCardCount; ++i) {
            CrdBlt(floatCard.Dc(), (i - 1) * cards.PlayerCardStep, 0, table.cardWidth, table.cardHeight, BackSourceX(), BackSourceY(),
                   gdi::rop::SrcCopy);
        }
        floatCard.SetVisible(true);
        SetFloatCorners(false);
        SetFlipInfo(g.PlayerCardCount, 1, g.PlayerCards[1]);
        MoveFloatCard(kFlightTurn, true, area.Left() + cards.PlayerHandLeft, area.Top());
        area.SetVisible(true);
        HideFloatCard();
        WaitForSilence();
        PlayCardSound();
        if (cards.HandStaggered) SlideStagger(100);
        SetPlayerStagger(100);
    } else {
        SetPlayerStagger(100);
        ShowPlayer(true, 1);
        WaitForSilence();
        PlayCardSound();
    }
}

// The box that names the round's leader: the deal is made, and while the box is up a close hands
// it over as the box's answer does (HandDealToLeaderForClose).
void NameTheLeader(int leader) {
    struct Named {
        explicit Named(int side) { GameFlow().leaderNamed = side; }
        ~Named() { GameFlow().leaderNamed = 0; }
        Named(const Named&) = delete;
        Named& operator=(const Named&) = delete;
    } named(leader);
    ShowStarter(leader);
}

// The leader's first move; the player may knock first after dealing a dix that reaches the goal,
// and the opponent knocks at once in the same case.
void HandOverFirstMove(int knockSide, bool savedMustWait) {
    GameState& g = Game();
    OpponentMoves& opponent = *GameFlow().opponent;
    const PrefsState& p = Prefs();
    // The deal is done: the field says so while the box that names the leader (or a knock) is up,
    // and the instruction follows once the move is handed over.
    if (!AutoState().AutoActive) ShowStatusDisplay(kCodeReady);

    if (WhoStartsRound(g.RoundNumber) == kOpponentSide) {
        if (knockSide == kPlayerSide && !p.NoKnock && DoPlayerKnock()) {
            ClearMustWait();
            StatusBar().SetEnabled(true);
            return;
        }
        NameTheLeader(kOpponentSide);
        g.TrickLeader = kOpponentSide;
        g.WhoseTurn = kOpponentSide;
        SetPlayStatus(5);
        g.OpponentAction = 3;
        if (LinkState().OnlineGame) IPSend(QStringLiteral("AK"), QStringLiteral("OK"));
        // No turn file keeps the round before the player's first turn: a close while the lead is
        // under way goes back to the deal as handed over here.
        if (!OpponentsTurnFromRest(opponent)) {
            StatusBar().SetEnabled(true);
            return;
        }
        ClearMustWait();
        SetPlayStatus(3);
    } else {
        if (LinkState().OnlineGame) IPSend(QStringLiteral("AK"), QStringLiteral("OK"));
        if (knockSide == kOpponentSide && !p.NoKnock) {
            AnnounceOpponentKnock();
            ClearMustWait();
            StatusBar().SetEnabled(true);
            EndRound(true);
            return;
        }
        NameTheLeader(kPlayerSide);
        g.TrickLeader = kPlayerSide;
        SetPlayStatus(3);
        g.WhoseTurn = kPlayerSide;
        if (SavingTurns()) WriteBackup(5);
        Core().MustWait = savedMustWait;
    }
    AutoMouseToPlayer();
    StatusBar().SetEnabled(true);
}

}  // namespace

void StartRound(bool flag) {
    try {
        Game().ReplayDeal = false;
        NewDeal();
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:StartRound", flag));
    }
}

void DoRoundRestart() {
    try {
        GameState& g = Game();
        DisplayGameCounter();
        g.ReplayDeal = true;
        // The last deal's turn-up card goes back to the end of the pack.
        g.Deck[g.DeckSize] = g.TurnUpCard;
        g.RedealInProgress = true;
        NewDeal();
        g.RedealInProgress = false;
    } catch (...) {
        ReportCurrentError(Where("Menus:DoRoundRestart"));
    }
}

bool HandDealToLeaderForClose() {
    GameState& g = Game();
    const int leader = GameFlow().leaderNamed;
    if (leader == 0 || g.NoRoundInPlay || g.PlayStatus != kStatusAfterDeal) return false;
    // As HandOverFirstMove goes on after the box; the program is ending, so nothing is drawn.
    g.TrickLeader = leader;
    g.WhoseTurn = leader;
    if (leader == kOpponentSide) {
        // The opponent's lead, which the resumed game plays first.
        g.PlayStatus = kStatusOpponentMoves;
        g.OpponentAction = 3;
    } else {
        g.PlayStatus = kStatusPlayerPlays;
        if (SavingTurns()) WriteBackup(kTurnFile);
    }
    return true;
}

void GoOnFromTheDeal() {
    try {
        HandOverFirstMove(DealtDixKnockSide(), false);
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:GoOnFromTheDeal"));
    }
}

void BreakOffGame() {
    GameState& g = Game();
    Scores().ScoreboardDirty = true;
    Scores().RoundCount = 0;
    g.RoundNumber = 1;
    g.OpponentGameTotal = 0;
    g.PlayerGameTotal = 0;
    g.OpponentRoundsWon = 0;
    g.PlayerRoundsWon = 0;
    // The round broken off counts for nothing: its points go with it, so that the sheet, drawn
    // once the new game's figures stand, shows none of the old game while the deal waits.
    g.PlayerRoundScore = 0;
    g.OpponentRoundScore = 0;
    g.PlayerRoundMeldPoints = 0;
    g.OpponentRoundMeldPoints = 0;
    g.NoRoundInPlay = true;
    RedrawScoresheet();
    DisplayGameCounter();
    DrawButtonDown(kRoundCounter);
}

void InitiateRedeal(bool replay) {
    try {
        GameState& g = Game();
        BreakOffGame();
        g.ReplayDeal = replay;
        // The last deal's turn-up card goes back to the end of the pack.
        if (replay) g.Deck[g.DeckSize] = g.TurnUpCard;
        NewDeal();
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:InitiateRedeal", replay));
    }
}

void ReplicateGame(double seed) {
    GameState& g = Game();
    try {
        ClearScoresheet();
        SetGameSeed(seed);
        // Not the pack in memory (the last deal's, of another game): round 1 is shuffled from the
        // seed like every later round. The new game is dealt at once, as the menus' deals are.
        g.RedealInProgress = true;
        InitiateRedeal(false);
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:ReplicateGame", seed));
    }
    g.RedealInProgress = false;
}

void NewDeal() {
    try {
        GameState& g = Game();
        GameAutoModeNeighbour& autoModes = *GameNeighbours().autoModes;
        const PrefsState& p = Prefs();

        Game().LastTrickRemarkSide = kNoSide;
        const bool savedMustWait = Core().MustWait;
        Core().MustWait = true;
        PrepareRound();
        MouseInhibit(true);
        g.TakenCardHilite = false;
        g.TakenCardSlot = 0;
        g.NoCardPlayedYet = true;
        ClearTable();
        ResetRoundCounters();

        // The start button, unless dealing starts by itself; then the stock pointer is 0.
        InitializeGame();
        // A changed tournament code turns a pending replay into a fresh shuffle.
        if (p.TournamentSequenceCode != g.LastTournamentCode && p.TournamentSequenceCode >= 0 && !LinkState().OnlineGame)
            g.ReplayDeal = false;
        g.LastTournamentCode = p.TournamentSequenceCode;
        if (!AutoState().AutoActive && !p.StatusScores) ShowStatusDisplay(kStatusShuffling);
        StockToMiddle();
        ShowDeckBack(kBackOnly);
        if (g.RoundNumber > 1) g.DealerByCut = false;
        if (AutoState().TutorialMode && !AutoState().BriefOverviewShown) autoModes.ShowBriefOverview();
        g.DealSeed = 0;
        if (HandshakeDue() && !ReadyToDeal()) return;
        LinkState().MoveReceiving = false;
        LinkState().MoveTransmitting = false;
        if (Online().ChatRequestPending) ClickOnlineChat();

        if (!MakePack()) return;
        // Only a pack of the size in force is dealt: a shuffle broken off leaves 64 cards.
        if (g.DeckSize != GetStockSize()) return;
        // A round of the player's own replaces a saved game left unread (by safe mode): from here
        // on the player's game is this one.
        if (!AutoState().AutoActive && !LinkState().OnlineGame) SavedGameNoLongerWaits();

        g.StockPointer = 1;
        FloatCardToDeck(true, true);
        DeckBox().SetVisible(false);
        Upcard().SetVisible(false);
        if (!p.QuickDeal) StockToDealer();
        HideFloatCard();
        g.PlayedCount = 0;
        ShowStatusDisplay(kStatusDealing);
        g.PlayerTricks = 0;
        g.OpponentTricks = 0;
        g.PlayerRoundScore = 0;
        g.OpponentRoundScore = 0;
        RedrawScoresheet();
        DealCards();
        if (AutoSessionFinishing()) return;

        g.NoRoundInPlay = false;
        // Nobody is to move until the first move is handed over (the start button's mark goes):
        // the game kept meanwhile, as a sleep keeps it, holds a deal that goes on from here.
        g.WhoseTurn = kNoSide;
        Neighbours().mainWindow->StartMenusEnabled(true);
        for (int i = 1; i <= MeldGroupTable::UBound; ++i) g.PlayerMeldStart[i] = kNoGroup;
        SortOpponent();
        if (!p.QuickDeal) ConcludeDeal();
        if (!p.QuickDeal && !p.NoAnimation) HideFloatCard();
        if (p.NoAnimation && !p.QuietDeal) {
            WaitForSilence();
            PlayCardSound();
        }
        g.PlayerRoundScore = 0;
        g.OpponentRoundScore = 0;
        Scores().ScoreEntryCount = 0;
        if (!(g.RoundNumber == 1 && AutoState().AutoActive)) RedrawScoresheet();
        const int knockSide = ScoreDealtDix();

        DrawButtonDown(15);
        DrawButtonDown(17);
        DeckBox().SetEnabled(true);
        MouseInhibit(false);
        if (p.QuickDeal) {
            SortPlayer(1);
            ShowOpponent(1);
            ShowPlayer(true, 1);
            WaitForSilence();
            PlayCardSound();
        } else {
            ShowDealtHand();
        }
        DrawButtonDown(13);
        if (p.QuickDeal) ConcludeDeal();
        g.PlayStatus = kStatusAfterDeal;
        g.NoRoundInPlay = false;
        DrawButtonDown(16);
        if (!LinkState().OnlineGame) GameNeighbours().menus->EnableDoctorHandMenu(true);
        g.LastHandSlot = 0;
        g.PlayerActionCount = 0;
        if (AutoState().TutorialMode) autoModes.DescribeScenarioTrack(kNarrateAndPause);
        if (HandshakeDue() && !ReadyToPlay()) return;

        HandOverFirstMove(knockSide, savedMustWait);
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:NewDeal"));
    }
}

}  // namespace rvz
