#include "support/whole_game.h"

#include "game/neighbours.h"
#include "input/hand_select.h"

#include "automode/autoplay.h"
#include "automode/game_link.h"
#include "automode/state.h"
#include "core/dialog.h"
#include "core/error_report.h"
#include "core/neighbours.h"
#include "display/cards/blitter.h"
#include "display/animation/float_card.h"
#include "display/cards/card_state.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_geometry.h"
#include "display/table/table_link.h"
#include "display/neighbours.h"
#include "game/core_link.h"
#include "game/display_link.h"
#include "game/hint_action.h"
#include "game/opponent_actions.h"
#include "game/opponent_turn.h"
#include "game/play_card.h"
#include "game/round_setup.h"
#include "model/cards.h"
#include "model/parameters.h"
#include "model/score_records.h"
#include "model/state.h"
#include "platform/forms.h"
#include "rules/hint.h"
#include "rules/meld_check.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"
#include "saved/backups.h"
#include "scoring/players.h"
#include "scoring/scoreboard_file.h"
#include "scoring/switch_form.h"
#include "support/game_seams.h"
#include "support/offscreen_table.h"
#include "support/opponent_double.h"
#include "support/prefs_double.h"
#include "support/main_window_double.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace rvz::testing {

namespace {

constexpr int kMaxFaults = 20;

// One side's cards as they stood before an action.
struct SideBefore {
    CardSlots cards{};
    int count = 0;
    CardSlots meldUse{};
};

// The game's state before an action, to tell what the action did.
struct Before {
    SideBefore player;
    SideBefore opponent;
    int playedCount = 0;
    int playPhase = 0;
    int entries = 0;
    int stockPointer = 0;
    std::int32_t deals = 0;

    static Before Take() {
        const GameState& g = Game();
        return {{g.PlayerCards, g.PlayerCardCount, g.PlayerMeldUse},
                {g.OpponentCards, g.OpponentCardCount, g.OpponentMeldUse},
                g.PlayedCount,
                g.PlayPhase,
                Scores().ScoreEntryCount,
                g.StockPointer,
                g.DealCounter};
    }
    bool SameAs(const Before& other) const {
        return playedCount == other.playedCount && entries == other.entries && stockPointer == other.stockPointer &&
               deals == other.deals && player.count == other.player.count && player.cards == other.player.cards &&
               opponent.cards == other.opponent.cards;
    }
};

bool InPack(int number) {
    if (number < 1 || number > 64) return false;
    return GetStockSize() == 64 || ValueOf(number * 10) > kEight;
}

class Driver {
public:
    Driver(const WholeGameOptions& options, WholeGameResult& result) : o_(options), r_(result) {}
    ~Driver() {
        if (DisplayNeighbours().game == &watchedGame_) DisplayNeighbours().game = watchedGame_.inner;
        if (GameNeighbours().input == &watchedInput_) GameNeighbours().input = watchedInput_.inner;
    }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    void Fault(const QString& text) {
        if (r_.faults.size() >= kMaxFaults) return;
        const GameState& g = Game();
        r_.faults << QStringLiteral("game %1 round %2 trick %3: %4").arg(g.GameNumber).arg(g.RoundNumber).arg(g.TurnCounter).arg(text);
    }

