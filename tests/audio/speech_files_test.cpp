// The recogniser's check, the training window and the player's own training text and grammar;
// the shipped grammar and training text held to the voice commands' words.
#include "voice_fixture.h"

#include "audio/listen.h"
#include "audio/speech_files.h"
#include "core/programs.h"
#include "core/system_box.h"
#include "platform/folders.h"
#include "platform/recognizer.h"
#include "prefs/state.h"
#include "support/message_recorder.h"
#include "support/platform_doubles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// Exercises the training window and the player's own grammar and training files inside the
// fixture's root folder, with a scripted recogniser in place of a real one. Set-up hooks the
// launcher and the window watcher, so each test calls a function and then compares what was
// opened, what was told, the files on disk and the reported errors. The hooks refer to the fixture
// itself, so tear-down has to take them out again.
class SpeechFilesTest : public SpeechTest {
protected:
    void SetUp() override {
        SpeechTest::SetUp();
        // Two adjoining lines, an empty one and a last line: as training text this is "AB\r\nC",
        // so the later tests see both the joining and the break.
        Root().Write(QStringLiteral("program/pinspch.txt"), "A\nB\n\nC\n");
        rec = UseSpeechFolders(Root());
        // Answering true counts as a successful open, so no editor starts and the edit functions
        // go on as if one had.
        SetDesktopLauncher({.associatedProgram = {}, .open = [this](const QString& target) {
                                opened << target;
                                return true;
                            }});
        RecordMessageBoxes();
        // The watcher is handed a plain Form, so the cast picks out the system boxes and lets
        // other windows pass unrecorded.
        WindowWatcher() = [this](Form& form) {
            if (auto* box = dynamic_cast<SystemBoxForm*>(&form)) told << box->lblText.Caption();
        };
    }
    // The watcher and the launcher hold this fixture's pointer. They are replaced before the
    // base's tear-down, or a window shown later would append to a list that no longer exists.
    void TearDown() override {
        WindowWatcher() = nullptr;
        ClearModalAnswers();
        SetDesktopLauncher({});
        LeaveSpeechFolders();
        SpeechTest::TearDown();
    }

    // The folder is read anew at each call, so the path follows a test that points
    // ScoreboardFolder elsewhere. The "Fred_" part is fixed and does not follow a changed
    // PlayerName.
    QString Personal(const char* name) const { return Core().ScoreboardFolder + QStringLiteral("/Fred_") + QString::fromLatin1(name); }

    // Comes from UseSpeechFolders in SetUp and is not deleted here; tests set its answers and read
    // back its calls.
    recognizer::ScriptedRecognizer* rec = nullptr;
    // Targets in the order they were opened, repeats kept, so two edits of one file leave two
    // equal entries.
    QStringList opened;
    QStringList told;
};

