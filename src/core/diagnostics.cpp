#include "core/diagnostics.h"

#include "core/error.h"
#include "core/error_report.h"
#include "core/files.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "core/system.h"
#include "core/system_box.h"
#include "core/values.h"
#include "platform/folders.h"
#include "platform/screen.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace rvz {

namespace {

constexpr const char* kHidden = "********";
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The password of a host-directory location "server/folder:user:password": what follows its
// second colon; "" when it has none.
QString PasswordOf(const QString& location) {
    const int first = location.indexOf(QLatin1Char(':'));
    const int second = first < 0 ? -1 : location.indexOf(QLatin1Char(':'), first + 1);
    return second < 0 ? QString() : location.mid(second + 1);
}

void WriteLine(QFile& file, const QString& line) { file.write((line + CrLf).toUtf8()); }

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
            // It holds the whole settings export: readable by its owner only, as the store is.
            QFile out(s.DiagFilePath);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate, kOwnerOnly)) Raise(err::PathNotFound);
            out.setPermissions(kOwnerOnly);  // a file that was there keeps no wider mode
            WriteLine(out, QStringLiteral("Windows ") + WindowsVersion());
            WriteLine(out, QStringLiteral("Resolution: ") + CStr(screen::Width()) + QStringLiteral("x") +
                               CStr(screen::Height()));
            WriteLine(out, QStringLiteral("Sound: ") + YesOrNo(s.WaveDevicePresent));
            WriteLine(out, QStringLiteral("MIDI: ") + YesOrNo(s.MidiDevicePresent));
            WriteLine(out, QStringLiteral("WinSpeech: ") + YesOrNo(n.sound->EngineInstalled(1)));
            WriteLine(out, QStringLiteral("MS TTS 4: ") + YesOrNo(n.sound->EngineInstalled(2)));
            WriteLine(out, QStringLiteral("MS TTS 5: ") + YesOrNo(n.sound->EngineInstalled(3)));
            WriteLine(out, QStringLiteral("Master FontName: ") + n.prefs->MasterFontName());
            WriteLine(out, QStringLiteral("Master FontSize: ") + CStr(n.table->MasterFontSize()));
            WriteLine(out, QStringLiteral("Font Exists: ") + YesOrNo(LegalFontName(n.prefs->MasterFontName())));
            if (!s.FullyStarted) WriteLine(out, QStringLiteral("Failed during startup"));
            QFile exported(exportFile);
            if (exported.open(QIODevice::ReadOnly)) {
                QTextStream lines(&exported);
                while (!lines.atEnd()) WriteLine(out, RedactSecrets(lines.readLine()));
            }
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
