/*
 * Answers each device call from fields a test sets beforehand, so no hardware, sound server or
 * speech library takes part. Where a double keeps `calls`, requests are noted before they are
 * judged, so most refused ones show up there too. Captured sound, mixer notices and timed ends of
 * effects and utterances come through the event loop, so a test must let it run before it looks
 * for them. Music is the exception: its position moves only inside Advance, which emits Ended
 * directly.
 */
#include "support/platform_doubles.h"

#include "platform/events.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <optional>

namespace rvz::mixer {

// --- ScriptedMixer

bool ScriptedMixer::Open() {
    calls << QStringLiteral("Open");
    open_ = serverRunning;
    return open_;
}

void ScriptedMixer::Close() {
    calls << QStringLiteral("Close");
    open_ = false;
}

// A control's id is simply its kind, so ReadControl can compare against the same constants; 0
// means no such control.
int ScriptedMixer::FindControl(int kind) const {
    if (!open_) return 0;
    if (kind == kMuteControl) return hasMute ? kMuteControl : 0;
    if (kind == kVolumeControl) return hasVolume ? kVolumeControl : 0;
    return 0;
}

// On failure `value` is left untouched. A control can be found and still not be read, which is why
// the read failures are separate from hasMute and hasVolume.
bool ScriptedMixer::ReadControl(int id, std::int32_t& value) const {
    if (!open_) return false;
    if (id == kMuteControl && hasMute && !muteReadFails) {
        value = mute;
        return true;
    }
    if (id == kVolumeControl && hasVolume && !volumeReadFails) {
        value = volume;
        return true;
    }
    return false;
}

void ScriptedMixer::Notify(int id) {
    QMetaObject::invokeMethod(this, [this, id] { Q_EMIT ControlChanged(id); }, Qt::QueuedConnection);
}

}  // namespace rvz::mixer

namespace rvz::sound {

// --- CaptureOutput

bool CaptureOutput::Play(const QAudioFormat& format, PcmStream* stream) {
    // Stopping first means a refused play also ends the previous one, though its captured bytes
    // and format stay readable.
    Stop();
    if (!accepts || !stream) return false;
    format_ = format;
    captured_.clear();
    stream_ = stream;
    connect(stream, &PcmStream::Arrived, this, &CaptureOutput::Pull, Qt::QueuedConnection);
    // Data already in the stream when it is connected may raise no further Arrived, so one pull is
    // queued regardless. Being queued, it cannot emit Finished before Play has returned.
    QMetaObject::invokeMethod(this, &CaptureOutput::Pull, Qt::QueuedConnection);
    return true;
}

void CaptureOutput::Stop() {
    if (!stream_) return;
    disconnect(stream_, nullptr, this, nullptr);
    stream_ = nullptr;
}

void CaptureOutput::Pull() {
    // The pull queued by Play still arrives after a Stop and then finds no stream.
    if (!stream_) return;
    captured_ += stream_->readAll();
    if (!stream_->Drained()) return;
    // Detached before Finished is emitted, so a handler sees Playing() false and can start the
    // next play.
    Stop();
    Q_EMIT Finished();
}

QList<qint16> CaptureOutput::Samples16() const {
    QList<qint16> samples;
    if (format_.sampleFormat() != QAudioFormat::Int16) return samples;
    // An odd last byte is dropped: 5 captured bytes give 2 samples, and 4 bytes are copied.
    samples.resize(captured_.size() / 2);
    std::memcpy(samples.data(), captured_.constData(), static_cast<size_t>(samples.size()) * 2);
    return samples;
}

// --- ScriptedEffectPlayer

bool ScriptedEffectPlayer::Play(const QString& file, bool toEnd) {
    Note(QStringLiteral("Play(%1, %2)").arg(file, toEnd ? QStringLiteral("True") : QStringLiteral("False")));
    playing_ = false;
    // Numbers each sound so that an old timer cannot end a newer one: if sound 1 is replaced by
    // sound 2, the timer of 1 compares 1 with 2 and does nothing. Stop raises the number for the
    // same reason.
    const int sound = ++sound_;
    if (!ReadWaveFile(file)) return false;
    playing_ = true;
    if (durationMs >= 0)
        QTimer::singleShot(durationMs, this, [this, sound] {
            if (sound == sound_) Finish();
        });
    if (toEnd) WaitFor([this] { return !playing_; });
    return true;
}

void ScriptedEffectPlayer::Stop() {
    Note(QStringLiteral("Stop"));
    playing_ = false;
    ++sound_;
}

void ScriptedEffectPlayer::Note(const QString& call) {
    calls << call;
    if (onCall) onCall(call);
}

void ScriptedEffectPlayer::Finish() {
    if (!playing_) return;
    playing_ = false;
    Q_EMIT Finished();
}

}  // namespace rvz::sound

