// What the online window's log says in the host-list layout: the scan, the listing's steps and its
// failures, the host list's own lines. The layout is sized from these (CommForm), so that each
// shows whole on one line in the font in use; a notice of the log belongs here.
#pragma once

#include <QString>
#include <QStringList>

namespace rvz::forum_notice {

inline const QString kScanning = QStringLiteral("Scanning Online Forum for waiting host partners:");
inline const QString kCancelling = QStringLiteral("Cancelling forum interaction.  This make take a brief moment.");

// The FTP form's steps.
inline const QString kEstablishing = QStringLiteral("Establishing Internet connection...");
inline const QString kConnectingToServer = QStringLiteral("Connecting to server (typically 10-20 seconds)...");
inline const QString kAccessing = QStringLiteral("Accessing server...");
inline const QString kConnectingToDirectory = QStringLiteral("Connecting to online directory...");
inline const QString kRetrieving = QStringLiteral("Retrieving waiting hosts...");
inline const QString kRescanning = QStringLiteral("Rescanning...");

// A listing that failed: one of the openings, then the tail.
inline const QString kCouldNotCommunicate = QStringLiteral("Could not communicate with");
inline const QString kLostConnection = QStringLiteral("Lost connection with");
inline const QString kErrorReturned = QStringLiteral("Error returned from");
inline const QString kCouldNotAccess = QStringLiteral("Could not access");
inline const QString kForumTail = QStringLiteral(" the Forum Server, please try later.");
inline const QString kForumNotStarted = QStringLiteral("Could not access Forum server, please try later.");

// The private host list's password: not given at the question, or refused by the server.
inline const QString kPasswordNotGiven = QStringLiteral("The host list's password was not given.");
inline const QString kPasswordRefused = QStringLiteral("The Forum Server refused the password.");
inline const QString kTypeItWithRefresh = QStringLiteral("Press \"Refresh\" to type it.");
inline const QString kTypeItAgainWithRefresh = QStringLiteral("Press \"Refresh\" to type it again.");

// No location set.
inline const QStringList kNoHostListSet{
    QStringLiteral("No host list has been set up."), QStringLiteral("To use one, tick \"Use Private Forum\" and"),
    QStringLiteral("give its Forum Location on the Online page"), QStringLiteral("(Online > Online Preferences)."),
    QStringLiteral("Direct Host and Direct Guest need none.")};

// A host that withdrew, whose entry the directory could not take out (guests may still see it).
inline const QString kEntryNotRemoved = QStringLiteral("Your entry could not be removed from the host list.");

// The host list.
inline const QString kNoHosts = QStringLiteral("There are no hosts waiting online.");
inline const QString kHostPrepared = QStringLiteral("Host status prepared.");
inline const QString kHideToPlayOn = QStringLiteral("Press \"Hide\" to continue playing offline while you wait for a guest.");
inline const QString kSelectAPartner = QStringLiteral("Select a partner and press \"Connect\".");
// With the number of the hosts beyond the list.
inline const QString kMoreHosts = QStringLiteral("(%1 more hosts wait online.)");

// Every notice, one line each, the failures whole; the count of hosts beyond the list at its
// widest that is likely.
inline QStringList All() {
    QStringList all{kScanning, kCancelling, kEstablishing, kConnectingToServer, kAccessing, kConnectingToDirectory,
                    kRetrieving, kRescanning, kForumNotStarted, kPasswordNotGiven, kPasswordRefused,
                    kTypeItWithRefresh, kTypeItAgainWithRefresh, kEntryNotRemoved, kNoHosts, kHostPrepared, kHideToPlayOn,
                    kSelectAPartner, kMoreHosts.arg(99999)};
    for (const QString& opening : {kCouldNotCommunicate, kLostConnection, kErrorReturned, kCouldNotAccess})
        all << opening + kForumTail;
    return all + kNoHostListSet;
}

}  // namespace rvz::forum_notice
