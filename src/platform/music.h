// Background music, in place of the system's multimedia device: one music file at a time,
// opened, played from one point to another, paused and stopped, its length and the position
// reached in milliseconds, and a signal when a play has reached its end.
//
// MIDI files are played by FluidSynth with the General MIDI sound font of the system (Debian's
// fluid-soundfont-gm), rendered as the sound server asks for them into its default output, through
// our own PulseAudio client (sound::DeviceOutput); without that font they play in silence, their
// times running as usual. A wave file of plain samples is played from memory through the same
// output. Other files (MP3, WMA) are played by Qt Multimedia, its players living on a thread of
// their own (platform/media_thread.h), so that the framework never holds the window thread up for
// more than a limited while. A MIDI song or a wave open already and unchanged, opened again, is
// played again by the same player. A file that is
// missing or cannot be played, or no output (no sound server) at all: the call fails, saying which
// at the open, and nothing else happens (no message). A play whose sound goes away on the way (the
// sound server lost, or no longer answering) stops where it was, cut off, and a play from there
// goes on once the sound can be heard again (an MP3 or WMA file loaded afresh for it). An MP3 whose
// length the media framework has only guessed, far short of it, is loaded afresh before it plays.
//
// Everything here belongs to the window thread; Ended arrives there.
#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>

#include "platform/sound.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace rvz::music {

// ------------------------------------------------------------------------------ MIDI files

// A channel message of a MIDI file (note, controller, program, pressure, pitch bend) and when it
// comes, in milliseconds from the start.
struct MidiMessage {
    qint64 ms = 0;
    quint8 status = 0, data1 = 0, data2 = 0;
};

// A standard MIDI file read onto one time line: its channel messages in time order, its tempo
// changes applied. Its length is the time of its last event, the end of its longest track.
struct MidiSong {
    QList<MidiMessage> messages;
    qint64 lengthMs = 0;
};

// Reads a standard MIDI file (format 0 or 1, in ticks per quarter note or per SMPTE frame).
// Anything else, a damaged header or a track that breaks off inside an event: std::nullopt.
std::optional<MidiSong> ParseMidi(const QByteArray& bytes);
std::optional<MidiSong> ReadMidiFile(const QString& path);

// The samples FluidSynth gives: 16-bit stereo, interleaved.
inline constexpr int kMidiRate = 44100;
// How far ahead of the speakers MIDI samples are rendered: enough to ride out a busy moment of
// the window thread, little enough for the music to start and stop promptly.
inline constexpr int kMidiOutputBufferMs = 150;

// The General MIDI sound font used: the path given by SetSoundFontPath, else the system's
// (fluid-soundfont-gm's, then the system's default General MIDI font); "" when there is none.
QString SoundFontPath();
// Tests point at another font, or at none ("" or a missing file); std::nullopt looks for the
// system's font again.
void SetSoundFontPath(std::optional<QString> path);
// The synthesiser with the font loaded. It is made and the font read once, at the first use (or
// again after SetSoundFontPath): true when a font is loaded, false when the MIDI stays silent.
bool LoadSoundFont();

// Plays a song through the one shared synthesiser into samples: Start sets the stretch to play,
// Render gives its samples as they are asked for. Only one renderer sounds at a time.
class MidiRenderer {
public:
    explicit MidiRenderer(MidiSong song);

    qint64 LengthMs() const { return song_.lengthMs; }
    // Plays from `fromMs` to `toMs` (both within the song): what sounds is cut off, the programs
    // and controllers set before `fromMs` are set again, notes struck before it stay silent.
    void Start(qint64 fromMs, qint64 toMs);
    // Renders up to `frames` frames into `out` (left and right interleaved): fewer at the end of
    // the stretch, 0 once it is over or before any Start.
    qint64 Render(qint16* out, qint64 frames);
    // The time reached by the samples rendered so far.
    qint64 PositionMs() const;
    bool Finished() const { return finished_; }

private:
    void Dispatch(const MidiMessage& m);

    MidiSong song_;
    qint64 frame_ = 0;     // the next frame to render, from the song's start
    qint64 endFrame_ = 0;
    qsizetype next_ = 0;   // the next message to send
    bool finished_ = true;
};

// A renderer as the source an audio output takes its samples from; it ends with the renderer's
// stretch. Taking and control are guarded, whichever thread the output takes on.
class MidiStream final : public sound::SampleSource {
public:
    explicit MidiStream(MidiSong song);

    qint64 LengthMs() const { return renderer_.LengthMs(); }
    // What it renders: kMidiRate, 16-bit stereo.
    static QAudioFormat Format();
    void Start(qint64 fromMs, qint64 toMs);
    bool Finished() const;
    qint64 RenderedMs() const;

    // Renders whole frames of 4 bytes: 0 once the stretch is over.
    qint64 Take(char* data, qint64 maxBytes, int frameBytes) override;
    bool Exhausted() const override { return Finished(); }

private:
    mutable QMutex mutex_;
    MidiRenderer renderer_;
};

// ------------------------------------------------------------------------------ wave files

