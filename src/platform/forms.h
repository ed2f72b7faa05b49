// Forms: the program's windows as its procedures see them. A form is made and loaded when it is
// first referenced (FormInstance<T>()), which runs its Form_Load; it is shown modeless or modal,
// hidden, and unloaded, after which the next reference makes and loads a fresh one from its
// design. Form_Activate runs whenever the form becomes the program's active window (at its
// showing and when it becomes active again after another of our windows, a modal one say,
// closed); switching to another program and back does not count.
//
// A modal show runs a nested event loop and returns when the form is hidden or unloaded; timers,
// sockets and other windows' events go on meanwhile (see events.h on re-entry). In place of the
// user, tests and the automatic modes answer modal forms through AnswerNextModal and
// SetModalAnswerer.
//
// Unloading asks Form_QueryUnload (with the reason) and then Form_Unload; either can cancel and
// the form stays. The user's close box asks with CloseReason::User.
//
// A form and the yields inside its handlers. Whatever lets the event loop run (a yield, a wait,
// speech, a modal window) may run a handler that unloads the form meanwhile: the user's click, a
// voice command, the program's end. A form is never freed while a handler of its own runs (its
// Form_... handlers and its controls' events hold it, see FormHold), so `this` stays valid to the
// handler's end; but an unloaded form is gone from the player's view, and a handler goes on with it
// after such a call only when its FormHold says it still stands.
//
// The form's own position and size are twips of its outer frame; inside, it draws and places its
// controls in pixels (ScaleWidth x ScaleHeight below the menu bar). The outer size counts the
// title bar, frame and menu bar as the style measures them (screen.h), the same on every desktop.
#pragma once

#include "platform/canvas.h"
#include "platform/controls.h"

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <typeindex>
#include <vector>

class QEventLoop;
class QMenuBar;

namespace rvz {

class CommandButton;
class FormHold;
class Menu;

// Why a form is being unloaded (the numbers are the ones the game records).
enum class CloseReason { User = 0, Program = 1, SessionEnd = 2, Forced = 3, Parent = 4, Owner = 5 };

enum class BorderStyle { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3, FixedToolWindow = 4, SizableToolWindow = 5 };

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

class Form : public QWidget, public Container, public Canvas {
public:
    Form();
    ~Form() override;

    // --- Life cycle
    // Runs Form_Load unless loaded already.
    void Load();
    bool IsLoaded() const { return loaded_; }
    // Loads when needed and shows the form. Modal: returns only when the form has been hidden or
    // unloaded; error 400 when it is shown already.
    void Show(bool modal = false);
    void Hide();
    // Asks the handlers, then hides the form and forgets it: a form made by FormInstance is
    // deleted (once the event loop comes round and no FormHold holds it any more), is not loaded
    // or shown again, and the next reference makes a new one. False when a handler cancelled.
    bool Unload(CloseReason reason = CloseReason::Program);
    bool IsModal() const { return modalLoop_ != nullptr; }
    bool IsActive() const;
    // Shows the form, restores it when minimised and brings it to the front, as far as the window
    // system lets a program do that.
    void BringToFront();

    // --- Appearance
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    BorderStyle GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(BorderStyle style);
    bool Topmost() const;
    void SetTopmost(bool on);
    bool ShowInTaskbar() const;
    void SetShowInTaskbar(bool on);
    // The form belongs to `owner`'s window (nullptr: to none): the window system keeps it above
    // that window, as it keeps a dialog above the window it came from, whatever the form's border
    // (a sizable one keeps its buttons). It takes effect at once, also while the form is shown.
    void SetOwner(QWidget* owner);
    WindowState GetWindowState() const;
    void SetWindowState(WindowState state);
    void SetIcon(const QIcon& icon) { setWindowIcon(icon); }
    // A standard pointer number for this window (0 the default, 99 the image of SetMouseIcon).
    void SetMousePointer(int number);
    void SetMouseIcon(const QCursor& cursor);
    int MousePointer() const { return mousePointer_; }

    // --- Position and size in twips (outer frame)
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int twips) { Move(twips, Top()); }
    void SetTop(int twips) { Move(Left(), twips); }
    void SetWidth(int twips) { Move(Left(), Top(), twips, Height()); }
    void SetHeight(int twips) { Move(Left(), Top(), Width(), twips); }
    // A size below 0 keeps the present one.
    void Move(int left, int top, int width = -1, int height = -1);
    // Places the form centred over another window (over the screen's work area when there is none
    // or it is hidden), inside the work area.
    void CentreOver(const QWidget* owner);
    // Moves the form inside the screen's work area (its top-left corner first where it is larger);
    // a maximised or minimised form is left to the window system, and one put wholly beyond the
    // screen stays parked there. Show does this for every form it brings on the screen, wherever
    // its owner placed it.
    void KeepInsideWorkArea();
    // Title bar, frame and menu bar around the inside, in pixels.
    QMargins NonClient() const;
    // The menus of the bar changed (one added, shown or hidden): the bar and the inside are laid
    // out again once, when the event loop comes round or something asks for the inside's size.
    void MenusChanged();

    // --- Menus, buttons, controls
    QMenuBar* MenuBar();
    // Shows a menu at the pointer and returns when it closes (its item's Click has run then).
    void PopupMenu(Menu& menu);
    CommandButton* DefaultButton() const { return defaultButton_; }
    CommandButton* CancelButton() const { return cancelButton_; }
    // The controls of the form in tab order.
    const std::vector<ControlBase*>& Controls() const { return tabOrder_; }

