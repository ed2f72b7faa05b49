// Linked into every test program that uses the application core: the error routine runs quiet, so
// a test that provokes a reported error finds it in ReportedErrors() instead of a modal report
// and the end of the test program. The core's own tests of the error routine switch it back on.
#include "core/error_report.h"

namespace {
[[maybe_unused]] const bool kQuiet = [] {
    rvz::SetErrorReportQuiet(true);
    return true;
}();
}  // namespace
