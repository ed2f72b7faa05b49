#include "platform/recognizer.h"

#include "platform/file_bytes.h"
#include "platform/media_thread.h"
#include "platform/sound.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QMediaDevices>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <atomic>
#include <functional>
#include <memory>

#ifdef RVZ_HAVE_POCKETSPHINX
#include <pocketsphinx.h>
#include <sphinxbase/err.h>
#include <sphinxbase/fsg_model.h>
#include <sphinxbase/jsgf.h>
#endif

namespace rvz::recognizer {

namespace {

constexpr qint64 kLargestGrammar = 1024 * 1024;
constexpr int kSampleRate = 16000;

void SetError(QString* error, const QString& text) {
    if (error) *error = text;
}

bool WordsWellFormed(const QString& words) {
    static const QRegularExpression pattern(QStringLiteral("^[a-z']+( [a-z']+)*$"));
    return pattern.match(words).hasMatch();
}

}  // namespace

// --- The grammar

std::optional<CommandGrammar> ReadGrammar(const QByteArray& xml, QString* error) {
    QXmlStreamReader reader(xml);
    CommandGrammar grammar;
    QSet<QString> seen;
    bool root = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (!root) {
                if (reader.name() != QLatin1String("grammar")) {
                    SetError(error, QStringLiteral("the root element is not \"grammar\""));
                    return std::nullopt;
                }
                root = true;
                continue;
            }
            if (reader.name() != QLatin1String("phrase")) {
                SetError(error, QStringLiteral("unknown element \"%1\" on line %2").arg(reader.name()).arg(reader.lineNumber()));
                return std::nullopt;
            }
            const QXmlStreamAttributes attributes = reader.attributes();
            GrammarPhrase phrase;
            phrase.words = attributes.value(QLatin1String("say")).toString().simplified().toLower();
            phrase.value = attributes.value(QLatin1String("value")).toString();
            phrase.text = attributes.hasAttribute(QLatin1String("text")) ? attributes.value(QLatin1String("text")).toString()
                                                                         : phrase.words;
            if (!WordsWellFormed(phrase.words) || phrase.value.isEmpty() || phrase.text.isEmpty()) {
                SetError(error, QStringLiteral("a phrase without proper words, value or text on line %1").arg(reader.lineNumber()));
                return std::nullopt;
            }
            if (seen.contains(phrase.words)) {
                SetError(error, QStringLiteral("the words \"%1\" twice").arg(phrase.words));
                return std::nullopt;
            }
            seen.insert(phrase.words);
            grammar.phrases.append(phrase);
            // A phrase holds nothing of its own.
            reader.readNext();
            while (reader.isWhitespace() || reader.isComment()) reader.readNext();
            if (!reader.isEndElement()) {
                SetError(error, QStringLiteral("a phrase with content on line %1").arg(reader.lineNumber()));
                return std::nullopt;
            }
        } else if (token == QXmlStreamReader::Characters && !reader.isWhitespace()) {
            SetError(error, QStringLiteral("text outside a phrase on line %1").arg(reader.lineNumber()));
            return std::nullopt;
        }
    }
    if (reader.hasError()) {
        SetError(error, reader.errorString());
        return std::nullopt;
    }
    if (grammar.phrases.isEmpty()) {
        SetError(error, QStringLiteral("no phrases"));
        return std::nullopt;
    }
    return grammar;
}

std::optional<CommandGrammar> ReadGrammarFile(const QString& path, QString* error) {
    const folders::FileBytes file = folders::ReadOrdinaryFile(path, kLargestGrammar);
    if (file.result != folders::FileRead::Read) {
        SetError(error, QStringLiteral("cannot read %1").arg(path));
        return std::nullopt;
    }
    return ReadGrammar(file.bytes, error);
}

QByteArray ToJsgf(const CommandGrammar& grammar) {
    QStringList alternatives;
    alternatives.reserve(grammar.phrases.size());
    for (const GrammarPhrase& phrase : grammar.phrases) alternatives << phrase.words;
    QString text = QStringLiteral("#JSGF V1.0;\ngrammar game;\npublic <command> = <phrase>+;\n<phrase> = ");
    text += alternatives.join(QStringLiteral(" | "));
    text += QStringLiteral(";\n");
    return text.toUtf8();
}

