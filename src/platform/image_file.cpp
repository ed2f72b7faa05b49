#include "platform/image_file.h"

#include <QFile>
#include <QImageReader>

namespace rvz::imagefile {

QByteArray BuiltInFormat(QIODevice& device) {
    static const QByteArray kPng("\x89PNG\r\n\x1a\n", 8);
    const QByteArray head = device.peek(8);
    if (head == kPng) return QByteArrayLiteral("png");
    if (head.startsWith("BM")) return QByteArrayLiteral("bmp");
    return {};
}

QImage Read(const QString& file, bool fromContent) {
    {
        QFile device(file);
        if (device.open(QIODevice::ReadOnly)) {
            if (const QByteArray format = BuiltInFormat(device); !format.isEmpty()) {
                QImageReader reader(&device, format);
                // Told the format, without detection the reader asks no plugin.
                reader.setAutoDetectImageFormat(false);
                QImage image = reader.read();
                if (!image.isNull()) return image;
            }
        }
    }
    // Any other file, or one the built-in reader did not take: the toolkit's detection decides.
    QImageReader reader(file);
    reader.setDecideFormatFromContent(fromContent);
    return reader.read();
}

}  // namespace rvz::imagefile
