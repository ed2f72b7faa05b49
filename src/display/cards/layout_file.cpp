#include "display/cards/layout_file.h"

#include "core/error.h"
#include "core/files.h"
#include "core/state.h"
#include "core/system_box.h"
#include "display/cards/card_state.h"
#include "platform/file_bytes.h"
#include "platform/folders.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace rvz {

namespace {

// Windows-1252 from 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString FromCp1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += QChar(byte >= 0x80 && byte <= 0x9F ? kCp1252High[byte - 0x80] : char16_t{byte});
    }
    return text;
}

// The keys of the layout file and what each fills.
enum class Field {
    ImageSource, ImageFile, DeckName, DeckSizeMake, PipSuitX, PipSuitY, PicSuitX, PicSuitY, Corners,
    CornerWidth, CornerHeight, CardIndSuitY, CardIndNumY, CentPipAdjY, PicSuitSide, RightPicOffset,
    PictureSym, CardFrame, CardOverlay, FixedJokers, None
};

struct Key {
    const char* name;
    Field field;
};

constexpr Key kKeys[] = {
    {"ImageSource", Field::ImageSource},   {"ImageFile", Field::ImageFile},
    {"DeckName", Field::DeckName},         {"DeckSizeMake", Field::DeckSizeMake},
    {"PipSuitX", Field::PipSuitX},         {"PipSuitY", Field::PipSuitY},
    {"PicSuitX", Field::PicSuitX},         {"PicSuitY", Field::PicSuitY},
    {"Corners", Field::Corners},           {"CornerWidth", Field::CornerWidth},
    {"CornerHeight", Field::CornerHeight}, {"CardIndSuitY", Field::CardIndSuitY},
    {"CardIndNumY", Field::CardIndNumY},   {"CentPipAdjY", Field::CentPipAdjY},
    {"PicSuitSide", Field::PicSuitSide},   {"RightPicOffset", Field::RightPicOffset},
    {"PictureSym", Field::PictureSym},     {"CardFrame", Field::CardFrame},
    {"CardOverlay", Field::CardOverlay},   {"FixedJokers", Field::FixedJokers},
};

// The names of the backs have no field (the preferences read them as text), so a comma in one
// never breaks the reading.
Field FieldOfKey(const QString& key) {
    for (const Key& k : kKeys)
        if (key == QLatin1String(k.name)) return k.field;
    return Field::None;
}

bool IsTextField(Field f) { return f == Field::ImageSource || f == Field::ImageFile || f == Field::DeckName; }

// A number of the file: blanks around it allowed, a fraction rounded halves to even; error 13
// for anything else, 6 outside 16 bits.
int LayoutInteger(const QString& text) {
    double value = 0;
    if (!ParseNumber(text, &value)) Raise(err::TypeMismatch);
    return CInt(value);
}

int* IntegerField(CardLayoutValues& l, Field f) {
    switch (f) {
        case Field::DeckSizeMake: return &l.DeckSizeMake;
        case Field::PipSuitX: return &l.PipSuitX;
        case Field::PipSuitY: return &l.PipSuitY;
        case Field::PicSuitX: return &l.PicSuitX;
        case Field::PicSuitY: return &l.PicSuitY;
        case Field::Corners: return &l.Corners;
        case Field::CornerWidth: return &l.CornerWidth;
        case Field::CornerHeight: return &l.CornerHeight;
        case Field::CardIndSuitY: return &l.CardIndSuitY;
        case Field::CardIndNumY: return &l.CardIndNumY;
        case Field::PictureSym: return &l.PictureSym;
        case Field::CardFrame: return &l.CardFrame;
        case Field::FixedJokers: return &l.FixedJokers;
        default: return nullptr;
    }
}

// Step 1 of a reading: no bitmap named yet, every number and list 0 except DeckSizeMake; the
// image source and folder, the deck's name and size and the class stay.
void ClearReadValues(CardLayoutValues& l) {
    CardLayoutValues fresh;
    fresh.ImageSource = l.ImageSource;
    fresh.ImageFolder = l.ImageFolder;
    fresh.DeckName = l.DeckName;
    fresh.DeckSizeMake = l.DeckSizeMake;
    fresh.CardSizeClass = l.CardSizeClass;
    l = std::move(fresh);
}

// The numbers a card can be drawn from, for the card of the design's class (W x H pixels): the
// pips' and the court symbols' reference points, and the y of the corner glyphs, lie on the card;
// the corner block lies inside the card's outline; the shifts of the centre pip and of the right
// court symbol move them at most a card's height or width. The other numbers only choose (Corners,
// PicSuitSide, PictureSym, CardFrame, CardOverlay, FixedJokers) or describe (DeckSizeMake), and
// any value draws. A design within these bounds never takes a position near the 16-bit limits.
struct Bounds {
    int low, high;
    bool Hold(int value) const { return value >= low && value <= high; }
};

