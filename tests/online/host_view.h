// The online window as the host directory and the host list see it: a log that records each line
// with its colour, boldness and indent and each light-green bar, and the four buttons' captions,
// visibility and enabling.
#pragma once

#include "online/addresses.h"
#include "online/state.h"
#include "online/window_view.h"
#include "platform/color.h"
#include "prefs/state.h"

#include <QHostAddress>
#include <QList>

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace rvz::testing {

struct ButtonSeen {
    QString caption;
    bool visible = false;
    bool enabled = false;
};

class HostLogView final : public OnlineWindowView {
public:
    bool shown = true;
    int textHeight = 16;
    // Each line as written; the same with its look: "<colour>|<b or ->|<indent>|<text>", and a
    // bar painted before a line as "bar <colour>".
    QStringList lines;
    QStringList drawn;
    // Every line written since the view was made, clears or not.
    QStringList history;
    int clears = 0;
    // Runs after each line is written (a test acting in the middle of a listing).
    std::function<void(const QString&)> onPrint;
    std::map<OnlineButton, ButtonSeen> buttons;

    bool Shown() const override { return shown; }
    void Clear() override {
        ++clears;
        lines.clear();
        drawn.clear();
    }
    void Print(const QString& line) override {
        lines << line;
        history << line;
        drawn << QStringLiteral("%1|%2|%3|%4").arg(colour_).arg(bold_ ? "b" : "-").arg(x_).arg(line);
        x_ = 0;
        if (onPrint) onPrint(line);
    }
    void SetForeColor(Color color) override { colour_ = color; }
    void SetBold(bool on) override { bold_ = on; }
    void SetCurrentX(int pixels) override { x_ = pixels; }
    void FillLine(Color color) override { drawn << QStringLiteral("bar %1").arg(color); }
    int TextHeight() const override { return textHeight; }

    QString Caption(OnlineButton b) const override { return At(b).caption; }
    void SetCaption(OnlineButton b, const QString& caption) override { buttons[b].caption = caption; }
    bool Visible(OnlineButton b) const override { return At(b).visible; }
    void SetVisible(OnlineButton b, bool on) override { buttons[b].visible = on; }
    bool Enabled(OnlineButton b) const override { return At(b).enabled; }
    void SetEnabled(OnlineButton b, bool on) override { buttons[b].enabled = on; }

private:
    ButtonSeen At(OnlineButton b) const {
        const auto it = buttons.find(b);
        return it == buttons.end() ? ButtonSeen{} : it->second;
    }
    Color colour_ = kBlack;
    bool bold_ = false;
    int x_ = 0;
};

// This side as the host directory's tests have it: "Fred" at 192.0.2.17 (no public lookup), to be
// listed on port 54001 in the private location given, the online window in its host-list layout.
inline void FredHostsAt(const QString& location) {
    AddressSources& s = AddressLookup();
    s.HostName = [] { return QStringLiteral("testhost"); };
    s.Resolve = [](const QString&) { return QList<QHostAddress>{QHostAddress(QStringLiteral("192.0.2.17"))}; };
    s.InterfaceAddresses = [] { return QList<QHostAddress>{}; };
    Prefs().OnlinePrivate = 1;
    Prefs().PrivateServer.Set(location);
    Prefs().OnlineName = QStringLiteral("Fred");
    Online().ListenPort = 54001;
    Online().CommFormMode = kCommFormHostList;
}

}  // namespace rvz::testing
