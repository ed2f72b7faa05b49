#include "platform/registry.h"

#include "platform/file_bytes.h"
#include "platform/folders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rvz::registry {

namespace {

// The deepest key path the file may hold: a deeper one makes the whole file count as damaged
// when it is read, so it is never written either.
constexpr int kDeepestKey = 64;
// The largest file read: the store of a player's preferences takes some kilobytes.
constexpr qint64 kLargestFile = 8 * 1024 * 1024;
// The tag of a copy of the file as it was written, kept before the file is read otherwise.
constexpr const char* kAsWrittenTag = ".as-written-";

struct Value {
    QString name;
    ValueKind kind = ValueKind::Text;
    QString text;     // for Text
    QByteArray data;  // for Binary
};

struct Key {
    QString name;
    std::map<QString, Value> values;                 // by folded name
    std::map<QString, std::unique_ptr<Key>> subkeys;  // by folded name
};

QString Fold(const QString& name) { return name.toCaseFolded(); }

QStringList SplitPath(const QString& path) { return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts); }

// What the file looks like: which file it is, its time and size (nothing while there is no file).
// Every write puts a new file in place, so the file's identity tells a rewrite even when it keeps
// the size and comes within the clock tick the file system stamps times in.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 seconds = 0, nanoseconds = 0;
    qint64 size = -1;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOfFile() {
    struct stat st {};
    if (::stat(QFile::encodeName(StoreFile()).constData(), &st) != 0) return {};
    return {st.st_dev, st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size};
}

struct Store {
    bool loaded = false;
    bool readOnly = false;
    std::unique_ptr<Key> root = std::make_unique<Key>();
    QString notice;
    // A write has failed in this run and the user has been told (once per run).
    bool writeFailureTold = false;
    // The leftovers of writes cut short have been looked for (once, at the first reading).
    bool swept = false;
    int batchDepth = 0;
    bool batchDirty = false;
    bool batchDiscarded = false;
    // What the file looked like when last read or written, to notice another copy's changes.
    FileStamp stamp;
    // The file last found naming something twice, and whether it could not be kept as written
    // (KeepFileAsWritten).
    FileStamp keptAsWritten;
    bool keptAsWrittenReadOnly = false;
};

Store& TheStore() {
    static Store store;
    return store;
}

void Stamp(Store& s) { s.stamp = StampOfFile(); }

// ------------------------------------------------------------------- file format

