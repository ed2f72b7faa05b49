#include "display/animation/float_card.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "core/waiting.h"
#include "display/animation/animation_state.h"
#include "display/animation/animation_watch.h"
#include "display/animation/float_corners.h"
#include "display/animation/hand_slide.h"
#include "display/cards/blitter.h"
#include "display/cards/table_cards.h"
#include "display/cards/card_state.h"
#include "display/table/boxes.h"
#include "display/table/table_link.h"
#include "model/cards.h"
#include "model/hand_geometry.h"
#include "model/state.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "prefs/state.h"

#include <cmath>
#include <utility>

namespace rvz {

namespace {

using gdi::rop::NotSrcCopy;
using gdi::rop::SrcCopy;

StepWatcher& Watcher() {
    static StepWatcher watcher;
    return watcher;
}

int Round(double v) { return static_cast<int>(RoundHalfEven(v)); }

// The flip buffer, a hidden picture box of the main window.
PictureBox& FlipBuffer() { return TableBox(&TableBoxSet::picfloattemp); }

// Draws one card (999 the back in use) at (x, 0) of a surface, a card's size.
void DrawCardAt(gdi::Surface& dest, int x, int card, std::uint32_t rop = SrcCopy) {
    const TableLayoutLink& t = TheTableLayoutLink();
    if (card == kEmptySlot) {
        CrdBlt(dest, x, 0, t.cardWidth, t.cardHeight, BackSourceX(), BackSourceY(), SrcCopy);
        return;
    }
    SetImageCoords(card);
    const CardDisplayState& s = CardDisplay();
    CrdBlt(dest, x, 0, t.cardWidth, t.cardHeight, s.ImageSourceX, s.ImageSourceY, rop);
}

// A card drawn anew into the float card: an image kept from a smaller showing is out of date.
void ForgetBacking() { AnimState().FloatBacking = gdi::Surface(); }

// Keeps the float card's whole image before its box shrinks, the part the box shows being the
// newer.
const gdi::Surface& KeepFloatImage() {
    PictureBox& fc = FloatCard();
    gdi::Surface& keep = AnimState().FloatBacking;
    const gdi::Surface& dc = fc.Dc();
    if (keep.IsNull()) {
        keep = dc;
    } else {
        if (keep.Width() < dc.Width() || keep.Height() < dc.Height())
            keep.Resize(std::max(keep.Width(), dc.Width()), std::max(keep.Height(), dc.Height()));
        gdi::BitBlt(keep, 0, 0, dc.Width(), dc.Height(), dc, 0, 0, SrcCopy);
    }
    return keep;
}

// One step of a flight waits until the step's start time has passed by the stopwatch, sleeping
// in the event loop meanwhile; answers the milliseconds elapsed then. A step is waited for no
// longer than it lasts; a stopwatch that did not move on while the flight slept is a clock held
// still (a test's), which the rest of the flight waits for no more (`heldStill`).
std::int32_t WaitForStepStart(double start, double stepTime, bool& heldStill) {
    std::int32_t e = ElapsedTime(3);
    double slept = 0;
    while (e <= start && !heldStill) {
        if (ShutdownUnderway() || WaitsAbandoned() || slept > stepTime) break;
        const int ms = std::max(1, static_cast<int>(std::floor(start)) - e + 1);
        PlainYield(ms);
        slept += ms;
        const std::int32_t now = ElapsedTime(3);
        heldStill = now == e;
        e = now;
    }
    return e;
}

// The refreshes that end every flight, in their order.
void RefreshUnderFlight() {
    const TableBoxSet& boxes = TableBoxes();
    for (PictureBox* box : {boxes.DiscardArea, boxes.Table, boxes.picScoresheet, boxes.PlayerArea}) {
        if (box) box->Refresh();
    }
    if (Form* main = Neighbours().mainWindow->MainForm()) main->Refresh();
}

// The window's outer width in pixels, the yardstick of a flight's length (0 without a window).
double WindowWidthPixels() {
    const Form* main = Neighbours().mainWindow->MainForm();
    const int twips = Core().TwipsPerPixelX;
    return main && twips > 0 ? static_cast<double>(main->Width()) / twips : 0;
}

}  // namespace

const StepWatcher& AnimationWatcher() { return Watcher(); }

void WatchAnimation(StepWatcher watcher) { Watcher() = std::move(watcher); }

bool FloatSuppressed() {
    const bool dragging = AnimState().CardDragging;
    const PrefsState& p = Prefs();
    return (!dragging && p.NoAnimation) || (dragging && p.NoCardDrag);
}

int NormalFightTime() {
    static constexpr int kTimes[] = {100, 200, 300, 400, 500, 600, 800, 1000};
    const int rate = Prefs().AnimationRate;
    return rate >= 1 && rate <= 8 ? kTimes[rate - 1] : 0;
}

void SizeFloatCard(int left, int top, int width, int height) {
    PictureBox& fc = FloatCard();
    const int w0 = fc.Width(), h0 = fc.Height();
    gdi::Surface& keep = AnimState().FloatBacking;
    if (width < w0 || height < h0) KeepFloatImage();
    fc.Move(left, top, width, height);
    if (keep.IsNull() || (width <= w0 && height <= h0)) return;
    // What the smaller box left out comes back; the part it showed is the newer.
    gdi::Surface& dc = fc.Dc();
    gdi::BitBlt(dc, w0, 0, width - w0, height, keep, w0, 0, SrcCopy);
    gdi::BitBlt(dc, 0, h0, std::min(w0, width), height - h0, keep, 0, h0, SrcCopy);
    if (width >= keep.Width() && height >= keep.Height()) ForgetBacking();
}

const gdi::Surface& FloatCardImage() {
    if (AnimState().FloatBacking.IsNull()) return FloatCard().Dc();
    return KeepFloatImage();
}

std::int32_t FlightTime(int style, double fromX, double fromY, double x, double y) {
    const int s = style == kFlightCollect ? 0 : style;
    const bool constant = Prefs().ConstantSpeed;
    std::int32_t t = NormalFightTime();
    if (s == 0) return t;
    if (s != 3 || constant) t /= s;
    if (!constant) {
        const float d = std::sqrt(static_cast<float>((x - fromX) * (x - fromX) + (y - fromY) * (y - fromY)));
        const float half = static_cast<float>(WindowWidthPixels() / 2);
        if (d != 0 && half > 0) t = static_cast<std::int32_t>(std::floor(static_cast<float>(t) * (d / half)));
    }
    return t;
}

void MoveFloatCard(int style, bool flip, double x, double y) {
    AnimationState& a = AnimState();
    bool started = false;
    int W = 0, H = 0;
    try {
        AnimationStep("MoveFloatCard", style, flip, x, y);
        PictureBox& fc = FloatCard();
        if (FloatSuppressed() || !fc.Visible()) return;
        if (!flip && fc.Left() == x && fc.Top() == y) return;
        GoDoEvents();
        a.FloatMoving = true;
        started = true;
        const PrefsState& p = Prefs();
        const TableLayoutLink& table = TheTableLayoutLink();
        const int L0 = fc.Left(), T0 = fc.Top();
        W = fc.Width();
        H = fc.Height();
        ForgetBacking();

        // The turn-over: about the horizontal axis (the height squeezed) for a packet wider than a
        // card is tall and for the collection, else about the vertical axis.
        const bool turning = flip && !p.NoFlip;
        const bool aboutHorizontal = turning && (style == kFlightCollect || W > table.cardHeight);
        const int a1 = turning && aboutHorizontal ? 1 : 0;
        const int b1 = turning && !aboutHorizontal ? 1 : 0;
        if (turning) HideTempFloat();
        fc.SetVisible(true);

        const std::int32_t T = FlightTime(style, L0, T0, x, y);

        ElapsedTime(1);
        const int N = NormalFightTime() / 20;
        const int M = N / 2;
        bool halfWay = false;
        bool heldStill = false;
        for (int i = 1; i <= N; ++i) {
            int cw = W, ch = H;
            if (i == 1 || i == N) {
                // whole
            } else if (i <= M && !p.NoFlip) {
                const double left = 1.0 - static_cast<double>(i) / M;
                if (b1) cw = Round(left * W);
                if (a1) ch = Round(left * H);
            } else if (i > M) {
                if (!halfWay) {
                    if (flip) FlipFloat();
                    if (p.NoFlip && flip) {
                        gdi::BitBlt(fc.Dc(), 0, 0, cw, ch, FlipBuffer().Dc(), 0, 0, SrcCopy);
                        fc.Refresh();
                    }
                    halfWay = true;
                }
                if (!p.NoFlip) {
                    if (b1) cw = ((i - M) * W) / M;
                    if (a1) ch = ((i - M) * H) / M;
                }
            }
            cw = std::max(cw, 0);
            ch = std::max(ch, 0);

            if (i == N) GetFloatCorners(x, y, cw, ch);

            const double E = RoundHalfEven(static_cast<double>(i) * T / N);
            const double S = static_cast<double>(i - 1) * T / N;
            const std::int32_t e = WaitForStepStart(S, static_cast<double>(T) / N, heldStill);
            const bool drawn = i == 1 || i == N || e <= E;
            if (!drawn || cw <= 2 || (ch <= 2 && !a.SuperSlideActive)) continue;

            const double part = static_cast<double>(i) / N;
            double xs = 0, ys = 0;
            if (!flip && a.SuperSlideActive) {
                xs = L0 + (x - L0) * part;
                ys = T0 + (y - T0) * part;
                SuperSlidePrepare(Game().DraggedCardSlot, xs, ys);
                SuperSlideApply(4, false);
                ch = a.SuperSlideFloatHeight;
                PlayerArea().Refresh();
            } else {
                xs = L0 + (x - L0) * part + (W - cw) / 2;
                ys = T0 + (y - T0) * part + (H - ch) / 2;
            }
            SizeFloatCard(Round(xs), Round(ys), cw, ch);
            // The squeezed face is stretched in at the step's size (the box's image is only as
            // large as the box).
            if (turning) {
                const gdi::Surface& buffer = FlipBuffer().Dc();
                gdi::StretchBlt(fc.Dc(), 1, 1, cw - 2, ch - 2, buffer, 1, 1, buffer.Width() - b1 - 2,
                                buffer.Height() - a1 - 2, SrcCopy);
            }

            if (i < N) {
                if (turning && cw >= 3 && ch >= 3) fc.Box(0, 0, cw - b1, ch - a1, kBlack);
            } else if (p.TrueCorners) {
                SetFloatCorners(false);
            } else {
                fc.Refresh();
            }
        }

        if ((fc.Height() != H && !a.SuperSlideActive) || fc.Left() != x || fc.Top() != y) {
            if (a.SuperSlideActive) {
                SuperSlidePrepare(Game().DraggedCardSlot, x, y);
                SuperSlideApply(4, false);
                PlayerArea().Refresh();
            }
            SizeFloatCard(Round(x), Round(y), fc.Width(), H);
        }
        RefreshUnderFlight();
        a.FloatMoving = false;
    } catch (...) {
        ReportCurrentError(Where("Animate:MoveFloatCard", style, flip, x, y));
        // A flight stopped half-way ends as a finished one would: a flag left set would hold the
        // hand slide's slot for the rest of the run.
        if (started) {
            try {
                PictureBox& fc = FloatCard();
                SizeFloatCard(fc.Left(), fc.Top(), W, H);
                RefreshUnderFlight();
            } catch (...) {
            }
        }
        a.FloatMoving = false;
    }
}

namespace {

// The identities of the float card's and the flip buffer's pixels right after the float card was
// last copied into the buffer, and the size copied.
struct FlipCopy {
    qint64 floatCard = 0, buffer = 0;
    int width = 0, height = 0;

