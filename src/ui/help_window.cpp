/*
 * Shows the help: contents and index lists on the left, the chosen page on the right. Loading the
 * form reads the two lists and the context map from the help folder into a library, then fills the
 * widgets from it. List clicks, links, context numbers and keywords are each turned into a page
 * name and meet in ShowPage, which displays the file or a "not found" text. The form must
 * therefore be loaded before a page is asked for, since the folder and the library are set there.
 */
#include "ui/help_window.h"

#include "core/state.h"
#include "platform/file_bytes.h"
#include "platform/folders.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace rvz {

namespace {

// The window's first inside and the width of the lists beside the page, in pixels.
constexpr int kClientWidth = 780;
constexpr int kClientHeight = 540;
constexpr int kListWidth = 230;
constexpr int kTabPageFrame = 8;

// A page or list of the help, read only when it is an ordinary file of a page's size, without
// blocking.
QString ReadText(const QString& path) {
    constexpr qint64 kLargestPage = 8 * 1024 * 1024;
    const folders::FileBytes file = folders::ReadOrdinaryFile(path, kLargestPage);
    // A file that cannot be read counts as empty text, so a missing list or map leaves its part of
    // the library empty and the window still opens.
    return file.result == folders::FileRead::Read ? QString::fromUtf8(file.bytes) : QString();
}

// The few entities our pages use, and any other as its plain text.
QString DecodeEntities(QString text) {
    static const QRegularExpression kEntity(QStringLiteral("&(#?\\w+);"));
    QString out;
    qsizetype from = 0;
    for (auto it = kEntity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        const QString name = m.captured(1);
        if (name == QLatin1String("amp"))
            out += QLatin1Char('&');
        else if (name == QLatin1String("lt"))
            out += QLatin1Char('<');
        else if (name == QLatin1String("gt"))
            out += QLatin1Char('>');
        else if (name == QLatin1String("quot"))
            out += QLatin1Char('"');
        else if (name == QLatin1String("nbsp"))
            out += QLatin1Char(' ');
        else if (name == QLatin1String("mdash"))
            out += QChar(0x2014);
        else if (name == QLatin1String("ndash"))
            out += QChar(0x2013);
        else if (name.startsWith(QLatin1Char('#')))
            out += QChar(name.mid(1).toInt());
        else
            out += m.captured(0);
        from = m.capturedEnd();
    }
    out += text.mid(from);
    return out.simplified();
}

// The bare name of a page a link names: no folder, no address, a ".htm" page.
QString PageOfLink(const QString& target) {
    const QUrl url(target);
    // A link with a scheme other than a local file's gives no page, and FollowLink then does
    // nothing.
    if (!url.scheme().isEmpty() && !url.isLocalFile()) return {};
    QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    if (path.isEmpty()) path = target;
    // Folder and fragment fall away: "sub/Scoring.htm#top" has the path "sub/Scoring.htm" and
    // yields "Scoring.htm".
    const QString name = QFileInfo(path).fileName();
    if (!name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)) return {};
    return name;
}

// What the page area shows for a page the help lacks.
QString MissingPageHtml(const QString& page) {
    // The name is escaped so that a "<" or "&" in it appears as text and doesn't become markup.
    return QStringLiteral("<h1>Page not found</h1><p>The help has no page \"") + page.toHtmlEscaped() +
           QStringLiteral("\".</p><p>Choose a topic from the contents or the index.</p>");
}

}  // namespace

QString HelpFolder() { return folders::Join(folders::ProgramFolder(), QStringLiteral("help")); }

