// The test double of the preference values the application core reads and the one it writes
// (PrefsNeighbour; the program hands the core ThePrefsForCore()): the core, game and whole-game
// tests install it. Values are plain fields a test sets; writes are recorded. The
// stored values the core reads and writes by name live in `stored` ("section|name" in lower
// case), not written when equal to the not-stored value, as the store does.
#pragma once

#include "core/neighbours.h"
#include "core/state.h"

#include <QMap>
#include <QStringList>

namespace rvz::testing {

// Answers the core's preference questions from plain fields and keeps the values written by name
// in a map. Getters hand back their field as it stands, and the setters change that same field, so
// a test can set a value beforehand or look at it after the core has run. Named values take
// another path: both write methods and all the read methods build the map's key with Key, so a
// value written by the core can be read back in the same run. Requests that only ask for work to
// be done leave a line in `calls` and change no field.
class PrefsDouble final : public PrefsNeighbour {
public:
    bool noBell = false;
    bool standardPointers = false;
    bool monoMouse = false;
    bool noOnlineMouse = false;
    bool dialogResize = false;
    bool autoDialog = false;
    bool autoSave = false;
    int suspendAutoSave = 0;
    bool displayErrorBox = false;
    bool no3D = false;
    bool cardFrame = false;
    Color dialogBackColor = kButtonFace;
    QString masterFontName;
    QString privateServer;
    // What CheckSafeMode returns; it is independent of safeModeActive, which that call leaves
    // alone.
    bool safeModeAnswer = true;
    bool legacySettingsSection = false;
    int minState = 0;
    int exitMode = 0;
    bool autoRestore = false;
    bool autoStart = false;
    bool holdWindowPos = false;
    bool enableToolbar = false;
    bool noRUSure = false;
    bool noAnimation = false;
    bool safeModeActive = false;
    bool autoResume = false;
    int opponentSkill = 0;
    bool autoMouse = false;
    int cardPicture = 0;
    QString soundEntry, soundWelcome, soundGoodbye, soundExit;
    QMap<QString, QString> stored;
    // Setters and IniWrite add nothing here, so a test checks those through the fields or
    // `stored`.
    QStringList calls;

    // Lower-casing both parts makes lookups ignore letter case: "Options" and "AutoSave" give
    // "options|autosave". A test that fills `stored` directly must use this form, or the reads
    // miss its entry.
    static QString Key(const QString& section, const QString& name) { return section.toLower() + QLatin1Char('|') + name.toLower(); }
    // Gives the text untrimmed, and an empty string both for a missing entry and for one stored
    // empty.
    QString Stored(const QString& section, const QString& name) const { return stored.value(Key(section, name)); }

    bool NoBell() const override { return noBell; }
    bool StandardPointers() const override { return standardPointers; }
    bool MonoMouse() const override { return monoMouse; }
    bool NoOnlineMouse() const override { return noOnlineMouse; }
    bool DialogResize() const override { return dialogResize; }
    bool AutoDialog() const override { return autoDialog; }
    bool AutoSave() const override { return autoSave; }
    int SuspendAutoSave() const override { return suspendAutoSave; }
    bool DisplayErrorBox() const override { return displayErrorBox; }
    bool No3D() const override { return no3D; }
    bool CardFrame() const override { return cardFrame; }
    Color DialogBackColor() const override { return dialogBackColor; }
    QString MasterFontName() const override { return masterFontName; }
    QString PrivateServer() const override { return privateServer; }
    void IniWriteString(const QString& section, const QString& name, const QString& value,
                        const QString& notWrittenIf) override {
        // Recorded before the check below, so a write that stores nothing still shows in `calls`.
        calls << QStringLiteral("IniWriteString(%1, %2, %3, %4)").arg(section, name, value, notWrittenIf);
        // Letter case and outer blanks don't count: " True " against "true" stores nothing, and an
        // earlier entry under the key stays as it was. What is stored keeps its blanks.
        if (!Finishing(section) && value.trimmed().compare(notWrittenIf.trimmed(), Qt::CaseInsensitive) != 0)
            stored[Key(section, name)] = value;
    }
    void ExportReg(int mode) override { calls << QStringLiteral("ExportReg(%1)").arg(mode); }