std::optional<Bounds> DrawableBounds(Field f, const CardLayoutValues& l) {
    const int w = l.DesignCellWidth, h = l.DesignCellHeight;
    switch (f) {
        case Field::PipSuitX:
        case Field::PicSuitX: return Bounds{0, w - 1};
        case Field::PipSuitY:
        case Field::PicSuitY:
        case Field::CardIndSuitY:
        case Field::CardIndNumY: return Bounds{0, h - 1};
        case Field::CornerWidth: return Bounds{0, w - 2};
        case Field::CornerHeight: return Bounds{0, h - 2};
        case Field::CentPipAdjY: return Bounds{-(h - 1), h - 1};
        case Field::RightPicOffset: return Bounds{-(w - 1), w - 1};
        default: return std::nullopt;
    }
}

// The values of a field that bounds hold: the number, or each item of the list.
std::vector<int> FieldValues(Field f, CardLayoutValues& l) {
    if (f == Field::CentPipAdjY) return {l.CentPipAdjY[1], l.CentPipAdjY[2], l.CentPipAdjY[3], l.CentPipAdjY[4]};
    if (f == Field::RightPicOffset) return {l.RightPicOffset[1], l.RightPicOffset[2], l.RightPicOffset[3], l.RightPicOffset[4]};
    const int* field = IntegerField(l, f);
    return field ? std::vector<int>{*field} : std::vector<int>{};
}

void SetClassSizes(CardLayoutValues& l, const gdi::Surface& bitmap) {
    l.DesignWidth = bitmap.Width();
    l.DesignHeight = bitmap.Height();
    const DesignGeometry g = GeometryOfClass(l.CardSizeClass);
    l.DesignCellWidth = g.cellWidth;
    l.DesignCellHeight = g.cellHeight;
    l.GlyphSize = g.glyphSize;
}

// Loads the design bitmap named by an "ImageFile" line; false (after the plain box) when it is
// missing, unreadable or of no class size.
bool AcceptDesignBitmap(CardDisplayState& s, const QString& name) {
    CardLayoutValues& l = s.CardLayout;
    l.ImageFolder = folders::Join(folders::Join(folders::ProgramFolder(), folders::NativePath(l.ImageSource)),
                                  QStringLiteral("Images"));
    const QString path = folders::Join(l.ImageFolder, folders::NativePath(name));
    if (!FileExists(path)) {
        SystemBox(QStringLiteral("Image File not found!"), SystemBoxKind::Plain, QStringLiteral("Cannot Find Image File"));
        return false;
    }
    // A file that is no readable picture is a design of the wrong size, not a failure of the
    // program: a broken own design must not take the error report's path.
    int sizeClass = 0;
    try {
        s.Picture2 = gdi::LoadPicture(path);
        sizeClass = ClassOfBitmap(s.Picture2.Width(), s.Picture2.Height());
    } catch (const RuntimeError&) {
        sizeClass = 0;
    }
    if (sizeClass == 0) {
        SystemBox(QStringLiteral("Image File dimensions are invalid!"), SystemBoxKind::Plain, GameTitle);
        return false;
    }
    l.CardSizeClass = sizeClass;
    l.ImageFile = name;
    return true;
}

}  // namespace

QString UnreadableLayoutText(const QString& path, int lineNumber, const QString& line) {
    constexpr int kShownLine = 60;
    QString text = QStringLiteral("The card design file") + CrLf + folders::NativePath(path) + CrLf;
    if (lineNumber < 1) return text + QStringLiteral("cannot be read, so the design is not used.");
    QString shown = Trim(line);
    if (shown.size() > kShownLine) shown = shown.left(kShownLine) + QStringLiteral("...");
    return text + QStringLiteral("cannot be read at line ") + QString::number(lineNumber) + QStringLiteral(":") + CrLf +
           shown + CrLf + QStringLiteral("so the design is not used.");
}

DesignGeometry GeometryOfClass(int sizeClass) {
    switch (sizeClass) {
        case 1: return {57, 77, 13};
        case 2: return {71, 96, 16};
        case 3: return {89, 120, 20};
        default: return {111, 149, 26};
    }
}

int ClassOfBitmap(int width, int height) {
    for (int sizeClass = 1; sizeClass <= 4; ++sizeClass) {
        const DesignGeometry g = GeometryOfClass(sizeClass);
        if (width == 5 * g.cellWidth && height == 6 * g.cellHeight) return sizeClass;
    }
    return 0;
}

bool IsOwnDesign(const QString& design) { return design.endsWith(QStringLiteral(" *")); }

QString BareDesignName(const QString& design) { return IsOwnDesign(design) ? design.chopped(2) : design; }

QString LayoutFilePath(const QString& design, int sizeClass) {
    const QString folder = IsOwnDesign(design) ? folders::Join(Core().ScoreboardFolder, QStringLiteral("CustomCards/Layouts"))
                                               : folders::Join(folders::ProgramFolder(), QStringLiteral("Cards/Layouts"));
    return folders::Join(folder, BareDesignName(design) + QString::number(sizeClass) + QStringLiteral(".txt"));
}