// The file is written straight from the tree (the toolkit's document model would build a copy of
// it first, which costs more than the write itself): one key a line, indented by its depth.
void AppendString(QByteArray& out, const QString& text) {
    out += '"';
    for (const char ch : text.toUtf8()) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

void AppendKey(QByteArray& out, const Key& key, int depth) {
    const QByteArray indent(2 * depth, ' ');
    out += indent + "{\"name\": ";
    AppendString(out, key.name);
    out += ", \"values\": [";
    bool first = true;
    for (const auto& [folded, v] : key.values) {
        out += first ? "\n" : ",\n";
        first = false;
        out += indent + "  {\"name\": ";
        AppendString(out, v.name);
        if (v.kind == ValueKind::Text) {
            out += ", \"text\": ";
            AppendString(out, v.text);
        } else {
            out += ", \"binary\": \"" + v.data.toBase64() + '"';
        }
        out += '}';
    }
    out += "], \"keys\": [";
    first = true;
    for (const auto& [folded, sub] : key.subkeys) {
        out += first ? "\n" : ",\n";
        first = false;
        AppendKey(out, *sub, depth + 1);
    }
    out += "]}";
}

QByteArray FileText(const Key& root) {
    QByteArray out = "{\"format\": 1, \"root\":\n";
    AppendKey(out, root, 1);
    out += "\n}\n";
    return out;
}

// The first place the file names twice, as the notice tells it: a key (two spellings that differ
// only in letter case are one key), a value of a key, or an entry of either.
void NoteTwice(QString& twice, const QString& place) {
    if (twice.isEmpty()) twice = place;
}

// A key as the notice names it: by its path, the top key (which has none) as such.
QString KeyPlace(const QString& path) {
    return path.isEmpty() ? QStringLiteral("the top key") : QStringLiteral("the key \"%1\"").arg(path);
}

// A value of a key read: one the key holds already takes the later contents (as a later line of
// an edit is the one meant) and keeps its first spelling.
void TakeValue(Key& key, Value v, const QString& path, QString& twice) {
    const auto [it, fresh] = key.values.try_emplace(Fold(v.name), v);
    if (fresh) return;
    NoteTwice(twice, QStringLiteral("the value \"%1\" of %2").arg(v.name, KeyPlace(path)));
    v.name = it->second.name;
    it->second = std::move(v);
}

QString SubPath(const QString& path, const QString& name) { return path.isEmpty() ? name : path + QLatin1Char('\\') + name; }

void TakeKey(Key& into, std::unique_ptr<Key> sub, const QString& subPath, QString& twice);

// A key written again: what the later one holds is added to the earlier, its values and its keys
// alike, so that neither loses what the other holds.
void MergeKey(Key& into, Key&& later, const QString& path, QString& twice) {
    for (auto& [folded, v] : later.values) TakeValue(into, std::move(v), path, twice);
    for (auto& [folded, sub] : later.subkeys) {
        const QString subPath = SubPath(path, sub->name);
        TakeKey(into, std::move(sub), subPath, twice);
    }
}

// A key read below another: one that key holds already takes what it holds (MergeKey).
void TakeKey(Key& into, std::unique_ptr<Key> sub, const QString& subPath, QString& twice) {
    auto& slot = into.subkeys[Fold(sub->name)];
    if (!slot) {
        slot = std::move(sub);
        return;
    }
    NoteTwice(twice, QStringLiteral("the key \"%1\"").arg(subPath));
    MergeKey(*slot, std::move(*sub), subPath, twice);
}

// The tree of keys from the file. A key or a value the file holds twice is read as one (see
// TakeValue, MergeKey), and the first such place is noted in `twice`.
bool FromJson(const QJsonObject& o, Key& key, int depth, const QString& path, QString& twice) {
    if (depth > 64) return false;
    if (!o.value(QStringLiteral("name")).isString()) return false;
    key.name = o.value(QStringLiteral("name")).toString();
    const QJsonValue values = o.value(QStringLiteral("values"));
    const QJsonValue keys = o.value(QStringLiteral("keys"));
    if (!values.isArray() || !keys.isArray()) return false;
    for (const QJsonValue& entry : values.toArray()) {
        if (!entry.isObject()) return false;
        const QJsonObject vo = entry.toObject();
        Value v;
        if (!vo.value(QStringLiteral("name")).isString()) return false;
        v.name = vo.value(QStringLiteral("name")).toString();
        if (vo.value(QStringLiteral("text")).isString()) {
            v.kind = ValueKind::Text;
            v.text = vo.value(QStringLiteral("text")).toString();
        } else if (vo.value(QStringLiteral("binary")).isString()) {
            v.kind = ValueKind::Binary;
            auto decoded = QByteArray::fromBase64Encoding(vo.value(QStringLiteral("binary")).toString().toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded) return false;
            v.data = *decoded;
        } else {
            return false;
        }
        TakeValue(key, std::move(v), path, twice);
    }
    for (const QJsonValue& entry : keys.toArray()) {
        if (!entry.isObject()) return false;
        auto sub = std::make_unique<Key>();
        const QString subPath = SubPath(path, entry.toObject().value(QStringLiteral("name")).toString());
        if (!FromJson(entry.toObject(), *sub, depth + 1, subPath, twice) || sub->name.isEmpty()) return false;
        TakeKey(key, std::move(sub), subPath, twice);
    }
    return true;
}

// ------------------------------------------------------------------- entries written twice

// The file's JSON as written, element by element. The toolkit's document model keeps only the last
// of an entry written twice in one object (an edit by hand: "values" or "text" twice) and says
// nothing; this reading sees both. It is made only of text the toolkit has taken as JSON, and
// points into that text, which outlives it.
struct Written {
    enum class Kind { Object, Array, Other };
    Kind kind = Kind::Other;
    QByteArrayView text;                    // Other: as written (a string with its quotes)
    std::vector<QByteArrayView> nameTexts;  // Object: the entries' names as written, with their quotes
    std::vector<QByteArray> names;          // Object: the entries' names, their escapes resolved
    std::vector<Written> items;             // Object: the entries' values; Array: the elements
    QStringList twice;                      // Object: the names it held more than once, taken together
};

// The text of a JSON string as written (with its quotes).
QByteArray StringText(QByteArrayView written) {
    const QByteArrayView inner = written.sliced(1, written.size() - 2);
    // The common name has no escape: its bytes are its text, not copied.
    if (!inner.contains('\\')) return QByteArray::fromRawData(inner.data(), inner.size());
    const QJsonDocument one = QJsonDocument::fromJson(QByteArray("[") + written.toByteArray() + ']');
    return one.array().at(0).toString().toUtf8();
}

bool AnyNameTwice(const std::vector<QByteArray>& names) {
    // The file's own objects hold two or three entries: those are compared as they stand.
    if (names.size() <= 8) {
        for (size_t i = 1; i < names.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (names[i] == names[j]) return true;
        return false;
    }
    std::vector<QByteArray> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

class WrittenReader {
public:
    explicit WrittenReader(QByteArrayView bytes) : bytes_(bytes) {}

    // Whether an object of the text holds an entry twice: a look that builds nothing, since the
    // file that does is the rare one.
    bool AnyEntryTwice() { return Whole(nullptr) && twice_; }
    // The text element by element.
    bool Read(Written& top) { return Whole(&top); }

private:
    // Deeper than the toolkit's own limit: never met in a text it took.
    static constexpr int kDeepest = 1100;

    bool Whole(Written* top) {
        at_ = bytes_.startsWith("\xEF\xBB\xBF") ? 3 : 0;  // a byte-order mark, which the toolkit passes over
        if (!Value(top, 0)) return false;
        Space();
        return at_ == bytes_.size();
    }
    bool More() const { return at_ < bytes_.size(); }
    char Next() const { return bytes_[at_]; }
    void Space() {
        while (More() && (Next() == ' ' || Next() == '\t' || Next() == '\n' || Next() == '\r')) ++at_;
    }
    bool Take(char c) {
        Space();
        if (!More() || Next() != c) return false;
        ++at_;
        return true;
    }
    bool String(QByteArrayView& text) {
        Space();
        const qsizetype start = at_;
        if (!More() || Next() != '"') return false;
        for (++at_; More(); ++at_) {
            if (Next() == '\\') {
                ++at_;
            } else if (Next() == '"') {
                text = bytes_.sliced(start, ++at_ - start);
                return true;
            }
        }
        return false;
    }
    // One element into `w`; with none, only looked at.
    bool Value(Written* w, int depth) {
        Space();
        if (!More()) return false;
        const char first = Next();
        if (first == '{' || first == '[') {
            if (depth >= kDeepest) return false;
            ++at_;
            const bool object = first == '{';
            if (w) w->kind = object ? Written::Kind::Object : Written::Kind::Array;
            // A look keeps the names of an object in a list of its depth's own, used again.
            if (!w && object) {
                if (looked_.size() <= static_cast<size_t>(depth)) looked_.resize(depth + 1);
                looked_[depth].clear();
            }
            const char close = object ? '}' : ']';
            Space();
            if (More() && Next() == close) {
                ++at_;
                return true;
            }
            do {
                if (object) {
                    QByteArrayView name;
                    if (!String(name) || !Take(':')) return false;
                    (w ? w->names : looked_[depth]).push_back(StringText(name));
                    if (w) w->nameTexts.push_back(name);
                }
                if (w) w->items.emplace_back();
                if (!Value(w ? &w->items.back() : nullptr, depth + 1)) return false;
            } while (Take(','));
            if (!w && object && !twice_) twice_ = AnyNameTwice(looked_[depth]);
            return Take(close);
        }
        QByteArrayView text;
        if (first == '"') {
            if (!String(text)) return false;
        } else {
            // A number, true, false or null: up to what ends it.
            const qsizetype start = at_;
            while (More() && !QByteArrayView(",:]} \t\n\r").contains(Next())) ++at_;
            if (at_ == start) return false;
            text = bytes_.sliced(start, at_ - start);
        }
        if (w) {
            w->kind = Written::Kind::Other;
            w->text = text;
        }
        return true;
    }

    QByteArrayView bytes_;
    qsizetype at_ = 0;
    // The names of the objects being looked at, by depth.
    std::vector<std::vector<QByteArray>> looked_;
    bool twice_ = false;
};

// An entry written again in one object, taken into the earlier: two lists are one list, the
// earlier's elements first; two objects are one holding the entries of both; of anything else the
// later stands, as of a value written twice.
void Combine(Written& earlier, Written&& later) {
    if (earlier.kind != later.kind || earlier.kind == Written::Kind::Other) {
        earlier = std::move(later);
        return;
    }
    if (earlier.kind == Written::Kind::Object) {
        earlier.nameTexts.insert(earlier.nameTexts.end(), later.nameTexts.begin(), later.nameTexts.end());
        earlier.names.insert(earlier.names.end(), later.names.begin(), later.names.end());
    }
    std::move(later.items.begin(), later.items.end(), std::back_inserter(earlier.items));
}

// Takes the entries each object holds twice together (Combine), as a key written twice is read: a
// key's "values" or "keys" twice are one list, which the keys and values of both then join as
// theirs do (TakeValue, TakeKey). True when any object held an entry twice.
bool TakeTogether(Written& w) {
    bool any = false;
    if (w.kind == Written::Kind::Object && AnyNameTwice(w.names)) {
        any = true;
        Written one;
        one.kind = Written::Kind::Object;
        std::map<QByteArray, size_t> at;
        for (size_t i = 0; i < w.items.size(); ++i) {
            const auto [earlier, fresh] = at.try_emplace(w.names[i], one.items.size());
            if (fresh) {
                one.nameTexts.push_back(w.nameTexts[i]);
                one.names.push_back(w.names[i]);
                one.items.push_back(std::move(w.items[i]));
                continue;
            }
            Combine(one.items[earlier->second], std::move(w.items[i]));
            const QString name = QString::fromUtf8(w.names[i]);
            if (!one.twice.contains(name)) one.twice << name;
        }
        w = std::move(one);
    }
    for (Written& item : w.items) any = TakeTogether(item) || any;
    return any;
}

void AppendWritten(QByteArray& out, const Written& w) {
    switch (w.kind) {
    case Written::Kind::Other: out += w.text; return;
    case Written::Kind::Array:
    case Written::Kind::Object: {
        const bool object = w.kind == Written::Kind::Object;
        out += object ? '{' : '[';
        for (size_t i = 0; i < w.items.size(); ++i) {
            if (i > 0) out += ',';
            if (object) {
                out += w.nameTexts[i];
                out += ':';
            }
            AppendWritten(out, w.items[i]);
        }
        out += object ? '}' : ']';
        return;
    }
    }
}

const Written* Entry(const Written& object, const char* name) {
    for (size_t i = 0; i < object.names.size(); ++i)
        if (object.names[i] == name) return &object.items[i];
    return nullptr;
}

// The text of an object's entry "name", when it is a string.
QString NameOf(const Written& object) {
    const Written* name = Entry(object, "name");
    if (!name || name->kind != Written::Kind::Other || !name->text.startsWith('"')) return {};
    return QString::fromUtf8(StringText(name->text));
}

// The first entry a key (at `path`), its values or its keys held twice, as the notice tells it; ""
// when none did.
QString EntryTwiceInKey(const Written& key, const QString& path) {
    if (!key.twice.isEmpty()) return QStringLiteral("the entry \"%1\" of %2").arg(key.twice.first(), KeyPlace(path));
    if (const Written* values = Entry(key, "values"))
        for (const Written& value : values->items)
            if (!value.twice.isEmpty())
                return QStringLiteral("the entry \"%1\" of the value \"%2\" of %3")
                    .arg(value.twice.first(), NameOf(value), KeyPlace(path));
    if (const Written* keys = Entry(key, "keys"))
        for (const Written& sub : keys->items)
            if (sub.kind == Written::Kind::Object)
                if (QString place = EntryTwiceInKey(sub, SubPath(path, NameOf(sub))); !place.isEmpty()) return place;
    return {};
}

// The document as the file means it where an object of it holds an entry twice: both taken
// together (TakeTogether), and the first such entry the store reads noted in `twice`. Otherwise
// the toolkit's own reading.
QJsonDocument WithEntriesTwiceTogether(const QByteArray& bytes, const QJsonDocument& read, QString& twice) {
    if (!WrittenReader(bytes).AnyEntryTwice()) return read;
    Written top;
    if (!WrittenReader(bytes).Read(top) || !TakeTogether(top)) return read;
    if (!top.twice.isEmpty()) NoteTwice(twice, QStringLiteral("the entry \"%1\" at its top").arg(top.twice.first()));
    if (const Written* root = Entry(top, "root"); root && root->kind == Written::Kind::Object)
        NoteTwice(twice, EntryTwiceInKey(*root, QString()));
    QByteArray text;
    AppendWritten(text, top);
    QJsonParseError error{};
    const QJsonDocument together = QJsonDocument::fromJson(text, &error);
    return error.error == QJsonParseError::NoError ? together : read;
}

std::function<void()>& NoticeHandler() {
    static std::function<void()> handler;
    return handler;
}

void AddNotice(Store& s, const QString& text) {
    s.notice = s.notice.isEmpty() ? text : s.notice + QStringLiteral("\n\n") + text;
    std::fprintf(stderr, "%s\n", qPrintable(text));
    if (NoticeHandler()) NoticeHandler()();
}

void SetAside(Store& s, const QString& file, const QString& why) {
    QString aside;
    // What stands there is moved whole: a link as the link itself, never what it leads to.
    if (folders::SetAside(file, QStringLiteral(".unreadable-"), &aside)) {
        AddNotice(s, QStringLiteral("The settings file\n\"%1\"\n%2. It was kept as\n\"%3\"\nand the game starts with "
                                  "default settings.")
                           .arg(file, why, aside));
    } else {
        s.readOnly = true;
        AddNotice(s, QStringLiteral("The settings file\n\"%1\"\n%2 and could not be set aside.\nThe game starts with "
                                  "default settings and will not change that file.")
                           .arg(file, why));
    }
}

// The temporary files of writes that were cut short (the program killed half-way): only names the
// game's writer gives its temporaries ("registry.json.rovavuzi-writing-" and six letters, see
// folders::kTemporaryTag), beside the store, and older than this start. Earlier builds
// named theirs "registry.json." and six letters or digits, which a copy the player made may bear
// too, and no look at such a file tells the two apart: those are left where they are, as a
// leftover costs a few kilobytes and the player's copy would be gone for good.
void SweepLeftovers(Store& s) {
    if (s.swept) return;
    s.swept = true;
    const QFileInfo store(StoreFile());
    const QDateTime start = QDateTime::currentDateTime();
    static const QRegularExpression pattern(
        QStringLiteral("^") + QRegularExpression::escape(store.fileName() + QLatin1String(folders::kTemporaryTag)) +
        QStringLiteral("[A-Za-z]{%1}$").arg(folders::kTemporaryLetters));
    const QDir folder(store.absolutePath());
    for (const QFileInfo& entry : folder.entryInfoList({store.fileName() + QLatin1String(folders::kTemporaryTag) + QLatin1Char('*')},
                                                       QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.isSymLink() || !entry.isFile() || !pattern.match(entry.fileName()).hasMatch()) continue;
        if (entry.lastModified() < start) QFile::remove(entry.absoluteFilePath());
    }
}

// The system's words for the errno `error`.
QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The file's bytes when it is a regular file of a sane size; opened without blocking, so that
// a pipe or a device standing at the path cannot hold the start up.
std::optional<QByteArray> ReadStoreFile(const QString& file, QString& why) {
    // The store is the game's own file: a link in its place is none (read, it would be replaced
    // by the next write all the same).
    folders::FileBytes found = folders::ReadOrdinaryFile(file, kLargestFile, folders::Links::Refuse);
    switch (found.result) {
        case folders::FileRead::Read: return std::move(found.bytes);
        case folders::FileRead::NotOrdinary: why = QStringLiteral("is not an ordinary file"); break;
        case folders::FileRead::TooLarge: why = QStringLiteral("is far too large to be a settings file"); break;
        case folders::FileRead::Unreadable:
            why = QStringLiteral("could not be read (%1)").arg(SystemReason(found.error));
            break;
    }
    return std::nullopt;
}

// A file that names a key or a value twice (an edit by hand) is read with both taken together: the
// next write replaces it with what was read, so the file as it was is kept beside it first, and the
// user told where. Where no copy can be made the store stays read-only for the run, which leaves
// the file as it is. A file read again (a write failed, a batch dropped) is kept and told once.
void KeepFileAsWritten(Store& s, const QString& file, const QByteArray& bytes, const QString& twice) {
    if (s.stamp == s.keptAsWritten) {
        s.readOnly = s.keptAsWrittenReadOnly;
        return;
    }
    s.keptAsWritten = s.stamp;
    const QString together = QStringLiteral("The game reads what both hold together (of a value written twice, the later)");
    QString aside;
    if (folders::KeepCopyAside(file, bytes, QString::fromLatin1(kAsWrittenTag), folders::FileAccess::OwnerOnly, &aside)) {
        s.keptAsWrittenReadOnly = false;
        AddNotice(s, QStringLiteral("The settings file\n\"%1\"\nholds %2 twice. %3, and the file as it was is kept "
                                    "as\n\"%4\".")
                         .arg(file, twice, together, aside));
        return;
    }
    const QString why = SystemReason(errno);
    s.keptAsWrittenReadOnly = s.readOnly = true;
    AddNotice(s, QStringLiteral("The settings file\n\"%1\"\nholds %2 twice, and it could not be copied aside (%3).\n%4 "
                                "and will not change that file.")
                     .arg(file, twice, why, together));
}

void Load(Store& s) {
    s.loaded = true;
    s.readOnly = false;
    s.root = std::make_unique<Key>();
    SweepLeftovers(s);
    const QString file = StoreFile();
    // Stamped before it is read: another copy's file put in place while this one reads has
    // another stamp, so it is read at the next look. Stamped after, this copy would hold the file
    // it read under the newer file's stamp, and never see that one.
    const FileStamp before = StampOfFile();
    if (folders::StandingAt(file) == folders::Standing::Nothing) {
        s.stamp = before;
        return;
    }
    QString why;
    const std::optional<QByteArray> read = ReadStoreFile(file, why);
    if (!read) {
        SetAside(s, file, why);
        Stamp(s);
        return;
    }
    const QByteArray& bytes = *read;
    QJsonParseError parseError{};
    QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    auto root = std::make_unique<Key>();
    QString twice;
    if (parseError.error == QJsonParseError::NoError) doc = WithEntriesTwiceTogether(bytes, doc, twice);
    const bool ok = parseError.error == QJsonParseError::NoError && doc.isObject() &&
                    doc.object().value(QStringLiteral("format")).toInt() == 1 &&
                    doc.object().value(QStringLiteral("root")).isObject() &&
                    FromJson(doc.object().value(QStringLiteral("root")).toObject(), *root, 0, QString(), twice);
    if (!ok) {
        SetAside(s, file, QStringLiteral("is damaged"));
        Stamp(s);
        return;
    }
    s.root = std::move(root);
    s.stamp = before;
    if (!twice.isEmpty()) KeepFileAsWritten(s, file, bytes, twice);
}

bool ChangedOnDisk(const Store& s) { return StampOfFile() != s.stamp; }

Store& Loaded() {
    Store& s = TheStore();
    if (!s.loaded || (s.batchDepth == 0 && !s.readOnly && ChangedOnDisk(s))) Load(s);
    return s;
}

// The first failed write of the run tells the user why; the later ones only fail.
bool WriteFailed(Store& s, const QString& why) {
    if (!s.writeFailureTold) {
        s.writeFailureTold = true;
        AddNotice(s, QStringLiteral("The settings cannot be saved to\n\"%1\":\n%2.\nThe game goes on, but changes to "
                                    "the settings will be lost when it ends.")
                         .arg(StoreFile(), why));
    }
    return false;
}

// The store's folder, private to its owner: its mode is set only when it is a folder of its own,
// never through a link (which may lead anywhere).
void MakeFolderPrivate(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid()) ::fchmod(fd, 0700);
    ::close(fd);
}

bool WriteFile(Store& s) {
    if (s.readOnly) return false;
    const QString file = StoreFile();
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder)) return WriteFailed(s, QStringLiteral("its folder could not be made"));
    MakeFolderPrivate(folder);

    const QByteArray bytes = FileText(*s.root);

    // Replaced whole through a temporary file readable by its owner only, flushed, then renamed
    // over the store's name (the folder flushed too, so that a power loss cannot undo the rename):
    // never written through a link.
    const folders::FileWrite w = folders::ReplaceFile(file, bytes, folders::FileAccess::OwnerOnly);
    if (!w.setAside.isEmpty())
        AddNotice(s, QStringLiteral("The settings file\n\"%1\"\nwas not an ordinary file. It was kept as\n\"%2\".").arg(file, w.setAside));
    if (!w.written) return WriteFailed(s, SystemReason(w.error));
    Stamp(s);
    return true;
}

