// The check for updates against a server on this computer, and the old install files.

#include "command_fixture.h"

#include "core/error_report.h"
#include "core/neighbours.h"
#include "core/programs.h"
#include "core/state.h"
#include "platform/folders.h"
#include "platform/web.h"
#include "ui/command_items.h"
#include "ui/main_window_link.h"
#include "ui/menu_admin.h"
#include "ui/update_check.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace rvz::testing {
namespace {

// Gives the check a known program build and notes what it asks the desktop to open. A test serves
// a build file, queues the answers to the system boxes, and only then gives the command.
class UpdateCheckTest : public CommandTest {
protected:
    void SetUp() override {
        CommandTest::SetUp();
        // The build the served numbers are measured against: 191026 is the same, 191027 is newer.
        UpdateCheck().ProgramBuild = 191026;
        // A safety limit: a build file that is served comes well within it, on a busy machine too.
        UpdateCheck().TimeoutMs = 60000;
        // The launcher holds a pointer to this fixture, so TearDown must take it back before the
        // fixture goes. openSucceeds is read at each opening, which lets a test change it midway.
        SetDesktopLauncher({.associatedProgram = {}, .open = [this](const QString& target) {
                                opened << target;
                                return openSucceeds;
                            }});
    }
    void TearDown() override {
        SetDesktopLauncher({});
        CommandTest::TearDown();
    }

