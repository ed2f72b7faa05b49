#include "platform/speech.h"

#include "platform/basic.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace rvz::speech {

// --- The program's marks

QString MarkedText::Text() const {
    QString text;
    for (const SpeechPiece& piece : pieces) text += piece.text;
    return text;
}

namespace {

const QString kEmphOpen = QStringLiteral("<emph>");
const QString kEmphClose = QStringLiteral("</emph>");
const QString kEmpTag = QStringLiteral("\\emp\\");

// The pieces of the words as they are read: a character joins the last piece when its stress is
// the same.
class PieceBuilder {
public:
    void Add(QChar c, bool stressed) {
        if (pieces_.isEmpty() || pieces_.last().stressed != stressed) pieces_.append({QString(), stressed});
        pieces_.last().text += c;
    }
    QList<SpeechPiece> Take() { return std::move(pieces_); }

private:
    QList<SpeechPiece> pieces_;
};

}  // namespace

MarkedText ReadMarks(const QString& text) {
    static const QRegularExpression pitchMark(QStringLiteral("<pitch absmiddle=\"(-?\\d{1,9})\">"));
    static const QRegularExpression prefixTag(QStringLiteral("\\\\(vol|pit|spd)=(-?\\d{1,9})\\\\"));
    MarkedText marked;
    qsizetype i = 0;
    // The prefix: the pitch mark once, each of the three tags once.
    for (bool more = true; more;) {
        more = false;
        if (!marked.pitch) {
            const QRegularExpressionMatch m = pitchMark.match(text, i, QRegularExpression::NormalMatch,
                                                              QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch()) {
                marked.pitch = m.captured(1).toInt();
                i += m.capturedLength();
                more = true;
                continue;
            }
        }
        const QRegularExpressionMatch m =
            prefixTag.match(text, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) break;
        const QString tag = m.captured(1);
        std::optional<int>& field = tag == QLatin1String("vol")   ? marked.prefixVolume
                                    : tag == QLatin1String("pit") ? marked.prefixPitch
                                                                  : marked.prefixSpeed;
        if (field) break;
        field = m.captured(2).toInt();
        i += m.capturedLength();
        more = true;
    }

    // The words, with the stress marks read wherever they stand.
    PieceBuilder pieces;
    bool stressed = false;
    // \emp\ was read: the next word is stressed (wordStarted once its first character came).
    bool nextWord = false;
    bool wordStarted = false;
    const qsizetype n = text.size();
    while (i < n) {
        const QStringView rest = QStringView(text).mid(i);
        if (rest.startsWith(kEmphOpen)) {
            stressed = true;
            nextWord = wordStarted = false;
            i += kEmphOpen.size();
            continue;
        }
        if (rest.startsWith(kEmphClose)) {
            stressed = false;
            nextWord = wordStarted = false;
            i += kEmphClose.size();
            continue;
        }
        if (rest.startsWith(kEmpTag)) {
            nextWord = true;
            wordStarted = false;
            i += kEmpTag.size();
            continue;
        }
        const QChar c = text.at(i++);
        if (nextWord) {
            if (!c.isSpace())
                wordStarted = true;
            else if (wordStarted)
                nextWord = wordStarted = false;
        }
        pieces.Add(c, stressed || wordStarted);
    }
    marked.pieces = pieces.Take();
    return marked;
}

namespace {

// Text as SSML character data: the markup's own characters escaped, control characters (which
// the markup cannot carry) as blanks.
QString EscapeText(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&apos;"); break;
        default: out += (c.unicode() < 0x20 || c.unicode() == 0x7F) ? QChar(u' ') : c;
        }
    }
    return out;
}

}  // namespace

QString LibraryMarkup(const MarkedText& marked) {
    QString markup = QStringLiteral("<speak>");
    for (const SpeechPiece& piece : marked.pieces) {
        if (piece.stressed)
            markup += QStringLiteral("<emphasis>") + EscapeText(piece.text) + QStringLiteral("</emphasis>");
        else
            markup += EscapeText(piece.text);
    }
    return markup + QStringLiteral("</speak>");
}

