/*
 * Keeps the list of waiting hosts in parallel slots of the shared online state and draws it as
 * text lines in the online window. A listing begins with HostListStart, passes each name to
 * HostListAdd, and becomes visible through HostListDisplay. HostListSelect turns a click's height
 * back into a slot number and redraws, so drawing and clicking must agree on which line a slot
 * occupies. Slots count from 1, which leaves 0 free to mean that nothing is selected. Decoding an
 * address also writes the shared peer address and port, so adding a host changes those too.
 */
#include "online/host_list.h"

#include "core/error.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "model/link_state.h"
#include "online/entry_name.h"
#include "online/forum_notices.h"
#include "online/state.h"
#include "online/window_view.h"
#include "platform/color.h"
#include "platform/pointer.h"
#include "prefs/state.h"

#include <QWidget>

#include <algorithm>

#include <cmath>

namespace rvz {

namespace {

// The classic palette's grey and light green.
constexpr int kOwnEntryColour = 8;
constexpr int kSelectedColour = 10;
constexpr int kNameIndent = 10;

}  // namespace

QString IPDecodeFiledAddress(QStringView text) {
    OnlineState& o = Online();
    try {
        QString address;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c >= u'0' && c <= u'9') {
                address += c;
            } else if (c == u'.' || c == u'd') {
                address += u'.';
            } else if (c == u':' || c == u'c' || c == u'X') {
                // The port counts only when its digits end the text.
                const QStringView rest = text.mid(i + 1);
                // Nine digits at most keep the number within an int. An empty or longer rest
                // leaves RemotePort as it was, while the address is still returned.
                bool digits = !rest.isEmpty() && rest.size() <= 9;
                for (const QChar d : rest) digits = digits && d >= u'0' && d <= u'9';
                if (digits) o.RemotePort = rest.toInt();
                break;
            } else {
                address.clear();
                break;
            }
        }
        // Stored even when empty, so a text that does not decode also wipes the previous
        // PeerAddress.
        o.PeerAddress = address;
        return address;
    } catch (...) {
        ReportCurrentError(Where("Commcode:IPDecodeFiledAddress", text.toString()));
    }
    return {};
}

void HostListStart() {
    OnlineState& o = Online();
    for (int i = 0; i <= std::min(o.HostCount, kMaxHosts); ++i) {
        o.HostEntryNames[i].clear();
        o.HostOnlineNames[i].clear();
        o.HostKinds[i] = 0;
    }
    // The first HostListAdd raises -1 to 0 even if it then refuses the name, so 0 means that names
    // came but none was listed. The display treats both values as an empty list.
    o.HostCount = -1;
    o.SelectedHost = 0;
    Online().HostsBeyondList = 0;
}

int HostsLeftOut() { return Online().HostsBeyondList; }

void JumpOnto(OnlineButton button) {
    const QWidget* control = WindowView().ButtonWidget(button);
    if (control != nullptr) pointer::MoveOnto(*control, QPoint(control->width() / 2, control->height() / 2));
}

void HostListAdd(const QString& entryName) {
    OnlineState& o = Online();
    try {
        if (o.HostCount < 0) o.HostCount = 0;
        // Too short to hold an extension and an address: not a host.
        if (entryName.size() < 5) return;
        // For "192d0d2d17c54001XAnn.ext" the base is "192d0d2d17c54001XAnn" and the flag is 16:
        // the 16 characters before it are the address, and "Ann" after it is the online name.
        const QString base = entryName.chopped(4);
        const qsizetype flag = base.indexOf(u'X');
        if (flag < 0) return;
        // Nothing of a name the check refuses is stored or used as a path later.
        if (online::CheckEntryName(entryName) != online::EntryKind::Host) return;
        // The call leaves this entry's address in PeerAddress, and its port if it has one, so
        // after a listing they belong to the last name decoded, not to the selected host.
        if (IPDecodeFiledAddress(QStringView(base).left(flag)).isEmpty()) return;
        // A folder holds each name once: a name that comes again (a reply taken twice, a listing
        // answered again) is the same host, listed once.
        for (int i = 1; i <= std::min(o.HostCount, kMaxHosts); ++i)
            if (o.HostEntryNames[i] == entryName) return;
        // Tested after the search for duplicates, so a listed host that comes again in a full list
        // is not counted as left out.
        if (o.HostCount >= kMaxHosts) {
            ++Online().HostsBeyondList;
            return;
        }
        const int i = ++o.HostCount;
        o.HostEntryNames[i] = entryName;
        o.HostKinds[i] = entryName == o.HostEntryName ? kHostSelf : kHostJoinable;
        o.HostOnlineNames[i] = base.mid(flag + 1);
    } catch (...) {
        ReportCurrentError(Where("Commcode:HostListAdd", entryName));
    }
}

