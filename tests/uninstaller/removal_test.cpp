#include "uninstaller/removal.h"

#include "uninstaller/folders.h"
#include "support/special_entries.h"
#include "uninstaller/uninstall_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace vandrel {
namespace {

using testing::kMakerDocs;
using testing::kScores;
using testing::kSettings;
using testing::kWork;
using testing::SetImmutable;

class RemovalTest : public testing::UninstallTest {
protected:
    using Kind = testing::UninstallTest::Kind;
    static QString Scores(const char* name) { return kScores + QLatin1Char('/') + QLatin1String(name); }
    static QString Work(const char* name) { return kWork + QLatin1Char('/') + QLatin1String(name); }
    static QString Settings(const char* name) { return kSettings + QLatin1Char('/') + QLatin1String(name); }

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
        Work("Downloads/setup.exe"), Work("fred.psboff"),  Work("fred.pskoff"),      Work("fred.psbtmp"),
        Work("fred.psktmp"),    Scores("pindiag.tmp"),
        // What the game set aside as damaged in the place of each of its files.
        Scores("fred.psb.damaged-20240101-120000"), Scores("fred.psk.damaged-20240101-120000-2"),
        Scores("fred.psbtmp.damaged-20240101-120000"), Work("fred.pskoff.damaged-20240101-120000"),
        Work("Turn Data/fred~g1r1t3.pnt.damaged-20240101-120000"), Work("Turn Data.damaged-20240101-120000"),
        kScores + QStringLiteral(".damaged-20240101-120000"),
        Work("rovavuzi.tmp.damaged-20240101-120000"),
        Work("ip.txt.damaged-20240101-120000"), Scores("fdgdiag.txt.damaged-20240101-120000"),
        Scores("fdgdump.txt.damaged-20240101-120000"), Scores("pindiag.tmp.damaged-20240101-120000"),
        Scores("fred_pingram.xml.damaged-20240101-120000"), Scores("fdgprefs.reg.damaged-20240101-120000"),
        // The temporary files of the game's writes cut short (a killed game leaves them), of this
        // build and of earlier ones.
        Scores("fred.psb.rovavuzi-writing-AbCdEf"), Scores("fred.psk.rovavuzi-writing-qwerty"),
        Scores("fred.psboff.rovavuzi-writing-qwerty"), Scores("fred.psktmp.rovavuzi-writing-qwerty"),
        Scores("fdgdiag.txt.rovavuzi-writing-XyZabc"), Scores("pindiag.txt.rovavuzi-writing-XyZabc"),
        Scores("fdgdump.txt.rovavuzi-writing-XyZabc"), Scores("fred_pinspch.txt.rovavuzi-writing-XyZabc"),
        Scores("fred_pingram.xml.rovavuzi-writing-XyZabc"), Scores("pindiag.tmp.rovavuzi-writing-XyZabc"),
        Scores("fdgprefs.reg.rovavuzi-writing-abcdef"), Work("fred.psboff.rovavuzi-writing-ABCDEF"),
        Work("fred.pskoff.rovavuzi-writing-ABCDEF"), Work("fred.psbtmp.rovavuzi-writing-ABCDEF"),
        Work("fred.psktmp.rovavuzi-writing-ABCDEF"), Work("Turn Data/fred~g1r1t3.pnt.rovavuzi-writing-uvwxyz"),
        Work("rovavuzi.tmp.rovavuzi-writing-yWJwJu"), Work("ip.txt.rovavuzi-writing-GhIjKl"),
        Scores("fred.psb.AbCdEf"), Scores("fred.psk.qwerty"), Scores("fdgdiag.txt.XyZabc"), Scores("fdgprefs.reg.abcdef"),
        Work("fred.psboff.ABCDEF"), Work("Turn Data/fred~g1r1t3.pnt.uvwxyz"), Work("rovavuzi.tmp.yWJwJu"),
        Work("ip.txt.GhIjKl"),
        // The settings: the file, its copies set aside as damaged or kept as written, a write cut
        // short, the backup.
        Settings("registry.json"), Settings("registry.json.unreadable-20240101-120000"),
        Settings("registry.json.unreadable-20240101-120000-2"), Settings("registry.json.as-written-20240101-120000"),
        Settings("registry.json.rovavuzi-writing-AbCdEf"), Settings("registry.json.Ab12Cd"), Scores("fdgprefs.reg")};
    Make(created);
    Pass();
    for (const QString& file : created) EXPECT_FALSE(Exists(file)) << file.toStdString();
    EXPECT_TRUE(Uninstall().LeftInPlace.isEmpty());
    for (const QString& folder : {Work("Downloads"), Work("Turn Data"), kScores, kMakerDocs, kWork, kSettings})
        EXPECT_FALSE(Exists(folder)) << folder.toStdString();
    for (const char* home : {"data", "documents", "config"}) EXPECT_TRUE(Exists(QLatin1String(home))) << home;
}

