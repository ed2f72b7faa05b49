/*
 * Wraps Qt widgets as form controls that report to the program through assignable handlers such as
 * OnClick and OnKeyDown. ControlBase registers a control with its form and sees the widget's input
 * events in FilterInput, before the widget does, turning Qt's keys and buttons into the program's
 * codes. Changes of state (a button clicked, a list entry chosen, a text edited, a slider moved)
 * arrive instead through Qt signals connected in the constructors. One MouseCapture, shared by the
 * controls, remembers which was pressed. The combo and list boxes set adding_ while entries are
 * added or removed, which keeps those signals from raising events.
 */
#include "platform/controls.h"

#include "platform/folders.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/pointer.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace rvz {

// ---------------------------------------------------------------------------------------------
// Codes

int KeyCodeOf(const QKeyEvent& event) {
    // Letters and digits keep Qt's value; function keys are shifted, so F3 gives key::F1 + 2. A
    // key without a code here gives 0, and FilterInput raises neither OnKeyDown nor OnKeyUp for
    // it.
    const int k = event.key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return key::F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return key::Back;
    // Qt reports Shift+Tab as a key of its own. Handlers get Tab for both and tell them apart by
    // the shift state.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return key::Return;
    case Qt::Key_Shift: return key::Shift;
    case Qt::Key_Control: return key::Control;
    case Qt::Key_Alt: return key::Menu;
    case Qt::Key_Escape: return key::Escape;
    case Qt::Key_Space: return key::Space;
    case Qt::Key_PageUp: return key::PageUp;
    case Qt::Key_PageDown: return key::PageDown;
    case Qt::Key_End: return key::End;
    case Qt::Key_Home: return key::Home;
    case Qt::Key_Left: return key::Left;
    case Qt::Key_Up: return key::Up;
    case Qt::Key_Right: return key::Right;
    case Qt::Key_Down: return key::Down;
    case Qt::Key_Insert: return key::Insert;
    case Qt::Key_Delete: return key::Delete;
    default: return 0;
    }
}

int ShiftOf(Qt::KeyboardModifiers modifiers) {
    int shiftState = 0;
    if (modifiers & Qt::ShiftModifier) shiftState |= shift::Shift;
    if (modifiers & Qt::ControlModifier) shiftState |= shift::Ctrl;
    if (modifiers & Qt::AltModifier) shiftState |= shift::Alt;
    return shiftState;
}

// Takes a set of buttons, and a single button converts to one: presses and releases pass the
// button that changed, moves pass those held down.
int ButtonsOf(Qt::MouseButtons buttons) {
    int b = 0;
    if (buttons & Qt::LeftButton) b |= mouse::Left;
    if (buttons & Qt::RightButton) b |= mouse::Right;
    if (buttons & Qt::MiddleButton) b |= mouse::Middle;
    return b;
}

// ---------------------------------------------------------------------------------------------
// MouseCapture

// The control pressed keeps the mouse until the release, as the desktop's capture does. Qt drops
// the moves and the release of a press whose widget was hidden meanwhile (the stock box hides
// itself when its last card is pressed): from the hiding on they are taken where they reach the
// window and handed to the control pressed.
class MouseCapture : public QObject {
public:
    // Built at the first use and kept for the rest of the run. The application object must exist
    // by then, since the filter is installed on it and so sees events before their receivers do.
    static MouseCapture& Get() {
        static MouseCapture* capture = [] {
            auto* c = new MouseCapture;
            QCoreApplication::instance()->installEventFilter(c);
            return c;
        }();
        return *capture;
    }
    void Begin(ControlBase* control) {
        control_ = control;
        lost_ = false;
    }
    void End(const ControlBase* control) {
        if (control_ == control) control_ = nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!control_) return false;
        QWidget& widget = control_->widget_;
        // Noted only while a control is held, so Begin must have run before anything hides the
        // widget.
        if (event->type() == QEvent::Hide && watched == &widget) lost_ = true;
        // Mouse events come to the native window first and are then passed on to a widget. From
        // here on only the window's share matters.
        if (!watched->isWindowType()) return false;
        // A new press starts afresh: a press whose release went elsewhere (a box opened by it)
        // holds nothing any more.
        if (event->type() == QEvent::MouseButtonPress) {
            // The window sees the press before the widget under it does, so the control pressed
            // now calls Begin after this reset.
            control_ = nullptr;
            return false;
        }
        // While the widget is still shown Qt delivers its moves and release itself; taking them
        // here too would raise the handlers twice.
        if (!lost_ || (event->type() != QEvent::MouseMove && event->type() != QEvent::MouseButtonRelease)) return false;
        auto* m = static_cast<QMouseEvent*>(event);
        if (watched != widget.window()->windowHandle()) return false;
        const QPointF global = m->globalPosition();
        // The window's event carries window coordinates. The copy carries the position relative to
        // the hidden widget, worked out from the global one, as FilterInput expects for the
        // control's own widget.
        QMouseEvent local(m->type(), widget.mapFromGlobal(global), global, m->button(), m->buttons(), m->modifiers());
        ControlBase* control = control_;
        // The last button going up ends the capture. It is cleared before the handlers run, hence
        // the copy of the pointer above, so that a handler that processes further events finds no
        // old capture.
        if (m->type() == QEvent::MouseButtonRelease && m->buttons() == Qt::NoButton) control_ = nullptr;
        control->FilterInput(&widget, &local);
        // Swallows the event, so that the widget now under the mouse does not get the end of a
        // press it never had.
        return true;
    }

private:
    MouseCapture() = default;
    ControlBase* control_ = nullptr;
    bool lost_ = false;
};

// ---------------------------------------------------------------------------------------------
// ControlBase

// Passes the input events of a control's widgets to the control.
class InputFilter : public QObject {
public:
    explicit InputFilter(ControlBase& control) : control_(control) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return control_.FilterInput(watched, event); }

