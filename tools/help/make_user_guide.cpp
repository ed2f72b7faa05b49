// Renders the help pages into the printable user guide (assets/rovavuzi.pdf): a title page (the
// start screen's picture with the game's titles, when assets/intro.png is there), the
// contents with page numbers, the pages in the order of the help's own contents (each part of the
// contents starts a new page), and an index made from the help's index. A link between pages
// becomes the linked page's title with its page number, so the printed guide reads on its own.
//
//     make_user_guide <assets folder>
//
// The guide is laid out twice or more: the page numbers of the first layout go into the cross
// references and the contents, which may move text, so the layout is repeated until no number
// changes.
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QVector>

#include <cstdio>

namespace {

// Turns a folder of HTML help pages into one paged PDF. The contents page gives parts of chapters
// and the index page gives entries; main then fills each chapter's body from its own page.
// GuideHtml joins them into one text, FindPages measures where each heading falls, and the numbers
// found go back into GuideHtml until they settle, after which main draws the pages. The help
// file's name is the key throughout: titles, page numbers, anchors and index entries are looked up
// by it. ReadContents leaves the bodies empty, so they must be filled before GuideHtml is called.
struct Chapter {
    QString file;   // "The_Dix.htm"
    QString title;  // "The Dix"
    QString body;   // the page's body, ready for the guide
};

// A run of chapters that begins on a new page. A chapter standing alone in the contents gets a
// part of its own with an empty title, so GuideHtml prints no part name for it.
struct Part {
    QString title;  // empty for the chapters before the first heading of the contents
    QVector<Chapter> chapters;
};

// One line of the printed index. The keyword has at least one character, because ReadIndex's
// pattern demands it; GuideHtml relies on that when it takes the first letter.
struct IndexEntry {
    QString keyword;
    QString file;
};

// A file that cannot be opened gives the same empty text as an empty file, so callers that need
// the content test for emptiness. A missing help.css therefore just leaves the guide with its own
// style.
QString ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// Returns what stands between the first `open` and the first `close` after it, without the two
// marks. The result is empty when either is missing, and the marks must match exactly: a body tag
// with attributes is not found.
QString Between(const QString& text, const QString& open, const QString& close) {
    const qsizetype from = text.indexOf(open);
    if (from < 0) return {};
    const qsizetype start = from + open.size();
    const qsizetype end = text.indexOf(close, start);
    return end < 0 ? QString() : text.mid(start, end - start);
}

// The contents page: a top-level entry is either a link (a chapter standing alone) or a heading
// followed by a nested list of links (a part). The help's index page is left out of the guide.
QVector<Part> ReadContents(const QString& help) {
    const QString body = Between(ReadText(QDir(help).filePath(QStringLiteral("Contents.htm"))),
                                 QStringLiteral("<body>"), QStringLiteral("</body>"));
    // Both patterns want the whole trimmed line, so the contents page must keep one entry to a
    // line. A heading is a list item left open at the line's end, since its nested list follows
    // before it is closed. The captured titles stay HTML, entities included, and can go into the
    // guide's HTML unescaped.
    static const QRegularExpression kLink(QStringLiteral(R"re(^<li><a href="([^"]+)">([^<]+)</a></li>$)re"));
    static const QRegularExpression kHeading(QStringLiteral(R"re(^<li>([^<]+)$)re"));
    QVector<Part> parts;
    // Depth 1 is the outer list and depth 2 the list under a heading. A heading line, then "<ul>"
    // and two links, gives one titled part with two chapters; a link back at depth 1 opens an
    // untitled part.
    int depth = 0;
    for (const QString& raw : body.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line == QLatin1String("<ul>")) ++depth;
        if (line == QLatin1String("</ul>")) --depth;
        if (const QRegularExpressionMatch m = kHeading.match(line); m.hasMatch() && depth == 1) {
            parts.append(Part{m.captured(1).trimmed(), {}});
            continue;
        }
        const QRegularExpressionMatch m = kLink.match(line);
        if (!m.hasMatch() || m.captured(1) == QLatin1String("Index.htm")) continue;
        if (depth == 1) parts.append(Part{});
        // A nested link before any part has no place to go, and back() on an empty vector would be
        // undefined.
        if (parts.isEmpty()) continue;
        parts.back().chapters.append(Chapter{m.captured(1), m.captured(2), {}});
    }
    return parts;
}

// Entries keep the order of the index page, on which the letter headings in GuideHtml depend. The
// link back to the contents is navigation, not a keyword, and is dropped.
QVector<IndexEntry> ReadIndex(const QString& help) {
    const QString text = ReadText(QDir(help).filePath(QStringLiteral("Index.htm")));
    static const QRegularExpression kEntry(QStringLiteral(R"re(<li><a href="([^"]+)">([^<]+)</a></li>)re"));
    QVector<IndexEntry> entries;
    for (auto it = kEntry.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1) != QLatin1String("Contents.htm")) entries.append(IndexEntry{m.captured(2), m.captured(1)});
    }
    return entries;
}

// Makes an anchor name from a file name: "The_Dix.htm" becomes "ch_The_Dix_htm". GuideHtml,
// ChapterHtml and FindPages must all build it here, or headings are not found again. File names
// that differ only in replaced characters would share an anchor.
QString Anchor(const QString& file) {
    QString name = file;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return QStringLiteral("ch_") + name;
}

// One page of help as a chapter of the guide: its heading carries an anchor by which the layout
// finds the chapter's page, and its links to other pages become cross references.
QString ChapterHtml(const Chapter& chapter, const QMap<QString, QString>& titles,
                    const QMap<QString, int>& pages) {
    QString body = chapter.body;
    // The bare "<h1>" is kept in front of the anchor because GuideHtml afterwards replaces exactly
    // that text with a heading of the right class. A page whose heading carries attributes would
    // get neither anchor nor class.
    body.replace(QStringLiteral("<h1>"), QStringLiteral("<h1><a name=\"%1\"></a>").arg(Anchor(chapter.file)));
    // A fragment after the file name is matched but not used, as page numbers are known per file
    // only. A link within the same page ("#...") does not match, since the file name needs at
    // least one character, and stays as it is. Link text may run over several lines.
    static const QRegularExpression kLink(QStringLiteral(R"re(<a href="([^"#]+)(#[^"]*)?">(.*?)</a>)re"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype at = 0;
    for (auto it = kLink.globalMatch(body); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += body.mid(at, m.capturedStart() - at);
        const QString target = m.captured(1);
        const int page = pages.value(target, 0);
        out += QStringLiteral("<span class=\"xref\">%1</span>").arg(m.captured(3));
        // Only chapters of the guide have a title here. A link to anything else, such as a web
        // address or the contents page, keeps its text but gets no page number.
        if (titles.contains(target)) {
            out += QStringLiteral("<span class=\"pageref\"> (page %1)</span>")
                       .arg(page > 0 ? QString::number(page) : QStringLiteral("00"));
        }
        at = m.capturedEnd();
    }
    out += body.mid(at);
    return out;
}

// Before the first layout no page is known, and "00" holds the place with the width of a two-digit
// number.
QString PageNumberText(const QMap<QString, int>& pages, const QString& file) {
    const int page = pages.value(file, 0);
    return page > 0 ? QString::number(page) : QStringLiteral("00");
}

QString GuideHtml(const QVector<Part>& parts, const QVector<IndexEntry>& index, const QString& picture,
                  const QMap<QString, QString>& titles, const QMap<QString, int>& pages) {
    QString html = QStringLiteral("<html><body>");
    // Title page.
    html += QStringLiteral("<p class=\"titlegap\">&nbsp;</p>");
    if (!picture.isEmpty()) html += QStringLiteral("<p align=\"center\"><img src=\"%1\" width=\"528\"></p>").arg(picture);
    html += QStringLiteral(
        "<p class=\"guidesub\" align=\"center\">User Guide</p>"
        "<p class=\"guidegames\" align=\"center\">Rovavuzi &middot; Rorizid &middot; Binokel</p>"
        "<p class=\"guidever\" align=\"center\">Version 2019 &middot; Build 191026</p>"
        "<p class=\"guidemaker\" align=\"center\">Farrowdale Games</p>");
    // Contents.
    html += QStringLiteral("<h1 class=\"newpage\">Contents</h1><table class=\"toc\" width=\"100%\" cellspacing=\"0\" cellpadding=\"2\">");
    for (const Part& part : parts) {
        if (!part.title.isEmpty())
            html += QStringLiteral("<tr><td class=\"tocpart\" colspan=\"2\">%1</td></tr>").arg(part.title);
        for (const Chapter& chapter : part.chapters) {
            // Both values go into one arg() call, so a "%2" inside a title is not taken for the
            // place of the page number.
            html += QStringLiteral("<tr><td class=\"tocentry\">%1</td><td class=\"tocpage\" align=\"right\">%2</td></tr>")
                        .arg(chapter.title, PageNumberText(pages, chapter.file));
        }
    }
    html += QStringLiteral("<tr><td class=\"tocpart\">Index</td><td class=\"tocpage\" align=\"right\">%1</td></tr></table>")
                .arg(PageNumberText(pages, QStringLiteral("Index.htm")));
    // The chapters: a part starts a new page.
    for (const Part& part : parts) {
        bool first = true;
        for (const Chapter& chapter : part.chapters) {
            // ChapterHtml has to run before the heading is replaced below, as it looks for the
            // bare "<h1>" itself.
            QString body = ChapterHtml(chapter, titles, pages);
            if (first) {
                // The part's first chapter starts a page, under the part's name when it has one.
                const QString head = part.title.isEmpty()
                                         ? QStringLiteral("<h1 class=\"newpage\">")
                                         : QStringLiteral("<p class=\"partname\">%1</p><h1 class=\"afterpart\">")
                                               .arg(part.title);
                body.replace(QStringLiteral("<h1>"), head);
                first = false;
            } else {
                body.replace(QStringLiteral("<h1>"), QStringLiteral("<h1 class=\"chapter\">"));
            }
            html += body;
        }
    }
    // Index: keyword and page, under letter headings.
    html += QStringLiteral("<h1 class=\"newpage\"><a name=\"%1\"></a>Index</h1>").arg(Anchor(QStringLiteral("Index.htm")));
    html += QStringLiteral("<table class=\"index\" width=\"70%\" cellspacing=\"0\" cellpadding=\"1\">");
    // Starts as the null character, so the first entry always gets a letter heading. A heading is
    // written whenever the letter changes, so entries not grouped by letter would repeat one.
    QChar letter;
    for (const IndexEntry& entry : index) {
        const QChar first = entry.keyword.at(0).toUpper();
        if (first != letter) {
            letter = first;
            html += QStringLiteral("<tr><td class=\"indexletter\" colspan=\"2\">%1</td></tr>").arg(letter);
        }
        html += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td></tr>")
                    .arg(entry.keyword, PageNumberText(pages, entry.file));
    }
    html += QStringLiteral("</table></body></html>");
    return html;
}

// The page on which each anchored heading starts.
QMap<QString, int> FindPages(QTextDocument& doc, const QVector<Part>& parts) {
    QMap<QString, QString> fileOfAnchor;
    for (const Part& part : parts)
        for (const Chapter& chapter : part.chapters) fileOfAnchor.insert(Anchor(chapter.file), chapter.file);
    fileOfAnchor.insert(Anchor(QStringLiteral("Index.htm")), QStringLiteral("Index.htm"));
    const qreal height = doc.pageSize().height();
    QMap<QString, int> pages;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            for (const QString& name : it.fragment().charFormat().anchorNames()) {
                if (!fileOfAnchor.contains(name)) continue;
                // The laid-out document is one tall strip in which page n covers the heights from
                // (n - 1) * height up to n * height. With a height of 3000, a heading at 7500
                // gives int(2.5) + 1 = page 3. The title page counts as page 1, just as in the
                // printed footer.
                const qreal top = doc.documentLayout()->blockBoundingRect(block).top();
                pages.insert(fileOfAnchor.value(name), int(top / height) + 1);
            }
        }
    }
    return pages;
}

// The cover picture: the start screen's background at twice its size, with the titles the start
// screen shows over it.
QImage Cover(const QString& introFile) {
    const QImage intro(introFile);
    if (intro.isNull()) return {};
    // Converted because QPainter cannot paint on an image with a colour table. The text boxes
    // below are in pixels of the doubled picture.
    QImage cover = intro.scaled(intro.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);
    QPainter g(&cover);
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setRenderHint(QPainter::TextAntialiasing, true);
    // The black copy is drawn first, moved right and down by `shift`, so that the coloured text
    // covers it and leaves only a shadow.
    auto shadowed = [&g](const QRectF& box, const QFont& font, const QColor& colour, const QString& text, qreal shift) {
        g.setFont(font);
        g.setPen(Qt::black);
        g.drawText(box.translated(shift, shift), Qt::AlignCenter | Qt::TextWordWrap, text);
        g.setPen(colour);
        g.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text);
    };
    QFont maker(QStringLiteral("Liberation Serif"));
    maker.setBold(true);
    maker.setItalic(true);
    maker.setPixelSize(64);
    shadowed(QRectF(376, 24, 406, 150), maker, QColor(0xe0, 0xe0, 0xe0), QStringLiteral("Farrowdale Games"), 3);
    QFont title(QStringLiteral("Liberation Serif"));
    title.setBold(true);
    title.setPixelSize(72);
    shadowed(QRectF(8, 236, 776, 100), title, QColor(0xff, 0xff, 0x80), QStringLiteral("Zodazoda & Ruvuduz"), 3);
    title.setPixelSize(34);
    shadowed(QRectF(8, 330, 776, 50), title, QColor(0xff, 0xff, 0x80), QStringLiteral("(including Binokel)"), 2);
    g.end();
    return cover.copy(0, 0, cover.width(), 456);  // without the band for the loading lines
}

// The class names must match those written by GuideHtml and ChapterHtml. The sheet is appended to
// help.css, so its rules win over equally specific ones there.
const char* const kGuideStyle = R"(
  body { background-color: #ffffff; }
  .xref { font-style: italic; }
  .pageref { color: #606060; font-size: 8.5pt; }
  h1.newpage { page-break-before: always; }
  h1.chapter { margin-top: 26px; }
  .partname { page-break-before: always; font-size: 10pt; font-weight: bold; color: #8a6a2a; margin-bottom: 0px; }
  h1.afterpart { margin-top: 2px; }
  .titlegap { font-size: 40pt; }
  .guidesub { font-family: "Liberation Serif"; font-size: 26pt; font-weight: bold; color: #1d5b32; margin-top: 24px; }
  .guidegames { font-size: 13pt; color: #6b3a12; margin-top: 18px; }
  .guidever { font-size: 10pt; color: #505050; margin-top: 60px; }
  .guidemaker { font-family: "Liberation Serif"; font-size: 14pt; font-style: italic; color: #303030; }
  td.tocpart { font-weight: bold; color: #1d5b32; padding-top: 8px; }
  td.tocentry { padding-left: 18px; }
  table.index td { font-size: 9pt; }
  td.indexletter { font-weight: bold; color: #1d5b32; padding-top: 6px; }
)";

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // Checked after QGuiApplication is made, since that takes Qt's own options, such as -platform,
    // out of argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_user_guide <assets folder>\n");
        return 2;
    }
    const QDir assets(QString::fromLocal8Bit(argv[1]));
    const QString help = assets.filePath(QStringLiteral("help"));
    QVector<Part> parts = ReadContents(help);
    const QVector<IndexEntry> index = ReadIndex(help);
    QMap<QString, QString> titles;
    for (Part& part : parts) {
        for (Chapter& chapter : part.chapters) {
            const QString page = ReadText(QDir(help).filePath(chapter.file));
            chapter.body = Between(page, QStringLiteral("<body>"), QStringLiteral("</body>"));
            // An unreadable page and one without a body both end here, before the PDF writer
            // exists, so no guide with a missing chapter is written.
            if (chapter.body.isEmpty()) {
                std::fprintf(stderr, "cannot read the page %s\n", qPrintable(chapter.file));
                return 1;
            }
            titles.insert(chapter.file, chapter.title);
        }
    }
    if (titles.isEmpty()) {
        std::fprintf(stderr, "no pages listed in %s/Contents.htm\n", qPrintable(help));
        return 1;
    }
    const QString css = ReadText(QDir(help).filePath(QStringLiteral("help.css"))) + QLatin1String(kGuideStyle);
    const QImage cover = Cover(assets.filePath(QStringLiteral("intro.png")));
    const QString picture = cover.isNull() ? QString() : QStringLiteral("guide://cover.png");

    const QString output = assets.filePath(QStringLiteral("rovavuzi.pdf"));
    QPdfWriter pdf(output);
    pdf.setTitle(QStringLiteral("Zodazoda & Ruvuduz User Guide"));
    pdf.setCreator(QStringLiteral("Farrowdale Games"));
    pdf.setResolution(300);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 14),
                                  QPageLayout::Millimeter));
    const QRect paper = pdf.pageLayout().paintRectPixels(pdf.resolution());
    // At 300 dots per inch the footer takes 90 pixels. The area inside the margins is about 3130
    // pixels high, which leaves about 3040 for the text of a page.
    const int footer = pdf.resolution() * 3 / 10;  // 0.3 inch under the text for the page number
    const QSizeF textPage(paper.width(), paper.height() - footer);

    QTextDocument doc;
    // The text must be measured with the PDF's resolution; measured for the screen, point sizes
    // would not fit a page size given in PDF pixels.
    doc.documentLayout()->setPaintDevice(&pdf);
    doc.setDefaultStyleSheet(css);
    doc.setDocumentMargin(0);
    doc.setPageSize(textPage);
    // The cover exists only in memory, so it is registered under the address that the title page's
    // image names.
    if (!picture.isEmpty()) doc.addResource(QTextDocument::ImageResource, QUrl(picture), cover);

    QMap<QString, int> pages;
    // For example, the first pass prints "00" and finds a chapter on page 12; the second prints 12
    // and, finding 12 again, stops, with the document holding the right numbers. The limit ends
    // the loop should a heading keep moving between two pages.
    for (int pass = 0; pass < 5; ++pass) {
        doc.setHtml(GuideHtml(parts, index, picture, titles, pages));
        const QMap<QString, int> found = FindPages(doc, parts);
        if (found == pages) break;
        pages = found;
    }

    QPainter painter(&pdf);
    const int pageCount = doc.pageCount();
    QFont small(QStringLiteral("Liberation Sans"));
    small.setPointSizeF(8);
    for (int page = 0; page < pageCount; ++page) {
        // The painter starts on a first page that is already there; a new page before it would
        // leave a blank one.
        if (page > 0) pdf.newPage();
        painter.save();
        // Moves the strip up so that this page's slice lands at the top: for page index 2 and a
        // height of 3040, heights 6080 to 9120 come to 0 to 3040. The rectangle keeps the
        // neighbouring pages' text out, and restore() puts the footer back into page coordinates.
        painter.translate(0, -page * textPage.height());
        doc.drawContents(&painter, QRectF(QPointF(0, page * textPage.height()), textPage));
        painter.restore();
        if (page == 0) continue;
        // With a footer of 90, the rule lies 72 pixels above the bottom, 18 below the text area,
        // and the band for the words runs from 67.5 to 13.5 above the bottom.
        const qreal y = paper.height() - footer * 0.55;
        painter.setPen(QPen(QColor(0x1d, 0x5b, 0x32), 2));
        painter.drawLine(QPointF(0, y - footer * 0.25), QPointF(paper.width(), y - footer * 0.25));
        painter.setFont(small);
        painter.setPen(QColor(0x50, 0x50, 0x50));
        const QRectF band(0, y - footer * 0.2, paper.width(), footer * 0.6);
        painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zodazoda & Ruvuduz User Guide"));
        painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, QString::number(page + 1));
    }
    // A painter that could not begin, say because the output file cannot be opened, is not active,
    // and end() then returns false.
    if (!painter.end()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("%s: %d pages\n", qPrintable(output), pageCount);
    return 0;
}
