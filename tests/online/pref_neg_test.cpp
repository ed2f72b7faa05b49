// The online rule options' window and the guest's agreement: the boxes loaded from the working
// masks and written back on OK, the presets, Clear and "= Offline", the box rules as the boxes'
// own clicks run them, the texts, prompt and help of the two modes, the host's differing items
// highlighted, the agreement box's answers and "Adjust", the window's place, its pointer and its
// layout; the window as it shows under a real X server.

#include "online/pref_neg.h"

#include "speech_said.h"

#include "core/error_report.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "online/state.h"
#include "platform/color.h"
#include "platform/events.h"
#include "platform/pointer.h"
#include "prefs/neighbours.h"
#include "prefs/rule_masks.h"
#include "prefs/state.h"
#include "online/prefs_link.h"
#include "support/message_recorder.h"
#include "support/qstring_print.h"
#include "support/screen_capture.h"
#include "support/temp_root.h"
#include "support/on_screen.h"
#include "support/window_manager.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QPointer>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace rvz::testing {
namespace {

using Items = std::set<int>;

// The main window as the tests need it: it keeps the help topics asked for, in order, and hands
// out whatever form a test puts in `main`.
class HelpRecorder final : public MainWindowNeighbour {
public:
    QList<int> topics;
    // Borrowed, never deleted here. Null means there is no main window; a test that points it at a
    // form of its own must set it back to null before that form goes.
    Form* main = nullptr;
    Form* MainForm() override { return main; }
    void ShowHelp(int topic) override { topics << topic; }
};

// Reads what the boxes show, not the masks behind them, so a test can tell the window's state from
// the stored one. Items count from 1, as the boxes do, and index 0 is left out.
Items SetItems(const PrefNeg& window) {
    Items set;
    for (int item = 1; item <= kRuleItems; ++item)
        if (window.Check2[item].Value() == 1) set.insert(item);
    return set;
}

// Greyed is independent of ticked: item 1 on the rorizid basis is in both sets, ticked by the deck
// rule and closed to the player.
Items DisabledItems(const PrefNeg& window) {
    Items disabled;
    for (int item = 1; item <= kRuleItems; ++item)
        if (!window.Check2[item].Enabled()) disabled.insert(item);
    return disabled;
}

// A click on a box as the player makes it (a greyed box takes none).
void Click(PrefNeg& window, int item) { window.Check2[item].click(); }

// The masks that hold the items.
std::pair<int, int> MasksOf(const Items& items) {
    // Item n up to 24 is bit n-1 of the first mask, a later one bit n-25 of the second: item 24 is
    // 1 << 23 in a, item 25 is 1 in b, and item 34, the rovavuzi basis, is 1 << 9 = 512 in b. The
    // masks written out by hand in the tests follow the same rule.
    int a = 0, b = 0;
    for (const int item : items) (item <= 24 ? a : b) |= 1 << (item <= 24 ? item - 1 : item - 25);
    return {a, b};
}

// Each test starts from fresh global state with recorders in place of speech, main window and
// message boxes. The window runs modally, so what the player does is queued as a callback before
// it is shown.
class PrefNegTest : public TempRootTest {
protected:
    // The resets come first and the recorders are put in after them, so that the test meets the
    // recorders and not what a reset leaves behind.
    void SetUp() override {
        TempRootTest::SetUp();
        ResetCore();
        ResetPrefs();
        ResetOnline();
        ResetNeighbours();
        Neighbours().sound = &speech;
        Neighbours().mainWindow = &help;
        PrefsNeighbours().online = &TheOnlineForPrefs();
        RecordMessageBoxes();
        // TearDown expects no reported error, so the list must hold just what this test causes.
        ReportedErrors().clear();
        // The masks a test has unless it sets others: the rovavuzi basis and nothing else.
        Masks(0, 512);
    }
    // The window is unloaded and pending events are run while the recorders are still attached;
    // the neighbours are let go after that, because the recorders are members and die with the
    // fixture.
    void TearDown() override {
        // An EXPECT and not an ASSERT, which would return here and leave the window and the global
        // state to the next test.
        EXPECT_TRUE(ReportedErrors().empty()) << ReportedErrors().size();
        if (FormLoaded<PrefNeg>()) FormInstance<PrefNeg>().Unload();
        DoEvents();
        ClearModalAnswers();
        ResetPrefsNeighbours();
        ResetNeighbours();
        ResetOnline();
        ResetPrefs();
        ResetCore();
        TempRootTest::TearDown();
    }

    // The guest's or player's own working masks: the window loads its boxes from them when it is
    // activated and OK writes them back.
    static void Masks(int a, int b) {
        Online().DefaultRuleMaskA = a;
        Online().DefaultRuleMaskB = b;
    }
    // The host's masks, which the agreement compares with the working ones.
    static void HostMasks(int a, int b) {
        Online().PeerRuleMaskA = a;
        Online().PeerRuleMaskB = b;
    }
    // Both working masks as one value, so that one comparison covers them.
    static std::pair<int, int> Working() { return {Online().DefaultRuleMaskA, Online().DefaultRuleMaskB}; }

    // Shows the window modally in a mode; `use` does what the player does in it, and the window
    // is closed by its close box when `use` left it open.
    static void Open(int mode, const std::function<void(PrefNeg&)>& use) {
        // Set before the window shows, since its texts, prompt, help topic and highlights depend
        // on the mode.
        Online().PrefNegMode = mode;
        // Queued ahead of Show, because a modal Show returns only after the window has closed.
        // `use` is copied into the callback.
        QueuedWindowAnswers().push_back([use](Form& form) {
            // A cast to a reference throws when the form is not a PrefNeg, so an unexpected window
            // cannot pass for this one.
            auto& window = dynamic_cast<PrefNeg&>(form);
            use(window);
            // OK inside `use` may already have unloaded the window, and the reference is then no
            // longer to be touched; that is why the form registry is asked first.
            if (FormLoaded<PrefNeg>()) window.Unload(CloseReason::User);
        });
        // By the time this returns the window is gone. Whatever a test wants to check afterwards
        // it has to copy into its own variables inside `use`.
        FormInstance<PrefNeg>().Show(true);
        // A callback the window did not take must not be handed to the next one.
        QueuedWindowAnswers().clear();
    }

