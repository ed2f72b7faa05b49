// The name of the game's single-instance lock and of its lock file in the runtime folder, as the
// game and its uninstaller both know them. Header-only and Qt Core only: the uninstaller, which
// links no library of the game, includes it too.
//
// The game holds the lock exclusively (flock) from its start to its end. The uninstaller holds
// it shared while it removes the game's files: a copy of the game started meanwhile finds it
// held, and tells the uninstaller from another copy of the game by taking it shared itself,
// which only the uninstaller's lets it.
#pragma once

#include <QLatin1String>
#include <QString>

namespace rvz::instance {

// The name of the game's lock; its file and its channel's socket in the runtime folder carry it.
inline constexpr const char* kInstanceName = "FDGROVAVUZI";

// The lock file of the lock named `name`, in the runtime folder.
inline QString LockFileName(const QString& name = QLatin1String(kInstanceName)) { return name + QLatin1String(".lock"); }

}  // namespace rvz::instance
