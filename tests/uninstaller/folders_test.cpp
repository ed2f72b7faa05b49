/*
 * Checks how the uninstaller finds the folders the game uses and decides which of them it may
 * treat as the game's. ChooseFolders() fills the state behind Uninstall() from the desktop's
 * folders, while ChooseProgramFolder() switches that state to the program folder if it qualifies.
 * IsGameFolder() then judges single paths against the chosen homes, so ChooseFolders() has to run
 * first. The fixture's Path() turns names relative to its test root into full paths.
 */
#include "uninstaller/folders.h"

#include "uninstaller/uninstall_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vandrel {
namespace {

using testing::kMakerDocs;
using testing::kScores;
using testing::kSettings;
using testing::kWork;
using FoldersTest = testing::UninstallTest;

TEST_F(FoldersTest, TheGameFoldersLieBelowTheRootAndNothingIsMade) {
    ChooseFolders();
    const UninstallState& s = Uninstall();
    EXPECT_TRUE(s.UseSpecialFolders);
    EXPECT_EQ(s.DataFolder, Path(kWork));
    EXPECT_EQ(s.MakerDocsFolder, Path(kMakerDocs));
    EXPECT_EQ(s.ScoresFolder, Path(kScores));
    EXPECT_EQ(s.SettingsFolder, Path(kSettings));
    // The homes are the folders that hold the game's folders, in the order data, documents,
    // config. They are never game folders themselves.
    EXPECT_EQ(s.Homes, QStringList({Path(QStringLiteral("data")), Path(QStringLiteral("documents")), Path(QStringLiteral("config"))}));
    EXPECT_EQ(GameLockFile(), Path(QStringLiteral("run/FDGROVAVUZI.lock")));
    // Choosing only works out paths. Creating a folder here would leave something behind on a
    // machine where the game had made none.
    EXPECT_FALSE(Exists(kWork));
    EXPECT_FALSE(Exists(kMakerDocs));
    EXPECT_FALSE(Exists(kSettings));
    EXPECT_FALSE(Exists(QStringLiteral("run")));
}

TEST_F(FoldersTest, FolderNamesAreFoundIgnoringCase) {
    // These must exist before ChooseFolders() runs, since the spelling found on the disk is the
    // one it has to return.
    MakeFolder(QStringLiteral("data/farrowdale games"));
    MakeFolder(QStringLiteral("documents/FARROWDALE GAMES/zodazoda & ruvuduz"));
    MakeFolder(QStringLiteral("config/farrowdale games"));
    ChooseFolders();
    EXPECT_EQ(Uninstall().DataFolder, Path(QStringLiteral("data/farrowdale games")));
    EXPECT_EQ(Uninstall().ScoresFolder, Path(QStringLiteral("documents/FARROWDALE GAMES/zodazoda & ruvuduz")));
    // The game names its settings file's folder exactly: another spelling is not its folder.
    EXPECT_EQ(Uninstall().SettingsFolder, Path(kSettings));
}

// Without ROVAVUZI_ROOT the desktop's folders hold the game's: the XDG data home and the
// documents folder the user's folder settings name. The bin folder is never the program folder.
TEST_F(FoldersTest, WithoutARootTheDesktopFoldersAreUsed) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray names[] = {"ROVAVUZI_ROOT", "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"};
    QByteArray before[5];
    // qgetenv gives a null array for a variable that is not set and an empty one for a variable
    // set to nothing. The restoring loop relies on this to choose between unsetting and writing
    // back.
    for (int i = 0; i < 5; ++i) before[i] = qgetenv(names[i]);
    qunsetenv("ROVAVUZI_ROOT");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/share")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home.path() + QStringLiteral("/run")).toLocal8Bit());
    QDir().mkpath(home.path() + QStringLiteral("/config"));
    QDir().mkpath(home.path() + QStringLiteral("/run"));
    // Access for the owner alone, as the XDG base directory rules demand of a runtime folder.
    QFile::setPermissions(home.path() + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(home.path() + QStringLiteral("/Papers"));
    QFile dirs(home.path() + QStringLiteral("/config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // $HOME stands for the temporary home set above, so the documents folder becomes its Papers
    // folder, which was made beforehand.
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    dirs.close();

    ChooseFolders();
    // The results are copied while the changed environment is still in place, because
    // GameLockFile() and GameProgramFolder() are asked under it too. The comparisons come only
    // after the old values are back.
    const QString data = Uninstall().DataFolder;
    const QString scores = Uninstall().ScoresFolder;
    const QString settings = Uninstall().SettingsFolder;
    const QString lock = GameLockFile();
    const QString program = GameProgramFolder();
    for (int i = 0; i < 5; ++i)
        if (before[i].isNull()) qunsetenv(names[i]); else qputenv(names[i], before[i]);

    EXPECT_EQ(data, home.path() + QStringLiteral("/share/Farrowdale Games"));
    EXPECT_EQ(scores, home.path() + QStringLiteral("/Papers/Farrowdale Games/Zodazoda & Ruvuduz"));
    EXPECT_EQ(settings, home.path() + QStringLiteral("/config/Farrowdale Games"));
    // Under the desktop's runtime folder the lock file gets a subfolder of its own, whereas below
    // a test root it lies directly in run.
    EXPECT_EQ(lock, home.path() + QStringLiteral("/run/rovavuzi/FDGROVAVUZI.lock"));
    EXPECT_EQ(program, QString());
}

TEST_F(FoldersTest, TheProgramFolderIsTheGamesOnlyWhenItHoldsTheInstallationFiles) {
    struct Case {
        const char* name;
        QStringList files;
        bool isProgramFolder;
    };
    // Neither file alone is enough: both the card image and the button image must be there, in
    // whatever letter case.
    const Case cases[] = {
        {"no program folder", {}, false},
        {"an empty program folder", {QStringLiteral("program/readme.txt")}, false},
        {"only the card images", {QStringLiteral("program/cards/images/standard2.bmp")}, false},
        {"only the buttons", {QStringLiteral("program/cards/allbutts.png")}, false},
        {"both", {QStringLiteral("program/cards/images/standard2.bmp"), QStringLiteral("program/cards/allbutts.png")}, true},
        {"both in other letter cases",
         {QStringLiteral("program/Cards/IMAGES/Standard2.BMP"), QStringLiteral("program/Cards/AllButts.png")},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the files of the case before; otherwise "only the buttons" would still find
        // the card image and pass as both.
        QDir(Path(QStringLiteral("program"))).removeRecursively();
        Make(c.files);
        // A successful ChooseProgramFolder() changes the state, so each case starts from a fresh
        // one.
        ResetUninstall();
        ChooseFolders();
        // GameProgramFolder() only names the folder, or gives an empty string.
        // ChooseProgramFolder() also makes it the current choice.
        EXPECT_EQ(GameProgramFolder(), c.isProgramFolder ? Path(QStringLiteral("program")) : QString());
        EXPECT_EQ(ChooseProgramFolder(), c.isProgramFolder);
        if (c.isProgramFolder) {
            EXPECT_FALSE(Uninstall().UseSpecialFolders);
            // Data and scores share the one program folder, and the settings folder is emptied
            // because no settings are looked for there.
            EXPECT_EQ(Uninstall().DataFolder, Path(QStringLiteral("program")));
            EXPECT_EQ(Uninstall().ScoresFolder, Path(QStringLiteral("program")));
            EXPECT_EQ(Uninstall().SettingsFolder, QString());
        }
    }
}

TEST_F(FoldersTest, AProgramFolderThatIsALinkIsNotTheGames) {
    // The folder behind the link holds both installation files, so the link itself is the only
    // reason left to refuse it.
    Make({QStringLiteral("outside/cards/images/standard2.bmp"), QStringLiteral("outside/cards/allbutts.png")});
    MakeLink(QStringLiteral("program"), QStringLiteral("outside"));
    EXPECT_EQ(GameProgramFolder(), QString());
    EXPECT_FALSE(ChooseProgramFolder());
}

TEST_F(FoldersTest, OnlyRealFoldersBelowTheHomesAreTheGames) {
    MakeFolder(kScores);
    MakeFolder(kWork + QStringLiteral("/Turn Data"));
    MakeFolder(QStringLiteral("outside/Downloads"));
    MakeLink(kWork + QStringLiteral("/Downloads"), QStringLiteral("outside/Downloads"));
    ChooseFolders();
    EXPECT_TRUE(IsGameFolder(Path(kScores)));
    EXPECT_TRUE(IsGameFolder(Path(kMakerDocs)));
    EXPECT_TRUE(IsGameFolder(Path(kWork + QStringLiteral("/Turn Data"))));
    // Made only after the folders were chosen: the check looks at the disk when it is called, not
    // at what existed earlier.
    MakeFolder(kSettings);
    EXPECT_TRUE(IsGameFolder(Path(kSettings)));
    EXPECT_FALSE(IsGameFolder(Path(QStringLiteral("config"))));
    EXPECT_FALSE(IsGameFolder(Path(QStringLiteral("data"))));       // a home itself
    // A trailing slash must not make a home look like something below it.
    EXPECT_FALSE(IsGameFolder(Path(QStringLiteral("documents/"))));
    EXPECT_FALSE(IsGameFolder(Path(QStringLiteral("outside"))));     // not below a home
    EXPECT_FALSE(IsGameFolder(Path(kWork + QStringLiteral("/Downloads"))));  // a link
    // Begins like a path below the data home, but the two steps up lead out of it to the outside
    // folder, which does exist. Comparing the beginning of the text would not be enough.
    EXPECT_FALSE(IsGameFolder(Path(kWork + QStringLiteral("/../../outside"))));
    // Lies in the right place but is not on the disk, so it is refused, as is the empty path.
    EXPECT_FALSE(IsGameFolder(Path(kWork + QStringLiteral("/Missing"))));
    EXPECT_FALSE(IsGameFolder(QString()));
}

}  // namespace
}  // namespace vandrel