    SpeechRecorder speech;
    HelpRecorder help;
};

TEST_F(PrefNegTest, TheDefaultMasksShowOnlyRovavuziAndOkWritesThemBack) {
    Items set, disabled;
    // The sets are taken before OK, as the boxes cannot be read once the window has closed.
    Open(kPrefNegEditing, [&](PrefNeg& window) {
        set = SetItems(window);
        disabled = DisabledItems(window);
        Masks(-1, -1);  // what OK writes comes from the boxes alone
        window.OKButt.Click();
    });
    EXPECT_EQ(set, (Items{kItemRovavuzi}));
    // Items 1, 2 and 17 belong to the deck, which the rovavuzi basis decides; 12 and 23 wait for
    // 11, 8 waits for 24, and 33 waits for 25.
    EXPECT_EQ(disabled, (Items{1, 2, 8, 12, 17, 23, 33})) << "the basis's deck, and what depends on a box that is clear";
    EXPECT_EQ(Working(), std::make_pair(0, 512));
    EXPECT_FALSE(FormLoaded<PrefNeg>());
}

TEST_F(PrefNegTest, ThePresetsSetTheirGamesOptionsAndLeaveNoKnockingAlone) {
    Items set, disabled, enabled;
    Open(kPrefNegEditing, [&](PrefNeg& window) {
        window.Command2.Click();
        set = SetItems(window);
        disabled = DisabledItems(window);
        window.OKButt.Click();
    });
    // The game's own basis, item 32, brings the deck with it: 1 for the 64 cards and 17 for 8
    // cards a hand.
    EXPECT_EQ(set, (Items{32, 1, 17, 3, 10, 13, 14, 18, 22, 28, 29}));
    // Item 22 is in the preset, so 3 is ticked and held, and 5 is held clear.
    EXPECT_TRUE(disabled.count(3) && disabled.count(5)) << "brisque scoring holds them";
    EXPECT_FALSE(disabled.count(2) || disabled.count(17)) << "the 64-card deck frees them";
    // Bits 0, 2, 9, 12, 13, 16, 17 and 21 add up to 2306565 for items 1, 3, 10, 13, 14, 17, 18 and
    // 22; bits 3, 4 and 7 make 152 for items 28, 29 and 32.
    EXPECT_EQ(Working(), std::make_pair(2306565, 152));

    // This opening starts from the masks the first OK stored, so the preset has to take eleven
    // items away, not merely add its own.
    Open(kPrefNegEditing, [&](PrefNeg& window) {
        window.Command3.Click();
        set = SetItems(window);
        disabled = DisabledItems(window);
        window.OKButt.Click();
    });
    EXPECT_EQ(set, (Items{kItemRovavuzi}));
    EXPECT_TRUE(disabled.count(2) && disabled.count(17));
    EXPECT_FALSE(disabled.count(3) || disabled.count(5));
    EXPECT_EQ(Working(), std::make_pair(0, 512));

    // Closed without OK: the working masks stay at 0 and 512.
    Open(kPrefNegEditing, [&](PrefNeg& window) {
        window.Command4.Click();
        set = SetItems(window);
    });
    EXPECT_EQ(set, (Items{kItemBinokel, 3, 9, 10, 13, 14, 28, 29, 31}));

    // "No Knocking" stays as it was, set or clear, whichever preset runs.
    const struct {
        // A pointer to the member, since there is no window yet when the table is built; it is
        // applied to the window inside the callback.
        CommandButton PrefNeg::*button;
        const char* name;
    } presets[] = {{&PrefNeg::Command2, "Rorizid"}, {&PrefNeg::Command4, "Binokel"}, {&PrefNeg::Command3, "Rovavuzi"}};
    for (const auto& preset : presets) {
        for (const int noKnock : {0, 1}) {
            // The shift binds tighter than the or: 512 alone for 0, and 512 + 1024 = 1536 for 1,
            // which is item 35 ticked.
            Masks(0, 512 | noKnock << 10);
            // Neither 0 nor 1, so a callback that never ran fails in both rounds.
            int after = -1;
            Open(kPrefNegEditing, [&](PrefNeg& window) {
                (window.*preset.button).Click();
                after = window.Check2[35].Value();
            });
            EXPECT_EQ(after, noKnock) << preset.name;
        }
    }
}

// One long run of clicks in which each step starts from the boxes the step before it left, so the
// order of the lines is part of the test.
TEST_F(PrefNegTest, TheBasisDecidesTheDeckAndRorizidsDealSizesExcludeEachOther) {
    Masks(1 << 0, 512);  // a 64-card deck on the rovavuzi basis: the basis clears it as it opens
    Open(kPrefNegEditing, [&](PrefNeg& window) {
        EXPECT_EQ(window.Check2[1].Value(), 0);
        Click(window, 1);
        // Qt ignores click() on a disabled button, so the box keeps its value.
        EXPECT_EQ(window.Check2[1].Value(), 0) << "the deck is the basis's";
        EXPECT_FALSE(window.Check2[1].Enabled() || window.Check2[2].Enabled() || window.Check2[17].Enabled());
        Click(window, kItemRorizid);
        EXPECT_EQ(window.Check2[1].Value(), 1);
        EXPECT_FALSE(window.Check2[1].Enabled());
        EXPECT_TRUE(window.Check2[2].Enabled() && window.Check2[17].Enabled());
        EXPECT_EQ(window.Check2[17].Value(), 1) << "rorizid deals 8 cards a hand";
        Click(window, 2);
        EXPECT_EQ(window.Check2[17].Value(), 0) << "16 cards a hand ends 8";
        EXPECT_EQ(window.Check2[2].Value(), 1);
        Click(window, 17);
        EXPECT_EQ(window.Check2[2].Value(), 0) << "8 cards a hand ends 16";
        EXPECT_EQ(window.Check2[17].Value(), 1);
        // Unticking the deal that stands would leave rorizid with neither 8 nor 16 cards a hand;
        // the rule ticks it again.
        Click(window, 17);
        EXPECT_EQ(window.Check2[17].Value(), 1) << "one deal or the other";
        // The first click ticks 16 and so ends 8; the second unticks 16, which must bring 8 back
        // without a click on it.
        Click(window, 2);
        Click(window, 2);
        EXPECT_EQ(window.Check2[2].Value(), 0);
        EXPECT_EQ(window.Check2[17].Value(), 1) << "16 unticked deals 8 again";
        Click(window, kItemBinokel);
        // The values are 0 or 1, so a sum of 0 means that each of the three is clear.
        EXPECT_EQ(window.Check2[1].Value() + window.Check2[2].Value() + window.Check2[17].Value(), 0);
        EXPECT_FALSE(window.Check2[1].Enabled() || window.Check2[2].Enabled() || window.Check2[17].Enabled());
    });
}

TEST_F(PrefNegTest, TheOtherRulesHoldAsTheBoxesChange) {
    // The groups below run in one window and leave their ticks behind, so a new step belongs where
    // the boxes it needs are free.
    Open(kPrefNegEditing, [&](PrefNeg& window) {
        // Sixteen cards a hand leave out switched suits, the common sequence and the double
        // marriage, which cannot be ticked while it stands and are back as they were without it.
        Click(window, kItemRorizid);
        // Ticked while 8 cards a hand stand, so that there is something for the 16 cards to take
        // away and give back.
        for (const int item : {19, 20, 21}) Click(window, item);
        Click(window, 2);
        EXPECT_EQ(SetItems(window), (Items{kItemRorizid, 1, 2}));
        for (const int item : {19, 20, 21}) {
            EXPECT_FALSE(window.Check2[item].Enabled()) << item;
            // These clicks land on greyed boxes and must change neither what shows nor what is
            // remembered for later.
            Click(window, item);
        }
        EXPECT_EQ(SetItems(window), (Items{kItemRorizid, 1, 2}));
        Click(window, 2);
        // Unticking 16 does two things at once: item 17 is dealt again, and the three options
        // return from what was remembered.
        EXPECT_EQ(SetItems(window), (Items{kItemRorizid, 1, 17, 19, 20, 21}));
        // Item 19 is unticked by the player, then 16 goes on and off again. It has to stay clear,
        // which shows that the remembered state is taken anew each time 16 is ticked.
        Click(window, 19);
        Click(window, 2);
        Click(window, 2);
        EXPECT_EQ(SetItems(window), (Items{kItemRorizid, 1, 17, 20, 21})) << "each as it was before the 16 cards";
        // Back to the basis without a choice of deck, so that the deal rules have no part in the
        // checks that follow.
        Click(window, kItemRovavuzi);
        // Trump-led overplay and not needing to trump need "Must Overplay".
        Click(window, 11);
        Click(window, 12);
        Click(window, 23);
        // Both dependants were ticked while 11 stood. Clearing 11 must clear them as well as grey
        // them, or OK would store options without the one they rest on.
        Click(window, 11);
        EXPECT_EQ(window.Check2[12].Value() + window.Check2[23].Value(), 0);
        EXPECT_FALSE(window.Check2[12].Enabled() || window.Check2[23].Enabled());
        // Multi-melded follows the dices melded while "Multi-Meld All" is set, and takes "Score
        // Meld Differences" along with it.
        Click(window, 24);
        // With 24 set and 27 not, item 8 is the player's own choice.
        EXPECT_TRUE(window.Check2[8].Enabled());
        // Now 8 is no longer a choice: it copies 24, here 1, and is greyed. Item 16 is ticked by
        // the same click.
        Click(window, 27);
        EXPECT_EQ(window.Check2[8].Value(), 1);
        EXPECT_FALSE(window.Check2[8].Enabled());
        EXPECT_EQ(window.Check2[16].Value(), 1);
        // While 27 stands, 8 follows 24 down as it followed it up.
        Click(window, 24);
        EXPECT_EQ(window.Check2[8].Value(), 0);
        // Clearing 27 gives up its hold on 8, yet the box stays greyed, because 24 is clear too
        // and that alone is enough to close it.
        Click(window, 27);
        EXPECT_EQ(window.Check2[16].Value(), 0);
        EXPECT_FALSE(window.Check2[8].Enabled()) << "the dices are not melded";
        // "1000 for Double Set" needs "Double Set".
        Click(window, 25);
        Click(window, 33);
        // The needed option goes while its dependant is ticked, the order in which a stale 33
        // could otherwise stay behind.
        Click(window, 25);
        EXPECT_EQ(window.Check2[33].Value(), 0);
        EXPECT_FALSE(window.Check2[33].Enabled());
        // One points goal at most.
        Click(window, 31);
        // Each of the two goals ends the other, so both directions are tried: 18 over 31 here, 31
        // over 18 below.
        Click(window, 18);
        EXPECT_EQ(window.Check2[31].Value(), 0);
        Click(window, 31);
        EXPECT_EQ(window.Check2[18].Value(), 0);
        // Brisque scoring scores all tricks and is never simplified; cleared, both are free again.
        Click(window, 5);
        Click(window, 22);
        EXPECT_EQ(window.Check2[3].Value(), 1);
        EXPECT_EQ(window.Check2[5].Value(), 0);
        EXPECT_FALSE(window.Check2[3].Enabled() || window.Check2[5].Enabled());
        Click(window, 22);
        EXPECT_TRUE(window.Check2[3].Enabled() && window.Check2[5].Enabled());
        // Item 3 was clear before 22 was ticked and stays ticked after 22 goes. Nothing is put
        // back here, unlike the three options that 16 cards a hand leave out.
        EXPECT_EQ(window.Check2[3].Value(), 1);
    });
}

TEST_F(PrefNegTest, TheBasisIsOneOfThreeAndNamesItsGameInFourCaptions) {
    Open(kPrefNegEditing, [&](PrefNeg& window) {
        // Reads the captions anew at each call, as they change with the basis.
        const auto captions = [&] {
            return QStringList{window.Check2[7].Caption(), window.Check2[19].Caption(), window.Check2[10].Caption(),
                               window.Check2[30].Caption()};
        };
        EXPECT_EQ(captions(), (QStringList{QStringLiteral("Red Rovavuzi (P)"), QStringLiteral("Switch Rovavuzi Suits (B)"),
                                           QStringLiteral("Double Rovavuzi (P/K/B)"), QStringLiteral("Grand Rovavuzi (K)")}));
        // An extra option that no basis touches, to show that changing the basis moves the basis
        // and its deck and leaves the rest.
        Click(window, 24);  // "Dices Must Be Melded": something besides the basis
        Click(window, kItemRovavuzi);
        EXPECT_EQ(SetItems(window), (Items{kItemRovavuzi, 24})) << "the set basis cannot be cleared";
        Click(window, kItemBinokel);
        EXPECT_EQ(SetItems(window), (Items{kItemBinokel, 24}));
        EXPECT_EQ(captions(), (QStringList{QStringLiteral("Red Binokel (P)"), QStringLiteral("Switch Binokel Suits (B)"),
                                           QStringLiteral("Double Binokel (P/K/B)"), QStringLiteral("Grand Binokel (K)")}));
        Click(window, kItemRorizid);
        EXPECT_EQ(SetItems(window), (Items{kItemRorizid, 1, 17, 24})) << "rorizid deals 8 cards each from 64";
        EXPECT_EQ(captions()[1], QStringLiteral("Switch Rorizid Suits (B)"));
        // A click on the basis already set must neither clear it nor disturb the deck that hangs
        // on it.
        Click(window, kItemRorizid);
        EXPECT_EQ(SetItems(window), (Items{kItemRorizid, 1, 17, 24}));
        // The basis box's own caption never changes.
        EXPECT_EQ(window.Check2[kItemRorizid].Caption(), QStringLiteral("Rorizid"));
    });
}

TEST_F(PrefNegTest, ClearLeavesTheBasisAndWhatItsDeckNeeds) {
    // The numbers serve to pick the preset button and are never loaded as masks: b of 128 picks
    // Command2, an a other than 0 picks Command4, and the rest Command3.
    const struct {
        int b;
        int a;
        Items left;
    } cases[] = {{128, 0, {kItemRorizid, 1, 17}}, {0, 1 << 14, {kItemBinokel}}, {512, 0, {kItemRovavuzi}}};
    for (const auto& c : cases) {
        Items left;
        Open(kPrefNegEditing, [&](PrefNeg& window) {
            (c.b == 128 ? window.Command2 : c.a ? window.Command4 : window.Command3).Click();
            // None of these five is in a preset, so each click adds one. Item 35 is among them on
            // purpose: the presets leave it alone, while Clear takes it off.
            for (const int item : {4, 6, 11, 20, 35}) Click(window, item);
            window.ClrButt.Click();
            // After a rorizid preset 1 and 17 are still there: without them the basis would stand
            // without its deck and its deal.
            left = SetItems(window);
        });
        EXPECT_EQ(left, c.left);
    }
}

TEST_F(PrefNegTest, OfflineLoadsTheOfflineOptionsAndTheWindowsRulesHoldOverThem) {
    // The player's offline rules may hold what the window's rules exclude (the preferences page
    // keeps a greyed box as the player set it): after "= Offline" the window's rules hold, as
    // after its activation, and OK sends nothing they exclude.
    const struct {
        const char* what;
        int ownA, ownB;
        Items shown;
        // Boxes that must be greyed; others may be as well, so the check below asks for these and
        // does not compare the whole set.
        Items greyed;
    } cases[] = {
        {"multi-melded dices while the dices need not be melded", 1 << 7, 512, {kItemRovavuzi}, {8}},
        {"multi-melded dices with the dices melded", 1 << 7 | 1 << 23, 512, {kItemRovavuzi, 8, 24}, {}},
        {"with Multi-Meld All, the dices' multi-meld follows the dices melded", 1 << 7, 512 | 1 << 2, {kItemRovavuzi, 16, 27}, {8}},
        // A deal of 16 cards a hand stays, and the switched suits go while it stands.
        {"rorizid dealing 16 with switched suits", 1 << 0 | 1 << 1 | 1 << 18, 128, {kItemRorizid, 1, 2}, {1, 19, 20, 21}},
        {"rovavuzi deals from 48 cards", 1 << 0 | 1 << 1 | 1 << 18, 512, {kItemRovavuzi, 19}, {1, 2, 17}},
        {"brisque scoring scores all tricks, never simplified", 1 << 21 | 1 << 4, 512, {kItemRovavuzi, 3, 22}, {3, 5}},
        {"one points goal at most", 1 << 17, 512 | 1 << 6, {kItemRovavuzi, 31}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The OK of the case before has stored its own masks, so each case goes back to the
        // default first.
        Masks(0, 512);
        Prefs().OwnRuleMaskA = c.ownA;
        Prefs().OwnRuleMaskB = c.ownB;
        Items shown, greyed;
        Open(kPrefNegEditing, [&](PrefNeg& window) {
            // The player's offline masks are read at this click; the window had opened on the
            // online ones.
            window.LocResButt.Click();
            shown = SetItems(window);
            greyed = DisabledItems(window);
            window.OKButt.Click();
        });
        EXPECT_EQ(shown, c.shown);
        for (const int item : c.greyed) EXPECT_TRUE(greyed.contains(item)) << item;
        // The expected masks are worked out from the items by MasksOf, so what shows and what is
        // stored are held to the same list.
        EXPECT_EQ(Working(), MasksOf(c.shown)) << "OK sends what the window shows";
    }
}

TEST_F(PrefNegTest, WhatOkStoresShowsAsStoredAndNothingTheRulesRemoveIsStored) {
    // The player's clicks from the default masks (rovavuzi); what OK stored shows again as the
    // window opens, and OK then stores it unchanged.
    const struct {
        const char* what;
        // Clicks in order, some of them on boxes greyed by then. In the first case 19 comes after
        // 2 and is ignored; in the third, 19 is taken off by 2 and returns when 17 ends the 16
        // cards.
        std::vector<int> clicks;
        Items stored;
    } cases[] = {
        {"rorizid dealing 16, then switched suits", {kItemRorizid, 2, 19}, {kItemRorizid, 1, 2}},
        {"rorizid with switched suits, the common sequence and the double marriage, then 16 a hand", {kItemRorizid, 19, 20, 21, 2},
         {kItemRorizid, 1, 2}},
        {"rorizid dealing 16 and back to 8", {kItemRorizid, 19, 2, 17}, {kItemRorizid, 1, 17, 19}},
        {"rorizid's 8 cards a hand unticked", {kItemRorizid, 17}, {kItemRorizid, 1, 17}},
        {"rorizid's deck unticked", {kItemRorizid, 1}, {kItemRorizid, 1, 17}},
        {"a 64-card deck on the rovavuzi basis", {1, 2}, {kItemRovavuzi}},
        {"binokel after rorizid dealing 16", {kItemRorizid, 2, kItemBinokel, 1, 2}, {kItemBinokel}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case begins on the rovavuzi basis, whatever the one before it stored.
        Masks(0, 512);
        Items shown, again;
        Open(kPrefNegEditing, [&](PrefNeg& window) {
            for (const int item : c.clicks) Click(window, item);
            shown = SetItems(window);
            window.OKButt.Click();
        });
        EXPECT_EQ(shown, c.stored);
        EXPECT_EQ(Working(), MasksOf(c.stored));
        // A second opening without a single change: loading and storing must give the same masks
        // back, or options would drift each time the player looks at them.
        Open(kPrefNegEditing, [&](PrefNeg& window) {
            again = SetItems(window);
            window.OKButt.Click();
        });
        EXPECT_EQ(again, c.stored) << "shown as stored";
        EXPECT_EQ(Working(), MasksOf(c.stored)) << "stored unchanged";
    }

    // Masks an earlier copy stored with 16 cards a hand and switched suits (mask A 262403): 16
    // cards a hand show as stored, the switched suits cleared and greyed while they stand, and
    // back once they go.
    Masks(1 << 0 | 1 << 1 | 1 << 8 | 1 << 18, 128);
    Items shown, greyed, without16;
    // The mask's bits 0, 1, 8 and 18 are items 1, 2, 9 and 19, and 1 + 2 + 256 + 262144 = 262403.
    // Loading clears 19 because of item 2.
    Open(kPrefNegEditing, [&](PrefNeg& window) {
        shown = SetItems(window);
        greyed = DisabledItems(window);
        Click(window, 2);
        without16 = SetItems(window);
    });
    EXPECT_EQ(shown, (Items{kItemRorizid, 1, 2, 9}));
    for (const int item : {19, 20, 21}) EXPECT_TRUE(greyed.contains(item)) << item;
    // Item 19 was never seen ticked in this window, so it can only have come back from what
    // loading remembered. Item 17 appears because 8 cards a hand take over from 16.
    EXPECT_EQ(without16, (Items{kItemRorizid, 1, 17, 9, 19}));
}

TEST_F(PrefNegTest, MasksOutsideTheItemsLoadAsTheWindowCanShowThem) {
    const struct {
        const char* what;
        int a, b;
        // What OK stores once the loaded boxes have been through the rules. Items fill bits 0 to
        // 23 of the first mask and 0 to 10 of the second, so 1 << 24 and 1 << 11 are the first to
        // be dropped. For rorizid, which has no deal in its masks, the deck and 8 cards are added:
        // 1 + 65536.
        int okA, okB;
    } cases[] = {
        {"bits beyond the items dropped", 1 << 3 | 1 << 24 | 1 << 30, 512 | 1024 | 1 << 11 | 1 << 20, 1 << 3, 512 | 1024},
        {"no basis: rovavuzi", 1 << 5, 0, 1 << 5, 512},
        {"binokel and rorizid: rorizid, which loads later", 1 << 14, 128, 1 << 0 | 1 << 16, 128},
        {"all three: rovavuzi", 1 << 14, 128 | 512, 0, 512},
        {"the deck follows the basis", 1 << 0 | 1 << 1, 512, 0, 512},
    };
    for (const auto& c : cases) {
        Masks(c.a, c.b);
        // Nothing is clicked but OK, so any difference between the masks before and after is the
        // work of loading.
        Open(kPrefNegEditing, [](PrefNeg& window) { window.OKButt.Click(); });
        EXPECT_EQ(Working(), std::make_pair(c.okA, c.okB)) << c.what;
    }
}

TEST_F(PrefNegTest, EveryActivationShowsTheWorkingMasksAgain) {
    Masks(0, 128);
    Items before, after;
    Open(kPrefNegEditing, [&](PrefNeg& window) {
        // Changes the box alone; the working masks would learn of it on OK.
        Click(window, 4);
        Masks(1 << 3, 0);  // the working masks change meanwhile, and lose their basis
        // Another window over this one; when it closes, this one is active again.
        ShowMessage(QStringLiteral("Meanwhile"), 2, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Over"));
        // Activation arrives through the event loop, so the test waits for its effect. A failed
        // ASSERT here leaves just the callback, and Open still closes the window.
        ASSERT_TRUE(WaitFor([&] { return window.Check2[kItemRovavuzi].Value() == 1; }, 5000));
        after = SetItems(window);
    });
    // Rorizid's 1, 17 and 32 are gone, so the boxes were loaded again from the new masks and not
    // added to the old ones.
    EXPECT_EQ(after, (Items{kItemRovavuzi, 4})) << "no basis loads as rovavuzi even over rorizid";
    // Once as the window opens and once as it is activated again after the message.
    EXPECT_EQ(speech.said.count(QStringLiteral("0:Define your online preferences")), 2);
}

// The prompt spoken as the speech really speaks: it waits in the event loop, and meanwhile the
// player closes the window by its close box.
class ClosingSpeech final : public SoundNeighbour {
public:
    bool windowWentWhileSpeaking = false;
    void SpeakOut(int, const QString&) override {
        // Speech may come when the window is not loaded, and FormInstance must not be asked for
        // one then.
        if (!FormLoaded<PrefNeg>()) return;
        // Becomes null by itself when the window is destroyed, so it can be tested after the
        // pause, where a plain reference could not.
        const QPointer<PrefNeg> window(&FormInstance<PrefNeg>());
        // It fires once the loop below runs, that is, in the middle of the window's activation.
        // With the window as its context, the timer is dropped if the window goes first.
        QTimer::singleShot(0, window, [window] { window->Unload(CloseReason::User); });
        // A loop of its own for 50 ms, in which the close is carried out before SpeakOut returns
        // to the window.
        QEventLoop pause;
        QTimer::singleShot(50, &pause, &QEventLoop::quit);
        pause.exec();
        // Gone from the screen and unloaded; the window's own activation, still under way, holds it
        // in memory until it returns.
        windowWentWhileSpeaking = window.isNull() || !window->IsLoaded();
    }
};

TEST_F(PrefNegTest, AWindowClosedWhileItsPromptIsSpokenIsLeftAlone) {
    // A local that is gone before TearDown, so the fixture's recorder has to take its place again
    // before the test ends.
    ClosingSpeech closing;
    Neighbours().sound = &closing;
    Masks(1 << 3, 512);
    for (const int mode : {kPrefNegEditing, kPrefNegAgreement}) {
        SCOPED_TRACE(mode);
        Online().PrefNegMode = mode;
        // Shown directly and not through Open: the speech closes the window itself, so no queued
        // callback is wanted.
        FormInstance<PrefNeg>().Show(true);
        EXPECT_TRUE(closing.windowWentWhileSpeaking);
        EXPECT_FALSE(FormLoaded<PrefNeg>());
        // The activation goes on after the window has closed and must not store boxes it no longer
        // has. Item 4 and the basis are still there.
        EXPECT_EQ(Working(), std::make_pair(1 << 3, 512)) << "a window closed without OK writes nothing";
    }
    // It opens again as usual.
    Neighbours().sound = &speech;
    Items set;
    Open(kPrefNegEditing, [&](PrefNeg& window) { set = SetItems(window); });
    EXPECT_EQ(set, (Items{kItemRovavuzi, 4}));
}

TEST_F(PrefNegTest, TheModesTextsPromptAndHelp) {
    // Mode 0 is in the table to hold that a mode which is not the agreement's gets the texts,
    // prompt and topic of editing.
    const struct {
        int mode;
        const char* caption;
        QStringList frames;
        const char* prompt;
        int topic;
    } modes[] = {
        {kPrefNegAgreement, "Zodazoda & Ruvuduz Online Alignment Agreement",
         {QStringLiteral("Game Basis"), QStringLiteral("Deal Options"), QStringLiteral("Scoring Options"),
          QStringLiteral("Rule Options")},
         "0:Adjust your preferences", 2501},
        {kPrefNegEditing, "Zodazoda & Ruvuduz - Online Alignment Preferences",
         {QStringLiteral("Preferred Game Basis"), QStringLiteral("Preferred Deal Options"),
          QStringLiteral("Preferred Scoring Options"), QStringLiteral("Preferred Rule Options")},
         "0:Define your online preferences", 2500},
        {0, "Zodazoda & Ruvuduz - Online Alignment Preferences",
         {QStringLiteral("Preferred Game Basis"), QStringLiteral("Preferred Deal Options"),
          QStringLiteral("Preferred Scoring Options"), QStringLiteral("Preferred Rule Options")},
         "0:Define your online preferences", 2500},
    };
    for (const auto& m : modes) {
        // Emptied for each mode, so that entry 0 below is the prompt of this opening.
        speech.said.clear();
        help.topics.clear();
        QString caption;
        QStringList frames;
        QString presets;
        Open(m.mode, [&](PrefNeg& window) {
            caption = window.Caption();
            frames = QStringList{window.fraBasis.Caption(), window.fraDeal.Caption(), window.fraScoring.Caption(),
                                 window.fraRules.Caption()};
            presets = window.fraPresets.Caption();
            // The help button; the topic it asks for reaches the recorder.
            window.Command1.Click();
        });
        EXPECT_EQ(caption, QString::fromUtf8(m.caption));
        EXPECT_EQ(frames, m.frames);
        EXPECT_EQ(presets, QStringLiteral("Set Online Defaults for..."));
        // value(0) gives an empty string for an empty list, so a prompt that was not spoken fails
        // the comparison and does not end the run.
        EXPECT_EQ(speech.said.value(0), QString::fromUtf8(m.prompt));
        EXPECT_EQ(help.topics.value(0), m.topic);
    }
}

TEST_F(PrefNegTest, InTheAgreementTheHostsDifferingItemsStandOut) {
    // 1 << 6 is item 7. On the guest's side below, 1 << 3 is item 4 and 1024 is item 35; the basis
    // is the same on both, so it must not stand out.
    HostMasks(1 << 6, 512);     // the host plays red rovavuzi
    Masks(1 << 3, 512 | 1024);  // the guest scores by round without knocking
    // Weight and colour are compared together, as the highlight uses both: bold with colour 2 for
    // an option the host alone has, bold with colour 4 for one the guest alone has.
    const auto look = [](const CheckBox& box) {
        return std::make_pair(box.FontBold(), box.ForeColor());
    };
    // The same masks in both modes: while editing, the host's masks are there too and must not
    // colour anything.
    for (const int mode : {kPrefNegAgreement, kPrefNegEditing}) {
        Open(mode, [&](PrefNeg& window) {
            const bool agreement = mode == kPrefNegAgreement;
            const auto plain = std::make_pair(false, QBColor(0));
            EXPECT_EQ(look(window.Check2[7]), agreement ? std::make_pair(true, QBColor(2)) : plain) << "the host's only";
            EXPECT_EQ(look(window.Check2[4]), agreement ? std::make_pair(true, QBColor(4)) : plain) << "the guest's only";
            EXPECT_EQ(look(window.Check2[35]), agreement ? std::make_pair(true, QBColor(4)) : plain);
            EXPECT_EQ(look(window.Check2[kItemRovavuzi]), plain) << "both";
            EXPECT_EQ(look(window.Check2[9]), plain) << "neither";
            if (!agreement) return;
            // The highlight follows the boxes as they change, though nothing has been stored:
            // taking the host's option and dropping the guest's own makes both plain at once.
            Click(window, 7);
            Click(window, 4);
            EXPECT_EQ(look(window.Check2[7]), plain);
            EXPECT_EQ(look(window.Check2[4]), plain);
        });
    }
}

TEST_F(PrefNegTest, TheAgreementListsTheDifferencesAndLeavesTheAnswer) {
    HostMasks(1 << 6, 512);
    Masks(0, 512);
    // The masks differ in item 7 alone, so one line is listed, under the caption its box carries.
    const QString text = QStringLiteral("The Host has different online preferences.\n\nIf you accept, the game will be played as "
                                        "follows:\n     Enabled: Red Rovavuzi (P)");
    const struct {
        int button;
        int answer;
    } answers[] = {{1, kGuestDisconnects}, {3, kGuestCounters}, {4, kGuestAccepts}};
    // Button 2, "Adjust", is missing here because it gives no answer of its own: it opens the
    // window and asks again.
    for (const auto& a : answers) {
        RecordMessageBoxes();
        QueuedMessageAnswers().push_back(a.button);
        // A value none of the answers has, so the check below sees that one was really written.
        Online().GuestPrefsAnswer = 99;
        AgreeGuestPrefs();
        ASSERT_EQ(ShownMessages().size(), 1u);
        const ShownMessage& box = ShownMessages()[0];
        // The text is compared without its carriage returns, so the check is on the words and the
        // line feeds.
        EXPECT_EQ(QString(box.message).remove(QLatin1Char('\r')), text);
        EXPECT_EQ(box.kind, 2);
        EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("Disconnect"), QStringLiteral("Adjust"), QStringLiteral("Counter"),
                                            QStringLiteral("Accept")}));
        EXPECT_EQ(box.defaultAnswer, 4);
        EXPECT_EQ(box.title, QStringLiteral("Zodazoda & Ruvuduz - Guest Preference Agreement"));
        EXPECT_EQ(Online().GuestPrefsAnswer, a.answer);
        EXPECT_EQ(Online().PrefNegMode, kPrefNegAgreement);
        EXPECT_EQ(Working(), std::make_pair(0, 512)) << "the answer changes no mask";
    }

    HostMasks(0, 512);
    // With no differences there is nothing to counter, so "Accept" moves up: button 3, which meant
    // a counter-offer above, accepts here. A maintainer who adds a button has to keep both
    // numberings in step.
    for (const auto& a : {std::make_pair(1, kGuestDisconnects), std::make_pair(3, kGuestAccepts)}) {
        RecordMessageBoxes();
        QueuedMessageAnswers().push_back(a.first);
        AgreeGuestPrefs();
        ASSERT_EQ(ShownMessages().size(), 1u);
        const ShownMessage& box = ShownMessages()[0];
        EXPECT_EQ(box.message, QStringLiteral("Preferences agree."));
        // The fourth caption is empty, which is how a box of three buttons is asked for.
        EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("Disconnect"), QStringLiteral("Adjust"), QStringLiteral("Accept"),
                                            QString()}));
        EXPECT_EQ(box.defaultAnswer, 3);
        EXPECT_EQ(box.title, QStringLiteral("Zodazoda & Ruvuduz - Preference Agreement"));
        EXPECT_EQ(Online().GuestPrefsAnswer, a.second);
    }
}