// A wave file's samples as the source an audio output takes from: Start sets the stretch to play,
// in milliseconds; Take gives its samples, whole frames, until the stretch is over. Taking and
// control are guarded, whichever thread the output takes on.
class WaveStream final : public sound::SampleSource {
public:
    explicit WaveStream(sound::WaveSound wave);

    const QAudioFormat& Format() const { return wave_.format; }
    qint64 LengthMs() const { return lengthMs_; }
    void Start(qint64 fromMs, qint64 toMs);
    // The time reached by the samples handed out so far.
    qint64 RenderedMs() const;

    qint64 Take(char* data, qint64 maxBytes, int frameBytes) override;
    bool Exhausted() const override;

private:
    qint64 ByteAt(qint64 ms) const;

    mutable QMutex mutex_;
    const sound::WaveSound wave_;
    const qint64 lengthMs_;
    qint64 at_ = 0, end_ = 0;  // the next byte to take, and the stretch's end
};

// ------------------------------------------------------------------------------ the player

// What an Open came to: the file open; the file refused (missing, no music, damaged, of a kind
// not played here); or no output to open it on (no sound server answers, or the media framework
// knows no output device yet): the same file may open once sounds can be heard.
enum class Opened { Yes, Refused, NoOutput };

// The music device: one file open at a time. Times are milliseconds.
class MusicPlayer : public QObject {
    Q_OBJECT

public:
    // Opens the file, closing what was open before; nothing is open unless it answers Yes.
    virtual Opened Open(const QString& file) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // The open file's length; -1 when nothing is open; 0 while it is not known yet: the media
    // framework learns the length of some files only as they play (an MP3's is counted from its
    // frames at the open).
    virtual qint64 Length() const = 0;
    // Whether the open file's length is known (a MIDI song's always is, even when it is 0).
    virtual bool LengthKnown() const = 0;
    // The position reached; -1 when nothing is open. It stays where a pause or stop left it, or
    // where the play's sound went away.
    virtual qint64 Position() const = 0;
    // Plays from `fromMs` to `toMs`. False when nothing is open, the stretch lies outside the
    // file (from below 0, to beyond the length, to before from) or no output can be had. While
    // the length is not known, `toMs` is not held to it: the play ends there or at the file's end.
    virtual bool Play(qint64 fromMs, qint64 toMs) = 0;
    // Holds the position; false when nothing is open.
    virtual bool Pause() = 0;
    // Stops playing, the file staying open at the position reached; false when nothing is open.
    virtual bool Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // The last play stopped short of its end because its sound went away (the sound server lost,
    // or no longer answering): it is not over, and a play from Position() goes on from there once
    // sounds can be heard. A play, pause, stop or close ends this.
    virtual bool CutOff() const = 0;

Q_SIGNALS:
    // A play has reached its end (`toMs`); a pause, stop or close raises nothing, nor does a play
    // cut off because its sound went away: it stops playing, its position held where it stopped.
    void Ended();
};

// The real device: MIDI through FluidSynth and waves from memory into the default output
// (sound::DeviceOutput), everything else through QMediaPlayer on the framework's thread.
class MediaMusicPlayer final : public MusicPlayer {
    Q_OBJECT

public:
    MediaMusicPlayer();
    ~MediaMusicPlayer() override;

    Opened Open(const QString& file) override;
    void Close() override;
    bool IsOpen() const override;
    qint64 Length() const override;
    bool LengthKnown() const override;
    qint64 Position() const override;
    bool Play(qint64 fromMs, qint64 toMs) override;
    bool Pause() override;
    bool Stop() override;
    bool IsPlaying() const override;
    bool CutOff() const override;

    // The players let go of and not freed yet: freeing them waits on the sound server, and they
    // are freed once it is found to answer.
    std::size_t PlayersSetAside() const { return setAside_.size(); }
    // How soon a player set aside on a server that did not answer is looked at again, and how far
    // apart the looks come at most.
    static constexpr int kFirstServerLookMs = 2000;
    static constexpr int kLastServerLookMs = 60000;
    // How many times a play is loaded afresh while the media framework holds a guess of the file's
    // length far short of it: the last plays on its guess.
    static constexpr int kLoadsForAGuess = 2;

    class Backend;

private:
    bool ServerAnswers();
    Opened LoadMedia(const QString& file, std::unique_ptr<Backend>& loaded);
    bool PlayAfresh(qint64 fromMs, qint64 toMs);
    void Dispose(std::unique_ptr<Backend> backend);
    void LookForServer();

    std::unique_ptr<Backend> backend_;
    QString file_;  // the file open
    std::pair<qint64, qint64> stamp_;  // its size and when it was last written, at the open
    // Players let go of and still to be freed: freeing them would wait on the server.
    std::vector<std::unique_ptr<Backend>> setAside_;
    QTimer lookAgain_;
    int lookMs_ = 0;
    quint64 serial_ = 0;  // counts the commands, so that an end noticed before one is dropped
};

// The program's music device; tests install another (nullptr: the real one again).
MusicPlayer& Player();
void SetPlayer(std::unique_ptr<MusicPlayer> player);

}  // namespace rvz::music
