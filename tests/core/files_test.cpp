#include "core/files.h"
#include "core/message_box.h"
#include "core_fixture.h"

#include "platform/file_bytes.h"
#include "platform/folders.h"
#include "support/file_size_limit.h"
#include "support/message_recorder.h"
#include "support/special_entries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace rvz {
namespace {

using FilesTest = testing::CoreTest;

TEST_F(FilesTest, FileExistsAnswersOnlyForOrdinaryFiles) {
    Root().Write(QStringLiteral("f/Game.psb"), "x");
    Root().Write(QStringLiteral("f/.hidden"), "x");
    QDir().mkpath(Root().File(QStringLiteral("f/sub")));
    QDir().mkpath(Root().File(QStringLiteral("empty")));
    const QString f = Root().File(QStringLiteral("f"));
    const struct {
        QString path;
        bool exists;
    } cases[] = {
        {f + QStringLiteral("/Game.psb"), true},
        {f + QStringLiteral("/game.PSB"), true},              // letter case ignored
        {f + QStringLiteral("\\Game.psb"), true},             // a stored "\" separates too
        {QString(), false},
        {QStringLiteral("   "), false},
        {f + QStringLiteral("/missing.psb"), false},
        {f + QStringLiteral("/.hidden"), false},              // hidden files are not files
        {f + QStringLiteral("/sub"), false},                  // a folder is not a file
        {f + QStringLiteral("/"), true},                      // the folder holds an ordinary file
        {Root().File(QStringLiteral("empty/")), false},
        {f + QStringLiteral("/*.psb"), true},
        {f + QStringLiteral("/*.PSK"), false},
        {f + QStringLiteral("/Gam?.psb"), true},
        {QStringLiteral("/no/such/drive/x.txt"), false},
        {QString(QChar(0)) + QStringLiteral("bad"), false},
        {QStringLiteral("/dev/null"), false},                 // a device is not an ordinary file
    };
    for (const auto& c : cases) EXPECT_EQ(FileExists(c.path), c.exists) << qPrintable(c.path);
}

TEST_F(FilesTest, KillFileDeletesAndIgnoresWhatIsMissing) {
    Root().Write(QStringLiteral("a/Fred.tmp"), "x");
    KillFile(Root().File(QStringLiteral("a/fred.tmp")));
    EXPECT_FALSE(QFile::exists(Root().File(QStringLiteral("a/Fred.tmp"))));
    KillFile(Root().File(QStringLiteral("a/fred.tmp")));
    KillFile(QString());
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(FilesTest, KillFileGivesUpOnAFileThatWillNotGo) {
    // Nobody, not even root, can delete a file of the kernel's own folder.
    const QString undeletable = QStringLiteral("/proc/version");
    if (!FileExists(undeletable)) GTEST_SKIP() << "no /proc here";
    KillFile(undeletable);  // returns: the wait is bounded
    EXPECT_TRUE(FileExists(undeletable));
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(FilesTest, KillFileStopsWaitingAtShutDown) {
    testing::FakeClock clock;  // time stands still: only the shut-down can end the wait
    Core().ShuttingDown = true;
    const QString undeletable = QStringLiteral("/proc/version");
    if (!FileExists(undeletable)) GTEST_SKIP() << "no /proc here";
    KillFile(undeletable);
    EXPECT_TRUE(FileExists(undeletable));
}

TEST_F(FilesTest, KillTempFileDeletesTheSessionRecord) {
    QFile file(Core().WorkFolder + QStringLiteral("/rovavuzi.tmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    KillTempFile();
    EXPECT_FALSE(file.exists());
}

// One of the game's folders: a folder of its own stands there afterwards, made when missing. What
// stood in its place that is no folder is kept aside whole (a link as the link itself, never
// followed: nothing is made or removed where it leads) and told once; a folder there stays as it is.
TEST_F(FilesTest, AGameFolderIsAFolderOfItsOwnAndWhatStoodThereIsKeptAside) {
    testing::RecordMessageBoxes();
    Root().Write(QStringLiteral("outside/kept.pnt"), "its own bytes");
    const QString outside = Root().File(QStringLiteral("outside"));
    // Nothing standing there (no maker), then each kind of thing.
    std::vector<testing::SpecialEntry> things = {{"nothing", nullptr}};
    for (const testing::SpecialEntry& thing :
         testing::SpecialEntries(outside, {testing::Special::File, testing::Special::Pipe, testing::Special::LinkToDevice,
                                           testing::Special::LinkToNothing, testing::Special::LinkToFolder}))
        things.push_back(thing);
    const QString folder = folders::Join(Core().WorkFolder, QStringLiteral("Turn Data"));
    for (const auto& thing : things) {
        SCOPED_TRACE(thing.name);
        testing::ShownMessages().clear();
        if (thing.make) {
            ASSERT_TRUE(thing.make(folder));
        }
        EXPECT_TRUE(EnsureGameFolder({folder, QStringLiteral("turn folder")}));
        EXPECT_TRUE(EnsureGameFolder({folder, QStringLiteral("turn folder")})) << "and again: nothing more to do";
        EXPECT_TRUE(folders::FolderStandsAt(folder));
        const QStringList aside = QDir(Core().WorkFolder).entryList({QStringLiteral("Turn Data.damaged-*")}, QDir::AllEntries | QDir::System);
        if (!thing.make) {
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_TRUE(testing::ShownMessages().empty());
        } else {
            ASSERT_EQ(aside.size(), 1);
            const QString keptAs = folders::Join(Core().WorkFolder, aside[0]);
            EXPECT_NE(folders::StandingAt(keptAs), folders::Standing::Nothing) << "kept whole";
            ASSERT_EQ(testing::ShownMessages().size(), 1u);
            EXPECT_EQ(testing::ShownMessages()[0].message, QStringLiteral("The game's turn folder\r\n") + folder +
                                                                 QStringLiteral("\r\nwas not a folder. It was kept as\r\n") + keptAs +
                                                                 QStringLiteral("\r\nand a fresh one is used."));
            ASSERT_TRUE(QFile::remove(keptAs));
        }
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("kept.pnt")});
        EXPECT_EQ(Root().Read(QStringLiteral("outside/kept.pnt")), "its own bytes");
        ASSERT_TRUE(QDir(folder).removeRecursively());
    }
    // A folder already there is the game's, with what it holds.
    Root().Write(QStringLiteral("data/Farrowdale Games/Turn Data/anna~g1r1t1.pnt"), "5");
    testing::ShownMessages().clear();
    EXPECT_TRUE(EnsureGameFolder({folder, QStringLiteral("turn folder")}));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/anna~g1r1t1.pnt")));
    EXPECT_TRUE(testing::ShownMessages().empty());
    EXPECT_TRUE(ReportedErrors().empty());
    ClearModalAnswers();
}

// A folder that cannot be made (a file stands where a folder above it belongs) is told once, not at
// every try; once it has stood again, a new failure is told again.
TEST_F(FilesTest, AGameFolderThatCannotBeMadeIsToldOnceUntilItStands) {
    testing::RecordMessageBoxes();
    const QString blocker = Root().File(QStringLiteral("blocker"));
    const QString folder = blocker + QStringLiteral("/Turn Data");
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        testing::ShownMessages().clear();
        Root().Write(QStringLiteral("blocker"), "a file where a folder belongs");
        for (int attempt = 0; attempt < 3; ++attempt) EXPECT_FALSE(EnsureGameFolder({folder, QStringLiteral("turn folder")}));
        ASSERT_EQ(testing::ShownMessages().size(), 1u);
        EXPECT_EQ(testing::ShownMessages()[0].message, QStringLiteral("The game's turn folder\r\n") + folder +
                                                             QStringLiteral("\r\ncould not be made (Not a directory).\r\n"
                                                                            "Nothing is kept in it until it can be."));
        EXPECT_EQ(Root().Read(QStringLiteral("blocker")), "a file where a folder belongs") << "nothing set aside above it";
        ASSERT_TRUE(QFile::remove(blocker));
        EXPECT_TRUE(EnsureGameFolder({folder, QStringLiteral("turn folder")}));
        ASSERT_TRUE(QDir(blocker).removeRecursively());
    }
    EXPECT_TRUE(ReportedErrors().empty());
    ClearModalAnswers();
}

// The scoreboard folder lies among the player's documents, which the player may keep elsewhere: a
// folder there, or a link to one, is the folder as it stands. Whatever else stands there (a file, a
// pipe, a socket, a link to a file or a device) is kept aside whole and told once, and a fresh
// folder is made; nothing is written through it. A link whose end cannot be reached (the drive it
// leads to not mounted) stays to lead there again: no folder is had meanwhile, which is told once,
// until it leads to one.
TEST_F(FilesTest, TheScoreboardFolderIsAFolderOrALinkToOneAndWhatElseStandsThereIsKeptAsideOrLeft) {
    testing::RecordMessageBoxes();
    Root().Write(QStringLiteral("outside/file"), "its own bytes");
    const QString outside = Root().File(QStringLiteral("outside"));
    const GameFolder scoreboards = ScoreboardGameFolder();
    const QString folder = scoreboards.path;
    const QString parent = FilePath(folder);
    const QString name = PathFile(folder);
    enum class Outcome { Used, KeptAside, LeftUnreached };
    struct Case {
        testing::Special kind;
        Outcome outcome;
    };
    using enum testing::Special;
    const Case cases[] = {
        {Folder, Outcome::Used},          {LinkToFolder, Outcome::Used},         {File, Outcome::KeptAside},
        {Pipe, Outcome::KeptAside},       {Socket, Outcome::KeptAside},          {LinkToFile, Outcome::KeptAside},
        {LinkToDevice, Outcome::KeptAside}, {LinkToNothing, Outcome::LeftUnreached},
    };
    const auto clear = [&folder] {
        if (folders::FolderStandsAt(folder)) {
            ASSERT_TRUE(QDir(folder).removeRecursively());
        } else if (folders::StandingAt(folder) != folders::Standing::Nothing) {
            ASSERT_TRUE(QFile::remove(folder));
        }
    };
    const auto keptAside = [&] { return QDir(parent).entryList({name + QStringLiteral(".damaged-*")}, QDir::AllEntries | QDir::System); };
    const auto outsideNow = [&] { return QDir(outside).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot); };
    const QString madeFresh = QStringLiteral("The game's scoreboard folder\r\n") + EscapeAmpersands(folder) + QStringLiteral("\r\nwas not a folder. It was kept as\r\n");

    // Nothing there: the folder is made, and nothing is said.
    clear();
    testing::ShownMessages().clear();
    EXPECT_TRUE(EnsureGameFolder(scoreboards));
    EXPECT_TRUE(folders::FolderStandsAt(folder));
    EXPECT_TRUE(testing::ShownMessages().empty());

    for (const Case& c : cases) {
        const testing::SpecialEntry thing = testing::SpecialEntries(outside, {c.kind})[0];
        SCOPED_TRACE(thing.name);
        clear();
        ASSERT_TRUE(thing.make(folder));
        testing::ShownMessages().clear();
        const bool stands = c.outcome != Outcome::LeftUnreached;
        for (int attempt = 0; attempt < 2; ++attempt) EXPECT_EQ(EnsureGameFolder(scoreboards), stands);
        const QStringList aside = keptAside();
        switch (c.outcome) {
            case Outcome::Used:
                EXPECT_TRUE(aside.isEmpty());
                EXPECT_TRUE(testing::ShownMessages().empty());
                EXPECT_EQ(QFileInfo(folder).isSymLink(), c.kind == LinkToFolder) << "the player's link stays";
                break;
            case Outcome::KeptAside: {
                ASSERT_EQ(aside.size(), 1);
                const QString keptAs = folders::Join(parent, aside[0]);
                EXPECT_NE(folders::StandingAt(keptAs), folders::Standing::Nothing) << "kept whole";
                EXPECT_TRUE(folders::FolderStandsAt(folder)) << "a folder of its own";
                ASSERT_EQ(testing::ShownMessages().size(), 1u) << "told once";
                EXPECT_EQ(testing::ShownMessages()[0].message,
                          madeFresh + EscapeAmpersands(keptAs) + QStringLiteral("\r\nand a fresh one is used."));
                ASSERT_TRUE(QFile::remove(keptAs));
                break;
            }
            case Outcome::LeftUnreached: {
                EXPECT_TRUE(aside.isEmpty());
                EXPECT_TRUE(QFileInfo(folder).isSymLink()) << "the link stays where it stands";
                ASSERT_EQ(testing::ShownMessages().size(), 1u) << "told once";
                EXPECT_EQ(testing::ShownMessages()[0].message,
                          QStringLiteral("The game's scoreboard folder\r\n") + EscapeAmpersands(folder) +
                              QStringLiteral("\r\ncould not be made (it is a link to ") + outside +
                              QStringLiteral("/made, which cannot be reached).\r\nNothing is kept in it until it can be."));
                // Its drive comes back: the link leads to the folder, which is used as it stands.
                ASSERT_TRUE(QDir().mkpath(outside + QStringLiteral("/made")));
                EXPECT_TRUE(EnsureGameFolder(scoreboards));
                EXPECT_EQ(testing::ShownMessages().size(), 1u);
                ASSERT_TRUE(QDir(outside + QStringLiteral("/made")).removeRecursively());
                EXPECT_FALSE(EnsureGameFolder(scoreboards));
                EXPECT_EQ(testing::ShownMessages().size(), 2u) << "told again once it had stood";
                break;
            }
        }
        EXPECT_EQ(outsideNow(), QStringList{QStringLiteral("file")}) << "nothing made or removed outside";
        EXPECT_EQ(Root().Read(QStringLiteral("outside/file")), "its own bytes");
    }
    EXPECT_TRUE(ReportedErrors().empty());
    ClearModalAnswers();
}

// A folder of the game's that stands but takes no file (its disk full, or read-only to the player)
// keeps nothing: the write fails without a trace in the folder, the file there stays as it was, and
// the player is told once, not at every write and not as an error; again only after a write there
// has gone through in between.
TEST_F(FilesTest, AGameFolderThatCannotBeWrittenIsToldOnceUntilAWriteGoesThrough) {
    testing::RecordMessageBoxes();
    const GameFolder turns = TurnFolder();
    const QString file = folders::Join(turns.path, QStringLiteral("anna~g1r1t1.pnt"));
    struct Case {
        const char* name;
        int error;
        // Makes the folder refuse writes while the object it gives lives; null when it cannot here.
        std::function<std::shared_ptr<void>()> refuse;
    };
    const Case cases[] = {
        {"the disk full", EFBIG, [] { return std::make_shared<testing::FileSizeLimit>(0); }},
        {"the folder read-only", EACCES, [&turns]() -> std::shared_ptr<void> {
             // The superuser writes whatever a folder's rights say.
             if (::geteuid() == 0) return nullptr;
             const QByteArray path = QFile::encodeName(turns.path);
             ::chmod(path.constData(), 0555);
             return std::shared_ptr<void>(nullptr, [path](void*) { ::chmod(path.constData(), 0755); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(turns.path).removeRecursively();
        Root().Write(QStringLiteral("data/Farrowdale Games/Turn Data/anna~g1r1t1.pnt"), "as it was");
        const QString told = QStringLiteral("The game's turn folder\r\n") + turns.path + QStringLiteral("\r\ncannot be written (") +
                             QString::fromLocal8Bit(std::strerror(c.error)) +
                             QStringLiteral(").\r\nNothing is kept in it until it can be.");
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            testing::ShownMessages().clear();
            {
                const std::shared_ptr<void> refusing = c.refuse();
                if (!refusing && c.error == EACCES) break;
                for (int attempt = 0; attempt < 3; ++attempt)
                    EXPECT_EQ(WriteInGameFolder(turns, file, "new bytes", QStringLiteral("turn file")), GameFolderWrite::NotKept);
            }
            ASSERT_EQ(testing::ShownMessages().size(), 1u);
            EXPECT_EQ(testing::ShownMessages()[0].message, told);
            EXPECT_EQ(Root().Read(QStringLiteral("data/Farrowdale Games/Turn Data/anna~g1r1t1.pnt")), "as it was");
            EXPECT_EQ(QDir(turns.path).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("anna~g1r1t1.pnt")})
                << "nothing left behind";
            EXPECT_EQ(WriteInGameFolder(turns, file, "written", QStringLiteral("turn file")), GameFolderWrite::Written);
            EXPECT_EQ(Root().Read(QStringLiteral("data/Farrowdale Games/Turn Data/anna~g1r1t1.pnt")), "written");
            EXPECT_EQ(testing::ShownMessages().size(), 1u);
            Root().Write(QStringLiteral("data/Farrowdale Games/Turn Data/anna~g1r1t1.pnt"), "as it was");
        }
    }
    // A failure of the file's own (a name longer than the system takes) is no folder's: it is the
    // caller's to report, and nothing is told.
    testing::ShownMessages().clear();
    QString why;
    EXPECT_EQ(WriteInGameFolder(turns, folders::Join(turns.path, QString(300, u'a')), "x", QStringLiteral("turn file"), &why),
              GameFolderWrite::Failed);
    EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)));
    EXPECT_TRUE(testing::ShownMessages().empty());
    EXPECT_TRUE(ReportedErrors().empty());
    ClearModalAnswers();
}

