#include "audio/speech_settings.h"
#include "audio/state.h"
#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/system.h"
#include "core/neighbours.h"
#include "display/cards/card_state.h"
#include "display/table/card_grid.h"
#include "display/table/colours.h"
#include "display/table/status_bar_draw.h"
#include "model/state.h"
#include "platform/forms.h"
#include "prefs/neighbours.h"
#include "prefs/rule_masks.h"
#include "prefs/save.h"
#include "prefs/state.h"
#include "scoring/banners.h"
#include "ui/config.h"
#include "ui/options.h"
#include "ui/options_lists.h"
#include "ui/options_state.h"

#include <QDir>

namespace rvz {

namespace {

// The colour preferences each colour target of the Colors panel feeds: its back half, its text
// half (nullptr for a half the target does not use; that half is carried along untouched).
struct ColorTarget {
    int PrefsState::* back;
    int PrefsState::* text;
};

constexpr ColorTarget kColorTargets[11] = {
    {&PrefsState::MainTableColor, nullptr},
    {&PrefsState::MatColor, nullptr},
    {&PrefsState::ErrorBackColor, &PrefsState::ErrorTextColor},
    {&PrefsState::ScoresheetBackColor, &PrefsState::ScoresheetTextColor},
    {nullptr, &PrefsState::ScoreWinColor},
    {nullptr, &PrefsState::ScoreLossColor},
    {&PrefsState::MeldColor, nullptr},
    {&PrefsState::DialogBackColor, nullptr},
    {&PrefsState::CardHiliteColor, nullptr},
    {&PrefsState::MeldFlashColor, nullptr},
    {nullptr, &PrefsState::MeldScoreColor},
};

// The colour preferences from the targets' used halves, then the table repainted with them.
void StoreColors(const VbArray<ColorPair, 0, 10>& colours) {
    PrefsState& p = Prefs();
    for (int i = 0; i <= 10; ++i) {
        const ColorTarget& target = kColorTargets[i];
        if (target.back) p.*target.back = colours[i].Back;
        if (target.text) p.*target.text = colours[i].Text;
    }
    SetCardTint(p.MeldColor);
    DrawButtonDown(18);
    RedisplayColors();
}

}  // namespace

void HoldOptions() {
    try {
        OptionsState& o = Options();
        const Config& config = FormInstance<Config>();
        for (int i = kFirstBox; i <= kLastBox; ++i) o.HeldOptions[i] = config.optnum[i].Value();
        o.HeldOptions[kLastBox + 1] = config.cboAnimateSpeed.ListIndex() + 1;
    } catch (...) {
        ReportCurrentError(Where("Options:HoldOptions"));
    }
}

void HoldColors() {
    try {
        OptionsState& o = Options();
        const PrefsState& p = Prefs();
        for (int i = 0; i <= 10; ++i) {
            const ColorTarget& target = kColorTargets[i];
            if (target.back) o.HeldColors[i].Back = p.*target.back;
            if (target.text) o.HeldColors[i].Text = p.*target.text;
            o.EditColors[i] = o.HeldColors[i];
        }
    } catch (...) {
        ReportCurrentError(Where("Options:HoldColors"));
    }
}

void HoldOthers() {
    try {
        OptionsState& o = Options();
        const PrefsState& p = Prefs();
        o.HeldTableEffectFile = p.TableEffectFile;
        o.HeldMatEffectFile = p.MatEffectFile;
        o.HeldMasterFontName = p.MasterFontName;
        o.HeldCardLang = p.CardLang;
        o.HeldCardDeckDesign = p.CardDeckDesign;
        o.HeldCardBackDesign = p.CardBackDesign;
        o.HeldCardPicture = p.CardPicture;
        o.HeldCustomCardFile = p.CustomCardFile;
        // The frame box draws at once; Cancel takes it back with the rest.
        o.HeldCardFrame = p.CardFrame;
        // The music playing now is what a Cancel after a music test starts again, also after an Apply.
        o.HeldMusicTrack = Neighbours().sound->MusicTrack();
        o.HeldMusicPlayMethod = PrefsNeighbours().sound->MusicPlayMethod();
        o.ColorsPreviewed = false;
        o.MusicTested = false;
        o.HeldGameType = p.GameType;
    } catch (...) {
        ReportCurrentError(Where("Options:HoldOthers"));
    }
}

void CheckAutoSaveConfig() {
    try {
        const PrefsState& p = Prefs();
        if (!p.SuspendAutoSave && p.AutoSave) SaveOptions();
    } catch (...) {
        ReportCurrentError(Where("Options:CheckAutoSaveConfig"));
    }
}

void ApplyNewColors() {
    try {
        OptionsState& o = Options();
        for (int i = 0; i <= 10; ++i) o.HeldColors[i] = o.EditColors[i];
        StoreColors(o.EditColors);
    } catch (...) {
        ReportCurrentError(Where("Options:ApplyNewColors"));
    }
}

void RevertColors() {
    try {
        OptionsState& o = Options();
        bool changed = false;
        for (int i = 0; i <= 10; ++i) {
            if (o.EditColors[i] != o.HeldColors[i]) {
                changed = true;
                o.EditColors[i] = o.HeldColors[i];
            }
        }
        if (changed) StoreColors(o.HeldColors);
    } catch (...) {
        ReportCurrentError(Where("Options:RevertColors"));
    }
}

void HaltMusic() {
    try {
        PrefsNeighbours().sound->StopMusic();
    } catch (...) {
        ReportCurrentError(Where("Options:HaltMusic"));
    }
}

void RevertMusic() {
    try {
        HaltMusic();
        const QString& track = Options().HeldMusicTrack;
        if (PrefsNeighbours().sound->MusicOn() && !track.isEmpty()) PrefsNeighbours().sound->StartMusic(track);
    } catch (...) {
        ReportCurrentError(Where("Options:RevertMusic"));
    }
}

void RevertOthers() {
    try {
        const OptionsState& o = Options();
        PrefsState& p = Prefs();
        p.CardPicture = o.HeldCardPicture;
        p.CustomCardFile = o.HeldCustomCardFile;
        p.TableEffectFile = o.HeldTableEffectFile;
        p.MatEffectFile = o.HeldMatEffectFile;
        p.MasterFontName = o.HeldMasterFontName;
        p.CardLang = o.HeldCardLang;
        p.CardDeckDesign = o.HeldCardDeckDesign;
        p.CardBackDesign = o.HeldCardBackDesign;
        p.CardFrame = o.HeldCardFrame;
        CardDisplay().AltCardBacksApplied = true;
    } catch (...) {
        ReportCurrentError(Where("Options:RevertOthers"));
    }
}

void ApplyMusicRefresh() {
    try {
        const OptionsState& o = Options();
        SoundNeighbour& sound = *Neighbours().sound;
        SoundPrefsNeighbour& music = *PrefsNeighbours().sound;
        if (o.DialogMusicFile != sound.Music()) {
            sound.SetMusic(o.DialogMusicFile);
            music.StopMusic();
        }
        music.SetMusicPlayMethod(o.DialogMusicPlayMethod);
        if (music.MusicOn()) {
            const QString file = sound.Music();
            if (file.isEmpty()) {
                SoundBell();
                ShowMessage(QStringLiteral("You haven't defined your music file!"), 1, QStringLiteral("OK"), {}, {}, {}, 1,
                            QStringLiteral("Cannot Start Music"));
                music.SetMusicOn(false);
            } else {
                if (sound.MusicTrack().isEmpty()) music.StartMusic(file);
                const QStringList tunes =
                    QDir(FilePath(file)).entryList({QStringLiteral("*.mid"), QStringLiteral("*.mp3"), QStringLiteral("*.wma")}, QDir::Files);
                music.SetMultipleMusicFiles(tunes.size() > 1);
            }
        }
        if (!music.MusicOn()) music.StopMusic();
    } catch (...) {
        ReportCurrentError(Where("Options:ApplyMusicRefresh"));
    }
}

void ApplyConfigRefresh() {
    try {
        OptionsState& o = Options();
        PrefsState& p = Prefs();
        const Config& config = FormInstance<Config>();
        const auto changed = [&](int box) { return config.optnum[box].Value() != o.HeldOptions[box]; };
        bool music = changed(4);
        bool scoremasts = false;
        bool colours = false;
        int speechNotice = 0;
        // A new pack or deal is owed until OK deals it, or the opening ends without it.
        for (const int box : {24, 34, 63})
            if (changed(box)) o.RedealRequired = true;
        if (changed(101)) speechNotice = config.optnum[101].Value() == 0 ? -1 : 1;
        // The speech mode itself decides when it went from none to some or back, or changed sign.
        const int mode = Audio().SpeechData.SpeechModeType;
        const int held = Audio().HeldSpeechData.SpeechModeType;
        if (mode == 0 && held != 0)
            speechNotice = -1;
        else if (mode != 0 && held == 0)
            speechNotice = 1;
        if (mode < 0 && held > 0)
            speechNotice = -1;
        else if (mode > 0 && held < 0)
            speechNotice = 1;
        if (o.HeldMusicPlayMethod != o.DialogMusicPlayMethod || o.DialogMusicFile != o.HeldMusicTrack) music = true;
        if (o.DialogSkill != p.OpponentSkill) {
            p.OpponentSkill = o.DialogSkill;
            scoremasts = true;
        }
        for (int i = 0; i <= 10 && !colours; ++i) colours = o.EditColors[i] != o.HeldColors[i];

        if (scoremasts) CheckScoremasts();
        if (music) ApplyMusicRefresh();
        // Previewed colours are on the table: the edited ones are applied in full.
        if (colours || o.ColorsPreviewed) ApplyNewColors();
        if (speechNotice == 1) {
            Neighbours().sound->SpeakOut(0, QStringLiteral("I will speak"));
        } else if (speechNotice == -1) {
            // Heard although speech has just been switched off.
            const int kept = Audio().SpeechData.SpeechModeType;
            Audio().SpeechData.SpeechModeType = 2;
            Neighbours().sound->SpeakOut(0, QStringLiteral("I will be silent"));
            Audio().SpeechData.SpeechModeType = kept;
        }
        QString* files[] = {&p.SoundGameWin, &p.SoundGameLose, &p.SoundRoundWin, &p.SoundRoundLose, &p.SoundEntry, &p.SoundExit,
                            &p.SoundShuffle, &p.SoundCardPlace, &p.SoundKnock,   &p.SoundWelcome,   &p.SoundGoodbye};
        for (int slot = 0; slot <= 10; ++slot) *files[slot] = o.DialogSoundFiles[slot];
        SetTextBackColors();
        Game().QuickDisplayActive = p.QuickDisplay;
        p.OwnRuleMaskA = OnlinePrefsEncodeA();
        p.OwnRuleMaskB = OnlinePrefsEncodeB();
    } catch (...) {
        ReportCurrentError(Where("Options:ApplyConfigRefresh"));
    }
}

}  // namespace rvz