int LibraryRate(int rate) {
    const double r = std::clamp(rate, -10, 10) / 10.0;
    const double factor = r >= 0 ? double(espeakRATE_MAXIMUM) / espeakRATE_NORMAL : double(espeakRATE_MINIMUM) / espeakRATE_NORMAL;
    return static_cast<int>(std::lround(espeakRATE_NORMAL * std::pow(factor, std::abs(r))));
}

int LibraryPitch(int pitch) { return 50 + 5 * std::clamp(pitch, -10, 10); }

int LibraryVolume(int volume) { return std::clamp(volume, 0, 100); }

// --- The engines' utterances

int SpeechEngine::BeginUtterance() {
    const int n = ++last_;
    current_ = n;
    QMetaObject::invokeMethod(this, [this, n] { Q_EMIT Started(n); }, Qt::QueuedConnection);
    return n;
}

void SpeechEngine::EndUtterance(int utterance) {
    if (utterance == 0 || utterance != current_) return;
    current_ = 0;
    QMetaObject::invokeMethod(this, [this, utterance] { Q_EMIT Ended(utterance); }, Qt::QueuedConnection);
}

// --- espeak-ng

namespace {

// espeak-ng keeps one state for the whole process: every call into it holds this lock. Never
// freed, as the state below: the thread that readies the library may still be at it when the
// process ends.
QMutex& LibraryLock() {
    static QMutex* const lock = new QMutex;
    return *lock;
}

// Guarded by the lock.
struct LibraryState {
    // 0 not tried yet, -1 failed, else the sample rate.
    int sampleRate = 0;
    QByteArray appliedVoice;
    // Where the synthesis callback puts its samples, and when it must stop.
    sound::PcmStream* target = nullptr;
    const std::atomic<bool>* abort = nullptr;
};

LibraryState& Library() {
    static LibraryState* const state = new LibraryState;
    return *state;
}

int SynthCallback(short* wav, int count, espeak_EVENT*) {
    LibraryState& lib = Library();
    if (!lib.target || (lib.abort && lib.abort->load())) return 1;
    if (wav && count > 0)
        lib.target->Append(QByteArray(reinterpret_cast<const char*>(wav), static_cast<qsizetype>(count) * 2));
    return 0;
}

// The library readied on a thread of its own, once. Reading its data and loading its voice take
// what they take; but its output's initialisation opens an audio device of its own (pcaudiolib's
// look whether a PulseAudio server runs, though nothing is ever played through it), which a server
// that took the connection and does not answer (stopped, or wedged) holds for the client library's
// own time-out, half a minute. The window thread waits for that step no longer than a play waits
// for the sound output, and then counts the library as absent. The thread is never joined (and
// nothing it touches is freed): the process may end while it waits.
struct Preparation {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool finished = false;
    // The library's sample rate once finished, -1 when it failed.
    int rate = -1;
    // While the library opens its audio device: since when.
    std::optional<std::chrono::steady_clock::time_point> askingServerSince;
};

Preparation& Preparing() {
    static Preparation* const preparing = new Preparation;
    return *preparing;
}

void NoteAskingServer(bool asking) {
    Preparation& p = Preparing();
    const std::lock_guard<std::mutex> lock(p.mutex);
    p.askingServerSince = asking ? std::optional(std::chrono::steady_clock::now()) : std::nullopt;
    p.changed.notify_all();
}

// With the lock held: the library ready, its sample rate; -1 when its data cannot be found.
int Initialise() {
    LibraryState& lib = Library();
    if (lib.sampleRate != 0) return lib.sampleRate;
    lib.sampleRate = -1;
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    const espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    espeak_ng_ClearErrorContext(&context);
    if (status != ENS_OK) return -1;
    NoteAskingServer(true);
    const espeak_ng_STATUS output = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    NoteAskingServer(false);
    if (output != ENS_OK) return -1;
    espeak_SetSynthCallback(SynthCallback);
    if (espeak_SetVoiceByName(ESPEAKNG_DEFAULT_VOICE) != EE_OK) return -1;
    lib.appliedVoice = ESPEAKNG_DEFAULT_VOICE;
    const int rate = espeak_ng_GetSampleRate();
    lib.sampleRate = rate > 0 ? rate : -1;
    return lib.sampleRate;
}

// With the lock held: the voice loaded unless it is the one loaded last.
bool ApplyVoice(const QByteArray& name) {
    LibraryState& lib = Library();
    if (lib.appliedVoice == name) return true;
    if (espeak_SetVoiceByName(name.constData()) != EE_OK) return false;
    lib.appliedVoice = name;
    return true;
}

void StartPreparing() {
    Preparation& p = Preparing();
    {
        const std::lock_guard<std::mutex> lock(p.mutex);
        if (p.started) return;
        p.started = true;
    }
    std::thread([&p] {
        int rate = -1;
        {
            QMutexLocker lock(&LibraryLock());
            rate = Initialise();
        }
        const std::lock_guard<std::mutex> lock(p.mutex);
        p.rate = rate;
        p.finished = true;
        p.changed.notify_all();
    }).detach();
}

// The library's sample rate once it is ready; -1 when it failed, or when it has waited for the
// sound server kReadyWaitMs and still does. For the window thread: nothing else waits here.
int PreparedRate() {
    StartPreparing();
    Preparation& p = Preparing();
    std::unique_lock<std::mutex> lock(p.mutex);
    while (!p.finished) {
        if (!p.askingServerSince) {
            p.changed.wait(lock);
            continue;
        }
        const auto giveUp = *p.askingServerSince + std::chrono::milliseconds(sound::kReadyWaitMs);
        if (std::chrono::steady_clock::now() >= giveUp) return -1;
        p.changed.wait_until(lock, giveUp);
    }
    return p.rate;
}

struct SynthJob {
    QByteArray markup;
    QByteArray voice;
    int rate = 0;
    int pitch = 0;
    int volume = 0;
};

// On the worker: the utterance synthesised into the stream. False on the library's error.
bool Synthesise(const SynthJob& job, sound::PcmStream& stream, const std::atomic<bool>& abort) {
    QMutexLocker lock(&LibraryLock());
    if (Initialise() <= 0 || !ApplyVoice(job.voice)) return false;
    espeak_SetParameter(espeakRATE, LibraryRate(job.rate), 0);
    espeak_SetParameter(espeakPITCH, LibraryPitch(job.pitch), 0);
    espeak_SetParameter(espeakVOLUME, LibraryVolume(job.volume), 0);
    LibraryState& lib = Library();
    lib.target = &stream;
    lib.abort = &abort;
    const espeak_ERROR result = espeak_Synth(job.markup.constData(), static_cast<size_t>(job.markup.size()) + 1, 0,
                                             POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakSSML, nullptr, nullptr);
    lib.target = nullptr;
    lib.abort = nullptr;
    return result == EE_OK || abort.load();
}

}  // namespace