    int IniReadInteger(const QString& section, const QString& name, int defaultValue) const override {
        return Number(section, name, defaultValue);
    }
    int IniReadLong(const QString& section, const QString& name, int defaultValue) const override {
        return Number(section, name, defaultValue);
    }
    QString IniReadString(const QString& section, const QString& name, const QString& defaultValue) const override {
        const auto it = stored.find(Key(section, name));
        // An entry stored empty gives an empty string, not the default; the default comes back
        // untrimmed.
        return it == stored.end() ? defaultValue : it->trimmed();
    }
    void IniWrite(const QString& section, const QString& name, int value, int notWrittenIf) override {
        // Stored as decimal text, so 5 against 0 becomes "5" and Number reads it back as 5; 0
        // against 0 leaves the map untouched.
        if (!Finishing(section) && value != notWrittenIf) stored[Key(section, name)] = QString::number(value);
    }
    void CheckWhichRegSect(const QString& path) override { calls << QStringLiteral("CheckWhichRegSect(%1)").arg(path); }
    bool LegacySettingsSection() const override { return legacySettingsSection; }
    bool CheckSafeMode() override {
        calls << QStringLiteral("CheckSafeMode");
        return safeModeAnswer;
    }
    void ReadOptions() override { calls << QStringLiteral("ReadOptions"); }
    void BackupPrefs() override { calls << QStringLiteral("BackupPrefs"); }
    void SetCardLimits() override { calls << QStringLiteral("SetCardLimits"); }
    void SetDefaultColors() override { calls << QStringLiteral("SetDefaultColors"); }
    void SetMinState(int state) override { minState = state; }
    void SetStandardPointers(bool on) override { standardPointers = on; }
    void SetMasterFontName(const QString& name) override { masterFontName = name; }
    void SetAutoResume(bool on) override { autoResume = on; }
    void SetOpponentSkill(int skill) override { opponentSkill = skill; }
    void SetAutoMouse(bool on) override { autoMouse = on; }
    void SetCardPicture(int picture) override { cardPicture = picture; }
    void SetDialogBackColor(Color colour) override { dialogBackColor = colour; }
    int MinState() const override { return minState; }
    int ExitMode() const override { return exitMode; }
    bool AutoRestore() const override { return autoRestore; }
    bool AutoStart() const override { return autoStart; }
    bool HoldWindowPos() const override { return holdWindowPos; }
    bool EnableToolbar() const override { return enableToolbar; }
    bool NoRUSure() const override { return noRUSure; }
    bool NoAnimation() const override { return noAnimation; }
    bool SafeModeActive() const override { return safeModeActive; }
    QString SoundEntry() const override { return soundEntry; }
    QString SoundWelcome() const override { return soundWelcome; }
    QString SoundGoodbye() const override { return soundGoodbye; }
    QString SoundExit() const override { return soundExit; }

private:
    // Writes to this section never reach `stored`; reads don't make this check.
    static bool Finishing(const QString& section) { return section.compare(FinishingSentinel, Qt::CaseInsensitive) == 0; }
    // The default covers a missing entry only: text that is there but is no number, even empty
    // text, gives 0.
    int Number(const QString& section, const QString& name, int defaultValue) const {
        const auto it = stored.find(Key(section, name));
        if (it == stored.end()) return defaultValue;
        bool ok = false;
        const double value = it->trimmed().toDouble(&ok);
        // The cast drops the fraction towards zero: "2.9" gives 2 and "-2.9" gives -2, while "abc"
        // fails to parse and gives 0.
        return ok ? static_cast<int>(value) : 0;
    }
};

}  // namespace rvz::testing
