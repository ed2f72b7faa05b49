// Seam: the main window, its menus, the start screen, the help and the preferences window, as the
// application core sees them, until the main-window subsystem is built. Values are plain fields;
// calls are recorded.
#pragma once

#include "core/neighbours.h"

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
};

}  // namespace rvz
