// Controls of our forms: labels, command buttons, check boxes, option buttons, text boxes, combo
// and list boxes, file lists, scroll bars, frames and images, each a Qt widget with the
// properties and events the game's windows are written against.
//
// Positions and sizes are pixels of the control's container (a form, a frame or a picture box).
// Events are handler functions the window sets (OnClick, OnMouseDown, ...); unset ones do
// nothing. Mouse events carry the button (1 left, 2 right, 4 middle; for a move, the buttons
// held), the shift state (1 Shift, 2 Ctrl, 4 Alt) and x and y in the control's pixels. A double
// click gives MouseDown, MouseUp, Click, then DblClick and MouseUp. A control keeps the mouse from
// its press to the release: hidden meanwhile (the stock box hidden by its own press), it still
// gets the moves and the release. Key events carry the key
// code of the platform's virtual keys (13 Enter, 27 Escape, 112 F1, 'A' for the A key) and the
// shift state; KeyPress carries the character code, and a handler that sets it to 0 swallows
// the key.
//
// Value changes made by the program raise the same events as the user's: setting a check box's
// value, a list's selection or a text box's text runs its Click or Change handler at once,
// nested in the code that made the change. Windows that must not act on their own changes keep
// a flag for it.
//
// Captions treat "&" as the mark of an access key (the next letter is underlined; on buttons,
// check boxes, option buttons and menus Alt with it presses the control) and show "&&" as "&".
#pragma once

#include "platform/basic.h"
#include "platform/color.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QString>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;

namespace rvz {

class Form;

namespace mouse {
inline constexpr int Left = 1;
inline constexpr int Right = 2;
inline constexpr int Middle = 4;
}  // namespace mouse

namespace shift {
inline constexpr int Shift = 1;
inline constexpr int Ctrl = 2;
inline constexpr int Alt = 4;
}  // namespace shift

namespace key {
inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Menu = 18;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int F1 = 112;
}  // namespace key

// The key code, shift state and mouse buttons of Qt's events in the game's numbering (0 for a
// key without a code).
int KeyCodeOf(const QKeyEvent& event);
int ShiftOf(Qt::KeyboardModifiers modifiers);
int ButtonsOf(Qt::MouseButtons buttons);

using MouseHandler = std::function<void(int button, int shift, double x, double y)>;
using KeyHandler = std::function<void(int& keyCode, int shift)>;
using KeyPressHandler = std::function<void(int& keyAscii)>;

// Something controls are placed in: a form, a frame or a picture box.
class Container {
public:
    virtual ~Container() = default;
    virtual QWidget* ContainerWidget() = 0;
    virtual Form& OwnerForm() = 0;
};

// What every control has.
class ControlBase {
public:
    virtual ~ControlBase();
    ControlBase(const ControlBase&) = delete;
    ControlBase& operator=(const ControlBase&) = delete;

    QWidget& Widget() { return widget_; }
    const QWidget& Widget() const { return widget_; }
    Form& OwnerForm() { return form_; }

    int Left() const { return widget_.x(); }
    int Top() const { return widget_.y(); }
    int Width() const { return widget_.width(); }
    int Height() const { return widget_.height(); }
    void SetLeft(int left) { Move(left, Top()); }
    void SetTop(int top) { Move(Left(), top); }
    void SetWidth(int width) { Move(Left(), Top(), width, Height()); }
    void SetHeight(int height) { Move(Left(), Top(), Width(), height); }
    // A size below 0 keeps the present one.
    virtual void Move(int left, int top, int width = -1, int height = -1);

    // The control's own setting (a visible control in a hidden window answers true).
    bool Visible() const { return !widget_.isHidden(); }
    void SetVisible(bool visible) { widget_.setVisible(visible); }
    bool Enabled() const { return !widget_.testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool enabled) { widget_.setEnabled(enabled); }

    // Index in a control array; -1 for a control that stands alone.
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    const QString& Tag() const { return tag_; }
    void SetTag(const QString& tag) { tag_ = tag; }
    QString ToolTipText() const { return widget_.toolTip(); }
    void SetToolTipText(const QString& text) { widget_.setToolTip(text); }

