#include "uninstaller/main_form.h"

#include "uninstaller/folders.h"
#include "support/qstring_print.h"
#include "support/special_entries.h"
#include "uninstaller/uninstall_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace vandrel {
namespace {

using testing::HeldLock;
using testing::kLockFile;
using testing::kMakerDocs;
using testing::kScores;
using testing::kSettings;
using testing::kWork;
using testing::LockTaken;

class MainFormTest : public testing::UninstallTest {
protected:
    using Kind = testing::UninstallTest::Kind;
    int ends = 0;
    // Whether the game's lock was taken when the program was ended, at each end.
    QList<bool> lockTakenAtEnd;
    // The boxes telling what stayed: title and text.
    QStringList told;
    Main window{[this] {
                    ++ends;
                    lockTakenAtEnd << LockTaken(Path(kLockFile));
                },
                [this](const QString& title, const QString& text) { told << title << text; }};

    // What the game leaves behind: its files, its copies in the work folder and the clean-up files.
    const QStringList gameFiles = {
        kScores + QStringLiteral("/fred.psb"),         kScores + QStringLiteral("/fred.psk"),
        kScores + QStringLiteral("/fred.pskoff"),      kScores + QStringLiteral("/fred.psbtmp"),
        kScores + QStringLiteral("/fdgdump.txt"),      kScores + QStringLiteral("/pindiag.txt"),
        kScores + QStringLiteral("/fred_pinspch.txt"), kScores + QStringLiteral("/fred_pingram.xml"),
        kWork + QStringLiteral("/rovavuzi.pdf"),       kWork + QStringLiteral("/x.pnh"),
        kWork + QStringLiteral("/Turn Data/fred~g1r1t3.pnt"), kWork + QStringLiteral("/Downloads/setup.exe"),
        kSettings + QStringLiteral("/registry.json"),  kScores + QStringLiteral("/fdgprefs.reg")};
    const QStringList cleanUpFiles = {kScores + QStringLiteral("/rivivid.log"), kWork + QStringLiteral("/rovavuzi.tmp"),
                                      kWork + QStringLiteral("/ip.txt"), kWork + QStringLiteral("/readme.txt")};
    const QString workCopy = kWork + QStringLiteral("/fred.pskoff");
};

TEST_F(MainFormTest, TheWindowShowsItsTextsExactly) {
    window.Form_Load();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Additional Files"));
    EXPECT_EQ(window.Label1->text(),
              QStringLiteral("In the period since you installed Zodazoda & Ruvuduz, scoreboard files and other "
                             "information files have been created."));
    EXPECT_EQ(window.Label2->text(),
              QStringLiteral("Press \"De-Install\" to remove only that which was installed by the installation "
                             "program.  This option will leave all subsequently created files (such as scoreboard "
                             "information and update downloads) in place.  If you install Zodazoda & Ruvuduz again "
                             "in the future, these files will remain intact."));
    EXPECT_EQ(window.Label3->text(),
              QStringLiteral("Press \"Full Removal\" to remove all subsequently created files in addition to those "
                             "that were installed by the installation program.  Should you install Zodazoda & "
                             "Ruvuduz again in the future, it will be a fresh installation."));
    EXPECT_EQ(window.Frame1->title(), QStringLiteral("If you might re-install in the future"));
    EXPECT_EQ(window.Frame2->title(), QStringLiteral("If you intend to never re-install"));
    EXPECT_EQ(window.Command2->text(), QStringLiteral("De-Install"));
    EXPECT_EQ(window.Command1->text(), QStringLiteral("Full Removal"));
    EXPECT_TRUE(window.Frame1->isAncestorOf(window.Command2));
    EXPECT_TRUE(window.Frame2->isAncestorOf(window.Command1));
    EXPECT_LT(window.Frame1->x(), window.Frame2->x());
    EXPECT_TRUE(window.Label1->font().bold());
    EXPECT_TRUE(window.Frame1->font().bold());
    EXPECT_FALSE(window.Label2->font().bold());
}

TEST_F(MainFormTest, TheWindowIsOnTopOutOfTheTaskbarAndCannotBeClosed) {
    window.Form_Load();
    EXPECT_TRUE(window.isVisible());
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(ends, 0);
}

TEST_F(MainFormTest, DeInstallDeletesOnlyTheCleanUpFilesAndEnds) {
    Make(gameFiles + cleanUpFiles);
    Make(workCopy);
    window.Form_Load();
    window.Command2->click();
    EXPECT_EQ(ends, 1);
    for (const QString& file : cleanUpFiles) EXPECT_FALSE(Exists(file)) << file.toStdString();
    for (const QString& file : gameFiles) EXPECT_TRUE(Exists(file)) << file.toStdString();
    EXPECT_TRUE(Exists(workCopy));
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(MainFormTest, FullRemovalDeletesWhatTheGameCreatedAndEnds) {
    Make(gameFiles + cleanUpFiles);
    Make(workCopy);
    window.Form_Load();
    window.Command1->click();
    EXPECT_EQ(ends, 1);
    for (const QString& file : gameFiles + cleanUpFiles) EXPECT_FALSE(Exists(file)) << file.toStdString();
    // The start-up log goes before the folders do: the scoreboard folder that held it goes too,
    // and the game's copy in the work folder goes with the rest.
    for (const QString& folder :
         {kWork + QStringLiteral("/Turn Data"), kWork + QStringLiteral("/Downloads"), kSettings, kScores, kMakerDocs, kWork})
        EXPECT_FALSE(Exists(folder)) << folder.toStdString();
    EXPECT_FALSE(Exists(workCopy));
    EXPECT_TRUE(told.isEmpty()) << "everything asked to go went";
}

// What was asked to go and stayed is told in one box before the end, by either button.
TEST_F(MainFormTest, WhatStaysIsToldInOneBox) {
    Make(gameFiles + cleanUpFiles);
    const QString guarded = kScores + QStringLiteral("/0readonly.psb");
    Make(guarded);
    QFile::setPermissions(Path(guarded), QFileDevice::ReadOwner);
    MakeFolder(kWork + QStringLiteral("/notes.txt"));  // a folder is never emptied
    window.Command1->click();
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[0], QStringLiteral("Additional Files"));
    EXPECT_EQ(told[1], QStringLiteral("These files could not be removed and are still there:\n\n") + Path(guarded) +
                           QLatin1Char('\n') + Path(kWork + QStringLiteral("/notes.txt")));
    EXPECT_TRUE(Exists(guarded));

    told.clear();
    window.Command2->click();
    EXPECT_EQ(told, (QStringList{QStringLiteral("Additional Files"),
                                 QStringLiteral("These files could not be removed and are still there:\n\n") +
                                     Path(kWork + QStringLiteral("/notes.txt"))}))
        << "De-Install tells only what it was asked to remove";
    EXPECT_EQ(ends, 2);
}

// A name that is no UTF-8 is no less the game's: a scoreboard so named goes, a folder so named
// stays and "Full Removal"'s box names it with those bytes written out, as it names the folder a
// linked game folder leads to when that folder's name is none.
TEST_F(MainFormTest, TheBoxNamesWhatStaysUnderANameThatIsNoUtf8) {
    MakeNamed(kScores, "fr\xe9" "d.psb", Kind::File);
    MakeNamed(kScores, "\xff.psb", Kind::Folder);
    MakeNamed(QStringLiteral("outside"), "w\xe9rk", Kind::Folder);
    ASSERT_EQ(::symlink(NamedPath(QStringLiteral("outside"), "w\xe9rk").constData(), QFile::encodeName(Path(kWork)).constData()), 0);
    window.Command1->click();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(ExistsNamed(kScores, "fr\xe9" "d.psb"));
    EXPECT_TRUE(ExistsNamed(kScores, "\xff.psb"));
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[1].toStdString(),
              (QStringLiteral("These files could not be removed and are still there:\n\n") + Path(kScores) +
               QStringLiteral("/\\xFF.psb\n\nThese folders of the game are links, which were not followed: what the game "
                              "kept where they lead is still there. Please remove it yourself, then the link:\n\n") +
               Path(kWork) + QStringLiteral("\n    leads to ") + QFileInfo(Path(QStringLiteral("outside"))).canonicalFilePath() +
               QStringLiteral("/w\\xE9rk"))
                  .toStdString());
}

