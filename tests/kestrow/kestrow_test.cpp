// kestrow as the game meets it: started with "PN<port>" and its token, connected back to the
// game's local port, driven command by command against a real FTP server on this computer.
#include "kestrow/forum_harness.h"
#include "kestrow/ftp_folder.h"
#include "support/sanitizer.h"

#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <list>
#include <map>

namespace rvz::testing {
namespace {

const QString kUser = QStringLiteral("fdg");
const QString kPassword = QStringLiteral("se:cret pw");
const QByteArray kFred = "192d0d2d17c54001XFred.pxh";
const QByteArray kAnna = "198d51d100d7c54001XAnna X.pxh";

QByteArray Reserved(const QByteArray& entry) { return entry.chopped(4) + ".pxp"; }

// Every file below a folder with its content, to see that nothing was touched.
std::map<QString, QByteArray> Snapshot(const QString& root) {
    std::map<QString, QByteArray> files;
    QDir dir(root);
    const QStringList names = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        if (QFileInfo(path).isDir()) {
            for (const auto& [sub, content] : Snapshot(path)) files[name + u'/' + sub] = content;
            files[name + u'/'] = {};
        } else {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            files[name] = file.readAll();
        }
    }
    return files;
}

class Kestrow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(QDir(root_.path()).mkpath(QStringLiteral("hosts")));
        // A file beside the directory's folder that no name may reach.
        Write(QStringLiteral("secret.txt"), "keep");
        ASSERT_TRUE(ftp_.Start(root_.path(), kUser, kPassword)) << ftp_.Error().toStdString();
    }

    QString Hosts() const { return root_.filePath(QStringLiteral("hosts")); }
    QByteArray Location() const { return ftp_.Location(QStringLiteral("hosts"), kUser, kPassword).toUtf8(); }
    void Write(const QString& relative, const QByteArray& content) {
        QFile file(root_.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    void AddEntry(const QByteArray& name) { Write(QStringLiteral("hosts/") + QString::fromUtf8(name), "\"FN=" + name + "\"\r\n"); }
    bool InFolder(const QByteArray& name) const { return QFile::exists(Hosts() + u'/' + QString::fromUtf8(name)); }
    QByteArray Content(const QByteArray& name) const {
        QFile file(Hosts() + u'/' + QString::fromUtf8(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A whole listing, from "CONN" (the directory open) to the unanswered last "ACK".
    QList<QByteArray> List(GameSide& game) {
        QList<QByteArray> names;
        EXPECT_EQ(game.Ask("CONN"), "SCAN");
        EXPECT_EQ(game.Ask("ACK"), "RETR");
        QByteArray reply = game.Ask("LIST");
        while (reply != "<end filelist>" && names.size() < 100) {
            if (reply == "FTPFAIL" || reply == "<no reply>") {
                ADD_FAILURE() << reply.toStdString();
                return names;
            }
            names.append(reply);
            reply = game.Ask("ACK");
        }
        game.Send("ACK");
        EXPECT_TRUE(game.Quiet());
        return names;
    }
    // Started and opened as a first listing does, up to "ACCS".
    void Open(GameSide& game) {
        ASSERT_TRUE(game.Start());
        ASSERT_EQ(game.Ask("OPEN" + Location()), "ICON");
        ASSERT_EQ(game.Ask("ACK"), "SERV");
        ASSERT_EQ(game.Ask("ACK"), "ACCS");
    }

    QTemporaryDir root_;
    FtpServer ftp_;
};

TEST_F(Kestrow, ConnectsBackWithItsTokenAndNothingElse) {
    GameSide game;
    ASSERT_TRUE(game.StartChild());
    ASSERT_TRUE(game.Accept());
    EXPECT_TRUE(game.Quiet());
    EXPECT_EQ(game.Child()->arguments(), QStringList{QStringLiteral("PN") + QString::number(game.Port())});
    EXPECT_FALSE(game.Child()->processEnvironment().value(QStringLiteral("KESTROW_TOKEN")).isEmpty());
}

TEST(KestrowCommandLine, WithoutTokenOrWithAnyOtherCommandLineItEndsWithoutConnecting) {
    {
        GameSide game;
        ASSERT_TRUE(game.StartChild({}, false));
        EXPECT_EQ(game.WaitForExit(), std::optional<int>(2));
        EXPECT_FALSE(game.ConnectionCame(100));
    }
    for (const QStringList& arguments : {QStringList{QStringLiteral("PN0")}, QStringList{QStringLiteral("54000")},
                                         QStringList{QStringLiteral("PN54000"), QStringLiteral("x")}}) {
        GameSide game;
        ASSERT_TRUE(game.StartChild(arguments));
        EXPECT_EQ(game.WaitForExit(), std::optional<int>(2)) << arguments.join(u' ').toStdString();
        EXPECT_FALSE(game.ConnectionCame(100));
    }
}

TEST_F(Kestrow, AFirstListingWordForWordThenASecondFromConn) {
    AddEntry(kFred);
    AddEntry(kAnna);
    AddEntry(Reserved("10d0d0d1c54001XTaken.pxh"));   // reserved: not listed
    Write(QStringLiteral("hosts/readme.txt"), "x");      // not an entry
    Write(QStringLiteral("hosts/ACK.pxh"), "x");         // a status word dressed as an entry
    GameSide game;
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.Ask("OPEN" + Location()), "ICON");
    EXPECT_EQ(game.Ask("ACK"), "SERV");
    EXPECT_EQ(game.Ask("ACK"), "ACCS");
    EXPECT_EQ(game.Ask("CONN"), "SCAN");
    EXPECT_EQ(game.Ask("ACK"), "RETR");
    QList<QByteArray> names{game.Ask("LIST"), game.Ask("ACK")};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (QList<QByteArray>{kFred, kAnna}));
    EXPECT_EQ(game.Ask("ACK"), "<end filelist>");
    game.Send("ACK");
    EXPECT_TRUE(game.Quiet());

    // The directory stays open: the next listing starts at "CONN" and sees a change.
    QFile::remove(Hosts() + u'/' + QString::fromUtf8(kAnna));
    EXPECT_EQ(List(game), QList<QByteArray>{kFred});
    // "ACK" with nothing to answer is never answered.
    game.Send("ACK");
    EXPECT_TRUE(game.Quiet());
}

TEST_F(Kestrow, TheDirectoryOperationsInTheFtpFolder) {
    GameSide game;
    Open(game);
    EXPECT_TRUE(List(game).isEmpty());
    const std::map<QString, QByteArray> outside = Snapshot(root_.path());

    struct Step {
        QByteArray command;
        QByteArray reply;
        QList<QByteArray> listed;
        QList<QByteArray> files;
    };
    const Step steps[] = {
        {"ADDH" + kFred, "DONE", {kFred}, {kFred}},
        {"RESV" + kFred, "DONE", {}, {Reserved(kFred)}},
        {"RESV" + kFred, "FAIL", {}, {Reserved(kFred)}},           // a second guest is too late
        {"REIN" + kFred, "DONE", {kFred}, {kFred}},
        {"REIN" + kFred, "FAIL", {kFred}, {kFred}},                 // nothing reserved to put back
        {"ADDH" + kAnna, "DONE", {kFred, kAnna}, {kFred, kAnna}},
        {"REMH" + kAnna, "DONE", {kFred}, {kFred}},
        {"REMH" + kAnna, "FAIL", {kFred}, {kFred}},                 // already gone
        {"RESV" + kFred, "DONE", {}, {Reserved(kFred)}},
        {"REMH" + Reserved(kFred), "DONE", {}, {}},                 // the closing host removes its copy
        {"ADDH" + Reserved(kFred), "FAIL", {}, {}},                 // only a waiting host's entry is added
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command.toStdString());
        EXPECT_EQ(game.Ask(step.command), step.reply);
        QList<QByteArray> listed = List(game);
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, step.listed);
        QList<QByteArray> files;
        for (const QString& name : QDir(Hosts()).entryList(QDir::Files, QDir::Name)) files.append(name.toUtf8());
        EXPECT_EQ(files, step.files);
    }
    // The one line an entry file holds.
    EXPECT_EQ(game.Ask("ADDH" + kFred), "DONE");
    EXPECT_EQ(Content(kFred), "\"FN=" + kFred + "\"\r\n");
    EXPECT_EQ(game.Ask("REMH" + kFred), "DONE");
    EXPECT_EQ(Snapshot(root_.path()), outside);
}

