#include "uninstaller/removal.h"

#include "uninstaller/folders.h"
#include "uninstaller/uninstall_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace vandrel {
namespace {

using testing::kMakerDocs;
using testing::kScores;
using testing::kWork;

class RemovalTest : public testing::UninstallTest {
protected:
    static QString Scores(const char* name) { return kScores + QLatin1Char('/') + QLatin1String(name); }
    static QString Work(const char* name) { return kWork + QLatin1Char('/') + QLatin1String(name); }

    void Pass() {
        ChooseFolders();
        RemoveCreatedFiles();
    }
};

TEST_F(RemovalTest, APassDeletesTheGamesFilesAndItsEmptiedFolders) {
    const QStringList created = {
        Scores("fred.psb"),     Scores("fred.psk"),        Scores("fred.psboff"),      Scores("fred.pskoff"),
        Scores("fred.psbtmp"),  Scores("fred.psktmp"),     Scores("fdgdump.txt"),      Scores("pindiag.txt"),
        Scores("fdgdiag.txt"),  Scores("fred_pinspch.txt"), Scores("fred_pingram.xml"), Work("rovavuzi.hlp"),
        Work("rovavuzi.pdf"),   Work("x.pnh"),             Work("Turn Data/fred~g1r1t3.pnt"),
        Work("Downloads/setup.exe")};
    Make(created);
    Pass();
    for (const QString& file : created) EXPECT_FALSE(Exists(file)) << file.toStdString();
    for (const QString& folder : {Work("Downloads"), Work("Turn Data"), kScores, kMakerDocs, kWork})
        EXPECT_FALSE(Exists(folder)) << folder.toStdString();
    EXPECT_TRUE(Exists(QStringLiteral("data")));
    EXPECT_TRUE(Exists(QStringLiteral("documents")));
}

// The clean-up files go after the folders' removal: a folder that held one stays, emptied.
TEST_F(RemovalTest, AFolderHoldingACleanUpFileStaysEmptied) {
    struct Case {
        QString cleanUpFile;
        QStringList staying;
    };
    const Case cases[] = {
        {Scores("rivivid.log"), {kScores, kMakerDocs}},
        {Work("readme.txt"), {kWork}},
        {Work("rovavuzi.tmp"), {kWork}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cleanUpFile.toStdString());
        Make({c.cleanUpFile, Scores("fred.psb"), Work("Turn Data/a.pnt")});
        Pass();
        EXPECT_FALSE(Exists(c.cleanUpFile));
        EXPECT_FALSE(Exists(Scores("fred.psb")));
        EXPECT_FALSE(Exists(Work("Turn Data")));
        for (const QString& folder : c.staying) EXPECT_TRUE(Exists(folder)) << folder.toStdString();
        QDir(Path(kWork)).removeRecursively();
        QDir(Path(kMakerDocs)).removeRecursively();
    }
}

TEST_F(RemovalTest, OtherFilesStayAndKeepTheirFolders) {
    const QStringList kept = {Work("fred.pskoff"), Work("fred.psbtmp"), Work("Turn Data/notes.doc"),
                              Work("Downloads/readme.md"), Scores("fred.psb.bak"), Scores("notes.txt")};
    Make(kept);
    Make({Scores("fred.psb"), Work("Turn Data/a.pnt")});
    Pass();
    for (const QString& file : kept) EXPECT_TRUE(Exists(file)) << file.toStdString();
    EXPECT_FALSE(Exists(Scores("fred.psb")));
    EXPECT_FALSE(Exists(Work("Turn Data/a.pnt")));
}

TEST_F(RemovalTest, TheDownloadsPatternsMatchInstallersInAnyLetterCase) {
    const QStringList going = {QStringLiteral("setup.exe"),    QStringLiteral("Setup.EXE"),  QStringLiteral("a.msi"),
                               QStringLiteral("a.zip"),        QStringLiteral("a.deb"),      QStringLiteral("a.rpm"),
                               QStringLiteral("a.tar.gz"),     QStringLiteral("a.tar.xz"),   QStringLiteral("a.AppImage"),
                               QStringLiteral("b.appimage")};
    const QStringList staying = {QStringLiteral("a.tar.bz2"), QStringLiteral("a.gz"), QStringLiteral("a.exe.part")};
    for (const QString& name : going + staying) Make(kWork + QStringLiteral("/Downloads/") + name);
    Pass();
    for (const QString& name : going) EXPECT_FALSE(Exists(kWork + QStringLiteral("/Downloads/") + name)) << name.toStdString();
    for (const QString& name : staying) EXPECT_TRUE(Exists(kWork + QStringLiteral("/Downloads/") + name)) << name.toStdString();
}

// Entries go in name order; the first that cannot go ends its pattern and only that one.
TEST_F(RemovalTest, TheFirstFailedDeletionEndsItsPattern) {
    Make({Scores("a.psb"), Scores("m.psb/inner.psb"), Scores("z.psb"), Scores("q.psk")});
    Pass();
    EXPECT_FALSE(Exists(Scores("a.psb")));
    EXPECT_TRUE(Exists(Scores("m.psb/inner.psb")));  // a matching folder is never emptied
    EXPECT_TRUE(Exists(Scores("z.psb")));
    EXPECT_FALSE(Exists(Scores("q.psk")));
}

TEST_F(RemovalTest, AReadOnlyFileStaysAndEndsItsPattern) {
    Make({Scores("a.psb"), Scores("b.psb"), Scores("c.psk")});
    QFile::setPermissions(Path(Scores("a.psb")), QFileDevice::ReadOwner);
    Pass();
    EXPECT_TRUE(Exists(Scores("a.psb")));
    EXPECT_TRUE(Exists(Scores("b.psb")));
    EXPECT_FALSE(Exists(Scores("c.psk")));
}

TEST_F(RemovalTest, AMatchingLinkGoesAndItsTargetStays) {
    Make({QStringLiteral("outside/target.psb"), QStringLiteral("outside/folder/kept.txt")});
    MakeLink(Scores("y.psb"), QStringLiteral("outside/target.psb"));
    MakeLink(Work("folder.txt"), QStringLiteral("outside/folder"));
    MakeLink(Work("gone.txt"), QStringLiteral("outside/nothing"));
    Pass();
    EXPECT_FALSE(Exists(Scores("y.psb")));
    EXPECT_FALSE(Exists(Work("folder.txt")));
    EXPECT_FALSE(Exists(Work("gone.txt")));
    EXPECT_TRUE(Exists(QStringLiteral("outside/target.psb")));
    EXPECT_TRUE(Exists(QStringLiteral("outside/folder/kept.txt")));
}

// A game folder that is a link is neither entered nor removed, wherever it leads.
TEST_F(RemovalTest, AGameFolderThatIsALinkIsLeftAlone) {
    const QStringList outsideFiles = {
        QStringLiteral("outside/fred.psb"),       QStringLiteral("outside/fdgdump.txt"),
        QStringLiteral("outside/rivivid.log"),    QStringLiteral("outside/rovavuzi.tmp"),
        QStringLiteral("outside/x.pnt"),          QStringLiteral("outside/setup.exe"),
        QStringLiteral("outside/x.pnh"),          QStringLiteral("outside/Turn Data/x.pnt"),
        QStringLiteral("outside/Downloads/a.zip"), QStringLiteral("outside/Zodazoda & Ruvuduz/fred.psb")};
    const QString links[] = {kWork, kMakerDocs, kScores, Work("Turn Data"), Work("Downloads")};
    for (const QString& link : links) {
        SCOPED_TRACE(link.toStdString());
        Make(outsideFiles);
        MakeLink(link, QStringLiteral("outside"));
        Pass();
        EXPECT_TRUE(Exists(link));
        for (const QString& file : outsideFiles) EXPECT_TRUE(Exists(file)) << file.toStdString();
        QFile::remove(Path(link));
        QDir(Path(kWork)).removeRecursively();
        QDir(Path(kMakerDocs)).removeRecursively();
        QDir(Path(QStringLiteral("outside"))).removeRecursively();
    }
}

TEST_F(RemovalTest, MissingFoldersMatchNothing) {
    Pass();
    EXPECT_TRUE(Exists(QStringLiteral("data")));
    EXPECT_TRUE(Exists(QStringLiteral("documents")));
    EXPECT_FALSE(Exists(kWork));
}

TEST_F(RemovalTest, TheCleanUpDeletesOnlyTheLogTheTemporaryFileAndTheWorkFoldersTexts) {
    const QStringList going = {Scores("rivivid.log"), Work("rovavuzi.tmp"), Work("notes.txt"), Work("ip.txt")};
    const QStringList staying = {Scores("fred.psb"), Scores("fred.psk"), Scores("fdgdump.txt"),
                                 Work("Turn Data/fred~g1r1t1.pnt"), Work("Downloads/setup.exe"), Work("rovavuzi.pdf")};
    Make(going + staying);
    ChooseFolders();
    DeleteCleanUpFiles();
    for (const QString& file : going) EXPECT_FALSE(Exists(file)) << file.toStdString();
    for (const QString& file : staying) EXPECT_TRUE(Exists(file)) << file.toStdString();
}

}  // namespace
}  // namespace vandrel
