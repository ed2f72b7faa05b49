// The game's neighbours installed fresh for a test: every seam standing in for a subsystem not
// built yet is blank again, the hands' geometry too, and the core, scoring, the saved games and the
// card display reach the game flow, the seams and the given preferences as the program's wiring
// would have it, and the flow the mouse procedures; the game flow's calls to the automatic modes
// and to the menus are recorded.
#pragma once

#include "audio/core_link.h"
#include "audio/neighbours.h"
#include "audio/state.h"
#include "automode/core_link.h"
#include "automode/tutorial_underbar.h"
#include "core/neighbours.h"
#include "display/cards/table_cards.h"
#include "display/neighbours.h"
#include "display/table/table_link.h"
#include "game/core_link.h"
#include "game/display_link.h"
#include "game/saved_link.h"
#include "game/scoring_link.h"
#include "input/hand_select.h"
#include "input/input_link.h"
#include "model/auto_state.h"
#include "model/hand_geometry.h"
#include "online/core_link.h"
#include "saved/state.h"
#include "scoring/neighbours.h"
#include "support/automode_recorder.h"
#include "support/fresh_animation.h"
#include "support/fresh_link.h"
#include "support/menu_recorder.h"
#include "support/opponent_double.h"
#include "support/prefs_double.h"
#include "support/main_window_double.h"
#include "support/remark_record.h"

namespace rvz::testing {

inline void InstallFreshGameSeams(PrefsDouble& prefs) {
    ResetAutoState();
    ResetSaved();
    UseOpponentDouble();
    TheTableLayoutLink() = TableLayoutLink{};
    ResetTableLayout();
    ResetHandGeometry();
    FreshAnimation();
    TheMainWindowDouble() = MainWindowDouble{};
    TheTutorialUnderbar() = nullptr;
    RecordRemarks();
    ResetAudio();
    ResetAudioNeighbours();
    FreshLink();
    ResetTableCards();
    Neighbours() = {&TheAutoModesForCore(), &TheGameFlowForCore(), &TheTableLayoutLink(), &TheMainWindowDouble(), &TheAudioForCore(), &TheLinkForCore(), &prefs};
    ScoringNeighbours() = {&TheGameFlowForScoring(), &TheMainWindowDouble()};
    UseSavedNeighbours();
    UseDisplayNeighbours();
    UseInput();
    ResetHandMouse();
    RecordAutoModes();
    RecordMenus();
}

}  // namespace rvz::testing