private:
    ControlBase& control_;
};

// The widget is used at once, for the filter, the attribute and the font, so a derived class must
// have its Qt base constructed before this one.
ControlBase::ControlBase(QWidget& widget, Container& container, bool clicksFromMouse)
    : widget_(widget), form_(container.OwnerForm()), clicksFromMouse_(clicksFromMouse),
      filter_(std::make_unique<InputFilter>(*this)) {
    widget_.installEventFilter(filter_.get());
    // A control's mouse events are its own: Qt would hand what a widget leaves unaccepted (every
    // move of a picture box, a right click on a button) to the container as well, and the form's
    // own handlers would act a second time on the same move or click.
    widget_.setAttribute(Qt::WA_NoMousePropagation);
    widget_.setFont(fonts::Make(QString(), 0));
    form_.RegisterControl(this);
}

ControlBase::~ControlBase() {
    // Keeps the capture from pointing at a destroyed control. Without an application object the
    // call is skipped, as Get could have nothing to install its filter on.
    if (QCoreApplication::instance()) MouseCapture::Get().End(this);
    form_.UnregisterControl(this);
}

// For controls built of several widgets: an inner editor or a list's viewport receives events
// itself, and the filter on the outer widget would miss them. FilterInput maps their positions
// back to the outer widget.
void ControlBase::RouteInput(QWidget& inner) { inner.installEventFilter(filter_.get()); }

// The common end of each way to click: labels, frames and images come here from FilterInput,
// buttons and lists from their Qt signals. The form is held while the handler runs, as in
// FilterInput.
void ControlBase::RaiseClick() {
    if (!OnClick) return;
    const FormHold hold(form_);
    OnClick();
}

// Returning true swallows the event, false lets the widget handle it as usual. Only a key handler
// can swallow; mouse and focus events go on to the widget whatever the handlers do.
bool ControlBase::FilterInput(QObject* watched, QEvent* event) {
    auto* from = qobject_cast<QWidget*>(watched);
    if (!from) return false;
    // Sorts out the other events first, so that paints, timers and layout requests pass without a
    // hold on the form.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::FocusOut: break;
    default: return false;
    }
    // The control's handlers run with its form held: a handler that yields comes back to a form
    // that is still there, even if it was unloaded meanwhile.
    const FormHold hold(form_);
    // Positions are reported relative to the control's own widget, whichever inner widget got the
    // event. With a viewport set 1 pixel in from the edge, (5, 5) in the viewport is reported as
    // (6, 6).
    const auto local = [&](const QPointF& p) {
        return from == &widget_ ? p : QPointF(from->mapTo(&widget_, p.toPoint()));
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton) leftPressed_ = true;
        // Must come before the handler: if OnMouseDown hides the control, the capture notices the
        // hiding only for a control it already holds.
        MouseCapture::Get().Begin(this);
        const QPointF p = local(m->position());
        if (OnMouseDown) OnMouseDown(ButtonsOf(m->button()), ShiftOf(m->modifiers()), p.x(), p.y());
        return false;
    }
    case QEvent::MouseButtonDblClick: {
        // The second press of a double click: DblClick in place of MouseDown, and no Click after.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) leftPressed_ = false;
        // Raised for a double click of any button. With the left one on a label the whole sequence
        // is press, release with Click, DblClick, release without Click.
        if (OnDblClick) OnDblClick();
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        // The buttons of a release event no longer include the one released. With left and right
        // down, releasing the right one leaves the capture in place until the left one is up too.
        if (m->buttons() == Qt::NoButton) MouseCapture::Get().End(this);
        const QPointF p = local(m->position());
        if (OnMouseUp) OnMouseUp(ButtonsOf(m->button()), ShiftOf(m->modifiers()), p.x(), p.y());
        if (m->button() == Qt::LeftButton) {
            // A click needs the left press and the release on the same control, with the release
            // inside its area; dragging off before letting go cancels it. Controls that get their
            // clicks from a Qt signal pass false for clicksFromMouse and stop here.
            const bool click = clicksFromMouse_ && leftPressed_ && widget_.rect().contains(p.toPoint());
            // Cleared before the click is raised, so that events processed inside the handler do
            // not find the old press still pending. OnMouseUp has already run by now.
            leftPressed_ = false;
            if (click) RaiseClick();
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        const QPointF p = local(m->position());
        // Passes the buttons held during the move, which may be several or none, where press and
        // release pass the one that changed.
        if (OnMouseMove) OnMouseMove(ButtonsOf(m->buttons()), ShiftOf(m->modifiers()), p.x(), p.y());
        return false;
    }
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        int code = KeyCodeOf(*k);
        if (OnKeyDown && code != 0) {
            OnKeyDown(code, ShiftOf(k->modifiers()));
            // The handler can set the code to 0 to cancel the key. Then OnKeyPress is not raised
            // and the widget does not see the key either.
            if (code == 0) return true;
        }
        // Keys that produce no text, such as the arrows, raise no OnKeyPress. For the others the
        // first character's code is passed, and a handler that sets it to 0 keeps the key from the
        // widget.
        if (OnKeyPress && !k->text().isEmpty()) {
            int ascii = k->text().at(0).unicode();
            OnKeyPress(ascii);
            if (ascii == 0) return true;
        }
        return false;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        int code = KeyCodeOf(*k);
        if (OnKeyUp && code != 0) {
            OnKeyUp(code, ShiftOf(k->modifiers()));
            if (code == 0) return true;
        }
        return false;
    }
    case QEvent::FocusIn:
        if (OnGotFocus) OnGotFocus();
        return false;
    case QEvent::FocusOut:
        if (OnLostFocus) OnLostFocus();
        return false;
    default: return false;
    }
}

