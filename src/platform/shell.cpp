/*
 * Opens files and addresses with the desktop's own tools, runs other programs and passes text to
 * and from the clipboard. Programs run in three ways: detached and forgotten, run to their end
 * within a time limit, or kept as children in a static map. A child's id comes from starting it
 * and is the key for asking its state, reading its exit code and ending it. Ended children stay in
 * the map, so their exit codes remain readable until all children are ended together.
 */
#include "platform/shell.h"

#include "platform/events.h"
#include "platform/folders.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <map>
#include <memory>

namespace rvz::shell {

namespace {

struct Children {
    std::map<ChildId, std::unique_ptr<QProcess>> processes;
    // Only ever counts up, so an id is not given to a second child. Numbering starts at 1 because
    // 0 reports a failed start.
    ChildId next = 1;
};

Children& TheChildren() {
    static Children children;
    return children;
}

QProcess* FindChild(ChildId child) {
    auto& all = TheChildren().processes;
    const auto it = all.find(child);
    return it == all.end() ? nullptr : it->second.get();
}

// Only the beginning is compared, ignoring case. A host name without a scheme does not match, and
// Open then looks for a file of that name.
bool IsWebAddress(const QString& target) {
    static const QStringList kSchemes = {QStringLiteral("http:"), QStringLiteral("https:"), QStringLiteral("mailto:"),
                                         QStringLiteral("ftp:")};
    for (const QString& scheme : kSchemes)
        if (target.startsWith(scheme, Qt::CaseInsensitive)) return true;
    return false;
}

// Hands the address to xdg-open and waits, yielding, for its answer. Without xdg-open Qt's own
// opener is asked, which knows no other way on this desktop than to start one it cannot watch.
bool OpenWithDesktop(const QUrl& url, int answerMs) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return QDesktopServices::openUrl(url);
    // Held by a plain pointer because the process may have to outlive this call; every path below
    // either deletes it or leaves that to its finished signal.
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(opener, {url.toString(QUrl::FullyEncoded)});
    if (!process->waitForStarted(10000)) {
        delete process;
        return false;
    }
    if (!WaitFor([process] { return process->state() == QProcess::NotRunning; }, answerMs)) {
        // Still running: it has the program open in its foreground. It lives on until it ends,
        // also past this program's end (nothing deletes it then, so nothing ends it).
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    // An opener that crashed counts as a failure even if its exit code reads 0.
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return opened;
}

}  // namespace

bool Open(const QString& target, int answerMs) {
    const QString t = target.trimmed();
    if (t.isEmpty()) return false;
    if (IsWebAddress(t)) return OpenWithDesktop(QUrl(t, QUrl::StrictMode), answerMs);
    const QString path = folders::ResolveCase(t);
    if (!QFileInfo::exists(path)) return false;
    // The path is made absolute because the opener gets a URL, which must not depend on a current
    // folder.
    return OpenWithDesktop(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()), answerMs);
}

// Finds the file's MIME type and asks xdg-mime for its default handler, which it prints as the
// name of a desktop entry, such as "viewer.desktop", not as a program path. The result is empty
// when the file or the tool is missing or the query fails, and the call can block for up to five
// seconds.
QString AssociatedProgram(const QString& file) {
    const QString path = folders::ResolveCase(file);
    if (!QFileInfo(path).isFile()) return {};
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return {};
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(5000) || query.exitCode() != 0) return {};
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

bool StartDetached(const QString& program, const QStringList& arguments) {
    if (program.trimmed().isEmpty()) return false;
    return QProcess::startDetached(folders::NativePath(program), arguments);
}

// Blocks until the program has started, for at most ten seconds. The number is taken only after a
// successful start, so a failed one returns 0, leaves no entry and uses up no id.
ChildId StartChild(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
    if (program.trimmed().isEmpty()) return 0;
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setProcessEnvironment(environment);
    process->start(folders::NativePath(program), arguments);
    if (!process->waitForStarted(10000)) return 0;
    Children& children = TheChildren();
    const ChildId id = children.next++;
    children.processes.emplace(id, std::move(process));
    return id;
}

bool ChildRunning(ChildId child) {
    QProcess* p = FindChild(child);
    return p && p->state() != QProcess::NotRunning;
}

// Gives -1 for an id that is not in the map and kStillActive while the child runs. Asking does not
// remove the child, so the code can be read again.
int ChildExitCode(ChildId child) {
    QProcess* p = FindChild(child);
    if (!p) return -1;
    if (p->state() != QProcess::NotRunning) {
        p->waitForFinished(0);  // collects an end that has happened but was not seen yet
        if (p->state() != QProcess::NotRunning) return kStillActive;
    }
    return p->exitCode();
}

// Asks the child to quit, gives it three seconds, then kills it and waits up to three more, so a
// stubborn child can hold the caller for about six seconds. False also covers an unknown child and
// one that had already ended. The entry stays in the map.
bool EndChild(ChildId child) {
    QProcess* p = FindChild(child);
    if (!p || p->state() == QProcess::NotRunning) return false;
    p->terminate();
    if (!p->waitForFinished(3000)) {
        p->kill();
        p->waitForFinished(3000);
    }
    return p->state() == QProcess::NotRunning;
}

void EndAllChildren() {
    // EndChild leaves the map unchanged, which keeps this loop valid; the entries go only
    // afterwards, and from then on their ids are unknown.
    for (auto& [id, process] : TheChildren().processes) EndChild(id);
    TheChildren().processes.clear();
}

// The result tells three failures apart: started is false when the program could not be launched,
// finished is false when it ran past the limit and was killed, and an exit code of -1 with both
// true means it crashed. Unlike opening through the desktop, this waits without handling events.
RunResult Run(const QString& program, const QStringList& arguments, int timeoutMs) {
    RunResult result;
    if (program.trimmed().isEmpty()) return result;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(folders::NativePath(program), arguments);
    result.started = process.waitForStarted(10000);
    if (!result.started) return result;
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(3000);
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

QString ClipboardText() { return QGuiApplication::clipboard()->text(); }
void SetClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }
void ClearClipboard() { QGuiApplication::clipboard()->clear(); }

}  // namespace rvz::shell
