// The message log: what it keeps, in developer mode only, and the lines it reads as.

#include "link_fixture.h"

#include "online/comm_stack.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

using CommStackTest = LinkTest;

// Separates log lines and also forms the break inside a wrapped one, so splitting on it yields one
// piece per entry only while no entry is long enough to wrap.
const QString kCrLf = QStringLiteral("\r\n");

TEST_F(CommStackTest, AMoveAndItsReceiptReadAsTwoLines) {
    Connect();
    SetLevel(4);
    // The send takes the next number, so starting from 2 the move is logged as 3, and the peer's
    // receipt must name 3.
    Online().OutSequence = 2;
    IPSend(QStringLiteral("OR"), QStringLiteral("PC182/"));
    PeerSendsAndWait("~FX/3%xR=3\r\n");
    EXPECT_EQ(CommStackString(30), QStringLiteral("Out:(3):OR=PC182/") + kCrLf + QStringLiteral("       Received receipt for 3.  Sent confirmation"));
}

TEST_F(CommStackTest, AReceivedMessageShowsWithTheReceiptSentAndItsConfirmation) {
    // Entries go straight into the log, without a connection. Six of them read as four lines,
    // because a receipt and the confirmation after it share one indented line.
    AddToCommStack(QStringLiteral("In:"), 4, QStringLiteral("CV"), QStringLiteral("hi"));
    AddToCommStack(QStringLiteral("Out:"), 4, QStringLiteral("xR"), QStringLiteral("4"));
    AddToCommStack(QStringLiteral("In:"), 6, QStringLiteral("xZ"), QStringLiteral("6"));
    AddToCommStack(QStringLiteral("In:"), 5, QStringLiteral("Dr"), QStringLiteral("0"));
    AddToCommStack(QStringLiteral("Out:"), 5, QStringLiteral("xR"), QStringLiteral("5"));
    // Only the data differs from the earlier xZ entry: 6 there reads as "Received confirmation", 0
    // here as "Assumed confirmation".
    AddToCommStack(QStringLiteral("In:"), 6, QStringLiteral("xZ"), QStringLiteral("0"));
    EXPECT_EQ(CommStackString(30), QStringLiteral("In:(4):CV=hi") + kCrLf + QStringLiteral("       Sent receipt for 4.  Received confirmation") +
                                       kCrLf + QStringLiteral("In:(5):Dr=0") + kCrLf +
                                       QStringLiteral("       Sent receipt for 5.  Assumed confirmation"));
}

TEST_F(CommStackTest, AnEntryRepeatedRightAfterItselfIsCounted) {
    for (int i = 0; i < 3; ++i) AddToCommStack(QStringLiteral("Out:"), 0, QStringLiteral("MA"), QStringLiteral("TRUE"));
    EXPECT_EQ(CommStackString(30), QStringLiteral("Out:(0):MA=TRUE (x3)"));
    // The sequence number counts in the comparison: the same name and data under 1 instead of 0
    // start a new entry and leave the x3 count alone.
    AddToCommStack(QStringLiteral("Out:"), 1, QStringLiteral("MA"), QStringLiteral("TRUE"));
    EXPECT_EQ(CommStackString(30), QStringLiteral("Out:(0):MA=TRUE (x3)") + kCrLf + QStringLiteral("Out:(1):MA=TRUE"));
}

TEST_F(CommStackTest, TheThirtyFirstEntryPushesTheOldestOut) {
    // Each entry carries different data, since identical neighbours would fold into one counted
    // entry and never fill the log.
    for (int i = 1; i <= 31; ++i) AddToCommStack(QStringLiteral("In:"), 1, QStringLiteral("CV"), QString::number(i));
    const QStringList lines = CommStackString(30).split(kCrLf);
    ASSERT_EQ(lines.size(), 30);
    EXPECT_EQ(lines.first(), QStringLiteral("In:(1):CV=2"));
    EXPECT_EQ(lines.last(), QStringLiteral("In:(1):CV=31"));
    // A smaller argument selects the newest entries, still listed oldest first.
    EXPECT_EQ(CommStackString(2), QStringLiteral("In:(1):CV=30") + kCrLf + QStringLiteral("In:(1):CV=31"));
}

