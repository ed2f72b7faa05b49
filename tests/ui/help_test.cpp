/*
 * Exercises the help requests, the help window and the document commands from the Help menu,
 * through to the reading of the help lists. A request goes through ShowHelp or a menu handler; the
 * outcome is read from the open help window, from the recorded message boxes, or from the
 * fixture's list of what the desktop was asked to open. Answers to boxes and modal windows have to
 * be queued before the request that shows them. Tests that need help or documents to be absent
 * switch to an empty program folder first.
 */
#include "core/error_report.h"
#include "ui/help_asst.h"
#include "ui/help_documents.h"
#include "help_fixture.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

class HelpTest : public HelpAsstTest {
protected:
    // The base fixture resets the help state, so the check for the help files has to come after
    // it; otherwise its result would be wiped.
    void SetUp() override {
        HelpAsstTest::SetUp();
        CheckCanDoHTMLHelp();
    }
    // Looks the window up anew on each call, so call it only after a request that opens one. The
    // checks are EXPECTs because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    static HelpWindow& Shown() {
        HelpWindow* window = OpenHelpWindow();
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window && window->isVisible());
        return *window;
    }
    // The player's copy in the work folder, as distinct from the guide shipped in the program
    // folder; nothing is there until a test writes it.
    static QString UserGuide() { return folders::Join(Core().WorkFolder, QStringLiteral("rovavuzi.pdf")); }
};

TEST_F(HelpTest, OurHelpIsFoundInTheProgramFolder) {
    EXPECT_TRUE(HelpAsst().HtmlHelpAvailable);
    // The new folder holds no help files. The flag follows the folder once CheckCanDoHTMLHelp runs
    // again, which is why it is called a second time.
    UseOwnProgramFolder();
    CheckCanDoHTMLHelp();
    EXPECT_FALSE(HelpAsst().HtmlHelpAvailable);
}

TEST_F(HelpTest, APageNameShowsTheContentsThenThePageWithItsFirstBlankTurned) {
    ShowHelp(QStringLiteral("Card Back Options"));
    HelpWindow& window = Shown();
    // List 0 is the contents and list 1 the index.
    EXPECT_EQ(window.ShownList(), 0);
    // Just the first blank becomes an underscore: "Card Back Options" turns into "Card_Back
    // Options.htm", with the second blank kept.
    EXPECT_EQ(window.CurrentPage(), QStringLiteral("Card_Back Options.htm"));
    EXPECT_TRUE(window.PageText().contains(QStringLiteral("Card Back"))) << window.PageText().toStdString();
    EXPECT_FALSE(window.isModal());
}

// Every title of the contents shows whole: its column holds the widest, and the list opens wide
// enough for the column beside its scroll bar.
TEST_F(HelpTest, TheContentsShowEveryTitleWhole) {
    ShowHelp(QStringLiteral("Card Back Options"));
    HelpWindow& window = Shown();
    QTreeWidget& tree = *window.ContentsList();
    // Lets the pending layout finish, so that the column and viewport widths measured below are
    // the final ones.
    QApplication::processEvents();
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        int depth = 0;
        for (const QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) ++depth;
        // Even a top-level title sits one indentation step in, hence depth + 1: a title two levels
        // down needs its text width plus three steps.
        const int needed = tree.fontMetrics().horizontalAdvance((*it)->text(0)) + (depth + 1) * tree.indentation();
        EXPECT_GE(tree.columnWidth(0), needed) << (*it)->text(0).toStdString();
    }
    EXPECT_GE(tree.viewport()->width(), tree.columnWidth(0)) << "the list opens wide enough for the column";
}

TEST_F(HelpTest, MinusOneAsNumberOrTextShowsTheIntroductionThenTheIndex) {
    for (const auto& ask : {std::function<void()>([] { ShowHelp(-1); }), std::function<void()>([] { ShowHelp(QStringLiteral("-1")); })}) {
        // In the second round the window is still open on the index from the first. Going back to
        // the contents makes sure that the list 1 seen below comes from this request.
        if (HelpWindow* open = OpenHelpWindow()) open->ShowContents();
        ask();
        HelpWindow& window = Shown();
        EXPECT_EQ(window.CurrentPage(), QStringLiteral("Introduction.htm"));
        EXPECT_EQ(window.ShownList(), 1);
        EXPECT_GT(window.IndexEntries().size(), 100);
    }
}

