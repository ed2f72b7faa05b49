// The speech layer: the program's marks read into words, stress and pitch (and nothing else taken
// as a mark), the engine-3 units on espeak-ng's scales, the utterances' events, and the real
// espeak-ng speaking into a buffer.
#include "platform/basic.h"
#include "platform/events.h"
#include "platform/speech.h"
#include "support/platform_doubles.h"
#include "support/qstring_print.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rvz::speech {

// gtest finds this through the argument's namespace, so it must stay outside the unnamed one
// below. Without it a failed comparison would not show which pieces were stressed.
void PrintTo(const SpeechPiece& piece, std::ostream* os) {
    *os << (piece.stressed ? "stressed \"" : "\"") << piece.text.toStdString() << '"';
}

namespace {

using Pieces = QList<SpeechPiece>;

struct MarkCase {
    const char* text;
    // Empty when no pitch mark was read, which is not the same as a pitch of 0.
    std::optional<int> pitch;
    Pieces pieces;
};

TEST(SpeechMarks, TheProgramsMarksAreReadAndEverythingElseIsText) {
    const auto plain = [](const char* t) { return SpeechPiece{QString::fromUtf8(t), false}; };
    const auto stressed = [](const char* t) { return SpeechPiece{QString::fromUtf8(t), true}; };
    const MarkCase cases[] = {
        {"<pitch absmiddle=\"-3\">Hello", -3, {plain("Hello")}},
        {"<pitch absmiddle=\"0\"><emph>I </emph>am dealing ", 0, {stressed("I "), plain("am dealing ")}},
        {"<emph>Play your first card ", {}, {stressed("Play your first card ")}},
        {"\\emp\\I am dealing ", {}, {stressed("I"), plain(" am dealing ")}},
        {"Well \\emp\\ done", {}, {plain("Well  "), stressed("done")}},
        {"</emph>Hi", {}, {plain("Hi")}},
        // A name with markup of its own is words.
        {"<pitch absmiddle=\"2\"><b>&Bob", 2, {plain("<b>&Bob")}},
        {"Hi <pitch absmiddle=\"9\">Bob", {}, {plain("Hi <pitch absmiddle=\"9\">Bob")}},
        {"<pitch absmiddle=\"1\"><pitch absmiddle=\"9\">x", 1, {plain("<pitch absmiddle=\"9\">x")}},
        {"<pitch absmiddle=\"x\">Hi", {}, {plain("<pitch absmiddle=\"x\">Hi")}},
        {"<PITCH absmiddle=\"1\">Hi", {}, {plain("<PITCH absmiddle=\"1\">Hi")}},
        {"", {}, {}},
    };
    for (const MarkCase& c : cases) {
        const MarkedText marked = ReadMarks(QString::fromUtf8(c.text));
        EXPECT_EQ(marked.pitch, c.pitch) << c.text;
        EXPECT_EQ(marked.pieces, c.pieces) << c.text;
    }
}

TEST(SpeechMarks, TheVersion4PrefixIsReadOnceAtTheStart) {
    // Each tag has a backslash at both ends, so two meet between neighbours: the text is
    // \vol=500\\pit=100\\spd=150\Hi once the C++ escapes are resolved.
    MarkedText marked = ReadMarks(QStringLiteral("\\vol=500\\\\pit=100\\\\spd=150\\Hi"));
    EXPECT_EQ(marked.prefixVolume, 500);
    EXPECT_EQ(marked.prefixPitch, 100);
    EXPECT_EQ(marked.prefixSpeed, 150);
    EXPECT_EQ(marked.Text(), QStringLiteral("Hi"));

    // A remark's stress mark right after the prefix is still a mark.
    marked = ReadMarks(QStringLiteral("\\vol=-5\\\\pit=0\\\\spd=9\\\\emp\\I am dealing "));
    EXPECT_EQ(marked.prefixVolume, -5);
    EXPECT_EQ(marked.pieces, (Pieces{{QStringLiteral("I"), true}, {QStringLiteral(" am dealing "), false}}));

    // A name that looks like a tag, after the prefix or inside the text, is words.
    marked = ReadMarks(QStringLiteral("\\vol=500\\\\vol=0\\Bob"));
    // The second volume tag neither replaces the first value nor disappears from the text.
    EXPECT_EQ(marked.prefixVolume, 500);
    EXPECT_EQ(marked.Text(), QStringLiteral("\\vol=0\\Bob"));
    marked = ReadMarks(QStringLiteral("Hi \\spd=1\\"));
    EXPECT_FALSE(marked.prefixSpeed);
    EXPECT_EQ(marked.Text(), QStringLiteral("Hi \\spd=1\\"));
}

TEST(SpeechMarks, TheLibrarysMarkupEscapesEveryCharacterOfTheWords) {
    // The pitch mark leaves no trace in the markup. The control character becomes a space, since
    // XML does not allow it even when escaped.
    EXPECT_EQ(LibraryMarkup(ReadMarks(QStringLiteral("<pitch absmiddle=\"0\"><b>&Bob's \"</b>\x01"))),
              QStringLiteral("<speak>&lt;b&gt;&amp;Bob&apos;s &quot;&lt;/b&gt; </speak>"));
    // Only marks already read as stress become tags. Angle brackets in the words are escaped, so a
    // player's name cannot add markup.
    EXPECT_EQ(LibraryMarkup(ReadMarks(QStringLiteral("<emph>I </emph>am <dealing>"))),
              QStringLiteral("<speak><emphasis>I </emphasis>am &lt;dealing&gt;</speak>"));
}

// Zero maps to a middle value that need not be halfway: the rate has 95 steps below it and 275
// above.
TEST(SpeechUnits, Engine3UnitsMapOntoTheLibrarysRangesInOrder) {
    EXPECT_EQ(LibraryRate(-10), 80);
    EXPECT_EQ(LibraryRate(0), 175);
    EXPECT_EQ(LibraryRate(10), 450);
    EXPECT_EQ(LibraryPitch(-10), 0);
    EXPECT_EQ(LibraryPitch(0), 50);
    EXPECT_EQ(LibraryPitch(10), 100);
    EXPECT_EQ(LibraryVolume(0), 0);
    EXPECT_EQ(LibraryVolume(100), 100);
    // Strictly rising means no two neighbouring units fall together through rounding. The loop
    // stops at 9 because it looks one ahead.
    for (int v = -10; v < 10; ++v) {
        EXPECT_LT(LibraryRate(v), LibraryRate(v + 1)) << v;
        EXPECT_LT(LibraryPitch(v), LibraryPitch(v + 1)) << v;
    }
    for (int v = 0; v < 100; ++v) EXPECT_LT(LibraryVolume(v), LibraryVolume(v + 1)) << v;
    // Values beyond either end are held to that end.
    EXPECT_EQ(LibraryRate(15), 450);
    EXPECT_EQ(LibraryPitch(-99), 0);
    EXPECT_EQ(LibraryVolume(101), 100);
}

// The events an engine raised, in order: "S1" started, "E1" ended.
class EventLog {
public:
    // The lambdas keep a pointer to this log, and context_ ties the connections to its lifetime:
    // they end when the log does. It also makes them run in the log's thread, whichever thread
    // raises the signal, so the list needs no lock.
    explicit EventLog(SpeechEngine& engine) {
        QObject::connect(&engine, &SpeechEngine::Started, &context_, [this](int n) { events << QStringLiteral("S%1").arg(n); });
        QObject::connect(&engine, &SpeechEngine::Ended, &context_, [this](int n) { events << QStringLiteral("E%1").arg(n); });
    }
    QStringList events;

private:
    QObject context_;
};

TEST(ScriptedSpeech, EachUtteranceStartsAndEndsOnceAlsoWhenCutOffOrStopped) {
    ScriptedEngine engine(kVersion5Engine);
    // Keeps an utterance going until something cuts it off, so the ends below come from the next
    // Speak() and from Stop().
    engine.speakMs = -1;
    EventLog log(engine);

    const int first = engine.Speak(QStringLiteral("<pitch absmiddle=\"0\">Hi"));
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(engine.IsSpeaking());
    EXPECT_TRUE(log.events.isEmpty()) << "events arrive through the event loop";
    // The next utterance cuts the first off: its end comes first.
    EXPECT_EQ(engine.Speak(QStringLiteral("Again")), 2);
    engine.Stop();
    // The second stop finds nothing in progress and must not add another E2.
    engine.Stop();
    EXPECT_FALSE(engine.IsSpeaking());
    DoEvents();
    EXPECT_EQ(log.events, (QStringList{QStringLiteral("S1"), QStringLiteral("E1"), QStringLiteral("S2"), QStringLiteral("E2")}));

    // A stop without speech raises nothing.
    log.events.clear();
    engine.Stop();
    DoEvents();
    EXPECT_TRUE(log.events.isEmpty());

    // Ending by itself after its time.
    engine.speakMs = 0;
    engine.Speak(QStringLiteral("Bye"));
    // The log was cleared, so two events are exactly this utterance's start and end.
    EXPECT_TRUE(WaitFor([&] { return log.events.size() == 2; }, 2000));
    EXPECT_EQ(log.events, (QStringList{QStringLiteral("S3"), QStringLiteral("E3")}));
    EXPECT_EQ(engine.heard.last().Text(), QStringLiteral("Bye"));
    EXPECT_EQ(engine.heard.first().pitch, 0);
    // Every request is recorded, the two stops that had nothing to stop included.
    EXPECT_EQ(engine.calls, (QStringList{QStringLiteral("Speak(<pitch absmiddle=\"0\">Hi)"), QStringLiteral("Speak(Again)"),
                                         QStringLiteral("Stop"), QStringLiteral("Stop"), QStringLiteral("Stop"),
                                         QStringLiteral("Speak(Bye)")}));
}

TEST(ScriptedSpeech, FailuresSpeakNothingAndRaiseNothing) {
    ScriptedEngine engine(kVersion4Engine);
    engine.voices = {{QStringLiteral("Mary"), QStringLiteral("Engine A"), {}}, {QStringLiteral("Mike"), QStringLiteral("Engine B"), {}}};
    // One set of bounds, for voice 0; the pitch range is the second of the three.
    engine.bounds = {{{0, 10, 5}, {1, 9, 3}, {0, 100, 50}}};
    engine.failingVoices = {1};
    EventLog log(engine);

    EXPECT_TRUE(engine.SelectVoice(0));
    EXPECT_EQ(engine.Bounds().pitch, (SpeechRange{1, 9, 3}));
    EXPECT_FALSE(engine.SelectVoice(1)) << "a voice that fails to load";
    // Two voices are listed, so 2 is one past the last. Neither refusal disturbs the earlier
    // choice of voice 0.
    EXPECT_FALSE(engine.SelectVoice(2));
    EXPECT_EQ(engine.SelectedVoice(), 0);

    engine.failSpeak = true;
    EXPECT_EQ(engine.Speak(QStringLiteral("Hi")), 0);
    // Cleared again so that the next refusal can come only from the engine being absent. Zero
    // means nothing was spoken; real utterances count from 1.
    engine.failSpeak = false;
    engine.present = false;
    EXPECT_EQ(engine.Speak(QStringLiteral("Hi")), 0);
    DoEvents();
    EXPECT_TRUE(log.events.isEmpty());
    EXPECT_FALSE(engine.IsSpeaking());
}

TEST(SpeechEngines, EnginesOneAndTwoAreAbsentAndOtherCodesAreRefused) {
    AbsentEngine absent(kWinSpeech);
    EXPECT_FALSE(absent.Present());
    EXPECT_TRUE(absent.Voices().isEmpty());
    EXPECT_EQ(absent.Speak(QStringLiteral("Hi")), 0);
    try {
        Engine(4);
        // Reached only if no exception was thrown; without it the test would pass when engine 4 is
        // accepted.
        ADD_FAILURE() << "engine 4 exists";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), err::InvalidCall);
    }
    // The test program's stand-ins are in place.
    EXPECT_NE(dynamic_cast<ScriptedEngine*>(&Engine(kVersion5Engine)), nullptr);
}

