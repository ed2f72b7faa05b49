// The float card: the one picture that floats above the table and shows every card that moves
// (a packet of the deal, a card taken, played or melded, a trick swept away, a card dragged with
// the mouse). It is the main window's picture box picFloatCard, with a hidden companion
// picfloattemp that holds the face before and after a turn-over. A flight is prepared by its
// caller (size, place, image, corners, SetFlipInfo for a turn-over), flown by MoveFloatCard and
// ended by HideFloatCard once the receiving area has drawn the card.
//
// A flight is timed by the core's stopwatch: it has NormalFightTime \ 20 steps whatever its
// length, each due at a fixed time; a step already late is not drawn (only the first and the last
// always are), and the wait for a step sleeps in the event loop. Every step yields, so events
// arrive during a flight; whether they act is the input handlers' business (MustWait).
#pragma once

#include "display/step_watch.h"
#include "platform/gdi.h"

#include <QString>

#include <cstdint>

#include <functional>

namespace rvz {

// Speed styles of MoveFloatCard: 1 most flights, 2 the stock card the mouse lifts, 3 and 0 in the
// deal, 99 the collection of the cards before a new deal (turned about its horizontal axis).
inline constexpr int kFlightTurn = 0;
inline constexpr int kFlightPlay = 1;
inline constexpr int kFlightLift = 2;
inline constexpr int kFlightDeal = 3;
inline constexpr int kFlightCollect = 99;

// The float card is not shown: animation is off (outside a drag), or a drag runs and the dragged
// image is switched off.
bool FloatSuppressed();

// The normal flight time in milliseconds for AnimationRate 1..8 (100 .. 800, 1000); 0 for any
// other rate.
int NormalFightTime();

// The time in milliseconds of a flight of a style from one place to another: the normal flight
// time, divided by the style (1 and 2 always, 3 only with ConstantSpeed) and, without
// ConstantSpeed, scaled by the distance over half the window's outer width; styles 0 and 99 keep
// the normal time.
std::int32_t FlightTime(int style, double fromX, double fromY, double x, double y);

// Flies the float card from where it is so that its top-left corner ends at (x, y) of the main
// window, turning it over half-way when flip is set (prepared by SetFlipInfo). Nothing happens
// for a hidden or suppressed float card, nor when it is already there and flip is not set.
void MoveFloatCard(int style, bool flip, double x, double y);
// Prepares the next turn-over: FlipCount, FlipCard (999 a back), and the flip buffer a copy of
// the float card's present image. The second argument is not used.
void SetFlipInfo(int count, int unused, int card);
// Draws the face after the turn-over into the flip buffer (MoveFloatCard calls it half-way).
void FlipFloat();
// One card (999 the back in use) drawn into the float card, which is shown.
void ShowFloatCard(int card);
// A card of the player's hand drawn into the float card (highlighted as the hand shows it; -1
// keeps the image) and shown where the staggered hand shows it.
void ShowPlayerFloatCard(int card, int slot);
// A packet of 1..4 backs side by side, PlayerCardStep apart, drawn and shown (no corners).
void ShowFloatDeal(int count);
// The cards of MeldBuild side by side, step pixels apart, drawn and shown.
void ShowFloatMeld(int step);
// Puts the float card's top-left corner at (x, y) at once, size unchanged, unless it is
// suppressed.
void PositionFloatCard(double x, double y);
// The float card back at rest (hidden, Left -300, one card's size, image cleared); ends a hand
// slide.
void HideFloatCard();
// Hides the flip buffer.
void HideTempFloat();

// Moves and sizes the float card keeping its whole image: what a smaller box leaves out (a
// squeezed turn-over step, the part the hand slide draws into the hand's band) comes back when it
// grows again, as a picture box's own image would.
void SizeFloatCard(int left, int top, int width, int height);
// The float card's whole image: its box's, or while it is shown smaller the kept one brought up
// to date with what the box shows.
const gdi::Surface& FloatCardImage();

// Tests see the animation's operations: the watcher is told each one by name with its arguments
// ("MoveFloatCard" with 1, false, 120, 300; "HideFloatCard") when it begins, before its own tests.
// An empty function stops watching.
void WatchAnimation(StepWatcher watcher);

}  // namespace rvz
