// The program started over the player's damaged files: each damage is told, nothing of the player's
// is lost, the start goes on and nothing is reported as an error.
#include "app/program_fixture.h"
#include "core/dialog.h"
#include "core/error_report.h"
#include "core/state.h"
#include "display/cards/card_state.h"
#include "model/state.h"
#include "prefs/state.h"
#include "saved/backups.h"
#include "scoring/player_list.h"
#include "support/message_recorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace rvz {
namespace {

const QString kScores = QStringLiteral("documents/Farrowdale Games/Zodazoda & Ruvuduz");
const QString kWork = QStringLiteral("data/Farrowdale Games");
// Anna's scoreboard: one game decided, the second not begun.
const QByteArray kAnnasScoreboard = "48,5,2,9000,1020,870\r\n-1,-1,-1,-1,-1,-1\r\n";

class DamagedFilesTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        registry::WriteText(kProgramKey, QStringLiteral("FirstRun"), QStringLiteral("0"));
        registry::WriteText(kProgramKey, QStringLiteral("V14Checked"), QStringLiteral("-1"));
        registry::WriteText(kProgramKey, QStringLiteral("LastPlayer"), QStringLiteral("Anna"));
        registry::WriteText(kProgramKey + QStringLiteral("\\Anna"), QStringLiteral("ShowTipOfTheDay"), QStringLiteral("0"));
        QDir().mkpath(Root().File(kScores));
        errorsBefore = ReportedErrors().size();
    }

    QString InScores(const QString& name) { return Root().File(kScores + QLatin1Char('/') + name); }
    // The names in the scoreboard folder matching a pattern, whatever they are.
    QStringList ScoreEntries(const QString& pattern) {
        return QDir(Root().File(kScores)).entryList({pattern}, QDir::AllEntries | QDir::System | QDir::Hidden);
    }

    // Anna's second game, its first round in play, written as her saved game; its bytes.
    QByteArray WriteAnnasSavedGame() {
        Core().ScoreboardFolder = Root().File(kScores);
        Core().PlayerName = QStringLiteral("Anna");
        DealRoundJustBegun();
        Game().GameNumber = 2;
        Game().RoundNumber = 1;
        WriteBackup(kSavedGameKind);
        QFile file(InScores(QStringLiteral("anna.psk")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ResetGame();
        ResetCore();
        return bytes;
    }

    // Starts the program, every box answered by its default and noted, other windows by the answers
    // `queue` adds; true once it has started.
    bool Start(const std::function<void()>& queue = {}) {
        testing::RecordMessageBoxes();
        if (queue) queue();
        StartHere();
        return WaitFor([] { return Core().FullyStarted; }, 10000);
    }
    // The saved game is still the player's: in its place or set aside beside the scoreboard.
    void ExpectSavedGameKept(const QByteArray& saved) {
        const QStringList aside = ScoreEntries(QStringLiteral("anna.psk.damaged-*"));
        if (QFile::exists(InScores(QStringLiteral("anna.psk")))) {
            EXPECT_TRUE(aside.isEmpty());
            return;
        }
        ASSERT_EQ(aside.size(), 1) << "the saved game is neither in its place nor set aside";
        QFile file(InScores(aside[0]));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), saved);
    }
    // What the scoreboard folder holds of the player's, as it stands: name, kind, size and time of
    // each entry (the start-up log aside, which each start makes afresh).
    QStringList PlayersFiles() {
        QStringList files;
        for (const QFileInfo& entry :
             QDir(Root().File(kScores)).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
            if (entry.fileName() == QLatin1String("rivivid.log")) continue;
            files << QStringLiteral("%1 %2 %3 %4")
                         .arg(entry.fileName(), entry.isSymLink() ? QStringLiteral("link") : entry.isDir() ? QStringLiteral("folder") : entry.isFile() ? QStringLiteral("file") : QStringLiteral("special"))
                         .arg(entry.isSymLink() || !entry.isFile() ? 0 : entry.size())
                         .arg(entry.lastModified().toMSecsSinceEpoch());
        }
        return files;
    }
    void ExpectNoErrorReported() {
        EXPECT_EQ(ReportedErrors().size(), errorsBefore);
        for (std::size_t i = errorsBefore; i < ReportedErrors().size(); ++i)
            ADD_FAILURE() << ReportedErrors()[i].location.toStdString() << ": " << ReportedErrors()[i].description.toStdString();
    }

    std::size_t errorsBefore = 0;
};

