#include "saved/turn_files.h"

#include "core/error.h"
#include "core/files.h"
#include "core/state.h"
#include "model/auto_state.h"
#include "model/link_state.h"
#include "model/state.h"
#include "platform/file_bytes.h"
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

bool TurnFileToReturnTo() {
    try {
        for (int turn = Game().TurnCounter - 1; turn >= 1; --turn) {
            if (TurnFileExists(turn)) return true;
        }
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:TurnFileToReturnTo"));
    }
    return false;
}

void CleanupTurnBackups() {
    try {
        // An online game keeps no turn files: those in the folder are the offline round's, set
        // aside with its game until the session ends. They come back with it (or, after an end of
        // the program during the session, with the saved game at the next start), and its turns
        // can be gone back to as before.
        if (LinkState().OnlineGame) return;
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
        // Whatever stands under a turn file's name is listed, so that the diagnostic file says
        // what it passed over; nothing is looked for through what stands in the folder's place.
        if (!TurnDataFolderStands()) return;
        for (const QString& name : folders::ListFiles(folder, pattern, folders::Listing::Everything))
            AppendToDiagFile(folders::Join(folder, name), name);
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:AddTurnFilesToDiag"));
    }
}

void AppendToDiagFile(const QString& path, const QString& name) {
    try {
        // A turn file is a record of a few thousand short lines, read only when it is an ordinary
        // file of its own. Whatever else stands under its name (a link leading anywhere, a pipe,
        // a folder, a device) or a file far larger than any record is no turn file of the game's:
        // it is neither read nor touched, and a line under its heading says so.
        constexpr qint64 kLargestTurnFile = 1 << 20;
        const folders::FileBytes source = folders::ReadOrdinaryFile(path, kLargestTurnFile, folders::Links::Refuse);
        QByteArray bytes = "\"========== " + name.toUtf8() + " ==========\"" + kCrLf;
        if (source.result == folders::FileRead::NotOrdinary) {
            bytes += "(not copied: not an ordinary file)" + kCrLf;
        } else if (source.result == folders::FileRead::TooLarge) {
            bytes += "(not copied: larger than a turn file)" + kCrLf;
        } else if (source.result != folders::FileRead::Read) {
            Raise(err::FileNotFound, QStringLiteral("Cannot read ") + path);
        } else {
            QList<QByteArray> lines = source.bytes.split('\n');
            // A last line break ends the last line; it starts no empty one.
            if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
            for (QByteArray& line : lines) {
                if (line.endsWith('\r')) line.chop(1);
                bytes += line + kCrLf;
            }
        }
        QString why;
        if (!WriteGameFile(Core().DiagFilePath, bytes, QStringLiteral("diagnostic file"), GameFileWrite::Append,
                           folders::FileAccess::OwnerOnly, &why))
            Raise(err::PathNotFound, QStringLiteral("Cannot write ") + Core().DiagFilePath + QStringLiteral(": ") + why);
    } catch (...) {
        ReportCurrentError(Where("Gamectrl:AppendToDiagFile", path, name));
    }
}

}  // namespace rvz
