// The speech recogniser behind voice commands, in place of the outside recogniser the game was
// written for. The real one is pocketsphinx with its US English model, listening on the default
// capture device (PulseAudio, through Qt Multimedia); a scripted stand-in serves the tests.
//
// The game's command grammar is a file of ours ("pingram.xml"): a list of phrases, each with the
// words to say and the value the game acts on (and, where the words would not match what the
// game compares, the text the recognition reports). It is converted at load into the decoder's
// own grammar: any sequence of the phrases. A recognised utterance is split back into its
// phrases, and each arrives on the window thread as one recognition (text, value), in order.
//
// There is no training: the recogniser adapts to nobody, and offers no training window.
#pragma once

#include <QList>
#include <QObject>
#include <QTimer>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace rvz::recognizer {

// One phrase of the grammar: the words said (lower case, blanks between), the value the game gets
// and the text the recognition reports (the words, unless the grammar gives another).
struct GrammarPhrase {
    QString words;
    QString value;
    QString text;
    bool operator==(const GrammarPhrase&) const = default;
};

struct CommandGrammar {
    QList<GrammarPhrase> phrases;
};

// Reads our grammar's XML: a root element "grammar" holding "phrase" elements, each with the
// attribute "say" (the words: letters, apostrophes and blanks) and "value" (not empty), and
// optionally "text". Anything else in the file, a phrase without words or value, a word with
// other characters, or two phrases with the same words: nullopt, with the reason in *error.
std::optional<CommandGrammar> ReadGrammar(const QByteArray& xml, QString* error = nullptr);
// The same from a file; a file that is missing, no ordinary file or larger than 1 MB fails too.
std::optional<CommandGrammar> ReadGrammarFile(const QString& path, QString* error = nullptr);

// The decoder's grammar (JSGF): any non-empty sequence of the phrases.
QByteArray ToJsgf(const CommandGrammar& grammar);

// Splits a hypothesis (words separated by blanks) into the grammar's phrases, the longest phrase
// first at each point. Words that start no phrase are skipped.
QList<GrammarPhrase> MatchPhrases(const CommandGrammar& grammar, const QString& hypothesis);

// The decoder's files: the acoustic model folder and the pronouncing dictionary.
struct ModelFiles {
    QString acousticModel;
    QString dictionary;
};
// The English model where Debian installs it; ROVAVUZI_SPEECH_MODEL names another folder holding
// "en-us" and "cmudict-en-us.dict".
ModelFiles EnglishModel();
// The library is built in and the English model's files are there.
bool DecoderInstalled();

// Decodes 16 kHz mono samples with a grammar file, no device: the phrases heard (nullopt when the
// decoder or the grammar cannot be loaded). For tests and benchmarks.
std::optional<QList<GrammarPhrase>> DecodeSamples(const QString& grammarPath, const std::vector<std::int16_t>& samples);

class Recognizer : public QObject {
    Q_OBJECT

public:
    // The recogniser's engine is installed (the library and the English model).
    virtual bool Installed() = 0;
    // Installed, and a capture device to listen on.
    virtual bool Available() = 0;
    // Loads a grammar file, replacing the grammar held; false when it cannot be read or the
    // decoder refuses it (the grammar held before is dropped then too).
    virtual bool LoadGrammar(const QString& path) = 0;
    virtual bool GrammarLoaded() const = 0;
    // Starts listening with the grammar loaded; false without one or when the device will not
    // open. Starting while listening changes nothing.
    virtual bool Start() = 0;
    // Stops listening and releases the device; without listening nothing happens.
    virtual void Stop() = 0;
    virtual bool Listening() const = 0;
    // Stops and drops the grammar and the decoder.
    virtual void Release() = 0;
    // A training window is offered (never here, but by a stand-in), and shows one.
    virtual bool TrainingSupported() { return false; }
    virtual void ShowTraining(const QString& /*title*/, const QString& /*text*/) {}

Q_SIGNALS:
    // One recognised phrase: the text it reports and its value. Always queued to the window
    // thread, never raised inside a call of the program; the phrases of one utterance come
    // kPhraseGapMs apart, so that each is acted on before the next arrives.
    void Recognition(const QString& text, const QString& value);

protected:
    Recognizer();
    // Queues phrases for delivery, after those still waiting.
    void Deliver(const QList<GrammarPhrase>& phrases);

private:
    void DeliverNext();

    QList<GrammarPhrase> pending_;
    QTimer delivery_;
};

inline constexpr int kPhraseGapMs = 25;

class PocketsphinxDecoder;
class CaptureLine;

// pocketsphinx on the default capture device.
class PocketsphinxRecognizer final : public Recognizer {
    Q_OBJECT

public:
    PocketsphinxRecognizer();
    ~PocketsphinxRecognizer() override;

    bool Installed() override;
    bool Available() override;
    bool LoadGrammar(const QString& path) override;
    bool GrammarLoaded() const override { return decoder_ != nullptr; }
    bool Start() override;
    void Stop() override;
    bool Listening() const override { return capture_ != nullptr; }
    void Release() override;

private:
    void Heard(const QString& hypothesis);

    CommandGrammar grammar_;
    std::unique_ptr<PocketsphinxDecoder> decoder_;
    std::unique_ptr<CaptureLine> capture_;
};

// The program's recogniser (the pocketsphinx one unless a test installed another).
Recognizer& TheRecognizer();
// Installs a recogniser (nullptr: the real one again).
void SetRecognizer(std::unique_ptr<Recognizer> recognizer);

}  // namespace rvz::recognizer