TEST_F(Kestrow, NamesThatAreNoEntryAreRefusedAndTouchNothing) {
    AddEntry(kFred);
    GameSide game;
    Open(game);
    const std::map<QString, QByteArray> before = Snapshot(root_.path());
    for (const QByteArray& command :
         {QByteArray("ADDH../secret.txt"), QByteArray("REMH../secret.txt"), QByteArray("REMH/secret.txt"),
          QByteArray("RESV1d2d3d4c54001X/../../secret.pxh"), QByteArray("ADDH1d2d3d4c54001Xa..b.pxh"),
          QByteArray("REMH1d2d3d4c54001Xa/b.pxh"), QByteArray("REIN1d2d3d4c54001X..\\x.pxh"),
          QByteArray("ADDH1d2d3d4c54001Xa\r\nDELE secret.txt\r\n.pxh"), QByteArray("RESV" + Reserved(kFred)),
          QByteArray("REMH1d2d3d4c54001XFr\xff.pxh"), QByteArray("REMH"), QByteArray("NOPE")}) {
        SCOPED_TRACE(command.toStdString());
        EXPECT_EQ(game.Ask(command), "FAIL");
    }
    EXPECT_EQ(Snapshot(root_.path()), before);
    EXPECT_EQ(List(game), QList<QByteArray>{kFred});
}