TEST_F(CommStackTest, TheTextNeverOpensWithAReceiptOrAConfirmation) {
    AddToCommStack(QStringLiteral("Out:"), 1, QStringLiteral("OR"), QStringLiteral("KN"));
    // The entry's own sequence is 0 but its data is 1, and the expected line says "receipt for 1".
    AddToCommStack(QStringLiteral("In:"), 0, QStringLiteral("xR"), QStringLiteral("1"));
    AddToCommStack(QStringLiteral("Out:"), 1, QStringLiteral("xZ"), QStringLiteral("1"));
    AddToCommStack(QStringLiteral("In:"), 1, QStringLiteral("CV"), QStringLiteral("ok"));
    // The argument counts entries, not lines. The last three are xR, xZ and CV; the leading two
    // are dropped without reaching further back to replace them, so one line remains.
    EXPECT_EQ(CommStackString(3), QStringLiteral("In:(1):CV=ok")) << "the receipt and confirmation in range open nothing";
    EXPECT_EQ(CommStackString(4), QStringLiteral("Out:(1):OR=KN") + kCrLf + QStringLiteral("       Received receipt for 1.  Sent confirmation") + kCrLf +
                                      QStringLiteral("In:(1):CV=ok"));
}

TEST_F(CommStackTest, LongActionListsBreakBeforeAHashFromTheFortiethCharacterOn) {
    // 39 characters, then "#", then more: broken before that "#".
    const QString first = QString(39, QLatin1Char('a'));
    // The count starts afresh after each break. The first "#" is character 40, so it starts a new
    // line; there the next "#"s are characters 1 and 8, too early, and the one before KN is
    // character 49, which breaks again.
    const QString data = first + QStringLiteral("#PC182/#") + QString(40, QLatin1Char('b')) + QStringLiteral("#KN");
    AddToCommStack(QStringLiteral("Out:"), 1, QStringLiteral("OR"), data);
    const QString indent = kCrLf + QString(18, QLatin1Char(' '));
    EXPECT_EQ(CommStackString(1), QStringLiteral("Out:(1):OR=") + first + indent + QStringLiteral("#PC182/#") + QString(40, QLatin1Char('b')) +
                                      indent + QStringLiteral("#KN"));

    // Forty characters are never broken, nor a longer text whose "#"s all come before the fortieth.
    const QString unbroken[] = {QString(39, QLatin1Char('a')) + QStringLiteral("#"), QStringLiteral("PC182/#TS0/#") + QString(60, QLatin1Char('c'))};
    // The first text has its "#" at character 40, just where the other data broke, but nothing
    // follows it.
    for (const QString& d : unbroken) {
        ResetOnline();
        AddToCommStack(QStringLiteral("In:"), 2, QStringLiteral("OR"), d);
        EXPECT_EQ(CommStackString(1), QStringLiteral("In:(2):OR=") + d) << d.toStdString();
    }
}

TEST_F(CommStackTest, OutsideDeveloperModeNothingIsKeptAndTheResetEmptiesTheLog) {
    AddToCommStack(QStringLiteral("In:"), 1, QStringLiteral("CV"), QStringLiteral("hi"));
    // Proves the entry was kept, so the empty text below can only come from the reset.
    ASSERT_FALSE(CommStackString(30).isEmpty());
    IPReset();
    EXPECT_EQ(CommStackString(30), QString());

    // Switched off before connecting, so anything logged during the connection would also fail the
    // final check, along with the message sent and the one received.
    Core().DevMode = false;
    Connect();
    SetLevel(1);
    IPSend(QStringLiteral("CV"), QStringLiteral("quiet"));
    PeerSendsAndWait("~FX/CV=quiet too");
    EXPECT_EQ(CommStackString(30), QString());
}

}  // namespace
}  // namespace rvz::testing
