// The uninstaller on a home the game has been played in, with the game itself running: the built
// Rovavuzi in the same root, as a second process, dealing its first round. While it runs nothing
// is removed; once it has ended (writing its settings back as it ends), "Full Removal" leaves
// nothing of the game's behind, its settings included: the next start is a first one.
#include "uninstaller/folders.h"
#include "uninstaller/main_form.h"
#include "support/qstring_print.h"
#include "uninstaller/uninstall_fixture.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace vandrel {
namespace {

using testing::kLockFile;
using testing::kMakerDocs;
using testing::kScores;
using testing::kSettings;
using testing::kWork;
using testing::LockTaken;

const QString kProgramKey = QStringLiteral("Software/Farrowdale Games/Rovavuzi");

// One key of the settings file as the game stores it: its values (all text) and its subkeys.
struct SettingsKey {
    QString name;
    std::map<QString, QString> values;
    std::vector<SettingsKey> keys;
};

QJsonObject ToJson(const SettingsKey& key) {
    QJsonArray values, keys;
    for (const auto& [name, text] : key.values) values.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("text"), text}});
    for (const SettingsKey& sub : key.keys) keys.append(ToJson(sub));
    return QJsonObject{{QStringLiteral("name"), key.name}, {QStringLiteral("values"), values}, {QStringLiteral("keys"), keys}};
}

// Waits, the event loop running, until the condition holds; false when the time ran out.
template <typename Condition>
bool WaitUntil(Condition condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

// From its making on, sees each close of a file of the folder, by whoever had it open.
class ClosesInFolder {
public:
    explicit ClosesInFolder(const QString& folder) : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        if (fd_ >= 0) ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_CLOSE_WRITE | IN_CLOSE_NOWRITE);
    }
    ~ClosesInFolder() {
        if (fd_ >= 0) ::close(fd_);
    }
    ClosesInFolder(const ClosesInFolder&) = delete;
    ClosesInFolder& operator=(const ClosesInFolder&) = delete;

    // Waits until the file called `name` has been closed ("": the folder itself); false when the
    // time ran out first.
    bool WaitForClose(const QString& name, int timeoutMs) {
        const QByteArray wanted = QFile::encodeName(name);
        QElapsedTimer clock;
        clock.start();
        while (fd_ >= 0) {
            const qint64 left = timeoutMs - clock.elapsed();
            if (left <= 0) return false;
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
            alignas(inotify_event) char events[4096];
            const ssize_t got = ::read(fd_, events, sizeof events);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (event->len > 0 ? wanted == event->name : wanted.isEmpty()) return true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return false;
    }

private:
    int fd_;
};

class RunningGameTest : public testing::UninstallTest {
protected:
    void TearDown() override {
        StopGame();
        UninstallTest::TearDown();
    }

    // The program's own values of a machine it has run on before.
    inline static const std::map<QString, QString> kKnownProgram = {{QStringLiteral("FirstRun"), QStringLiteral("0")},
                                                                    {QStringLiteral("V14Checked"), QStringLiteral("-1")}};
    // A player who has been here before (no welcome, no tip), deals at once and plays silently.
    static std::map<QString, QString> QuietPlayer() {
        return {{QStringLiteral("ShowTipOfTheDay"), QStringLiteral("0")},
                {QStringLiteral("AutoStart"), QStringLiteral("-1")},
                {QStringLiteral("SoundEnabled"), QStringLiteral("0")},
                {QStringLiteral("SpeechEngine"), QStringLiteral("3")},
                {QStringLiteral("SpeechModeType"), QStringLiteral("0")}};
    }

