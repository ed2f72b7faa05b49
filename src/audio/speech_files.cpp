#include "audio/speech_files.h"

#include "audio/listen.h"
#include "audio/state.h"
#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/programs.h"
#include "core/state.h"
#include "core/system_box.h"
#include "platform/events.h"
#include "platform/file_bytes.h"
#include "platform/folders.h"
#include "platform/recognizer.h"
#include "prefs/state.h"

namespace rvz {

namespace {

constexpr qint64 kLargestSpeechFile = 1024 * 1024;

const QString kTrainingTitle = QStringLiteral("Farrowdale Games Speech Recognition Training");
const QString kResetQuestion = QStringLiteral("Are you sure that you want to reset?");

// Copies the program's file to the player's through a temporary file renamed into place, so that
// a failed copy never leaves half a file the next edit would take for the player's own.
void CopyToPersonal(const QString& program, const QString& personal) {
    const folders::FileBytes master = folders::ReadOrdinaryFile(program, kLargestSpeechFile);
    if (master.result != folders::FileRead::Read) Raise(err::FileNotFound);
    if (!WriteGameFile(personal, master.bytes, QStringLiteral("personal speech file")))
        Raise(err::PathNotFound, QStringLiteral("Path/File access error"));
}

void EditPersonalFile(const char* name, const char* location) {
    try {
        const QString file = QString::fromLatin1(name);
        const QString personal = PersonalSpeechPlace(file);
        if (personal.isEmpty()) Raise(err::PathNotFound, QStringLiteral("Bad file name"));
        // The editor opens only an ordinary file of the player's own: a link in its place (which
        // would have the editor open, or make, a file elsewhere), a folder or a pipe is kept aside
        // by the copy's writer, and told.
        if (folders::StandingAt(folders::ResolveCase(personal)) != folders::Standing::Ordinary) {
            CopyToPersonal(ProgramSpeechFile(file), personal);
            DoEvents();
        }
        // The desktop's editor for it, with the path as an argument of its own: nothing in the
        // name can become a command.
        LaunchFile(personal);
    } catch (...) {
        ReportCurrentError(Where(location));
    }
}

void ResetPersonalFile(const char* name, const QString& title, const char* location) {
    try {
        if (ShowMessage(kResetQuestion, 2, QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1, title) != 1) return;
        const QString personal = PersonalSpeechFile(QString::fromLatin1(name));
        if (!personal.isEmpty()) KillFile(personal);
    } catch (...) {
        ReportCurrentError(Where(location));
    }
}

}  // namespace

void CheckSpeechRec() {
    PrefsState& p = Prefs();
    const bool beta = p.SpeechRecBeta;
    const bool customGrammar = p.SRCustGram;
    try {
        p.SpeechRecBeta = true;
        p.SRCustGram = false;
        InitListen(1);
        p.SpeechRecBeta = false;
        AudioState& a = Audio();
        a.SpeechRecAvailable = a.RecognizerReady;
        if (a.RecognizerReady) ResetSpeechRec();
    } catch (...) {
        ReportCurrentError(Where("Speechrec:CheckSpeechRec"));
    }
    p.SpeechRecBeta = beta;
    p.SRCustGram = customGrammar;
}

bool CheckSRInstalled() {
    try {
        return recognizer::TheRecognizer().Installed();
    } catch (...) {
        return false;
    }
}

QString TrainingText(const QByteArray& file) {
    QString text = QString::fromUtf8(file);
    if (text.isEmpty()) return {};
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A last line break ends the last line; it starts no empty one.
    if (text.endsWith(QLatin1Char('\n'))) lines.removeLast();
    QString training;
    for (const QString& line : lines) training += line.isEmpty() ? QStringLiteral("\r\n") : line;
    return training;
}

void SAPI5Train() {
    try {
        recognizer::Recognizer& r = recognizer::TheRecognizer();
        if (!r.TrainingSupported()) {
            SystemBox(QStringLiteral("User Speech Training is not available."), SystemBoxKind::Plain, GameTitle);
            return;
        }
        const QString personal = PersonalSpeechFile(QString::fromLatin1(kTrainingFileName));
        QString file = ProgramSpeechFile(QString::fromLatin1(kTrainingFileName));
        if (Prefs().SRCustTrain && !personal.isEmpty() && FileExists(personal)) file = personal;
        if (!FileExists(file)) {
            SystemBox(QStringLiteral("User Speech Training file not found."), SystemBoxKind::Plain, GameTitle);
            return;
        }
        const folders::FileBytes bytes = folders::ReadOrdinaryFile(file, kLargestSpeechFile);
        if (bytes.result != folders::FileRead::Read) Raise(err::FileNotFound);
        r.ShowTraining(kTrainingTitle, TrainingText(bytes.bytes));
    } catch (...) {
        ReportCurrentError(Where("Speechrec:SAPI5Train"));
    }
}

void SpeechTrainEdit() { EditPersonalFile(kTrainingFileName, "Speechrec:SpeechTrainEdit"); }
void SpeechGramEdit() { EditPersonalFile(kGrammarFileName, "Speechrec:SpeechGramEdit"); }

void SpeechTrainReset() {
    ResetPersonalFile(kTrainingFileName, QStringLiteral("Reset Personal Speech Training File"), "Speechrec:SpeechTrainReset");
}
void SpeechGramReset() {
    ResetPersonalFile(kGrammarFileName, QStringLiteral("Reset Personal Speech Grammar File"), "Speechrec:SpeechGramReset");
}

}  // namespace rvz
