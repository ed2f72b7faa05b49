// The forum server's readers: the location "OPEN" carries, and the commands as TCP delivers them.
#include "kestrow/commands.h"
#include "kestrow/game_connection.h"
#include "kestrow/location.h"

#include <gtest/gtest.h>

#include <vector>

namespace rvz::kestrow {
namespace {

// A location is read as server and folder, then user, then password. The two splitting colons come
// after the server part, so every later colon belongs to the password: "pa:ss word" comes back
// whole, space included. A port of 0 means that the text named none.
TEST(Location, SplitsAtTheFirstTwoColonsAndKnowsWherePlainFtpIsAllowed) {
    std::optional<FtpLocation> l = ParseLocation(QStringLiteral("ftp.example.org/htdocs/forum:fdguser:pa:ss word"));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->host, QStringLiteral("ftp.example.org"));
    EXPECT_EQ(l->port, 0);
    EXPECT_EQ(l->folder, (QStringList{QStringLiteral("htdocs"), QStringLiteral("forum")}));
    EXPECT_EQ(l->user, QStringLiteral("fdguser"));
    EXPECT_EQ(l->password, QStringLiteral("pa:ss word"));
    EXPECT_FALSE(l->plainAllowed);

    // The colon before 2121 does not count as one of the two splitting colons, because the digits
    // after it run up to a slash. It is taken as the port, and the split into user and password
    // starts at the colon after "hosts".
    l = ParseLocation(QStringLiteral("127.0.0.1:2121/hosts:u:p"));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(l->port, 2121);
    EXPECT_EQ(l->folder, QStringList{QStringLiteral("hosts")});
    EXPECT_EQ(l->user, QStringLiteral("u"));
    EXPECT_EQ(l->password, QStringLiteral("p"));
    EXPECT_TRUE(l->plainAllowed);

    // A bare slash gives an empty folder list rather than a list holding one empty name. An empty
    // password is accepted as long as its colon is there; the next test shows the text without
    // that colon being refused.
    l = ParseLocation(QStringLiteral("127.0.0.1:2121/:u:"));
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->folder.isEmpty());
    EXPECT_EQ(l->password, QString());

    // No port form without a folder: the digits are the user's name.
    l = ParseLocation(QStringLiteral("ftp.example.org:2121:secret"));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->port, 0);
    EXPECT_EQ(l->user, QStringLiteral("2121"));
    EXPECT_EQ(l->password, QStringLiteral("secret"));

    // Only a loopback address written as such goes without TLS: a name could lead anywhere.
    for (const char* host : {"localhost.example.org", "ftplocalhost", "192.0.2.1", "10.0.0.1", "ftp.example.org"}) {
        l = ParseLocation(QString::fromLatin1(host) + QStringLiteral("/f:u:p"));
        ASSERT_TRUE(l) << host;
        EXPECT_FALSE(l->plainAllowed) << host;
    }
    for (const char* host : {"127.8.9.10", "localhost", "ftp.localhost", "FTP.LocalHost"}) {
        l = ParseLocation(QString::fromLatin1(host) + QStringLiteral("/f:u:p"));
        ASSERT_TRUE(l) << host;
        EXPECT_TRUE(l->plainAllowed) << host;
    }
}

TEST(Location, RefusesWhatNamesNoUsableServerFolderOrUser) {
    // Each text breaks a rule of its own, such as a missing colon, an empty host or an empty user.
    // Ports 0 and 65536 lie just outside the range 1 to 65535. The folder parts "." and ".." are
    // refused because they would move the path instead of naming a folder. CR LF ends a line on an
    // FTP control connection, so a user or password holding it would send a second command.
    for (const char* text : {"", "ftp.example.org", "ftp.example.org/folder", "ftp.example.org/folder:user",
                             "/folder:user:pw", "ftp.example.org/folder::pw", "user@evil.org/f:u:p",
                             "ftp.example.org/../up:u:p", "ftp.example.org/a/./b:u:p", "ftp.example.org:0/f:u:p",
                             "ftp.example.org:65536/f:u:p", "ftp.example.org/f:u\r\nDELE x:pw",
                             "ftp.example.org/f:u:pw\r\nDELE x", "ftp exam.org/f:u:p", "[::1]/f:u:p"}) {
        EXPECT_FALSE(ParseLocation(QString::fromLatin1(text))) << text;
    }
}

// Drains the reader until Next has nothing more to give. With settled false, a command that could
// still grow stays in the reader; with settled true, the sender counts as quiet and open-ended
// text is handed over as it stands.
std::vector<Command> ReadAll(CommandReader& reader, bool settled) {
    std::vector<Command> commands;
    while (std::optional<Command> command = reader.Next(settled)) commands.push_back(*command);
    return commands;
}

