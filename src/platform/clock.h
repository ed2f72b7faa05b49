// Time as the program sees it: a millisecond tick count for every duration and the local date
// and time. Tests replace the source with a controllable clock.
#pragma once

#include <QDateTime>

#include <cstdint>

namespace rvz {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    // Milliseconds from an arbitrary start, never going back.
    virtual std::int64_t Ticks() = 0;
    virtual QDateTime Now() = 0;
};

// Milliseconds of the tick count.
std::int64_t TickCount();
// The local date and time.
QDateTime Now();

// Installs another source (nullptr restores the system clock). The caller keeps ownership.
void SetClockSource(ClockSource* source);

}  // namespace rvz
