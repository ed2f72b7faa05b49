#include "display/cards/hand_drawing.h"

#include "audio/state.h"
#include "core/error.h"
#include "core/waiting.h"
#include "display/animation/animation_state.h"
#include "display/animation/gesture.h"
#include "display/cards/blitter.h"
#include "display/cards/card_areas.h"
#include "display/cards/card_state.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/hand_geometry.h"
#include "model/hands.h"
#include "model/link_state.h"
#include "model/state.h"
#include "prefs/state.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

namespace rvz {

namespace {

using gdi::rop::NotSrcCopy;
using gdi::rop::SrcCopy;

int Mul(int a, int b) { return CheckInt16(static_cast<long long>(a) * b); }
int Add(int a, int b) { return CheckInt16(static_cast<long long>(a) + b); }

// The card lifted out of the hand is being dragged: the float card shows over the table.
bool FloatCardShown() { return FloatCard().Visible(); }

// The slot of the card pressed with the mouse, 0 none.
int MousedSlot() { return CardMousedSeq(); }

// The highest slot from `count` down to 1 that holds a card and is not `skip`; 0 when none.
int LastHeld(const CardSlots& cards, int count, int skip = 0) {
    for (int k = count; k >= 1; --k) {
        if (cards[k] != kEmptySlot && k != skip) return k;
    }
    return 0;
}

// One copy with CardHiliteColor set to `colour`, put back however the copy ends.
void CrdBltInColour(gdi::Surface& dest, int x, int y, int w, int h, int colour) {
    PrefsState& p = Prefs();
    const int held = p.CardHiliteColor;
    p.CardHiliteColor = colour;
    const CardDisplayState& s = CardDisplay();
    CrdBlt(dest, x, y, w, h, s.ImageSourceX, s.ImageSourceY, NotSrcCopy);
    p.CardHiliteColor = held;
}

// Whether ShowPlayer in the mode clears the whole area before it draws.
bool ShowPlayerClearsFirst(int mode) {
    const GameState& g = Game();
    if (TableLayout().AwaitingStartClick) return false;
    if (g.PlayerHandCount == 0 || (mode == 4 && g.PlayerHandCount == g.MeldBuildCount)) return true;
    const PictureBox* floatCard = TableBoxes().picFloatCard;
    return mode == 1 && floatCard &&
           (floatCard->Height() >= TheTableLayoutLink().cardHeight || !AnimState().SuperSlideActive);
}

}  // namespace

namespace {

// What one slot's drawing copies: the card (or none), where, how wide, and how it is coloured.
struct SlotCopy {
    enum Kind { Hilite, Ambiguous, Taken, Back, Meld, Face };
    bool drawn = false;  // false: the call draws nothing at all
    int x = 0, y = 0, width = 0, blank = 0, last = 0;
    int srcX = 0, srcY = 0;
    Kind kind = Face;
};

SlotCopy PlanPlayerSlot(int i, int w, std::uint32_t m) {
    const GameState& g = Game();
    const CardDisplayGeometry& geo = HandGeometry();
    const TableLayoutLink& table = TheTableLayoutLink();
    const PrefsState& p = Prefs();
    const int moused = MousedSlot();
    const bool floatShown = FloatCardShown();
    SlotCopy copy;
    if (m != kDrawBlank && (g.PlayerCards[i] == kEmptySlot || (i == moused && floatShown))) return copy;
    copy.drawn = true;

    const int c = g.PlayerCards[i];
    SetImageCoords(c);
    const CardDisplayState& s = CardDisplay();
    copy.srcX = s.ImageSourceX;
    copy.srcY = s.ImageSourceY;
    if (m != kDrawBack && geo.HandStaggered && c != kEmptySlot && (i != moused || !floatShown))
        copy.y = geo.PlayerSuitStagger[SuitOf(c) - 1];

    copy.last = LastHeld(g.PlayerCards, g.PlayerCardCount, moused);
    copy.width = w;
    if (i >= copy.last) copy.width = CheckInt16(static_cast<long long>(geo.PlayerHandWidth) - Mul(geo.PlayerCardStep, i - 1));
    if (m != kDrawBlank && (p.TrueCorners || geo.HandStaggered)) {
        copy.width = table.cardWidth;
    } else if (m == kDrawBlank) {
        copy.blank = copy.width;
        copy.width = 0;
    } else if (copy.width > table.cardWidth) {
        copy.blank = copy.width - table.cardWidth;
        copy.width = table.cardWidth;
    }
    copy.x = Add(geo.PlayerHandLeft, Mul(geo.PlayerCardStep, i - 1));

    const bool autoActive = AutoState().AutoActive;
    const VbArray<int, 1, 2>& pair = Audio().AmbiguousCardPair;
    if (g.PlayerHilites[i] && (i != moused || AnimState().MouseHiliteCard != 0)) {
        copy.kind = SlotCopy::Hilite;
    } else if (!autoActive && pair[1] != 0 && (i == pair[1] || i == pair[2])) {
        copy.kind = SlotCopy::Ambiguous;
    } else if (!autoActive && g.TakenCardHilite && i == g.TakenCardSlot) {
        copy.kind = SlotCopy::Taken;
    } else if (m == kDrawBack) {
        copy.kind = SlotCopy::Back;
        copy.srcX = BackSourceX();
        copy.srcY = BackSourceY();
    } else if (geo.MeldsColored && g.PlayerMeldStart[1] != kNoGroup && i >= g.PlayerMeldStart[1]) {
        copy.kind = SlotCopy::Meld;
    }
    return copy;
}

void DrawPlayerSlot(int i, const SlotCopy& copy) {
    const GameState& g = Game();
    const CardDisplayGeometry& geo = HandGeometry();
    const TableLayoutLink& table = TheTableLayoutLink();
    gdi::Surface& area = PlayerArea().Dc();
    const int x = copy.x, y = copy.y, width = copy.width, height = table.cardHeight;
    const int tableColour = Prefs().MainTableColor;
    if (width != 0) {
        switch (copy.kind) {
        case SlotCopy::Hilite: CrdBlt(area, x, y, width, height, copy.srcX, copy.srcY, NotSrcCopy); break;
        case SlotCopy::Ambiguous: CrdBltInColour(area, x, y, width, height, kAmbiguousCardColor); break;
        case SlotCopy::Taken: CrdBltInColour(area, x, y, width, height, kTakenCardColor); break;
        case SlotCopy::Meld: CrdBlt(area, x, y, width, height, copy.srcX, copy.srcY, kTintWithMeldColor); break;
        case SlotCopy::Back:
        case SlotCopy::Face: CrdBlt(area, x, y, width, height, copy.srcX, copy.srcY, SrcCopy); break;
        }
        // A card whose slices span more than the card: the rest of its span shows the table.
        const int span = Mul(geo.PlayerSlices, geo.PlayerCardStep);
        if (span - 1 > table.cardWidth && width == table.cardWidth)
            BoxClear(area, x + table.cardWidth, y, span - table.cardWidth, height, tableColour);
    }
    if (copy.blank != 0) BoxClear(area, x + width, y, copy.blank, height, tableColour);
    // Empty slots follow the last card.
    if (i == copy.last && copy.last != g.PlayerCardCount)
        BoxClear(area, x + table.cardWidth, y, table.cardWidth, height, tableColour);
}

SlotCopy PlanOpponentSlot(int i, int w, std::uint32_t m) {
    const GameState& g = Game();
    const CardDisplayGeometry& geo = HandGeometry();
    const TableLayoutLink& table = TheTableLayoutLink();
    SlotCopy copy;
    if (m != kDrawBlank && g.OpponentCards[i] == kEmptySlot) return copy;

    const int c = g.OpponentCards[i];
    SetImageCoords(c);
    const int last = LastHeld(g.OpponentCards, g.OpponentCardCount);
    int width = w;
    if (i >= last) width = CheckInt16(static_cast<long long>(geo.OpponentHandWidth) - Mul(geo.OpponentCardPitch, i - 1));
    if (m != kDrawBlank && Prefs().TrueCorners) {
        width = table.cardWidth;
    } else if (m == kDrawBlank) {
        width = 0;
    } else if (width > table.cardWidth) {
        width = table.cardWidth;
    }
    copy.x = Add(geo.OpponentHandLeft, Mul(geo.OpponentCardPitch, i - 1));
    if (width == 0) return copy;
    copy.drawn = true;
    copy.width = width;
    const int firstGroup = g.OpponentMeldStart[1];
    if (m == SrcCopy || (firstGroup != kNoGroup && i >= firstGroup)) {
        // Melded cards always show their face.
        copy.kind = OppCardIsMelded(i) && geo.MeldsColored ? SlotCopy::Meld : SlotCopy::Face;
        const CardDisplayState& s = CardDisplay();
        copy.srcX = s.ImageSourceX;
        copy.srcY = s.ImageSourceY;
    } else {
        copy.kind = SlotCopy::Back;
        copy.srcX = BackSourceX();
        copy.srcY = BackSourceY();
    }
    return copy;
}

void DrawOpponentSlot(const SlotCopy& copy) {
    if (!copy.drawn) return;
    const CardDisplayGeometry& geo = HandGeometry();
    const TableLayoutLink& table = TheTableLayoutLink();
    gdi::Surface& area = OpponentArea().Dc();
    const int height = table.cardHeight;
    CrdBlt(area, copy.x, 0, copy.width, height, copy.srcX, copy.srcY, copy.kind == SlotCopy::Meld ? kTintWithMeldColor : SrcCopy);
    const int span = Mul(geo.OpponentMeldGap, geo.OpponentCardPitch);
    if (span > table.cardWidth && copy.width == table.cardWidth)
        BoxClear(area, copy.x + table.cardWidth, 0, span - table.cardWidth, height, Prefs().MainTableColor);
}

// One call of a hand's drawing: the slot, the visible width and the mode.
struct SlotCall {
    int slot;
    int width;
    std::uint32_t mode;
};

// Whether a copy writes every pixel of the columns [x + 2, x + width - 2) of the area whatever lay
// there before: a plain copy (a face or a back, no tint) of a whole card's height over the whole
// area height does (the rounded corners leave the two columns at each side to what lies beneath);
// a tinted one keeps something of what lay beneath in its top and bottom rows.
bool CopyCovers(const SlotCopy& c, const gdi::Surface& area) {
    const TableLayoutLink& table = TheTableLayoutLink();
    const gdi::Surface& images = CardDisplay().CardImages;
    return c.drawn && (c.kind == SlotCopy::Face || c.kind == SlotCopy::Back) && c.width >= 5 && c.y == 0 &&
           table.cardHeight >= area.Height() && c.srcX >= 0 && c.srcY >= 0 && c.srcX + c.width <= images.Width() &&
           c.srcY + table.cardHeight <= images.Height();
}

// The column each call's copy stops at: a copy the next copy covers need not write past the next
// copy's third column.
std::vector<int> ClipsOf(const std::vector<SlotCopy>& copies, const gdi::Surface& area) {
    std::vector<int> clipRight(copies.size(), std::numeric_limits<int>::max());
    std::size_t next = copies.size();
    for (std::size_t k = copies.size(); k-- > 0;) {
        const SlotCopy& c = copies[k];
        if (!c.drawn || c.width == 0) continue;
        if (next < copies.size() && CopyCovers(copies[next], area)) {
            const SlotCopy& n = copies[next];
            if (c.x + c.width <= n.x + n.width - 2) clipRight[k] = n.x + 2;
        }
        next = k;
    }
    return clipRight;
}

// One step of a hand's drawing on the window's picture: a card copied (CrdBlt's arguments and the
// colours it borrows) or a strip laid with the background (BoxClear's rectangle).
struct HandStep {
    enum Kind { Card, Background };
    Kind kind = Card;
    int x = 0, y = 0, w = 0, h = 0;
    int srcX = 0, srcY = 0;
    std::uint32_t rop = SrcCopy;
    int hilite = 0;  // CardHiliteColor while an inverted card is copied
    int meld = 0;    // MeldColor while a tinted one is
    // The columns [coverFirst, coverEnd) show the step's pixels whatever lay beneath it.
    int coverFirst = 0, coverEnd = 0;