QList<GrammarPhrase> MatchPhrases(const CommandGrammar& grammar, const QString& hypothesis) {
    // Decoders mark alternative pronunciations as "word(2)".
    static const QRegularExpression variant(QStringLiteral("\\(\\d+\\)"));
    QString cleaned = hypothesis.toLower();
    cleaned.remove(variant);
    const QStringList words = cleaned.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QHash<QString, const GrammarPhrase*> byWords;
    int longest = 1;
    for (const GrammarPhrase& phrase : grammar.phrases) {
        byWords.insert(phrase.words, &phrase);
        longest = std::max(longest, static_cast<int>(phrase.words.count(QLatin1Char(' '))) + 1);
    }
    QList<GrammarPhrase> found;
    int at = 0;
    while (at < words.size()) {
        int taken = 0;
        for (int n = std::min(longest, static_cast<int>(words.size()) - at); n >= 1 && taken == 0; --n) {
            const auto it = byWords.constFind(words.mid(at, n).join(QLatin1Char(' ')));
            if (it != byWords.constEnd()) {
                found.append(**it);
                taken = n;
            }
        }
        at += taken == 0 ? 1 : taken;
    }
    return found;
}

// --- The model

ModelFiles EnglishModel() {
    QString folder = qEnvironmentVariable("ROVAVUZI_SPEECH_MODEL");
    if (folder.isEmpty()) folder = QStringLiteral("/usr/share/pocketsphinx/model/en-us");
    return {folder + QStringLiteral("/en-us"), folder + QStringLiteral("/cmudict-en-us.dict")};
}

bool DecoderInstalled() {
#ifdef RVZ_HAVE_POCKETSPHINX
    const ModelFiles model = EnglishModel();
    return QFileInfo(model.acousticModel + QStringLiteral("/mdef")).isFile() && QFileInfo(model.dictionary).isFile();
#else
    return false;
#endif
}

// --- The decoder

#ifdef RVZ_HAVE_POCKETSPHINX

// One pocketsphinx decoder with the game's grammar as its search. The dictionary handed to it
// holds only the grammar's words (taken from the model's dictionary), which keeps its loading
// short; a word the dictionary lacks makes the grammar fail.
class PocketsphinxDecoder {
public:
    static std::unique_ptr<PocketsphinxDecoder> Load(const CommandGrammar& grammar) {
        static const bool quiet = [] {
            err_set_logfp(nullptr);
            return true;
        }();
        (void)quiet;
        auto decoder = std::unique_ptr<PocketsphinxDecoder>(new PocketsphinxDecoder);
        if (!decoder->folder_.isValid()) return nullptr;
        const ModelFiles model = EnglishModel();
        const QString dictionary = decoder->folder_.filePath(QStringLiteral("game.dict"));
        if (!WriteDictionary(grammar, model.dictionary, dictionary)) return nullptr;
        const QByteArray hmm = QFile::encodeName(model.acousticModel);
        const QByteArray dict = QFile::encodeName(dictionary);
        decoder->config_ = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-dict", dict.constData(),
                                       "-logfn", "/dev/null", "-samprate", "16000", nullptr);
        if (!decoder->config_) return nullptr;
        decoder->ps_ = ps_init(decoder->config_);
        if (!decoder->ps_) return nullptr;
        if (!decoder->SetGrammar(ToJsgf(grammar))) return nullptr;
        if (ps_set_search(decoder->ps_, "game") != 0) return nullptr;
        return decoder;
    }

    ~PocketsphinxDecoder() {
        if (ps_) ps_free(ps_);
        if (config_) cmd_ln_free_r(config_);
    }

    void Begin() {
        ps_start_utt(ps_);
        inSpeech_ = false;
    }

    // Feeds samples; the hypothesis of each utterance that ended within them.
    QStringList Feed(const std::int16_t* samples, std::size_t count) {
        QStringList heard;
        ps_process_raw(ps_, samples, count, FALSE, FALSE);
        const bool speech = ps_get_in_speech(ps_) != 0;
        if (inSpeech_ && !speech) {
            heard << End();
            Begin();
        }
        inSpeech_ = speech;
        return heard;
    }

    QString End() {
        ps_end_utt(ps_);
        std::int32_t score = 0;
        const char* hypothesis = ps_get_hyp(ps_, &score);
        return hypothesis ? QString::fromUtf8(hypothesis) : QString();
    }

