/*
 * Decides at start-up whether the run goes on and whether it does so in safe mode, judging by the
 * "LastExitOK" the previous run left in the program section. When that tells of an abnormal end
 * and this copy holds the instance lock, the user is asked. Quitting leaves the record untouched,
 * while the other ways on lead to writing 0. Choosing safe mode only raises SafeModeActive here;
 * no preference value is changed.
 */
#include "prefs/safe_mode.h"

#include "core/diagnostics.h"
#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/state.h"
#include "core/system.h"
#include "platform/instance.h"
#include "prefs/neighbours.h"
#include "prefs/state.h"
#include "prefs/store.h"
#include "prefs/typed_access.h"

namespace rvz {

namespace {

const QString kIndent = QStringLiteral("           ");

QString Question(int lastExit, const QString& dumpFile) {
    QString t =
        QStringLiteral("The previous run of ") + GameTitleInText + QStringLiteral(" did not exit normally.") + NewLine + NewLine;
    t += QStringLiteral("If you are reasonably sure that this was due to a problem with ") + GameTitleInText +
         QStringLiteral(":") + NewLine;
    t += kIndent + QStringLiteral("Select \"Safe\" to proceed with \"Safe Mode\" preferences");
    // The file is mentioned only when the last exit was recorded as 1 and the dump is really
    // there, so the user is not sent looking for a missing one.
    if (lastExit == 1 && FileExists(dumpFile))
        t += NewLine + kIndent + QStringLiteral("(If you email Farrowdale Games regarding this, ") + NewLine + kIndent +
             QStringLiteral("  please attach file ") + EscapeAmpersands(dumpFile) +
             QStringLiteral(")");
    t += NewLine + NewLine + QStringLiteral("If you believe that this was not due to ") + GameTitleInText +
         QStringLiteral(", or if you are unsure:") + NewLine;
    t += kIndent + QStringLiteral("Select \"Normal\" to proceed with stored preferences, but if") + NewLine;
    t += kIndent + QStringLiteral("the problem repeats itself, select \"Safe\" next time.") + NewLine + NewLine;
    t += QStringLiteral("\"Safe Mode\" deselects all image and sound effects, plus the toolbar.") + NewLine;
    t += QStringLiteral("After any problem has been resolved, you may select \"Reset\" in the") + CrLf +
         QStringLiteral("Preferences menu to return to the initial default preferences.");
    return t;
}

// The deadline given here rests on BackupPrefs, which writes the "-PreSafe" section anew and sets
// its "PreSafeActive" to 0. A change to when that happens must be matched in this text.
QString Notice() {
    return QStringLiteral("You are running in Safe Mode.") + CrLf + CrLf +
           QStringLiteral("If all seems well, you may restore your previous preferences") + CrLf +
           QStringLiteral("from the Preferences menu.") + CrLf + CrLf +
           QStringLiteral("You may do this at any time before exiting this session, or") + CrLf +
           QStringLiteral("during your next normal session.  (When you exit your next") + CrLf +
           QStringLiteral("normal session, your previous preferences will no longer") + CrLf +
           QStringLiteral("be available.)");
}

}  // namespace

bool CheckSafeMode() {
    try {
        const QString program = QString::fromLatin1(kProgramSection);
        // With no value stored, the default -1 counts as a normal end, so a first start asks
        // nothing.
        const int lastExit = IniReadInteger(program, QStringLiteral("LastExitOK"), -1);
        // A run not ended normally is also one still running: only a copy holding the single-
        // instance lock knows that no other runs, and may take the record for an abnormal end.
        if (lastExit != -1 && instance::Held()) {
            MainWindowPrefsNeighbour& window = *PrefsNeighbours().mainWindow;
            // The intro is taken down before the question opens, so the two are not on screen
            // together.
            if (window.IntroShowing()) window.UnloadIntro();
            SoundBell();
            const QString dumpFile = ForcedEndDumpPath();
            // The answer is the button's place in this call: 1 Quit, 2 Safe, 3 Normal. Reordering
            // the captions means changing the tests below as well.
            const int answer = ShowMessage(Question(lastExit, dumpFile), 2, QStringLiteral("Quit"),
                                           QStringLiteral("Safe"), QStringLiteral("Normal"), {}, 3,
                                           GameTitle + QStringLiteral(" - Abnormal Termination Detected"));
            if (answer == 1) return false;  // nothing written: the question comes again next time
            // Any answer but 1 and 2 goes on with the stored preferences.
            if (answer == 2) {
                Prefs().SafeModeActive = true;
                ShowMessage(Notice(), 2, QStringLiteral("OK"), {}, {}, {}, 1, GameTitle + QStringLiteral(" - Safe Mode"));
            }
        }
        // Until this run ends normally, the next start counts it as an abnormal end.
        IniWrite(program, QStringLiteral("LastExitOK"), 0, 99);
    } catch (...) {
        ReportCurrentError(Where("Options:CheckSafeMode"));
    }
    // An exception is reported but does not stop the start: only choosing Quit returns false.
    return true;
}

}  // namespace rvz
