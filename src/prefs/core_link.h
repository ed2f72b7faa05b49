// What the application core reads of the preferences, handed to it at start-up:
// Neighbours().prefs = &ThePrefsForCore().
#pragma once

#include "core/neighbours.h"

namespace rvz {

class PrefsForCore final : public PrefsNeighbour {
public:
    bool NoBell() const override;
    bool StandardPointers() const override;
    bool MonoMouse() const override;
    bool NoOnlineMouse() const override;
    bool DialogResize() const override;
    bool AutoDialog() const override;
    bool AutoSave() const override;
    int SuspendAutoSave() const override;
    bool DisplayErrorBox() const override;
    bool No3D() const override;
    bool CardFrame() const override;
    Color DialogBackColor() const override;
    QString MasterFontName() const override;
    QString PrivateServer() const override;
    void IniWriteString(const QString& section, const QString& name, const QString& value,
                        const QString& notWrittenIf) override;
    void ExportReg(int mode) override;
};

PrefsForCore& ThePrefsForCore();

}  // namespace rvz
