// The program started over the player's damaged files: each damage is told, nothing of the player's
// is lost, the start goes on and nothing is reported as an error.
#include "app/program_fixture.h"
#include "audio/speech_files.h"
#include "core/diagnostics.h"
#include "core/dialog.h"
#include "core/error_report.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/programs.h"
#include "core/system_box.h"
#include "core/state.h"
#include "display/cards/card_state.h"
#include "model/state.h"
#include "online/addresses.h"
#include "prefs/export.h"
#include "prefs/state.h"
#include "game/end_round_window.h"
#include "game/end_session.h"
#include "game/hint_action.h"
#include "platform/file_bytes.h"
#include "rules/hint.h"
#include "saved/backups.h"
#include "scoring/player_list.h"
#include "scoring/scoreboard_file.h"
#include "support/message_recorder.h"
#include "support/page_server.h"
#include "support/qstring_print.h"
#include "support/special_entries.h"
#include "ui/menu_player.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <ostream>

namespace rvz {
namespace {

const QString kWork = QStringLiteral("data/Farrowdale Games");

class DamagedFilesTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        SeedAnnaKnown();
        errorsBefore = ReportedErrors().size();
    }

    // The names in the scoreboard folder matching a pattern, whatever they are.
    QStringList ScoreEntries(const QString& pattern) {
        return QDir(Root().File(kScoresFolder)).entryList({pattern}, QDir::AllEntries | QDir::System | QDir::Hidden);
    }

