// What a guest that is not a copy of this game doing its part may send first to a waiting host:
// a step of the handshake out of its order, a code out of its place, or what cannot be read. The
// host lets each such guest go and goes on waiting; the online window's log says so, except for a
// guest that only said it leaves. One table for the tests of the game's own link in this process
// and for those of a real waiting host in a process of its own.
#pragma once

#include <QByteArray>

#include <vector>

namespace rvz::testing {

struct HostileGuest {
    const char* what;
    QByteArray bytes;
    // The guest said it leaves ("EX"): let go as a guest that left, not as one that sent nonsense.
    bool leaves = false;
};

inline std::vector<HostileGuest> HostileGuests() {
    // A guest's opening as a copy of this game sends it.
    const QByteArray opening = "~FX/xL=4%Eve%~FX/PF=Y0&512";
    const QByteArray request = "evilbox (127.0.0.1:54002)Evil";
    return {
        {"a request to play first", "~FX/HC=" + request},
        {"a request with a port of 5000 digits first", "~FX/HC=(" + QByteArray(5000, '9') + ")"},
        {"a request with a name of 5000 letters first", "~FX/HC=(1.2.3.4)" + QByteArray(5000, 'N')},
        {"a counter-proposal first", "~FX/NG=0&512/" + request},
        {"a refusal first", "~FX/FS=OK"},
        {"a request after the level alone", "~FX/xL=4%Eve%~FX/HC=" + request},
        {"a second offer", opening + "~FX/PF=Y0&512"},
        {"an offer whose mask is no number", "~FX/PF=Y5&abc"},
        {"an offer without a game", "~FX/PF=Y0&0"},
        {"an offer of two games", "~FX/PF=Y0&640"},
        {"an offer beyond its bits", "~FX/PF=Y16777216&512"},
        {"a level that is no digit", "~FX/xL=x%Eve%"},
        {"a level out of range", "~FX/xL=7%Eve%"},
        {"a level without a name", "~FX/xL=4"},
        {"a request without an address", opening + "~FX/HC=nobody"},
        {"an oversized chat line", "~FX/CV=" + QByteArray(300, 'x')},
        {"a move", "~FX/OR=PC182/"},
        {"a seed", "~FX/DN=8675309"},
        {"readiness to deal", "~FX/Dr=0"},
        {"a move awaited", "~FX/MA=TRUE"},
        {"a host's acceptance", "~FX/OK=hbox (10.0.0.1)Hazel"},
        {"a host's decline", "~FX/DE=OK"},
        {"a host's wrong game", "~FX/WG=~FX"},
        {"a first deal", "~FX/DF=1234567"},
        {"readiness for the first deal", "~FX/AK=DEAL"},
        {"a receipt", "~FX/xR=1"},
        {"a confirmation", "~FX/xZ=1"},
        {"an unknown code", "~FX/ZZ=hello"},
        {"an oversized unknown frame", "~FX/ZZ=" + QByteArray(70000, 'z')},
        {"bytes that are not UTF-8", "~FX/xL=4%\xff\xfe%"},
        {"a guest of another game", "~F3/xL=4%Eve%"},
        {"no frame at all", "GET / HTTP/1.0\r\n\r\n"},
        {"its leaving", "~FX/EX=OK", true},
    };
}

}  // namespace rvz::testing