// The real espeak-ng, speaking into a buffer instead of a sound device.
class EspeakTest : public ::testing::Test {
protected:
    // The engine takes ownership of the output, so the plain pointer is kept before the move and
    // is good only while the engine lives. A skip here also keeps the test body from running.
    void SetUp() override {
        auto output = std::make_unique<sound::CaptureOutput>();
        capture = output.get();
        engine = std::make_unique<EspeakEngine>(std::move(output));
        if (!engine->Present()) GTEST_SKIP() << "espeak-ng's data is not installed";
    }
    // Speaks and waits for the end; the samples it gave.
    QList<qint16> Say(const QString& text, EventLog& log) {
        // Counting from the log's present length lets one log serve several calls. The wait is for
        // two more events, a start and an end, so no earlier utterance may still have events to
        // come.
        const int before = static_cast<int>(log.events.size());
        const int n = engine->Speak(text);
        EXPECT_GT(n, 0) << qPrintable(text);
        EXPECT_TRUE(WaitFor([&] { return log.events.size() >= before + 2; }, 10000)) << qPrintable(text);
        return capture->Samples16();
    }
    // The mean fundamental of the loud frames, by autocorrelation (Hz at the capture's rate).
    double Fundamental(const QList<qint16>& samples) const {
        const int rate = capture->Format().sampleRate();
        double sum = 0;
        int frames = 0;
        // Windows of 1024 samples that overlap by half; a recording no longer than one window
        // gives no frame at all.
        for (qsizetype at = 0; at + 1024 < samples.size(); at += 512) {
            double energy = 0;
            // The products are summed as doubles: 1024 squares of 16-bit samples can reach 2^40,
            // far beyond an int.
            for (int k = 0; k < 1024; ++k) energy += double(samples[at + k]) * samples[at + k];
            // A mean square under 1e6 is a level under 1000. Pauses and faint sounds have no clear
            // period and would only blur the mean.
            if (energy / 1024 < 1e6) continue;
            int best = 0;
            double strongest = -1e300;
            // The lag is a period in samples, so these limits search from 500 Hz down to 50 Hz: 44
            // to 440 at a rate of 22050.
            for (int lag = rate / 500; lag < rate / 50; ++lag) {
                double c = 0;
                // The sum is not divided by its number of terms, which shrinks as the lag grows.
                // That favours the true period over its multiples, which match nearly as well.
                for (int k = 0; k + lag < 1024; ++k) c += double(samples[at + k]) * samples[at + k + lag];
                if (c > strongest) {
                    strongest = c;
                    best = lag;
                }
            }
            // A lag of 100 at 22050 Hz counts as 220.5 Hz. The starting value of strongest is so
            // low that the first lag already replaces it, so best is not left at 0.
            sum += double(rate) / best;
            ++frames;
        }
        // Zero says that no frame was loud enough to measure.
        return frames > 0 ? sum / frames : 0;
    }