TEST_F(HelpTest, AContextNumberShowsItsPageAndAnUnknownOneTheIntroduction) {
    // A null page means the expected name is taken from the library's own map, and the isEmpty
    // check makes sure the map has that number. 9999 stands for an unknown number and falls back
    // to the introduction.
    const struct {
        int topic;
        const char* page;
    } cases[] = {{3333, nullptr}, {1021, "The_Scoreboard.htm"}, {2004, "Card_Back Options.htm"}, {9999, "Introduction.htm"}};
    for (const auto& c : cases) {
        ShowHelp(c.topic);
        const QString expected = c.page ? QLatin1String(c.page) : Shown().Library().contexts.value(c.topic);
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(Shown().CurrentPage(), expected) << c.topic;
        EXPECT_FALSE(Shown().PageText().contains(QStringLiteral("Page not found"))) << c.topic;
    }
    // A number as text reads as the number.
    ShowHelp(QStringLiteral("1021"));
    EXPECT_EQ(Shown().CurrentPage(), QStringLiteral("The_Scoreboard.htm"));
}

// Help asked for from a modal window (the scoreboard's Help, say) takes the user's clicks while
// that window is up, shows over the main window, and stays usable once the modal window closed.
TEST_F(HelpTest, HelpOpenedFromAModalWindowTakesClicksAtOnceOverTheMainWindow) {
    Form main;
    main.Move(20 * TwipsPerPixelX(), 10 * TwipsPerPixelY(), 760 * TwipsPerPixelX(), 580 * TwipsPerPixelY());
    main.Show();
    TheMainWindowDouble().mainForm = &main;
    // A click of the mouse as the window system delivers it: a window a modal one blocks drops it.
    const auto clickEntry = [](HelpWindow& help, int k) {
        QTreeWidget& tree = *help.ContentsList();
        std::vector<QTreeWidgetItem*> pages;
        // Headings carry no page in their user data and are left out, so k counts pages, not rows.
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            if (!(*it)->data(0, Qt::UserRole).toString().isEmpty()) pages.push_back(*it);
        // Too few pages gives an empty string, which the check that wanted is not empty catches.
        if (pages.size() <= static_cast<std::size_t>(k)) return QString();
        QTreeWidgetItem* item = pages[static_cast<std::size_t>(k)];
        tree.scrollToItem(item);
        const QPoint at = tree.viewport()->mapTo(&help, tree.visualItemRect(item).center());
        // The point travels from the list's viewport to the help window, then to the screen, then
        // to the native window, because the click is sent to that window and not to the list
        // widget.
        QTest::mouseClick(help.windowHandle(), Qt::LeftButton, Qt::NoModifier, help.windowHandle()->mapFromGlobal(help.mapToGlobal(at)));
        return item->data(0, Qt::UserRole).toString();
    };
    QString wanted, shown;
    QPoint centre;
    Form modal;
    // Queued before modal.Show(true), which returns once this handler has unloaded the form. The
    // results go into outer variables, so they can be checked after the modal window is gone.
    AnswerNextModal([&](Form& form) {
        ShowHelp(1021);
        HelpWindow& help = Shown();
        // A native window has to exist and be exposed before a click can be sent to it, and
        // showing it may take a moment.
        ASSERT_TRUE(WaitFor([&] { return help.windowHandle() && help.windowHandle()->isExposed(); }, 5000));
        wanted = clickEntry(help, 1);
        shown = help.CurrentPage();
        centre = help.frameGeometry().center();
        form.Unload();
    });
    modal.Show(true);
    EXPECT_FALSE(wanted.isEmpty());
    // ShowHelp(1021) already shows the scoreboard page. If the clicked entry were that same page,
    // a click that got lost would still look like a success.
    EXPECT_NE(wanted, QStringLiteral("The_Scoreboard.htm"));
    EXPECT_EQ(shown, wanted) << "the click reached the contents";
    // The length is the sum of both offsets in pixels: 5 across and 3 down passes, 5 and 4 does
    // not.
    EXPECT_LE((centre - main.frameGeometry().center()).manhattanLength(), 8) << "over the main window";

    HelpWindow& help = Shown();
    const QString again = clickEntry(help, 0);
    EXPECT_EQ(help.CurrentPage(), again) << "after the modal window closed";
    // main is a local of this test, so the double must drop its pointer before main is destroyed.
    TheMainWindowDouble().mainForm = nullptr;
}