bool TooDeep(const QString& path) {
    if (SplitPath(path).size() <= kDeepestKey) return false;
    std::fprintf(stderr, "Settings: the key \"%s\" lies deeper than %d levels and is not written.\n",
                 qPrintable(path.left(200)), kDeepestKey);
    return true;
}

// Keeps a change: at once, or at the end of the batch. A failed write drops the change.
bool Persist(Store& s) {
    if (s.batchDepth > 0) {
        s.batchDirty = true;
        return !s.readOnly;
    }
    if (WriteFile(s)) return true;
    Load(s);
    return false;
}

Key* Find(Key& root, const QString& path) {
    Key* k = &root;
    for (const QString& part : SplitPath(path)) {
        auto it = k->subkeys.find(Fold(part));
        if (it == k->subkeys.end()) return nullptr;
        k = it->second.get();
    }
    return k;
}

Key* FindOrCreate(Key& root, const QString& path) {
    Key* k = &root;
    for (const QString& part : SplitPath(path)) {
        auto& slot = k->subkeys[Fold(part)];
        if (!slot) {
            slot = std::make_unique<Key>();
            slot->name = part;
        }
        k = slot.get();
    }
    return k;
}

const Value* FindValue(const QString& path, const QString& name) {
    Key* k = Find(*Loaded().root, path);
    if (!k) return nullptr;
    auto it = k->values.find(Fold(name));
    return it == k->values.end() ? nullptr : &it->second;
}

