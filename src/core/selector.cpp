/*
 * Runs a modal window that picks one file, and hands the choice back through
 * Core().SelectedFileSpec. GetFileSpec sets the caption, the pattern and the current file before
 * showing the window, because the caption and pattern decide the mode and Form_Activate reads all
 * three. A drive or folder choice goes through SetFolder, which refills the folder list and then
 * the file list; a file choice goes to FilePressed, which writes Label2 and previews the file.
 * Label2 holds the running choice until Ok publishes it, while Cancel publishes StartingFile and
 * puts back music and picture offsets. Two flags keep the code's own list changes from counting as
 * the user's: filling_ mutes the list handlers, and Positioning stops a folder change from
 * selecting its first file.
 */
#include "core/selector.h"

#include "core/drawing.h"
#include "core/error.h"
#include "core/files.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "platform/folders.h"
#include "platform/pointer.h"
#include "platform/sound.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <memory>

namespace rvz {

namespace {

const QString kNone = QStringLiteral("[none]");

// Inside of the window, in pixels.
constexpr int kInnerWidth = 501;
constexpr int kInnerHeight = 292;

int Round(double v) { return static_cast<int>(std::lround(v)); }

// The match is exact and case-sensitive. A text not in the list gives -1, which callers pass
// straight to SetListIndex as "no entry".
int EntryOf(const ComboBox& list, const QString& text) {
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == text) return i;
    return -1;
}

// Judges the text alone and does not look at the disk; Form_Activate adds FileExists where the
// file itself matters.
bool NamesAFile(const QString& text) { return !text.isEmpty() && !text.contains(kNone); }

}  // namespace

Selector::Selector() {
    SetBorderStyle(BorderStyle::FixedDialog);
    Label1.Move(6, 13, 97, 13);
    Label2.Move(108, 12, 373, 19);
    Label2.SetUseMnemonic(false);
    Label2.SetBackStyle(1);
    Frame1.Move(12, 42, 379, 241);
    drvList.Move(12, 18, 175, 21);
    dirList.Move(12, 48, 175, 182);
    filList.Move(198, 18, 169, 201);
    Frame2.Move(396, 42, 98, 103);
    Check1.Move(6, 24, 88, 25);
    Check1.SetValue(1);
    cmdPlay.Move(12, 60, 73, 25);
    Picture1.Move(408, 48, 72, 96);
    Picture1.SetBorderStyle(1);
    Label3.Move(400, 152, 89, 13);
    Label3.SetAlignment(2);
    Label3.SetUseMnemonic(false);
    cmdCancel.Move(408, 168, 74, 26);
    cmdCancel.SetCancel(true);
    cmdExit.Move(408, 216, 73, 25);
    cmdExit.SetDefault(true);
    txtSearchSpec.Move(6, 336, 79, 19);
    txtSearchSpec.SetText(QStringLiteral("*.*"));

    // Setting the list index in code can raise the same click as the user does, so filling_ is
    // tested here to keep a refill from changing the folder.
    drvList.OnClick = [this] {
        if (!filling_) DriveChanged();
    };
    dirList.OnMouseUp = [this](int, int, double, double) { OpenHighlighted(); };
    dirList.OnLostFocus = [this] { OpenHighlighted(); };
    // A press on another file changes the current entry; a press on the current one changes
    // nothing and counts at its release.
    auto pressedRow = std::make_shared<int>(-1);
    // The row is held in a shared_ptr because both handlers need the same variable after the
    // constructor has returned. With row 2 current, a press and release on row 2 finds 2 both
    // times and calls FilePressed; a press on row 5 holds 2, the release finds 5, and the choice
    // is left to OnClick.
    filList.OnMouseDown = [this, pressedRow](int, int, double, double) { *pressedRow = filList.ListIndex(); };
    filList.OnMouseUp = [this, pressedRow](int, int, double, double) {
        if (*pressedRow >= 0 && *pressedRow == filList.ListIndex()) FilePressed();
        *pressedRow = -1;
    };
    filList.OnClick = [this] {
        if (!filling_) FilePressed();
    };
    filList.OnDblClick = [this] {
        try {
            // Passing false leaves a track that is being tried playing, where the OK button stops
            // it if music is off.
            Ok(false);
        } catch (...) {
            ReportCurrentError(Where("Selector:filList_DblClick"));
        }
    };
    cmdPlay.OnClick = [this] {
        try {
            TestSound();
            if (Check1.Value() == 1) cmdPlay.SetCaption(QStringLiteral("Replay"));
        } catch (...) {
            ReportCurrentError(Where("Selector:cmdPlay_Click"));
        }
    };
    Check1.OnClick = [this] { PlayCaption(); };
    cmdExit.OnClick = [this] {
        try {
            Ok(true);
        } catch (...) {
            ReportCurrentError(Where("Selector:cmdExit_Click"));
        }
    };
    cmdCancel.OnClick = [this] {
        try {
            Cancel();
            Unload();
        } catch (...) {
            ReportCurrentError(Where("Selector:cmdCancel_Click"));
        }
    };
    Picture1.OnMouseDown = [this](int button, int shift, double x, double y) { PreviewMouseDown(button, shift, x, y); };
    Picture1.OnMouseMove = [this](int button, int shift, double x, double y) { PreviewMouseMove(button, shift, x, y); };
    txtSearchSpec.OnGotFocus = [this] {
        txtSearchSpec.SetSelStart(0);
        txtSearchSpec.SetSelLength(static_cast<int>(txtSearchSpec.Text().size()));
    };

    filling_ = true;
    for (const QString& volume : folders::Volumes()) drvList.AddItem(volume);
    filling_ = false;
    // Until a current file says otherwise, the lists start in the person's documents.
    Positioning = true;
    // SetFolder raises an error for a folder it cannot read, so the loop falls through to the next
    // candidate and stops at the first that opens. Positioning is set around it so that the first
    // file found does not become the selection.
    for (const QString& start : {folders::DocumentsFolder(), QDir::homePath(), QStringLiteral("/")}) {
        try {
            SetFolder(start);
            break;
        } catch (...) {
        }
    }
    filling_ = true;
    drvList.SetListIndex(EntryOf(drvList, folders::VolumeOf(folder_)));
    filling_ = false;
    Positioning = false;
}

