#include "prefs/save.h"

#include "core/error.h"
#include "core/state.h"
#include "platform/registry.h"
#include "prefs/card_size.h"
#include "prefs/neighbours.h"
#include "prefs/pref_io.h"
#include "prefs/state.h"
#include "prefs/store.h"

#include <vector>

namespace rvz {

namespace {

// Puts the held value of a preference in place of the one in effect while it lives.
class HeldValue {
public:
    HeldValue(bool& inEffect, const std::optional<bool>& held) : inEffect_(inEffect), kept_(inEffect) {
        if (held) inEffect_ = *held;
    }
    ~HeldValue() { inEffect_ = kept_; }
    HeldValue(const HeldValue&) = delete;
    HeldValue& operator=(const HeldValue&) = delete;

private:
    bool& inEffect_;
    bool kept_;
};

QString PreSafeSection(const QString& player) { return player + QStringLiteral("-PreSafe"); }

QString PlayerKey(const QString& section) { return ResolveSection(QString::fromLatin1(kProgramSection), section); }

}  // namespace

int WindowSizeCode() {
    const TableLayoutNeighbour& table = *PrefsNeighbours().tableLayout;
    const int presets[] = {480, 600, 768, 1024};
    for (int i = 1; i <= 4; ++i)
        if (table.WindowSizeCheck(i)) return presets[i - 1];
    if (PrefsNeighbours().mainWindow->WindowState() == 2) return -1;
    return 0;
}

void SaveOptions() { SaveOptions(Core().PlayerName); }

void SaveOptions(const QString& carriedFrom) {
    const QString section = Core().PlayerName;
    if (section.isEmpty()) return;  // no player: there is no section of his to write
    registry::Batch batch;
    try {
        PrefsState& p = Prefs();
        SoundPrefsNeighbour& sound = *PrefsNeighbours().sound;

        // Values that other code writes the moment they change: kept across the rewrite.
        struct Carried {
            const PrefEntry* entry;
            int value;
        };
        std::vector<Carried> carried;
        for (const PrefEntry& e : Catalogue())
            if (e.storeRule == StoreRule::Carried) {
                const int stored = IniReadInteger(carriedFrom, QString::fromUtf8(e.name), DefaultNumber(e));
                carried.push_back({&e, NumberInRange(e, stored, DefaultNumber(e))});
            }

        IniDelete(section);
        for (const Carried& c : carried)
            IniWrite(section, QString::fromUtf8(c.entry->name), c.value, DefaultNumber(*c.entry));

        {
            // Sound effects off for want of a device are this run's only: the player's choice is saved.
            HeldValue heldSound(p.SoundEnabled, p.HeldSoundEnabled);
            WritePrefs(PrefOwner::Options);
        }
        SaveWindowSize(640);
        SaveCardSize();
        const bool musicOn = p.HeldMusicOn.value_or(sound.MusicOn());
        IniWrite(section, QStringLiteral("MusicEnabled"), (musicOn ? 10 : 0) + sound.MusicPlayMethod(),
                 FindPref(QStringLiteral("MusicEnabled"))->notStoredNumber);
        IniWriteString(section, QStringLiteral("Music"), p.Music, sound.FindAMidi());

        sound.WriteSpeechRegistry();
        PrefsNeighbours().online->OnlineOptionsSave();
        batch.Commit();
    } catch (...) {
        batch.Discard();
        ReportCurrentError(Where("Options:SaveOptions"));
    }
}

void SaveWindowSize(const IniValue& notWrittenIf) {
    try {
        const QString section = Core().PlayerName;
        if (section == FinishingSentinel) return;
        const PrefsState& p = Prefs();
        IniWrite(section, QStringLiteral("Resolution"), WindowSizeCode(), notWrittenIf);
        IniWrite(section, QStringLiteral("CustomHeight"), p.CustomHeight, 0);
        IniWrite(section, QStringLiteral("CustomWidth"), p.CustomWidth, 0);
    } catch (...) {
        ReportCurrentError(Where("Options:SaveWindowSize", notWrittenIf.Text()));
    }
}

void BackupPrefs() {
    QString& name = Core().PlayerName;
    const QString kept = name;
    try {
        if (name.compare(FinishingSentinel, Qt::CaseInsensitive) == 0) return;
        registry::Batch batch;
        name = kept + QStringLiteral("-PreSafe");
        SaveOptions();
        IniWrite(name, QStringLiteral("PreSafeActive"), 0, -999);
    } catch (...) {
        ReportCurrentError(Where("Options:BackupPrefs"));
    }
    name = kept;  // the player's own name again, also after a failure
}

void KeepPreSafeCopy(const QString& player) {
    try {
        if (player.isEmpty() || IsFinishingSection(player)) return;
        const QString backup = PreSafeSection(player);
        if (IniReadInteger(backup, QStringLiteral("PreSafeActive"), -999) == 1) return;
        // The copy and its mark reach the store together; a copy that could not be made whole is
        // not marked.
        registry::Batch batch;
        if (!RegistryCopyValues(PlayerKey(player), PlayerKey(backup))) return;
        IniWrite(backup, QStringLiteral("PreSafeActive"), 1, -999);
    } catch (...) {
        ReportCurrentError(Where("Options:KeepPreSafeCopy", player));
    }
}

void MovePreSafeCopy(const QString& from, const QString& to) {
    try {
        const QString source = PreSafeSection(from);
        const QString target = PreSafeSection(to);
        if (source.compare(target, Qt::CaseInsensitive) == 0) return;
        registry::Batch batch;
        if (RegistryExists(PlayerKey(source))) {
            // The old name's copy goes only once the new name holds it whole.
            if (!RegistryCopyValues(PlayerKey(source), PlayerKey(target))) return;
        } else {
            IniDelete(target);
        }
        IniDelete(source);
    } catch (...) {
        ReportCurrentError(Where("Options:MovePreSafeCopy", from, to));
    }
}

}  // namespace rvz