TEST_F(PrefNegTest, ABoxThatCannotShowAgreesToNothing) {
    HostMasks(1 << 6, 512);
    Masks(0, 512);
    Online().GuestPrefsAnswer = kGuestAccepts;  // left from an earlier agreement
    Core().MessageBoxOpen = true;               // another box is up: this one answers 0 unseen
    AgreeGuestPrefs();
    // Lowered again before the checks, so that no later box is held back by it.
    Core().MessageBoxOpen = false;
    EXPECT_TRUE(ShownMessages().empty());
    // An unseen box answers 0, which is none of the buttons. It must count as a refusal, not leave
    // the earlier acceptance standing.
    EXPECT_EQ(Online().GuestPrefsAnswer, kGuestDisconnects);
}

TEST_F(PrefNegTest, AdjustOpensTheWindowAndAsksAgainWithTheDifferencesTakenAfresh) {
    HostMasks(1 << 6, 512);
    Masks(0, 512);
    // "Adjust" in the first box, then button 3 in the second. The second box has no differences to
    // show, so 3 is "Accept" there and not "Counter".
    QueuedMessageAnswers() = {2, 3};
    QString caption;
    // Queued without Open, because here it is the agreement that shows the window.
    QueuedWindowAnswers().push_back([&](Form& form) {
        auto& window = dynamic_cast<PrefNeg&>(form);
        caption = window.Caption();
        Click(window, 7);
        window.OKButt.Click();
    });
    AgreeGuestPrefs();
    EXPECT_EQ(caption, QStringLiteral("Zodazoda & Ruvuduz Online Alignment Agreement"));
    ASSERT_EQ(ShownMessages().size(), 2u);
    EXPECT_TRUE(ShownMessages()[0].message.contains(QStringLiteral("Red Rovavuzi (P)")));
    // The second text comes from masks compared again after OK; had the first comparison been
    // kept, the box would still list item 7.
    EXPECT_EQ(ShownMessages()[1].message, QStringLiteral("Preferences agree.")) << "the host's option taken";
    EXPECT_EQ(Online().GuestPrefsAnswer, kGuestAccepts);
    // Item 7 is bit 6, so the guest now holds 64 and 512, the same as the host.
    EXPECT_EQ(Working(), std::make_pair(1 << 6, 512));
    EXPECT_TRUE(speech.said.contains(QStringLiteral("0:Adjust your preferences")));
}

