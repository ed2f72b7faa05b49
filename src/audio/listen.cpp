#include "audio/listen.h"

#include "audio/icons.h"
#include "audio/neighbours.h"
#include "audio/speech_action.h"
#include "audio/speech_files.h"
#include "audio/speech_rec.h"
#include "audio/state.h"
#include "core/error.h"
#include "core/files.h"
#include "core/state.h"
#include "core/system.h"
#include "platform/events.h"
#include "platform/folders.h"
#include "platform/recognizer.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"

#include <QDir>
#include <QFileInfo>

namespace rvz {

namespace {

// The recogniser's recognition event, connected while the context exists.
QMetaObject::Connection& Recognition() {
    static QMetaObject::Connection connection;
    return connection;
}

void EmptyObjects() {
    AudioState& a = Audio();
    QObject::disconnect(Recognition());
    if (a.RecoContext) recognizer::TheRecognizer().Release();
    a.RecoContext = a.RecoVoice = a.RecoGrammar = false;
}

void SetListening(bool on) {
    Audio().RecognizerReady = on;
    AudioNeighbours().window->SetSpeechTrainingItemsVisible(on);
}

// Loads a grammar file and starts listening with it; false when either fails. While the player has
// the microphone switched off, the grammar is loaded and the device stays closed.
bool ListenWith(const QString& grammar) {
    recognizer::Recognizer& r = recognizer::TheRecognizer();
    return r.LoadGrammar(grammar) && (Audio().MicrophoneOff || r.Start());
}

// Says "OK" in place of the player when the command just completed needs no confirmation.
template <class Process>
void ConfirmUnasked(Process process, bool confirmationWanted) {
    AudioState& a = Audio();
    if (a.ListenState == kListenComplete && !confirmationWanted) {
        a.RecognisedWord = QStringLiteral("OK");
        process();
    }
}

// A dialog trigger's tick: the phrase to the window on top, and its "OK" when none is asked for.
void DialogTrigger(Timer& trigger, const char* location) {
    try {
        trigger.SetEnabled(false);
        ProcessDialog();
        ConfirmUnasked([] { ProcessDialog(); }, Audio().VoiceConfirmDialog);
    } catch (...) {
        ReportCurrentError(Where(location));
    }
}

}  // namespace

QString ProgramSpeechFile(const QString& name) { return folders::Join(folders::ProgramFolder(), name); }

QString PersonalSpeechPlace(const QString& name) {
    const CoreState& core = Core();
    // The player's name becomes part of a path: only a name a player may have.
    if (!ValidPlayerName(core.PlayerName) || core.ScoreboardFolder.isEmpty()) return {};
    return folders::Join(core.ScoreboardFolder, core.PlayerName + QLatin1Char('_') + name);
}

QString PersonalSpeechFile(const QString& name) {
    const CoreState& core = Core();
    // The file must lie in the scoreboard folder itself.
    const QString path = PersonalSpeechPlace(name);
    if (path.isEmpty()) return {};
    const QFileInfo folder(core.ScoreboardFolder);
    // The file as the callers reach it (letter case resolved). What stands there is judged by
    // where it leads: a link to a file elsewhere would have the editor open, and the recogniser
    // load, that file; a link that leads nowhere, a file made elsewhere. Both are refused.
    const QFileInfo file(folders::ResolveCase(path));
    if (file.exists() || file.isSymLink()) {
        const QString target = file.canonicalFilePath();
        const QString canonicalFolder = folder.canonicalFilePath();
        if (target.isEmpty() || canonicalFolder.isEmpty() || QFileInfo(target).absolutePath() != canonicalFolder) return {};
    } else if (file.absoluteDir().absolutePath() != folder.absoluteFilePath()) {
        return {};
    }
    return path;
}

void InitListen(int mode) {
    AudioState& a = Audio();
    bool recovering = false;
    try {
        recognizer::Recognizer& r = recognizer::TheRecognizer();
        if (mode == 1) {
            // The probe: the layer's answer is the verdict (its engine, its model, a device).
            if (!CheckSRInstalled() || !r.Available()) {
                a.SpeechRecAvailable = false;
                return;
            }
            a.SpeechRecAvailable = true;
        } else if (mode == 2 && !a.SpeechRecAvailable) {
            return;
        }
        if (a.RecognizerReady || !Prefs().SpeechRecBeta || !a.SpeechRecAvailable) return;

        a.RecoVoice = true;
        if (a.RecoContext) return;
        a.RecoContext = true;
        QObject::disconnect(Recognition());
        Recognition() = QObject::connect(&r, &recognizer::Recognizer::Recognition, &r,
                                         [](const QString& text, const QString& value) { RecoContext_Recognition(text, value); });
        a.RecoGrammar = true;

        const QString personal = PersonalSpeechFile(QString::fromLatin1(kGrammarFileName));
        const QString program = ProgramSpeechFile(QString::fromLatin1(kGrammarFileName));
        if (Prefs().SRCustGram && !personal.isEmpty() && FileExists(personal)) {
            if (!ListenWith(personal)) {
                // The player's grammar will not load: it is switched off for good (stored too, as
                // 0), and the program's grammar takes over.
                recovering = true;
                Prefs().SRCustGram = false;
                IniWrite(Core().PlayerName, QStringLiteral("SRCustGram"), false, 99);
                if (!ListenWith(program)) Raise(err::FileNotFound, QStringLiteral("The speech grammar could not be loaded"));
            }
        } else if (!ListenWith(program)) {
            // No program grammar, a damaged one or no device: not listening, and nothing said.
            EmptyObjects();
            SetListening(false);
            return;
        }
        SetListening(true);
    } catch (...) {
        if (recovering) {
            ReportCurrentError(Where("Icons:InitListen", mode));
            return;
        }
        EmptyObjects();
        SetListening(false);
    }
}

void ResetSpeechRec() {
    try {
        if (!Audio().RecognizerReady) return;
        EmptyObjects();
        SetListening(false);
        DoEvents();
    } catch (...) {
        ReportCurrentError(Where("Icons:ResetSpeechRec"));
    }
}

void SetMicrophoneOff(bool off) {
    try {
        AudioState& a = Audio();
        a.MicrophoneOff = off;
        if (!a.RecognizerReady) return;
        recognizer::Recognizer& r = recognizer::TheRecognizer();
        if (off) {
            r.Stop();
        } else if (!r.Start()) {
            // The device went away while the microphone was off.
            EmptyObjects();
            SetListening(false);
        }
    } catch (...) {
        ReportCurrentError(Where("Icons:SetMicrophoneOff", off));
    }
}

void RecoContext_Recognition(const QString& text, const QString& value) {
    try {
        AudioState& a = Audio();
        if (!Prefs().SpeechRecBeta || a.MicrophoneOff) return;
        if ((Core().MustWait || AudioNeighbours().voice->MouseBusy()) && !a.VoiceButtonsActive) return;
        a.RecognisedText = text;
        a.RecognisedWord = value;
        if (value != QLatin1String("OK")) {
            a.ListenStateBefore = a.ListenState;
            a.ListenState = kListenIncomplete;
        }
        IconsForm& icons = Icons();
        if (Core().MessageBoxOpen && a.VoiceButtonsActive)
            icons.DialogListen2Trigger.SetEnabled(true);
        else if (a.VoiceButtonsActive)
            icons.DialogListenTrigger.SetEnabled(true);
        else
            icons.MainListenTrigger.SetEnabled(true);
    } catch (...) {
        ReportCurrentError(Where("Icons:RecoContext_Recognition", text, value));
    }
}

void MainListenTrigger_Timer() {
    try {
        Icons().MainListenTrigger.SetEnabled(false);
        ProcessWord();
        const AudioState& a = Audio();
        const bool gameCommand = a.HeardWordKinds[1] == kWordGameCommand;
        ConfirmUnasked([] { ProcessWord(); }, gameCommand ? a.VoiceConfirmGame : a.VoiceConfirmActions);
    } catch (...) {
        ReportCurrentError(Where("Icons:MainListenTrigger_Timer"));
    }
}

void DialogListenTrigger_Timer() { DialogTrigger(Icons().DialogListenTrigger, "Icons:DialogListenTrigger_Timer"); }
void DialogListen2Trigger_Timer() { DialogTrigger(Icons().DialogListen2Trigger, "Icons:DialogListen2Trigger_Timer"); }

void clickmenuspeechtrain() {
    try {
        SAPI5Train();
    } catch (...) {
        ReportCurrentError(Where("Menus:clickmenuspeechtrain"));
    }
}

}  // namespace rvz
