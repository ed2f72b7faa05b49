/*
 * Sets up and clears away the global state that each core test runs on.
 */
#include "core_fixture.h"

#include "core/neighbours.h"
#include "platform/folders.h"

#include <QDir>

namespace rvz::testing {

void CoreTest::SetUp() {
    TempRootTest::SetUp();
    ResetCore();
    QDir().mkpath(Core().WorkFolder);
    QDir().mkpath(Core().ScoreboardFolder);
    ReportedErrors().clear();
    Neighbours() = {&autoModes, &gameFlow, &table, &mainWindow, &sound, &link, &prefs};
}

// The neighbours are bare pointers to this fixture's members, so they are unhooked before those
// members are destroyed.
void CoreTest::TearDown() {
    ResetNeighbours();
    ResetCore();
    TempRootTest::TearDown();
}

}  // namespace rvz::testing
