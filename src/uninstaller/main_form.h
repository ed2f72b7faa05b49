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
    // `endProgram` ends the program after a button (tests pass a recorder).
    explicit Main(std::function<void()> endProgram);

    // Fills the texts, puts the window on top of all others, centred, and shows it.
    void Form_Load();
    // Sets the three texts, the game's title given as the labels show it.
    void FillExplanations(const QString& title1, const QString& title2);

    void Command1_Click();  // "Full Removal"
    void Command2_Click();  // "De-Install"
    // The clean-up deletions, then the end of the program.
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

    std::function<void()> endProgram_;
};

}  // namespace vandrel
