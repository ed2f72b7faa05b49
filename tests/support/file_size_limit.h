// While a FileSizeLimit lives, no file of this process may grow past the bytes given: a write beyond
// fails with EFBIG ("File too large"), as a write on a full disk fails. It stands in for a disk
// without room for whoever runs the tests (a read-only folder stops no write of the superuser), and
// the program meets it at the very write a full disk refuses. Writes to pipes and terminals (the
// test's output) are not limited.
#pragma once

#include <csignal>

#include <sys/resource.h>

namespace rvz::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes = 0) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        // The signal a write beyond the limit raises would end the process: the write fails instead.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, before_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

}  // namespace rvz::testing