    QFont Font() const { return widget_.font(); }
    void SetFont(const QFont& font);
    QString FontName() const { return widget_.font().family(); }
    void SetFontName(const QString& name);
    double FontSize() const { return widget_.font().pointSizeF(); }
    void SetFontSize(double points);
    bool FontBold() const { return widget_.font().bold(); }
    void SetFontBold(bool on);
    bool FontItalic() const { return widget_.font().italic(); }
    void SetFontItalic(bool on);
    bool FontUnderline() const { return widget_.font().underline(); }
    void SetFontUnderline(bool on);

    Color BackColor() const { return backColor_; }
    void SetBackColor(Color c);
    Color ForeColor() const { return foreColor_; }
    void SetForeColor(Color c);

    // Position in the window's tab order, from 0; setting it moves the others along.
    int TabIndex() const;
    void SetTabIndex(int index);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool on);
    void SetFocus();
    bool HasFocus() const;
    // A standard pointer number (0 the window's own, 99 the image given by SetMouseIcon).
    void SetMousePointer(int number);
    void SetMouseIcon(const QCursor& cursor);
    int MousePointer() const { return mousePointer_; }
    // Paints the control now.
    void Refresh() { widget_.repaint(); }
    // Its place in the stacking of its container's controls: 0 in front of all, 1 behind all.
    void ZOrder(int position = 0) {
        if (position == 0)
            widget_.raise();
        else
            widget_.lower();
    }

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    MouseHandler OnMouseDown;
    MouseHandler OnMouseUp;
    MouseHandler OnMouseMove;
    KeyHandler OnKeyDown;
    KeyHandler OnKeyUp;
    KeyPressHandler OnKeyPress;
    std::function<void()> OnGotFocus;
    std::function<void()> OnLostFocus;

    // Whether the control can take the focus now (a tab stop, shown, enabled, a kind that takes it).
    bool CanTakeFocus() const;

protected:
    // clicksFromMouse: the control makes its Click from a left press and release on it (labels,
    // pictures, frames); the others raise Click from their own action.
    ControlBase(QWidget& widget, Container& container, bool clicksFromMouse);
    // Input on an inner widget (the editor of a text box, the rows of a list) counts as input on
    // the control.
    void RouteInput(QWidget& inner);
    // Colours changed: the default paints them through the widget's palette.
    virtual void ApplyColors();
    // Runs OnClick with the control's form held (FormHold).
    void RaiseClick();

private:
    friend class InputFilter;
    friend class MouseCapture;
    bool FilterInput(QObject* watched, QEvent* event);

    QWidget& widget_;
    Form& form_;
    int index_ = -1;
    QString tag_;
    Color backColor_ = kButtonFace;
    Color foreColor_ = kButtonText;
    bool customColors_ = false;
    bool clicksFromMouse_;
    bool leftPressed_ = false;
    bool tabStop_ = true;
    int mousePointer_ = 0;
    std::unique_ptr<QObject> filter_;
};

// What a label draws and how it fits. A base of Label placed before ControlBase, so every field
// is set before ControlBase's constructor gives the widget its font: that delivers a font change,
// and a label refits on one.
struct LabelFields {
    QString caption_;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    int backStyle_ = 1;
    int borderStyle_ = 0;
    int alignment_ = 0;
    bool useMnemonic_ = true;
};

// A caption on the window. Back style 0 is transparent, 1 opaque; border style 1 draws a
// single-line border. AutoSize fits the label to its caption: without word wrap both ways,
// with it only the height.
class Label : public QWidget, private LabelFields, public ControlBase {
public:
    explicit Label(Container& container, const QString& caption = {});

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    int BackStyle() const { return backStyle_; }
    void SetBackStyle(int style);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    // 0 left, 1 right, 2 centred.
    int Alignment() const { return alignment_; }
    void SetAlignment(int alignment);
    // Whether "&" marks an access key (on by default); off, "&" shows as it stands.
    bool UseMnemonic() const { return useMnemonic_; }
    void SetUseMnemonic(bool on);
    // The height the caption takes as it is painted, wrapped at the label's width, its border
    // included: more than the label's height when the label cuts its last lines.
    int CaptionHeight() const;