// The clean-up files go before the folders' removal: a folder that held only them goes too, as
// after a game that did not end its own way (its work file and start-up log left behind).
TEST_F(RemovalTest, AFolderHoldingACleanUpFileGoesEmptied) {
    const QString cleanUpFiles[] = {Scores("rivivid.log"), Work("readme.txt"), Work("ip.txt"), Work("rovavuzi.tmp")};
    for (const QString& cleanUpFile : cleanUpFiles) {
        SCOPED_TRACE(cleanUpFile.toStdString());
        Make({cleanUpFile, Scores("fred.psb"), Work("Turn Data/a.pnt")});
        Pass();
        EXPECT_FALSE(Exists(cleanUpFile));
        EXPECT_FALSE(Exists(Scores("fred.psb")));
        for (const QString& folder : {Work("Turn Data"), kScores, kMakerDocs, kWork})
            EXPECT_FALSE(Exists(folder)) << folder.toStdString();
        EXPECT_TRUE(Uninstall().LeftInPlace.isEmpty());
        QDir(Path(kWork)).removeRecursively();
        QDir(Path(kMakerDocs)).removeRecursively();
    }
}

TEST_F(RemovalTest, OtherFilesStayAndKeepTheirFolders) {
    const QStringList kept = {Work("fred.psb"), Work("Turn Data/notes.doc"), Work("Downloads/readme.md"),
                              Scores("fred.psb.bak"), Scores("notes.txt"), Scores("fred.damaged-20240101-120000"),
                              Scores("notes.txt.damaged-20240101-120000"), Work("Downloads/ip.txt.damaged-1"),
                              // No temporary file of the game's: not six letters.
                              Scores("fred.psb.123456"), Scores("fred.psb.abcdefg"), Work("rovavuzi.tmp.abc"),
                              Scores("fred.psb.rovavuzi-writing-abcde"), Scores("fred.psb.rovavuzi-writing-abcdefg"),
                              Scores("fred.psb.rovavuzi-writing-ab3def"), Scores("fred.psb.rovavuzi-writing-abcdef.bak"),
                              Work("Turn Data/a.pnt.rovavuzi-writing-abc"),
                              // The game's name on no file of the game's, or in another folder.
                              Scores("notes.txt.rovavuzi-writing-abcdef"), Work("fred.psb.rovavuzi-writing-abcdef"),
                              Work("Downloads/ip.txt.rovavuzi-writing-abcdef"), Settings("notes.json.rovavuzi-writing-abcdef"),
                              // Beside the settings: what is not the game's settings file or its copies.
                              Settings("registry.json.bak"), Settings("notes.json"), Work("registry.json"),
                              Work("fdgprefs.reg"), QStringLiteral("config/registry.json"),
                              QStringLiteral("config/QtProject.conf"), QStringLiteral("config/farrowdale games/registry.json")};
    Make(kept);
    Make({Scores("fred.psb"), Work("Turn Data/a.pnt"), Settings("registry.json")});
    Pass();
    for (const QString& file : kept) EXPECT_TRUE(Exists(file)) << file.toStdString();
    EXPECT_FALSE(Exists(Scores("fred.psb")));
    EXPECT_FALSE(Exists(Work("Turn Data/a.pnt")));
    EXPECT_FALSE(Exists(Settings("registry.json")));
    EXPECT_TRUE(Uninstall().LeftInPlace.isEmpty()) << "what was not asked to go is not told";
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

// An entry that cannot go stays and is noted; the search goes on past it.
TEST_F(RemovalTest, AnEntryThatCannotGoStaysAndTheSearchGoesOn) {
    Make({Scores("a.psb"), Scores("m.psb/inner.psb"), Scores("z.psb"), Scores("q.psk")});
    Pass();
    EXPECT_FALSE(Exists(Scores("a.psb")));
    EXPECT_TRUE(Exists(Scores("m.psb/inner.psb")));  // a matching folder is never emptied
    EXPECT_FALSE(Exists(Scores("z.psb")));
    EXPECT_FALSE(Exists(Scores("q.psk")));
    EXPECT_EQ(Uninstall().LeftInPlace, Named({Scores("m.psb")}));
}

// One protected scoreboard among twelve: the other eleven go, and only it is named.
TEST_F(RemovalTest, AReadOnlyFileStaysAndTheOthersOfItsPatternGo) {
    QStringList others;
    for (int i = 1; i <= 11; ++i) others << Scores("player") + QString::number(i) + QStringLiteral(".psb");
    Make(others);
    Make({Scores("0readonly.psb"), Scores("c.psk")});
    QFile::setPermissions(Path(Scores("0readonly.psb")), QFileDevice::ReadOwner);
    Pass();
    EXPECT_TRUE(Exists(Scores("0readonly.psb")));
    for (const QString& file : others) EXPECT_FALSE(Exists(file)) << file.toStdString();
    EXPECT_FALSE(Exists(Scores("c.psk")));
    EXPECT_EQ(Uninstall().LeftInPlace, Named({Scores("0readonly.psb")}));
    EXPECT_TRUE(Exists(kScores)) << "its folder stays with it";
}

// A file in a folder that refuses deletions (its folder read-only) stays, and the other
// patterns and folders go on.
TEST_F(RemovalTest, AFolderThatRefusesDeletionsKeepsItsFilesAndTheRestGoes) {
    Make({Work("Turn Data/a.pnt"), Work("Turn Data/b.pnt"), Scores("fred.psb")});
    QFile::setPermissions(Path(Work("Turn Data")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    Pass();
    QFile::setPermissions(Path(Work("Turn Data")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!Exists(Work("Turn Data/a.pnt"))) GTEST_SKIP() << "deletions in a read-only folder succeed here (run as root)";
    EXPECT_EQ(Uninstall().LeftInPlace, Named({Work("Turn Data/a.pnt"), Work("Turn Data/b.pnt")}));
    EXPECT_FALSE(Exists(Scores("fred.psb")));
}

// An immutable file (which not even its owner may delete) stays and is noted; the search goes on.
TEST_F(RemovalTest, AnImmutableFileStaysAndTheSearchGoesOn) {
    Make({Scores("a.psb"), Scores("b.psb"), Scores("c.psb")});
    if (!SetImmutable(Path(Scores("b.psb")), true)) GTEST_SKIP() << "files cannot be made immutable here";
    Pass();
    SetImmutable(Path(Scores("b.psb")), false);
    EXPECT_FALSE(Exists(Scores("a.psb")));
    EXPECT_TRUE(Exists(Scores("b.psb")));
    EXPECT_FALSE(Exists(Scores("c.psb")));
    EXPECT_EQ(Uninstall().LeftInPlace, Named({Scores("b.psb")}));
}

TEST_F(RemovalTest, TheToldPathsAreTheFirstTenThenHowManyMore) {
    EXPECT_EQ(LeftInPlaceText({}), QString());
    EXPECT_EQ(LeftInPlaceText({QByteArray("/a/x.psb")}),
              QStringLiteral("These files could not be removed and are still there:\n\n/a/x.psb"));
    QList<QByteArray> many;
    for (int i = 1; i <= 12; ++i) many << "/a/" + QByteArray::number(i) + ".psb";
    const QString text = LeftInPlaceText(many);
    EXPECT_TRUE(text.contains(QStringLiteral("/a/10.psb")));
    EXPECT_FALSE(text.contains(QStringLiteral("/a/11.psb")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n\n... and 2 more.")));
}

// A told path that is no UTF-8, or holds a character that would not be seen or would turn the
// line, shows those bytes written out: nothing of it is lost and no name reads as another. A path
// that needs nothing written out reads as it is.
TEST_F(RemovalTest, AToldPathShowsWhatIsNoTextAsItsBytes) {
    struct Case {
        const char* name;
        QByteArray path;
        QString told;
    };
    const Case cases[] = {
        {"a Latin-1 letter", "/a/fr\xe9" "d.psb", QStringLiteral("/a/fr\\xE9d.psb")},
        {"bytes that begin no character", "/a/\xff\xfe.psb", QStringLiteral("/a/\\xFF\\xFE.psb")},
        {"a character cut short", "/a/\xe2\x82.psb", QStringLiteral("/a/\\xE2\\x82.psb")},
        {"an overlong slash", "/a/\xc0\xaf.psb", QStringLiteral("/a/\\xC0\\xAF.psb")},
        {"a surrogate", "/a/\xed\xa0\x80.psb", QStringLiteral("/a/\\xED\\xA0\\x80.psb")},
        {"a line break", "/a/two\nlines.psb", QStringLiteral("/a/two\\x0Alines.psb")},
        {"a mark turning the direction", "/a/\xe2\x80\xae" "bsp.exe", QStringLiteral("/a/\\xE2\\x80\\xAEbsp.exe")},
        {"a backslash beside such a byte", "/a/back\\slash\xff.psb", QStringLiteral("/a/back\\\\slash\\xFF.psb")},
        {"UTF-8", "/a/fr\xc3\xa9" "d \xf0\x9f\x83\x8f.psb", QString::fromUtf8("/a/fr\xc3\xa9" "d \xf0\x9f\x83\x8f.psb")},
        {"a backslash alone", "/a/back\\slash.psb", QStringLiteral("/a/back\\slash.psb")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LeftInPlaceText({c.path}).toStdString(),
                  (QStringLiteral("These files could not be removed and are still there:\n\n") + c.told).toStdString());
    }
}

// Names that are no UTF-8 in each folder a removal clears, each as a file, a folder (holding a
// file) and a link: where the name matches what the removal takes, the file and the link go and
// the folder, never emptied, stays and is told; a name that does not match stays, untold, as any
// other that is not the game's.
TEST_F(RemovalTest, NamesThatAreNoUtf8GoOrAreToldAsAnyOther) {
    const QString program = QStringLiteral("program");
    struct Case {
        QString folder;
        QByteArray name;
        bool matches;
    };
    const Case cases[] = {
        {kScores, "fr\xe9" "d.psb", true},
        {kScores, "\xff\xfe.PSK", true},
        {kScores, "fr\xe9" "d.psb.damaged-20240101-120000", true},
        {kScores, "fr\xe9" "d_pinspch.txt", true},
        {kScores, "fr\xe9" "d.doc", false},
        {kScores, "fred.psb.\xe9\xe9\xe9\xe9\xe9\xe9", false},  // no temporary file of the game's: no letters
        {kMakerDocs, "Zodazoda & Ruvuduz.damaged-\xff", true},
        {kWork, "notes\xe2\x82.txt", true},
        {kWork, "\xe9.pnh", true},
        {kWork, "\xe9.psboff", true},
        {kWork, "\xe9.psb", false},
        {kWork + QStringLiteral("/Turn Data"), "fr\xe9" "d~g1r1t3.pnt", true},
        {kWork + QStringLiteral("/Turn Data"), "fr\xe9" "d~g1r1t3.pnt.bak\xff", false},
        {kWork + QStringLiteral("/Downloads"), "setup-\xe9.exe", true},
        {kWork + QStringLiteral("/Downloads"), "setup-\xe9.exe.part", false},
        {kSettings, "registry.json.unreadable-\xff", true},
        {kSettings, "registry.json.\xff\xfe\xfd\xfc\xfb\xfa", true},  // six characters, each a byte of its own
        {kSettings, "registry.json.\xe9", false},
        {program, "\xe9.psb", true},
        {program, "\xe9.dat", false},
    };
    for (const Kind kind : {Kind::File, Kind::Folder, Kind::Link}) {
        SCOPED_TRACE(KindName(kind));
        Make({QStringLiteral("program/cards/images/standard2.bmp"), QStringLiteral("program/cards/allbutts.png")});
        for (const Case& c : cases) MakeNamed(c.folder, c.name, kind);
        ResetUninstall();
        ChooseFolders();
        RemoveCreatedFiles();
        ASSERT_TRUE(ChooseProgramFolder());
        RemoveCreatedFiles();

        QList<QByteArray> told;
        for (const Case& c : cases) {
            SCOPED_TRACE(NamedPath(c.folder, c.name).toStdString());
            EXPECT_EQ(ExistsNamed(c.folder, c.name), !c.matches || kind == Kind::Folder);
            if (c.matches && kind == Kind::Folder) told << NamedPath(c.folder, c.name);
        }
        QList<QByteArray> left = Uninstall().LeftInPlace;
        std::sort(left.begin(), left.end());
        std::sort(told.begin(), told.end());
        EXPECT_EQ(left, told);
        if (kind == Kind::Link) {
            EXPECT_TRUE(Exists(QStringLiteral("outside/target"))) << "a link goes, never what it leads to";
        }
        for (const char* folder : {"data", "documents", "config", "program", "outside"}) RemoveTree(QLatin1String(folder));
        for (const char* home : {"data", "documents", "config"}) MakeFolder(QLatin1String(home));
    }
}

TEST_F(RemovalTest, AMatchingLinkGoesAndItsTargetStays) {
    Make({QStringLiteral("outside/target.psb"), QStringLiteral("outside/folder/kept.txt")});
    MakeLink(Scores("y.psb"), QStringLiteral("outside/target.psb"));
    MakeLink(Work("folder.txt"), QStringLiteral("outside/folder"));
    MakeLink(Work("gone.txt"), QStringLiteral("outside/nothing"));
    MakeLink(Work("Turn Data.damaged-20240101-120000"), QStringLiteral("outside/folder"));
    MakeLink(kScores + QStringLiteral(".damaged-20240101-120000"), QStringLiteral("outside/target.psb"));
    Make(QStringLiteral("outside/settings.json"));
    MakeLink(Settings("registry.json"), QStringLiteral("outside/settings.json"));
    Pass();
    EXPECT_FALSE(Exists(Scores("y.psb")));
    EXPECT_FALSE(Exists(Work("folder.txt")));
    EXPECT_FALSE(Exists(Work("gone.txt")));
    EXPECT_FALSE(Exists(Work("Turn Data.damaged-20240101-120000")));
    EXPECT_FALSE(Exists(kScores + QStringLiteral(".damaged-20240101-120000")));
    EXPECT_FALSE(Exists(Settings("registry.json")));
    EXPECT_TRUE(Exists(QStringLiteral("outside/settings.json")));
    EXPECT_TRUE(Exists(QStringLiteral("outside/target.psb")));
    EXPECT_TRUE(Exists(QStringLiteral("outside/folder/kept.txt")));
}

// A game folder that is a link is neither entered nor removed, wherever it leads; the link is
// noted once, for the user to learn where the game's files stayed.
TEST_F(RemovalTest, AGameFolderThatIsALinkIsLeftAloneAndNoted) {
    const QStringList outsideFiles = {
        QStringLiteral("outside/fred.psb"),       QStringLiteral("outside/fdgdump.txt"),
        QStringLiteral("outside/rivivid.log"),    QStringLiteral("outside/rovavuzi.tmp"),
        QStringLiteral("outside/x.pnt"),          QStringLiteral("outside/setup.exe"),
        QStringLiteral("outside/x.pnh"),          QStringLiteral("outside/Turn Data/x.pnt"),
        QStringLiteral("outside/Downloads/a.zip"), QStringLiteral("outside/Zodazoda & Ruvuduz/fred.psb"),
        QStringLiteral("outside/registry.json"),  QStringLiteral("outside/fdgprefs.reg")};
    const QString links[] = {kWork, kMakerDocs, kScores, Work("Turn Data"), Work("Downloads"), kSettings};
    for (const QString& link : links) {
        SCOPED_TRACE(link.toStdString());
        Make(outsideFiles);
        MakeLink(link, QStringLiteral("outside"));
        ResetUninstall();
        Pass();
        EXPECT_TRUE(Exists(link));
        for (const QString& file : outsideFiles) EXPECT_TRUE(Exists(file)) << file.toStdString();
        EXPECT_EQ(Uninstall().LinkedFolders, QStringList{Path(link)});
        EXPECT_TRUE(Uninstall().LeftInPlace.isEmpty());
        QFile::remove(Path(link));
        QDir(Path(kWork)).removeRecursively();
        QDir(Path(kMakerDocs)).removeRecursively();
        QDir(Path(kSettings)).removeRecursively();
        QDir(Path(QStringLiteral("outside"))).removeRecursively();
    }
}

// What stands in the turn folder's place that is no folder (a file, a pipe, a link leading nowhere
// or to a device) is neither entered nor removed, and nothing is told of it: the game keeps it
// aside at its next start.
TEST_F(RemovalTest, WhatStandsInTheTurnFoldersPlaceIsLeftAlone) {
    using rvz::testing::Special;
    for (const rvz::testing::SpecialEntry& thing :
         rvz::testing::SpecialEntries(Path(QStringLiteral("outside")), {Special::File, Special::Pipe, Special::LinkToNothing, Special::LinkToDevice})) {
        SCOPED_TRACE(thing.name);
        Make(Scores("fred.psb"));
        MakeFolder(kWork);
        ASSERT_TRUE(thing.make(Path(Work("Turn Data"))));
        Pass();
        EXPECT_TRUE(Exists(Work("Turn Data")));
        EXPECT_FALSE(Exists(QStringLiteral("outside")));
        EXPECT_FALSE(Exists(Scores("fred.psb")));
        EXPECT_TRUE(Uninstall().LeftInPlace.isEmpty());
        EXPECT_TRUE(Uninstall().LinkedFolders.isEmpty()) << "no folder of the game's stands behind it";
        QDir(Path(kWork)).removeRecursively();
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
                                 Work("Turn Data/fred~g1r1t1.pnt"), Work("Downloads/setup.exe"), Work("rovavuzi.pdf"),
                                 Settings("registry.json"), Scores("fdgprefs.reg"),
                                 // The temporaries of writes cut short go only with the game's files.
                                 Work("rovavuzi.tmp.rovavuzi-writing-abcdef"), Work("ip.txt.rovavuzi-writing-abcdef"),
                                 Work("rovavuzi.tmp.abcdef"), Scores("fred.psb.rovavuzi-writing-abcdef"),
                                 Settings("registry.json.rovavuzi-writing-abcdef")};
    Make(going + staying);
    ChooseFolders();
    DeleteCleanUpFiles();
    for (const QString& file : going) EXPECT_FALSE(Exists(file)) << file.toStdString();
    for (const QString& file : staying) EXPECT_TRUE(Exists(file)) << file.toStdString();
}

}  // namespace
}  // namespace vandrel
