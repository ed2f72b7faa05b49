// The automatic modes' own state: the tutorial's track of the round's actions and events with its
// pending rule notes and the notes told so far in this run of the tutorial, the player set aside
// while a mode plays, and the card distribution's map. The flags that other
// subsystems read (the modes, the steps, the narration's place) are AutoState() in the model.
#pragma once

#include "model/action_record.h"
#include "platform/basic.h"

#include <QString>

namespace rvz {

// The waits for the player (the tutorial's "Next >>", AutoStep's next step, the AutoPilot's turn)
// test their flags after every event that arrives, and otherwise this often: a flag they wait for
// changes only in an event's handler.
inline constexpr int kPlayerWaitPollMs = 250;

// The rule notes (1..27) and the notes on the user interface (1..30) the tutorial tells.
inline constexpr int kRuleNotes = 27;
inline constexpr int kOperationNotes = 30;

struct AutoplayState {
    // The tutorial's track: records 1..ScenarioTrackCount (25 at most).
    ActionList ScenarioTrack{};
    int ScenarioTrackCount = 0;
    // The rule notes pending for the next narration, one a line, and how many were added since
    // the narration last emptied the track (3 at most).
    QString RuleNotesText;
    int RuleNoteCount = 0;
    // The notes told in this run of the tutorial; each is told once.
    VbArray<bool, 1, kOperationNotes> RuleNoteShown{};
    VbArray<bool, 1, kOperationNotes> OperationNoteShown{};
    // The notes on the user interface: 0 before the introduction, 1 after it, 2 after the tip
    // that closes them.
    int OperationStage = 0;

    // AutoPlay plays under a skill level's name: the player's own name meanwhile (empty while
    // the player's own name is in use).
    QString SavedPlayerName;
    // AutoStep and the tutorial put the player's scoreboard aside while they play; the counts of
    // it saved and whether it had changed, as they were.
    bool ScoreboardAside = false;
    int AsideSavedGameCount = 0;
    int AsideSavedRoundCount = 0;
    bool AsideScoreboardDirty = false;

    // A command of the player's that only shows something runs (ShowToThePlayer): the boxes it
    // shows are seen during the tutorial too.
    bool PlayerLooks = false;

    // The card distribution: per suit (1..4) and sort value (1..16) what is known of the card.
    VbArray2<int, 0, 4, 0, 16> CardMap{};
};

AutoplayState& Autoplay();
// A fresh state (tests).
void ResetAutoplay();

}  // namespace rvz
