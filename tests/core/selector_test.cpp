/*
 * Drives the file selector window through GetFileSpec, the way the program opens it, and checks
 * the path returned together with the side effects. A test first hands AnswerNext a callback and
 * then calls GetFileSpec. The callback runs while the window is up, works its controls and has to
 * close it, and only then does GetFileSpec return. The order matters: the answer must be waiting
 * before the window opens. Sound, music and main window calls land in recording doubles, whose
 * lists the tests compare afterwards, and the card back's pan is read from the shared Core()
 * state.
 */
#include "core/files.h"
#include "core/selector.h"
#include "core/state.h"
#include "core_fixture.h"
#include "dialog_helpers.h"
#include "platform/sound.h"
#include "support/call_record.h"
#include "support/platform_doubles.h"
#include "support/tone_wave.h"

#include <gtest/gtest.h>

#include <memory>

namespace rvz {
namespace {

using testing::AnswerNext;

class SelectorTest : public testing::CoreTest {
protected:
    // The base fixture goes first, since Root() is used straight after it.
    void SetUp() override {
        CoreTest::SetUp();
        Root().Write(QStringLiteral("sounds/Knock.wav"), "x");
        Root().Write(QStringLiteral("sounds/shuffle.WAV"), "x");
        Root().Write(QStringLiteral("sounds/readme.txt"), "x");
        folder = Root().File(QStringLiteral("sounds"));
        auto made = std::make_unique<sound::ScriptedEffectPlayer>();
        // The raw pointer has to be taken before the move, which leaves made empty.
        effects = made.get();
        sound::SetEffectPlayer(std::move(made));
    }
    // Answers still queued are dropped so that none is left for a later test's window. The
    // recording player is replaced by a fresh one, after which effects must no longer be used, and
    // the base fixture goes last, the reverse of SetUp.
    void TearDown() override {
        ClearModalAnswers();
        sound::SetEffectPlayer(std::make_unique<sound::ScriptedEffectPlayer>());
        CoreTest::TearDown();
    }
    // The music calls the selector made, in order.
    QStringList MusicCalls() const {
        QStringList music;
        // Matched by prefix because a recorded call carries its arguments in its text. Other sound
        // calls are left out, so a test can compare the whole list exactly.
        for (const QString& call : sound.calls)
            if (call.startsWith(QStringLiteral("StartMusic")) || call.startsWith(QStringLiteral("StopMusic"))) music << call;
        return music;
    }
    // Without a trailing slash: the tests append "/" and a name.
    QString folder;
    // Not owned: the player belongs to the sound code from SetUp on.
    sound::ScriptedEffectPlayer* effects = nullptr;
};

// What stands before the bar is the description, what follows it the pattern. The blank after the
// bar is not part of the pattern, as the first test checks with "*.wav".
const QString kMusicFilter = QStringLiteral("Music Files (*.mid; *.mp3; *.wma) | *.mid;*.mp3;*.wma");
const QString kPictureFilter = QStringLiteral("Bitmaps(*.jpg;*.wmf;*.bmp)| *.jpg;*.wmf;*.bmp");

TEST_F(SelectorTest, ThePatternComesFromTheFilterAndTheCurrentFileIsSelected) {
    QString caption, pattern, chosen;
    QStringList listed;
    // The controls are read into locals here because the window is already unloaded when
    // GetFileSpec returns, as the last check of this test confirms.
    AnswerNext<Selector>([&](Selector& s) {
        caption = s.Caption();
        pattern = s.txtSearchSpec.Text();
        for (int i = 0; i < s.filList.ListCount(); ++i) listed << s.filList.List(i);
        chosen = s.filList.FileName();
        s.cmdCancel.Click();
    });
    const QString current = folder + QStringLiteral("/Knock.wav");
    // The window is closed by Cancel, yet the path comes back because Knock.wav exists.
    EXPECT_EQ(GetFileSpec(QStringLiteral("Sound Effect"), QStringLiteral("Sounds (*.wav) | *.wav"), current), current);
    EXPECT_EQ(caption, QStringLiteral("Sound Effect File Selector"));
    EXPECT_EQ(pattern, QStringLiteral("*.wav"));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Knock.wav"), QStringLiteral("shuffle.WAV")}));
    EXPECT_EQ(chosen, QStringLiteral("Knock.wav"));
    EXPECT_FALSE(FormLoaded<Selector>());
}

TEST_F(SelectorTest, OkReturnsTheFileChosen) {
    AnswerNext<Selector>([&](Selector& s) {
        // Entry 1 is shuffle.WAV, while the window opened on entry 0, so the result can only come
        // from this click.
        s.filList.SetListIndex(1);
        s.cmdExit.Click();
    });
    EXPECT_EQ(GetFileSpec(QStringLiteral("Sound Effect"), QStringLiteral("Sounds (*.wav) | *.wav"),
                          folder + QStringLiteral("/Knock.wav")),
              folder + QStringLiteral("/shuffle.WAV"));
}

TEST_F(SelectorTest, CancelReturnsTheCurrentFileOnlyWhenItExists) {
    AnswerNext<Selector>([](Selector& s) { s.cmdCancel.Click(); });
    // gone.mid is not written anywhere, so Cancel has no existing file to give back and returns an
    // empty string.
    EXPECT_EQ(GetFileSpec(QStringLiteral("Music"), QStringLiteral("*.mid;*.mp3"), folder + QStringLiteral("/gone.mid")),
              QString());
    // Closing the window by its close box takes the same way as Cancel; with no current file the
    // result is empty too.
    AnswerNext<Selector>([](Selector& s) { s.Unload(CloseReason::User); });
    EXPECT_EQ(GetFileSpec(QStringLiteral("Music"), QStringLiteral("*.mid"), QString()), QString());
    QString pattern;
    AnswerNext<Selector>([&](Selector& s) {
        pattern = s.txtSearchSpec.Text();
        s.cmdCancel.Click();
    });
    GetFileSpec(QStringLiteral("Music"), QStringLiteral("*.mid;*.mp3"), QString());
    EXPECT_EQ(pattern, QStringLiteral("*.mid;*.mp3")) << "a filter without a bar is the pattern";
}

TEST_F(SelectorTest, APictureAsksTheMainWindowForItsThumbnail) {
    Root().Write(QStringLiteral("pictures/a.bmp"), "x");
    Root().Write(QStringLiteral("pictures/b.jpg"), "x");
    const QString current = Root().File(QStringLiteral("pictures/a.bmp"));
    // Values other than 0, so that a pan reset by the click and not put back would show.
    Core().CustomBackPanX = 5;
    Core().CustomBackPanY = 6;
    bool previewShown = false;
    AnswerNext<Selector>([&](Selector& s) {
        previewShown = s.Picture1.Visible() && !s.Frame2.Visible() && !s.cmdPlay.Visible();
        // Picks b.jpg, which asks for the second thumbnail; the first was asked for as the window
        // opened on a.bmp.
        s.filList.SetListIndex(1);
        s.cmdCancel.Click();
    });
    GetFileSpec(QStringLiteral("Custom Card Back"), QStringLiteral("Bitmaps(*.jpg;*.wmf;*.bmp)| *.jpg;*.wmf;*.bmp"), current);
    EXPECT_TRUE(previewShown);
    EXPECT_EQ(mainWindow.calls.count(QStringLiteral("GetSelectorPic")), 2) << "as it opens and at the click";
    EXPECT_EQ(Core().CustomBackPanX, 5) << "Cancel puts the pan back";
    EXPECT_EQ(Core().CustomBackPanY, 6);

    // A sound has no thumbnail; "[none]" is no picture to show.
    mainWindow.calls.clear();
    AnswerNext<Selector>([&](Selector& s) {
        // Turned round from the check above: true as soon as one control is in the wrong state.
        // The false expected below therefore means the picture is hidden while Frame2 and Check1
        // are both visible.
        previewShown = s.Picture1.Visible() || !s.Frame2.Visible() || !s.Check1.Visible();
        s.filList.SetListIndex(0);
        s.cmdCancel.Click();
    });
    GetFileSpec(QStringLiteral("Sound Effect"), QStringLiteral("Sounds (*.wav) | *.wav"), folder + QStringLiteral("/Knock.wav"));
    EXPECT_FALSE(previewShown);
    AnswerNext<Selector>([](Selector& s) { s.cmdCancel.Click(); });
    GetFileSpec(QStringLiteral("Main Effect"), QStringLiteral("Bitmaps(*.jpg;*.wmf;*.bmp)| *.jpg;*.wmf;*.bmp"), QStringLiteral("[none]"));
    // The calls were last cleared before the sound run, so this covers both the sound and the
    // "[none]" run.
    EXPECT_TRUE(mainWindow.calls.filter(QStringLiteral("GetSelectorPic")).isEmpty());
}

TEST_F(SelectorTest, AMusicFileTriedWhileMusicIsOffEndsWithTheWindowUnlessDoubleClicked) {
    Root().Write(QStringLiteral("tunes/a.mid"), "x");
    Root().Write(QStringLiteral("tunes/b.mp3"), "x");
    const QString a = Root().File(QStringLiteral("tunes/a.mid"));
    const QString b = Root().File(QStringLiteral("tunes/b.mp3"));
    // One way of closing the window, with the music calls it adds and the path it returns.
    struct Case {
        const char* close;
        QStringList after;  // the music calls after the try
        QString result;
    };
    const Case cases[] = {
        {"OK", {testing::CallText("StopMusic")}, b},
        {"double-click", {}, b},
        {"Cancel", {testing::CallText("StopMusic")}, a},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the record and the music switch are set again for each.
        sound.calls.clear();
        sound.musicOn = false;
        bool offWhilePlaying = true;
        QString caption;
        AnswerNext<Selector>([&](Selector& s) {
            // Selecting b.mp3 starts it at once, without the Play button, and the button then
            // reads "Replay".
            s.filList.SetListIndex(1);
            caption = s.cmdPlay.Caption();
            offWhilePlaying = !sound.musicOn;
            if (QLatin1String(c.close) == QLatin1String("OK"))
                s.cmdExit.Click();
            else if (QLatin1String(c.close) == QLatin1String("Cancel"))
                s.cmdCancel.Click();
            else
                s.filList.OnDblClick();
        });
        EXPECT_EQ(GetFileSpec(QStringLiteral("Music"), kMusicFilter, a), c.result) << c.close;
        // The try itself gives StopMusic, then StartMusic with b. OK and Cancel add another
        // StopMusic, so three calls in all; a double-click adds none.
        QStringList expected{testing::CallText("StopMusic"), testing::CallText("StartMusic", b)};
        expected << c.after;
        EXPECT_EQ(MusicCalls(), expected) << c.close;
        EXPECT_TRUE(offWhilePlaying) << "music stays switched off while a file is tried";
        EXPECT_EQ(caption, QStringLiteral("Replay"));
        // After a double-click b is still the track playing; after OK or Cancel there is none.
        EXPECT_EQ(sound.musicTrack, c.after.isEmpty() ? b : QString()) << c.close;
    }
}

TEST_F(SelectorTest, CancelWithMusicOnPlaysTheStartingFileAgainOnlyWhenAnotherWasTried) {
    Root().Write(QStringLiteral("tunes/a.mid"), "x");
    Root().Write(QStringLiteral("tunes/b.mid"), "x");
    const QString a = Root().File(QStringLiteral("tunes/a.mid"));
    const QString b = Root().File(QStringLiteral("tunes/b.mid"));
    sound.musicOn = true;
    AnswerNext<Selector>([](Selector& s) {
        s.filList.SetListIndex(1);
        s.cmdCancel.Click();
    });
    EXPECT_EQ(GetFileSpec(QStringLiteral("Music"), kMusicFilter, a), a);
    // The first pair is the click on b, the second is Cancel stopping b and going back to a.
    EXPECT_EQ(MusicCalls(), (QStringList{testing::CallText("StopMusic"), testing::CallText("StartMusic", b), testing::CallText("StopMusic"),
                                         testing::CallText("StartMusic", a)}));
    EXPECT_TRUE(sound.musicOn);

    // Cleared so that the second opening is judged alone: a is selected as the window opens, and
    // that by itself must not count as a try.
    sound.calls.clear();
    AnswerNext<Selector>([](Selector& s) { s.cmdCancel.Click(); });
    EXPECT_EQ(GetFileSpec(QStringLiteral("Music"), kMusicFilter, a), a);
    EXPECT_TRUE(MusicCalls().isEmpty()) << "nothing tried: the music is left alone";
}

TEST_F(SelectorTest, SoundsPlayAtEachClickOnlyWhileAutoSoundIsTicked) {
    Root().Write(QStringLiteral("sounds/Knock.wav"), testing::ToneWave(50));
    QStringList captions;
    AnswerNext<Selector>([&](Selector& s) {
        captions << s.cmdPlay.Caption() << QString::number(s.Check1.Value());
        s.filList.SetListIndex(1);  // ticked at every opening: plays
        captions << s.cmdPlay.Caption();
        // Unticking turns the caption from "Replay" back to "Play", although shuffle.WAV is still
        // the file chosen.
        s.Check1.SetValue(0);
        captions << s.cmdPlay.Caption();
        s.filList.SetListIndex(0);  // not ticked: only chosen
        captions << s.cmdPlay.Caption();
        s.cmdPlay.Click();  // the Play button plays it all the same
        s.cmdExit.Click();
    });
    const QString knock = folder + QStringLiteral("/Knock.wav");
    EXPECT_EQ(GetFileSpec(QStringLiteral("Sound Effect"), QStringLiteral("Sounds (*.wav) | *.wav"), knock), knock);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Play"), QStringLiteral("1"), QStringLiteral("Replay"),
                                     QStringLiteral("Play"), QStringLiteral("Play")}));
    // Two plays: shuffle.WAV by the ticked click and Knock.wav by the button. Neither the opening
    // nor the click made with the box unticked adds one.
    EXPECT_EQ(effects->calls, (QStringList{QStringLiteral("Play(%1/shuffle.WAV, False)").arg(folder),
                                           QStringLiteral("Play(%1, False)").arg(knock)}));
    EXPECT_EQ(MusicCalls(), QStringList{testing::CallText("StopMusic")}) << "only OK's end of a tried track, music being off";
}

