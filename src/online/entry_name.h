// The check of a host-directory entry name, shared by the game and its forum server `kestrow`.
//
// An entry name is all a waiting host leaves in the directory, and in the FTP form it becomes a
// file path on the server, so a name is used only when it has exactly this shape:
//
//   the address as four numbers 0..255 joined by "d", then "c", the listening port 1..65535,
//   the flag letter "X", the online name, and ".pxh" (a waiting host) or ".pxp" (its reserved
//   copy while a guest holds it).
//
// The online name is at most 32 characters long and holds no path separator ("/" or "\"), no "..",
// no "=", no "%" and no control character: nothing that could lead out of the folder, be read as
// an escape or end a protocol line. "X" in the online name is fine: the first "X" is the flag.
//
// Header-only: the forum server links no library of the game.
#pragma once

#include <QChar>
#include <QStringView>

namespace rvz::online {

enum class EntryKind {
    Invalid,
    // Ends ".pxh": a host waiting to be joined.
    Host,
    // Ends ".pxp": the reserved copy of a host's entry.
    Reserved,
};

inline constexpr int kMaxEntryOnlineName = 32;

namespace entry_detail {

// Reads a decimal number of 1..maxDigits digits at `pos` and moves past it; -1 when there is none.
inline long ReadNumber(QStringView text, qsizetype& pos, int maxDigits) {
    long value = 0;
    int digits = 0;
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
        if (++digits > maxDigits) return -1;
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
    }
    return digits == 0 ? -1 : value;
}

// Counts characters, not UTF-16 units, so a name of 32 letters from beyond the first plane is
// still 32 long; a lone half of a character pair is not text and is refused.
inline bool OnlineNameAllowed(QStringView name) {
    if (name.contains(u"..")) return false;
    int length = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c == u'/' || c == u'\\' || c == u'=' || c == u'%') return false;
        if (c.isHighSurrogate()) {
            if (i + 1 >= name.size() || !name[i + 1].isLowSurrogate()) return false;
            if (QChar::category(QChar::surrogateToUcs4(c, name[i + 1])) == QChar::Other_Control) return false;
            ++i;
        } else if (c.isLowSurrogate() || c.category() == QChar::Other_Control) {
            return false;
        }
        if (++length > kMaxEntryOnlineName) return false;
    }
    return true;
}

}  // namespace entry_detail

inline EntryKind CheckEntryName(QStringView name) {
    if (name.size() < 4) return EntryKind::Invalid;
    const QStringView extension = name.right(4);
    EntryKind kind = EntryKind::Invalid;
    if (extension == u".pxh") kind = EntryKind::Host;
    else if (extension == u".pxp") kind = EntryKind::Reserved;
    else return EntryKind::Invalid;

    const QStringView base = name.chopped(4);
    qsizetype pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= base.size() || base[pos] != u'd') return EntryKind::Invalid;
            ++pos;
        }
        const long number = entry_detail::ReadNumber(base, pos, 3);
        if (number < 0 || number > 255) return EntryKind::Invalid;
    }
    if (pos >= base.size() || base[pos] != u'c') return EntryKind::Invalid;
    ++pos;
    const long port = entry_detail::ReadNumber(base, pos, 5);
    if (port < 1 || port > 65535) return EntryKind::Invalid;
    if (pos >= base.size() || base[pos] != u'X') return EntryKind::Invalid;
    ++pos;
    if (!entry_detail::OnlineNameAllowed(base.mid(pos))) return EntryKind::Invalid;
    return kind;
}

inline bool IsEntryName(QStringView name) { return CheckEntryName(name) != EntryKind::Invalid; }

// An online name that may become part of an entry name: the rule above for its online name.
inline bool OnlineNameAllowed(QStringView name) { return entry_detail::OnlineNameAllowed(name); }

}  // namespace rvz::online