TEST_F(Kestrow, AStaleReservedCopyIsReplacedOnlyWhileTheEntryIsThere) {
    // Once on a server that renames onto an existing file, once on one that refuses to.
    for (const bool refusing : {false, true}) {
        SCOPED_TRACE(refusing ? "a server that does not replace" : "a server that replaces");
        if (refusing) {
            ftp_.Stop();
            ASSERT_TRUE(ftp_.StartNoReplace(root_.path(), kUser, kPassword)) << ftp_.Error().toStdString();
        }
        for (const QString& name : QDir(Hosts()).entryList(QDir::Files)) QFile::remove(Hosts() + u'/' + name);
        AddEntry(kFred);
        Write(QStringLiteral("hosts/") + QString::fromUtf8(Reserved(kFred)), "stale");
        const QByteArray anna = Reserved(kAnna);
        Write(QStringLiteral("hosts/") + QString::fromUtf8(anna), "held");
        GameSide game;
        Open(game);
        EXPECT_EQ(game.Ask("RESV" + kFred), "DONE");
        EXPECT_FALSE(InFolder(kFred));
        EXPECT_EQ(Content(Reserved(kFred)), "\"FN=" + kFred + "\"\r\n");
        // Anna's entry is already reserved: her copy stays as it is.
        EXPECT_EQ(game.Ask("RESV" + kAnna), "FAIL");
        EXPECT_EQ(Content(anna), "held");
        // Putting back onto an entry that is there again.
        AddEntry(kFred);
        EXPECT_EQ(game.Ask("REIN" + kFred), refusing ? "FAIL" : "DONE");
        // The way round the refusal was taken.
        if (refusing) {
            EXPECT_TRUE(ftp_.Log().contains(QStringLiteral("'File exists.'"))) << ftp_.Log().toStdString();
        }
    }
}

TEST_F(Kestrow, SplitCommandsAreReadWhole) {
    AddEntry(kFred);
    GameSide game;
    Open(game);
    // A word cut short waits for its rest however long that takes.
    game.Send("RE");
    EXPECT_TRUE(game.Quiet());
    game.Send("SV" + kFred.left(6));
    game.Send(kFred.mid(6));
    EXPECT_EQ(game.Reply(), "DONE");
    EXPECT_TRUE(game.Quiet());
    EXPECT_TRUE(InFolder(Reserved(kFred)));
}

