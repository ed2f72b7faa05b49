// A window's toolbar: a row (or, at the left edge, a column) of picture buttons, separators and
// placeholders, each found by its key. It is a child of its container at the inside's top left,
// not in a dock area: aligned to the top it takes the inside's whole width, aligned to the left
// its whole height, and follows the container's size. The room it takes is for the window's own
// layout to leave free.
//
// The entries the program added since the last Clear are the toolbar's set. The user may take
// entries of the set off the bar and put them back, in any order: Count and Buttons walk only the
// entries on the bar, in their order (1-based). SaveArrangement gives that order as a block of
// bytes and RestoreArrangement puts it back.
//
// A button's pressed look is the program's: a click never toggles it. The events: ButtonClick (a
// button on the bar was clicked), DblClick (a double click on the bar off its buttons), MouseMove
// (the pointer moves over the bar, buttons held or not) and MouseUp (a mouse button is released
// after a press on the bar), with x and y in the toolbar's pixels (a release away from the bar
// gives a point outside it).
#pragma once

#include "platform/controls.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QToolBar>

#include <functional>
#include <memory>
#include <vector>

class QAction;

namespace rvz {

namespace toolbar {
// The styles of an entry.
inline constexpr int kButton = 0;
inline constexpr int kSeparator = 3;
inline constexpr int kPlaceholder = 4;
// The alignments.
inline constexpr int kAlignTop = 1;
inline constexpr int kAlignLeft = 3;
// The error of a key that is already taken.
inline constexpr int kKeyNotUnique = 35602;
}  // namespace toolbar

class Toolbar;

// One entry of a toolbar.
class ToolbarButton {
public:
    ToolbarButton(const ToolbarButton&) = delete;
    ToolbarButton& operator=(const ToolbarButton&) = delete;
    ~ToolbarButton();

    const QString& Key() const { return key_; }
    int Style() const { return style_; }
    // 1-based index into the toolbar's pictures; one outside them shows no picture.
    int Image() const { return image_; }
    void SetImage(int image);
    const QString& ToolTipText() const { return toolTip_; }
    void SetToolTipText(const QString& text);
    // The entry's name in the customise dialog.
    const QString& Description() const { return description_; }
    void SetDescription(const QString& text) { description_ = text; }
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // 1 drawn pressed, 0 released.
    int Value() const { return pressed_ ? 1 : 0; }
    void SetValue(int value);
    // Whether the entry is on the bar (the user may have taken it off), and its place there (1-based; 0 off).
    bool OnBar() const { return onBar_; }
    int Index() const;
    // Clicks the button as the user would: ButtonClick runs when it is on the bar, shown and enabled.
    void Click();

private:
    friend class Toolbar;
    ToolbarButton(Toolbar& bar, const QString& key, int style, int image);
    void ApplyIcon();

    Toolbar& bar_;
    QString key_;
    int style_;
    int image_;
    QString toolTip_;
    QString description_;
    bool visible_ = true;
    bool enabled_ = true;
    bool pressed_ = false;
    bool onBar_ = true;
    QAction* action_;
};

class Toolbar : public QToolBar, public ControlBase {
public:
    explicit Toolbar(Container& container);
    ~Toolbar() override;

    // The pictures: one row of square cells (cell n - 1 is picture n). An empty image leaves the
    // buttons bare.
    void SetImageList(const QImage& strip);
    bool HasImages() const { return !strip_.isNull(); }

    // The entries on the bar, in their order (1-based); error 9 outside them.
    int Count() const { return static_cast<int>(bar_.size()); }
    ToolbarButton& Buttons(int index);
    // The entry of the set with this key, on the bar or not; nullptr when none.
    ToolbarButton* Find(const QString& key);
    // Appends an entry to the set and the bar. A key another entry has raises error 35602; an
    // empty key is no key.
    ToolbarButton& Add(const QString& key, int style, int image);
    // Removes every entry.
    void Clear();
    // The set in the order the entries were added.
    std::vector<ToolbarButton*> Set() const;

    // Puts exactly these entries of the set on the bar, in this order (others of the set go off it).
    void Arrange(const std::vector<ToolbarButton*>& onBar);
    // The order of the entries on the bar: a block of bytes RestoreArrangement reads.
    QByteArray SaveArrangement() const;
    // Puts back the order a block names: buttons by key, separators and placeholders by their
    // turn among the set's. Keys the set lacks are passed over; a block that ends before its end
    // mark keeps what it named and the rest of the set follows in the set's order.
    void RestoreArrangement(const QByteArray& block);

    // 1 the top edge, 3 the left edge.
    int Align() const { return align_; }
    void SetAlign(int align);
    // Buttons wrap into further rows (at the left edge, a column of them).
    bool Wrappable() const { return wrappable_; }
    void SetWrappable(bool on) { wrappable_ = on; }
    // 0 flat, 1 three-dimensional (an etched edge toward the window).
    int Appearance() const { return appearance_; }
    void SetAppearance(int appearance);
    // Buttons drawn flat until the pointer is over them.
    bool Flat() const { return flat_; }
    void SetFlat(bool on);
    // Width or height across the alignment (the other follows the container).
    void SetThickness(int pixels);

    // How many times the bar was painted (tests of work that must not repaint).
    int Paints() const { return paints_; }

    std::function<void(ToolbarButton&)> OnButtonClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ToolbarButton;
    void Place();
    void Rebuild();
    void Triggered(ToolbarButton& button);
    void AdoptWidget(QAction* action);
    QIcon IconOf(int image) const;

    QWidget* container_;
    QImage strip_;
    std::vector<std::unique_ptr<ToolbarButton>> set_;
    std::vector<ToolbarButton*> bar_;
    int align_ = toolbar::kAlignTop;
    bool wrappable_ = false;
    int appearance_ = 1;
    bool flat_ = true;
    int thickness_ = 26;
    int paints_ = 0;
};

}  // namespace rvz