// Once the sender is quiet, what the reader held comes out as one Unknown command, and the next
// command reads as usual.
void ExpectOneUnknownThenReadsOn(CommandReader& reader) {
    std::vector<Command> got = ReadAll(reader, true);
    // A failed ASSERT leaves only this helper, not the test that called it, so it guards the
    // got[0] below and nothing in the caller.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].word, CommandWord::Unknown);
    EXPECT_FALSE(reader.Pending());
    reader.Feed("LIST");
    // Reading LIST with settled false shows that no remnant of the earlier text is glued to its
    // front, since that would make it part of another unknown word.
    got = ReadAll(reader, false);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].word, CommandWord::List);
}

TEST(CommandReader, CutsGluedAndSplitCommandsByTheirWords) {
    const QString entry = QStringLiteral("1d2d3d4c54001XFred.pxh");
    CommandReader reader;
    // Commands arrive with no separator between them, and their words differ in length, so the cut
    // after "ACK" can only come from recognising the word itself.
    reader.Feed("ACKSHUT");
    std::vector<Command> got = ReadAll(reader, false);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].word, CommandWord::Ack);
    EXPECT_EQ(got[1].word, CommandWord::Shut);

    // A word cut short waits for its rest.
    reader.Feed("AC");
    EXPECT_TRUE(ReadAll(reader, false).empty());
    reader.Feed("KCONNLIS");
    got = ReadAll(reader, false);
    // "AC" and "KCONNLIS" join to ACK, CONN and the beginning "LIS", which stays behind until the
    // "T" arrives.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].word, CommandWord::Conn);
    reader.Feed("T");
    got = ReadAll(reader, false);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].word, CommandWord::List);

    // An entry name ends at its extension where another command starts.
    reader.Feed("REMH" + entry.toUtf8() + "REMH" + entry.chopped(4).toUtf8() + ".pxpSH");
    got = ReadAll(reader, false);
    // Two commands come out although only "SH" follows the second name: the beginning of a command
    // word is enough to end a name at its extension. The "SH" itself is kept, and "UT" then
    // completes SHUT.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].word, CommandWord::RemoveHost);
    EXPECT_EQ(got[0].argument, entry);
    EXPECT_EQ(got[1].argument, entry.chopped(4) + QStringLiteral(".pxp"));
    reader.Feed("UT");
    EXPECT_EQ(ReadAll(reader, false).size(), 1u);

    // Split inside the name: it waits for the extension.
    reader.Feed("RESV1d2d3d4c540");
    EXPECT_TRUE(ReadAll(reader, false).empty());
    reader.Feed("01XFred.pxh");
    got = ReadAll(reader, false);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].word, CommandWord::Reserve);
    EXPECT_EQ(got[0].argument, entry);

    // An online name holding ".pxh" and a command's word, sent alone, stays one name.
    const QString odd = QStringLiteral("1d2d3d4c54001XA.pxhSHUTTLE.pxh");
    reader.Feed("ADDH" + odd.toUtf8());
    got = ReadAll(reader, false);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].argument, odd);
    // Nothing may be left over here: had the name been cut at its first ".pxh", the rest of the
    // text would have come out as a command or still be waiting.
    EXPECT_FALSE(reader.Pending());
}

TEST(CommandReader, TwoEntryCommandsInOneArrivalAreTwo) {
    const QString fred = QStringLiteral("1d2d3d4c54001XFred.pxh");
    const QString anna = QStringLiteral("5d6d7d8c54001XAnna.pxp");
    struct Case {
        const char* what;
        QByteArray bytes;
        std::vector<std::pair<CommandWord, QString>> commands;
    };
    // In the last case just the REMH is expected. OPEN's argument has no mark for its end, so it
    // stays in the reader while settled is false.
    const std::vector<Case> cases{
        {"two of a kind", "ADDH" + fred.toUtf8() + "ADDH" + anna.toUtf8(),
         {{CommandWord::AddHost, fred}, {CommandWord::AddHost, anna}}},
        {"two kinds", "RESV" + fred.toUtf8() + "REMH" + anna.toUtf8(),
         {{CommandWord::Reserve, fred}, {CommandWord::RemoveHost, anna}}},
        {"a word alone after", "REIN" + fred.toUtf8() + "LIST", {{CommandWord::Reinstate, fred}, {CommandWord::List, {}}}},
        {"an opening after", "REMH" + fred.toUtf8() + "OPENa:b/c:d", {{CommandWord::RemoveHost, fred}}},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh reader, because the last one leaves its OPEN waiting and that
        // would run into whatever is fed next.
        CommandReader reader;
        reader.Feed(c.bytes);
        const std::vector<Command> got = ReadAll(reader, false);
        ASSERT_EQ(got.size(), c.commands.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].word, c.commands[i].first) << c.what;
            EXPECT_EQ(got[i].argument, c.commands[i].second) << c.what;
        }
    }
}