private:
    PocketsphinxDecoder() = default;

    // The grammar as the decoder's search "game". The library's own ps_set_jsgf_string keeps the
    // parsed grammar for ever; here it is built the same way (its public rule, the configured
    // language weight) and let go once the decoder holds its state machine.
    bool SetGrammar(const QByteArray& jsgf) {
        jsgf_t* parsed = jsgf_parse_string(jsgf.constData(), nullptr);
        if (!parsed) return false;
        bool ok = false;
        if (jsgf_rule_t* rule = jsgf_get_public_rule(parsed)) {
            const float32 weight = cmd_ln_float32_r(config_, "-lw");
            if (fsg_model_t* fsg = jsgf_build_fsg(parsed, rule, ps_get_logmath(ps_), weight)) {
                ok = ps_set_fsg(ps_, "game", fsg) == 0;
                fsg_model_free(fsg);
            }
        }
        jsgf_grammar_free(parsed);
        return ok;
    }

    static bool WriteDictionary(const CommandGrammar& grammar, const QString& source, const QString& target) {
        QSet<QByteArray> wanted;
        for (const GrammarPhrase& phrase : grammar.phrases)
            for (const QString& word : phrase.words.split(QLatin1Char(' '))) wanted.insert(word.toUtf8());
        QFile in(source);
        QFile out(target);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) return false;
        QSet<QByteArray> found;
        while (!in.atEnd()) {
            const QByteArray line = in.readLine();
            const qsizetype blank = line.indexOf(' ');
            if (blank <= 0) continue;
            QByteArray word = line.left(blank);
            const qsizetype variant = word.indexOf('(');
            if (variant > 0) word.truncate(variant);
            if (!wanted.contains(word)) continue;
            found.insert(word);
            out.write(line);
        }
        return found.size() == wanted.size();
    }

    QTemporaryDir folder_;
    cmd_ln_t* config_ = nullptr;
    ps_decoder_t* ps_ = nullptr;
    bool inSpeech_ = false;
};

#else

class PocketsphinxDecoder {
public:
    static std::unique_ptr<PocketsphinxDecoder> Load(const CommandGrammar&) { return nullptr; }
    void Begin() {}
    QStringList Feed(const std::int16_t*, std::size_t) { return {}; }
    QString End() { return {}; }
};

#endif

std::optional<QList<GrammarPhrase>> DecodeSamples(const QString& grammarPath, const std::vector<std::int16_t>& samples) {
    const std::optional<CommandGrammar> grammar = ReadGrammarFile(grammarPath);
    if (!grammar || !DecoderInstalled()) return std::nullopt;
    std::unique_ptr<PocketsphinxDecoder> decoder = PocketsphinxDecoder::Load(*grammar);
    if (!decoder) return std::nullopt;
    decoder->Begin();
    QStringList heard = decoder->Feed(samples.data(), samples.size());
    heard << decoder->End();
    QList<GrammarPhrase> phrases;
    for (const QString& hypothesis : heard) phrases << MatchPhrases(*grammar, hypothesis);
    return phrases;
}

// --- The capture device

// The default capture device read for 16 kHz mono samples. The framework's capture reads through
// its own connection to the sound server, so it is opened, read and closed on the thread of that
// connection (MediaThread::Devices), which a server that stops answering may hold; the samples
// come to the window thread.
class CaptureLine {
public:
    using Take = std::function<void(const std::int16_t*, std::size_t)>;
    // nullptr when there is no capture device, it will not open, or its thread did not answer
    // within `ms`.
    static std::unique_ptr<CaptureLine> Open(Take take, int ms) {
        // The framework's list of devices, should nothing have asked for it yet, is made by this
        // open's own ask on that thread: one wait serves both.
        auto line = std::unique_ptr<CaptureLine>(new CaptureLine);
        line->delivery_->take = std::move(take);
        const std::shared_ptr<Source> source = line->source_;
        const std::shared_ptr<Delivery> delivery = line->delivery_;
        auto opened = std::make_shared<std::atomic<bool>>(false);
        const bool answered = music::MediaThread::Devices().Run([source, delivery, opened] {
            const QAudioDevice device = QMediaDevices::defaultAudioInput();
            if (device.isNull()) return;
            QAudioFormat format;
            format.setSampleRate(kSampleRate);
            format.setChannelCount(1);
            format.setSampleFormat(QAudioFormat::Int16);
            if (!device.isFormatSupported(format)) return;
            source->audio = std::make_unique<QAudioSource>(device, format);
            QIODevice* io = source->audio->start();
            if (!io || source->audio->error() != QAudio::NoError) return;
            QObject::connect(io, &QIODevice::readyRead, io, [io, delivery] {
                const QByteArray bytes = io->readAll();
                if (bytes.size() < 2) return;
                QMetaObject::invokeMethod(QCoreApplication::instance(), [bytes, delivery] {
                    if (delivery->open)
                        delivery->take(reinterpret_cast<const std::int16_t*>(bytes.constData()),
                                       static_cast<std::size_t>(bytes.size() / 2));
                }, Qt::QueuedConnection);
            });
            *opened = true;
        }, ms);
        if (!answered || !*opened) return nullptr;
        return line;
    }

