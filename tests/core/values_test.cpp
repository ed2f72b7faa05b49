/*
 * Pins the numeric and text helpers at their edges: crossed limits, halves, overflow, trailing
 * zeros and masks that are too short. Only the larger/smaller test needs the fixture, because it
 * reads the list of reported errors.
 */
#include "core/values.h"
#include "core_fixture.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

using ValuesTest = testing::CoreTest;

// The arguments are value, lower limit, upper limit. With crossed limits 10 and 3 the order shows:
// 5 is above 3 and gives 3, while 2 passes that test and is then raised to 10.
TEST(Values, CheckLimitsTestsTheUpperLimitFirst) {
    EXPECT_EQ(CheckLimits(5, 10, 3), 3);
    EXPECT_EQ(CheckLimits(2, 10, 3), 10);
    EXPECT_EQ(CheckLimits(7, 1, 9), 7);
    EXPECT_DOUBLE_EQ(CheckLimits(9.5, 1.0, 9.0), 9.0);
}

TEST_F(ValuesTest, LargerAndSmallerRoundHalvesToEvenAndReportOverflow) {
    EXPECT_EQ(LargerOf(3, 3), 3);
    EXPECT_EQ(SmallerOf(3, 3), 3);
    EXPECT_EQ(LargerOf(2.5, 1), 2);
    EXPECT_EQ(SmallerOf(-7, 4), -7);
    EXPECT_TRUE(ReportedErrors().empty());
    // An argument out of range gives 0 and exactly one error, whose location carries both
    // arguments.
    EXPECT_EQ(LargerOf(40000, 1), 0);
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].number, err::Overflow);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("General:LargerOf (40000, 1)"));
}

TEST(Values, YesNoValues) {
    EXPECT_TRUE(TrueOrFalse(8));
    EXPECT_TRUE(TrueOrFalse(-1));
    EXPECT_FALSE(TrueOrFalse(0));
    EXPECT_EQ(YesOrNo(0), QStringLiteral("No"));
    EXPECT_EQ(YesOrNo(true), QStringLiteral("Yes"));
}

TEST(Values, ReverseDigits) {
    const struct {
        // A fraction is read backwards up to the point, so 12.34 gives 43; 120 gives 21.
        double number, reversed;
    } cases[] = {
        {12.34, 43}, {987, 789}, {120, 21}, {-120, -21}, {-12.5, 5}, {1.5E+20, 5}, {0, 0}, {7, 7},
        {123456789012345.0, 543210987654321.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ReverseDigits(c.number), c.reversed) << c.number;
}

TEST(Values, RightFormatPadsButNeverShortens) {
    EXPECT_EQ(RightFormat(5, QStringLiteral("####0")), QStringLiteral("    5"));
    EXPECT_EQ(RightFormat(42, QStringLiteral("00000")), QStringLiteral("00042"));
    EXPECT_EQ(RightFormat(123, QStringLiteral("#0")), QStringLiteral("123"));
    EXPECT_EQ(RightFormat(0, QStringLiteral("####")), QStringLiteral("    "));
    EXPECT_EQ(RightFormat(1234567, QStringLiteral("######0")), QStringLiteral("1234567"));
}

}  // namespace
}  // namespace rvz
