/*
 * Turns recognised words into game actions. ProcessWord takes one word at a time, keeps it in
 * AudioState's list of heard words and has ValidSoFar judge the list; a confirming word leads to
 * ExecuteSpeechAction, where ExecuteChecked builds the command entries and carries them out one by
 * one. Card commands become simulated mouse presses on the player's hand, other commands call the
 * voice neighbour or set game state. Cards are looked up in a private copy of the hand, which must
 * be filled before GetSpokenCardSeq is called.
 */
#include "audio/speech_action.h"

#include "audio/neighbours.h"
#include "audio/speech_rec.h"
#include "audio/state.h"
#include "core/error.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/rule_messages.h"
#include "core/state.h"
#include "core/waiting.h"
#include "model/auto_state.h"
#include "model/cards.h"
#include "model/hand_geometry.h"
#include "model/state.h"
#include "prefs/state.h"

namespace rvz {

namespace {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMicrophonePage = 19;
constexpr int kUndoZone = 3;
constexpr int kNoTipDelay = -99;

// The player's cards as the command found them; a slot a command has used is kEmptySlot.
CardSlots& VoiceHandCopy() {
    static CardSlots copy;
    return copy;
}

// True while a command is carried out: words heard meanwhile are dropped.
bool& CommandRunning() {
    static bool running = false;
    return running;
}

// Slots count from 1, and the added 1 puts the point just inside the card. With PlayerHandLeft 100
// and PlayerCardStep 20, slot 3 gives 100 + 2 * 20 + 1 = 141.
int SlotX(int slot) {
    const CardDisplayGeometry& geo = HandGeometry();
    return geo.PlayerHandLeft + (slot - 1) * geo.PlayerCardStep + 1;
}

// One simulated press and release, marked as a voice action while it runs.
template <class Press>
void VoiceAction(Press press) {
    // The flag is lowered here only when press returns; if it throws, the catch in
    // ExecuteSpeechAction lowers it.
    Audio().VoiceActionRunning = true;
    press(*AudioNeighbours().voice);
    Audio().VoiceActionRunning = false;
}

// Returns true when the words are valid and every entry could be carried out. A failed entry
// mostly sets result to false and lets the later ones run; an unknown action ends the command at
// once.
bool ExecuteChecked() {
    AudioState& a = Audio();
    AudioVoiceNeighbour& voice = *AudioNeighbours().voice;
    ConstructCommands();
    if (!ValidSoFar()) return false;
    ShowSoFar(kShowRunning);
    WaitAMoment(500);

    bool result = true;
    bool meldClicked = false;
    bool meldPending = false;
    bool meldRefused = false;
    const int count = a.SpokenCommandCount;
    if (count > 0) {
        const GameState& g = Game();
        CardSlots& hand = VoiceHandCopy();
        // Taken once before the loop, so a slot used by one entry stays used for the next ones
        // even though the game's own hand may change.
        hand = g.PlayerCards;
        // The entries are copied: a game command forgets the words, and a box asked meanwhile
        // must not change what is carried out.
        VbArray<SpokenCommandEntry, 0, kMaxHeardWords> entries = a.SpokenCommands;
        for (int e = 1; e <= count; ++e) {
            const SpokenCommandEntry entry = entries[e];
            const QString& action = entry.Action;
            if (action == QLatin1String("Preferences")) {
                // The words are forgotten before the action starts, here and in the other game
                // commands; entry is a local copy and stays valid.
                ResetSpeechActions();
                voice.ClickmenuConfigure(kMicrophonePage);
            } else if (action == QLatin1String("Hint")) {
                ResetSpeechActions();
                voice.DoHint(1);
            } else if (action == QLatin1String("Cut")) {
                ResetSpeechActions();
                Game().CuttingForDeal = 2;
            } else if (action == QLatin1String("Assist")) {
                ResetSpeechActions();
                voice.ClickmenuAssist();
            } else if (action == QLatin1String("Exit")) {
                ResetSpeechActions();
                voice.clickmenuQuit();
            } else if (action == QLatin1String("Undo")) {
                // Undo has three meanings, tried in order: highlighted cards are only released,
                // else the last action is undone to UndoDepth if its menu item is enabled, else
                // the turn is taken back with depth 0. With none of them possible the command
                // fails.
                if (Game().HiliteCount > 0) {
                    ResetSpeechActions();
                    voice.ClearPlayerHilites();
                    voice.ShowPlayer();
                    voice.ButtonHilite(kNoTipDelay, kUndoZone);
                } else if (voice.UndoActionEnabled() && voice.CanUndo()) {
                    ResetSpeechActions();
                    voice.ClickmenuPlayerUndo(AutoState().UndoDepth);
                } else if (voice.CanUndo()) {
                    ResetSpeechActions();
                    voice.ClickmenuPlayerUndo(0);
                } else {
                    result = false;
                }
            } else if (action == QLatin1String("Done")) {
                ResetSpeechActions();
                // Done is a release at the far corner of the table area, with no press before it.
                voice.TableMouseUp(voice.TableWidth(), voice.TableHeight());
            } else if (action == QLatin1String("Meld")) {
                // Only a real card can be selected: a word naming none ("Joker", "Red") fails.
                if (WhatRankSpoken(entry.Rank) == 0 || WhatSuitSpoken(entry.Suit) == 0) {
                    SayAgain();
                    result = false;
                    continue;
                }
                const int slot = GetSpokenCardSeq(ConvertSpokenCard(entry.Rank, entry.Suit));
                // No such card in the hand: the word is passed over with meldClicked unchanged. If
                // no card of a Meld command is found, the test after the loop makes the command
                // fail.
                if (slot < 1) continue;
                // The copy is used: a card named twice selects its twin the second time.
                hand[slot] = kEmptySlot;
                meldClicked = true;
                // Stays true until the click is accepted, so a refused click leaves it set and
                // keeps AutoMeld from running.
                meldPending = true;
                Audio().VoiceActionRunning = true;
                // Called before the click, because error text found in the status bar after it is
                // taken as the table's refusal.
                ErrorMessage(0);
                voice.PlayerMouseDown(kLeftButton, 0, SlotX(slot), 1);
                voice.PlayerMouseUp(kLeftButton, 0, SlotX(slot), 1);
                Audio().VoiceActionRunning = false;
                if (!Neighbours().table->StatusErrorText().isEmpty()) {
                    // A refusal drops the heard words and ends the loop; cards named later are not
                    // clicked.
                    Audio().HeardWordCount = 0;
                    meldRefused = true;
                    break;
                }
                meldPending = false;
            } else if (action == QLatin1String("Play")) {
                const int n = ConvertSpokenCard(entry.Rank, entry.Suit);
                int slot = 0;
                if (WhatRankSpoken(entry.Rank) != 0 && WhatSuitSpoken(entry.Suit) != 0) {
                    // A card's code divided by 10 gives its number, and the two copies of a card
                    // have the numbers n and n + 1. All slots are searched for n first: with n =
                    // 12, slot 2 holding 131 and slot 5 holding 124, slot 5 is played although
                    // slot 2 lies further left.
                    for (const int number : {n, n + 1}) {
                        for (int s = 1; s <= g.PlayerCardCount && slot == 0; ++s)
                            if (hand[s] != kEmptySlot && hand[s] / 10 == number) slot = s;
                        if (slot != 0) break;
                    }
                }
                if (slot == 0) {
                    SayAgain();
                    result = false;
                    continue;
                }
                // Marked as used, so that the same card named again finds the other copy.
                hand[slot] = kEmptySlot;
                VoiceAction([&](AudioVoiceNeighbour& v) {
                    v.PlayerMouseDown(kRightButton, 0, SlotX(slot) + 10, 1);
                    v.PlayerMouseUp(kRightButton, 0, SlotX(slot), 1);
                });
            } else if (action == QLatin1String("Take")) {
                VoiceAction([](AudioVoiceNeighbour& v) {
                    v.DeckMouseDown(kLeftButton, 0, 1, 1);
                    v.DeckMouseUp(kLeftButton, 0, 1, 1);
                });
            } else {
                return false;
            }
        }
        // The first entry tells whether this was a Meld command; a count of at least 1 makes
        // entries[1] valid.
        const bool meldCommand = entries[1].Action == QLatin1String("Meld");
        // Melding waits until the loop has selected all the cards, so AutoMeld runs once for the
        // whole command and not once per card.
        if (meldClicked && !meldPending && !meldRefused) {
            Audio().HeardWordCount = 0;
            voice.AutoMeld();
            Neighbours().table->MouseInhibit(false);
            voice.ClearMouseDownRejected();
        } else if (meldCommand && !meldClicked) {
            result = false;
        }
    }
    return result;
}

}  // namespace

// Finds the slot of spoken card n, taking either copy (numbers n and n + 1), and asks the player
// only when the choice matters. Returns 0 when the hand holds neither. Slots emptied by earlier
// entries are skipped, so a card named twice gives its other copy.
int GetSpokenCardSeq(int n) {
    try {
        const GameState& g = Game();
        const CardSlots& hand = VoiceHandCopy();
        int first = 0;
        int second = 0;
        for (int s = 1; s <= g.PlayerCardCount; ++s) {
            const int card = hand[s];
            if (card == kEmptySlot || (card / 10 != n && card / 10 != n + 1)) continue;
            if (first == 0) {
                first = s;
            } else {
                second = s;
                break;
            }
        }
        if (second == 0) return first;
        const int meldStart = g.PlayerMeldStart[1];
        // Without a meld group, or with the left copy before the first one, the left copy is taken
        // unasked. With the group starting at slot 8, copies in slots 3 and 9 give 3, while copies
        // in slots 8 and 11 lead to the question.
        if (meldStart == kNoGroup || first < meldStart) return first;

        AudioState& a = Audio();
        AudioVoiceNeighbour& voice = *AudioNeighbours().voice;
        // The pair is stored before the redraw and its first entry cleared before the next one, so
        // that it stands only while the question is open.
        a.AmbiguousCardPair[1] = first;
        a.AmbiguousCardPair[2] = second;
        voice.ShowPlayer();
        // Multiplying by 10 turns the number back into a card code: n = 12 gives 120, whose number
        // is 12 again.
        const int answer = ShowMessage(QStringLiteral("Which ") + DescribeCard(10 * n) + QStringLiteral("?"), 2,
                                       QStringLiteral("Left"), QStringLiteral("Right"), QString(), QString(), 0,
                                       QStringLiteral("Ambiguous Card Choice"));
        Audio().AmbiguousCardPair[1] = 0;
        voice.ShowPlayer();
        // Any answer other than 1 takes the right copy.
        return answer == 1 ? first : second;
    } catch (...) {
        ReportCurrentError(QStringLiteral("Speechrec:GetSpokenCardSeq (") + QString::number(n) + QLatin1Char(')'));
        // 0 reads as not found, which the caller passes over.
        return 0;
    }
}

bool ExecuteSpeechAction() {
    // Raised for the whole run, as a word may arrive while a command waits or shows a box;
    // ProcessWord then returns at once. The catch below swallows exceptions, so the flag is
    // lowered on every path.
    CommandRunning() = true;
    bool result = false;
    try {
        result = ExecuteChecked();
    } catch (...) {
        // An exception between a simulated press and its release skips the line that lowers this
        // flag.
        Audio().VoiceActionRunning = false;
        ReportCurrentError(QStringLiteral("Speechrec:ExecuteSpeechAction"));
        result = false;
    }
    CommandRunning() = false;
    return result;
}

// Handles one recognised word: drops it when the game is busy, checks that its kind is expected,
// then stores it, removes an earlier word or runs the command, and last brings the display and the
// listening state in line with the words that remain.
void ProcessWord() {
    try {
        if (CommandRunning()) return;
        AudioState& a = Audio();
        if (Core().MustWait || AudioNeighbours().voice->MouseBusy()) return;
        const QString word = a.RecognisedWord;
        // Ranks 7 and 8 are heard only in a game with the 64-card stock.
        if ((word == QLatin1String("7") || word == QLatin1String("8")) && !Prefs().Stock64) return;

        TableNeighbour& table = *Neighbours().table;
        const int kind = WhatTypeIsIt(word);
        if (!IsExpected(kind)) {
            SayAgain();
        } else {
            // When all heard words but the last were kept, that last one makes room for the new
            // word: with 3 heard and 2 kept the count falls to 2, and the new word goes into place
            // 3. The test for more than 0 matters because a kept count of -1 would otherwise match
            // an empty list and make the count negative.
            if (a.HeardWordsKept == a.HeardWordCount - 1 && a.HeardWordCount > 0) --a.HeardWordCount;
            if (kind == kWordConfirm) {
                // A confirmation before the command is complete runs nothing; it is stored like
                // any other word and shown as rejected.
                if (a.ListenState != kListenComplete && a.ListenState != kListenOpen) {
                    if (a.HeardWordCount < kMaxHeardWords) {
                        ++a.HeardWordCount;
                        a.HeardWords[a.HeardWordCount] = word;
                        a.HeardWordKinds[a.HeardWordCount] = kind;
                    }
                    ShowSoFar(kShowRejected);
                    return;
                }
                // After a failure the words stay in the list; only success clears them.
                if (!ExecuteSpeechAction()) {
                    ShowSoFar(kShowRejected);
                    return;
                }
                Audio().HeardWordCount = 0;
                if (table.StatusErrorText().isEmpty()) ShowSoFar(kShowAccepted);
            } else if (kind == kWordDropAll) {
                a.ListenStateBefore = kListenIncomplete;
            } else if (kind == kWordDropLast) {
                a.ListenStateBefore = kListenIncomplete;
                // The drop above has already happened: with 3 heard and 2 kept, this leaves 1.
                if (a.HeardWordCount > 0) {
                    --a.HeardWordCount;
                    ShowSoFar(kShowAccepted);
                }
            } else if (kind != kWordFiller && a.HeardWordCount < kMaxHeardWords) {
                // Filler words are not stored, and a full list takes no more, which keeps the
                // index within kMaxHeardWords.
                ++a.HeardWordCount;
                a.HeardWords[a.HeardWordCount] = word;
                a.HeardWordKinds[a.HeardWordCount] = kind;
            }
        }

        AudioState& s = Audio();
        // An old error text gives way as soon as there are words to show.
        if (s.HeardWordCount > 0) table.SetStatusErrorText(QString());
        bool valid = false;
        if (s.HeardWordCount == 0) {
            // With no words left, an error text from the command just run stays in view, and the
            // listening state is left alone.
            if (table.StatusErrorText().isEmpty()) {
                s.ListenState = kListenIncomplete;
                ShowSoFar(kShowAccepted);
            }
        } else {
            valid = ValidSoFar();
            ShowSoFar(valid ? kShowAccepted : kShowRejected);
        }
        // A game command such as Hint needs no card words, so one valid word completes it and the
        // next confirmation can run it.
        if (s.HeardWordCount == 1 && s.HeardWordKinds[1] == kWordGameCommand && valid) s.ListenState = kListenComplete;
    } catch (...) {
        ReportCurrentError(QStringLiteral("Speechrec:ProcessWord"));
    }
}

}  // namespace rvz
