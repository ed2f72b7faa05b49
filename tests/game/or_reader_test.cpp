/*
 * Checks how the text of an online move is turned into action records. The text is a run of
 * actions joined by #, each a two-letter code followed by numbers that end in a slash, with the
 * cards first and then, for a meld, the points. ParseOnlineActions gives back a count, records
 * numbered from 1 and a refusal text, which is empty on success. ReadOpponentMove goes a step
 * further: it matches the cards with the opponent's hand and stores the move as the meld search's
 * scenario.
 */
#include "game/or_reader.h"

#include "opponent_fixture.h"

#include "game/action_message.h"

#include <gtest/gtest.h>

namespace rvz::testing {
namespace {

using OrReaderTest = OpponentTest;

// One body and the records it must give. The body is a bare pointer, so a text built at run time
// has to outlive the table.
struct ReadCase {
    const char* body;
    // Per action: its code, its cards, its points.
    std::vector<std::tuple<int, std::vector<int>, int>> actions;
};

TEST_F(OrReaderTest, TheReaderTable) {
    QString doubleFlush = QStringLiteral("DF");
    std::vector<int> tenCards;
    for (int i = 0; i < 10; ++i) {
        // i / 2 moves up a rank on every second step and 1 + i % 2 alternates the copy, which
        // gives five ranks from the Jack, both copies of each: i = 3 is the second rank's copy 2.
        tenCards.push_back(Card(kHearts, kJack + i / 2, 1 + i % 2));
        doubleFlush += QString::number(tenCards.back()) + QLatin1Char('/');
    }
    doubleFlush += QStringLiteral("1500/");
    const std::string doubleFlushText = doubleFlush.toStdString();
    const std::vector<ReadCase> cases{
        {"MM410/430/20/", {{kMarriage, {410, 430}, 20}}},
        {"PC182/", {{kPlayCard, {182}, 0}}},
        {"KN", {{kKnock, {}, 0}}},
        {"TS0/", {{kTakeCard, {}, 0}}},
        {"MP410/230/40/#TS0/", {{kRovavuzi, {410, 230}, 40}, {kTakeCard, {}, 0}}},
        {doubleFlushText.c_str(), {{kDoubleFlush, tenCards, 1500}}},
        {"MF490/510/530/550/570/-40/", {{kFlush, {490, 510, 530, 550, 570}, -40}}},
        {"PC182/#KN", {{kPlayCard, {182}, 0}, {kKnock, {}, 0}}},
    };
    for (const ReadCase& c : cases) {
        const OnlineActions read = ParseOnlineActions(QString::fromLatin1(c.body));
        EXPECT_TRUE(read.refusal.isEmpty()) << c.body << ": " << read.refusal.toStdString();
        ASSERT_EQ(read.count, static_cast<int>(c.actions.size())) << c.body;
        // Records count from 1 and the table's vector from 0, hence k - 1. The ASSERT on the count
        // keeps that index inside the vector.
        for (int k = 1; k <= read.count; ++k) {
            const auto& [type, cards, points] = c.actions[static_cast<std::size_t>(k - 1)];
            const ActionRecord& record = read.actions[k];
            EXPECT_EQ(record[kRecType], type) << c.body;
            // Fatal on a mismatch, because the loop below indexes cards by the record's own count.
            ASSERT_EQ(record[kRecCardCount], static_cast<int>(cards.size())) << c.body;
            for (int i = 1; i <= record[kRecCardCount]; ++i) EXPECT_EQ(RecordCard(record, i), cards[static_cast<std::size_t>(i - 1)]) << c.body;
            EXPECT_EQ(record[kRecPoints], points) << c.body;
        }
    }
}

TEST_F(OrReaderTest, WhatTheWriterSendsIsReadBack) {
    ActionList actions{};
    actions[1] = Action(kRoyalMarriage, {Card(kHearts, kQueen), Card(kHearts, kKing)}, 40);
    actions[2] = Action(kTakeCard, {});
    // The + 2 must survive the trip: parsing alone keeps a card number as sent, and it is
    // ReadOpponentMove that swaps it for the copy held.
    actions[3] = Action(kPlayCard, {Card(kSpades, kAce) + 2});
    actions[4] = Action(kKnock, {});
    const OnlineActions read = ParseOnlineActions(ActionMessageBody(actions, 4));
    ASSERT_TRUE(read.refusal.isEmpty()) << read.refusal.toStdString();
    ASSERT_EQ(read.count, 4);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(read.actions[k], actions[k]) << k;
}

// Several bodies sit one step from an accepted one: MM410/430/20 lacks just the last slash, TS
// lacks its 0/, and PC-410/ has a minus sign that points may carry but a card may not. A good
// first action does not save the message: MM410/430/20/# fails for the empty action after the #.
TEST_F(OrReaderTest, AnythingElseRefusesTheWholeMessage) {
    QString elevenCards = QStringLiteral("DF");
    for (int i = 0; i < 11; ++i) elevenCards += QStringLiteral("410/");
    elevenCards += QStringLiteral("1500/");
    QString twentySix = QStringLiteral("KN");
    // Starting at 1 counts the KN already there: 1 + 25 = 26 actions, one over the limit, while
    // the loop for twentyFive stops right at it.
    for (int i = 1; i < 26; ++i) twentySix += QStringLiteral("#KN");
    QString twentyFive = QStringLiteral("KN");
    for (int i = 1; i < 25; ++i) twentyFive += QStringLiteral("#KN");
    const std::vector<QString> refused{
        {},
        QStringLiteral("XX12/"),
        QStringLiteral("mm410/430/20/"),
        QStringLiteral("M"),
        QStringLiteral("MM410/430/20"),
        QStringLiteral("MM410/abc/20/"),
        QStringLiteral("MM410/ 430/20/"),
        QStringLiteral("MM410/430/+20/"),
        QStringLiteral("MM410/430/2.5/"),
        QStringLiteral("MM410//20/"),
        QStringLiteral("MM410/430/99999/"),
        QStringLiteral("MM410/430/123456/"),
        QStringLiteral("MM20/"),
        QStringLiteral("MM"),
        QStringLiteral("PC182/183/"),
        QStringLiteral("PC/"),
        QStringLiteral("PC"),
        QStringLiteral("KN5/"),
        QStringLiteral("TS"),
        QStringLiteral("TS0/1/"),
        QStringLiteral("PC650/"),
        QStringLiteral("PC5/"),
        QStringLiteral("PC417/"),
        QStringLiteral("PC-410/"),
        QStringLiteral("MM410/430/20/#"),
        QStringLiteral("#KN"),
        elevenCards,
        twentySix,
        QString(kMaxMoveText + 1, QLatin1Char('K')),
    };
    for (const QString& body : refused) {
        const OnlineActions read = ParseOnlineActions(body);
        EXPECT_FALSE(read.refusal.isEmpty()) << body.left(60).toStdString();
        EXPECT_EQ(read.count, 0) << body.left(60).toStdString();
    }
    EXPECT_EQ(ParseOnlineActions(twentyFive).count, 25) << "25 actions are the most a move holds";
}

TEST_F(OrReaderTest, TheMoveIsReadAsTheOpponentsOwnCopiesOfTheCardsItHolds) {
    SetOpponentHand({Card(kSpades, kQueen), Card(kDiamonds, kJack), Card(kClubs, kAce)});
    // The numbers sent carry + 2 and + 1, yet both must come back as the plain cards set up in the
    // hand, so the match cannot rest on the full number.
    EXPECT_TRUE(ReadOpponentMove(QStringLiteral("MP%1/%2/40/#TS0/").arg(Card(kSpades, kQueen) + 2).arg(Card(kDiamonds, kJack) + 1)).isEmpty());
    // A reference, so the checks further down see what each later ReadOpponentMove leaves.
    const MeldSearchState& s = MeldSearch();
    ASSERT_EQ(s.ScenarioCount, 2);
    EXPECT_EQ(RecordCard(s.Scenario[1], 1), Card(kSpades, kQueen));
    EXPECT_EQ(RecordCard(s.Scenario[1], 2), Card(kDiamonds, kJack));
    EXPECT_EQ(s.Scenario[2][kRecType], kTakeCard);

    // A card not held is kept as sent: the move may take it before it plays or melds it, and the
    // turn checks each action when it comes.
    EXPECT_TRUE(ReadOpponentMove(QStringLiteral("PC%1/").arg(Card(kHearts, kAce) + 2)).isEmpty());
    // 1, not 3: a new move replaces the scenario of the one before.
    ASSERT_EQ(s.ScenarioCount, 1);
    EXPECT_EQ(RecordCard(s.Scenario[1], 1), Card(kHearts, kAce) + 2);
    EXPECT_FALSE(ReadOpponentMove(QStringLiteral("XX")).isEmpty());
    EXPECT_EQ(s.ScenarioCount, 0) << "nothing of a refused move is kept";
}

}  // namespace
}  // namespace rvz::testing