// A negative width or height keeps the present one, so a control can be moved without knowing its
// size.
void ControlBase::Move(int left, int top, int width, int height) {
    widget_.setGeometry(left, top, width < 0 ? widget_.width() : width, height < 0 ? widget_.height() : height);
}

void ControlBase::SetFont(const QFont& font) { widget_.setFont(font); }

void ControlBase::SetFontName(const QString& name) {
    // A widget's font can only be replaced whole, so this and the other font setters change a copy
    // and set it back. Qt then sends a FontChange event, to which Label responds by fitting its
    // size again.
    QFont f = widget_.font();
    f.setFamily(fonts::ResolveFaceName(name));
    widget_.setFont(f);
}

void ControlBase::SetFontSize(double points) {
    // Qt takes only point sizes above 0; anything else leaves the font as it is.
    if (points <= 0) return;
    QFont f = widget_.font();
    f.setPointSizeF(points);
    widget_.setFont(f);
}

void ControlBase::SetFontBold(bool on) {
    QFont f = widget_.font();
    f.setBold(on);
    widget_.setFont(f);
}

void ControlBase::SetFontItalic(bool on) {
    QFont f = widget_.font();
    f.setItalic(on);
    widget_.setFont(f);
}

void ControlBase::SetFontUnderline(bool on) {
    QFont f = widget_.font();
    f.setUnderline(on);
    widget_.setFont(f);
}

void ControlBase::SetBackColor(Color c) {
    backColor_ = c;
    customColors_ = true;
    ApplyColors();
}

void ControlBase::SetForeColor(Color c) {
    foreColor_ = c;
    customColors_ = true;
    ApplyColors();
}

void ControlBase::ApplyColors() {
    // Until a colour is set, the widget keeps the palette it has. After that both colours are
    // applied together, so setting the fore colour alone also applies the stored back colour and
    // turns on filling of the background.
    if (!customColors_) return;
    QPalette palette = widget_.palette();
    palette.setColor(widget_.backgroundRole(), ToQColor(backColor_));
    palette.setColor(widget_.foregroundRole(), ToQColor(foreColor_));
    widget_.setPalette(palette);
    widget_.setAutoFillBackground(true);
}

// The position is not stored in the control: the form's tab order is the only record, so moving
// one control can change the index of others.
int ControlBase::TabIndex() const { return form_.TabIndexOf(this); }
void ControlBase::SetTabIndex(int index) { form_.MoveInTabOrder(this, index); }

void ControlBase::SetTabStop(bool on) { tabStop_ = on; }

bool ControlBase::CanTakeFocus() const {
    // isHidden tells whether the control itself was hidden, not whether it is on screen, so a
    // control on a form not yet shown still counts.
    return tabStop_ && !widget_.isHidden() && widget_.isEnabled() && (widget_.focusPolicy() & Qt::TabFocus);
}

void ControlBase::SetFocus() { widget_.setFocus(Qt::OtherFocusReason); }

bool ControlBase::HasFocus() const {
    // Asks for the window's own focus widget, which stays the same while another window is active.
    // The focus may sit in an inner widget such as a text box's editor, hence the test for
    // descendants.
    const QWidget* focus = widget_.window()->focusWidget();
    return focus && (focus == &widget_ || widget_.isAncestorOf(focus));
}

void ControlBase::SetMousePointer(int number) {
    mousePointer_ = number;
    pointer::ShowOn(widget_, number);
}

void ControlBase::SetMouseIcon(const QCursor& cursor) {
    // Records the custom number, so that the pointer number stays in step with a cursor that was
    // set directly.
    mousePointer_ = pointer::Custom;
    widget_.setCursor(cursor);
}

// ---------------------------------------------------------------------------------------------
// Label

