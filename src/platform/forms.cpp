#include "platform/forms.h"

#include "platform/basic.h"
#include "platform/events.h"
#include "platform/menus.h"
#include "platform/pointer.h"
#include "platform/registry.h"
#include "platform/screen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <tuple>

namespace rvz {

namespace {

struct FormsState {
    std::vector<QPointer<Form>> loaded;
    std::vector<QPointer<Form>> activations;  // the most recently activated last
    QPointer<Form> active;
    std::map<std::type_index, QPointer<Form>> instances;
    std::deque<ModalAnswer> answers;
    ModalAnswer answerer;
    std::vector<Form*> modalStack;  // the modal forms up, the innermost last
};

FormsState& State() {
    static FormsState state;
    return state;
}

template <class List>
void Forget(List& list, const Form* form) {
    list.erase(std::remove_if(list.begin(), list.end(), [form](const QPointer<Form>& p) { return p.isNull() || p == form; }),
               list.end());
}

ModalAnswer TakeModalAnswer() {
    FormsState& s = State();
    if (!s.answers.empty()) {
        ModalAnswer answer = std::move(s.answers.front());
        s.answers.pop_front();
        return answer;
    }
    return s.answerer;
}

// Gives the form its answer once it is the innermost modal form (a modal form it opened itself,
// from its activation say, is answered first).
void DeliverAnswer(Form* form, ModalAnswer answer) {
    QTimer::singleShot(0, form, [form, answer = std::move(answer)]() mutable {
        const std::vector<Form*>& stack = State().modalStack;
        if (std::find(stack.begin(), stack.end(), form) == stack.end()) return;
        if (stack.back() != form) {
            DeliverAnswer(form, std::move(answer));
            return;
        }
        answer(*form);
    });
}

// Openbox gives every dialog and utility window a minimise and a maximise button whatever its
// hints say, and leaves them off its tool-bar type alone, which it still frames with a title and
// the close button, focuses and stacks as it does a dialog. Where it runs, a fixed dialog names
// that type first (the toolkit's X11 platform reads the list from this window property; the
// dialog type, which the toolkit adds after it, follows for the rest of the desktop). Other window
// managers take the dialog type and the fixed size as meaning the close button alone.
constexpr const char* kXcbWindowTypeProperty = "_q_xcb_wm_window_type";
constexpr int kXcbToolbarType = 0x08;

bool DialogsGetMinimiseButtons() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    return screen::WindowManagerName().compare(QLatin1String("Openbox"), Qt::CaseInsensitive) == 0;
}

int ToPixels(int twips, int perPixel) { return static_cast<int>(RoundHalfEven(static_cast<double>(twips) / perPixel)); }

// Runs a function when it goes out of scope.
template <class Fn>
class Finally {
public:
    explicit Finally(Fn fn) : fn_(std::move(fn)) {}
    ~Finally() { fn_(); }
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

private:
    Fn fn_;
};

}  // namespace

// The inside of a form below its menu bar: it shows the form's drawing, holds its controls and
// passes the mouse on to the form's handlers.
class FormClient : public QWidget {
public:
    explicit FormClient(Form* form) : QWidget(form), form_(form) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        form_->PaintCanvas(painter, QRegion(rect()).subtracted(event->region()).isEmpty());
    }
    // What the client showed is not known to stand once it was resized, hidden or shown again.
    void resizeEvent(QResizeEvent* event) override {
        form_->ForgetShown();
        QWidget::resizeEvent(event);
    }
    void showEvent(QShowEvent* event) override {
        form_->ForgetShown();
        QWidget::showEvent(event);
    }
    void hideEvent(QHideEvent* event) override {
        form_->ForgetShown();
        QWidget::hideEvent(event);
    }
    void mousePressEvent(QMouseEvent* e) override {
        const FormHold hold(*form_);
        if (e->button() == Qt::LeftButton) leftPressed_ = true;
        form_->Form_MouseDown(ButtonsOf(e->button()), ShiftOf(e->modifiers()), e->position().x(), e->position().y());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const FormHold hold(*form_);
        const QPointF p = e->position();
        form_->Form_MouseUp(ButtonsOf(e->button()), ShiftOf(e->modifiers()), p.x(), p.y());
        if (e->button() == Qt::LeftButton && leftPressed_ && !doubleClicked_ && rect().contains(p.toPoint()))
            form_->Form_Click();
        if (e->button() == Qt::LeftButton) leftPressed_ = doubleClicked_ = false;
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        const FormHold hold(*form_);
        if (e->button() == Qt::LeftButton) doubleClicked_ = true;
        form_->Form_DblClick();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const FormHold hold(*form_);
        form_->Form_MouseMove(ButtonsOf(e->buttons()), ShiftOf(e->modifiers()), e->position().x(), e->position().y());
    }