    // Container
    QWidget* ContainerWidget() override;
    Form& OwnerForm() override { return *this; }

    // Used by the controls.
    void RegisterControl(ControlBase* control);
    void UnregisterControl(ControlBase* control);
    int TabIndexOf(const ControlBase* control) const;
    void MoveInTabOrder(ControlBase* control, int index);
    // Puts the tab order in reading order: in each container its controls and frames row by row
    // from the top, left to right within a row (things whose heights overlap share a row), and the
    // controls inside a frame together, in the same order, where the frame stands. Controls in the
    // same place (pages stacked on each other) keep their order among themselves.
    void OrderTabsByPlace();
    void SetDefaultButton(CommandButton* button, bool on);
    void SetCancelButton(CommandButton* button, bool on);
    // Used by FormInstance: the form is deleted when it is unloaded.
    void SetOwnedByRegistry(std::type_index type);

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_QueryUnload(bool& /*cancel*/, CloseReason /*reason*/) {}
    virtual void Form_Unload(bool& /*cancel*/) {}
    // The size or the window state changed (minimising included).
    virtual void Form_Resize() {}
    virtual void Form_Click() {}
    virtual void Form_DblClick() {}
    virtual void Form_MouseDown(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
    virtual void Form_MouseUp(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}
    virtual void Form_MouseMove(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {}

    bool event(QEvent* event) override;
    void SettleSize() const override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class FormClient;
    friend class FormHold;
    // Makes the form the program's active one and runs Form_Activate; asks the window system to
    // activate its window too unless the window system's own activation brought it here.
    void Activate(bool askWindowSystem = true);
    void Deactivated();
    // A modal form other than this one (or a window it owns) is up.
    bool BlockedByModal() const;
    void FocusFirstControl();
    void ApplyTabOrder();
    void ApplyWindowFlags();
    void LayoutClient();
    // The title bar and frame around the window's widget (the menu bar lies inside it).
    QMargins WindowFrame() const;

    class FormClient* client_;
    QMenuBar* menuBar_ = nullptr;
    QEventLoop* modalLoop_ = nullptr;
    bool layoutPending_ = false;
    bool loaded_ = false;
    bool unloading_ = false;
    bool ownedByRegistry_ = false;
    // A FormInstance form unloaded: it is done with, and only waits to be freed.
    bool retired_ = false;
    // The FormHolds on the form, and whether it is to be freed once the last one ends.
    int holds_ = 0;
    bool freeWhenLetGo_ = false;
    // Loads so far: a hold knows the showing it was made in from a later one.
    int loads_ = 0;
    std::type_index registryType_ = typeid(void);
    BorderStyle borderStyle_ = BorderStyle::Sizable;
    bool topmost_ = false;
    bool showInTaskbar_ = true;
    bool owned_ = false;
    int mousePointer_ = 0;
    Qt::WindowStates lastState_ = Qt::WindowNoState;
    std::vector<ControlBase*> tabOrder_;
    CommandButton* defaultButton_ = nullptr;
    CommandButton* cancelButton_ = nullptr;
};

// Keeps a form from being freed while the hold lives, and tells whether the form still stands.
// A handler that lets the event loop run and then goes on with its form makes one first and asks
// it after each such call; the forms layer holds a form itself for the time of its own handlers
// and of its controls' events. A form unloaded while held is freed once the last hold on it ends.
class FormHold {
public:
    explicit FormHold(Form& form);
    ~FormHold();
    FormHold(const FormHold&) = delete;
    FormHold& operator=(const FormHold&) = delete;

    // The form is loaded as it was when the hold began: not unloaded since (nor unloaded and
    // loaded afresh).
    bool Stands() const;
    // It stands and is on the screen (a modal form hidden has ended its showing too).
    bool Shown() const;

private:
    QPointer<Form> form_;
    int load_;
};

// --- The program's forms

namespace detail {
Form* FindInstance(std::type_index type);
void AdoptInstance(std::type_index type, Form* form);
}  // namespace detail

// The one instance of a form class: made and loaded at the first reference, and again after
// it was unloaded.
template <class T>
T& FormInstance() {
    Form* form = detail::FindInstance(typeid(T));
    if (!form) {
        auto* made = new T;
        detail::AdoptInstance(typeid(T), made);
        made->Load();
        form = made;
    }
    return static_cast<T&>(*form);
}

// Whether the instance exists (is loaded), without making it.
template <class T>
bool FormLoaded() {
    return detail::FindInstance(typeid(T)) != nullptr;
}

// Every loaded form, in the order they were loaded.
std::vector<Form*> LoadedForms();
// The program's active form (nullptr when none).
Form* ActiveForm();
// Unloads every loaded form, the last loaded first; false when one of them refused.
bool UnloadAllForms(CloseReason reason = CloseReason::Program);

// --- Answering modal forms in place of the user

// Gets a modal form once it is up and activated, inside its modal loop, and answers it as the
// user would (presses a button, unloads it). An answer that leaves the form up leaves the user
// to answer it.
using ModalAnswer = std::function<void(Form& form)>;

// Queues an answer for the next modal form that is shown (queued answers are used in order).
void AnswerNextModal(ModalAnswer answer);
// An answer for every modal form shown while no queued one waits; an empty one removes it.
void SetModalAnswerer(ModalAnswer answerer);
// Queued answers not used yet.
int PendingModalAnswers();
// Drops the queued answers and the standing answerer (tests).
void ClearModalAnswers();

}  // namespace rvz
