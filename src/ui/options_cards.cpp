// The preferences window's Cards and Card Back panels: the face design and the index notation
// (written to their preferences as chosen), the card size and the resize mode (held until Apply),
// the back design with its six backs, and the player's own back picture with its cut.
#include "ui/config.h"

#include "core/error.h"
#include "core/state.h"
#include "display/cards/card_backs.h"
#include "display/cards/card_state.h"
#include "display/table/card_sizes.h"
#include "platform/forms.h"
#include "prefs/state.h"
#include "ui/options.h"
#include "ui/options_appearance.h"
#include "ui/options_lists.h"
#include "ui/options_pictures.h"
#include "ui/options_state.h"

namespace rvz {

namespace {

constexpr int kLinkBackBox = 104;
constexpr int kFrameBox = 85;

// The text of a list's chosen entry, "" for none.
QString Chosen(const ComboBox& list) { return list.ListIndex() >= 0 ? list.List(list.ListIndex()) : QString(); }

int Ticked(const CheckBox& box) { return box.Value() == 1 ? 1 : 0; }

// The card-size code of an entry by its first two characters; 0 for none.
int CardSizeCode(const QString& prefix) {
    if (prefix == QLatin1String("Sm")) return 1;
    if (prefix == QLatin1String("St")) return 2;
    if (prefix == QLatin1String("La")) return 3;
    if (prefix == QLatin1String("Ex")) return 4;
    return 0;
}

}  // namespace

void Config::LinkBackDesign() {
    PrefsState& p = Prefs();
    p.CardBackDesign = p.CardDeckDesign;
    cboCardBack.SetListIndex(cboCardDesign.ListIndex());
    const QString design = Chosen(cboCardBack);
    LoadAltCardBacks(design, Options().DialogCardSize);
    LoadCardBackCombo(design);
    if (Combo1.ListCount() > 0) Combo1.SetListIndex(0);
    CardDisplay().AltCardBacksApplied = false;
}

void Config::cboCardDesign_Click() {
    try {
        if (Options().ConfigLoading) return;
        if (isVisible()) cmdApply.SetEnabled(true);
        PrefsState& p = Prefs();
        p.CardDeckDesign = Chosen(cboCardDesign);
        CheckPlusCards(p.CardDeckDesign);
        SetCardSizeControl(4);
        if (optnum[kLinkBackBox].Value() == 1 && p.CardBackDesign != p.CardDeckDesign) LinkBackDesign();
        LoadCardLangConfig();
    } catch (...) {
        ReportCurrentError(Where("Conf:cboCardDesign_Click"));
    }
}

void Config::cboCardLang_Click() {
    try {
        if (isVisible()) cmdApply.SetEnabled(true);
        if (cboCardLang.ListIndex() >= 0) Prefs().CardLang = Chosen(cboCardLang);
    } catch (...) {
        ReportCurrentError(Where("Conf:cboCardLang_Click"));
    }
}

void Config::cboCardSize_Click() {
    try {
        // The list is filled while the window is hidden: that is no choice.
        if (!isVisible()) return;
        cmdApply.SetEnabled(true);
        if (const int code = CardSizeCode(Chosen(cboCardSize).left(2))) Options().DialogCardSize = code;
    } catch (...) {
        ReportCurrentError(Where("Conf:cboCardSize_Click"));
    }
}

void Config::optCardResize_Click(int index) {
    try {
        // The mode is read from the buttons when the window applies.
        if (isVisible()) cmdApply.SetEnabled(true);
    } catch (...) {
        ReportCurrentError(Where("Conf:optCardResize_Click", index));
    }
}

void Config::cboCardBack_Click() {
    try {
        const OptionsState& o = Options();
        const PrefsState& p = Prefs();
        if (isVisible()) cmdApply.SetEnabled(true);
        // While the window is filled, a back design's pictures are loaded only when it is one of
        // its own (the face design's are those of the cards).
        if (o.ConfigLoading && (p.CardBackDesign.isEmpty() || p.CardBackDesign == p.CardDeckDesign)) return;
        const QString design = Chosen(cboCardBack);
        LoadAltCardBacks(design, o.DialogCardSize);
        LoadCardBackCombo(design);
        if (o.ConfigLoading) return;
        if (Combo1.ListCount() > 0) Combo1.SetListIndex(0);
        CardDisplay().AltCardBacksApplied = false;
    } catch (...) {
        ReportCurrentError(Where("Conf:cboCardBack_Click"));
    }
}

void Config::Combo1_Click() {
    try {
        OptionsState& o = Options();
        if (Combo1.ListIndex() < 0) return;
        o.DialogCardPicture = Combo1.ListIndex() + 1;
        ShowStandardBack(o.DialogCardPicture);
        if (!o.ConfigLoading) cmdApply.SetEnabled(true);
    } catch (...) {
        ReportCurrentError(Where("Conf:Combo1_Click"));
    }
}

void Config::optCardBack_Click(int index) {
    try {
        const bool loading = Options().ConfigLoading;
        const bool custom = index == 1;
        // The custom picture beside a background picture on a display of few colours.
        if (custom && !loading && Ticked(optnum[kTableEffectBox]) + Ticked(optnum[kMatEffectBox]) + 1 > 1) CheckResWarning();
        Command13.SetEnabled(custom);
        optnum[kFrameBox].SetEnabled(custom);
        Combo1.SetEnabled(!custom);
        if (!loading) cmdApply.SetEnabled(true);
    } catch (...) {
        ReportCurrentError(Where("Conf:optCardBack_Click", index));
    }
}

void Config::Command13_Click() {
    try {
        OptionsState& o = Options();
        const PrefsState& p = Prefs();
        const CoreState& core = Core();
        CheckResWarning();
        const QString old = o.DialogCustomCardFile;
        const FormHold self(*this);
        o.DialogCustomCardFile = ChoosePictureFile(QStringLiteral("Custom Card Back"), old, labBackNotice);
        if (!self.Stands()) return;
        ShowCustomBack();
        // Another picture, or the same one dragged to another cut.
        if (o.DialogCustomCardFile.toLower() != old.toLower() || core.CustomBackPanX != p.CustomBackOffX ||
            core.CustomBackPanY != p.CustomBackOffY)
            cmdApply.SetEnabled(true);
    } catch (...) {
        ReportCurrentError(Where("Conf:Command13_Click"));
    }
}

}  // namespace rvz