    // Every card of the pack in exactly one place; the held counts as the slots say.
    void CheckCards(const char* where) {
        const GameState& g = Game();
        VbArray<int, 0, 64> seen{};
        int total = 0;
        const auto place = [&](int code) {
            const int number = code / 10;
            if (number < 1 || number > 64) {
                Fault(QStringLiteral("%1: a card code %2").arg(QLatin1String(where)).arg(code));
                return;
            }
            ++seen[number];
            ++total;
        };
        const auto side = [&](const CardSlots& cards, int count, int held, const char* name) {
            int live = 0;
            for (int slot = 1; slot <= count; ++slot) {
                if (cards[slot] == kEmptySlot) continue;
                place(cards[slot]);
                ++live;
            }
            if (live != held) Fault(QStringLiteral("%1: the %2 holds %3 cards, counted %4").arg(QLatin1String(where), QLatin1String(name)).arg(live).arg(held));
        };
        side(g.PlayerCards, g.PlayerCardCount, g.PlayerHandCount, "player");
        side(g.OpponentCards, g.OpponentCardCount, g.OpponentHandCount, "opponent");
        for (int i = 1; i <= g.PlayedCount; ++i) place(g.PlayedCards[i]);
        for (int i = std::max(g.StockPointer, 1); i <= g.DeckSize; ++i) place(g.Deck[i]);
        if (total != g.DeckSize || g.DeckSize != GetStockSize()) {
            Fault(QStringLiteral("%1: %2 cards of a pack of %3").arg(QLatin1String(where)).arg(total).arg(g.DeckSize));
        }
        // What a saved game of this moment holds would be resumed under these rules.
        if (!g.NoRoundInPlay && g.PlayPhase >= 1 && !DealtUnderTheRulesInForce(g))
            Fault(QStringLiteral("%1: a round the saved game's reader takes for one of other rules (hands %2/%3, deal %4)")
                      .arg(QLatin1String(where))
                      .arg(g.PlayerHandCount)
                      .arg(g.OpponentHandCount)
                      .arg(GetDealSize()));
        for (int number = 1; number <= 64; ++number) {
            const int expected = InPack(number) ? 1 : 0;
            if (seen[number] != expected) {
                Fault(QStringLiteral("%1: the card %2 lies in %3 places").arg(QLatin1String(where)).arg(number * 10).arg(seen[number]));
            }
        }
    }

    // The round scores are the sums of their entries; the game totals the sums of their rounds.
    void CheckScores(const char* where) {
        const GameState& g = Game();
        const ScoreState& s = Scores();
        int player = 0;
        int opponent = 0;
        for (int i = 1; i <= s.ScoreEntryCount; ++i) {
            const ScoreEntry& e = s.ScoreEntries[i];
            (e.Side == kPlayerSide ? player : opponent) += e.Points;
        }
        if (player != g.PlayerRoundScore || opponent != g.OpponentRoundScore) {
            Fault(QStringLiteral("%1: round scores %2/%3, entries %4/%5")
                      .arg(QLatin1String(where))
                      .arg(g.PlayerRoundScore)
                      .arg(g.OpponentRoundScore)
                      .arg(player)
                      .arg(opponent));
        }
        int playerTotal = 0;
        int opponentTotal = 0;
        for (int row = 1; row <= s.RoundCount; ++row) {
            playerTotal += s.RoundHistory(row, kRoundPlayerScore);
            opponentTotal += s.RoundHistory(row, kRoundOpponentScore);
        }
        if (playerTotal != g.PlayerGameTotal || opponentTotal != g.OpponentGameTotal) {
            Fault(QStringLiteral("%1: game totals %2/%3, rounds %4/%5")
                      .arg(QLatin1String(where))
                      .arg(g.PlayerGameTotal)
                      .arg(g.OpponentGameTotal)
                      .arg(playerTotal)
                      .arg(opponentTotal));
        }
    }

    // Errors reported before now are not this driver's to see.
    void IgnoreEarlierErrors() { errorsSeen_ = ReportedErrors().size(); }

    void CheckErrors(const char* where) {
        const std::vector<ReportedError>& errors = ReportedErrors();
        for (std::size_t i = errorsSeen_; i < errors.size(); ++i) {
            Fault(QStringLiteral("%1: error %2 %3 in %4").arg(QLatin1String(where)).arg(errors[i].number).arg(errors[i].description, errors[i].location));
        }
        errorsSeen_ = errors.size();
    }

    void Check(const char* where) {
        if (!o_.audit) return;
        CheckCards(where);
        CheckScores(where);
        CheckErrors(where);
    }

    // The card a side played after `before` was held and, when it followed in the play-out,
    // obeyed the follow rules.
    void CheckPlay(const Before& before, const SideBefore& side, int units, const char* name) {
        const GameState& g = Game();
        if (g.DealCounter != before.deals || g.PlayedCount <= before.playedCount) return;
        const int card = g.PlayedCards[before.playedCount + 1];
        if (card % 10 != units) return;
        int slot = 0;
        for (int i = 1; i <= side.count && slot == 0; ++i) {
            if (side.cards[i] != kEmptySlot && side.cards[i] / 10 == card / 10) slot = i;
        }
        if (slot == 0) {
            Fault(QStringLiteral("the %1 played %2, which it did not hold").arg(QLatin1String(name)).arg(card));
            return;
        }
        if (before.playPhase == 2 && before.playedCount % 2 != 0) {
            if (const int breach = FollowRuleBreach(side.cards, side.count, slot, g.PlayedCards[before.playedCount]); breach != 0) {
                Fault(QStringLiteral("the %1 played %2 against follow rule %3").arg(QLatin1String(name)).arg(card).arg(breach));
            }
        }
    }

