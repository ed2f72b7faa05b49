/*
 * Turns a situation number into the wording of a remark, varied so that one situation does not get
 * the same variant twice running. GetRandomText is the way in: it looks up how many variants the
 * situation has, has GetRandomSpeechCode choose one, and has RemarkWording build the text from the
 * game, the player's name and the speech engine's emphasis marks. The generator, its last seed,
 * the last choices and the observer live in function statics and last between calls. The game's
 * texts and numbers must be set before the call, because the wording is built at once and the
 * round's result is cleared afterwards.
 */
#include "audio/chat_lines.h"

#include "audio/state.h"
#include "core/error.h"
#include "core/state.h"
#include "core/waiting.h"
#include "model/state.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace rvz {

namespace {

// The remarks' own generator, so that a remark never moves the game's sequence.
Random& RemarkRandom() {
    static Random generator;
    return generator;
}

// The last seed taken from the clock. Within one clock step a further draw continues the sequence
// instead of reseeding to the same value, which would draw the same variant again and again.
float& LastRemarkSeed() {
    static float seed = -1.0f;
    return seed;
}

// Takes 64 bits so that a sum such as the next game's number is formed without overflow.
QString Num(std::int64_t n) { return QString::number(n); }

// The texts put before and after a stressed word; both stay empty for an engine without marks, so
// the wordings can add them unconditionally.
struct Marks {
    QString open;
    QString close;
};

// The kTts4Engine mark has no closing part. "You win round 3" with its first word stressed becomes
// "\emp\You win round 3" there, "<emph>You </emph>win round 3" for kSapi5Engine, and plain text
// otherwise.
Marks EmphasisMarks(int engine) {
    switch (engine) {
        case kTts4Engine: return {QStringLiteral("\\emp\\"), QString()};
        case kSapi5Engine: return {QStringLiteral("<emph>"), QStringLiteral("</emph>")};
        default: return {};
    }
}

// The count of variants besides the short wording; 0 for a situation without remarks.
int VariantCount(int situation) {
    // Each count is one less than the length of the situation's list in RemarkWording, where index
    // 0 is the short wording: situation 3 has 3 here and four wordings there. Change both
    // together.
    switch (situation) {
        case 3: case 6: case 7: case 8: case 9: case 13: case 14: case 15: case 18: case 22: case 51:
            return 3;
        case 4: case 5: case 16: case 17: case 19: case 24: case 50: case 52: case 53: case 54: case 55:
            return 4;
        case 1: case 10: case 20: case 23:
            return 5;
        case 2: case 12:
            return 7;
        case kFinishConfirmRemark:
            return 8;
        case 11:
            return 10;
        default:
            return 0;
    }
}

}  // namespace

