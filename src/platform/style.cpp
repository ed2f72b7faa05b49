/*
 * Answers requests for the toolbar overflow arrow with icons built from the toolkit's embedded
 * pictures, and hands each other icon request to the wrapped style. An arrow is assembled on its
 * first request and kept in the style object for later ones. Installing wraps whatever style the
 * application has at that moment.
 */
#include "platform/style.h"

#include "platform/image_file.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QStyleOption>

namespace rvz {

namespace {

// The toolkit's pictures of the overflow arrow, every size it has, as its common style adds them.
constexpr const char* kArrowFiles[3][3] = {
    {":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-8.png",
     ":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-16.png",
     ":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-32.png"},
    {":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-rtl-8.png",
     ":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-rtl-16.png",
     ":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-rtl-32.png"},
    {":/qt-project.org/styles/commonstyle/images/toolbar-ext-v-5.png",
     ":/qt-project.org/styles/commonstyle/images/toolbar-ext-v-10.png",
     ":/qt-project.org/styles/commonstyle/images/toolbar-ext-v-20.png"},
};

}  // namespace

ProgramStyle::ProgramStyle(QStyle* base) : QProxyStyle(base) {}

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
    if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(which, option, widget);
    const bool rightToLeft = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    // Vertical wins over text direction. The number selects both the row of kArrowFiles and the
    // slot of arrows_, so the two must keep the same order.
    const int kind = which == SP_ToolBarVerticalExtensionButton ? 2 : rightToLeft ? 1 : 0;
    QIcon& arrow = arrows_[kind];
    if (arrow.isNull()) {
        // Built apart from the stored icon: if one size fails to load, the slot stays null and the
        // next request tries again.
        QIcon made;
        for (const char* file : kArrowFiles[kind]) {
            const QImage image = imagefile::Read(QLatin1String(file));
            // A picture the toolkit lacks here: the style's own way.
            if (image.isNull()) return QProxyStyle::standardIcon(which, option, widget);
            made.addPixmap(QPixmap::fromImage(image));
        }
        arrow = made;
    }
    return arrow;
}

void InstallProgramStyle() {
    // The cast also fails when no application object exists yet, or when it is one without
    // widgets.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (dynamic_cast<ProgramStyle*>(QApplication::style())) return;
    // The proxy takes ownership of the current style before setStyle replaces it.
    QApplication::setStyle(new ProgramStyle(QApplication::style()));
}

}  // namespace rvz
