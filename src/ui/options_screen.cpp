// The preferences window's Screen panel: the table's font, the window size (which limits the card
// sizes offered) and the two background pictures. The font and the pictures are written to their
// preferences as they are chosen; the window size waits in DialogScreenSize for Apply.
#include "ui/options_appearance.h"

#include "core/error.h"
#include "core/files.h"
#include "display/table/font_list.h"
#include "display/table/master_font.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/gdi.h"
#include "prefs/card_size.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "ui/config.h"
#include "ui/options_lists.h"
#include "ui/options_pictures.h"
#include "ui/options_state.h"

namespace rvz {

namespace {

constexpr int kShrinkBox = 6;
constexpr int kPlayerNamesBox = 66;
// The picture formats the table reads. "*.wmf" stays among them: older settings name pictures so
// (the picture lookup finds the file beside such a name), and the selector shows thumbnails for a
// pattern that holds it.
const QString kPictureFilter =
    QStringLiteral("Pictures(*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.webp;*.tif;*.tiff;*.svg;*.wmf)| "
                   "*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.webp;*.tif;*.tiff;*.svg;*.wmf");

// Whether a file reads as a picture the table can show.
bool ReadsAsPicture(const QString& file) {
    try {
        return !gdi::LoadPicture(file).IsNull();
    } catch (const RuntimeError&) {
        return false;
    }
}

// The window-size code of an entry by its first two characters; 0 for none.
int ScreenSizeCode(const QString& prefix) {
    static const QString kPrefixes[] = {QStringLiteral("64"), QStringLiteral("80"), QStringLiteral("10"),
                                        QStringLiteral("12"), QStringLiteral("Cu"), QStringLiteral("Ma")};
    for (int code = 1; code <= 6; ++code)
        if (prefix == kPrefixes[code - 1]) return code;
    return 0;
}

}  // namespace

QString ChoosePictureFile(const QString& kind, const QString& current, Label& notice) {
    // The selector waits for the player: a window closed meanwhile (the program's end) keeps its
    // setting and is told nothing.
    const FormHold window(notice.OwnerForm());
    QString chosen = GetFileSpec(kind, kPictureFilter, current);
    if (!window.Stands()) return current;
    // "[none]" is how the selector may say "no file"; it is never a picture's name.
    if (chosen == QLatin1String(kNoFile)) chosen.clear();
    if (!chosen.isEmpty() && chosen.toLower() != current.toLower() && FileExists(chosen) && !ReadsAsPicture(chosen)) {
        notice.SetCaption(QStringLiteral("\"%1\" cannot be read as a picture; the setting is unchanged.").arg(PathFile(chosen)));
        return current;
    }
    notice.SetCaption({});
    return chosen;
}

void DefineBackgroundPicture(const QString& kind, QString& setting) {
    Config& config = FormInstance<Config>();
    const FormHold window(config);
    const QString old = setting;
    setting = ChoosePictureFile(kind, old, config.labPictureNotice);
    if (window.Stands() && setting.toLower() != old.toLower()) config.cmdApply.SetEnabled(true);
}

void TableEffectDefine() {
    try {
        DefineBackgroundPicture(QStringLiteral("Table Effect"), Prefs().MatEffectFile);
    } catch (...) {
        ReportCurrentError(Where("Options:TableEffectDefine"));
    }
}

void Config::cboFont_Click() {
    try {
        if (isVisible()) cmdApply.SetEnabled(true);
        if (cboFont.ListIndex() < 0) return;
        // The family the master font is drawn in keeps its name: the list shows it for a name no
        // family has ("Arial"), and the font is the same.
        const QString chosen = cboFont.List(cboFont.ListIndex());
        if (chosen != FontFaceInUse(Prefs().MasterFontName)) Prefs().MasterFontName = chosen;
        Label15.SetFontName(Prefs().MasterFontName);
        Label15.SetFontBold(false);
        Label15.SetFontItalic(false);
        // Names shrink only when names are shown and the font can be drawn that small.
        optnum[kShrinkBox].SetEnabled(optnum[kPlayerNamesBox].Value() == 1 && CanShrinkNames(4));
    } catch (...) {
        ReportCurrentError(Where("Conf:cboFont_Click"));
    }
}

void Config::cboScreenSize_Click() {
    try {
        OptionsState& o = Options();
        if (o.ScreenSizeComboLoading) return;
        if (isVisible()) cmdApply.SetEnabled(true);
        const QString prefix = cboScreenSize.Text().left(2);
        if (const int code = ScreenSizeCode(prefix)) o.DialogScreenSize = code;
        // The card sizes that fit the chosen window, the list filled again quietly.
        const bool loading = o.ConfigLoading;
        o.ConfigLoading = true;
        CheckCardSizes(prefix);
        SetCardSizeControl(4);
        o.ConfigLoading = loading;
    } catch (...) {
        ReportCurrentError(Where("Conf:cboScreenSize_Click"));
    }
}

void Config::Command7_Click() {
    try {
        TableEffectDefine();
    } catch (...) {
        ReportCurrentError(Where("Conf:Command7_Click"));
    }
}

void Config::Command6_Click() {
    try {
        MainEffectDefine();
    } catch (...) {
        ReportCurrentError(Where("Conf:Command6_Click"));
    }
}

}  // namespace rvz
