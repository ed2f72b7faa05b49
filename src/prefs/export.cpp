/*
 * Writes the program's registry tree to a text file laid out like a .reg file. ExportReg picks the
 * file and handles failure, ExportText builds the whole text in memory, and AppendKey walks the
 * keys, quoting names and texts and hiding the secret part of values that the catalogue holds as
 * SecretText. The mode decides both the file name and whether the user is told the outcome.
 */
#include "prefs/export.h"

#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/state.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "prefs/catalogue.h"
#include "prefs/store.h"

#include <QFile>

namespace rvz {

namespace {

// Backslashes must be doubled first; done later, the step would also double those put in front of
// quotes and line breaks. For example, C:\a"b becomes "C:\\a\"b" with the outer quotes included.
QString Quoted(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    escaped.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    escaped.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Judges by the value name alone, in any letter case and under any key. A name without a catalogue
// row counts as not secret.
bool IsSecret(const QString& valueName) {
    const PrefEntry* e = FindPref(valueName);
    return e && std::holds_alternative<SecretText PrefsState::*>(e->field);
}

// Appends one key as a header line, its values and a blank line, then calls itself for each
// subkey, so a parent stands before its children.
void AppendKey(QString& out, const QString& path) {
    out += QStringLiteral("[HKEY_CURRENT_USER\\") + path + QStringLiteral("]\r\n");
    for (const QString& name : registry::ValueNames(path)) {
        if (registry::KindOf(path, name) == registry::ValueKind::Binary) {
            // The bytes come out as hex pairs parted by commas: 01 and FF give hex:01,ff. A value
            // that can't be read gives an empty list.
            const QByteArray data = registry::ReadBinary(path, name).value_or(QByteArray());
            out += Quoted(name) + QStringLiteral("=hex:") + QString::fromLatin1(data.toHex(','));
        } else {
            QString text = registry::ReadText(path, name).value_or(QString());
            if (IsSecret(name)) text = RedactPrivateServer(text);
            out += Quoted(name) + QLatin1Char('=') + Quoted(text);
        }
        out += QStringLiteral("\r\n");
    }
    out += QStringLiteral("\r\n");
    for (const QString& sub : registry::SubkeyNames(path)) AppendKey(out, path + QLatin1Char('\\') + sub);
}

// The export holds every setting: readable by its owner only, as the store itself is. Never
// written through a link: what stands in its place that is no ordinary file is kept aside and told.
bool WriteFile(const QString& file, const QString& text) {
    return WriteGameFile(file, text.toUtf8(), QStringLiteral("preferences backup"), GameFileWrite::Replace,
                         folders::FileAccess::OwnerOnly);
}

}  // namespace

// Keeps the text up to and including the second colon and replaces the rest. In "host:5000:abc"
// the colons are at 4 and 9, so the first 10 characters stay and the result is
// "host:5000:<hidden>". With fewer than two colons the text comes back unchanged.
QString RedactPrivateServer(const QString& location) {
    const int first = location.indexOf(QLatin1Char(':'));
    const int second = first < 0 ? -1 : location.indexOf(QLatin1Char(':'), first + 1);
    if (second < 0) return location;
    return location.left(second + 1) + QStringLiteral("<hidden>");
}

QString ExportText() {
    QString out = QStringLiteral("Zodazoda & Ruvuduz settings export\r\n\r\n");
    const QString maker = QString::fromLatin1(kMakerKey);
    // Without the maker's key the result is just the title line and a blank line, which still
    // counts as a successful export.
    if (registry::KeyExists(maker)) AppendKey(out, maker);
    return out;
}

void ExportReg(int mode) {
    try {
        const QString file = folders::Join(Core().ScoreboardFolder,
                                           mode == 1 ? QStringLiteral("pindiag.tmp") : QStringLiteral("fdgprefs.reg"));
        if (WriteFile(file, ExportText())) {
            // Only mode 4 reports to the user; the other modes finish silently.
            if (mode == 4)
                ShowMessage(QStringLiteral("All Farrowdale Games preferences have been backed up to ") + CrLf + EscapeAmpersands(file) +
                                QStringLiteral("."),
                            2, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Preference Backup"));
            return;
        }
        if (mode == 4) {
            // An older backup that may lie there is not this export: say that it failed.
            ShowMessage(
                QStringLiteral("The preferences could not be backed up to ") + CrLf + EscapeAmpersands(file) + QStringLiteral("."), 2,
                QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Preference Backup"));
            return;
        }
        // The diagnostic file copies whatever lies at the target: never a stale export.
        if (!WriteFile(file, QString::fromLatin1(kExportPlaceholder) + CrLf)) QFile::remove(file);
    } catch (...) {
        // Exceptions end here and are reported with the mode, so none reaches the caller.
        ReportCurrentError(Where("Registry:ExportReg", mode));
    }
}

}  // namespace rvz