// Index v is 0 for the short wording and up to VariantCount for the others. Errors are not caught
// here, so a direct caller meets them itself; an unknown situation gives an empty text whatever v
// is.
QString RemarkWording(int situation, int v) {
    const Marks m = EmphasisMarks(Audio().SpeechData.SpeechEngine);
    const GameState& g = Game();
    const QString& E = m.open;
    const QString& e = m.close;
    const QString name = Core().PlayerName;
    const QString round = Str(g.RoundNumber);
    const QString game = Str(g.GameNumber);
    const QString title = QStringLiteral("Voz edudoz uva dizezu");
    const QString meld = g.RemarkMeldText;
    const QString points = Num(g.RemarkMeldPoints);
    const QString& starter = g.StarterAnnouncement;
    const QString& result = g.RoundResultText;
    // The whole list is built before one entry is copied out, so every expression in it runs
    // whichever variant is chosen; situations 2 and 12 read the clock each time.
    auto pick = [v](std::initializer_list<QString> words) {
        if (v < 0 || v >= static_cast<int>(words.size())) Raise(err::SubscriptOutOfRange);
        return *(words.begin() + v);
    };
    switch (situation) {
        case 1:
            return pick({"Welcome", "Welcome to " + title, "This is " + title, "Playing " + title,
                         "Let's play " + title, "Starting " + title});
        case 2:
            return pick({"Hello", "Hello " + name, "Hi " + name, "Greetings " + name, TimeOfDay(1) + name,
                         "Get ready " + name, "Good luck " + name, name + " let's play."});
        case 3: return pick({"Press deal", "Press button to start", "Press deal button", "Ready to start"});
        case 4:
            return pick({"My round", "Round " + round + " to " + E + "me" + e, "I win round " + round,
                         "Round " + round + " is " + E + "mine" + e, "You lose round " + round});
        case 5:
            return pick({"Your round ", "Round " + round + " to " + E + "you" + e, E + "You " + e + "win round " + round,
                         "Round " + round + " is yours", "Your opponent lost round " + round});
        case 6:
            return pick({"Tied Round", "Round " + round + " is tied", "This is a tie", "You have tied round" + round});
        case 7:
            return pick({"My game", E + "I " + e + "won game " + game + " by " + result, E + "I " + e + "won game " + game,
                         "Game " + game + " is " + E + "mine" + e});
        case 8:
            return pick({"Your game ", "You won game " + game + " by " + result, "You won game " + game,
                         "Game " + game + " is yours"});
        case 9:
            return pick({"Tied game", "We tied game " + game + result, "This is a tie",
                         "You have tied game" + Num(g.GameNumber)});
        case 10:
            // The next game's number is held wide: the last game number has a successor too.
            return pick({"Another?", "Play another?", "Another game?",
                         "Continue to game " + Num(std::int64_t{g.GameNumber} + 1) + "?", "Should we continue?",
                         "Do you want to go on?"});
        case 11:
            return pick({"Sure?", "Are you sure?", "Please confirm", "Is this OK?", "May I carry on?", "Shall we carry on?",
                         "OK to carry on?", "Should I continue?", "Is this alright?", "OK to continue?",
                         "Alright to proceed?"});
        case kFinishConfirmRemark:
            return pick({"Sure?", "Are you sure?", "Please confirm", "Is this OK?", "OK to finish?", "Are we done?",
                         "Are we finished?", "Is this alright?", "Alright to finish?"});
        case 12:
            return pick({"Take care", "Take care " + name, TimeOfDay(2) + name, "See you later " + name,
                         "So long " + name, "Goodbye " + name, E + "Bye " + e + " for now " + name,
                         "Let's meet again soon " + name});
        case 13: return pick({"Cut", "Cut for deal", "Cut the cards", "Please cut"});
        case 14: return pick({"Cut", "Cut again", "Once more", "Recut the cards"});
        case 15: return pick({"Tied", "Tied cut", "Both the same", "No winner"});
        case 16:
            return pick({"Mine", "My deal", "Me to deal", E + "I " + e + "am dealing", E + "I " + e + "deal this"});
        case 17:
            return pick({"Yours", "Your deal", "You to deal", E + "You " + e + "are dealing",
                         E + "You " + e + "deal " + E + "this" + e});
        case 18:
            return pick({E + "I " + e + "start", E + "I " + e + "start " + starter, starter + ", I go first",
                         E + "I " + e + "play first"});
        case 19:
            return pick({"You start", E + "You " + e + "start " + starter,
                         starter + ", " + E + "You " + e + "go " + E + "first" + e, E + "You " + e + "play first",
                         E + "Play your first card"});
        case 20:
            return pick({"Hint", "I would do this", "My suggestion is this", E + "This " + e + "might be " + E + "good" + e,
                         "How about this?", E + "This " + e + "is what " + E + "I'd " + e + "do"});
        case 22:
            return pick({"Hello again", "Hello again " + name, "Let us continue " + name, "Good luck " + name});
        case 23:
            return pick({"Goodbye", "Come back soon", "Until next time", "We're always open", "See you again",
                         "Drop by any time"});
        case 24:
            return pick({"Resuming", "Continue your game", "Resuming your game", "Your game is restored",
                         "Resuming where you left off"});
        // Variant 3 depends on the points as well: 10 points give the meld followed by ", for 10
        // points", while 40 give "40 for melding" and the meld.
        case 50:
            return pick({meld, meld + ", scoring " + points + " points", meld + ", " + points + "points",
                         g.RemarkMeldPoints == 10 ? meld + ", for " + points + " points"
                                                  : points + " for melding " + meld,
                         points + "points, " + meld});
        case 51: return pick({"Play off", "Play off tricks", "Phase 2", "Play cards for tricks"});
        case 52: return pick({"Mine", "My trick", "That's " + E + "mine" + e, "This is " + E + "mine" + e, "Mine"});
        case 53: return pick({"Mine", "Mine again", "and another", "also mine", "Mine"});
        case 54: return pick({"Yours", E + "Your " + e + "trick", "That's yours", "This is yours", "Yours"});
        case 55: return pick({"Yours", "Yours again", "and another", "also yours", "Yours"});
        default: return {};
    }
}

