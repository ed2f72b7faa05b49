#include "platform/registry.h"

#include "platform/folders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>

#include <cstdio>
#include <map>
#include <memory>

#include <unistd.h>

namespace rvz::registry {

namespace {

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

// What the file looks like: its time and size (none and -1 while there is no file).
struct FileStamp {
    QDateTime time;
    qint64 size = -1;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOfFile() {
    const QFileInfo info(StoreFile());
    if (!info.exists()) return {};
    return {info.lastModified(), info.size()};
}

struct Store {
    bool loaded = false;
    bool readOnly = false;
    std::unique_ptr<Key> root = std::make_unique<Key>();
    QString notice;
    int batchDepth = 0;
    bool batchDirty = false;
    bool batchDiscarded = false;
    // What the file looked like when last read or written, to notice another copy's changes.
    FileStamp stamp;
};

Store& TheStore() {
    static Store store;
    return store;
}

void Stamp(Store& s) { s.stamp = StampOfFile(); }

// ------------------------------------------------------------------- file format

QJsonObject ToJson(const Key& key) {
    QJsonObject o;
    o.insert(QStringLiteral("name"), key.name);
    QJsonArray values;
    for (const auto& [folded, v] : key.values) {
        QJsonObject vo;
        vo.insert(QStringLiteral("name"), v.name);
        if (v.kind == ValueKind::Text)
            vo.insert(QStringLiteral("text"), v.text);
        else
            vo.insert(QStringLiteral("binary"), QString::fromLatin1(v.data.toBase64()));
        values.append(vo);
    }
    o.insert(QStringLiteral("values"), values);
    QJsonArray keys;
    for (const auto& [folded, sub] : key.subkeys) keys.append(ToJson(*sub));
    o.insert(QStringLiteral("keys"), keys);
    return o;
}

bool FromJson(const QJsonObject& o, Key& key, int depth) {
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
        key.values[Fold(v.name)] = v;
    }
    for (const QJsonValue& entry : keys.toArray()) {
        if (!entry.isObject()) return false;
        auto sub = std::make_unique<Key>();
        if (!FromJson(entry.toObject(), *sub, depth + 1) || sub->name.isEmpty()) return false;
        const QString folded = Fold(sub->name);
        key.subkeys[folded] = std::move(sub);
    }
    return true;
}

void SetAside(Store& s, const QString& file, const QString& why) {
    const QString stem =
        file + QStringLiteral(".unreadable-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside); ++n) aside = stem + QStringLiteral("-%1").arg(n);
    if (QFile::rename(file, aside)) {
        s.notice = QStringLiteral("The settings file \"%1\" %2. It was kept as \"%3\" and the game starts with "
                                  "default settings.")
                       .arg(file, why, aside);
    } else {
        s.readOnly = true;
        s.notice = QStringLiteral("The settings file \"%1\" %2 and could not be set aside. The game starts with "
                                  "default settings and will not change that file.")
                       .arg(file, why);
    }
    std::fprintf(stderr, "%s\n", qPrintable(s.notice));
}

void Load(Store& s) {
    s.loaded = true;
    s.readOnly = false;
    s.root = std::make_unique<Key>();
    const QString file = StoreFile();
    QFile f(file);
    if (!f.exists()) {
        Stamp(s);
        return;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        SetAside(s, file, QStringLiteral("could not be read"));
        Stamp(s);
        return;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    auto root = std::make_unique<Key>();
    const bool ok = parseError.error == QJsonParseError::NoError && doc.isObject() &&
                    doc.object().value(QStringLiteral("format")).toInt() == 1 &&
                    doc.object().value(QStringLiteral("root")).isObject() &&
                    FromJson(doc.object().value(QStringLiteral("root")).toObject(), *root, 0);
    if (!ok) {
        SetAside(s, file, QStringLiteral("is damaged"));
        Stamp(s);
        return;
    }
    s.root = std::move(root);
    Stamp(s);
}

bool ChangedOnDisk(const Store& s) { return StampOfFile() != s.stamp; }

Store& Loaded() {
    Store& s = TheStore();
    if (!s.loaded || (s.batchDepth == 0 && !s.readOnly && ChangedOnDisk(s))) Load(s);
    return s;
}

bool WriteFile(Store& s) {
    if (s.readOnly) return false;
    const QString file = StoreFile();
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder)) return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QJsonObject top;
    top.insert(QStringLiteral("format"), 1);
    top.insert(QStringLiteral("root"), ToJson(*s.root));
    const QByteArray bytes = QJsonDocument(top).toJson(QJsonDocument::Indented);

    QTemporaryFile tmp(file + QStringLiteral(".XXXXXX"));  // created readable by its owner only
    if (!tmp.open()) return false;
    if (tmp.write(bytes) != bytes.size() || !tmp.flush() || ::fsync(tmp.handle()) != 0) return false;
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(file).constData()) != 0)
        return false;
    tmp.setAutoRemove(false);
    Stamp(s);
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
    if (s.readOnly) return false;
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
    if (s.readOnly) return false;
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

void Reset() { TheStore() = Store{}; }

}  // namespace rvz::registry
