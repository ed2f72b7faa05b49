// The voice-command tests' fixture: a speaking engine to hear "Say Again" by, and the display,
// the mouse procedures and the menu commands as the voice commands drive them, recorded.
#pragma once

#include "audio_fixture.h"

#include "audio/engine_detection.h"
#include "audio/neighbours.h"
#include "audio/speech_output.h"
#include "audio/speech_rec.h"
#include "audio/speech_settings.h"
#include "support/call_record.h"
#include "model/cards.h"
#include "platform/folders.h"
#include "platform/recognizer.h"
#include "support/platform_doubles.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <functional>
#include <initializer_list>

namespace rvz::testing {

// Supplies voice-command tests with card codes, a recording display, a scripted recogniser and a
// fixture that joins them to the speech engine. VoiceTest detects the engine, reads the settings
// and then hooks its display in as both the audio and the table neighbour, so that commands land
// in one ordered list of calls. Tests set the state up with Hold and Hear, run a command, and
// compare the calls, the words left over or the count of spoken prompts.
inline const int kKingHearts = CardCodeOf(kHearts, kKing, 1);
inline const int kKingHearts2 = CardCodeOf(kHearts, kKing, 2);
inline const int kQueenHearts = CardCodeOf(kHearts, kQueen, 1);
inline const int kQueenSpades = CardCodeOf(kSpades, kQueen, 1);
inline const int kQueenSpades2 = CardCodeOf(kSpades, kQueen, 2);
inline const int kJackSpades = CardCodeOf(kSpades, kJack, 1);
// The last argument is 2 here, although the name has no 2 as the king's and queen's second codes
// do. A test that builds this card itself must use the same argument.
inline const int kAceClubs = CardCodeOf(kClubs, kAce, 2);

// The display as the voice commands see it: each character 10 pixels wide, the underline's
// state, every hand redraw, and what the status bar's message field was asked to draw.
class VoiceDisplay final : public AudioVoiceNeighbour, public TableNeighbour {
public:
    bool tableEnabled = true;
    bool underline = false;
    // Both neighbour roles write into this one list, so a test can check the order between, say, a
    // mouse call and a menu command.
    QStringList calls;

    QString statusErrorText;
    // The status error text a left click on a hand card sets (a refused selection), by click.
    QMap<int, QString> refuseClick;
    int clicks = 0;
    bool undoActionEnabled = false;
    bool canUndo = false;
    // Runs inside PlayerMouseDown, after the press is recorded and before the release, which lets
    // a test change state in the middle of a click. Left empty, it is skipped.
    std::function<void()> duringPress;