struct DamagedScoreboard {
    const char* name;
    std::function<bool(const QString&)> make;
};

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class DamagedScoreboardAtStart : public DamagedFilesTest, public ::testing::WithParamInterface<DamagedScoreboard> {};

INSTANTIATE_TEST_SUITE_P(
    EveryDamage, DamagedScoreboardAtStart,
    ::testing::Values(
        DamagedScoreboard{"truncated", [](const QString& p) { return WriteBytes(p, kAnnasScoreboard.left(30)); }},
        DamagedScoreboard{"garbage", [](const QString& p) { return WriteBytes(p, QByteArray("\x01\xff garbage \x7f,,\r\n", 16)); }},
        DamagedScoreboard{"fifty_megabytes", [](const QString& p) { return WriteBytes(p, QByteArray(50 * 1024 * 1024, 'x')); }},
        DamagedScoreboard{"empty", [](const QString& p) { return WriteBytes(p, {}); }},
        DamagedScoreboard{"link_to_passwd", [](const QString& p) { return QFile::link(QStringLiteral("/etc/passwd"), p); }},
        DamagedScoreboard{"link_to_dev_zero", [](const QString& p) { return QFile::link(QStringLiteral("/dev/zero"), p); }},
        DamagedScoreboard{"folder", [](const QString& p) { return QDir().mkpath(p + QStringLiteral("/inside")); }},
        DamagedScoreboard{"pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }}),
    [](const ::testing::TestParamInfo<DamagedScoreboard>& p) { return std::string(p.param.name); });

// Whatever damaged Anna's scoreboard, the start tells her, keeps her saved game and goes on.
TEST_P(DamagedScoreboardAtStart, TheSavedGameIsKeptAndTheDamageTold) {
    const QByteArray saved = WriteAnnasSavedGame();
    ASSERT_TRUE(GetParam().make(InScores(QStringLiteral("anna.psb"))));
    ASSERT_TRUE(Start());
    EXPECT_EQ(Core().PlayerName, QStringLiteral("Anna"));
    EXPECT_FALSE(testing::ShownTitles().isEmpty()) << "the damage is told";
    ExpectSavedGameKept(saved);
    ExpectNoErrorReported();
    EXPECT_TRUE(QFileInfo(InScores(QStringLiteral("anna.psb"))).isFile()) << "Anna has a scoreboard again";
}

// A scoreboard that stands damaged where no scoreboard is listed, and so no player could be chosen
// (a pipe, say), is read and told even without AutoResume: the default player's, or the last
// player's. It is never replaced unseen.
TEST_F(DamagedFilesTest, ADamagedScoreboardNobodyElseCouldBeChosenIsTold) {
    for (const QString& player : {QStringLiteral("Player"), QStringLiteral("Anna")}) {
        SCOPED_TRACE(player.toStdString());
        TearDown();
        SetUp();
        registry::WriteText(kProgramKey, QStringLiteral("AutoResume"), QStringLiteral("0"));
        registry::WriteText(kProgramKey, QStringLiteral("LastPlayer"), player);
        const QString scoreboard = InScores(player.toLower() + QStringLiteral(".psb"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(scoreboard).constData(), 0600), 0);
        ASSERT_TRUE(Start());
        EXPECT_EQ(testing::ShownTitles(), QStringList{QStringLiteral("Corrupt Scoreboard File for ") + player});
        EXPECT_EQ(Core().PlayerName, player);
        EXPECT_EQ(ScoreEntries(player.toLower() + QStringLiteral(".psb.damaged-*")).size(), 1) << "the pipe is kept aside";
        EXPECT_TRUE(QFileInfo(scoreboard).isFile());
        ExpectNoErrorReported();
    }
}

// A pipe in the start-up log's place holds no start up (opening it to write would wait for a
// reader): the log is lost, the pipe left alone.
TEST_F(DamagedFilesTest, APipeInTheStartupLogsPlaceHoldsNoStartUp) {
    ASSERT_TRUE(WriteBytes(InScores(QStringLiteral("anna.psb")), kAnnasScoreboard));
    const QString log = InScores(QStringLiteral("rivivid.log"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(testing::ShownTitles().isEmpty());
    EXPECT_TRUE(QFileInfo(log).exists() && !QFileInfo(log).isFile());
    ExpectNoErrorReported();
}

// A box of the start waits for the person's answer: one that leaves the screen unanswered (hidden by
// the window system, say) comes back, and the answer given then is the one taken.
TEST_F(DamagedFilesTest, AStartBoxThatLeavesTheScreenUnansweredComesBack) {
    ASSERT_TRUE(WriteBytes(InScores(QStringLiteral("anna.psb")), "not a scoreboard\r\n"));
    int shows = 0;
    SetModalAnswerer([&shows](Form& form) {
        if (++shows == 1) {
            form.hide();
            return;
        }
        auto* box = dynamic_cast<Dialog*>(&form);
        ASSERT_NE(box, nullptr);
        box->Command1[1].Click();  // "No"
    });
    StartHere();
    ASSERT_TRUE(WaitFor([this] { return !ended.empty(); }, 10000)) << "the box's own answer, not its default";
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(Root().Read(kScores + QStringLiteral("/anna.psb")), "not a scoreboard\r\n");
    EXPECT_TRUE(ScoreEntries(QStringLiteral("*.damaged-*")).isEmpty());
}

// Whatever stands in the saved game's place that is no ordinary file is a damaged saved game: told
// and set aside like one, and the start goes on.
struct SpecialSavedGame {
    const char* name;
    std::function<bool(const QString&)> make;
};

class SpecialSavedGameAtStart : public DamagedFilesTest, public ::testing::WithParamInterface<SpecialSavedGame> {};

INSTANTIATE_TEST_SUITE_P(
    EveryKind, SpecialSavedGameAtStart,
    ::testing::Values(
        SpecialSavedGame{"folder", [](const QString& p) { return QDir().mkpath(p + QStringLiteral("/inside")); }},
        SpecialSavedGame{"pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
        SpecialSavedGame{"link_to_dev_zero", [](const QString& p) { return QFile::link(QStringLiteral("/dev/zero"), p); }},
        SpecialSavedGame{"link_to_nothing", [](const QString& p) { return QFile::link(p + QStringLiteral(".gone"), p); }}),
    [](const ::testing::TestParamInfo<SpecialSavedGame>& p) { return std::string(p.param.name); });

TEST_P(SpecialSavedGameAtStart, IsToldAndSetAside) {
    ASSERT_TRUE(WriteBytes(InScores(QStringLiteral("anna.psb")), kAnnasScoreboard));
    const QString saved = InScores(QStringLiteral("anna.psk"));
    ASSERT_TRUE(GetParam().make(saved));
    ASSERT_TRUE(Start());
    EXPECT_EQ(testing::ShownTitles(), QStringList{QStringLiteral("Zodazoda & Ruvuduz Backup File Is Corrupt")});
    EXPECT_FALSE(QFileInfo(saved).exists() || QFileInfo(saved).isSymLink()) << "nothing left in its place";
    EXPECT_EQ(ScoreEntries(QStringLiteral("anna.psk.damaged-*")).size(), 1);
    EXPECT_TRUE(Game().NoRoundInPlay);
    ExpectNoErrorReported();
}

// "No" at the damaged scoreboard's question ends the program with nothing written, with a saved
// game or without: the player's files stay as they are, and so do the player's preferences and
// their backup, which the start has not read yet.
TEST_P(DamagedScoreboardAtStart, NoAtItsQuestionEndsTheProgramWithNothingWritten) {
    if (std::string(GetParam().name) == "empty") GTEST_SKIP() << "an empty scoreboard only starts afresh";
    for (const bool withSavedGame : {true, false}) {
        SCOPED_TRACE(withSavedGame ? "with a saved game" : "without a saved game");
        TearDown();
        SetUp();
        ended.clear();
        if (withSavedGame) WriteAnnasSavedGame();
        ASSERT_TRUE(GetParam().make(InScores(QStringLiteral("anna.psb"))));
        const QStringList before = PlayersFiles();
        const QString anna = kProgramKey + QStringLiteral("\\Anna");
        const QStringList annasValues = registry::ValueNames(anna);
        testing::RecordMessageBoxes();
        testing::QueuedMessageAnswers() = {2};
        StartHere();
        ASSERT_TRUE(WaitFor([this] { return !ended.empty(); }, 20000));
        EXPECT_EQ(ended, std::vector<int>{0});
        EXPECT_EQ(testing::ShownTitles(), QStringList{QStringLiteral("Corrupt Scoreboard File for Anna")});
        EXPECT_EQ(PlayersFiles(), before);
        EXPECT_EQ(registry::ValueNames(anna), annasValues);
        EXPECT_FALSE(registry::KeyExists(anna + QStringLiteral("-PreSafe"))) << "no backup of preferences never read";
        EXPECT_FALSE(Core().FullyStarted);
        ExpectNoErrorReported();
    }
}

// A saved game that does not read is set aside, told, and never shown as a player.
TEST_F(DamagedFilesTest, ADamagedSavedGameIsSetAsideAndTold) {
    ASSERT_TRUE(WriteBytes(InScores(QStringLiteral("anna.psb")), kAnnasScoreboard));
    ASSERT_TRUE(WriteBytes(InScores(QStringLiteral("anna.psk")), "5\r\n2\r\n10\r\n1\r\nnot a number\r\n"));
    ASSERT_TRUE(Start());
    EXPECT_EQ(testing::ShownTitles(), QStringList{QStringLiteral("Zodazoda & Ruvuduz Backup File Is Corrupt")});
    ExpectSavedGameKept("5\r\n2\r\n10\r\n1\r\nnot a number\r\n");
    EXPECT_FALSE(QFile::exists(InScores(QStringLiteral("anna.psk"))));
    EXPECT_EQ(ListedPlayers(), QStringList{QStringLiteral("Anna")});
    ExpectNoErrorReported();
}

// A folder where the work file of finished games goes: a plain notice, and the game starts.
TEST_F(DamagedFilesTest, AFolderInThePlaceOfTheWorkFileIsToldPlainly) {
    ASSERT_TRUE(WriteBytes(InScores(QStringLiteral("anna.psb")), kAnnasScoreboard));
    ASSERT_TRUE(QDir().mkpath(Root().File(kWork + QStringLiteral("/rovavuzi.tmp/inside"))));
    ASSERT_TRUE(Start());
    EXPECT_EQ(testing::ShownTitles(), QStringList{QStringLiteral("Zodazoda & Ruvuduz")});
    EXPECT_EQ(Scores().PlayerGamesWon + Scores().OpponentGamesWon, 1);
    EXPECT_EQ(Root().Read(kWork + QStringLiteral("/rovavuzi.tmp")), "48,5,2,9000,1020,870\r\n");
    ExpectNoErrorReported();
}

// Anna's own card design with a line the program cannot read: one plain box naming the file and
// the line, and the game starts on the standard design.
TEST_F(DamagedFilesTest, AnUnreadableOwnDesignStartsTheGameOnTheStandardOne) {
    ASSERT_TRUE(WriteBytes(InScores(QStringLiteral("anna.psb")), kAnnasScoreboard));
    for (int sizeClass = 1; sizeClass <= 4; ++sizeClass) {
        const QString name = QStringLiteral("Standard%1.txt").arg(sizeClass);
        QByteArray layout = Root().Read(QStringLiteral("program/cards/layouts/") + name);
        ASSERT_TRUE(layout.contains("CardOverlay = 1, 4"));
        layout.replace("CardOverlay = 1, 4", "CardOverlay = 1, = 14");
        Root().Write(kScores + QStringLiteral("/CustomCards/Layouts/Mine%1.txt").arg(sizeClass), layout);
    }
    registry::WriteText(kProgramKey + QStringLiteral("\\Anna"), QStringLiteral("CardDeckDesign"), QStringLiteral("Mine *"));
    QStringList plainBoxes;
    const bool started = Start([&plainBoxes] {
        for (int i = 0; i < 3; ++i)
            testing::QueuedWindowAnswers().push_back([&plainBoxes](Form& form) {
                plainBoxes << form.Caption();
                form.Unload(CloseReason::User);
            });
    });
    testing::QueuedWindowAnswers().clear();
    ASSERT_TRUE(started);
    ASSERT_EQ(plainBoxes, QStringList{QStringLiteral("Cannot Use Card Design")});
    EXPECT_EQ(Prefs().CardDeckDesign, QStringLiteral("Standard"));
    EXPECT_TRUE(CardDisplay().CurrentLayoutFile.endsWith(QStringLiteral("Standard2.txt"), Qt::CaseInsensitive))
        << CardDisplay().CurrentLayoutFile.toStdString();
    EXPECT_TRUE(testing::ShownTitles().isEmpty());
    ExpectNoErrorReported();
}

}  // namespace
}  // namespace rvz
