// The real main window on a real X server (Xvfb, 1920 x 1200, under CTest): at each window-size
// preset with each card size it offers, and at the smallest window, the window gets the size the
// presets compute and the table's boxes lie apart, inside the window, each showing its own colour.
// A PNG of each case goes to screenshots/. Without an X server the test is skipped.
#include "app/main_window.h"
#include "app/wiring.h"
#include "audio/sound_seam.h"
#include "automode/state.h"
#include "core/entry.h"
#include "core/process.h"
#include "core/state.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_seam.h"
#include "display/table/window_size.h"
#include "game/gameflow_seam.h"
#include "model/auto_state.h"
#include "model/state.h"
#include "online/link_seam.h"
#include "platform/basic.h"
#include "platform/color.h"
#include "platform/events.h"
#include "platform/folders.h"
#include "platform/instance.h"
#include "platform/registry.h"
#include "platform/screen.h"
#include "prefs/card_size.h"
#include "prefs/neighbours.h"
#include "prefs/state.h"
#include "saved/state.h"
#include "support/temp_root.h"
#include "ui/mainwindow_seam.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace rvz {
namespace {

struct NamedBox {
    const char* name;
    QRect place;  // in the window's inside
};

class Screenshot : public testing::TempRootTest {
protected:
    void SetUp() override {
        TempRootTest::SetUp();
        folders::Reset();
        ResetCore();
        ResetPrefs();
        ResetGame();
        ResetAutoState();
        ResetAutoplay();
        ResetSaved();
        AutoState().AutoNoPause = true;
        GameFlow() = GameFlowSeam{};
        TableDisplay() = TableSeam{};
        ResetTableLayout();
        MainWindow() = MainWindowSeam{};
        Sound() = SoundSeam{};
        GameLink() = LinkSeam{};
        SetProcessEnder([](int) {});
        SetModalAnswerer([](Form& form) { form.Unload(CloseReason::User); });
        // A player known from before: no welcome waits at the start.
        const QString program = QStringLiteral("Software\\Farrowdale Games\\Rovavuzi");
        registry::WriteText(program, QStringLiteral("FirstRun"), QStringLiteral("0"));
        registry::WriteText(program, QStringLiteral("V14Checked"), QStringLiteral("-1"));
    }
    void TearDown() override {
        window.reset();
        ClearModalAnswers();
        UnloadAllForms();
        SetProcessEnder(nullptr);
        instance::Release();
        ResetNeighbours();
        ResetPrefsNeighbours();
        MainWindow() = MainWindowSeam{};
        TableDisplay() = TableSeam{};
        ResetTableLayout();
        ResetCore();
        TempRootTest::TearDown();
    }

    // The boxes that must lie apart, where they are shown: the stock and its trump card count as
    // one (the card lies under the stock), the trick area lies inside the mat.
    std::vector<NamedBox> ApartBoxes() const {
        const TableBoxSet& b = TableBoxes();
        std::vector<NamedBox> boxes;
        const auto add = [&boxes](const char* name, const PictureBox* box, QRect extra = {}) {
            if (box && box->Visible()) boxes.push_back({name, box->geometry().united(extra)});
        };
        add("Table", b.Table);
        add("OpponentArea", b.OpponentArea);
        add("PlayerArea", b.PlayerArea);
        add("stock", b.DeckBox, b.Upcard && b.Upcard->Visible() ? b.Upcard->geometry() : QRect());
        add("picScoresheet", b.picScoresheet);
        add("picRules", b.picRules);
        add("picBanner(0)", b.picBanner[0]);
        add("picBanner(1)", b.picBanner[1]);
        add("picStatusBar", b.picStatusBar);
        return boxes;
    }

    // The window's inside on the screen, and a box's place there.
    QPoint Inside() const { return window->ContainerWidget()->mapToGlobal(QPoint(0, 0)); }

    void Check(const QString& name, QSize expected) {
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        QDir().mkpath(QStringLiteral("screenshots"));
        shot.save(QStringLiteral("screenshots/window_") + name + QStringLiteral(".png"));

        const int tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
        EXPECT_EQ(QSize(window->Width() / tx, window->Height() / ty), expected) << name.toStdString();
        const QRect client(0, 0, window->ScaleWidth(), window->ScaleHeight());

        const std::vector<NamedBox> boxes = ApartBoxes();
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].place.intersects(boxes[j].place))
                    << name.toStdString() << ": " << boxes[i].name << " and " << boxes[j].name;

