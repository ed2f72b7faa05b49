// The fixture of the game tests: a temporary root with the work folder, fresh core, preference,
// game and score state, the game flow's own answer to the core, and the seams of the subsystems
// not built yet installed fresh, so each test sets what it needs and reads what the game asked of
// them. The table's card areas are off-screen picture boxes. Pauses are skipped (the automatic
// modes' "no pause" flag) so that the waits of the round set-up cost no time, and a new deal does
// not wait for the start button (AutoStart). Message boxes are recorded and answered at once
// (support/message_recorder.h). The audio's own speech output and effects run on stand-ins whose
// record SoundCalls() reads (support/sound_record.h).
#pragma once

#include "core/error_report.h"
#include "core/state.h"
#include "display/table/table_link.h"
#include "model/cards.h"
#include "model/score_records.h"
#include "model/state.h"
#include "prefs/state.h"
#include "support/fresh_animation.h"
#include "support/menu_recorder.h"
#include "support/message_recorder.h"
#include "support/offscreen_table.h"
#include "support/opponent_double.h"
#include "support/prefs_double.h"
#include "support/qstring_print.h"
#include "support/sound_record.h"
#include "support/temp_root.h"
#include "support/main_window_double.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace rvz::testing {

constexpr int Card(int suit, int value, int copy = 1) { return CardCodeOf(suit, value, copy); }

class GameTest : public TempRootTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The calls of a seam that begin with a name.
    static QStringList CallsOf(const QStringList& calls, const QString& name);
    // The names of the turn files in the work folder's "Turn Data", in name order.
    static QStringList TurnFiles();
    // The pack as dealt (Deck 1..DeckSize), and the pack a seed makes for a round (the game state
    // left as it was).
    static std::vector<int> Pack();
    static std::vector<int> PackOfSeed(double seed, int round);
    // The pack's last card lies turned up.
    static void SetTurnedUp(int card) {
        Game().Deck[Game().DeckSize] = card;
        Game().TurnUpCard = card;
    }

    FakeClock clock;
    PrefsDouble prefsDouble;
    // What the game said and played (SoundCalls()), the gates open.
    SoundStandIns sounds;
    // The card areas the display draws into.
    std::optional<OffScreenTable> cardAreas;
};

// A deck whose cards are the codes 10, 20 .. 10 x size in order (slot i holds 10 x i).
void SetOrderedDeck(int size);

}  // namespace rvz::testing
