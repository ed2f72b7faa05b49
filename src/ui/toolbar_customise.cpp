/*
 * Edits the arrangement of one toolbar through two lists. An editing method changes current_,
 * Apply hands the new order to the bar, and Fill reads the bar back and rebuilds both vectors and
 * both list boxes. Row i of a box therefore stands for element i of its vector, which the methods
 * rely on when they use a list index. SetToolbar has to come first; without a bar the editing
 * methods return at once.
 */
#include "ui/toolbar_customise.h"

#include "core/neighbours.h"
#include "core/state.h"
#include "platform/basic.h"
#include "platform/screen.h"
#include "platform/toolbar.h"

#include <algorithm>

namespace rvz {

ToolbarCustomise::ToolbarCustomise() {
    SetCaption(QStringLiteral("Customize Toolbar"));
    SetBorderStyle(BorderStyle::FixedDialog);
    // Falls back to 15 twips per pixel when the core holds no positive value, so the form cannot
    // get a zero size.
    const int tpx = Core().TwipsPerPixelX > 0 ? Core().TwipsPerPixelX : 15;
    const int tpy = Core().TwipsPerPixelY > 0 ? Core().TwipsPerPixelY : 15;
    // The form is sized in twips, the controls below in pixels. At 15 twips per pixel, 470 by 330
    // pixels become 7050 by 4950.
    Move(0, 0, 470 * tpx, 330 * tpy);
    lblAvailable.Move(8, 8, 170, 16);
    lstAvailable.Move(8, 26, 170, 260);
    cmdAdd.Move(186, 90, 96, 25);
    cmdRemove.Move(186, 122, 96, 25);
    lblCurrent.Move(290, 8, 170, 16);
    lstCurrent.Move(290, 26, 170, 200);
    cmdUp.Move(290, 232, 83, 25);
    cmdDown.Move(377, 232, 83, 25);
    cmdReset.Move(290, 264, 83, 25);
    cmdClose.Move(377, 264, 83, 25);
    cmdClose.SetCancel(true);
    cmdClose.SetDefault(true);
    // The handlers capture this, which holds because the controls are members and go when the form
    // does.
    cmdAdd.OnClick = [this] { AddChosen(); };
    cmdRemove.OnClick = [this] { RemoveChosen(); };
    cmdUp.OnClick = [this] { MoveChosen(-1); };
    cmdDown.OnClick = [this] { MoveChosen(1); };
    cmdReset.OnClick = [this] { ResetToTable(); };
    // Nothing is saved on closing, since each change has already been applied to the bar.
    cmdClose.OnClick = [this] { Unload(); };
    lstAvailable.OnDblClick = [this] { AddChosen(); };
    lstCurrent.OnDblClick = [this] { RemoveChosen(); };
}

// Takes the first text that is not empty: description, tooltip, then key. A doubled ampersand
// becomes a single one, so "A && B" is listed as "A & B".
QString ToolbarCustomise::Caption(const ToolbarButton& b) {
    if (b.Style() == toolbar::kSeparator) return QStringLiteral("Separator");
    QString text = b.Description().isEmpty() ? b.ToolTipText() : b.Description();
    if (text.isEmpty()) text = b.Key();
    return text.replace(QLatin1String("&&"), QLatin1String("&"));
}

// Only the address is kept, so the bar must outlive its use by the dialog.
void ToolbarCustomise::SetToolbar(Toolbar& bar) {
    bar_ = &bar;
    Fill(0, 0);
}

void ToolbarCustomise::Fill(int chosenAvailable, int chosenCurrent) {
    available_.clear();
    current_.clear();
    if (!bar_) return;
    // The bar counts its buttons from 1, unlike the vectors and the list boxes.
    for (int i = 1; i <= bar_->Count(); ++i) {
        ToolbarButton& b = bar_->Buttons(i);
        if (b.Style() != toolbar::kPlaceholder) current_.push_back(&b);
    }
    for (ToolbarButton* b : bar_->Set())
        if (!b->OnBar() && b->Style() != toolbar::kPlaceholder) available_.push_back(b);
    lstAvailable.Clear();
    for (const ToolbarButton* b : available_) lstAvailable.AddItem(Caption(*b));
    lstCurrent.Clear();
    for (const ToolbarButton* b : current_) lstCurrent.AddItem(Caption(*b));
    // Keeps a remembered row valid after a list has shrunk: row 5 of 5 entries becomes 4, row -1
    // becomes 0. An empty list gives -1 and must be handled apart, as std::clamp needs a lower
    // bound no greater than the upper.
    const auto clamp = [](int index, std::size_t count) { return count == 0 ? -1 : std::clamp(index, 0, static_cast<int>(count) - 1); };
    lstAvailable.SetListIndex(clamp(chosenAvailable, available_.size()));
    lstCurrent.SetListIndex(clamp(chosenCurrent, current_.size()));
}

void ToolbarCustomise::Apply() {
    // Works on a copy so that the placeholders do not get into current_, whose elements must match
    // the rows shown. Callers have already checked bar_.
    std::vector<ToolbarButton*> onBar = current_;
    for (ToolbarButton* b : bar_->Set())
        if (b->Style() == toolbar::kPlaceholder) onBar.push_back(b);
    bar_->Arrange(onBar);
}

void ToolbarCustomise::AddChosen() {
    const int a = lstAvailable.ListIndex();
    if (!bar_ || a < 0 || a >= static_cast<int>(available_.size())) return;
    int at = lstCurrent.ListIndex();
    // With nothing chosen on the right the entry goes to the end. Otherwise, with B chosen in A,
    // B, C, adding X gives A, X, B, C and leaves X chosen.
    if (at < 0 || at > static_cast<int>(current_.size())) at = static_cast<int>(current_.size());
    current_.insert(current_.begin() + at, available_[static_cast<std::size_t>(a)]);
    Apply();
    Fill(a, at);
}

void ToolbarCustomise::RemoveChosen() {
    const int c = lstCurrent.ListIndex();
    if (!bar_ || c < 0 || c >= static_cast<int>(current_.size())) return;
    current_.erase(current_.begin() + c);
    Apply();
    // The same row stays chosen, now holding the next entry; after the last of 5 is removed, row 4
    // is clamped to 3.
    Fill(lstAvailable.ListIndex(), c);
}

void ToolbarCustomise::MoveChosen(int step) {
    const int c = lstCurrent.ListIndex();
    const int to = c + step;
    // Testing c as well as the target matters: with nothing chosen, c = -1 and a step of 1 would
    // give the valid target 0.
    if (!bar_ || c < 0 || to < 0 || to >= static_cast<int>(current_.size())) return;
    std::swap(current_[static_cast<std::size_t>(c)], current_[static_cast<std::size_t>(to)]);
    Apply();
    Fill(lstAvailable.ListIndex(), to);
}

void ToolbarCustomise::ResetToTable() {
    if (!bar_) return;
    // The set goes to the bar as it stands, without Apply, so the placeholders keep their place in
    // the set.
    bar_->Arrange(bar_->Set());
    Fill(0, lstCurrent.ListIndex());
}

void ShowToolbarCustomise(Toolbar& bar) {
    ToolbarCustomise& dialog = FormInstance<ToolbarCustomise>();
    dialog.SetToolbar(bar);
    // Centred over the main window, 10 pixels lower.
    const CoreState& core = Core();
    const int tpy = core.TwipsPerPixelY > 0 ? core.TwipsPerPixelY : 15;
    // Centring on the screen is the fallback, replaced below when there is a main window. All the
    // terms are in twips, hence the conversion of the screen's pixels.
    double left = (screen::Width() * (core.TwipsPerPixelX > 0 ? core.TwipsPerPixelX : 15) - dialog.Width()) / 2.0;
    double top = (screen::Height() * tpy - dialog.Height()) / 2.0;
    if (const Form* main = Neighbours().mainWindow->MainForm()) {
        left = main->Left() + (main->Width() - dialog.Width()) / 2.0;
        top = main->Top() + (main->Height() - dialog.Height()) / 2.0;
    }
    dialog.Move(CInt(left), CInt(top + 10 * tpy));
    dialog.Show(true);
}

}  // namespace rvz