TEST_F(PrefNegTest, AdjustWhileTheWindowIsOpenWaitsForIt) {
    // The host's masks come while the player edits the online defaults.
    HostMasks(1 << 6, 512);
    Masks(0, 512);
    // The same two answers as when the window is opened by "Adjust" itself: adjust first, then
    // accept in the box of three buttons.
    QueuedMessageAnswers() = {2, 3};
    QString captionAfterBox;
    bool agreed = false;
    Open(kPrefNegEditing, [&](PrefNeg& window) {
        // A zero timer, so the agreement starts inside the event loop of the wait below, as it
        // would when the host's masks arrive while the window is open.
        QTimer::singleShot(0, [&] {
            AgreeGuestPrefs();
            agreed = true;
        });
        // The player, once the window shows the agreement: takes the host's option and OK. A timer
        // of its own, as the agreement waits for the window inside this wait.
        auto* player = new QTimer(&window);
        QObject::connect(player, &QTimer::timeout, [&window, &captionAfterBox, player] {
            // Until the caption changes the window is still the one for editing, and a click now
            // would come before the agreement has asked anything. The timer looks again every 10
            // ms.
            if (!window.Caption().contains(QStringLiteral("Agreement"))) return;
            // Stopped before the clicks, so that a further tick cannot click item 7 back off.
            player->stop();
            captionAfterBox = window.Caption();
            Click(window, 7);
            window.OKButt.Click();
        });
        player->start(10);
        // The agreement is finished once its second box has been answered, which needs the window
        // closed; the wait covers that whole chain.
        ASSERT_TRUE(WaitFor([&] { return agreed; }, 5000));
    });
    EXPECT_EQ(captionAfterBox, QStringLiteral("Zodazoda & Ruvuduz Online Alignment Agreement"));
    ASSERT_EQ(ShownMessages().size(), 2u);
    EXPECT_EQ(ShownMessages()[1].message, QStringLiteral("Preferences agree."));
    EXPECT_EQ(Online().GuestPrefsAnswer, kGuestAccepts);
    EXPECT_EQ(Working(), std::make_pair(1 << 6, 512));
}

