// Our help: HTML pages in the program folder's "help" folder, shown in our own help window beside
// the contents and the index. The window answers what the game asks of a help viewer: a page by
// name, the contents, the index, a context number (through the folder's "contexts.map", lines of
// "number=page") and a keyword (an entry of the index).
//
// Only pages of the help folder are ever shown: a link leads to a page of the folder by its bare
// name, and anything else (an address, a path) is not followed.
#pragma once

#include "platform/forms.h"

#include <QMap>
#include <QString>

#include <vector>

class QLineEdit;
class QListWidget;
class QSplitter;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

namespace rvz {

// The page every request falls back on, and the keyword the help contents ask for.
inline constexpr const char* kIntroductionPage = "Introduction.htm";

// One line of the contents or the index: its title and page ("" for a heading of the contents),
// and its depth in the contents (0 the top).
struct HelpEntry {
    QString title;
    QString page;
    int depth = 0;
};

// What the help folder offers beside its pages.
struct HelpLibrary {
    std::vector<HelpEntry> contents;
    std::vector<HelpEntry> index;
    QMap<int, QString> contexts;
};

// The help folder of the program folder.
QString HelpFolder();
// Reads the contents ("Contents.htm"), the index ("Index.htm") and the context map of a help
// folder; what is missing stays empty.
HelpLibrary ReadHelpLibrary(const QString& folder);
// The entries of a list of links (nested "ul" lists of "li" items, a link or a heading each).
std::vector<HelpEntry> ReadHelpList(const QString& html);
// The page a context number names, Introduction.htm for a number the map lacks.
QString PageOfContext(const HelpLibrary& library, int number);
// The page of the index entry a keyword names (the entry of that title, letter case ignored, else
// the first that begins with it); "" when none does.
QString PageOfKeyword(const HelpLibrary& library, const QString& keyword);

// The help window: modeless, owned by the main window, sizable; the contents and the index on
// the left, the page on the right.
class HelpWindow final : public Form {
public:
    HelpWindow();

    // Shows a page of the help folder by its file name ("Card_Back Options.htm"); a page that is
    // not there is said to be missing in the page's place.
    void ShowPage(const QString& page);
    // Brings the contents or the index to the front; the index with a keyword typed in, whose
    // first entry is selected.
    void ShowContents();
    void ShowIndex(const QString& keyword = {});
    void ShowContext(int number);
    // The page of the keyword's index entry; without one the index with the keyword typed in.
    void ShowKeyword(const QString& keyword);
    // The window belongs to `owner`: it stays above it and, when the owner is a modal window (the
    // scoreboard, a box with a Help button), takes the user's clicks while the owner is up. When
    // such an owner closes, the window belongs to `main` again.
    void BelongTo(QWidget* owner, QWidget* main);

    // What the window shows: the page's file name, its text, and which list is in front (0 the
    // contents, 1 the index).
    QString CurrentPage() const { return currentPage_; }
    QString PageText() const;
    int ShownList() const;
    // The index's entries as listed, and the keyword typed in.
    QStringList IndexEntries() const;
    QString IndexKeyword() const;
    const HelpLibrary& Library() const { return library_; }

    QTabWidget* Lists() const { return tabs_; }
    QTreeWidget* ContentsList() const { return contentsTree_; }
    QListWidget* IndexList() const { return indexList_; }

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    void FillLists();
    void FilterIndex(const QString& keyword);
    void FollowLink(const QString& target);

    HelpLibrary library_;
    QString folder_;
    QString currentPage_;
    QSplitter* splitter_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QTreeWidget* contentsTree_ = nullptr;
    QLineEdit* indexKeyword_ = nullptr;
    QListWidget* indexList_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QMetaObject::Connection ownerClosing_;
};

}  // namespace rvz
