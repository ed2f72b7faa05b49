// Seam: the full error routine (the report, the diagnostic file, the e-mail window, the end of
// the program on a second error) replaces this. Until then a report is written to stderr and
// kept, so tests can see what was reported.
#pragma once

#include <QString>

#include <vector>

namespace rvz {

struct ReportedError {
    int number = 0;
    QString description;
    QString location;
    int line = 0;
};

// The errors reported so far in this run; tests clear it.
std::vector<ReportedError>& ReportedErrors();

}  // namespace rvz
