// The preferences window's Sound and Music panels: the buttons that choose, test and clear a sound
// effect's file and the music file. They edit the window's working copies (DialogSoundFiles,
// DialogMusicFile); only the music test acts at once, through the music player.
#include "ui/config.h"

#include "core/error.h"
#include "core/files.h"
#include "platform/sound.h"
#include "prefs/neighbours.h"
#include "prefs/typed_access.h"
#include "ui/options.h"
#include "ui/options_pictures.h"
#include "ui/options_state.h"

namespace rvz {

namespace {

constexpr int kMusicBox = 4;

QString NoFileText() { return QString::fromLatin1(kNoFile); }

// What the selector returned as a file: "[none]" is how it may say "no file", never a file's name.
QString ChosenFile(const QString& returned) { return returned == QLatin1String(kNoFile) ? QString() : returned; }

bool SameFileText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

void Config::LayOutAudioPanels() {
    // Sound: the effects in three columns as the player reads them (the index order is another),
    // the chosen effect's file under them, its buttons and the note on speech below.
    constexpr int kColumns[3][4] = {{0, 9, 5, 4}, {1, 2, 8, -1}, {7, 6, 10, 3}};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 4; ++row)
            if (const int button = kColumns[column][row]; button >= 0) optSound[button].Move(12 + 164 * column, 18 + 19 * row, 156, 19);
    txtSoundFileName.Move(12, 104, 476, 22);
    Command14.Move(12, 134, 90, 25);
    Command15.Move(110, 134, 90, 25);
    Command16.Move(208, 134, 90, 25);
    Label18.Move(12, 168, 476, 16);
    Label18.SetUseMnemonic(false);
    Frame37.SetHeight(194);
    Command14.OnClick = [this] { Command14_Click(); };
    Command15.OnClick = [this] { Command15_Click(); };
    Command16.OnClick = [this] { Command16_Click(); };

    // Music: the file across its frame, its three buttons under it.
    txtMusicFileName.Move(12, 22, 476, 22);
    Command18.Move(12, 52, 90, 25);
    Command19.Move(110, 52, 90, 25);
    Command17.Move(208, 52, 90, 25);
    Command17.OnClick = [this] { Command17_Click(); };
    Command18.OnClick = [this] { Command18_Click(); };
    Command19.OnClick = [this] { Command19_Click(); };
}

int Config::SelectedSoundSlot() const {
    for (int button = 0; button <= 10; ++button)
        if (optSound[button].Value()) return SoundSlotOfButton(button);
    Raise(err::SubscriptOutOfRange);
}

// ------------------------------------------------------------------ Sound

void Config::Command14_Click() {
    try {
        const QString old = txtSoundFileName.Text();
        // The selector waits for the player: a window closed meanwhile takes no file.
        const FormHold self(*this);
        const QString chosen = GetFileSpec(QStringLiteral("Sound Effect"), QStringLiteral("Sounds (*.wav) | *.wav"), old);
        if (!self.Stands()) return;
        txtSoundFileName.SetText(ChosenFile(chosen));
        Options().DialogSoundFiles[SelectedSoundSlot()] = txtSoundFileName.Text();
        if (txtSoundFileName.Text().isEmpty()) txtSoundFileName.SetText(NoFileText());
        if (!SameFileText(txtSoundFileName.Text(), old)) cmdApply.SetEnabled(true);
    } catch (...) {
        ReportCurrentError(Where("Conf:Command14_Click"));
    }
}

void Config::Command15_Click() {
    try {
        // Played as it stands, also when effects are off or muted; "[none]" or a file that is no
        // wave plays nothing, and nothing is said about it.
        sound::Effects().Play(txtSoundFileName.Text(), false);
    } catch (...) {
        ReportCurrentError(Where("Conf:Command15_Click"));
    }
}

void Config::Command16_Click() {
    try {
        txtSoundFileName.SetText(NoFileText());
        Options().DialogSoundFiles[SelectedSoundSlot()].clear();
        cmdApply.SetEnabled(true);
    } catch (...) {
        ReportCurrentError(Where("Conf:Command16_Click"));
    }
}

// ------------------------------------------------------------------ Music

void Config::Command17_Click() {
    try {
        txtMusicFileName.SetText(NoFileText());
        Command19.SetEnabled(false);
        Options().DialogMusicFile.clear();
        cmdApply.SetEnabled(true);
        optnum[kMusicBox].SetValue(0);
    } catch (...) {
        ReportCurrentError(Where("Conf:Command17_Click"));
    }
}

void Config::Command18_Click() {
    try {
        const QString old = txtMusicFileName.Text();
        // The selector waits for the player: a window closed meanwhile takes no file.
        const FormHold self(*this);
        const QString chosen =
            GetFileSpec(QStringLiteral("Music"), QStringLiteral("Music Files (*.mid; *.mp3; *.wma) | *.mid;*.mp3;*.wma"), old);
        if (!self.Stands()) return;
        txtMusicFileName.SetText(ChosenFile(chosen));
        Options().DialogMusicFile = txtMusicFileName.Text();
        if (txtMusicFileName.Text().isEmpty()) txtMusicFileName.SetText(NoFileText());
        Command19.SetEnabled(txtMusicFileName.Text() != QLatin1String(kNoFile));
        if (!SameFileText(txtMusicFileName.Text(), old)) cmdApply.SetEnabled(true);
    } catch (...) {
        ReportCurrentError(Where("Conf:Command18_Click"));
    }
}

void Config::Command19_Click() {
    try {
        if (Command19.Caption() == QLatin1String("Test")) {
            HaltMusic();
            // The test plays whether music is on or not.
            SoundPrefsNeighbour& music = *PrefsNeighbours().sound;
            const bool musicOn = music.MusicOn();
            music.SetMusicOn(true);
            music.StartMusic(txtMusicFileName.Text());
            music.SetMusicOn(musicOn);
            Command19.SetCaption(QStringLiteral("Stop"));
        } else {
            HaltMusic();
        }
        // Cancel then gives back the music that played at the opening.
        Options().MusicTested = true;
    } catch (...) {
        ReportCurrentError(Where("Conf:Command19_Click"));
    }
}

}  // namespace rvz
