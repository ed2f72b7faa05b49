/*
 * Turns stored colour values into plain ones and into Qt's colours. A value naming a desktop
 * colour goes through ResolveColor, which maps its index to a palette entry and reads the
 * application's palette; ToQColor resolves first and then splits the bytes.
 */
#include "platform/color.h"

#include "platform/basic.h"

#include <QGuiApplication>
#include <QPalette>

namespace rvz {

namespace {

// The desktop colour indices the game uses, with the palette entry that plays their part here.
bool PaletteRole(int index, QPalette::ColorGroup* group, QPalette::ColorRole* role) {
    *group = QPalette::Active;
    // The group stays Active for each index but 17. An unknown index leaves the role unset, so the
    // caller must test the result before using it.
    switch (index) {
    case 5: *role = QPalette::Base; return true;             // window background
    case 8: *role = QPalette::Text; return true;             // window text
    case 13: *role = QPalette::Highlight; return true;       // selected item
    case 14: *role = QPalette::HighlightedText; return true; // selected item's text
    case 15: *role = QPalette::Button; return true;          // button face
    case 16: *role = QPalette::Dark; return true;            // button shadow
    case 17: *group = QPalette::Disabled; *role = QPalette::Text; return true;  // grey text
    case 18: *role = QPalette::ButtonText; return true;      // button text
    case 20: *role = QPalette::Light; return true;           // button highlight
    case 21: *role = QPalette::Shadow; return true;          // dark shadow
    case 22: *role = QPalette::Midlight; return true;        // light 3-D
    case 23: *role = QPalette::ToolTipText; return true;
    case 24: *role = QPalette::ToolTipBase; return true;
    default: return false;
    }
}

}  // namespace

Color QBColor(int index) {
    static constexpr Color kPalette[16] = {RGB(0, 0, 0),       RGB(0, 0, 128),     RGB(0, 128, 0),   RGB(0, 128, 128),
                                           RGB(128, 0, 0),     RGB(128, 0, 128),   RGB(128, 128, 0), RGB(192, 192, 192),
                                           RGB(128, 128, 128), RGB(0, 0, 255),     RGB(0, 255, 0),   RGB(0, 255, 255),
                                           RGB(255, 0, 0),     RGB(255, 0, 255),   RGB(255, 255, 0), RGB(255, 255, 255)};
    if (index < 0 || index > 15) Raise(err::InvalidCall);
    return kPalette[index];
}

Color ResolveColor(Color c) {
    // Masking drops the top byte: 0x12FFFFFF gives 0xFFFFFF.
    if (!IsSystemColor(c)) return c & 0xFFFFFF;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    if (!PaletteRole(static_cast<int>(c & 0xFF), &group, &role)) return kBlack;
    // Read afresh at each call, so a changed desktop palette takes effect without any cache to
    // renew.
    const QPalette palette = QGuiApplication::palette();
    return FromQColor(palette.color(group, role));
}

QColor ToQColor(Color c) {
    // Without resolving first, the index byte would pass for red: 0x8000000F would read as red 15.
    const Color plain = ResolveColor(c);
    return QColor(RedOf(plain), GreenOf(plain), BlueOf(plain));
}

Color FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

}  // namespace rvz