bool Write(const QString& path, const QString& name, Value v) {
    Store& s = Loaded();
    if (s.readOnly || TooDeep(path)) return false;
    // A value written again as it stands changes nothing: the file is not replaced for it.
    if (const Key* present = Find(*s.root, path)) {
        auto same = present->values.find(Fold(name));
        if (same != present->values.end() && same->second.kind == v.kind &&
            (v.kind == ValueKind::Text ? same->second.text == v.text : same->second.data == v.data))
            return true;
    }
    Key* k = FindOrCreate(*s.root, path);
    auto it = k->values.find(Fold(name));
    v.name = it == k->values.end() ? name : it->second.name;
    k->values[Fold(name)] = std::move(v);
    return Persist(s);
}

}  // namespace

QString StoreFile() {
    return folders::Join(folders::ConfigFolder(), QStringLiteral("Farrowdale Games/registry.json"));
}

bool KeyExists(const QString& path) { return Find(*Loaded().root, path) != nullptr; }

bool CreateKey(const QString& path) {
    Store& s = Loaded();
    if (Find(*s.root, path)) return true;
    if (s.readOnly || TooDeep(path)) return false;
    FindOrCreate(*s.root, path);
    return Persist(s);
}

std::optional<QString> ReadText(const QString& path, const QString& name) {
    const Value* v = FindValue(path, name);
    if (!v) return std::nullopt;
    return v->kind == ValueKind::Text ? v->text : QString::fromLatin1(v->data);
}

