/*
 * Checks that exceptions caught with catch (...) become numbered, described errors, and that
 * reporting one also records the procedure and its arguments.
 */
#include "core/error.h"
#include "core/error_report.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace rvz {
namespace {

int FailingProcedure(int side, const QString& text) {
    int result = 7;
    try {
        VbArray<int, 1, 3> slots;
        // With side 4, outside the bounds 1 to 3, the subscript throws before the assignment, so
        // result keeps its 7.
        result = slots[side];
    } catch (...) {
        ReportCurrentError(Where("Scoring:FailingProcedure", side, text, true, 2.5));
    }
    return result;
}

TEST(ErrorConvention, LocationCarriesTheArgumentsAndTheNumberTheText) {
    // Reports outlast the call that made them, so earlier ones would upset the count of one below.
    ReportedErrors().clear();
    EXPECT_EQ(FailingProcedure(4, QStringLiteral("Trick")), 7);
    ASSERT_EQ(ReportedErrors().size(), 1u);
    const ReportedError& e = ReportedErrors()[0];
    EXPECT_EQ(e.number, 9);
    EXPECT_EQ(e.description, QStringLiteral("Subscript out of range"));
    EXPECT_EQ(e.location, QStringLiteral("Scoring:FailingProcedure (4, Trick, True, 2.5)"));
    EXPECT_EQ(Where("General:Main"), QStringLiteral("General:Main"));
}

TEST(ErrorConvention, ForeignExceptionsGetNumbers) {
    try {
        throw std::logic_error("broken invariant");
    } catch (...) {
        // Must run inside the handler: no exception is passed in, and it is current only there.
        const ErrorInfo info = CurrentErrorInfo();
        EXPECT_EQ(info.number, kInternalError);
        EXPECT_EQ(info.description, QStringLiteral("broken invariant"));
    }
    try {
        throw std::bad_alloc();
    } catch (...) {
        EXPECT_EQ(CurrentErrorInfo().number, err::OutOfMemory);
    }
}

}  // namespace
}  // namespace rvz
