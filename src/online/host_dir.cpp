#include "online/host_dir.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/pointer.h"
#include "core/programs.h"
#include "core/state.h"
#include "core/system_box.h"
#include "core/waiting.h"
#include "model/link_state.h"
#include "online/addresses.h"
#include "online/entry_name.h"
#include "online/forum_link.h"
#include "online/forum_location.h"
#include "online/forum_notices.h"
#include "online/forum_password.h"
#include "online/host_list.h"
#include "online/online_settings.h"
#include "online/state.h"
#include "online/window_view.h"
#include "platform/events.h"
#include "platform/folders.h"
#include "prefs/state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rvz {

namespace {

const QString kUnableToAdd = QStringLiteral("Unable to add host.  Reason Unknown.");

// A wait for the forum server's reply to the command just sent; the link's own limit ends it.
void AwaitReply() {
    WaitFor([] { return !Online().AwaitingAck; }, std::max(0, ForumSetup().replyLimitMs) + 1000);
}

// Sends one command of the directory and waits for its reply.
QString Ask(const QString& command) {
    OnlineState& o = Online();
    o.AwaitingAck = false;
    LocalIPSend(command);
    AwaitReply();
    return o.ForumReply;
}

void LogLine(const QString& line) {
    if (WindowView().Shown()) WindowView().Print(line);
}

QString FolderOf(const QString& location) { return folders::NativePath(location); }

QString EntryPath(const QString& entryName) { return QDir(FolderOf(Online().ForumLocation)).filePath(entryName); }

bool IsHostEntry(const QString& name) { return online::CheckEntryName(name) == online::EntryKind::Host; }

// Refresh shown and usable: a listing that could not be made leaves a way to try again. A side
// that is not hosting (any more: it may have just withdrawn) leaves by Cancel, as after a listing.
void OfferRefresh() {
    OnlineWindowView& view = WindowView();
    view.SetCaption(OnlineButton::ButtButton, QStringLiteral("Refresh"));
    view.SetVisible(OnlineButton::ButtButton, true);
    view.SetEnabled(OnlineButton::ButtButton, true);
    if (!LinkState().WaitingAsHost) view.SetCaption(OnlineButton::StopDiscon, QStringLiteral("Cancel"));
}

// The listing failed: the reason in the log; the list stays empty, Connect and Be A Host disabled,
// and Refresh offered, since what failed (the server, the network) may well work a moment later.
void ListingFailed(const QString& opening) {
    if (WindowView().Shown()) {
        WindowView().Clear();
        WindowView().Print(opening + forum_notice::kForumTail);
    }
    OfferRefresh();
    SetMousePointer(pointercode::Normal);
}

// No location is set (no private one in use, none with the deployment): there is nothing to try
// later, so the log says where a host list is set, and that direct play needs none.
void NoHostListSet() {
    OnlineWindowView& view = WindowView();
    if (view.Shown()) {
        view.Clear();
        for (const QString& line : forum_notice::kNoHostListSet) view.Print(line);
    }
    SetMousePointer(pointercode::Normal);
}

// The listing cannot go on without the private host list's password (not given, or refused): the
// reason in the log, and Refresh to try again, which asks for the password when none is kept.
void ListingNeedsPassword(const QString& reason, const QString& hint) {
    OnlineWindowView& view = WindowView();
    if (view.Shown()) {
        view.Clear();
        view.Print(reason);
        if (!hint.isEmpty()) view.Print(hint);
    }
    OfferRefresh();
    SetMousePointer(pointercode::Normal);
}

// The FTP form's listing conversation; no when it failed (reported), or the window was closed.
enum class Listing { Done, Failed, Closed };

Listing FtpListing() {
    OnlineState& o = Online();
    if (!o.ForumOpen) FTPOpen();
    else o.ForumReply = QStringLiteral("ACCS");
    if (!o.ForumProcessRunning) {
        ListingFailed(forum_notice::kCouldNotCommunicate);
        return Listing::Failed;
    }
    for (;;) {
        if (o.OnlineWindowClosed) {
            o.AwaitingAck = false;
            LocalIPSend(QStringLiteral("SHUT"));
            AwaitReply();
            EndShelledProcess(o.ForumProcessId);
            o.ForumProcessId = 0;
            LocalIPClose();
            return Listing::Closed;
        }
        if (LocalWinsock().State() != net::kConnected) {
            ListingFailed(forum_notice::kLostConnection);
            return Listing::Failed;
        }
        const QString reply = o.ForumReply;
        if (reply.isEmpty() || reply == QLatin1String("ACK")) {
            WaitFor([&o] {
                return (!o.ForumReply.isEmpty() && o.ForumReply != QLatin1String("ACK")) || o.OnlineWindowClosed ||
                       LocalWinsock().State() != net::kConnected;
            }, 1000);
            continue;
        }
        o.ForumReply.clear();
        if (reply == QLatin1String("ICON")) {
            LogLine(forum_notice::kEstablishing);
            LocalIPSend(QStringLiteral("ACK"));
        } else if (reply == QLatin1String("SERV")) {
            LogLine(forum_notice::kConnectingToServer);
            LocalIPSend(QStringLiteral("ACK"));
        } else if (reply == QLatin1String("ACCS")) {
            LogLine(forum_notice::kAccessing);
            o.AwaitingAck = false;
            LocalIPSend(QStringLiteral("CONN"));
        } else if (reply == QLatin1String("SCAN")) {
            if (!WindowView().Enabled(OnlineButton::ButtButton)) LogLine(forum_notice::kConnectingToDirectory);
            LocalIPSend(QStringLiteral("ACK"));
        } else if (reply == QLatin1String("RETR")) {
            LogLine(o.HostListFetched ? forum_notice::kRescanning : forum_notice::kRetrieving);
            LocalIPSend(QStringLiteral("LIST"));
        } else if (reply == QLatin1String("FTPFAIL")) {
            ListingFailed(forum_notice::kErrorReturned);
            return Listing::Failed;
        } else if (reply == QLatin1String(kForumLoginRefusedReply)) {
            // The password goes from this session's keeping: the next listing asks for it. The
            // forum server holds the refused one, so that listing starts it afresh.
            ForgetForumPassword(o.ForumLocation);
            o.ForumOpen = false;
            const bool asksAgain = ForumPasswordAwaited(ChooseForumLocation());
            ListingNeedsPassword(forum_notice::kPasswordRefused, asksAgain ? forum_notice::kTypeItAgainWithRefresh : QString());
            return Listing::Failed;
        } else if (reply == QLatin1String("<end filelist>")) {
            // The end of the list is answered, and that answer awaits no reply.
            o.AwaitingAck = false;
            LocalIPSend(QStringLiteral("ACK"));
            o.AwaitingAck = false;
            return Listing::Done;
        } else {
            HostListAdd(reply);
            LocalIPSend(QStringLiteral("ACK"));
        }
    }
}

bool FolderListing() {
    OnlineState& o = Online();
    const QDir folder(FolderOf(o.ForumLocation));
    if (o.ForumLocation.isEmpty() || !folder.exists() || !QFileInfo(folder.path()).isReadable() ||
        !QFileInfo(folder.path()).isExecutable()) {
        ListingFailed(forum_notice::kCouldNotAccess);
        return false;
    }
    LogLine(o.HostListFetched ? forum_notice::kRescanning : forum_notice::kRetrieving);
    const QStringList names = folder.entryList({QStringLiteral("*.pxh")}, QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QString& name : names) HostListAdd(name.section(QChar(0), 0, 0));
    return true;
}

}  // namespace