// One slot per situation holds the variant last drawn; 0 means none yet, so the first draw is
// accepted whatever it is.
RemarkChoices& LastRemarkChoice() {
    static RemarkChoices choices{};
    return choices;
}

// Forgetting the seed along with the choices makes the next draw reseed, even within the same
// clock step.
void ResetRemarkChoices() {
    LastRemarkChoice() = RemarkChoices{};
    LastRemarkSeed() = -1.0f;
}

namespace {

RemarkObserver& Observer() {
    static RemarkObserver observer;
    return observer;
}

}  // namespace

// Replaces the observer before it; an empty one ends the watching, as GetRandomText tests it
// before each call.
void SetRemarkObserver(RemarkObserver observer) { Observer() = std::move(observer); }

QString GetRandomText(int situation) {
    try {
        const int count = VariantCount(situation);
        QString text;
        if (count > 0) {
            // The finish question shares the slot of situation 11, because the first four wordings
            // of both lists are the same. If 11 last asked "Please confirm" (2), the finish
            // question will not draw 2 next.
            const int v = situation == kFinishConfirmRemark ? GetRandomSpeechCode(11, count)
                                                            : GetRandomSpeechCode(situation, count);
            text = RemarkWording(situation, v);
        }
        GameState& g = Game();
        if (situation == 50) g.LastTrickRemarkSide = kNoSide;
        // Cleared after every remark, even one that did not use it, so an old result cannot turn
        // up in a later game's wording. It must come after RemarkWording, which reads it.
        g.RoundResultText.clear();
        // A situation without remarks therefore returns a single space; an empty text comes back
        // only after an error.
        text += QLatin1Char(' ');
        if (Observer()) Observer()(situation, text);
        return text;
    } catch (...) {
        ReportCurrentError(Where("Chatlines:GetRandomText", situation));
        return {};
    }
}

// Returns 0, the short wording, when an error is reported, so the remark is still made.
int GetRandomSpeechCode(int situation, int count) {
    try {
        // In any other mode the short wording is used, and neither the generator nor the held
        // choice is touched.
        if (Audio().SpeechData.SpeechModeType != 2) return 0;
        RemarkChoices& last = LastRemarkChoice();
        const int held = last[situation];  // a situation outside 0..60 raises here
        // With a single variant, a draw equal to the held one could never be replaced and the loop
        // would not end.
        if (count < 2) Raise(err::InvalidCall);
        for (;;) {
            // The overload without an argument gives the clock as a number; the one with a kind,
            // below, gives a greeting.
            const float seed = rvz::TimeOfDay();
            if (seed != LastRemarkSeed()) {
                RemarkRandom().Reseed(seed);
                LastRemarkSeed() = seed;
            }
            const int v = RemarkRandom().NextIndex(count);
            // With 2 held, a further 2 is refused and the loop draws again. In the same clock step
            // the sequence simply goes on, so another number can follow.
            if (held == 0 || v != held) {
                last[situation] = v;
                return v;
            }
            GoDoEvents();
        }
    } catch (...) {
        ReportCurrentError(Where("Chatlines:GetRandomSpeechCode", situation, count));
        return 0;
    }
}

// Kind 1 greets, any other kind takes leave. The limits belong to the later phrase: 11:59 is still
// morning and 12:00 afternoon, while a farewell at 20:00 is already "Goodnight". Hours after
// midnight count as morning or day. The trailing space lets the name follow directly.
QString TimeOfDayAt(int kind, const QTime& time) {
    const int hour = time.hour();
    if (kind == 1) {
        if (hour < 12) return QStringLiteral("Good morning ");
        if (hour < 18) return QStringLiteral("Good afternoon ");
        return QStringLiteral("Good evening ");
    }
    if (hour < 16) return QStringLiteral("Have a nice day ");
    if (hour < 20) return QStringLiteral("Have a pleasant evening ");
    return QStringLiteral("Goodnight ");
}

// If this fails, the empty text leaves just the player's name in the wording.
QString TimeOfDay(int kind) {
    try {
        return TimeOfDayAt(kind, Now().time());
    } catch (...) {
        ReportCurrentError(Where("Chatlines:TimeOfDay", kind));
        return {};
    }
}

}  // namespace rvz