    // Closed on its thread, not waited for (an open that had not answered in time is closed once
    // it has); samples still on their way are dropped.
    ~CaptureLine() {
        delivery_->open = false;
        music::MediaThread::Devices().Post([source = source_] {
            if (source->audio) source->audio->stop();
            source->audio.reset();
        });
    }

private:
    // The capture, on its thread alone.
    struct Source {
        std::unique_ptr<QAudioSource> audio;
    };
    // Where its samples go, on the window thread alone.
    struct Delivery {
        bool open = true;
        Take take;
    };
    CaptureLine() = default;
    std::shared_ptr<Source> source_ = std::make_shared<Source>();
    std::shared_ptr<Delivery> delivery_ = std::make_shared<Delivery>();
};

// --- Delivery

Recognizer::Recognizer() {
    delivery_.setSingleShot(true);
    QObject::connect(&delivery_, &QTimer::timeout, this, [this] { DeliverNext(); });
}

void Recognizer::Deliver(const QList<GrammarPhrase>& phrases) {
    pending_ << phrases;
    if (!pending_.isEmpty() && !delivery_.isActive()) delivery_.start(0);
}

void Recognizer::DeliverNext() {
    if (pending_.isEmpty()) return;
    const GrammarPhrase phrase = pending_.takeFirst();
    if (!pending_.isEmpty()) delivery_.start(kPhraseGapMs);
    Q_EMIT Recognition(phrase.text, phrase.value);
}

// --- The pocketsphinx recogniser

PocketsphinxRecognizer::PocketsphinxRecognizer() = default;
PocketsphinxRecognizer::~PocketsphinxRecognizer() { Release(); }

bool PocketsphinxRecognizer::Installed() { return DecoderInstalled(); }

// The sound server is asked by our own client, within a play's time limit, before Qt Multimedia is:
// Qt 6.4 waits on the window thread for a server that took its connection, for as long as the
// client library's own time-out (half a minute), and a server stopped or wedged would hold the
// window that long.
bool PocketsphinxRecognizer::Available() { return Installed() && sound::CaptureSourceAnswers(); }

bool PocketsphinxRecognizer::LoadGrammar(const QString& path) {
    Stop();
    decoder_.reset();
    std::optional<CommandGrammar> grammar = ReadGrammarFile(path);
    if (!grammar || !Installed()) return false;
    decoder_ = PocketsphinxDecoder::Load(*grammar);
    if (!decoder_) return false;
    grammar_ = std::move(*grammar);
    return true;
}

bool PocketsphinxRecognizer::Start() {
    if (capture_) return true;
    if (!decoder_ || !sound::CaptureSourceAnswers()) return false;
    decoder_->Begin();
    capture_ = CaptureLine::Open([this](const std::int16_t* samples, std::size_t count) {
        if (!decoder_) return;
        for (const QString& hypothesis : decoder_->Feed(samples, count)) Heard(hypothesis);
    }, sound::kReadyWaitMs);
    return capture_ != nullptr;
}

void PocketsphinxRecognizer::Stop() {
    if (!capture_) return;
    capture_.reset();
    if (decoder_) decoder_->End();
}

void PocketsphinxRecognizer::Release() {
    Stop();
    decoder_.reset();
    grammar_ = {};
}

void PocketsphinxRecognizer::Heard(const QString& hypothesis) { Deliver(MatchPhrases(grammar_, hypothesis)); }

// --- The program's recogniser

namespace {

std::unique_ptr<Recognizer>& ProgramRecognizer() {
    static std::unique_ptr<Recognizer> recognizer;
    return recognizer;
}

}  // namespace

Recognizer& TheRecognizer() {
    std::unique_ptr<Recognizer>& recognizer = ProgramRecognizer();
    if (!recognizer) recognizer = std::make_unique<PocketsphinxRecognizer>();
    return *recognizer;
}

void SetRecognizer(std::unique_ptr<Recognizer> recognizer) { ProgramRecognizer() = std::move(recognizer); }

}  // namespace rvz::recognizer
