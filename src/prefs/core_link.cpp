#include "prefs/core_link.h"

#include "prefs/export.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"

#include <QGuiApplication>
#include <QPalette>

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
QRgb PrefsForCore::DialogBackColor() const { return ColourToRgb(Prefs().DialogBackColor); }
QString PrefsForCore::MasterFontName() const { return Prefs().MasterFontName; }

void PrefsForCore::IniWriteString(const QString& section, const QString& name, const QString& value,
                                  const QString& notWrittenIf) {
    rvz::IniWriteString(section, name, value, notWrittenIf);
}

void PrefsForCore::ExportReg(int mode) { rvz::ExportReg(mode); }

PrefsForCore& ThePrefsForCore() {
    static PrefsForCore link;
    return link;
}

QRgb ColourToRgb(int colour) {
    const auto value = static_cast<unsigned>(colour);
    if (value & 0x80000000u) {
        // A system colour by its index: 5 the window, 8 the window's text, any other (the
        // button face, 15, is the one the preferences use) the button face.
        const QPalette palette = QGuiApplication::palette();
        switch (value & 0xFFu) {
            case 5:
                return palette.color(QPalette::Base).rgb();
            case 8:
                return palette.color(QPalette::Text).rgb();
            default:
                return palette.color(QPalette::Button).rgb();
        }
    }
    return qRgb(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                static_cast<int>((value >> 16) & 0xFFu));
}

}  // namespace rvz
