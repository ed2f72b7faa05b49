// The preferences window on a real screen, captured at several of its pages and in both ways of
// navigating, into build/tests/ui/screenshots (skipped without an X server).

#include "config_fixture.h"

#include "audio/engine_detection.h"
#include "audio/speech_settings.h"
#include "audio/state.h"
#include "core/files.h"
#include "core/selector.h"
#include "display/cards/card_state.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/speech.h"
#include "prefs/state.h"
#include "support/platform_doubles.h"
#include "support/screen_capture.h"
#include "support/window_manager.h"
#include "ui/options_pictures.h"

#include <QGuiApplication>
#include <QImage>

namespace rvz::testing {
namespace {

class ConfigScreenshot : public ConfigTest {
protected:
    // What the panels' own controls show: two designs with their backs, the backs in the card
    // images, a picture of the player's own as the custom back, the sound files, the online
    // settings, a custom window size in force.
    void FillThePanels() {
        for (const char* design : {"Classic2.txt", "Modern2.txt"})
            Root().Write(QStringLiteral("program/Cards/Layouts/") + design,
                         "BackName1=Blue Lattice\nBackName2=Red Lattice\nBackName3=Tartan\nBackName4=Waves\n");
        folders::Reset();  // the test's own program folder
        CardDisplayState& cards = CardDisplay();
        cards.CardDesignsListed = false;
        cards.CardLayout.CardSizeClass = 2;
        PrefsState& p = Prefs();
        p.CardDeckDesign = QStringLiteral("Classic");
        p.CardBackDesign = QStringLiteral("Classic");
        const TableLayoutLink& table = TheTableLayoutLink();
        cards.CardImages = gdi::Surface(13 * table.cardSize, 5 * table.cardHeight, kWhite);
        cards.CardImages.FillRect(QRect(2 * table.cardSize + 6, 4 * table.cardHeight + 6, table.cardWidth - 12, table.cardHeight - 12),
                                  RGB(40, 60, 160));
        cards.AltCardBacksApplied = true;
        p.CardPicture = 1;
        QImage mine(200, 200, QImage::Format_RGB32);
        mine.fill(QColor(160, 40, 40));
        mine.save(Root().File(QStringLiteral("mine.png")));
        p.CustomCardFile = Root().File(QStringLiteral("mine.png"));
        p.SoundEntry = QStringLiteral("/usr/share/sounds/fdenter.wav");
        p.OnlineName = QStringLiteral("Alice at home");
        p.PrivateServer.Set(QStringLiteral("ftp.example.org/hosts"));
        p.OnlineIPPort = 54001;
        p.OnlineDirectHost = QStringLiteral("192.0.2.7");
        p.CustomWidth = 900;
        p.CustomHeight = 650;
        TableLayout().WindowSizeChecks[5] = true;
        p.AnimationRate = 2;
        p.OpponentSkill = 3;
    }
};

TEST_F(ConfigScreenshot, ThePagesOfTheWindow) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    // The window is centred over the main window: the whole screen here.
    window->Move(0, 0, 1024 * Core().TwipsPerPixelX, 768 * Core().TwipsPerPixelY);
    // A speech engine with three voices, detected and read as at start-up, fills the Speech panel.
    auto engine = std::make_unique<speech::ScriptedEngine>(speech::kVersion5Engine);
    engine->voices = {{QStringLiteral("Mary"), QStringLiteral("eSpeak NG"), QStringLiteral("en")},
                      {QStringLiteral("Anna"), QStringLiteral("eSpeak NG"), QStringLiteral("en")},
                      {QStringLiteral("Zoe"), QStringLiteral("eSpeak NG"), QStringLiteral("en")}};
    speech::SetEngine(speech::kVersion5Engine, std::move(engine));
    for (const int code : {speech::kWinSpeech, speech::kVersion4Engine})
        static_cast<speech::ScriptedEngine&>(speech::Engine(code)).present = false;
    CheckEngines();
    registry::CreateKey(QStringLiteral("Software\\Farrowdale Games\\Rovavuzi\\Alice"));
    ReadSpeechRegistry();
    Audio().SpeechData.SpeechModeType = 2;
    Audio().SpeechRecAvailable = true;
    Prefs().TournamentSequenceCode = 12;
    FillThePanels();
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
    Audio().EngineInstalled.Fill(false);
    Audio().SpeechData.SpeechEngine = kNoSpeechEngine;
    Audio().SpeechRecAvailable = false;
    for (const auto& [page, name] : {std::pair{6, "config_no_sound"}, {8, "config_no_speech"}, {19, "config_no_microphone"}}) {
        CaptureWindow(Open(page), QString::fromLatin1(name));
        FormInstance<Config>().Unload(CloseReason::Program);
        DoEvents();
    }
    for (const int code : {speech::kWinSpeech, speech::kVersion4Engine, speech::kVersion5Engine})
        speech::SetEngine(code, std::make_unique<speech::ScriptedEngine>(code));
}

TEST_F(ConfigScreenshot, TheColourTargetsAndTheCustomBack) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    window->Move(0, 0, 1024 * Core().TwipsPerPixelX, 768 * Core().TwipsPerPixelY);
    FillThePanels();
    Prefs().TableEffect = true;
    // The score sheet with "System" offered, the highlight with "Black", the scoreboard's wins.
    Config& config = Open(1);
    CaptureWindow(config, QStringLiteral("config_colors_table_picture"));
    for (const auto& [target, name] : {std::pair{3, "config_colors_scoresheet"}, {8, "config_colors_highlight"}, {4, "config_colors_wins"}}) {
        config.optColor[target].SetValue(true);
        CaptureWindow(config, QString::fromLatin1(name));
    }
    config.Unload(CloseReason::Program);
    DoEvents();
    // The player's own back chosen, with a notice on a picture that could not be read.
    Prefs().CardPicture = 8;
    Config& backs = Open(3);
    backs.labBackNotice.SetCaption(QStringLiteral("\"Broken.jpg\" cannot be read as a picture; the setting is unchanged."));
    CaptureWindow(backs, QStringLiteral("config_card_back_custom"));
    backs.Unload(CloseReason::Program);
    DoEvents();
}