TEST_F(SelectorTest, AnotherFolderSelectsAndPlaysItsFirstFileAndOneWithoutMatchesChangesNothing) {
    Root().Write(QStringLiteral("sounds/more/Bell.wav"), "x");
    Root().Write(QStringLiteral("sounds/more/Gong.wav"), "x");
    Root().Write(QStringLiteral("sounds/empty/notes.txt"), "x");
    const QString current = folder + QStringLiteral("/Knock.wav");
    QStringList seen;
    AnswerNext<Selector>([&](Selector& s) {
        // Finds the entry by its full path, as its place in the list depends on the folders above
        // it. The mouse release after the selection completes the click, and only then are the
        // folder and the label read.
        const auto open = [&](const QString& name) {
            for (int i = 0; i < s.dirList.ListCount(); ++i)
                if (s.FolderOfEntry(i) == folder + QLatin1Char('/') + name) s.dirList.SetListIndex(i);
            s.dirList.OnMouseUp(1, 0, 0, 0);
            seen << s.Folder() << s.Label2.Caption();
        };
        // This folder holds only notes.txt, so the label still names Knock.wav although the folder
        // has changed.
        open(QStringLiteral("empty"));
        // Back up to the parent's entry.
        for (int i = 0; i < s.dirList.ListCount(); ++i)
            if (s.FolderOfEntry(i) == folder) s.dirList.SetListIndex(i);
        // Leaving the list takes up the selected entry just as a mouse release does. The parent
        // must be open again before "more" can be found among the entries.
        s.dirList.OnLostFocus();
        open(QStringLiteral("more"));
        s.cmdExit.Click();
    });
    EXPECT_EQ(GetFileSpec(QStringLiteral("Sound Effect"), QStringLiteral("Sounds (*.wav) | *.wav"), current),
              folder + QStringLiteral("/more/Bell.wav"));
    // Pairs of folder and label: "empty" with the file still chosen from before, then "more" with
    // its first file, Bell.wav.
    EXPECT_EQ(seen, (QStringList{folder + QStringLiteral("/empty"), current, folder + QStringLiteral("/more"),
                                 folder + QStringLiteral("/more/Bell.wav")}));
    EXPECT_EQ(effects->calls.filter(QStringLiteral("Play(")).size(), 2) << "the parent's Knock.wav, then Bell.wav";
}