std::optional<QByteArray> ReadBinary(const QString& path, const QString& name) {
    const Value* v = FindValue(path, name);
    if (!v) return std::nullopt;
    return v->kind == ValueKind::Binary ? v->data : v->text.toUtf8();
}

std::optional<ValueKind> KindOf(const QString& path, const QString& name) {
    const Value* v = FindValue(path, name);
    if (!v) return std::nullopt;
    return v->kind;
}

bool WriteText(const QString& path, const QString& name, const QString& text) {
    Value v;
    v.kind = ValueKind::Text;
    v.text = text;
    return Write(path, name, std::move(v));
}

bool WriteBinary(const QString& path, const QString& name, const QByteArray& data) {
    Value v;
    v.kind = ValueKind::Binary;
    v.data = data;
    return Write(path, name, std::move(v));
}

bool DeleteValue(const QString& path, const QString& name) {
    Store& s = Loaded();
    Key* k = Find(*s.root, path);
    if (!k || s.readOnly) return false;
    if (k->values.erase(Fold(name)) == 0) return false;
    return Persist(s);
}

bool DeleteKey(const QString& path) {
    Store& s = Loaded();
    const QStringList parts = SplitPath(path);
    if (parts.isEmpty() || s.readOnly) return false;
    QStringList parentParts = parts;
    const QString last = parentParts.takeLast();
    Key* parent = Find(*s.root, parentParts.join(QLatin1Char('\\')));
    if (!parent) return false;
    auto it = parent->subkeys.find(Fold(last));
    if (it == parent->subkeys.end() || !it->second->subkeys.empty()) return false;
    parent->subkeys.erase(it);
    return Persist(s);
}

