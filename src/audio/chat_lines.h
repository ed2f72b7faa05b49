// The spoken remarks with which the game comments on play: a wording per situation (a welcome, a
// greeting, the deal, a meld, a won trick, the end of a round...). In Standard speech mode each
// situation has several wordings and two remarks in a row never repeat one; in every other mode
// the short wording is used. The remarks are only spoken, never shown.
#pragma once

#include "platform/basic.h"

#include <QString>
#include <QTime>

#include <functional>

namespace rvz {

// The situation whose confirmation wording is drawn in situation 11's slot (the end-of-session
// and sleep confirmations).
inline constexpr int kFinishConfirmRemark = 111;

// The remark of a situation followed by one blank; a single blank for a situation without one.
// Clears the round's result text; a meld remark (50) marks the next won trick as the first of a
// run. On an error: reported, "" returned, the result text kept.
QString GetRandomText(int situation);

// The wording of one variant of a situation (0 the short one), with the emphasis marks of the
// speech engine in use and without the trailing blank; "" for a situation without remarks.
QString RemarkWording(int situation, int variant);

// The wording to use for a situation (0..60) with count variants besides the short one: 0 unless
// the speech mode is Standard, else 1..count, never the variant the situation's last remark used.
int GetRandomSpeechCode(int situation, int count);

// A greeting by the hour of the local clock, ending in a blank: kind 1 the time of day ("Good
// morning "), any other kind a wish for the rest of it ("Have a nice day ").
QString TimeOfDay(int kind);
QString TimeOfDayAt(int kind, const QTime& time);

// The variant last drawn per situation in Standard mode (0 none yet); lives for the whole run.
using RemarkChoices = VbArray<int, 0, 60>;
RemarkChoices& LastRemarkChoice();
// All slots back to 0 (tests).
void ResetRemarkChoices();

// Told each remark GetRandomText hands out, with its situation (the tests' record of what the game
// asked to say); none by default.
using RemarkObserver = std::function<void(int situation, const QString& text)>;
void SetRemarkObserver(RemarkObserver observer);

}  // namespace rvz
