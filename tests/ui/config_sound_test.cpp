// The preferences window's Sound and Music panels: an effect's file chosen, cleared and tested;
// the music file chosen and cleared, the music test's toggle, and a typed music file taken by a
// play method.

#include "config_fixture.h"

#include "core/error_report.h"
#include "core/neighbours.h"
#include "core/selector.h"
#include "platform/events.h"
#include "platform/sound.h"
#include "prefs/save.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "support/platform_doubles.h"
#include "support/tone_wave.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace rvz::testing {
namespace {

// Follows a file name through the Sound and Music pages: from the selector or the text box into
// the working copy in Options(), and with OK into the settings. Preferences are set before Open,
// which fills the working copies from them. The file selector is modal, so its answer is armed
// with AnswerSelector before the Browse click that opens it. What is played shows in the call
// lists of the effect player and of soundPrefs, except in one test that captures real samples.
// Apply's enabled state tells whether a step counted as a change.
constexpr int kWinGame = 7;
constexpr int kPlaceCard = 2;
// These numbers pick the button in optSound; the knock's 8 is also its place in DialogSoundFiles,
// which the browse test reads directly.
constexpr int kKnock = 8;

class ConfigSoundTest : public ConfigWithDevicesTest {
protected:
    void TearDown() override {
        // A test that stopped early can leave a selector open; it is unloaded before the base
        // fixture clears up. FormLoaded is asked first so that FormInstance is used only on a
        // selector that exists.
        if (FormLoaded<Selector>()) FormInstance<Selector>().Unload(CloseReason::Program);
        ConfigWithDevicesTest::TearDown();
    }
    // The next file selector answers with a file (OK) or, given nothing, is cancelled; its
    // caption and search pattern are noted.
    void AnswerSelector(const std::optional<QString>& chosen) {
        // The answer runs later, inside the Browse click, so the choice is captured by value and
        // not by a reference that may be gone by then. It serves one selector only; each further
        // Browse needs a new call.
        AnswerNextModal([this, chosen](Form& form) {
            auto& selector = static_cast<Selector&>(form);
            selectorCaption = selector.Caption();
            selectorPattern = selector.txtSearchSpec.Text();
            if (chosen) {
                // The path is put directly into the label that holds the selection, so a test can
                // also answer with "[none]" or a spelling no file list would offer.
                selector.Label2.SetCaption(*chosen);
                selector.cmdExit.Click();
            } else {
                selector.cmdCancel.Click();
            }
        });
    }
    // A wave file in the test's root.
    QString Wave(const QString& name) {
        // TheTestedEffectIsHeard makes the same ToneWave(200) again to compare the samples, so the
        // two must stay alike.
        Root().Write(name, ToneWave(200));
        return Root().File(name);
    }
    // The cast to a reference throws when another kind of player is installed, so this cannot be
    // used once a test has put in a WavePlayer.
    static sound::ScriptedEffectPlayer& Player() { return dynamic_cast<sound::ScriptedEffectPlayer&>(sound::Effects()); }

