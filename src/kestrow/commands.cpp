#include "kestrow/commands.h"

#include "online/entry_name.h"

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

// True when `rest` is empty, starts a command word, or is the start of one cut short.
bool StartsCommandOrEnds(QByteArrayView rest) {
    if (rest.isEmpty()) return true;
    for (const WordEntry& entry : kWords) {
        const QByteArrayView word(entry.text);
        if (rest.startsWith(word)) return true;
        if (rest.size() < word.size() && word.startsWith(rest)) return true;
    }
    return false;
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

std::optional<Command> CommandReader::Next(bool settled) {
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
            // One command to an arrival is the usual case, and an online name may itself hold
            // ".pxh" followed by letters: a rest that is one whole entry name is taken whole.
            qsizetype end = online::IsEntryName(QString::fromUtf8(rest)) ? rest.size() : -1;
            for (qsizetype from = 0; end < 0;) {
                const qsizetype h = rest.indexOf(QByteArrayView(".pxh"), from);
                const qsizetype p = rest.indexOf(QByteArrayView(".pxp"), from);
                const qsizetype at = h < 0 ? p : (p < 0 ? h : std::min(h, p));
                if (at < 0) break;
                if (StartsCommandOrEnds(rest.sliced(at + 4))) {
                    end = at + 4;
                    break;
                }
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
    Command unknown = MakeCommand(CommandWord::Unknown, bytes);
    buffer_.clear();
    return unknown;
}

}  // namespace rvz::kestrow