TEST_F(PrefNegTest, TheWindowLoadsTenPixelsBelowTheMiddleOfTheMainWindow) {
    // A real form with a place of its own; it stands off the corner of the screen, so a window
    // centred on the screen's origin would not pass.
    Form main;
    main.SetBorderStyle(BorderStyle::Sizable);
    main.Move(1500, 1200, 12000, 9000);
    help.main = &main;
    // Asking for the instance is enough to load the window and place it; it is never shown here.
    PrefNeg& window = FormInstance<PrefNeg>();
    // To the pixel: the window lies on whole pixels.
    EXPECT_NEAR(window.Left(), main.Left() + (main.Width() - window.Width()) / 2, Core().TwipsPerPixelX);
    // The ten pixels are turned into twips before they are added, as all the places here are in
    // twips.
    EXPECT_NEAR(window.Top(), main.Top() + (main.Height() - window.Height()) / 2 + 10 * Core().TwipsPerPixelY,
                Core().TwipsPerPixelY);
    window.Unload();
    // The form is a local and is about to go; the recorder must not keep pointing at it.
    help.main = nullptr;
}

TEST_F(PrefNegTest, WithAutoDialogThePointerGoesToOkOnceTheWindowShows) {
    // A spot away from the OK button, so that a pointer that moved and one that stayed are told
    // apart.
    const QPoint parked(3, 4);
    for (const bool autoDialog : {true, false}) {
        SCOPED_TRACE(autoDialog);
        Prefs().AutoDialog = autoDialog;
        // Parked again for each round, since the first one leaves the pointer on the button.
        pointer::MoveTo(parked.x(), parked.y());
        QPoint middle, shown;
        Open(kPrefNegEditing, [&](PrefNeg& window) {
            // The pointer is moved once the window shows, and the button's place on the screen is
            // not settled before that either.
            WaitUntilOnScreen(window);
            const CommandButton& ok = window.OKButt;
            middle = ok.mapToGlobal(ok.rect().center());
            shown = pointer::Position();
        });
        EXPECT_EQ(shown, autoDialog ? middle : parked);
    }
}

