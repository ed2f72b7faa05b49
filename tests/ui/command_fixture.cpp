/*
 * Surrounds each main window command test with fresh shared state and answers the plain boxes a
 * command opens. SetUp points the program's seams at the fixture's doubles and registers the menus
 * of a new window; TearDown withdraws those registrations before the window goes. AnswerSystemBox
 * has to be called ahead of the command: it queues a callback that, given the box, notes its texts
 * and sign, then clicks the chosen button.
 */
#include "command_fixture.h"

#include "display/neighbours.h"
#include "prefs/neighbours.h"
#include "platform/screen.h"
#include "platform/web.h"
#include "ui/command_items.h"
#include "ui/config_link.h"
#include "ui/menu_routing.h"
#include "ui/update_check.h"

#include <QApplication>
#include <QStyle>

namespace rvz::testing {

void CommandTest::SetUp() {
    GameTest::SetUp();
    PrefsNeighbours() = {&playState, &cardDisplay, &tableLayout, &mainWindowPrefs, &ThePrefsWindowLink(), &soundPrefs, &onlinePrefs};
    DisplayNeighbours().prefsDialog = &ThePrefsWindowLink();
    FreshConfig();
    Core().MidiDevicePresent = true;
    Core().WaveDevicePresent = true;
    window = std::make_unique<CommandWindow>();
    CommandWindow& w = *window;
    RegisterMenus(&w.menus);
    RouteMenus(w.menus);
    RegisterCommandMenus(&w.menus);
    TheMainWindowDouble().mainForm = &w;
    ResetUpdateCheck();
    web::SetOfflineProbe([] { return false; });
    systemBoxes_.clear();
}

void CommandTest::TearDown() {
    web::SetOfflineProbe({});
    ResetUpdateCheck();
    CloseConfig();
    // The registered menus belong to the window, so both registrations and the main form pointer
    // are cleared before the reset below would leave them dangling.
    RegisterCommandMenus(nullptr);
    RegisterMenus(nullptr);
    TheMainWindowDouble().mainForm = nullptr;
    window.reset();
    ResetPrefsNeighbours();
    screen::UseRealScreen();
    GameTest::TearDown();
}

void CommandTest::AnswerSystemBox(bool first) {
    QueuedWindowAnswers().push_back([this, first](Form& form) {
        // The reference cast throws std::bad_cast for another kind of form, so no other window is
        // recorded as a system box.
        auto& box = dynamic_cast<SystemBoxForm&>(form);
        QString sign;
        if (box.imgSign.Visible()) {
            const std::pair<QStyle::StandardPixmap, const char*> signs[] = {{QStyle::SP_MessageBoxCritical, "critical"},
                                                                            {QStyle::SP_MessageBoxQuestion, "question"},
                                                                            {QStyle::SP_MessageBoxInformation, "information"}};
            // The sign is recognised by comparing images with the style's own icons at 32 by 32; a
            // picture matching none leaves the name empty, just as a hidden sign does.
            for (const auto& [picture, name] : signs)
                if (box.imgSign.Picture() == QApplication::style()->standardIcon(picture).pixmap(32, 32).toImage())
                    sign = QString::fromLatin1(name);
        }
        QString buttons = box.cmdFirst.Caption();
        if (box.cmdSecond.Visible()) buttons += QLatin1Char(' ') + box.cmdSecond.Caption();
        systemBoxes_.push_back({box.lblText.Caption(), box.Caption(), buttons, sign});
        (first ? box.cmdFirst : box.cmdSecond).Click();
    });
}

}  // namespace rvz::testing
