// The dispatcher of the game link: acts on each message the receive path takes
// (online/frames.h), which leaves it in ReceivedCode and ReceivedData with InputBusy set. It
// first does the link's own part: the message is logged, answered with its receipt from level 2
// on, ends the wait for an answer, and a receipt or confirmation ends the wait for it. Then it
// carries out what the code asks: the handshake between guest and host, the first deal, the
// seeds and readiness of every deal, the peer's moves, the chat and the ends of the link.
//
// The peer is outside input. Each code is taken only from the side and in the phase in which a
// copy of this game sends it (the host's codes from a host, the handshake's before the online game
// began, the game's during it, a seed only while one is awaited); any other is passed over as an
// unknown code is. Numbers and texts are read strictly: a message that breaks its form ends the
// link with UnreadableMessageText(), names and chat lines lose their control characters and are
// cut to their length. A guest the host has not accepted yet is held to the handshake's steps in
// their order: anything else from it, and anything it sends that cannot be read, lets that guest go
// while the host goes on waiting (online/lifecycle.h, LetUnacceptedGuestGo).
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace rvz {

void IPDataReceived();

// A rule offer's two masks: mask A (24 bits) and mask B (11 bits).
struct RuleMaskPair {
    std::int32_t a = 0;
    std::int32_t b = 0;
};
// The masks of "PF" (without its flag letter) or of "NG" (before its "/"): "A", "&B", "A&" or
// "A&B", each a plain decimal number within its bits; nothing for any other text.
std::optional<RuleMaskPair> ReadRuleMasks(QStringView text);
// Exactly one game basis is set (binokel in mask A, rorizid or rovavuzi in mask B).
bool OneGameBasis(const RuleMaskPair& masks);
// A peer's name or chat line as this side keeps it: control characters gone, cut to the length.
QString PeerText(QStringView text, int maxLength);

inline constexpr int kMaxPeerNameLength = 32;
inline constexpr int kMaxChatLength = 256;

// Where a chat line is cut: after kMaxChatLength characters, where each "~F X" (a sender's "~FX",
// broken so it cannot start a frame) counts as the three characters typed, so a line of the most
// characters a sender takes is whole; a character is never cut in half.
qsizetype ChatLineEnd(QStringView line);
// A received chat line as this side keeps it: control characters gone, cut at ChatLineEnd.
QString ChatLineText(QStringView data);

// The peer sent what this game cannot read: "Disconnecting" is said, the link ends (this side's
// drop) and the user is told with UnreadableMessageText(). A waiting host's guest not accepted yet
// is only let go (LetUnacceptedGuestGo), and the host goes on waiting.
void IPPeerUnreadable();

QString UnreadableMessageText();
// What the host's player is told when the guest it was asked about left meanwhile.
QString GuestGoneText();
// The line of the online window's log while a guest waits for the host to accept it.
QString WaitingForHostLine();
// The host's "Guest Acceptance" box, when up, is closed from outside: its guest is gone.
void CloseGuestAcceptance();
// A box of the session that only waits for the peer (the host's "Awaiting Confirmation"), when up,
// is closed from outside: the peer it waits for is gone. Boxes that ask the player stay.
void CloseBoxAwaitingThePeer();
QString GuestAcceptanceText(const QString& peerName, const QString& discrepancies, bool minDialog);

}  // namespace rvz
