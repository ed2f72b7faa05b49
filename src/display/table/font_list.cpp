/*
 * Reads the desktop's general font and offers the installed families for choosing the master font.
 * LoadFontConfig fills the list through FillComboWithFonts and then looks for the stored name in
 * it, falling back on the family FontFaceInUse finds for that name.
 */
#include "display/table/font_list.h"

#include "core/error.h"
#include "platform/fonts.h"
#include "prefs/state.h"

#include <QFontInfo>

namespace rvz {

QString GetSystemDefaultFontName() {
    QString name;
    try {
        name = fonts::GeneralFont().family();
    } catch (...) {
        ReportCurrentError(Where("Fonter:GetSystemDefaultFontName"));
    }
    return name;
}

double GetSystemDefaultFontSize() {
    double size = 0;
    try {
        size = fonts::PointSize(fonts::GeneralFont());
    } catch (...) {
        ReportCurrentError(Where("Fonter:GetSystemDefaultFontSize"));
    }
    return size;
}

void FillComboWithFonts(ComboBox& combo) {
    try {
        // Cleared first, so that filling the same box again does not double its entries.
        combo.Clear();
        for (const QString& family : fonts::Families()) combo.AddItem(family);
    } catch (...) {
        ReportCurrentError(Where("Fonter:FillComboWithFonts", combo.Text()));
    }
}

QString FontFaceInUse(const QString& name) {
    if (name.isEmpty()) return {};
    // QFontInfo describes the font actually matched, not the one asked for. Only the family is
    // read, so the size of 0 does not matter.
    return QFontInfo(fonts::Make(name, 0)).family();
}

void LoadFontConfig(ComboBox& cboFont) {
    try {
        FillComboWithFonts(cboFont);
        const QString& master = Prefs().MasterFontName;
        // Stops at the first match and reports whether there was one; without a match the box's
        // selection is left as it was.
        const auto select = [&cboFont](const QString& name, Qt::CaseSensitivity cs) {
            for (int i = 0; i < cboFont.ListCount(); ++i) {
                if (cboFont.List(i).compare(name, cs) == 0) {
                    cboFont.SetListIndex(i);
                    return true;
                }
            }
            return false;
        };
        // A name no family has ("Arial" drawn in its metric twin, a face gone since) stands for the
        // family the table is drawn in.
        if (!select(master, Qt::CaseSensitive)) select(FontFaceInUse(master), Qt::CaseInsensitive);
    } catch (...) {
        ReportCurrentError(Where("Fonter:LoadFontConfig"));
    }
}

}  // namespace rvz