// Every control inside its frame or the window, none over another, every caption whole in its
// control, in bold too (the highlight) and for every game's name in the four captions that carry it.
void ExpectNothingOverlaps(PrefNeg& window) {
    // A child's geometry is given in its parent's coordinates, so the room to fit in starts at 0,
    // 0 and not at the parent's own place.
    const QRect inside(QPoint(0, 0), window.ContainerWidget()->size());
    std::vector<QWidget*> parents{window.ContainerWidget(), &window.fraBasis, &window.fraDeal, &window.fraScoring,
                                  &window.fraRules, &window.fraPresets};
    for (QWidget* parent : parents) {
        const QRect room = parent == window.ContainerWidget() ? inside : QRect(QPoint(0, 0), parent->size());
        // Direct children alone: the boxes in a frame have the frame's coordinates and are
        // compared when the loop comes to that frame.
        const QList<QWidget*> children = parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        std::vector<QWidget*> shown;
        // isHidden tells what was hidden outright, whether or not the parent is on the screen. The
        // cast leaves out helper widgets that are not controls of the form.
        for (QWidget* child : children)
            if (!child->isHidden() && dynamic_cast<ControlBase*>(child)) shown.push_back(child);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // Rectangles that merely touch do not intersect in Qt, so neighbours may stand edge to
            // edge.
            EXPECT_TRUE(room.contains(shown[i]->geometry())) << shown[i]->metaObject()->className();
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << shown[i]->metaObject()->className() << " " << shown[j]->metaObject()->className();
        }
    }
    // Bold text is the wider, so a caption that fits in bold also has room when it is plain.
    QFont bold = window.Check2[1].font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Pixels kept for the tick box and its gap, which share the control's width with the caption.
    constexpr int kTickRoom = 24;
    for (const QString& game : {QStringLiteral("Rovavuzi"), QStringLiteral("Rorizid"), QStringLiteral("Binokel")}) {
        // Renames the captions in the window itself and leaves the last game's name in them, so
        // this check belongs after anything that reads or captures the captions.
        window.SetPNDescs(game);
        for (int item = 1; item <= kRuleItems; ++item) {
            const CheckBox& box = window.Check2[item];
            EXPECT_LE(metrics.horizontalAdvance(box.Caption()) + kTickRoom, box.Width()) << box.Caption().toStdString();
            EXPECT_LE(metrics.height(), box.Height());
        }
    }
    // The label and the buttons are never highlighted, so the plain font is enough; the buttons
    // get 8 pixels more for their edges.
    const QFontMetrics plain(window.Label1.font());
    EXPECT_LE(plain.horizontalAdvance(window.Label1.Caption()), window.Label1.Width());
    for (const CommandButton* button : {&window.Command1, &window.ClrButt, &window.LocResButt, &window.OKButt,
                                        &window.Command2, &window.Command4, &window.Command3})
        EXPECT_LE(plain.horizontalAdvance(button->Caption()) + 8, button->Width()) << button->Caption().toStdString();
}