    void Move(int left, int top, int width = -1, int height = -1) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void ApplyColors() override { update(); }

private:
    int TextFlags() const;
    // The border's pixels, 2 with border style 1.
    int Border() const;
    // The caption's height wrapped at the label's width inside its border, the border left out.
    int WrappedTextHeight() const;
    void Fit();
};

// A push button. Enter presses the form's default button (or the button that has the focus),
// Escape its cancel button.
class CommandButton : public QPushButton, public ControlBase {
public:
    explicit CommandButton(Container& container, const QString& caption = {});

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Default() const;
    void SetDefault(bool on);
    bool Cancel() const;
    void SetCancel(bool on);
    // Presses the button as a click would (Click runs when the button is enabled).
    void Click();
};

// Value 0 unticked, 1 ticked, 2 greyed. The user's clicks switch between 0 and 1.
class CheckBox : public QCheckBox, public ControlBase {
public:
    explicit CheckBox(Container& container, const QString& caption = {});

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    int Value() const;
    // Raises Click when the value changes.
    void SetValue(int value);

protected:
    void nextCheckState() override;
};

// One of a group: the option buttons of one container exclude each other.
class OptionButton : public QRadioButton, public ControlBase {
public:
    explicit OptionButton(Container& container, const QString& caption = {});

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Value() const { return isChecked(); }
    // Raises Click when the button becomes chosen.
    void SetValue(bool value);
};

// A text entry, one line or several (fixed when it is made).
class TextBox : public QWidget, public ControlBase {
public:
    explicit TextBox(Container& container, bool multiLine = false);

    QString Text() const;
    // Raises Change when the text changes.
    void SetText(const QString& text);
    bool MultiLine() const { return plain_ != nullptr; }
    int MaxLength() const { return maxLength_; }
    // 0: no limit (single-line boxes).
    void SetMaxLength(int length);
    bool Locked() const;
    void SetLocked(bool on);
    // A character shown in place of each typed one ("" shows the text).
    void SetPasswordChar(const QString& c);
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    QString SelText() const;
    void SetSelText(const QString& text);

    std::function<void()> OnChange;

protected:
    void ApplyColors() override;

private:
    QWidget& Editor() const;

    QLineEdit* line_ = nullptr;
    QPlainTextEdit* plain_ = nullptr;
    int maxLength_ = 0;
};

// Lists keep entries with a number each (ItemData); positions count from 0, -1 is "none".
// A sorted list puts each new entry in alphabetical order, letter case ignored.

// A drop-down list: style 0 with a box the user can type in, 2 a list to choose from only.
class ComboBox : public QComboBox, public ControlBase {
public:
    explicit ComboBox(Container& container, int style = 0);

    int Style() const { return isEditable() ? 0 : 2; }
    bool Sorted() const { return sorted_; }
    void SetSorted(bool on) { sorted_ = on; }
    // index -1 appends (or, when sorted, finds the place).
    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const;
    void SetList(int index, const QString& text);
    std::int32_t ItemData(int index) const;
    void SetItemData(int index, std::int32_t data);
    // The position of the entry added last.
    int NewIndex() const { return newIndex_; }
    int ListIndex() const { return currentIndex(); }
    // Raises Click when the selection changes; error 380 outside -1..ListCount - 1.
    void SetListIndex(int index);
    // The typed text (style 0) or the chosen entry's text.
    QString Text() const;
    void SetText(const QString& text);

    // Typing in the box (style 0).
    std::function<void()> OnChange;

private:
    bool sorted_ = false;
    int newIndex_ = -1;
    bool adding_ = false;
};

class ListBox : public QListWidget, public ControlBase {
public:
    explicit ListBox(Container& container);

