// Reading picture files without the toolkit's image-format plugins where it can do without them.
// The toolkit decodes PNG and BMP by itself, but its format detection first loads every
// image-format plugin installed (GIF, JPEG, TIFF, WebP, SVG, ... with their libraries) to ask each
// whether it reads the file, which is a good part of the program's start. The program's own
// pictures are PNG: they are decoded by the built-in reader straight away, and the plugins wait for
// the first picture that needs one (a photograph the player chose).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QIODevice;

namespace rvz::imagefile {

// The toolkit's built-in format of the picture a device holds, by its first bytes: "png", "bmp",
// or empty for any other. The device's position stays where it was.
QByteArray BuiltInFormat(QIODevice& device);

// The picture in a file as QImage(file) reads it or, with fromContent, as a reader that decides
// the format from the file's bytes alone: the same image, decoded by the built-in reader when the
// file is a PNG or a BMP. Null when the file cannot be read as a picture.
QImage Read(const QString& file, bool fromContent = false);

}  // namespace rvz::imagefile