TEST_F(Kestrow, TwoCommandsInOneWriteAreTwo) {
    // Short names: glued, the two could read as one entry named "<first>ADDH<second>".
    const QByteArray al = "1d2d3d4c54001XAl.pxh";
    const QByteArray bo = "5d6d7d8c54001XBo.pxh";
    GameSide game;
    Open(game);
    game.Send("ADDH" + al + "ADDH" + bo);
    QByteArray replies;
    while (replies.size() < 8) {
        const std::optional<QByteArray> reply = game.Reply();
        ASSERT_TRUE(reply) << replies.toStdString();
        replies += *reply;
    }
    EXPECT_EQ(replies, "DONEDONE");
    EXPECT_TRUE(InFolder(al));
    EXPECT_TRUE(InFolder(bo));
    EXPECT_EQ(QDir(Hosts()).entryList(QDir::Files).size(), 2);
}

// The most memory the process has held, in kB (its resident set at its peak).
qint64 PeakMemoryKb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

TEST_F(Kestrow, ACommandWithoutEndIsBoundedAndAnsweredFailOnceTheGameIsQuiet) {
    GameSide game;
    Open(game);
    // "OPEN" takes the rest of what comes: 100 MB of it without a pause.
    game.Send("OPEN");
    ASSERT_TRUE(game.SendRepeated(QByteArray(1024 * 1024, 'x'), 100));
    EXPECT_EQ(game.Reply(), "FAIL");
    const qint64 peak = PeakMemoryKb(game.Child()->processId());
    EXPECT_GT(peak, 0);
    if (!kAddressSanitizer) {  // its allocator's quarantine holds what the program let go
        EXPECT_LT(peak, 100 * 1024) << "kB";
    }
    // The directory stays open, and the next command is read as ever.
    EXPECT_EQ(game.Ask("CONN"), "SCAN");
    EXPECT_TRUE(game.Quiet());
}

TEST_F(Kestrow, AnUnknownWordInOneWriteGetsOneReplyWhateverItsLength) {
    GameSide game;
    Open(game);
    // Below the bound, past it, and far past it: several reads each.
    for (const int size : {60000, 1024 * 1024, 10 * 1024 * 1024}) {
        SCOPED_TRACE(size);
        game.Send(QByteArray(size, 'x'));
        EXPECT_EQ(game.Reply(), "FAIL");
        // The replies keep step with the commands.
        EXPECT_EQ(game.Ask("CONN"), "SCAN");
        EXPECT_EQ(game.Ask("ACK"), "RETR");
        EXPECT_TRUE(game.Quiet());
    }
}

TEST_F(Kestrow, AckShutInOneWriteGetsOneReplyAndEndsTheProgram) {
    GameSide game;
    Open(game);
    EXPECT_TRUE(List(game).isEmpty());
    game.Send("ACKSHUT");
    EXPECT_EQ(game.Reply(), "DONE");
    EXPECT_EQ(game.WaitForExit(), std::optional<int>(0));
}

TEST_F(Kestrow, ShutBeforeAnythingElseEndsItToo) {
    GameSide game;
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.Ask("SHUT"), "DONE");
    EXPECT_EQ(game.WaitForExit(), std::optional<int>(0));
}

TEST_F(Kestrow, ItEndsWhenTheGamesConnectionDrops) {
    GameSide game;
    Open(game);
    game.Drop();
    EXPECT_EQ(game.WaitForExit(), std::optional<int>(1));
}

TEST_F(Kestrow, AServerThatIsGoneOrRefusesGivesFtpFail) {
    AddEntry(kFred);
    GameSide game;
    Open(game);
    EXPECT_EQ(List(game), QList<QByteArray>{kFred});
    ftp_.Stop();
    EXPECT_EQ(game.Ask("CONN"), "FTPFAIL");
    EXPECT_EQ(game.Ask("LIST"), "FTPFAIL");
    // The game takes every reply to "ADDH" but "FAIL" as the entry added.
    EXPECT_EQ(game.Ask("ADDH" + kAnna), "FAIL");
    EXPECT_EQ(game.Ask("RESV" + kFred), "FTPFAIL");
    EXPECT_EQ(game.Ask("REIN" + kFred), "FTPFAIL");
    EXPECT_EQ(game.Ask("REMH" + kFred), "FTPFAIL");
    EXPECT_TRUE(InFolder(kFred));
    EXPECT_EQ(game.Ask("SHUT"), "DONE");
}