TEST(PathSplitters, SplitAtTheLastSeparator) {
    const struct {
        QString path, folder, name;
    } cases[] = {
        {QStringLiteral("/home/fred/Game.psb"), QStringLiteral("/home/fred"), QStringLiteral("Game.psb")},
        {QStringLiteral("C:\\Games\\x.wav"), QStringLiteral("C:\\Games"), QStringLiteral("x.wav")},
        {QStringLiteral("/home/fred/"), QStringLiteral("/home/fred"), QString()},
        {QStringLiteral("x.wav"), QString(), QStringLiteral("x.wav")},
        {QStringLiteral("/x.wav"), QString(), QStringLiteral("x.wav")},
        {QString(), QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FilePath(c.path), c.folder) << qPrintable(c.path);
        EXPECT_EQ(PathFile(c.path), c.name) << qPrintable(c.path);
    }
}

TEST(PathSplitters, CheckPathPutsABareNameInTheProgramFolder) {
    EXPECT_EQ(CheckPath(QStringLiteral("x.wav")), folders::ProgramFolder() + QStringLiteral("/x.wav"));
    EXPECT_EQ(CheckPath(QStringLiteral("/sounds/x.wav")), QStringLiteral("/sounds/x.wav"));
    EXPECT_EQ(CheckPath(QString()), QString());
    EXPECT_TRUE(GetWindowsSysDir().endsWith(QLatin1Char('/')));
    EXPECT_FALSE(GetWindowsSysDir().endsWith(QStringLiteral("//")));
}

}  // namespace
}  // namespace rvz