bool Selector::PictureMode() const { return txtSearchSpec.Text().contains(QStringLiteral("*.wmf"), Qt::CaseInsensitive); }
bool Selector::MusicMode() const { return txtSearchSpec.Text().contains(QStringLiteral("*.mid"), Qt::CaseInsensitive); }
bool Selector::SoundMode() const { return txtSearchSpec.Text().contains(QStringLiteral("*.wav"), Qt::CaseInsensitive); }
// The caption is the kind given to GetFileSpec plus " File Selector", so a kind containing "Card
// Back" turns on panning of the thumbnail.
bool Selector::CardBack() const { return Caption().contains(QStringLiteral("Card Back")); }

void Selector::Form_Load() {
    try {
        const CoreState& s = Core();
        const QMargins frame = NonClient();
        // The inner size plus the window's frame is in pixels, while Move takes twips. With a
        // frame of 3 pixels on either side and 15 twips per pixel, the width is (501 + 6) * 15 =
        // 7605.
        const int width = (kInnerWidth + frame.left() + frame.right()) * s.TwipsPerPixelX;
        const int height = (kInnerHeight + frame.top() + frame.bottom()) * s.TwipsPerPixelY;
        const NeighbourSet& n = Neighbours();
        Form* main = n.mainWindow->MainForm();
        if (main && main->isVisible()) {
            // Ten pixels below the main window's centre.
            Move(main->Left() + (main->Width() - width) / 2,
                 main->Top() + (main->Height() - height) / 2 + 10 * s.TwipsPerPixelY, width, height);
        } else {
            Move(Left(), Top(), width, height);
            CentreOver(nullptr);
        }
        Label2.SetBackColor(n.prefs->DialogBackColor());
        // The pointer is left alone while an automatic mode is running.
        if (!n.autoModes->AutoActive())
            pointer::MoveOntoOnceShown(cmdExit, QPoint(cmdExit.Width() / 2, cmdExit.Height() / 2));
    } catch (...) {
        ReportCurrentError(Where("Selector:Form_Load"));
    }
}