    // The settings file: the program's own values and each player's key.
    void WriteSettings(const SettingsKey& program) const {
        const SettingsKey root{QString(), {}, {{QStringLiteral("Software"), {}, {{QStringLiteral("Farrowdale Games"), {}, {program}}}}}};
        const QJsonObject document{{QStringLiteral("format"), 1}, {QStringLiteral("root"), ToJson(root)}};
        Make(kSettings + QStringLiteral("/registry.json"));
        QFile file(Path(kSettings + QStringLiteral("/registry.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(document).toJson());
    }

    // A value of the settings file as it stands ("" when missing), the key path joined by "/".
    QString Stored(const QString& keyPath, const QString& name) const {
        QFile file(Path(kSettings + QStringLiteral("/registry.json")));
        if (!file.open(QIODevice::ReadOnly)) return {};
        QJsonObject key = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("root")).toObject();
        for (const QString& part : keyPath.split(QLatin1Char('/'))) {
            QJsonObject found;
            for (const QJsonValue& sub : key.value(QStringLiteral("keys")).toArray())
                if (sub.toObject().value(QStringLiteral("name")).toString().compare(part, Qt::CaseInsensitive) == 0)
                    found = sub.toObject();
            key = found;
        }
        for (const QJsonValue& value : key.value(QStringLiteral("values")).toArray())
            if (value.toObject().value(QStringLiteral("name")).toString().compare(name, Qt::CaseInsensitive) == 0)
                return value.toObject().value(QStringLiteral("text")).toString();
        return {};
    }

    // The game in this root, headless and silent (no sound server to be found).
    void StartGame() {
        game = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kRootVariable), Path(QString()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        MakeFolder(QStringLiteral("session"));
        QFile::setPermissions(Path(QStringLiteral("session")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path(QStringLiteral("session")));
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + Path(QStringLiteral("session/no-sound-server")));
        game->setProcessEnvironment(env);
        game->setProcessChannelMode(QProcess::ForwardedChannels);
        game->start(QStringLiteral(RVZ_PROGRAM), {});
        ASSERT_TRUE(game->waitForStarted(10000));
    }
    // Ends the game as the desktop ends it (its close request), which keeps the game in progress.
    void StopGame() {
        if (!game || game->state() == QProcess::NotRunning) return;
        game->terminate();
        if (!game->waitForFinished(30000)) {
            game->kill();
            game->waitForFinished(10000);
        }
    }

    // Every file left below the game's homes, relative to the root.
    QStringList FilesInTheHomes() const {
        QStringList files;
        for (const char* home : {"data", "documents", "config"}) {
            QDirIterator it(Path(QLatin1String(home)), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) files << it.next().mid(Path(QString()).size());
        }
        return files;
    }

    // Every folder left below the game's homes, relative to the root.
    QStringList FoldersInTheHomes() const {
        QStringList folders;
        for (const char* home : {"data", "documents", "config"}) {
            QDirIterator it(Path(QLatin1String(home)), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) folders << it.next().mid(Path(QString()).size());
        }
        return folders;
    }

    std::unique_ptr<QProcess> game;
    int ends = 0;
    QStringList told;
};

TEST_F(RunningGameTest, NothingGoesWhileTheGameRunsAndFullRemovalThenLeavesAFreshInstallation) {
    // Two more players' scoreboards, saved games, turn files and speech files, the copies put aside
    // during an online game, the settings backup, and the settings with all players' keys.
    const QStringList playersFiles = {
        kScores + QStringLiteral("/fred.psb"),          kScores + QStringLiteral("/fred.psk"),
        kScores + QStringLiteral("/anna.psb"),          kScores + QStringLiteral("/anna.psk"),
        kScores + QStringLiteral("/fred_pinspch.txt"),  kScores + QStringLiteral("/anna_pingram.xml"),
        kScores + QStringLiteral("/fdgprefs.reg"),      kWork + QStringLiteral("/fred.psboff"),
        kWork + QStringLiteral("/Turn Data/fred~g3r2t7.pnt"), kWork + QStringLiteral("/Turn Data/anna~g1r1t4.pnt")};
    // The player the game starts as has been here before (no welcome, no tip) and deals at once.
    WriteSettings({QStringLiteral("Rovavuzi"), kKnownProgram,
                   {{QStringLiteral("Player"), QuietPlayer(), {}},
                    {QStringLiteral("Fred"), {{QStringLiteral("CardBack"), QStringLiteral("2")}}, {}},
                    {QStringLiteral("Anna"), {{QStringLiteral("CardBack"), QStringLiteral("5")}}, {}}}});

    StartGame();
    // Started: it holds its lock, has made the player's scoreboard and ended its start-up log; it
    // deals at once.
    const QString scoreboard = kScores + QStringLiteral("/player.psb");
    const QString startupLog = kScores + QStringLiteral("/rivivid.log");
    ASSERT_TRUE(WaitUntil([&] { return Exists(scoreboard) && LockTaken(Path(kLockFile)) && !Exists(startupLog); }, 60000))
        << "the game has started";
    // The other players' files (made now: at the start they would have the game ask who plays).
    Make(playersFiles);

    Main window([this] { ++ends; }, [this](const QString& title, const QString& text) { told << title << text; });
    window.Form_Load();
    window.Command1->click();
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(told, (QStringList{QStringLiteral("Additional Files"), GameRunningText()}));
    for (const QString& file : playersFiles) EXPECT_TRUE(Exists(file)) << file.toStdString();
    EXPECT_TRUE(Exists(kSettings + QStringLiteral("/registry.json")));
    EXPECT_EQ(game->state(), QProcess::Running);

    // The game ends as the desktop ends it: it writes its settings (and its game in progress,
    // when the deal has come so far) as it ends.
    StopGame();
    ASSERT_EQ(game->state(), QProcess::NotRunning);
    EXPECT_EQ(Stored(kProgramKey, QStringLiteral("LastExitOK")), QStringLiteral("-1")) << "its end recorded";
    EXPECT_TRUE(Exists(scoreboard));

    told.clear();
    window.Command1->click();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(FilesInTheHomes(), QStringList()) << "nothing of the game's is left: no settings, no first run recorded";
    EXPECT_FALSE(Exists(kSettings));
}

// The game closes as the desktop closes it (SIGTERM) while "Full Removal" is pressed again and
// again, as the uninstaller's box asks (close the game, then choose again). The close writes for a
// while: the settings, and with AutoRestore the scoreboard and the round in play too. Every press
// while the game has anything left to write is refused and removes nothing; the first that goes
// ahead comes once the game has ended, and nothing of the game's is written back after it.
TEST_F(RunningGameTest, FullRemovalPressedWhileTheGameClosesWaitsForItsLastWrite) {
    const QStringList playersFiles = {kScores + QStringLiteral("/fred.psb"), kWork + QStringLiteral("/Turn Data/fred~g3r2t7.pnt")};
    for (const bool autoRestore : {true, false}) {
        SCOPED_TRACE(autoRestore ? "AutoRestore" : "no AutoRestore");
        std::map<QString, QString> player = QuietPlayer();
        player[QStringLiteral("AutoRestore")] = autoRestore ? QStringLiteral("-1") : QStringLiteral("0");
        WriteSettings({QStringLiteral("Rovavuzi"), kKnownProgram, {{QStringLiteral("Player"), player, {}}}});
        StartGame();
        const QString scoreboard = kScores + QStringLiteral("/player.psb");
        const QString startupLog = kScores + QStringLiteral("/rivivid.log");
        ASSERT_TRUE(WaitUntil([&] { return Exists(scoreboard) && LockTaken(Path(kLockFile)) && !Exists(startupLog); }, 60000))
            << "the game has started";
        Make(playersFiles);

        ends = 0;
        Main window([this] { ++ends; }, [this](const QString& title, const QString& text) { told << title << text; });
        window.Form_Load();
        game->terminate();
        int refused = 0;
        QElapsedTimer clock;
        clock.start();
        while (ends == 0 && clock.elapsed() < 60000) {
            told.clear();
            window.Command1->click();
            if (ends > 0) break;
            ASSERT_EQ(told, (QStringList{QStringLiteral("Additional Files"), GameRunningText()})) << "press " << refused + 1;
            for (const QString& file : playersFiles) ASSERT_TRUE(Exists(file)) << "nothing removed: " << file.toStdString();
            ++refused;
        }
        ASSERT_EQ(ends, 1) << "the removal went ahead once the game had ended (" << refused << " presses refused)";
        EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
        EXPECT_GE(refused, 1) << "the first press came as the close began";
        ASSERT_TRUE(game->waitForFinished(30000)) << "the game has ended";
        EXPECT_EQ(game->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game->exitCode(), 0);
        EXPECT_TRUE(FilesInTheHomes().isEmpty()) << "written back after the removal: "
                                                 << FilesInTheHomes().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(FoldersInTheHomes().isEmpty()) << "made again after the removal: "
                                                   << FoldersInTheHomes().join(QLatin1Char('|')).toStdString();
    }
}

// A game that could not take its lock (its lock file cannot be opened for writing) tells the player
// so and runs all the same, holding nothing: the uninstaller cannot tell that it runs, so it
// removes nothing and says why. Once the lock file is the game's again and the game has ended,
// the removal goes ahead.
TEST_F(RunningGameTest, NothingGoesBesideAGameThatCouldNotTakeItsLock) {
    WriteSettings({QStringLiteral("Rovavuzi"), kKnownProgram, {{QStringLiteral("Player"), QuietPlayer(), {}}}});
    const QStringList playersFiles = {kScores + QStringLiteral("/fred.psb"), kScores + QStringLiteral("/fred.psk"),
                                      kWork + QStringLiteral("/Turn Data/fred~g3r2t7.pnt")};
    const QString lock = Path(kLockFile);
    Make(kLockFile);
    if (!testing::Unwritable(lock, 0444)) {
        testing::Writable(lock, 0600);
        GTEST_SKIP() << "the lock file cannot be made unwritable here";
    }
    const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CLOEXEC);
    const int openError = fd < 0 ? errno : 0;
    if (fd >= 0) ::close(fd);
    ASSERT_NE(openError, 0);

    ClosesInFolder closes(Path(QStringLiteral("run")));
    StartGame();
    // The game opens its runtime folder to try its lock, and is told there that it cannot have it.
    ASSERT_TRUE(closes.WaitForClose(QString(), 60000)) << "the game has tried its lock";
    // Another player's files (made now: at the start they would have the game ask who plays).
    Make(playersFiles);
    Main window([this] { ++ends; }, [this](const QString& title, const QString& text) { told << title << text; });
    window.Form_Load();
    window.Command1->click();
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(told, (QStringList{QStringLiteral("Additional Files"), GameMayRunText(lock, LockDoubt::CannotOpen, openError)}));
    for (const QString& file : playersFiles) EXPECT_TRUE(Exists(file)) << file.toStdString();
    EXPECT_TRUE(Exists(kSettings + QStringLiteral("/registry.json")));
    EXPECT_EQ(game->state(), QProcess::Running);

    testing::Writable(lock, 0600);
    StopGame();
    told.clear();
    window.Command1->click();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
    for (const QString& file : playersFiles) EXPECT_FALSE(Exists(file)) << file.toStdString();
}

// A game started while "Full Removal" still holds the game's lock (its removal done, the lock not yet
// let go), where no copy had run before in this session: the game does not run and makes nothing,
// so the removal stands. (What it tells the player is the game's own test.)
TEST_F(RunningGameTest, AGameStartedDuringTheRemovalDoesNotRun) {
    WriteSettings({QStringLiteral("Rovavuzi"), kKnownProgram, {{QStringLiteral("Player"), QuietPlayer(), {}}}});
    const QStringList playersFiles = {kScores + QStringLiteral("/player.psb"), kScores + QStringLiteral("/player.psk"),
                                      kScores + QStringLiteral("/fdgprefs.reg"), kWork + QStringLiteral("/Turn Data/player~g1r1t2.pnt")};
    Make(playersFiles);
    // The runtime folder as a log-in leaves it: empty, no lock file.
    MakeFolder(QStringLiteral("run"));
    QFile::setPermissions(Path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ClosesInFolder closes(Path(QStringLiteral("run")));
    const QString lockName = QFileInfo(kLockFile).fileName();
    bool gaveUp = false;
    Main window(
        [&] {
            ++ends;
            // The game starts in the last moment of the removal, the uninstaller still at work.
            StartGame();
            // It opens the lock file; a copy that gives up closes it again, one that runs holds it.
            gaveUp = closes.WaitForClose(lockName, 60000);
        },
        [this](const QString& title, const QString& text) { told << title << text; });
    window.Form_Load();
    window.Command1->click();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(gaveUp) << "the game gave up the lock file, holding nothing";
    // Whatever it shows meanwhile, it is ended here as a player would end it: it has nothing to keep.
    game->kill();
    ASSERT_TRUE(game->waitForFinished(30000));
    EXPECT_EQ(FilesInTheHomes(), QStringList()) << "the game wrote nothing back";
    EXPECT_EQ(FoldersInTheHomes(), QStringList()) << "nor made its folders again";
}

// The game played with its scoreboard folder and its work folder links to folders elsewhere (which
// it supports). "Full Removal" follows neither link, removes everything else of the game's, and
// names each link with where it leads, so that the player can remove what the game kept there.
TEST_F(RunningGameTest, FullRemovalNamesTheLinkedScoreboardAndWorkFoldersWithWhereTheyLead) {
    WriteSettings({QStringLiteral("Rovavuzi"), kKnownProgram, {{QStringLiteral("Player"), QuietPlayer(), {}}}});
    MakeFolder(QStringLiteral("elsewhere/scores"));
    MakeFolder(QStringLiteral("elsewhere/work"));
    MakeLink(kScores, QStringLiteral("elsewhere/scores"));
    MakeLink(kWork, QStringLiteral("elsewhere/work"));
    StartGame();
    const QString scoreboard = QStringLiteral("elsewhere/scores/player.psb");
    ASSERT_TRUE(WaitUntil([&] { return Exists(scoreboard) && LockTaken(Path(kLockFile)); }, 60000)) << "the game has started";
    StopGame();
    ASSERT_TRUE(Exists(scoreboard));
    ASSERT_TRUE(Exists(QStringLiteral("elsewhere/work/Turn Data")));

    Main window([this] { ++ends; }, [this](const QString& title, const QString& text) { told << title << text; });
    window.Form_Load();
    window.Command1->click();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(told, (QStringList{QStringLiteral("Additional Files"),
                                 LinksTold({{kScores, QStringLiteral("elsewhere/scores")}, {kWork, QStringLiteral("elsewhere/work")}})}));
    EXPECT_EQ(FilesInTheHomes(), QStringList()) << "the settings went";
    QStringList folders = FoldersInTheHomes();
    folders.sort();
    EXPECT_EQ(folders, (QStringList{kWork, kMakerDocs, kScores}))
        << "the links and the folder holding one stay";
    EXPECT_TRUE(Exists(scoreboard)) << "nothing was followed";
}

// A game killed in the middle of its round leaves its work file and whatever else it had under
// way; "Full Removal" takes them and every folder of the game's with them.
TEST_F(RunningGameTest, AfterAGameThatWasKilledFullRemovalLeavesNoFolderBehind) {
    WriteSettings({QStringLiteral("Rovavuzi"), kKnownProgram, {{QStringLiteral("Player"), QuietPlayer(), {}}}});
    StartGame();
    const QString scoreboard = kScores + QStringLiteral("/player.psb");
    ASSERT_TRUE(WaitUntil([&] { return Exists(scoreboard) && LockTaken(Path(kLockFile)); }, 60000)) << "the game has started";
    game->kill();
    ASSERT_TRUE(game->waitForFinished(30000));
    EXPECT_NE(Stored(kProgramKey, QStringLiteral("LastExitOK")), QStringLiteral("-1")) << "no end of its own recorded";
    ASSERT_FALSE(FilesInTheHomes().isEmpty());

    Main window([this] { ++ends; }, [this](const QString& title, const QString& text) { told << title << text; });
    window.Form_Load();
    window.Command1->click();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(FilesInTheHomes().isEmpty()) << FilesInTheHomes().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(FoldersInTheHomes().isEmpty()) << "the game's folders go once emptied: "
                                               << FoldersInTheHomes().join(QLatin1Char('|')).toStdString();
}

}  // namespace
}  // namespace vandrel
