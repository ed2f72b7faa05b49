// The game's commands as they arrive on the local socket: a four-letter word ("ACK" has three),
// followed directly by its argument where it has one, with no terminator. TCP may split one
// command over two arrivals or join two in one ("ACKSHUT"), so the bytes are gathered and cut
// into commands by their words:
//
// - "CONN", "LIST", "ACK" and "SHUT" are the word alone;
// - "ADDH", "REMH", "RESV" and "REIN" carry an entry name, which ends with ".pxh" or ".pxp" where
//   the text after it is empty or starts another command;
// - "OPEN" carries the location, the rest of what arrived.
//
// An argument that cannot be told complete yet (no extension so far; "OPEN" itself) waits for more
// bytes; once the sender has been quiet for a moment (`settled`), what is there is taken whole.
// Bytes that start no command word are one Unknown command with all that follows them until the
// sender is quiet, however many arrivals bring them. The start of a word cut short ("AC") waits
// for its rest as long as it takes.
//
// An entry name ends at the first extension after which a whole command follows (another entry
// name's command with its name, a word alone followed by the end or another word, "OPEN"), the end
// of what came, or a word cut short; so two commands in one arrival are two, while an online name
// that holds ".pxh" and a word with no whole command after it stays one name.
//
// One command is at most kMaxCommandBytes, far more than any the game sends: bytes past that
// without a whole command are dropped, with what follows until the sender is quiet, and come out
// as one Unknown command (answered "FAIL").
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace rvz::kestrow {

enum class CommandWord { Open, Conn, List, Ack, AddHost, RemoveHost, Reserve, Reinstate, Shut, Unknown };

struct Command {
    CommandWord word = CommandWord::Unknown;
    QString argument;
    // The argument's bytes were not valid UTF-8.
    bool badText = false;
};

inline constexpr qsizetype kMaxCommandBytes = 64 * 1024;

class CommandReader {
public:
    void Feed(const QByteArray& bytes);
    // The next whole command, or std::nullopt when what is left is not a whole command yet. With
    // `settled`, an argument without an end is taken as it is, and bytes that start no command
    // word come out as one Unknown command.
    std::optional<Command> Next(bool settled);
    bool Pending() const { return !buffer_.isEmpty() || overlong_; }

private:
    std::optional<Command> Take(bool settled);

    QByteArray buffer_;
    // A command ran past kMaxCommandBytes: what comes is dropped until the sender is quiet.
    bool overlong_ = false;
};

}  // namespace rvz::kestrow