TEST_F(HelpTest, AMissingPageIsSaidInTheWindowNotReported) {
    ShowHelp(QStringLiteral("No Such Page"));
    // The missing page still becomes the current one, under the name built from the request, and
    // the window's text says that it was not found.
    EXPECT_EQ(Shown().CurrentPage(), QStringLiteral("No_Such Page.htm"));
    EXPECT_TRUE(Shown().PageText().contains(QStringLiteral("Page not found")));
    EXPECT_TRUE(ReportedErrors().empty());
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(HelpTest, LinksLeadOnlyToPagesOfTheHelpFolder) {
    ShowHelp(QStringLiteral("Introduction"));
    HelpWindow& window = Shown();
    QListWidget& index = *window.IndexList();
    ASSERT_GT(index.count(), 0);
    // The signal is emitted directly, without a mouse. Row 0 has to match the first entry of the
    // library's index, and the page opens in the help window, not through the desktop.
    Q_EMIT index.itemClicked(index.item(0));
    EXPECT_EQ(window.CurrentPage(), window.Library().index.front().page);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(HelpTest, WithoutOurHelpEveryRequestOffersItAndShowsNone) {
    UseOwnProgramFolder();
    CheckCanDoHTMLHelp();
    // Used up in order: 2 cancels the request by page name, 1 chooses Get It Now for the request
    // by number.
    QueuedMessageAnswers() = {2, 1};
    ShowHelp(QStringLiteral("Introduction"));
    EXPECT_TRUE(opened.isEmpty()) << "Cancel ends it";
    ShowHelp(3333);
    ASSERT_EQ(ShownMessages().size(), 2u);
    for (const ShownMessage& box : ShownMessages()) {
        EXPECT_EQ(box.title, QStringLiteral("Zodazoda & Ruvuduz - No Help Facility"));
        // A box records four button slots, and the unused ones stay empty.
        EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("Get It Now"), QStringLiteral("Cancel"), {}, {}}));
        EXPECT_TRUE(box.message.startsWith(QStringLiteral("Your system is not configured to use Zodazoda && Ruvuduz's HTML-based help system.\r\n\r\nEither:")));
    }
    EXPECT_EQ(opened, QStringList{QString::fromLatin1(kHomePage)}) << "Get It Now leads to our web page, nothing is fetched";
    EXPECT_EQ(OpenHelpWindow(), nullptr);
}

TEST_F(HelpTest, HelpFoundAfterStartUpAnswersByKeywordAndIndex) {
    // The flag is cleared while the help files are still in place, so the request has to find them
    // itself; the test ends by checking that no offer was shown.
    HelpAsst().HtmlHelpAvailable = false;
    ShowHelp(QStringLiteral("Introduction"));
    EXPECT_EQ(Shown().CurrentPage(), QStringLiteral("Introduction.htm"));
    // Here the text is looked up as a keyword. One without an entry opens the index with the text
    // filled in, instead of a page that is not found.
    ShowHelp(QStringLiteral("No Such Keyword"));
    EXPECT_EQ(Shown().ShownList(), 1);
    EXPECT_EQ(Shown().IndexKeyword(), QStringLiteral("No Such Keyword"));
    // Back to the contents first, so that the index seen next is opened by the -1 request, which
    // also has to clear the old keyword.
    Shown().ShowContents();
    ShowHelp(-1);
    EXPECT_EQ(Shown().ShownList(), 1);
    EXPECT_EQ(Shown().IndexKeyword(), QString());
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(HelpTest, BlockedContentsAndIndexRingWhileTheDocumentsStillOpen) {
    WriteAt(UserGuide(), "%PDF");
    Core().MenuCommandsBlocked = true;
    // Bells are compared with this starting count, so earlier rings do not matter.
    const int bells = Core().BellsRung;
    clickmenuHelpContents();
    ClickmenuHelpTopics();
    EXPECT_EQ(Core().BellsRung, bells + 2);
    EXPECT_EQ(OpenHelpWindow(), nullptr);

    // Closes the e-mail window as soon as it shows. The handler leaves the queue when used, so an
    // empty queue at the end proves the window came up.
    QueuedWindowAnswers().push_back([](Form& form) { form.Unload(); });
    ClickMenuUserGuide();
    ClickmenuReadMe();
    ClickmenuReadMegs();
    ClickmenuHomePage();
    clickmenuemailFarrowdale();
    // In the order of the clicks: ClickmenuReadMe opens readpin.txt and ClickmenuReadMegs opens
    // readme.txt. The e-mail command adds nothing to the list.
    EXPECT_EQ(opened, (QStringList{UserGuide(), folders::Join(folders::ProgramFolder(), QStringLiteral("readpin.txt")),
                                   folders::Join(folders::ProgramFolder(), QStringLiteral("readme.txt")), QString::fromLatin1(kHomePage)}));
    EXPECT_EQ(Core().EmailContext, 3);
    EXPECT_TRUE(QueuedWindowAnswers().empty()) << "the e-mail window showed";
}

TEST_F(HelpTest, ATextFileThatIsNotThereIsSaidSo) {
    UseOwnProgramFolder();
    ClickmenuReadMegs();
    ClickmenuReadMe();
    ASSERT_EQ(ShownMessages().size(), 2u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Unable to find README.TXT"));
    EXPECT_EQ(ShownMessages()[1].message, QStringLiteral("Unable to find READPIN.TXT"));
    for (const ShownMessage& box : ShownMessages()) {
        EXPECT_EQ(box.title, QStringLiteral("Zodazoda & Ruvuduz"));
        EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("OK"), {}, {}, {}}));
    }
    EXPECT_TRUE(opened.isEmpty());
}