private:
    Form* form_;
    bool leftPressed_ = false;
    bool doubleClicked_ = false;
};

// ---------------------------------------------------------------------------------------------
// Form

Form::Form() : QWidget(nullptr), Canvas(*new FormClient(this)) {
    client_ = static_cast<FormClient*>(&View());
    setAttribute(Qt::WA_DeleteOnClose, false);
    ApplyWindowFlags();
    LayoutClient();
}

Form::~Form() {
    if (modalLoop_) modalLoop_->quit();
    FormsState& s = State();
    Forget(s.loaded, this);
    Forget(s.activations, this);
    s.modalStack.erase(std::remove(s.modalStack.begin(), s.modalStack.end(), this), s.modalStack.end());
    for (auto it = s.instances.begin(); it != s.instances.end();) {
        if (it->second.isNull() || it->second == this)
            it = s.instances.erase(it);
        else
            ++it;
    }
}

void Form::Load() {
    if (loaded_ || retired_) return;
    loaded_ = true;
    ++loads_;
    State().loaded.emplace_back(this);
    const FormHold hold(*this);
    Form_Load();
}

bool Form::IsActive() const { return State().active == this; }

void Form::Show(bool modal) {
    if (!loaded_) Load();
    if (!loaded_) return;  // unloaded by its own load handler
    if (modal && isVisible()) Raise(err::FormAlreadyShown);
    SettleSize();  // shown with its menu bar laid out
    // A modal form may stay up for long: no setting waits in a batch meanwhile.
    if (modal) registry::WriteHeldChanges();
    QPointer<Form> self(this);
    if (modal) {
        setWindowModality(Qt::ApplicationModal);
        Form* owner = ActiveForm();
        if (owner && owner != this && owner->windowHandle()) {
            if (!windowHandle()) create();
            windowHandle()->setTransientParent(owner->windowHandle());
        }
    }
    if (!isVisible()) KeepInsideWorkArea();
    show();
    FocusFirstControl();
    if (!modal) {
        Activate();
        return;
    }

    QEventLoop loop;
    modalLoop_ = &loop;
    YieldScope scope;
    State().modalStack.push_back(this);
    Finally leave([this] {
        auto& stack = State().modalStack;
        stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    });
    if (ModalAnswer answer = TakeModalAnswer()) DeliverAnswer(this, std::move(answer));
    Activate();
    if (self && loaded_ && isVisible()) loop.exec();
    if (!self) return;
    modalLoop_ = nullptr;
    if (!isVisible()) setWindowModality(Qt::NonModal);
}

void Form::Hide() { hide(); }

void Form::BringToFront() {
    if (windowState() & Qt::WindowMinimized) setWindowState(windowState() & ~Qt::WindowMinimized);
    Show();
    // Headless platforms have no stacking order to change.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) raise();
    activateWindow();
}

