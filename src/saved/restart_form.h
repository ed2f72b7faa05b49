// The window "Return To Turn" (the form Restart): the player picks an earlier turn of the round in
// play to go back to its start (Saved().RestartFormMode kReturnToTurn), or an earlier round of the
// game to play it again (kRestartRound). The caller sets the mode and shows the window modally;
// everything happens in its load and its two buttons.
#pragma once

#include "platform/controls.h"
#include "platform/forms.h"

namespace rvz {

class Restart final : public Form {
public:
    Restart();

    // The caption of the list ("Turn number:" or "Restart Round:") and the list of numbers.
    Label Label1{*this};
    ComboBox Combo1{*this, 2};
    // "Turn data not found!": no earlier turn has its turn file.
    Label Label2{*this};
    CommandButton Command1{*this, QStringLiteral("OK")};
    CommandButton Command2{*this, QStringLiteral("Cancel")};

protected:
    void Form_Load() override;

private:
    // The turns from TurnCounter - 1 down to 1 whose turn file exists; the rounds from RoundNumber
    // down to 1.
    void LoadTurnReturns();
    void LoadRoundReturns();
    void PlaceOverMainWindow();
};

// Sets the mode and shows the window modally.
void ShowRestart(int mode);

}  // namespace rvz
