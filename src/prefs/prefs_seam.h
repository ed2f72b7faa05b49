// Seam: the preference values the application core reads, and the one it writes, until they are
// read from the preference store. Values are plain fields a test sets; writes are recorded.
#pragma once

#include "core/neighbours.h"

#include <QStringList>

namespace rvz {

class PrefsSeam final : public PrefsNeighbour {
public:
    bool noBell = false;
    bool standardPointers = false;
    bool monoMouse = false;
    bool noOnlineMouse = false;
    bool dialogResize = false;
    bool autoDialog = false;
    bool autoSave = false;
    int suspendAutoSave = 0;
    bool displayErrorBox = false;
    bool no3D = false;
    bool cardFrame = false;
    Color dialogBackColor = kButtonFace;
    QString masterFontName;
    double masterFontSize = 8;
    QString privateServer;
    // One line per action in the order made, both kinds together, so a test can check their
    // sequence; it grows until the test clears it.
    QStringList calls;

    // The getters read their field at each call, so a value changed midway through a test counts
    // from the next call on.
    bool NoBell() const override { return noBell; }
    bool StandardPointers() const override { return standardPointers; }
    bool MonoMouse() const override { return monoMouse; }
    bool NoOnlineMouse() const override { return noOnlineMouse; }
    bool DialogResize() const override { return dialogResize; }
    bool AutoDialog() const override { return autoDialog; }
    bool AutoSave() const override { return autoSave; }
    int SuspendAutoSave() const override { return suspendAutoSave; }
    bool DisplayErrorBox() const override { return displayErrorBox; }
    bool No3D() const override { return no3D; }
    bool CardFrame() const override { return cardFrame; }
    Color DialogBackColor() const override { return dialogBackColor; }
    QString MasterFontName() const override { return masterFontName; }
    double MasterFontSize() const override { return masterFontSize; }
    QString PrivateServer() const override { return privateServer; }
    void IniWriteString(const QString& section, const QString& name, const QString& value,
                        const QString& notWrittenIf) override {
        // Recorded even when `value` equals `notWrittenIf`. One arg call fills all four places, so
        // a "%1" inside a value stays as it is.
        calls << QStringLiteral("IniWriteString(%1, %2, %3, %4)").arg(section, name, value, notWrittenIf);
    }
    void ExportReg(int mode) override { calls << QStringLiteral("ExportReg(%1)").arg(mode); }
};

}  // namespace rvz