namespace rvz::speech {

// --- ScriptedEngine

ScriptedEngine::ScriptedEngine(int code) : SpeechEngine(code) {
    if (code == kVersion5Engine)
        defaultBounds = {{-10, 10, 0}, {-10, 10, 0}, {0, 100, 100}};
    else
        defaultBounds = {{0, 255, 128}, {0, 255, 128}, {0, 255, 128}};
}

bool ScriptedEngine::SelectVoice(int index) {
    Note(QStringLiteral("SelectVoice(%1)").arg(index));
    // -1 deselects, even with the engine absent. A failed choice below keeps the voice selected
    // before.
    if (index == -1) {
        voice_ = -1;
        return true;
    }
    if (!present || index < 0 || index >= voices.size() || failingVoices.contains(index)) return false;
    voice_ = index;
    return true;
}

SpeechBounds ScriptedEngine::Bounds() { return voice_ >= 0 && voice_ < bounds.size() ? bounds.at(voice_) : defaultBounds; }

void ScriptedEngine::SetRate(int value) {
    Note(QStringLiteral("SetRate(%1)").arg(value));
    rate = value;
}

void ScriptedEngine::SetPitch(int value) {
    Note(QStringLiteral("SetPitch(%1)").arg(value));
    pitch = value;
}

void ScriptedEngine::SetVolume(int value) {
    Note(QStringLiteral("SetVolume(%1)").arg(value));
    volume = value;
}

int ScriptedEngine::Speak(const QString& text) {
    Note(QStringLiteral("Speak(%1)").arg(text));
    // A refusal returns before the current utterance is ended, so that one goes on; an accepted
    // text replaces it.
    if (!present || failSpeak) return 0;
    EndUtterance(Current());
    heard.append(ReadMarks(text));
    const int utterance = BeginUtterance();
    if (speakMs >= 0) QTimer::singleShot(speakMs, this, [this, utterance] { EndUtterance(utterance); });
    return utterance;
}

void ScriptedEngine::Stop() {
    Note(QStringLiteral("Stop"));
    EndUtterance(Current());
}

void ScriptedEngine::FinishUtterance() { EndUtterance(Current()); }

void ScriptedEngine::Note(const QString& call) {
    calls << call;
    if (onCall) onCall(call);
}

}  // namespace rvz::speech

namespace rvz::recognizer {

// --- ScriptedRecognizer

bool ScriptedRecognizer::LoadGrammar(const QString& path) {
    calls << QStringLiteral("LoadGrammar(%1)").arg(path);
    // Listening ends before the grammar is replaced. A failed load leaves an empty grammar, not
    // the earlier one.
    Stop();
    std::optional<CommandGrammar> read = ReadGrammarFile(path);
    loaded_ = read.has_value() && installed;
    grammar = loaded_ ? *read : CommandGrammar{};
    return loaded_;
}

bool ScriptedRecognizer::Start() {
    // Already listening counts as success and is not recorded, whereas a failed start is.
    if (listening_) return true;
    calls << QStringLiteral("Start");
    listening_ = loaded_ && device && !failStart;
    return listening_;
}

void ScriptedRecognizer::Stop() {
    if (!listening_) return;
    calls << QStringLiteral("Stop");
    listening_ = false;
}

void ScriptedRecognizer::Release() {
    calls << QStringLiteral("Release");
    Stop();
    loaded_ = false;
    grammar = {};
}

void ScriptedRecognizer::ShowTraining(const QString& title, const QString& text) {
    calls << QStringLiteral("ShowTraining(%1)").arg(title);
    trainingText = text;
}

// Delivered whether or not it is listening or a grammar is loaded, unlike Hear.
void ScriptedRecognizer::Say(const QString& text, const QString& value) { Deliver({GrammarPhrase{text, value, text}}); }

void ScriptedRecognizer::Hear(const QString& hypothesis) {
    if (listening_) Deliver(MatchPhrases(grammar, hypothesis));
}

}  // namespace rvz::recognizer

namespace rvz::music {

// --- RecordingMusicPlayer

Opened RecordingMusicPlayer::Open(const QString& file) {
    calls.append(QStringLiteral("Open(%1)").arg(file));
    // The previous file is closed before the checks, so a failed open leaves nothing open.
    file_.clear();
    playing_ = cut_ = false;
    if (!QFileInfo(file).isFile() || unplayable.contains(file)) return Opened::Refused;
    if (soundAway && openedThroughTheServer.contains(file)) return Opened::NoOutput;
    file_ = file;
    length_ = lengths.value(file, defaultLengthMs);
    lengthKnown_ = !lengthLearnedInPlay.contains(file);
    position_ = 0;
    return Opened::Yes;
}

void RecordingMusicPlayer::Close() {
    calls.append(QStringLiteral("Close"));
    file_.clear();
    playing_ = cut_ = false;
}

bool RecordingMusicPlayer::Play(qint64 fromMs, qint64 toMs) {
    calls.append(QStringLiteral("Play(%1, %2)").arg(fromMs).arg(toMs));
    // With the length still unknown, an end past it is accepted and Advance cuts it short. A
    // refused play leaves the position and any play in progress as they were.
    if (!IsOpen() || soundAway || fromMs < 0 || toMs < fromMs || (lengthKnown_ && toMs > length_)) return false;
    position_ = fromMs;
    to_ = toMs;
    playing_ = true;
    cut_ = false;
    return true;
}

bool RecordingMusicPlayer::Pause() {
    calls.append(QStringLiteral("Pause"));
    playing_ = cut_ = false;
    return IsOpen();
}

bool RecordingMusicPlayer::Stop() {
    calls.append(QStringLiteral("Stop"));
    playing_ = cut_ = false;
    return IsOpen();
}

// With a length of 60000 learned in play, Play(0, 90000) followed by Advance(70000) stops at 60000
// and emits Ended. playing_ is cleared first, so a handler may call Play again.
void RecordingMusicPlayer::Advance(qint64 ms) {
    if (!playing_) return;
    lengthKnown_ = true;
    const qint64 end = std::min(to_, length_);
    position_ = std::min(position_ + ms, end);
    if (position_ < end) return;
    playing_ = false;
    Q_EMIT Ended();
}

}  // namespace rvz::music
