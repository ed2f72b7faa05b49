#include "display/table/font_list.h"

#include "core/error.h"
#include "platform/fonts.h"
#include "prefs/state.h"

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
        combo.Clear();
        for (const QString& family : fonts::Families()) combo.AddItem(family);
    } catch (...) {
        ReportCurrentError(Where("Fonter:FillComboWithFonts", combo.Text()));
    }
}

void LoadFontConfig(ComboBox& cboFont) {
    try {
        FillComboWithFonts(cboFont);
        const QString& master = Prefs().MasterFontName;
        for (int i = 0; i < cboFont.ListCount(); ++i) {
            if (cboFont.List(i) == master) {
                cboFont.SetListIndex(i);
                return;
            }
        }
    } catch (...) {
        ReportCurrentError(Where("Fonter:LoadFontConfig"));
    }
}

}  // namespace rvz
