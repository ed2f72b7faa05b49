#include "platform/folders.h"

#include "platform/file_bytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>

#include <dirent.h>
#include <sys/stat.h>

#ifndef RVZ_SOURCE_ASSETS_DIR
#define RVZ_SOURCE_ASSETS_DIR ""
#endif

namespace rvz::folders {

namespace {

struct Cache {
    std::optional<QString> program, appData, documents, config, runtime, music;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

QString Root() { return QString::fromLocal8Bit(qgetenv(kRootVariable)); }

QString StripTrailing(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

QString Standard(QStandardPaths::StandardLocation location, const char* underRoot) {
    const QString root = Root();
    if (!root.isEmpty()) return StripTrailing(Join(NativePath(root), QString::fromLatin1(underRoot)));
    return StripTrailing(QStandardPaths::writableLocation(location));
}

QString FindProgramFolder() {
    const QString root = Root();
    if (!root.isEmpty()) {
        const QString own = Join(NativePath(root), QStringLiteral("program"));
        if (QFileInfo(own).isDir()) return own;
    }
    // An installed copy keeps its files in <prefix>/share/rovavuzi beside <prefix>/bin.
    if (QCoreApplication::instance()) {
        const QString installed =
            QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/rovavuzi"));
        if (QFileInfo(installed).isDir()) return QDir::cleanPath(installed);
    }
    // A build runs from the source tree's assets.
    const QString source = QString::fromUtf8(RVZ_SOURCE_ASSETS_DIR);
    if (!source.isEmpty() && QFileInfo(source).isDir()) return QDir::cleanPath(source);
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

// The names in a folder, as the system lists them (without "." and ".."), each ended by a zero
// byte: the toolkit's listings build a file's details for every entry, which costs milliseconds in
// a folder of hundreds, and a name is decoded only when it may match.
using Names = QByteArray;

Names ListNames(const QString& folder) {
    Names names;
    if (DIR* folderList = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* entry = ::readdir(folderList))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.append(entry->d_name, static_cast<qsizetype>(std::strlen(entry->d_name)) + 1);
        ::closedir(folderList);
    }
    return names;
}

// The listings of the folders looked into lately, kept between lookups: a path that does not
// exist as spelled looks into every folder above it, and the start asks for dozens of such paths
// (the card layouts in another case, files not made yet) under the same few folders, a busy
// temporary folder among them. A kept listing is used only while the folder is the same one with
// the same times of change: any entry made, renamed or removed since (by this program or
// another) changes them. A folder changed shortly before it was listed is not kept: the system
// stamps changes with a clock that moves in steps, so a change made just after the listing could
// carry the very same time; a folder whose times have no fraction of a second is held to a
// coarser clock still.
struct KeptListing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{}, changed{};
    Names names;
};

constexpr qsizetype kListingsKept = 64;
constexpr qint64 kFineClockStepNs = 100'000'000;   // well above a system tick
constexpr qint64 kCoarseClockStepNs = 2'000'000'000;  // file systems that keep whole (or even) seconds

std::mutex& ListingsLock() {
    static std::mutex lock;
    return lock;
}

QHash<QString, KeptListing>& KeptListings() {
    static QHash<QString, KeptListing> listings;
    return listings;
}

qint64 Nanoseconds(const timespec& t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

Names NamesInFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    struct stat before {};
    if (::stat(path.constData(), &before) != 0 || !S_ISDIR(before.st_mode)) return ListNames(folder);
    {
        const std::lock_guard<std::mutex> hold(ListingsLock());
        const auto kept = KeptListings().constFind(folder);
        if (kept != KeptListings().constEnd() && kept->device == before.st_dev && kept->inode == before.st_ino &&
            SameTime(kept->modified, before.st_mtim) && SameTime(kept->changed, before.st_ctim))
            return kept->names;
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    Names names = ListNames(folder);
    const bool wholeSeconds = before.st_mtim.tv_nsec == 0 && before.st_ctim.tv_nsec == 0;
    const qint64 settled = Nanoseconds(now) - (wholeSeconds ? kCoarseClockStepNs : kFineClockStepNs);
    const std::lock_guard<std::mutex> hold(ListingsLock());
    auto& listings = KeptListings();
    if (Nanoseconds(before.st_mtim) < settled && Nanoseconds(before.st_ctim) < settled) {
        if (listings.size() >= kListingsKept && !listings.contains(folder)) listings.clear();
        listings.insert(folder, {before.st_dev, before.st_ino, before.st_mtim, before.st_ctim, names});
    } else {
        listings.remove(folder);
    }
    return names;
}

// The entries of a folder whose names match `name` ignoring case, the exact name first.
// One resolution lists each folder at most once, however often its back-tracking or the fall-back
// for a path that does not exist asks again.
using FolderLists = QHash<QString, Names>;

bool IsAscii(const char* text, qsizetype size) {
    return std::all_of(text, text + size, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The entries of `folder` whose names equal `name` but for case, sorted, the exact one first.
// Where both names are plain ASCII their bytes are compared as they stand (the letters' case
// aside, which is all the toolkit's comparison folds in ASCII); any other entry is decoded and
// compared as text.
QStringList MatchesInFolder(FolderLists& lists, const QString& folder, const QString& name) {
    const QString where = folder.isEmpty() ? QStringLiteral("/") : folder;
    auto listed = lists.constFind(where);
    if (listed == lists.constEnd()) listed = lists.insert(where, NamesInFolder(where));
    const bool asciiName = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; });
    const QByteArray nameBytes = asciiName ? name.toLatin1() : QByteArray();
    QStringList matches;
    const char* entry = listed->constData();
    const char* const end = entry + listed->size();
    while (entry < end) {
        const auto size = static_cast<qsizetype>(std::strlen(entry));
        bool match = false;
        if (asciiName && IsAscii(entry, size)) {
            match = size == nameBytes.size() &&
                    std::equal(entry, entry + size, nameBytes.constData(),
                               [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
        } else {
            match = QFile::decodeName(QByteArray(entry, size)).compare(name, Qt::CaseInsensitive) == 0;
        }
        if (match) matches << QFile::decodeName(QByteArray(entry, size));
        entry += size + 1;
    }
    matches.sort();
    const qsizetype exact = matches.indexOf(name);
    if (exact > 0) matches.move(exact, 0);
    return matches;
}

// The first existing path from `base` on through parts[i..], each part's matches tried in turn;
// "" when none exists.
QString ResolveFrom(FolderLists& lists, const QString& base, const QStringList& parts, int i) {
    if (i == parts.size()) return base;
    const QString& part = parts[i];
    const auto joined = [&base](const QString& name) { return base.isEmpty() ? name : Join(base, name); };
    if (part == QLatin1String(".") || part == QLatin1String("..")) return ResolveFrom(lists, joined(part), parts, i + 1);
    // The name as given needs no look at the folder's list.
    if (QFileInfo::exists(joined(part))) {
        const QString found = ResolveFrom(lists, joined(part), parts, i + 1);
        if (!found.isEmpty()) return found;
    }
    for (const QString& name : MatchesInFolder(lists, base.isEmpty() ? QStringLiteral(".") : base, part)) {
        if (name == part) continue;
        const QString found = ResolveFrom(lists, joined(name), parts, i + 1);
        if (!found.isEmpty()) return found;
    }
    return {};
}

QRegularExpression WildcardExpression(const QString& pattern) {
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                              QRegularExpression::CaseInsensitiveOption);
}

}  // namespace

QString ProgramFolder() {
    auto& c = TheCache();
    if (!c.program) c.program = FindProgramFolder();
    return *c.program;
}

QString AppDataFolder() {
    auto& c = TheCache();
    if (!c.appData) c.appData = Standard(QStandardPaths::GenericDataLocation, "data");
    return *c.appData;
}

QString DocumentsFolder() {
    auto& c = TheCache();
    if (!c.documents) c.documents = Standard(QStandardPaths::DocumentsLocation, "documents");
    return *c.documents;
}

QString MusicFolder() {
    auto& c = TheCache();
    if (!c.music) c.music = Standard(QStandardPaths::MusicLocation, "music");
    return *c.music;
}

QString ConfigFolder() {
    auto& c = TheCache();
    if (!c.config) c.config = Standard(QStandardPaths::GenericConfigLocation, "config");
    return *c.config;
}

QString RuntimeFolder() {
    auto& c = TheCache();
    if (!c.runtime) {
        const QString root = Root();
        c.runtime = root.isEmpty() ? Join(StripTrailing(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)),
                                          QStringLiteral("rovavuzi"))
                                   : Join(NativePath(root), QStringLiteral("run"));
    }
    return *c.runtime;
}

void Reset() {
    TheCache() = Cache{};
    const std::lock_guard<std::mutex> hold(ListingsLock());
    KeptListings().clear();
}

QString NativePath(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString Join(const QString& folder, const QString& name) {
    const QString f = NativePath(folder);
    const QString n = NativePath(name);
    if (f.isEmpty()) return n;
    if (n.isEmpty()) return f;
    const bool fSlash = f.endsWith(QLatin1Char('/'));
    const bool nSlash = n.startsWith(QLatin1Char('/'));
    if (fSlash && nSlash) return f + n.mid(1);
    if (fSlash || nSlash) return f + n;
    return f + QLatin1Char('/') + n;
}

QString ResolveCase(const QString& path) {
    const QString p = NativePath(path);
    if (p.isEmpty() || QFileInfo::exists(p)) return p;
    const bool absolute = p.startsWith(QLatin1Char('/'));
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    FolderLists lists;
    QString resolved = ResolveFrom(lists, absolute ? QStringLiteral("/") : QString(), parts, 0);
    if (resolved.isEmpty()) {
        // Nothing exists: the folders that do, as found, and the rest as given.
        resolved = absolute ? QStringLiteral("/") : QString();
        bool matching = true;
        for (const QString& part : parts) {
            QString next = part;
            if (matching && part != QLatin1String(".") && part != QLatin1String("..")) {
                const QStringList found = MatchesInFolder(lists, resolved.isEmpty() ? QStringLiteral(".") : resolved, part);
                if (found.isEmpty())
                    matching = false;
                else
                    next = found.first();
            }
            resolved = resolved.isEmpty() ? next : Join(resolved, next);
        }
    }
    if (p.endsWith(QLatin1Char('/')) && !resolved.endsWith(QLatin1Char('/'))) resolved += QLatin1Char('/');
    return resolved;
}

bool FileExistsCI(const QString& path) {
    if (path.trimmed().isEmpty()) return false;
    return QFileInfo(ResolveCase(path)).isFile();
}

bool EnsureFolder(const QString& path, QString* error) {
    const QString p = NativePath(path);
    if (p.isEmpty()) {
        if (error) *error = QStringLiteral("No folder was named.");
        return false;
    }
    const QFileInfo info(ResolveCase(p));
    if (info.isDir()) return true;
    if (info.exists()) {
        if (error) *error = QStringLiteral("\"%1\" exists and is not a folder.").arg(p);
        return false;
    }
    if (!QDir().mkpath(p)) {
        if (error) *error = QStringLiteral("The folder \"%1\" could not be created.").arg(p);
        return false;
    }
    return true;
}

QStringList ListFiles(const QString& folder, const QString& pattern, Listing listing) {
    const QDir dir(ResolveCase(folder));
    const QRegularExpression re = WildcardExpression(pattern);
    // System brings the pipes, devices, sockets and links leading nowhere or to one of them.
    const QDir::Filters kinds = listing == Listing::Everything ? QDir::AllEntries | QDir::System : QDir::Files;
    QStringList names;
    for (const QString& name : dir.entryList(kinds | QDir::NoDotAndDotDot))
        if (re.match(name).hasMatch()) names << name;
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QStringList Volumes() {
    QStringList roots{QStringLiteral("/")};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Only volumes on a device: the system's own pseudo file systems hold no files of a person.
        const QString root = volume.rootPath();
        if (!volume.isValid() || root == QLatin1String("/") || !volume.device().startsWith("/dev/")) continue;
        if (!roots.contains(root)) roots << root;
    }
    std::sort(roots.begin() + 1, roots.end());
    return roots;
}

QString VolumeOf(const QString& path) {
    const QString clean = QDir::cleanPath(NativePath(path));
    QString best = QStringLiteral("/");
    for (const QString& root : Volumes())
        if (root.size() > best.size() && (clean == root || clean.startsWith(root + QLatin1Char('/')))) best = root;
    return best;
}

QStringList ListFilesIn(const QString& parent, const QString& name, const QString& pattern) {
    const QString base = ResolveCase(parent);
    const QString given = Join(base, name);
    // Only a folder of its own is listed: a link in its place could lead anywhere.
    if (FolderStandsAt(given)) return ListFiles(given, pattern);
    FolderLists lists;
    for (const QString& match : MatchesInFolder(lists, base, name)) {
        const QString folder = Join(base, match);
        if (FolderStandsAt(folder)) return ListFiles(folder, pattern);
    }
    return {};
}

}  // namespace rvz::folders