    bool operator==(const HandStep&) const = default;
};

// Two steps leave the same pixels in a column both touch (a strip shows the background wherever
// it lies).
bool SamePixels(const HandStep& a, const HandStep& b) {
    if (a.kind != b.kind || a.y != b.y || a.h != b.h) return false;
    if (a.kind == HandStep::Background) return true;
    return a.x == b.x && a.w == b.w && a.srcX == b.srcX && a.srcY == b.srcY && a.rop == b.rop && a.hilite == b.hilite &&
           a.meld == b.meld;
}

HandStep Strip(int x, int y, int w, int h, const gdi::Surface& area) {
    HandStep strip{.kind = HandStep::Background, .x = x, .y = y, .w = w, .h = h};
    if (y <= 0 && y + h >= area.Height()) {
        strip.coverFirst = x;
        strip.coverEnd = x + w;
    }
    return strip;
}

HandStep CardStep(const SlotCopy& copy, int height, const gdi::Surface& area) {
    HandStep card{.x = copy.x, .y = copy.y, .w = copy.width, .h = height, .srcX = copy.srcX, .srcY = copy.srcY};
    switch (copy.kind) {
    case SlotCopy::Hilite:
        card.rop = NotSrcCopy;
        card.hilite = Prefs().CardHiliteColor;
        break;
    case SlotCopy::Ambiguous:
        card.rop = NotSrcCopy;
        card.hilite = kAmbiguousCardColor;
        break;
    case SlotCopy::Taken:
        card.rop = NotSrcCopy;
        card.hilite = kTakenCardColor;
        break;
    case SlotCopy::Meld:
        card.rop = kTintWithMeldColor;
        card.meld = Prefs().MeldColor;
        break;
    case SlotCopy::Back:
    case SlotCopy::Face: break;
    }
    if (CopyCovers(copy, area)) {
        card.coverFirst = copy.x + 2;
        card.coverEnd = copy.x + copy.width - 2;
    }
    return card;
}

// The steps of one slot of the player's hand, as DrawPlayerSlot takes them.
void AddPlayerSteps(int i, const SlotCopy& copy, const gdi::Surface& area, std::vector<HandStep>& steps) {
    if (!copy.drawn) return;
    const CardDisplayGeometry& geo = HandGeometry();
    const int cardWidth = TheTableLayoutLink().cardWidth, height = TheTableLayoutLink().cardHeight;
    if (copy.width != 0) {
        steps.push_back(CardStep(copy, height, area));
        const int span = Mul(geo.PlayerSlices, geo.PlayerCardStep);
        if (span - 1 > cardWidth && copy.width == cardWidth)
            steps.push_back(Strip(copy.x + cardWidth, copy.y, span - cardWidth, height, area));
    }
    if (copy.blank != 0) steps.push_back(Strip(copy.x + copy.width, copy.y, copy.blank, height, area));
    if (i == copy.last && copy.last != Game().PlayerCardCount)
        steps.push_back(Strip(copy.x + cardWidth, copy.y, cardWidth, height, area));
}

// The steps of one slot of the opponent's row, as DrawOpponentSlot takes them.
void AddOpponentSteps(const SlotCopy& copy, const gdi::Surface& area, std::vector<HandStep>& steps) {
    if (!copy.drawn) return;
    const int cardWidth = TheTableLayoutLink().cardWidth, height = TheTableLayoutLink().cardHeight;
    steps.push_back(CardStep(copy, height, area));
    const int span = Mul(HandGeometry().OpponentMeldGap, HandGeometry().OpponentCardPitch);
    if (span > cardWidth && copy.width == cardWidth) steps.push_back(Strip(copy.x + cardWidth, 0, span - cardWidth, height, area));
}

// A run of the area's columns in which the same steps show: the latest one that covers the run
// and every later one that touches it, on the background when no card covers the run (a strip that
// covers it last shows the background as well). The steps are `count` indices from `from` on in the
// list of the runs' steps.
struct ColumnRun {
    int first = 0, end = 0;
    bool background = true;
    int from = 0, count = 0;
};

struct ColumnRuns {
    std::vector<ColumnRun> runs;
    std::vector<int> steps;
};

ColumnRuns RunsOf(const std::vector<HandStep>& steps, int width) {
    // The steps that start and end touching the columns at each edge, swept left to right. The
    // working lists keep their room from one drawing to the next.
    static std::vector<std::pair<int, int>> events;  // (column, step + 1 starting, -(step + 1) ending)
    static std::vector<int> edges;
    static std::vector<int> touching;  // in the order the steps are taken
    events.clear();
    edges.clear();
    touching.clear();
    edges.push_back(0);
    edges.push_back(width);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const HandStep& s = steps[k];
        const int first = std::max(s.x, 0), end = std::min(s.x + s.w, width);
        if (first >= end) continue;
        const int id = static_cast<int>(k) + 1;
        events.emplace_back(first, id);
        events.emplace_back(end, -id);
        edges.push_back(first);
        edges.push_back(end);
        if (s.coverFirst < s.coverEnd) {
            if (s.coverFirst > first && s.coverFirst < end) edges.push_back(s.coverFirst);
            if (s.coverEnd > first && s.coverEnd < end) edges.push_back(s.coverEnd);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::sort(events.begin(), events.end());
    ColumnRuns out;
    out.runs.reserve(edges.size());
    out.steps.reserve(2 * steps.size() + 2);
    std::size_t e = 0;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const int first = edges[i], end = edges[i + 1];
        for (; e < events.size() && events[e].first <= first; ++e) {
            const int id = events[e].second;
            if (id > 0)
                touching.insert(std::lower_bound(touching.begin(), touching.end(), id - 1), id - 1);
            else
                touching.erase(std::find(touching.begin(), touching.end(), -id - 1));
        }
        bool background = true;
        std::size_t top = 0;
        for (std::size_t t = touching.size(); t-- > 0;) {
            const HandStep& s = steps[static_cast<std::size_t>(touching[t])];
            if (s.coverFirst <= first && end <= s.coverEnd && s.coverFirst < s.coverEnd) {
                background = s.kind == HandStep::Background;
                top = background ? t + 1 : t;
                break;
            }
        }
        const auto shown = touching.begin() + static_cast<std::ptrdiff_t>(top);
        const int count = static_cast<int>(touching.end() - shown);
        // A run showing what the run before it shows lengthens that one.
        if (!out.runs.empty()) {
            ColumnRun& last = out.runs.back();
            if (last.background == background && last.count == count &&
                std::equal(shown, touching.end(), out.steps.begin() + last.from)) {
                last.end = end;
                continue;
            }
        }
        out.runs.push_back({.first = first, .end = end, .background = background, .from = static_cast<int>(out.steps.size()), .count = count});
        out.steps.insert(out.steps.end(), shown, touching.end());
    }
    return out;
}

// What a hand's area shows after its last drawing by columns: the steps and their column runs,
// with the identity of the area's pixels then and of everything else those pixels depend on.
struct HandPicture {
    qint64 drawing = 0;
    qint64 images = 0;
    std::array<qint64, 10> inputs{};
    std::vector<HandStep> steps;
    ColumnRuns runs;
};

HandPicture& PlayerPicture() {
    static HandPicture picture;
    return picture;
}

HandPicture& OpponentPicture() {
    static HandPicture picture;
    return picture;
}

std::array<qint64, 10> PictureInputs(const PictureBox& area) {
    const TableLayoutLink& table = TheTableLayoutLink();
    return {TableLayout().picBackground.Image().cacheKey(),
            area.Left(),
            area.Top(),
            area.Dc().Width(),
            area.Dc().Height(),
            reinterpret_cast<qint64>(TableBoxes().PlayerSuperSlideArea),
            Prefs().TrueCorners ? 1 : 0,
            table.cardWidth,
            table.cardHeight,
            table.cardSize};
}

// Whether the area may be drawn by columns: it is cleared with the window's picture.
bool DrawnByColumns(const PictureBox& area) {
    return !TableLayout().DisplayFrozen && Prefs().TableEffect && area.Picture().IsNull();
}

// The columns [first, end) in which the runs of the two drawings differ.
std::vector<std::pair<int, int>> ChangedColumns(const HandPicture& before, const std::vector<HandStep>& steps,
                                                const ColumnRuns& runs, int width) {
    std::vector<std::pair<int, int>> changed;
    std::size_t i = 0, j = 0;
    for (int x = 0; x < width;) {
        while (before.runs.runs[i].end <= x) ++i;
        while (runs.runs[j].end <= x) ++j;
        const ColumnRun& a = before.runs.runs[i];
        const ColumnRun& b = runs.runs[j];
        const int end = std::min(a.end, b.end);
        bool same = a.background == b.background && a.count == b.count;
        for (int k = 0; same && k < a.count; ++k) {
            same = SamePixels(before.steps[static_cast<std::size_t>(before.runs.steps[static_cast<std::size_t>(a.from + k)])],
                              steps[static_cast<std::size_t>(runs.steps[static_cast<std::size_t>(b.from + k)])]);
        }
        if (!same) {
            if (!changed.empty() && changed.back().second == x)
                changed.back().second = end;
            else
                changed.emplace_back(x, end);
        }
        x = end;
    }
    return changed;
}

// A hand drawn by columns: only the columns whose steps differ from the area's last drawing by
// columns (all of them when the area has been drawn on since, or what it depends on changed), each
// step only where it shows. The same pixels as clearing the area and taking every step in turn.
class ColumnDrawing {
public:
    ColumnDrawing(PictureBox& area, HandPicture& picture, std::vector<HandStep> steps)
        : area_(area), picture_(picture), steps_(std::move(steps)) {
        const int width = area.Dc().Width();
        inputs_ = PictureInputs(area);
        const bool known = picture.drawing != 0 && picture.drawing == area.Dc().Image().cacheKey() &&
                           picture.images == CardFacesKey() && picture.inputs == inputs_;
        picture.drawing = 0;
        // The same steps over the same picture: every column stays as it is, and the plan is kept.
        if (known && steps_ == picture.steps) {
            runs_ = std::move(picture.runs);
            return;
        }
        runs_ = RunsOf(steps_, width);
        if (width <= 0) return;
        changed_ = known ? ChangedColumns(picture, steps_, runs_, width) : std::vector<std::pair<int, int>>{{0, width}};
        // Each piece of a run in a changed column: the background beneath it, then its steps.
        pieces_.reserve(runs_.steps.size());
        std::size_t r = 0;
        for (const auto& [first, end] : changed_) {
            while (r < runs_.runs.size() && runs_.runs[r].end <= first) ++r;
            for (std::size_t q = r; q < runs_.runs.size() && runs_.runs[q].first < end; ++q) {
                const ColumnRun& run = runs_.runs[q];
                const int a = std::max(first, run.first), b = std::min(end, run.end);
                if (run.background) Add(background_, a, b);
                for (int k = 0; k < run.count; ++k) pieces_.push_back({runs_.steps[static_cast<std::size_t>(run.from + k)], a, b});
            }
        }
        // Grouped by step, in the order of the steps, each step's pieces left to right.
        std::vector<int> start(steps_.size() + 1, 0);
        for (const Piece& piece : pieces_) ++start[static_cast<std::size_t>(piece.step) + 1];
        for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
        std::vector<Piece> grouped(pieces_.size());
        for (const Piece& piece : pieces_) grouped[static_cast<std::size_t>(start[static_cast<std::size_t>(piece.step)]++)] = piece;
        pieces_ = std::move(grouped);
    }

