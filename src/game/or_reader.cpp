#include "game/or_reader.h"

#include "model/deck.h"
#include "rules/meld_table.h"
#include "rules/search_state.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace rvz {

namespace {

constexpr int kMaxNumberDigits = 5;
constexpr int kFirstCardCode = 10;
constexpr int kLastCardCode = 649;
// The units digit of a card code: 0 as dealt, 1 or 2 as played.
constexpr int kMaxUnitsDigit = 2;

// A whole number of one to five digits, with a minus sign in front when negative, within 16 bits.
std::optional<int> ReadNumber(QStringView text) {
    const QStringView digits = text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
    if (digits.isEmpty() || digits.size() > kMaxNumberDigits) return std::nullopt;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    const int value = text.toInt();
    if (value < kInt16Min || value > kInt16Max) return std::nullopt;
    return value;
}

// The numbers of an action after its code, each ended by "/"; nothing when the text is not made
// of such numbers only.
std::optional<std::vector<int>> ReadFields(QStringView text) {
    std::vector<int> fields;
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf(QLatin1Char('/'));
        if (end < 0) return std::nullopt;
        const std::optional<int> number = ReadNumber(text.left(end));
        if (!number) return std::nullopt;
        fields.push_back(*number);
        text = text.mid(end + 1);
    }
    return fields;
}

bool IsCardCode(int code) { return code >= kFirstCardCode && code <= kLastCardCode && code % 10 <= kMaxUnitsDigit; }

// One action into its record; the refusal, or empty.
QString ReadAction(QStringView text, ActionRecord& record) {
    record.Fill(0);
    const int type = text.size() >= 2 ? ConvertFromOnlinePlayType(text.left(2).toString()) : 0;
    if (type == 0) return QStringLiteral("an unknown action");
    const std::optional<std::vector<int>> fields = ReadFields(text.mid(2));
    if (!fields) return QStringLiteral("a malformed action");
    const int n = static_cast<int>(fields->size());
    record[kRecType] = type;

    int cards = 0;
    if (type == kKnock) {
        if (n != 0) return QStringLiteral("a malformed knock");
    } else if (type == kTakeCard) {
        if (n != 1) return QStringLiteral("a malformed take");
        record[kRecPoints] = fields->front();
    } else if (type == kPlayCard) {
        if (n != 1) return QStringLiteral("a malformed play");
        cards = 1;
    } else {
        if (n < 2) return QStringLiteral("a meld without cards");
        if (n - 1 > kMaxMeldCards) return QStringLiteral("a meld of more than ten cards");
        cards = n - 1;
        record[kRecPoints] = fields->back();
    }
    record[kRecCardCount] = cards;
    for (int i = 1; i <= cards; ++i) {
        const int code = (*fields)[static_cast<std::size_t>(i - 1)];
        if (!IsCardCode(code)) return QStringLiteral("a card code out of range");
        RecordCard(record, i) = code;
    }
    return {};
}

}  // namespace

OnlineActions ParseOnlineActions(const QString& body) {
    OnlineActions read;
    if (body.isEmpty()) {
        read.refusal = QStringLiteral("an empty move");
        return read;
    }
    if (body.size() > kMaxMoveText) {
        read.refusal = QStringLiteral("a move too long");
        return read;
    }
    const QList<QStringView> actions = QStringView(body).split(QLatin1Char('#'));
    if (actions.size() > kMaxActionRecords) {
        read.refusal = QStringLiteral("more than 25 actions");
        return read;
    }
    for (const QStringView action : actions) {
        const QString refusal = ReadAction(action, read.actions[read.count + 1]);
        if (!refusal.isEmpty()) {
            read.refusal = refusal;
            read.count = 0;
            return read;
        }
        ++read.count;
    }
    return read;
}

QString ReadOpponentMove(const QString& body) {
    MeldSearchState& s = MeldSearch();
    s.ScenarioCount = 0;
    OnlineActions read = ParseOnlineActions(body);
    if (!read.refusal.isEmpty()) return read.refusal;
    for (int k = 1; k <= read.count; ++k) {
        ActionRecord& record = read.actions[k];
        // A card the opponent does not hold yet keeps its code: the move may take it first (the
        // turned-up card taken by the exchange of the dix, then melded). Each action is checked
        // against the cards held when its turn comes.
        for (int i = 1; i <= record[kRecCardCount]; ++i) {
            if (const std::optional<int> own = NormalizeOppCardNum(RecordCard(record, i))) RecordCard(record, i) = *own;
        }
    }
    for (int k = 1; k <= read.count; ++k) s.Scenario[k] = read.actions[k];
    s.ScenarioCount = read.count;
    return {};
}

}  // namespace rvz
