/*
 * Shows one tip at a time in a modal window and keeps count of how often each was shown.
 * DisplayTip is the way in: it loads the list if needed, makes the window, lets nexttip fill it
 * and then shows it. nexttip draws a random start and ShowTipFrom walks from there to a tip that
 * is still due. The list, the counts and the current tip's topic live in HelpAsst(), where the
 * window's buttons find the topic later. A request made during a move only starts a polling timer,
 * which calls DisplayTip again once the move is over.
 */
#include "ui/tip_day.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "model/auto_state.h"
#include "platform/events.h"
#include "platform/file_bytes.h"
#include "platform/folders.h"
#include "platform/fonts.h"
#include "platform/gdi.h"
#include "platform/image_file.h"
#include "platform/pointer.h"
#include "platform/screen.h"
#include "prefs/state.h"
#include "ui/help_asst.h"
#include "ui/help_state.h"
#include "ui/menu_preferences.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QTextStream>

#include <cmath>

namespace rvz {

namespace {

// The inside of the window in pixels, without its frame; the constructor adds the frame and
// converts to twips.
constexpr int kClientWidth = 386;
constexpr int kClientHeight = 158;
constexpr Color kPaleYellow = 0xDAFBFE;
// The preference's value before it was ever written: it is always written.
constexpr int kNeverWritten = -999;
// The preferences' topics and the page the preferences lack.
constexpr int kFirstPrefsTopic = 2000;
constexpr int kLastPrefsTopic = 2020;
constexpr int kNoSuchPage = 18;

QString TipsFile() { return folders::ResolveCase(folders::Join(folders::ProgramFolder(), QStringLiteral("FDGTips.txt"))); }

// The topic before a tip's "|": a whole number of 16 bits, else 0 (no topic).
int TopicOf(const QString& text) {
    // Text that is no number, a fraction such as 2010.5 and an outsized 40000 all end as 0, which
    // ShowTipHelp ignores and TipShowsHow finds out of range.
    double value = 0;
    // The range is tested on the number as read: a huge one has no integer to convert to.
    if (!ParseNumber(text, &value) || value != std::floor(value) || value < -32768.0 || value > 32767.0) return 0;
    return static_cast<int>(value);
}

// Tips count from 1, as the window displays them; slot 0 is a filler from LoadTips, so index 0 is
// refused like one past TipCount.
QString& TipAt(HelpAsstState& h, int index) {
    if (index < 1 || index > h.TipCount) Raise(err::SubscriptOutOfRange);
    return h.Tips[static_cast<std::size_t>(index)];
}

// The bound is TipCount, so TipShown must hold TipCount + 1 entries; LoadTips sizes it once the
// last tip is read. The reference lets ShowTipFrom raise the count in place.
int& TipShownAt(HelpAsstState& h, int index) {
    if (index < 1 || index > h.TipCount) Raise(err::SubscriptOutOfRange);
    return h.TipShown[static_cast<std::size_t>(index)];
}

// A move is under way: its busy state is held, or something of it runs below the caller.
bool MoveUnderWay() {
    const CoreState& c = Core();
    return c.MustWait || c.BusyHolds > 0 || c.InDoEvents || !AtLoopTop();
}

// How often a showing left for the end of a move looks whether the move is over, in milliseconds.
constexpr int kDeferredTipPollMs = 50;

// Declared ahead because the timer's handler calls it and its own body calls DeferredTipTimer.
void ShowDeferredTip_Timer();

// One timer made at first use, when the application object must already exist. Several requests
// during the same move share it and so end in a single showing.
Timer& DeferredTipTimer() {
    static Timer* timer = [] {
        auto* made = new Timer(QCoreApplication::instance());
        made->SetEnabled(false);
        made->SetInterval(kDeferredTipPollMs);
        made->OnTimer = [] { ShowDeferredTip_Timer(); };
        return made;
    }();
    return *timer;
}

// The window a move asked for, once that move is over and the program at rest.
void ShowDeferredTip_Timer() {
    try {
        if (Core().ShuttingDown) {
            DeferredTipTimer().SetEnabled(false);
            return;
        }
        // The timer stays enabled here, so the next tick asks again.
        if (MoveUnderWay()) return;
        // Stopped before the call, because DisplayTip stays in a modal window and further ticks
        // would call it again meanwhile. If a move has begun after all, DisplayTip enables the
        // timer anew.
        DeferredTipTimer().SetEnabled(false);
        DisplayTip();
    } catch (...) {
        ReportCurrentError(Where("Helpasst:ShowDeferredTip_Timer"));
    }
}

}  // namespace

// The controls are placed in pixels inside the client area, while the form itself is moved and
// sized in twips.
TipDay::TipDay() {
    SetBorderStyle(BorderStyle::FixedDialog);
    setFont(fonts::Make(QStringLiteral("MS Sans Serif"), 8.25));

    Labelx.Move(8, 4, 289, 125);
    Image1.Move(12, 8);
    const QImage picture = imagefile::Read(folders::ResolveCase(folders::Join(folders::ProgramFolder(), QStringLiteral("tipday.png"))));
    if (!picture.isNull()) Image1.SetPicture(picture);
    Label1.SetBackStyle(0);
    Label1.SetFontBold(true);
    Label1.Move(56, 12, 197, 21);
    lblTipDay.SetBackStyle(0);
    lblTipDay.SetWordWrap(true);
    lblTipDay.Move(56, 32, 205, 73);
    lbltipcount.SetBackStyle(0);
    lbltipcount.SetAlignment(1);
    lbltipcount.Move(48, 112, 241, 13);
    Check1.Move(8, 136, 253, 13);
    cmdtipdoit.Move(304, 4, 73, 25);
    cmdTipHelp.Move(304, 40, 73, 25);
    cmdNextTip.Move(304, 76, 73, 25);
    cmdClose.Move(304, 124, 73, 25);
    cmdTipHelp.SetDefault(true);
    cmdNextTip.SetTabIndex(0);
    cmdClose.SetTabIndex(1);
    cmdTipHelp.SetTabIndex(2);
    Check1.SetTabIndex(3);
    cmdtipdoit.SetTabIndex(4);

    // With a frame of 3 pixels on each side and 15 twips to the pixel, the width becomes (386 + 3
    // + 3) * 15 = 5880 twips.
    const QMargins frame = NonClient();
    Move(0, 0, (kClientWidth + frame.left() + frame.right()) * Core().TwipsPerPixelX,
         (kClientHeight + frame.top() + frame.bottom()) * Core().TwipsPerPixelY);

    // The handlers catch their own errors, since an exception must not travel out through Qt's
    // event delivery.
    cmdNextTip.OnClick = [] {
        try {
            nexttip();
        } catch (...) {
            ReportCurrentError(Where("Tipday:cmdNextTip_Click"));
        }
    };
    cmdTipHelp.OnClick = [] {
        try {
            ShowTipHelp();
        } catch (...) {
            ReportCurrentError(Where("Tipday:cmdTipHelp_Click"));
        }
    };
    cmdtipdoit.OnClick = [] {
        try {
            DoTipPref();
        } catch (...) {
            ReportCurrentError(Where("Tipday:cmdtipdoit_Click"));
        }
    };
    cmdClose.OnClick = [this] { cmdClose_Click(); };
}

void TipDay::Form_Load() {
    try {
        // The preference is -1 or 0 as StoreShowTip writes it, while the check box takes 1 or 0.
        Check1.SetValue(Prefs().ShowTipOfTheDay != 0 ? 1 : 0);
        Labelx.SetBackColor(kPaleYellow);
        SetCaption(GameTitle + QStringLiteral(" - Tip Of The Day"));
        // Centred over the main window, ten pixels lower.
        const int ty = Core().TwipsPerPixelY;
        // All in twips: a main window at 1500 and 12000 wide puts a window 5880 wide at 1500 +
        // (12000 - 5880) / 2 = 4560.
        if (Form* main = Neighbours().mainWindow->MainForm()) {
            Move(main->Left() + (main->Width() - Width()) / 2, 10 * ty + main->Top() + (main->Height() - Height()) / 2);
        } else {
            const QRect area = screen::WorkArea();
            Move((area.width() * Core().TwipsPerPixelX - Width()) / 2, 10 * ty + (area.height() * ty - Height()) / 2);
        }
        if (Neighbours().prefs->AutoDialog() && !AutoState().AutoSessionOn) {
            pointer::MoveOntoOnceShown(cmdClose, QPoint(cmdClose.Width() / 2, cmdClose.Height() / 2));
        }
    } catch (...) {
        ReportCurrentError(Where("Tipday:Form_Load"));
    }
}

// Runs from the Close button and from the unload query, so the tick is also kept when the window
// is closed another way. Storing twice only writes the same value again.
void TipDay::StoreShowTip() {
    const int value = Check1.Value() == 1 ? -1 : 0;
    Prefs().ShowTipOfTheDay = value;
    Neighbours().prefs->IniWrite(Core().PlayerName, QStringLiteral("ShowTipOfTheDay"), value, kNeverWritten);
}

void TipDay::cmdClose_Click() {
    try {
        StoreShowTip();
        Unload();
    } catch (...) {
        ReportCurrentError(Where("Tipday:cmdClose_Click"));
    }
}

void TipDay::Form_QueryUnload(bool& cancel, CloseReason reason) {
    try {
        if (Core().ShuttingDown) {
            cancel = true;
            return;
        }
        StoreShowTip();
    } catch (...) {
        ReportCurrentError(Where("Tipday:Form_QueryUnload", static_cast<int>(reason)));
    }
}

void clickmenuShowTips() { DisplayTip(); }

void DisplayTip() {
    try {
        // These cases drop the request, whereas a move only delays it. A delayed request passes
        // here again, so an online game begun in the meantime drops it too.
        if (Neighbours().online->OnlineGame() || AutoState().AutoActive) return;
        // The tip after a game comes while the move that decided the game is still under way,
        // which refuses the preferences "Show How" opens: the window waits for that move's end.
        if (MoveUnderWay()) {
            DeferredTipTimer().SetEnabled(true);
            return;
        }
        HelpAsstState& h = HelpAsst();
        if (!h.TipsLoaded) LoadTips();
        // Without a tip there is nothing to show.
        if (h.TipCount == 0) return;
        FormInstance<TipDay>();
        nexttip();
        // nexttip can let events run, and the window may be closed by then. Asking FormLoaded
        // first keeps FormInstance from making a new, empty window.
        if (FormLoaded<TipDay>()) FormInstance<TipDay>().Show(true);
    } catch (...) {
        ReportCurrentError(Where("Helpasst:DisplayTip"));
    }
}

void LoadTips() {
    try {
        HelpAsstState& h = HelpAsst();
        // The old list is emptied before the file is read, so a failed read leaves TipCount at 0
        // and DisplayTip shows nothing.
        h.Tips.assign(1, QString());
        h.TipCount = 0;
        h.TipShown.assign(1, 0);
        // No tips file (or none that is an ordinary file of a tips file's size): no tips, and it
        // is looked for again at the next showing. Read without blocking.
        constexpr qint64 kLargestTipsFile = 4 * 1024 * 1024;
        folders::FileBytes file = folders::ReadOrdinaryFile(TipsFile(), kLargestTipsFile);
        if (file.result != folders::FileRead::Read) return;
        QTextStream in(&file.bytes, QIODevice::ReadOnly);
        in.setEncoding(QStringConverter::Utf8);
        QString line;
        while (in.readLineInto(&line)) {
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            // "ZC:2010|Try: this" gives the flags "ZC" and the tip "2010|Try: this", as only the
            // first colon divides. A line without a colon has no flags and is skipped.
            const QString flags = colon < 0 ? QString() : line.left(colon);
            if (!flags.contains(QLatin1Char('Z')) && !flags.contains(QLatin1Char('C'))) continue;
            QString tip = line.mid(colon + 1);
            const qsizetype placeholder = tip.indexOf(QLatin1String("<gn>"));
            if (placeholder >= 0) tip.replace(placeholder, 4, GameTitleInText);
            // The sum is formed in long long, so CheckInt16 sees its true value.
            h.TipCount = CheckInt16(h.TipCount + 1LL);
            h.Tips.push_back(tip);
        }
        // Counts of 0 against a MinShown of 1 make every tip due. TipsLoaded is set last, so an
        // error on the way does not mark the list as loaded.
        h.TipShown.assign(static_cast<std::size_t>(h.TipCount) + 1, 0);
        h.MinShown = 1;
        h.TipsLoaded = true;
    } catch (...) {
        ReportCurrentError(Where("Helpasst:LoadTips"));
    }
}

void nexttip() {
    try {
        HelpAsstState& h = HelpAsst();
        if (h.TipCount == 0) return;
        h.TipRandom.Reseed(TimeOfDay());
        // The draw only fixes where the walk starts; a tip already shown in this cycle may be
        // drawn and is then passed over.
        ShowTipFrom(h.TipRandom.NextIndex(h.TipCount));
    } catch (...) {
        ReportCurrentError(Where("Helpasst:nexttip"));
    }
}

void ShowTipFrom(int start) {
    try {
        HelpAsstState& h = HelpAsst();
        if (h.TipCount == 0) return;
        TipDay& window = FormInstance<TipDay>();
        // DoEvents below lets the user close the window, after which the reference must not be
        // used; the hold tells whether it still stands.
        const FormHold held(window);
        h.CurrentTip = start;
        // With counts 1, 0, 1, 1, 0 and MinShown 1, start 3 goes up over 4 to tip 5, and start 4
        // goes down over 3 to tip 2.
        const int step = start % 2 != 0 ? 1 : -1;
        // The walk ends only if some tip is due. The last step of this function keeps that so, by
        // raising MinShown as soon as none is left.
        while (TipShownAt(h, h.CurrentTip) >= h.MinShown) {
            h.CurrentTip += step;
            if (h.CurrentTip > h.TipCount) h.CurrentTip = 1;
            if (h.CurrentTip < 1) h.CurrentTip = h.TipCount;
            DoEvents();
        }
        // The window closed while the walk yielded: nothing to show the tip in.
        if (!held.Stands()) return;

        const QString tip = TipAt(h, h.CurrentTip);
        const qsizetype bar = tip.indexOf(QLatin1Char('|'));
        QString text = tip;
        // Cleared first, or a tip without a bar would leave the previous tip's topic to the
        // buttons.
        h.TipTopic = 0;
        if (bar >= 0) {
            h.TipTopic = TopicOf(tip.left(bar));
            text = tip.mid(bar + 1);
        }
        window.cmdTipHelp.SetVisible(bar >= 0);
        window.cmdtipdoit.SetVisible(TipShowsHow(h.TipTopic));
        window.lblTipDay.SetCaption(text);
        window.lbltipcount.SetCaption(QStringLiteral("Tip:") + QString::number(h.CurrentTip) + QStringLiteral(" of ") +
                                      QString::number(h.TipCount));

        ++TipShownAt(h, h.CurrentTip);
        bool anyDue = false;
        // If showing tip 3 turns the counts 1, 1, 0 into 1, 1, 1, none is below 1 any more;
        // MinShown becomes 2 and all three are due again.
        for (int i = 1; i <= h.TipCount && !anyDue; ++i) anyDue = TipShownAt(h, i) < h.MinShown;
        if (!anyDue) ++h.MinShown;
    } catch (...) {
        ReportCurrentError(Where("Helpasst:nexttip"));
    }
}

void ShowTipHelp() {
    try {
        if (HelpAsst().TipTopic > 0) ShowHelp(HelpAsst().TipTopic);
    } catch (...) {
        ReportCurrentError(Where("Helpasst:ShowTipHelp"));
    }
}

// Topic 2010 gives page 9; 2000 and 2001 both give page 0.
int TipPreferencesPage(int topic) { return std::max(0, topic - 2001); }

// Page 18 belongs to topic 2019, so that one is refused inside the range, while 2020 passes with
// page 19.
bool TipShowsHow(int topic) {
    return topic >= kFirstPrefsTopic && topic <= kLastPrefsTopic && TipPreferencesPage(topic) != kNoSuchPage;
}

void DoTipPref() {
    try {
        // The topic is not tested here: ShowTipFrom shows the button only for topics that
        // TipShowsHow accepts.
        OpenPreferencesPage(TipPreferencesPage(HelpAsst().TipTopic));
    } catch (...) {
        ReportCurrentError(Where("Helpasst:DoTipPref"));
    }
}

}  // namespace rvz
