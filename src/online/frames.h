// The game link's frames: how a message goes out at each protocol level and how the received
// text is cut into messages for the dispatcher (online/dispatch.h).
//
// A frame is "~FX", "/", from level 2 a sequence digit 1..9 and "%", the two-letter code, "=",
// the data, and from level 3 the terminator CR LF. Level 1 holds the next message after "DF",
// "OR" or "CV" until the peer answers; level 2 receipts every data frame ("xR"); level 4 also
// confirms every receipt ("xZ"). Frames travel as UTF-8; a read that is not UTF-8 is dropped.
//
// Everything runs on the one thread: sending and receiving yield to the event loop, so an
// arrival can be handled while a send or an earlier message is still under way. InputBusy keeps
// a second message from being acted on meanwhile, except while this side waits for a receipt or a
// confirmation (so that the awaited "xR" or "xZ" gets through).
#pragma once

#include <QString>

#include <cstdint>

namespace rvz {

// Frames and sends one message by the rules of the level in force. Yes in every case that ends
// normally, also when nothing went out because the socket is not connected or the link dropped;
// no only when an error ended it. While the peer's frame is half come the send waits, at most
// the link's give-up time (kLinkGiveUpMs, then the link is given up). A chat text ("CV") goes out
// with its line breaks as blanks and any "~FX" in it broken by a blank, so it cannot end or split
// its frame.
bool IPSend(const QString& code, const QString& data);
// Sends the data frame stored under OutSequence again, under the same digit.
void IPResendData();
// The next and the previous sequence digit: 9 is followed by 1 (and 0 by 1); 1 follows 9.
int IPNextPacketSeq(int n);
int IPPrevPacketSeq(int n);
// Below level 2, "DF", "OR" and "CV" wait for the peer's answer.
bool IPNeedsAck(const QString& code);
// Removes repeated copies of the first complete frame from the front of the received text.
QString IPDupStrip(const QString& text);
// The message being acted on is done: clears InputBusy (and lets a whole frame still waiting in
// ReceiveRemainder arrive).
void CompleteInputProcessing();
// Closes the socket and returns the link's and the session's state to its start (the round trip
// measured and the resend store kept); the message log is emptied and the AutoPilot item reads
// "&AutoPilot" again.
void IPReset();
// The socket's data arrival: reads everything that came, busy or not, and hands each message taken
// to IPDataReceived.
//
// TCP cuts the peer's text anywhere, so what comes is held (ReceiveRemainder) until a frame is
// whole, however many reads that takes. A frame from level 3 on ends with its terminator; one
// without (below level 3, and the handshake's frames, which carry no sequence digit) ends where
// the next frame begins, or, as the last one held, once the peer closed or has been quiet for a
// moment. What is held for frames not taken is bounded far above the longest frame this program
// sends: a peer past the bound is refused and the link ends as unreadable (IPPeerUnreadable).
void Winsock_DataArrival(std::int64_t bytesTotal);
// How long the peer is quiet before the last frame held that needs no terminator is whole.
inline constexpr int kFrameQuietMs = 500;
// The peer closed its end (before its close is handled): the frames it finished are taken while
// the connection still stands.
void Winsock_PeerFinished();
// The peer closed its end: nothing more, no receipt and no confirmation, will come from it.
bool PeerFinishedSending();

// The byte decoder's state, a posted arrival, the held text's timing and a refused peer forgotten
// (the link socket's reset).
void ResetLinkText();

// A data frame taken and receipted whose handler has not run yet (at level 4 it waits for the
// confirmation of its receipt first, and the frames that come meanwhile are taken inside that
// wait): while one lives, the peer's next frame is not acted on ahead of it. At level 4 it is
// passed over unanswered and taken when its sender sends it again; acted on at once, it would
// come first (an "MA" "FALSE" undone by the "TRUE" before it, and both sides waiting for ever).
class FrameOnItsWay {
public:
    FrameOnItsWay();
    ~FrameOnItsWay();
    FrameOnItsWay(const FrameOnItsWay&) = delete;
    FrameOnItsWay& operator=(const FrameOnItsWay&) = delete;

private:
    std::uint64_t session_;
};

// The text of one frame: "~FX", "/", the digit and "%" (none when digit is below 0), the code,
// "=", the data and the terminator.
QString FrameText(const QString& code, const QString& data, int digit, const QString& terminator);
// The first frame of a received text: its code (characters 7-8 after a digit and "%", else 5-6),
// its data (after its first "="; none without one), and what follows it: below level 3 the
// next "~FX" in the data begins the next frame (cutAtPrefix); a frame without "=" ends the text.
struct FrameParts {
    QString frame;
    QString code;
    QString data;
    QString rest;
};
FrameParts SplitFrame(const QString& text, bool cutAtPrefix);
// The sequence digit of a frame: the character before its first "%" as a number; -1 when it is
// not a decimal digit or there is no "%".
int FrameDigit(const QString& frame);

}  // namespace rvz
