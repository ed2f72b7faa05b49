// The end-of-round window: the round's result and the player's choice of what follows: go on
// ("OK"), play the same deal again ("Replay"; online "Disconnect" drops the link), go back to the
// round's last turn ("Undo", only while turn files of the round exist) or list the round's scoring
// ("Details", which leaves the window up). The end of the round shows it modally after clearing
// the choice flags in Game() and acts on them once it has closed. The review of the last tricks
// shows it too, titled "Trick Review", as a pause.
//
// Each button does what the voice command of the same name does: both call RoundScoreCommand1 to
// RoundScoreCommand4, which act on the window when it is up and shows that button, and do nothing
// otherwise.
#pragma once

#include "platform/controls.h"
#include "platform/forms.h"

namespace rvz {

class EndRnd final : public Form {
public:
    EndRnd();

    Label Label1{*this};
    Image Image2{*this};
    CommandButton Command1{*this, QStringLiteral("OK")};
    CommandButton Command4{*this, QStringLiteral("Details")};
    CommandButton Command2{*this, QStringLiteral("Replay")};
    CommandButton Command3{*this, QStringLiteral("Undo")};

    // Puts the pointer on the centre of "OK" (the preference AutoDialog).
    void PointAtOK();

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void PlaceOverTable();
};

// "OK": the speech cut off, the window closed.
void RoundScoreCommand1();
// "Replay": online "Disconnect" (DisconnectChosen); offline, after "Are You Sure?", ReplayChosen.
void RoundScoreCommand2();
// "Undo": UndoChosen.
void RoundScoreCommand3();
// "Details": the round's scoring listed; the window stays.
void RoundScoreCommand4();

}  // namespace rvz
