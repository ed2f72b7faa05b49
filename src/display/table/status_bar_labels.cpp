#include "display/table/status_bar_labels.h"

#include "audio/state.h"
#include "core/error.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "platform/basic.h"
#include "platform/fonts.h"

#include <QFontMetrics>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace rvz {

namespace {

const QString kEllipsis = QStringLiteral("...");

StepWatcher& LabelWatcher() {
    static StepWatcher watcher;
    return watcher;
}

// The bar is live: raised labels get their frame.
bool BarIsLive() {
    const AutoModeState& a = AutoState();
    return TableLayout().StatusHoverZone != 0 || (a.AutoPlayMode && a.AutoActive) || TableLayout().AwaitingStartClick ||
           a.TutorialMode;
}

// Where a caption is printed, by the label's style.
struct CaptionPlace {
    double x;
    double y;
};

CaptionPlace PlaceCaption(const Canvas& bar, int style, int left, int y1, int y2, const QString& caption) {
    const int centred = y1 + CheckInt16(static_cast<long long>(y2) - y1 - bar.TextHeight(QStringLiteral("Hg"))) / 2;
    const auto onActionButton = [&] {
        const TableLayoutState& s = TableLayout();
        const int width = CheckInt16(static_cast<long long>(s.StatusButtonCount) * s.StatusButtonSize + 10);
        return left + (width - bar.TextWidth(caption.trimmed())) / 2.0;
    };
    switch (style) {
        case kLabelIconUp: return {left + 5.0, static_cast<double>(centred)};
        case kLabelActionUp: return {onActionButton(), static_cast<double>(centred)};
        case kLabelField:
        case kLabelSpokenField: return {left + 3.0, static_cast<double>(centred)};
        // One pixel right of where the raised caption is printed (at a whole pixel: half a pixel
        // more would round to the same one or two further).
        case kLabelActionDown: return {RoundHalfEven(onActionButton()) + 1, y1 + 1.0};
        default: return {left + 6.0, y1 + 1.0};
    }
}

// Prints the caption; clipped, nothing outside the label's columns changes.
void PrintCaption(PictureBox& bar, const CaptionPlace& place, const QString& caption, bool clipped, int left, int right) {
    bar.SetCurrentX(place.x);
    bar.SetCurrentY(place.y);
    if (!clipped) {
        bar.Print(caption);
        return;
    }
    // Clipped, the columns on either side of the label that the caption can reach are kept and put
    // back: those of its line and a glyph's overhang either side (any column for several lines).
    const gdi::Surface& dc = bar.Dc();
    int reachFrom = 0, reachTo = dc.Width();
    if (fonts::IsOneLine(caption)) {
        const int overhang = bar.TextHeight(caption) + 2;
        reachFrom = std::max(0, static_cast<int>(std::floor(place.x)) - overhang);
        reachTo = std::min(dc.Width(), static_cast<int>(std::ceil(place.x + bar.TextWidth(caption))) + overhang);
    }
    // Only the columns that lie on the bar are copied back, so the rest is left unfilled.
    const int leftFrom = reachFrom, leftTo = std::min(left, reachTo);
    const int rightFrom = std::max(right + 1, reachFrom), rightTo = reachTo;
    gdi::Surface beforeLeft, beforeRight;
    if (leftTo > leftFrom) {
        beforeLeft.ResizeDiscarding(leftTo - leftFrom, dc.Height());
        gdi::BitBlt(beforeLeft, 0, 0, leftTo - leftFrom, dc.Height(), dc, leftFrom, 0, gdi::rop::SrcCopy);
    }
    if (rightTo > rightFrom) {
        beforeRight.ResizeDiscarding(rightTo - rightFrom, dc.Height());
        gdi::BitBlt(beforeRight, 0, 0, rightTo - rightFrom, dc.Height(), dc, rightFrom, 0, gdi::rop::SrcCopy);
    }
    bar.Print(caption);
    gdi::Surface& out = bar.Dc();
    if (leftTo > leftFrom) gdi::BitBlt(out, leftFrom, 0, leftTo - leftFrom, out.Height(), beforeLeft, 0, 0, gdi::rop::SrcCopy);
    if (rightTo > rightFrom) gdi::BitBlt(out, rightFrom, 0, rightTo - rightFrom, out.Height(), beforeRight, 0, 0, gdi::rop::SrcCopy);
}

// The pixels a drawing from (x1, y1) to (x2, y2) can cover: each corner rounds to the nearest pixel.
QRect Around(double x1, double y1, double x2, double y2) {
    return QRect(QPoint(static_cast<int>(std::floor(std::min(x1, x2))), static_cast<int>(std::floor(std::min(y1, y2)))),
                 QPoint(static_cast<int>(std::ceil(std::max(x1, x2))), static_cast<int>(std::ceil(std::max(y1, y2)))));
}

// Where a one-line caption's pixels can lie from the top-left of its cell: its glyphs' bounding
// box as the font draws on the bar's surface (which holds every pixel the text sets), with its cell (one line high, as wide as its advance) when the text is printed on
// the back colour. The captions measured lately are kept, for the font and resolution they were
// measured in.
QRect CaptionReach(const Canvas& bar, const QString& caption) {
    struct Kept {
        QFont font;
        std::uint64_t epoch = 0;
        int dotsPerMeterX = 0;
        int dotsPerMeterY = 0;
        QHash<QString, std::pair<QRect, QRect>> reaches;
    };
    static Kept kept;
    const QImage& image = bar.Dc().Image();
    const std::uint64_t epoch = fonts::FontEpoch();
    if (kept.epoch != epoch || kept.dotsPerMeterX != image.dotsPerMeterX() || kept.dotsPerMeterY != image.dotsPerMeterY() ||
        !(kept.font == bar.CanvasFont()) || kept.reaches.size() >= 512) {
        kept = {bar.CanvasFont(), epoch, image.dotsPerMeterX(), image.dotsPerMeterY(), {}};
    }
    auto found = kept.reaches.constFind(caption);
    if (found == kept.reaches.cend()) {
        const QFontMetrics metrics(bar.CanvasFont(), &image);
        const QRect ink = metrics.boundingRect(caption).translated(0, metrics.ascent());
        const QRect cell(0, 0, fonts::LineWidth(bar.CanvasFont(), caption), metrics.height());
        found = kept.reaches.insert(caption, {ink, cell});
    }
    return bar.FontTransparent() ? found->first : found->first | found->second;
}

}  // namespace

