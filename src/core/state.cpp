#include "core/state.h"

#include "platform/events.h"
#include "platform/folders.h"

namespace rvz {

namespace {

CoreState Fresh() {
    CoreState s;
    // Where the program keeps its files when nothing else has been decided: the work folder in
    // the application data, the scoreboards in the documents. Start-up fixes them for the run.
    s.WorkFolder = folders::Join(folders::AppDataFolder(), QStringLiteral("Farrowdale Games"));
    s.ScoreboardFolder =
        folders::Join(folders::DocumentsFolder(), QStringLiteral("Farrowdale Games/Zodazoda & Ruvuduz"));
    return s;
}

}  // namespace

CoreState& Core() {
    static CoreState state = Fresh();
    return state;
}

void ResetCore() { Core() = Fresh(); }

bool ShutdownUnderway() { return Core().ShuttingDown || Core().ProgramFinished || WaitsAbandoned(); }

}  // namespace rvz