void Selector::Form_Activate() {
    // Once, when it is shown; coming back from another window changes nothing.
    if (activated_) return;
    activated_ = true;
    const NeighbourSet& n = Neighbours();
    try {
        Label3.SetCaption({});
        Picture1.Cls();
        // The returned state is kept because RestoreConfig must hand it back when the window ends,
        // by Ok or by Cancel.
        ApplyWasEnabled = n.mainWindow->SetConfigButtonsLocked(true, false);
        // Dragging the thumbnail writes the offsets in Core() directly, so the values at the start
        // are held here for Cancel.
        HeldPanX = Core().CustomBackPanX;
        HeldPanY = Core().CustomBackPanY;
        Check1.SetVisible(false);
        cmdPlay.SetVisible(false);
        Frame2.SetVisible(false);
        Picture1.SetVisible(false);
        const QString current = Label2.Caption();
        if (PictureMode()) {
            Picture1.SetVisible(true);
            if (NamesAFile(current)) {
                try {
                    n.mainWindow->GetSelectorPic();
                } catch (...) {
                }
            }
        } else if (MusicMode() || SoundMode()) {
            Check1.SetVisible(true);
            cmdPlay.SetVisible(true);
            Frame2.SetVisible(true);
        }
        // When the current file is empty, "[none]" or gone, StartingFile stays empty and the lists
        // stay where the constructor put them. Cancel then gives an empty result, not the old
        // text.
        if (NamesAFile(current) && FileExists(current)) {
            StartingFile = current;
            // Without this, SetFolder would end in FilePressed on the folder's first file and
            // overwrite Label2, the current file, before the user has done anything.
            Positioning = true;
            const QString file = folders::ResolveCase(folders::NativePath(current));
            const QString drive = folders::VolumeOf(file);
            filling_ = true;
            const int entry = EntryOf(drvList, drive);
            drvList.SetListIndex(entry);
            filling_ = false;
            SetFolder(QFileInfo(file).absolutePath());
            Positioning = false;
        }
    } catch (...) {
        // A current file on a volume that cannot be read: the lists stay where they are.
        Positioning = false;
        filling_ = false;
    }
    // A separate try, so the pattern is applied even when going to the current file's folder
    // failed above.
    try {
        filling_ = true;
        filList.SetPattern(txtSearchSpec.Text());
        // The name is compared without regard to case, as the stored spelling may differ from the
        // one on disk. With no starting file the loop does not run and the list keeps its entry.
        const QString name = PathFile(StartingFile);
        for (int i = 0; !name.isEmpty() && i < filList.ListCount(); ++i)
            if (filList.List(i).compare(name, Qt::CaseInsensitive) == 0) {
                filList.SetListIndex(i);
                break;
            }
        filling_ = false;
        Frame1.Refresh();
    } catch (...) {
        filling_ = false;
    }
}

// Needs an absolute path, since the walk up to the root ends only at "/". dirPaths_ must get one
// entry for each line added to dirList, in the same order, because FolderOfEntry looks up the path
// by list index.
void Selector::SetFolder(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    const QDir dir(clean);
    // Checked before anything is changed, so a refused folder leaves folder_, both lists and the
    // remembered folders as they were. The callers rely on this to fall back to folder_.
    if (!dir.exists() || !dir.isReadable()) Raise(err::PathNotFound);
    folder_ = clean;
    driveFolders_[folders::VolumeOf(clean)] = clean;
    filling_ = true;
    dirList.Clear();
    dirPaths_.clear();
    // The folders from the root down to the one shown, then those in it, one step further in.
    QStringList above;
    // The root is its own parent, so it is turned into an empty string to end the loop. For
    // "/home/music" the list becomes "/", "/home", "/home/music".
    for (QString p = clean; !p.isEmpty(); p = p == QLatin1String("/") ? QString() : QFileInfo(p).path()) above.prepend(p);
    int depth = 0;
    for (const QString& p : above) {
        // Two spaces are added per level: "/" has none, "home" two, "music" four. The root is
        // shown as itself because its file name is empty.
        dirList.AddItem(QString(2 * depth++, QLatin1Char(' ')) + (p == QLatin1String("/") ? p : QFileInfo(p).fileName()));
        dirPaths_ << p;
    }
    // Taken before the subfolders are added, while the last entry is still the folder shown.
    const int current = dirList.ListCount() - 1;
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        // After the loop above, depth equals the number of folders in the chain, so the subfolders
        // stand one level deeper than the folder shown: six spaces under "/home/music".
        dirList.AddItem(QString(2 * depth, QLatin1Char(' ')) + sub);
        dirPaths_ << dir.absoluteFilePath(sub);
    }
    dirList.SetListIndex(current);
    filling_ = false;
    FolderChanged();
}

