/*
 * Checks the rvz helpers for rounding, number texts, string slicing, bounded arrays and day
 * numbers against fixed expected results, many of them in tables of input and output. A refused
 * input shows as a thrown RuntimeError, and two tests also compare its number. Rounding is the
 * rule that runs through the file: conversions and integer division send halves to even, while
 * Format sends them away from zero. The tests share no data, but the locale test changes
 * process-wide settings and has to put them back.
 */
#include "platform/basic.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace rvz {
namespace {

TEST(Rounding, HalvesGoToEven) {
    // -32768.5 lies halfway between -32768 and -32769; the even neighbour is -32768, so it still
    // fits in 16 bits.
    const struct { double in; int out; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3}, {-0.4, 0},
        {32767.4, 32767}, {-32768.5, -32768},
    };
    for (const auto& c : cases) EXPECT_EQ(CInt(c.in), c.out) << c.in;
}

// The range is checked after rounding: 32767.5 goes to the even 32768, one too many, whereas
// 32767.4 above still gave 32767. NaN has no whole value and counts as overflow too.
TEST(Rounding, SixteenBitOverflowRaisesSix) {
    for (double v : {32767.5, 32768.0, -32768.6, 1e10, std::nan("")}) {
        try {
            CInt(v);
            // Reached only if CInt returned. The try block stands in for EXPECT_THROW because the
            // error's number is compared as well.
            ADD_FAILURE() << v;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), err::Overflow);
        }
    }
    // The tie rule holds beyond 16 bits: 40000.5 goes to the even 40000. 3e9 exceeds the largest
    // signed 32-bit value, 2147483647.
    EXPECT_EQ(CLng(40000.5), 40000);
    EXPECT_THROW(CLng(3e9), RuntimeError);
    EXPECT_EQ(CheckInt16(-32768), -32768);
    EXPECT_THROW(CheckInt16(32768), RuntimeError);
}

TEST(Rounding, WholePartsAndIntegerDivision) {
    EXPECT_EQ(Int(2.7), 2);
    // Int goes down to the next whole number and Fix cuts towards zero, so they part only on
    // negative fractions: -2.5 gives -3 here and -2 from Fix.
    EXPECT_EQ(Int(-2.5), -3);
    EXPECT_EQ(Fix(-2.5), -2);
    EXPECT_EQ(Fix(2.7), 2);
    EXPECT_EQ(IDiv(7, 2), 3);
    // The quotient is cut towards zero, -3.5 to -3, and the remainder takes the sign of the
    // dividend: -7 is 3 times -2 with -1 left over.
    EXPECT_EQ(IDiv(-7, 2), -3);
    EXPECT_EQ(IDiv(7.5, 2), 4);  // 7.5 rounds to 8 first
    EXPECT_EQ(IDiv(6.5, 2), 3);  // 6.5 rounds to 6 first
    EXPECT_EQ(Mod(-7, 3), -1);
    EXPECT_EQ(Mod(7, -3), 1);
    EXPECT_THROW(IDiv(1, 0.4), RuntimeError);  // 0.4 rounds to 0
    EXPECT_THROW(Mod(1, 0), RuntimeError);
}

// Str keeps a column for the sign, blank when the number is not negative, and drops the zero
// before the point; CStr does neither. Both give up to 15 significant digits and turn to exponents
// at 1E+15 and, on the small side, at 1E-05, while 0.0001 is still written out.
TEST(NumberTexts, StrAndCStr) {
    const struct { double in; const char* str; const char* cstr; } cases[] = {
        {2, " 2", "2"},
        {-3, "-3", "-3"},
        {0, " 0", "0"},
        {2.5, " 2.5", "2.5"},
        {0.5, " .5", "0.5"},
        {-0.25, "-.25", "-0.25"},
        {1234567890, " 1234567890", "1234567890"},
        {9876543210.0, " 9876543210", "9876543210"},
        {1.5e20, " 1.5E+20", "1.5E+20"},
        {1e15, " 1E+15", "1E+15"},
        {123456789012345.0, " 123456789012345", "123456789012345"},
        {-999999999999999.0, "-999999999999999", "-999999999999999"},
        {-1e15, "-1E+15", "-1E+15"},
        {0.0001, " .0001", "0.0001"},
        {0.00001, " 1E-05", "1E-05"},
        {1.0 / 3.0, " .333333333333333", "0.333333333333333"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Str(c.in), QString::fromLatin1(c.str)) << c.in;
        EXPECT_EQ(CStr(c.in), QString::fromLatin1(c.cstr)) << c.in;
    }
}

