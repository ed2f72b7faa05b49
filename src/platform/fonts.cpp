#include "platform/fonts.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace rvz::fonts {

namespace {

bool IsDialogFace(const QString& name) {
    static const QStringList kDialogFaces = {QStringLiteral("MS Sans Serif"), QStringLiteral("MS Shell Dlg"),
                                             QStringLiteral("MS Shell Dlg 2"), QStringLiteral("System")};
    return kDialogFaces.contains(name.trimmed(), Qt::CaseInsensitive);
}

// The typewriter faces, which stand for a fixed-pitch face installed here.
bool IsFixedFace(const QString& name) {
    static const QStringList kFixedFaces = {QStringLiteral("Courier"), QStringLiteral("Courier New")};
    return kFixedFaces.contains(name.trimmed(), Qt::CaseInsensitive);
}

// The Windows faces whose metric twins (the Liberation faces) stand in for them where installed.
QString MetricTwin(const QString& name) {
    static const std::pair<const char*, const char*> kTwins[] = {{"Times New Roman", "Liberation Serif"},
                                                                 {"Arial", "Liberation Sans"}};
    for (const auto& [face, twin] : kTwins) {
        if (name.trimmed().compare(QLatin1String(face), Qt::CaseInsensitive) == 0 &&
            QFontDatabase::families().contains(QLatin1String(twin)))
            return QLatin1String(twin);
    }
    return {};
}

QString FixedFamily() {
    static const QString kPreferred = QStringLiteral("Liberation Mono");
    if (QFontDatabase::families().contains(kPreferred)) return kPreferred;
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

// The fonts numbered and the widths of the texts measured lately, by text, each with the numbers
// of the fonts it was measured in. Measuring shapes the text each time, and the game measures the
// same few texts over and over (the fields of the status bar, the score sheet).
struct Kept {
    std::uint64_t epoch = 0;
    std::uint64_t generation = 1;
    struct Numbered {
        QFont font;
        int height, ascent;
    };
    std::vector<Numbered> fonts;
    std::size_t last = 0;  // the font numbered or found last
    std::unordered_map<QString, std::vector<std::pair<int, int>>> widths;  // (font, pixels)
};

// The texts whose widths are kept; at that many they all go. As with the drawn texts' stamps, the
// measures stay near what one game measures, not the texts of every game played.
constexpr std::size_t kMeasuresKept = 1024;
// The fonts numbered; at that many they are all numbered anew. A game uses a dozen.
constexpr std::size_t kFontsKept = 64;

// Counts the changes of the application's font and of the installed fonts.
class FontWatch final : public QObject {
public:
    std::uint64_t epoch = 1;

    FontWatch() {
        qGuiApp->installEventFilter(this);
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, [this] { ++epoch; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ApplicationFontChange) ++epoch;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

std::uint64_t FontEpoch() {
    if (!qGuiApp) return 0;
    static FontWatch* watch = new FontWatch;
    return watch->epoch;
}

namespace {

// What is kept, dropped first when the fonts changed since.
Kept& Current() {
    static Kept kept;
    if (const std::uint64_t now = FontEpoch(); now != kept.epoch) {
        kept.epoch = now;
        kept.fonts.clear();
        kept.widths.clear();
        ++kept.generation;
    }
    return kept;
}

}  // namespace

std::uint64_t FontGeneration() { return Current().generation; }

int FontId(const QFont& font) {
    Kept& kept = Current();
    // Texts come in runs in one font: the font numbered last is tried first.
    if (kept.last < kept.fonts.size() && kept.fonts[kept.last].font == font) return static_cast<int>(kept.last);
    for (std::size_t i = 0; i < kept.fonts.size(); ++i)
        if (kept.fonts[i].font == font) {
            kept.last = i;
            return static_cast<int>(i);
        }
    if (kept.fonts.size() >= kFontsKept) {
        kept.fonts.clear();
        kept.widths.clear();
        ++kept.generation;
    }
    const QFontMetrics metrics(font);
    kept.fonts.push_back({font, metrics.height(), metrics.ascent()});
    kept.last = kept.fonts.size() - 1;
    return static_cast<int>(kept.last);
}

int LineHeight(int fontId) { return Current().fonts.at(static_cast<std::size_t>(fontId)).height; }
int Ascent(int fontId) { return Current().fonts.at(static_cast<std::size_t>(fontId)).ascent; }

QString DialogFontFamily() { return QApplication::font().family(); }

double DialogFontSize() {
    const double size = QApplication::font().pointSizeF();
    return size > 0 ? size : 9.0;
}

namespace {

QString ResolveAnew(const QString& name) {
    if (name.trimmed().isEmpty() || IsDialogFace(name)) return DialogFontFamily();
    if (IsFixedFace(name)) return FixedFamily();
    const QString twin = MetricTwin(name);
    return twin.isEmpty() ? name : twin;
}

// The names resolved lately: resolving asks the font database for every family installed, and a
// game names the same few faces whenever it sets a font. At that many they all go.
constexpr qsizetype kNamesKept = 64;

}  // namespace

QString ResolveFaceName(const QString& name) {
    static QHash<QString, QString> resolved;
    static std::uint64_t epoch = 0;
    if (const std::uint64_t now = FontEpoch(); now != epoch || resolved.size() >= kNamesKept) {
        resolved.clear();
        epoch = now;
    }
    if (const auto it = resolved.constFind(name); it != resolved.cend()) return *it;
    const QString face = ResolveAnew(name);
    resolved.insert(name, face);
    return face;
}

QFont GeneralFont() { return QFontDatabase::systemFont(QFontDatabase::GeneralFont); }

double PointSize(const QFont& font) {
    if (font.pointSizeF() > 0) return font.pointSizeF();
    return font.pixelSize() * 0.75;
}

double SmallestPointSize(const QString& name) {
    const QString face = ResolveFaceName(name);
    if (QFontDatabase::isScalable(face)) return 1;
    const QList<int> sizes = QFontDatabase::pointSizes(face);
    return sizes.isEmpty() ? 1 : *std::min_element(sizes.cbegin(), sizes.cend());
}

QStringList Families() {
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    return families;
}

bool IsInstalled(const QString& name) {
    const QString face = ResolveFaceName(name);
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.begin(), families.end(),
                       [&](const QString& f) { return f.compare(face, Qt::CaseInsensitive) == 0; });
}

QFont Make(const QString& name, double pointSize, bool bold, bool italic, bool underline, bool strikeout) {
    QFont font(ResolveFaceName(name));
    font.setPointSizeF(pointSize > 0 ? pointSize : DialogFontSize());
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeout);
    return font;
}

QStringList Lines(const QString& text) {
    static const QRegularExpression kBreak(QStringLiteral("\r\n|\n|\r"));
    return text.split(kBreak);
}

bool IsOneLine(const QString& text) {
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
}

int LineWidth(int fontId, const QFont& font, const QString& line) {
    auto& widths = Current().widths;
    if (widths.size() >= kMeasuresKept) widths.clear();
    std::vector<std::pair<int, int>>& measured = widths[line];
    for (const auto& [id, pixels] : measured)
        if (id == fontId) return pixels;
    const int pixels = QFontMetrics(font).horizontalAdvance(line);
    measured.emplace_back(fontId, pixels);
    return pixels;
}

int LineWidth(const QFont& font, const QString& line) { return LineWidth(FontId(font), font, line); }

int TextWidth(int fontId, const QFont& font, const QString& text) {
    if (IsOneLine(text)) return LineWidth(fontId, font, text);
    int widest = 0;
    for (const QString& line : Lines(text)) widest = std::max(widest, LineWidth(fontId, font, line));
    return widest;
}

int TextWidth(const QFont& font, const QString& text) { return TextWidth(FontId(font), font, text); }

int StretchToFit(const QFont& font, const QStringList& texts, double width, int narrowest) {
    // Measured afresh, not kept: the stretches tried are not fonts anything draws in.
    const auto widest = [&](int stretch) {
        QFont stretched = font;
        stretched.setStretch(stretch);
        const QFontMetrics metrics(stretched);
        int pixels = 0;
        for (const QString& text : texts) pixels = std::max(pixels, metrics.horizontalAdvance(text));
        return pixels;
    };
    constexpr int kOwnWidth = QFont::Unstretched;
    const int full = widest(kOwnWidth);
    if (full <= width || narrowest >= kOwnWidth) return kOwnWidth;
    // The widths shrink with the stretch, near enough in proportion: from that guess, the widest
    // that fits.
    int stretch = std::clamp(static_cast<int>(kOwnWidth * width / full), narrowest, kOwnWidth - 1);
    while (stretch > narrowest && widest(stretch) > width) --stretch;
    while (stretch + 1 < kOwnWidth && widest(stretch + 1) <= width) ++stretch;
    return stretch;
}

int TextHeight(const QFont& font, const QString& text) {
    const int lines = IsOneLine(text) ? 1 : static_cast<int>(Lines(text).size());
    return lines * LineHeight(FontId(font));
}

}  // namespace rvz::fonts
