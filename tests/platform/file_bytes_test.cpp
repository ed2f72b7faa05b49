// The safe reader and writer of the user's files: what stands in a file's place that is no
// ordinary file (a link leading anywhere, a pipe, a folder) is never written through nor waited on.
#include "platform/file_bytes.h"

#include "support/entries_made.h"
#include "support/temp_root.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>

namespace rvz::folders {
namespace {

using rvz::testing::TempRootTest;

const QByteArray kDecoy = "the decoy's own bytes\n";

// What is made in a file's place; `decoy` is an ordinary file outside the file's folder.
struct Damage {
    const char* name;
    std::function<bool(const QString& path, const QString& decoy)> make;
};

const Damage kDamages[] = {
    {"link_to_decoy", [](const QString& p, const QString& decoy) { return QFile::link(decoy, p); }},
    {"link_to_nothing", [](const QString& p, const QString& decoy) { return QFile::link(decoy + QStringLiteral(".gone"), p); }},
    {"link_to_dev_zero", [](const QString& p, const QString&) { return QFile::link(QStringLiteral("/dev/zero"), p); }},
    {"pipe", [](const QString& p, const QString&) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
    {"folder", [](const QString& p, const QString&) { return QDir().mkpath(p + QStringLiteral("/inside")); }},
};

class FileBytesTest : public TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        Root().Write(QStringLiteral("outside/decoy.txt"), kDecoy);
        QDir().mkpath(Root().File(QStringLiteral("mine")));
    }
    QString Decoy() { return Root().File(QStringLiteral("outside/decoy.txt")); }
    QString File() { return Root().File(QStringLiteral("mine/game.dat")); }
    // The entries of the file's folder, whatever they are.
    QStringList Entries() {
        return QDir(Root().File(QStringLiteral("mine"))).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Whatever stood in the file's place gone, the damage made there.
    bool MakeInPlace(const Damage& damage) {
        QFile::remove(File());
        QDir(File()).removeRecursively();
        return damage.make(File(), Decoy());
    }
    // The decoy and what lies beside it are as they were: no file was made through a link.
    void ExpectDecoyUntouched() {
        EXPECT_EQ(Root().Read(QStringLiteral("outside/decoy.txt")), kDecoy);
        EXPECT_EQ(QDir(Root().File(QStringLiteral("outside"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("decoy.txt")});
    }
};

// Both writers, whatever stands in the file's place: it is moved aside whole (a link as the link
// itself), a fresh ordinary file takes the place, the decoy is untouched and nothing waits on the pipe.
TEST_F(FileBytesTest, AWriterSetsAsideWhatIsNoOrdinaryFileAndNeverWritesThroughIt) {
    using Writer = std::function<FileWrite(const QString&, const QByteArray&)>;
    const std::pair<const char*, Writer> writers[] = {
        {"replace", [](const QString& p, const QByteArray& b) { return ReplaceFile(p, b); }},
        {"append", [](const QString& p, const QByteArray& b) { return AppendToFile(p, b); }},
    };
    for (const auto& [writerName, write] : writers) {
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(std::string(writerName) + " over " + damage.name);
            for (const QString& entry : Entries()) {
                QFile::remove(Root().File(QStringLiteral("mine/") + entry));
                QDir(Root().File(QStringLiteral("mine/") + entry)).removeRecursively();
            }
            ASSERT_TRUE(Entries().isEmpty());
            ASSERT_TRUE(damage.make(File(), Decoy()));
            const QString linkTarget = QFileInfo(File()).symLinkTarget();

            const FileWrite w = write(File(), "fresh\n");
            EXPECT_TRUE(w.written) << std::strerror(w.error);
            EXPECT_EQ(Root().Read(QStringLiteral("mine/game.dat")), QByteArray("fresh\n"));
            EXPECT_EQ(StandingAt(File()), Standing::Ordinary);
            ASSERT_TRUE(w.setAside.startsWith(File() + QStringLiteral(".damaged-"))) << w.setAside.toStdString();
            EXPECT_EQ(StandingAt(w.setAside), Standing::Other) << "what stood there, moved whole";
            EXPECT_EQ(QFileInfo(w.setAside).symLinkTarget(), linkTarget);
            EXPECT_EQ(Entries().size(), 2) << Entries().join(QLatin1Char(' ')).toStdString() << ": no temporary file stays";
            ExpectDecoyUntouched();
        }
    }
}

// A writer told to leave what it finds writes nothing and moves nothing.
TEST_F(FileBytesTest, AWriterThatLeavesWhatIsNoOrdinaryFileWritesNothing) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        ASSERT_TRUE(MakeInPlace(damage));
        for (const FileWrite& w : {ReplaceFile(File(), "x", FileAccess::Shared, NotOrdinary::Leave),
                                   AppendToFile(File(), "x", FileAccess::Shared, NotOrdinary::Leave)}) {
            EXPECT_FALSE(w.written);
            EXPECT_TRUE(w.setAside.isEmpty());
        }
        EXPECT_EQ(StandingAt(File()), Standing::Other);
        EXPECT_EQ(Entries(), QStringList{QStringLiteral("game.dat")});
        ExpectDecoyUntouched();
    }
}

// An ordinary file replaced keeps its rights; a file of its owner's alone is made so whatever stood.
TEST_F(FileBytesTest, AReplacedFileKeepsItsRightsOrIsItsOwnersAlone) {
    const auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 01000u;
    };
    Root().Write(QStringLiteral("mine/game.dat"), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(File()).constData(), 0640), 0);
    ASSERT_TRUE(ReplaceFile(File(), "new").written);
    EXPECT_EQ(Root().Read(QStringLiteral("mine/game.dat")), QByteArray("new"));
    EXPECT_EQ(mode(File()), 0640u);

    ASSERT_EQ(::chmod(QFile::encodeName(File()).constData(), 0644), 0);
    ASSERT_TRUE(ReplaceFile(File(), "private", FileAccess::OwnerOnly).written);
    EXPECT_EQ(mode(File()), 0600u);
    const QString report = Root().File(QStringLiteral("mine/report.txt"));
    ASSERT_TRUE(AppendToFile(report, "line\n", FileAccess::OwnerOnly).written);
    ASSERT_TRUE(AppendToFile(report, "more\n", FileAccess::OwnerOnly).written);
    EXPECT_EQ(Root().Read(QStringLiteral("mine/report.txt")), QByteArray("line\nmore\n"));
    EXPECT_EQ(mode(report), 0600u);
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("game.dat"), QStringLiteral("report.txt")}));
}

