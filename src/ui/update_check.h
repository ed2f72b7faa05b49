// The check for a newer release and the old install files of earlier updates.
//
// The check reads our build file, a few digits naming the newest published build, over https
// (the certificate checked; plain http only from this computer's loopback address, which is how the
// tests serve it), waiting at most a few seconds with the event loop running, and compares it with
// this build's number; when a newer build exists it offers to open our web page in the desktop's
// browser. Nothing is downloaded or run.
//
// The install files are the "*.exe" and "*.msi" files left directly in the work folder's
// "downloads" folder; the Admin menu's item shows their total size while there are any, and offers
// to show the folder with the desktop's file manager or to delete them.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace rvz {

// Where the check looks and what it compares, held so that tests can point it at a local server
// and shorten the wait.
struct UpdateCheckState {
    // The build file and the web page the offer opens.
    QUrl BuildFile;
    QUrl HomePage;
    // How long the check waits for the build file.
    int TimeoutMs = 10000;
    // This build's number (the date code the start screen and the error report show).
    int ProgramBuild = 0;
};

UpdateCheckState& UpdateCheck();
// Our addresses, ten seconds and this build's number.
void ResetUpdateCheck();

// The build file's text when it is 1 to 6 characters that read as a number; else "0" (offline, no
// answer, a refused address or certificate, any other content).
QString OnlineBuildNumber();
// The whole check with its boxes titled "Check For Updates...".
void ClickMenuUpdate();

// The install files of the downloads folder. Mode 1 counts them, sums their sizes and shows the
// Admin item "Manage Old Install Files (<size>)" (hidden when there are none); mode 3 deletes them
// and hides the item. Answers the number of files found (a missing folder holds none).
int DownloadAdmin(int mode);
// The Admin item's command: the box with "Help", "Show", "Delete All" and "Cancel".
void clickmenuOldInstalls();

// The size shown in the item's caption: whole KB up to 999 KB, else whole MB, halves to even
// ("0KB", "998KB", "1MB").
QString InstallSizeText(double bytes);

}  // namespace rvz