    bool operator==(const FlipCopy&) const = default;
};

}  // namespace

void SetFlipInfo(int count, int unused, int card) {
    try {
        AnimationStep("SetFlipInfo", count, unused, card);
        AnimationState& a = AnimState();
        a.FlipCount = count;
        a.FlipCard = card;
        PictureBox& fc = FloatCard();
        PictureBox& buffer = FlipBuffer();
        buffer.SetBorderStyle(0);
        buffer.Move(buffer.Left(), buffer.Top(), fc.Width(), fc.Height());
        // The buffer keeps the float card's picture until either is drawn on: a copy of the same
        // picture onto the same buffer changes nothing.
        static FlipCopy last;
        const FlipCopy now{fc.Dc().Image().cacheKey(), buffer.Dc().Image().cacheKey(), fc.Width(), fc.Height()};
        if (now == last) return;
        gdi::BitBlt(buffer.Dc(), 0, 0, fc.Width(), fc.Height(), fc.Dc(), 0, 0, SrcCopy);
        last = {now.floatCard, buffer.Dc().Image().cacheKey(), now.width, now.height};
    } catch (...) {
        ReportCurrentError(Where("Animate:SetFlipInfo", count, unused, card));
    }
}

void FlipFloat() {
    try {
        const AnimationState& a = AnimState();
        HideTempFloat();
        gdi::Surface& buffer = FlipBuffer().Dc();
        DrawCardAt(buffer, 0, a.FlipCard);
        const GameState& g = Game();
        const CardDisplayGeometry& hand = HandGeometry();
        for (int k = 2; k <= a.FlipCount; ++k) {
            if (g.PlayStatus == 1) {
                DrawCardAt(buffer, (k - 1) * hand.PlayerCardStep, g.PlayerCards[k]);
            } else {
                DrawCardAt(buffer, (k - 1) * hand.SpreadStep, kEmptySlot);
            }
        }
    } catch (...) {
        ReportCurrentError(Where("Animate:FlipFloat"));
    }
}

void ShowFloatCard(int card) {
    try {
        PictureBox& fc = FloatCard();
        ForgetBacking();
        DrawCardAt(fc.Dc(), 0, card);
        if (!fc.Visible()) fc.SetVisible(true);
        // Set whenever the float card is shown, so a press that lifted the stock's card leaves it set.
        TableCards().DeckFaceUp = true;
        SetFloatCorners(false);
    } catch (...) {
        ReportCurrentError(Where("Animate:ShowFloatCard", card));
    }
}

void ShowPlayerFloatCard(int card, int slot) {
    try {
        PictureBox& fc = FloatCard();
        if (card != -1) {
            ForgetBacking();
            if (card == kEmptySlot) {
                DrawCardAt(fc.Dc(), 0, card);
            } else {
                DrawCardAt(fc.Dc(), 0, card, Game().PlayerHilites[slot] ? NotSrcCopy : SrcCopy);
            }
        }
        SetFloatCorners(false);
        if (!fc.Visible()) {
            const CardDisplayGeometry& hand = HandGeometry();
            if (card != kEmptySlot && hand.HandStaggered) fc.SetTop(fc.Top() + hand.PlayerSuitStagger[SuitOf(card) - 1]);
            if (AnimState().SuperSlideActive) SuperSlideXorderSet(1);
            fc.SetVisible(true);
        }
        TableCards().DeckFaceUp = true;
        fc.Refresh();
    } catch (...) {
        ReportCurrentError(Where("Animate:ShowPlayerFloatCard", card, slot));
    }
}

void ShowFloatDeal(int count) {
    try {
        AnimationStep("ShowFloatDeal", count);
        PictureBox& fc = FloatCard();
        ForgetBacking();
        const int step = HandGeometry().PlayerCardStep;
        for (int k = 0; k < std::min(count, 4); ++k) DrawCardAt(fc.Dc(), k * step, kEmptySlot);
        if (!fc.Visible()) fc.SetVisible(true);
    } catch (...) {
        ReportCurrentError(Where("Animate:ShowFloatDeal", count));
    }
}

void ShowFloatMeld(int step) {
    try {
        PictureBox& fc = FloatCard();
        ForgetBacking();
        const GameState& g = Game();
        for (int k = 1; k <= g.MeldBuildCount; ++k) DrawCardAt(fc.Dc(), (k - 1) * step, g.MeldBuild[k]);
        if (!fc.Visible()) {
            fc.Refresh();
            fc.SetVisible(true);
        }
        SetFloatCorners(false);
    } catch (...) {
        ReportCurrentError(Where("Animate:ShowFloatMeld", step));
    }
}

void PositionFloatCard(double x, double y) {
    try {
        AnimationStep("PositionFloatCard", x, y);
        if (FloatSuppressed()) return;
        FloatCard().Move(Round(x), Round(y));
    } catch (...) {
        ReportCurrentError(Where("Animate:PositionFloatCard", x, y));
    }
}

namespace {

// The float card's pixels right after its last clearing, and the colour they were cleared to.
struct ClearedFloat {
    qint64 drawing = 0;
    Color back = 0;
};

ClearedFloat& LastCleared() {
    static ClearedFloat cleared;
    return cleared;
}

// Clears the float card; a card hidden again with nothing drawn on it since its last clearing
// already shows its back colour everywhere, and only the drawing position goes back.
void ClearFloatCard(PictureBox& fc) {
    ClearedFloat& last = LastCleared();
    if (fc.AutoRedraw() && fc.Picture().IsNull() && last.drawing != 0 && last.back == fc.BackColor() &&
        last.drawing == fc.Dc().Image().cacheKey()) {
        fc.SetCurrentX(0);
        fc.SetCurrentY(0);
        return;
    }
    fc.Cls();
    last = {fc.AutoRedraw() ? fc.Dc().Image().cacheKey() : 0, fc.BackColor()};
}

}  // namespace

void HideFloatCard() {
    try {
        AnimationStep("HideFloatCard");
        PictureBox& fc = FloatCard();
        const TableLayoutLink& table = TheTableLayoutLink();
        fc.SetVisible(false);
        ForgetBacking();
        fc.Move(-300, fc.Top(), table.cardWidth, table.cardHeight);
        ClearFloatCard(fc);
        if (AnimState().SuperSlideActive) SuperSlideEnd();
    } catch (...) {
        ReportCurrentError(Where("Animate:HideFloatCard"));
    }
}

void HideTempFloat() {
    try {
        PictureBox& buffer = FlipBuffer();
        buffer.SetLeft(-300);
        buffer.SetVisible(false);
    } catch (...) {
        ReportCurrentError(Where("Animate:HideTempFloat"));
    }
}

}  // namespace rvz