TEST_F(PrefNegTest, NothingOverlapsAndTheTabRunsDownTheFramesThenAlongTheButtons) {
    Open(kPrefNegEditing, [](PrefNeg& window) {
        ExpectNothingOverlaps(window);
        // The tab order starts at a basis box, and the comparisons below sample one box from each
        // following frame.
        EXPECT_EQ(window.Check2[kItemRorizid].TabIndex(), 0);
        EXPECT_LT(window.Check2[1].TabIndex(), window.Check2[3].TabIndex()) << "dealing before scoring";
        EXPECT_LT(window.Check2[35].TabIndex(), window.Check2[7].TabIndex()) << "scoring before the rules";
        EXPECT_EQ(window.OKButt.TabIndex(), kRuleItems + 6);
    });
}

// The window as the player sees it, in both modes (the agreement with the host's differing items
// highlighted), captured from a real X server (Xvfb under CTest) into build/tests/online/screenshots;
// skipped without one.
using Screenshot = PrefNegTest;

TEST_F(Screenshot, TheOnlinePreferencesWindowInBothModes) {
    // On other platforms, such as Qt's offscreen one, there is no real screen to capture.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    // Items 7 and 10 are the host's alone and 4, 9 and 35 the guest's, so the agreement has both
    // colours to show.
    HostMasks(1 << 6 | 1 << 9, 512);
    Masks(1 << 3 | 1 << 8, 512 | 1024);
    Open(kPrefNegEditing, [](PrefNeg& window) {
        // Captured first, because the overlap check changes the game's name in the captions.
        CaptureWindow(window, QStringLiteral("online_prefs_editing"));
        ExpectNothingOverlaps(window);
    });
    Open(kPrefNegAgreement, [](PrefNeg& window) {
        // A preset over the guest's masks changes many boxes at once, so the picture also shows
        // the highlights after a change.
        window.Command2.Click();
        CaptureWindow(window, QStringLiteral("online_prefs_agreement"));
        ExpectNothingOverlaps(window);
    });
}

