#include "kestrow/commands.h"

#include "online/entry_name.h"

#include <QList>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace rvz::kestrow {

namespace {

struct WordEntry {
    const char* text;
    CommandWord word;
};

constexpr std::array<WordEntry, 9> kWords{{
    {"OPEN", CommandWord::Open},
    {"CONN", CommandWord::Conn},
    {"LIST", CommandWord::List},
    {"ACK", CommandWord::Ack},
    {"ADDH", CommandWord::AddHost},
    {"REMH", CommandWord::RemoveHost},
    {"RESV", CommandWord::Reserve},
    {"REIN", CommandWord::Reinstate},
    {"SHUT", CommandWord::Shut},
}};

bool TakesEntryName(CommandWord word) {
    return word == CommandWord::AddHost || word == CommandWord::RemoveHost || word == CommandWord::Reserve ||
           word == CommandWord::Reinstate;
}

// The longest entry name in bytes: the address and port, the flag and 32 characters of up to four
// bytes each, the extension.
constexpr qsizetype kMaxEntryNameBytes = 15 + 1 + 5 + 1 + online::kMaxEntryOnlineName * 4 + 4;

// The word `rest` starts with, if any.
const WordEntry* WordAt(QByteArrayView rest) {
    for (const WordEntry& entry : kWords)
        if (rest.startsWith(QByteArrayView(entry.text))) return &entry;
    return nullptr;
}

// True when `rest` is the start of a word cut short.
bool WordCutShort(QByteArrayView rest) {
    for (const WordEntry& entry : kWords) {
        const QByteArrayView word(entry.text);
        if (rest.size() < word.size() && word.startsWith(rest)) return true;
    }
    return false;
}

// True when `rest` is empty, starts a command word, or is the start of one cut short.
bool StartsCommandOrEnds(QByteArrayView rest) { return rest.isEmpty() || WordAt(rest) != nullptr || WordCutShort(rest); }

// The ends (after the extension) of the entry names `rest` may start with, shortest first.
QList<qsizetype> EntryNameEnds(QByteArrayView rest) {
    QList<qsizetype> ends;
    const QByteArrayView head = rest.first(std::min(rest.size(), kMaxEntryNameBytes));
    for (qsizetype at = 0; at + 4 <= head.size(); ++at) {
        const QByteArrayView extension = head.sliced(at, 4);
        if (extension != QByteArrayView(".pxh") && extension != QByteArrayView(".pxp")) continue;
        if (online::IsEntryName(QString::fromUtf8(head.first(at + 4)))) ends << at + 4;
    }
    return ends;
}

// True when a whole command follows an entry name: another entry name's command with a name, a
// word alone followed by the end or another word, "OPEN" (its location is the rest), the end of
// what came, or a word cut short.
bool WholeCommandFollows(QByteArrayView rest) {
    if (rest.isEmpty() || WordCutShort(rest)) return true;
    const WordEntry* entry = WordAt(rest);
    if (entry == nullptr) return false;
    const QByteArrayView after = rest.sliced(qstrlen(entry->text));
    if (entry->word == CommandWord::Open) return true;
    if (TakesEntryName(entry->word)) return !EntryNameEnds(after).isEmpty();
    return StartsCommandOrEnds(after);
}

Command MakeCommand(CommandWord word, QByteArrayView argument) {
    Command command;
    command.word = word;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    command.argument = decoder.decode(argument);
    command.badText = decoder.hasError();
    return command;
}

}  // namespace

void CommandReader::Feed(const QByteArray& bytes) {
    if (overlong_) return;
    buffer_.append(bytes);
}

std::optional<Command> CommandReader::Next(bool settled) {
    if (overlong_) {
        if (!settled) return std::nullopt;
        overlong_ = false;
        return Command{};
    }
    std::optional<Command> command = Take(settled);
    if (!command && buffer_.size() > kMaxCommandBytes) {
        // No command is that long: it is dropped, its memory let go.
        buffer_ = QByteArray();
        overlong_ = true;
    }
    return command;
}

std::optional<Command> CommandReader::Take(bool settled) {
    if (buffer_.isEmpty()) return std::nullopt;
    const QByteArrayView bytes(buffer_);
    for (const WordEntry& entry : kWords) {
        const QByteArrayView word(entry.text);
        if (!bytes.startsWith(word)) continue;
        const QByteArrayView rest = bytes.sliced(word.size());
        qsizetype used = word.size();
        QByteArrayView argument;
        if (entry.word == CommandWord::Open) {
            if (!settled) return std::nullopt;
            argument = rest;
            used = bytes.size();
        } else if (TakesEntryName(entry.word)) {
            qsizetype end = -1;
            const QList<qsizetype> ends = EntryNameEnds(rest);
            for (const qsizetype candidate : ends) {
                if (WholeCommandFollows(rest.sliced(candidate))) {
                    end = candidate;
                    break;
                }
            }
            // A name that is no entry name (the server refuses it) ends at the first extension
            // another command follows.
            for (qsizetype from = 0; end < 0;) {
                const qsizetype h = rest.indexOf(QByteArrayView(".pxh"), from);
                const qsizetype p = rest.indexOf(QByteArrayView(".pxp"), from);
                const qsizetype at = h < 0 ? p : (p < 0 ? h : std::min(h, p));
                if (at < 0) break;
                if (StartsCommandOrEnds(rest.sliced(at + 4))) end = at + 4;
                from = at + 1;
            }
            if (end < 0) {
                if (!settled) return std::nullopt;
                end = rest.size();
            }
            argument = rest.first(end);
            used += end;
        }
        Command command = MakeCommand(entry.word, argument);
        buffer_.remove(0, used);
        return command;
    }
    // The start of a word cut short waits for the rest of it: it is no command yet.
    if (StartsCommandOrEnds(bytes)) return std::nullopt;
    // Bytes that start no word are one command however many reads bring them: it ends only when
    // the sender is quiet, so that it gets one reply.
    if (!settled) return std::nullopt;
    Command unknown = MakeCommand(CommandWord::Unknown, bytes);
    buffer_.clear();
    return unknown;
}

}  // namespace rvz::kestrow
