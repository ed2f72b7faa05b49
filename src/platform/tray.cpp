/*
 * Wraps one QSystemTrayIcon and turns its activation signal into three optional callbacks,
 * ignoring other reasons.
 */
#include "platform/tray.h"

#include "platform/menus.h"

namespace rvz {

TrayIcon::TrayIcon() {
    QObject::connect(&icon_, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
        case QSystemTrayIcon::Trigger:
            if (OnClick) OnClick();
            break;
        case QSystemTrayIcon::DoubleClick:
            if (OnDoubleClick) OnDoubleClick();
            break;
        case QSystemTrayIcon::Context:
            if (OnRightClick) OnRightClick();
            break;
        default: break;
        }
    });
}

bool TrayIcon::Available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

bool TrayIcon::Show(const QIcon& icon, const QString& tip) {
    // Asked at each call, since a tray can appear or vanish while the program runs.
    if (!Available()) return false;
    icon_.setIcon(icon);
    icon_.setToolTip(tip);
    icon_.show();
    return true;
}

void TrayIcon::Hide() { icon_.hide(); }

// QSystemTrayIcon does not take ownership, so the menu must outlive its use here; null detaches
// it.
void TrayIcon::SetMenu(Menu* menu) { icon_.setContextMenu(menu ? &menu->Items() : nullptr); }

}  // namespace rvz
