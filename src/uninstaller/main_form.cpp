/*
 * Builds the window with the two choices and carries out whichever button is pressed. Each handler
 * first tries to take the game's lock; without it, the user is told why and the window stays open
 * for another try. With the lock held, the handler resets the shared state behind Uninstall(),
 * chooses the folders, runs its deletions, shows a box if there is something to report and calls
 * the end callback. "Full Removal" can make two passes over different folders, while "De-Install"
 * runs only the clean-up deletions. Exceptions from the removal and from the box are swallowed, so
 * the end callback is still reached.
 */
#include "uninstaller/main_form.h"

#include "uninstaller/folders.h"
#include "uninstaller/game_lock.h"
#include "uninstaller/removal.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <utility>

namespace vandrel {

namespace {

constexpr int kFrameWidth = 280;

// A font's weight set explicitly, so that the text inside a bold frame stays plain.
QFont Weighted(QFont font, bool bold) {
    // Even setBold(false) matters: it marks the weight as set on this font, and a weight left
    // unset would be inherited from the bold frame.
    font.setBold(bold);
    return font;
}

QLabel* Explanation(QWidget* parent, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A frame with a bold caption holding an explanation above its button.
QGroupBox* ChoiceFrame(QWidget* parent, const QString& caption, QLabel*& label, QPushButton*& button,
                       const QString& buttonText) {
    // `label` and `button` are handed back through the references, but the frame is their Qt
    // parent and deletes them.
    const QFont plain = Weighted(parent->font(), false);
    auto* frame = new QGroupBox(caption, parent);
    frame->setFont(Weighted(plain, true));
    frame->setFixedWidth(kFrameWidth);
    label = Explanation(frame, plain);
    button = new QPushButton(buttonText, frame);
    button->setFont(plain);
    auto* layout = new QVBoxLayout(frame);
    // The stretch gives spare height to the text, so both buttons sit at the bottom of their
    // frames although the explanations differ in length.
    layout->addWidget(label, 1);
    layout->addSpacing(8);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    return frame;
}

}  // namespace

Main::Main(std::function<void()> endProgram, std::function<void(const QString&, const QString&)> tell)
    : endProgram_(std::move(endProgram)), tell_(std::move(tell)) {
    // The default box is modal: the handler waits in it until the user dismisses it, with the
    // game's lock still held in the handler's scope. Capturing `this` is sound because the
    // callable is a member of the same window.
    if (!tell_)
        tell_ = [this](const QString& title, const QString& text) { QMessageBox::warning(this, title, text); };
    // A fixed dialog frame with a title but no close, minimise or maximise button; a tool window
    // is kept out of the taskbar where the desktop allows.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Additional Files"));

    Label1 = new QLabel(this);
    Label1->setFont(Weighted(font(), true));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignHCenter);
    Frame1 = ChoiceFrame(this, QStringLiteral("If you might re-install in the future"), Label2, Command2,
                         QStringLiteral("De-Install"));
    Frame2 = ChoiceFrame(this, QStringLiteral("If you intend to never re-install"), Label3, Command1,
                         QStringLiteral("Full Removal"));

