#include "core/system.h"

#include "core/error.h"
#include "core/files.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "core/waiting.h"
#include "platform/folders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace rvz {

namespace {

bool AnyDeviceMatching(const QStringList& patterns) {
    return !QDir(QStringLiteral("/dev/snd")).entryList(patterns, QDir::System | QDir::Files).isEmpty();
}

// A sound output exists when the system has a playback device or a sound server is running.
bool WaveOutputPresent() {
    if (AnyDeviceMatching({QStringLiteral("pcmC*D*p")})) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && (QFileInfo::exists(runtime + QStringLiteral("/pulse/native")) ||
                                  QFileInfo::exists(runtime + QStringLiteral("/pipewire-0")));
}

bool MidiOutputPresent() { return AnyDeviceMatching({QStringLiteral("midiC*D*"), QStringLiteral("seq")}); }

int TwipsPerPixel(double dotsPerInch) {
    if (dotsPerInch <= 0) return 15;
    return std::max(1, static_cast<int>(std::lround(1440.0 / dotsPerInch)));
}

bool IsNameCharacter(char32_t c) {
    return QChar::isLetter(c) || QChar::category(c) == QChar::Number_DecimalDigit;
}

}  // namespace

void GetSysDetails() {
    try {
        CoreState& s = Core();
        s.WaveDevicePresent = WaveOutputPresent();
        if (s.WaveDevicePresent) SaveOrigVolume();
        s.MidiDevicePresent = MidiOutputPresent();
        const QScreen* screen = QGuiApplication::primaryScreen();
        s.TwipsPerPixelX = screen ? TwipsPerPixel(screen->logicalDotsPerInchX()) : 15;
        s.TwipsPerPixelY = screen ? TwipsPerPixel(screen->logicalDotsPerInchY()) : 15;
        s.PixelScaleX = static_cast<float>(s.TwipsPerPixelX) / 15.0f;
        s.PixelScaleY = static_cast<float>(s.TwipsPerPixelY) / 15.0f;
    } catch (...) {
        ReportCurrentError(Where("General:GetSysDetails"));
    }
}

QString WindowsVersion() { return QStringLiteral("Linux"); }

bool ValidPlayerName(const QString& name) {
    try {
        if (name.isEmpty() || Len(name) > 8) return false;
        for (const char32_t c : name.toUcs4())
            if (!IsNameCharacter(c)) return false;
        if (name.compare(QLatin1String(kProgramName), Qt::CaseInsensitive) == 0) return false;
        // The name must serve as a file name in the work folder. A file of that name that is
        // already there is only tested, never emptied or deleted.
        const QString probe = Core().WorkFolder + QLatin1Char('/') + name + QStringLiteral(".tmp");
        if (FileExists(probe)) return QFileInfo(folders::ResolveCase(probe)).isWritable();
        QFile file(probe);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
        file.close();
        KillFile(probe);
        return true;
    } catch (...) {
        ReportCurrentError(Where("General:ValidPlayerName", name));
    }
    return false;
}

void SaveOrigVolume() {}

void RestoreOrigVolume() {}

void SoundBell() {
    try {
        if (Neighbours().sound->SpeechModeType() != 0 || Neighbours().prefs->NoBell()) return;
        WaitForSilence();
        ++Core().BellsRung;
        QApplication::beep();
    } catch (...) {
        ReportCurrentError(Where("General:SoundBell"));
    }
}

}  // namespace rvz