    QStringList opened;
    bool openSucceeds = true;
};

TEST_F(UpdateCheckTest, TheSameBuildIsTheLatestRelease) {
    BuildServer server(QByteArray("191026"));
    UpdateCheck().BuildFile = server.Address();
    // The number comes back as text, exactly as served; "0" is the answer when it cannot be read.
    EXPECT_EQ(OnlineBuildNumber(), QStringLiteral("191026"));
    AnswerSystemBox(true);
    ClickMenuUpdate();
    ASSERT_EQ(SystemBoxes().size(), 1u);
    EXPECT_EQ(SystemBoxes()[0].text, QStringLiteral("You are using the latest release."));
    EXPECT_EQ(SystemBoxes()[0].title, QStringLiteral("Check For Updates..."));
    EXPECT_EQ(SystemBoxes()[0].buttons, QStringLiteral("OK"));
    EXPECT_EQ(SystemBoxes()[0].sign, QStringLiteral("information"));
}

TEST_F(UpdateCheckTest, ANewerBuildOffersOurWebPageWhichYesOpens) {
    BuildServer server(QByteArray("191027"));
    UpdateCheck().BuildFile = server.Address();
    AnswerSystemBox(true);
    ClickMenuUpdate();
    ASSERT_EQ(SystemBoxes().size(), 1u);
    EXPECT_EQ(SystemBoxes()[0].text, QStringLiteral("A more recent update is available.\r\n(Build 191027)\r\n\r\nVisit website now?"));
    EXPECT_EQ(SystemBoxes()[0].buttons, QStringLiteral("&Yes No"));
    EXPECT_EQ(SystemBoxes()[0].sign, QStringLiteral("question"));
    // The page opened is the home page and not the address of the build file.
    EXPECT_EQ(opened, QStringList{UpdateCheck().HomePage.toString()});

    // "No" opens nothing; a page nothing opens is "Unable to access Internet".
    opened.clear();
    AnswerSystemBox(false);
    ClickMenuUpdate();
    EXPECT_TRUE(opened.isEmpty());
    openSucceeds = false;
    // Two answers are needed: Yes to the offer, then one for the box that reports the failure.
    AnswerSystemBox(true);
    AnswerSystemBox(true);
    ClickMenuUpdate();
    // The boxes add up over the test: offer and Yes, offer and No, offer and Yes, then the
    // failure, which is therefore at index 3.
    ASSERT_EQ(SystemBoxes().size(), 4u);
    EXPECT_EQ(SystemBoxes()[3].text, QStringLiteral("Unable to access Internet"));
}

TEST_F(UpdateCheckTest, ABuildFileThatIsNotASixCharacterNumberCannotBeRead) {
    // The contents must be exactly six characters, and a number. The first is a newer build, but
    // its line end makes it eight characters; 19x026 has the right length but is no number.
    const QByteArray contents[] = {"191027\r\n", "1234567", "0", "", "19x026", "-5"};
    for (const QByteArray& content : contents) {
        SCOPED_TRACE(content.toStdString());
        BuildServer server(content);
        UpdateCheck().BuildFile = server.Address();
        // Cleared in each round, so that the size of 1 below counts this content's box alone.
        SystemBoxes().clear();
        AnswerSystemBox(true);
        ClickMenuUpdate();
        ASSERT_EQ(SystemBoxes().size(), 1u);
        EXPECT_EQ(SystemBoxes()[0].text, QStringLiteral("Unable to access Internet"));
        EXPECT_EQ(SystemBoxes()[0].sign, QStringLiteral("critical"));
    }
    // An unreadable build file is told to the player in the box and does not count as a program
    // error.
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(UpdateCheckTest, NoAnswerAMissingFileOrARefusedCertificateCannotBeRead) {
    // Takes the connection but never answers, so only the time limit ends the wait.
    BuildServer silent(std::nullopt);
    // The body is a good build number, so it is the status alone that must make the check refuse
    // it.
    BuildServer missing(QByteArray("191027"), "404 Not Found");
    // Speaks plain http but is asked by https below, so no secure connection can come about.
    BuildServer plain(QByteArray("191027"));
    // What the silent server costs; it is asked well within it, on a busy machine too.
    UpdateCheck().TimeoutMs = 3000;
    for (const QUrl& address : {silent.Address(), missing.Address(), plain.Address("https")}) {
        SCOPED_TRACE(address.toString().toStdString());
        UpdateCheck().BuildFile = address;
        EXPECT_EQ(OnlineBuildNumber(), QStringLiteral("0"));
    }
    EXPECT_EQ(silent.Connections(), 1) << "asked, and given up after the time";
}

TEST_F(UpdateCheckTest, OfflineOrAnAddressOutsideTheRulesIsNeverAsked) {
    // The server is running and would offer a newer build, so nothing but the check itself keeps
    // the number from being read.
    BuildServer server(QByteArray("191027"));
    web::SetOfflineProbe([] { return true; });
    UpdateCheck().BuildFile = server.Address("https");
    EXPECT_EQ(OnlineBuildNumber(), QStringLiteral("0"));
    // Plain http to any other host than this computer's loopback is refused.
    web::SetOfflineProbe([] { return false; });
    // The name localhost is refused as well. The port is the server's real one, so a request let
    // through could reach it.
    UpdateCheck().BuildFile = QUrl(QStringLiteral("http://localhost:%1/farrowdale/pinbld.txt").arg(server.Address().port()));
    EXPECT_EQ(OnlineBuildNumber(), QStringLiteral("0"));
    // The text "0" would also follow from a failed attempt; the count of connections shows that
    // none was made in either half.
    EXPECT_EQ(server.Connections(), 0);
}

// With the menu commands blocked, the click must end before any system box is shown.
TEST_F(UpdateCheckTest, TheAdminCommandRingsWhileBlocked) {
    Core().MenuCommandsBlocked = true;
    window->menus.menuUpdater.Click();
    EXPECT_TRUE(SystemBoxes().empty());
}

// The old install files.

class InstallFilesTest : public CommandTest {
protected:
    // Makes or replaces a file of the given size; its contents do not matter. Only the downloads
    // folder itself is created, so a subfolder in the name must exist beforehand.
    void Put(const QString& name, qint64 bytes) {
        QDir().mkpath(Folder());
        QFile file(Folder() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.resize(bytes);
    }
    static QString Folder() { return Core().WorkFolder + QStringLiteral("/downloads"); }
    QString Caption() const { return window->menuoldinstall.Caption(); }
    bool Shown() const { return window->menuoldinstall.Visible(); }
};

TEST_F(InstallFilesTest, TheItemShowsTheTotalSizeWhileInstallFilesExist) {
    // With 1, DownloadAdmin counts the install files, sets the menu item's caption and visibility,
    // and returns the count.
    EXPECT_EQ(DownloadAdmin(1), 0) << "no downloads folder";
    EXPECT_FALSE(Shown());
    struct Case {
        qint64 bytes;
        const char* caption;
    };
    // Halves are rounded to the even number: 0.5KB becomes 0, 998.5KB becomes 998, but 999.5KB
    // becomes 1000, which is shown as 1MB.
    const Case cases[] = {{512, "Manage Old Install Files (0KB)"},
                          {998 * 1024 + 512, "Manage Old Install Files (998KB)"},
                          {999 * 1024 + 512, "Manage Old Install Files (1MB)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The name is the same in each round, so the file is replaced and the count stays 1.
        Put(QStringLiteral("setup.exe"), c.bytes);
        EXPECT_EQ(DownloadAdmin(1), 1);
        EXPECT_EQ(Caption(), QString::fromLatin1(c.caption));
        EXPECT_TRUE(Shown());
    }
    // Only installers directly in the folder count, in any letter case.
    Put(QStringLiteral("SETUP2.MSI"), 1024);
    Put(QStringLiteral("readme.txt"), 1024);
    // A folder whose name ends like an installer's must not be counted.
    QDir().mkpath(Folder() + QStringLiteral("/old.exe"));
    QDir().mkpath(Folder() + QStringLiteral("/sub"));
    Put(QStringLiteral("sub/deep.exe"), 1024);
    // These are setup.exe and SETUP2.MSI. The text file, the folder and the file in the subfolder
    // are passed over.
    EXPECT_EQ(DownloadAdmin(1), 2);
    // With 3 it deletes the files it would count, returns how many went, and hides the item; the
    // text file stays.
    EXPECT_EQ(DownloadAdmin(3), 2);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(DownloadAdmin(1), 0);
    EXPECT_TRUE(QFile::exists(Folder() + QStringLiteral("/readme.txt")));
}

TEST_F(InstallFilesTest, StartUpCountsThemThroughTheMainWindow) {
    Put(QStringLiteral("setup.exe"), 2048);
    // Goes through the interface by which the core reaches the main window, not by a direct call,
    // and must set the same item.
    TheMainWindowForCore().DownloadAdmin(1);
    EXPECT_EQ(Caption(), QStringLiteral("Manage Old Install Files (2KB)"));
    EXPECT_TRUE(Shown());
}

TEST_F(InstallFilesTest, TheBoxOffersHelpShowDeleteAllAndCancel) {
    Put(QStringLiteral("a.exe"), 1024);
    Put(QStringLiteral("b.exe"), 1024);
    Put(QStringLiteral("c.msi"), 1024);
    DownloadAdmin(1);
    // Answers are button numbers counted from 1: Help, Show, Delete All, Cancel. So 4 is Cancel,
    // and the default answer of 2 checked below is Show.
    QueuedMessageAnswers() = {4};
    clickmenuOldInstalls();
    ASSERT_EQ(ShownMessages().size(), 1u);
    const ShownMessage& box = ShownMessages()[0];
    EXPECT_TRUE(box.message.startsWith(QStringLiteral("There are 3 old installation files in your Farrowdale Games")));
    EXPECT_TRUE(box.message.contains(QStringLiteral("They occupy approximately 3KB.")));
    EXPECT_TRUE(box.message.contains(QStringLiteral("the \"Help\" button first for an explanation of what the files are.")));
    EXPECT_EQ(box.kind, 5);
    EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("Help"), QStringLiteral("Show"), QStringLiteral("Delete All"),
                                        QStringLiteral("Cancel")}));
    EXPECT_EQ(box.defaultAnswer, 2);
    EXPECT_EQ(box.title, QStringLiteral("Online Update Install Files"));
    EXPECT_EQ(DownloadAdmin(1), 3) << "Cancel deletes nothing";
}

TEST_F(InstallFilesTest, ShowOpensTheFolderWithTheDesktopsProgram) {
    Put(QStringLiteral("a.exe"), 1024);
    DownloadAdmin(1);
    QStringList opened;
    // The launcher refers to a local list, so it is withdrawn right after the command, before the
    // list goes.
    SetDesktopLauncher({.associatedProgram = {}, .open = [&opened](const QString& target) {
                            opened << target;
                            return true;
                        }});
    QueuedMessageAnswers() = {2};
    clickmenuOldInstalls();
    SetDesktopLauncher({});
    EXPECT_EQ(opened, QStringList{Folder()});
    EXPECT_TRUE(Shown());
}

TEST_F(InstallFilesTest, DeleteAllReportsTheFilesDeletedAndHidesTheItem) {
    Put(QStringLiteral("a.exe"), 1024);
    Put(QStringLiteral("b.exe"), 1024);
    Put(QStringLiteral("c.msi"), 1024);
    DownloadAdmin(1);
    // 3 is Delete All in the first box, and 1 is OK in the box that reports the result.
    QueuedMessageAnswers() = {3, 1};
    clickmenuOldInstalls();
    ASSERT_EQ(ShownMessages().size(), 2u);
    EXPECT_EQ(ShownMessages()[1].message, QStringLiteral("3 files deleted."));
    EXPECT_EQ(ShownMessages()[1].kind, 5);
    EXPECT_EQ(ShownMessages()[1].buttons.first(), QStringLiteral("OK"));
    EXPECT_EQ(ShownMessages()[1].title, QStringLiteral("Install Files Deleted"));
    EXPECT_FALSE(Shown());
    // Counts again from the disk, so the files are really gone and not only the item hidden.
    EXPECT_EQ(DownloadAdmin(1), 0);
}

TEST_F(InstallFilesTest, FilesThatStayAreNamedAndStillShown) {
    // The test relies on the folder's permissions to make the deletion fail, and these do not bind
    // the superuser.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser deletes files whatever the folder allows";
    Put(QStringLiteral("a.exe"), 1024);
    DownloadAdmin(1);
    // Deleting a file needs write permission on its folder. Reading and entering stay allowed, so
    // the file can still be found and counted.
    QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::ExeOwner);
    QueuedMessageAnswers() = {3, 1};
    clickmenuOldInstalls();
    // Given back before the checks, since a failed ASSERT would leave the test with a folder that
    // cannot be emptied.
    QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(ShownMessages().size(), 2u);
    // The report counts the files really deleted, here none, and then names those that stayed.
    EXPECT_TRUE(ShownMessages()[1].message.startsWith(QStringLiteral("0 files deleted.")));
    EXPECT_TRUE(ShownMessages()[1].message.contains(QStringLiteral("a.exe")));
    EXPECT_TRUE(Shown());
}

}  // namespace
}  // namespace rvz::testing
