// Seam: the table layout, the status bar and the mouse input on the table, as the application
// core sees them, until the display subsystems are built. Values are plain fields; calls are
// recorded.
#pragma once

#include "core/neighbours.h"

#include <QStringList>

namespace rvz {

class TableSeam final : public TableNeighbour {
public:
    bool greyedOut = false;
    QString statusErrorText;
    double statusBarFontSize = 8;
    double masterFontSize = 8;
    bool modalFormOpen = false;
    QStringList calls;

    bool GreyedOut() const override { return greyedOut; }
    QString StatusErrorText() const override { return statusErrorText; }
    void SetStatusErrorText(const QString& text) override { statusErrorText = text; }
    void DrawButtonDown(int zone) override { calls << QStringLiteral("DrawButtonDown(%1)").arg(zone); }
    void ClearButtonHilite() override { calls << QStringLiteral("ClearButtonHilite"); }
    void RaiseMain() override { calls << QStringLiteral("RaiseMain"); }
    double StatusBarFontSize() const override { return statusBarFontSize; }
    double MasterFontSize() const override { return masterFontSize; }
    void CheckMousePosition() override { calls << QStringLiteral("CheckMousePosition"); }
    bool ModalFormOpen() const override { return modalFormOpen; }
    void SetModalFormOpen(bool open) override { modalFormOpen = open; }
};

}  // namespace rvz
