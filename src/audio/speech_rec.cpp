/*
 * Turns the words heard so far into commands for the card table and judges whether the phrase is
 * acceptable. HeardWords and HeardWordKinds hold the phrase in entries 1 to HeardWordCount.
 * ValidSoFar checks action, game state and word order, has ConstructCommands group the words into
 * SpokenCommands, one card to an entry, and has CardExistOK look for those cards in the player's
 * hand. The verdict is its result and the progress is left in ListenState, which ShowSoFar reads
 * when it puts the phrase in the status bar, so the check has to come before the display.
 */
#include "audio/speech_rec.h"

#include "audio/neighbours.h"
#include "audio/state.h"
#include "audio/speech_output.h"
#include "core/error.h"
#include "core/neighbours.h"
#include "model/cards.h"
#include "model/state.h"

#include <array>
#include <utility>

namespace rvz {

namespace {

// Counted as a suit word but stands for no card: it is the one suit word that may stay without a
// rank.
const QString kStock = QStringLiteral("Stock");

// The status bar's zones: the message field redrawn (cleared), the spoken command drawn in it.
constexpr int kZoneMessageField = 10;
constexpr int kZoneSpokenCommand = 111;

struct WordKind {
    const char* word;
    int kind;
};

// The one table behind both VoiceCommandWords and WhatTypeIsIt, so that each word handed out also
// has a kind. A new rank or suit word that names a card needs an entry in kRankValues or
// kSuitValues as well, or it is worth 0 there.
constexpr std::array kVocabulary{
    WordKind{"Meld", kWordCardAction},  WordKind{"Play", kWordCardAction},
    WordKind{"2", kWordRank},           WordKind{"3", kWordRank},
    WordKind{"4", kWordRank},           WordKind{"5", kWordRank},
    WordKind{"6", kWordRank},           WordKind{"7", kWordRank},
    WordKind{"8", kWordRank},           WordKind{"9", kWordRank},
    WordKind{"10", kWordRank},          WordKind{"Jack", kWordRank},
    WordKind{"Queen", kWordRank},       WordKind{"King", kWordRank},
    WordKind{"Ace", kWordRank},         WordKind{"Joker", kWordRank},
    WordKind{"Clubs", kWordSuit},       WordKind{"Diamonds", kWordSuit},
    WordKind{"Spades", kWordSuit},      WordKind{"Hearts", kWordSuit},
    WordKind{"Stock", kWordSuit},       WordKind{"Red", kWordSuit},
    WordKind{"Black", kWordSuit},       WordKind{"Done", kWordDone},
    WordKind{"Take", kWordGameCommand}, WordKind{"Hint", kWordGameCommand},
    WordKind{"Assist", kWordGameCommand}, WordKind{"Exit", kWordGameCommand},
    WordKind{"Undo", kWordGameCommand}, WordKind{"Cut", kWordGameCommand},
    WordKind{"Preferences", kWordGameCommand}, WordKind{"Junk", kWordFiller},
    WordKind{"OK", kWordConfirm},       WordKind{"No", kWordDropLast},
    WordKind{"Forget", kWordDropAll},
};

// The card words that name a card; the other rank and suit words ("2" .. "6", "Joker", "Stock",
// "Red", "Black") are 0.
constexpr std::array<std::pair<const char*, int>, 8> kRankValues{{
    {"7", kSeven}, {"8", kEight}, {"9", kNine}, {"Jack", kJack},
    {"Queen", kQueen}, {"King", kKing}, {"10", kTen}, {"Ace", kAce},
}};
constexpr std::array<std::pair<const char*, int>, 4> kSuitValues{{
    {"Clubs", kClubs}, {"Diamonds", kDiamonds}, {"Spades", kSpades}, {"Hearts", kHearts},
}};

// A phrase may hold only one word of these kinds, and ConstructCommands stores it as the action of
// an entry rather than as part of a card.
bool IsActionKind(int kind) {
    return kind == kWordCardAction || kind == kWordDone || kind == kWordGameCommand;
}

// A new entry after the current one, carrying the action of the entry before it.
SpokenCommandEntry& StartEntry(AudioState& a) {
    // For the first entry the one before it is entry 0, which ConstructCommands has blanked, so
    // its action starts out empty.
    ++a.SpokenCommandCount;
    SpokenCommandEntry& entry = a.SpokenCommands[a.SpokenCommandCount];
    const SpokenCommandEntry& before = a.SpokenCommands[a.SpokenCommandCount - 1];
    entry.Action = before.Action;
    entry.Kind = before.Kind;
    return entry;
}

// False rejects the phrase. True leaves the progress in ListenState: incomplete while words are
// missing, open when the phrase can stand but more cards may follow, complete when it is whole.
bool ValidSoFarChecked() {
    AudioState& a = Audio();
    const GameState& g = Game();
    // Overwritten before the first test, so a rejected phrase has already lost the former state;
    // ShowSoFar brings it back from ListenStateBefore.
    a.ListenState = kListenIncomplete;
    const int count = a.HeardWordCount;

    QString action;
    int actionAt = 0;
    for (int i = 1; i <= count; ++i) {
        if (!IsActionKind(a.HeardWordKinds[i])) continue;
        if (actionAt != 0) return false;
        const QString& word = a.HeardWords[i];
        if (word == QLatin1String("Cut") && g.CuttingForDeal != 1) return false;
        action = word;
        actionAt = i;
    }
    if (actionAt != 0) {
        // The action may lead or close the phrase: "Meld King Hearts" and "King Hearts Meld" both
        // pass, "King Meld Hearts" does not.
        if (actionAt != 1 && actionAt != count) return false;
        if ((action == QLatin1String("Take") || action == QLatin1String("Meld")) &&
            g.PlayStatus != kStatusPlayerTakes)
            return false;
        if (action == QLatin1String("Play") && g.PlayStatus != kStatusPlayerPlays) return false;
    }

    int ranks = 0;
    int suits = 0;
    int stocks = 0;
    for (int i = 1; i <= count; ++i) {
        const int kind = a.HeardWordKinds[i];
        // Game commands and Done have to open the phrase, which is stricter than the rule for Meld
        // and Play: "Take Stock" passes here, "Stock Take" does not.
        if (kind == kWordGameCommand && i != 1) return false;
        if (kind == kWordDone && (i != 1 || !AudioNeighbours().voice->TableEnabled())) return false;
        if (kind == kWordRank) ++ranks;
        if (kind == kWordSuit) {
            // Stock is counted among the suits as well as on its own, which is why Take below asks
            // for one of each.
            ++suits;
            if (a.HeardWords[i] == kStock) {
                if (g.PlayStatus != kStatusPlayerTakes) return false;
                ++stocks;
            }
        }
    }

    if (action == QLatin1String("Play")) {
        // Play is for a single card, so a second rank or suit rejects it. With only one of the two
        // heard the state stays incomplete.
        if (ranks > 1 || suits > 1) return false;
        if (ranks == 1 && suits == 1) a.ListenState = kListenComplete;
    } else if (action == QLatin1String("Take")) {
        if (ranks > 0) return false;
        if (suits == 0 || (suits == 1 && stocks == 1)) a.ListenState = kListenComplete;
        else return false;
    } else if (action == QLatin1String("Done")) {
        if (ranks > 0 || suits > 0) return false;
        a.ListenState = kListenComplete;
    } else if (action == QLatin1String("Meld")) {
        // Meld said last closes the list of cards, so the command is complete. Said first, it may
        // be followed by another card, so the phrase is only open. With ranks but no suit yet it
        // stays incomplete.
        if (ranks >= 1 && suits >= 1) {
            if (actionAt == count) a.ListenState = kListenComplete;
            else if (actionAt == 1) a.ListenState = kListenOpen;
            else return false;
        }
    } else if (action.isEmpty() && ranks == 0 && suits == 0) {
        a.ListenState = kListenComplete;
    }

    if (ranks > 0 || suits > 0) {
        // A half-named card overrules the state set above: "Meld King Hearts Queen" counts as open
        // until the queen is found to lack a suit. The hand is searched even then, so a rank the
        // player does not hold is refused before its suit is said.
        ConstructCommands();
        if (a.SpokenCardIncomplete) a.ListenState = kListenIncomplete;
        if (!CardExistOK()) return false;
    }
    return true;
}

}  // namespace

QStringList VoiceCommandWords() {
    QStringList words;
    for (const WordKind& entry : kVocabulary) words << QString::fromLatin1(entry.word);
    return words;
}

// The comparison minds upper and lower case: "OK" is a confirmation, while "ok" would be unknown.
int WhatTypeIsIt(const QString& word) {
    for (const WordKind& entry : kVocabulary)
        if (word == QLatin1String(entry.word)) return entry.kind;
    return kWordUnknown;
}

// The call can do more than answer: a drop-all word also empties the phrase by setting its count
// to 0. The other kinds leave the state alone.
bool IsExpected(int kind) {
    switch (kind) {
    case kWordDropAll:
        Audio().HeardWordCount = 0;
        return true;
    case kWordFiller:
    case kWordCardAction:
    case kWordDone:
    case kWordGameCommand:
    case kWordConfirm:
    case kWordDropLast:
    case kWordRank:
    case kWordSuit:
        return true;
    default:
        return false;
    }
}

// An empty word gives 0 as well, and CardExistOK reads 0 as any rank.
int WhatRankSpoken(const QString& word) {
    for (const auto& [name, value] : kRankValues)
        if (word == QLatin1String(name)) return value;
    return 0;
}

int WhatSuitSpoken(const QString& word) {
    for (const auto& [name, suit] : kSuitValues)
        if (word == QLatin1String(name)) return suit;
    return 0;
}

// Each suit spans 16 numbers and each rank two of them; the result is the lower, odd number of the
// pair. Suit 2 with rank 3 gives 16 + 6 - 1 = 21. Both words must name a card, since a 0 moves the
// result out of the suit's own block.
int ConvertSpokenCard(const QString& rankWord, const QString& suitWord) {
    return (WhatSuitSpoken(suitWord) - 1) * 16 + 2 * WhatRankSpoken(rankWord) - 1;
}

void ConstructCommands() {
    try {
        AudioState& a = Audio();
        a.SpokenCardIncomplete = false;
        a.SpokenCommandCount = 0;
        // A word opens at most one entry, so clearing up to HeardWordCount covers every entry this
        // phrase can use. Entry 0 is cleared too, because StartEntry copies from it.
        for (int i = 0; i <= a.HeardWordCount; ++i) a.SpokenCommands[i] = SpokenCommandEntry{};
        // The first card word settles whether the phrase runs rank first or suit first, and with
        // it which half carries over: "King Hearts Spades" makes two kings, "Hearts King Queen"
        // makes two hearts.
        int firstKind = 0;
        int prevKind = 0;
        for (int i = 1; i <= a.HeardWordCount; ++i) {
            const QString& word = a.HeardWords[i];
            const int kind = a.HeardWordKinds[i];
            SpokenCommandEntry* current =
                a.SpokenCommandCount > 0 ? &a.SpokenCommands[a.SpokenCommandCount] : nullptr;
            if (IsActionKind(kind)) {
                // An action joins the current entry if that has none yet: in "King Hearts Meld" it
                // lands in the king's entry instead of opening an empty one.
                if (current == nullptr || !current->Action.isEmpty()) {
                    ++a.SpokenCommandCount;
                    current = &a.SpokenCommands[a.SpokenCommandCount];
                }
                current->Action = word;
                current->Kind = kind;
            } else if (kind == kWordRank) {
                if (firstKind == 0) firstKind = kWordRank;
                // A new card starts when two ranks follow each other or the current card has both
                // halves. In "Meld King Queen Hearts" the king joins the entry opened by Meld, the
                // queen opens entry 2 and Hearts completes it.
                if (current == nullptr || prevKind == kWordRank ||
                    (!current->Rank.isEmpty() && !current->Suit.isEmpty()) ||
                    (!current->Suit.isEmpty() && current->Rank.isEmpty() && firstKind == kWordRank)) {
                    current = &StartEntry(a);
                    // In a suit-first phrase the suit carries on to the next rank.
                    if (firstKind == kWordSuit) current->Suit = a.SpokenCommands[a.SpokenCommandCount - 1].Suit;
                }
                current->Rank = word;
            } else if (kind == kWordSuit) {
                if (firstKind == 0) firstKind = kWordSuit;
                // The same tests with rank and suit exchanged: in a rank-first phrase a suit
                // completes the rank waiting for it, in a suit-first one it begins the next card.
                if (current == nullptr || prevKind == kWordSuit ||
                    (!current->Rank.isEmpty() && !current->Suit.isEmpty()) ||
                    (!current->Rank.isEmpty() && current->Suit.isEmpty() && firstKind == kWordSuit)) {
                    current = &StartEntry(a);
                    if (firstKind == kWordRank) current->Rank = a.SpokenCommands[a.SpokenCommandCount - 1].Rank;
                }
                current->Suit = word;
            }
            prevKind = kind;
        }

        const int count = a.SpokenCommandCount;
        // An action said after its cards belongs to them all.
        for (int i = count; i >= 2; --i) {
            // Going from the last entry down hands the action along: with three cards and Meld
            // said last, entry 3 gives it to entry 2 and entry 2 to entry 1. Going up, only entry
            // 2 would receive it.
            SpokenCommandEntry& before = a.SpokenCommands[i - 1];
            if (!a.SpokenCommands[i].Action.isEmpty() && before.Action.isEmpty()) {
                before.Action = a.SpokenCommands[i].Action;
                before.Kind = a.SpokenCommands[i].Kind;
            }
        }
        // "Meld King Queen Hearts": the suit said last belongs to the ranks before it too.
        for (int i = 2; i <= count; ++i) {
            const SpokenCommandEntry& entry = a.SpokenCommands[i];
            // Halves are shared only between entries under a card action, which is why the action
            // is spread first. "King Queen Hearts" with no action yet leaves the king without a
            // suit.
            if (entry.Kind != kWordCardAction || a.SpokenCommands[i - 1].Kind != kWordCardAction) continue;
            // The walk back stops at the first entry that has a suit: in "Meld King Hearts Queen
            // Jack Spades" the queen becomes a spade and the king stays a heart.
            if (!entry.Suit.isEmpty())
                for (int j = i - 1; j >= 1 && a.SpokenCommands[j].Suit.isEmpty(); --j)
                    a.SpokenCommands[j].Suit = entry.Suit;
            if (!entry.Rank.isEmpty())
                for (int j = i - 1; j >= 1 && a.SpokenCommands[j].Rank.isEmpty(); --j)
                    a.SpokenCommands[j].Rank = entry.Rank;
        }
        for (int i = count; i >= 1; --i) {
            const SpokenCommandEntry& entry = a.SpokenCommands[i];
            // Any half left alone after the sharing means that a word is still to come; Stock is
            // exempt because it needs no rank.
            if ((!entry.Rank.isEmpty() && entry.Suit.isEmpty()) ||
                (!entry.Suit.isEmpty() && entry.Suit != kStock && entry.Rank.isEmpty())) {
                a.SpokenCardIncomplete = true;
                break;
            }
        }
    } catch (...) {
        ReportCurrentError(QStringLiteral("Speechrec:ConstructCommands"));
    }
}

bool CardExistOK() {
    try {
        const AudioState& a = Audio();
        if (a.SpokenCommandCount <= 0) return true;
        const GameState& g = Game();
        // Matched cards are struck out of this local hand, so naming the same card twice takes two
        // of them among the player's cards.
        CardSlots hand = g.PlayerCards;
        for (int e = 1; e <= a.SpokenCommandCount; ++e) {
            const int suit = WhatSuitSpoken(a.SpokenCommands[e].Suit);
            const int value = WhatRankSpoken(a.SpokenCommands[e].Rank);
            bool found = false;
            for (int s = 1; s <= g.PlayerCardCount; ++s) {
                const int card = hand[s];
                if (card == kEmptySlot) continue;
                // A half worth 0 matches any card. That lets a half-spoken card be tested early,
                // and lets "Take Stock", which names no card, pass as long as one is held.
                if ((suit == 0 || SuitOf(card) == suit) && (value == 0 || ValueOf(card) == value)) {
                    hand[s] = kEmptySlot;
                    found = true;
                    break;
                }
            }
            if (!found) return false;
        }
        return true;
    } catch (...) {
        ReportCurrentError(QStringLiteral("Speechrec:CardExistOK"));
        return false;
    }
}

bool ValidSoFar() {
    try {
        return ValidSoFarChecked();
    } catch (...) {
        ReportCurrentError(QStringLiteral("Speechrec:ValidSoFar"));
        return false;
    }
}

// Only the first word is looked at, because ValidSoFar accepts a game command in no other place.
bool ConfirmationRequired() {
    const AudioState& a = Audio();
    return a.HeardWordKinds[1] == kWordGameCommand ? a.VoiceConfirmGame : a.VoiceConfirmActions;
}

// In mode kShowRejected the last heard word is the refused one: its place is marked, it is left
// out of the kept words and "Say Again" is spoken. The other modes keep the whole phrase.
void ShowSoFar(int mode) {
    try {
        AudioState& a = Audio();
        AudioVoiceNeighbour& voice = *AudioNeighbours().voice;
        a.SpokenCommandMark = 0;
        const bool confirm = ConfirmationRequired();
        QString text;
        for (int i = 1; i <= a.HeardWordCount; ++i) {
            const QString word = a.HeardWords[i] + QLatin1Char(' ');
            text += word;
            // Sums the widths of the words before the refused one, each with its space. Widths of
            // 30 and 40 give 70, and with a space 4 wide the half space added below makes 72. A
            // refused first word leaves the mark at 0.
            if (mode == kShowRejected && i < a.HeardWordCount) a.SpokenCommandMark += voice.StatusTextWidth(word);
        }
        if (mode == kShowAccepted && a.HeardWordCount > 0) {
            // An open phrase gets the question mark with or without confirmation, a complete one
            // only when confirmation is asked for; otherwise the dots are shown.
            const bool awaitsOK = confirm ? (a.ListenState == kListenComplete || a.ListenState == kListenOpen)
                                          : a.ListenState == kListenOpen;
            text += awaitsOK ? QStringLiteral("?") : QStringLiteral("...");
        }
        a.SpokenCommandText = text;
        if (mode == kShowRejected) {
            a.ListenState = a.ListenStateBefore;
            a.HeardWordsKept = a.HeardWordCount - 1;
            if (a.SpokenCommandMark > 0) a.SpokenCommandMark += voice.StatusTextWidth(QStringLiteral(" ")) / 2;
            SayAgain();
        } else {
            a.HeardWordsKept = a.HeardWordCount;
        }

        TableNeighbour& table = *Neighbours().table;
        // With no words the field is only cleared, and the highlighted card is left as it is.
        if (text.isEmpty()) {
            table.DrawButtonDown(kZoneMessageField);
            return;
        }
        GameState& g = Game();
        if (g.TakenCardHilite) {
            g.TakenCardHilite = false;
            g.TakenCardSlot = 0;
            voice.ShowPlayer();
        }
        // DrawButtonDown is given only a zone, so the kind, text and mark are set in AudioState
        // before the call. The kind goes back to 0, and the underline is switched off, as soon as
        // this one drawing is done.
        a.SpokenCommandKind = mode;
        const bool underline = mode != kShowRunning && confirm;
        if (underline) voice.SetStatusUnderline(true);
        table.DrawButtonDown(kZoneSpokenCommand);
        if (underline) voice.SetStatusUnderline(false);
        a.SpokenCommandKind = 0;
    } catch (...) {
        ReportCurrentError(QStringLiteral("Speechrec:ShowSoFar (") + QString::number(mode) + QLatin1Char(')'));
    }
}

// The phrase is dropped through its counts; the words in the arrays are not touched. The message
// field is redrawn last, when the text and kind are already cleared.
void ResetSpeechActions() {
    try {
        AudioState& a = Audio();
        a.HeardWordCount = 0;
        a.HeardWordsKept = 0;
        a.VoiceButtonsActive = false;
        a.VoiceButtonsKeep = false;
        a.ListenState = kListenIncomplete;
        a.ListenStateBefore = kListenIncomplete;
        a.SpokenCommandKind = 0;
        a.SpokenCommandText.clear();
        a.VoiceActionRunning = false;
        a.SpokenCommandMark = 0;
        Neighbours().table->DrawButtonDown(kZoneMessageField);
    } catch (...) {
        ReportCurrentError(QStringLiteral("Speechrec:ResetSpeechActions"));
    }
}

void SayAgain() { SpeakOut(kHostVoice, QStringLiteral("Say Again")); }

}  // namespace rvz