bool Form::Unload(CloseReason reason) {
    if (!loaded_) return true;
    if (unloading_) return false;
    const FormHold hold(*this);
    bool cancel = false;
    {
        unloading_ = true;
        Finally done([this] { unloading_ = false; });
        Form_QueryUnload(cancel, reason);
        if (!cancel) Form_Unload(cancel);
    }
    if (cancel) return false;
    loaded_ = false;
    for (Timer* timer : findChildren<Timer*>(QString(), Qt::FindDirectChildrenOnly)) timer->SetEnabled(false);
    hide();
    if (modalLoop_) modalLoop_->quit();
    Deactivated();
    FormsState& s = State();
    Forget(s.loaded, this);
    Forget(s.activations, this);
    if (ownedByRegistry_) {
        const auto it = s.instances.find(registryType_);
        if (it != s.instances.end() && it->second == this) s.instances.erase(it);
        retired_ = true;
        // Freed when the hold above ends, if no other holds it then.
        freeWhenLetGo_ = true;
    }
    return true;
}

void Form::Activate(bool askWindowSystem) {
    FormsState& s = State();
    if (s.active == this) return;
    s.active = this;
    Forget(s.activations, this);
    s.activations.emplace_back(this);
    if (askWindowSystem) activateWindow();
    const FormHold hold(*this);
    Form_Activate();
}

bool Form::BlockedByModal() const {
    const std::vector<Form*>& stack = State().modalStack;
    if (stack.empty()) return false;
    const Form* innermost = stack.back();
    if (innermost == this) return false;
    // A window the modal form owns (help opened from it, say) takes the user's input too.
    const QWindow* owner = innermost->windowHandle();
    for (const QWindow* w = windowHandle(); w && owner; w = w->transientParent())
        if (w == owner) return false;
    return true;
}

void Form::Deactivated() {
    FormsState& s = State();
    if (s.active != this) return;
    s.active = nullptr;
    // The window that was active before this one becomes active again once the loop comes round.
    for (auto it = s.activations.rbegin(); it != s.activations.rend(); ++it) {
        Form* previous = *it;
        if (previous && previous != this && previous->loaded_ && previous->isVisible()) {
            QTimer::singleShot(0, previous, [previous] {
                if (previous->loaded_ && previous->isVisible() && !State().active) previous->Activate();
            });
            break;
        }
    }
}

void Form::FocusFirstControl() {
    for (ControlBase* c : tabOrder_) {
        if (c->CanTakeFocus()) {
            c->SetFocus();
            return;
        }
    }
}

bool Form::event(QEvent* e) {
    // The window system made this window active: noted, not asked for again (asking again would
    // answer every activation of another window with one of this, to and fro without end). A
    // window below a modal form stays as it is until that form closes.
    if (e->type() == QEvent::WindowActivate && loaded_ && isVisible() && State().active != this && !BlockedByModal())
        Activate(false);
    return QWidget::event(e);
}

void Form::closeEvent(QCloseEvent* e) {
    // Our code unloads forms through Unload, so a close event comes from the user's close box
    // (or the window menu).
    e->ignore();
    Unload(CloseReason::User);
}

void Form::hideEvent(QHideEvent* e) {
    if (!e->spontaneous()) {
        if (modalLoop_) modalLoop_->quit();
        DropScreenDrawing();
        Deactivated();
    }
    QWidget::hideEvent(e);
}