    // The group's cards with some of the cards that moved on make the meld.
    static bool CompletesMeld(const std::vector<int>& group, const std::vector<int>& movedOn, const CardSlots& use, int type) {
        const std::size_t options = movedOn.size() < 12 ? std::size_t{1} << movedOn.size() : 1;
        for (std::size_t pick = 0; pick < options; ++pick) {
            std::vector<int> meld = group;
            for (std::size_t i = 0; i < movedOn.size(); ++i) {
                if ((pick >> i & 1U) != 0) meld.push_back(movedOn[i]);
            }
            if (JudgeMeld(meld, use) == type) return true;
        }
        return false;
    }

    // Each meld a side scored since `before` lies on the table as a group of its cards, which make
    // that meld under the rules with the classes the cards had served before.
    void CheckMelds(const Before& before, int side) {
        const GameState& g = Game();
        const ScoreState& s = Scores();
        if (g.DealCounter != before.deals) return;
        const bool player = side == kPlayerSide;
        const MeldGroupTable& starts = player ? g.PlayerMeldStart : g.OpponentMeldStart;
        const MeldGroupTable& types = player ? g.PlayerMeldType : g.OpponentMeldType;
        const CardSlots& cards = player ? g.PlayerCards : g.OpponentCards;
        const int count = player ? g.PlayerCardCount : g.OpponentCardCount;
        for (int i = before.entries + 1; i <= s.ScoreEntryCount; ++i) {
            const ScoreEntry& e = s.ScoreEntries[i];
            const int type = e.MeldType;
            if (e.Side != side || MeldUsedFlag(type) == 0 || type == kDix || type == kExchangedDix) continue;
            const auto groupEnd = [&](int k) {
                return k < MeldGroupTable::UBound && starts[k + 1] != kNoGroup ? starts[k + 1] - 1 : count;
            };
            const CardSlots& use = player ? before.player.meldUse : before.opponent.meldUse;
            const CardSlots& useNow = player ? g.PlayerMeldUse : g.OpponentMeldUse;
            const int flag = MeldUsedFlag(type);
            const auto servesNewly = [&](int card) {
                return card != kEmptySlot && card / 10 >= 1 && card / 10 <= 64 && (useNow[card / 10] & flag) != 0 &&
                       (use[card / 10] & flag) == 0;
            };
            // The meld's group is the last of its type holding a card that serves its class for
            // the first time: an older group of the type (a marriage of an earlier turn, say) is
            // not it. None when later melds of the action took every card of it.
            int group = 0;
            for (int k = 1; k <= MeldGroupTable::UBound && starts[k] != kNoGroup; ++k) {
                if (types[k] != type) continue;
                for (int slot = starts[k]; slot <= groupEnd(k); ++slot) {
                    if (servesNewly(cards[slot])) group = k;
                }
            }
            // The groups dissolve with the stock's last card; nothing to look at then.
            if (group == 0 && StockCount() <= 1) continue;
            std::vector<int> meld;
            for (int slot = group == 0 ? 1 : starts[group]; group != 0 && slot <= groupEnd(group); ++slot) {
                if (cards[slot] != kEmptySlot) meld.push_back(cards[slot]);
            }
            // A later meld of the same action may have taken some of its cards (or all, dropping
            // the group) into its own group: those now serve this meld's class for the first time.
            std::vector<int> movedOn;
            for (int k = group + 1; k <= MeldGroupTable::UBound && starts[k] != kNoGroup; ++k) {
                if ((MeldUsedFlag(types[k]) & flag) != 0) continue;
                for (int slot = starts[k]; slot <= groupEnd(k); ++slot) {
                    if (servesNewly(cards[slot])) movedOn.push_back(cards[slot]);
                }
            }
            if (!CompletesMeld(meld, movedOn, use, type)) {
                Fault(QStringLiteral("side %1 laid meld %2 of %3 cards, which make %4").arg(side).arg(type).arg(meld.size()).arg(JudgeMeld(meld, use)));
            }
        }
    }

