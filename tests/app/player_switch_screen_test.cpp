// The player switch on the program's window under a real window manager (Openbox), which answers
// a maximise in its own time: the table follows the window's size after the switch, whether the
// window manager's answer comes after the switch or in the middle of it (while the remarks of the
// switch wait for one another in the event loop, as they do for a player who hears the game speak).
#include "app/program_fixture.h"
#include "audio/state.h"
#include "display/table/boxes.h"
#include "display/table/window_frame.h"
#include "platform/color.h"
#include "platform/speech.h"
#include "scoring/switch_form.h"
#include "support/platform_doubles.h"
#include "support/sound_server.h"
#include "support/window_manager.h"
#include "ui/menu_bar.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScopeGuard>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace rvz
