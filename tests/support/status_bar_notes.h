// What the status bar and the table's whole redraws were asked while the object lives, as the
// status bar's watcher tells them ("ClearDisplay(4)", "RedrawDisplay", "RedrawStatusBar(True)",
// "DrawButtonDown(13)"), for tests without the off-screen table (support/offscreen_table.h), which
// keeps the same notes in its statusItems.
#pragma once

#include "display/table/status_bar_draw.h"
#include "support/call_record.h"

#include <QStringList>

namespace rvz::testing {

class StatusBarNotes {
public:
    StatusBarNotes() {
        WatchStatusBar(NotedAs([this](const QString& item) { items << item; }));
    }
    ~StatusBarNotes() { WatchStatusBar({}); }
    StatusBarNotes(const StatusBarNotes&) = delete;
    StatusBarNotes& operator=(const StatusBarNotes&) = delete;

    QStringList items;
};

}  // namespace rvz::testing
