#include "prefs/core_link.h"

#include "platform/color.h"
#include "prefs/export.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"

namespace rvz {

bool PrefsForCore::NoBell() const { return Prefs().NoBell; }
bool PrefsForCore::StandardPointers() const { return Prefs().StandardPointers; }
bool PrefsForCore::MonoMouse() const { return Prefs().MonoMouse; }
bool PrefsForCore::NoOnlineMouse() const { return Prefs().NoOnlineMouse; }
bool PrefsForCore::DialogResize() const { return Prefs().DialogResize; }
bool PrefsForCore::AutoDialog() const { return Prefs().AutoDialog; }
bool PrefsForCore::AutoSave() const { return Prefs().AutoSave; }
int PrefsForCore::SuspendAutoSave() const { return Prefs().SuspendAutoSave ? -1 : 0; }
bool PrefsForCore::DisplayErrorBox() const { return Prefs().DisplayErrorBox; }
bool PrefsForCore::No3D() const { return Prefs().No3D; }
bool PrefsForCore::CardFrame() const { return Prefs().CardFrame; }
// The colour as stored: a desktop colour stays one, so that the message box can tell it from the
// colour its text panel starts with.
Color PrefsForCore::DialogBackColor() const { return static_cast<Color>(Prefs().DialogBackColor); }
QString PrefsForCore::MasterFontName() const { return Prefs().MasterFontName; }
QString PrefsForCore::PrivateServer() const { return Prefs().PrivateServer.Text(); }

void PrefsForCore::IniWriteString(const QString& section, const QString& name, const QString& value,
                                  const QString& notWrittenIf) {
    rvz::IniWriteString(section, name, value, notWrittenIf);
}

void PrefsForCore::ExportReg(int mode) { rvz::ExportReg(mode); }

PrefsForCore& ThePrefsForCore() {
    static PrefsForCore link;
    return link;
}

}  // namespace rvz
