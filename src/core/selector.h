// The file selector window that GetFileSpec shows: the volumes, the folders and the files of the
// folder that match the pattern, and the file chosen so far. Sound effects and music can be tried
// (at each click while AutoSound is ticked); a picture shows a thumbnail, drawn by the main
// window's GetSelectorPic, and a custom card back's thumbnail can be dragged to choose the part of
// a picture of another shape that the back shows. While it is up over the preferences window,
// that window's buttons are locked. Tests reach it through the form layer's modal answers.
//
// The pattern decides the mode: pictures when it holds "*.wmf", music "*.mid", sounds "*.wav".
#pragma once

#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/picturebox.h"

#include <QMap>
#include <QStringList>

namespace rvz {

class Selector final : public Form {
public:
    Selector();

    Label Label1{*this, QStringLiteral("Current Selection:")};
    // The file chosen so far (a full path), "" or "[none]".
    Label Label2{*this};
    Frame Frame1{*this, QStringLiteral("Change Selection")};
    // The volumes, by their mount points.
    ComboBox drvList{Frame1, 2};
    // The folders above the one shown, the one shown, and the folders in it, indented by depth; a
    // click opens the one clicked.
    ListBox dirList{Frame1};
    FileListBox filList{Frame1};
    Frame Frame2{*this, QStringLiteral("Sound")};
    CheckBox Check1{Frame2, QStringLiteral("AutoSound")};
    CommandButton cmdPlay{Frame2, QStringLiteral("Play")};
    // Pictures only: the thumbnail (in Frame2's place, which it hides) and its note.
    PictureBox Picture1{*this};
    Label Label3{*this};
    CommandButton cmdCancel{*this, QStringLiteral("Cancel")};
    CommandButton cmdExit{*this, QStringLiteral("OK")};
    // The patterns listed ("*.wav", several joined by ";"); below the visible area.
    TextBox txtSearchSpec{*this};

    // The folder the lists show, and the volume of the drive list.
    QString Folder() const { return folder_; }
    QString Drive() const { return drvList.Text(); }
    // The folder list's entry i stands for this folder.
    QString FolderOfEntry(int i) const { return i >= 0 && i < dirPaths_.size() ? dirPaths_[i] : QString(); }

    // Plays the file of Label2: a sound effect at once, or music as the current track (even while
    // music is switched off). Fails silently.
    void TestSound();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    // Closed by its close box: as Cancel.
    void Form_Unload(bool& cancel) override;

private:
    bool PictureMode() const;
    bool MusicMode() const;
    bool SoundMode() const;
    bool CardBack() const;
    // Shows the folder in the folder list (error when it cannot be read) and its files.
    void SetFolder(const QString& folder);
    void FolderChanged();
    // The folder list opens its highlighted entry.
    void OpenHighlighted();
    void DriveChanged();
    // A mouse button pressed on the file list: its current entry becomes the selection.
    void FilePressed();
    void PlayCaption();
    void RestoreConfig();
    void Ok(bool stopTried);
    // Cancel's steps; the caller unloads.
    void Cancel();
    void PreviewMouseDown(int button, int shift, double x, double y);
    void PreviewMouseMove(int button, int shift, double x, double y);

    QString folder_;
    QStringList dirPaths_;
    // The folder last shown on each volume: a volume chosen again opens there.
    QMap<QString, QString> driveFolders_;
    QString StartingFile;
    bool Positioning = false;
    bool ApplyWasEnabled = false;
    int HeldPanX = 0;
    int HeldPanY = 0;
    bool activated_ = false;
    bool filling_ = false;
    bool finished_ = false;
};

// True while the selector window is up.
bool SelectorShown();

}  // namespace rvz
