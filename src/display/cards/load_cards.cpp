#include "display/cards/load_cards.h"

#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "core/system.h"
#include "display/cards/blitter.h"
#include "display/cards/card_backs.h"
#include "display/cards/card_state.h"
#include "display/cards/glyphs.h"
#include "display/cards/hand_layout.h"
#include "display/cards/layout_file.h"
#include "display/neighbours.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "platform/basic.h"
#include "prefs/card_size.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"

namespace rvz {

int SizeClassOfCard(int size) {
    switch (size) {
        case 58: return 1;
        case 72: return 2;
        case 90: return 3;
        case 112: return 4;
        default: return 0;
    }
}

namespace {

const QString kStandardDesign = QStringLiteral("Standard");

// The standard design in the preferences in place of the refused one (its backs too when they
// were that design's), kept for the next start too.
void UseStandardDesign() {
    PrefsState& p = Prefs();
    if (p.CardBackDesign == p.CardDeckDesign) {
        p.CardBackDesign = kStandardDesign;
        IniWriteString(Core().PlayerName, QStringLiteral("CardBackDesign"), p.CardBackDesign, {});
    }
    p.CardDeckDesign = kStandardDesign;
    IniWriteString(Core().PlayerName, QStringLiteral("CardDeckDesign"), p.CardDeckDesign, {});
}

QString DesignInUse() {
    const QString& design = Prefs().CardDeckDesign;
    return design.isEmpty() ? kStandardDesign : design;
}

}  // namespace

bool CardLayoutExists(int sizeClass) { return FileExists(LayoutFilePath(DesignInUse(), sizeClass)); }

bool LoadCards(int& size) {
    bool result = false;
    const int asked = size;
    try {
        const PrefsState& p = Prefs();
        TableLayoutLink& table = TheTableLayoutLink();
        CardDisplayState& s = CardDisplay();
        const int keptSize = table.cardSize, keptWidth = table.cardWidth, keptHeight = table.cardHeight;
        int sizeClass = SizeClassOfCard(size);
        if (!TableLayout().CardLayoutsPresent) {
            sizeClass = 2;
            size = 72;
            table.SetCardDimensions(72, 71, 96);
        }
        const QString design = DesignInUse();
        QString path = LayoutFilePath(design, sizeClass);
        if (!FileExists(path) && !Core().FullyStarted) {
            // At the start a size whose layout file is missing is not offered, and no reason to
            // stop: the standard size loads, or the first size there is.
            for (const int other : {2, 1, 3, 4}) {
                if (!CardLayoutExists(other)) continue;
                sizeClass = other;
                size = CardCellSize(other);
                path = LayoutFilePath(design, other);
                // The cells take that size at once, as the first build of the images expects.
                table.SetCardDimensions(size, size - 1, CInt(size * 96 / 72.0));
                break;
            }
        }
        if (!FileExists(path)) {
            MainWindowNeighbour& window = *Neighbours().mainWindow;
            if (window.IntroShowing()) window.UnloadIntro();
            SoundBell();
            ShowMessage(QStringLiteral("Cannot find file: ") + path, 3, QStringLiteral("OK"), {}, {}, {}, 1,
                        QStringLiteral(" Cannot Change Card Size"));
            return false;
        }
        const bool forced = CardDisplay().ForceCardReload;
        const bool otherBacks = !p.CardBackDesign.isEmpty() && p.CardBackDesign != p.CardDeckDesign;
        if (otherBacks || path != s.CurrentLayoutFile || forced) {
            const QString previous = s.CurrentLayoutFile;
            s.CurrentLayoutFile = path;
            if (!table.LoadCardImages(size, path)) {
                // A refused design bitmap: the card images, the design and the size stay.
                s.CurrentLayoutFile = previous;
                table.SetCardDimensions(keptSize, keptWidth, keptHeight);
                // A design whose layout file cannot be read is given up for the standard one, so
                // that it is told once and the cards follow every size from now on.
                if (s.LayoutUnreadable && design != kStandardDesign) {
                    UseStandardDesign();
                    return LoadCards(size);
                }
                return false;
            }
            table.CheckPlusCards(design);
            if (otherBacks) {
                LoadAltCardBacks(p.CardBackDesign, sizeClass);
                ApplyAltCardbacks();
            } else {
                s.AltCardBacksApplied = true;
            }
        }
        if (p.CardLang != kAngloAmerican) SetCardCorners();
        if (!forced) {
            table.CheckmenuCards(sizeClass);
            SetCardLimits();
            table.ColorButtons();
            if (Core().FullyStarted) table.ClearDisplay(4);
            result = true;
            // A size the player chose is kept for his next start. One that the reading of his
            // preferences loads is not chosen (a window size applied on the way fits the cards in
            // force to it, and those may be the last player's): what he has stored stays.
            if (!table.startupCardLoad && !p.SuspendAutoSave) SaveCardSize();
        }
    } catch (...) {
        ReportCurrentError(Where("Cardmake:LoadCards", asked));
        result = false;
    }
    return result;
}

}  // namespace rvz
