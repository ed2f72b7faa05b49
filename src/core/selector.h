// The file selector window that GetFileSpec shows: a folder list, the files of the folder that
// match the pattern, and the file chosen so far; for pictures a thumbnail of the chosen file with
// a hint beside it, drawn by the main window's GetSelectorPic. Tests reach it through the form
// layer's modal answers.
#pragma once

#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/picturebox.h"

namespace rvz {

class Selector final : public Form {
public:
    Selector();

    // The patterns listed ("*.wav", several joined by ";").
    TextBox txtSearchSpec{*this};
    // The file chosen so far (a full path).
    Label Label2{*this};
    ListBox lstFolders{*this};
    FileListBox filFiles{*this};
    CommandButton cmdExit{*this, QStringLiteral("OK")};
    CommandButton cmdCancel{*this, QStringLiteral("Cancel")};
    // Pictures only: the place of the thumbnail (between the frame's top and Cancel's), the
    // thumbnail and the hint.
    Frame Frame2{*this, QStringLiteral("Preview")};
    PictureBox Picture1{*this};
    Label Label3{*this};

    // Shows the folder's subfolders and matching files.
    void OpenFolder(const QString& folder);
    QString Folder() const { return folder_; }

protected:
    void Form_Activate() override;
    // Closed by its close box: as Cancel.
    void Form_Unload(bool& cancel) override;

private:
    void Choose(const QString& file);
    // The pattern lists pictures.
    bool ListsPictures() const;
    void Finish(bool chosen);

    QString folder_;
    QString shownWith_;
    bool filling_ = false;
    bool finished_ = false;
};

// True while the selector window is up.
bool SelectorShown();

}  // namespace rvz