// A game folder that is a link to a folder elsewhere (the game plays in one) is not followed. "Full
// Removal", which promised that nothing of the game's stays, names each such link with the folder
// it leads to, after what could not be removed, so that the player can remove the rest himself;
// "De-Install", which keeps the player's files, names none.
TEST_F(MainFormTest, FullRemovalNamesEachLinkedGameFolderWithWhereItLeads) {
    const QStringList behindLinks = {QStringLiteral("elsewhere/scores/fred.psb"), QStringLiteral("elsewhere/scores/fdgprefs.reg"),
                                     QStringLiteral("elsewhere/work/Turn Data/fred~g1r1t1.pnt"),
                                     QStringLiteral("elsewhere/work/rovavuzi.tmp")};
    Make(behindLinks);
    MakeLink(kScores, QStringLiteral("elsewhere/scores"));
    MakeLink(kWork, QStringLiteral("elsewhere/work"));
    const QString guarded = kSettings + QStringLiteral("/registry.json");
    Make(guarded);
    QFile::setPermissions(Path(guarded), QFileDevice::ReadOwner);

    window.Command2->click();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();

    window.Command1->click();
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(told, (QStringList{QStringLiteral("Additional Files"),
                                 QStringLiteral("These files could not be removed and are still there:\n\n") + Path(guarded) +
                                     QStringLiteral("\n\n") +
                                     LinksTold({{kScores, QStringLiteral("elsewhere/scores")},
                                                {kWork, QStringLiteral("elsewhere/work")}})}));
    for (const QString& file : behindLinks) EXPECT_TRUE(Exists(file)) << file.toStdString();
    EXPECT_TRUE(Exists(kScores));
    EXPECT_TRUE(Exists(kWork));
}

