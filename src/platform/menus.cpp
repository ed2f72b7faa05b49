/*
 * Wraps Qt menus in Menu objects, each pairing an action with a list of items. A menu of the bar
 * gets its list at once, an item only when a first child or a popup asks Items() for it. Each
 * action carries its Menu's pointer in a property, by which the F1 filter on the lists finds the
 * highlighted item and passes its help context to one shared handler. Opening a list and
 * triggering an item both lead to OnClick.
 */
#include "platform/menus.h"

#include "platform/events.h"
#include "platform/forms.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace rvz {

namespace {

struct MenuState {
    std::function<void(int)> helpHandler;
};

MenuState& State() {
    static MenuState state;
    return state;
}

const char* const kMenuProperty = "rvzMenu";

// Hands F1 on a highlighted item to the help handler.
class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            auto* menu = qobject_cast<QMenu*>(watched);
            QAction* action = menu ? menu->activeAction() : nullptr;
            // An action without the property gives null here, and F1 then goes on to the list as
            // usual.
            auto* item = action ? static_cast<Menu*>(action->property(kMenuProperty).value<void*>()) : nullptr;
            if (item && State().helpHandler) {
                State().helpHandler(item->HelpContextID());
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

QMenu* NewItemList(Menu& owner, QWidget* parent) {
    auto* list = new QMenu(parent);
    list->installEventFilter(new HelpKeyFilter(list));
    // Runs before the list is drawn, so OnClick can still change its items. The owner is held by
    // reference: the list must not outlive it.
    QObject::connect(list, &QMenu::aboutToShow, [&owner] {
        if (owner.OnClick) owner.OnClick();
    });
    return list;
}

}  // namespace

Menu::Menu(Form& form, const QString& caption) : form_(form), topLevel_(true) {
    items_ = NewItemList(*this, form.MenuBar());
    items_->setTitle(caption);
    action_ = form.MenuBar()->addMenu(items_);
    action_->setProperty(kMenuProperty, QVariant::fromValue(static_cast<void*>(this)));
    form.MenusChanged();
}

Menu::Menu(Menu& parent, const QString& caption) : form_(parent.form_), topLevel_(false) {
    // For a first child, Items() makes the parent's list here. The action belongs to that list and
    // is deleted with it at the latest.
    action_ = new QAction(&parent.Items());
    action_->setProperty(kMenuProperty, QVariant::fromValue(static_cast<void*>(this)));
    SetCaption(caption);
    QObject::connect(action_, &QAction::triggered, [this] {
        if (OnClick) OnClick();
    });
    parent.Adopt(*this);
}

Menu::~Menu() {
    // A menu of the bar takes its entry with it; an item leaves its menu.
    if (topLevel_)
        delete items_.data();
    else
        delete action_.data();
}

void Menu::Adopt(Menu& child) { Items().addAction(child.action_); }

QMenu& Menu::Items() {
    if (!items_) {
        items_ = NewItemList(*this, nullptr);
        ownedItems_.reset(items_);
        items_->setTitle(action_->text());
        action_->setMenu(items_);
    }
    return *items_;
}

QString Menu::Caption() const { return action_->isSeparator() ? QStringLiteral("-") : action_->text(); }
void Menu::SetCaption(const QString& caption) {
    // A separator is a line without text (some styles would draw the "-" beside the line).
    const bool separator = !topLevel_ && caption == QLatin1String("-");
    action_->setText(separator ? QString() : caption);
    action_->setSeparator(separator);
    if (items_) items_->setTitle(caption);
}

bool Menu::Checked() const { return action_->isChecked(); }
void Menu::SetChecked(bool on) {
    // Once checked, an item stays checkable; unchecking a plain one leaves it plain, so that
    // triggering it does not start to toggle a mark.
    action_->setCheckable(on || action_->isCheckable());
    action_->setChecked(on);
}

bool Menu::Enabled() const { return action_->isEnabled(); }
void Menu::SetEnabled(bool on) { action_->setEnabled(on); }

bool Menu::Visible() const { return action_->isVisible(); }
void Menu::SetVisible(bool on) {
    if (on == action_->isVisible()) return;
    action_->setVisible(on);
    // Showing or hiding a menu of the bar can show, hide or wrap the bar.
    if (topLevel_) form_.MenusChanged();
}

QKeySequence Menu::Shortcut() const { return action_->shortcut(); }
void Menu::SetShortcut(const QKeySequence& keys) {
    action_->setShortcut(keys);
    action_->setShortcutContext(Qt::WindowShortcut);
    // Held by the form too, the action answers its keys without its list being open.
    if (!form_.actions().contains(action_)) form_.addAction(action_);
}

void Menu::Click() {
    if (!action_->isEnabled()) return;
    // A bar menu's action has no triggered connection, so OnClick is called directly and the list
    // stays closed. An item goes through trigger(), which first flips the mark of a checkable one.
    if (items_ && topLevel_) {
        if (OnClick) OnClick();
        return;
    }
    action_->trigger();
}

void Menu::Popup(const QPoint& at) {
    // Lives until the list closes, as exec() returns only then.
    YieldScope scope;
    Items().exec(at);
}

void SetMenuHelpHandler(std::function<void(int helpContextId)> handler) { State().helpHandler = std::move(handler); }

}  // namespace rvz