namespace {

QString ShownLines(const QString& text) {
    QString s = text;
    // The pair must go first: replacing single returns before it would turn one line end into two.
    // "a\r\nb" and "a\rb" both come out as two lines.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

}  // namespace

Label::Label(Container& container, const QString& caption)
    : QWidget(container.ContainerWidget()), LabelFields{caption}, ControlBase(*this, container, true) {
    // Without tracking Qt sends moves only while a button is down, and OnMouseMove would miss
    // plain hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // Qt leaves a child hidden when it is added to a parent already on screen, so the controls
    // show themselves.
    setVisible(true);
}

void Label::SetCaption(const QString& caption) {
    caption_ = caption;
    Fit();
    update();
}

void Label::SetAutoSize(bool on) {
    autoSize_ = on;
    Fit();
}

void Label::SetWordWrap(bool on) {
    wordWrap_ = on;
    Fit();
    update();
}

void Label::SetBackStyle(int style) {
    backStyle_ = style;
    update();
}

void Label::SetBorderStyle(int style) {
    borderStyle_ = style;
    Fit();
    update();
}

void Label::SetAlignment(int alignment) {
    alignment_ = alignment;
    update();
}

void Label::SetUseMnemonic(bool on) {
    useMnemonic_ = on;
    Fit();
    update();
}

void Label::Move(int left, int top, int width, int height) {
    ControlBase::Move(left, top, width, height);
    // With automatic size the dimensions just set are corrected again: a wrapping label keeps the
    // width and gets a new height, any other gets both from its caption.
    Fit();
}

int Label::TextFlags() const {
    // Wrapping is on here even when wordWrap_ is off, so a label of fixed size breaks its caption
    // at its width. Fit takes the flag out to measure unwrapped text.
    int flags = Qt::AlignTop | Qt::TextWordWrap;
    flags |= alignment_ == 1 ? Qt::AlignRight : alignment_ == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    // With this flag Qt hides an ampersand and underlines the character after it, which changes
    // the measured width as well: "&File" takes the room of "File".
    if (useMnemonic_) flags |= Qt::TextShowMnemonic;
    return flags;
}

// Both sides together: a frame 1 pixel wide on each edge takes 2 pixels from the width and 2 from
// the height.
int Label::Border() const { return borderStyle_ == 1 ? 2 : 0; }

int Label::WrappedTextHeight() const {
    constexpr int kLarge = 1 << 20;
    // The room is as wide as the inside of the label and practically unlimited in height, so the
    // text breaks as it will when painted but is not bounded below. A label narrower than its
    // border still gets 1 pixel.
    const QRect room(0, 0, std::max(1, QWidget::width() - Border()), kLarge);
    return QFontMetrics(font()).boundingRect(room, TextFlags(), ShownLines(caption_)).height();
}

void Label::Fit() {
    if (!autoSize_) return;
    const int border = Border();
    const QFontMetrics metrics(font());
    QSize size;
    if (wordWrap_) {
        // The width goes out without the border and gets it back in resize, so it stays put: 100
        // pixels with a border give 98 here and 100 again at the end. Only the height follows the
        // text.
        size = QSize(QWidget::width() - border, WrappedTextHeight());
    } else {
        constexpr int kLarge = 1 << 20;
        // Only the size of the rectangle is used, so it does not matter that right or centred text
        // is placed far out in this large area.
        size = metrics.boundingRect(QRect(0, 0, kLarge, kLarge), TextFlags() & ~Qt::TextWordWrap, ShownLines(caption_)).size();
    }
    // An empty caption still takes the height of one line, so the label does not collapse.
    size.setHeight(std::max(size.height(), metrics.height()));
    resize(size.width() + border, size.height() + border);
}

// The height the caption needs at the present width, whether or not the label sizes itself;
// nothing is resized.
int Label::CaptionHeight() const { return WrappedTextHeight() + Border(); }

void Label::changeEvent(QEvent* event) {
    // Catches font changes by whatever way they come, so the font setters of ControlBase need not
    // know about automatic size.
    if (event->type() == QEvent::FontChange) Fit();
    QWidget::changeEvent(event);
}

void Label::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect area = rect();
    if (backStyle_ == 1) painter.fillRect(area, ToQColor(BackColor()));
    if (borderStyle_ == 1) {
        painter.setPen(Qt::black);
        // A rectangle drawn with a 1-pixel pen covers one pixel more than its width and height. On
        // a label 100 pixels wide the drawn width is 99 and the right edge falls on pixel 99, the
        // last one.
        painter.drawRect(area.adjusted(0, 0, -1, -1));
        area.adjust(1, 1, -1, -1);
    }
    painter.setFont(font());
    // A disabled label takes its grey from the palette and ignores its own fore colour.
    painter.setPen(isEnabled() ? ToQColor(ForeColor()) : palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(area, TextFlags(), ShownLines(caption_));
}

// ---------------------------------------------------------------------------------------------
// Buttons

CommandButton::CommandButton(Container& container, const QString& caption)
    : QPushButton(caption, container.ContainerWidget()), ControlBase(*this, container, false) {
    // In a dialog Qt would otherwise let a focused button make itself the default one. Which
    // button that is, is for the form to say, through SetDefault.
    setAutoDefault(false);
    setMouseTracking(true);
    setVisible(true);
    // The signal covers mouse, keyboard and Click(), which is why the base is told not to make
    // clicks from the mouse: each would be raised twice.
    QObject::connect(this, &QPushButton::clicked, [this] { RaiseClick(); });
}

// The form holds the one default button and this only compares, so making another button the
// default needs no update here. Cancel works the same way.
bool CommandButton::Default() const { return const_cast<CommandButton*>(this)->OwnerForm().DefaultButton() == this; }
void CommandButton::SetDefault(bool on) { OwnerForm().SetDefaultButton(this, on); }
bool CommandButton::Cancel() const { return const_cast<CommandButton*>(this)->OwnerForm().CancelButton() == this; }
void CommandButton::SetCancel(bool on) { OwnerForm().SetCancelButton(this, on); }

// Goes through Qt's click, which does nothing on a disabled button and otherwise ends in the
// signal connected in the constructor.
void CommandButton::Click() { click(); }

CheckBox::CheckBox(Container& container, const QString& caption)
    : QCheckBox(caption, container.ContainerWidget()), ControlBase(*this, container, false) {
    setMouseTracking(true);
    setVisible(true);
    // This signal comes from the user's clicks but not from setCheckState, so SetValue raises the
    // event itself.
    QObject::connect(this, &QCheckBox::clicked, [this] { RaiseClick(); });
}

int CheckBox::Value() const {
    switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void CheckBox::SetValue(int value) {
    if (value < 0 || value > 2) Raise(err::InvalidPropertyValue);
    // Setting the value it already has raises no Click, which also stops a handler that sets the
    // same value from calling itself without end.
    if (value == Value()) return;
    setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    RaiseClick();
}

// Clicks switch between checked and unchecked only; the third state can be set by SetValue alone.
// From that state a click leads to checked.
void CheckBox::nextCheckState() { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }

OptionButton::OptionButton(Container& container, const QString& caption)
    : QRadioButton(caption, container.ContainerWidget()), ControlBase(*this, container, false) {
    setMouseTracking(true);
    setVisible(true);
    // Toggled comes for a choice by the user and by code alike, so SetValue need not raise
    // anything. The button that loses the choice gets it too, with false, and stays silent.
    QObject::connect(this, &QRadioButton::toggled, [this](bool on) {
        if (on) RaiseClick();
    });
}

void OptionButton::SetValue(bool value) {
    if (value) {
        setChecked(true);
        return;
    }
    // An exclusive group does not let its chosen button be cleared.
    setAutoExclusive(false);
    setChecked(false);
    // Back on, so that the button takes part in the group's exclusive choice again. The group is
    // left with none chosen, and no Click was raised.
    setAutoExclusive(true);
}

// ---------------------------------------------------------------------------------------------
// TextBox

TextBox::TextBox(Container& container, bool multiLine)
    : QWidget(container.ContainerWidget()), ControlBase(*this, container, false) {
    // Exactly one editor is created, a QPlainTextEdit for several lines or a QLineEdit for one,
    // and the other pointer stays null. The methods below choose by testing plain_ or line_.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* editor;
    if (multiLine) {
        plain_ = new QPlainTextEdit(this);
        QObject::connect(plain_, &QPlainTextEdit::textChanged, [this] {
            if (OnChange) OnChange();
        });
        // In a multi-line editor the mouse events arrive at the viewport while keys and focus
        // arrive at the editor, so both are routed.
        RouteInput(*plain_->viewport());
        editor = plain_;
    } else {
        line_ = new QLineEdit(this);
        QObject::connect(line_, &QLineEdit::textChanged, [this] {
            if (OnChange) OnChange();
        });
        editor = line_;
    }
    layout->addWidget(editor);
    RouteInput(*editor);
    // Giving the box the focus passes it on to the editor. The focus policy is copied as well
    // because CanTakeFocus asks the outer widget, which by itself would accept no Tab.
    setFocusProxy(editor);
    setFocusPolicy(editor->focusPolicy());
    setVisible(true);
}

QWidget& TextBox::Editor() const { return plain_ ? static_cast<QWidget&>(*plain_) : static_cast<QWidget&>(*line_); }

QString TextBox::Text() const { return plain_ ? plain_->toPlainText() : line_->text(); }

void TextBox::SetText(const QString& text) {
    // An equal text raises no OnChange and leaves the cursor and the selection where they are.
    if (text == Text()) return;
    if (plain_)
        plain_->setPlainText(text);
    else
        line_->setText(text);
}

void TextBox::SetMaxLength(int length) {
    maxLength_ = std::max(0, length);
    // A maximum of 0, to which negative lengths are raised, means no limit set: the line edit then
    // gets 32767, Qt's own default. Passing 0 on would let nothing be typed.
    if (line_) line_->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

bool TextBox::Locked() const { return plain_ ? plain_->isReadOnly() : line_->isReadOnly(); }
void TextBox::SetLocked(bool on) {
    if (plain_)
        plain_->setReadOnly(on);
    else
        line_->setReadOnly(on);
}

void TextBox::SetPasswordChar(const QString& c) {
    if (line_) line_->setEchoMode(c.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

int TextBox::SelStart() const {
    if (plain_) return plain_->textCursor().selectionStart();
    // Qt gives -1 as the selection's start when nothing is selected; the cursor position stands in
    // for it.
    return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
}

void TextBox::SetSelStart(int start) {
    // Positions outside the text go to the nearest end. Moving the cursor drops the selection, so
    // the start has to be set before the length.
    start = std::clamp(start, 0, static_cast<int>(Text().size()));
    if (plain_) {
        QTextCursor cursor = plain_->textCursor();
        cursor.setPosition(start);
        plain_->setTextCursor(cursor);
    } else {
        line_->setCursorPosition(start);
    }
}

int TextBox::SelLength() const {
    if (plain_) {
        const QTextCursor cursor = plain_->textCursor();
        return cursor.selectionEnd() - cursor.selectionStart();
    }
    return static_cast<int>(line_->selectedText().size());
}

void TextBox::SetSelLength(int length) {
    const int start = SelStart();
    // The selection ends with the text at the latest: in 10 characters with the start at 7, a
    // length of 5 becomes 3.
    length = std::clamp(length, 0, static_cast<int>(Text().size()) - start);
    if (plain_) {
        QTextCursor cursor = plain_->textCursor();
        // The first call places anchor and cursor together, the second moves only the cursor and
        // so spans the selection. The cursor is a copy, and the editor shows nothing of this until
        // it is set back.
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        plain_->setTextCursor(cursor);
    } else {
        line_->setSelection(start, length);
    }
}

QString TextBox::SelText() const {
    // Qt separates the lines of a selection with the paragraph separator character (U+2029).
    // Turned into line feeds, the result matches the same stretch of Text().
    if (plain_) return plain_->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return line_->selectedText();
}

// Replaces the selection, or inserts at the cursor when there is none; an empty text deletes what
// is selected.
void TextBox::SetSelText(const QString& text) {
    if (plain_)
        plain_->textCursor().insertText(text);
    else
        line_->insert(text);
}

void TextBox::ApplyColors() {
    // The editor fills the whole box, and editors paint with the Base and Text entries of the
    // palette, so the colours go there and not to the outer widget's roles.
    QPalette palette = Editor().palette();
    palette.setColor(QPalette::Base, ToQColor(BackColor()));
    palette.setColor(QPalette::Text, ToQColor(ForeColor()));
    Editor().setPalette(palette);
}

// ---------------------------------------------------------------------------------------------
// Lists

namespace {

// Both kinds of list keep their entries in a Qt item model: the text in the display role, the
// number (ItemData) in the user role.

void CheckIndex(int index, int count) {
    // Valid are 0 to count - 1, so with an empty list any index raises the error.
    if (index < 0 || index >= count) Raise(err::InvalidPropertyValue);
}

QString EntryText(const QAbstractItemModel& model, int index) {
    // Unlike the other accessors this one gives an empty string for an index outside the list;
    // FileListBox::FileName builds on that when no file is chosen.
    return index >= 0 && index < model.rowCount() ? model.index(index, 0).data().toString() : QString();
}

void SetEntryText(QAbstractItemModel& model, int index, const QString& text) {
    CheckIndex(index, model.rowCount());
    model.setData(model.index(index, 0), text);
}

std::int32_t EntryData(const QAbstractItemModel& model, int index) {
    CheckIndex(index, model.rowCount());
    // An entry whose number was never set gives 0.
    return model.index(index, 0).data(Qt::UserRole).toInt();
}

void SetEntryData(QAbstractItemModel& model, int index, std::int32_t data) {
    CheckIndex(index, model.rowCount());
    model.setData(model.index(index, 0), data, Qt::UserRole);
}

// Where a new entry goes: at index (the end when it lies beyond), or for -1 at the end, or in a
// sorted list after the entries that sort before it or equal to it.
int InsertPosition(const QAbstractItemModel& model, int index, bool sorted, const QString& text) {
    const int count = model.rowCount();
    // A given index wins even in a sorted list, which can then be out of order.
    if (index >= 0) return std::min(index, count);
    if (!sorted) return count;
    // Compares without regard to case and passes over equals, so entries that are equal keep the
    // order they were added in. With "ant", "Bee", "cat" in the list, "bee" goes to position 2.
    int position = 0;
    while (position < count && EntryText(model, position).compare(text, Qt::CaseInsensitive) <= 0) ++position;
    return position;
}

}  // namespace

ComboBox::ComboBox(Container& container, int style)
    : QComboBox(container.ContainerWidget()), ControlBase(*this, container, false) {
    if (style == 0) {
        setEditable(true);
        // Otherwise Qt would add typed text to the list when Enter is pressed.
        setInsertPolicy(QComboBox::NoInsert);
        RouteInput(*lineEdit());
        QObject::connect(this, &QComboBox::editTextChanged, [this] {
            if (!adding_ && OnChange) OnChange();
        });
    }
    // Comes for choices by the user and by code, so SetListIndex raises Click too when it changes
    // the index. Changes made while adding_ is set stay silent.
    QObject::connect(this, &QComboBox::currentIndexChanged, [this] {
        if (!adding_) RaiseClick();
    });
    setVisible(true);
}

void ComboBox::AddItem(const QString& text, int index) {
    const int position = InsertPosition(*model(), index, sorted_, text);
    adding_ = true;
    const int before = currentIndex();
    // Choosing an entry overwrites the edit field, so what stands there is kept for the case
    // below.
    const QString typed = isEditable() ? currentText() : QString();
    insertItem(position, text);
    // A new entry selects nothing by itself.
    if (before == -1 && currentIndex() != -1) {
        // Qt chooses the first entry put into an empty box. That choice is undone, and the typed
        // text, which it replaced, is put back. All of it happens with adding_ set, so neither
        // OnClick nor OnChange is raised.
        setCurrentIndex(-1);
        if (isEditable()) setEditText(typed);
    }
    adding_ = false;
    newIndex_ = position;
}

void ComboBox::RemoveItem(int index) {
    CheckIndex(index, count());
    // Removing the chosen entry makes Qt change the current index, which is not to count as a
    // click.
    adding_ = true;
    removeItem(index);
    adding_ = false;
}

void ComboBox::Clear() {
    adding_ = true;
    clear();
    adding_ = false;
}

QString ComboBox::List(int index) const { return EntryText(*model(), index); }
void ComboBox::SetList(int index, const QString& text) { SetEntryText(*model(), index, text); }
std::int32_t ComboBox::ItemData(int index) const { return EntryData(*model(), index); }
void ComboBox::SetItemData(int index, std::int32_t data) { SetEntryData(*model(), index, data); }

void ComboBox::SetListIndex(int index) {
    // -1 is allowed and means that nothing is chosen.
    if (index < -1 || index >= count()) Raise(err::InvalidPropertyValue);
    setCurrentIndex(index);
}

QString ComboBox::Text() const { return currentText(); }

void ComboBox::SetText(const QString& text) {
    if (isEditable()) {
        setEditText(text);
        return;
    }
    // A box without an edit field can show only its entries: the first one equal to the text apart
    // from case is chosen, and a text not in the list raises the error.
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            SetListIndex(i);
            return;
        }
    }
    Raise(err::InvalidPropertyValue);
}

ListBox::ListBox(Container& container) : QListWidget(container.ContainerWidget()), ControlBase(*this, container, false) {
    RouteInput(*viewport());
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Choosing a row in single selection changes both the current row and the selection. Each of
    // the two connections therefore tests the mode, so one choice gives one Click. The mode is
    // read at the event, so SetMultiSelect need not reconnect.
    QObject::connect(this, &QListWidget::currentRowChanged, [this] {
        if (!adding_ && multiSelect_ == 0) RaiseClick();
    });
    QObject::connect(this, &QListWidget::itemSelectionChanged, [this] {
        if (!adding_ && multiSelect_ != 0) RaiseClick();
    });
    setVisible(true);
}

void ListBox::SetMultiSelect(int mode) {
    multiSelect_ = mode;
    // Mode 1 switches entries one by one with plain clicks, mode 2 works with Shift and Ctrl;
    // other values give single selection.
    setSelectionMode(mode == 1   ? QAbstractItemView::MultiSelection
                     : mode == 2 ? QAbstractItemView::ExtendedSelection
                                 : QAbstractItemView::SingleSelection);
}

void ListBox::AddItem(const QString& text, int index) {
    const int position = InsertPosition(*model(), index, sorted_, text);
    adding_ = true;
    insertItem(position, text);
    adding_ = false;
    newIndex_ = position;
}

void ListBox::RemoveItem(int index) {
    CheckIndex(index, count());
    adding_ = true;
    // takeItem removes the entry from the list and hands over its ownership, so it has to be
    // deleted here.
    delete takeItem(index);
    adding_ = false;
}

void ListBox::Clear() {
    adding_ = true;
    clear();
    adding_ = false;
}

QString ListBox::List(int index) const { return EntryText(*model(), index); }
void ListBox::SetList(int index, const QString& text) { SetEntryText(*model(), index, text); }
std::int32_t ListBox::ItemData(int index) const { return EntryData(*model(), index); }
void ListBox::SetItemData(int index, std::int32_t data) { SetEntryData(*model(), index, data); }

void ListBox::SetListIndex(int index) {
    if (index < -1 || index >= count()) Raise(err::InvalidPropertyValue);
    setCurrentRow(index);
    // Makes sure that the current row is also the selected one. For -1 there is no item to select.
    if (index >= 0 && multiSelect_ == 0) item(index)->setSelected(true);
}

bool ListBox::Selected(int index) const {
    CheckIndex(index, count());
    return item(index)->isSelected();
}

void ListBox::SetSelected(int index, bool on) {
    CheckIndex(index, count());
    item(index)->setSelected(on);
}

int ListBox::SelCount() const { return static_cast<int>(selectedItems().size()); }

int ListBox::TopIndex() const {
    // Looks for the entry just inside the viewport's top left corner. If none is found there, the
    // answer is 0 for a list with entries and -1 for an empty one.
    const QModelIndex top = indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : (count() > 0 ? 0 : -1);
}

void ListBox::SetTopIndex(int index) {
    CheckIndex(index, count());
    scrollToItem(item(index), QAbstractItemView::PositionAtTop);
}

// Reload sorts the names itself and adds them in that order, so the list need not search a place
// for each.
FileListBox::FileListBox(Container& container) : ListBox(container) { SetSorted(false); }

void FileListBox::SetPath(const QString& path) {
    path_ = path;
    // The list is filled again before the handler runs, so the handler already sees the files of
    // the new path.
    Reload();
    if (OnPathChange) OnPathChange();
}

void FileListBox::SetPattern(const QString& pattern) {
    pattern_ = pattern;
    Reload();
    if (OnPatternChange) OnPatternChange();
}

QString FileListBox::FileName() const { return List(ListIndex()); }

void FileListBox::Reload() {
    QStringList names;
    // The pattern may hold several parts, as in "*.txt; *.dat". Blanks around a part are dropped,
    // and so are empty parts. Without a path nothing is looked up and the list ends up empty.
    for (const QString& part : pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString one = part.trimmed();
        if (one.isEmpty() || path_.isEmpty()) continue;
        // "*.*" is taken as "*" to match names without a dot as well. A file that fits two parts,
        // such as abc.txt with "a*;*.txt", is listed once.
        for (const QString& name : folders::ListFiles(path_, one == QLatin1String("*.*") ? QStringLiteral("*") : one))
            if (!names.contains(name)) names << name;
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    Clear();
    for (const QString& name : names) AddItem(name);
}

// ---------------------------------------------------------------------------------------------
// Scroll bar, frame, image

namespace {

// A scroll bar's or a slider's events: Change after a value change that is no drag and at the end
// of a drag, Scroll while the thumb is dragged. The handlers are read at each event.
void ConnectRangeEvents(QAbstractSlider& range, const std::function<void()>* change, const std::function<void()>* scroll) {
    // The pointers lead to the control's own handler members, which may be assigned long after
    // this connection and must live as long as the slider does. Dragging from 3 over 4 to 5 gives
    // Scroll twice and, on release, Change once.
    QObject::connect(&range, &QAbstractSlider::valueChanged, [&range, change, scroll] {
        if (range.isSliderDown()) {
            if (*scroll) (*scroll)();
        } else if (*change) {
            (*change)();
        }
    });
    // Comes at the end of any drag, even when the thumb is back where it started.
    QObject::connect(&range, &QAbstractSlider::sliderReleased, [change] {
        if (*change) (*change)();
    });
}

// Hands the wheel turned over a list to the scroll bar beside it.
class WheelToBar : public QObject {
public:
    explicit WheelToBar(QScrollBar& bar) : bar_(bar) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // With the bar hidden or disabled the list keeps its wheel events and handles them itself.
        if (event->type() != QEvent::Wheel || bar_.isHidden() || !bar_.isEnabled()) return false;
        QCoreApplication::sendEvent(&bar_, event);
        return true;
    }

private:
    QScrollBar& bar_;
};

}  // namespace

ScrollBar::ScrollBar(Container& container, Qt::Orientation orientation) : RangeControl(container, orientation) {
    setRange(0, 32767);
    setSingleStep(1);
    setPageStep(1);
    ConnectRangeEvents(*this, &OnChange, &OnScroll);
    setVisible(true);
}

ScrollBar::~ScrollBar() = default;

void ScrollBar::TakeWheelFrom(ControlBase& list) {
    // One filter serves however many lists are attached. The bar owns it, so the filter cannot
    // outlive the bar it refers to.
    if (!wheel_) wheel_ = std::make_unique<WheelToBar>(*this);
    list.Widget().installEventFilter(wheel_.get());
}

Slider::Slider(Container& container) : RangeControl(container, Qt::Horizontal) {
    setRange(0, 10);
    setSingleStep(1);
    setPageStep(5);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(5);
    ConnectRangeEvents(*this, &OnChange, &OnScroll);
    setVisible(true);
}

void Slider::SetLargeChange(int v) {
    setPageStep(v);
    // The tick marks follow the large change. An interval of 0 would leave the spacing to Qt, so 1
    // is the least.
    setTickInterval(v > 0 ? v : 1);
}

// Takes its clicks from the mouse, since a group box that cannot be checked has no click signal of
// use here.
Frame::Frame(Container& container, const QString& caption)
    : QGroupBox(caption, container.ContainerWidget()), ControlBase(*this, container, true) {
    setMouseTracking(true);
    setVisible(true);
}

Image::Image(Container& container) : QWidget(container.ContainerWidget()), ControlBase(*this, container, true) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setVisible(true);
}

void Image::SetPicture(const QImage& picture) {
    picture_ = picture;
    // Without stretching the control takes the size of its picture; a null picture leaves the size
    // alone. SetStretch does the same when stretching is switched off.
    if (!stretch_ && !picture_.isNull()) resize(picture_.size());
    update();
}

void Image::SetStretch(bool on) {
    stretch_ = on;
    if (!stretch_ && !picture_.isNull()) resize(picture_.size());
    update();
}

void Image::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    if (stretch_)
        painter.drawImage(rect(), picture_);
    else
        painter.drawImage(0, 0, picture_);
}

Line::Line(Container& container) : QWidget(container.ContainerWidget()), ControlBase(*this, container, false) {
    // The widget covers the whole rectangle spanned by the line, so clicks beside a slanting line
    // have to go through to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    SetTabStop(false);
    setVisible(true);
}

// The points are in the container's coordinates and may come in any order. From (30, 20) to (10,
// 40) the widget lies at (10, 20) and measures 21 x 21.
void Line::SetPoints(int x1, int y1, int x2, int y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    // The widget covers the line's bounding box, its end points included.
    ControlBase::Move(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
    update();
}

void Line::SetBorderColor(Color c) {
    borderColor_ = c;
    update();
}

void Line::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(ToQColor(borderColor_), 1));
    const int left = std::min(x1_, x2_);
    const int top = std::min(y1_, y2_);
    // Painting is relative to the widget, so the box's corner is taken off: the line from (30, 20)
    // to (10, 40) is drawn from (20, 0) to (0, 20).
    painter.drawLine(x1_ - left, y1_ - top, x2_ - left, y2_ - top);
}