TEST(CommandReader, ACommandPastTheBoundIsDroppedAndAnsweredOnceTheSenderIsQuiet) {
    CommandReader reader;
    reader.Feed("OPEN");
    const QByteArray piece(4096, 'x');
    // The loop feeds a little more than four times the bound and asks after each piece, so it
    // covers the time before the bound is crossed as well as long after it.
    for (qsizetype fed = 0; fed <= 4 * kMaxCommandBytes; fed += piece.size()) {
        reader.Feed(piece);
        EXPECT_FALSE(reader.Next(false)) << fed;
    }
    // The reader still reports something pending after dropping the bytes, because the sender is
    // owed one answer once it falls quiet.
    EXPECT_TRUE(reader.Pending());
    // What still comes of it before the sender is quiet goes too.
    reader.Feed("SHUT");
    EXPECT_FALSE(reader.Next(false));
    // The oversized command comes out as Unknown even though its first four bytes spelled OPEN, so
    // a shortened argument never passes for a real location.
    ExpectOneUnknownThenReadsOn(reader);
}

TEST(CommandReader, AnUnknownWordIsOneCommandHoweverManyArrivalsBringIt) {
    // Below the bound and far past it, in the pieces a socket hands over.
    for (const qsizetype size : {qsizetype(60000), qsizetype(1024 * 1024)}) {
        SCOPED_TRACE(size);
        CommandReader reader;
        size_t taken = 0;
        for (qsizetype fed = 0; fed < size; fed += 16384) {
            // The last piece is trimmed to what remains: 60000 bytes go in as three pieces of
            // 16384 and one of 10848.
            reader.Feed(QByteArray(std::min<qsizetype>(16384, size - fed), 'x'));
            taken += ReadAll(reader, false).size();
        }
        EXPECT_EQ(taken, 0u);
        ExpectOneUnknownThenReadsOn(reader);
    }
}

TEST(CommandReader, TakesOpenAndNamesWithoutAnEndOnceTheSenderIsQuiet) {
    CommandReader reader;
    reader.Feed("OPEN127.0.0.1:21/f:u:");
    // This could pass for a complete location with an empty password, but the rest may still be on
    // its way. Delivering it now would lose "pass:word".
    EXPECT_TRUE(ReadAll(reader, false).empty());
    reader.Feed("pass:word");
    std::vector<Command> got = ReadAll(reader, true);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].word, CommandWord::Open);
    EXPECT_EQ(got[0].argument, QStringLiteral("127.0.0.1:21/f:u:pass:word"));

    reader.Feed("RESV../../etc/passwd");
    EXPECT_TRUE(ReadAll(reader, false).empty());
    got = ReadAll(reader, true);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].word, CommandWord::Reserve);
    // The argument is handed over just as it came. The reader cuts commands apart and does not
    // judge names, so a Reserve argument carries no promise of being an entry name.
    EXPECT_EQ(got[0].argument, QStringLiteral("../../etc/passwd"));

    // A word of no command runs on until the sender is quiet.
    reader.Feed("HELLO");
    EXPECT_TRUE(ReadAll(reader, false).empty());
    reader.Feed(" THERE");
    EXPECT_TRUE(ReadAll(reader, false).empty());
    got = ReadAll(reader, true);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].word, CommandWord::Unknown);
    EXPECT_EQ(got[0].argument, QStringLiteral("HELLO THERE"));
    // The start of a word is no command yet, however long the rest takes.
    reader.Feed("SH");
    // Even a quiet sender does not turn "SH" into an Unknown command, unlike "HELLO", because it
    // can still become SHUT. It has to survive this settled read for the "UT" below to complete
    // it.
    EXPECT_TRUE(ReadAll(reader, true).empty());
    reader.Feed("UT");
    got = ReadAll(reader, true);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].word, CommandWord::Shut);

    // The byte 0xFF never occurs in valid UTF-8. The command is still cut at its extension and
    // delivered, with badText set, so the caller can answer it instead of waiting for more.
    reader.Feed("ADDH1d2d3d4c54001XFr\xff.pxh");
    got = ReadAll(reader, false);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].badText);
}

TEST(CommandLine, IsTheOneArgumentPnAndThePort) {
    EXPECT_EQ(PortFromArguments({QStringLiteral("PN54000")}), std::optional<quint16>(54000));
    EXPECT_EQ(PortFromArguments({QStringLiteral("PN1")}), std::optional<quint16>(1));
    // The prefix is matched with its case, and digits alone must follow it, without sign or space.
    // 65536 is one more than a quint16 holds and would wrap to 0 if it were simply narrowed. A
    // second argument spoils the line even when both are well formed.
    for (const QStringList& arguments :
         {QStringList{}, QStringList{QStringLiteral("PN")}, QStringList{QStringLiteral("PN0")},
          QStringList{QStringLiteral("PN65536")}, QStringList{QStringLiteral("PN-1")},
          QStringList{QStringLiteral("PN 54000")}, QStringList{QStringLiteral("pn54000")},
          QStringList{QStringLiteral("54000")}, QStringList{QStringLiteral("PN54000"), QStringLiteral("PN54001")}}) {
        EXPECT_FALSE(PortFromArguments(arguments)) << arguments.join(u' ').toStdString();
    }
}

}  // namespace
}  // namespace rvz::kestrow