    // Anna's second game, its first round in play, written as her saved game; its bytes.
    QByteArray WriteAnnasSavedGame() {
        Core().ScoreboardFolder = Root().File(kScoresFolder);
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
        return WaitFor([] { return Core().FullyStarted; }, testing::kPatienceMs);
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
             QDir(Root().File(kScoresFolder)).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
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
    ASSERT_TRUE(WaitFor([this] { return !ended.empty(); }, testing::kPatienceMs)) << "the box's own answer, not its default";
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(Root().Read(kScoresFolder + QStringLiteral("/anna.psb")), "not a scoreboard\r\n");
    EXPECT_TRUE(ScoreEntries(QStringLiteral("*.damaged-*")).isEmpty());
}

// Whatever stands in the saved game's place that is no ordinary file is a damaged saved game: told
// and set aside like one, and the start goes on.
struct SpecialSavedGame {
    const char* name;
    std::function<bool(const QString&)> make;
};
// The cases print as their names.
void PrintTo(const SpecialSavedGame& special, std::ostream* os) { *os << special.name; }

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
        ASSERT_TRUE(WaitFor([this] { return !ended.empty(); }, testing::kPatienceMs));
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

// A round dealt under other rules than the player's preferences now give is never resumed under
// them (its counts would never add up): the preferences' basis changed and the program then
// killed before the game's end, or a saved game of another basis put in place. It is set aside,
// told, and the next deal waits for the start button.
TEST_F(DamagedFilesTest, ASavedGameOfOtherRulesIsSetAsideAndTold) {
    const struct {
        const char* name;
        bool savedRorizid;  // the saved round dealt 8 each from 64 cards, else 12 each from 48
    } cases[] = {{"a rovavuzi round, the basis now Rorizid", false}, {"a Rorizid round put in place", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(WriteBytes(InScores(QStringLiteral("anna.psb")), kAnnasScoreboard));
        QByteArray saved;
        if (c.savedRorizid) {
            Core().ScoreboardFolder = Root().File(kScoresFolder);
            Core().PlayerName = QStringLiteral("Anna");
            GameState& g = Game();
            g.DeckSize = 64;
            for (int i = 1; i <= 64; ++i) g.Deck[i] = 10 * i;
            for (int slot = 1; slot <= 8; ++slot) {
                g.PlayerCards[slot] = g.Deck[slot];
                g.OpponentCards[slot] = g.Deck[8 + slot];
            }
            g.PlayerCardCount = g.OpponentCardCount = 8;
            g.StockPointer = 17;
            g.TurnUpCard = g.Deck[64];
            g.TrumpSuit = SuitOf(g.TurnUpCard);
            for (int i = 1; i <= MeldGroupTable::UBound; ++i) g.PlayerMeldStart[i] = g.OpponentMeldStart[i] = kNoGroup;
            g.NoRoundInPlay = false;
            g.TurnCounter = 1;
            g.PlayPhase = 1;
            g.PlayStatus = kStatusPlayerPlays;
            g.GameNumber = 2;
            g.RoundNumber = 1;
            WriteBackup(kSavedGameKind);
            saved = Root().Read(kScoresFolder + QStringLiteral("/anna.psk"));
            ResetGame();
            ResetCore();
        } else {
            saved = WriteAnnasSavedGame();
            const QString anna = kProgramKey + QStringLiteral("\\Anna");
            registry::WriteText(anna, QStringLiteral("Stock64"), QStringLiteral("-1"));
            registry::WriteText(anna, QStringLiteral("Deal8"), QStringLiteral("-1"));
        }
        ASSERT_FALSE(saved.isEmpty());
        ASSERT_TRUE(Start());
        EXPECT_EQ(testing::ShownTitles(), QStringList{QStringLiteral("Zodazoda & Ruvuduz Backup And Rules Mismatch")});
        ExpectSavedGameKept(saved);
        EXPECT_FALSE(QFile::exists(InScores(QStringLiteral("anna.psk"))));
        EXPECT_TRUE(Game().NoRoundInPlay) << "no round resumed";
        EXPECT_EQ(Game().GameNumber, 2) << "the scoreboard's game goes on";
        ExpectNoErrorReported();
    }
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
        Root().Write(kScoresFolder + QStringLiteral("/CustomCards/Layouts/Mine%1.txt").arg(sizeClass), layout);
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

// Anna's own design, a copy of the standard one but for one line, chosen for the faces and the
// backs: a number no card can be drawn from, or a design bitmap that cannot be found. The start
// tells it in one plain box and goes on with the standard design, in safe mode too; nothing is
// reported as an error, and her saved game stays.
struct UnusableDesign {
    const char* name;
    const char* line;  // in place of the standard design's line of the same key
    const char* told = "Cannot Use Card Design";
    bool safeMode = false;
};

void PrintTo(const UnusableDesign& design, std::ostream* os) { *os << design.line << (design.safeMode ? " in safe mode" : ""); }

class UnusableDesignAtStart : public DamagedFilesTest, public ::testing::WithParamInterface<UnusableDesign> {};

INSTANTIATE_TEST_SUITE_P(
    EveryKey, UnusableDesignAtStart,
    ::testing::Values(UnusableDesign{"pip_y_lowest", "PipSuitY = -32768"}, UnusableDesign{"pip_y_highest", "PipSuitY = 32767"},
                      UnusableDesign{"pip_x_lowest", "PipSuitX = -32768"}, UnusableDesign{"court_x_lowest", "PicSuitX = -32768"},
                      UnusableDesign{"court_y_lowest", "PicSuitY = -32768"}, UnusableDesign{"corner_width_lowest", "CornerWidth = -32768"},
                      UnusableDesign{"corner_height_lowest", "CornerHeight = -32768"},
                      UnusableDesign{"corner_suit_y_highest", "CardIndSuitY = 32767"},
                      UnusableDesign{"corner_rank_y_highest", "CardIndNumY = 32767"},
                      UnusableDesign{"pip_y_lowest_safe_mode", "PipSuitY = -32768", "Cannot Use Card Design", true},
                      UnusableDesign{"missing_bitmap", "ImageFile = Missing.bmp", "Cannot Find Image File"},
                      UnusableDesign{"no_bitmap_named", "ImageFile =", "Cannot Find Image File"},
                      UnusableDesign{"bitmap_folder_missing", "ImageSource = Nowhere", "Cannot Find Image File"}),
    [](const ::testing::TestParamInfo<UnusableDesign>& p) { return std::string(p.param.name); });

TEST_P(UnusableDesignAtStart, TheGameStartsOnTheStandardDesign) {
    const UnusableDesign& design = GetParam();
    ASSERT_TRUE(WriteBytes(InScores(QStringLiteral("anna.psb")), kAnnasScoreboard));
    const QByteArray saved = WriteAnnasSavedGame();
    const QByteArray line(design.line);
    const QByteArray key = line.left(line.indexOf('=') + 1);
    for (int sizeClass = 1; sizeClass <= 4; ++sizeClass) {
        QList<QByteArray> lines = Root().Read(QStringLiteral("program/cards/layouts/Standard%1.txt").arg(sizeClass)).split('\n');
        int replaced = 0;
        for (QByteArray& l : lines)
            if (l.startsWith(key)) {
                l = line + "\r";
                ++replaced;
            }
        ASSERT_EQ(replaced, 1) << key.constData();
        Root().Write(kScoresFolder + QStringLiteral("/CustomCards/Layouts/Mine%1.txt").arg(sizeClass), lines.join('\n'));
    }
    const QString anna = kProgramKey + QStringLiteral("\\Anna");
    registry::WriteText(anna, QStringLiteral("CardDeckDesign"), QStringLiteral("Mine *"));
    registry::WriteText(anna, QStringLiteral("CardBackDesign"), QStringLiteral("Mine *"));
    registry::WriteText(anna, QStringLiteral("AutoRestore"), QStringLiteral("-1"));
    if (design.safeMode) registry::WriteText(kProgramKey, QStringLiteral("LastExitOK"), QStringLiteral("0"));
    QStringList plainBoxes;
    const bool started = Start([&] {
        // Asked how to start after an abnormal end: "Safe"; then the safe mode's notice.
        if (design.safeMode) testing::QueuedMessageAnswers() = {2, 1};
        for (int i = 0; i < 3; ++i)
            testing::QueuedWindowAnswers().push_back([&plainBoxes](Form& form) {
                plainBoxes << form.Caption();
                form.Unload(CloseReason::User);
            });
    });
    testing::QueuedWindowAnswers().clear();
    ASSERT_TRUE(started);
    EXPECT_EQ(Prefs().SafeModeActive, design.safeMode);
    ASSERT_EQ(plainBoxes, QStringList{QLatin1String(design.told)});
    EXPECT_EQ(Prefs().CardDeckDesign, QStringLiteral("Standard"));
    EXPECT_EQ(Prefs().CardBackDesign, QStringLiteral("Standard"));
    EXPECT_TRUE(CardDisplay().CurrentLayoutFile.endsWith(QStringLiteral("Standard2.txt"), Qt::CaseInsensitive))
        << CardDisplay().CurrentLayoutFile.toStdString();
    if (design.safeMode)
        EXPECT_EQ(testing::ShownTitles().size(), 2);
    else
        EXPECT_TRUE(testing::ShownTitles().isEmpty()) << testing::ShownTitles().join(QLatin1Char('|')).toStdString();
    ExpectNoErrorReported();
    ExpectSavedGameKept(saved);
}

// Every file the game writes or reads in its folders, with something other than an ordinary file
// of its own standing in its place: a link to a decoy outside the game's folders, a pipe, a folder,
// a link to /dev/zero. The decoy is never written, nothing waits on the pipe, and the damage is
// told once: by the file's own box where it has one, else by the box that says where what stood
// there was kept. (The start-up log alone is left as it stands and never told: it only serves a
// start that fails.)
struct GameFile {
    const char* name;
    // The file's place, once the start has fixed the folders.
    std::function<QString(const testing::TempRoot&)> place;
    // Made before the start (the start reads or writes it), or after it, and then used by `use`
    // in the program's window.
    bool atStart;
    std::function<void(const testing::TempRoot&, MainWindowForm&)> use;
    // The titles (and captions of other windows) shown, in order.
    QStringList told;
    // The tag of the name what stood there is kept under; nullptr when it is left in place.
    const char* keptAs;
    // When the file is read only where it leads to an ordinary file (the layout of a size, which the
    // start passes over when it is no file, the design taking another size): the one damage that is
    // read and told; nothing is told of the others, which are never opened.
    const char* toldOnlyFor = nullptr;
};

// Something stands at the path that is no ordinary file (a link as itself).
bool NoOrdinaryFile(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode);
}

QString ScoresFile(const testing::TempRoot& root, const char* name) {
    return root.File(kScoresFolder + QLatin1Char('/') + QLatin1String(name));
}
QString WorkFile(const testing::TempRoot& root, const char* name) { return root.File(kWork + QLatin1Char('/') + QLatin1String(name)); }
void Nothing(const testing::TempRoot&, MainWindowForm&) {}
// The diagnostic file of the error report, or the dump of a forced end, written at its path.
void WriteDiagnosticsTo(const QString& path) {
    Core().DiagFilePath = path;
    ClickmenuDiag(true);
}

const QString kTitle = QStringLiteral("Zodazoda & Ruvuduz");
const char* const kDamagedTag = ".damaged-";

const GameFile kGameFiles[] = {
    {"scoreboard", [](const auto& r) { return ScoresFile(r, "anna.psb"); }, true, Nothing,
     {QStringLiteral("Corrupt Scoreboard File for Anna")}, kDamagedTag},
    {"saved_game", [](const auto& r) { return ScoresFile(r, "anna.psk"); }, true, Nothing,
     {kTitle + QStringLiteral(" Backup File Is Corrupt")}, kDamagedTag},
    {"work_file", [](const auto& r) { return WorkFile(r, "rovavuzi.tmp"); }, true, Nothing, {kTitle}, kDamagedTag},
    // Replaced while the game runs (its reading at the start is the settings store's own test).
    {"settings_file", [](const auto& r) { return r.File(QStringLiteral("config/Farrowdale Games/registry.json")); }, false,
     [](const auto&, auto&) { registry::WriteText(kProgramKey, QStringLiteral("Touched"), QStringLiteral("1")); },
     {kTitle + QStringLiteral(" - Settings")}, ".unreadable-"},
    {"startup_log", [](const auto& r) { return ScoresFile(r, "rivivid.log"); }, true, Nothing, {}, nullptr},
    {"own_card_layout", [](const auto& r) { return ScoresFile(r, "CustomCards/Layouts/Mine2.txt"); }, true, Nothing,
     {QStringLiteral("Cannot Use Card Design")}, nullptr, "link_to_decoy"},
    {"turn_file", [](const auto&) { return TurnFileName(CurrentTurnNumber()); }, false,
     [](const auto&, auto&) { WriteBackup(kTurnFile); }, {kTitle}, kDamagedTag},
    // Only read, by Admin > Create Diagnostic File: passed over with a line in the file, left as it stands.
    {"turn_file_in_diagnostic_file", [](const auto&) { return TurnFileName(CurrentTurnNumber()); }, false,
     [](const auto&, MainWindowForm& window) {
         testing::QueuedWindowAnswers().push_back([](Form& form) { static_cast<SystemBoxForm&>(form).cmdFirst.Click(); });  // "Yes"
         window.menus.menudiag.Click();
     },
     {QStringLiteral("Create Diagnostic File"), QStringLiteral("Email Diagnostic File To Farrowdale Games")}, nullptr},
    {"autoplay_saved_game", [](const auto& r) { return WorkFile(r, "anna.psktmp"); }, false,
     [](const auto&, auto&) { WriteBackup(kAutoStepCopy); }, {kTitle}, kDamagedTag},
    {"online_saved_game", [](const auto& r) { return WorkFile(r, "anna.pskoff"); }, false,
     [](const auto&, auto&) { WriteBackup(kOfflineCopy); }, {kTitle}, kDamagedTag},
    {"autoplay_scoreboard", [](const auto& r) { return WorkFile(r, "anna.psbtmp"); }, false,
     [](const auto&, auto&) { SaveScoreboard(kAutoModeScoreboard); }, {kTitle}, kDamagedTag},
    {"online_scoreboard", [](const auto& r) { return WorkFile(r, "anna.psboff"); }, false,
     [](const auto&, auto&) { SaveScoreboard(kPutAsideScoreboard); }, {kTitle}, kDamagedTag},
    {"diagnostic_file", [](const auto& r) { return ScoresFile(r, "fdgdiag.txt"); }, false,
     [](const auto& r, auto&) { WriteDiagnosticsTo(ScoresFile(r, "fdgdiag.txt")); }, {kTitle}, kDamagedTag},
    {"dump_file", [](const auto& r) { return ScoresFile(r, "fdgdump.txt"); }, false,
     [](const auto& r, auto&) { WriteDiagnosticsTo(ScoresFile(r, "fdgdump.txt")); }, {kTitle}, kDamagedTag},
    {"settings_export", [](const auto& r) { return ScoresFile(r, "pindiag.tmp"); }, false,
     [](const auto& r, auto&) { WriteDiagnosticsTo(ScoresFile(r, "fdgdiag.txt")); }, {kTitle}, kDamagedTag},
    {"preferences_backup", [](const auto& r) { return ScoresFile(r, "fdgprefs.reg"); }, false, [](const auto&, auto&) { ExportReg(4); },
     {kTitle, QStringLiteral("Preference Backup")}, kDamagedTag},
    {"downloaded_page", [](const auto& r) { return WorkFile(r, "ip.txt"); }, false,
     [](const auto& r, auto&) {
         testing::PageServer page(QByteArray("203.0.113.5"));
         EXPECT_TRUE(DownloadFile(page.Page(), WorkFile(r, "ip.txt")));
     },
     {kTitle}, kDamagedTag},
    {"personal_speech_file", [](const auto& r) { return ScoresFile(r, "Anna_pingram.xml"); }, false, [](const auto&, auto&) { SpeechGramEdit(); },
     {kTitle}, kDamagedTag},
    {"saved_game_at_exit", [](const auto& r) { return ScoresFile(r, "anna.psk"); }, false,
     [](const auto&, MainWindowForm& window) { EXPECT_FALSE(window.Unload(CloseReason::User)); }, {kTitle}, kDamagedTag},
};

// What stands in the file's place; `decoy` is an ordinary file outside the game's folders.
struct PlaceDamage {
    const char* name;
    std::function<bool(const QString& path, const QString& decoy)> make;
};

const PlaceDamage kPlaceDamages[] = {
    {"link_to_decoy", [](const QString& p, const QString& decoy) { return QFile::link(decoy, p); }},
    {"pipe", [](const QString& p, const QString&) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
    {"folder", [](const QString& p, const QString&) { return QDir().mkpath(p + QStringLiteral("/inside")); }},
    {"link_to_dev_zero", [](const QString& p, const QString&) { return QFile::link(QStringLiteral("/dev/zero"), p); }},
};

// The cases print as their names.
void PrintTo(const GameFile& file, std::ostream* os) { *os << file.name; }
void PrintTo(const PlaceDamage& damage, std::ostream* os) { *os << damage.name; }

class DamagedGameFile : public DamagedFilesTest, public ::testing::WithParamInterface<std::tuple<GameFile, PlaceDamage>> {};

INSTANTIATE_TEST_SUITE_P(EveryFile, DamagedGameFile, ::testing::Combine(::testing::ValuesIn(kGameFiles), ::testing::ValuesIn(kPlaceDamages)),
                         [](const ::testing::TestParamInfo<std::tuple<GameFile, PlaceDamage>>& p) {
                             return std::string(std::get<0>(p.param).name) + "_" + std::get<1>(p.param).name;
                         });

TEST_P(DamagedGameFile, TheDecoyIsUnchangedNothingWaitsAndTheDamageIsToldOnce) {
    const auto& [file, damage] = GetParam();
    // A wait on the pipe would hold this test for good: it ends the test program instead (long
    // after the test's own waits would have given up).
    struct HangGuard {
        HangGuard() { ::alarm(2 * testing::kPatienceMs / 1000); }
        ~HangGuard() { ::alarm(0); }
    } guard;
    const QByteArray decoy = "the decoy's own bytes\r\n";
    Root().Write(QStringLiteral("outside/decoy"), decoy);
    if (std::string(file.name) != "scoreboard") {
        ASSERT_TRUE(WriteBytes(InScores(QStringLiteral("anna.psb")), kAnnasScoreboard));
    }
    for (int sizeClass = 1; sizeClass <= 4; ++sizeClass) {
        const QString name = QStringLiteral("Standard%1.txt").arg(sizeClass);
        Root().Write(kScoresFolder + QStringLiteral("/CustomCards/Layouts/Mine%1.txt").arg(sizeClass),
                     Root().Read(QStringLiteral("program/cards/layouts/") + name));
    }
    if (std::string(file.name) == "own_card_layout")
        registry::WriteText(kProgramKey + QStringLiteral("\\Anna"), QStringLiteral("CardDeckDesign"), QStringLiteral("Mine *"));
    if (std::string(file.name) == "saved_game_at_exit") {
        WriteAnnasSavedGame();
        registry::WriteText(kProgramKey + QStringLiteral("\\Anna"), QStringLiteral("AutoRestore"), QStringLiteral("-1"));
    }
    QStringList windows;
    SetDesktopLauncher({.associatedProgram = {}, .open = [](const QString&) { return true; }});

    QString place;
    if (file.atStart) {
        place = file.place(Root());
        QDir().mkpath(QFileInfo(place).absolutePath());
        QFile::remove(place);
        ASSERT_TRUE(damage.make(place, Root().File(QStringLiteral("outside/decoy"))));
    }
    ASSERT_TRUE(Start([&windows] { testing::WindowWatcher() = [&windows](Form& form) { windows << form.Caption(); }; }));
    if (!file.atStart) {
        ASSERT_TRUE(Core().FullyStarted);
        testing::ShownMessages().clear();
        place = file.place(Root());
        QDir().mkpath(QFileInfo(place).absolutePath());
        QFile::remove(place);
        ASSERT_TRUE(damage.make(place, Root().File(QStringLiteral("outside/decoy"))));
        file.use(Root(), *window);
    }
    // A box put off until another had closed has come up; where none is to come, a while is given
    // to one that should not.
    const bool told = !file.toldOnlyFor || std::string(file.toldOnlyFor) == damage.name;
    WaitFor([&] { return testing::ShownTitles().size() + windows.size() >= static_cast<qsizetype>(file.told.size()); },
            told ? testing::kPatienceMs : 3000);
    testing::WindowWatcher() = nullptr;
    SetDesktopLauncher({});

    EXPECT_EQ(Root().Read(QStringLiteral("outside/decoy")), decoy) << "the decoy is never written";
    EXPECT_EQ(QDir(Root().File(QStringLiteral("outside"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("decoy")});
    EXPECT_EQ(testing::ShownTitles() + windows, told ? file.told : QStringList()) << "told once, where the player looks";
    const QFileInfo at(place);
    const QStringList kept = at.dir().entryList({at.fileName() + QStringLiteral(".*-*")}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    if (file.keptAs) {
        ASSERT_EQ(kept.size(), 1) << kept.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(kept[0].startsWith(at.fileName() + QLatin1String(file.keptAs))) << kept[0].toStdString();
        EXPECT_TRUE(NoOrdinaryFile(at.dir().filePath(kept[0]))) << "what stood there, kept whole";
        EXPECT_FALSE(NoOrdinaryFile(place)) << "a file of the game's own, or none, in its place";
    } else {
        EXPECT_TRUE(kept.isEmpty());
    }
    ExpectNoErrorReported();
}

// Something that is no folder in the turn folder's place, with a round in play: the start keeps it
// aside whole, tells it once and makes a folder of its own; the round resumes and is played out,
// each turn kept in that folder. Nothing leads through it (the folder a link leads to keeps its
// files) and nothing is reported as an error.
class SpecialTurnFolderAtStart : public DamagedFilesTest, public ::testing::WithParamInterface<SpecialSavedGame> {};

INSTANTIATE_TEST_SUITE_P(
    EveryKind, SpecialTurnFolderAtStart,
    ::testing::Values(
        SpecialSavedGame{"file", [](const QString& p) { return WriteBytes(p, "x"); }},
        SpecialSavedGame{"pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
        SpecialSavedGame{"link_to_dev_zero", [](const QString& p) { return QFile::link(QStringLiteral("/dev/zero"), p); }},
        SpecialSavedGame{"link_to_nothing", [](const QString& p) { return QFile::link(p + QStringLiteral(".gone"), p); }},
        SpecialSavedGame{"link_to_a_folder", [](const QString& p) { return QFile::link(QDir::cleanPath(p + QStringLiteral("/../../../outside")), p); }}),
    [](const ::testing::TestParamInfo<SpecialSavedGame>& p) { return std::string(p.param.name); });

TEST_P(SpecialTurnFolderAtStart, IsKeptAsideAndTheRoundIsPlayedOutInAFolderOfItsOwn) {
    // A wait on the pipe would hold this test for good: it ends the test program instead.
    struct HangGuard {
        HangGuard() { ::alarm(4 * testing::kPatienceMs / 1000); }
        ~HangGuard() { ::alarm(0); }
    } guard;
    ASSERT_TRUE(WriteBytes(InScores(QStringLiteral("anna.psb")), kAnnasScoreboard));
    WriteAnnasSavedGame();
    registry::WriteText(kProgramKey + QStringLiteral("\\Anna"), QStringLiteral("AutoRestore"), QStringLiteral("-1"));
    Root().Write(QStringLiteral("outside/anna~g2r1t1.pnt"), "its own bytes");
    const QString turnData = Root().File(kWork + QStringLiteral("/Turn Data"));
    QDir(turnData).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(Root().File(kWork)));
    ASSERT_TRUE(GetParam().make(turnData));
    ASSERT_TRUE(Start());
    ASSERT_EQ(testing::ShownTitles(), QStringList{kTitle});
    EXPECT_TRUE(testing::ShownMessages()[0].message.startsWith(QStringLiteral("The game's turn folder\r\n") + turnData +
                                                               QStringLiteral("\r\nwas not a folder.")));
    ASSERT_FALSE(Game().NoRoundInPlay) << "the round resumed";
    EXPECT_TRUE(folders::FolderStandsAt(turnData));
    const QStringList aside = QDir(Root().File(kWork)).entryList({QStringLiteral("Turn Data.damaged-*")}, QDir::AllEntries | QDir::System);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_NE(folders::StandingAt(Root().File(kWork + QLatin1Char('/') + aside[0])), folders::Standing::Nothing)
        << "what stood there, kept whole";

    // The round played out by the hint's advice, its end's window answered "OK".
    testing::MessageWatcher() = [](const testing::ShownMessage& box) {
        if (box.title == kTitle + QStringLiteral(" Hint")) testing::QueuedMessageAnswers().push_back(1);  // "Do It"
    };
    QStringList windows;
    testing::WindowWatcher() = [&windows](Form& form) {
        windows << form.Caption();
        testing::QueuedWindowAnswers().push_back([](Form& shown) {
            if (auto* end = dynamic_cast<EndRnd*>(&shown))
                end->Command1.Click();
            else
                shown.Unload(CloseReason::User);
        });
    };
    const auto playersTurn = [] {
        const GameState& g = Game();
        return !Core().MustWait && g.WhoseTurn == kPlayerSide && (g.PlayStatus == kStatusPlayerPlays || g.PlayStatus == kStatusPlayerTakes);
    };
    // The next round is dealt at once, not held for the start button; no card flies.
    Prefs().AutoStart = true;
    Prefs().NoAnimation = true;
    Prefs().QuickDisplay = true;
    Game().QuickDisplayActive = true;
    int turnFiles = 0;
    for (int move = 0; move < 120 && Game().RoundNumber == 1; ++move) {
        ASSERT_TRUE(WaitFor(playersTurn, testing::kPatienceMs));
        DoHint(kHintAdvice);
        if (Game().RoundNumber == 1)
            turnFiles = std::max(turnFiles, static_cast<int>(QDir(turnData).entryList({QStringLiteral("anna~g2r1t*.pnt")}, QDir::Files).size()));
    }
    testing::MessageWatcher() = nullptr;
    testing::WindowWatcher() = nullptr;
    EXPECT_EQ(Game().RoundNumber, 2) << "the round was played out and the next dealt";
    EXPECT_TRUE(windows.contains(QStringLiteral("End Of Round  1"))) << windows.join(QLatin1Char('|')).toStdString();
    EXPECT_GE(turnFiles, 10) << "its turns kept in the folder";
    EXPECT_EQ(testing::ShownTitles().count(kTitle), 1) << "told once";
    EXPECT_EQ(QDir(Root().File(QStringLiteral("outside"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("anna~g2r1t1.pnt")});
    EXPECT_EQ(Root().Read(QStringLiteral("outside/anna~g2r1t1.pnt")), "its own bytes");
    ExpectNoErrorReported();
}

// Something other than a folder of its own at the scoreboard folder's place, or no folder to be had
// there: the start goes on, tells it once in plain words and shows the main window, and the game
// plays, the scores kept where they can be. What stood there stays whole: kept aside beside it, a
// fresh folder (which holds no player yet, so the start makes "Player" as in an empty folder)
// taking the scoreboards; or, a link whose end cannot be reached (its drive not mounted) or a file
// where the folder above belongs, left as it stands, the last player playing on with the scores in
// memory only. A link to a folder is the player's own way of keeping the folder elsewhere: it is
// used, with the scoreboard it holds. Nothing is written through anything, and nothing is reported
// as an error, at the start, at the save or at the end.
enum class ScoreFolderOutcome { KeptAside, Used, LeftAsItStands };
struct SpecialScoreboardFolder {
    const char* name;
    // Makes it at the place; `outside` is a folder beside the documents holding "file".
    std::function<bool(const QString& place, const QString& outside)> make;
    ScoreFolderOutcome outcome;
    // The plain words of the notice after the folder's path ("" none).
    const char* told;
};
void PrintTo(const SpecialScoreboardFolder& special, std::ostream* os) { *os << special.name; }

class SpecialScoreboardFolderAtStart : public DamagedFilesTest, public ::testing::WithParamInterface<SpecialScoreboardFolder> {};

INSTANTIATE_TEST_SUITE_P(
    EveryKind, SpecialScoreboardFolderAtStart,
    ::testing::Values(
        SpecialScoreboardFolder{"file", [](const QString& p, const QString&) { return WriteBytes(p, "x"); },
                                ScoreFolderOutcome::KeptAside, "was not a folder. It was kept as"},
        SpecialScoreboardFolder{"pipe", [](const QString& p, const QString&) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
                                ScoreFolderOutcome::KeptAside, "was not a folder. It was kept as"},
        SpecialScoreboardFolder{"socket", [](const QString& p, const QString& outside) {
                                    return testing::SpecialEntries(outside, {testing::Special::Socket})[0].make(p);
                                }, ScoreFolderOutcome::KeptAside, "was not a folder. It was kept as"},
        SpecialScoreboardFolder{"link_to_a_file", [](const QString& p, const QString& outside) {
                                    return QFile::link(outside + QStringLiteral("/file"), p);
                                }, ScoreFolderOutcome::KeptAside, "was not a folder. It was kept as"},
        SpecialScoreboardFolder{"link_to_nothing", [](const QString& p, const QString& outside) {
                                    return QFile::link(outside + QStringLiteral("/unmounted"), p);
                                }, ScoreFolderOutcome::LeftAsItStands, "could not be made (it is a link to "},
        SpecialScoreboardFolder{"file_above_it", [](const QString& p, const QString&) {
                                    return QDir(FilePath(p)).removeRecursively() && WriteBytes(FilePath(p), "x");
                                }, ScoreFolderOutcome::LeftAsItStands, "could not be made (Not a directory)."},
        SpecialScoreboardFolder{"link_to_a_folder", [](const QString& p, const QString& outside) { return QFile::link(outside, p); },
                                ScoreFolderOutcome::Used, ""}),
    [](const ::testing::TestParamInfo<SpecialScoreboardFolder>& p) { return std::string(p.param.name); });

TEST_P(SpecialScoreboardFolderAtStart, TheStartGoesOnTellsItOnceAndKeepsWhatStoodThere) {
    // A wait on the pipe would hold this test for good: it ends the test program instead.
    struct HangGuard {
        HangGuard() { ::alarm(4 * testing::kPatienceMs / 1000); }
        ~HangGuard() { ::alarm(0); }
    } guard;
    const SpecialScoreboardFolder& special = GetParam();
    const QString folder = InScores({});
    const QString place = folder.endsWith(u'/') ? folder.chopped(1) : folder;
    const QString outside = Root().File(QStringLiteral("outside"));
    Root().Write(QStringLiteral("outside/file"), "its own bytes");
    if (special.outcome == ScoreFolderOutcome::Used) Root().Write(QStringLiteral("outside/anna.psb"), kAnnasScoreboard);
    ASSERT_TRUE(QDir(place).removeRecursively());
    ASSERT_TRUE(special.make(place, outside));
    const auto outsideNow = [&outside] {
        QStringList entries;
        for (const QFileInfo& entry : QDir(outside).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
            entries << entry.fileName();
        return entries;
    };

    ASSERT_TRUE(Start());
    EXPECT_TRUE(window->isVisible()) << "the main window shows";
    const QString player = special.outcome == ScoreFolderOutcome::KeptAside ? QStringLiteral("Player") : QStringLiteral("Anna");
    EXPECT_EQ(Core().PlayerName, player);
    if (special.outcome == ScoreFolderOutcome::Used) {
        EXPECT_TRUE(testing::ShownTitles().isEmpty()) << testing::ShownTitles().join(u'|').toStdString();
    } else {
        ASSERT_EQ(testing::ShownTitles(), QStringList{kTitle});
        EXPECT_TRUE(testing::ShownMessages()[0].message.startsWith(QStringLiteral("The game's scoreboard folder\r\n") +
                                                                   EscapeAmpersands(place) + QStringLiteral("\r\n") +
                                                                   QLatin1String(special.told)))
            << testing::ShownMessages()[0].message.toStdString();
    }
    const QStringList aside =
        QDir(FilePath(place)).entryList({PathFile(place) + QStringLiteral(".damaged-*")}, QDir::AllEntries | QDir::System);
    switch (special.outcome) {
        case ScoreFolderOutcome::KeptAside:
            ASSERT_EQ(aside.size(), 1);
            EXPECT_NE(folders::StandingAt(FilePath(place) + QLatin1Char('/') + aside[0]), folders::Standing::Nothing)
                << "what stood there, kept whole";
            EXPECT_TRUE(folders::FolderStandsAt(place));
            EXPECT_TRUE(QFileInfo(place + QStringLiteral("/player.psb")).isFile()) << "the scoreboard kept in a folder of its own";
            break;
        case ScoreFolderOutcome::Used:
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_TRUE(QFileInfo(place).isSymLink());
            EXPECT_EQ(Scores().PlayerGamesWon, 1) << "the scoreboard read where the link leads";
            break;
        case ScoreFolderOutcome::LeftAsItStands:
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_FALSE(folders::FolderStandsAt(place));
            EXPECT_NE(folders::StandingAt(FilePath(place)), folders::Standing::Nothing);
            break;
    }

    // The player saves the scoreboard and ends the program: the save is told where it was made,
    // nothing more is said of the folder, and nothing is reported.
    testing::ShownMessages().clear();
    Scores().ScoreboardDirty = true;
    ClickmenuSaveScoreboard();
    Neighbours().gameFlow->EndSession(kOrdinaryExit);
    EXPECT_TRUE(Core().ProgramFinished);
    QStringList said;
    for (const testing::ShownMessage& box : testing::ShownMessages())
        if (box.message != QLatin1String("Are You Sure?")) said << box.message;  // the Exit's own question
    if (special.outcome == ScoreFolderOutcome::LeftAsItStands)
        EXPECT_TRUE(said.isEmpty()) << said.join(u'|').toStdString();
    else
        EXPECT_EQ(said, QStringList{QStringLiteral("Scoreboard saved for ") + player});
    if (special.outcome == ScoreFolderOutcome::Used)
        EXPECT_EQ(Root().Read(QStringLiteral("outside/anna.psb")), kAnnasScoreboard) << "saved where the link leads";
    else
        EXPECT_EQ(outsideNow(), QStringList{QStringLiteral("file")}) << "nothing written through it";
    EXPECT_EQ(Root().Read(QStringLiteral("outside/file")), "its own bytes");
    ExpectNoErrorReported();
}

// A diagnostic file changes none of the player's files. After a start in safe mode (which keeps
// the saved game for the next normal start, unresumed) Admin > Create Diagnostic File is made
// between rounds: the saved game stays as it was.
TEST_F(DamagedFilesTest, TheDiagnosticFileAfterASafeStartKeepsTheSavedGame) {
    ASSERT_TRUE(WriteBytes(InScores(QStringLiteral("anna.psb")), kAnnasScoreboard));
    const QByteArray saved = WriteAnnasSavedGame();
    registry::WriteText(kProgramKey, QStringLiteral("LastExitOK"), QStringLiteral("0"));
    ASSERT_TRUE(Start([] { testing::QueuedMessageAnswers() = {2}; }));  // "Safe"
    ASSERT_TRUE(Prefs().SafeModeActive);
    ASSERT_TRUE(Game().NoRoundInPlay) << "safe mode resumes nothing";
    ASSERT_EQ(Root().Read(kScoresFolder + QStringLiteral("/anna.psk")), saved);
    testing::QueuedWindowAnswers().push_back([](Form& form) { static_cast<SystemBoxForm&>(form).cmdFirst.Click(); });  // "Yes"
    window->menus.menudiag.Click();
    EXPECT_TRUE(QFile::exists(Core().DiagFilePath)) << "the diagnostic file is made";
    EXPECT_EQ(Root().Read(kScoresFolder + QStringLiteral("/anna.psk")), saved) << "the saved game is as it was";
    EXPECT_EQ(Root().Read(kScoresFolder + QStringLiteral("/anna.psb")), kAnnasScoreboard);
}

// An error at the start before the saved game has been read (a file stands where the work folder
// belongs) makes its diagnostic file: the player's saved game and scoreboard stay as they were.
TEST_F(DamagedFilesTest, AnErrorAtTheStartKeepsTheSavedGame) {
    ASSERT_TRUE(WriteBytes(InScores(QStringLiteral("anna.psb")), kAnnasScoreboard));
    const QByteArray saved = WriteAnnasSavedGame();
    ASSERT_TRUE(QDir(Root().File(kWork)).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(Root().File(QStringLiteral("data"))));
    ASSERT_TRUE(WriteBytes(Root().File(kWork), "a file in the folder's place"));
    Start();
    EXPECT_GT(ReportedErrors().size(), errorsBefore) << "the error is reported";
    ExpectSavedGameKept(saved);
    EXPECT_EQ(Root().Read(kScoresFolder + QStringLiteral("/anna.psb")), kAnnasScoreboard);
}

}  // namespace
}  // namespace rvz