    sound::CaptureOutput* capture = nullptr;
    std::unique_ptr<EspeakEngine> engine;
};

TEST_F(EspeakTest, ARemarkIsSynthesisedIntoTheBufferAndEndsOnce) {
    EventLog log(*engine);
    const QList<qint16> samples = Say(QStringLiteral("<pitch absmiddle=\"0\"><emph>I </emph>am dealing "), log);
    EXPECT_EQ(log.events, (QStringList{QStringLiteral("S1"), QStringLiteral("E1")}));
    EXPECT_FALSE(engine->IsSpeaking());
    EXPECT_EQ(capture->Format().sampleFormat(), QAudioFormat::Int16);
    EXPECT_GT(capture->Format().sampleRate(), 8000);
    ASSERT_GT(samples.size(), 1000);
    EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](qint16 s) { return std::abs(s) > 100; })) << "something was heard";
    // A second end would still be waiting in the event loop, so it is run before counting again.
    DoEvents();
    EXPECT_EQ(log.events.size(), 2) << "no second end";

    // A name with markup of its own is spoken, as words.
    EXPECT_GT(Say(QStringLiteral("<b>&Bob"), log).size(), 1000);
}

TEST_F(EspeakTest, TheLibraryReadiedInTheBackgroundSpeaksAsBefore) {
    // Asked twice, as a second start-up step might: one readying, and the probe waits for it.
    PrepareLibraryInBackground();
    PrepareLibraryInBackground();
    EventLog log(*engine);
    EXPECT_TRUE(engine->Present());
    EXPECT_GT(Say(QStringLiteral("Seven of hearts"), log).size(), 1000);
    EXPECT_EQ(log.events, (QStringList{QStringLiteral("S1"), QStringLiteral("E1")}));
}

