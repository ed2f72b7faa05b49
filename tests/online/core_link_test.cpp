// The link's answer to the core: the flags read from and written to the link's state, one object
// with the game flow's link.

#include "online/core_link.h"

#include "model/link_state.h"
#include "online/state.h"
#include "support/fresh_link.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

// Checks that the core's link works directly on the shared state: values put into LinkState() and
// Online() are read through its getters, then values given to its setters are looked for in
// Online(). That state is global and outlives the test, so FreshLink() runs at both ends.
TEST(LinkForCore, TheCoreReadsAndSetsTheLinksOwnState) {
    FreshLink();
    OnlineNeighbour& link = TheLinkForCore();
    EXPECT_EQ(&link, static_cast<OnlineNeighbour*>(&TheLinkForCore())) << "one link for the whole run";

    LinkState().OnlineGame = true;
    LinkState().WaitingAsHost = true;
    Online().PendingDrop = kDropPeer;
    EXPECT_TRUE(link.OnlineGame());
    EXPECT_TRUE(link.WaitingAsHost());
    EXPECT_EQ(link.PendingDrop(), kDropPeer);
    // Nothing has set a cause since FreshLink(), so this reads the starting value.
    EXPECT_EQ(link.DisconnectCause(), kCauseNone);

    link.SetLinkDropped(true);
    // PendingDrop still holds kDropPeer from above, so finding 0 later proves the setter wrote it.
    link.SetPendingDrop(0);
    link.SetPendingDropNotice(true);
    link.SetDisconnectCause(kCausePeerVanished);
    link.SetAwaitingAck(true);
    link.SetForumOpen(true);
    link.SetForumProcessRunning(true);
    const OnlineState& o = Online();
    EXPECT_TRUE(o.LinkDropped && link.LinkDropped());
    EXPECT_EQ(o.PendingDrop, 0);
    EXPECT_TRUE(o.PendingDropNotice && link.PendingDropNotice());
    EXPECT_EQ(o.DisconnectCause, kCausePeerVanished);
    EXPECT_TRUE(o.AwaitingAck && link.AwaitingAck());
    EXPECT_TRUE(o.ForumOpen);
    EXPECT_TRUE(o.ForumProcessRunning);
    FreshLink();
}

}  // namespace
}  // namespace rvz::testing
