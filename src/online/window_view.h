// What online play writes into the online window's log (its picture box ConverseHist): the forum
// link's and the host directory's status lines go there only while the window shows. The online
// window answers this view once it is built and hands itself over with SetOnlineWindowView; until
// then the neutral view answers that the window is not showing, and every line is dropped.
#pragma once

#include <QString>

namespace rvz {

class OnlineWindowView {
public:
    virtual ~OnlineWindowView() = default;
    // The window is showing (OnlineWindowShown).
    virtual bool Shown() const { return false; }
    // Empties the log.
    virtual void Clear() {}
    // Writes one line into the log.
    virtual void Print(const QString& /*line*/) {}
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
