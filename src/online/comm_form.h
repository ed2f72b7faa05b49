// The online window CommForm: the one small window of online play, shown by the online commands
// (online/online_commands.h) in one of three layouts: the direct connection (a guest types the
// host's address and port) and the list of hosts waiting in the host directory (a guest picks one,
// or this side offers to be a host), both shown modally, and the chat with the peer during an
// online game, shown modeless above the main window so that the game goes on while it is up.
//
// The window answers online play's view of it (online/window_view.h) while it is loaded, so the
// host list, the forum link, the joins and the link's end draw into its log and set its buttons.
//
// The chat history lives in Online() (ChatLineTexts, ChatLineKinds, ChatLineCount): the last 12
// lines, each cleaned of control characters and cut to 256 characters; ChatShow draws it into the
// window's log, each line wrapped at the log's width into rows below its label, the newest rows in
// sight; the scroll bar beside the log brings the older ones back.
//
// The host-list layout is as wide as its log's notices (online/forum_notices.h) need in the font
// in use, so that each shows whole on one line.
#pragma once

#include "online/window_view.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/picturebox.h"

#include <QString>

namespace rvz {

// A chat line's longest text, sent or shown.
inline constexpr int kChatTextLimit = 256;

class CommForm;

// The online window as online play sees it: its log and its four buttons.
class CommFormView final : public OnlineWindowView {
public:
    explicit CommFormView(CommForm& form) : form_(form) {}

    bool Shown() const override;
    void Unload() override;
    void Clear() override;
    void Print(const QString& line) override;
    void SetForeColor(Color color) override;
    void SetBold(bool on) override;
    void SetCurrentX(int pixels) override;
    void FillLine(Color color) override;
    int TextHeight() const override;
    QString Caption(OnlineButton button) const override;
    void SetCaption(OnlineButton button, const QString& caption) override;
    bool Visible(OnlineButton button) const override;
    void SetVisible(OnlineButton button, bool on) override;
    bool Enabled(OnlineButton button) const override;
    void SetEnabled(OnlineButton button, bool on) override;
    const QWidget* ButtonWidget(OnlineButton button) const override;

private:
    CommandButton& Button(OnlineButton button) const;
    CommForm& form_;
};

class CommForm final : public Form {
public:
    CommForm();
    ~CommForm() override;

    // In focus order (the frame and the labels take no focus). The frame's children stand in it.
    TextBox HostingIP{*this};
    Frame ChatStream{*this, QStringLiteral("Message Log")};
    TextBox ConverseOut{ChatStream};
    Label conlab2{ChatStream, QStringLiteral("Message to Send:")};
    PictureBox ConverseHist{ChatStream};
    // The chat layout's rows beyond the log's height (value: the first row in sight).
    ScrollBar ChatScroll{ChatStream, Qt::Vertical};
    CommandButton ButtButton{ChatStream, QStringLiteral("Send")};
    CommandButton StopDiscon{*this, QStringLiteral("Cancel")};
    Label hostlab{*this, QStringLiteral("Host's IP Address:")};
    CommandButton BeHost{ChatStream, QStringLiteral("Be A Host")};
    CommandButton Request{*this, QStringLiteral("Connect")};
    TextBox HostingPort{*this};
    Label hostlab2{*this, QStringLiteral(" Port:")};

    // Lays the window out for layout 1, 2 or 3 (CommFormSetup).
    void Setup(int mode);

    // The handlers, as the window's controls and keys call them (public so that tests press them
    // as the user does).
    void ButtButton_Click();
    void BeHost_Click();
    void Request_Click();
    void StopDiscon_Click();
    void ConverseOut_KeyPress(int& KeyAscii);
    void HostingIP_KeyPress(int& KeyAscii);
    void HostingIP_KeyUp(int& KeyCode, int Shift);
    void ConverseHist_MouseUp(int Button, int Shift, double X, double Y);

    CommFormView view{*this};

    // Draws the chat history into the log, the newest rows in sight (ChatShow).
    void ShowChat();

protected:
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, CloseReason reason) override;
    void Form_Unload(bool& cancel) override;

private:
    // The labels widened where their captions need more room than the design gave them.
    void FitCaptions();
    void ClosingSteps(bool& cancel);
    // The chat's rows from the scroll bar's row on.
    void DrawChat();
    // How much wider than the design the host list's log must be for its widest notice.
    int ListWidening() const;
    void Send();
    void Connect();
    bool PortAccepted();

    // The chat's showing has had its first activation (until it hides or closes).
    bool chatUp_ = false;
    // The first scan of the host list runs (an activation meanwhile starts no second one).
    bool scanning_ = false;
};

// Sets the layout (kCommFormDirect, kCommFormHostList, kCommFormChat) of the online window; another
// mode only sets CommFormMode. The window is not shown.
void CommFormSetup(int mode);
// Places the online window over the main window, ten pixels below its centre.
void CommFormCenter();
// Adds a line to the chat history (kind kChatSent or kChatReceived), dropping the oldest beyond 12.
void ChatUpdate(int kind, const QString& text);
// Draws the chat history into the online window's log (when the window is loaded).
void ChatShow();
// Shuts the forum server down: "SHUT" answered, the program ended through this copy's handle, the
// local link closed and the host directory closed.
void ForumShutDown();

}  // namespace rvz
