// Seam: the main window, its menus, the start screen, the help and the preferences window, as the
// application core and the game flow see them, until the main-window subsystem is built. Values
// are plain fields; calls are recorded. The game flow reaches the one instance through
// MainWindow(); start-up hands the same instance to the core.
#pragma once

#include "core/neighbours.h"
#include "core/seam_record.h"

#include <QStringList>

namespace rvz {

class MainWindowSeam final : public MainWindowNeighbour {
public:
    Form* mainForm = nullptr;
    PictureBox* picFloatCard = nullptr;
    QString playerAreaFontName;
    bool introShowing = false;
    bool inStatusBarMove = false;
    bool mouseTimerEnabled = false;
    int customBackPanX = 0;
    int customBackPanY = 0;
    // The window's place and width in twips, and the width of its sizing frame in pixels.
    int left = 0;
    int top = 0;
    int width = 12000;
    int frameWidth = 4;
    // A redeal, replay or replication started from the menus is running.
    bool redealInProgress = false;
    QStringList calls;

    Form* MainForm() override { return mainForm; }
    PictureBox* PicFloatCard() override { return picFloatCard; }
    void SetPlayerAreaFontName(const QString& name) override { playerAreaFontName = name; }
    void EnableMenus() override { calls << QStringLiteral("EnableMenus"); }
    bool IntroShowing() const override { return introShowing; }
    void UnloadIntro() override {
        if (introShowing) calls << QStringLiteral("UnloadIntro");
        introShowing = false;
    }
    void ShowHelp(int topic) override { calls << QStringLiteral("ShowHelp(%1)").arg(topic); }
    bool InStatusBarMove() const override { return inStatusBarMove; }
    void SetMouseTimerEnabled(bool on) override { mouseTimerEnabled = on; }
    int CustomBackPanX() const override { return customBackPanX; }
    int CustomBackPanY() const override { return customBackPanY; }
    void SetCustomBackPan(int x, int y) override {
        customBackPanX = x;
        customBackPanY = y;
    }

    // Enables or disables the menu items that belong to a running game.
    void StartMenusEnabled(bool enable) { calls << SeamCall("StartMenusEnabled", enable); }
    // Enables or disables "Doctor Player &Hand".
    void EnableDoctorHandMenu(bool enable) { calls << SeamCall("EnableDoctorHandMenu", enable); }
    // The room the toolbar takes at the top of the window, in pixels.
    int ToolBarTopOffset() const { return 0; }
    // Puts the mouse pointer on a point of the screen, in pixels.
    void SetCursorPos(int x, int y) { calls << SeamCall("SetCursorPos", x, y); }
};

// The instance the game flow uses.
inline MainWindowSeam& MainWindow() {
    static MainWindowSeam seam;
    return seam;
}

}  // namespace rvz