// The first file is highlighted with filling_ set, and FilePressed is then called directly, so it
// runs once and only for a change the user made. A folder with no matching file leaves Label2 with
// the earlier choice.
void Selector::FolderChanged() {
    try {
        filling_ = true;
        filList.SetPath(folder_);
        filling_ = false;
        if (filList.ListCount() > 0) {
            filling_ = true;
            filList.SetListIndex(0);
            filling_ = false;
            if (!Positioning) FilePressed();
        }
    } catch (...) {
        filling_ = false;
        ReportCurrentError(Where("Selector:dirList_Change"));
    }
}

// Reached from both the mouse release and the loss of focus. The comparison with folder_ makes the
// second call do nothing once the folder is open.
void Selector::OpenHighlighted() {
    const QString chosen = FolderOfEntry(dirList.ListIndex());
    if (chosen.isEmpty() || chosen == folder_) return;
    try {
        SetFolder(chosen);
    } catch (...) {
        // A folder that went or cannot be read: the list shows the folder it showed.
        try {
            // The highlight has already moved to the refused entry; refilling the list puts it
            // back on the folder shown.
            SetFolder(folder_);
        } catch (...) {
        }
    }
}

void Selector::DriveChanged() {
    const QString drive = drvList.Text();
    try {
        // A volume not visited yet has no remembered folder, so its own text, a mount point,
        // serves as the folder to open.
        SetFolder(driveFolders_.value(drive, drive));
    } catch (...) {
        // Not ready (no medium, unmounted, no access): back to the drive of the folder shown.
        filling_ = true;
        drvList.SetListIndex(EntryOf(drvList, folders::VolumeOf(folder_)));
        filling_ = false;
    }
}

// The path is put in Label2 first, because TestSound reads the file from there. With no current
// entry the earlier choice stands.
void Selector::FilePressed() {
    const QString entry = filList.FileName();
    if (entry.isEmpty()) return;
    Label2.SetCaption(folders::Join(folder_, entry));
    const NeighbourSet& n = Neighbours();
    try {
        if (PictureMode()) {
            // Another picture starts at its top-left.
            if (CardBack()) {
                // Reset before GetSelectorPic draws, so offsets chosen for the previous picture do
                // not carry over to this one.
                Core().CustomBackPanX = 0;
                Core().CustomBackPanY = 0;
            }
            n.mainWindow->GetSelectorPic();
        } else if (txtSearchSpec.Text() == QLatin1String("*.wav") || MusicMode()) {
            if (Check1.Value() == 1) {
                TestSound();
                cmdPlay.SetCaption(QStringLiteral("Replay"));
            } else {
                cmdPlay.SetCaption(QStringLiteral("Play"));
            }
        }
    } catch (...) {
        // Trying a file or drawing its thumbnail fails quietly.
    }
}

void Selector::PlayCaption() {
    cmdPlay.SetCaption(Check1.Value() == 1 ? QStringLiteral("Replay") : QStringLiteral("Play"));
}

void Selector::TestSound() {
    const QString file = Label2.Caption();
    try {
        if (SoundMode()) {
            sound::Effects().Play(file, false);
            return;
        }
        SoundNeighbour& sound = *Neighbours().sound;
        sound.StopMusic();
        // The switch is turned on just to start the track and then set back to what it was, so
        // trying a track does not change the player's setting. Ok and Cancel depend on that when
        // they ask MusicOn whether the track may go on.
        const bool on = sound.MusicOn();
        sound.SetMusicOn(true);
        sound.StartMusic(file);
        sound.SetMusicOn(on);
    } catch (...) {
        // A file the device refuses stays silent.
    }
}

void Selector::RestoreConfig() { Neighbours().mainWindow->SetConfigButtonsLocked(false, ApplyWasEnabled); }

// finished_ must be set before Unload: otherwise Form_Unload would run Cancel and replace the
// chosen file with StartingFile.
void Selector::Ok(bool stopTried) {
    SoundNeighbour& sound = *Neighbours().sound;
    // A track tried while music is off ends with the window; a double-click keeps it.
    if (stopTried && !sound.MusicOn()) sound.StopMusic();
    RestoreConfig();
    Core().SelectedFileSpec = Label2.Caption();
    finished_ = true;
    Unload();
}

