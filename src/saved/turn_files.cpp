#include "saved/turn_files.h"

#include "core/error.h"
#include "core/state.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/state.h"
#include "platform/folders.h"
#include "prefs/state.h"
#include "saved/backups.h"

#include <QFile>
#include <QRegularExpression>

namespace rvz {

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

QRegularExpression TurnFilePattern() {
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(Core().PlayerName) +
                                  QStringLiteral("~g(\\d{1,9})r(\\d{1,9})t(\\d{1,9})\\.pnt$"),
                              QRegularExpression::CaseInsensitiveOption);
}

}  // namespace

bool SavingTurns() {
    bool saving = false;
    try {
        saving = !AutoState().AutoActive && !LinkState().OnlineGame && !Prefs().NoTurnSave;
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:SavingTurns"));
    }
    return saving;
}

void CleanupTurnBackups() {
    try {
        const GameState& g = Game();
        const bool anyKept = AutoState().TurnFileNumber != kNoTurnFile;
        const QString folder = TurnDataFolder();
        const QRegularExpression pattern = TurnFilePattern();
        // Before the first turn file of a run there is no turn folder: it is looked for in the work
        // folder only, as every round begins with this clean-up.
        for (const QString& name : folders::ListFilesIn(Core().WorkFolder, QLatin1String(kTurnDataName), QStringLiteral("*.pnt"))) {
            const QRegularExpressionMatch match = pattern.match(name);
            if (!match.hasMatch()) continue;
            const bool kept = anyKept && match.captured(1).toInt() == g.GameNumber && match.captured(2).toInt() == g.RoundNumber &&
                              match.captured(3).toInt() <= g.TurnCounter;
            // The name as listed: a file whose name differs only in case is a file of its own.
            if (!kept) QFile::remove(folders::Join(folder, name));
        }
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:CleanupTurnBackups"));
    }
}

void AddTurnFilesToDiag() {
    try {
        const GameState& g = Game();
        const QString folder = TurnDataFolder();
        const QString pattern = Core().PlayerName.toLower() + QStringLiteral("~g%1r%2*.pnt").arg(g.GameNumber).arg(g.RoundNumber);
        for (const QString& name : folders::ListFiles(folder, pattern)) AppendToDiagFile(folders::Join(folder, name), name);
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:AddTurnFilesToDiag"));
    }
}

void AppendToDiagFile(const QString& path, const QString& name) {
    try {
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly)) Raise(err::FileNotFound, QStringLiteral("Cannot read ") + path);
        QFile diag(Core().DiagFilePath);
        if (!diag.open(QIODevice::WriteOnly | QIODevice::Append)) Raise(err::PathNotFound, QStringLiteral("Cannot write ") + diag.fileName());
        QByteArray bytes = "\"========== " + name.toUtf8() + " ==========\"" + kCrLf;
        while (!source.atEnd()) {
            QByteArray line = source.readLine();
            if (line.endsWith('\n')) line.chop(1);
            if (line.endsWith('\r')) line.chop(1);
            bytes += line + kCrLf;
        }
        if (diag.write(bytes) != bytes.size()) Raise(err::PathNotFound, QStringLiteral("Cannot write ") + diag.fileName());
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:AppendToDiagFile", path, name));
    }
}

}  // namespace rvz