void Form::keyPressEvent(QKeyEvent* e) {
    const int code = KeyCodeOf(*e);
    if (code == key::Return) {
        auto* focused = dynamic_cast<CommandButton*>(QApplication::focusWidget());
        CommandButton* button = focused && focused->window() == this ? focused : defaultButton_;
        if (button && button->isVisible() && button->isEnabled()) {
            button->Click();
            e->accept();
            return;
        }
    } else if (code == key::Escape && cancelButton_ && cancelButton_->isVisible() && cancelButton_->isEnabled()) {
        cancelButton_->Click();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Form::changeEvent(QEvent* e) {
    if (e->type() == QEvent::WindowStateChange) {
        const Qt::WindowStates now = windowState();
        // Minimising and restoring from it keep the size, so no resize event tells of them.
        const bool minimisedBefore = lastState_ & Qt::WindowMinimized;
        lastState_ = now;
        if ((now & Qt::WindowMinimized) || minimisedBefore) {
            const FormHold hold(*this);
            Form_Resize();
        }
    }
    QWidget::changeEvent(e);
}

void Form::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    LayoutClient();
    const FormHold hold(*this);
    Form_Resize();
}

// --- Appearance

void Form::ApplyWindowFlags() {
    Qt::WindowFlags flags = showInTaskbar_ ? Qt::Window : Qt::Tool;
    switch (borderStyle_) {
    case BorderStyle::None: flags |= Qt::FramelessWindowHint; break;
    case BorderStyle::FixedSingle:
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinimizeButtonHint;
        break;
    case BorderStyle::FixedDialog:
    case BorderStyle::FixedToolWindow:
        // A dialog to the window manager too: a title and the close button, nothing to minimise
        // or maximise.
        if (showInTaskbar_) flags = Qt::Dialog;
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    case BorderStyle::Sizable:
    case BorderStyle::SizableToolWindow: break;
    }
    if (topmost_) flags |= Qt::WindowStaysOnTopHint;
    // The window system keeps a window above its owner only when it is of a dialog's kind (a
    // plain window names no owner to it): an owned plain window becomes one, with its border's
    // buttons.
    if (owned_ && (flags & Qt::WindowType_Mask) == Qt::Window) {
        if (borderStyle_ == BorderStyle::Sizable || borderStyle_ == BorderStyle::SizableToolWindow)
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                     Qt::WindowCloseButtonHint;
        flags |= Qt::Dialog;
    }
    const bool fixed = borderStyle_ == BorderStyle::FixedDialog || borderStyle_ == BorderStyle::FixedToolWindow;
    if (fixed && DialogsGetMinimiseButtons()) {
        // The window type is read when the window is made or its flags change: the window is
        // made now, so that the flags below carry the type to the window manager.
        winId();
        windowHandle()->setProperty(kXcbWindowTypeProperty, kXcbToolbarType);
    } else if (windowHandle() && windowHandle()->property(kXcbWindowTypeProperty).isValid()) {
        windowHandle()->setProperty(kXcbWindowTypeProperty, QVariant());
    }
    const bool wasVisible = isVisible();
    const QPoint at = pos();
    setWindowFlags(flags);
    move(at);
    if (wasVisible) show();
}

void Form::SetBorderStyle(BorderStyle style) {
    borderStyle_ = style;
    ApplyWindowFlags();
    Move(Left(), Top(), Width(), Height());
}

bool Form::Topmost() const { return topmost_; }
void Form::SetTopmost(bool on) {
    if (on == topmost_) return;
    topmost_ = on;
    ApplyWindowFlags();
}

bool Form::ShowInTaskbar() const { return showInTaskbar_; }
void Form::SetShowInTaskbar(bool on) {
    if (on == showInTaskbar_) return;
    showInTaskbar_ = on;
    ApplyWindowFlags();
}

void Form::SetOwner(QWidget* owner) {
    if (owner) owner = owner->window();
    if (owner == this) owner = nullptr;
    if ((owner != nullptr) != owned_) {
        owned_ = owner != nullptr;
        ApplyWindowFlags();
    }
    winId();
    QWindow* ownerWindow = nullptr;
    if (owner) {
        owner->winId();
        ownerWindow = owner->windowHandle();
    }
    if (windowHandle()->transientParent() == ownerWindow) return;
    windowHandle()->setTransientParent(ownerWindow);
    // The toolkit names the owner to the window system when the window shows: one shown already
    // is named now.
    if (isVisible()) screen::NameOwner(*windowHandle(), ownerWindow);
}

WindowState Form::GetWindowState() const {
    const Qt::WindowStates s = windowState();
    if (s & Qt::WindowMinimized) return WindowState::Minimized;
    if (s & Qt::WindowMaximized) return WindowState::Maximized;
    return WindowState::Normal;
}

void Form::SetWindowState(WindowState state) {
    Qt::WindowStates s = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    if (state == WindowState::Minimized) s |= Qt::WindowMinimized;
    if (state == WindowState::Maximized) s |= Qt::WindowMaximized;
    setWindowState(s);
}

void Form::SetMousePointer(int number) {
    mousePointer_ = number;
    pointer::ShowOn(*this, number);
}

void Form::SetMouseIcon(const QCursor& cursor) {
    mousePointer_ = pointer::Custom;
    setCursor(cursor);
}

// --- Geometry

QMargins Form::WindowFrame() const {
    int frame = 0, caption = 0;
    switch (borderStyle_) {
    case BorderStyle::None: break;
    case BorderStyle::Sizable:
    case BorderStyle::SizableToolWindow:
        frame = screen::SizingFrame();
        caption = screen::CaptionHeight();
        break;
    default:
        frame = screen::FixedFrame();
        caption = screen::CaptionHeight();
        break;
    }
    return QMargins(frame, frame + caption, frame, frame);
}

void Form::MenusChanged() {
    if (layoutPending_) return;
    layoutPending_ = true;
    QTimer::singleShot(0, this, [this] { SettleSize(); });
}

void Form::SettleSize() const {
    if (layoutPending_) const_cast<Form*>(this)->LayoutClient();
}

QMargins Form::NonClient() const {
    SettleSize();
    QMargins m = WindowFrame();
    if (menuBar_ && menuBar_->isVisibleTo(const_cast<Form*>(this))) m.setTop(m.top() + menuBar_->height());
    return m;
}

int Form::Left() const { return pos().x() * TwipsPerPixelX(); }
int Form::Top() const { return pos().y() * TwipsPerPixelY(); }
int Form::Width() const {
    const QMargins f = WindowFrame();
    return (QWidget::width() + f.left() + f.right()) * TwipsPerPixelX();
}
int Form::Height() const {
    const QMargins f = WindowFrame();
    return (QWidget::height() + f.top() + f.bottom()) * TwipsPerPixelY();
}

void Form::CentreOver(const QWidget* owner) {
    SettleSize();
    const QRect work = screen::WorkArea();
    const QRect over = owner && owner->isVisible() ? owner->frameGeometry() : work;
    const QSize outer = frameGeometry().size().expandedTo(size());
    QPoint at(over.left() + (over.width() - outer.width()) / 2, over.top() + (over.height() - outer.height()) / 2);
    // Inside the work area, its top-left corner first where the window is larger.
    at.setX(std::max(work.left(), std::min(at.x(), work.right() + 1 - outer.width())));
    at.setY(std::max(work.top(), std::min(at.y(), work.bottom() + 1 - outer.height())));
    move(at);
}

void Form::KeepInsideWorkArea() {
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QRect work = screen::WorkArea();
    const QMargins f = WindowFrame();
    const QSize outer(QWidget::width() + f.left() + f.right(), QWidget::height() + f.top() + f.bottom());
    // A window put wholly beyond the screen is parked there on purpose (a start asleep in the tray).
    if (!QRect(pos(), outer).intersects(QRect(0, 0, screen::Width(), screen::Height()))) return;
    QPoint at = pos();
    at.setX(std::max(work.left(), std::min(at.x(), work.right() + 1 - outer.width())));
    at.setY(std::max(work.top(), std::min(at.y(), work.bottom() + 1 - outer.height())));
    if (at != pos()) move(at);
}

void Form::Move(int left, int top, int width, int height) {
    move(ToPixels(left, TwipsPerPixelX()), ToPixels(top, TwipsPerPixelY()));
    if (width < 0 && height < 0) return;
    const QMargins f = WindowFrame();
    const int w = width < 0 ? QWidget::width() : ToPixels(width, TwipsPerPixelX()) - f.left() - f.right();
    const int h = height < 0 ? QWidget::height() : ToPixels(height, TwipsPerPixelY()) - f.top() - f.bottom();
    const QSize size(std::max(0, w), std::max(0, h));
    const bool fixed = borderStyle_ != BorderStyle::Sizable && borderStyle_ != BorderStyle::SizableToolWindow;
    setMinimumSize(fixed ? size : QSize(0, 0));
    setMaximumSize(fixed ? size : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    resize(size);
    LayoutClient();
}

void Form::LayoutClient() {
    layoutPending_ = false;
    int top = 0;
    if (menuBar_) {
        const bool anyMenu = std::any_of(menuBar_->actions().cbegin(), menuBar_->actions().cend(),
                                         [](const QAction* a) { return a->isVisible(); });
        menuBar_->setVisible(anyMenu);
        if (anyMenu) {
            const int h = std::max(menuBar_->heightForWidth(QWidget::width()), menuBar_->sizeHint().height());
            menuBar_->setGeometry(0, 0, QWidget::width(), h);
            top = h;
        }
    }
    client_->setGeometry(0, top, QWidget::width(), std::max(0, QWidget::height() - top));
    ResizeCanvas(client_->width(), client_->height());
}

// --- Menus and controls

QMenuBar* Form::MenuBar() {
    if (!menuBar_) {
        menuBar_ = new QMenuBar(this);
        menuBar_->setNativeMenuBar(false);
        MenusChanged();
    }
    return menuBar_;
}

void Form::PopupMenu(Menu& menu) { menu.Popup(pointer::Position()); }

QWidget* Form::ContainerWidget() { return client_; }

void Form::RegisterControl(ControlBase* control) {
    tabOrder_.push_back(control);
    ApplyTabOrder();
}

void Form::UnregisterControl(ControlBase* control) {
    tabOrder_.erase(std::remove(tabOrder_.begin(), tabOrder_.end(), control), tabOrder_.end());
    if (defaultButton_ && static_cast<ControlBase*>(defaultButton_) == control) defaultButton_ = nullptr;
    if (cancelButton_ && static_cast<ControlBase*>(cancelButton_) == control) cancelButton_ = nullptr;
}

int Form::TabIndexOf(const ControlBase* control) const {
    const auto it = std::find(tabOrder_.begin(), tabOrder_.end(), control);
    return it == tabOrder_.end() ? -1 : static_cast<int>(it - tabOrder_.begin());
}

void Form::MoveInTabOrder(ControlBase* control, int index) {
    const auto it = std::find(tabOrder_.begin(), tabOrder_.end(), control);
    if (it == tabOrder_.end()) return;
    tabOrder_.erase(it);
    index = std::clamp(index, 0, static_cast<int>(tabOrder_.size()));
    tabOrder_.insert(tabOrder_.begin() + index, control);
    ApplyTabOrder();
}

void Form::OrderTabsByPlace() {
    // The widgets on the way from the inside down to each control, and the containers they lie in.
    std::map<QWidget*, std::vector<QWidget*>> placed;  // container -> its widgets that hold controls
    std::map<const ControlBase*, std::vector<QWidget*>> paths;
    for (ControlBase* c : tabOrder_) {
        std::vector<QWidget*> path;
        for (QWidget* w = &c->Widget(); w && w != client_ && w != this; w = w->parentWidget()) path.insert(path.begin(), w);
        for (QWidget* w : path) {
            std::vector<QWidget*>& in = placed[w->parentWidget()];
            if (std::find(in.begin(), in.end(), w) == in.end()) in.push_back(w);
        }
        paths[c] = std::move(path);
    }
    // Each widget's place in its container's reading order.
    std::map<const QWidget*, int> rank;
    for (auto& [container, widgets] : placed) {
        std::stable_sort(widgets.begin(), widgets.end(),
                         [](const QWidget* a, const QWidget* b) { return a->geometry().top() < b->geometry().top(); });
        std::vector<std::pair<int, QWidget*>> rows;  // (row, widget)
        int row = -1;
        int rowBottom = std::numeric_limits<int>::min();
        for (QWidget* w : widgets) {
            const QRect g = w->geometry();
            if (g.top() >= rowBottom) {
                ++row;
                rowBottom = g.top() + std::max(1, g.height());
            } else {
                rowBottom = std::max(rowBottom, g.top() + std::max(1, g.height()));
            }
            rows.emplace_back(row, w);
        }
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            const QRect ga = a.second->geometry(), gb = b.second->geometry();
            return std::make_tuple(a.first, ga.left(), ga.top()) < std::make_tuple(b.first, gb.left(), gb.top());
        });
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) rank[rows[static_cast<std::size_t>(i)].second] = i;
    }
    const auto key = [&](const ControlBase* c) {
        std::vector<int> ranks;
        for (const QWidget* w : paths[c]) ranks.push_back(rank[w]);
        return ranks;
    };
    std::stable_sort(tabOrder_.begin(), tabOrder_.end(),
                     [&](const ControlBase* a, const ControlBase* b) { return key(a) < key(b); });
    ApplyTabOrder();
}