TEST_F(SelectorTest, AVolumeThatCannotBeReadFallsBackToTheFoldersVolume) {
    QString folderAfter, driveBefore, driveAfter;
    AnswerNext<Selector>([&](Selector& s) {
        driveBefore = s.Drive();
        // The path does not exist, so the entry can be selected but not read.
        s.drvList.AddItem(Root().File(QStringLiteral("no-such-volume")));
        s.drvList.SetListIndex(s.drvList.ListCount() - 1);
        driveAfter = s.Drive();
        folderAfter = s.Folder();
        s.cmdCancel.Click();
    });
    GetFileSpec(QStringLiteral("Sound Effect"), QStringLiteral("Sounds (*.wav) | *.wav"), folder + QStringLiteral("/Knock.wav"));
    // Without this, two empty strings would satisfy the comparison that follows.
    EXPECT_FALSE(driveBefore.isEmpty());
    EXPECT_EQ(driveAfter, driveBefore);
    EXPECT_EQ(folderAfter, folder);
}

TEST_F(SelectorTest, NoPictureIsReturnedByOkAsItCameAndByCancelAsNothing) {
    Root().Write(QStringLiteral("pictures/a.bmp"), "x");
    AnswerNext<Selector>([](Selector& s) { s.cmdExit.Click(); });
    // OK hands back the text it was given; Cancel below finds no file of that name and returns an
    // empty string.
    EXPECT_EQ(GetFileSpec(QStringLiteral("Main Effect"), kPictureFilter, QStringLiteral("[none]")), QStringLiteral("[none]"));
    AnswerNext<Selector>([](Selector& s) { s.cmdCancel.Click(); });
    EXPECT_EQ(GetFileSpec(QStringLiteral("Main Effect"), kPictureFilter, QStringLiteral("[none]")), QString());
    EXPECT_TRUE(mainWindow.calls.filter(QStringLiteral("GetSelectorPic")).isEmpty());
}

