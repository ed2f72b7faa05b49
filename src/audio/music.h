// The background music: one music file at a time (MIDI, MP3 or WMA) on the platform's music
// device. A timer notices when the track has played to its end and starts the next one by the
// player's play method: stop, the chosen file again, the next file of its folder, or a random
// one of them. The player can pause and resume; the position reached is held while paused.
// Music that stops because the sound went away (the sound server lost) is not over, whatever kind
// of file it is: it plays again once sounds can be heard (the mixer's word that the server is
// back, or the timer's looks meanwhile, a few seconds on and then further apart), from where it
// stopped, and stays off only when the player or the program stops it. A file the device cannot
// play is skipped for the next one, and the player told.
//
// The device is driven by commands that answer "Success" or the device's error text, so that
// the steps read as they always have: only "Success" moves the music on, and a refused command
// leaves everything as it was, silently (the open of a file the device cannot play is told).
#pragma once

#include "platform/basic.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>

namespace rvz {

// The folder's music files, as cycle and random play see them.
inline constexpr const char* kMusicPattern = "*.mid;*.mp3;*.wma";
// The only device slot used, and its alias.
inline constexpr const char* kMusicAlias = "movie0";
// The answer of a command the device carried out.
inline constexpr const char* kDeviceSuccess = "Success";
// A position held by PauseMusic; this value: none.
inline constexpr std::int32_t kNotPaused = -999;
// The longest the timer waits before looking again.
inline constexpr int kMusicTimerMaxMs = 65000;
// The retry while a card flies at the end of a track.
inline constexpr int kMusicFlightRetryMs = 150;
// How often the timer looks for the length of a track whose length the device learns only as it
// plays (it knows it a moment after the start).
inline constexpr int kMusicLengthLookMs = 1000;
// When the timer first tries again the music that stopped for want of sound, so that it is heard
// within moments of the sound's return even when the try at the mixer's word fails; each later
// look comes twice as far on.
inline constexpr int kMusicSoundLookMs = 2000;
// When the timer goes on from a piece of no time (an empty MIDI song): not at once, so that such a
// song played again and again (repeat play, or a folder of nothing else) costs a play a second
// rather than one at every turn of the event loop.
inline constexpr int kMusicNoTimeLookMs = 1000;

struct MusicState {
    // --- The player's music preferences that the preference store hands over (the chosen file
    // is the store's Prefs().Music; its folder is the one cycle and random play use).
    bool MusicOn = false;
    // 0 single file, 1 repeat the file, 2 cycle through the folder, 3 random within it.
    int MusicPlayMethod = 0;
    // The chosen file's folder holds more than one music file (the store notes it).
    bool MultipleMusicFiles = false;
    // --- The module's own state for the run.
    // The file now playing, as it was given to StartMusic; "" none.
    QString MusicTrack;
    // The track's length; 0 until the device knows it (taken by the timer then).
    std::int32_t MusicLength = 0;
    std::int32_t MusicPausedAt = kNotPaused;
    // The pause the toolbar's Music button shows.
    bool MusicPaused = false;
    VbArray<std::int32_t, 0, 2> MediaLength{};
    // The file last chosen by cycle or random play; never reset during the run.
    QString LastMusicPick;
    // A track whose start failed for want of sound (no sound server then): it starts once sounds
    // can be heard again; "" none.
    QString MusicAwaitingSound;
    // The files the device refused to play that the player has been told of (by the path found,
    // letter case and separators resolved); each is told once a run.
    QSet<QString> MusicToldUnplayable;
};

MusicState& MusicData();
// A fresh state, the timer stopped (tests).
void ResetMusic();

// The timer that watches the end of the track (single-shot off: it ticks until disarmed).
QTimer& MusicTimer();
// What a tick of the timer does.
void MusicTimerTick();

// Plays the file from its start when the music is on. A file the device refuses (it is there, but
// is no music it can play) is told to the player, once a run, and, when the play method goes
// through the folder the file lies in, skipped for the next file that plays.
void StartMusic(const QString& file);
void StopMusic();
void PauseMusic();
void ResumeMusic();
bool MusicIsPaused();
// The device's position in the track (ms); -1 when it cannot say.
double MusicPlayed();
// Goes on to the next track by the method; a file the device refuses is skipped (told as
// StartMusic tells it) for the one after it, until one plays or every file has been refused.
void SwitchMusic(int method);
// Sounds can be heard again (the mixer has the sound server back): the music that stopped for want
// of sound plays again, the track cut off where its sound went, or the track whose start failed
// from its start; should the play fail still, the timer tries again a few seconds on. Music the
// player paused or stopped stays as it is.
void ResumeMusicAfterSoundLoss();

// A default music file for a player who has chosen none: the first MIDI file of the program
// folder's music folder, else the first WMA file of the desktop's music folder; "" none.
QString FindAMidi();
// The shared sample music folder of older systems; "" here.
QString DefaultMusicDir();
// The path as the device is given it: the path itself when it exists (there are no short names
// here), "" when it does not.
QString GetShortName(const QString& path);
// The text before its first NUL character.
QString TrimNulls(const QString& text);

// The music files of a folder matching a ";"-separated list of patterns, in alphabetical order
// ignoring case; none when the folder cannot be listed.
QStringList ListMusicFolder(const QString& folder, const QString& patterns);

// --- The device commands ("Success" or the error text).
QString OpenMultimedia(int slot, const QString& file);
QString CloseMultimedia(const QString& alias);
QString PlayMultimedia(const QString& alias, std::int32_t from, std::int32_t to);
QString PauseMultimedia(const QString& alias);
QString StopMultimedia(const QString& alias);
// The open track's length and the position reached (ms); -1 when the device cannot say (the
// length of a file it learns only in play, while it does not know it yet).
std::int32_t GetTotalframes(const QString& alias);
std::int32_t GetCurrentMultimediaPos(const QString& alias);

}  // namespace rvz