void Form::ApplyTabOrder() {
    QWidget* previous = nullptr;
    for (ControlBase* c : tabOrder_) {
        QWidget* w = &c->Widget();
        if (w->focusPolicy() == Qt::NoFocus) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void Form::SetDefaultButton(CommandButton* button, bool on) {
    if (on)
        defaultButton_ = button;
    else if (defaultButton_ == button)
        defaultButton_ = nullptr;
}

void Form::SetCancelButton(CommandButton* button, bool on) {
    if (on)
        cancelButton_ = button;
    else if (cancelButton_ == button)
        cancelButton_ = nullptr;
}

void Form::SetOwnedByRegistry(std::type_index type) {
    ownedByRegistry_ = true;
    registryType_ = type;
}

// ---------------------------------------------------------------------------------------------
// FormHold

FormHold::FormHold(Form& form) : form_(&form), load_(form.loads_) { ++form.holds_; }

FormHold::~FormHold() {
    if (!form_) return;
    Form& form = *form_;
    if (--form.holds_ > 0 || !form.freeWhenLetGo_) return;
    form.freeWhenLetGo_ = false;
    form.deleteLater();
}

bool FormHold::Stands() const { return form_ && form_->loaded_ && form_->loads_ == load_; }

bool FormHold::Shown() const { return Stands() && form_->isVisible(); }

// ---------------------------------------------------------------------------------------------
// The program's forms

namespace detail {

Form* FindInstance(std::type_index type) {
    FormsState& s = State();
    const auto it = s.instances.find(type);
    return it == s.instances.end() ? nullptr : it->second.data();
}

void AdoptInstance(std::type_index type, Form* form) {
    form->SetOwnedByRegistry(type);
    State().instances[type] = form;
}

}  // namespace detail

std::vector<Form*> LoadedForms() {
    std::vector<Form*> forms;
    for (const QPointer<Form>& f : State().loaded)
        if (f) forms.push_back(f);
    return forms;
}

Form* ActiveForm() { return State().active; }

bool UnloadAllForms(CloseReason reason) {
    std::vector<Form*> forms = LoadedForms();
    bool all = true;
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        QPointer<Form> form(*it);
        if (form && !form->Unload(reason)) all = false;
    }
    return all;
}

void AnswerNextModal(ModalAnswer answer) { State().answers.push_back(std::move(answer)); }
void SetModalAnswerer(ModalAnswer answerer) { State().answerer = std::move(answerer); }
int PendingModalAnswers() { return static_cast<int>(State().answers.size()); }
void ClearModalAnswers() {
    State().answers.clear();
    State().answerer = nullptr;
}

}  // namespace rvz