    // Wraps the opponent's turn and take and the player's play, take and meld drop in the checks.
    void Watch() {
        TheOpponentDouble().opponentsTurn = [this] {
            Check("before the opponent's turn");
            const Before before = Before::Take();
            ++r_.opponentTurns;
            const bool done = rvz::OpponentsTurn();
            if (o_.audit) {
                CheckPlay(before, before.opponent, kPlayedByOpponent, "opponent");
                CheckMelds(before, kOpponentSide);
            }
            Check("after the opponent's turn");
            return done;
        };
        TheOpponentDouble().opponentTakeCard = [this] {
            Check("before the opponent's draw");
            rvz::OpponentTakeCard();
            Check("after the opponent's draw");
        };
        watchedInput_.inner = GameNeighbours().input;
        watchedInput_.driver = this;
        GameNeighbours().input = &watchedInput_;
        watchedGame_.inner = DisplayNeighbours().game;
        watchedGame_.driver = this;
        DisplayNeighbours().game = &watchedGame_;
    }

    // The seams, the menus' recorder and the off-screen table keep what they were asked; whole
    // games ask a great deal.
    static void ForgetCalls() {
        for (QStringList* calls : std::initializer_list<QStringList*>{&RecordedAutoModes().calls, &TheOpponentDouble().calls,
                                                                      &AnimationCalls(), &TheMainWindowDouble().calls,
                                                                      &RecordedMenus().calls}) {
            calls->clear();
        }
        HeadlessTable().ForgetNotes();
    }

    void Play() {
        GameState& g = Game();
        const int lastGame = o_.firstGame + o_.games;
        const std::int32_t firstDeal = g.DealCounter;
        InitiateRedeal(false);
        Check("after the first deal");
        int actions = 0;
        std::int32_t deal = g.DealCounter;
        while (g.GameNumber < lastGame && r_.faults.size() < kMaxFaults) {
            if (g.DealCounter != deal) {
                deal = g.DealCounter;
                actions = 0;
            }
            if (++actions > o_.actionLimitPerRound) {
                Fault(QStringLiteral("the round never ends"));
                break;
            }
            if (g.WhoseTurn != kPlayerSide || (g.PlayStatus != 2 && g.PlayStatus != 3)) {
                Fault(QStringLiteral("the player is not to move (status %1, turn %2)").arg(g.PlayStatus).arg(g.WhoseTurn));
                break;
            }
            const Before before = Before::Take();
            ++r_.humanActions;
            DoHint(kHintAdvice);
            Check("after the player's move");
            if (Before::Take().SameAs(before)) {
                Fault(QStringLiteral("the player's move changed nothing (status %1)").arg(g.PlayStatus));
                break;
            }
            ForgetCalls();
        }
        r_.gamesPlayed = g.GameNumber - o_.firstGame;
        r_.roundsPlayed = static_cast<int>(g.DealCounter - firstDeal) - 1;
    }

private:
    // The game's answer to the card display, the player's meld drop checked and the player's knocks
    // counted on the way.
    struct WatchedGame final : DisplayGameNeighbour {
        DisplayGameNeighbour* inner = nullptr;
        Driver* driver = nullptr;
        MeldDrop DropHighlightedCards(int leadSlot) override {
            const Before before = Before::Take();
            const MeldDrop drop = inner->DropHighlightedCards(leadSlot);
            if (driver->o_.audit) driver->CheckMelds(before, kPlayerSide);
            driver->Check("after the player's meld");
            return drop;
        }
        void EndRound(bool byKnock) override {
            if (byKnock) ++driver->r_.knocks;
            inner->EndRound(byKnock);
        }
        void TransmitPlayerActions() override { inner->TransmitPlayerActions(); }
    };

    // The player's card played through the mouse procedures (the hint's "Do It").
    struct WatchedInput final : GameInputNeighbour {
        GameInputNeighbour* inner = nullptr;
        Driver* driver = nullptr;
        void PlayerMouseDown(int button, int shift, int x, int y) override { inner->PlayerMouseDown(button, shift, x, y); }
        void PlayerMouseUp(int button, int shift, int x, int y) override { inner->PlayerMouseUp(button, shift, x, y); }
        void MouseOnPlayer(int button, int x, int y) override {
            const Before before = Before::Take();
            inner->MouseOnPlayer(button, x, y);
            if (button == kHandPlay && driver->o_.audit) driver->CheckPlay(before, before.player, kPlayedByPlayer, "player");
        }
        void DeckMouseDown(int button, int shift, int x, int y) override { inner->DeckMouseDown(button, shift, x, y); }
        void DeckMouseUp(int button, int shift, int x, int y) override { inner->DeckMouseUp(button, shift, x, y); }
        void MouseOnDeck() override { inner->MouseOnDeck(); }
    };

