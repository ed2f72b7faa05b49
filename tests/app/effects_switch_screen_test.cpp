// Player switches by the Player menu between players whose table and mat effects differ, on the
// program's maximised window under a real window manager (Openbox) with the game speaking through a
// private sound server: the table is drawn for every switch between any two players' effect
// settings, each way, and shows the arriving player's pictures or colours.
#include "app/program_fixture.h"
#include "core/error_report.h"
#include "display/table/boxes.h"
#include "display/table/table_geometry.h"
#include "display/table/window_frame.h"
#include "platform/color.h"
#include "platform/gdi.h"
#include "platform/speech.h"
#include "saved/backups.h"
#include "support/sound_server.h"
#include "support/window_manager.h"
#include "ui/menu_bar.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

namespace rvz {
namespace {


struct Effects {
    bool table, mat;
};

// Two players of each setting, each with pictures of their own files.
struct Player {
    const char* name;
    Effects effects;
    const char* window;
    const char* mat;
};

const Player kPlayers[] = {
    {"Ann", {false, false}, "Mahogany", "GreenCloth"}, {"Bea", {false, false}, "Walnut", "Baize"},
    {"Cal", {true, false}, "Mahogany", "GreenCloth"},  {"Dee", {true, false}, "Walnut", "Baize"},
    {"Eve", {false, true}, "Mahogany", "GreenCloth"},  {"Fay", {false, true}, "Walnut", "Baize"},
    {"Gus", {true, true}, "Mahogany", "GreenCloth"},   {"Hal", {true, true}, "Walnut", "Baize"},
};

// The settings in an order that goes from each to each (itself included) once: 0 neither effect,
// 1 the table's, 2 the mat's, 3 both.
const int kSettingsInTurn[] = {0, 3, 3, 2, 3, 1, 3, 0, 2, 2, 1, 2, 0, 1, 1, 0, 0};

int SettingOf(const Effects& e) { return (e.table ? 1 : 0) + (e.mat ? 2 : 0); }

class EffectsSwitchOnScreen : public ProgramTest {
protected:
    QString EffectFile(const char* stem) { return Root().File(QStringLiteral("program/Effects/%1.png").arg(QLatin1String(stem))); }

    // Every player with a round in play saved, the window maximised, the effects and their files.
    void SeedPlayers() {
        // Pictures of other files: the program's own turned upside down.
        for (const auto& [from, to] : {std::pair{"Mahogany", "Walnut"}, std::pair{"GreenCloth", "Baize"}})
            ASSERT_TRUE(QImage(EffectFile(from)).mirrored(true, true).save(EffectFile(to)));
        Core().ScoreboardFolder = Root().File(kScoresFolder);
        QDir().mkpath(Core().ScoreboardFolder);
        SeedKnownPlayer();
        for (const Player& p : kPlayers) {
            const QString name = QLatin1String(p.name);
            Core().PlayerName = name;
            Root().Write(kScoresFolder + QLatin1Char('/') + name.toLower() + QStringLiteral(".psb"), "-1,-1,-1,-1,-1,-1\r\n");
            DealRoundJustBegun();
            WriteBackup(kSavedGameKind);
            const QString section = kProgramKey + QLatin1Char('\\') + name;
            const auto write = [&section](const char* key, const QString& value) {
                registry::WriteText(section, QLatin1String(key), value);
            };
            write("TableEffect", p.effects.table ? QStringLiteral("-1") : QStringLiteral("0"));
            write("MatEffect", p.effects.mat ? QStringLiteral("-1") : QStringLiteral("0"));
            write("TableEffectFile", EffectFile(p.window));
            write("MatEffectFile", EffectFile(p.mat));
            write("Resolution", QStringLiteral("-1"));
            write("ShowTipOfTheDay", QStringLiteral("0"));
            write("MusicEnabled", QStringLiteral("2"));
        }
        registry::WriteText(kProgramKey, QStringLiteral("LastPlayer"), QStringLiteral("Ann"));
        ResetGame();
        ResetCore();
    }

    bool LaidOut() const {
        return !TableLayout().ResizeInProgress && !TableLayout().DisplayFrozen && TableLayout().LaidOutSize == WindowSizes(*window);
    }