QString ChooseForumLocation() {
    const PrefsState& p = Prefs();
    if (p.OnlinePrivate == 1) return p.PrivateServer.Text();
    return online::BuiltInForumLocation(folders::ProgramFolder());
}

bool IsFtpLocation(const QString& location) { return location.startsWith(QLatin1String("ftp."), Qt::CaseSensitive); }

QString HostEntryNameFor(const QString& publishedAddress, int port, const QString& onlineName) {
    QString name;
    for (const QChar c : publishedAddress) {
        if (c >= u'0' && c <= u'9') name += c;
        else if (c == u'.') name += u'd';
        else return {};
    }
    return name + u'c' + QString::number(port) + u'X' + onlineName + QStringLiteral(".pxh");
}

void FTPGetHostList(bool keepLog) {
    OnlineState& o = Online();
    OnlineWindowView& view = WindowView();
    try {
        if (Prefs().AutoDialog) JumpOnto(OnlineButton::StopDiscon);
        o.ForumLocation = ChooseForumLocation();
        HostListStart();
        view.SetEnabled(OnlineButton::Request, false);
        view.SetEnabled(OnlineButton::ButtButton, false);
        view.SetEnabled(OnlineButton::BeHost, false);
        // A private host list's password is not kept from one start to the next: it is asked for
        // before anything connects.
        if (ForumPasswordAwaited(o.ForumLocation)) {
            const std::optional<QString> typed = AskForumPassword(o.ForumLocation);
            if (!typed) {
                ListingNeedsPassword(forum_notice::kPasswordNotGiven, forum_notice::kTypeItWithRefresh);
                return;
            }
            o.ForumLocation = UseForumPassword(o.ForumLocation, *typed);
            // A forum server still open holds the location without this password.
            o.ForumOpen = false;
        }
        SetMousePointer(pointercode::PointerWait);
        if (!keepLog) view.Clear();
        o.HostCount = -1;

        if (o.ForumLocation.isEmpty()) {
            NoHostListSet();
            return;
        }
        if (IsFtpLocation(o.ForumLocation)) {
            if (FtpListing() != Listing::Done) return;
        } else if (!FolderListing()) {
            return;
        }
        if (o.HostCount < 0) o.HostCount = 0;
        SetMousePointer(pointercode::Normal);

        const bool waiting = LinkState().WaitingAsHost;
        if (o.HostCount > 0) {
            if (!waiting) {
                o.SelectedHost = 0;
                for (int i = 1; i <= o.HostCount; ++i) {
                    if (o.HostKinds[i] == kHostJoinable) {
                        o.SelectedHost = i;
                        break;
                    }
                }
            } else if (o.SelectedHost < 1 || o.SelectedHost > o.HostCount || o.HostKinds[o.SelectedHost] != kHostJoinable) {
                o.SelectedHost = 0;
            }
        }
        if (Prefs().AutoDialog) JumpOnto(o.SelectedHost > 0 ? OnlineButton::Request : OnlineButton::BeHost);
        HostListDisplay();
        if (!waiting) {
            view.SetEnabled(OnlineButton::Request, true);
            view.SetVisible(OnlineButton::ButtButton, true);
            view.SetEnabled(OnlineButton::BeHost, true);
        }
    } catch (...) {
        ReportCurrentError(Where("Commcode:FTPGetHostList", keepLog));
    }
}