    bool Sorted() const { return sorted_; }
    void SetSorted(bool on) { sorted_ = on; }
    // 0 one entry, 1 several by clicking, 2 several with Shift and Ctrl.
    int MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(int mode);
    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const;
    void SetList(int index, const QString& text);
    std::int32_t ItemData(int index) const;
    void SetItemData(int index, std::int32_t data);
    int NewIndex() const { return newIndex_; }
    int ListIndex() const { return currentRow(); }
    // Raises Click when the selection changes; error 380 outside -1..ListCount - 1.
    void SetListIndex(int index);
    bool Selected(int index) const;
    void SetSelected(int index, bool on);
    int SelCount() const;
    // The entry shown at the top.
    int TopIndex() const;
    void SetTopIndex(int index);

private:
    bool sorted_ = false;
    int multiSelect_ = 0;
    int newIndex_ = -1;
    bool adding_ = false;
};

// The files of a folder that match a pattern ("*.wav"; several joined by ";"), by name in
// alphabetical order, letter case ignored; hidden files are left out.
class FileListBox : public ListBox {
public:
    explicit FileListBox(Container& container);

    QString Path() const { return path_; }
    // Raises PathChange and lists the folder anew.
    void SetPath(const QString& path);
    QString Pattern() const { return pattern_; }
    // Raises PatternChange and lists the folder anew.
    void SetPattern(const QString& pattern);
    // The name of the chosen file ("" when none).
    QString FileName() const;
    // Lists the folder again.
    void Reload();

    std::function<void()> OnPathChange;
    std::function<void()> OnPatternChange;

private:
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
};

// What a scroll bar and a slider share: the bounds, the value and the steps, and the events both
// raise (Change after the value changed, Scroll while the thumb is dragged).
template <class QtRange>
class RangeControl : public QtRange, public ControlBase {
public:
    int Min() const { return this->minimum(); }
    void SetMin(int v) { this->setMinimum(v); }
    int Max() const { return this->maximum(); }
    void SetMax(int v) { this->setMaximum(v); }
    int Value() const { return this->value(); }
    void SetValue(int v) { this->setValue(v); }
    int SmallChange() const { return this->singleStep(); }
    void SetSmallChange(int v) { this->setSingleStep(v); }
    int LargeChange() const { return this->pageStep(); }

    std::function<void()> OnChange;
    std::function<void()> OnScroll;

protected:
    RangeControl(Container& container, Qt::Orientation orientation)
        : QtRange(orientation, container.ContainerWidget()), ControlBase(*this, container, false) {}
};

// A scroll bar: Change after the value changed (by a click, a turn of the wheel, the program or
// the end of a drag), Scroll while the thumb is dragged. The large change is also the thumb's
// share of the track: a bar over a list whose large change is the lines on view has a thumb as
// long as the part of the list it shows.
class ScrollBar : public RangeControl<QScrollBar> {
public:
    ScrollBar(Container& container, Qt::Orientation orientation);
    ~ScrollBar() override;

    void SetLargeChange(int v) { setPageStep(v); }
    // The wheel turned over the list this bar scrolls turns the bar, as over the bar itself (while
    // the bar shows; a hidden bar has nothing to scroll).
    void TakeWheelFrom(ControlBase& list);

private:
    std::unique_ptr<QObject> wheel_;
};

// A horizontal slider with tick marks below: Change after the value changed (by a click, a key,
// the program or the end of a drag), Scroll while the thumb is dragged. Setting a bound past the
// other moves the other with it.
class Slider : public RangeControl<QSlider> {
public:
    explicit Slider(Container& container);

    // A click beside the thumb moves it this far; the ticks stand this far apart.
    void SetLargeChange(int v);
};

// A frame around a group of controls, with a caption in its border; a container.
class Frame : public QGroupBox, public ControlBase, public Container {
public:
    explicit Frame(Container& container, const QString& caption = {});

    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
    // 0 no border (nor caption), 1 the border.
    void SetBorderStyle(int style) { setFlat(style == 0); }

    QWidget* ContainerWidget() override { return this; }
    Form& OwnerForm() override { return ControlBase::OwnerForm(); }
};

