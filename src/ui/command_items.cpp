/*
 * Keeps one shared set of pointers to menu items, which the setters below tolerate being null, and
 * guards menu commands in two steps. Opening a menu records whether commands are blocked; a
 * command then asks for that record.
 */
#include "ui/command_items.h"

#include "audio/speech_rec.h"
#include "core/state.h"
#include "core/system.h"
#include "model/auto_state.h"
#include "platform/menus.h"
#include "ui/menu_bar.h"

namespace rvz {

MenuLinks& CommandMenus() {
    // Built on first use with every link null.
    static MenuLinks links;
    return links;
}

void RegisterCommandMenus(MainMenus* menus) {
    if (!menus) {
        CommandMenus() = {};
        return;
    }
    MainMenus& m = *menus;
    // The whole set is replaced. The pointers are borrowed, so the set must be emptied before the
    // items are destroyed.
    CommandMenus() = {.menuregreset = &m.menuregreset,
                      .menusaferestore = &m.menusaferestore,
                      .menuswitch = &m.menuswitch,
                      .menuoldinstall = &m.menuoldinstall,
                      .menureknockdiv = &m.menureknockdiv,
                      .menureknock = &m.menureknock,
                      .dumspeechin = &m.menuAdminSep2,
                      .menuspeechtrain = &m.menuspeechtrain,
                      .menuspreccheck = &m.menuspreccheck};
}

void OpenMenuGuarded() {
    ResetSpeechActions();
    CoreState& c = Core();
    // Assigned, not just raised, so an opening while nothing is going on lifts an earlier block.
    c.MenuCommandsBlocked = c.InDoEvents || c.MustWait || AutoState().AutoActive;
}

bool MenuCommandRefused() {
    // Reads the state as of the last opening, not the present one.
    if (!Core().MenuCommandsBlocked) return false;
    SoundBell();
    return true;
}

void SetItemCaption(Menu* item, const QString& caption) {
    if (item) item->SetCaption(caption);
}

QString ItemCaption(const Menu* item) { return item ? item->Caption() : QString(); }

void SetItemVisible(Menu* item, bool visible) {
    if (item) item->SetVisible(visible);
}

void SetItemEnabled(Menu* item, bool enabled) {
    if (item) item->SetEnabled(enabled);
}

}  // namespace rvz