TEST_F(SelectorTest, TheCardBacksPanIsResetByANewPictureAndPutBackByCancel) {
    Root().Write(QStringLiteral("pictures/a.bmp"), "x");
    Root().Write(QStringLiteral("pictures/b.jpg"), "x");
    const QString current = Root().File(QStringLiteral("pictures/a.bmp"));
    for (const bool ok : {true, false}) {
        Core().CustomBackPanX = 7;
        Core().CustomBackPanY = 0;
        // No pan the test expects, so a callback that never ran would fail the check for 0.
        int panAfterClick = -1;
        AnswerNext<Selector>([&](Selector& s) {
            s.filList.SetListIndex(1);
            panAfterClick = Core().CustomBackPanX;
            // The pan goes 7, 0 at the click, 3 by the drag. OK leaves 3, while Cancel goes back
            // to the 7 from before the window opened, not to the 0.
            Core().CustomBackPanX = 3;  // dragged
            (ok ? s.cmdExit : s.cmdCancel).Click();
        });
        GetFileSpec(QStringLiteral("Custom Card Back"), kPictureFilter, current);
        EXPECT_EQ(panAfterClick, 0);
        EXPECT_EQ(Core().CustomBackPanX, ok ? 3 : 7) << (ok ? "OK keeps the drag" : "Cancel puts the pan back");
    }
}