// Val skips blanks even between digits, so "1 2" is 12, and stops at the first character that
// cannot continue the number: "3.5.6" gives 3.5 and "1e" gives 1. A text with no number at its
// start gives 0. &H reads hexadecimal, 1F being 16 + 15 = 31, and &o octal, 17 being 8 + 7 = 15.
TEST(NumberTexts, ValReadsTheLeadingNumber) {
    const struct { const char* in; double out; } cases[] = {
        {" 12 ", 12}, {"2.5", 2.5}, {"abc", 0}, {"", 0}, {"-7x", -7}, {"1 2", 12}, {"3.5.6", 3.5},
        {"1E3", 1000}, {"1e", 1}, {"&H1F", 31}, {"&o17", 15}, {".5", 0.5}, {"+4", 4}, {"2,5", 2},
        {"12/", 12}, {"9999999999", 9999999999.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.in)), c.out) << c.in;
}

TEST(NumberTexts, NumericTestAcceptsCommaAndIgnoresLocale) {
    // A German user: numbers are still written and read with "."; a stored "2,5" is accepted.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The C library keeps a locale of its own beside the toolkit's, and number conversions may
    // consult either, so both are set to German.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    double v = 0;
    EXPECT_TRUE(ParseNumber(QStringLiteral(" 2.5 "), &v));
    EXPECT_DOUBLE_EQ(v, 2.5);
    EXPECT_TRUE(ParseNumber(QStringLiteral("2,5"), &v));
    EXPECT_DOUBLE_EQ(v, 2.5);
    EXPECT_EQ(CStr(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(Format(1234.5, QStringLiteral("#,##0.0")), QStringLiteral("1,234.5"));
    // Both locales belong to the whole process; left German, they would reach the tests that run
    // later.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(previous);

    for (const char* yes : {"12", "-3", " 40000 ", "2.5", "1e5", "+1", ".5"})
        EXPECT_TRUE(IsNumeric(QString::fromLatin1(yes))) << yes;
    // Unlike Val, the whole text must be a number: "1e" and "12a" are refused although Val would
    // read their beginnings.
    for (const char* no : {"", " ", "abc", "True", "1.2.3", "1e", "12a", "--1", "2,5,0"})
        EXPECT_FALSE(IsNumeric(QString::fromLatin1(no))) << no;
}

// Halves go away from zero here, 2.5 to "3" where CInt gives 2. A result that rounds to zero loses
// its sign, as -0.2 does. A 0 in the pattern forces a digit, a # shows one only if needed, and
// other text is copied around the number.
TEST(NumberTexts, FormatPatterns) {
    const struct { double in; const char* pattern; const char* out; } cases[] = {
        {5, "00000", "00005"},     {12345, "####0", "12345"}, {7, "####0", "7"},
        {0, "#0", "0"},            {3.7, "#0", "4"},          {2.5, "0", "3"},
        {-2.5, "0", "-3"},         {-0.2, "0", "0"},          {1.25, "0.0", "1.3"},
        {1, "0.00", "1.00"},       {1.5, "#.##", "1.5"},      {1234567, "#,##0", "1,234,567"},
        {42, "Score: 0 pts", "Score: 42 pts"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.in, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.out))
            << c.in << " " << c.pattern;
    EXPECT_EQ(BoolText(true), QStringLiteral("True"));
    EXPECT_EQ(BoolText(false), QStringLiteral("False"));
}

TEST(TextSlicing, OneBasedPositions) {
    const QString s = QStringLiteral("Rovavuzi");
    EXPECT_EQ(Mid(s, 1, 3), QStringLiteral("Rov"));
    EXPECT_EQ(Mid(s, 5), QStringLiteral("vuzi"));
    // A length beyond the end is cut to what is there, and a start just past the end gives an
    // empty text, not an error.
    EXPECT_EQ(Mid(s, 8, 10), QStringLiteral("i"));
    EXPECT_EQ(Mid(s, 9), QString());
    EXPECT_EQ(Left(s, 0), QString());
    EXPECT_EQ(Left(s, 20), s);
    EXPECT_EQ(Right(s, 4), QStringLiteral("vuzi"));
    EXPECT_EQ(InStr(s, QStringLiteral("v")), 3);
    EXPECT_EQ(InStr(4, s, QStringLiteral("v")), 5);
    EXPECT_EQ(InStr(s, QStringLiteral("x")), 0);
    // An empty search text is found at the start position itself; a start beyond the text finds
    // nothing and gives 0.
    EXPECT_EQ(InStr(3, s, QString()), 3);
    EXPECT_EQ(InStr(20, s, QStringLiteral("v")), 0);
    EXPECT_EQ(InStrRev(s, QStringLiteral("v")), 5);
    EXPECT_EQ(Trim(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(Trim(QStringLiteral("\ta\t")), QStringLiteral("\ta\t"));  // only blanks
    EXPECT_EQ(LTrim(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(RTrim(QStringLiteral("  a ")), QStringLiteral("  a"));
    // Upper case can lengthen a text: the six letters here become seven.
    EXPECT_EQ(UCase(QStringLiteral("Straße")), QStringLiteral("STRASSE"));
    EXPECT_EQ(LCase(QStringLiteral("ÉLAN")), QStringLiteral("élan"));
    EXPECT_EQ(Len(QStringLiteral("Zoë")), 3);
    EXPECT_EQ(Space(3), QStringLiteral("   "));
    EXPECT_EQ(Chr(10), QStringLiteral("\n"));
    EXPECT_EQ(Asc(QStringLiteral("A")), 65);
    // Positions below 1, negative lengths and the code of an empty text's first character are
    // errors, not empty results.
    EXPECT_THROW(Mid(s, 0, 1), RuntimeError);
    EXPECT_THROW(Left(s, -1), RuntimeError);
    EXPECT_THROW(InStr(0, s, QStringLiteral("v")), RuntimeError);
    EXPECT_THROW(Asc(QString()), RuntimeError);
}

TEST(Arrays, BoundsAreKeptAndChecked) {
    // The template arguments are the first and last valid index, both included.
    VbArray<int, 1, 70> hand;
    hand.Fill(999);
    hand[1] = 10;
    hand[70] = 640;
    EXPECT_EQ(hand[1], 10);
    EXPECT_EQ(hand[70], 640);
    EXPECT_EQ(hand[35], 999);
    try {
        hand[71] = 1;
        ADD_FAILURE();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), err::SubscriptOutOfRange);
        EXPECT_EQ(e.Description(), QStringLiteral("Subscript out of range"));
    }
    EXPECT_THROW(hand[0], RuntimeError);

    VbArray2<int, 1, 80, 1, 4> rows;
    rows(80, 4) = 7;
    EXPECT_EQ(rows(80, 4), 7);
    // Each dimension is checked by itself: here the first index is one too high, below the second
    // is one too low.
    EXPECT_THROW(rows(81, 1), RuntimeError);
    EXPECT_THROW(rows(1, 0), RuntimeError);
}

TEST(Dates, SerialDaysRoundTrip) {
    EXPECT_EQ(DateSerial(QDate(1899, 12, 30)), 0);
    // Day 0 is 30 December 1899, so 1 January 1994 is day 34335 and the day before it, across the
    // year's end, 34334.
    EXPECT_EQ(DateSerial(QDate(1994, 1, 1)), 34335);
    EXPECT_EQ(DateSerial(QDate(1993, 12, 31)), 34334);
    EXPECT_EQ(DateFromSerial(34335), QDate(1994, 1, 1));
    for (int serial : {0, 34335, 45000, 60000}) EXPECT_EQ(DateSerial(DateFromSerial(serial)), serial);
}

}  // namespace
}  // namespace rvz
