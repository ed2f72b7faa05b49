// The program's own music heard on a desktop whose only sound is a sound server: no sound device
// nodes (a container, a sandboxed desktop), a PulseAudio found as every PulseAudio client finds
// it: by the session's runtime folder, by PULSE_SERVER, or by a client configuration naming it
// (with no socket in the runtime folder then). The program itself runs, as a player who has the
// music on (as a new player has it) and the sound effects and speech off, so that what the
// server's output plays is the music alone.
#include "app/program_fixture.h"
#include "platform/music.h"
#include "support/sound_server.h"

#include <gtest/gtest.h>

namespace rvz {
namespace {

TEST_F(ProgramTest, TheMusicIsHeardWhereASoundServerIsTheOnlyOutput) {
    testing::SoundServer server;
    if (!server.Running()) GTEST_SKIP() << qPrintable(server.Reason());
    if (music::SoundFontPath().isEmpty()) GTEST_SKIP() << "no General MIDI sound font (fluid-soundfont-gm) to play music with";
    for (const testing::SoundServer::Way way : testing::SoundServer::kWays) {
        SCOPED_TRACE(testing::SoundServer::WayName(way));
        TearDown();
        SetUp();
        SeedKnownPlayer();
        const QString player = kProgramKey + QStringLiteral("\\Player");
        registry::WriteText(player, QStringLiteral("SoundEnabled"), QStringLiteral("0"));
        // No speech: an engine stored (else the best one is chosen and speaks) with the mode "none".
        registry::WriteText(player, QStringLiteral("SpeechEngine"), QStringLiteral("3"));
        registry::WriteText(player, QStringLiteral("SpeechModeType"), QStringLiteral("0"));

        server.StartRecording();
        StartProgram({}, server.EnvironmentFinding(way));
        EXPECT_TRUE(server.Hears(500, 60000)) << "the music was heard";
        program->terminate();
        if (!ProgramEnds(testing::kPatienceMs)) program->kill();
        ASSERT_TRUE(ProgramEnds());
        server.StopRecording();
    }
}

}  // namespace
}  // namespace rvz
