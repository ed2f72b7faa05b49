#include "online/pref_neg.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "online/state.h"
#include "platform/color.h"
#include "platform/events.h"
#include "platform/fonts.h"
#include "prefs/rule_masks.h"
#include "prefs/state.h"
#include "scoring/window_layout.h"

#include <array>
#include <optional>
#include <utility>

namespace rvz {

namespace {

// The window's inside, in pixels: two columns of frames, the note below them and the buttons
// along the bottom.
constexpr int kMargin = 8;
constexpr int kColumnWidth = 252;
constexpr int kGap = 6;
constexpr int kRightColumn = kMargin + kColumnWidth + kMargin;
constexpr int kClientWidth = kRightColumn + kColumnWidth + kMargin;
// A frame's first row lies below its caption; each row is one box high.
constexpr int kFirstRow = 20;
constexpr int kRow = 20;
constexpr int kFrameBottom = 6;
constexpr int kBoxLeft = 10;
constexpr int kIndent = 16;
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 25;
constexpr int kPresetWidth = 72;

constexpr int FrameHeight(int rows) { return kFirstRow + rows * kRow + kFrameBottom; }

constexpr int kLeftColumnBottom = kMargin + FrameHeight(3) + kGap + FrameHeight(3) + kGap + FrameHeight(12);
constexpr int kNoteTop = kLeftColumnBottom + 8;
constexpr int kButtonRow = kNoteTop + 22;
constexpr int kClientHeight = kButtonRow + kButtonHeight + 10;

// Where each frame's items stand, top to bottom; a negative item is indented (it depends on the
// box above it).
constexpr int kBasisRows[] = {kItemRorizid, kItemBinokel, kItemRovavuzi};
constexpr int kDealRows[] = {1, -2, -17};
constexpr int kScoringRows[] = {3, 6, 4, 5, 16, 33, 13, 14, 22, 31, 18, 35};
constexpr int kRuleRows[] = {7, 19, 24, -8, 27, 10, 30, 21, 9, 20, 26, 25, 11, -12, -23, 28, 29};
// What a deal of 16 cards a hand (item 2) leaves out.
constexpr int kLeftOutBySixteen[] = {19, 20, 21};

// What the presets set each item to, per column (rorizid, binokel, rovavuzi); -1 leaves it.
constexpr int kPresetRorizid = 0;
constexpr int kPresetBinokel = 1;
constexpr int kPresetRovavuzi = 2;
constexpr std::array<std::array<int, 3>, kRuleItems + 1> kPresetValues = {{
    {-1, -1, -1},                                                      // (no item 0)
    {1, 0, 0}, {0, 0, 0}, {1, 1, 0}, {0, 0, 0}, {0, 0, 0},             // 1-5
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0},             // 6-10
    {0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {0, 1, 0},             // 11-15
    {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0},             // 16-20
    {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},             // 21-25
    {0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {0, 0, 0},             // 26-30
    {0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {-1, -1, -1},          // 31-35
}};
// The order in which a preset sets the items, after its own basis item.
constexpr int kPresetOrder[] = {1,  2,  17, 7,  8,  23, 24, 9,  10, 11, 12, 19, 20, 21, 25, 26,
                                27, 28, 29, 30, 3,  4,  5,  6,  15, 16, 13, 14, 18, 22, 31, 33};
constexpr int kPresetBasis[] = {kItemRorizid, kItemBinokel, kItemRovavuzi};

bool IsBasis(int item) { return item == kItemRorizid || item == kItemBinokel || item == kItemRovavuzi; }

// The mask and bit of an item.
char ItemMask(int item) { return item <= 24 ? 'A' : 'B'; }
int ItemBit(int item) { return item <= 24 ? item - 1 : item - 25; }
// An item's caption as written, which for a basis item is the game's name.
QString ItemCaption(int item) { return RuleMaskCaption(ItemMask(item), ItemBit(item)); }

// Sets BoxRulesBusy for the length of a guarded step.
class BusyScope {
public:
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

PrefNeg::PrefNeg() {
    SetBorderStyle(BorderStyle::FixedDialog);
    SetCaption(QStringLiteral("Default Online Preferences"));
    setFont(fonts::Make(fonts::DialogFontFamily(), fonts::DialogFontSize()));
    // The tab order runs down each frame, then along the buttons.
    int tab = 0;
    auto rows = [this, &tab](Frame& frame, const auto& items) {
        int top = kFirstRow;
        for (const int entry : items) {
            const int item = entry < 0 ? -entry : entry;
            const int left = entry < 0 ? kBoxLeft + kIndent : kBoxLeft;
            CheckBox& box = Check2.Load(item, frame, ItemCaption(item));
            box.Move(left, top, kColumnWidth - left - kGap, kRow);
            box.OnClick = [this, item] { Check2_Click(item); };
            box.SetTabIndex(tab++);
            top += kRow;
        }
    };
    rows(fraBasis, kBasisRows);
    rows(fraDeal, kDealRows);
    rows(fraScoring, kScoringRows);
    rows(fraRules, kRuleRows);
    for (CommandButton* button : {&Command2, &Command4, &Command3, &Command1, &ClrButt, &LocResButt, &OKButt})
        button->SetTabIndex(tab++);
    LayOut();

    Command2.OnClick = [this] { Preset(kPresetRorizid); };
    Command4.OnClick = [this] { Preset(kPresetBinokel); };
    Command3.OnClick = [this] { Preset(kPresetRovavuzi); };
    ClrButt.OnClick = [this] { ClrButt_Click(); };
    LocResButt.OnClick = [this] { LocResButt_Click(); };
    Command1.OnClick = [this] { Command1_Click(); };
    OKButt.OnClick = [this] { OKButt_Click(); };
}

void PrefNeg::LayOut() {
    int top = kMargin;
    fraBasis.Move(kMargin, top, kColumnWidth, FrameHeight(3));
    top += FrameHeight(3) + kGap;
    fraDeal.Move(kMargin, top, kColumnWidth, FrameHeight(3));
    top += FrameHeight(3) + kGap;
    fraScoring.Move(kMargin, top, kColumnWidth, FrameHeight(12));

    constexpr int kRulesHeight = FrameHeight(17);
    fraRules.Move(kRightColumn, kMargin, kColumnWidth, kRulesHeight);
    const int presetsTop = kMargin + kRulesHeight + kGap;
    const int presetsHeight = kLeftColumnBottom - presetsTop;
    fraPresets.Move(kRightColumn, presetsTop, kColumnWidth, presetsHeight);
    const int presetRow = kFirstRow + (presetsHeight - kFirstRow - kButtonHeight) / 2;
    const int presetGap = (kColumnWidth - 3 * kPresetWidth) / 4;
    Command2.Move(presetGap, presetRow, kPresetWidth, kButtonHeight);
    Command4.Move(2 * presetGap + kPresetWidth, presetRow, kPresetWidth, kButtonHeight);
    Command3.Move(3 * presetGap + 2 * kPresetWidth, presetRow, kPresetWidth, kButtonHeight);

    Label1.SetAlignment(2);
    Label1.Move(kMargin, kNoteTop, kClientWidth - 2 * kMargin, 18);
    constexpr int kButtonGap = 12;
    const int buttonsLeft = (kClientWidth - 4 * kButtonWidth - 3 * kButtonGap) / 2;
    CommandButton* buttons[] = {&Command1, &ClrButt, &LocResButt, &OKButt};
    for (int i = 0; i < 4; ++i)
        buttons[i]->Move(buttonsLeft + i * (kButtonWidth + kButtonGap), kButtonRow, kButtonWidth, kButtonHeight);

    SizeInsideTwips(*this, kClientWidth * Core().TwipsPerPixelX, kClientHeight * Core().TwipsPerPixelY);
}

void PrefNeg::Form_Load() {
    try {
        PlaceOverMainWindow(*this);
        if (Prefs().AutoDialog) PointAt(OKButt);
    } catch (...) {
        ReportCurrentError(Where("Prefneg:Form_Load"));
    }
}

void PrefNeg::Form_Activate() {
    try {
        QString prompt;
        if (Online().PrefNegMode == kPrefNegAgreement) {
            SetCaption(GameTitle + QStringLiteral(" Online Alignment Agreement"));
            fraDeal.SetCaption(QStringLiteral("Deal Options"));
            fraScoring.SetCaption(QStringLiteral("Scoring Options"));
            fraRules.SetCaption(QStringLiteral("Rule Options"));
            fraBasis.SetCaption(QStringLiteral("Game Basis"));
            prompt = QStringLiteral("Adjust your preferences");
        } else {
            SetCaption(GameTitle + QStringLiteral(" - Online Alignment Preferences"));
            fraDeal.SetCaption(QStringLiteral("Preferred Deal Options"));
            fraScoring.SetCaption(QStringLiteral("Preferred Scoring Options"));
            fraRules.SetCaption(QStringLiteral("Preferred Rule Options"));
            fraBasis.SetCaption(QStringLiteral("Preferred Game Basis"));
            prompt = QStringLiteral("Define your online preferences");
        }
        // The prompt waits with events running, and the player may close the window meanwhile:
        // nothing more is done to a window that went.
        const FormHold self(*this);
        Neighbours().sound->SpeakOut(0, prompt);
        if (!self.Shown()) return;
        LoadGuestPrefs();
        CheckPrefNeqButtons(-1);
    } catch (...) {
        ReportCurrentError(Where("Prefneg:Form_Activate"));
    }
}

int PrefNeg::Box(int item) const { return Check2[item].Value(); }
void PrefNeg::SetBox(int item, int value) { Check2[item].SetValue(value); }
void PrefNeg::EnableBox(int item, bool on) { Check2[item].SetEnabled(on); }
void PrefNeg::ClearAndDisable(int item) {
    SetBox(item, 0);
    EnableBox(item, false);
}

void PrefNeg::Check2_Click(int index) {
    try {
        CheckPrefNeqButtons(index);
    } catch (...) {
        ReportCurrentError(Where("Prefneg:Check2_Click", index));
    }
}

void PrefNeg::LoadMasks(int maskA, int maskB) {
    // A load sets every box afresh: what a box loads is its own value, also where 16 cards a hand
    // hold it clear, and no value of before is given back.
    ownBeforeSixteen_ = {};
    const auto loaded = [maskA, maskB](int item) { return ((item <= 24 ? maskA : maskB) >> ItemBit(item)) & 1; };
    // The basis first (of several, the last in item order wins), so that the deck it decides
    // does not replace the deal that was stored with it.
    for (int item = 1; item <= kRuleItems; ++item)
        if (IsBasis(item)) SetBox(item, loaded(item));
    for (int item = 1; item <= kRuleItems; ++item) {
        if (IsBasis(item)) continue;
        const int value = loaded(item);
        SetBox(item, value);
        std::optional<int>& own = ownBeforeSixteen_[static_cast<std::size_t>(item)];
        if (own) own = value;
    }
}

void PrefNeg::LoadGuestPrefs() {
    try {
        const OnlineState& o = Online();
        int maskB = o.DefaultRuleMaskB;
        // Masks without a basis are rovavuzi's. Loaded as the rovavuzi bit, not only set at the end:
        // a basis box already set (the window activated again) cannot be cleared by loading.
        const bool noBasis = !((o.DefaultRuleMaskA >> kBinokelBitA) & 1) && !((maskB >> kBeziqueBitB) & 1) && !((maskB >> kRovavuziBitB) & 1);
        if (noBasis) maskB |= 1 << kRovavuziBitB;
        LoadMasks(o.DefaultRuleMaskA, maskB);
        if (Box(kItemRorizid) == 0 && Box(kItemBinokel) == 0 && Box(kItemRovavuzi) == 0) SetBox(kItemRovavuzi, 1);
    } catch (...) {
        ReportCurrentError(Where("Prefneg:LoadGuestPrefs"));
    }
}

void PrefNeg::EncodeNegPrefs() {
    try {
        OnlineState& o = Online();
        o.DefaultRuleMaskA = 0;
        o.DefaultRuleMaskB = 0;
        for (int item = 1; item <= kRuleItems; ++item) {
            if (Box(item) != 1) continue;
            std::int32_t& mask = item <= 24 ? o.DefaultRuleMaskA : o.DefaultRuleMaskB;
            mask |= 1 << ItemBit(item);
        }
    } catch (...) {
        ReportCurrentError(Where("Prefneg:EncodeNegPrefs"));
    }
}

void PrefNeg::SetPNDescs(const QString& GameName) {
    try {
        for (const int item : {7, 19, 10, 30}) Check2[item].SetCaption(RuleMaskCaption(ItemMask(item), ItemBit(item), GameName));
    } catch (...) {
        ReportCurrentError(Where("Prefneg:SetPNDescs", GameName));
    }
}

void PrefNeg::CheckPrefNeqButtons(int Index) {
    try {
        if (BoxRulesBusy) return;
        ++BoxRuleRuns;
        // The basis is a radio group whose set box cannot be cleared by clicking it.
        if (IsBasis(Index)) {
            BusyScope busy(BoxRulesBusy);
            if (Box(Index) == 0) SetBox(Index, 1);
            for (const int other : {kItemRorizid, kItemBinokel, kItemRovavuzi})
                if (other != Index && Box(other) == 1) SetBox(other, 0);
        }
        // The basis names its game in four captions.
        if (Index == -1 || IsBasis(Index)) {
            for (const int basis : kBasisRows)
                if (Box(basis) == 1) SetPNDescs(ItemCaption(basis));
        }
        // The basis decides the deck, 64 cards for rorizid and 48 for the others, at every change:
        // the deck box shows it, greyed, so that no other deck can be stored with the basis.
        const bool rorizid = Box(kItemRorizid) == 1;
        const bool anyBasis = rorizid || Box(kItemBinokel) == 1 || Box(kItemRovavuzi) == 1;
        if (anyBasis) {
            BusyScope busy(BoxRulesBusy);
            SetBox(1, rorizid ? 1 : 0);
        }
        EnableBox(1, !anyBasis);
        // 16 and 8 cards a hand exclude each other. Loaded together (a mask the window never
        // writes), the 8 stays.
        if ((Index == 17 || Index == -1) && Box(17) == 1 && Box(2) == 1) {
            SetBox(2, 0);
        } else if (Index == 2 && Box(2) == 1 && Box(17) == 1) {
            SetBox(17, 0);
        }
        // Rorizid deals 8 cards a hand unless 16 are chosen: one of the two is always set.
        if (rorizid && Box(2) == 0 && Box(17) == 0) SetBox(17, 1);
        // Both deal sizes need the 64-card deck.
        if (Box(1) == 0) {
            ClearAndDisable(2);
            ClearAndDisable(17);
        } else {
            EnableBox(2, true);
            EnableBox(17, true);
        }
        // Sixteen cards a hand leave out switched suits, the common sequence and the double
        // marriage: cleared and greyed while it is set, so that none of them can be ticked after
        // it. Each keeps its own value meanwhile (as loaded) and has it back once the 16 cards go
        // again, so that a load whose basis clears the deal shows them as they were.
        for (const int item : kLeftOutBySixteen) {
            std::optional<int>& own = ownBeforeSixteen_[static_cast<std::size_t>(item)];
            BusyScope busy(BoxRulesBusy);
            if (Box(2) == 1) {
                if (!own) own = Box(item);
                SetBox(item, 0);
                EnableBox(item, false);
            } else {
                if (own) SetBox(item, *std::exchange(own, std::nullopt));
                EnableBox(item, true);
            }
        }
        // Overplaying when trump is led, and not needing to trump, refine "Must Overplay".
        if (Box(11) == 0) {
            ClearAndDisable(12);
            ClearAndDisable(23);
        } else {
            EnableBox(12, true);
            EnableBox(23, true);
        }
        // Multi-melding follows "Multi-Meld All" and depends on melding the dices.
        if (Index == 24 || Index == 27 || Index == -1) {
            if (Box(27) == 1) {
                SetBox(8, Box(24));
                EnableBox(8, false);
            } else if (Box(24) == 0) {
                ClearAndDisable(8);
            } else {
                EnableBox(8, true);
            }
        }
        if (Index == -1 || Index == 25) {
            if (Box(25) == 1)
                EnableBox(33, true);
            else
                ClearAndDisable(33);
        }
        // One points goal at most.
        if ((Index == 31 || Index == -1) && Box(31) == 1 && Box(18) == 1) {
            SetBox(18, 0);
        } else if (Index == 18 && Box(18) == 1 && Box(31) == 1) {
            SetBox(31, 0);
        }
        if (Index == 27) SetBox(16, Box(27));
        // Brisque scoring scores all tricks and excludes simplified scoring.
        if (Index == 22 || Index == -1) {
            if (Box(22) == 1) {
                SetBox(3, 1);
                SetBox(5, 0);
                EnableBox(3, false);
                EnableBox(5, false);
            } else {
                EnableBox(3, true);
                EnableBox(5, true);
            }
        }
        Highlight();
    } catch (...) {
        ReportCurrentError(Where("Prefneg:CheckPrefNeqButtons", Index));
    }
}

// In the agreement, the items in which the player differs from the host: bold, red where the
// player has the option, green where the host has it.
void PrefNeg::Highlight() {
    const bool agreement = Online().PrefNegMode == kPrefNegAgreement;
    for (int item = 1; item <= kRuleItems; ++item) {
        CheckBox& box = Check2[item];
        const bool differs = agreement && box.Value() != HostPref(item);
        const Color colour = !differs ? QBColor(0) : box.Value() == 1 ? QBColor(4) : QBColor(2);
        // Only what changes: the rules run often, and each new font lays the box out again.
        if (box.FontBold() != differs) box.SetFontBold(differs);
        if (box.ForeColor() != colour) box.SetForeColor(colour);
    }
}

void PrefNeg::Preset(int column) {
    static const char* const kNames[] = {"Prefneg:Command2_Click", "Prefneg:Command4_Click", "Prefneg:Command3_Click"};
    try {
        SetBox(kPresetBasis[column], 1);
        for (const int item : kPresetOrder) {
            const int value = kPresetValues[item][column];
            if (value >= 0) SetBox(item, value);
        }
    } catch (...) {
        ReportCurrentError(Where(kNames[column]));
    }
}

void PrefNeg::ClrButt_Click() {
    try {
        for (int item = 1; item <= kRuleItems; ++item) SetBox(item, 0);
    } catch (...) {
        ReportCurrentError(Where("Prefneg:ClrButt_Click"));
    }
}

void PrefNeg::LocResButt_Click() {
    try {
        LoadMasks(Prefs().OwnRuleMaskA, Prefs().OwnRuleMaskB);
        // The offline rules may hold what the window's rules exclude (the preferences page keeps
        // a greyed box as the player set it): all the window's rules hold again after the load, as
        // after the activation's, so OK never sends a combination they exclude.
        CheckPrefNeqButtons(-1);
    } catch (...) {
        ReportCurrentError(Where("Prefneg:LocResButt_Click"));
    }
}

void PrefNeg::Command1_Click() {
    try {
        Neighbours().mainWindow->ShowHelp(Online().PrefNegMode == kPrefNegAgreement ? 2501 : 2500);
    } catch (...) {
        ReportCurrentError(Where("Prefneg:Command1_Click"));
    }
}

void PrefNeg::OKButt_Click() {
    try {
        EncodeNegPrefs();
        Unload();
    } catch (...) {
        ReportCurrentError(Where("Prefneg:OKButt_Click"));
    }
}

int HostPref(int Item) {
    try {
        if (Item < 1 || Item > kRuleItems) return 0;
        const OnlineState& o = Online();
        const int mask = Item <= 24 ? o.PeerRuleMaskA : o.PeerRuleMaskB;
        return (mask >> ItemBit(Item)) & 1;
    } catch (...) {
        ReportCurrentError(Where("Prefneg:HostPref", Item));
    }
    return 0;
}

namespace {

// The window in its agreement texts; when it is open already (the host's masks came while the
// player edited the online defaults), it shows them as it becomes active again, and the answer
// waits until the player closed it.
void AdjustGuestPrefs() {
    if (FormLoaded<PrefNeg>() && FormInstance<PrefNeg>().isVisible()) {
        WaitFor([] { return !FormLoaded<PrefNeg>() || !FormInstance<PrefNeg>().isVisible(); });
        return;
    }
    FormInstance<PrefNeg>().Show(true);
}

}  // namespace

void AgreeGuestPrefs() {
    try {
        OnlineState& o = Online();
        o.PrefNegMode = kPrefNegAgreement;
        // Until the player answers: a box that could not be shown agrees to nothing.
        o.GuestPrefsAnswer = kGuestDisconnects;
        // The link the agreement is for: one ended meanwhile (the host lost, told as the box
        // closed) leaves nobody to answer or to adjust for.
        const auto session = o.LinkSession;
        const auto hostGone = [&o, session] { return o.LinkSession != session || o.LinkDropped; };
        for (;;) {
            const QString differences = OnlinePrefsDiscrepencies();
            int answer = 0;
            if (!differences.isEmpty()) {
                const QString text = QStringLiteral("The Host has different online preferences.") + CrLf + CrLf +
                                     QStringLiteral("If you accept, the game will be played as follows:") + differences;
                answer = ShowMessage(text, 2, QStringLiteral("Disconnect"), QStringLiteral("Adjust"), QStringLiteral("Counter"),
                                     QStringLiteral("Accept"), 4, GameTitle + QStringLiteral(" - Guest Preference Agreement"));
                if (answer == 3) o.GuestPrefsAnswer = kGuestCounters;
                if (answer == 4) o.GuestPrefsAnswer = kGuestAccepts;
            } else {
                answer = ShowMessage(QStringLiteral("Preferences agree."), 2, QStringLiteral("Disconnect"), QStringLiteral("Adjust"),
                                     QStringLiteral("Accept"), QString(), 3, GameTitle + QStringLiteral(" - Preference Agreement"));
                if (answer == 3) o.GuestPrefsAnswer = kGuestAccepts;
            }
            if (answer == 1) o.GuestPrefsAnswer = kGuestDisconnects;
            if (hostGone()) {
                o.GuestPrefsAnswer = kGuestDisconnects;
                return;
            }
            if (answer != 2) return;
            AdjustGuestPrefs();
            if (hostGone()) {
                o.GuestPrefsAnswer = kGuestDisconnects;
                return;
            }
        }
    } catch (...) {
        ReportCurrentError(Where("Commcode:AgreeGuestPrefs"));
    }
}

}  // namespace rvz