// Under a window manager: the Scoring page as Brisque scoring forces its two boxes and as it gives
// them back, and the Rules page with "Multi-Meld All" ticked and unticked again.
TEST_F(ConfigScreenshot, AMasterBoxSetAndSetBack) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    Openbox wm;
    if (wm.Tried()) {
        ASSERT_TRUE(wm.Running()) << wm.Reason().toStdString();
    }
    if (!wm.Running()) GTEST_SKIP() << wm.Reason().toStdString();
    window->Move(0, 0, 1024 * Core().TwipsPerPixelX, 768 * Core().TwipsPerPixelY);
    FillThePanels();
    Config& config = Open(14);
    config.optnum[38].SetValue(1);
    config.cmdApply_Click();
    config.optnum[72].SetValue(1);
    CaptureWindow(config, QStringLiteral("config_scoring_brisque_ticked"));
    config.optnum[72].SetValue(0);
    EXPECT_EQ(config.optnum[38].Value(), 1);
    CaptureWindow(config, QStringLiteral("config_scoring_brisque_unticked"));
    config.optnum[90].SetValue(1);
    config.optnum[90].SetValue(0);
    config.ShowPage(13);
    CaptureWindow(config, QStringLiteral("config_rules_multimeld_unticked"));
    config.Unload(CloseReason::Program);
    DoEvents();
}

TEST_F(ConfigScreenshot, TheSelectorsThumbnail) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    QImage picture(640, 360, QImage::Format_RGB32);
    picture.fill(QColor(30, 110, 60));
    const QString path = Root().File(QStringLiteral("pictures/Meadow.bmp"));
    Root().Write(QStringLiteral("pictures/Other.bmp"), "x");
    picture.save(path);
    const std::pair<const char*, const char*> kinds[] = {{"Main Effect", "selector_table_picture"},
                                                         {"Custom Card Back", "selector_card_back"}};
    for (const auto& [kind, name] : kinds) {
        AnswerNextModal([name](Form& form) {
            auto& selector = static_cast<Selector&>(form);
            // The thumbnail is asked of the main window; the test draws it itself.
            GetSelectorPic();
            CaptureWindow(selector, QString::fromLatin1(name));
            selector.cmdCancel.Click();
        });
        GetFileSpec(QString::fromLatin1(kind), QStringLiteral("Bitmaps(*.jpg;*.wmf;*.bmp)| *.jpg;*.wmf;*.bmp"), path);
    }
    // Music: AutoSound and Play in the thumbnail's place.
    Root().Write(QStringLiteral("tunes/Evening.mid"), "MThd");
    Root().Write(QStringLiteral("tunes/Morning.mp3"), "x");
    AnswerNextModal([](Form& form) {
        auto& selector = static_cast<Selector&>(form);
        CaptureWindow(selector, QStringLiteral("selector_music"));
        selector.cmdCancel.Click();
    });
    GetFileSpec(QStringLiteral("Music"), QStringLiteral("Music Files (*.mid; *.mp3; *.wma) | *.mid;*.mp3;*.wma"),
                Root().File(QStringLiteral("tunes/Evening.mid")));
}

}  // namespace
}  // namespace rvz::testing