// The guide the game ships among its own files opens with the desktop's viewer; a copy put in
// the work folder goes first.
TEST_F(HelpTest, TheGuideIsFoundWithTheProgramsOwnFilesOrInTheWorkFolder) {
    const QString shipped = folders::Join(folders::ProgramFolder(), QStringLiteral("rovavuzi.pdf"));
    // Without the shipped guide the first click would offer a download instead, so the test stops
    // here if it is absent.
    ASSERT_TRUE(QFile::exists(shipped));
    ClickMenuUserGuide();
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_EQ(opened, QStringList{shipped});

    // Both copies exist from here on, and the second click has to pick this one.
    WriteAt(UserGuide(), "%PDF");
    ClickMenuUserGuide();
    EXPECT_EQ(opened, (QStringList{shipped, UserGuide()}));
}

TEST_F(HelpTest, AMissingGuideIsOffered) {
    UseOwnProgramFolder();
    QueuedMessageAnswers() = {2};
    ClickMenuUserGuide();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Zodazoda & Ruvuduz - User Guide Is Not Installed"));
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("The Zodazoda && Ruvuduz User Guide is not installed.\r\n\r\n"
                                                         "It can be downloaded from the Farrowdale Games website."));
    EXPECT_TRUE(opened.isEmpty()) << "Cancel";
}

TEST_F(HelpTest, WithoutAShippedGuideGetItNowLeadsToOurWebPage) {
    UseOwnProgramFolder();
    QueuedMessageAnswers() = {1};
    ClickMenuUserGuide();
    EXPECT_EQ(opened, QStringList{QString::fromLatin1(kHomePage)});
    // Get It Now only opens the web page; no guide is written to the work folder.
    EXPECT_FALSE(QFile::exists(UserGuide()));
}

// No viewer known for PDF files, or one known that does not take the guide: the player is told
// that a PDF viewer is wanted, with no other system's program or download address.
TEST_F(HelpTest, AGuideWithoutAViewerSaysSoInThisSystemsTerms) {
    // The guide is present, so what fails below is the viewer and not the search for the file.
    WriteAt(UserGuide(), "%PDF");
    for (const bool known : {false, true}) {
        SCOPED_TRACE(known ? "a viewer known that does not open it" : "no viewer known");
        ShownMessages().clear();
        knownPrograms = known;
        opens = false;
        ClickMenuUserGuide();
        ASSERT_EQ(ShownMessages().size(), 1u);
        EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Zodazoda & Ruvuduz - No PDF Viewer"));
        EXPECT_EQ(ShownMessages()[0].message,
                  QStringLiteral("No program for viewing PDF files was found on this computer.\n\nTo view or print the user guide, "
                                 "install a PDF viewer (and xdg-utils, which opens documents with it) from your system's packages."));
    }
    // Two rounds leave one entry: the recorder notes a target even when it then refuses it, so the
    // round without a known viewer never got as far as asking.
    EXPECT_EQ(opened, QStringList{UserGuide()}) << "only the known viewer was asked";
}

