// The uninstaller's one window, "Additional Files": it tells the user that the game created files
// since its installation and offers "De-Install" (keep them) and "Full Removal" (delete them).
// Either button ends the program; the window cannot be closed otherwise. While a copy of the game
// runs, neither button removes anything: the window says so and stays.
#pragma once

#include "uninstaller/game_lock.h"

#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;

namespace vandrel {


// The text telling that a copy of the game runs, so nothing was removed.
QString GameRunningText();
// The text telling that whether a copy of the game runs cannot be told, and why (what stands at
// the place of its lock file `lockFile` or of the folder holding it, the system's error), so
// nothing was removed.
QString GameMayRunText(const QString& lockFile, LockDoubt doubt = LockDoubt::NotAFile, int error = 0);

class Main final : public QWidget {
public:
    // `endProgram` ends the program after a button; `tell` shows a box (title, text): what stayed,
    // or that the game runs; by default a warning box over this window (tests pass recorders).
    explicit Main(std::function<void()> endProgram,
                  std::function<void(const QString&, const QString&)> tell = {});

    // Fills the texts, puts the window on top of all others, centred, and shows it.
    void Form_Load();
    // Sets the three texts, the game's title given as the labels show it.
    void FillExplanations(const QString& title1, const QString& title2);

    // Each first makes sure that no copy of the game runs, and holds the game's lock meanwhile.
    void Command1_Click();  // "Full Removal"
    void Command2_Click();  // "De-Install"
    // The clean-up deletions, the box naming what was asked to go and stayed, then the end of
    // the program.
    void DoEnd();

    QLabel* Label1;
    QGroupBox* Frame1;  // "If you might re-install in the future"
    QLabel* Label2;
    QPushButton* Command2;
    QGroupBox* Frame2;  // "If you intend to never re-install"
    QLabel* Label3;
    QPushButton* Command1;

protected:
    // The desktop's close request is refused: only the two buttons end the program.
    void closeEvent(QCloseEvent* event) override;

private:
    void EndProgram();
    // Tells the user what stayed, when anything did, and with `withLinks` ("Full Removal", which
    // promised that nothing of the game's stays) each game folder not entered as it is a link.
    void TellLeftInPlace(bool withLinks);
    // Takes the game's lock into `lock`; when it cannot be taken tells the user that the game
    // runs, or may run, and nothing was removed, and answers false.
    bool TakeGameLock(GameLock& lock);

    std::function<void()> endProgram_;
    std::function<void(const QString&, const QString&)> tell_;
};

}  // namespace vandrel
