// The host list: the hosts waiting online as the last listing of the host directory found them
// (slots 1..HostCount of Online()), and its picture in the online window's log, where a guest
// picks a host by clicking its line. Slot i is drawn on text line i below one heading line, every
// line one text height high; the selection relies on that.
//
// A name becomes a line only when it passes the entry-name check (online/entry_name.h): the
// directory is written by others, and a listed name later becomes a file or FTP path.
#pragma once

#include "online/window_view.h"

#include <QString>
#include <QStringView>

namespace rvz {

// Appends the host of one entry name when it can be read: its address part (before the first
// "X") decodes, and the whole name passes the entry check. The list keeps the first 100 hosts;
// later names are counted in HostsLeftOut().
void HostListAdd(const QString& entryName);
// Redraws the log and sets the window's buttons.
void HostListDisplay();
// A release of the mouse button at height `y` in the log's own pixels: selects the host of that
// line, or clears the selection (a line below the list, the own entry, the host already selected).
void HostListSelect(double y);
// Empties the list for a new listing: every slot up to the old count cleared, no selection, the
// count -1 (nothing added yet).
void HostListStart();
// Names of the last listing that did not fit into the list's 100 slots.
int HostsLeftOut();

// The pointer's jump onto one of the online window's buttons (its centre), when it is there.
void JumpOnto(OnlineButton button);

// Reads an address written with dots and ":" before the port ("192.0.2.17:54001") or as a host
// entry's address part ("192d0d2d17c54001"): returns the address and stores it in PeerAddress; a
// port whose digits end the text goes to RemotePort, else RemotePort keeps its value. Any other
// character before the port's separator returns "".
QString IPDecodeFiledAddress(QStringView text);

}  // namespace rvz