// The connection kept between commands may be gone when the game next asks: closed by a server
// whose idle limit passed (it says "421" first), or failed by libcurl itself, whose limit for an
// answer counts from the last command it sent, however long ago. Either way each command after the
// pause is carried out on a new connection, and the next one after it as well.
TEST_F(Kestrow, AfterAPauseEachCommandIsCarriedOutOnANewConnection) {
    FtpServer closing;
    ASSERT_TRUE(closing.StartWithIdleLimit(root_.path(), kUser, kPassword, 1)) << closing.Error().toStdString();
    enum class File { None, Entry, Copy };
    struct Case {
        const char* word;
        File before;
        const char* reply;
        File after;
    };
    const Case cases[] = {
        {"ADDH", File::None, "DONE", File::Entry},  {"REMH", File::Entry, "DONE", File::None},
        {"RESV", File::Entry, "DONE", File::Copy},  {"REIN", File::Copy, "DONE", File::Entry},
        {"CONN", File::Entry, "SCAN", File::Entry},
    };
    struct Run {
        const Case* c = nullptr;
        const char* server = "";
        QByteArray name;
        GameSide game;
    };
    // All at once, so that the test pauses only once.
    std::list<Run> runs;
    for (FtpServer* server : {&closing, &ftp_}) {
        for (const Case& c : cases) {
            Run& run = runs.emplace_back();
            run.c = &c;
            run.server = server == &closing ? "a server that closed it" : "a server that kept it";
            run.name = "1d2d3d4c54001X" + QByteArray(c.word) + (server == &closing ? "Closed" : "Kept") + ".pxh";
            if (c.before != File::None) AddEntry(c.before == File::Entry ? run.name : Reserved(run.name));
            ASSERT_TRUE(run.game.Start());
            ASSERT_EQ(run.game.Ask("OPEN" + server->Location(QStringLiteral("hosts"), kUser, kPassword).toUtf8()), "ICON");
            ASSERT_EQ(run.game.Ask("ACK"), "SERV");
            ASSERT_EQ(run.game.Ask("ACK"), "ACCS");
            // The kept connection stands in the folder, where the command goes on without a word.
            ASSERT_EQ(run.game.Ask("CONN"), "SCAN");
        }
    }
    QThread::sleep(kestrow::FtpFolder::kConnectTimeout + 1);
    for (Run& run : runs) {
        SCOPED_TRACE(std::string(run.c->word) + " on " + run.server);
        const QByteArray command = run.c->word == QByteArrayView("CONN") ? "CONN" : run.c->word + run.name;
        EXPECT_EQ(run.game.Ask(command), run.c->reply);
        EXPECT_EQ(run.game.Ask("CONN"), "SCAN") << "the next command";
        EXPECT_EQ(InFolder(run.name), run.c->after == File::Entry);
        EXPECT_EQ(InFolder(Reserved(run.name)), run.c->after == File::Copy);
    }
    EXPECT_TRUE(closing.Log().contains(QStringLiteral("Control connection timed out."))) << closing.Log().toStdString();
}