    // Lays the background where it shows in a changed column.
    void LayBackground() {
        const int height = area_.Dc().Height();
        for (const auto& [first, end] : background_) DrawBackground(area_, first, 0, end - first, height, TableLayout().picBackground);
    }

    // Takes the steps in turn, each where it shows in a changed column (neighbouring pieces at
    // once), and remembers the picture.
    void TakeSteps() {
        gdi::Surface& dc = area_.Dc();
        for (std::size_t i = 0; i < pieces_.size();) {
            const int step = pieces_[i].step;
            int first = pieces_[i].first, end = pieces_[i].end;
            for (++i; i < pieces_.size() && pieces_[i].step == step; ++i) {
                if (pieces_[i].first != end) {
                    Take(dc, steps_[static_cast<std::size_t>(step)], first, end);
                    first = pieces_[i].first;
                }
                end = pieces_[i].end;
            }
            Take(dc, steps_[static_cast<std::size_t>(step)], first, end);
        }
        picture_.steps = std::move(steps_);
        picture_.runs = std::move(runs_);
        picture_.inputs = inputs_;
        picture_.images = CardFacesKey();
        picture_.drawing = dc.Image().cacheKey();
    }

private:
    struct Piece {
        int step, first, end;
    };

    static void Add(std::vector<std::pair<int, int>>& runs, int first, int end) {
        if (!runs.empty() && runs.back().second == first)
            runs.back().second = end;
        else
            runs.emplace_back(first, end);
    }

