#include "audio/music.h"

#include "audio/neighbours.h"
#include "core/error.h"
#include "core/files.h"
#include "core/pointer.h"
#include "core/waiting.h"
#include "platform/folders.h"
#include "platform/music.h"
#include "platform/random.h"
#include "prefs/state.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <limits>

namespace rvz {

namespace {

const QString kFileNotPlayable = QStringLiteral("The file cannot be played by the music device.");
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
// device learns only as it plays, as it tells it once it knows it; 0 until then.
std::int32_t TrackLength() {
    MusicState& m = MusicData();
    if (m.MusicLength <= 0) m.MusicLength = std::max<std::int32_t>(GetTotalframes(Alias()), 0);
    return m.MusicLength;
}

// Where a play of the current track ends: its end, its length known or not.
std::int32_t TrackEnd() {
    const std::int32_t length = TrackLength();
    return length > 0 ? length : kToItsEnd;
}

// The timer's wait for the next look at a track that has `remaining` ms to play.
int TimerStep(std::int64_t remaining) { return static_cast<int>(std::clamp<std::int64_t>(remaining, 0, kMusicTimerMaxMs)); }

// A track cut off where its sound went (the device stopped short of its end, the player did not
// pause it) plays on from there. Nothing else is done: a play that fails leaves it waiting.
void PlayOnCutOffTrack() {
    MusicState& m = MusicData();
    if (m.MusicTrack.isEmpty() || MusicIsPaused() || music::Player().IsPlaying()) return;
    const std::int32_t length = TrackLength();
    const auto at = static_cast<std::int32_t>(std::lround(MusicPlayed()));
    if (length <= 0 || at < 0 || length - at <= 1) return;
    if (Succeeded(PlayMultimedia(Alias(), at, length))) {
        MusicTimer().setInterval(TimerStep(length - at));
        MusicTimer().start();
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
}

// ------------------------------------------------------------------------------ the commands

QString OpenMultimedia(int slot, const QString& file) {
    try {
        if (slot < 0 || slot > 2) Raise(err::SubscriptOutOfRange);
        const QString path = GetShortName(file);
        if (path.isEmpty() || !music::Player().Open(path)) return kFileNotPlayable;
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
    if (!KnownAlias(alias)) return -1;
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
    MusicState& m = MusicData();
    try {
        const QString path = GetShortName(file);
        m.MusicPausedAt = kNotPaused;
        m.MusicAwaitingSound.clear();
        if (m.MusicOn) {
            SetMousePointer(pointercode::Wait);
            CloseMultimedia(Alias());
            if (Succeeded(OpenMultimedia(0, path))) {
                // A length the device does not know yet is taken by the timer once it does.
                const std::int32_t length = std::max<std::int32_t>(m.MediaLength[0], 0);
                if (Succeeded(PlayMultimedia(Alias(), 0, length > 0 ? length : kToItsEnd))) {
                    m.MusicTrack = file;
                    m.MusicLength = length;
                    MusicTimer().setInterval(length > 0 ? TimerStep(length) : kMusicLengthLookMs);
                    MusicTimer().start();
                    Window().SetMusicStatusAvailable(true);
                } else {
                    // The file opened but no output could be had: no sound now.
                    m.MusicAwaitingSound = file;
                }
            }
            SetMousePointer(pointercode::Normal);
        }
        m.MusicPaused = false;
        Window().CheckMuteButtons();
    } catch (...) {
        ReportCurrentError(Where("Music:StartMusic", file));
    }
}

void StopMusic() {
    MusicState& m = MusicData();
    try {
        m.MusicPausedAt = kNotPaused;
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
        PlayMultimedia(Alias(), m.MusicPausedAt, TrackEnd());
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
        if (m.MusicTrack.isEmpty()) {
            MusicTimer().stop();
            return;
        }
        if (TrackLength() <= 0) {
            // The device learns this track's length only as it plays: looked for again a moment
            // later while it plays or is paused; a track that stopped without it is over.
            if (music::Player().IsPlaying() || MusicIsPaused()) {
                MusicTimer().setInterval(kMusicLengthLookMs);
                return;
            }
        } else {
            const auto remaining = static_cast<std::int64_t>(std::llround(m.MusicLength - MusicPlayed()));
            if (remaining > 1) {
                // A track cut off by the loss of the sound is tried again at each look.
                PlayOnCutOffTrack();
                if (remaining < kMusicTimerMaxMs) MusicTimer().setInterval(static_cast<int>(remaining));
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
    MusicState& m = MusicData();
    try {
        // A folder that cannot be listed counts as empty: the chosen file plays again when it
        // exists, else the music ends quietly.
        const QString folder = FilePath(Prefs().Music);
        const QStringList names = ListMusicFolder(folder, QString::fromLatin1(kMusicPattern));
        const int count = static_cast<int>(names.size());
        if (method == 0) {
            StopMusic();
            MusicTimer().stop();
        } else if (method == 1 || count < 2) {
            StopMusic();
            StartMusic(Prefs().Music);
        } else {
            if (m.LastMusicPick.isEmpty()) m.LastMusicPick = Prefs().Music;
            // The last pick's place in the list, its path compared exactly; 0 when it is not
            // one of this folder's files.
            int k = 0;
            if (FilePath(m.LastMusicPick) == folder || folders::Join(folder, PathFile(m.LastMusicPick)) == m.LastMusicPick) {
                const QString pickName = PathFile(m.LastMusicPick);
                for (int i = 1; i <= count && k == 0; ++i)
                    if (names[i - 1] == pickName && folders::Join(folder, names[i - 1]) == m.LastMusicPick) k = i;
            }
            int next = 0;
            if (method == 2 || count == 2) {
                next = k + 1 > count ? 1 : k + 1;
            } else {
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
                } while (next == k);
            }
            m.LastMusicPick = folders::Join(folder, names[next - 1]);
            StopMusic();
            StartMusic(m.LastMusicPick);
        }
        Window().CheckMuteButtons();
    } catch (...) {
        ReportCurrentError(Where("Music:SwitchMusic", method));
    }
}

void ResumeMusicAfterSoundLoss() {
    MusicState& m = MusicData();
    try {
        if (!m.MusicTrack.isEmpty())
            PlayOnCutOffTrack();
        else if (m.MusicOn && !m.MusicAwaitingSound.isEmpty())
            StartMusic(QString(m.MusicAwaitingSound));  // a copy: the start clears the field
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