// Every temporary file the writer goes through bears the game's own name, "<file>" with
// kTemporaryTag and six letters, whoever calls it and however: a replace of a new file, of one
// there, of its owner's alone, over what is no ordinary file, and a copy kept aside. It is made
// under that name and renamed into place, so no other entry is ever made in the folder.
TEST_F(FileBytesTest, EveryTemporaryFileBearsTheGamesOwnName) {
    const QString folder = Root().File(QStringLiteral("mine"));
    struct Write {
        const char* what;
        std::function<void()> before;  // what stands there first
        std::function<bool()> write;
    };
    const auto nothing = [] {};
    const Write writes[] = {
        {"replace of a new file", nothing, [&] { return ReplaceFile(File(), "first").written; }},
        {"replace of a file there", nothing, [&] { return ReplaceFile(File(), "second").written; }},
        {"replace, its owner's alone", nothing, [&] { return ReplaceFile(File(), "third", FileAccess::OwnerOnly).written; }},
        {"replace over a pipe",
         [&] {
             QFile::remove(File());
             ASSERT_EQ(::mkfifo(QFile::encodeName(File()).constData(), 0600), 0);
         },
         [&] { return ReplaceFile(File(), "fourth").written; }},
        {"a copy kept aside", nothing,
         [&] { return KeepCopyAside(File(), "as it was", QStringLiteral(".as-written-"), FileAccess::OwnerOnly); }},
    };
    const QRegularExpression ours(QRegularExpression::anchoredPattern(QStringLiteral("game\\.dat\\.rovavuzi-writing-[A-Za-z]{6}")));
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        w.before();
        bool written = false;
        const QStringList made = testing::EntriesMadeIn(folder, [&] { written = w.write(); });
        EXPECT_TRUE(written);
        ASSERT_EQ(made.size(), 1) << made.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(ours.match(made[0]).hasMatch()) << made[0].toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder + QLatin1Char('/') + made[0])) << "renamed into place";
    }
}

// The reader: an ordinary file only, never waited on; a link followed or refused as asked.
TEST_F(FileBytesTest, AReaderTakesOnlyAnOrdinaryFileAndALinkOnlyWhenFollowed) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        ASSERT_TRUE(MakeInPlace(damage));
        const bool toDecoy = std::string(damage.name) == "link_to_decoy";
        const bool toNothing = std::string(damage.name) == "link_to_nothing";
        const FileBytes followed = ReadOrdinaryFile(File(), 1024, Links::Follow);
        EXPECT_EQ(followed.result, toDecoy ? FileRead::Read : toNothing ? FileRead::Unreadable : FileRead::NotOrdinary);
        if (toDecoy) {
            EXPECT_EQ(followed.bytes, kDecoy);
        }
        const FileBytes refused = ReadOrdinaryFile(File(), 1024, Links::Refuse);
        EXPECT_EQ(refused.result, FileRead::NotOrdinary);
        EXPECT_TRUE(refused.bytes.isEmpty());
        EXPECT_EQ(StandingAt(File()), Standing::Other);
    }
    QDir(File()).removeRecursively();
    EXPECT_EQ(StandingAt(File()), Standing::Nothing);
    EXPECT_EQ(ReadOrdinaryFile(File(), 1024, Links::Refuse).result, FileRead::Unreadable);
    Root().Write(QStringLiteral("mine/game.dat"), "12345");
    EXPECT_EQ(StandingAt(File()), Standing::Ordinary);
    EXPECT_EQ(ReadOrdinaryFile(File(), 5, Links::Refuse).bytes, QByteArray("12345"));
    EXPECT_EQ(ReadOrdinaryFile(File(), 4, Links::Refuse).result, FileRead::TooLarge);
}

}  // namespace
}  // namespace rvz::folders
