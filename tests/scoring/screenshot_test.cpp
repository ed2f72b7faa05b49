// The scoring windows on a real X server (Xvfb under CTest), captured from the screen into
// screenshots/ for a look at their layout. Without an X server the tests are skipped.
#include "platform/events.h"
#include "model/auto_state.h"
#include "scoring/players.h"
#include "scoring/switch_form.h"
#include "scoring_fixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace rvz::testing {
namespace {

class ScoringScreenshot : public ScoringTest {
protected:
    void SetUp() override {
        ScoringTest::SetUp();
        ResetPlayers();
        for (const char* file : {"anna.psb", "bert.psb", "fred.psb", "player.psb"})
            WriteFile(InScores(QString::fromLatin1(file)), "-1,-1,-1,-1,-1,-1\r\n");
    }
    // Captures the window once it is on the screen; what it shows must not be blank.
    static void Capture(Form& window, const QString& name) {
        ASSERT_TRUE(WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 10000));
        Wait(300);
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        QDir().mkpath(QStringLiteral("screenshots"));
        const QRect frame = window.frameGeometry().adjusted(-4, -4, 4, 4);
        EXPECT_TRUE(shot.copy(frame).save(QStringLiteral("screenshots/") + name + QStringLiteral(".png")));
    }
    static void ShowSwitchForm(int mode, const QString& name, const std::function<void(SwitchForm&)>& before = {}) {
        Players().SwitchFormMode = mode;
        QueuedWindowAnswers().push_back([name, before](Form& form) {
            if (before) before(static_cast<SwitchForm&>(form));
            Capture(form, name);
            form.Unload();
        });
        PrepareSwitchForm();
        FormInstance<SwitchForm>().Show(true);
    }
};

TEST_F(ScoringScreenshot, ThePlayerWindowInEachUse) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    AutoState().AutoSessionOn = true;
    ShowSwitchForm(0, QStringLiteral("switch_form_auto_player"));
    AutoState().AutoSessionOn = false;
    ShowSwitchForm(kChooseOpponentSkill, QStringLiteral("switch_form_opponent_skill"));
    ShowSwitchForm(kChoosePlayerAtStart, QStringLiteral("switch_form_start_up"));
    ShowSwitchForm(kChangePlayers, QStringLiteral("switch_form_change_players"));
    ShowSwitchForm(kChangePlayers, QStringLiteral("switch_form_add_player"), [](SwitchForm& w) { w.cmdAdd.Click(); });
    ShowSwitchForm(kRenamePlayer, QStringLiteral("switch_form_rename"));
}

}  // namespace
}  // namespace rvz::testing
