#include "platform/image_file.h"
#include "platform/style.h"

#include "support/temp_root.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QStyleFactory>
#include <QStyleOption>

#include <gtest/gtest.h>

namespace rvz {
namespace {

// A picture with every kind of pixel the readers tell apart: colours, a gradient and, where the
// format keeps it, transparency.
QImage Sample() {
    QImage image(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgba(x * 7, y * 11, (x * y) % 256, x < 5 ? 0 : 255));
    return image;
}

QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

class ImageFileTest : public rvz::testing::TempRootTest {};

// Whatever the file, the picture is the one the toolkit's own reading gives, pixel for pixel and in
// the same pixel format: by the file's name (as QImage(file)) and by its bytes alone.
TEST_F(ImageFileTest, ReadsEveryFileAsTheToolkitDoes) {
    const QImage sample = Sample();
    const QByteArray png = Encoded(sample, "PNG");
    const QByteArray bmp = Encoded(sample.convertToFormat(QImage::Format_RGB32), "BMP");
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"picture.png", png},
        {"picture.bmp", bmp},
        {"picture.jpg", Encoded(sample.convertToFormat(QImage::Format_RGB32), "JPEG")},
        {"png named bmp.bmp", png},
        {"bmp named png.png", bmp},
        {"no suffix", png},
        {"broken.png", png.left(png.size() / 2)},
        {"only the mark.png", png.left(8)},
        {"not a picture.png", QByteArray("BM but no bitmap at all")},
        {"empty.png", QByteArray()},
    };
    for (const auto& file : files) {
        Root().Write(QLatin1String(file.name), file.bytes);
        const QString path = Root().File(QLatin1String(file.name));
        const QImage byName(path);
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        const QImage byContent = reader.read();
        EXPECT_EQ(imagefile::Read(path), byName) << file.name;
        EXPECT_EQ(imagefile::Read(path).format(), byName.format()) << file.name;
        EXPECT_EQ(imagefile::Read(path, true), byContent) << file.name;
        EXPECT_EQ(imagefile::Read(path, true).format(), byContent.format()) << file.name;
    }
    EXPECT_FALSE(imagefile::Read(Root().File(QStringLiteral("picture.png"))).isNull());
    EXPECT_TRUE(imagefile::Read(Root().File(QStringLiteral("missing.png"))).isNull());
    EXPECT_TRUE(imagefile::Read(Root().File(QStringLiteral("missing.png")), true).isNull());
}

// The program's start, in a process of its own: its menu bar and toolbars made under the
// program's style and its PNG and BMP pictures read load no image-format plugin; a JPEG does.
TEST_F(ImageFileTest, TheProgramsOwnPicturesNeedNoPlugin) {
    const QImage sample = Sample();
    Root().Write(QStringLiteral("a.png"), Encoded(sample, "PNG"));
    Root().Write(QStringLiteral("b.bmp"), Encoded(sample.convertToFormat(QImage::Format_RGB32), "BMP"));
    Root().Write(QStringLiteral("c.jpg"), Encoded(sample.convertToFormat(QImage::Format_RGB32), "JPEG"));
    const auto run = [this](const QStringList& files) {
        QStringList arguments = {QStringLiteral("pictures")};
        for (const QString& file : files) arguments << Root().File(file);
        QProcess helper;
        helper.start(QStringLiteral(RVZ_PLATFORM_HELPER), arguments);
        EXPECT_TRUE(helper.waitForFinished(20000));
        return QString::fromLocal8Bit(helper.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    EXPECT_EQ(run({QStringLiteral("a.png"), QStringLiteral("b.bmp")}),
              QStringList({QStringLiteral("37 23"), QStringLiteral("37 23"), QStringLiteral("no plugins")}));
    EXPECT_EQ(run({QStringLiteral("a.png"), QStringLiteral("c.jpg")}),
              QStringList({QStringLiteral("37 23"), QStringLiteral("37 23"), QStringLiteral("plugins")}));
}

// The overflow arrows of toolbars and menu bars are the desktop style's own, at every size, in
// every mode and in both directions; the other standard icons come from that style unchanged.
TEST(ProgramStyleTest, DrawsTheArrowsAsTheDesktopStyle) {
    // The desktop's style: the application's, or the one under the program's style once installed.
    QStyle* desktop = QApplication::style();
    if (auto* proxy = dynamic_cast<QProxyStyle*>(desktop)) desktop = proxy->baseStyle();
    const QString name = desktop->name();
    QStyle* plain = QStyleFactory::create(name);
    ASSERT_NE(plain, nullptr) << name.toStdString();
    const ProgramStyle style(QStyleFactory::create(name));
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_MessageBoxWarning}) {
        for (const int direction : {-1, int(Qt::LeftToRight), int(Qt::RightToLeft)}) {
            QStyleOption option;
            option.direction = Qt::LayoutDirection(direction < 0 ? 0 : direction);
            const QStyleOption* given = direction < 0 ? nullptr : &option;
            const QIcon ours = style.standardIcon(which, given);
            const QIcon theirs = plain->standardIcon(which, given);
            ASSERT_FALSE(theirs.isNull());
            EXPECT_EQ(ours.availableSizes(), theirs.availableSizes()) << which << ' ' << direction;
            for (const int size : {5, 8, 10, 12, 16, 20, 24, 32, 48}) {
                for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                    EXPECT_EQ(ours.pixmap(size, mode).toImage(), theirs.pixmap(size, mode).toImage())
                        << which << ' ' << direction << ' ' << size << ' ' << mode;
                }
            }
        }
    }
    delete plain;
}

// Installing the style keeps the desktop's style underneath and happens once.
TEST(ProgramStyleTest, InstallsOnce) {
    QStyle* before = QApplication::style();
    InstallProgramStyle();
    auto* installed = dynamic_cast<ProgramStyle*>(QApplication::style());
    ASSERT_NE(installed, nullptr);
    if (!dynamic_cast<ProgramStyle*>(before)) {
        EXPECT_EQ(installed->baseStyle(), before);
    }
    InstallProgramStyle();
    EXPECT_EQ(QApplication::style(), installed);
}

}  // namespace
}  // namespace rvz
