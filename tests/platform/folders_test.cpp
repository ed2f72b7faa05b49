#include "platform/folders.h"

#include "platform/file_bytes.h"
#include "support/temp_root.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace rvz::folders {
namespace {

using rvz::testing::TempRootTest;
using FoldersTest = TempRootTest;

TEST_F(FoldersTest, EverythingMovesUnderTheRoot) {
    const QString root = Root().Path();
    EXPECT_EQ(AppDataFolder(), root + QStringLiteral("/data"));
    EXPECT_EQ(DocumentsFolder(), root + QStringLiteral("/documents"));
    EXPECT_EQ(ConfigFolder(), root + QStringLiteral("/config"));
    EXPECT_EQ(RuntimeFolder(), root + QStringLiteral("/run"));
    // Without its own program folder the root keeps the real assets.
    EXPECT_TRUE(QFileInfo(ProgramFolder()).isDir());
    EXPECT_FALSE(ProgramFolder().startsWith(root));

    Root().Write(QStringLiteral("program/devmode.fdg"), "");
    Reset();
    EXPECT_EQ(ProgramFolder(), root + QStringLiteral("/program"));
}

TEST_F(FoldersTest, PathsJoinWithOneSeparatorAndAcceptBackslashes) {
    EXPECT_EQ(NativePath(QStringLiteral("Cards\\Layouts\\x.txt")), QStringLiteral("Cards/Layouts/x.txt"));
    EXPECT_EQ(NativePath(QStringLiteral("\\Cards\\allbutts.wmf")), QStringLiteral("/Cards/allbutts.wmf"));
    EXPECT_EQ(Join(QStringLiteral("/a/"), QStringLiteral("/b")), QStringLiteral("/a/b"));
    EXPECT_EQ(Join(QStringLiteral("/a"), QStringLiteral("b\\c")), QStringLiteral("/a/b/c"));
    EXPECT_EQ(Join(QString(), QStringLiteral("b")), QStringLiteral("b"));
}

TEST_F(FoldersTest, NamesMatchIgnoringCase) {
    Root().Write(QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz/fred.psb"), "x");
    const QString wanted = DocumentsFolder() + QStringLiteral("/farrowdale games/ZODAZODA & RUVUDUZ/Fred.psb");
    const QString found = ResolveCase(wanted);
    EXPECT_EQ(found, DocumentsFolder() + QStringLiteral("/Farrowdale Games/Zodazoda & Ruvuduz/fred.psb"));
    EXPECT_TRUE(FileExistsCI(wanted));
    EXPECT_TRUE(FileExistsCI(QString(wanted).replace(QLatin1Char('/'), QLatin1Char('\\'))));
    // A missing name keeps the rest as written, so a new file gets the caller's spelling.
    EXPECT_EQ(ResolveCase(DocumentsFolder() + QStringLiteral("/FARROWDALE GAMES/New Folder/Ann.psb")),
              DocumentsFolder() + QStringLiteral("/Farrowdale Games/New Folder/Ann.psb"));
    // An exact match wins over another spelling.
    Root().Write(QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz/Fred.psb"), "y");
    EXPECT_EQ(ResolveCase(DocumentsFolder() + QStringLiteral("/Farrowdale Games/Zodazoda & Ruvuduz/Fred.psb")),
              DocumentsFolder() + QStringLiteral("/Farrowdale Games/Zodazoda & Ruvuduz/Fred.psb"));
    // Folders and empty names are not files.
    EXPECT_FALSE(FileExistsCI(DocumentsFolder() + QStringLiteral("/farrowdale games")));
    EXPECT_FALSE(FileExistsCI(QString()));
    EXPECT_FALSE(FileExistsCI(QStringLiteral("   ")));
}

// A copy of a folder in another case beside the real one ("Cards" beside "cards") that lacks the
// file: the path through the folder that holds it is found, whichever spelling is asked for.
TEST_F(FoldersTest, ACopyInAnotherCaseDoesNotHideTheFileThatExists) {
    Root().Write(QStringLiteral("program/cards/layouts/Standard2.txt"), "2");
    Root().Write(QStringLiteral("program/Cards/Layouts/Standard1.txt"), "1");
    const QString program = Root().File(QStringLiteral("program"));
    for (const char* asked : {"Cards/Layouts/Standard2.txt", "cards/layouts/standard2.txt", "CARDS/Layouts/Standard2.txt"})
        EXPECT_EQ(ResolveCase(Join(program, QLatin1String(asked))), program + QStringLiteral("/cards/layouts/Standard2.txt")) << asked;
    // Where both hold it, the spelling asked for wins.
    EXPECT_EQ(ResolveCase(Join(program, QStringLiteral("Cards/Layouts/Standard1.txt"))), program + QStringLiteral("/Cards/Layouts/Standard1.txt"));
    Root().Write(QStringLiteral("program/cards/layouts/Standard1.txt"), "1");
    EXPECT_EQ(ResolveCase(Join(program, QStringLiteral("cards/layouts/Standard1.txt"))), program + QStringLiteral("/cards/layouts/Standard1.txt"));
    EXPECT_TRUE(FileExistsCI(Join(program, QStringLiteral("Cards/Layouts/Standard2.txt"))));
}

// Listings are kept between lookups: one made once the folders had settled is used again, yet
// every entry made, renamed or removed since is seen at the next lookup.
TEST_F(FoldersTest, AKeptListingNeverHidesAChange) {
    Root().Write(QStringLiteral("program/cards/layouts/Standard2.txt"), "2");
    const QString program = Root().File(QStringLiteral("program"));
    const QString asked = Join(program, QStringLiteral("Cards/Layouts/Standard1.txt"));
    // Older than any step of the clock that stamps a folder's changes.
    QThread::msleep(250);
    EXPECT_EQ(ResolveCase(asked), program + QStringLiteral("/cards/layouts/Standard1.txt"));
    EXPECT_EQ(ResolveCase(asked), program + QStringLiteral("/cards/layouts/Standard1.txt"));

    Root().Write(QStringLiteral("program/cards/layouts/STANDARD1.TXT"), "1");
    EXPECT_EQ(ResolveCase(asked), program + QStringLiteral("/cards/layouts/STANDARD1.TXT"));
    ASSERT_TRUE(QFile::rename(program + QStringLiteral("/cards/layouts/STANDARD1.TXT"),
                              program + QStringLiteral("/cards/layouts/standard1.txt")));
    EXPECT_EQ(ResolveCase(asked), program + QStringLiteral("/cards/layouts/standard1.txt"));
    // A copy in the case asked for, made after its parent was listed, wins from then on.
    Root().Write(QStringLiteral("program/Cards/Layouts/Standard1.txt"), "1");
    EXPECT_EQ(ResolveCase(asked), asked);
    ASSERT_TRUE(QDir(program + QStringLiteral("/Cards")).removeRecursively());
    EXPECT_EQ(ResolveCase(asked), program + QStringLiteral("/cards/layouts/standard1.txt"));
    ASSERT_TRUE(QFile::remove(program + QStringLiteral("/cards/layouts/standard1.txt")));
    EXPECT_EQ(ResolveCase(asked), program + QStringLiteral("/cards/layouts/Standard1.txt"));
}

TEST_F(FoldersTest, ListingIsSortedFilteredAndCaseBlind) {
    for (const char* name : {"zed.psb", "Ann.PSB", "bob.psb", "notes.txt", ".hidden.psb"})
        Root().Write(QStringLiteral("documents/") + QString::fromLatin1(name), "");
    QDir().mkpath(DocumentsFolder() + QStringLiteral("/dir.psb"));
    EXPECT_EQ(ListFiles(DocumentsFolder(), QStringLiteral("*.psb")),
              (QStringList{QStringLiteral("Ann.PSB"), QStringLiteral("bob.psb"), QStringLiteral("zed.psb")}));
    EXPECT_TRUE(ListFiles(Root().File(QStringLiteral("missing")), QStringLiteral("*")).isEmpty());

    // Everything that stands there: the folder, a pipe and a link leading nowhere too.
    ASSERT_EQ(::mkfifo(QFile::encodeName(DocumentsFolder() + QStringLiteral("/pipe.psb")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(Root().File(QStringLiteral("nowhere")), DocumentsFolder() + QStringLiteral("/gone.psb")));
    EXPECT_EQ(ListFiles(DocumentsFolder(), QStringLiteral("*.psb"), Listing::Everything),
              (QStringList{QStringLiteral("Ann.PSB"), QStringLiteral("bob.psb"), QStringLiteral("dir.psb"), QStringLiteral("gone.psb"),
                           QStringLiteral("pipe.psb"), QStringLiteral("zed.psb")}));
}

// A folder inside another: found as spelled or in another case; none yet (or no parent) lists nothing.
TEST_F(FoldersTest, ListingInAFolderOfAParentFindsItInAnyCase) {
    const QString data = AppDataFolder();
    EXPECT_TRUE(ListFilesIn(data, QStringLiteral("Turn Data"), QStringLiteral("*.pnt")).isEmpty());
    EXPECT_TRUE(ListFilesIn(Root().File(QStringLiteral("missing")), QStringLiteral("Turn Data"), QStringLiteral("*")).isEmpty());
    Root().Write(QStringLiteral("data/turn data/a~g1r1t1.pnt"), "");
    Root().Write(QStringLiteral("data/turn data/notes.txt"), "");
    EXPECT_EQ(ListFilesIn(data, QStringLiteral("Turn Data"), QStringLiteral("*.pnt")), QStringList{QStringLiteral("a~g1r1t1.pnt")});
    Root().Write(QStringLiteral("data/Turn Data/b~g1r1t2.pnt"), "");
    EXPECT_EQ(ListFilesIn(data, QStringLiteral("Turn Data"), QStringLiteral("*.pnt")), QStringList{QStringLiteral("b~g1r1t2.pnt")});
}

// A link in the folder's place lists nothing, even one leading to a folder of such files (in any
// case of the name): what is listed there is what the caller deletes.
TEST_F(FoldersTest, ListingInAFolderOfAParentNeverGoesThroughALink) {
    const QString data = AppDataFolder();
    ASSERT_TRUE(QDir().mkpath(data));
    Root().Write(QStringLiteral("outside/c~g1r1t1.pnt"), "");
    for (const char* name : {"Turn Data", "turn data"}) {
        SCOPED_TRACE(name);
        const QString place = data + QLatin1Char('/') + QLatin1String(name);
        ASSERT_TRUE(QFile::link(Root().File(QStringLiteral("outside")), place));
        EXPECT_TRUE(QFileInfo(place).isDir()) << "the link leads to a folder";
        EXPECT_FALSE(FolderStandsAt(place));
        EXPECT_TRUE(ListFilesIn(data, QStringLiteral("Turn Data"), QStringLiteral("*.pnt")).isEmpty());
        ASSERT_TRUE(QFile::remove(place));
    }
    QDir().mkpath(data + QStringLiteral("/Turn Data"));
    EXPECT_TRUE(FolderStandsAt(data + QStringLiteral("/Turn Data")));
}

TEST_F(FoldersTest, FolderCreationReportsFailure) {
    QString error;
    EXPECT_TRUE(EnsureFolder(AppDataFolder() + QStringLiteral("/Farrowdale Games/Turn Data"), &error));
    EXPECT_TRUE(QFileInfo(AppDataFolder() + QStringLiteral("/Farrowdale Games/Turn Data")).isDir());
    EXPECT_TRUE(EnsureFolder(AppDataFolder() + QStringLiteral("/farrowdale games"), &error));  // exists
    Root().Write(QStringLiteral("data/blocker"), "a file in the way");
    EXPECT_FALSE(EnsureFolder(AppDataFolder() + QStringLiteral("/blocker/sub"), &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(EnsureFolder(AppDataFolder() + QStringLiteral("/blocker"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("not a folder")));
    EXPECT_FALSE(EnsureFolder(QString(), &error));
}


}  // namespace
}  // namespace rvz::folders
