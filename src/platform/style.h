// The program's style: the desktop's own style, unchanged in every look, that draws the arrow of a
// toolbar's or menu bar's overflow button from the toolkit's own pictures without its image-format
// plugins. The toolkit asks for that arrow whenever it makes a toolbar or a menu bar (the button
// is shown only when the bar is too short for its entries), and reading the arrow the ordinary way
// loads every image-format plugin installed: that waits now until a picture needs one.
#pragma once

#include <QProxyStyle>

namespace rvz {

class ProgramStyle final : public QProxyStyle {
public:
    // Takes the style over (see QProxyStyle).
    explicit ProgramStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    mutable QIcon arrows_[3];  // across left to right, across right to left, down
};

// Makes the application's style the program's (once; later calls do nothing). Widgets made
// before keep the style they have.
void InstallProgramStyle();

}  // namespace rvz