QStringList ValueNames(const QString& path) {
    QStringList names;
    if (Key* k = Find(*Loaded().root, path))
        for (const auto& [folded, v] : k->values) names << v.name;
    return names;
}

QStringList SubkeyNames(const QString& path) {
    QStringList names;
    if (Key* k = Find(*Loaded().root, path))
        for (const auto& [folded, sub] : k->subkeys) names << sub->name;
    return names;
}

Batch::Batch() {
    Store& s = Loaded();
    if (s.batchDepth++ == 0) {
        s.batchDirty = false;
        s.batchDiscarded = false;
    }
}

Batch::~Batch() {
    if (!done_) Commit();
}

bool Batch::Commit() {
    if (done_) return true;
    done_ = true;
    Store& s = TheStore();
    if (--s.batchDepth > 0) return !s.batchDiscarded;
    if (s.batchDiscarded) {
        s.batchDirty = false;
        Load(s);
        return false;
    }
    if (!s.batchDirty) return true;
    s.batchDirty = false;
    if (WriteFile(s)) return true;
    Load(s);
    return false;
}

void Batch::Discard() {
    if (done_) return;
    TheStore().batchDiscarded = true;
    Commit();
}

QString TakeNotice() {
    Store& s = Loaded();
    QString n = s.notice;
    s.notice.clear();
    return n;
}

void WriteHeldChanges() {
    Store& s = TheStore();
    if (s.batchDepth == 0 || !s.batchDirty || s.batchDiscarded) return;
    if (WriteFile(s)) s.batchDirty = false;
}

void SetNoticeHandler(std::function<void()> handler) { NoticeHandler() = std::move(handler); }

void Reset() { TheStore() = Store{}; }

}  // namespace rvz::registry
