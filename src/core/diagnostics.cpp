#include "core/diagnostics.h"

#include "core/error.h"
#include "core/error_report.h"
#include "core/files.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "core/system.h"
#include "core/system_box.h"
#include "core/values.h"
#include "platform/file_bytes.h"
#include "platform/folders.h"
#include "platform/screen.h"

#include <QRegularExpression>

namespace rvz {

namespace {

constexpr const char* kHidden = "********";
// The settings export the diagnostic file copies: a few hundred short lines.
constexpr qint64 kLargestExport = 4 * 1024 * 1024;

// The password of a host-directory location "server/folder:user:password": what follows its
// second colon; "" when it has none.
QString PasswordOf(const QString& location) {
    const int first = location.indexOf(QLatin1Char(':'));
    const int second = first < 0 ? -1 : location.indexOf(QLatin1Char(':'), first + 1);
    return second < 0 ? QString() : location.mid(second + 1);
}

}  // namespace

QString ForcedEndDumpPath() { return folders::Join(Core().ScoreboardFolder, QStringLiteral("fdgdump.txt")); }

QString RedactSecrets(const QString& text) {
    QString result = text;
    const QString password = PasswordOf(Neighbours().prefs->PrivateServer());
    if (!password.isEmpty()) result.replace(password, QLatin1String(kHidden));
    // A settings line of the value, whatever its current value: "PrivateServer"="location".
    static const QRegularExpression line(QStringLiteral("^(\\s*\"?PrivateServer\"?\\s*=\\s*\"?)(.*?)(\"?\\s*)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = line.match(result);
    if (m.hasMatch()) {
        const QString value = m.captured(2);
        const QString hidden = PasswordOf(value);
        if (!hidden.isEmpty())
            result = m.captured(1) + value.left(value.size() - hidden.size()) + QLatin1String(kHidden) + m.captured(3);
    }
    return result;
}

void ClickmenuDiag(bool silent) {
    try {
        CoreState& s = Core();
        // A user's command while a menu was opened busy only rings; the error report and the
        // dump of a forced close always write their file.
        if (!silent && s.MenuCommandsBlocked) {
            SoundBell();
            return;
        }
        if (!silent &&
            SystemBox(QStringLiteral("Do you want to create a diagnostic file for analysis by Farrowdale Games?"),
                      SystemBoxKind::YesNo, QStringLiteral("Create Diagnostic File")) != SystemBoxAnswer::Yes)
            return;
        const NeighbourSet& n = Neighbours();
        const QString exportFile = s.ScoreboardFolder + QStringLiteral("/pindiag.tmp");
        n.prefs->ExportReg(1);
        {
            QByteArray out;
            const auto line = [&out](const QString& text) { out += (text + CrLf).toUtf8(); };
            line(QStringLiteral("Windows ") + WindowsVersion());
            line(QStringLiteral("Resolution: ") + CStr(screen::Width()) + QStringLiteral("x") + CStr(screen::Height()));
            line(QStringLiteral("Sound: ") + YesOrNo(s.WaveDevicePresent));
            line(QStringLiteral("MIDI: ") + YesOrNo(s.MidiDevicePresent));
            line(QStringLiteral("WinSpeech: ") + YesOrNo(n.sound->EngineInstalled(1)));
            line(QStringLiteral("MS TTS 4: ") + YesOrNo(n.sound->EngineInstalled(2)));
            line(QStringLiteral("MS TTS 5: ") + YesOrNo(n.sound->EngineInstalled(3)));
            line(QStringLiteral("Master FontName: ") + n.prefs->MasterFontName());
            line(QStringLiteral("Master FontSize: ") + CStr(n.table->MasterFontSize()));
            line(QStringLiteral("Font Exists: ") + YesOrNo(LegalFontName(n.prefs->MasterFontName())));
            if (!s.FullyStarted) line(QStringLiteral("Failed during startup"));
            // The export is read only when it is an ordinary file of its own: the settings hold
            // a few hundred values, far below the largest size read.
            const folders::FileBytes exported = folders::ReadOrdinaryFile(exportFile, kLargestExport, folders::Links::Refuse);
            if (exported.result == folders::FileRead::Read) {
                QString text = QString::fromUtf8(exported.bytes);
                text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                QStringList lines = text.split(QLatin1Char('\n'));
                if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
                for (const QString& setting : lines) line(RedactSecrets(setting));
            }
            // It holds the whole settings export: readable by its owner only, as the store is.
            if (!WriteGameFile(s.DiagFilePath, out, QStringLiteral("diagnostic file"), GameFileWrite::Replace,
                               folders::FileAccess::OwnerOnly))
                Raise(err::PathNotFound);
        }
        KillFile(exportFile);
        n.autoModes->WriteBackup(2);
        n.gameFlow->SaveScoreboard(2);
        n.autoModes->AddTurnFilesToDiag();
        if (!silent) ShowEmailer(2, {}, s.DiagFilePath);
    } catch (...) {
        ReportCurrentError(Where("Menus:ClickmenuDiag", silent));
    }
}

}  // namespace rvz
