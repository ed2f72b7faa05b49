// How long a test waits at most for something it is sure will come: a program or a helper process
// starting or ending, a window showing, a round reaching the player's turn. Only a guard against a
// wait that would hang for ever, never a verdict: what the test checks is the event it waits on,
// and a machine under heavy load may take many times longer than an idle one.
#pragma once

namespace rvz::testing {

inline constexpr int kPatienceMs = 120000;

}  // namespace rvz::testing