// Scans the tags in order, using "ul" for the depth and "li" for the entries, without needing
// closed items. For <ul><li><a href="A.htm">One</a><ul><li>Two</ul></ul> it returns "One" with
// page A.htm at depth 0, then "Two" without a page at depth 1.
std::vector<HelpEntry> ReadHelpList(const QString& html) {
    std::vector<HelpEntry> entries;
    static const QRegularExpression kTag(QStringLiteral("<(/?)([A-Za-z0-9]+)([^>]*)>"));
    static const QRegularExpression kHref(QStringLiteral("href\\s*=\\s*\"([^\"]*)\""));
    int depth = 0;
    bool open = false;
    HelpEntry pending;
    QString text;
    // Finishes the item being gathered, if there is one. An item without a title is dropped, and a
    // repeated call does nothing, so each place that may end an item can simply call it.
    auto close = [&] {
        if (!open) return;
        pending.title = DecodeEntities(text);
        if (!pending.title.isEmpty()) entries.push_back(pending);
        open = false;
    };
    qsizetype from = 0;
    for (auto it = kTag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Only text inside an open item is kept; the tags themselves are skipped, so bold or link
        // markup leaves no trace in the title.
        if (open) text += html.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const bool ending = !m.captured(1).isEmpty();
        const QString tag = m.captured(2).toLower();
        if (tag == QLatin1String("ul")) {
            // A nested list starts inside its parent's item. Closing the parent first puts it
            // ahead of its children, the order FillLists builds the tree from.
            close();
            depth += ending ? -1 : 1;
        } else if (tag == QLatin1String("li")) {
            close();
            if (!ending) {
                open = true;
                // An item in the outermost list has depth 0. An item outside any list would come
                // to -1 and is held at 0, because FillLists converts the depth to an unsigned
                // number.
                pending = HelpEntry{{}, {}, std::max(0, depth - 1)};
                text.clear();
            }
        } else if (tag == QLatin1String("a") && !ending && open) {
            const QRegularExpressionMatch href = kHref.match(m.captured(3));
            // When an item holds several links, the last one with an href decides its page.
            if (href.hasMatch()) pending.page = PageOfLink(DecodeEntities(href.captured(1)));
        }
    }
    close();
    return entries;
}

HelpLibrary ReadHelpLibrary(const QString& folder) {
    HelpLibrary library;
    library.contents = ReadHelpList(ReadText(folders::ResolveCase(folders::Join(folder, QStringLiteral("Contents.htm")))));
    for (HelpEntry& entry : ReadHelpList(ReadText(folders::ResolveCase(folders::Join(folder, QStringLiteral("Index.htm")))))) {
        // Index entries without a page are left out, so the index list's click handlers can show
        // an entry's page without testing for an empty one.
        if (!entry.page.isEmpty()) library.index.push_back(std::move(entry));
    }
    const QString map = ReadText(folders::ResolveCase(folders::Join(folder, QStringLiteral("contexts.map"))));
    for (const QString& line : map.split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips lines with no "=" and lines with nothing before it. A line such as "120 =
        // Scoring.htm" maps 120 to that page; blanks around either side are trimmed, a carriage
        // return at the end included.
        if (equals <= 0) continue;
        bool ok = false;
        const int number = line.left(equals).trimmed().toInt(&ok);
        const QString page = PageOfLink(line.mid(equals + 1).trimmed());
        if (ok && !page.isEmpty()) library.contexts.insert(number, page);
    }
    return library;
}

// A number the map lacks leads to the introduction, so a context request still has a page to show.
QString PageOfContext(const HelpLibrary& library, int number) {
    return library.contexts.value(number, QString::fromLatin1(kIntroductionPage));
}

// Exact titles are tried over the whole index before beginnings. With "Dealing" listed ahead of
// "Deal", the keyword "deal" finds "Deal"; "deali" finds "Dealing". An empty result means no
// match, and ShowKeyword then opens the index.
QString PageOfKeyword(const HelpLibrary& library, const QString& keyword) {
    const QString wanted = keyword.trimmed();
    if (wanted.isEmpty()) return {};
    for (const HelpEntry& entry : library.index)
        if (entry.title.compare(wanted, Qt::CaseInsensitive) == 0) return entry.page;
    for (const HelpEntry& entry : library.index)
        if (entry.title.startsWith(wanted, Qt::CaseInsensitive)) return entry.page;
    return {};
}