// A copy of the game holding its lock: neither button removes anything, the window says so and
// stays. Once the game has ended (its lock file stays behind), the same button does its work,
// holding the game's lock meanwhile so that a copy started then does not run into it.
TEST_F(MainFormTest, WhileTheGameRunsNothingIsRemovedAndTheWindowStays) {
    const QString running = QStringLiteral(
        "Zodazoda & Ruvuduz is running.\n\nPlease close the game, then press \"De-Install\" or \"Full Removal\" "
        "again. Nothing has been removed.");
    EXPECT_EQ(GameRunningText(), running);
    struct Case {
        const char* name;
        QPushButton* Main::*button;
        QStringList removed;  // what the button removes once the game has ended
    };
    const Case cases[] = {{"De-Install", &Main::Command2, cleanUpFiles}, {"Full Removal", &Main::Command1, gameFiles + cleanUpFiles}};
    window.Form_Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(gameFiles + cleanUpFiles);
        const int endsBefore = ends;
        {
            HeldLock game(Path(kLockFile));
            ASSERT_TRUE(game.Held());
            (window.*c.button)->click();
            EXPECT_EQ(ends, endsBefore) << "the program goes on";
            EXPECT_EQ(told, (QStringList{QStringLiteral("Additional Files"), running}));
            for (const QString& file : gameFiles + cleanUpFiles) EXPECT_TRUE(Exists(file)) << file.toStdString();
            EXPECT_TRUE(window.isVisible());
        }
        told.clear();
        ASSERT_TRUE(Exists(kLockFile));
        (window.*c.button)->click();
        EXPECT_EQ(ends, endsBefore + 1);
        EXPECT_TRUE(told.isEmpty());
        for (const QString& file : c.removed) EXPECT_FALSE(Exists(file)) << file.toStdString();
        ASSERT_FALSE(lockTakenAtEnd.isEmpty());
        EXPECT_TRUE(lockTakenAtEnd.last()) << "the uninstaller held the game's lock through its work";
        EXPECT_FALSE(LockTaken(Path(kLockFile))) << "and let it go";
    }
}

