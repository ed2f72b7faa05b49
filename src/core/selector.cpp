#include "core/selector.h"

#include "core/error.h"
#include "core/files.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "platform/folders.h"

#include <QDir>
#include <QFileInfo>

namespace rvz {

Selector::Selector() {
    SetBorderStyle(BorderStyle::FixedDialog);
    Move(0, 0, 600 * Core().TwipsPerPixelX, 360 * Core().TwipsPerPixelY);
    Label2.Move(8, 8, 450, 18);
    Label2.SetUseMnemonic(false);
    txtSearchSpec.Move(8, 32, 450, 22);
    lstFolders.Move(8, 60, 200, 220);
    filFiles.Move(216, 60, 242, 220);
    cmdExit.Move(296, 290, 75, 25);
    cmdCancel.Move(383, 290, 75, 25);
    cmdCancel.SetCancel(true);
    Frame2.Move(466, 60, 126, 220);
    Picture1.SetBorderStyle(1);
    Picture1.Move(493, 122, 72, 96);
    Label3.Move(466, 294, 126, 18);
    Label3.SetAlignment(2);
    Label3.SetUseMnemonic(false);
    txtSearchSpec.OnChange = [this] {
        if (!filling_) filFiles.SetPattern(txtSearchSpec.Text());
    };
    lstFolders.OnDblClick = [this] {
        const int i = lstFolders.ListIndex();
        if (i >= 0) OpenFolder(QDir(folder_).absoluteFilePath(lstFolders.List(i)));
    };
    filFiles.OnClick = [this] {
        if (filling_ || filFiles.FileName().isEmpty()) return;
        Choose(folders::Join(folder_, filFiles.FileName()));
        if (!ListsPictures()) return;
        // Another card-back picture is shown from its top-left corner.
        if (Caption().contains(QStringLiteral("Card Back"))) {
            Core().CustomBackPanX = 0;
            Core().CustomBackPanY = 0;
        }
        Neighbours().mainWindow->GetSelectorPic();
    };
    filFiles.OnDblClick = [this] {
        if (!filFiles.FileName().isEmpty()) {
            Choose(folders::Join(folder_, filFiles.FileName()));
            Finish(true);
        }
    };
    cmdExit.OnClick = [this] { Finish(true); };
    cmdCancel.OnClick = [this] { Finish(false); };
}

void Selector::OpenFolder(const QString& folder) {
    filling_ = true;
    folder_ = QDir::cleanPath(folder);
    lstFolders.Clear();
    if (folder_ != QLatin1String("/")) lstFolders.AddItem(QStringLiteral(".."));
    for (const QString& sub : QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        lstFolders.AddItem(sub);
    filFiles.SetPattern(txtSearchSpec.Text().isEmpty() ? QStringLiteral("*") : txtSearchSpec.Text());
    filFiles.SetPath(folder_);
    filling_ = false;
}

void Selector::Choose(const QString& file) { Label2.SetCaption(file); }

bool Selector::ListsPictures() const { return txtSearchSpec.Text().contains(QStringLiteral("*.wmf"), Qt::CaseInsensitive); }

void Selector::Form_Activate() {
    try {
        const QString current = Label2.Caption();
        if (!current.isEmpty() && FileExists(current)) {
            const QString file = folders::ResolveCase(folders::NativePath(current));
            shownWith_ = current;
            OpenFolder(QFileInfo(file).absolutePath());
            const QString name = QFileInfo(file).fileName();
            for (int i = 0; i < filFiles.ListCount(); ++i)
                if (filFiles.List(i) == name) {
                    filling_ = true;
                    filFiles.SetListIndex(i);
                    filling_ = false;
                }
        } else {
            shownWith_.clear();
            OpenFolder(folders::DocumentsFolder());
        }
        const bool pictures = ListsPictures();
        for (ControlBase* control : {static_cast<ControlBase*>(&Frame2), static_cast<ControlBase*>(&Picture1),
                                     static_cast<ControlBase*>(&Label3)})
            control->SetVisible(pictures);
        if (pictures && !current.isEmpty() && current != QLatin1String("[none]")) Neighbours().mainWindow->GetSelectorPic();
    } catch (...) {
        ReportCurrentError(Where("Selector:Form_Activate"));
    }
}

void Selector::Finish(bool chosen) {
    Core().SelectedFileSpec = chosen ? Label2.Caption() : shownWith_;
    finished_ = true;
    Unload();
}

void Selector::Form_Unload(bool&) {
    if (!finished_) Core().SelectedFileSpec = shownWith_;
}

bool SelectorShown() { return FormLoaded<Selector>() && FormInstance<Selector>().isVisible(); }

QString GetFileSpec(const QString& kind, const QString& filter, const QString& currentFile) {
    QString result;
    try {
        // Only the patterns after the bar count; the description before it is for people.
        const int bar = filter.indexOf(QLatin1Char('|'));
        const QString pattern = bar < 0 ? filter : filter.mid(bar + 1).trimmed();
        Selector& selector = FormInstance<Selector>();
        selector.txtSearchSpec.SetText(pattern);
        selector.Label2.SetCaption(currentFile);
        selector.SetCaption(kind + QStringLiteral(" File Selector"));
        selector.Show(true);
        result = Core().SelectedFileSpec;
        if (FormLoaded<Selector>()) FormInstance<Selector>().Unload();
    } catch (...) {
        ReportCurrentError(Where("General:GetFileSpec", kind, filter, currentFile));
    }
    return result;
}

}  // namespace rvz