    // The window shows the player's effects: below the toolbar the window's own picture (from the
    // window's origin) or the table's colour, in the middle of the mat the mat's picture (from the
    // mat's origin) or the mat's colour; the hand and the status bar are drawn in the window. The
    // screen is kept as screenshots/effects_<step>.png.
    void ExpectTheTableOf(const Player& player, int step) {
        const std::string who = player.name;
        const TableBoxSet& b = TableBoxes();
        const QRect client(0, 0, window->ScaleWidth(), window->ScaleHeight());
        EXPECT_TRUE(client.contains(b.PlayerArea->geometry())) << who;
        const QRect bar = b.picStatusBar->geometry();
        EXPECT_TRUE(bar.right() >= client.right() && bar.right() <= client.right() + 2) << who << ": the status bar";

        const QPoint spot(7, ToolBarTopOffset() + 9);
        const Color shown = window->Dc().Pixel(spot.x(), spot.y());
        if (player.effects.table) {
            const gdi::Surface picture = gdi::LoadPicture(EffectFile(player.window));
            EXPECT_EQ(shown, picture.Pixel(spot.x() % picture.Width(), spot.y() % picture.Height())) << who << ": the window's picture";
        } else {
            EXPECT_EQ(shown, ResolveColor(static_cast<Color>(Prefs().MainTableColor))) << who << ": the table's colour";
        }
        PictureBox& mat = *b.Table;
        const QPoint middle(mat.ScaleWidth() / 2, mat.ScaleHeight() / 2);
        const Color felt = mat.Dc().Pixel(middle.x(), middle.y());
        if (player.effects.mat) {
            const gdi::Surface picture = gdi::LoadPicture(EffectFile(player.mat));
            EXPECT_EQ(felt, picture.Pixel(middle.x() % picture.Width(), middle.y() % picture.Height())) << who << ": the mat's picture";
        } else {
            EXPECT_EQ(felt, ResolveColor(static_cast<Color>(Prefs().MatColor))) << who << ": the mat's colour";
        }
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        QDir().mkpath(QStringLiteral("screenshots"));
        screen.save(QStringLiteral("screenshots/effects_%1_%2.png").arg(step, 2, 10, QLatin1Char('0')).arg(QLatin1String(player.name)));
    }
};

TEST_F(EffectsSwitchOnScreen, EverySwitchBetweenTwoPlayersEffectsDrawsTheTable) {
    testing::Openbox wm;
    if (wm.Tried()) {
        ASSERT_TRUE(wm.Running()) << wm.Reason().toStdString();
    }
    if (!wm.Running()) GTEST_SKIP() << wm.Reason().toStdString();
    testing::SoundServer server;
    if (!server.Running()) GTEST_SKIP() << server.Reason().toStdString();
    const SpeakingThrough speaking(server.Address(), 100);
    SeedPlayers();
    if (HasFatalFailure()) return;
    const std::size_t errorsBefore = ReportedErrors().size();

    StartHere();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs));
    ASSERT_EQ(Core().PlayerName, QStringLiteral("Ann"));
    ASSERT_TRUE(WaitFor([this] { return window->windowHandle() && window->windowHandle()->isExposed(); }, testing::kPatienceMs));
    ASSERT_TRUE(WaitFor([this] { return window->GetWindowState() == WindowState::Maximized && LaidOut(); }, testing::kPatienceMs));
    ExpectTheTableOf(kPlayers[0], 0);

    const Player* current = &kPlayers[0];
    for (std::size_t step = 1; step < std::size(kSettingsInTurn); ++step) {
        // The other player of the next setting.
        const Player* next = nullptr;
        for (const Player& p : kPlayers)
            if (SettingOf(p.effects) == kSettingsInTurn[step] && &p != current) next = &p;
        const QString name = QLatin1String(next->name);
        SCOPED_TRACE(std::string(current->name) + " to " + next->name);
        Menu* item = nullptr;
        window->menus.menuplayname.ForEach([&](Menu& m) {
            if (m.Visible() && m.Caption() == QStringLiteral("Switch To \"%1\"").arg(name)) item = &m;
        });
        ASSERT_NE(item, nullptr);
        item->Click();
        ASSERT_EQ(Core().PlayerName, name);
        EXPECT_TRUE(WaitFor([this] { return window->GetWindowState() == WindowState::Maximized && LaidOut(); }, testing::kPatienceMs));
        for (int turn = 0; turn < 3; ++turn) FullEventTurn();
        EXPECT_FALSE(Game().NoRoundInPlay) << "the arriving player's round resumed";
        ExpectTheTableOf(*next, static_cast<int>(step));
        EXPECT_EQ(ReportedErrors().size(), errorsBefore);
        for (std::size_t i = errorsBefore; i < ReportedErrors().size(); ++i)
            ADD_FAILURE() << ReportedErrors()[i].location.toStdString() << ": " << ReportedErrors()[i].description.toStdString();
        if (HasFailure()) return;
        current = next;
    }
}

}  // namespace
}  // namespace rvz
