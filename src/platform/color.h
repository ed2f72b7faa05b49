// Colours as the game stores and computes them: a 32-bit value with red in the low byte, green in
// the second and blue in the third (0x00BBGGRR), so that the game's colour arithmetic, its stored
// colour preferences and its tint masks work on the same numbers. A value with the top bit set
// names a colour of the desktop by its index in the low byte (0x8000000F the face of buttons).
#pragma once

#include <QColor>
#include <QRgb>

#include <cstdint>

namespace rvz {

using Color = std::uint32_t;

constexpr Color RGB(int red, int green, int blue) {
    return static_cast<Color>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;

// Desktop colours by index (the low byte of a value with the top bit set).
inline constexpr Color kSystemColorFlag = 0x80000000u;
inline constexpr Color kButtonFace = 0x8000000Fu;
inline constexpr Color kButtonText = 0x80000012u;
inline constexpr Color kWindowBackground = 0x80000005u;
inline constexpr Color kWindowText = 0x80000008u;

constexpr bool IsSystemColor(Color c) { return (c & kSystemColorFlag) != 0; }

// Colour `index` (0..15) of the classic 16-colour palette: 0 black, 1 dark blue, 2 green, 3 cyan,
// 4 dark red, 5 purple, 6 olive, 7 light grey, 8 grey, 9 blue, 10 lime, 11 aqua, 12 red, 13 fuchsia,
// 14 yellow, 15 white; error 5 outside 0..15.
Color QBColor(int index);

// The plain colour a value stands for: a desktop colour is looked up in the application's palette
// (an unknown index gives black); the top byte of a plain colour is ignored.
Color ResolveColor(Color c);

// Between our colours and Qt's. The pixel form is the 0xAARRGGBB word of 32-bit images.
QColor ToQColor(Color c);
Color FromQColor(const QColor& c);
constexpr QRgb ToRgb(Color c) { return 0xFF000000u | (static_cast<QRgb>(RedOf(c)) << 16) |
                                       (static_cast<QRgb>(GreenOf(c)) << 8) | static_cast<QRgb>(BlueOf(c)); }
constexpr Color FromRgb(QRgb p) { return RGB(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                                             static_cast<int>(p & 0xFF)); }

}  // namespace rvz