// Why whether the game runs cannot be told, in the uninstaller's own words: each names the place
// and what the user may do about it.
TEST_F(MainFormTest, TheBoxSaysWhyWhetherTheGameRunsCannotBeTold) {
    const QString lock = QStringLiteral("/run/user/1000/rovavuzi/FDGROVAVUZI.lock");
    const QString mayRun = QStringLiteral("Zodazoda & Ruvuduz may be running. Whether it is cannot be told, as ");
    const QString again = QStringLiteral("then press \"De-Install\" or \"Full Removal\" again. Nothing has been removed.");
    const struct {
        LockDoubt doubt;
        int error;
        QString text;
    } cases[] = {
        {LockDoubt::NotAFile, 0,
         mayRun + QStringLiteral("its lock file\n\n/run/user/1000/rovavuzi/FDGROVAVUZI.lock\n\nis not an ordinary file.\n\n"
                                 "Please close the game and remove that, ") + again},
        {LockDoubt::CannotOpen, EACCES,
         mayRun + QStringLiteral("its lock file\n\n/run/user/1000/rovavuzi/FDGROVAVUZI.lock\n\ncannot be opened for writing "
                                 "(Permission denied), and so the game cannot lock it either.\n\n"
                                 "Please close the game and remove that, ") + again},
        {LockDoubt::FolderNotOwn, ENOTDIR,
         mayRun + QStringLiteral("the folder of its lock file\n\n/run/user/1000/rovavuzi\n\nis not a folder of its own: a file "
                                 "or a link stands there, where the game keeps no lock.\n\n"
                                 "Please close the game and remove that, ") + again},
        {LockDoubt::CannotMake, EACCES,
         mayRun + QStringLiteral("its lock file\n\n/run/user/1000/rovavuzi/FDGROVAVUZI.lock\n\nis missing and cannot be made "
                                 "there (Permission denied), and so the game holds no lock.\n\n"
                                 "Please close the game and make sure that you may write in that folder, ") + again},
        {LockDoubt::CannotLock, ENOLCK,
         mayRun + QStringLiteral("its lock file\n\n/run/user/1000/rovavuzi/FDGROVAVUZI.lock\n\ncannot be locked (No locks "
                                 "available).\n\nPlease close the game, ") + again},
        {LockDoubt::NoRuntimeFolder, 0,
         mayRun + QStringLiteral("the system names no runtime folder, where it keeps its lock file.\n\nNothing has been removed.")},
    };
    for (const auto& c : cases) EXPECT_EQ(GameMayRunText(lock, c.doubt, c.error), c.text);
}

// Whatever no copy of the game could hold its lock on, or have made it in: a copy that met it told
// the player it cannot tell whether another runs, and runs without a lock. So whether one runs
// cannot be told: neither button removes anything, and the window says why and stays. Nothing is
// followed through a link (in the place of the lock file or of its folder, even to a folder
// holding a lock file nobody holds), nothing is made, no pipe waited on.
TEST_F(MainFormTest, WhereNoGameCouldHoldItsLockNothingIsRemovedAndTheBoxSaysWhy) {
    const QString lock = Path(kLockFile);
    const QString run = QFileInfo(lock).path();
    const QString outside = Path(QStringLiteral("outside"));
    Make(QStringLiteral("outside/file"));
    Make(QStringLiteral("outside/FDGROVAVUZI.lock"));
    const QStringList outsideEntries = {QStringLiteral("FDGROVAVUZI.lock"), QStringLiteral("file")};
    using rvz::testing::Special;
    struct Case {
        std::string name;
        std::function<bool()> make;  // false: cannot be made here
        LockDoubt doubt;
        std::function<int()> error;  // the system's error the box names
        std::function<void()> undo;
    };
    const auto none = [] { return 0; };
    const auto removeAll = [run] {
        QFileInfo(run).isDir() && !QFileInfo(run).isSymLink() ? QDir(run).removeRecursively() : QFile::remove(run);
    };
    std::vector<Case> cases;
    for (const rvz::testing::SpecialEntry& thing :
         rvz::testing::SpecialEntries(outside, {Special::Folder, Special::Pipe, Special::LinkToNothing, Special::LinkToFile, Special::LinkToDevice}))
        cases.push_back({std::string("the lock file's place: ") + thing.name,
                         [thing, lock, run] { return QDir().mkpath(run) && thing.make(lock); }, LockDoubt::NotAFile, none, removeAll});
    for (const auto& [name, mode] : {std::pair{"read-only", 0444}, std::pair{"unreadable", 0000}}) {
        const mode_t m = static_cast<mode_t>(mode);
        cases.push_back({std::string("a lock file ") + name + " to the user",
                         [this, lock, m] {
                             Make(kLockFile);
                             return testing::Unwritable(lock, m);
                         },
                         LockDoubt::CannotOpen,
                         [lock] {
                             const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CLOEXEC);
                             if (fd >= 0) ::close(fd);
                             return fd >= 0 ? 0 : errno;
                         },
                         [lock, removeAll] {
                             testing::Writable(lock, 0600);
                             removeAll();
                         }});
    }
    for (const rvz::testing::SpecialEntry& thing :
         rvz::testing::SpecialEntries(outside, {Special::File, Special::Pipe, Special::LinkToNothing, Special::LinkToFolder}))
        cases.push_back({std::string("the runtime folder's place: ") + thing.name,
                         [thing, run] { return QDir().mkpath(QFileInfo(run).path()) && thing.make(run); }, LockDoubt::FolderNotOwn,
                         [run] {
                             const int fd = ::open(QFile::encodeName(run).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                             if (fd >= 0) ::close(fd);
                             return fd >= 0 ? 0 : errno;
                         },
                         removeAll});
    cases.push_back({"a runtime folder without a lock file, that the user may not write in",
                     [run] { return QDir().mkpath(run) && testing::Unwritable(run, 0555); }, LockDoubt::CannotMake,
                     [run] { return ::access(QFile::encodeName(run).constData(), W_OK | X_OK) == 0 ? 0 : errno; },
                     [run, removeAll] {
                         testing::Writable(run, 0700);
                         removeAll();
                     }});

    // A wait on a pipe would hold this test for good: it ends the test program instead.
    ::alarm(60);
    window.Form_Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(gameFiles + cleanUpFiles);
        if (!c.make()) {
            c.undo();
            ADD_FAILURE() << "could not be made here";
            continue;
        }
        const QString expected = GameMayRunText(lock, c.doubt, c.error());
        for (QPushButton* button : {window.Command2, window.Command1}) {
            told.clear();
            button->click();
            EXPECT_EQ(ends, 0) << "the program goes on";
            EXPECT_EQ(told, (QStringList{QStringLiteral("Additional Files"), expected}));
        }
        c.undo();
        for (const QString& file : gameFiles + cleanUpFiles) EXPECT_TRUE(Exists(file)) << file.toStdString();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), outsideEntries) << "nothing made through a link";
        EXPECT_FALSE(Exists(kLockFile)) << "none made";
    }
    ::alarm(0);
}

