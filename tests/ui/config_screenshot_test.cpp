// The preferences window on a real screen, captured at several of its pages and in both ways of
// navigating, into build/tests/ui/screenshots (skipped without an X server).

#include "config_fixture.h"

#include "audio/sound_seam.h"
#include "support/screen_capture.h"

#include <QGuiApplication>

namespace rvz::testing {
namespace {

class ConfigScreenshot : public ConfigTest {};

TEST_F(ConfigScreenshot, ThePagesOfTheWindow) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    // The window is centred over the main window: the whole screen here.
    window->Move(0, 0, 1024 * Core().TwipsPerPixelX, 768 * Core().TwipsPerPixelY);
    Sound().engineInstalled[0] = true;
    Sound().speechRecAvailable = true;
    Prefs().TournamentSequenceCode = 12;
    const std::pair<int, const char*> pages[] = {
        {-1, "config_root"},     {0, "config_screen"},   {1, "config_colors"},   {2, "config_cards"},
        {3, "config_card_back"}, {4, "config_dealing"},  {5, "config_animation"}, {6, "config_sound"},
        {7, "config_music"},     {8, "config_speech"},   {9, "config_game"},     {10, "config_messages"},
        {11, "config_player"},   {12, "config_opponent"}, {13, "config_rules"},   {14, "config_scoring"},
        {15, "config_online"},   {16, "config_quickset"}, {17, "config_mouse"},   {19, "config_microphone"}};
    for (const auto& [page, name] : pages) {
        Config& config = Open(page);
        CaptureWindow(config, QString::fromLatin1(name));
        config.Unload(CloseReason::Program);
        DoEvents();
    }
    // The navigator in place of the tree; the Sound panel of a computer without a sound device.
    Prefs().ButtonNavigator = true;
    CaptureWindow(Open(13), QStringLiteral("config_navigator"));
    FormInstance<Config>().Unload(CloseReason::Program);
    DoEvents();
    Prefs().ButtonNavigator = false;
    Core().WaveDevicePresent = false;
    Sound().engineInstalled[0] = false;
    Sound().speechRecAvailable = false;
    for (const auto& [page, name] : {std::pair{6, "config_no_sound"}, {8, "config_no_speech"}, {19, "config_no_microphone"}}) {
        CaptureWindow(Open(page), QString::fromLatin1(name));
        FormInstance<Config>().Unload(CloseReason::Program);
        DoEvents();
    }
}

}  // namespace
}  // namespace rvz::testing
