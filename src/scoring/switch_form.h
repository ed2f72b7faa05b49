// The player window: choosing the auto player's skill when AutoPlay starts, the computer
// opponent's skill, the player at start-up, another player during a session (adding and removing
// players on the way) and the current player's new name. Twelve option buttons in a frame show
// either the six skill levels or the players; a panel below takes a new name.
//
// Callers set Players().SwitchFormMode, call PrepareSwitchForm (players.h), show the window
// modally and read what it left: the slot chosen, SwitchCancelled, the skills, "Quickly" and
// "Quietly". Every use unloads it, so each showing starts from the design.
//
// Names pass ValidPlayerName before any file is touched, and every player file is created,
// renamed and deleted with the name in lower case (found ignoring case). A rename moves the files
// first; when a move fails, what moved goes back, the old name and preferences stay, and the
// player is told. The close box acts as Cancel (as "Quit" at start-up).
#pragma once

#include "platform/controls.h"
#include "platform/forms.h"

namespace rvz {

class SwitchForm final : public Form {
public:
    SwitchForm();

    Frame Frame1{*this, QStringLiteral("Select Skill Level")};
    ControlArray<OptionButton> Option1{0, 11, Frame1};
    CommandButton cmdOK{Frame1, QStringLiteral("OK")};
    CommandButton cmdRemove{Frame1, QStringLiteral("Remove")};
    CommandButton cmdCancel{Frame1, QStringLiteral("Cancel")};
    CheckBox chkFastAutoDisplay{*this, QStringLiteral("Quickly")};
    CheckBox chkQuietAutoDisplay{*this, QStringLiteral("Quietly")};
    CommandButton cmdAdd{*this, QStringLiteral("Add")};
    Frame Frame2{*this, QStringLiteral("Add New Player Name")};
    TextBox Text1{Frame2};
    CommandButton cmdAddOK{Frame2, QStringLiteral("OK")};
    CommandButton cmdAddCancel{Frame2, QStringLiteral("Cancel")};
    CheckBox Check1{Frame2};

    // The help topic of the window's use.
    int HelpContext() const { return helpContext_; }
    // The window as tall as what it shows in its use: the name entry while it is open, else the
    // lowest of the list, the two AutoPlay boxes and the Add button.
    void FitHeight();
    // The window at least as wide as its title needs, what it holds staying centred.
    void FitWidthToTitle();
    // The uses that list the players: the list's slots and the offer of the last player's
    // preferences have room for the longest name a player may have, the frames and the window
    // widened where they lack it, the buttons and the entry staying centred.
    void FitToLongestName();
    // Chooses the first slot showing the name (letter case ignored), which runs its click; false
    // when none does.
    bool SetOptionName(const QString& name);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, CloseReason reason) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Option1_Click(int index);
    void cmdOK_Click();
    void cmdCancel_Click();
    // What Cancel (or "Quit") does before the window closes.
    void Cancel();
    void cmdAdd_Click();
    void Text1_Change();
    void cmdAddOK_Click();
    void cmdAddCancel_Click();
    void cmdRemove_Click();

    // A refused name: the bell, the message, the entry emptied for another try.
    void RefuseName(const QString& message, const QString& title);
    // The rename's moves of the player's files; false (and nothing moved) when one fails.
    bool MovePlayerFiles(const QString& from, const QString& to);
    void AddPlayer(const QString& name);
    void RenamePlayer(const QString& name);
    // The list shown again after the name entry closes.
    void CloseNameEntry();
    // While the name entry is open the list's frame ends, closed, under its last row, without its
    // buttons, and the entry stands below it; afterwards both are as designed, the buttons back.
    void FitListAboveEntry(bool entryOpen);
    void UnselectAll();

    int helpContext_ = 1012;
    bool activated_ = false;
    // The player the entry offers to take the preferences of ("LastPlayer").
    QString lastPlayer_;
    // The list's frame's height and the entry's top as designed (0 until the entry first opens),
    // and which of the list's buttons showed before the entry opened.
    int listHeight_ = 0;
    int entryTop_ = 0;
    bool listButtonsShown_[3] = {};
};

}  // namespace rvz
