// The fixture of the float card's and the hand slide's tests: the hands' fixture with the off-screen
// table's form as the main window, a card bitmap whose every cell is one colour of its own (so a
// pixel tells which card or back is shown), the float card shown as one card, and a stopwatch that
// moves on by a fixed number of milliseconds at each reading, so that a flight's steps come due
// exactly as a test wants them and nothing depends on the machine's speed.
#pragma once

#include "hand_fixture.h"

#include "core/state.h"
#include "display/animation/animation_state.h"
#include "display/animation/float_card.h"
#include "platform/clock.h"

#include <functional>
#include <vector>

namespace rvz::testing {

// A clock that moves on by `jump` milliseconds at each reading, first telling `onRead`.
class SteppingClock final : public ClockSource {
public:
    std::int64_t Ticks() override {
        ++reads;
        if (onRead) onRead();
        now += jump;
        return now;
    }
    QDateTime Now() override { return QDateTime::currentDateTime(); }

    std::int64_t now = 1000;
    std::int64_t jump = 20;
    int reads = 0;
    std::function<void()> onRead;
};

// The colour of the card bitmap's cell (column, row) in the animation's tests.
constexpr Color Cell(int column, int row) { return RGB(10 + 15 * column, 40 + 40 * row, 90); }

class AnimationTest : public HandTest {
protected:
    void SetUp() override {
        HandTest::SetUp();
        ResetAnimState();
        mainWindow.mainForm = &cardAreas->form;
        cardAreas->form.Dc().Fill(kWindow);
        Prefs().AnimationRate = 2;
        Prefs().TrueCorners = false;
        Prefs().CardPicture = 1;
        // Every cell of the card bitmap one colour: (column, row) of the 13 x 5 cells.
        gdi::Surface& images = CardDisplay().CardImages;
        images = gdi::Surface(13 * 72, 5 * 96);
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 13; ++column) images.FillRect(QRect(column * 72, row * 96, 72, 96), Cell(column, row));
        PictureBox& fc = FloatCard();
        fc.Move(100, 100, 71, 96);
        fc.SetVisible(true);
        SetClockSource(&clock);
    }
    void TearDown() override {
        SetClockSource(nullptr);
        ResetAnimState();
        HandTest::TearDown();
    }

    // The colour of a card's face, and of the back in use (back 1: cell 2 of row 5).
    static Color FaceColour(int card) {
        const auto [x, y] = Face(card);
        return Cell(x / 72, y / 96);
    }
    static constexpr Color kBack = Cell(2, 4);
    static constexpr Color kWindow = RGB(1, 2, 3);

    // The float card as a flight's step left it.
    struct Shot {
        int left, top, width, height;
        Color centre;
        bool operator==(const Shot&) const = default;
    };
    static Shot TakeShot() {
        PictureBox& fc = FloatCard();
        const Color centre = fc.Width() > 0 && fc.Height() > 0 ? fc.Dc().Pixel(fc.Width() / 2, fc.Height() / 2) : 0;
        return {fc.Left(), fc.Top(), fc.Width(), fc.Height(), centre};
    }
    // Flies with a shot at every reading of the stopwatch after its start (each step reads it once
    // before it draws while the clock keeps up): shots[0] before the first step, shots[i] after
    // step i, the last after the flight's end.
    std::vector<Shot> Fly(int style, bool flip, double x, double y) {
        std::vector<Shot> shots;
        clock.onRead = [&shots] { shots.push_back(TakeShot()); };
        MoveFloatCard(style, flip, x, y);
        clock.onRead = nullptr;
        shots.push_back(TakeShot());
        if (!shots.empty()) shots.erase(shots.begin());
        return shots;
    }

    SteppingClock clock;
};

}  // namespace rvz::testing