// A picture on the window. Without Stretch the control takes the picture's size; with it the
// picture is scaled to the control.
class Image : public QWidget, public ControlBase {
public:
    explicit Image(Container& container);

    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    bool stretch_ = false;
};

// A straight line on the window from (X1, Y1) to (X2, Y2), one pixel wide in its border colour
// (black until set); it takes no input.
class Line : public QWidget, public ControlBase {
public:
    explicit Line(Container& container);

    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    void SetPoints(int x1, int y1, int x2, int y2);
    Color BorderColor() const { return borderColor_; }
    void SetBorderColor(Color c);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int x1_ = 0;
    int y1_ = 0;
    int x2_ = 0;
    int y2_ = 0;
    Color borderColor_ = 0;
};

// A tree of nodes, each a line of text at the top level or under another node, numbered 1, 2, ...
// in the order they are added. A node with children shows a button that expands or collapses it;
// the user's click on a node's text raises NodeClick with the node's number. The keys work as in a
// desktop's tree: Up and Down move to the node above or below, Right opens a node (or moves into an
// open one), Left shuts it (or moves to its parent); a move by key raises NodeSelect with the node
// reached, and opening or shutting raises nothing. Selecting, expanding or collapsing a node by
// code raises nothing. While the tree has the focus a dotted frame marks its current node.
class TreeView : public QTreeWidget, public ControlBase {
public:
    explicit TreeView(Container& container);

    // Adds a node at the top level (parent 0) or as the last child of a node; its number.
    int AddNode(const QString& text, int parent = 0);
    // Removes every node; numbering starts at 1 again.
    void ClearNodes();
    int NodeCount() const { return static_cast<int>(nodes_.size()); }
    // Error 9 for a number the tree does not have.
    QString NodeText(int node) const;
    int NodeParent(int node) const;
    int NodeChildren(int node) const;
    bool Expanded(int node) const;
    void SetExpanded(int node, bool on);
    // The selected node (0 none), and selecting one.
    int SelectedNode() const;
    void SetSelectedNode(int node);
    // Expands the node's parents and scrolls it into view.
    void EnsureVisible(int node);

    std::function<void(int node)> OnNodeClick;
    std::function<void(int node)> OnNodeSelect;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QTreeWidgetItem& Item(int node) const;
    int NodeOf(const QTreeWidgetItem* item) const;
    void RaiseNodeClick(const QTreeWidgetItem* item);

    std::vector<QTreeWidgetItem*> nodes_;
};

// Controls of one name told apart by index, as "Command1(0)" to "Command1(3)". The elements are
// made when the array is made, each with the same arguments, and live as long as it.
template <class T>
class ControlArray {
public:
    template <class... Args>
    ControlArray(int lowIndex, int highIndex, Args&&... args) {
        for (int i = lowIndex; i <= highIndex; ++i) {
            auto element = std::make_unique<T>(args...);
            element->SetIndex(i);
            items_.emplace(i, std::move(element));
        }
    }
    // An array whose elements are added one by one (Load), each in a container of its own.
    ControlArray() = default;
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    // Adds the element of an index the array does not have yet (error 360 when it has).
    template <class... Args>
    T& Load(int index, Args&&... args) {
        if (Exists(index)) Raise(err::ObjectAlreadyLoaded);
        auto element = std::make_unique<T>(std::forward<Args>(args)...);
        element->SetIndex(index);
        T& made = *element;
        items_.emplace(index, std::move(element));
        return made;
    }

    // Error 340 for an index the array does not have.
    T& operator[](int index) const {
        const auto it = items_.find(index);
        if (it == items_.end()) Raise(err::NoSuchControl);
        return *it->second;
    }
    T& operator()(int index) const { return (*this)[index]; }
    bool Exists(int index) const { return items_.count(index) != 0; }
    int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
    int Count() const { return static_cast<int>(items_.size()); }
    // Runs fn on every element in index order (to give them their handlers, say).
    template <class Fn>
    void ForEach(Fn fn) const {
        for (const auto& [index, element] : items_) fn(*element);
    }

private:
    std::map<int, std::unique_ptr<T>> items_;
};

}  // namespace rvz
