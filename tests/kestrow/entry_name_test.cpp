// The entry-name check: the one shape a host's entry may have before it becomes a file path.
#include "online/entry_name.h"

#include <QString>

#include <gtest/gtest.h>

namespace rvz::online {
namespace {

struct NameCase {
    // UTF-16 literals, so that a row can hold a control character or a letter beyond ASCII as one
    // exact code unit.
    const char16_t* name;
    EntryKind kind;
};

// The rows sit on both sides of each limit: 255 passes and 256 fails in the address, 1 and 65535
// pass and 0 and 65536 fail after the "c", 32 characters pass and 33 fail in the name. In
// "192d0d2d17c54001XFred.pxh" the four numbers are joined by "d", 54001 follows the "c", "X" is
// the flag, and all after it up to the ending is the name, which is "Fred" here.
TEST(EntryName, AcceptsOnlyTheEntryShape) {
    const NameCase cases[] = {
        {u"192d0d2d17c54001XFred.pxh", EntryKind::Host},
        {u"192d0d2d17c54001XFred.pxp", EntryKind::Reserved},
        {u"0d0d0d0c1X.pxh", EntryKind::Host},                         // an empty online name
        {u"255d255d255d255c65535XName Withheld.pxh", EntryKind::Host},
        {u"10d0d0d1c54001XAXEL X.pxh", EntryKind::Host},              // "X" in the name: the first is the flag
        {u"10d0d0d1c54001XJos\u00e9 \u00c5se.pxh", EntryKind::Host},  // letters beyond ASCII
        {u"10d0d0d1c54001X12345678901234567890123456789012.pxh", EntryKind::Host},  // 32 long
        {u"10d0d0d1c54001X123456789012345678901234567890123.pxh", EntryKind::Invalid},
        {u"10d0d0d1c54001Xa.b.pxh", EntryKind::Host},
        {u"10d0d0d1c54001Xa..b.pxh", EntryKind::Invalid},
        {u"10d0d0d1c54001X...pxh", EntryKind::Invalid},
        {u"10d0d0d1c54001Xa/b.pxh", EntryKind::Invalid},
        {u"10d0d0d1c54001Xa\\b.pxh", EntryKind::Invalid},
        {u"10d0d0d1c54001Xa=b.pxh", EntryKind::Invalid},
        {u"10d0d0d1c54001Xa%2fb.pxh", EntryKind::Invalid},
        {u"10d0d0d1c54001Xa\r\nDELE x.pxh", EntryKind::Invalid},
        {u"10d0d0d1c54001Xa\tb.pxh", EntryKind::Invalid},
        {u"10d0d0d1c54001Xa\u0085b.pxh", EntryKind::Invalid},         // a control character beyond ASCII
        {u"10d0d0d1c54001XFred.PXH", EntryKind::Invalid},
        {u"10d0d0d1c54001XFred.txt", EntryKind::Invalid},
        {u"10d0d0d1c54001XFred", EntryKind::Invalid},
        {u"256d0d0d1c54001XFred.pxh", EntryKind::Invalid},
        {u"1d2d3c54001XFred.pxh", EntryKind::Invalid},                // three numbers
        {u"1d2d3d4d5c54001XFred.pxh", EntryKind::Invalid},            // five
        {u"1d2d3d1000c54001XFred.pxh", EntryKind::Invalid},
        {u"1.2.3.4c54001XFred.pxh", EntryKind::Invalid},
        {u"1d2d3d4c0XFred.pxh", EntryKind::Invalid},
        {u"1d2d3d4c65536XFred.pxh", EntryKind::Invalid},
        {u"1d2d3d4c123456XFred.pxh", EntryKind::Invalid},
        {u"1d2d3d4cXFred.pxh", EntryKind::Invalid},
        {u"1d2d3d4c54001Fred.pxh", EntryKind::Invalid},               // no flag letter
        {u"1d2d3d4c54001xFred.pxh", EntryKind::Invalid},
        {u"../1d2d3d4c54001XFred.pxh", EntryKind::Invalid},
        {u".pxh", EntryKind::Invalid},
        {u"", EntryKind::Invalid},
    };
    for (const NameCase& c : cases) {
        // Reads up to the terminating zero, so no row can hold a zero character inside its name.
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(CheckEntryName(name), c.kind) << name.toStdString();
        // The yes-or-no form must agree with the kind: Host and Reserved both count as entry
        // names.
        EXPECT_EQ(IsEntryName(name), c.kind != EntryKind::Invalid) << name.toStdString();
    }
}

TEST(EntryName, CountsCharactersNotCodeUnitsAndRefusesBrokenPairs) {
    // 32 characters from beyond the first plane take 64 code units and are still 32 long.
    QString name = QStringLiteral("1d2d3d4c54001X");
    // Each pass adds one surrogate pair, D83C DCA1, so a limit counted in code units would already
    // refuse the name after 16 passes.
    for (int i = 0; i < 32; ++i) name += QString::fromUcs4(U"\U0001F0A1", 1);
    EXPECT_EQ(CheckEntryName(name + QStringLiteral(".pxh")), EntryKind::Host);
    // A 33rd character tips it over, which shows that the limit still holds for pairs.
    EXPECT_EQ(CheckEntryName(name + QString::fromUcs4(U"\U0001F0A1", 1) + QStringLiteral(".pxh")),
              EntryKind::Invalid);

    // Half a pair is no character: first a high surrogate followed by "." instead of its low half.
    QString broken = QStringLiteral("1d2d3d4c54001XA");
    broken += QChar(0xD83C);
    EXPECT_EQ(CheckEntryName(broken + QStringLiteral(".pxh")), EntryKind::Invalid);
    broken = QStringLiteral("1d2d3d4c54001XA");
    // Then a low surrogate with "A" before it instead of a high half; the "B" behind it cannot
    // complete it.
    broken += QChar(0xDCA1);
    EXPECT_EQ(CheckEntryName(broken + QStringLiteral("B.pxh")), EntryKind::Invalid);
}

}  // namespace
}  // namespace rvz::online