// The thread the synthesis runs on, one job after the other.
class EspeakWorker {
public:
    EspeakWorker() {
        thread_.setObjectName(QStringLiteral("speech"));
        context_.moveToThread(&thread_);
        thread_.start();
    }
    ~EspeakWorker() {
        thread_.quit();
        thread_.wait();
    }
    void Post(std::function<void()> job) { QMetaObject::invokeMethod(&context_, std::move(job), Qt::QueuedConnection); }

private:
    QThread thread_;
    QObject context_;
};

EspeakEngine::EspeakEngine(std::unique_ptr<sound::PcmOutput> output)
    : SpeechEngine(kVersion5Engine), output_(std::move(output)) {
    if (!output_) output_ = std::make_unique<sound::DeviceOutput>();
    connect(output_.get(), &sound::PcmOutput::Finished, this, [this] {
        stream_.reset();
        EndUtterance(Current());
    });
}

EspeakEngine::~EspeakEngine() {
    if (abort_) *abort_ = true;
    worker_.reset();
    output_->Stop();
}

void PrepareLibraryInBackground() { StartPreparing(); }

bool EspeakEngine::Present() { return PreparedRate() > 0; }

QList<SpeechVoice> EspeakEngine::Voices() {
    QList<SpeechVoice> voices;
    if (PreparedRate() <= 0) return voices;
    QMutexLocker lock(&LibraryLock());
    voiceNames_.clear();
    for (const espeak_VOICE** v = espeak_ListVoices(nullptr); v && *v; ++v) {
        const espeak_VOICE& voice = **v;
        // The languages are pairs of a priority byte and a name; the first names the voice's.
        const QString language = voice.languages && voice.languages[0] ? QString::fromUtf8(voice.languages + 1) : QString();
        voices.append({QString::fromUtf8(voice.name), QStringLiteral("eSpeak NG"), language});
        voiceNames_.append(voices.last().name);
    }
    return voices;
}

