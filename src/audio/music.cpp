#include "audio/music.h"

#include "audio/neighbours.h"
#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/pointer.h"
#include "core/state.h"
#include "core/system.h"
#include "core/waiting.h"
#include "platform/events.h"
#include "platform/folders.h"
#include "platform/music.h"
#include "platform/random.h"
#include "prefs/state.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <limits>

namespace rvz {

namespace {

const QString kFileNotPlayable = QStringLiteral("The file cannot be played by the music device.");
const QString kNoOutput = QStringLiteral("The music device has no sound output to open the file on.");
const QString kNotOpen = QStringLiteral("The music device has no file open under that name.");
const QString kRefused = QStringLiteral("The music device could not carry out the command.");

// Cosmetic randomness keeps its own generator, away from the game's sequence.
Random& MusicRandom() {
    static Random generator;
    return generator;
}

bool KnownAlias(const QString& alias) { return alias == QLatin1String(kMusicAlias); }

QString Answer(bool ok) { return ok ? QString::fromLatin1(kDeviceSuccess) : kRefused; }

bool Succeeded(const QString& answer) { return answer == QLatin1String(kDeviceSuccess); }

AudioWindowNeighbour& Window() { return *AudioNeighbours().window; }

QString Alias() { return QString::fromLatin1(kMusicAlias); }

// The end given to a play while the track's length is not known: the track's own end.
constexpr std::int32_t kToItsEnd = std::numeric_limits<std::int32_t>::max();

// The current track's length: as the device gave it at the start, or, for a file whose length the
// device learns only as it plays, as it tells it once it knows it; -1 while it does not (a track
// of no length at all is 0, and known).
std::int32_t TrackLength() {
    MusicState& m = MusicData();
    if (m.MusicLength > 0) return m.MusicLength;
    const std::int32_t told = GetTotalframes(Alias());
    m.MusicLength = std::max<std::int32_t>(told, 0);
    return told;
}

// Where a play of the current track ends: its end, its length known or not.
std::int32_t TrackEnd() {
    const std::int32_t length = TrackLength();
    return length >= 0 ? length : kToItsEnd;
}

// The timer's wait for the next look at a track that has `remaining` ms to play.
int TimerStep(std::int64_t remaining) { return static_cast<int>(std::clamp<std::int64_t>(remaining, 0, kMusicTimerMaxMs)); }

// The timer armed for the next look at the current track, played on from `at` (resumed, or after
// its sound was lost): a few seconds on at the latest, as a play begun on an output that went
// meanwhile (the sound server lost while the track stood) is cut off at once; from that look on,
// by the time left as ever.
void LookAtTrackFrom(std::int32_t at) {
    const std::int32_t length = TrackLength();
    const int step = length >= 0 ? TimerStep(std::int64_t(length) - at) : kMusicLengthLookMs;
    MusicTimer().setInterval(std::min(step, kMusicSoundLookMs));
    MusicTimer().start();
}

// The current track was cut off where its sound went (the device says so, the player did not
// pause it): it is not over, and waits for sound.
bool TrackCutOff() {
    const MusicState& m = MusicData();
    return !m.MusicTrack.isEmpty() && !MusicIsPaused() && music::Player().CutOff();
}

// Music stopped for want of sound and not by the player: a track cut off, or a track whose start
// found no sound.
bool MusicWaitsForSound() {
    const MusicState& m = MusicData();
    return TrackCutOff() || (m.MusicOn && !m.MusicAwaitingSound.isEmpty());
}

// A track cut off where its sound went plays on from there (from its start when the device
// cannot say where it stopped). Nothing else is done: a play that fails leaves it waiting.
void PlayOnCutOffTrack() {
    if (!TrackCutOff()) return;
    const auto told = static_cast<std::int32_t>(std::lround(MusicPlayed()));
    const std::int32_t at = std::max<std::int32_t>(told, 0);
    if (Succeeded(PlayMultimedia(Alias(), at, TrackEnd()))) LookAtTrackFrom(at);
}

// The music that stopped for want of sound played again: the track cut off from where it stopped,
// or the track whose start found no sound from its start.
void PlayAgainForSound() {
    MusicState& m = MusicData();
    if (TrackCutOff())
        PlayOnCutOffTrack();
    else if (m.MusicOn && !m.MusicAwaitingSound.isEmpty())
        StartMusic(QString(m.MusicAwaitingSound));  // a copy: the start clears the field
}

// The files that the player is yet to be told the device refused.
QStringList& UntoldRefusals() {
    static QStringList files;
    return files;
}

// How often a telling that waits looks again whether the program is free for it.
constexpr int kTellLookMs = 500;

// The player can be told now: the start has handed the game over (its main window is up), and the
// program rests at the event loop's top: no wait of an action below (a track's start inside the
// start-up's or a move's wait would hold that wait, and the music with it, until the box is
// answered), no move under way, no box or other window up.
bool FreeToTell() {
    const CoreState& c = Core();
    return c.FullyStarted && !c.MessageBoxOpen && !c.MustWait && c.BusyHolds == 0 && !c.InDoEvents && AtLoopTop();
}

void TellRefusalsWhenFree();

// Looks for the moment to tell: at once when told of a refusal, then every kTellLookMs while the
// program is not free (its ticks come inside waits and windows too, and do nothing there).
QTimer& TellTimer() {
    static QTimer* timer = [] {
        auto* made = new QTimer(qApp);
        made->setSingleShot(true);
        QObject::connect(made, &QTimer::timeout, [] { TellRefusalsWhenFree(); });
        return made;
    }();
    return *timer;
}

void LookAgainForTelling() { TellTimer().start(kTellLookMs); }

// Tells the player of the refused files, in turn, once the program is free (the music has gone on
// meanwhile); not once the shut-down has begun.
void TellRefusalsWhenFree() {
    static bool telling = false;
    QStringList& files = UntoldRefusals();
    if (files.isEmpty() || telling) return;  // the telling under way tells the rest
    if (ShutdownUnderway() || Core().ForcedEnd) {
        files.clear();
        return;
    }
    if (!FreeToTell()) {
        LookAgainForTelling();
        return;
    }
    {
        telling = true;
        const auto told = qScopeGuard([] { telling = false; });
        SoundBell();
        // The bell yields: another box may have come up meanwhile, and this one waits for it.
        if (!FreeToTell() || ShutdownUnderway()) {
            LookAgainForTelling();
            return;
        }
        const QString file = files.takeFirst();
        ShowMessage(QStringLiteral("Cannot play music file: ") + EscapeAmpersands(file) + NewLine + NewLine +
                        QStringLiteral("It is skipped."),
                    1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Cannot Play Music"));
    }
    TellRefusalsWhenFree();
}

// A file the device refused: the player is told, once a run, from the event loop. The file is
// known by the path it was found at (`path`), so that the chosen file and the same file reached
// through its folder are told once between them.
void TellRefusal(const QString& file, const QString& path) {
    MusicState& m = MusicData();
    if (m.MusicToldUnplayable.contains(path)) return;
    m.MusicToldUnplayable.insert(path);
    UntoldRefusals().append(file);
    if (!TellTimer().isActive()) TellTimer().start(0);
}

// How a start came out: the track plays; the device refused the file; no sound to play it on (it
// is kept for when sounds can be heard); or nothing was tried (music off, no such file).
enum class Started { Playing, Refused, NoSound, Nothing };

Started StartTrack(const QString& file) {
    MusicState& m = MusicData();
    Started started = Started::Nothing;
    const QString path = GetShortName(file);
    m.MusicPausedAt = kNotPaused;
    m.MusicAwaitingSound.clear();
    if (m.MusicOn) {
        SetMousePointer(pointercode::Wait);
        // The device's open closes the file open before; the same file, open already (a piece
        // played again), it plays again with the same player rather than making a new one.
        const QString opened = OpenMultimedia(0, path);
        if (Succeeded(opened)) {
            // A length the device does not know yet (-1) is taken by the timer once it does.
            const std::int32_t length = m.MediaLength[0];
            if (Succeeded(PlayMultimedia(Alias(), 0, length >= 0 ? length : kToItsEnd))) {
                m.MusicTrack = file;
                m.MusicLength = std::max<std::int32_t>(length, 0);
                if (length > 0)
                    MusicTimer().setInterval(TimerStep(length));
                else
                    MusicTimer().setInterval(length == 0 ? kMusicNoTimeLookMs : kMusicLengthLookMs);
                MusicTimer().start();
                Window().SetMusicStatusAvailable(true);
                started = Started::Playing;
            } else {
                started = Started::NoSound;  // the file opened but no output could be had
            }
        } else if (opened == kNoOutput) {
            started = Started::NoSound;
        } else if (!path.isEmpty()) {
            started = Started::Refused;
            TellRefusal(file, path);
        }
        if (started == Started::NoSound) {
            // Tried again once sounds can be heard: at the mixer's word, and at the timer's looks.
            m.MusicAwaitingSound = file;
            MusicTimer().setInterval(kMusicSoundLookMs);
            MusicTimer().start();
        }
        SetMousePointer(pointercode::Normal);
    }
    m.MusicPaused = false;
    Window().CheckMuteButtons();
    return started;
}

// Goes on from the current pick of the folder to the next track by the method (2 cycle, 3
// random), passing over the files the device refused on the way (`refused`, names in the folder,
// listed in `names`); the music stops when no file is left to try.
void MoveOn(int method, const QString& folder, const QStringList& names, QSet<QString> refused) {
    MusicState& m = MusicData();
    const int count = static_cast<int>(names.size());
    if (m.LastMusicPick.isEmpty()) m.LastMusicPick = Prefs().Music;
    for (;;) {
        // The last pick's place in the list, its path compared exactly; 0 when it is not one of
        // this folder's files.
        int k = 0;
        if (FilePath(m.LastMusicPick) == folder || folders::Join(folder, PathFile(m.LastMusicPick)) == m.LastMusicPick) {
            const QString pickName = PathFile(m.LastMusicPick);
            for (int i = 1; i <= count && k == 0; ++i)
                if (names[i - 1] == pickName && folders::Join(folder, names[i - 1]) == m.LastMusicPick) k = i;
        }
        const auto open = [&](int i) { return !refused.contains(names[i - 1]); };
        int next = 0;
        if (method == 2 || count == 2) {
            for (int step = 1; step <= count && next == 0; ++step) {
                const int candidate = (k + step - 1) % count + 1;
                if (open(candidate)) next = candidate;
            }
        } else {
            bool another = false;
            for (int i = 1; i <= count && !another; ++i) another = i != k && open(i);
            if (another) {
                // Reseeded from the clock when it has moved since the last draw; within one step
                // of the clock the sequence continues, where reseeding to the same value would
                // draw the same file again and again.
                static float lastSeed = -1.0f;
                const float seed = rvz::TimeOfDay();
                if (seed != lastSeed) {
                    MusicRandom().Reseed(seed);
                    lastSeed = seed;
                }
                do {
                    next = MusicRandom().NextIndex(count);
                } while (next == k || !open(next));
            } else if (k > 0 && open(k)) {
                next = k;  // every other file refused: the last one again
            }
        }
        StopMusic();
        if (next == 0) return;
        m.LastMusicPick = folders::Join(folder, names[next - 1]);
        if (StartTrack(m.LastMusicPick) != Started::Refused) return;
        refused.insert(names[next - 1]);
    }
}

// The first file of a folder matching a pattern, with the folder before it; "" none.
QString FirstFile(const QString& folder, const QString& pattern) {
    const QStringList names = folders::ListFiles(folder, pattern);
    return names.isEmpty() ? QString() : folders::Join(folder, TrimNulls(names.first()));
}

}  // namespace

MusicState& MusicData() {
    static MusicState state;
    return state;
}

QTimer& MusicTimer() {
    static QTimer* timer = [] {
        auto* t = new QTimer;
        t->setInterval(1000);
        QObject::connect(t, &QTimer::timeout, [] { MusicTimerTick(); });
        return t;
    }();
    return *timer;
}

void ResetMusic() {
    MusicTimer().stop();
    MusicTimer().setInterval(1000);
    MusicData() = MusicState{};
    UntoldRefusals().clear();
    TellTimer().stop();
}

// ------------------------------------------------------------------------------ the commands

QString OpenMultimedia(int slot, const QString& file) {
    try {
        if (slot < 0 || slot > 2) Raise(err::SubscriptOutOfRange);
        const QString path = GetShortName(file);
        if (path.isEmpty()) return kFileNotPlayable;
        switch (music::Player().Open(path)) {
            case music::Opened::Yes: break;
            case music::Opened::NoOutput: return kNoOutput;
            case music::Opened::Refused: return kFileNotPlayable;
        }
        MusicData().MediaLength[slot] = GetTotalframes(QStringLiteral("movie%1").arg(slot));
        return QString::fromLatin1(kDeviceSuccess);
    } catch (...) {
        ReportCurrentError(Where("Music:OpenMultimedia", slot, file));
        return {};
    }
}

QString CloseMultimedia(const QString& alias) {
    if (!KnownAlias(alias)) return kNotOpen;
    if (!music::Player().IsOpen()) return kNotOpen;
    music::Player().Close();
    return QString::fromLatin1(kDeviceSuccess);
}

QString PlayMultimedia(const QString& alias, std::int32_t from, std::int32_t to) {
    if (!KnownAlias(alias)) return kNotOpen;
    return Answer(music::Player().Play(from, to));
}

QString PauseMultimedia(const QString& alias) {
    if (!KnownAlias(alias)) return kNotOpen;
    return Answer(music::Player().Pause());
}

QString StopMultimedia(const QString& alias) {
    if (!KnownAlias(alias)) return kNotOpen;
    const QString answer = Answer(music::Player().Stop());
    if (Succeeded(answer)) Window().CheckMuteButtons();
    return answer;
}

std::int32_t GetTotalframes(const QString& alias) {
    if (!KnownAlias(alias) || !music::Player().LengthKnown()) return -1;
    const qint64 length = music::Player().Length();
    return length < 0 ? -1 : static_cast<std::int32_t>(std::min<qint64>(length, INT32_MAX));
}

std::int32_t GetCurrentMultimediaPos(const QString& alias) {
    if (!KnownAlias(alias)) return -1;
    const qint64 position = music::Player().Position();
    return position < 0 ? -1 : static_cast<std::int32_t>(std::min<qint64>(position, INT32_MAX));
}

// ------------------------------------------------------------------------------ the music

void StartMusic(const QString& file) {
    try {
        if (StartTrack(file) != Started::Refused) return;
        // A file of the folder that the play method goes through is skipped for the next one.
        MusicState& m = MusicData();
        const QString folder = FilePath(Prefs().Music);
        const bool inFolder = FilePath(file) == folder || folders::Join(folder, PathFile(file)) == file;
        if ((m.MusicPlayMethod == 2 || m.MusicPlayMethod == 3) && inFolder) {
            m.LastMusicPick = file;
            MoveOn(m.MusicPlayMethod, folder, ListMusicFolder(folder, QString::fromLatin1(kMusicPattern)), {PathFile(file)});
        }
    } catch (...) {
        ReportCurrentError(Where("Music:StartMusic", file));
    }
}

void StopMusic() {
    MusicState& m = MusicData();
    try {
        m.MusicPausedAt = kNotPaused;
        // The track kept for when sounds can be heard is forgotten, and the timer's looks for it.
        if (!m.MusicAwaitingSound.isEmpty() && m.MusicTrack.isEmpty()) MusicTimer().stop();
        m.MusicAwaitingSound.clear();
        if (!m.MusicTrack.isEmpty()) {
            StopMultimedia(Alias());
            MusicTimer().stop();
            m.MusicTrack.clear();
            Window().SetMusicStatusAvailable(false);
            GoDoEvents();
        }
        Window().CheckMuteButtons();
    } catch (...) {
        ReportCurrentError(Where("Music:StopMusic"));
    }
}

void PauseMusic() {
    MusicState& m = MusicData();
    try {
        m.MusicPausedAt = static_cast<std::int32_t>(std::lround(MusicPlayed()));
        PauseMultimedia(Alias());
        m.MusicPaused = true;
        Window().CheckMuteButtons();
    } catch (...) {
        ReportCurrentError(Where("Music:PauseMusic"));
    }
}

void ResumeMusic() {
    MusicState& m = MusicData();
    try {
        if (Succeeded(PlayMultimedia(Alias(), m.MusicPausedAt, TrackEnd())) && !m.MusicTrack.isEmpty())
            LookAtTrackFrom(m.MusicPausedAt);
        m.MusicPausedAt = kNotPaused;
        m.MusicPaused = false;
        Window().CheckMuteButtons();
    } catch (...) {
        ReportCurrentError(Where("Music:ResumeMusic"));
    }
}

bool MusicIsPaused() { return MusicData().MusicPausedAt != kNotPaused; }

double MusicPlayed() { return GetCurrentMultimediaPos(Alias()); }

void MusicTimerTick() {
    MusicState& m = MusicData();
    try {
        if (MusicWaitsForSound()) {
            // Stopped for want of sound: tried again at each look until it plays (its play arms the
            // timer for itself) or the player stops it; the looks further apart each time (the
            // mixer tells of a server that is back at once), so that a server that stays away, or
            // stays stopped, costs few tries.
            const int waited = MusicTimer().interval();
            PlayAgainForSound();
            if (MusicWaitsForSound()) {
                MusicTimer().setInterval(std::clamp(2 * waited, kMusicSoundLookMs, kMusicTimerMaxMs));
                MusicTimer().start();
            }
            return;
        }
        if (m.MusicTrack.isEmpty()) {
            MusicTimer().stop();
            return;
        }
        if (TrackLength() < 0) {
            // The device learns this track's length only as it plays: looked for again a moment
            // later while it plays or is paused; a track that stopped without it is over.
            if (music::Player().IsPlaying() || MusicIsPaused()) {
                MusicTimer().setInterval(kMusicLengthLookMs);
                return;
            }
        } else {
            const auto remaining = static_cast<std::int64_t>(std::llround(m.MusicLength - MusicPlayed()));
            if (remaining > 1) {
                MusicTimer().setInterval(TimerStep(remaining));
                return;
            }
        }
        if (Window().FloatCardVisible()) {
            MusicTimer().setInterval(kMusicFlightRetryMs);
            return;
        }
        SwitchMusic(m.MusicPlayMethod);
    } catch (...) {
        ReportCurrentError(QStringLiteral("Rovavuzi:MusicTimer_Timer"));
    }
}

QStringList ListMusicFolder(const QString& folder, const QString& patterns) {
    if (folder.isEmpty()) return {};
    const QString path = folders::ResolveCase(folders::NativePath(folder));
    // A pattern "*.ext" is a plain ending, tested without a wildcard match per file; others go
    // through the wildcard. Letter case is ignored, as the player's files expect ("TUNE.MID").
    QStringList endings;
    QList<QRegularExpression> wildcards;
    for (const QString& raw : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString pattern = raw.trimmed();
        const QString rest = pattern.mid(1);
        if (pattern.startsWith(QLatin1Char('*')) && !rest.contains(QLatin1Char('*')) && !rest.contains(QLatin1Char('?')))
            endings << rest;
        else
            wildcards << QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                            QRegularExpression::CaseInsensitiveOption);
    }
    // The folder's entries as the file system lists them: the kind of an entry comes with the
    // listing, so a large folder costs no look-up per file.
    QStringList names;
    std::error_code error;
    std::filesystem::directory_iterator it(std::filesystem::path(path.toStdString()), error);
    if (error) return {};
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error) return {};
        if (!it->is_regular_file(error)) continue;
        const QString name = QString::fromStdString(it->path().filename().string());
        if (name.startsWith(QLatin1Char('.'))) continue;
        bool match = false;
        for (const QString& ending : endings) match = match || name.endsWith(ending, Qt::CaseInsensitive);
        for (const QRegularExpression& wildcard : wildcards) match = match || wildcard.match(name).hasMatch();
        if (match) names << name;
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

void SwitchMusic(int method) {
    try {
        // A folder that cannot be listed counts as empty: the chosen file plays again when it
        // exists, else the music ends quietly.
        const QString folder = FilePath(Prefs().Music);
        const QStringList names = ListMusicFolder(folder, QString::fromLatin1(kMusicPattern));
        if (method == 0) {
            StopMusic();
            MusicTimer().stop();
        } else if (method == 1 || names.size() < 2) {
            StopMusic();
            StartTrack(Prefs().Music);
        } else {
            MoveOn(method, folder, names, {});
        }
        Window().CheckMuteButtons();
    } catch (...) {
        ReportCurrentError(Where("Music:SwitchMusic", method));
    }
}

void ResumeMusicAfterSoundLoss() {
    try {
        PlayAgainForSound();
        // Not yet (the server only just back): tried again a few seconds on.
        if (MusicWaitsForSound()) {
            MusicTimer().setInterval(kMusicSoundLookMs);
            MusicTimer().start();
        }
    } catch (...) {
        ReportCurrentError(Where("Music:ResumeMusicAfterSoundLoss"));
    }
}

// ------------------------------------------------------------------------------ the files

QString FindAMidi() {
    try {
        const QString midi = FirstFile(folders::Join(folders::ProgramFolder(), QStringLiteral("music")),
                                       QStringLiteral("*.mid"));
        if (!midi.isEmpty()) return midi;
        const QString own = folders::MusicFolder();
        if (!own.isEmpty()) return FirstFile(own, QStringLiteral("*.wma"));
        return {};
    } catch (...) {
        ReportCurrentError(Where("Music:FindAMidi"));
        return {};
    }
}

QString DefaultMusicDir() { return {}; }

QString GetShortName(const QString& path) {
    if (path.isEmpty()) return {};
    const QString resolved = folders::ResolveCase(folders::NativePath(path));
    return QFileInfo(resolved).isFile() ? resolved : QString();
}

QString TrimNulls(const QString& text) {
    const qsizetype p = text.indexOf(QChar(0));
    return p < 0 ? text : text.left(p);
}

}  // namespace rvz