// Under a window manager, as the window opens on what was stored: rorizid dealing 16 cards a hand,
// the deck the basis decides and the three options the 16 cards leave out greyed.
TEST_F(Screenshot, RorizidDealingSixteenOpensAsStored) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X server";
    // Lives to the end of the test, so the window opens, is captured and closes under the window
    // manager.
    Openbox wm;
    // A window manager that was tried and did not come up is a failure; one that was not tried at
    // all leads to a skip below.
    if (wm.Tried()) {
        ASSERT_TRUE(wm.Running()) << wm.Reason().toStdString();
    }
    if (!wm.Running()) GTEST_SKIP() << wm.Reason().toStdString();
    // Items 1, 2 and 9 with rorizid's 128. Item 17 is absent, as 16 cards a hand stand in place of
    // 8.
    Masks(1 << 0 | 1 << 1 | 1 << 8, 128);
    Items shown;
    Open(kPrefNegEditing, [&](PrefNeg& window) {
        WaitUntilOnScreen(window);
        shown = SetItems(window);
        CaptureWindow(window, QStringLiteral("online_prefs_rorizid_sixteen"));
    });
    // The 16 cards loaded as stored: had the rules dealt 8 on opening, 17 would be here in place
    // of 2.
    EXPECT_EQ(shown, (Items{kItemRorizid, 1, 2, 9}));
}

}  // namespace
}  // namespace rvz::testing
