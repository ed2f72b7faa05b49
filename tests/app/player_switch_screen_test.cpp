// The player switch on the program's window under a real window manager (Openbox), which answers
// a maximise in its own time: the table follows the window's size after the switch, whether the
// window manager's answer comes after the switch or in the middle of it (while the remarks of the
// switch wait for one another in the event loop, as they do for a player who hears the game speak).
// And players whose card sizes, window sizes and toolbars all differ, switched in every order: each
// arrives at the table his own start shows him, and no switch changes what either player stored.
#include "app/program_fixture.h"
#include "audio/state.h"
#include "core/error_report.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_buttons.h"
#include "display/table/status_bar_tips.h"
#include "display/table/window_frame.h"
#include "platform/color.h"
#include "platform/speech.h"
#include "prefs/card_size.h"
#include "saved/backups.h"
#include "scoring/switch_form.h"
#include "support/first_trick.h"
#include "support/platform_doubles.h"
#include "support/sound_server.h"
#include "support/window_manager.h"
#include "ui/intro.h"
#include "ui/menu_bar.h"
#include "ui/toolbar.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QScopeGuard>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <vector>

namespace rvz {
namespace {

class PlayerSwitchOnScreen : public ProgramTest {
protected:
    // The table as the window's inside is now: the status bar along its bottom edge from side to
    // side, and drawn there on the screen (not the bare window); the mat reaching past the middle,
    // the hand below it, inside the window. The screen is kept as screenshots/switch_<shot>.png.
    void ExpectTableFillsTheWindow(const QString& shot) {
        const std::string when = shot.toStdString();
        const QRect client(0, 0, window->ScaleWidth(), window->ScaleHeight());
        const TableBoxSet& b = TableBoxes();
        const QRect bar = b.picStatusBar->geometry();
        EXPECT_TRUE(bar.right() >= client.right() && bar.right() <= client.right() + 2)
            << when << ": the status bar ends at x " << bar.right() << ", the window at " << client.right();
        EXPECT_TRUE(bar.bottom() >= client.bottom() && bar.bottom() <= client.bottom() + 2)
            << when << ": the status bar ends at y " << bar.bottom() << ", the window at " << client.bottom();
        EXPECT_GT(b.Table->geometry().right(), client.width() / 2) << when << ": the mat";
        EXPECT_GT(b.PlayerArea->geometry().bottom(), client.height() / 2) << when << ": the hand";
        EXPECT_TRUE(client.contains(b.PlayerArea->geometry())) << when;

        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        QDir().mkpath(QStringLiteral("screenshots"));
        screen.save(QStringLiteral("screenshots/switch_%1.png").arg(shot));
        const QPoint inside = window->ContainerWidget()->mapToGlobal(QPoint(0, 0));
        const QRgb felt = ToQColor(ResolveColor(static_cast<Color>(Prefs().MainTableColor))).rgb();
        EXPECT_NE(screen.pixel(inside + QPoint(client.right() - 40, client.bottom() - 4)), felt)
            << when << ": the status bar drawn in the window's bottom right corner";
    }

