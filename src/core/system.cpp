#include "core/system.h"

#include "core/error.h"
#include "core/files.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "core/waiting.h"
#include "platform/folders.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/image_file.h"
#include "platform/music.h"
#include "platform/screen.h"
#include "platform/sound.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>


namespace rvz {

namespace {

bool AnyDeviceMatching(const QStringList& patterns) {
    return !QDir(QStringLiteral("/dev/snd")).entryList(patterns, QDir::System | QDir::Files).isEmpty();
}

// A sound output exists when the system has a playback device or a sound server answers, found
// where every other program's sound finds it (the session's socket, PULSE_SERVER, the client
// configuration, the X display, the system-wide socket). A socket alone is not enough: a server
// that died leaves it behind, and one stopped or wedged takes connections and answers nothing;
// either way nothing could be heard for the whole run.
bool WaveOutputPresent() {
    if (AnyDeviceMatching({QStringLiteral("pcmC*D*p")})) return true;
    return sound::SoundServerAnswers();
}

// The game plays MIDI itself: FluidSynth renders it with a General MIDI sound font into the sound
// output. So a "MIDI device" is that output and the font, never a MIDI port or sequencer node in
// /dev/snd (sandboxed desktops and containers with a sound server have none, and the music plays
// all the same).
bool MidiOutputPresent(bool waveOutput) { return waveOutput && !music::SoundFontPath().isEmpty(); }

bool IsNameCharacter(char32_t c) {
    return QChar::isLetter(c) || QChar::category(c) == QChar::Number_DecimalDigit;
}

}  // namespace

void GetSysDetails() {
    try {
        CoreState& s = Core();
        s.WaveDevicePresent = WaveOutputPresent();
        if (s.WaveDevicePresent) SaveOrigVolume();
        s.MidiDevicePresent = MidiOutputPresent(s.WaveDevicePresent);
        s.TwipsPerPixelX = rvz::TwipsPerPixelX();
        s.TwipsPerPixelY = rvz::TwipsPerPixelY();
        s.PixelScaleX = static_cast<float>(s.TwipsPerPixelX) / 15.0f;
        s.PixelScaleY = static_cast<float>(s.TwipsPerPixelY) / 15.0f;
    } catch (...) {
        ReportCurrentError(Where("General:GetSysDetails"));
    }
}

QImage ProgramIcon() {
    return imagefile::Read(folders::ResolveCase(folders::Join(folders::ProgramFolder(), QStringLiteral("rovavuzi.png"))));
}

QString WindowsVersion() { return QStringLiteral("Linux"); }

bool IsPlayerNameText(const QString& name) {
    if (name.isEmpty() || Len(name) > 8) return false;
    for (const char32_t c : name.toUcs4())
        if (!IsNameCharacter(c)) return false;
    return name.compare(QLatin1String(kProgramName), Qt::CaseInsensitive) != 0;
}

QString WithCapitalInitial(const QString& name) {
    if (name.isEmpty()) return name;
    const QList<uint> letters = name.left(2).toUcs4();
    const char32_t first = letters.first();
    const char32_t capital = QChar::toUpper(first);
    return QString::fromUcs4(&capital, 1) + name.mid(QChar::requiresSurrogates(first) ? 2 : 1);
}

bool ValidPlayerName(const QString& name) {
    try {
        if (!IsPlayerNameText(name)) return false;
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

double MenuBarOffset() {
    try {
        Form* main = Neighbours().mainWindow->MainForm();
        QMenuBar* bar = main ? main->MenuBar() : nullptr;
        // A window without a menu bar on show (its menus all hidden, as the tray menu is) has no
        // wrapped bar either.
        if (!bar || bar->actions().isEmpty() || !bar->isVisibleTo(main)) return 0;
        const QList<QAction*> items = bar->actions();
        const QRect first = bar->actionGeometry(items.first());
        const QRect last = items.size() > 8 ? bar->actionGeometry(items[8]) : first;
        if (first.height() <= 0) Raise(err::DivisionByZero);
        const double t0 = first.top();
        const double b0 = first.top() + first.height();
        const double b8 = last.isValid() ? last.top() + last.height() : b0;
        return ((b8 - t0) / (b0 - t0) - 1) * screen::MenuBarHeight();
    } catch (...) {
        ReportCurrentError(Where("General:MenuBarOffset"));
    }
    return 0;
}

bool LegalFontName(const QString& name) {
    try {
        if (name == QLatin1String("MS Shell Dlg")) return true;
        if (!fonts::IsInstalled(name)) return false;
        Neighbours().mainWindow->SetPlayerAreaFontName(name);
        return true;
    } catch (...) {
        ReportCurrentError(Where("General:LegalFontName", name));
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
