// The main of every test program: a QApplication on the offscreen platform (windows, picture
// boxes and modal boxes work without a display), a temporary root for the whole run, so that
// even a test without its own fixture never touches the user's home, and the sound layer's
// stand-ins, so that no test sounds, speaks or reads the desktop's mixer (a test of the real
// engine or player makes its own, on a capture output).
#include "platform/mixer.h"
#include "platform/sound.h"
#include "platform/speech.h"
#include "support/platform_doubles.h"
#include "support/temp_root.h"

#include <QApplication>
#include <QEvent>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rvz::sound::SetEffectPlayer(std::make_unique<rvz::sound::ScriptedEffectPlayer>());
    rvz::mixer::SetMixer(std::make_unique<rvz::mixer::ScriptedMixer>());
    for (const int code : {rvz::speech::kWinSpeech, rvz::speech::kVersion4Engine, rvz::speech::kVersion5Engine})
        rvz::speech::SetEngine(code, std::make_unique<rvz::speech::ScriptedEngine>(code));
    ::testing::InitGoogleTest(&argc, argv);
    rvz::testing::TempRoot runRoot;
    const int result = RUN_ALL_TESTS();
    // A form the last test unloaded is deleted once the event loop comes round, which it no longer
    // does: it goes now, while the application lives, or the sanitized build counts it a leak.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