FittedCaption FitCaption(const Canvas& bar, const QString& text, int fieldWidth, bool fromStart) {
    FittedCaption result{text};
    if (text.isEmpty() || bar.TextWidth(text) < fieldWidth) return result;
    const auto length = text.size();
    if (fromStart) {
        // The fewest characters cut from the start for "..." and the rest to fit.
        const auto fits = [&](qsizetype cut) { return bar.TextWidth(kEllipsis + text.mid(cut)) < fieldWidth; };
        qsizetype low = 0, high = length;
        if (!fits(high)) {
            result.clipped = true;
        } else {
            while (low < high) {
                const qsizetype mid = (low + high) / 2;
                if (fits(mid))
                    high = mid;
                else
                    low = mid + 1;
            }
        }
        for (qsizetype i = 0; i < high; ++i) result.markShift += bar.TextWidth(text.mid(i, 1));
        result.markShift -= bar.TextWidth(kEllipsis);
        result.text = kEllipsis + text.mid(high);
        return result;
    }
    // The most characters kept at the start for them and "..." to fit.
    const auto fits = [&](qsizetype kept) { return bar.TextWidth(text.left(kept) + kEllipsis) < fieldWidth; };
    qsizetype low = 0, high = length;
    if (!fits(low)) {
        result.clipped = true;
        high = 0;
    } else {
        while (low < high) {
            const qsizetype mid = (low + high + 1) / 2;
            if (fits(mid))
                low = mid;
            else
                high = mid - 1;
        }
    }
    result.text = text.left(high) + kEllipsis;
    return result;
}

