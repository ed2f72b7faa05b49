// What online play writes into the online window (its picture box ConverseHist, the log): the
// forum link's and the host directory's status lines go there only while the window shows, and
// the host list draws itself there and sets the window's buttons; the link's life unloads the
// window. The online window answers this
// view once it is built and hands itself over with SetOnlineWindowView; until then the neutral
// view answers that the window is not showing, every line is dropped, the buttons are neither
// shown nor enabled, and hiding or unloading does nothing.
#pragma once

#include "platform/color.h"

#include <QString>

class QWidget;

namespace rvz {

// The online window's buttons that online play sets: Connect (Request), Refresh (ButtButton),
// Be A Host / Hide (BeHost) and Cancel / Withdraw (StopDiscon).
enum class OnlineButton { Request, ButtButton, BeHost, StopDiscon };

class OnlineWindowView {
public:
    virtual ~OnlineWindowView() = default;
    // The window is showing (OnlineWindowShown).
    virtual bool Shown() const { return false; }
    // The link's end, and the host's acceptance of a guest that waited in it, unload the window
    // (its modal show returns, its closing steps run).
    virtual void Unload() {}
    // Empties the log; the write position goes to its first line.
    virtual void Clear() {}
    // Writes one line into the log at the write position, in the text colour and boldness set.
    virtual void Print(const QString& /*line*/) {}

    // The log's drawing: the text colour; bold or not; the write position's distance from the
    // left edge in pixels; a filled bar of one text height across the whole log at the start of
    // the current line (the write position stays at that line's start); the height of a line of
    // text ("H" in the log's font), in pixels.
    virtual void SetForeColor(Color /*color*/) {}
    virtual void SetBold(bool /*on*/) {}
    virtual void SetCurrentX(int /*pixels*/) {}
    virtual void FillLine(Color /*color*/) {}
    virtual int TextHeight() const { return 16; }

    // The buttons: caption, shown, enabled.
    virtual QString Caption(OnlineButton /*button*/) const { return {}; }
    virtual void SetCaption(OnlineButton /*button*/, const QString& /*caption*/) {}
    virtual bool Visible(OnlineButton /*button*/) const { return false; }
    virtual void SetVisible(OnlineButton /*button*/, bool /*on*/) {}
    virtual bool Enabled(OnlineButton /*button*/) const { return false; }
    virtual void SetEnabled(OnlineButton /*button*/, bool /*on*/) {}
    // The button's control, for the pointer's jump onto it (AutoDialog); nullptr while there is none.
    virtual const QWidget* ButtonWidget(OnlineButton /*button*/) const { return nullptr; }
};

namespace detail {
inline OnlineWindowView& NeutralOnlineWindowView() {
    static OnlineWindowView neutral;
    return neutral;
}
inline OnlineWindowView*& OnlineWindowViewSlot() {
    static OnlineWindowView* view = &NeutralOnlineWindowView();
    return view;
}
}  // namespace detail

// Never null: the neutral view until the window hands itself over.
inline OnlineWindowView& WindowView() { return *detail::OnlineWindowViewSlot(); }
// nullptr puts the neutral view back (the window's end, tests).
inline void SetOnlineWindowView(OnlineWindowView* view) {
    detail::OnlineWindowViewSlot() = view != nullptr ? view : &detail::NeutralOnlineWindowView();
}

}  // namespace rvz