TEST_F(EspeakTest, PitchRateAndVolumeReachTheLibrary) {
    EventLog log(*engine);
    const QString words = QStringLiteral("Seven of hearts");
    const double low = Fundamental(Say(QStringLiteral("<pitch absmiddle=\"-10\">") + words, log));
    const double high = Fundamental(Say(QStringLiteral("<pitch absmiddle=\"10\">") + words, log));
    // Fundamental() gives 0 when it finds nothing loud. Without this check a silent low recording
    // would make the next comparison pass.
    EXPECT_GT(low, 50);
    EXPECT_GT(high, low * 1.15);

    engine->SetRate(-10);
    const qsizetype slow = Say(words, log).size();
    engine->SetRate(10);
    const qsizetype fast = Say(words, log).size();
    // The rates are 80 and 450, more than five times apart. Asking only for twice the length
    // leaves room for parts that do not shrink in proportion.
    EXPECT_GT(slow, 2 * fast);

    engine->SetRate(0);
    engine->SetVolume(0);
    const QList<qint16> silent = Say(words, log);
    // Must come first, because all_of is true for an empty list. Volume 0 still has to produce
    // samples, only silent ones.
    ASSERT_FALSE(silent.isEmpty());
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](qint16 s) { return s == 0; }));
}

TEST_F(EspeakTest, VoicesAreListedAndSelected) {
    const QList<SpeechVoice> voices = engine->Voices();
    ASSERT_GT(voices.size(), 1);
    const auto english = std::find_if(voices.begin(), voices.end(), [](const SpeechVoice& v) { return v.language.startsWith(QLatin1String("en")); });
    ASSERT_NE(english, voices.end());
    const int index = static_cast<int>(english - voices.begin());
    EXPECT_TRUE(engine->SelectVoice(index));
    EXPECT_EQ(engine->SelectedVoice(), index);
    // The count itself is one past the last index. The refusal keeps the voice already chosen.
    EXPECT_FALSE(engine->SelectVoice(static_cast<int>(voices.size())));
    EXPECT_EQ(engine->SelectedVoice(), index);
    // Unlike an index past the end, -1 is accepted.
    EXPECT_TRUE(engine->SelectVoice(-1));
    EXPECT_EQ(engine->Bounds(), (SpeechBounds{{-10, 10, 0}, {-10, 10, 0}, {0, 100, 100}}));

    EventLog log(*engine);
    engine->SelectVoice(index);
    EXPECT_GT(Say(QStringLiteral("Hello"), log).size(), 1000);
}