// ---------------------------------------------------------------------------------------------
// Tree

TreeView::TreeView(Container& container) : QTreeWidget(container.ContainerWidget()), ControlBase(*this, container, false) {
    RouteInput(*viewport());
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    // A double click is left to the program's handlers and does not open or close a node as well.
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on a node's text; one on the expand button only expands or collapses.
    QObject::connect(this, &QTreeWidget::itemClicked, [this](QTreeWidgetItem* item) { RaiseNodeClick(item); });
    setVisible(true);
}

// Nodes are numbered from 1 in the order they were added, and 0 stands for none. Node n is
// nodes_[n - 1], and its item carries n in the user role, which NodeOf reads back.
QTreeWidgetItem& TreeView::Item(int node) const {
    if (node < 1 || node > NodeCount()) Raise(err::SubscriptOutOfRange);
    return *nodes_[static_cast<std::size_t>(node - 1)];
}

int TreeView::NodeOf(const QTreeWidgetItem* item) const { return item ? item->data(0, Qt::UserRole).toInt() : 0; }

void TreeView::RaiseNodeClick(const QTreeWidgetItem* item) {
    const int node = NodeOf(item);
    if (node != 0 && OnNodeClick) OnNodeClick(node);
}

int TreeView::AddNode(const QString& text, int parent) {
    auto* item = new QTreeWidgetItem(QStringList{text});
    if (parent == 0)
        addTopLevelItem(item);
    else
        Item(parent).addChild(item);
    // Stored before it is numbered, so that the count is the new node's own number: the first one
    // gets 1.
    nodes_.push_back(item);
    item->setData(0, Qt::UserRole, NodeCount());
    return NodeCount();
}