    const WholeGameOptions& o_;
    WholeGameResult& r_;
    std::size_t errorsSeen_ = 0;
    WatchedGame watchedGame_;
    WatchedInput watchedInput_;
};

// Fresh preferences without animation or divided deals, the options' rules and the opponent's
// skill.
void FreshRules(const WholeGameOptions& options) {
    ResetPrefs();
    PrefsState& p = Prefs();
    p.NoAnimation = true;
    p.QuickDeal = true;
    if (options.rules) options.rules(p);
    p.OpponentSkill = options.opponentSkill;
}

// The status bar laid out as the program lays it out at start-up and after a change of its
// options or modes: the counts start-up sets, then the buttons' and fields' places for the bar's
// width (the player sees no field squeezed to nothing at its left end). The buttons are centred
// on the window: an 800 x 600 one's, as the off-screen table's boxes are placed. (AutoPlay lays
// the bar out again as it starts and stops, which needs the program's window: its headless games
// keep the bar unlaid.)
void LayOutStatusBar() {
    static Form* const window = [] {
        auto* form = new Form;
        form->Move(0, 0, 800 * TwipsPerPixelX(), 600 * TwipsPerPixelY());
        return form;
    }();
    TableLayoutState& s = TableLayout();
    s.ChatButtonIndex = 6;
    s.StatusButtonCount = 5;
    s.StatusFieldCount = 4;
    MainWindowDouble& main = TheMainWindowDouble();
    Form* const shown = main.mainForm;
    main.mainForm = window;
    SetButtonPositions();
    main.mainForm = shown;
}

}  // namespace

OffScreenTable& HeadlessTable() {
    static OffScreenTable* table = new OffScreenTable(Noting::Off);
    return *table;
}

void InstallHeadlessGame(bool noteDrawing) {
    ResetGame();
    ResetScores();
    ResetMeldSearch();
    static PrefsDouble prefs;
    InstallFreshGameSeams(prefs);
    // The hands are drawn off-screen from a card bitmap of the standard card size (what its cells
    // show does not matter here, and the copies are not noted).
    OffScreenTable& table = HeadlessTable();
    table.Register();
    table.ForgetNotes();
    if (noteDrawing) {
        table.StartNoting();
        WatchCrdBlt({});
    } else {
        OffScreenTable::StopNoting();
        WatchAnimation({});
    }
    if (CardDisplay().CardImages.IsNull()) CardDisplay().CardImages.Resize(13 * 72, 5 * 96);
    UseDisplayNeighbours();
    SetErrorReportQuiet(true);
}

namespace {

// The headless game ready for the automatic mode to play the human's side from game `firstGame`.
void PrepareHeadlessGames(const WholeGameOptions& options) {
    InstallHeadlessGame(options.noteDrawing);
    FreshRules(options);
    AutoState().AutoPlayerSkill = options.playerSkill;
    AutoState().AutoActive = true;
    AutoState().AutoPlayMode = true;
    AutoState().AutoSessionOn = true;
    AutoState().AutoNoPause = true;
    AutoState().AutoFullSpeed = true;
    Game().QuickDisplayActive = true;
    GameState& g = Game();
    g.GameNumber = options.firstGame;
    g.GameLeader = WhoStartsGame(options.firstGame);
    LayOutStatusBar();
}

}  // namespace

bool DealToThePlayersTurn(const WholeGameOptions& options) {
    PrepareHeadlessGames(options);
    InitiateRedeal(false);
    AutoModeState& a = AutoState();
    a.AutoActive = a.AutoPlayMode = a.AutoSessionOn = a.AutoFullSpeed = false;
    Game().QuickDisplayActive = false;
    const GameState& g = Game();
    return g.WhoseTurn == kPlayerSide && (g.PlayStatus == 2 || g.PlayStatus == 3);
}

WholeGameResult PlayWholeGames(const WholeGameOptions& options) {
    WholeGameResult result;
    PrepareHeadlessGames(options);

    Driver driver(options, result);
    SetModalAnswerer([&driver](Form& form) {
        driver.Fault(QStringLiteral("a window was shown: ") + form.Caption());
        form.Unload(CloseReason::User);
    });
    driver.Watch();
    driver.Play();
    ClearModalAnswers();
    return result;
}