// A location that cannot be used fails; a log-in the server refuses (a wrong password, or none, as a
// private location has after a start) is said apart, at the log-in and at "CONN", so that the game
// can tell the player the password was refused.
TEST_F(Kestrow, ALocationThatCannotBeUsedGivesFtpFailARefusedLogInDenied) {
    struct Case {
        QByteArray location;
        const char* login;  // the reply to the "ACK" that logs in ("" : "OPEN" failed already)
        const char* conn;
    };
    const QString port = QString::number(ftp_.Port());
    const QString hosts = QStringLiteral("127.0.0.1:") + port + QStringLiteral("/hosts:") + kUser + u':';
    const Case cases[] = {
        {"nonsense", "", "FTPFAIL"},
        {(hosts + QStringLiteral("wrong")).toUtf8(), "DENIED", "DENIED"},
        {hosts.toUtf8(), "DENIED", "DENIED"},
        {(QStringLiteral("127.0.0.1:") + port + QStringLiteral("/hosts:nobody:") + kPassword).toUtf8(), "DENIED", "DENIED"},
        {("127.0.0.1:" + port + "/nowhere:" + kUser + ":" + kPassword).toUtf8(), "ACCS", "FTPFAIL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        GameSide game;
        ASSERT_TRUE(game.Start());
        QByteArray reply = game.Ask("OPEN" + c.location);
        if (*c.login == 0) {
            EXPECT_EQ(reply, "FTPFAIL");
            // Nothing to work in: the directory's operations fail.
            EXPECT_EQ(game.Ask("CONN"), c.conn);
            EXPECT_EQ(game.Ask("ADDH" + kFred), "FAIL");
            continue;
        }
        EXPECT_EQ(reply, "ICON");
        EXPECT_EQ(game.Ask("ACK"), "SERV");
        EXPECT_EQ(game.Ask("ACK"), c.login);
        EXPECT_EQ(game.Ask("CONN"), c.conn);
        // A directory operation after a refused log-in is a failure as any other.
        EXPECT_EQ(game.Ask("REMH" + kFred), "FTPFAIL");
        EXPECT_EQ(game.Ask("SHUT"), "DONE");
    }
}

TEST_F(Kestrow, ANameBelowLocalhostReachesTheLoopbackWithoutTls) {
    // A location that begins "ftp." as the game's FTP form wants, on this computer.
    AddEntry(kFred);
    GameSide game;
    ASSERT_TRUE(game.Start());
    const QByteArray location =
        ("ftp.localhost:" + QString::number(ftp_.Port()) + "/hosts:" + kUser + ":" + kPassword).toUtf8();
    EXPECT_EQ(game.Ask("OPEN" + location), "ICON");
    EXPECT_EQ(game.Ask("ACK"), "SERV");
    EXPECT_EQ(game.Ask("ACK"), "ACCS");
    EXPECT_EQ(List(game), QList<QByteArray>{kFred});
}

TEST(KestrowSilentServer, AServerThatNeverAnswersGivesFtpFailInTimeAndADroppedGameCutsTheWaitShort) {
    // A port that takes connections and never says a word.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const QByteArray open = "OPEN127.0.0.1:" + QByteArray::number(silent.serverPort()) + "/hosts:u:p";
    {
        GameSide game;
        ASSERT_TRUE(game.Start());
        EXPECT_EQ(game.Ask(open), "ICON");
        EXPECT_EQ(game.Ask("ACK"), "SERV");
        // Before the game's 30 s are up.
        game.Send("ACK");
        EXPECT_EQ(game.Reply(29000), std::optional<QByteArray>("FTPFAIL"));
    }
    GameSide game;
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.Ask(open), "ICON");
    EXPECT_EQ(game.Ask("ACK"), "SERV");
    game.Send("ACK");
    EXPECT_TRUE(game.Quiet(500));
    game.Drop();
    EXPECT_EQ(game.WaitForExit(), std::optional<int>(1));
}

TEST(KestrowTls, APasswordForAnotherComputerNeverGoesInClear) {
    // An address of this computer that is not its loopback stands for a server elsewhere.
    QString address;
    for (const QHostAddress& candidate : QNetworkInterface::allAddresses()) {
        if (candidate.protocol() == QAbstractSocket::IPv4Protocol && !candidate.isLoopback()) {
            address = candidate.toString();
            break;
        }
    }
    if (address.isEmpty()) GTEST_SKIP() << "this computer has no address but its loopback";
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("hosts")));
    FtpServer plain;
    ASSERT_TRUE(plain.Start(root.path(), kUser, kPassword, address)) << plain.Error().toStdString();
    GameSide game;
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.Ask("OPEN" + plain.Location(QStringLiteral("hosts"), kUser, kPassword).toUtf8()), "ICON");
    EXPECT_EQ(game.Ask("ACK"), "SERV");
    EXPECT_EQ(game.Ask("ACK"), "FTPFAIL");
    EXPECT_EQ(game.Ask("CONN"), "FTPFAIL");
    EXPECT_EQ(game.Ask("ADDH" + kFred), "FAIL");
    // The server logs every log-in, and every failed one: there was none.
    const QString log = plain.Log();
    EXPECT_FALSE(log.contains(QStringLiteral("logged in"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("USER"))) << log.toStdString();
}

}  // namespace
}  // namespace rvz::testing
