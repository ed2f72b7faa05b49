/*
 * Answers time queries from the source installed with SetClockSource or, while none is installed,
 * from a system clock built at the first query that needs it, so its ticks count from that moment.
 */
#include "platform/clock.h"

#include <QElapsedTimer>

namespace rvz {

namespace {

class SystemClock final : public ClockSource {
public:
    SystemClock() { timer_.start(); }
    std::int64_t Ticks() override { return timer_.elapsed(); }
    QDateTime Now() override { return QDateTime::currentDateTime(); }

private:
    QElapsedTimer timer_;
};

SystemClock& System() {
    static SystemClock clock;
    return clock;
}

ClockSource* g_source = nullptr;

ClockSource& Source() { return g_source ? *g_source : System(); }

}  // namespace

std::int64_t TickCount() { return Source().Ticks(); }
QDateTime Now() { return Source().Now(); }
void SetClockSource(ClockSource* source) { g_source = source; }

}  // namespace rvz
