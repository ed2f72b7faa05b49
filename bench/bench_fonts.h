// Font families for a benchmark: copies of the smallest TrueType face installed, each under a name
// of its own ("Bench Face 001", ...), added to the program's font database, so that the font list
// of the preferences window is as long as on a desktop with many fonts installed.
#pragma once

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QString>

#include <cstdint>
#include <utility>

namespace rvz::bench {

namespace detail {

inline std::uint32_t Be32(const QByteArray& data, int at) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData() + at);
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
inline int Be16(const QByteArray& data, int at) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData() + at);
    return (p[0] << 8) | p[1];
}
inline void Put16(QByteArray& data, int value) {
    data.append(static_cast<char>((value >> 8) & 0xFF));
    data.append(static_cast<char>(value & 0xFF));
}
inline void Set32(QByteArray& data, int at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) data[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

// A name table (format 0) naming the face: family, style, full name and PostScript name, for the
// Windows platform in Unicode, US English.
inline QByteArray NameTable(const QString& family) {
    QString postscript = family;
    postscript.remove(QLatin1Char(' '));
    const std::pair<int, QString> names[] = {
        {1, family}, {2, QStringLiteral("Regular")}, {4, family}, {6, postscript}};
    QByteArray strings;
    QByteArray table;
    Put16(table, 0);
    Put16(table, 4);
    Put16(table, 6 + 12 * 4);
    for (const auto& [id, text] : names) {
        QByteArray utf16;
        for (const QChar c : text) Put16(utf16, c.unicode());
        Put16(table, 3);       // Windows
        Put16(table, 1);       // Unicode BMP
        Put16(table, 0x0409);  // US English
        Put16(table, id);
        Put16(table, static_cast<int>(utf16.size()));
        Put16(table, static_cast<int>(strings.size()));
        strings += utf16;
    }
    return table + strings;
}

// The face's bytes with its name table replaced by one naming `family` (the new table appended,
// the table directory pointed at it).
inline QByteArray Renamed(const QByteArray& face, const QString& family) {
    QByteArray data = face;
    const int tables = Be16(data, 4);
    for (int i = 0; i < tables; ++i) {
        const int entry = 12 + 16 * i;
        if (data.mid(entry, 4) != "name") continue;
        while (data.size() % 4 != 0) data.append('\0');
        const QByteArray table = NameTable(family);
        Set32(data, entry + 8, static_cast<std::uint32_t>(data.size()));
        Set32(data, entry + 12, static_cast<std::uint32_t>(table.size()));
        data += table;
        while (data.size() % 4 != 0) data.append('\0');
        return data;
    }
    return {};
}

}  // namespace detail

// Adds up to `count` families; the number of families the font database lists afterwards.
inline int AddFontFamilies(int count) {
    QString smallest;
    qint64 smallestSize = 0;
    for (QDirIterator it(QStringLiteral("/usr/share/fonts"), {QStringLiteral("*.ttf")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo info(it.next());
        if (smallest.isEmpty() || info.size() < smallestSize) {
            smallest = info.filePath();
            smallestSize = info.size();
        }
    }
    QFile file(smallest);
    if (!smallest.isEmpty() && file.open(QIODevice::ReadOnly)) {
        const QByteArray face = file.readAll();
        // TrueType outlines: version 1.0 or "true".
        if (face.size() > 12 && (detail::Be32(face, 0) == 0x00010000u || detail::Be32(face, 0) == 0x74727565u))
            for (int i = 1; i <= count; ++i) {
                const QByteArray copy = detail::Renamed(face, QStringLiteral("Bench Face %1").arg(i, 3, 10, QLatin1Char('0')));
                if (!copy.isEmpty()) QFontDatabase::addApplicationFontFromData(copy);
            }
    }
    return static_cast<int>(QFontDatabase::families().size());
}

}  // namespace rvz::bench