        const TableBoxSet& b = TableBoxes();
        const std::pair<const char*, const PictureBox*> cardAreas[] = {
            {"Table", b.Table},   {"DeckBox", b.DeckBox},           {"Upcard", b.Upcard},
            {"OpponentArea", b.OpponentArea}, {"PlayerArea", b.PlayerArea}, {"DiscardArea", b.DiscardArea}};
        for (const auto& [areaName, area] : cardAreas)
            EXPECT_TRUE(client.contains(area->geometry())) << name.toStdString() << ": " << areaName;
        EXPECT_TRUE(b.Table->geometry().contains(b.DiscardArea->geometry())) << name.toStdString();

        const QRect bar = b.picStatusBar->geometry();
        EXPECT_TRUE(bar.left() <= 0 && bar.left() >= -2) << name.toStdString();
        EXPECT_TRUE(bar.right() >= client.right() && bar.right() <= client.right() + 2) << name.toStdString();
        EXPECT_TRUE(bar.bottom() >= client.bottom() && bar.bottom() <= client.bottom() + 2) << name.toStdString();

        // Each area in its own colour: the mat, the two hands' bands (no round in play yet).
        const auto centre = [&](const PictureBox* box) { return shot.pixel(Inside() + box->geometry().center()); };
        const QRgb mat = ToQColor(ResolveColor(static_cast<Color>(Prefs().MatColor))).rgb();
        const QRgb felt = ToQColor(ResolveColor(static_cast<Color>(Prefs().MainTableColor))).rgb();
        EXPECT_EQ(centre(b.Table), mat) << name.toStdString();
        EXPECT_EQ(shot.pixel(Inside() + b.OpponentArea->geometry().topLeft() + QPoint(3, 3)), felt) << name.toStdString();
        EXPECT_EQ(shot.pixel(Inside() + b.PlayerArea->geometry().topLeft() + QPoint(3, 3)), felt) << name.toStdString();
        EXPECT_NE(centre(b.picStatusBar), felt) << name.toStdString();
    }

    std::unique_ptr<MainWindowForm> window;
};

TEST_F(Screenshot, TheTableAtEveryWindowSize) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    window = std::make_unique<MainWindowForm>();
    InstallNeighbours(*window);
    Main();
    ASSERT_TRUE(WaitFor([] { return Core().FullyStarted; }, 10000));
    ASSERT_TRUE(WaitFor([this] { return window->windowHandle() && window->windowHandle()->isExposed(); }, 10000));
    Prefs().TableEffect = false;
    Prefs().MatEffect = false;

    // What a tall menu bar adds to a preset's height.
    const int allowance = screen::MenuBarHeight() > 18 ? screen::MenuBarHeight() - 17 : 0;
    const auto presetSize = [allowance](int pw, int ph) {
        return QSize(pw, std::min(ph, static_cast<int>(RoundHalfEven(pw * 0.75)) + allowance));
    };
    const struct {
        int choice;
        int width;
        int height;
        std::vector<int> cardSizes;  // codes 1..4
    } presets[] = {
        {1, 640, 480, {1, 2}}, {2, 800, 600, {1, 2, 3}}, {3, 1024, 768, {1, 2, 3, 4}}, {4, 1280, 1024, {1, 2, 3, 4}}};
    for (const auto& preset : presets) {
        for (const int code : preset.cardSizes) {
            SwitchRes(preset.choice);
            LoadCardSize(code);
            SwitchRes(preset.choice);
            Wait(300);
            Check(QStringLiteral("%1x%2_cards%3").arg(preset.width).arg(preset.height).arg(CardCellSize(code)),
                  presetSize(preset.width, preset.height));
        }
    }

    // The smallest window, with the small cards it takes.
    Prefs().CustomWidth = kMinWindowWidth;
    Prefs().CustomHeight = kMinWindowHeight;
    LoadCardSize(1);
    SwitchRes(5);
    Wait(300);
    Check(QStringLiteral("590x400_cards58"), QSize(590, 400));
}

}  // namespace
}  // namespace rvz
