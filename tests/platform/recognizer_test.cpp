// The recogniser layer: our grammar's format read and converted for the decoder, a hypothesis
// split back into phrases, the scripted stand-in, and the real decoder loading the shipped grammar
// and decoding silence without a device.
#include "platform/recognizer.h"
#include "support/platform_doubles.h"

#include "platform/events.h"
#include "support/temp_root.h"

#include <QFile>

#include <gtest/gtest.h>

namespace rvz::recognizer {
namespace {

// Shared by most of the tests below, so its entries are chosen to overlap and vary: "exit" is also
// the start of "Exit  Sleep", that last one has capitals and a doubled space, and three of the
// five phrases give no text.
const QByteArray kSmall = R"(<?xml version="1.0"?>
<!-- a comment -->
<grammar>
  <phrase say="play" value="Play"/>
  <phrase say="king" value="King"/>
  <phrase say="okay" value="OK" text="OK"/>
  <phrase say="exit" value="Exit"/>
  <phrase say="Exit  Sleep" value="Exit/Sleep" text="Exit/Sleep"/>
</grammar>
)";

TEST(Grammar, PhrasesAreReadWithTheirValuesAndTexts) {
    const std::optional<CommandGrammar> grammar = ReadGrammar(kSmall);
    ASSERT_TRUE(grammar.has_value());
    ASSERT_EQ(grammar->phrases.size(), 5);
    // With no text attribute the phrase's text is its say form, here "play".
    EXPECT_EQ(grammar->phrases[0], (GrammarPhrase{QStringLiteral("play"), QStringLiteral("Play"), QStringLiteral("play")}));
    // The say form is lower-cased and its run of spaces becomes one, "Exit  Sleep" to "exit
    // sleep", while value and text keep their spelling.
    EXPECT_EQ(grammar->phrases[4], (GrammarPhrase{QStringLiteral("exit sleep"), QStringLiteral("Exit/Sleep"), QStringLiteral("Exit/Sleep")}));
}

// Each entry breaks one rule: the root's name, the element's name, a missing say or value, an
// empty text, characters that are JSGF syntax, two say forms equal but for case, text inside or
// between elements, an unclosed root, no phrases, no input.
TEST(Grammar, AnythingElseIsRefusedWithAReason) {
    const char* const bad[] = {
        "<rules><phrase say=\"a\" value=\"A\"/></rules>",
        "<grammar><rule say=\"a\" value=\"A\"/></grammar>",
        "<grammar><phrase value=\"A\"/></grammar>",
        "<grammar><phrase say=\"a\"/></grammar>",
        "<grammar><phrase say=\"a\" value=\"A\" text=\"\"/></grammar>",
        "<grammar><phrase say=\"a;b\" value=\"A\"/></grammar>",
        "<grammar><phrase say=\"&lt;x&gt;\" value=\"A\"/></grammar>",
        "<grammar><phrase say=\"a\" value=\"A\"/><phrase say=\"A\" value=\"B\"/></grammar>",
        "<grammar><phrase say=\"a\" value=\"A\">b</phrase></grammar>",
        "<grammar>words<phrase say=\"a\" value=\"A\"/></grammar>",
        "<grammar><phrase say=\"a\" value=\"A\"/>",
        "<grammar></grammar>",
        "",
    };
    for (const char* xml : bad) {
        // Fresh for each entry, so that a reason left by the one before cannot pass for this
        // one's.
        QString error;
        EXPECT_FALSE(ReadGrammar(QByteArray(xml), &error).has_value()) << xml;
        EXPECT_FALSE(error.isEmpty()) << xml;
    }
}

TEST(Grammar, AFileMustBeThereAndOrdinary) {
    testing::TempRoot root;
    EXPECT_FALSE(ReadGrammarFile(root.File(QStringLiteral("none.xml"))).has_value());
    // The root's path is a folder: it exists but is not an ordinary file.
    EXPECT_FALSE(ReadGrammarFile(root.Path()).has_value());
    root.Write(QStringLiteral("g.xml"), kSmall);
    EXPECT_TRUE(ReadGrammarFile(root.File(QStringLiteral("g.xml"))).has_value());
}

TEST(Grammar, TheDecodersGrammarIsAnySequenceOfThePhrases) {
    // Only the say forms reach the decoder, in the file's order; values and texts do not, which is
    // why a hypothesis has to be matched back to its phrases afterwards.
    EXPECT_EQ(ToJsgf(*ReadGrammar(kSmall)), QByteArray("#JSGF V1.0;\ngrammar game;\npublic <command> = <phrase>+;\n"
                                                       "<phrase> = play | king | okay | exit | exit sleep;\n"));
}

TEST(Grammar, AHypothesisSplitsIntoPhrasesLongestFirst) {
    const CommandGrammar grammar = *ReadGrammar(kSmall);
    const auto values = [&grammar](const char* hypothesis) {
        QStringList out;
        for (const GrammarPhrase& phrase : MatchPhrases(grammar, QString::fromLatin1(hypothesis))) out << phrase.value;
        return out;
    };
    EXPECT_EQ(values("play king okay"), (QStringList{"Play", "King", "OK"}));
    // One value, not "Exit" with "sleep" dropped as unknown: the longer phrase is tried before the
    // shorter one it begins with.
    EXPECT_EQ(values("exit sleep"), QStringList{"Exit/Sleep"});
    // Without "sleep" after it, "exit" falls back to the shorter phrase, and the doubled space
    // makes no empty word.
    EXPECT_EQ(values("exit  king"), (QStringList{"Exit", "King"}));
    // The decoder marks an alternative pronunciation with a number in brackets, so "king(2)" has
    // to count as "king".
    EXPECT_EQ(values("PLAY king(2) um"), (QStringList{"Play", "King"})) << "variants and unknown words";
    EXPECT_TRUE(values("").isEmpty());
}

TEST(ScriptedRecognizer, RecordsWhatItIsAskedAndDeliversPhrasesLater) {
    testing::TempRoot root;
    root.Write(QStringLiteral("g.xml"), kSmall);
    root.Write(QStringLiteral("bad.xml"), "<grammar>");
    ScriptedRecognizer r;
    EXPECT_FALSE(r.Start()) << "no grammar";
    EXPECT_FALSE(r.LoadGrammar(root.File(QStringLiteral("bad.xml"))));
    EXPECT_TRUE(r.LoadGrammar(root.File(QStringLiteral("g.xml"))));
    EXPECT_TRUE(r.Start());
    EXPECT_TRUE(r.Start());
    QStringList heard;
    // Connected before Say, and the list is checked both before and after the event turn, to show
    // that the phrase arrives through the event loop.
    QObject::connect(&r, &Recognizer::Recognition, [&heard](const QString& text, const QString& value) { heard << text + "=" + value; });
    r.Say(QStringLiteral("king"), QStringLiteral("King"));
    EXPECT_TRUE(heard.isEmpty()) << "never inside the call";
    FullEventTurn();
    EXPECT_EQ(heard, QStringList{"king=King"});
    r.Release();
    r.Stop();
    EXPECT_FALSE(r.GrammarLoaded());
    // Start was called three times but two entries remain; filter matches substrings, so any
    // recorded call containing "Start" would count here.
    EXPECT_EQ(r.calls.filter(QStringLiteral("Start")).size(), 2);
    EXPECT_EQ(r.calls.filter(QStringLiteral("Stop")).size(), 1) << "a stop without listening does nothing";
}

TEST(PocketsphinxRecognizer, TheShippedGrammarLoadsIntoTheDecoderAndSilenceIsNoPhrase) {
    if (!DecoderInstalled()) GTEST_SKIP() << "pocketsphinx or its English model is not installed";
    // 32000 zero samples, two seconds at 16 kHz.
    const std::vector<std::int16_t> silence(16000 * 2, 0);
    // No value means that decoding could not be set up, an empty list that nothing was heard; the
    // two checks below keep these apart.
    const std::optional<QList<GrammarPhrase>> heard = DecodeSamples(QStringLiteral(RVZ_ASSETS "/pingram.xml"), silence);
    ASSERT_TRUE(heard.has_value()) << "the decoder took the grammar";
    EXPECT_TRUE(heard->isEmpty());
}

TEST(PocketsphinxRecognizer, AGrammarWithAWordTheModelLacksIsRefused) {
    if (!DecoderInstalled()) GTEST_SKIP() << "pocketsphinx or its English model is not installed";
    testing::TempRoot root;
    // Well formed by the grammar format's own rules, so the refusal has to come from the decoder,
    // whose dictionary lacks the word.
    root.Write(QStringLiteral("g.xml"), "<grammar><phrase say=\"zqxjkv\" value=\"A\"/></grammar>");
    EXPECT_FALSE(DecodeSamples(root.File(QStringLiteral("g.xml")), std::vector<std::int16_t>(1600, 0)).has_value());
    PocketsphinxRecognizer r;
    // The refusal comes at loading, not first at Start, and leaves no grammar behind, so Start
    // fails as well.
    EXPECT_FALSE(r.LoadGrammar(root.File(QStringLiteral("g.xml"))));
    EXPECT_FALSE(r.GrammarLoaded());
    EXPECT_FALSE(r.Start());
}

}  // namespace
}  // namespace rvz::recognizer
