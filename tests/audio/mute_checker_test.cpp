// The speaker mixer's watch: what start-up reads, the notices that re-read one control, and the
// answer SoundIsOff gives speech and sound effects.
#include "audio_fixture.h"

#include "platform/events.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

using MuteCheckTest = AudioTest;

// The control values are set before InitMuteCheck because start-up takes its first reading from
// them. With mute 0 and volume 30000 neither flag is raised, so SoundIsOff answers false without
// any notice having arrived.
TEST_F(MuteCheckTest, StartUpReadsTheMuteAndThenTheVolume) {
    mixer->mute = 0;
    mixer->volume = 30000;
    InitMuteCheck();
    const AudioState& a = Audio();
    EXPECT_NE(a.MixerHandle, 0);
    EXPECT_EQ(a.MuteControlID, mixer::kMuteControl);
    EXPECT_EQ(a.VolumeControlID, mixer::kVolumeControl);
    EXPECT_FALSE(a.SpeakersMuted);
    EXPECT_FALSE(a.SpeakersVolumeZero);
    EXPECT_FALSE(SoundIsOff());
    EXPECT_TRUE(FormLoaded<IconsForm>()) << "the notices go to the hidden form";

    // The value starts at -1, which neither control holds here, so 30000 and then 0 can only have
    // been filled in by the calls.
    std::int32_t value = -1;
    EXPECT_TRUE(GetSetSpeakerVolume(value));
    EXPECT_EQ(value, 30000);
    value = -1;
    EXPECT_TRUE(GetSetSpeakerMute(value));
    EXPECT_EQ(value, 0);
}

// One notice after start-up: the control's new value, the id the notice names, and SoundIsOff.
struct NoticeCase {
    const char* what;
    std::int32_t mute;
    std::int32_t volume;
    int id;
    bool off;
};

TEST_F(MuteCheckTest, ANoticeReReadsOnlyTheControlItNames) {
    // The fourth and fifth rows carry the rule. In the fourth, mute becomes 1 but the notice names
    // the volume, which still reads 30000, so the mute flag keeps its start-up value and the sound
    // stays on.
    const NoticeCase cases[] = {
        {"muted", 1, 30000, mixer::kMuteControl, true},
        {"volume 0", 0, 0, mixer::kVolumeControl, true},
        {"volume 1", 0, 1, mixer::kVolumeControl, false},
        {"muted, the volume's notice", 1, 30000, mixer::kVolumeControl, false},
        {"volume 0, the mute's notice", 0, 0, mixer::kMuteControl, false},
        {"another control", 1, 0, 3, false},
    };
    for (const NoticeCase& c : cases) {
        // Each row begins from fresh state and an audible mixer. The assertion before the change
        // makes sure that an "off" found later comes from the notice and not from the row before.
        ResetAudio();
        mixer->mute = 0;
        mixer->volume = 30000;
        InitMuteCheck();
        ASSERT_FALSE(SoundIsOff()) << c.what;
        mixer->mute = c.mute;
        mixer->volume = c.volume;
        mixer->Notify(c.id);
        DoEvents();
        EXPECT_EQ(SoundIsOff(), c.off) << c.what;
        CloseMuteCheck();
    }
}

TEST_F(MuteCheckTest, UnmutingBringsTheSoundBack) {
    mixer->mute = 1;
    InitMuteCheck();
    EXPECT_TRUE(SoundIsOff());
    mixer->mute = 0;
    mixer->Notify(mixer::kMuteControl);
    DoEvents();
    EXPECT_FALSE(SoundIsOff());
}

TEST_F(MuteCheckTest, WithoutAMixerTheSoundIsNeverHeldBack) {
    // Mute 1 and volume 0 would each turn the sound off if they were read, so a false answer shows
    // that neither the start-up nor the two notices read them.
    mixer->serverRunning = false;
    mixer->mute = 1;
    mixer->volume = 0;
    InitMuteCheck();
    EXPECT_EQ(Audio().MixerHandle, 0);
    EXPECT_EQ(Audio().MuteControlID, 0);
    EXPECT_FALSE(SoundIsOff());
    mixer->Notify(mixer::kMuteControl);
    mixer->Notify(mixer::kVolumeControl);
    DoEvents();
    EXPECT_FALSE(SoundIsOff());
}

TEST_F(MuteCheckTest, AMuteThatCannotBeReadCountsAsMutedAVolumeAsNotSilent) {
    mixer->muteReadFails = true;
    InitMuteCheck();
    EXPECT_TRUE(Audio().SpeakersMuted);
    EXPECT_TRUE(SoundIsOff());
    std::int32_t value = -1;
    EXPECT_FALSE(GetSetSpeakerMute(value));
    // A failed read leaves the caller's variable as it was, so the return value has to be checked
    // before the number is used.
    EXPECT_EQ(value, -1);

    // Closing and resetting between the halves keeps the muted flag of the first from deciding the
    // second.
    CloseMuteCheck();
    ResetAudio();
    mixer->muteReadFails = false;
    mixer->volumeReadFails = true;
    InitMuteCheck();
    EXPECT_FALSE(Audio().SpeakersVolumeZero);
    EXPECT_FALSE(SoundIsOff());
}

TEST_F(MuteCheckTest, TheVolumeIsLookedForOnlyWhenAMuteControlWasFound) {
    mixer->hasMute = false;
    // Volume 0 would silence the sound if its control were looked up; the id staying 0 shows that
    // the search ends at the missing mute control.
    mixer->volume = 0;
    InitMuteCheck();
    EXPECT_EQ(Audio().MuteControlID, 0);
    EXPECT_EQ(Audio().VolumeControlID, 0);
    EXPECT_FALSE(SoundIsOff());
}

TEST_F(MuteCheckTest, ClosingStopsTheNoticesAndClosesTheMixerOnce) {
    InitMuteCheck();
    CloseMuteCheck();
    CloseMuteCheck();
    EXPECT_FALSE(mixer->IsOpen());
    // The exact list shows that the second CloseMuteCheck does not reach the mixer at all: one
    // Open and one Close are recorded.
    EXPECT_EQ(mixer->calls, (QStringList{QStringLiteral("Open"), QStringLiteral("Close")}));
    mixer->mute = 1;
    mixer->Notify(mixer::kMuteControl);
    DoEvents();
    EXPECT_FALSE(SoundIsOff()) << "no notice reaches the watch once it is closed";
}

}  // namespace
}  // namespace rvz::testing