void TreeView::ClearNodes() {
    // Deletes the items, which belong to the tree, so the pointers in nodes_ must be dropped along
    // with them. Numbering then starts at 1 again.
    clear();
    nodes_.clear();
}

QString TreeView::NodeText(int node) const { return Item(node).text(0); }

// A node at the top level has no parent item, for which NodeOf gives 0, the same value AddNode
// takes for the top level.
int TreeView::NodeParent(int node) const { return NodeOf(Item(node).parent()); }

int TreeView::NodeChildren(int node) const { return Item(node).childCount(); }

bool TreeView::Expanded(int node) const { return Item(node).isExpanded(); }

void TreeView::SetExpanded(int node, bool on) { Item(node).setExpanded(on); }

int TreeView::SelectedNode() const {
    const QTreeWidgetItem* item = currentItem();
    // The current item can be unselected, and then no node counts as selected.
    return item && item->isSelected() ? NodeOf(item) : 0;
}

void TreeView::SetSelectedNode(int node) {
    QTreeWidgetItem& item = Item(node);
    // Selecting by code raises neither OnNodeClick, which needs a mouse click, nor OnNodeSelect,
    // which needs a key.
    setCurrentItem(&item);
    item.setSelected(true);
}

void TreeView::EnsureVisible(int node) {
    QTreeWidgetItem& item = Item(node);
    // Opens each ancestor up to the top level so that the node has a row to scroll to; the node
    // itself is not expanded.
    for (QTreeWidgetItem* up = item.parent(); up; up = up->parent()) up->setExpanded(true);
    scrollToItem(&item);
}

void TreeView::keyPressEvent(QKeyEvent* event) {
    const QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(event);
    // Only a key that moved to another node raises OnNodeSelect; comparing before and after covers
    // arrows, Home, End and typed letters alike.
    if (currentItem() == before) return;
    if (const int node = NodeOf(currentItem()); node != 0 && OnNodeSelect) OnNodeSelect(node);
}

void TreeView::paintEvent(QPaintEvent* event) {
    QTreeWidget::paintEvent(event);
    const QTreeWidgetItem* item = currentItem();
    if (!hasFocus() || !item) return;
    const QRect row = visualItemRect(item);
    // A current node inside a collapsed parent has no row, so there is nothing to frame.
    if (row.isEmpty()) return;
    // The style marks the focus only after some keyboard use, if at all: the tree marks it always.
    QPainter painter(viewport());
    QPen pen(palette().color(QPalette::Text));
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.drawRect(row.adjusted(0, 0, -1, -1));
}

void TreeView::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    // The focus frame depends on hasFocus, so gaining or losing the focus has to repaint the rows.
    viewport()->update();
}

void TreeView::focusOutEvent(QFocusEvent* event) {
    QTreeWidget::focusOutEvent(event);
    viewport()->update();
}

}  // namespace rvz
