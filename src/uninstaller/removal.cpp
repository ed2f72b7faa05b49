#include "uninstaller/removal.h"

#include "uninstaller/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vandrel {

namespace {

// Scoreboards, saved games and the copies the game makes of them.
const char* const kScorePatterns[] = {"*.psb", "*.psk", "*.psboff", "*.pskoff", "*.psbtmp", "*.psktmp"};
// The game's copies in its work folder: put aside during an online session or an automatic mode.
const char* const kWorkCopyPatterns[] = {"*.psboff", "*.pskoff", "*.psbtmp", "*.psktmp"};
// What the game found damaged in the place of one of its files (a file it could not read, a link,
// a pipe, a folder) it set aside beside it as "<file>.damaged-<date>-<time>": the game's too.
const QString kSetAsideTag = QStringLiteral(".damaged-*");
// The game replaces a file by writing "<file>.rovavuzi-writing-" and six letters beside it first;
// a game killed meanwhile leaves that temporary file behind (its next start would remove it).
const QString kOwnWriteTail = QStringLiteral(".rovavuzi-writing-[a-z][a-z][a-z][a-z][a-z][a-z]");
// Earlier builds wrote "<file>." and six letters.
const QString kWriteTail = QStringLiteral(".[a-z][a-z][a-z][a-z][a-z][a-z]");
// How many paths the box of what stayed names.
constexpr int kPathsTold = 10;
// Diagnostic files and the players' speech files (their own copies carry the player's name first).
const char* const kDiagnosticPatterns[] = {"*dump.txt", "*diag.txt", "*pinspch.txt", "*pingram.xml"};

// The game's settings file, the damaged copies it set aside ("registry.json.unreadable-<time>"), the
// copies of a file it read otherwise than written ("registry.json.as-written-<time>") and the
// temporary files of its writes cut short ("registry.json.rovavuzi-writing-" and six letters; earlier
// builds wrote "registry.json." and six letters or digits).
const char* const kSettingsPatterns[] = {"registry.json", "registry.json.unreadable-*", "registry.json.as-written-*",
                                         "registry.json.rovavuzi-writing-??????", "registry.json.??????"};
// The player's backup of the settings (Preferences > Backup), in the scoreboard folder.
const QString kSettingsBackup = QStringLiteral("fdgprefs.reg");

// The page the game downloads to learn this computer's public address (in the work folder), and the
// diagnostic file's temporary form.
const QString kPageDownload = QStringLiteral("ip.txt");
const QString kDiagnosticWork = QStringLiteral("pindiag.tmp");
const QString kWorkFile = QStringLiteral("rovavuzi.tmp");

const QString kTurnData = QStringLiteral("Turn Data");
const QString kDownloads = QStringLiteral("Downloads");

// The length of the UTF-8 character `name` holds at `at`, with its value in `code`; 0 when the
// byte there is no part of one (then it is a character of its own): a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate, a value past the last character.
int Utf8Length(QByteArrayView name, qsizetype at, char32_t& code) {
    const auto lead = static_cast<unsigned char>(name[at]);
    code = lead;
    if (lead < 0x80) return 1;
    int length = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (name.size() - at < length) return 0;
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(name[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// How many bytes the character at `at` takes, a byte that is no part of a UTF-8 character being
// one of its own.
qsizetype CharacterSize(QByteArrayView name, qsizetype at) {
    char32_t code = 0;
    return qMax(1, Utf8Length(name, at, code));
}

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when the one character `character` matches the pattern's element at `at` (a letter, "?",
// or a set "[...]" of letters and ranges, "[!...]" for those not in it); `used` is the element's
// length in the pattern. Letters are compared ignoring case; a set holds single bytes.
bool MatchesElement(QByteArrayView pattern, qsizetype at, QByteArrayView character, qsizetype& used) {
    const char c = pattern[at];
    if (c == '?') {
        used = 1;
        return true;
    }
    if (c == '[') {
        qsizetype first = at + 1;
        const bool negated = first < pattern.size() && pattern[first] == '!';
        if (negated) ++first;
        const qsizetype close = pattern.indexOf(']', first + 1);
        if (close >= 0) {
            used = close - at + 1;
            bool in = false;
            if (character.size() == 1) {
                const char one = Folded(character[0]);
                for (qsizetype i = first; i < close; ++i) {
                    const bool range = i + 2 < close && pattern[i + 1] == '-';
                    const char low = Folded(pattern[i]);
                    const char high = Folded(range ? pattern[i + 2] : pattern[i]);
                    in = in || (one >= low && one <= high);
                    if (range) i += 2;
                }
            }
            return in != negated;
        }
        // A "[" that opens no set stands for itself.
    }
    used = CharacterSize(pattern, at);
    if (used == 1) return character.size() == 1 && Folded(character[0]) == Folded(c);
    return character == pattern.sliced(at, used);
}

// True when the whole name matches the pattern ("*" any run of characters, even none).
bool Matches(QByteArrayView pattern, QByteArrayView name) {
    qsizetype p = 0;
    qsizetype n = 0;
    // Where the last "*" met resumes: the pattern after it, and the name it has taken up to.
    qsizetype starP = -1;
    qsizetype starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = ++p;
            starN = n;
            continue;
        }
        const qsizetype size = CharacterSize(name, n);
        qsizetype used = 0;
        if (p < pattern.size() && MatchesElement(pattern, p, name.sliced(n, size), used)) {
            p += used;
            n += size;
            continue;
        }
        if (starP < 0) return false;
        // The last "*" takes one character more.
        starN += CharacterSize(name, starN);
        n = starN;
        p = starP;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// Name order, letter case ignored, then byte order.
bool NameBefore(const QByteArray& a, const QByteArray& b) {
    const qsizetype common = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(Folded(a[i]));
        const auto y = static_cast<unsigned char>(Folded(b[i]));
        if (x != y) return x < y;
    }
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The names of the open folder `dir` that match `pattern`, in name order. Every entry counts:
// hidden ones, links whose target is gone, and names that are no UTF-8.
QList<QByteArray> MatchingNames(DIR* dir, const QString& pattern) {
    const QByteArray wanted = pattern.toUtf8();
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (name == "." || name == "..") continue;
        if (Matches(wanted, name)) names << name.toByteArray();
    }
    std::sort(names.begin(), names.end(), NameBefore);
    return names;
}

// True when the entry `name` of the folder `dir` is gone: another removal took it meanwhile.
bool Gone(int dir, const char* name) {
    struct stat st {};
    return ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

bool Unlinked(int dir, const char* name) { return ::unlinkat(dir, name, 0) == 0 || Gone(dir, name); }

// Deletes one matching entry of the folder `dir`; false when it cannot or must not go and is
// still there.
bool DeleteEntry(int dir, const QByteArray& name) {
    struct stat st {};
    if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (S_ISLNK(st.st_mode)) return Unlinked(dir, name.constData());  // the link itself, never its target
    if (!S_ISREG(st.st_mode)) return false;  // a folder (never emptied), a device, a pipe
    // A file its owner made read-only is kept: somebody protected it, and it ends the pattern.
    if (!(st.st_mode & S_IWUSR)) return false;
    return Unlinked(dir, name.constData());
}

// A character that changes how a shown path reads without being seen: a control character (a
// line break among them), a line or paragraph separator, or a mark that turns the text's direction.
bool Unseen(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x061C || code == 0x200E || code == 0x200F ||
           code == 0x2028 || code == 0x2029 || (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

// A path as the box shows it (see LeftInPlaceText).
QString PathAsTold(const QByteArray& path) {
    static const char kHex[] = "0123456789ABCDEF";
    QString shown;
    bool escaped = false;
    for (qsizetype at = 0; at < path.size();) {
        char32_t code = 0;
        const int length = Utf8Length(path, at, code);
        const qsizetype size = qMax(1, length);
        if (length == 0 || Unseen(code)) {
            for (qsizetype i = at; i < at + size; ++i) {
                const auto byte = static_cast<unsigned char>(path[i]);
                shown += QLatin1String("\\x") + QLatin1Char(kHex[byte >> 4]) + QLatin1Char(kHex[byte & 0xF]);
            }
            escaped = true;
        } else if (code == '\\') {
            shown += QLatin1String("\\\\");
        } else {
            shown += QString::fromUtf8(path.constData() + at, size);
        }
        at += size;
    }
    return escaped ? shown : QString::fromUtf8(path);
}

// Notes, once, the link to a folder elsewhere that keeps `folder` from being entered: what the game
// kept behind it stays, and the user is to learn where.
void NoteLinkedFolder(const QString& folder) {
    const QString link = LinkedFolderOnTheWay(folder);
    if (!link.isEmpty() && !Uninstall().LinkedFolders.contains(link)) Uninstall().LinkedFolders << link;
}

}  // namespace

void FindMatchingFiles(const QString& folder, const QString& pattern) {
    if (!IsGameFolder(folder)) {
        NoteLinkedFolder(folder);
        return;
    }
    const QByteArray folderPath = QFile::encodeName(folder);
    // The folder as it stands, never through a link put in its place meanwhile. One that cannot
    // be opened (gone meanwhile, as another removal took it) matches nothing.
    const int fd = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    DIR* const dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    for (const QByteArray& name : MatchingNames(dir, pattern)) {
        if (DeleteEntry(::dirfd(dir), name)) continue;
        const QByteArray path = folderPath + '/' + name;
        if (!Uninstall().LeftInPlace.contains(path)) Uninstall().LeftInPlace << path;
    }
    ::closedir(dir);
}

void RemoveFolder(const QString& path) {
    if (!IsGameFolder(path)) {
        NoteLinkedFolder(path);
        return;
    }
    QDir().rmdir(path);  // only an empty folder goes
}

// The files of one pattern, the copies the game set aside of them and the temporary files of
// their writes cut short.
void RemoveWithSetAside(const QString& folder, const QString& pattern) {
    FindMatchingFiles(folder, pattern);
    FindMatchingFiles(folder, pattern + kSetAsideTag);
    FindMatchingFiles(folder, pattern + kOwnWriteTail);
    FindMatchingFiles(folder, pattern + kWriteTail);
}

void DeleteCleanUpFiles() {
    const UninstallState& s = Uninstall();
    FindMatchingFiles(s.DataFolder, QStringLiteral("*.txt"));
    FindMatchingFiles(s.ScoresFolder, QStringLiteral("rivivid.log"));
    FindMatchingFiles(s.DataFolder, kWorkFile);
}

void RemoveCreatedFiles() {
    const UninstallState& s = Uninstall();
    for (const char* pattern : kScorePatterns) RemoveWithSetAside(s.ScoresFolder, QLatin1String(pattern));
    for (const char* pattern : kWorkCopyPatterns) RemoveWithSetAside(s.DataFolder, QLatin1String(pattern));
    for (const char* name : {"rovavuzi.hlp", "rovavuzi.pdf", "*.pnh"}) FindMatchingFiles(s.DataFolder, QLatin1String(name));
    const QString turnData = SubFolder(s.DataFolder, kTurnData);
    RemoveWithSetAside(turnData, QStringLiteral("*.pnt"));
    // What stood in the turn folder's place (a file, a pipe, a link) and the game kept aside.
    FindMatchingFiles(s.DataFolder, kTurnData + kSetAsideTag);
    // And what stood in the scoreboard folder's place (a file, a pipe, a socket, a link to a file).
    if (s.UseSpecialFolders) FindMatchingFiles(s.MakerDocsFolder, QFileInfo(s.ScoresFolder).fileName() + kSetAsideTag);
    const QString downloads = SubFolder(s.DataFolder, kDownloads);
    for (const char* pattern : kDownloadPatterns) FindMatchingFiles(downloads, QLatin1String(pattern));
    for (const char* pattern : kDiagnosticPatterns) RemoveWithSetAside(s.ScoresFolder, QLatin1String(pattern));
    RemoveWithSetAside(s.ScoresFolder, kDiagnosticWork);
    // The copies set aside of the work folder's own files, which go with the clean-up files, and
    // the temporary files of their writes cut short.
    for (const QString& name : {kWorkFile, kPageDownload}) {
        FindMatchingFiles(s.DataFolder, name + kSetAsideTag);
        FindMatchingFiles(s.DataFolder, name + kOwnWriteTail);
        FindMatchingFiles(s.DataFolder, name + kWriteTail);
    }
    // The settings go too, so that the next start is the first one again.
    RemoveWithSetAside(s.ScoresFolder, kSettingsBackup);
    for (const char* pattern : kSettingsPatterns) FindMatchingFiles(s.SettingsFolder, QLatin1String(pattern));

    // The clean-up files before the folders: a game that did not end its own way (killed, or the
    // computer switched off) leaves its work file and start-up log behind, and their folders must
    // go all the same.
    DeleteCleanUpFiles();

    RemoveFolder(downloads);
    RemoveFolder(turnData);
    if (s.UseSpecialFolders) {
        RemoveFolder(s.ScoresFolder);
        RemoveFolder(s.MakerDocsFolder);
        RemoveFolder(s.DataFolder);
        RemoveFolder(s.SettingsFolder);
    }
}

QString LeftInPlaceText(const QList<QByteArray>& left, const QStringList& linked) {
    QString text;
    if (!left.isEmpty()) {
        text = QStringLiteral("These files could not be removed and are still there:\n");
        for (const QByteArray& path : left.mid(0, kPathsTold)) text += QLatin1Char('\n') + QDir::toNativeSeparators(PathAsTold(path));
        if (left.size() > kPathsTold) text += QStringLiteral("\n\n... and %1 more.").arg(left.size() - kPathsTold);
    }
    if (!linked.isEmpty()) {
        if (!text.isEmpty()) text += QStringLiteral("\n\n");
        text += QStringLiteral("These folders of the game are links, which were not followed: what the game kept where "
                               "they lead is still there. Please remove it yourself, then the link:");
        for (const QString& link : linked) {
            // Where the link leads in the end, through any further links, named as the system
            // names it.
            QString target;
            if (char* const real = ::realpath(QFile::encodeName(link).constData(), nullptr)) {
                target = PathAsTold(QByteArray(real));
                std::free(real);
            } else {
                target = QFileInfo(link).symLinkTarget();
            }
            text += QStringLiteral("\n\n") + QDir::toNativeSeparators(PathAsTold(QFile::encodeName(link))) +
                    QStringLiteral("\n    leads to ") + QDir::toNativeSeparators(target);
        }
    }
    return text;
}

}  // namespace vandrel
