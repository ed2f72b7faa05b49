/*
 * Keeps the recent link messages in the shared Online().CommStack and turns them into report text.
 * AddToCommStack writes to slot 1 and moves older entries up; CommStackString walks the slots back
 * down, so the text reads oldest first. EntryHead and BrokenData shape each entry's opening and
 * its data.
 */
#include "online/comm_stack.h"

#include "core/state.h"
#include "online/state.h"
#include "platform/basic.h"

#include <algorithm>

namespace rvz {

namespace {

// Longer data is broken before a "#" at this position or later, the rest indented.
constexpr int kBreakFrom = 40;
constexpr int kIndent = 18;

QString EntryHead(const CommStackEntry& e) {
    const bool in = e.Direction == QLatin1String("In:");
    if (e.Code == QLatin1String("xR")) return in ? QStringLiteral("       Received receipt for ") : QStringLiteral("       Sent receipt for ");
    if (e.Code == QLatin1String("xZ")) {
        if (!in) return QStringLiteral(".  Sent confirmation");
        return e.Data == QLatin1String("0") ? QStringLiteral(".  Assumed confirmation") : QStringLiteral(".  Received confirmation");
    }
    return e.Direction + QLatin1Char('(') + e.Sequence + QStringLiteral("):") + e.Code + QLatin1Char('=');
}

// Each search starts at position 40, so the "#" that opens the remaining text is not found again
// and every pass shortens it. With a "#" at 45, 44 characters stay on the line and the "#" opens
// the next, indented one.
QString BrokenData(const QString& data) {
    QString out;
    QString rest = data;
    while (Len(rest) > kBreakFrom) {
        const int hash = InStr(kBreakFrom, rest, QStringLiteral("#"));
        if (hash == 0) break;
        out += Left(rest, hash - 1) + CrLf + Space(kIndent);
        rest = Mid(rest, hash);
    }
    return out + rest;
}

}  // namespace

void AddToCommStack(const QString& direction, int sequence, const QString& code, const QString& data) {
    if (!Core().DevMode) return;
    auto& stack = Online().CommStack;
    const QString digit = CStr(sequence);
    CommStackEntry& newest = stack[1];
    if (newest.Direction == direction && newest.Sequence == digit && newest.Code == code && newest.Data == data) {
        ++newest.Repeats;
        return;
    }
    // Runs from the oldest slot down, so each entry is copied before it is overwritten; the last
    // slot's entry drops out.
    for (int slot = kCommStackSize; slot >= 2; --slot) stack[slot] = stack[slot - 1];
    stack[1] = CommStackEntry{direction, digit, code, data, 0};
}

QString CommStackString(int n) {
    const auto& stack = Online().CommStack;
    // The text never opens with a receipt or a confirmation.
    int start = std::min(n, kCommStackSize);
    while (start >= 1 && (stack[start].Code == QLatin1String("xR") || stack[start].Code == QLatin1String("xZ"))) --start;
    QString text;
    for (int slot = start; slot >= 1; --slot) {
        const CommStackEntry& e = stack[slot];
        // Slots not yet filled have an empty code.
        if (e.Code.isEmpty()) continue;
        // A confirmation goes on the line of the entry before it.
        if (!text.isEmpty() && e.Code != QLatin1String("xZ")) text += CrLf;
        text += EntryHead(e);
        if (e.Code != QLatin1String("xZ")) text += BrokenData(e.Data);
        // Repeats counts only the extra arrivals: 2 shows as "(x3)".
        if (e.Repeats > 0) text += QStringLiteral(" (x") + CStr(e.Repeats + 1) + QLatin1Char(')');
    }
    return text;
}

}  // namespace rvz