    static void Take(gdi::Surface& dc, const HandStep& s, int first, int end) {
        PrefsState& p = Prefs();
        if (s.kind == HandStep::Background) {
            BoxClear(dc, first, s.y, end - first, s.h, p.MainTableColor);
            return;
        }
        const CrdBltColumns columns(first, end);
        const int held = p.CardHiliteColor;
        if (s.rop == NotSrcCopy) p.CardHiliteColor = s.hilite;
        CrdBlt(dc, s.x, s.y, s.w, s.h, s.srcX, s.srcY, s.rop);
        p.CardHiliteColor = held;
    }

    PictureBox& area_;
    HandPicture& picture_;
    std::vector<HandStep> steps_;
    ColumnRuns runs_;
    std::array<qint64, 10> inputs_{};
    std::vector<std::pair<int, int>> changed_;
    std::vector<std::pair<int, int>> background_;
    std::vector<Piece> pieces_;
};

// Plans every call's copy; false (nothing planned) when a plan fails, so that the calls report it
// as they are made.
template <class Plan>
bool PlanCalls(const std::vector<SlotCall>& calls, Plan plan, std::vector<SlotCopy>& copies) {
    try {
        copies.clear();
        for (const SlotCall& call : calls) copies.push_back(plan(call.slot, call.width, call.mode));
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

void PutImagePlayer(int i, int w, std::uint32_t m) {
    try {
        const SlotCopy copy = PlanPlayerSlot(i, w, m);
        if (copy.drawn) DrawPlayerSlot(i, copy);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:PutImagePlayer", i, w, m));
    }
}

void PutImageOpponent(int i, int w, std::uint32_t m) {
    try {
        DrawOpponentSlot(PlanOpponentSlot(i, w, m));
    } catch (...) {
        ReportCurrentError(Where("Carddisp:PutImageOpponent", i, w, m));
    }
}

void ShowPlayer(bool show, int mode) {
    try {
        if (TableLayout().AwaitingStartClick) return;
        const GameState& g = Game();
        CardDisplayGeometry& geo = HandGeometry();
        const int cardWidth = TheTableLayoutLink().cardWidth;
        PictureBox& area = PlayerArea();
        if (g.PlayerHandCount == 0 || (mode == 4 && g.PlayerHandCount == g.MeldBuildCount)) {
            ClearPlayer(true);
            geo.PlayerHandLeft = CInt((area.Width() - cardWidth) / 2.0);
            geo.PlayerHandWidth = cardWidth;
            RefreshPlayer();
            return;
        }
        const PictureBox& floatCard = FloatCard();
        const int moused = MousedSlot();
        const bool floatShown = floatCard.Visible();
        const auto drawable = [&](int k) {
            const int card = g.PlayerCards[k];
            return card != kEmptySlot && (k != moused || !floatShown) && (mode == 1 || NotInMeld(kPlayerSide, card));
        };
        const std::uint32_t faceMode = g.DealingNow ? kDrawBack : SrcCopy;
        std::vector<SlotCall> calls;
        for (int i = 1; i <= g.PlayerCardCount;) {
            if (!drawable(i)) {
                calls.push_back({i, geo.PlayerCardStep, kDrawBlank});
                ++i;
                continue;
            }
            int j = 1;
            while (j <= geo.PlayerSlices && i + j <= g.PlayerCardCount && !drawable(i + j)) ++j;
            calls.push_back({i, Mul(j, geo.PlayerCardStep), faceMode});
            i += j;
        }
        std::vector<SlotCopy> copies;
        const bool planned = PlanCalls(calls, PlanPlayerSlot, copies);
        const bool clears = mode == 1 && (floatCard.Height() >= TheTableLayoutLink().cardHeight || !AnimState().SuperSlideActive);
        if (planned && clears && DrawnByColumns(area)) {
            std::vector<HandStep> steps;
            for (std::size_t k = 0; k < calls.size(); ++k) AddPlayerSteps(calls[k].slot, copies[k], area.Dc(), steps);
            ColumnDrawing drawing(area, PlayerPicture(), std::move(steps));
            drawing.LayBackground();
            if (show && !area.Visible()) area.SetVisible(true);
            drawing.TakeSteps();
        } else {
            PlayerPicture().drawing = 0;
            if (clears) ClearPlayer(false);
            if (show && !area.Visible()) area.SetVisible(true);
            const std::vector<int> clips = planned ? ClipsOf(copies, area.Dc()) : std::vector<int>(calls.size(), std::numeric_limits<int>::max());
            for (std::size_t k = 0; k < calls.size(); ++k) {
                const CrdBltColumns columns(std::numeric_limits<int>::min(), clips[k]);
                PutImagePlayer(calls[k].slot, calls[k].width, calls[k].mode);
            }
        }

        area.SetEnabled(true);
        RefreshPlayer();
        if (AutoState().AutoActive || g.PlayStatus == 1) GoDoEvents();
    } catch (...) {
        ReportCurrentError(Where("Carddisp:ShowPlayer", show, mode));
    }
}

bool ShowPlayerRepaintsArea(int mode) { return !TableLayout().DisplayFrozen && ShowPlayerClearsFirst(mode); }

void ShowOpponent(int mode) {
    try {
        if (TableLayout().AwaitingStartClick) return;
        const GameState& g = Game();
        CardDisplayGeometry& geo = HandGeometry();
        const int cardWidth = TheTableLayoutLink().cardWidth;
        PictureBox& area = OpponentArea();
        const bool empty = g.OpponentHandCount == 0 || (mode == 4 && g.OpponentHandCount == g.MeldBuildCount);
        std::vector<SlotCall> calls;
        const bool faceUp = g.OpponentFaceUp && !g.DealingNow;
        for (int i = 1; i <= g.OpponentCardCount && !empty;) {
            const int card = g.OpponentCards[i];
            if (card == kEmptySlot || !(NotInMeld(kOpponentSide, card) || (mode == 1 && InMeld(card)))) {
                ++i;
                continue;
            }
            int j = 1;
            while (j <= geo.OpponentMeldGap && i + j <= g.OpponentCardCount) {
                const int next = g.OpponentCards[i + j];
                if (next != kEmptySlot && (mode == 1 || NotInMeld(kOpponentSide, next))) break;
                ++j;
            }
            const int width = Mul(j, geo.OpponentCardPitch);
            if (faceUp) {
                calls.push_back({i, width, SrcCopy});
                i += j;
            } else {
                calls.push_back({i, width, kDrawBack});
                ++i;
            }
        }
        std::vector<SlotCopy> copies;
        const bool planned = PlanCalls(calls, PlanOpponentSlot, copies);
        if (planned && DrawnByColumns(area)) {
            std::vector<HandStep> steps;
            for (const SlotCopy& copy : copies) AddOpponentSteps(copy, area.Dc(), steps);
            ColumnDrawing drawing(area, OpponentPicture(), std::move(steps));
            drawing.LayBackground();
            if (empty) {
                drawing.TakeSteps();
                geo.OpponentHandLeft = CInt((area.Width() - cardWidth) / 2.0);
                geo.OpponentHandWidth = cardWidth;
                RefreshOpponent();
                return;
            }
            if (!area.Visible()) area.SetVisible(true);
            drawing.TakeSteps();
        } else {
            OpponentPicture().drawing = 0;
            ClearOpponent();
            if (empty) {
                geo.OpponentHandLeft = CInt((area.Width() - cardWidth) / 2.0);
                geo.OpponentHandWidth = cardWidth;
                RefreshOpponent();
                return;
            }
            if (!area.Visible()) area.SetVisible(true);
            const std::vector<int> clips = planned ? ClipsOf(copies, area.Dc()) : std::vector<int>(calls.size(), std::numeric_limits<int>::max());
            for (std::size_t k = 0; k < calls.size(); ++k) {
                const CrdBltColumns columns(std::numeric_limits<int>::min(), clips[k]);
                PutImageOpponent(calls[k].slot, calls[k].width, calls[k].mode);
            }
        }

        RefreshOpponent();
        if (AutoState().AutoActive || LinkState().OnlineGame || g.PlayStatus == 1) GoDoEvents();
    } catch (...) {
        ReportCurrentError(Where("Carddisp:ShowOpponent", mode));
    }
}

void UpdatePlayer(int s, bool clear) {
    try {
        const GameState& g = Game();
        const CardDisplayGeometry& geo = HandGeometry();
        if (g.PlayerHandCount == 0) {
            ShowPlayer(true, 1);
            return;
        }
        if (Prefs().TrueCorners || geo.HandStaggered) {
            // Overlapping whole cards cannot be redrawn one at a time. The area is cleared once.
            if (clear && !ShowPlayerClearsFirst(1)) ClearPlayer(false);
            ShowPlayer(true, 1);
            return;
        }
        int first = s;
        int end = s;
        if (g.PlayerCards[s] == kEmptySlot) {
            first = s - 1;
            while (first >= 1 && g.PlayerCards[first] == kEmptySlot) --first;
            // No card close enough on the left to take over the gap.
            if (s - first >= geo.PlayerSlices || first < 1) first = s;
        }
        while (end < CardSlots::UBound && g.PlayerCards[end + 1] == kEmptySlot && end <= g.PlayerCardCount) ++end;
        PutImagePlayer(first, Mul(end - first + 1, geo.PlayerCardStep), g.PlayerCards[first] == kEmptySlot ? kDrawBlank : SrcCopy);
        PlayerArea().SetEnabled(true);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:UpdatePlayer", s, clear));
    }
}

void ClearPlayerHilites() {
    try {
        GameState& g = Game();
        for (int slot = 1; slot <= 70; ++slot) g.PlayerHilites[slot] = false;
        g.HiliteCount = 0;
    } catch (...) {
        ReportCurrentError(Where("Carddisp:ClearPlayerHilites"));
    }
}

bool InMeld(int card) {
    try {
        const GameState& g = Game();
        if (g.MeldPlaceIndex == 0) return true;
        return card / 10 == g.MeldBuild[g.MeldPlaceIndex] / 10;
    } catch (...) {
        ReportCurrentError(Where("Carddisp:InMeld", card));
    }
    return false;
}

bool NotInMeld(int side, int card) {
    try {
        const GameState& g = Game();
        // Element 0 of MeldBuild holds no card: with no card being placed nothing is left out.
        if (side == kOpponentSide) return card / 10 != g.MeldBuild[g.MeldPlaceIndex] / 10;
        for (int k = 1; k <= g.MeldBuildCount; ++k) {
            if (card / 10 == g.MeldBuild[k] / 10) return false;
        }
        return true;
    } catch (...) {
        ReportCurrentError(Where("Carddisp:NotInMeld", side, card));
    }
    return false;
}

int LastOpponentLive() {
    try {
        const GameState& g = Game();
        int slot = g.OpponentMeldStart[1] != kNoGroup ? g.OpponentMeldStart[1] - 1 : g.OpponentCardCount;
        while (slot >= 1 && g.OpponentCards[slot] == kEmptySlot) --slot;
        return std::max(slot, 0);
    } catch (...) {
        ReportCurrentError(Where("Carddisp:LastOpponentLive"));
    }
    return 0;
}

}  // namespace rvz