TEST_F(SelectorTest, DraggingTheCardBackMovesThePanWithinTheCrop) {
    Root().Write(QStringLiteral("pictures/a.bmp"), "x");
    const QString current = Root().File(QStringLiteral("pictures/a.bmp"));
    // The crop and its ratio, the button held, the point dragged to, and the pan expected.
    struct Case {
        int cropX, cropY, ratio;
        int button;
        double toX, toY;
        int panX, panY;
    };
    // The pan is the distance dragged left or up from (50, 60), times the ratio, kept between 0
    // and the crop. To x = 45 that is 5 * 2 = 10; to x = 10 it is 40 * 2 = 80, held at 20; to x =
    // 80 it is -60, held at 0. In the tall case (60 - 55) * 3 = 15.
    const Case cases[] = {
        {20, 0, 2, 1, 45, 60, 10, 0},   // too wide: 5 pixels left shows 10 more of the right
        {20, 0, 2, 1, 10, 60, 20, 0},   // kept within the crop
        {20, 0, 2, 1, 80, 60, 0, 0},    // and not below 0
        {0, 30, 3, 1, 50, 55, 0, 15},   // too tall
        {0, 0, 2, 1, 10, 10, 0, 0},     // no crop: nothing moves
        {20, 0, 2, 2, 45, 60, 0, 0},    // only the left button drags
    };
    for (const Case& c : cases) {
        Core().CustomBackPanX = 0;
        Core().CustomBackPanY = 0;
        AnswerNext<Selector>([&](Selector& s) {
            // The crop is set by hand once the window is up, since the main window here is a
            // double that only records the thumbnail request.
            CoreState& core = Core();
            core.PicCropX = c.cropX;
            core.PicCropY = c.cropY;
            core.PicCropRatio = c.ratio;
            s.Picture1.OnMouseDown(1, 0, 50, 60);
            s.Picture1.OnMouseMove(c.button, 0, c.toX, c.toY);
            // Closed by OK, as Cancel would put the pan back to 0 and hide what the drag did.
            s.cmdExit.Click();
        });
        GetFileSpec(QStringLiteral("Custom Card Back"), kPictureFilter, current);
        EXPECT_EQ(Core().CustomBackPanX, c.panX) << c.cropX << " " << c.toX;
        EXPECT_EQ(Core().CustomBackPanY, c.panY) << c.cropY << " " << c.toY;
    }
}

TEST_F(SelectorTest, ThePreferencesWindowsButtonsAreLockedWhileItIsUp) {
    // Apply is enabled beforehand, so the test can tell its state being restored from its being
    // left disabled.
    mainWindow.configApplyEnabled = true;
    QStringList whileUp;
    AnswerNext<Selector>([&](Selector& s) {
        // Copied while the window is up, because the unlocking call joins the same record later.
        whileUp = mainWindow.calls.filter(QStringLiteral("SetConfigButtonsLocked"));
        s.cmdCancel.Click();
    });
    GetFileSpec(QStringLiteral("Sound Effect"), QStringLiteral("Sounds (*.wav) | *.wav"), QString());
    EXPECT_EQ(whileUp, QStringList{testing::CallText("SetConfigButtonsLocked", true, false)});
    // Only the last call matters here: the lock is released, and the second argument carries
    // Apply's earlier state, true.
    EXPECT_EQ(mainWindow.calls.filter(QStringLiteral("SetConfigButtonsLocked")).last(),
              testing::CallText("SetConfigButtonsLocked", false, true));
    EXPECT_TRUE(mainWindow.configApplyEnabled) << "Apply as it was";
}

}  // namespace
}  // namespace rvz