WholeGameResult PlayAutoPlay(const WholeGameOptions& options) {
    WholeGameResult result;
    InstallHeadlessGame(options.noteDrawing);
    UseAutoModes();
    ResetAutoplay();
    ResetPlayers();
    FreshRules(options);
    CoreState& core = Core();
    if (core.PlayerName.isEmpty()) core.PlayerName = QStringLiteral("Anna");
    QDir().mkpath(core.ScoreboardFolder);
    QDir().mkpath(core.WorkFolder);
    LoadPlayerScoreboard();
    TableLayout().AwaitingStartClick = true;

    Driver driver(options, result);
    driver.Watch();
    // Stopped once the games are decided (the next game's first turn), as the stop button would.
    const std::function<bool()> turn = TheOpponentDouble().opponentsTurn;
    std::int32_t deal = Game().DealCounter;
    int turnsThisDeal = 0;
    TheOpponentDouble().opponentsTurn = [&] {
        Driver::ForgetCalls();
        GameState& g = Game();
        if (g.DealCounter != deal) {
            deal = g.DealCounter;
            turnsThisDeal = 0;
        }
        if (++turnsThisDeal > options.actionLimitPerRound && AutoState().AutoSessionOn) {
            driver.Fault(QStringLiteral("the round never ends"));
            EnactAutoPlay(false);
        }
        if (g.GameNumber > options.games && AutoState().AutoSessionOn) {
            QFile finished(FinishedGamesFile());
            if (finished.open(QIODevice::ReadOnly)) result.finishedGames = finished.readAll();
            EnactAutoPlay(false);
        }
        return turn();
    };
    // The player window chooses the auto player; message boxes answer their defaults; any other
    // window is a fault.
    SetModalAnswerer([&](Form& form) {
        if (auto* players = dynamic_cast<SwitchForm*>(&form)) {
            players->Option1[options.playerSkill].SetValue(true);
            players->chkFastAutoDisplay.SetValue(1);
            players->cmdOK.Click();
            return;
        }
        if (dynamic_cast<Dialog*>(&form))
            result.boxes << form.Caption();
        else
            driver.Fault(QStringLiteral("a window was shown: ") + form.Caption());
        form.Unload(CloseReason::User);
    });
    const std::int32_t firstDeal = Game().DealCounter;
    AutoModeState& a = AutoState();
    a.AutoPlayMode = true;
    a.TutorialMode = false;
    a.AutoNoPause = false;
    EnactAutoPlay(true);
    driver.CheckErrors("after AutoPlay");
    result.gamesPlayed = static_cast<int>(result.finishedGames.count('\n'));
    result.roundsPlayed = static_cast<int>(deal - firstDeal);
    ClearModalAnswers();
    // The hooks speak of this run's locals: the opponent plays by its own turn again.
    TheOpponentDouble().opponentsTurn = nullptr;
    return result;
}

struct GameAudit::Watch {
    WholeGameOptions options;
    WholeGameResult result;
    Driver driver{options, result};
    std::function<bool()> opponentsTurn = TheOpponentDouble().opponentsTurn;
    std::function<void()> opponentTakeCard = TheOpponentDouble().opponentTakeCard;
    Before before;
};

GameAudit::GameAudit() : watch_(std::make_unique<Watch>()) {
    watch_->driver.IgnoreEarlierErrors();
    watch_->driver.Watch();
}

GameAudit::~GameAudit() {
    TheOpponentDouble().opponentsTurn = watch_->opponentsTurn;
    TheOpponentDouble().opponentTakeCard = watch_->opponentTakeCard;
}

void GameAudit::BeginAction() {
    watch_->before = Before::Take();
    ++watch_->result.humanActions;
}

void GameAudit::EndAction(const char* where) {
    Driver& driver = watch_->driver;
    const Before& before = watch_->before;
    driver.CheckPlay(before, before.player, kPlayedByPlayer, "player");
    driver.CheckMelds(before, kPlayerSide);
    driver.Check(where);
}

void GameAudit::Check(const char* where) { watch_->driver.Check(where); }

const WholeGameResult& GameAudit::Result() const { return watch_->result; }

}  // namespace rvz::testing