    auto* frames = new QHBoxLayout;
    frames->addWidget(Frame1);
    frames->addWidget(Frame2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addSpacing(6);
    layout->addLayout(frames);
    // The window takes its size from the layout and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    setTabOrder(Command2, Command1);
}

void Main::Form_Load() {
    // The texts come first, as the wrapped labels decide the size that adjustSize works out and
    // the centring then uses. The window flag is also set before show(), because changing flags
    // hides a window already shown.
    FillExplanations(GameTitleText(), GameTitleText());
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    adjustSize();
    // With no screen reported, the window is left where the desktop puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
    activateWindow();
    Command2->setFocus();
}

void Main::FillExplanations(const QString& title1, const QString& title2) {
    Label1->setText(QStringLiteral("In the period since you installed ") + title1 +
                    QStringLiteral(", scoreboard files and other information files have been created."));
    Label2->setText(QStringLiteral("Press \"De-Install\" to remove only that which was installed by the installation "
                                   "program.  This option will leave all subsequently created files (such as "
                                   "scoreboard information and update downloads) in place.  If you install ") +
                    title2 + QStringLiteral(" again in the future, these files will remain intact."));
    Label3->setText(QStringLiteral("Press \"Full Removal\" to remove all subsequently created files in addition to "
                                   "those that were installed by the installation program.  Should you install ") +
                    title2 + QStringLiteral(" again in the future, it will be a fresh installation."));
}

// The lock is a local, so it is held through both passes and the closing box and freed when the
// handler returns.
void Main::Command1_Click() {
    GameLock lock;
    if (!TakeGameLock(lock)) return;
    try {
        // The state is one static object. Both lists are emptied once, before the first pass and
        // not between the two, so the box at the end can cover both.
        Uninstall().LeftInPlace.clear();
        Uninstall().LinkedFolders.clear();
        Uninstall().GameTitle = GameTitleText();
        ChooseFolders();
        // The first pass must run before ChooseProgramFolder, which overwrites DataFolder,
        // ScoresFolder and Homes. Where there is no installed program folder it returns false and
        // changes nothing, so there is no second pass.
        RemoveCreatedFiles();
        // The second pass clears the game's own program folder, and only that.
        if (Uninstall().UseSpecialFolders && ChooseProgramFolder()) RemoveCreatedFiles();
    } catch (...) {
        // The program ends whatever failed.
    }
    // Placed after the catch, so that files left by a pass that broke off are still reported.
    TellLeftInPlace(true);
    EndProgram();
}

void Main::Command2_Click() {
    GameLock lock;
    if (!TakeGameLock(lock)) return;
    try {
        Uninstall().LeftInPlace.clear();
        Uninstall().LinkedFolders.clear();
        Uninstall().GameTitle = GameTitleText();
        ChooseFolders();
    } catch (...) {
    }
    // Called while `lock` is in scope; DoEnd takes no lock itself, so a caller must already hold
    // it.
    DoEnd();
}

void Main::DoEnd() {
    try {
        DeleteCleanUpFiles();
    } catch (...) {
    }
    // False leaves the linked folders out of the box, since this choice never promised to remove
    // everything.
    TellLeftInPlace(false);
    EndProgram();
}

void Main::TellLeftInPlace(bool withLinks) {
    try {
        const UninstallState& u = Uninstall();
        // An empty text means there is nothing to report, and then no box appears.
        const QString text = LeftInPlaceText(u.LeftInPlace, withLinks ? u.LinkedFolders : QStringList());
        if (!text.isEmpty() && tell_) tell_(windowTitle(), text);
    } catch (...) {
    }
}

QString GameRunningText() {
    return GameTitleText() + QStringLiteral(" is running.\n\nPlease close the game, then press \"De-Install\" or "
                                            "\"Full Removal\" again. Nothing has been removed.");
}

QString GameMayRunText(const QString& lockFile, LockDoubt doubt, int error) {
    const QString cannotTell = GameTitleText() + QStringLiteral(" may be running. Whether it is cannot be told, as ");
    const QString place = QStringLiteral("\n\n") + QDir::toNativeSeparators(lockFile) + QStringLiteral("\n\n");
    // Error 0 adds nothing; error 13 (EACCES on Linux) gives " (Permission denied)". Only the
    // cases for opening, making and locking the file use it.
    const QString why = error != 0 ? QStringLiteral(" (") + qt_error_string(error) + QStringLiteral(")") : QString();
    const QString again = QStringLiteral("then press \"De-Install\" or \"Full Removal\" again. Nothing has been removed.");
    switch (doubt) {
        // GameLockFile() returns "" in this case, so the text names no path, and it does not
        // suggest pressing a button again.
        case LockDoubt::NoRuntimeFolder:
            return cannotTell + QStringLiteral("the system names no runtime folder, where it keeps its lock file.\n\n"
                                               "Nothing has been removed.");
        case LockDoubt::FolderNotOwn:
            // Names the folder rather than the file: for a lock file <dir>/run/x it shows
            // <dir>/run.
            return cannotTell + QStringLiteral("the folder of its lock file\n\n") +
                   QDir::toNativeSeparators(QFileInfo(lockFile).path()) +
                   QStringLiteral("\n\nis not a folder of its own: a file or a link stands there, where the game "
                                  "keeps no lock.\n\nPlease close the game and remove that, ") +
                   again;
        case LockDoubt::CannotOpen:
            return cannotTell + QStringLiteral("its lock file") + place + QStringLiteral("cannot be opened for writing") + why +
                   QStringLiteral(", and so the game cannot lock it either.\n\nPlease close the game and remove that, ") + again;
        case LockDoubt::CannotMake:
            return cannotTell + QStringLiteral("its lock file") + place + QStringLiteral("is missing and cannot be made there") +
                   why +
                   QStringLiteral(", and so the game holds no lock.\n\nPlease close the game and make sure that you may "
                                  "write in that folder, ") +
                   again;
        case LockDoubt::CannotLock:
            return cannotTell + QStringLiteral("its lock file") + place + QStringLiteral("cannot be locked") + why +
                   QStringLiteral(".\n\nPlease close the game, ") + again;
        // These two share the text below the switch. Listing them instead of using a default lets
        // the compiler warn when a new LockDoubt value has no case.
        case LockDoubt::None:
        case LockDoubt::NotAFile:
            break;
    }
    return cannotTell + QStringLiteral("its lock file") + place +
           QStringLiteral("is not an ordinary file.\n\nPlease close the game and remove that, ") + again;
}

// Only Taken lets a handler go on; Held and Unknown both answer false, even if showing the box
// throws, so nothing is removed on a doubtful answer.
bool Main::TakeGameLock(GameLock& lock) {
    const GameLockTry found = lock.Take();
    if (found == GameLockTry::Taken) return true;
    try {
        if (tell_)
            tell_(windowTitle(), found == GameLockTry::Held ? GameRunningText()
                                                            : GameMayRunText(GameLockFile(), lock.Doubt(), lock.Error()));
    } catch (...) {
    }
    return false;
}

// A desktop can ask a window to close even without a close button, for instance by a keyboard
// shortcut; ignoring the event keeps the window open.
void Main::closeEvent(QCloseEvent* event) { event->ignore(); }

// The callback from main only asks the event loop to stop, so control comes back here and the
// handler returns normally, which frees its lock. An empty callback is skipped.
void Main::EndProgram() {
    if (endProgram_) endProgram_();
}

}  // namespace vandrel
