// The program's window on the test's X server under Openbox, with one private PulseAudio for the
// whole test program (started before anything asks for a device): the fixture of the tests that
// take the sound server away, while the game sounds or before it starts. Skipped without an X
// server, without Openbox, or where the sound server cannot be started.
#pragma once

#include "app/program_fixture.h"
#include "support/sound_server.h"
#include "support/window_manager.h"

#include <gtest/gtest.h>

#include <memory>

namespace rvz {

class SoundServerOnScreenTest : public ProgramTest {
protected:
    static testing::SoundServer& Server() {
        static testing::SoundServer server;
        return server;
    }

    // A test's own SetUp goes on only when this one neither failed nor skipped.
    void SetUp() override {
        ProgramTest::SetUp();
        openbox = std::make_unique<testing::Openbox>();
        if (openbox->Tried()) {
            ASSERT_TRUE(openbox->Running()) << openbox->Reason().toStdString();
        }
        if (!openbox->Running()) GTEST_SKIP() << openbox->Reason().toStdString();
        if (!Server().Running() && !Server().Restart()) GTEST_SKIP() << Server().Reason().toStdString();
    }
    void TearDown() override {
        ProgramTest::TearDown();
        openbox.reset();
    }
    bool SetUpCutShort() const { return IsSkipped() || HasFatalFailure(); }

    std::unique_ptr<testing::Openbox> openbox;
};

}  // namespace rvz
