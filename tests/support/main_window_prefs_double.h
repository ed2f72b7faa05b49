// The main window, its menus and the start screen as the preference store uses them, for the
// store's tests: values are plain fields a test sets; menu entries shown or hidden and calls are
// noted.
#pragma once

#include "prefs/neighbours.h"
#include "prefs/state.h"

#include <QMap>
#include <QStringList>

namespace rvz::testing {

class MainWindowPrefsDouble final : public MainWindowPrefsNeighbour {
public:
    int windowState = 0;
    double left = 0;
    double outerHeight = 600 * 15;  // twips
    double toolBarTopOffset = 0;
    // The toolbar's height, the room it takes at the top once placed there.
    double toolbarHeight = 26;
    bool introShowing = false;
    bool startAsleep = false;
    QMap<QString, bool> menuVisible;
    QStringList calls;

    int WindowState() const override { return windowState; }
    double Left() const override { return left; }
    double OuterHeight() const override { return outerHeight; }
    void SetMenuVisible(const QString& menu, bool visible) override { menuVisible[menu] = visible; }
    void CheckGameMenu() override { calls << QStringLiteral("CheckGameMenu"); }
    double ToolBarTopOffset() const override { return toolBarTopOffset; }
    // Placed as the preferences have it: at the top it takes its height, at the left or hidden none.
    void PlaceToolbar() override {
        calls << QStringLiteral("PlaceToolbar");
        toolBarTopOffset = Prefs().EnableToolbar && !Prefs().LeftToolbar ? toolbarHeight : 0;
    }
    bool IntroShowing() const override { return introShowing; }
    void SetLoadingText(const QString& text) override { calls << QStringLiteral("Loading: ") + text; }
    void ShowIntro() override { calls << QStringLiteral("ShowIntro"); }
    void UnloadIntro() override {
        introShowing = false;
        calls << QStringLiteral("UnloadIntro");
    }
    bool StartAsleep() const override { return startAsleep; }
};

}  // namespace rvz::testing
