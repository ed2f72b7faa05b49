// Menus of a form: the menus of its menu bar, their items and submenus, and menus shown as
// pop-ups at the pointer. A menu whose caption is "-" is a separator. Captions mark access keys
// with "&". A menu of the bar raises its Click when it opens (so the program can set its items
// first); an item raises Click when it is chosen. A hidden menu of the bar can still pop up.
//
// F1 on a highlighted item hands the item's help context number to the help handler, when one
// is set.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace rvz {

class Form;

class Menu {
public:
    // A menu of the form's menu bar.
    Menu(Form& form, const QString& caption);
    // An item (or submenu) of a menu.
    Menu(Menu& parent, const QString& caption);
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Checked() const;
    void SetChecked(bool on);
    bool Enabled() const;
    void SetEnabled(bool on);
    bool Visible() const;
    void SetVisible(bool on);
    QKeySequence Shortcut() const;
    void SetShortcut(const QKeySequence& keys);
    int HelpContextID() const { return helpContext_; }
    void SetHelpContextID(int id) { helpContext_ = id; }
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    // Chooses the item as the user would (Click runs when it is enabled).
    void Click();
    // Shows the menu's items at a screen position and returns when it closes.
    void Popup(const QPoint& at);

    QAction& Action() { return *action_; }
    // The menu's list of items (made when the first item is added).
    QMenu& Items();

    std::function<void()> OnClick;

private:
    void Adopt(Menu& child);

    Form& form_;
    QPointer<QAction> action_;
    QPointer<QMenu> items_;
    std::unique_ptr<QMenu> ownedItems_;
    bool topLevel_;
    int helpContext_ = 0;
    int index_ = -1;
};

// Receives the help context number of the item highlighted when F1 is pressed in a menu.
void SetMenuHelpHandler(std::function<void(int helpContextId)> handler);

}  // namespace rvz