bool EspeakEngine::SelectVoice(int index) {
    if (index == -1) {
        voice_ = -1;
        voiceName_.clear();
        return true;
    }
    if (voiceNames_.isEmpty()) Voices();
    if (index < 0 || index >= voiceNames_.size()) return false;
    const QString name = voiceNames_.at(index);
    if (PreparedRate() <= 0) return false;
    {
        QMutexLocker lock(&LibraryLock());
        if (!ApplyVoice(name.toUtf8())) return false;
    }
    voice_ = index;
    voiceName_ = name;
    return true;
}

SpeechBounds EspeakEngine::Bounds() { return {{-10, 10, rate_}, {-10, 10, pitch_}, {0, 100, volume_}}; }

int EspeakEngine::Speak(const QString& text) {
    // The utterance in progress is cut off first, so that its synthesis lets go of the library.
    Cancel();
    const int sampleRate = PreparedRate();
    if (sampleRate <= 0) return 0;
    const MarkedText marked = ReadMarks(text);
    std::shared_ptr<sound::PcmStream> stream(new sound::PcmStream, [](sound::PcmStream* s) { s->deleteLater(); });
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!output_->Play(format, stream.get())) return 0;
    stream_ = stream;
    abort_ = std::make_shared<std::atomic<bool>>(false);
    const int utterance = BeginUtterance();
    SynthJob job;
    job.markup = LibraryMarkup(marked).toUtf8();
    job.voice = voiceName_.isEmpty() ? QByteArray(ESPEAKNG_DEFAULT_VOICE) : voiceName_.toUtf8();
    job.rate = rate_;
    job.pitch = marked.pitch.value_or(pitch_);
    job.volume = volume_;
    if (!worker_) worker_ = std::make_unique<EspeakWorker>();
    worker_->Post([this, job, stream, abort = abort_, utterance] {
        const bool ok = Synthesise(job, *stream, *abort);
        stream->End();
        QMetaObject::invokeMethod(this, [this, utterance, ok] { SynthesisDone(utterance, ok); }, Qt::QueuedConnection);
    });
    return utterance;
}

void EspeakEngine::Stop() { Cancel(); }

void EspeakEngine::Cancel() {
    if (abort_) *abort_ = true;
    abort_.reset();
    output_->Stop();
    stream_.reset();
    EndUtterance(Current());
}

void EspeakEngine::SynthesisDone(int utterance, bool ok) {
    if (ok || utterance != Current()) return;
    output_->Stop();
    stream_.reset();
    EndUtterance(utterance);
}

// --- The program's engines

namespace {

QPointer<SpeechEngine>& Slot(int code) {
    static QPointer<SpeechEngine> engines[3];
    return engines[code - 1];
}

}  // namespace

SpeechEngine& Engine(int code) {
    if (code < kWinSpeech || code > kVersion5Engine) Raise(err::InvalidCall);
    QPointer<SpeechEngine>& engine = Slot(code);
    if (!engine) {
        if (code == kVersion5Engine)
            engine = new EspeakEngine;
        else
            engine = new AbsentEngine(code);
        engine->setParent(QCoreApplication::instance());
    }
    return *engine;
}

void SetEngine(int code, std::unique_ptr<SpeechEngine> engine) {
    if (code < kWinSpeech || code > kVersion5Engine) Raise(err::InvalidCall);
    QPointer<SpeechEngine>& slot = Slot(code);
    delete slot.data();
    slot = engine.release();
    if (slot) slot->setParent(QCoreApplication::instance());
}

}  // namespace rvz::speech