void Selector::Cancel() {
    const NeighbourSet& n = Neighbours();
    SoundNeighbour& sound = *n.sound;
    // Music is left undisturbed if the starting track is still chosen and music is on. With music
    // off it is stopped regardless, as TestSound can start a track even then.
    if (MusicMode() && (Label2.Caption() != StartingFile || !sound.MusicOn())) {
        sound.StopMusic();
        // The track the window started with plays again from its start.
        if (sound.MusicOn()) sound.StartMusic(StartingFile);
    }
    RestoreConfig();
    if (CardBack()) {
        Core().CustomBackPanX = HeldPanX;
        Core().CustomBackPanY = HeldPanY;
    }
    // The caller receives the file it started with, so a cancelled choice reads as no change.
    Core().SelectedFileSpec = StartingFile;
    finished_ = true;
}

void Selector::PreviewMouseDown(int button, int shift, double x, double y) {
    try {
        CoreState& s = Core();
        s.PreviewDragX = Round(x);
        s.PreviewDragY = Round(y);
    } catch (...) {
        ReportCurrentError(Where("Selector:Picture1_MouseDown", button, shift, x, y));
    }
}

// Pans along one axis only, the horizontal one if the picture has at least one pixel to spare
// there. With an offset of 40, a ratio of 2 and a drag from x = 30 to x = 25, the offset becomes
// 40 - (-5 * 2) = 50, then is limited to 0..PicCropX.
void Selector::PreviewMouseMove(int button, int shift, double x, double y) {
    try {
        if (!CardBack() || button != 1) return;
        CoreState& s = Core();
        int panX = s.CustomBackPanX;
        int panY = s.CustomBackPanY;
        if (s.PicCropX >= 1) {
            // Dragging to the right shows more of the picture's left part.
            panX = Round(panX - (x - s.PreviewDragX) * s.PicCropRatio);
            // The drag origin follows the pointer, so each move adds just the distance since the
            // last one.
            s.PreviewDragX = Round(x);
            panX = std::clamp(panX, 0, s.PicCropX);
        } else if (s.PicCropY >= 1) {
            panY = Round(panY - (y - s.PreviewDragY) * s.PicCropRatio);
            s.PreviewDragY = Round(y);
            panY = std::clamp(panY, 0, s.PicCropY);
        }
        s.CustomBackPanX = panX;
        s.CustomBackPanY = panY;
        if (panX + panY > 0) {
            DrawPannedPicture(Picture1, Picture1.Width() - 4, Picture1.Height() - 4);
            Picture1.Refresh();
        }
    } catch (...) {
        ReportCurrentError(Where("Selector:Picture1_MouseMove", button, shift, x, y));
    }
}

// Ok and the Cancel button set finished_ before unloading, so Cancel's steps are not run a second
// time here. The cancel argument is left untouched: closing is not refused.
void Selector::Form_Unload(bool&) {
    // Closed by its close box (or by the program): as Cancel.
    if (finished_) return;
    try {
        Cancel();
    } catch (...) {
        ReportCurrentError(Where("Selector:Form_Unload"));
    }
}

bool SelectorShown() { return FormLoaded<Selector>() && FormInstance<Selector>().isVisible(); }

// For a filter "Sounds|*.wav" the bar is at 6 and the pattern is "*.wav"; a filter without a bar
// is used whole. An error before the result is read is reported and gives an empty string.
QString GetFileSpec(const QString& kind, const QString& filter, const QString& currentFile) {
    QString result;
    try {
        // Only the patterns after the bar count; the description before it is for people.
        const int bar = filter.indexOf(QLatin1Char('|'));
        const QString pattern = bar < 0 ? filter : filter.mid(bar + 1).trimmed();
        Selector& selector = FormInstance<Selector>();
        selector.SetCaption(kind + QStringLiteral(" File Selector"));
        selector.txtSearchSpec.SetText(pattern);
        selector.Label2.SetCaption(currentFile);
        // The modal call returns after the window has ended, and by then Ok or Cancel has stored
        // the result that the next line reads.
        selector.Show(true);
        result = Core().SelectedFileSpec;
        if (FormLoaded<Selector>()) FormInstance<Selector>().Unload();
    } catch (...) {
        ReportCurrentError(Where("General:GetFileSpec", kind, filter, currentFile));
    }
    return result;
}

}  // namespace rvz
