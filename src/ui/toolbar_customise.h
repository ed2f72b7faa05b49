// The toolbar's customise dialog "Customize Toolbar": the entries of the toolbar's set that are
// off the bar on the left, those on it in their order on the right; "Add ->" puts the chosen
// entry on the bar before the chosen one of the right, "<- Remove" takes it off, "Move Up" and
// "Move Down" move it, "Reset" puts the whole set back in the table's order. Every change shows on
// the bar at once. The placeholder at the end is not listed and stays last; "Close" ends it.
#pragma once

#include "platform/controls.h"
#include "platform/forms.h"

#include <vector>

namespace rvz {

class Toolbar;
class ToolbarButton;

class ToolbarCustomise final : public Form {
public:
    ToolbarCustomise();

    Label lblAvailable{*this, QStringLiteral("A&vailable toolbar buttons:")};
    Label lblCurrent{*this, QStringLiteral("&Toolbar buttons:")};
    ListBox lstAvailable{*this};
    ListBox lstCurrent{*this};
    CommandButton cmdAdd{*this, QStringLiteral("&Add ->")};
    CommandButton cmdRemove{*this, QStringLiteral("<- &Remove")};
    CommandButton cmdClose{*this, QStringLiteral("&Close")};
    CommandButton cmdReset{*this, QStringLiteral("R&eset")};
    CommandButton cmdUp{*this, QStringLiteral("Move &Up")};
    CommandButton cmdDown{*this, QStringLiteral("Move &Down")};

    // The toolbar it arranges (set before it is shown).
    void SetToolbar(Toolbar& bar);

    // The entries of both lists, in their order.
    const std::vector<ToolbarButton*>& Available() const { return available_; }
    const std::vector<ToolbarButton*>& Current() const { return current_; }

    void AddChosen();
    void RemoveChosen();
    void MoveChosen(int step);
    void ResetToTable();

private:
    // The lists filled from the bar; `chosenCurrent` stays chosen on the right.
    void Fill(int chosenAvailable, int chosenCurrent);
    // The bar arranged as the right list says, the placeholders last.
    void Apply();
    static QString Caption(const ToolbarButton& b);

    Toolbar* bar_ = nullptr;
    std::vector<ToolbarButton*> available_;
    std::vector<ToolbarButton*> current_;
};

// Shows the dialog modally over the main window for this toolbar; returns when it has closed.
void ShowToolbarCustomise(Toolbar& bar);

}  // namespace rvz