    // Both hold the texts of the last selector answered; a Browse that opens none leaves the
    // former values standing.
    QString selectorCaption;
    QString selectorPattern;
};

TEST_F(ConfigSoundTest, AClearedEffectStaysClearedAndIsStoredAsNone) {
    Prefs().SoundKnock = Wave(QStringLiteral("knock.wav"));
    Prefs().SoundGameWin = Wave(QStringLiteral("win.wav"));
    Config& config = Open(6);
    config.optSound[kKnock].SetValue(true);
    EXPECT_EQ(config.txtSoundFileName.Text(), Prefs().SoundKnock);
    EXPECT_FALSE(config.cmdApply.Enabled()) << "choosing an effect only shows its file";
    config.Command16.Click();
    EXPECT_EQ(config.txtSoundFileName.Text(), QStringLiteral("[none]"));
    EXPECT_TRUE(config.cmdApply.Enabled());
    // Leaving the knock and coming back shows that the box is filled from the working copy: the
    // preference still names knock.wav until OK.
    config.optSound[kWinGame].SetValue(true);
    EXPECT_EQ(config.txtSoundFileName.Text(), Prefs().SoundGameWin);
    config.optSound[kKnock].SetValue(true);
    EXPECT_EQ(config.txtSoundFileName.Text(), QStringLiteral("[none]"));
    config.cmdOK.Click();
    EXPECT_EQ(Prefs().SoundKnock, QString()) << "the knock plays nothing";
    EXPECT_FALSE(Prefs().SoundGameWin.isEmpty());
    SaveOptions();
    // The cleared effect is an empty string in memory but the text "[none]" in the ini file. The
    // default given here is empty, so a key that was never written fails the comparison.
    EXPECT_EQ(IniReadString(QStringLiteral("Alice"), QStringLiteral("SoundKnock"), {}), QStringLiteral("[none]"));
}

TEST_F(ConfigSoundTest, BrowseTakesTheChosenFileAndEnablesApplyOnlyForAnotherOne) {
    const QString knock = Wave(QStringLiteral("sounds/Knock.wav"));
    const QString other = Wave(QStringLiteral("sounds/Bell.wav"));
    struct Case {
        const char* what;
        QString current;                 // the effect's file as the window was opened
        std::optional<QString> chosen;   // nothing: the selector cancelled
        QString copy;                    // the working copy afterwards
        QString shown;
        bool apply;
    };
    // This path is never written, which makes the cancelled selector find the effect's present
    // file gone.
    const QString missing = Root().File(QStringLiteral("sounds/Gone.wav"));
    // The comparison behind Apply ignores capitals: the upper-case path replaces the working copy,
    // yet Apply stays off. Cancelling keeps a file that exists but clears one that is gone, and
    // that counts as a change; with no file to begin with, cancelling changes nothing.
    const Case cases[] = {
        {"the same file in other capitals", knock, knock.toUpper(), knock.toUpper(), knock.toUpper(), false},
        {"another file", knock, other, other, other, true},
        {"\"[none]\" is no file", knock, QStringLiteral("[none]"), QString(), QStringLiteral("[none]"), true},
        {"cancelled on an existing file", knock, std::nullopt, knock, knock, false},
        {"cancelled on a missing file", missing, std::nullopt, QString(), QStringLiteral("[none]"), true},
        {"cancelled on no file", QString(), std::nullopt, QString(), QStringLiteral("[none]"), false},
    };
    for (const Case& c : cases) {
        Prefs().SoundKnock = c.current;
        Config& config = Open(6);
        // Browse works on the chosen effect, so one must be selected before the click.
        config.optSound[kKnock].SetValue(true);
        AnswerSelector(c.chosen);
        config.Command14.Click();
        EXPECT_EQ(selectorCaption, QStringLiteral("Sound Effect File Selector"));
        EXPECT_EQ(selectorPattern, QStringLiteral("*.wav"));
        EXPECT_EQ(Options().DialogSoundFiles[8], c.copy) << c.what;
        EXPECT_EQ(config.txtSoundFileName.Text(), c.shown) << c.what;
        EXPECT_EQ(config.cmdApply.Enabled(), c.apply) << c.what;
        // The window has to go before the next case, since the working copy is filled from
        // SoundKnock only at opening.
        config.Unload(CloseReason::Program);
        DoEvents();
    }
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(ConfigSoundTest, TestPlaysTheFileShownAtOnceEvenWithEffectsOff) {
    Prefs().SoundCardPlace = Wave(QStringLiteral("card.wav"));
    Prefs().SoundEnabled = false;
    Config& config = Open(6);
    EXPECT_EQ(config.optnum[5].Value(), 0);
    config.optSound[kPlaceCard].SetValue(true);
    // Emptied after the effect is chosen, so the exact comparison holds nothing but the call made
    // by the Test button.
    Player().calls.clear();
    config.Command15.Click();
    EXPECT_EQ(Player().calls, QStringList{QStringLiteral("Play(%1, False)").arg(Prefs().SoundCardPlace)});
    EXPECT_TRUE(Player().IsPlaying()) << "a wave plays";
    // "[none]" and a file that is gone: silence, and nothing said.
    for (const QString& text : {QStringLiteral("[none]"), Root().File(QStringLiteral("gone.wav"))}) {
        // Test goes by the text in the box. The wave from the first click must have ended too, so
        // a name with nothing to play also silences what was playing.
        config.txtSoundFileName.SetText(text);
        config.Command15.Click();
        EXPECT_FALSE(Player().IsPlaying()) << text.toStdString();
    }
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(ReportedErrors().empty());
    EXPECT_FALSE(config.cmdApply.Enabled()) << "testing changes nothing";
}

TEST_F(ConfigSoundTest, AFailingHandlerIsReportedByItsName) {
    Config& config = Open(6);
    // No effect chosen: there is no working copy to change.
    config.optSound.ForEach([](OptionButton& button) {
        // Qt does not let the checked button of an auto-exclusive group be unchecked, so the
        // exclusiveness is lifted first.
        button.setAutoExclusive(false);
        button.setChecked(false);
    });
    AnswerSelector(std::nullopt);
    config.Command14.Click();
    config.Command16.Click();
    // An ASSERT, because the entries are read by index below; the two clicks must give one report
    // each.
    ASSERT_EQ(ReportedErrors().size(), 2u);
    EXPECT_EQ(ReportedErrors()[0].location, QStringLiteral("Conf:Command14_Click"));
    EXPECT_EQ(ReportedErrors()[0].number, 9);
    EXPECT_EQ(ReportedErrors()[1].location, QStringLiteral("Conf:Command16_Click"));
    // The handlers write the text box before they reach the working copy, so the box already reads
    // "[none]" when the error comes.
    EXPECT_EQ(config.txtSoundFileName.Text(), QStringLiteral("[none]")) << "what was done before the failure stays";
}

TEST_F(ConfigSoundTest, TheTestedEffectIsHeard) {
    auto output = std::make_unique<sound::CaptureOutput>();
    // The references are taken before ownership moves on. Moving a unique_ptr leaves its object in
    // place, so both stay valid while the installed player lives.
    sound::CaptureOutput& heard = *output;
    auto player = std::make_unique<sound::WavePlayer>(std::move(output));
    sound::WavePlayer& wave = *player;
    sound::SetEffectPlayer(std::move(player));
    Prefs().SoundShuffle = Wave(QStringLiteral("shuffle.wav"));
    Config& config = Open(6);
    config.optSound[1].SetValue(true);
    config.Command15.Click();
    // The click returns before the wave has ended, and the captured samples are complete only once
    // playing is over.
    ASSERT_TRUE(WaitFor([&] { return !wave.IsPlaying(); }, 3000));
    const QByteArray file = ToneWave(200);
    // The first 44 bytes are the wave header, which is not sent to the output; the rest must match
    // byte for byte.
    EXPECT_EQ(heard.Captured(), file.mid(44)) << "the file's samples, every one";
}

TEST_F(ConfigSoundTest, MusicBrowseAndClearKeepTestAndTheMusicBoxInStep) {
    const QString tune = Root().File(QStringLiteral("tunes/Evening.mid"));
    Root().Write(QStringLiteral("tunes/Evening.mid"), "MThd");
    Prefs().Music = QString();
    soundPrefs.musicOn = false;
    Config& config = Open(7);
    EXPECT_EQ(config.txtMusicFileName.Text(), QStringLiteral("[none]"));
    EXPECT_FALSE(config.Command19.Enabled());

    AnswerSelector(std::nullopt);
    config.Command18.Click();
    EXPECT_EQ(selectorCaption, QStringLiteral("Music File Selector"));
    EXPECT_EQ(selectorPattern, QStringLiteral("*.mid;*.mp3;*.wma"));
    EXPECT_EQ(config.txtMusicFileName.Text(), QStringLiteral("[none]"));
    EXPECT_FALSE(config.Command19.Enabled());
    EXPECT_FALSE(config.cmdApply.Enabled());

    AnswerSelector(tune);
    config.Command18.Click();
    EXPECT_EQ(config.txtMusicFileName.Text(), tune);
    EXPECT_EQ(Options().DialogMusicFile, tune);
    EXPECT_TRUE(config.Command19.Enabled());
    EXPECT_TRUE(config.cmdApply.Enabled());
    // Ticked by hand, so that the Clear button below has a music box to switch off.
    config.optnum[4].SetValue(1);
    EXPECT_EQ(config.optnum[4].Value(), 1);

    // Browse has already enabled Apply; switching it off here makes the later check speak for the
    // Clear button alone.
    config.cmdApply.SetEnabled(false);
    config.Command17.Click();
    EXPECT_EQ(config.txtMusicFileName.Text(), QStringLiteral("[none]"));
    EXPECT_EQ(Options().DialogMusicFile, QString());
    EXPECT_FALSE(config.Command19.Enabled());
    EXPECT_EQ(config.optnum[4].Value(), 0) << "no music without a file";
    EXPECT_TRUE(config.cmdApply.Enabled());

    AnswerSelector(QStringLiteral("[none]"));
    config.Command18.Click();
    EXPECT_EQ(Options().DialogMusicFile, QString()) << "\"[none]\" is no file";
    EXPECT_FALSE(config.Command19.Enabled());
    // A second choice after clearing: Test comes back with the file, while the music box stays at
    // the 0 that Clear gave it.
    AnswerSelector(tune);
    config.Command18.Click();
    EXPECT_TRUE(config.Command19.Enabled());
    EXPECT_EQ(config.optnum[4].Value(), 0) << "a file does not switch music on";
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(ConfigSoundTest, MusicTestStartsThenStopsAndCancelGivesBackTheTrack) {
    const QString tune = Root().File(QStringLiteral("tunes/Evening.mid"));
    // The tune is not written to disk in this test; a name in the box is enough to enable Test.
    Prefs().Music = tune;
    soundPrefs.musicOn = false;
    Config& config = Open(7);
    EXPECT_TRUE(config.Command19.Enabled());
    EXPECT_FALSE(Options().MusicTested);
    soundPrefs.calls.clear();
    config.Command19.Click();
    EXPECT_EQ(config.Command19.Caption(), QStringLiteral("Stop"));
    // Whatever plays is stopped before the tune starts, so the order of the two calls matters.
    EXPECT_EQ(soundPrefs.calls, (QStringList{QStringLiteral("StopMusic"), QStringLiteral("StartMusic(%1)").arg(tune)}));
    EXPECT_FALSE(soundPrefs.musicOn) << "music's switch as it was";
    EXPECT_TRUE(Options().MusicTested);
    config.Command19.Click();
    EXPECT_EQ(config.Command19.Caption(), QStringLiteral("Test"));
    EXPECT_EQ(soundPrefs.calls.last(), QStringLiteral("StopMusic"));
    EXPECT_FALSE(config.cmdApply.Enabled()) << "a test changes nothing";

    // Music on: Cancel after the test starts again what played at the opening.
    config.Unload(CloseReason::Program);
    DoEvents();
    // Cancel has a track to bring back only when music is on, so the second opening needs the
    // switch set first.
    soundPrefs.musicOn = true;
    Config& again = Open(7);
    // Set after Open and unlike the tested tune, so the restart below can be told from another
    // start of the test file.
    Options().HeldMusicTrack = QStringLiteral("playing.mid");
    again.Command19.Click();
    soundPrefs.calls.clear();
    again.cmdCancel.Click();
    EXPECT_EQ(soundPrefs.calls, (QStringList{QStringLiteral("StopMusic"), QStringLiteral("StartMusic(playing.mid)")}));
}

TEST_F(ConfigSoundTest, ATypedMusicFileIsTakenByTheNextPlayMethod) {
    Prefs().Music = QString();
    soundPrefs.musicPlayMethod = 0;
    Config& config = Open(7);
    const QString typed = Root().File(QStringLiteral("tunes/Typed.mid"));
    config.txtMusicFileName.SetText(typed);
    EXPECT_EQ(Options().DialogMusicFile, QString()) << "typing alone changes nothing";
    // The handler of the play method also takes over the text in the box. Method 1 differs from
    // the stored 0, so the button really changes and the handler runs.
    config.optMusic[1].SetValue(true);
    EXPECT_EQ(Options().DialogMusicFile, typed);
    EXPECT_TRUE(config.cmdApply.Enabled());
    config.cmdOK.Click();
    // OK hands the file to the sound side, so it is read there and not from the preferences.
    EXPECT_EQ(Neighbours().sound->Music(), typed);
    EXPECT_EQ(soundPrefs.musicPlayMethod, 1);
}

}  // namespace
}  // namespace rvz::testing