HelpWindow::HelpWindow() {
    SetCaption(GameTitle + QStringLiteral(" Help"));
    SetBorderStyle(BorderStyle::Sizable);

    splitter_ = new QSplitter(Qt::Horizontal, ContainerWidget());
    tabs_ = new QTabWidget(splitter_);
    contentsTree_ = new QTreeWidget;
    contentsTree_->setHeaderHidden(true);
    // A title is never cut short: the column is as wide as the longest, and a narrowed list scrolls.
    contentsTree_->header()->setStretchLastSection(false);
    contentsTree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tabs_->addTab(contentsTree_, QStringLiteral("Contents"));

    auto* indexPage = new QWidget;
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(2, 2, 2, 2);
    indexKeyword_ = new QLineEdit(indexPage);
    indexKeyword_->setPlaceholderText(QStringLiteral("Type in the keyword to find"));
    indexList_ = new QListWidget(indexPage);
    indexLayout->addWidget(indexKeyword_);
    indexLayout->addWidget(indexList_);
    tabs_->addTab(indexPage, QStringLiteral("Index"));

    browser_ = new QTextBrowser(splitter_);
    // Links are ours to follow: only pages of the help folder open.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    splitter_->addWidget(tabs_);
    splitter_->addWidget(browser_);
    // Only the page side stretches, so widening the window gives the extra room to the text and
    // not to the lists.
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({kListWidth, kClientWidth - kListWidth});

    QObject::connect(browser_, &QTextBrowser::anchorClicked, browser_,
                     [this](const QUrl& url) { FollowLink(url.toString()); });
    QObject::connect(contentsTree_, &QTreeWidget::itemClicked, contentsTree_, [this](QTreeWidgetItem* item, int) {
        const QString page = item->data(0, Qt::UserRole).toString();
        // A contents heading may have no page of its own; clicking it leaves the current page in
        // place.
        if (!page.isEmpty()) ShowPage(page);
    });
    QObject::connect(indexList_, &QListWidget::itemClicked, indexList_, [this](QListWidgetItem* item) {
        ShowPage(item->data(Qt::UserRole).toString());
    });
    // Activation covers the keyboard. Where a single click activates too, the same page is merely
    // shown twice.
    QObject::connect(indexList_, &QListWidget::itemActivated, indexList_, [this](QListWidgetItem* item) {
        ShowPage(item->data(Qt::UserRole).toString());
    });
    // textEdited reports the user's typing only, not setText, which is why ShowIndex calls
    // FilterIndex itself.
    QObject::connect(indexKeyword_, &QLineEdit::textEdited, indexKeyword_, [this](const QString& text) { FilterIndex(text); });
    QObject::connect(indexKeyword_, &QLineEdit::returnPressed, indexKeyword_, [this] {
        if (QListWidgetItem* item = indexList_->currentItem()) ShowPage(item->data(Qt::UserRole).toString());
    });

    const QMargins frame = NonClient();
    // Move takes twips and the size of the whole window, so the frame is added to the inside
    // before scaling: with 4 pixels on either side and 15 twips to the pixel, the width is (780 +
    // 8) * 15 = 11820.
    Move(0, 0, (kClientWidth + frame.left() + frame.right()) * Core().TwipsPerPixelX,
         (kClientHeight + frame.top() + frame.bottom()) * Core().TwipsPerPixelY);
}

// The order matters: the library is read from folder_, and FillLists works from the library. The
// search path lets a page's relative references be found in the help folder.
void HelpWindow::Form_Load() {
    folder_ = HelpFolder();
    library_ = ReadHelpLibrary(folder_);
    browser_->setSearchPaths({folder_});
    FillLists();
}

void HelpWindow::Form_Resize() { splitter_->setGeometry(0, 0, ScaleWidth(), ScaleHeight()); }

void HelpWindow::FillLists() {
    contentsTree_->clear();
    // parents[k]: the last item at depth k; an entry deeper than one below it hangs there.
    std::vector<QTreeWidgetItem*> parents;
    for (const HelpEntry& entry : library_.contents) {
        // Limits the depth to the parents at hand. After one entry at depth 0, an entry at depth 2
        // gets min(2, 1) = 1 and hangs under the first.
        const std::size_t depth = std::min(static_cast<std::size_t>(entry.depth), parents.size());
        auto* item = depth == 0 ? new QTreeWidgetItem(contentsTree_) : new QTreeWidgetItem(parents[depth - 1]);
        item->setText(0, entry.title);
        item->setData(0, Qt::UserRole, entry.page);
        // Drops the deeper branches before adding this item, so later entries cannot attach to a
        // finished branch. Depths 0, 1, 1, 0 leave the vector at sizes 1, 2, 2, 1.
        parents.resize(depth);
        parents.push_back(item);
    }
    contentsTree_->expandAll();
    // An empty keyword selects nothing; the call is there to fill the index list.
    FilterIndex({});
    // The list starts wide enough for its longest title beside its scroll bar (and inside the
    // frame of the tabs' page).
    contentsTree_->resizeColumnToContents(0);
    const int titles = contentsTree_->columnWidth(0) + 2 * contentsTree_->frameWidth() +
                       contentsTree_->verticalScrollBar()->sizeHint().width() + kTabPageFrame;
    // Only widens the lists. If the longest title needs 300 pixels, the split becomes 300 and 480.
    if (titles > splitter_->sizes().value(0)) splitter_->setSizes({titles, kClientWidth - titles});
}

