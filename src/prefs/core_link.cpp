/*
 * Passes the application core's questions and orders on to the preferences code, keeping no data
 * here. Getters and setters work directly on the shared state behind Prefs() and look it up again
 * at each call, so a change made elsewhere shows in the next answer. Calls that touch the store,
 * the export, safe mode or the card limits go on to free functions in rvz with the same arguments.
 * ThePrefsForCore gives out the one shared object through which the core reaches all this.
 */
#include "prefs/core_link.h"

#include "platform/color.h"
#include "prefs/card_size.h"
#include "prefs/catalogue.h"
#include "prefs/export.h"
#include "prefs/read_options.h"
#include "prefs/safe_mode.h"
#include "prefs/save.h"
#include "prefs/state.h"
#include "prefs/store.h"
#include "prefs/typed_access.h"

namespace rvz {

bool PrefsForCore::NoBell() const { return Prefs().NoBell; }
bool PrefsForCore::StandardPointers() const { return Prefs().StandardPointers; }
bool PrefsForCore::MonoMouse() const { return Prefs().MonoMouse; }
bool PrefsForCore::NoOnlineMouse() const { return Prefs().NoOnlineMouse; }
bool PrefsForCore::DialogResize() const { return Prefs().DialogResize; }
bool PrefsForCore::AutoDialog() const { return Prefs().AutoDialog; }
bool PrefsForCore::AutoSave() const { return Prefs().AutoSave; }
// The core gets a number here, not a bool: on is -1 and off is 0, the stored form of a yes/no
// value. Code that uses the result must compare with 0, since a test for 1 would miss the on
// state.
int PrefsForCore::SuspendAutoSave() const { return Prefs().SuspendAutoSave ? -1 : 0; }
bool PrefsForCore::DisplayErrorBox() const { return Prefs().DisplayErrorBox; }
bool PrefsForCore::No3D() const { return Prefs().No3D; }
bool PrefsForCore::CardFrame() const { return Prefs().CardFrame; }
// The colour as stored: a desktop colour stays one, so that the message box can tell it from the
// colour its text panel starts with.
Color PrefsForCore::DialogBackColor() const { return static_cast<Color>(Prefs().DialogBackColor); }
QString PrefsForCore::MasterFontName() const { return Prefs().MasterFontName; }
// Hands over the plain text held in the SecretText, without the shortening that the export does
// through RedactPrivateServer.
QString PrefsForCore::PrivateServer() const { return Prefs().PrivateServer.Text(); }

void PrefsForCore::IniWriteString(const QString& section, const QString& name, const QString& value,
                                  const QString& notWrittenIf) {
    // The rvz:: prefix is needed: inside the class the bare name finds this method first, and the
    // call would recurse without end. The same holds for the other forwarders that share a name
    // with their target.
    rvz::IniWriteString(section, name, value, notWrittenIf);
}

void PrefsForCore::ExportReg(int mode) { rvz::ExportReg(mode); }

int PrefsForCore::IniReadInteger(const QString& section, const QString& name, int defaultValue) const {
    return rvz::IniReadInteger(section, name, defaultValue);
}
int PrefsForCore::IniReadLong(const QString& section, const QString& name, int defaultValue) const {
    // Both this and IniReadInteger return int, so the compiler would not notice if the two targets
    // were swapped.
    return rvz::IniReadLong(section, name, defaultValue);
}
QString PrefsForCore::IniReadString(const QString& section, const QString& name, const QString& defaultValue) const {
    return rvz::IniReadString(section, name, defaultValue);
}
void PrefsForCore::IniWrite(const QString& section, const QString& name, int value, int notWrittenIf) {
    // The last two arguments are both int; swapped, they would still compile.
    rvz::IniWrite(section, name, value, notWrittenIf);
}
void PrefsForCore::CheckWhichRegSect(const QString& path) { rvz::CheckWhichRegSect(path); }
bool PrefsForCore::LegacySettingsSection() const { return Prefs().LegacySettingsSection; }
// Runs the check itself, while SafeModeActive further down only reads the flag in the state.
bool PrefsForCore::CheckSafeMode() { return rvz::CheckSafeMode(); }
void PrefsForCore::ReadOptions() { rvz::ReadOptions(); }
void PrefsForCore::BackupPrefs() { rvz::BackupPrefs(); }
void PrefsForCore::SetCardLimits() { rvz::SetCardLimits(); }
// Works on the shared state through the default argument, so the current colours are replaced
// along with DefaultColors.
void PrefsForCore::SetDefaultColors() { ApplyFactoryColors(); }
// Like the setters after it, this changes only the state in memory; nothing is written to the
// store here.
void PrefsForCore::SetMinState(int state) { Prefs().MinState = state; }
void PrefsForCore::SetStandardPointers(bool on) { Prefs().StandardPointers = on; }
void PrefsForCore::SetMasterFontName(const QString& name) { Prefs().MasterFontName = name; }
void PrefsForCore::SetAutoResume(bool on) { Prefs().AutoResume = on; }
// The number is taken as given, without NumberInRange, so the caller has to pass a valid one.
void PrefsForCore::SetOpponentSkill(int skill) { Prefs().OpponentSkill = skill; }
void PrefsForCore::SetAutoMouse(bool on) { Prefs().AutoMouse = on; }
void PrefsForCore::SetCardPicture(int picture) { Prefs().CardPicture = picture; }
void PrefsForCore::SetDialogBackColor(Color colour) { Prefs().DialogBackColor = static_cast<int>(colour); }
int PrefsForCore::MinState() const { return Prefs().MinState; }
int PrefsForCore::ExitMode() const { return Prefs().ExitMode; }
bool PrefsForCore::AutoRestore() const { return Prefs().AutoRestore; }
bool PrefsForCore::AutoStart() const { return Prefs().AutoStart; }
bool PrefsForCore::HoldWindowPos() const { return Prefs().HoldWindowPos; }
bool PrefsForCore::EnableToolbar() const { return Prefs().EnableToolbar; }
bool PrefsForCore::NoRUSure() const { return Prefs().NoRUSure; }
bool PrefsForCore::NoAnimation() const { return Prefs().NoAnimation; }
bool PrefsForCore::SafeModeActive() const { return Prefs().SafeModeActive; }
QString PrefsForCore::SoundEntry() const { return Prefs().SoundEntry; }
QString PrefsForCore::SoundWelcome() const { return Prefs().SoundWelcome; }
QString PrefsForCore::SoundGoodbye() const { return Prefs().SoundGoodbye; }
QString PrefsForCore::SoundExit() const { return Prefs().SoundExit; }

PrefsForCore& ThePrefsForCore() {
    // Built at the first call and kept until the program ends, so its address stays good for the
    // core to hold.
    static PrefsForCore link;
    return link;
}

}  // namespace rvz
