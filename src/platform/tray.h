// The icon in the desktop's system tray. Where the desktop has no tray, Show answers false and
// the icon stays away; the caller then falls back to what the desktop offers (a minimised window).
#pragma once

#include <QIcon>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>

namespace rvz {

class Menu;

class TrayIcon {
public:
    TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Whether the desktop has a tray now.
    static bool Available();

    // Puts the icon in the tray; false (and nothing shown) when there is no tray.
    bool Show(const QIcon& icon, const QString& tip);
    void Hide();
    bool Visible() const { return icon_.isVisible(); }
    QString Tip() const { return icon_.toolTip(); }
    void SetTip(const QString& tip) { icon_.setToolTip(tip); }

    // The menu the desktop shows when the icon is right-clicked (its items raise their Click as
    // usual). Some desktops show only this menu and report no right click of their own.
    void SetMenu(Menu* menu);

    // A click (on release), a double click, and a right click (on release) on the icon.
    std::function<void()> OnClick;
    std::function<void()> OnDoubleClick;
    std::function<void()> OnRightClick;

    QSystemTrayIcon& Native() { return icon_; }

private:
    QSystemTrayIcon icon_;
};

}  // namespace rvz