    bool TableEnabled() const override { return tableEnabled; }
    QString StatusErrorText() const override { return statusErrorText; }
    void SetStatusErrorText(const QString& text) override { statusErrorText = text; }
    void MouseInhibit(bool on) override { calls << QStringLiteral("MouseInhibit(%1)").arg(on ? 1 : 0); }
    void PlayerMouseDown(int button, int shift, int x, int y) override {
        // The flag is recorded with its value at the moment of the press, since it may have
        // changed by the time the test looks.
        calls << CallText("PlayerMouseDown", button, shift, x, y, Audio().VoiceActionRunning);
        if (duringPress) duringPress();
    }
    void PlayerMouseUp(int button, int shift, int x, int y) override {
        calls << CallText("PlayerMouseUp", button, shift, x, y);
        ++clicks;
        // The count is raised first, so the keys start at 1: an entry for 2 lets the first click
        // pass and sets the error text on the second. Only releases on the hand count, not those
        // on the deck or table.
        if (refuseClick.contains(clicks)) statusErrorText = refuseClick[clicks];
    }
    void DeckMouseDown(int button, int shift, int x, int y) override {
        calls << CallText("DeckMouseDown", button, shift, x, y, Audio().VoiceActionRunning);
    }
    void DeckMouseUp(int button, int shift, int x, int y) override {
        calls << CallText("DeckMouseUp", button, shift, x, y);
    }
    void TableMouseUp(double x, double y) override { calls << CallText("TableMouseUp", x, y); }
    double TableWidth() const override { return 640; }
    double TableHeight() const override { return 300; }
    void ClearMouseDownRejected() override { calls << QStringLiteral("ClearMouseDownRejected"); }
    void AutoMeld() override { calls << QStringLiteral("AutoMeld"); }
    void DoHint(int mode) override { calls << CallText("DoHint", mode); }
    void ClickmenuAssist() override { calls << QStringLiteral("ClickmenuAssist"); }
    void clickmenuQuit() override { calls << QStringLiteral("clickmenuQuit"); }
    void ClickmenuPlayerUndo(int depth) override { calls << CallText("ClickmenuPlayerUndo", depth); }
    bool UndoActionEnabled() const override { return undoActionEnabled; }
    bool CanUndo() const override { return canUndo; }
    void ClickmenuConfigure(int page) override { calls << CallText("ClickmenuConfigure", page); }
    void ClearPlayerHilites() override { calls << QStringLiteral("ClearPlayerHilites"); }
    void ButtonHilite(int delay, int zone) override { calls << CallText("ButtonHilite", delay, zone); }
    void RoundScoreCommand(int number) override { calls << CallText("RoundScoreCommand", number); }
    void ShowPlayer() override { calls << QStringLiteral("ShowPlayer"); }
    void SetStatusUnderline(bool on) override { underline = on; }
    double StatusTextWidth(const QString& text) const override { return 10.0 * text.size(); }
    void DrawButtonDown(int zone) override {
        const AudioState& a = Audio();
        // Takes in the command's state at drawing time. Zone 3 with kind 1, the underline on and
        // the text "Meld" gives "DrawButtonDown(3) kind 1 underlined [Meld]".
        calls << QStringLiteral("DrawButtonDown(%1) kind %2%3 [%4]")
                     .arg(zone)
                     .arg(a.SpokenCommandKind)
                     .arg(underline ? QStringLiteral(" underlined") : QString())
                     .arg(a.SpokenCommandText);
    }
};

// A file of the source tree's program folder.
inline QByteArray Asset(const char* name) {
    // Gives an empty array if the file can't be opened, so a wrong name shows up later as empty
    // content and not as an error here.
    QFile file(QStringLiteral(RVZ_ASSETS "/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The recogniser's surroundings: a program folder in the root with the shipped grammar, the work
// and scoreboard folders of the player, and a fresh scripted recogniser (returned). Undone by
// LeaveSpeechFolders.
inline recognizer::ScriptedRecognizer* UseSpeechFolders(TempRoot& root) {
    root.Write(QStringLiteral("program/pingram.xml"), Asset("pingram.xml"));
    folders::Reset();
    Core().WorkFolder = root.File(QStringLiteral("work"));
    Core().ScoreboardFolder = root.File(QStringLiteral("scores"));
    QDir().mkpath(Core().WorkFolder);
    QDir().mkpath(Core().ScoreboardFolder);
    auto made = std::make_unique<recognizer::ScriptedRecognizer>();
    // The plain pointer is taken before ownership moves away, and it is good only until the
    // recogniser is replaced again, as LeaveSpeechFolders does.
    recognizer::ScriptedRecognizer* rec = made.get();
    recognizer::SetRecognizer(std::move(made));
    return rec;
}
inline void LeaveSpeechFolders() { recognizer::SetRecognizer(std::make_unique<recognizer::ScriptedRecognizer>()); }

class VoiceTest : public SpeechTest {
protected:
    void SetUp() override {
        SpeechTest::SetUp();
        // The voices must be in place before CheckEngines and the reading after it, so that Anna
        // and Mary become the default host and opponent.
        Engine(3).voices = {{QStringLiteral("Anna"), QStringLiteral("eSpeak NG"), QStringLiteral("en")},
                            {QStringLiteral("Mary"), QStringLiteral("eSpeak NG"), QStringLiteral("en")}};
        CheckEngines();
        ReadSpeechRegistry();
        AudioNeighbours().voice = &display;
        Neighbours().table = &display;
    }
    void TearDown() override {
        // Speech still under way is allowed to finish before the neighbours it may call are taken
        // away.
        WaitForQuiet();
        ResetAudioNeighbours();
        SpeechTest::TearDown();
    }

    // "Say Again" as often as it was spoken.
    int SaidAgain() {
        // Waiting first lets pending speech reach the engine's record. The filter then counts
        // every recorded call that contains the phrase, whatever else is in it.
        WaitForQuiet();
        return static_cast<int>(Engine(3).calls.filter(QStringLiteral("Say Again")).size());
    }

    VoiceDisplay display;

    static void Hold(std::initializer_list<int> codes) {
        GameState& g = Game();
        g.PlayerCardCount = 0;
        // The hand counts from 1, so two codes fill places 1 and 2 and leave the count at 2.
        // Places beyond the count keep their old codes and must not be read.
        for (const int code : codes) g.PlayerCards[++g.PlayerCardCount] = code;
    }
    static void Hear(const QStringList& words) {
        AudioState& a = Audio();
        // Starting from 0 replaces the earlier words. Each word is stored from place 1 together
        // with its kind from WhatTypeIsIt, so the two arrays stay in step.
        a.HeardWordCount = 0;
        for (const QString& word : words) {
            ++a.HeardWordCount;
            a.HeardWords[a.HeardWordCount] = word;
            a.HeardWordKinds[a.HeardWordCount] = WhatTypeIsIt(word);
        }
    }
    // The words held.
    static QStringList Held() {
        QStringList out;
        for (int i = 1; i <= Audio().HeardWordCount; ++i) out << Audio().HeardWords[i];
        return out;
    }
};

}  // namespace rvz::testing