void HelpWindow::FilterIndex(const QString& keyword) {
    // The whole index stays listed; the keyword selects the first entry that begins with it.
    if (indexList_->count() == 0) {
        for (const HelpEntry& entry : library_.index) {
            auto* item = new QListWidgetItem(entry.title, indexList_);
            item->setData(Qt::UserRole, entry.page);
        }
    }
    const QString wanted = keyword.trimmed();
    // A blank keyword, like one that matches nothing, leaves the selection as it stands.
    if (wanted.isEmpty()) return;
    for (int row = 0; row < indexList_->count(); ++row) {
        if (indexList_->item(row)->text().startsWith(wanted, Qt::CaseInsensitive)) {
            indexList_->setCurrentRow(row);
            indexList_->scrollToItem(indexList_->item(row), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void HelpWindow::ShowPage(const QString& page) {
    // Recorded before the file is looked for, so a page that turns out to be missing is remembered
    // as well.
    currentPage_ = page;
    const QString path = folders::ResolveCase(folders::Join(folder_, page));
    // An empty name has to be caught, as does anything that isn't an ordinary file, such as a
    // folder.
    if (page.isEmpty() || !QFileInfo(path).isFile()) {
        browser_->setHtml(MissingPageHtml(page));
        return;
    }
    // The type is given outright, so the browser treats the file as HTML without judging by its
    // name.
    browser_->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
}

// Makes `owner` the window's owner and, when that isn't the main window, arranges for the main
// window to take over once the owner is hidden.
void HelpWindow::BelongTo(QWidget* owner, QWidget* main) {
    // The watch on an earlier owner must end first; otherwise hiding that window later would pull
    // the help away from its new owner.
    QObject::disconnect(ownerClosing_);
    if (!owner) return;
    SetOwner(owner);
    if (!main || owner == main) return;
    // The main window may be destroyed before the watched one is hidden; the guarded pointer then
    // reads null and no owner is set.
    QPointer<QWidget> back(main);
    ownerClosing_ = QObject::connect(owner->windowHandle(), &QWindow::visibleChanged, this, [this, back](bool visible) {
        if (visible) return;
        // One hiding is enough: the watch ends here, so the owner showing and hiding again has no
        // further effect.
        QObject::disconnect(ownerClosing_);
        if (back) SetOwner(back);
    });
}

void HelpWindow::ShowContents() { tabs_->setCurrentIndex(0); }

void HelpWindow::ShowIndex(const QString& keyword) {
    tabs_->setCurrentIndex(1);
    indexKeyword_->setText(keyword);
    FilterIndex(keyword);
}

void HelpWindow::ShowContext(int number) { ShowPage(PageOfContext(library_, number)); }

// Shows the matching page, or the index with the keyword filled in when no entry begins with it,
// so the user can search on from there.
void HelpWindow::ShowKeyword(const QString& keyword) {
    const QString page = PageOfKeyword(library_, keyword);
    if (page.isEmpty()) {
        ShowIndex(keyword);
        return;
    }
    ShowPage(page);
}

void HelpWindow::FollowLink(const QString& target) {
    const QString page = PageOfLink(target);
    if (!page.isEmpty()) ShowPage(page);
}

QString HelpWindow::PageText() const { return browser_->toPlainText(); }

// 0 for the contents and 1 for the index, following the order in which the constructor adds the
// tabs; ShowContents and ShowIndex rely on the same numbers.
int HelpWindow::ShownList() const { return tabs_->currentIndex(); }

QStringList HelpWindow::IndexEntries() const {
    QStringList entries;
    for (int row = 0; row < indexList_->count(); ++row) entries << indexList_->item(row)->text();
    return entries;
}

QString HelpWindow::IndexKeyword() const { return indexKeyword_->text(); }

}  // namespace rvz
