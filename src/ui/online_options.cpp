/*
 * Moves the online settings between Prefs() and the controls of the Config form, splitting the
 * stored location into two text boxes on the way out and joining them on the way back. Loading the
 * options window runs the fill; applying it first asks for a fault, and only without one goes on
 * to the copy. The check and the copy read the same controls separately, so a new rule for a field
 * belongs in the check, because the copy reports nothing about bad values.
 */
#include "ui/online_options.h"

#include "core/error.h"
#include "online/entry_name.h"
#include "online/online_settings.h"
#include "platform/forms.h"
#include "prefs/neighbours.h"
#include "prefs/state.h"
#include "ui/config.h"
#include "ui/menu_bar.h"
#include "ui/options.h"

namespace rvz {

namespace {

// Starting at 1 leaves 0 free as PortOf's answer for an unusable text.
constexpr int kLowestPort = 1;
constexpr int kHighestPort = 65535;

bool HasControl(const QString& text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control) return true;
    return false;
}

bool HasBlank(const QString& text) {
    for (const QChar c : text)
        if (c.isSpace()) return true;
    return false;
}

// The port's text as a number, 0 when it is no whole number of the ports' range.
int PortOf(const QString& text) {
    // Blanks around the number are accepted: " 8080 " gives 8080, while "70000", "0" and "80a" all
    // give 0.
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok && port >= kLowestPort && port <= kHighestPort ? port : 0;
}

// The rule masks edited for online games become the stored ones.
void TakeEditedMasks() {
    PrefsState& p = Prefs();
    const OnlinePrefsNeighbour& online = *PrefsNeighbours().online;
    p.OnlinePrefsA = online.DefaultRuleMaskA();
    p.OnlinePrefsB = online.DefaultRuleMaskB();
}

// The location the panel's two texts make: the password goes after the user name (typed into the
// location's place for it, that one stays unless the password's field gives another); a location
// without a user name takes none.
QString LocationFromPanel(const QString& shown, const QString& password) {
    const qsizetype start = LocationPasswordStart(shown);
    if (start >= 0) return password.isEmpty() ? shown : shown.left(start) + password;
    // The added colon only tests whether a password could follow here. With an empty password the
    // colon stays at the end, and OnlineOptionsLoad cuts it off again.
    if (LocationPasswordStart(shown + u':') >= 0) return shown + u':' + password;
    return shown;
}

void ShowAutopilotCommand() {
    // Reads the stored switch, so the setting must be written before this is called.
    if (MenusRegistered()) Menus().menuAutopilot.SetVisible(Prefs().OnlineAutoPilotEnable != 0);
}

}  // namespace

void OnlineOptionsLoad() {
    try {
        Config& c = FormInstance<Config>();
        const PrefsState& p = Prefs();
        // The location without the password and the colon before it; the password masked.
        const QString location = p.PrivateServer.Text();
        const qsizetype start = LocationPasswordStart(location);
        // The start is the password's first character, so one less also drops the colon: with a
        // start of 5, the first 4 characters are shown.
        c.OLServer.SetText(start < 0 ? location : location.left(start - 1));
        c.OLPassword.SetText(start < 0 ? QString() : location.mid(start));
        c.OLName.SetText(p.OnlineName);
        c.OLFavIP.SetText(p.OnlineDirectHost);
        c.OLDefHostPort.SetText(QString::number(p.OnlineIPPort));
        c.OLMinDiag.SetValue(OnOff(p.OnlineMinDialog));
        c.olprivate.SetValue(OnOff(p.OnlinePrivate));
        c.OLAutopilot.SetValue(OnOff(p.OnlineAutoPilotEnable));
        TakeEditedMasks();
    } catch (...) {
        ReportCurrentError(Where("Commcode:OnlineOptionsLoad"));
    }
}

OnlineFault OnlineOptionsFault() {
    const Config& c = FormInstance<Config>();
    // Both fields share one fault, for which the options window puts the focus on the location's
    // box.
    if (HasControl(c.OLServer.Text()) || HasControl(c.OLPassword.Text())) return OnlineFault::ForumLocation;
    if (!online::OnlineNameAllowed(c.OLName.Text())) return OnlineFault::Name;
    if (PortOf(c.OLDefHostPort.Text()) == 0) return OnlineFault::Port;
    // Unlike the port, the host is not trimmed, so even a blank at its end is a fault.
    if (HasBlank(c.OLFavIP.Text()) || HasControl(c.OLFavIP.Text())) return OnlineFault::DirectHost;
    return OnlineFault::None;
}

QString OnlineFaultMessage(OnlineFault fault) {
    switch (fault) {
    case OnlineFault::ForumLocation: return QStringLiteral("The forum location cannot hold control characters.");
    case OnlineFault::Name:
        return QStringLiteral("The online name can have at most %1 characters, and none of \"/\", \"\\\", \"..\", \"=\", \"%\" "
                              "or control characters.")
            .arg(online::kMaxEntryOnlineName);
    case OnlineFault::Port:
        return QStringLiteral("The IP port must be a whole number from %1 to %2.").arg(kLowestPort).arg(kHighestPort);
    case OnlineFault::DirectHost: return QStringLiteral("The default direct host cannot hold blanks or control characters.");
    case OnlineFault::None: break;
    }
    return {};
}

void OnlineOptionsApply() {
    try {
        const Config& c = FormInstance<Config>();
        PrefsState& p = Prefs();
        p.PrivateServer.Set(LocationFromPanel(c.OLServer.Text(), c.OLPassword.Text()));
        p.OnlineName = c.OLName.Text();
        p.OnlineDirectHost = c.OLFavIP.Text();
        // An unchecked bad text would be stored as port 0.
        p.OnlineIPPort = PortOf(c.OLDefHostPort.Text());
        // Only a value of 1 counts as ticked; any other is stored as 0.
        p.OnlineMinDialog = c.OLMinDiag.Value() == 1 ? 1 : 0;
        p.OnlinePrivate = c.olprivate.Value() == 1 ? 1 : 0;
        p.OnlineAutoPilotEnable = c.OLAutopilot.Value() == 1 ? 1 : 0;
        ShowAutopilotCommand();
        TakeEditedMasks();
    } catch (...) {
        // The error ends here, so the caller's apply goes on, and the settings copied before it
        // stay changed.
        ReportCurrentError(Where("Commcode:OnlineOptionsApply"));
    }
}

}  // namespace rvz
