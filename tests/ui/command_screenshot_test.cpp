// The update check's boxes and the old install files' box as the player sees them, captured from a
// real X server (Xvfb under CTest) into build/tests/ui/screenshots; skipped without one.

#include "command_fixture.h"

#include "core/dialog.h"
#include "core/state.h"
#include "platform/events.h"
#include "platform/web.h"
#include "ui/update_check.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace rvz::testing {
namespace {

class Screenshot : public CommandTest {
protected:
    // Answers every modal window once it is on the screen: captured into the file, then closed
    // with its first button.
    void CaptureEach(QStringList names) {
        SetModalAnswerer([this, names](Form& form) mutable {
            const QString name = names.isEmpty() ? QStringLiteral("extra") : names.takeFirst();
            if (WaitFor([&] { return form.windowHandle() && form.windowHandle()->isExposed(); }, 10000)) {
                Wait(300);
                const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
                if (shot.copy(form.frameGeometry().adjusted(-20, -20, 20, 20)).save(QStringLiteral("screenshots/%1.png").arg(name)))
                    saved << name;
            }
            if (auto* box = dynamic_cast<SystemBoxForm*>(&form))
                box->cmdSecond.Visible() ? box->cmdSecond.Click() : box->cmdFirst.Click();
            else if (auto* dialog = dynamic_cast<Dialog*>(&form))
                dialog->Command1[3].Click();
        });
    }
    QStringList saved;
};

TEST_F(Screenshot, TheUpdateChecksBoxes) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    QDir().mkpath(QStringLiteral("screenshots"));
    UpdateCheck().ProgramBuild = 191026;
    // Offline, and then a newer build served from this computer.
    web::SetOfflineProbe([] { return true; });
    CaptureEach({QStringLiteral("update_no_internet")});
    ClickMenuUpdate();
    BuildServer server(QByteArray("191027"));
    UpdateCheck().BuildFile = server.Address();
    CaptureEach({QStringLiteral("update_offer")});
    ClickMenuUpdate();
    UpdateCheck().ProgramBuild = 191027;
    CaptureEach({QStringLiteral("update_latest")});
    ClickMenuUpdate();
    EXPECT_EQ(saved, (QStringList{QStringLiteral("update_no_internet"), QStringLiteral("update_offer"), QStringLiteral("update_latest")}));
}

TEST_F(Screenshot, TheOldInstallFilesBox) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    QDir().mkpath(QStringLiteral("screenshots"));
    QDir().mkpath(Core().WorkFolder + QStringLiteral("/downloads"));
    for (const char* name : {"setup1.exe", "setup2.exe", "update.msi"}) {
        QFile file(Core().WorkFolder + QStringLiteral("/downloads/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.resize(300 * 1024);
    }
    DownloadAdmin(1);
    CaptureEach({QStringLiteral("old_install_files")});
    clickmenuOldInstalls();
    EXPECT_EQ(saved, QStringList{QStringLiteral("old_install_files")});
}

}  // namespace
}  // namespace rvz::testing