QStringList ReadLayoutLines(const QString& path) {
    // A layout is a page of short lines: a larger file is no layout. Only an ordinary file is
    // read, opened without blocking, so that a pipe in its place never holds the program up.
    constexpr qint64 kLargestLayout = 1024 * 1024;
    const folders::FileBytes file = folders::ReadOrdinaryFile(folders::ResolveCase(folders::NativePath(path)), kLargestLayout);
    if (file.result == folders::FileRead::Unreadable && file.error == ENOENT) Raise(err::FileNotFound);
    if (file.result != folders::FileRead::Read) Raise(err::PermissionDenied);
    QString text = FromCp1252(file.bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool SplitLayoutLine(const QString& line, QString& key, QString& value) {
    const QString trimmed = Trim(line);
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('\''))) return false;
    const int equals = trimmed.indexOf(QLatin1Char('='));
    if (equals < 0) Raise(err::InvalidCall);
    key = Trim(trimmed.left(equals));
    value = Trim(trimmed.mid(equals + 1));
    return true;
}

bool GetParameters() {
    CardDisplayState& s = CardDisplay();
    CardLayoutValues& l = s.CardLayout;
    // What a refused design falls back to.
    const CardLayoutValues previousLayout = l;
    const gdi::Surface previousBitmap = s.Picture2;
    s.LayoutUnreadable = false;
    int lineNumber = 0;
    QString lineText;
    try {
        ClearReadValues(l);
        const QStringList lines = ReadLayoutLines(s.ActiveLayoutFile);
        VbArray<int, 1, 4> scratch{};
        // The line each key was last given on, to name the one whose number cannot be drawn.
        std::map<Field, std::pair<int, QString>> lineOfField;
        for (const QString& line : lines) {
            ++lineNumber;
            lineText = line;
            QString key, value;
            if (!SplitLayoutLine(line, key, value)) continue;
            const Field field = FieldOfKey(key);
            if (field == Field::None) continue;
            lineOfField[field] = {lineNumber, line};
            if (value.contains(QLatin1Char(','))) {
                // A text never holds a comma: such a value is a list, whose items are numbers.
                if (IsTextField(field)) Raise(err::TypeMismatch);
                const QStringList items = value.split(QLatin1Char(','));
                for (int i = 0; i < items.size(); ++i) scratch[i + 1] = LayoutInteger(items[i]);
                value = Trim(items.last());
            }
            switch (field) {
                case Field::ImageSource: l.ImageSource = value; break;
                case Field::DeckName: l.DeckName = value; break;
                case Field::ImageFile:
                    if (!AcceptDesignBitmap(s, value)) {
                        l = previousLayout;
                        s.Picture2 = previousBitmap;
                        return false;
                    }
                    break;
                case Field::CentPipAdjY:
                case Field::RightPicOffset: {
                    auto& list = field == Field::CentPipAdjY ? l.CentPipAdjY : l.RightPicOffset;
                    for (int i = 1; i <= 4; ++i) list[i] = scratch[i];
                    break;
                }
                case Field::PicSuitSide:
                    for (int i = 1; i <= 3; ++i) l.PicSuitSide[i] = scratch[i];
                    break;
                case Field::CardOverlay:
                    for (int i = 1; i <= 2; ++i) l.CardOverlay[i] = scratch[i];
                    break;
                default: *IntegerField(l, field) = LayoutInteger(value); break;
            }
        }
        SetClassSizes(l, s.Picture2);
        // A number the card cannot be drawn from refuses the design as an unreadable line does:
        // the drawing would fail on every card at every start.
        // The first such line of the file is named.
        std::optional<std::pair<int, QString>> undrawable;
        for (const auto& [field, where] : lineOfField) {
            const std::optional<Bounds> bounds = DrawableBounds(field, l);
            if (!bounds || (undrawable && undrawable->first < where.first)) continue;
            const std::vector<int> values = FieldValues(field, l);
            if (std::any_of(values.begin(), values.end(), [&](int value) { return !bounds->Hold(value); })) undrawable = where;
        }
        if (undrawable) {
            lineNumber = undrawable->first;
            lineText = undrawable->second;
            Raise(err::Overflow);
        }
    } catch (...) {
        // A design file is the player's (or a download's) text, not the program's: one that
        // cannot be read is refused plainly, naming where, and the previous design stays.
        l = previousLayout;
        s.Picture2 = previousBitmap;
        s.LayoutUnreadable = true;
        SystemBox(UnreadableLayoutText(s.ActiveLayoutFile, lineNumber, lineText), SystemBoxKind::Plain,
                  QStringLiteral("Cannot Use Card Design"));
        return false;
    }
    return true;
}

}  // namespace rvz