// The desktop's own lookup on a system without its opener (xdg-utils not installed): every
// document says that it cannot be shown, and nothing is started.
TEST_F(HelpTest, WithoutTheDesktopsOpenerTheDocumentsSaySoClearly) {
    // Removes the fixture's recorder, so the real desktop lookup runs.
    SetDesktopLauncher({});
    const QByteArray path = qgetenv("PATH");
    QDir().mkpath(Root().File(QStringLiteral("bin")));
    // The path now names just an empty folder, so no opener can be found whatever the machine has
    // installed.
    qputenv("PATH", Root().File(QStringLiteral("bin")).toLocal8Bit());
    ClickMenuUserGuide();
    ClickmenuReadMe();
    ClickmenuReadMegs();
    // Restored before the ASSERT below, which leaves the test at once on failure and would
    // otherwise pass the changed path on to later tests.
    qputenv("PATH", path);
    ASSERT_EQ(ShownMessages().size(), 3u);
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Zodazoda & Ruvuduz - No PDF Viewer"));
    EXPECT_TRUE(ShownMessages()[0].message.startsWith(QStringLiteral("No program for viewing PDF files was found")));
    for (const int text : {1, 2}) {
        EXPECT_EQ(ShownMessages()[text].title, QStringLiteral("Zodazoda & Ruvuduz - Cannot Display TXT File"));
        EXPECT_EQ(ShownMessages()[text].message, QStringLiteral("Cannot locate associated reader for txt files."));
    }
}

TEST_F(HelpTest, AHomePageNothingOpensIsTold) {
    opens = false;
    ClickmenuHomePage();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("Unable to access Internet"));
    EXPECT_EQ(ShownMessages()[0].title, QStringLiteral("Zodazoda & Ruvuduz"));
}

// The desktop's own opener (xdg-open, played by a script first on the path) answers by its exit
// status: 3 where no web browser takes the page, and the player is told; 0 where one took it.
TEST_F(HelpTest, TheDesktopsOpenerRefusingTheHomePageIsTold) {
    SetDesktopLauncher({});
    const QByteArray path = qgetenv("PATH");
    const QString bin = Root().File(QStringLiteral("bin"));
    QDir().mkpath(bin);
    // Put first, so that the script is found before any xdg-open the machine has; the rest of the
    // path stays usable.
    qputenv("PATH", (bin + QLatin1Char(':')).toLocal8Bit() + path);
    for (const int status : {3, 0}) {
        SCOPED_TRACE(status);
        ShownMessages().clear();
        WriteAt(bin + QStringLiteral("/xdg-open"), "#!/bin/sh\nexit " + QByteArray::number(status) + "\n");
        // A newly written file is not executable, and without this permission the script could not
        // be run as the opener.
        QFile::setPermissions(bin + QStringLiteral("/xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ClickmenuHomePage();
        QStringList told;
        for (const auto& shown : ShownMessages()) told << shown.message;
        EXPECT_EQ(told, status != 0 ? QStringList{QStringLiteral("Unable to access Internet")} : QStringList{});
    }
    qputenv("PATH", path);
}

TEST(HelpLibrary, ListsKeepHeadingsAndDepthAndTheMapNamesPages) {
    const std::vector<HelpEntry> entries = ReadHelpList(QStringLiteral(
        "<ul><li><a href=\"A.htm\">Alpha &amp; Co</a></li><li>Section<ul><li><a href=\"B_One Two.htm\">Beta</a></li>"
        "<li><a href=\"http://elsewhere.example/x.htm\">Away</a></li></ul></li></ul>"));
    // Alpha, Section, Beta and Away: a heading without a link and a link leading elsewhere still
    // get an entry, but with an empty page.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].title, QStringLiteral("Alpha & Co"));
    EXPECT_EQ(entries[0].page, QStringLiteral("A.htm"));
    EXPECT_EQ(entries[1].title, QStringLiteral("Section"));
    EXPECT_EQ(entries[1].page, QString());
    // Beta lies in the list nested under Section, one level below the outer list.
    EXPECT_EQ(entries[2].depth, 1);
    EXPECT_EQ(entries[2].page, QStringLiteral("B_One Two.htm"));
    EXPECT_EQ(entries[3].page, QString()) << "an address is no page of ours";

    const HelpLibrary library = ReadHelpLibrary(HelpFolder());
    EXPECT_EQ(PageOfContext(library, 6600), library.contexts.value(6600));
    // An unknown number falls back to the introduction, whereas an unknown keyword below gives an
    // empty name, so a caller can tell that nothing matched.
    EXPECT_EQ(PageOfContext(library, -5), QStringLiteral("Introduction.htm"));
    // Found although the request is in lower case, so keywords match regardless of case here.
    EXPECT_EQ(PageOfKeyword(library, QStringLiteral("introduction")), QStringLiteral("Introduction.htm"));
    EXPECT_EQ(PageOfKeyword(library, QStringLiteral("zzz")), QString());
}

}  // namespace
}  // namespace rvz::testing