TEST_F(SpeechFilesTest, TheTrainingTextJoinsLinesAndBreaksAtEmptyOnes) {
    struct Case {
        QByteArray file;
        QString text;
    };
    // In the first case A and B join with nothing between them, the empty line becomes one "\r\n",
    // and the final newline adds nothing. In the third, two leading empty lines give two breaks
    // that are kept. An empty file gives an empty text.
    const Case cases[] = {
        {"A\nB\n\nC\n", QStringLiteral("AB\r\nC")},
        {"A\r\nB\r\n\r\nC", QStringLiteral("AB\r\nC")},
        {"\n\nA", QStringLiteral("\r\n\r\nA")},
        {"", QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(TrainingText(c.file), c.text) << c.file.constData();
}

TEST_F(SpeechFilesTest, TrainingShowsTheChosenTextOrSaysWhyNot) {
    // The script starts without training, so the player is told and the recogniser is not called
    // at all.
    SAPI5Train();
    EXPECT_EQ(told, QStringList{QStringLiteral("User Speech Training is not available.")});
    EXPECT_TRUE(rec->calls.isEmpty());

    rec->training = true;
    told.clear();
    // The preference alone does not decide: with no personal file present the program's text is
    // still the one shown.
    Prefs().SRCustTrain = true;  // but the player has no file of their own
    SAPI5Train();
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(rec->calls, QStringList{QStringLiteral("ShowTraining(Farrowdale Games Speech Recognition Training)")});
    EXPECT_EQ(rec->trainingText, QStringLiteral("AB\r\nC"));

    // The preference is still on, so the mere appearance of the personal file switches the text
    // from "AB\r\nC" to "Mine".
    Root().Write(QStringLiteral("scores/Fred_pinspch.txt"), "Mine\n");
    SAPI5Train();
    EXPECT_EQ(rec->trainingText, QStringLiteral("Mine"));

    // The personal file still exists, but with the preference off it is not a fallback for the
    // program's missing one. The list was cleared earlier and has stayed empty, so exactly one
    // message is expected.
    Prefs().SRCustTrain = false;
    QFile::remove(folders::ProgramFolder() + QStringLiteral("/pinspch.txt"));
    SAPI5Train();
    EXPECT_EQ(told, QStringList{QStringLiteral("User Speech Training file not found.")});
    // Both refusals are messages to the player and leave the error report empty.
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(SpeechFilesTest, EditCopiesTheProgramsFileOnceAndOpensThePlayersCopy) {
    SpeechGramEdit();
    ASSERT_TRUE(QFile::exists(Personal("pingram.xml")));
    EXPECT_EQ(Root().Read(QStringLiteral("scores/Fred_pingram.xml")), Asset("pingram.xml"));
    // Different content from the program's file, so that a second copy over the player's edits
    // would show.
    Root().Write(QStringLiteral("scores/Fred_pingram.xml"), "edited");
    SpeechGramEdit();
    EXPECT_EQ(Root().Read(QStringLiteral("scores/Fred_pingram.xml")), QByteArray("edited")) << "never copied over";
    EXPECT_EQ(opened, (QStringList{Personal("pingram.xml"), Personal("pingram.xml")}));

    SpeechTrainEdit();
    EXPECT_EQ(Root().Read(QStringLiteral("scores/Fred_pinspch.txt")), QByteArray("A\nB\n\nC\n"));
    EXPECT_EQ(opened.last(), Personal("pinspch.txt"));
    EXPECT_TRUE(ReportedErrors().empty());
    // The two files are the grammar and the training text. The filter finds "Fred_" anywhere in a
    // name, so a leftover whose name contains it would raise the count.
    EXPECT_TRUE(QDir(Core().ScoreboardFolder).entryList(QDir::Files).filter(QStringLiteral("Fred_")).size() == 2)
        << "no temporary file stays behind";
}

TEST_F(SpeechFilesTest, EditWithoutTheProgramsFileReportsAndOpensNothing) {
    // Only the source of the copy is missing. The edit must then report once, and neither open nor
    // leave behind a personal file.
    QFile::remove(folders::ProgramFolder() + QStringLiteral("/pingram.xml"));
    SpeechGramEdit();
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Speechrec:SpeechGramEdit"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(QFile::exists(Personal("pingram.xml")));
}

TEST_F(SpeechFilesTest, APlayerNameThatIsNoValidNameMakesNoFileAnywhere) {
    // A way out of the folder, a separator, a blank and an empty name: each gives an empty path
    // instead of a cleaned-up name.
    for (const char* name : {"../../x", "a/b", "Fred Smith", ""}) {
        // Emptied for each name, so the count of one below belongs to this name alone.
        ReportedErrors().clear();
        Core().PlayerName = QString::fromLatin1(name);
        EXPECT_TRUE(PersonalSpeechFile(QStringLiteral("pingram.xml")).isEmpty()) << name;
        SpeechTrainEdit();
        EXPECT_EQ(ReportedErrors().size(), 1u) << name;
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(QDir(Core().ScoreboardFolder).entryList(QDir::Files).isEmpty());
}

// A link standing at the player's file is judged by where it leads: out of the scoreboard folder or
// nowhere it is refused, within the folder it serves. A folder reached through a link is the same
// folder.
TEST_F(SpeechFilesTest, ALinkCountsOnlyWhereItLeadsIntoTheScoreboardFolder) {
    Root().Write(QStringLiteral("elsewhere/notes.xml"), "not a grammar");
    Root().Write(QStringLiteral("scores/Other_pingram.xml"), "another player's");
    const struct {
        const char* leadsTo;  // "" a plain file
        bool served;
    } cases[] = {
        {"elsewhere/notes.xml", false},
        {"elsewhere/gone.xml", false},
        {"scores/Other_pingram.xml", true},
        {"", true},
    };
    for (const auto& c : cases) {
        // Removes the entry of the round before. This takes away the link and not its target, and
        // QFile::link would fail if the name were still taken.
        QFile::remove(Personal("pingram.xml"));
        if (*c.leadsTo)
            ASSERT_TRUE(QFile::link(Root().File(QString::fromLatin1(c.leadsTo)), Personal("pingram.xml")));
        else
            Root().Write(QStringLiteral("scores/Fred_pingram.xml"), "mine");
        // A served link is answered with its own path in the player's name, not with the path it
        // leads to.
        EXPECT_EQ(PersonalSpeechFile(QStringLiteral("pingram.xml")), c.served ? Personal("pingram.xml") : QString()) << c.leadsTo;
    }

    QFile::remove(Personal("pingram.xml"));
    // Now the folder is the link and the file a plain one. The file is written through "scores"
    // but asked for through "linked", and the answer keeps the "linked" spelling.
    ASSERT_TRUE(QFile::link(Root().File(QStringLiteral("scores")), Root().File(QStringLiteral("linked"))));
    Core().ScoreboardFolder = Root().File(QStringLiteral("linked"));
    Root().Write(QStringLiteral("scores/Fred_pingram.xml"), "mine");
    EXPECT_EQ(PersonalSpeechFile(QStringLiteral("pingram.xml")), Personal("pingram.xml"));
}

// Edit opens only an ordinary file of the player's own: a link in its place, wherever it leads, is
// kept aside whole and told once, and a fresh copy of the program's file is what the editor opens;
// nothing is written through the link.
TEST_F(SpeechFilesTest, EditOverALinkKeepsTheLinkAsideAndOpensAFreshCopy) {
    Root().Write(QStringLiteral("elsewhere/notes.xml"), "not a grammar");
    Root().Write(QStringLiteral("scores/Other_pingram.xml"), "another player's");
    // A target outside the folder, one that does not exist and one within it. The last would be
    // served by PersonalSpeechFile, yet editing sets it aside as well.
    for (const char* target : {"elsewhere/notes.xml", "elsewhere/gone.xml", "scores/Other_pingram.xml"}) {
        SCOPED_TRACE(target);
        ReportedErrors().clear();
        ShownMessages().clear();
        opened.clear();
        // The trailing star also catches the copies kept aside in the round before, so the count
        // of one below stays true. QDir::System is needed to list links whose target is missing.
        for (const QString& aside : QDir(Core().ScoreboardFolder).entryList({QStringLiteral("Fred_pingram.xml*")}, QDir::AllEntries | QDir::System))
            QFile::remove(Core().ScoreboardFolder + QLatin1Char('/') + aside);
        ASSERT_TRUE(QFile::link(Root().File(QString::fromLatin1(target)), Personal("pingram.xml")));
        SpeechGramEdit();
        EXPECT_TRUE(ReportedErrors().empty());
        EXPECT_EQ(opened, QStringList{Personal("pingram.xml")});
        EXPECT_EQ(Root().Read(QStringLiteral("scores/Fred_pingram.xml")), Root().Read(QStringLiteral("program/pingram.xml")))
            << "a fresh copy of the program's file";
        EXPECT_FALSE(QFileInfo(Personal("pingram.xml")).isSymLink());
        const QStringList aside =
            QDir(Core().ScoreboardFolder).entryList({QStringLiteral("Fred_pingram.xml.damaged-*")}, QDir::AllEntries | QDir::System);
        ASSERT_EQ(aside.size(), 1);
        // The entry kept aside is still a link with its old target: it was moved as it stood, not
        // replaced by a copy of what it led to.
        EXPECT_EQ(QFileInfo(Core().ScoreboardFolder + QLatin1Char('/') + aside[0]).symLinkTarget(), Root().File(QString::fromLatin1(target)));
        ASSERT_EQ(ShownMessages().size(), 1u);
        EXPECT_EQ(ShownMessages()[0].message, QStringLiteral("The game's personal speech file\r\n") + Personal("pingram.xml") +
                                                  QStringLiteral("\r\nwas not an ordinary file. It was kept as\r\n") +
                                                  Core().ScoreboardFolder + QLatin1Char('/') + aside[0] +
                                                  QStringLiteral("\r\nand a fresh one is used."));
    }
    // Checked after all rounds: both existing targets keep their content and the missing one was
    // not created.
    EXPECT_EQ(Root().Read(QStringLiteral("elsewhere/notes.xml")), QByteArray("not a grammar"));
    EXPECT_EQ(Root().Read(QStringLiteral("scores/Other_pingram.xml")), QByteArray("another player's"));
    EXPECT_FALSE(QFile::exists(Root().File(QStringLiteral("elsewhere/gone.xml")))) << "no file made through the link";
}

TEST_F(SpeechFilesTest, ResetAsksAndDeletesOnlyOnYes) {
    Root().Write(QStringLiteral("scores/Fred_pingram.xml"), "mine");
    Root().Write(QStringLiteral("scores/Fred_pinspch.txt"), "mine");
    // Answers are button positions: with Yes and No shown, 2 is No. One is queued for each of the
    // two resets.
    QueuedMessageAnswers() = {2, 2};
    SpeechGramReset();
    SpeechTrainReset();
    EXPECT_TRUE(QFile::exists(Personal("pingram.xml")));
    EXPECT_TRUE(QFile::exists(Personal("pinspch.txt")));
    ASSERT_EQ(ShownMessages().size(), 2u);
    const ShownMessage& grammar = ShownMessages()[0];
    EXPECT_EQ(grammar.message, QStringLiteral("Are you sure that you want to reset?"));
    EXPECT_EQ(grammar.kind, 2);
    EXPECT_EQ(grammar.buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), QString(), QString()}));
    // The default answer is the first button, which is Yes.
    EXPECT_EQ(grammar.defaultAnswer, 1);
    EXPECT_EQ(grammar.title, QStringLiteral("Reset Personal Speech Grammar File"));
    EXPECT_EQ(ShownMessages()[1].title, QStringLiteral("Reset Personal Speech Training File"));

    // Three times Yes, for the three resets below; the last finds its file already gone.
    QueuedMessageAnswers() = {1, 1, 1};
    SpeechGramReset();
    EXPECT_FALSE(QFile::exists(Personal("pingram.xml")));
    EXPECT_TRUE(QFile::exists(Personal("pinspch.txt")));
    SpeechTrainReset();
    EXPECT_FALSE(QFile::exists(Personal("pinspch.txt")));
    SpeechTrainReset();  // nothing left: no error
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(SpeechFilesTest, InstalledIsTheRecognisersAnswer) {
    EXPECT_TRUE(CheckSRInstalled());
    // The second check sees the changed answer, so the result of the first is not remembered.
    rec->installed = false;
    EXPECT_FALSE(CheckSRInstalled());
}

// Every word of the voice commands is a value of the shipped grammar, and every value is such a
// word or a caption of a message box's or the end-of-round window's button.
TEST(ShippedSpeechFiles, TheGrammarCoversTheWordsAndTheCaptions) {
    const QStringList captions = {
        QStringLiteral("Accept"), QStringLiteral("Adjust"), QStringLiteral("As Is"), QStringLiteral("As Was"),
        QStringLiteral("Cancel"), QStringLiteral("Counter"), QStringLiteral("Delete All"), QStringLiteral("Disconnect"),
        QStringLiteral("Do It"), QStringLiteral("Exit/Sleep"), QStringLiteral("Get It Now"), QStringLiteral("Help"),
        QStringLiteral("Left"), QStringLiteral("Next >>"), QStringLiteral("No"), QStringLiteral("No Thanks"),
        QStringLiteral("Normal"), QStringLiteral("OK"), QStringLiteral("Pause"), QStringLiteral("Quit"),
        QStringLiteral("Remind"), QStringLiteral("Rename"), QStringLiteral("Results"), QStringLiteral("Resume"),
        QStringLiteral("Right"), QStringLiteral("Safe"), QStringLiteral("Scores"), QStringLiteral("Select"),
        QStringLiteral("Show"), QStringLiteral("Skip"), QStringLiteral("Start"), QStringLiteral("Stop"),
        QStringLiteral("Terminate"), QStringLiteral("Tutorial"), QStringLiteral("Wait"), QStringLiteral("Yes"),
        QStringLiteral("Replay"), QStringLiteral("Undo"), QStringLiteral("Details")};
    QString error;
    const std::optional<recognizer::CommandGrammar> grammar = recognizer::ReadGrammar(Asset("pingram.xml"), &error);
    ASSERT_TRUE(grammar.has_value()) << qPrintable(error);
    // A set, because several phrases may share one value.
    QSet<QString> values;
    for (const recognizer::GrammarPhrase& phrase : grammar->phrases) {
        values.insert(phrase.value);
        // This direction catches a value that nothing would understand; the two loops at the end
        // catch a word or caption that the grammar lacks.
        EXPECT_TRUE(WhatTypeIsIt(phrase.value) != kWordUnknown || captions.contains(phrase.value)) << qPrintable(phrase.value);
        // A caption must be reported as the caption itself (the dialog compares the whole text).
        if (captions.contains(phrase.value)) {
            EXPECT_EQ(phrase.text.compare(phrase.value, Qt::CaseInsensitive), 0) << qPrintable(phrase.value);
        }
    }
    for (const QString& word : VoiceCommandWords()) EXPECT_TRUE(values.contains(word)) << qPrintable(word);
    for (const QString& caption : captions) EXPECT_TRUE(values.contains(caption)) << qPrintable(caption);
}

TEST(ShippedSpeechFiles, TheTrainingPassagesAreOneALineInTheGrammarsWords) {
    const std::optional<recognizer::CommandGrammar> grammar = recognizer::ReadGrammar(Asset("pingram.xml"));
    ASSERT_TRUE(grammar.has_value());
    // Single words, taken from phrases split at each blank, so a passage may combine them in a new
    // order.
    QSet<QString> known;
    for (const recognizer::GrammarPhrase& phrase : grammar->phrases)
        for (const QString& word : phrase.words.split(QLatin1Char(' '))) known.insert(word);
    const QStringList lines = QString::fromUtf8(Asset("pinspch.txt")).split(QLatin1Char('\n'));
    int passages = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty()) continue;
        ++passages;
        // The piece after the final newline is left out. "A\n\nB\n" splits into A, empty, B,
        // empty: for A the next line is checked as 1 < 3, for B the check is skipped as 3 < 3
        // fails.
        if (i + 1 < lines.size() - 1) {
            EXPECT_TRUE(lines[i + 1].isEmpty()) << "passages are apart: " << qPrintable(line);
        }
        // Lower-casing has to come before this, since capitals would otherwise be deleted as
        // non-letters. Only punctuation and the like go; apostrophes and blanks stay.
        static const QRegularExpression nonLetters(QStringLiteral("[^a-z' ]"));
        for (const QString& word : line.toLower().remove(nonLetters).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_TRUE(known.contains(word)) << qPrintable(word);
    }
    // Without a minimum an empty training file would pass, as the loop would check nothing.
    EXPECT_GE(passages, 5);
}

}  // namespace
}  // namespace rvz::testing
