// The run-time files of the program folder that the generators and the authors made: the tips
// file keeps its line format, the help's map and links name pages that exist, the pictures have
// the sizes the windows expect, the sound effects are short sounds in the one wave format, and
// the music is General MIDI of the right length.
#include "platform/gdi.h"
#include "platform/music.h"
#include "platform/sound.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const QDir kAssets(QStringLiteral(RVZ_ASSETS));
const QDir kHelp(kAssets.filePath(QStringLiteral("help")));

QStringList Lines(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

// number=page lines of the help's map.
QMap<int, QString> HelpMap() {
    QMap<int, QString> map;
    for (const QString& line : Lines(kHelp.filePath(QStringLiteral("contexts.map")))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        bool ok = false;
        const int number = line.left(eq).toInt(&ok);
        EXPECT_TRUE(eq > 0 && ok) << line.toStdString();
        EXPECT_FALSE(map.contains(number)) << "twice: " << number;
        map.insert(number, line.mid(eq + 1));
    }
    return map;
}

TEST(TipsFile, HoldsThirtyTipsOrMoreInTheWindowsLineFormat) {
    const QMap<int, QString> map = HelpMap();
    int kept = 0;
    for (const QString& line : Lines(kAssets.filePath(QStringLiteral("FDGTips.txt")))) {
        SCOPED_TRACE(line.toStdString());
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        ASSERT_GT(colon, 0);
        const QString flags = line.left(colon);
        ASSERT_TRUE(flags.contains(QLatin1Char('Z')) || flags.contains(QLatin1Char('C')));
        ++kept;
        const QString tip = line.mid(colon + 1);
        QString text = tip;
        if (const qsizetype bar = tip.indexOf(QLatin1Char('|')); bar >= 0) {
            bool ok = false;
            const int topic = tip.left(bar).toInt(&ok);
            ASSERT_TRUE(ok && topic > 0 && topic <= 32767);
            // "More Info" opens the topic; "Show How" opens a preferences page (none for 2019).
            EXPECT_TRUE(map.contains(topic));
            EXPECT_NE(topic, 2019);
            text = tip.mid(bar + 1);
        }
        EXPECT_FALSE(text.trimmed().isEmpty());
        // The label shows "&" as an access key, and about five lines fit.
        EXPECT_FALSE(text.contains(QLatin1Char('&')));
        EXPECT_LE(text.size(), 150);
    }
    EXPECT_GE(kept, 30);
}

TEST(HelpFiles, TheMapNamesAPageForEveryNumberTheProgramPasses) {
    const QMap<int, QString> map = HelpMap();
    QList<int> wanted{1004, 1006, 1007, 1012, 1016, 1021, 1022, 1024, 1034, 1043, 2100, 2500, 2501,
                      3333, 4321, 4805, 6600};
    for (int n = 2000; n <= 2020; ++n) wanted.append(n);
    for (int n : wanted) EXPECT_TRUE(map.contains(n)) << n;
    for (const QString& page : map) EXPECT_TRUE(QFile::exists(kHelp.filePath(page))) << page.toStdString();
    // A page named by text: its first blank becomes "_".
    EXPECT_EQ(map.value(2004), QStringLiteral("Card_Back Options.htm"));
    for (const char* page : {"Introduction.htm", "Contents.htm", "Index.htm", "help.css"})
        EXPECT_TRUE(QFile::exists(kHelp.filePath(QLatin1String(page)))) << page;
}

TEST(HelpFiles, EveryLinkLeadsToAPageAndTheContentsListEveryPage) {
    static const QRegularExpression kLink(QStringLiteral(R"re(href="([^"#]*)(#[^"]*)?")re"));
    const QStringList pages = kHelp.entryList({QStringLiteral("*.htm")}, QDir::Files);
    ASSERT_GT(pages.size(), 40);
    QSet<QString> listed;
    for (const QString& page : pages) {
        QFile file(kHelp.filePath(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(html.contains(QStringLiteral("href=\"help.css\""))) << page.toStdString();
        for (auto it = kLink.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_TRUE(QFile::exists(kHelp.filePath(target))) << page.toStdString() << " -> " << target.toStdString();
            if (page == QLatin1String("Contents.htm")) listed.insert(target);
        }
    }
    listed.insert(QStringLiteral("Contents.htm"));
    for (const QString& page : pages) EXPECT_TRUE(listed.contains(page)) << page.toStdString();
}

// A meld's card (the dix too) is laid by a drop just right of the hand, where the melds lie; the
// green table takes only the card played, and a card dropped there at the melding moment flies
// back. So the help's words on laying a meld send no card onto the table.
TEST(HelpFiles, AMeldIsLaidRightOfTheHandNotDroppedOnTheTable) {
    static const QRegularExpression kTag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression kOntoTheTable(QStringLiteral(R"re(\b(drag|drop)\w*\b[^.]{0,40}\bon(to)? the table)re"));
    const struct {
        const char* page;
        const char* heading;
    } sections[] = {{"Playing_With The Mouse.htm", "Laying a meld"}, {"Melds.htm", "Laying a meld"}, {"The_Dix.htm", "Exchanging the dix"}};
    for (const auto& s : sections) {
        SCOPED_TRACE(s.page);
        QFile file(kHelp.filePath(QString::fromUtf8(s.page)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        const qsizetype begin = html.indexOf(QStringLiteral("<h2>%1</h2>").arg(QString::fromUtf8(s.heading)));
        ASSERT_GE(begin, 0);
        qsizetype end = html.indexOf(QStringLiteral("<h2>"), begin + 1);
        if (end < 0) end = html.size();
        const QString text = html.mid(begin, end - begin).remove(kTag).simplified();
        EXPECT_TRUE(text.contains(QStringLiteral("just right of your hand"))) << text.toStdString();
        const QRegularExpressionMatch onto = kOntoTheTable.match(text);
        EXPECT_FALSE(onto.hasMatch()) << onto.captured().toStdString();
    }
}

// A cell counts as drawn when it holds a pixel that is not transparent.
bool CellDrawn(const QImage& strip, int cell) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (qAlpha(strip.pixel(cell * 16 + x, y)) != 0) return true;
    return false;
}

TEST(Pictures, ToolbarStripHasAPictureInEveryCellAButtonUses) {
    const QImage strip(kAssets.filePath(QStringLiteral("toolbar/ToolbarImages.png")));
    ASSERT_EQ(strip.size(), QSize(53 * 16, 16));
    ASSERT_TRUE(strip.hasAlphaChannel());
    const QSet<int> unused{21, 22, 23, 24, 25, 26, 27, 44, 51};
    for (int picture = 1; picture <= 53; ++picture)
        EXPECT_EQ(CellDrawn(strip, picture - 1), !unused.contains(picture)) << "picture " << picture;
}

TEST(Pictures, StartScreenAndTipPictureHaveTheirWindowsSizes) {
    EXPECT_EQ(QImage(kAssets.filePath(QStringLiteral("intro.png"))).size(), QSize(396, 262));
    EXPECT_EQ(QImage(kAssets.filePath(QStringLiteral("tipday.png"))).size(), QSize(38, 45));
}

// The mean difference between two columns (or rows) of a picture.
double Difference(const QImage& image, int a, int b, bool columns) {
    const int n = columns ? image.height() : image.width();
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const QRgb p = columns ? image.pixel(a, i) : image.pixel(i, a);
        const QRgb q = columns ? image.pixel(b, i) : image.pixel(i, b);
        sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
    return sum / n;
}

TEST(Pictures, BackgroundsAreFoundByTheirMetafileNamesAndTileWithoutASeam) {
    for (const char* name : {"Effects/Mahogany.wmf", "Effects/GreenCloth.wmf"}) {
        SCOPED_TRACE(name);
        const QString file = rvz::gdi::FindPicture(kAssets.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.endsWith(QStringLiteral(".png")));
        const QImage tile(file);
        ASSERT_EQ(tile.size(), QSize(128, 128));
        // Across the tile's edge the picture changes no more than between neighbours inside it.
        for (bool columns : {true, false}) {
            double inside = 0;
            for (int i = 0; i < 127; ++i) inside += Difference(tile, i, i + 1, columns);
            inside /= 127;
            EXPECT_LE(Difference(tile, 127, 0, columns), 1.5 * inside + 1);
        }
    }
}

// The samples of a wave file of 16-bit mono PCM at 22050 Hz, as the effect player reads it; empty
// (with a failure) for any other file.
std::vector<qint16> WaveSamples(const QString& path) {
    const auto wave = rvz::sound::ReadWaveFile(path);
    if (!wave) {
        ADD_FAILURE() << "not a wave file";
        return {};
    }
    EXPECT_EQ(wave->format.sampleFormat(), QAudioFormat::Int16);
    EXPECT_EQ(wave->format.channelCount(), 1);
    EXPECT_EQ(wave->format.sampleRate(), 22050);
    std::vector<qint16> samples(size_t(wave->samples.size() / 2));
    std::memcpy(samples.data(), wave->samples.constData(), samples.size() * 2);
    return samples;
}

TEST(Sounds, TheElevenEffectsAreShortCleanSounds) {
    const QDir sounds(kAssets.filePath(QStringLiteral("Sounds")));
    for (const char* name : {"fdwngame.wav", "fdlsgame.wav", "fdwnrnd.wav", "fdlsrnd.wav", "fdenter.wav",
                             "fdexit.wav", "shuffle.wav", "knock.wav", "card.wav", "welcome.wav", "goodbye.wav"}) {
        SCOPED_TRACE(name);
        const std::vector<qint16> s = WaveSamples(sounds.filePath(QLatin1String(name)));
        ASSERT_FALSE(s.empty());
        const double seconds = double(s.size()) / 22050;
        EXPECT_LT(seconds, 2.0);
        EXPECT_GE(seconds, 0.1);
        int peak = 0;
        size_t nonZero = 0;
        for (qint16 v : s) {
            peak = std::max(peak, std::abs(int(v)));
            nonZero += v != 0;
        }
        // Clearly heard, never at full scale, and most of it sounding.
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32767);
        EXPECT_GT(nonZero, s.size() / 2);
        // It starts and ends at rest, so it neither clicks in nor out.
        EXPECT_LT(std::abs(int(s.front())), 300);
        EXPECT_LT(std::abs(int(s.back())), 300);
    }
}

TEST(Music, ThreeGeneralMidiPiecesOfOneToTwoMinutes) {
    const QStringList pieces = QDir(kAssets.filePath(QStringLiteral("music"))).entryList({QStringLiteral("*.mid")}, QDir::Files);
    EXPECT_GE(pieces.size(), 3);
    for (const QString& name : pieces) {
        SCOPED_TRACE(name.toStdString());
        const QString path = kAssets.filePath(QStringLiteral("music/") + name);
        EXPECT_LT(QFileInfo(path).size(), 20 * 1024);
        const auto song = rvz::music::ReadMidiFile(path);
        ASSERT_TRUE(song);
        EXPECT_GE(song->lengthMs, 60'000);
        EXPECT_LE(song->lengthMs, 120'000);
        // Every channel chooses its instrument before its first note, and none is the drums'.
        QSet<int> chosen;
        int notes = 0;
        for (const rvz::music::MidiMessage& m : song->messages) {
            const int channel = m.status & 0x0F;
            if ((m.status & 0xF0) == 0xC0) chosen.insert(channel);
            if ((m.status & 0xF0) == 0x90 && m.data2 > 0) {
                EXPECT_TRUE(chosen.contains(channel)) << "channel " << channel;
                EXPECT_NE(channel, 9);
                ++notes;
            }
        }
        EXPECT_GT(notes, 200);
    }
}

}  // namespace
