// What the application core reads of the preferences, handed to it at start-up:
// Neighbours().prefs = &ThePrefsForCore().
#pragma once

#include "core/neighbours.h"

namespace rvz {

// Implements the core's PrefsNeighbour interface, so that the core can use the preferences without
// including their headers. The const methods answer from the current state or read a single stored
// value; the others change the state, write to the store or start a larger routine such as reading
// all preferences or exporting them. The class has no fields, so its answers depend on the shared
// state and the store alone.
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
    // Returns the stored number unresolved, so it may be a system colour's index with the high bit
    // set and not an RGB value.
    Color DialogBackColor() const override;
    QString MasterFontName() const override;
    QString PrivateServer() const override;
    void IniWriteString(const QString& section, const QString& name, const QString& value,
                        const QString& notWrittenIf) override;
    void ExportReg(int mode) override;

    // The default is given by the caller, not looked up in the catalogue, so it should agree with
    // the row's own default where the value has one.
    int IniReadInteger(const QString& section, const QString& name, int defaultValue) const override;
    int IniReadLong(const QString& section, const QString& name, int defaultValue) const override;
    QString IniReadString(const QString& section, const QString& name, const QString& defaultValue) const override;
    void IniWrite(const QString& section, const QString& name, int value, int notWrittenIf) override;
    void CheckWhichRegSect(const QString& path) override;
    bool LegacySettingsSection() const override;
    bool CheckSafeMode() override;
    void ReadOptions() override;
    void BackupPrefs() override;
    void SetCardLimits() override;
    void SetDefaultColors() override;
    void SetMinState(int state) override;
    void SetStandardPointers(bool on) override;
    void SetMasterFontName(const QString& name) override;
    void SetAutoResume(bool on) override;
    void SetOpponentSkill(int skill) override;
    void SetAutoMouse(bool on) override;
    void SetCardPicture(int picture) override;
    // Takes the same form that DialogBackColor returns, so a value read there can be put back
    // unchanged.
    void SetDialogBackColor(Color colour) override;
    int MinState() const override;
    int ExitMode() const override;
    bool AutoRestore() const override;
    bool AutoStart() const override;
    bool HoldWindowPos() const override;
    bool EnableToolbar() const override;
    bool NoRUSure() const override;
    bool NoAnimation() const override;
    bool SafeModeActive() const override;
    QString SoundEntry() const override;
    QString SoundWelcome() const override;
    QString SoundGoodbye() const override;
    QString SoundExit() const override;
};

// Returns the same object at each call; callers may keep its address but must not delete it.
PrefsForCore& ThePrefsForCore();

}  // namespace rvz