void HostListDisplay() {
    OnlineState& o = Online();
    OnlineWindowView& view = WindowView();
    const bool waiting = LinkState().WaitingAsHost;
    try {
        view.SetForeColor(kBlack);
        view.Clear();
        // Covers both -1 and 0. Request is hidden here, which also makes HostListSelect ignore
        // clicks on the notice.
        if (o.HostCount < 1) {
            view.Print(forum_notice::kNoHosts);
            view.SetVisible(OnlineButton::Request, false);
        } else {
            // A waiting host sees the list but cannot join anyone: Request stays hidden and BeHost
            // serves as the button that hides the window.
            if (waiting) {
                view.Print(forum_notice::kHostPrepared + QStringLiteral("\r\n") + forum_notice::kHideToPlayOn);
                Neighbours().sound->SpeakOut(1, QStringLiteral("Please confirm."));
                view.SetCaption(OnlineButton::StopDiscon, QStringLiteral("Withdraw"));
                view.SetEnabled(OnlineButton::StopDiscon, true);
                view.SetVisible(OnlineButton::ButtButton, false);
                view.SetVisible(OnlineButton::Request, false);
                view.SetCaption(OnlineButton::BeHost, QStringLiteral("Hide"));
                view.SetVisible(OnlineButton::BeHost, true);
                // The scan disabled it; a waiting host must be able to hide the window.
                view.SetEnabled(OnlineButton::BeHost, true);
                if (Prefs().AutoDialog) JumpOnto(OnlineButton::BeHost);
            } else {
                view.SetCaption(OnlineButton::StopDiscon, QStringLiteral("Cancel"));
                view.Print(forum_notice::kSelectAPartner);
            }
            for (int i = 1; i <= std::min(o.HostCount, kMaxHosts); ++i) {
                if (i == o.SelectedHost) view.FillLine(QBColor(kSelectedColour));
                view.SetCurrentX(kNameIndent);
                if (o.HostKinds[i] == kHostSelf) {
                    view.SetForeColor(QBColor(kOwnEntryColour));
                    view.SetBold(false);
                    view.Print(QStringLiteral(" (") + o.HostOnlineNames[i] + QStringLiteral(" - Self )"));
                } else {
                    view.SetForeColor(kBlack);
                    view.SetBold(true);
                    view.Print(u' ' + o.HostOnlineNames[i]);
                }
                view.SetBold(false);
            }
            // Printed below the last entry so that the slots keep their lines. A click here lies
            // beyond HostCount and clears the selection.
            if (Online().HostsBeyondList > 0) {
                view.SetForeColor(kBlack);
                view.Print(forum_notice::kMoreHosts.arg(Online().HostsBeyondList));
            }
            view.SetForeColor(kBlack);
            if (!waiting) view.SetVisible(OnlineButton::Request, true);
        }
        // Runs for the empty list as well, so the buttons changed for a waiting host get their
        // usual captions and visibility back in either case.
        if (!waiting) {
            view.SetCaption(OnlineButton::BeHost, QStringLiteral("Be A Host"));
            view.SetVisible(OnlineButton::BeHost, true);
            view.SetCaption(OnlineButton::StopDiscon, QStringLiteral("Cancel"));
            view.SetVisible(OnlineButton::ButtButton, true);
            view.SetEnabled(OnlineButton::ButtButton, true);
        }
        SetMousePointer(pointercode::Normal);
    } catch (...) {
        ReportCurrentError(Where("Commcode:HostListDisplay"));
    }
}

void HostListSelect(double y) {
    OnlineState& o = Online();
    OnlineWindowView& view = WindowView();
    try {
        if (o.CommFormMode != kCommFormHostList) return;
        int line = 0;
        // Lines match slots only while Request is offered for joining. Otherwise the line stays 0
        // and the click does nothing.
        if (view.Caption(OnlineButton::Request) == QLatin1String("Connect") && view.Visible(OnlineButton::Request)) {
            const long height = std::lround(double(view.TextHeight()));
            if (height > 0) line = int(std::lround(y) / height);
        }
        if (line <= 0) return;
        // A second click on the selected line toggles it off. Entries with a negative kind cannot
        // be selected, and the bound keeps the index inside the slots.
        if (line == o.SelectedHost || line > o.HostCount || o.HostKinds[std::min(line, kMaxHosts)] < 0) {
            o.SelectedHost = 0;
            view.SetEnabled(OnlineButton::Request, false);
        } else {
            o.SelectedHost = line;
            view.SetEnabled(OnlineButton::Request, true);
        }
        // The redraw moves the highlight but sets only Request's visibility, so its enabled state
        // has to be set above.
        HostListDisplay();
    } catch (...) {
        ReportCurrentError(Where("Commcode:HostListSelect", y));
    }
}

}  // namespace rvz