// Where no copy of the game has run in this session there is no lock file (the runtime folder is
// emptied at every log-in), or not even the runtime folder: each button makes them as the game
// does and holds the lock through its work, so that a copy started meanwhile does not run into it.
// The lock file stays: a copy that opened it meanwhile must find the same file held.
TEST_F(MainFormTest, WithoutALockFileTheButtonsMakeItAndHoldTheLock) {
    for (const bool runtimeFolder : {false, true}) {
        for (QPushButton* button : {window.Command2, window.Command1}) {
            SCOPED_TRACE(std::string(runtimeFolder ? "a runtime folder" : "no runtime folder") + ", " +
                         button->text().toStdString());
            QDir(Path(QStringLiteral("run"))).removeRecursively();
            if (runtimeFolder) MakeFolder(QStringLiteral("run"));
            Make(gameFiles + cleanUpFiles);
            lockTakenAtEnd.clear();
            button->click();
            EXPECT_TRUE(told.isEmpty());
            ASSERT_EQ(lockTakenAtEnd, QList<bool>{true}) << "the program ended holding the game's lock";
            EXPECT_FALSE(LockTaken(Path(kLockFile))) << "and let it go";
            EXPECT_TRUE(QFileInfo(Path(kLockFile)).isFile());
            if (!runtimeFolder) {
                EXPECT_EQ(QFileInfo(Path(QStringLiteral("run"))).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0)
                    << "the runtime folder is the user's alone, as the game makes it";
            }
            for (const QString& file : cleanUpFiles) EXPECT_FALSE(Exists(file)) << file.toStdString();
        }
    }
    EXPECT_EQ(ends, 4);
}

TEST_F(MainFormTest, FullRemovalClearsTheGamesProgramFolderInASecondPass) {
    const QStringList install = {QStringLiteral("program/cards/images/standard2.bmp"),
                                 QStringLiteral("program/cards/allbutts.png")};
    const QStringList created = {QStringLiteral("program/fred.psb"), QStringLiteral("program/readme.txt"),
                                 QStringLiteral("program/Turn Data/a.pnt"), QStringLiteral("program/Downloads/b.zip"),
                                 QStringLiteral("program/rivivid.log")};
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "installed" : "not installed");
        QDir(Path(QStringLiteral("program"))).removeRecursively();
        Make(created);
        if (installed) Make(install);
        window.Command1->click();
        for (const QString& file : created) EXPECT_EQ(Exists(file), !installed) << file.toStdString();
        EXPECT_EQ(Exists(QStringLiteral("program/Turn Data")), !installed);
        EXPECT_TRUE(Exists(QStringLiteral("program")));
        if (installed) {
            EXPECT_TRUE(Exists(install[0]));
            EXPECT_TRUE(Exists(install[1]));
        }
    }
    EXPECT_EQ(ends, 2);
}

}  // namespace
}  // namespace vandrel