    // A maximised Player with a round in play adds Alice by the player window and switches to her,
    // then switches back by the Player menu: the window is maximised again by the window manager,
    // and the table must fill it. Speaking, the remarks wait in the event loop for one another
    // (the sound output a private PulseAudio, the speech the tests' stand-in taking its time); else
    // the game is silent.
    void SwitchAwayAndBack(bool speaking) {
        const QString shots = QString::fromLatin1(speaking ? "speaking_" : "silent_");
        // Player's round in play, resumed at the start and again when Player comes back.
        SeedRoundInPlay();
        for (const char* player : {"Player", "Alice"}) {
            const QString section = kProgramKey + QStringLiteral("\\") + QLatin1String(player);
            registry::WriteText(section, QStringLiteral("MusicEnabled"), QStringLiteral("2"));
            if (!speaking) {
                registry::WriteText(section, QStringLiteral("SpeechEngine"), QStringLiteral("3"));
                registry::WriteText(section, QStringLiteral("SpeechModeType"), QStringLiteral("0"));
            }
        }
        for (const int code : {speech::kWinSpeech, speech::kVersion4Engine, speech::kVersion5Engine})
            static_cast<speech::ScriptedEngine&>(speech::Engine(code)).speakMs = 400;

        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
        if (speaking) {
            ASSERT_TRUE(Core().WaveDevicePresent);
            ASSERT_GT(Audio().SpeechData.SpeechModeType, 0) << "the game speaks";
        } else {
            ASSERT_EQ(Audio().SpeechData.SpeechModeType, 0) << "the game is silent";
        }
        ASSERT_TRUE(WaitFor([this] { return window->windowHandle() && window->windowHandle()->isExposed(); }, testing::kPatienceMs));
        ASSERT_FALSE(Game().NoRoundInPlay);
        const QSize normal = window->size();

        // Maximised by the player; the window manager's answer laid out.
        window->SetWindowState(WindowState::Maximized);
        const auto laidOut = [this] {
            return !TableLayout().ResizeInProgress && !TableLayout().DisplayFrozen && TableLayout().LaidOutSize == WindowSizes(*window);
        };
        ASSERT_TRUE(WaitFor([&] { return window->size() != normal && Core().LastWindowState == 2 && laidOut(); }, testing::kPatienceMs));
        const QSize maximised = window->size();
        ExpectTableFillsTheWindow(shots + QStringLiteral("maximised"));

        // Player > Add/Remove Player: Alice added and switched to; her window is of its own size.
        SetModalAnswerer([](Form& form) {
            if (auto* players = dynamic_cast<SwitchForm*>(&form)) {
                players->cmdAdd.Click();
                players->Text1.SetText(QStringLiteral("Alice"));
                players->cmdAddOK.Click();
                players->cmdOK.Click();
                return;
            }
            form.Unload(CloseReason::User);
        });
        window->menus.menuPlayerChange.Click();
        ASSERT_EQ(Core().PlayerName, QStringLiteral("Alice"));
        ASSERT_TRUE(WaitFor([&] { return window->GetWindowState() == WindowState::Normal && window->size() != maximised && laidOut(); }, testing::kPatienceMs));
        ExpectTableFillsTheWindow(shots + QStringLiteral("alice"));

        // Player > Switch To "Player": maximised again, by the window manager in its own time.
        Menu* back = nullptr;
        window->menus.menuplayname.ForEach([&](Menu& item) {
            if (item.Visible() && item.Caption() == QStringLiteral("Switch To \"Player\"")) back = &item;
        });
        ASSERT_NE(back, nullptr);
        back->Click();
        ASSERT_EQ(Core().PlayerName, QStringLiteral("Player"));
        ASSERT_FALSE(Game().NoRoundInPlay) << "the round resumed";
        EXPECT_TRUE(WaitFor([&] { return window->size() == maximised && laidOut(); }, testing::kPatienceMs))
            << "laid out for " << TableLayout().LaidOutSize.width() << "x" << TableLayout().LaidOutSize.height();
        // Whatever the window manager still had to say has been said.
        for (int turn = 0; turn < 3; ++turn) FullEventTurn();
        EXPECT_EQ(window->GetWindowState(), WindowState::Maximized);
        ExpectTableFillsTheWindow(shots + QStringLiteral("back_maximised"));
    }
};

TEST_F(PlayerSwitchOnScreen, SwitchingBackToAMaximisedPlayerLaysTheTableOutForTheWholeWindow) {
    testing::Openbox wm;
    if (wm.Tried()) {
        ASSERT_TRUE(wm.Running()) << wm.Reason().toStdString();
    }
    if (!wm.Running()) GTEST_SKIP() << wm.Reason().toStdString();
    testing::SoundServer server;
    if (!server.Running()) GTEST_SKIP() << server.Reason().toStdString();
    // The process's sound server and the stand-in engines' pace, put back for the tests to come.
    const QByteArray pulseBefore = qgetenv("PULSE_SERVER");
    const auto usePulse = [](const QByteArray& address) {
        if (address.isEmpty())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", address);
    };
    const auto restore = qScopeGuard([&] {
        usePulse(pulseBefore);
        for (const int code : {speech::kWinSpeech, speech::kVersion4Engine, speech::kVersion5Engine})
            static_cast<speech::ScriptedEngine&>(speech::Engine(code)).speakMs = 0;
    });
    for (const bool speaking : {true, false}) {
        SCOPED_TRACE(speaking ? "speaking" : "silent");
        if (!speaking) {
            TearDown();
            SetUp();
        }
        usePulse(speaking ? server.Address() : pulseBefore);
        SwitchAwayAndBack(speaking);
        if (HasFatalFailure()) return;
    }
}


// A player and what he stored: a card size, a window size and a toolbar each his own.
struct StoredPlayer {
    const char* name;
    std::vector<std::pair<const char*, const char*>> values;
};

const std::vector<StoredPlayer>& PlayersWhoDiffer() {
    static const std::vector<StoredPlayer> players = {
        // Extra large cards in a maximised window (1024 x 768 before), the toolbar at the top (by
        // default): the window system answers the maximise in its own time.
        {"Maximili", {{"CardSize", " 4"}, {"Resolution", "-1"}, {"LastNonMaxRes", "768"}}},
        // Standard cards in an 800 x 600 window, which a 4 is lowered from on the way; no toolbar.
        {"\u00c9lisabet", {{"CardSize", " 2"}, {"Resolution", "600"}, {"EnableToolbar", "0"}}},
        // Small cards at 640 x 480, all the buttons at the left.
        {"Cordula", {{"CardSize", " 1"}, {"Resolution", "480"}, {"LeftToolbar", "-1"}, {"FullToolbar", "-1"}}},
        // Large cards in a custom window that takes them only without a toolbar at the top.
        {"Dorotea", {{"CardSize", " 3"}, {"Resolution", "0"}, {"CustomWidth", "1000"}, {"CustomHeight", "570"},
                     {"EnableToolbar", "0"}}},
        // Large cards in a 1024 x 768 window, the toolbar at the top.
        {"Bertram", {{"CardSize", " 3"}, {"Resolution", "768"}}},
        // Large cards, "largest that fits", in a maximised window that would take extra large ones:
        // the size stored is the one his start shows, and the automatic size acts on his resizes
        // only.
        {"Lambert", {{"CardSize", " 23"}, {"Resolution", "-1"}, {"LastNonMaxRes", "768"}}},
    };
    return players;
}

// What the player sees of his settings on the table.
struct TableAsShown {
    int cardCell = 0;
    int sizeCode = 0;
    bool toolbar = false;
    int toolbarAlign = 0;
    int toolbarButtons = 0;
    QRect toolbarPlace;
    QRect window;  // outer and inside size
    QRect mat, hand, statusBar;
    QRect stock;  // where the stock waits for the start button
    QImage inside;  // the window's inside as the screen shows it, the toolbar's edges too
    bool operator==(const TableAsShown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const QRect& r) {
    return out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
std::ostream& operator<<(std::ostream& out, const TableAsShown& t) {
    return out << "cards " << t.cardCell << " (size " << t.sizeCode << "), toolbar " << (t.toolbar ? "shown" : "hidden")
               << " align " << t.toolbarAlign << " buttons " << t.toolbarButtons << " at " << t.toolbarPlace
               << ", window " << t.window << ", mat " << t.mat << ", hand " << t.hand << ", status bar " << t.statusBar
               << ", stock " << t.stock << ", inside " << t.inside.width() << "x" << t.inside.height();
}

class PlayersWhoDifferOnScreen : public PlayerSwitchOnScreen {
protected:
    void SeedPlayers(const QString& first) {
        SeedKnownPlayer();
        registry::WriteText(kProgramKey, QStringLiteral("LastPlayer"), first);
        registry::WriteText(kProgramKey, QStringLiteral("AutoResume"), QStringLiteral("-1"));
        for (const StoredPlayer& player : PlayersWhoDiffer()) {
            const QString name = QString::fromUtf8(player.name);
            Root().Write(kScoresFolder + u'/' + name.toLower() + QStringLiteral(".psb"), "-1,-1,-1,-1,-1,-1\r\n");
            const QString section = kProgramKey + u'\\' + name;
            // Silent, and his section up to date, so that a start writes nothing into it.
            for (const auto& [value, text] : std::vector<std::pair<const char*, const char*>>{
                     {"ShowTipOfTheDay", "0"}, {"MusicEnabled", "2"}, {"SpeechEngine", "3"}, {"SpeechModeType", "0"},
                     {"GameType", "0"}, {"DixPlus", "-1"}, {"AutoStart", "0"}})
                registry::WriteText(section, QString::fromLatin1(value), QString::fromLatin1(text));
            for (const auto& [value, text] : player.values)
                registry::WriteText(section, QString::fromLatin1(value), QString::fromLatin1(text));
        }
    }

    // Every key below the program's, as the settings file holds it: the players' sections, their
    // safe-mode copies, the toolbars' arrangements.
    static std::map<QString, QByteArray> StoredKeys() {
        QFile file(registry::StoreFile());
        if (!file.open(QIODevice::ReadOnly)) return {};
        QJsonObject key = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("root")).toObject();
        for (const char* name : {"Software", "Farrowdale Games", "Rovavuzi"}) {
            for (const QJsonValue& below : key.value(QStringLiteral("keys")).toArray())
                if (below.toObject().value(QStringLiteral("name")).toString() == QLatin1String(name)) key = below.toObject();
        }
        std::map<QString, QByteArray> keys;
        for (const QJsonValue& below : key.value(QStringLiteral("keys")).toArray())
            keys[below.toObject().value(QStringLiteral("name")).toString()] = QJsonDocument(below.toObject()).toJson(QJsonDocument::Compact);
        return keys;
    }

    TableAsShown Shown() const {
        TableAsShown t;
        t.cardCell = TheTableLayoutLink().cardSize;
        t.sizeCode = CurrentCardSize();
        if (const Toolbar* bar = MainToolbar()) {
            t.toolbar = bar->Visible();
            t.toolbarButtons = bar->Count();
            // Where a hidden toolbar would go is nothing the player sees.
            if (t.toolbar) {
                t.toolbarAlign = bar->Align();
                t.toolbarPlace = bar->geometry();
            }
        }
        t.window = WindowSizes(*window);
        const TableBoxSet& b = TableBoxes();
        t.mat = b.Table->geometry();
        t.hand = b.PlayerArea->geometry();
        t.statusBar = b.picStatusBar->geometry();
        t.stock = b.DeckBox->geometry();
        const QPoint at = window->ContainerWidget()->mapToGlobal(QPoint(0, 0));
        t.inside = QGuiApplication::primaryScreen()
                       ->grabWindow(0, at.x(), at.y(), window->ScaleWidth(), window->ScaleHeight())
                       .toImage()
                       .convertToFormat(QImage::Format_RGB32);
        return t;
    }

    bool LaidOut() const {
        return !TableLayout().ResizeInProgress && !TableLayout().DisplayFrozen && TableLayout().LaidOutSize == WindowSizes(*window);
    }

    // The table as a start shows it once the start screen has gone and two looks a moment apart
    // agree: on a busy machine the start screen's window can still stand over the table, or its
    // place still wait to be drawn again, a few event turns after the start is complete.
    TableAsShown Settled() const {
        std::optional<TableAsShown> last;
        TableAsShown now;
        const bool settled = WaitFor([&] {
            if (IntroShowing()) return false;
            for (int turn = 0; turn < 3; ++turn) FullEventTurn();
            now = Shown();
            const bool same = last && *last == now;
            last = now;
            return same;
        }, testing::kPatienceMs, 100);
        EXPECT_TRUE(settled) << "the table as a start shows it settles";
        return now;
    }

    void SaveScreen(const QString& shot) const {
        QDir().mkpath(QStringLiteral("screenshots"));
        QGuiApplication::primaryScreen()->grabWindow(0).toImage().save(QStringLiteral("screenshots/players_%1.png").arg(shot));
    }

    // Player > Switch To "<name>".
    void SwitchByMenu(const QString& name) {
        Menu* item = nullptr;
        window->menus.menuplayname.ForEach([&](Menu& entry) {
            if (entry.Visible() && entry.Caption() == QStringLiteral("Switch To \"%1\"").arg(name)) item = &entry;
        });
        ASSERT_NE(item, nullptr) << name.toStdString();
        item->Click();
    }
    // Player > Add/Remove Player, the player chosen in the player window.
    void SwitchByPlayerWindow(const QString& name) {
        SetModalAnswerer([name](Form& form) {
            if (auto* players = dynamic_cast<SwitchForm*>(&form)) {
                for (int i = 0; i <= 11; ++i)
                    if (players->Option1[i].Visible() && players->Option1[i].Caption() == name) players->Option1[i].SetValue(true);
                players->cmdOK.Click();
                return;
            }
            form.Unload(CloseReason::User);
        });
        window->menus.menuPlayerChange.Click();
        SetModalAnswerer([](Form& form) { form.Unload(CloseReason::User); });
    }
};

// Each player started afresh shows the table his settings give; then, started as the first, the
// six switch among themselves in every order, by the menu and by the player window in turn: each
// arriving player's table is the one his own start showed (his card size, window and toolbar, the
// mat, hand, status bar and waiting stock laid out for them, the window's inside pixel for pixel),
// and every player's section, safe-mode copy and toolbar arrangement stays as stored, the card
// size of the last to arrive also once he has closed the game.
TEST_F(PlayersWhoDifferOnScreen, EachPlayerArrivesAtTheTableHisStartShowsAndNothingStoredChanges) {
    testing::Openbox wm;
    if (wm.Tried()) {
        ASSERT_TRUE(wm.Running()) << wm.Reason().toStdString();
    }
    if (!wm.Running()) GTEST_SKIP() << wm.Reason().toStdString();

    std::map<QString, TableAsShown> fresh;
    for (const StoredPlayer& player : PlayersWhoDiffer()) {
        const QString name = QString::fromUtf8(player.name);
        SCOPED_TRACE("fresh start of " + name.toStdString());
        if (!fresh.empty()) {
            TearDown();
            SetUp();
        }
        SeedPlayers(name);
        StartHere();
        ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
        ASSERT_EQ(Core().PlayerName, name);
        ASSERT_TRUE(WaitFor([this] { return window->windowHandle() && window->windowHandle()->isExposed() && LaidOut(); },
                            testing::kPatienceMs));
        fresh[name] = Settled();
        SaveScreen(QStringLiteral("fresh_") + name);
    }
    // The six starts differ in all that is looked at.
    EXPECT_EQ(fresh.at(QStringLiteral("Maximili")).cardCell, 112);
    EXPECT_EQ(fresh.at(QString::fromUtf8("\u00c9lisabet")).cardCell, 72);
    EXPECT_EQ(fresh.at(QStringLiteral("Cordula")).cardCell, 58);
    EXPECT_EQ(fresh.at(QStringLiteral("Dorotea")).cardCell, 90) << "his large cards fit his window without a toolbar";
    EXPECT_EQ(fresh.at(QStringLiteral("Maximili")).toolbarAlign, toolbar::kAlignTop);
    EXPECT_TRUE(fresh.at(QStringLiteral("Cordula")).toolbar);
    EXPECT_EQ(fresh.at(QStringLiteral("Cordula")).toolbarAlign, toolbar::kAlignLeft);
    EXPECT_NE(fresh.at(QStringLiteral("Maximili")).window, fresh.at(QStringLiteral("Bertram")).window) << "maximised";
    EXPECT_EQ(fresh.at(QStringLiteral("Bertram")).toolbarAlign, toolbar::kAlignTop);
    EXPECT_EQ(fresh.at(QStringLiteral("Lambert")).cardCell, 90) << "his stored size, though a larger one fits";
    EXPECT_EQ(fresh.at(QStringLiteral("Lambert")).window, fresh.at(QStringLiteral("Maximili")).window) << "maximised";

    TearDown();
    SetUp();
    // Every ordered pair of the six once, from Lambert's start back to him, switched to by the menu
    // and by the player window alike.
    const QString m = QStringLiteral("Maximili"), e = QString::fromUtf8("\u00c9lisabet"), c = QStringLiteral("Cordula"),
                  d = QStringLiteral("Dorotea"), b = QStringLiteral("Bertram"), l = QStringLiteral("Lambert");
    const QStringList order = {l, m, l, d, m, c, m, e, l, e, b, l, c, e, c, l, b, e, d, c, d, b, m, d, e, m, b, c, b, d, l};
    SeedPlayers(order.first());
    StartHere();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    ASSERT_TRUE(WaitFor([this] { return window->windowHandle() && window->windowHandle()->isExposed() && LaidOut(); },
                        testing::kPatienceMs));
    for (int turn = 0; turn < 3; ++turn) FullEventTurn();
    const std::map<QString, QByteArray> stored = StoredKeys();
    for (const StoredPlayer& player : PlayersWhoDiffer()) ASSERT_TRUE(stored.count(QString::fromUtf8(player.name))) << player.name;

    for (int step = 1; step < order.size(); ++step) {
        const QString& to = order[step];
        const bool byMenu = step % 2 == 1;
        const std::string what = order[step - 1].toStdString() + " to " + to.toStdString() + (byMenu ? " by the menu" : " by the player window");
        SCOPED_TRACE(what);
        if (byMenu)
            SwitchByMenu(to);
        else
            SwitchByPlayerWindow(to);
        ASSERT_EQ(Core().PlayerName, to);
        const TableAsShown& wanted = fresh.at(to);
        EXPECT_TRUE(WaitFor([&] { return LaidOut() && Shown() == wanted; }, testing::kPatienceMs));
        // Whatever the window manager still had to say has been said.
        for (int turn = 0; turn < 3; ++turn) FullEventTurn();
        EXPECT_EQ(Shown(), wanted);
        SaveScreen(QStringLiteral("%1_%2_%3").arg(step, 2, 10, QLatin1Char('0')).arg(order[step - 1], to));
        const std::map<QString, QByteArray> now = StoredKeys();
        for (const auto& [key, bytes] : stored) {
            const auto found = now.find(key);
            ASSERT_NE(found, now.end()) << key.toStdString();
            EXPECT_EQ(found->second.toStdString(), bytes.toStdString()) << key.toStdString();
        }
        EXPECT_EQ(now.size(), stored.size());
    }
    EXPECT_TRUE(ReportedErrors().empty());

    // Lambert, the last to arrive, closes the game: his next start shows his cards again.
    EXPECT_FALSE(window->Unload(CloseReason::User)) << "the window stays until the process ends";
    EXPECT_EQ(ended, std::vector<int>{0});
    EXPECT_EQ(Stored(kProgramKey + QStringLiteral("\\Lambert"), QStringLiteral("CardSize")), QStringLiteral(" 23"));
}

// What the status bar's undo button offers the player as his round stands: the turn files its
// return reaches, the button's look and its tip.
struct UndoAsShown {
    int turnFile = 0;
    int lastTurnFile = 0;
    std::optional<ButtonCell> look;
    QString tip;
    bool operator==(const UndoAsShown&) const = default;
};
std::ostream& operator<<(std::ostream& out, const UndoAsShown& u) {
    out << "turn files " << u.turnFile << " and " << u.lastTurnFile << ", button ";
    if (u.look) out << u.look->column << "," << u.look->row;
    return out << " \"" << u.tip.toStdString() << "\"";
}
UndoAsShown UndoShown() {
    constexpr int kUndoButton = 3;
    TableLayoutState& s = TableLayout();
    const int hovered = s.StatusHoverZone;
    s.StatusHoverZone = kUndoButton;
    const UndoAsShown shown{AutoState().TurnFileNumber, AutoState().LastTurnFileNumber, IconButtonImage(kUndoButton), ButtonDescText()};
    s.StatusHoverZone = hovered;
    return shown;
}

using PlayersRoundOnArrival = PlayersWhoDifferOnScreen;

// Bertram left his round in its first turn: he led the first trick and won it, and is to take
// first (the game's counter still at the first trick, its turn file the only one, as play leaves
// them). His start resumes the round and writes the turn file of the position resumed, after which
// the undo button offers the return to the first trick ("Undo Trick 1"). A switch to him, by the
// menu or by the player window, resumes what his leaving kept (the two turn files) and offers the
// same; so does each start after it, which reads what a switch reads.
TEST_F(PlayersRoundOnArrival, TheUndoButtonOffersWhatHisStartOffers) {
    SeedPlayers(QStringLiteral("Bertram"));
    Core().PlayerName = QStringLiteral("Bertram");
    Core().ScoreboardFolder = Root().File(kScoresFolder);
    DealRoundJustBegun();
    WriteBackup(kTurnFile);
    ASSERT_EQ(AutoState().TurnFileNumber, 1);
    ASSERT_TRUE(testing::PlayerWinsTheFirstTrick());
    WriteBackup(kSavedGameKind);
    ResetGame();
    ResetAutoState();
    AutoState().AutoNoPause = true;
    ResetCore();
    ReportedErrors().clear();  // the turn file's write found no status bar to draw its button on

    StartHere();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    ASSERT_FALSE(Game().NoRoundInPlay) << "his round resumed: " << Core().ResumeResult;
    ASSERT_EQ(Game().PlayStatus, kStatusPlayerTakes);
    const UndoAsShown atStart = UndoShown();
    EXPECT_EQ(atStart.lastTurnFile, 1) << atStart;
    EXPECT_EQ(atStart.tip, QStringLiteral(" Undo Trick 1"));

    for (const bool byMenu : {true, false}) {
        SCOPED_TRACE(byMenu ? "by the menu" : "by the player window");
        byMenu ? SwitchByMenu(QStringLiteral("Cordula")) : SwitchByPlayerWindow(QStringLiteral("Cordula"));
        ASSERT_EQ(Core().PlayerName, QStringLiteral("Cordula"));
        byMenu ? SwitchByMenu(QStringLiteral("Bertram")) : SwitchByPlayerWindow(QStringLiteral("Bertram"));
        ASSERT_EQ(Core().PlayerName, QStringLiteral("Bertram"));
        ASSERT_FALSE(Game().NoRoundInPlay) << "his round resumed";
        EXPECT_EQ(UndoShown(), atStart);
    }
    EXPECT_TRUE(ReportedErrors().empty());

    // Closed as Bertram and started again on the files the close left.
    EXPECT_FALSE(window->Unload(CloseReason::User)) << "the window stays until the process ends";
    QMap<QString, QByteArray> files;
    const QDir root(Root().Path());
    for (const QString& folder : {Core().ScoreboardFolder, TurnDataFolder()}) {
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            QFile f(file.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            files[root.relativeFilePath(file.filePath())] = f.readAll();
        }
    }
    TearDown();
    SetUp();
    SeedPlayers(QStringLiteral("Bertram"));
    for (auto f = files.begin(); f != files.end(); ++f) Root().Write(f.key(), f.value());
    StartHere();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    ASSERT_FALSE(Game().NoRoundInPlay) << "his round resumed again: " << Core().ResumeResult;
    EXPECT_EQ(UndoShown(), atStart) << "at the next start";
}

}  // namespace
}  // namespace rvz