TEST_F(EspeakTest, AStopOrTheNextUtteranceEndsTheOneInProgressOnce) {
    EventLog log(*engine);
    // Long enough that the stop and the next utterance come while it is still in progress.
    const QString longText = QStringLiteral("The opponent melds a royal marriage and leads the queen of hearts. ").repeated(20);
    engine->Speak(longText);
    engine->Stop();
    engine->Speak(longText);
    engine->Speak(QStringLiteral("Hi"));
    // Three utterances with a start and an end each make six events; running the loop once more
    // gives a surplus one the chance to show.
    EXPECT_TRUE(WaitFor([&] { return log.events.size() >= 6; }, 10000));
    DoEvents();
    EXPECT_EQ(log.events, (QStringList{QStringLiteral("S1"), QStringLiteral("E1"), QStringLiteral("S2"), QStringLiteral("E2"),
                                       QStringLiteral("S3"), QStringLiteral("E3")}));
    // Only the last utterance reached the buffer in full.
    EXPECT_GT(capture->Samples16().size(), 1000);
    // At 22050 samples a second this is about 2.7 seconds: plenty for "Hi", too little for the
    // twenty sentences before it.
    EXPECT_LT(capture->Samples16().size(), 60000);
}

TEST_F(EspeakTest, WithoutAnOutputNothingIsSpoken) {
    EventLog log(*engine);
    // Set after SetUp() found the engine present, so the zero below comes from the output refusing
    // and not from missing voice data.
    capture->accepts = false;
    EXPECT_EQ(engine->Speak(QStringLiteral("Hello")), 0);
    DoEvents();
    EXPECT_TRUE(log.events.isEmpty());
    EXPECT_FALSE(engine->IsSpeaking());
}

}  // namespace
}  // namespace rvz::speech
