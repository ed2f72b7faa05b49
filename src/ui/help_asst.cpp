#include "ui/help_asst.h"

#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "platform/folders.h"
#include "ui/help_documents.h"
#include "ui/help_state.h"
#include "ui/help_window.h"

#include <QApplication>

namespace rvz {

namespace {

// The topic as a request: a number (-1 the index) or a text.
struct HelpTopic {
    bool numeric = false;
    std::int32_t number = 0;
    QString text;
};

bool OurHelpPresent() {
    return FileExists(folders::Join(HelpFolder(), QString::fromLatin1(kIntroductionPage)));
}

// The help window, shown beside the game and owned by the main window, so that it stays above it
// and goes with it; opened from a modal window, owned by that window, so that it takes clicks at
// once. It first shows over the main window; afterwards it stays where the user put it.
HelpWindow& ShownHelpWindow() {
    HelpWindow& window = FormInstance<HelpWindow>();
    Form* main = Neighbours().mainWindow->MainForm();
    QWidget* modal = QApplication::activeModalWidget();
    window.BelongTo(modal && modal != &window ? modal : main, main);
    if (!window.isVisible()) window.CentreOver(main);
    window.BringToFront();
    return window;
}

// Without our help: the offer to get it. Nothing is fetched or started; the help comes with the
// game, so "Get It Now" leads to our web page, where the game can be had again.
void OfferHelp() {
    const QString text = QStringLiteral("Your system is not configured to use ") + GameTitleInText +
                         QStringLiteral("'s HTML-based help system.") + CrLf + CrLf + QStringLiteral("Either:") + CrLf +
                         QStringLiteral("        1. Update Microsoft Internet Explorer to version 4.1 or later") + CrLf +
                         QStringLiteral("or") + CrLf + QStringLiteral("        2. Download ") +
                         QStringLiteral("rovavuzi.hlp") + QStringLiteral(" from the Farrowdale Games website.");
    if (ShowMessage(text, 1, QStringLiteral("Get It Now"), QStringLiteral("Cancel"), {}, {}, 1,
                    GameTitle + QStringLiteral(" - No Help Facility")) == 1)
        ClickmenuHomePage();
}

void ShowHelpTopic(const HelpTopic& topic) {
    const bool html = HelpAsst().HtmlHelpAvailable;
    // Help that was missing at start-up is looked for again at every request.
    if (!html && !OurHelpPresent()) {
        OfferHelp();
        return;
    }
    if (topic.numeric) {
        HelpWindow& window = ShownHelpWindow();
        if (topic.number == -1) {
            if (html) window.ShowPage(QString::fromLatin1(kIntroductionPage));
            window.ShowIndex();
        } else {
            window.ShowContext(topic.number);
        }
    } else if (html) {
        QString page = topic.text;
        const qsizetype blank = page.indexOf(QLatin1Char(' '));
        if (blank >= 0) page = page.left(blank) + QLatin1Char('_') + page.mid(blank + 1);
        HelpWindow& window = ShownHelpWindow();
        window.ShowContents();
        window.ShowPage(page + QStringLiteral(".htm"));
    } else {
        ShownHelpWindow().ShowKeyword(topic.text);
    }
    if (!html) Core().ApiResult = 1;
}

}  // namespace

void CheckCanDoHTMLHelp() {
    try {
        HelpAsst().HtmlHelpAvailable = OurHelpPresent();
    } catch (...) {
        ReportCurrentError(Where("Helpasst:CheckCanDoHTMLHelp"));
    }
}

void ShowHelp(int topic) {
    try {
        ShowHelpTopic({.numeric = true, .number = topic, .text = {}});
    } catch (...) {
        ReportCurrentError(Where("Helpasst:ShowHelp", topic));
    }
}

void ShowHelp(const QString& topic) {
    try {
        double value = 0;
        if (ParseNumber(topic, &value))
            ShowHelpTopic({.numeric = true, .number = CLng(value), .text = {}});
        else
            ShowHelpTopic({.numeric = false, .number = 0, .text = topic});
    } catch (...) {
        ReportCurrentError(Where("Helpasst:ShowHelp", topic));
    }
}

HelpWindow* OpenHelpWindow() { return FormLoaded<HelpWindow>() ? &FormInstance<HelpWindow>() : nullptr; }

}  // namespace rvz