void FTPOpen() {
    OnlineState& o = Online();
    try {
        LocalIPOpen();
        if (o.ForumProcessRunning) {
            GoDoEvents();
            o.ForumOpen = true;
            LocalIPSend(QStringLiteral("OPEN") + o.ForumLocation);
        } else if (WindowView().Shown()) {
            WindowView().Print(forum_notice::kForumNotStarted);
        }
    } catch (...) {
        ReportCurrentError(Where("Commcode:FTPOpen"));
    }
}

bool FTPAddHost() {
    OnlineState& o = Online();
    try {
        o.HostEntryName.clear();
        GetIPAddresses();
        const QString name = HostEntryNameFor(o.PublishedAddress, o.ListenPort, Prefs().OnlineName);
        if (name.isEmpty() || o.PublishedAddress.isEmpty() || !IsIP(o.PublishedAddress)) {
            SystemBox(QStringLiteral("Bad IP address format!"), SystemBoxKind::Plain, GameTitle);
            return false;
        }
        o.HostEntryName = name;
        // The name becomes a path in the directory: one the check refuses is not written.
        if (!IsHostEntry(name)) {
            ShowMessage(kUnableToAdd, 2, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Connection Failure"));
            return false;
        }
        if (o.ForumLocation.isEmpty()) o.ForumLocation = ChooseForumLocation();

        if (IsFtpLocation(o.ForumLocation)) {
            if (!o.ForumProcessRunning) {
                ShowMessage(QStringLiteral("Your connection has dropped."), 2, QStringLiteral("OK"), {}, {}, {}, 1,
                            QStringLiteral("Connection Lost"));
                return false;
            }
            o.AwaitingAck = false;
            if (!o.HostListingPending) {
                o.HostEntryName.clear();
                return false;
            }
            LocalIPSend(QStringLiteral("ADDH") + name);
            AwaitReply();
            if (o.ForumReply == QLatin1String("FAIL") && o.HostListingPending) {
                ShowMessage(kUnableToAdd, 2, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Connection Failure"));
                return false;
            }
            return o.HostListingPending;
        }
    } catch (...) {
        return false;
    }

    // The folder form: the file is written afresh; a file that could not be written is said.
    bool written = false;
    try {
        // Without a folder the name would land wherever the program happens to run.
        if (o.ForumLocation.isEmpty()) Raise(err::FileNotFound);
        const QString path = EntryPath(o.HostEntryName);
        QFile::remove(path);
        // A rename never replaces a file: a stale reservation of this name would refuse every guest.
        QFile::remove(EntryPath(FTPBackupName(o.HostEntryName)));
        GoDoEvents();
        QFile file(path);
        // Made anew only: whatever came into the name since it was removed (a link, a pipe) is
        // never written through or waited on; the entry then is not added.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            const QByteArray line = "\"FN=" + o.HostEntryName.toUtf8() + "\"\r\n";
            written = file.write(line) == line.size();
            written = file.flush() && written;
            file.close();
            written = written && file.error() == QFileDevice::NoError;
        }
        if (!written) QFile::remove(path);
        GoDoEvents();
    } catch (...) {
        written = false;
    }
    if (!written) {
        ShowMessage(kUnableToAdd, 2, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Connection Failure"));
    }
    return written;
}

QString FTPBackupName(const QString& entryName) {
    try {
        return entryName.left(std::max<qsizetype>(0, entryName.size() - 4)) + QStringLiteral(".pxp");
    } catch (...) {
        ReportCurrentError(Where("Commcode:FTPBackupName", entryName));
    }
    return {};
}

bool FTPRemoveHost(const QString& entryName) {
    OnlineState& o = Online();
    try {
        if (!online::IsEntryName(entryName)) return true;
        if (IsFtpLocation(o.ForumLocation)) {
            if (!o.ForumOpen) return false;
            // "FAIL": the server refused, as it does for a name that is not there (a guest holds
            // the entry, or took it out); anything else carried nothing out.
            const QString reply = Ask(QStringLiteral("REMH") + entryName);
            return reply == QLatin1String("DONE") || reply == QLatin1String("FAIL");
        }
        // Without a location no entry was written anywhere.
        if (o.ForumLocation.isEmpty()) return true;
        const QString path = EntryPath(entryName);
        QFile::remove(path);
        const QFileInfo left(path);
        return !left.exists() && !left.isSymLink();
    } catch (...) {
        ReportCurrentError(Where("Commcode:FTPRemoveHost", entryName));
    }
    return false;
}

bool FTPRemoveOwnHost() {
    const OnlineState& o = Online();
    if (o.HostEntryName.isEmpty()) return true;
    const bool entryGone = FTPRemoveHost(o.HostEntryName);
    const bool copyGone = FTPRemoveHost(FTPBackupName(o.HostEntryName));
    return entryGone && copyGone;
}

namespace {

// Moves a host's entry between its name and its reserved copy: "RESV" (to the copy) or "REIN"
// (back) in the FTP form, a rename in the folder form. A rename never replaces a file: of two
// guests reserving one entry, the one that renames first holds it.
bool MoveEntry(const QString& entryName, bool toReserved, const char* where) {
    OnlineState& o = Online();
    try {
        if (!IsHostEntry(entryName)) return false;
        if (IsFtpLocation(o.ForumLocation)) {
            if (!o.ForumOpen) return false;
            const QString command = toReserved ? QStringLiteral("RESV") : QStringLiteral("REIN");
            return Ask(command + entryName) == QLatin1String("DONE");
        }
        if (o.ForumLocation.isEmpty()) return false;
        const QString host = EntryPath(entryName);
        const QString reserved = EntryPath(FTPBackupName(entryName));
        return toReserved ? QFile::rename(host, reserved) : QFile::rename(reserved, host);
    } catch (...) {
        ReportCurrentError(Where(where, entryName));
    }
    return false;
}

}  // namespace

bool FTPReserveHost(const QString& entryName) { return MoveEntry(entryName, true, "Commcode:FTPReserveHost"); }

bool FTPReInstateHost(const QString& entryName) { return MoveEntry(entryName, false, "Commcode:FTPReInstateHost"); }

void FTPClose() {
    OnlineState& o = Online();
    try {
        const bool waiting = LinkState().WaitingAsHost;
        if (o.ForumOpen || o.ForumProcessRunning) {
            if (o.ForumProcessRunning) {
                if (waiting) {
                    o.AwaitingAck = false;
                    FTPRemoveHost(o.HostEntryName);
                    o.AwaitingAck = false;
                    FTPRemoveHost(FTPBackupName(o.HostEntryName));
                    GoDoEvents();
                }
                Ask(QStringLiteral("SHUT"));
                EndShelledProcess(o.ForumProcessId);
                o.ForumProcessId = 0;
                LocalIPClose();
                o.ForumProcessRunning = false;
            }
            o.ForumOpen = false;
        } else if (!o.ForumLocation.isEmpty() && waiting && !IsFtpLocation(o.ForumLocation)) {
            // Both names go: a reserved copy left behind would stop every later reservation.
            FTPRemoveHost(o.HostEntryName);
            FTPRemoveHost(FTPBackupName(o.HostEntryName));
        }
    } catch (...) {
        ReportCurrentError(Where("Commcode:FTPClose"));
    }
}

}  // namespace rvz
