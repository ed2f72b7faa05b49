#include "platform/registry.h"

#include "platform/folders.h"
#include "platform/forms.h"
#include "support/entries_made.h"
#include "support/qstring_print.h"
#include "support/temp_root.h"

#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <thread>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rvz::registry {
namespace {

using RegistryTest = rvz::testing::TempRootTest;

const QString kProgram = QStringLiteral("Software\\Farrowdale Games\\Rovavuzi");

// Limits the size of files this process may write, for as long as it lives; a write past it fails
// as on a full disk (the signal that would end the process is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit old_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(RegistryTest, TextValuesRoundTripAndMissingDiffersFromEmpty) {
    EXPECT_FALSE(KeyExists(kProgram));
    EXPECT_FALSE(ReadText(kProgram, QStringLiteral("LastExitOK")).has_value());
    ASSERT_TRUE(WriteText(kProgram, QStringLiteral("LastExitOK"), QStringLiteral("-1")));
    ASSERT_TRUE(WriteText(kProgram, QStringLiteral("Empty"), QString()));
    EXPECT_TRUE(KeyExists(QStringLiteral("Software")));
    EXPECT_TRUE(KeyExists(kProgram));
    EXPECT_EQ(ReadText(kProgram, QStringLiteral("LastExitOK")), QStringLiteral("-1"));
    const auto empty = ReadText(kProgram, QStringLiteral("Empty"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());

    // What was written is on disk: a fresh load sees it.
    Reset();
    EXPECT_EQ(ReadText(kProgram, QStringLiteral("LastExitOK")), QStringLiteral("-1"));
}

TEST_F(RegistryTest, NamesMatchIgnoringCaseAndKeepTheirSpelling) {
    const QString fred = kProgram + QStringLiteral("\\Fred");
    ASSERT_TRUE(WriteText(fred, QStringLiteral("CardSize"), QStringLiteral(" 2")));
    EXPECT_EQ(ReadText(kProgram + QStringLiteral("\\fred"), QStringLiteral("cardsize")), QStringLiteral(" 2"));
    ASSERT_TRUE(WriteText(kProgram + QStringLiteral("\\FRED"), QStringLiteral("CARDSIZE"), QStringLiteral(" 3")));
    EXPECT_EQ(SubkeyNames(kProgram), QStringList{QStringLiteral("Fred")});
    EXPECT_EQ(ValueNames(fred), QStringList{QStringLiteral("CardSize")});
    EXPECT_EQ(ReadText(fred, QStringLiteral("CardSize")), QStringLiteral(" 3"));
    // Non-ASCII names fold as well.
    ASSERT_TRUE(WriteText(kProgram + QStringLiteral("\\Zoë"), QStringLiteral("x"), QStringLiteral("1")));
    EXPECT_TRUE(KeyExists(kProgram + QStringLiteral("\\ZOË")));
}

TEST_F(RegistryTest, AnyCharacterButTheSeparatorInKeyNames) {
    const QStringList odd = {QStringLiteral("a/b"), QStringLiteral("say \"hi\""), QStringLiteral("it's {x}: [y]"),
                             QStringLiteral("tab\there"), QStringLiteral("Ünïcødé ☺")};
    for (const QString& name : odd)
        ASSERT_TRUE(WriteText(kProgram + QLatin1Char('\\') + name, name, name)) << qPrintable(name);
    Reset();
    for (const QString& name : odd) EXPECT_EQ(ReadText(kProgram + QLatin1Char('\\') + name, name), name);
    // Leading, trailing and doubled separators are no names.
    EXPECT_TRUE(KeyExists(QStringLiteral("\\Software\\\\Farrowdale Games\\")));
}

TEST_F(RegistryTest, BinaryValuesAndRawReads) {
    const QByteArray bytes("\x00\x01\xff\x05", 4);
    ASSERT_TRUE(WriteBinary(kProgram, QStringLiteral("Current Toolbar"), bytes));
    Reset();
    EXPECT_EQ(ReadBinary(kProgram, QStringLiteral("Current Toolbar")), bytes);
    EXPECT_EQ(KindOf(kProgram, QStringLiteral("Current Toolbar")), ValueKind::Binary);
    // Read as text, a binary value gives the text of its bytes.
    EXPECT_EQ(ReadText(kProgram, QStringLiteral("Current Toolbar"))->size(), 4);
}

TEST_F(RegistryTest, DeletingValuesAndKeys) {
    const QString fred = kProgram + QStringLiteral("\\Fred");
    WriteText(fred, QStringLiteral("A"), QStringLiteral("1"));
    WriteText(fred, QStringLiteral("B"), QStringLiteral("2"));
    EXPECT_TRUE(DeleteValue(fred, QStringLiteral("a")));
    EXPECT_FALSE(DeleteValue(fred, QStringLiteral("a")));
    EXPECT_EQ(ValueNames(fred), QStringList{QStringLiteral("B")});
    // A key with subkeys stays.
    EXPECT_FALSE(DeleteKey(kProgram));
    EXPECT_TRUE(KeyExists(kProgram));
    EXPECT_TRUE(DeleteKey(fred));
    EXPECT_FALSE(KeyExists(fred));
    EXPECT_FALSE(DeleteKey(fred));
    EXPECT_FALSE(DeleteKey(QString()));
    Reset();
    EXPECT_FALSE(KeyExists(fred));
    EXPECT_TRUE(KeyExists(kProgram));
}

TEST_F(RegistryTest, FileIsPrivateAndReplacedWhole) {
    ASSERT_TRUE(WriteText(kProgram, QStringLiteral("RunState"), QStringLiteral("1")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(StoreFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // No temporary files are left beside it.
    const QDir dir(QFileInfo(StoreFile()).absolutePath());
    EXPECT_EQ(dir.entryList(QDir::Files), QStringList{QStringLiteral("registry.json")});
}

TEST_F(RegistryTest, AFailedWriteKeepsTheOldFileAndDropsTheChange) {
    ASSERT_TRUE(WriteText(kProgram, QStringLiteral("Kept"), QStringLiteral("yes")));
    const QByteArray before = [] {
        QFile f(StoreFile());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    {
        // A disk that takes no more than the old file's size, as a full disk would.
        FileSizeLimit limit(before.size() + 16);
        EXPECT_FALSE(WriteText(kProgram, QStringLiteral("Lost"), QString(4096, QLatin1Char('x'))));
        EXPECT_FALSE(ReadText(kProgram, QStringLiteral("Lost")).has_value());
        Batch batch;
        WriteText(kProgram, QStringLiteral("AlsoLost"), QString(4096, QLatin1Char('y')));
        EXPECT_FALSE(batch.Commit());
        EXPECT_FALSE(ReadText(kProgram, QStringLiteral("AlsoLost")).has_value());
    }
    QFile f(StoreFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    const QDir dir(QFileInfo(StoreFile()).absolutePath());
    EXPECT_EQ(dir.entryList(QDir::Files), QStringList{QStringLiteral("registry.json")});
    Reset();
    EXPECT_EQ(ReadText(kProgram, QStringLiteral("Kept")), QStringLiteral("yes"));
}

TEST_F(RegistryTest, GarbageFileIsSetAsideWithANotice) {
    QDir().mkpath(QFileInfo(StoreFile()).absolutePath());
    for (const QByteArray& garbage :
         {QByteArray("\x01\x02 not json"), QByteArray("{\"format\":1}"), QByteArray("[1,2,3]"),
          QByteArray("{\"format\":1,\"root\":{\"name\":\"\",\"values\":[{\"name\":\"x\"}],\"keys\":[]}}")}) {
        Reset();
        {
            QFile f(StoreFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(garbage);
        }
        EXPECT_FALSE(KeyExists(kProgram));
        const QString notice = TakeNotice();
        EXPECT_TRUE(notice.contains(QStringLiteral("damaged"))) << qPrintable(notice);
        EXPECT_TRUE(TakeNotice().isEmpty());
        // The damaged file is kept beside the new one, not overwritten.
        ASSERT_TRUE(WriteText(kProgram, QStringLiteral("New"), QStringLiteral("1")));
        const QDir dir(QFileInfo(StoreFile()).absolutePath());
        const QStringList aside = dir.entryList({QStringLiteral("registry.json.unreadable-*")}, QDir::Files);
        ASSERT_FALSE(aside.isEmpty());
        bool found = false;
        for (const QString& name : aside) {
            QFile f(dir.filePath(name));
            f.open(QIODevice::ReadOnly);
            found = found || f.readAll() == garbage;
        }
        EXPECT_TRUE(found);
        for (const QString& name : aside) QFile::remove(dir.filePath(name));
    }
}

// A settings file as edited by hand: the keys below the program's (the values of each, its
// subkeys' names with theirs), each written as the file holds it.
struct HandKey {
    const char* name;
    std::vector<std::pair<const char*, const char*>> values;
    std::vector<HandKey> keys;
};

QByteArray HandKeyText(const HandKey& key) {
    QByteArray text = QByteArray("{\"name\":\"") + key.name + "\",\"values\":[";
    for (size_t i = 0; i < key.values.size(); ++i)
        text += QByteArray(i ? "," : "") + "{\"name\":\"" + key.values[i].first + "\",\"text\":\"" + key.values[i].second + "\"}";
    text += "],\"keys\":[";
    for (size_t i = 0; i < key.keys.size(); ++i) text += QByteArray(i ? "," : "") + HandKeyText(key.keys[i]);
    return text + "]}";
}

QByteArray HandEditedFile(const std::vector<HandKey>& belowProgram) {
    return "{\"format\":1,\"root\":" +
           HandKeyText({"", {}, {{"Software", {}, {{"Farrowdale Games", {}, {{"Rovavuzi", {{"LastPlayer", "Fred"}}, belowProgram}}}}}}}) +
           "}";
}

void PutStoreFile(const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(StoreFile()).absolutePath());
    QFile f(StoreFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QStringList KeptAsWritten() {
    return QDir(QFileInfo(StoreFile()).absolutePath()).entryList({QStringLiteral("registry.json.as-written-*")}, QDir::Files);
}

QByteArray StoreBytes(const QString& name = QStringLiteral("registry.json")) {
    QFile f(QDir(QFileInfo(StoreFile()).absolutePath()).filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A key or a value the file holds twice (an edit by hand) is read with both taken together, the
// later contents of a value written twice, nothing of either lost; the file as it was is kept
// beside it and the user told, and what was read is what the next write keeps.
TEST_F(RegistryTest, AKeyOrValueWrittenTwiceIsReadWithBothTogetherAndTheFileKeptAsWritten) {
    const QString fred = kProgram + QStringLiteral("\\Fred");
    struct Case {
        const char* what;
        std::vector<HandKey> belowProgram;
        const char* told;  // the place the notice names
        std::vector<std::tuple<QString, const char*, const char*>> read;  // key, value, text
        std::vector<QString> spelled;  // the program's subkeys as listed
    };
    const std::vector<Case> cases = {
        {"the player's section twice, the later with a few values",
         {{"Fred", {{"CardSize", " 3"}, {"Resolution", "-1"}, {"GameType", "0"}}, {}},
          {"Anna", {{"CardSize", " 2"}}, {}},
          {"Fred", {{"GameType", "2"}, {"MusicEnabled", "0"}}, {}}},
         "the key \"Software\\Farrowdale Games\\Rovavuzi\\Fred\"",
         {{fred, "CardSize", " 3"}, {fred, "Resolution", "-1"}, {fred, "GameType", "2"}, {fred, "MusicEnabled", "0"},
          {kProgram + QStringLiteral("\\Anna"), "CardSize", " 2"}},
         {QStringLiteral("Anna"), QStringLiteral("Fred")}},
        {"the same section spelled in another case, its keys twice too",
         {{"Fred", {{"CardSize", " 3"}}, {{"Toolbar", {{"Button1", "1"}}, {}}}},
          {"fred", {{"Resolution", "600"}}, {{"toolbar", {{"Button2", "2"}}, {}}}}},
         "the key \"Software\\Farrowdale Games\\Rovavuzi\\fred\"",
         {{fred, "CardSize", " 3"}, {fred, "Resolution", "600"}, {fred + QStringLiteral("\\Toolbar"), "Button1", "1"},
          {fred + QStringLiteral("\\Toolbar"), "Button2", "2"}},
         {QStringLiteral("Fred")}},
        {"a value written twice in one key",
         {{"Fred", {{"CardSize", " 3"}, {"Resolution", "-1"}, {"cardsize", " 24"}}, {}}},
         "the value \"cardsize\" of the key \"Software\\Farrowdale Games\\Rovavuzi\\Fred\"",
         {{fred, "CardSize", " 24"}, {fred, "Resolution", "-1"}},
         {QStringLiteral("Fred")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : KeptAsWritten()) QFile::remove(QDir(QFileInfo(StoreFile()).absolutePath()).filePath(name));
        const QByteArray written = HandEditedFile(c.belowProgram);
        PutStoreFile(written);
        Reset();
        const auto expectRead = [&] {
            for (const auto& [key, value, text] : c.read)
                EXPECT_EQ(ReadText(key, QString::fromLatin1(value)), QString::fromLatin1(text)) << value;
            EXPECT_EQ(SubkeyNames(kProgram), QStringList(c.spelled.begin(), c.spelled.end()));
            EXPECT_EQ(ReadText(kProgram, QStringLiteral("LastPlayer")), QStringLiteral("Fred"));
        };
        expectRead();
        const QStringList kept = KeptAsWritten();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(StoreBytes(kept.first()), written);
        EXPECT_EQ(QFileInfo(QDir(QFileInfo(StoreFile()).absolutePath()).filePath(kept.first())).permissions() &
                      (QFile::ReadGroup | QFile::ReadOther),
                  QFile::Permissions());
        const QString notice = TakeNotice();
        EXPECT_TRUE(notice.startsWith(QStringLiteral("The settings file\n\"") + StoreFile() + QStringLiteral("\"\nholds ") +
                                      QString::fromUtf8(c.told) + QStringLiteral(" twice.")))
            << notice.toStdString();
        EXPECT_TRUE(notice.endsWith(QStringLiteral("kept as\n\"") + QDir(QFileInfo(StoreFile()).absolutePath()).filePath(kept.first()) +
                                    QStringLiteral("\".")))
            << notice.toStdString();
        // The next write keeps what was read; the file is read again as it now stands, told
        // nothing and copied no more.
        ASSERT_TRUE(WriteText(kProgram, QStringLiteral("RunState"), QStringLiteral("2")));
        EXPECT_EQ(StoreBytes(kept.first()), written);
        Reset();
        expectRead();
        EXPECT_TRUE(TakeNotice().isEmpty());
        EXPECT_EQ(KeptAsWritten(), kept);
    }
}

// A settings file whose program key holds the given keys, as written by hand.
QByteArray FileWithProgramKeys(const QByteArray& keys) {
    return "{\"format\":1,\"root\":{\"name\":\"\",\"values\":[],\"keys\":[{\"name\":\"Software\",\"values\":[],\"keys\":["
           "{\"name\":\"Farrowdale Games\",\"values\":[],\"keys\":[{\"name\":\"Rovavuzi\",\"values\":["
           "{\"name\":\"LastPlayer\",\"text\":\"Fred\"}],\"keys\":[" +
           keys + "]}]}]}]}}";
}

// An entry an object of the file holds twice (an edit by hand: "values" or "text" twice) is read as
// a key written twice is: both lists as one, the keys and values in them taken together, of one
// text written twice the later; the file as it was is kept beside it and the user told where.
TEST_F(RegistryTest, AnEntryWrittenTwiceInOneObjectIsReadAsAKeyWrittenTwice) {
    const QString fred = kProgram + QStringLiteral("\\Fred");
    const QString toolbar = fred + QStringLiteral("\\Toolbar");
    const QString fredPlace = QStringLiteral("the key \"Software\\Farrowdale Games\\Rovavuzi\\Fred\"");
    struct Case {
        const char* what;
        QByteArray written;
        QString told;  // the place the notice names
        std::vector<std::tuple<QString, const char*, const char*>> read;  // key, value, text
        std::vector<std::pair<QString, const char*>> missing;             // key, value
    };
    const std::vector<Case> cases = {
        {"a key's values twice, a value in both",
         FileWithProgramKeys("{\"name\":\"Fred\",\"values\":[{\"name\":\"CardSize\",\"text\":\" 3\"},{\"name\":\"Resolution\","
                             "\"text\":\"-1\"}],\"keys\":[],\"values\":[{\"name\":\"GameType\",\"text\":\"2\"},{\"name\":"
                             "\"cardsize\",\"text\":\" 24\"}]}"),
         QStringLiteral("the entry \"values\" of ") + fredPlace,
         {{fred, "CardSize", " 24"}, {fred, "Resolution", "-1"}, {fred, "GameType", "2"}},
         {}},
        {"a value's text twice",
         FileWithProgramKeys("{\"name\":\"Fred\",\"values\":[{\"name\":\"CardSize\",\"text\":\" 3\",\"text\":\" 24\"},"
                             "{\"name\":\"GameType\",\"text\":\"2\"}],\"keys\":[]}"),
         QStringLiteral("the entry \"text\" of the value \"CardSize\" of ") + fredPlace,
         {{fred, "CardSize", " 24"}, {fred, "GameType", "2"}},
         {}},
        {"a value's text twice, once spelled with an escape",
         FileWithProgramKeys("{\"name\":\"Fred\",\"values\":[{\"name\":\"CardSize\",\"t\\u0065xt\":\" 3\",\"text\":\" 24\"}],"
                             "\"keys\":[]}"),
         QStringLiteral("the entry \"text\" of the value \"CardSize\" of ") + fredPlace,
         {{fred, "CardSize", " 24"}},
         {}},
        {"a key's keys twice, the same key in both",
         FileWithProgramKeys("{\"name\":\"Fred\",\"values\":[{\"name\":\"CardSize\",\"text\":\" 3\"}],\"keys\":[{\"name\":"
                             "\"Toolbar\",\"values\":[{\"name\":\"Button1\",\"text\":\"1\"}],\"keys\":[]}],\"keys\":[{\"name\":"
                             "\"toolbar\",\"values\":[{\"name\":\"Button2\",\"text\":\"2\"}],\"keys\":[]},{\"name\":\"Menu\","
                             "\"values\":[{\"name\":\"Shown\",\"text\":\"1\"}],\"keys\":[]}]}"),
         QStringLiteral("the entry \"keys\" of ") + fredPlace,
         {{fred, "CardSize", " 3"}, {toolbar, "Button1", "1"}, {toolbar, "Button2", "2"},
          {fred + QStringLiteral("\\Menu"), "Shown", "1"}},
         {}},
        {"entries twice in a nested key and in its value",
         FileWithProgramKeys("{\"name\":\"Fred\",\"values\":[],\"keys\":[{\"name\":\"Toolbar\",\"values\":[{\"name\":"
                             "\"Button1\",\"text\":\"1\",\"text\":\"3\"}],\"values\":[{\"name\":\"Button2\",\"text\":\"2\"}],"
                             "\"keys\":[]}]}"),
         QStringLiteral("the entry \"values\" of the key \"Software\\Farrowdale Games\\Rovavuzi\\Fred\\Toolbar\""),
         {{toolbar, "Button1", "3"}, {toolbar, "Button2", "2"}},
         {}},
        {"a key's name twice",
         FileWithProgramKeys("{\"name\":\"Anna\",\"values\":[{\"name\":\"CardSize\",\"text\":\" 2\"}],\"keys\":[],\"name\":"
                             "\"Fred\"}"),
         QStringLiteral("the entry \"name\" of ") + fredPlace,
         {{fred, "CardSize", " 2"}},
         {{kProgram + QStringLiteral("\\Anna"), "CardSize"}}},
        {"the file's root twice",
         "{\"format\":1,\"root\":{\"name\":\"\",\"values\":[],\"keys\":[{\"name\":\"Software\",\"values\":[{\"name\":"
         "\"A\",\"text\":\"1\"}],\"keys\":[]}]},\"root\":{\"name\":\"\",\"values\":[],\"keys\":[{\"name\":\"software\","
         "\"values\":[{\"name\":\"B\",\"text\":\"2\"}],\"keys\":[]}]}}",
         QStringLiteral("the entry \"root\" at its top"),
         {{QStringLiteral("Software"), "A", "1"}, {QStringLiteral("Software"), "B", "2"}},
         {}},
    };
    const QDir folder(QFileInfo(StoreFile()).absolutePath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : KeptAsWritten()) QFile::remove(folder.filePath(name));
        PutStoreFile(c.written);
        Reset();
        const auto expectRead = [&] {
            for (const auto& [key, value, text] : c.read)
                EXPECT_EQ(ReadText(key, QString::fromLatin1(value)), QString::fromLatin1(text)) << value;
            for (const auto& [key, value] : c.missing) EXPECT_FALSE(ReadText(key, QString::fromLatin1(value))) << value;
        };
        expectRead();
        const QStringList kept = KeptAsWritten();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(StoreBytes(kept.first()), c.written);
        const QString notice = TakeNotice();
        EXPECT_TRUE(notice.startsWith(QStringLiteral("The settings file\n\"") + StoreFile() + QStringLiteral("\"\nholds ") +
                                      c.told + QStringLiteral(" twice.")))
            << notice.toStdString();
        EXPECT_TRUE(notice.endsWith(QStringLiteral("kept as\n\"") + folder.filePath(kept.first()) + QStringLiteral("\".")))
            << notice.toStdString();
        // The next write keeps what was read, and the file is read so again, nothing more told.
        ASSERT_TRUE(WriteText(kProgram, QStringLiteral("RunState"), QStringLiteral("2")));
        Reset();
        expectRead();
        EXPECT_TRUE(TakeNotice().isEmpty());
        EXPECT_EQ(KeptAsWritten(), kept);
    }
}

// Where the file as written cannot be kept (the disk takes no copy), nothing of it is replaced for
// the run, and the user is told once, a failed write and a dropped batch reading it again.
TEST_F(RegistryTest, AFileWrittenTwiceThatCannotBeCopiedIsLeftAsItIs) {
    const std::pair<const char*, QByteArray> cases[] = {
        {"a key twice", HandEditedFile({{"Fred", {{"CardSize", " 3"}}, {}}, {"Fred", {{"GameType", "2"}}, {}}})},
        {"a key's values twice",
         FileWithProgramKeys("{\"name\":\"Fred\",\"values\":[{\"name\":\"CardSize\",\"text\":\" 3\"}],\"keys\":[],"
                             "\"values\":[{\"name\":\"GameType\",\"text\":\"2\"}]}")},
        {"a value's text twice",
         FileWithProgramKeys("{\"name\":\"Fred\",\"values\":[{\"name\":\"CardSize\",\"text\":\" 9\",\"text\":\" 3\"},"
                             "{\"name\":\"GameType\",\"text\":\"2\"}],\"keys\":[]}")},
    };
    for (const auto& [what, written] : cases) {
        SCOPED_TRACE(what);
        PutStoreFile(written);
        Reset();
        {
            FileSizeLimit limit(16);
            EXPECT_EQ(ReadText(kProgram + QStringLiteral("\\Fred"), QStringLiteral("CardSize")), QStringLiteral(" 3"));
            EXPECT_EQ(ReadText(kProgram + QStringLiteral("\\Fred"), QStringLiteral("GameType")), QStringLiteral("2"));
            EXPECT_TRUE(KeptAsWritten().isEmpty());
            const QString notice = TakeNotice();
            EXPECT_TRUE(notice.contains(QStringLiteral("twice, and it could not be copied aside"))) << notice.toStdString();
            EXPECT_TRUE(notice.endsWith(QStringLiteral("will not change that file."))) << notice.toStdString();
        }
        EXPECT_FALSE(WriteText(kProgram, QStringLiteral("RunState"), QStringLiteral("2")));
        {
            Batch batch;
            WriteText(kProgram, QStringLiteral("Other"), QStringLiteral("1"));
            batch.Discard();
        }
        EXPECT_EQ(ReadText(kProgram + QStringLiteral("\\Fred"), QStringLiteral("GameType")), QStringLiteral("2"));
        EXPECT_FALSE(WriteText(kProgram, QStringLiteral("RunState"), QStringLiteral("2")));
        EXPECT_TRUE(TakeNotice().isEmpty());
        EXPECT_EQ(StoreBytes(), written);
        EXPECT_TRUE(KeptAsWritten().isEmpty());
    }
}

TEST_F(RegistryTest, BatchWritesOnceAtTheEnd) {
    {
        Batch batch;
        for (int i = 0; i < 50; ++i)
            WriteText(kProgram + QStringLiteral("\\Fred"), QStringLiteral("V%1").arg(i), QString::number(i));
        {
            Batch inner;
            DeleteValue(kProgram + QStringLiteral("\\Fred"), QStringLiteral("V0"));
        }
        // Nothing has reached the disk yet.
        EXPECT_FALSE(QFile::exists(StoreFile()));
        EXPECT_EQ(ReadText(kProgram + QStringLiteral("\\Fred"), QStringLiteral("V7")), QStringLiteral("7"));
        EXPECT_TRUE(batch.Commit());
    }
    Reset();
    EXPECT_EQ(ValueNames(kProgram + QStringLiteral("\\Fred")).size(), 49);
}

TEST_F(RegistryTest, ADiscardedBatchLeavesTheStoreAsItWas) {
    ASSERT_TRUE(WriteText(kProgram + QStringLiteral("\\Fred"), QStringLiteral("Kept"), QStringLiteral("1")));
    {
        Batch batch;
        ASSERT_TRUE(DeleteKey(kProgram + QStringLiteral("\\Fred")));
        WriteText(kProgram + QStringLiteral("\\Fred"), QStringLiteral("Half"), QStringLiteral("2"));
        {
            Batch inner;
            WriteText(kProgram, QStringLiteral("Other"), QStringLiteral("3"));
            inner.Discard();
        }
        EXPECT_FALSE(batch.Commit());  // the group was abandoned: the outer batch writes nothing
    }
    EXPECT_EQ(ReadText(kProgram + QStringLiteral("\\Fred"), QStringLiteral("Kept")), QStringLiteral("1"));
    EXPECT_FALSE(ReadText(kProgram + QStringLiteral("\\Fred"), QStringLiteral("Half")));
    EXPECT_FALSE(ReadText(kProgram, QStringLiteral("Other")));
    {
        Batch again;  // a new group starts clean
        WriteText(kProgram, QStringLiteral("Other"), QStringLiteral("4"));
    }
    Reset();
    EXPECT_EQ(ReadText(kProgram, QStringLiteral("Other")), QStringLiteral("4"));
}

TEST_F(RegistryTest, AnotherCopysChangesAreSeen) {
    ASSERT_TRUE(WriteText(kProgram, QStringLiteral("RunState"), QStringLiteral("1")));
    // Another process rewrites the file (here: by hand, with a different size).
    const QString other = QStringLiteral(
        "{\"format\":1,\"root\":{\"name\":\"\",\"values\":[],\"keys\":[{\"name\":\"Software\",\"values\":"
        "[{\"name\":\"RunState\",\"text\":\"2\"}],\"keys\":[]}]}}");
    QFile f(StoreFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(other.toUtf8());
    f.close();
    EXPECT_EQ(ReadText(QStringLiteral("Software"), QStringLiteral("RunState")), QStringLiteral("2"));
}

TEST_F(RegistryTest, AnotherCopysRewriteOfTheSameSizeAtOnceIsSeen) {
    ASSERT_TRUE(WriteText(kProgram, QStringLiteral("RunState"), QStringLiteral("1")));
    ASSERT_EQ(ReadText(kProgram, QStringLiteral("RunState")), QStringLiteral("1"));
    // The other copy writes as this one does, a new file put in place, within the tick the file
    // system stamps times in: the same size and the same time.
    QFile f(StoreFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    const QByteArray before = "\"RunState\", \"text\": \"1\"";
    ASSERT_TRUE(bytes.contains(before)) << bytes.constData();
    bytes.replace(before, "\"RunState\", \"text\": \"2\"");
    QFile other(StoreFile() + QStringLiteral(".other"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(bytes);
    other.close();
    struct stat was {};
    ASSERT_EQ(::stat(QFile::encodeName(StoreFile()).constData(), &was), 0);
    const struct timespec times[2] = {was.st_atim, was.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(other.fileName()).constData(), times, 0), 0);
    ASSERT_EQ(::rename(QFile::encodeName(other.fileName()).constData(), QFile::encodeName(StoreFile()).constData()), 0);
    EXPECT_EQ(ReadText(kProgram, QStringLiteral("RunState")), QStringLiteral("2"));
}

// Another copy that writes again and again while this one reads: once it stops, this one reads
// its last write, however the writes fell among this copy's readings.
TEST_F(RegistryTest, AnotherCopysLastRewriteWhileThisOneReadsIsSeen) {
    {
        // As many settings as the game keeps, so that a reading takes as long as the game's.
        Batch all;
        for (int i = 0; i < 1500; ++i)
            ASSERT_TRUE(WriteText(kProgram + QStringLiteral("\\Preferences"), QStringLiteral("Setting%1").arg(i), QString::number(i)));
        ASSERT_TRUE(WriteText(kProgram, QStringLiteral("RunState"), QStringLiteral("1")));
    }
    QFile f(StoreFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray one = f.readAll();
    f.close();
    const QByteArray value = "\"RunState\", \"text\": \"1\"";
    ASSERT_TRUE(one.contains(value)) << one.constData();
    const auto with = [&](const QByteArray& text) { return QByteArray(one).replace(value, "\"RunState\", \"text\": \"" + text + '"'); };
    const QByteArray two = with("2");
    const QByteArray target = QFile::encodeName(StoreFile());
    // As the other copy writes: a new file put in place.
    const auto put = [&](const QByteArray& bytes) {
        const QByteArray temporary = target + ".other";
        QFile file(QFile::decodeName(temporary));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
        file.close();
        return ::rename(temporary.constData(), target.constData()) == 0;
    };
    for (int round = 10; round < 70; ++round) {
        const QByteArray last = "round " + QByteArray::number(round);
        std::atomic<bool> done{false};
        std::atomic<bool> allPut{true};
        std::thread other([&] {
            for (int i = 0; i < 40; ++i) allPut = allPut && put(i % 2 == 0 ? one : two);
            allPut = allPut && put(with(last));
            done = true;
        });
        while (!done) ReadText(kProgram, QStringLiteral("RunState"));
        other.join();
        ASSERT_TRUE(allPut);
        ASSERT_EQ(ReadText(kProgram, QStringLiteral("RunState")), QString::fromLatin1(last));
    }
}

TEST_F(RegistryTest, TheFirstFailedWriteOfTheRunIsToldWithItsReason) {
    ASSERT_TRUE(WriteText(kProgram, QStringLiteral("Kept"), QStringLiteral("yes")));
    int raised = 0;
    SetNoticeHandler([&raised] { ++raised; });
    {
        FileSizeLimit limit(16);
        EXPECT_FALSE(WriteText(kProgram, QStringLiteral("Lost"), QStringLiteral("1")));
        EXPECT_FALSE(WriteText(kProgram, QStringLiteral("Lost"), QStringLiteral("2")));
    }
    SetNoticeHandler(nullptr);
    EXPECT_EQ(raised, 1);
    const QString notice = TakeNotice();
    EXPECT_TRUE(notice.startsWith(QStringLiteral("The settings cannot be saved to\n\"") + StoreFile() + QStringLiteral("\":\n")))
        << qPrintable(notice);
    EXPECT_TRUE(TakeNotice().isEmpty()) << "once per run";
    EXPECT_EQ(ReadText(kProgram, QStringLiteral("Kept")), QStringLiteral("yes"));
}

TEST_F(RegistryTest, EveryCharacterReadsBackFromTheFile) {
    const QString odd = QStringLiteral("quote \" back \\ tab \t line \r\n bell \x07 nul ") + QChar(0) +
                        QStringLiteral(" \u00e9\u4e2d \U0001F0A1 & / end");
    const QString key = kProgram + QStringLiteral("\\Fr\"ed \u00e9");
    ASSERT_TRUE(WriteText(key, QStringLiteral("Odd \"name\""), odd));
    ASSERT_TRUE(WriteBinary(key, QStringLiteral("Bytes"), QByteArray("\x00\xff\x10", 3)));
    Reset();
    EXPECT_EQ(ReadText(key, QStringLiteral("odd \"NAME\"")), odd);
    EXPECT_EQ(ReadBinary(key, QStringLiteral("Bytes")), QByteArray("\x00\xff\x10", 3));
    EXPECT_TRUE(TakeNotice().isEmpty());
}

TEST_F(RegistryTest, AValueWrittenAsItStandsLeavesTheFileAlone) {
    ASSERT_TRUE(WriteText(kProgram, QStringLiteral("RunState"), QStringLiteral("1")));
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(StoreFile()).constData(), &before), 0);
    EXPECT_TRUE(WriteText(kProgram, QStringLiteral("runstate"), QStringLiteral("1")));
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(StoreFile()).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "not replaced";
    EXPECT_TRUE(WriteText(kProgram, QStringLiteral("RunState"), QStringLiteral("2")));
    ASSERT_EQ(::stat(QFile::encodeName(StoreFile()).constData(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
}

TEST_F(RegistryTest, HeldChangesAreWrittenForAProcessThatEndsInsideABatch) {
    {
        Batch batch;
        WriteText(kProgram, QStringLiteral("Held"), QStringLiteral("yes"));
        EXPECT_FALSE(QFile::exists(StoreFile()));
        WriteHeldChanges();
        QFile f(StoreFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().contains("\"Held\""));
    }
    Reset();  // as the next start reads it
    EXPECT_EQ(ReadText(kProgram, QStringLiteral("Held")), QStringLiteral("yes"));
}

TEST_F(RegistryTest, AModalFormShowsOnlyOnceTheHeldChangesAreWritten) {
    QByteArray onDisk;
    {
        Batch batch;
        WriteText(kProgram, QStringLiteral("RunState"), QStringLiteral("2"));
        Form box;
        AnswerNextModal([&onDisk](Form& form) {
            QFile f(StoreFile());
            if (f.open(QIODevice::ReadOnly)) onDisk = f.readAll();
            form.Hide();
        });
        box.Show(true);
    }
    ClearModalAnswers();
    EXPECT_TRUE(onDisk.contains("\"RunState\", \"text\": \"2\"")) << onDisk.constData();
}

TEST_F(RegistryTest, AKeyDeeperThanAFileMayHoldIsRefused) {
    QStringList parts;
    for (int i = 1; i <= 64; ++i) parts << QStringLiteral("k%1").arg(i);
    const QString deepest = parts.join(QLatin1Char('\\'));
    const QString tooDeep = deepest + QStringLiteral("\\k65");
    EXPECT_TRUE(WriteText(deepest, QStringLiteral("v"), QStringLiteral("1")));
    EXPECT_FALSE(WriteText(tooDeep, QStringLiteral("v"), QStringLiteral("1")));
    EXPECT_FALSE(CreateKey(tooDeep));
    EXPECT_FALSE(KeyExists(tooDeep));
    // The file still reads back whole at the next start.
    Reset();
    EXPECT_EQ(ReadText(deepest, QStringLiteral("v")), QStringLiteral("1"));
    EXPECT_TRUE(TakeNotice().isEmpty());
}

// The temporary files the store writes through, as they are made in its folder during `act`.
QStringList TemporariesMadeBy(const std::function<void()>& act) {
    return testing::EntriesMadeIn(QFileInfo(StoreFile()).absolutePath(), act);
}

// Each write of the store (a replace, a copy of the file as written kept aside) goes through a
// temporary file of a name of the game's own, which the next start sweeps when a write was cut
// short and left it.
TEST_F(RegistryTest, AWritesTemporaryBearsANameOfTheGamesOwnThatTheNextStartSweeps) {
    ASSERT_TRUE(WriteText(kProgram, QStringLiteral("Kept"), QStringLiteral("yes")));
    QStringList made =
        TemporariesMadeBy([] { ASSERT_TRUE(WriteText(kProgram, QStringLiteral("RunState"), QStringLiteral("1"))); });
    made += TemporariesMadeBy([] {
        PutStoreFile(HandEditedFile({{"Fred", {{"CardSize", " 3"}}, {}}, {"Fred", {{"GameType", "2"}}, {}}}));
        EXPECT_EQ(ReadText(kProgram + QStringLiteral("\\Fred"), QStringLiteral("GameType")), QStringLiteral("2"));
        EXPECT_EQ(KeptAsWritten().size(), 1);
    });
    ASSERT_EQ(made.size(), 2) << made.join(QLatin1Char(' ')).toStdString();
    const QRegularExpression ours(QStringLiteral("^registry\\.json\\.rovavuzi-writing-[A-Za-z]{6}$"));
    for (const QString& name : made) EXPECT_TRUE(ours.match(name).hasMatch()) << name.toStdString();
    // Such a file left by a write cut short goes at the next start.
    const QDir dir(QFileInfo(StoreFile()).absolutePath());
    QFile left(dir.filePath(made.first()));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("{half a file");
    left.flush();
    left.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    left.close();
    Reset();
    EXPECT_EQ(ReadText(kProgram + QStringLiteral("\\Fred"), QStringLiteral("CardSize")), QStringLiteral(" 3"));
    EXPECT_FALSE(QFileInfo::exists(left.fileName()));
}

// At the first reading only the temporary files of the store's own writes cut short, left by a run
// before this one, are removed; whatever else stands beside the file stays: the player's copies
// of every sort, what the store set aside, and the leftovers of older builds, whose names a
// player's copy may bear too.
TEST_F(RegistryTest, OnlyTheStoresOwnLeftoversGoAtTheFirstReading) {
    ASSERT_TRUE(WriteText(kProgram, QStringLiteral("Kept"), QStringLiteral("yes")));
    const QDir dir(QFileInfo(StoreFile()).absolutePath());
    const QDateTime past = QDateTime::currentDateTime().addSecs(-60);
    struct Case {
        const char* name;
        bool goes;
        QDateTime modified;  // when not the past
    };
    const Case cases[] = {
        // The store's own temporaries of a run before.
        {"registry.json.rovavuzi-writing-AbCdEf", true, {}},
        {"registry.json.rovavuzi-writing-qwerty", true, {}},
        // The player's copies.
        {"registry.json.backup", false, {}},
        {"registry.json.2025Q4", false, {}},
        {"registry.json.BACKUP", false, {}},
        {"registry.json.bak", false, {}},
        {"registry.json.old-one", false, {}},
        {"registry.json.rovavuzi-writing-AbCdE", false, {}},
        {"registry.json.rovavuzi-writing-AbCdEfG", false, {}},
        {"registry.json.rovavuzi-writing-Ab3dEf", false, {}},
        {"registry.json.rovavuzi-writing-AbCdEf.bak", false, {}},
        {"copy of registry.json.rovavuzi-writing-AbCdEf", false, {}},
        // Older builds' temporaries: six letters or digits, as a copy of the player's may be named.
        {"registry.json.Ab3dE9", false, {}},
        {"registry.json.xyzabc", false, {}},
        // What the store set aside or kept as written.
        {"registry.json.unreadable-20200101-000000", false, {}},
        {"registry.json.as-written-20200101-000000", false, {}},
        // A write under way in another copy started since.
        {"registry.json.rovavuzi-writing-Fresha", false, QDateTime::currentDateTime().addSecs(60)},
    };
    for (const Case& c : cases) {
        QFile f(dir.filePath(QString::fromLatin1(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << c.name;
        f.write("{\"format\": 1, \"root\":");
        f.flush();
        f.setFileTime(c.modified.isValid() ? c.modified : past, QFileDevice::FileModificationTime);
    }
    // No ordinary file: a link and a folder of the temporaries' names.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("registry.json.backup")),
                            dir.filePath(QStringLiteral("registry.json.rovavuzi-writing-Linkzz"))));
    ASSERT_TRUE(dir.mkdir(QStringLiteral("registry.json.rovavuzi-writing-Folder")));
    Reset();
    EXPECT_EQ(ReadText(kProgram, QStringLiteral("Kept")), QStringLiteral("yes"));
    for (const Case& c : cases)
        EXPECT_EQ(QFileInfo::exists(dir.filePath(QString::fromLatin1(c.name))), !c.goes) << c.name;
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("registry.json.rovavuzi-writing-Linkzz"))).isSymLink());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("registry.json.rovavuzi-writing-Folder"))).isDir());
    EXPECT_TRUE(TakeNotice().isEmpty());
}

TEST_F(RegistryTest, OnlyAnOrdinaryFileOfASaneSizeIsRead) {
    const QString folder = QFileInfo(StoreFile()).absolutePath();
    const QByteArray path = QFile::encodeName(StoreFile());
    // A store of another's, elsewhere: a link to it is no settings file of the game's own, and it
    // is never read nor written.
    ASSERT_TRUE(WriteText(kProgram, QStringLiteral("Elsewhere"), QStringLiteral("1")));
    const QString decoy = Root().File(QStringLiteral("elsewhere/registry.json"));
    QDir().mkpath(QFileInfo(decoy).absolutePath());
    ASSERT_TRUE(QFile::copy(StoreFile(), decoy));
    const QByteArray decoyBytes = Root().Read(QStringLiteral("elsewhere/registry.json"));
    const std::function<void()> makers[] = {
        [&] { ASSERT_TRUE(QFile::link(decoy, StoreFile())); },
        [&] { ASSERT_TRUE(QFile::link(decoy + QStringLiteral(".gone"), StoreFile())); },
        [&] { ASSERT_EQ(::mkfifo(path.constData(), 0600), 0); },  // would block a reading for ever
        [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), StoreFile())); },  // would never end
        [&] { ASSERT_TRUE(QFile::link(folder, StoreFile())); },
        [&] {
            QFile f(StoreFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(f.resize(9 * 1024 * 1024));
        },
    };
    for (const auto& make : makers) {
        QDir().mkpath(folder);
        for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            QFile::remove(QDir(folder).filePath(name));
        make();
        Reset();
        EXPECT_FALSE(KeyExists(kProgram));
        EXPECT_TRUE(TakeNotice().contains(QStringLiteral("It was kept as")));
        // Set aside: the store works again.
        EXPECT_TRUE(WriteText(kProgram, QStringLiteral("New"), QStringLiteral("1")));
        EXPECT_TRUE(QFileInfo(StoreFile()).isFile());
        EXPECT_FALSE(QFileInfo(StoreFile()).isSymLink());
    }
    EXPECT_EQ(Root().Read(QStringLiteral("elsewhere/registry.json")), decoyBytes);
    EXPECT_FALSE(QFileInfo::exists(decoy + QStringLiteral(".gone"))) << "no file made through a link";
}

TEST_F(RegistryTest, AFolderReachedThroughALinkKeepsItsMode) {
    const QString real = Root().File(QStringLiteral("shared-settings"));
    ASSERT_TRUE(QDir().mkpath(real));
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0755), 0);
    const QString folder = QFileInfo(StoreFile()).absolutePath();
    QDir().mkpath(QFileInfo(folder).absolutePath());
    ASSERT_TRUE(QFile::link(real, folder));
    ASSERT_TRUE(WriteText(kProgram, QStringLiteral("RunState"), QStringLiteral("1")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    EXPECT_TRUE(QFileInfo::exists(real + QStringLiteral("/registry.json")));
}

}  // namespace
}  // namespace rvz::registry
