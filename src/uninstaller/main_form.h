// The uninstaller's one window, "Additional Files": it tells the user that the game created files
// since its installation and offers "De-Install" (keep them) and "Full Removal" (delete them).
// Either button ends the program; the window cannot be closed otherwise.
#pragma once

#include <QWidget>

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;

namespace vandrel {

class Main final : public QWidget {
public:
    // `endProgram` ends the program after a button; `tell` shows the box of what stayed (title,
    // text), by default a warning box over this window (tests pass recorders).
    explicit Main(std::function<void()> endProgram,
                  std::function<void(const QString&, const QString&)> tell = {});

    // Fills the texts, puts the window on top of all others, centred, and shows it.
    void Form_Load();
    // Sets the three texts, the game's title given as the labels show it.
    void FillExplanations(const QString& title1, const QString& title2);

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
    // Tells the user what stayed, when anything did.
    void TellLeftInPlace();

    std::function<void()> endProgram_;
    std::function<void(const QString&, const QString&)> tell_;
};

}  // namespace vandrel
