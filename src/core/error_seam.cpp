/*
 * Keeps each reported error in one shared list, prints it to stderr and returns to the caller.
 */
#include "core/error_seam.h"

#include "core/error.h"

#include <cstdio>

namespace rvz {

std::vector<ReportedError>& ReportedErrors() {
    // Built on the first call, so even a report during static initialisation finds it.
    static std::vector<ReportedError> errors;
    return errors;
}

void ReportError(int number, const QString& description, const QString& location, int line) {
    ReportedErrors().push_back({number, description, location, line});
    std::fprintf(stderr, "Error %d: %s in %s (line %d)\n", number, qPrintable(description), qPrintable(location), line);
}

}  // namespace rvz