void NoteLabelShown(int style, int left, int right, int top, int bottom, Color colour, int fill, const QString& text) {
    TellStep(LabelWatcher(), "ShowPressLabel", style, left, right, top, bottom, colour, fill, text);
}

void WatchStatusLabels(StepWatcher watcher) { LabelWatcher() = std::move(watcher); }

QRect ShowPressLabel(int style, int left, int right, int top, int bottom, Color colour, int fill, const QString& text) {
    TellStep(LabelWatcher(), "ShowPressLabel", style, left, right, top, bottom, colour, fill, text);
    try {
        PictureBox& bar = StatusBar();
        const AudioState& sound = Audio();
        const FittedCaption caption =
            FitCaption(bar, text, CheckInt16(static_cast<long long>(right) - left), sound.SpokenCommandKind != 0);
        const int y1 = CheckInt16(top + 1);
        const int y2 = CheckInt16(bottom + 1);
        const CaptionPlace place = PlaceCaption(bar, style, left, y1, y2, caption.text);

        if (style == kLabelIconUp || style == kLabelActionUp) {
            if (fill == kLabelFilled)
                bar.FilledBox(left, y1, right, y2, colour);
            else
                bar.Box(left, y1, right, y2, colour);
            if (BarIsLive()) {
                bar.Box(left, y1, right, y2, kBarGrey);
                bar.Line(left, y1, right, y1, kWhite);
                bar.Line(left, y1, left, y2, kWhite);
            }
            if (!caption.text.isEmpty()) PrintCaption(bar, place, caption.text, caption.clipped, left, right);
        } else {
            if (fill != kLabelFilled) {
                bar.Box(left, y1, right, y2, colour);
            } else if (style == kLabelSpokenField) {
                // The words before the mark and the empty rest of the field stay yellow.
                bar.FilledBox(left, y1, right, y2, kBarYellow);
                bar.FilledBox(left + sound.SpokenCommandMark - caption.markShift, y1, left + bar.TextWidth(caption.text), y2,
                              colour);
            } else {
                bar.FilledBox(left, y1, right, y2, colour);
            }
            bar.Box(left, y1, right, y2, kBarGrey);
            if (!caption.text.isEmpty()) PrintCaption(bar, place, caption.text, caption.clipped, left, right);
            bar.Line(right, y2, left, y2, kWhite);
            bar.Line(right, y2, right, y1, kWhite);
        }
        if (!TableLayout().StatusRefreshDeferred) bar.Refresh();

        // Where it drew: the ground and frame, the yellow part of spoken words, the caption.
        if (caption.clipped || !fonts::IsOneLine(caption.text)) return {};
        QRect reach = QRect(QPoint(std::min(left, right), std::min(y1, y2)), QPoint(std::max(left, right), std::max(y1, y2)));
        if (style == kLabelSpokenField)
            reach |= Around(left + sound.SpokenCommandMark - caption.markShift, y1, left + bar.TextWidth(caption.text), y2);
        if (!caption.text.isEmpty()) {
            const QRect ink = CaptionReach(bar, caption.text);
            reach |= Around(place.x + ink.left(), place.y + ink.top(), place.x + ink.right(), place.y + ink.bottom());
        }
        return reach;
    } catch (...) {
        ReportCurrentError(Where("Layout:ShowPressLabel", style, left, right, top, bottom, colour, fill, text));
        return {};
    }
}

void ShowLabels(bool visible) {
    try {
        if (TableLayout().DisplayFrozen) return;
        Banner(0).SetVisible(visible);
        Banner(1).SetVisible(visible);
        if (!visible) ClearScoresheet();
        Scoresheet().SetVisible(visible);
        StatusBar().SetVisible(visible);
    } catch (...) {
        ReportCurrentError(Where("Layout:ShowLabels", visible));
    }
}

}  // namespace rvz
