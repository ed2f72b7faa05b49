/*
 * Holds one table that describes the preferences (name, kind, field in PrefsState, default,
 * accepted range, store rule, owner, check box) together with the functions that use it. Because a
 * row carries a pointer to its member, generic code can read and write a preference without
 * knowing it by name: FindPref gives the row, NumberInRange checks a number, and the PrefNumber
 * and PrefText pairs move the value. ApplyCatalogueDefaults fills a state from the rows and needs
 * the state's DefaultColors filled beforehand, an order MakeFresh keeps. Prefs() owns the single
 * shared state, which ResetPrefs refills in place.
 */
#include "prefs/catalogue.h"

#include "platform/folders.h"

#include <array>

namespace rvz {

namespace {

using K = PrefKind;
using D = DefaultRule;
using S = StoreRule;
using O = PrefOwner;
using P = PrefsState;

// The bounds are template arguments rather than parameters, so that each use, such as Between<0,
// 5>, is a plain function taking one int and can stand in a row's range slot, where NumberInRange
// calls it with the number alone.
template <int Low, int High>
constexpr bool Between(int n) {
    // Both ends belong to the range: Between<1, 8> accepts 1 and 8 and refuses 0 and 9.
    return n >= Low && n <= High;
}

// The window-size codes: the presets 480, 600, 768 and 1024, 0 the custom size, -1 maximised, and
// 1 and 2 of older versions (480 and 600).
constexpr bool WindowSizeCode(int n) {
    // The codes are separate values with gaps between them, so they are compared one by one
    // instead of with Between. The markers used in the rows stay outside the list on purpose of
    // this test: 640 in the "Resolution" row and -999 in the "LastNonMaxRes" row are both refused
    // as window sizes. A new preset must be added here, or a stored value of it is taken as out of
    // range.
    for (const int code : {480, 600, 768, 1024, 0, -1, 1, 2})
        if (n == code) return true;
    // Reached for numbers near a preset too, such as 481 or 599: there is no rounding to the
    // closest size.
    return false;
}

// A card size 1..4, plus 10 to follow the window or 20 for the largest that fits.
constexpr bool CardSizeCode(int n) { return Between<1, 24>(n) && Between<1, 4>(n % 10); }

// 10 for music on, plus the play method 0..3.
constexpr bool MusicCode(int n) { return Between<0, 3>(n) || Between<10, 13>(n); }

// A colour &HBBGGRR, or &H80000000 plus the index 0..24 of a desktop colour.
constexpr bool ColourValue(int n) {
    // A desktop colour has the top bit set and so is negative as an int: 0x8000000F arrives as
    // -2147483633. Compared as unsigned it is a large number again, and both ranges can be tested
    // with plain comparisons.
    const auto u = static_cast<unsigned>(n);
    // Two ranges with a gap between them. 0x00FFFFFF passes the first, 0x80000018 (index 24) is
    // the last of the second, while 0x01000000, 0x80000019 and -1, which is 0xFFFFFFFF as
    // unsigned, are refused.
    return u <= 0xFFFFFFu || (u >= 0x80000000u && u <= 0x80000018u);
}

// clang-format off
constexpr PrefEntry kCatalogue[] = {
    // ------------------------------------------------------------------ game basis and rules
    {.name = "GameType", .kind = K::Integer, .field = &P::GameType, .defaultRule = D::Derived, .defaultNumber = 99,
     .range = Between<0, 2>, .storeRule = S::Always, .notStoredNumber = 99, .offline = true},
    {.name = "RedRovavuzi", .field = &P::RedRovavuzi, .box = 39, .caption = "Red Rovavuzi (P)",
     .mask = 'A', .bit = 6, .maskCaption = "Red Rovavuzi (P)", .offline = true},
    {.name = "DixPlus", .field = &P::DixPlus, .defaultRule = D::Derived, .defaultNumber = 999, .derivedNumber = -1,
     .storeRule = S::Always, .notStoredNumber = 999, .box = 41, .caption = "...and may be Multi-Melded (P)",
     .mask = 'A', .bit = 7, .maskCaption = "+ Multi-Melded (P/K/B)", .offline = true},
    {.name = "DixMeld", .field = &P::DixMeld, .box = 77, .caption = "Dices Must Be Melded (P)",
     .mask = 'A', .bit = 23, .maskCaption = "Dices Must Be Melded (P)", .offline = true},
    {.name = "MustOverPlay", .field = &P::MustOverPlay, .box = 40, .caption = "Must Overplay in Phase Two",
     .mask = 'A', .bit = 10, .maskCaption = "Must Overplay", .offline = true},
    {.name = "MustOverTrump", .field = &P::MustOverTrump, .box = 55, .caption = "... but only when trump led (P)",
     .mask = 'A', .bit = 11, .maskCaption = "+ Only When Trump Led (P)", .offline = true},
    {.name = "NeedNotTrump", .field = &P::NeedNotTrump, .box = 76,
     .caption = "... but need not trump if cannot follow suit (K/B)",
     .mask = 'A', .bit = 22, .maskCaption = "+ Need Not Trump (K/B)", .offline = true},
    {.name = "Roundhouse", .field = &P::Roundhouse, .box = 42, .caption = "Roundhouse (P/K)",
     .mask = 'A', .bit = 8, .maskCaption = "Roundhouse (P/K)", .offline = true},
    {.name = "DoubleRovavuzi", .field = &P::DoubleRovavuzi, .box = 58, .caption = "Double Rovavuzi/Rorizid (P/K/B)",
     .mask = 'A', .bit = 9, .maskCaption = "Double Rovavuzi (P/K/B)", .offline = true},
    {.name = "RedefBezique", .field = &P::RedefBezique, .box = 62, .caption = "Switch Rorizid suits if trump (B)",
     .mask = 'A', .bit = 18, .maskCaption = "Switch Rorizid Suits (B)", .offline = true},
    {.name = "CommonSequence", .field = &P::CommonSequence, .box = 75, .caption = "Common Sequence (K/B)",
     .mask = 'A', .bit = 19, .maskCaption = "Common Sequence (K/B)", .offline = true},
    {.name = "DoubleMarriage", .field = &P::DoubleMarriage, .box = 74, .caption = "Double Marriage (B)",
     .mask = 'A', .bit = 20, .maskCaption = "Double Marriage (B)", .offline = true},
    {.name = "DoubleSet", .field = &P::DoubleSet, .box = 88, .caption = "Double Set (K)",
     .mask = 'B', .bit = 0, .maskCaption = "Double Set (K)", .offline = true},
    {.name = "DoubleSequence", .field = &P::DoubleSequence, .box = 89, .caption = "Double Sequence (K)",
     .mask = 'B', .bit = 1, .maskCaption = "Double Sequence (K)", .offline = true},
    {.name = "MultiMeld", .field = &P::MultiMeld, .box = 90, .caption = "Multi-Meld All (K)",
     .mask = 'B', .bit = 2, .maskCaption = "Multi-Meld All (K)", .offline = true},
    {.name = "NoHandReq", .field = &P::NoHandReq, .box = 91, .caption = "No Hand Requirement (K/B)",
     .mask = 'B', .bit = 3, .maskCaption = "No Hand Requirement (K/B)", .offline = true},
    {.name = "LiberalReMelding", .field = &P::LiberalReMelding, .box = 92, .caption = "Liberal Remelding (K/B)",
     .mask = 'B', .bit = 4, .maskCaption = "Liberal Remelding (K/B)", .offline = true},
    {.name = "GrandBinokel", .field = &P::GrandBinokel, .box = 93, .caption = "Grand Binokel (K)",
     .mask = 'B', .bit = 5, .maskCaption = "Grand Binokel (K)", .offline = true},
    // The older versions' rule, read once to derive "DixPlus" and then deleted.
    {.name = "DixAlone", .storeRule = S::Never},

    // ------------------------------------------------------------------ dealing and scoring
    {.name = "Stock64", .field = &P::Stock64, .box = 34, .caption = "Use 64 card deck (including 7s and 8s)",
     .mask = 'A', .bit = 0, .maskCaption = "64 Card deck", .offline = true},
    {.name = "Deal16", .field = &P::Deal16, .box = 24, .caption = "Deal 16 cards each",
     .mask = 'A', .bit = 1, .maskCaption = "+ Deal 16 cards each", .offline = true},
    {.name = "Deal8", .field = &P::Deal8, .box = 63, .caption = "Deal 8 cards each (Rorizid)",
     .mask = 'A', .bit = 16, .maskCaption = "+ Deal 8 cards each (B)", .offline = true},
    {.name = "NewGameDealCut", .field = &P::NewGameDealCut, .box = 7, .caption = "Cut at the start of each game",
     .offline = true},
    {.name = "QuickDeal", .field = &P::QuickDeal, .box = 8, .caption = "Do not deal cards individually",
     .offline = true},
    {.name = "QuietDeal", .field = &P::QuietDeal, .box = 52, .caption = "Deal cards silently"},
    {.name = "LoserStarts", .field = &P::LoserStarts, .box = 60, .caption = "Loser of previous ", .offline = true},
    {.name = "DealIndicator", .field = &P::DealIndicator, .defaultNumber = -1, .box = 103,
     .caption = "Show who dealt (left side of status bar)"},
    // The code 1..100 chosen with the Dealing panel's spinner, its negative while tournament dealing
    // is off; 0 reads as -1, none.
    {.name = "TournamentSequenceCode", .kind = K::Integer, .field = &P::TournamentSequenceCode, .defaultNumber = -1,
     .range = Between<-100, 100>, .storeRule = S::Always, .notStoredNumber = 999, .offline = true},
    {.name = "AllTricks", .field = &P::AllTricks, .box = 36, .caption = "Score all tricks (phases one and two) (K/B)",
     .mask = 'A', .bit = 2, .maskCaption = "Score All Tricks (K/B)", .offline = true},
    {.name = "ScoreByRound", .field = &P::ScoreByRound, .box = 37, .caption = "Score by round",
     .mask = 'A', .bit = 3, .maskCaption = "Score By Round", .offline = true},
    {.name = "SimpleScoring", .field = &P::SimpleScoring, .box = 38, .caption = "Simplified scoring",
     .mask = 'A', .bit = 4, .maskCaption = "Simplified Scoring", .offline = true},
    {.name = "Penalty", .field = &P::Penalty, .box = 54, .caption = "Penalty if no phase two score",
     .mask = 'A', .bit = 5, .maskCaption = "Penalty (no phase 2 score)", .offline = true},
    {.name = "Goal1500", .field = &P::Goal1500, .box = 94, .caption = "1500 point goal (K)",
     .mask = 'B', .bit = 6, .maskCaption = "1500 Point Game (K)", .offline = true},
    {.name = "Goal2000", .field = &P::Goal2000, .box = 73, .caption = "2000 point goal (B)",
     .mask = 'A', .bit = 17, .maskCaption = "2000 Point Game (B)", .offline = true},
    {.name = "DoubleSet1000", .field = &P::DoubleSet1000, .box = 95, .caption = "1000 points for all double sets (K)",
     .mask = 'B', .bit = 8, .maskCaption = "1000 for Double Set (K)", .offline = true},
    {.name = "LastTrick", .field = &P::LastTrick, .box = 44, .caption = "Taking the last trick (K/B)",
     .mask = 'A', .bit = 13, .maskCaption = "Bonus For Last Trick (K/B)", .offline = true},
    {.name = "BrisqueScores", .field = &P::BrisqueScores, .box = 72, .caption = "Brisque trick scoring (B)",
     .mask = 'A', .bit = 21, .maskCaption = "Brisque Trick Scoring (B)", .offline = true},
    {.name = "DixDealt", .field = &P::DixDealt, .box = 46, .caption = "Dealing a dix as the stock trump card (K/B)",
     .mask = 'A', .bit = 12, .maskCaption = "Bonus for Dealt Dix (K/B)", .offline = true},
    {.name = "ScoreDifferences", .field = &P::ScoreDifferences, .box = 56,
     .caption = "Score difference in points when promoting existing meld",
     .mask = 'A', .bit = 15, .maskCaption = "Score Meld Differences", .offline = true},
    {.name = "NoKnock", .field = &P::NoKnock, .box = 106, .caption = "Disallow knocking",
     .mask = 'B', .bit = 10, .maskCaption = "No Knocking", .offline = true},

    // ------------------------------------------------------------------ the player's hand and play
    {.name = "ConfirmPlay", .field = &P::ConfirmPlay, .box = 21, .caption = "Play protect (confirm from popup menu)"},
    {.name = "CheckMeldablePlay", .field = &P::CheckMeldablePlay, .box = 22, .caption = "Warn if card is meldable"},
    {.name = "NoPlayerSort", .field = &P::NoPlayerSort, .box = 23, .caption = "Do not sort player's hand"},
    {.name = "SortBySuit", .field = &P::SortBySuit, .box = 25, .caption = "When sorting, sort within suits"},
    {.name = "SortHighLow", .field = &P::SortHighLow, .box = 105, .caption = "When sorting, sort high to low"},
    {.name = "StaggerHand", .field = &P::StaggerHand, .box = 26,
     .caption = "Display suit groups at staggered height levels"},
    {.name = "NoMultiSelect", .field = &P::NoMultiSelect, .box = 79, .caption = "Disable MultiSelect"},
    {.name = "NoAutoMeld", .field = &P::NoAutoMeld, .box = 80, .caption = "Disable AutoMeld"},
    {.name = "NoTakeHilite", .field = &P::NoTakeHilite, .box = 81,
     .caption = "Suppress tinting of cards taken from the stock"},
    {.name = "NoTurnSave", .field = &P::NoTurnSave, .box = 102, .caption = "Disable Undo Turn"},
    {.name = "DisplayMeldablePoints", .field = &P::DisplayMeldablePoints, .box = 47,
     .caption = "Display meldable points in hand"},
    {.name = "AutoKnock", .field = &P::AutoKnock, .box = 43, .caption = "Knock automatically"},
    // Written by the knock's own question when it changes; kept across a full save.
    {.name = "NoKnockPrompt", .storeRule = S::Carried, .owner = O::Single},

    // ------------------------------------------------------------------ the opponent
    {.name = "OpponentSkill", .kind = K::Integer, .field = &P::OpponentSkill, .defaultNumber = 2,
     .range = Between<0, 5>},
    {.name = "ShowOpponent", .field = &P::ShowOpponent, .box = 30, .caption = "Display cards face up", .offline = true},
    {.name = "QuickPeek", .field = &P::QuickPeek, .box = 84, .caption = "Permit quick peek"},
    {.name = "QuickDisplay", .field = &P::QuickDisplay, .box = 27, .caption = "Quick display (do not pause)",
     .offline = true},
    {.name = "NoPlayCardHilite", .field = &P::NoPlayCardHilite, .box = 28,
     .caption = "Suppress highlighting when card is played"},
    {.name = "NoStockHilite", .field = &P::NoStockHilite, .box = 29,
     .caption = "Suppress highlighting when stock card is taken"},

    // ------------------------------------------------------------------ window, toolbar, scores
    // The window-size code: 480, 600, 768, 1024 the presets, 0 custom, -1 maximised. The default
    // is 480, or 600 on a screen more than 700 pixels high.
    {.name = "Resolution", .kind = K::Integer, .defaultRule = D::Derived, .defaultNumber = 480, .derivedNumber = 480,
     .range = WindowSizeCode, .storeRule = S::OwnWriter, .notStoredNumber = 640},
    // The window-size code before the window was maximised; written by the window's resize.
    {.name = "LastNonMaxRes", .kind = K::Integer, .defaultNumber = -999, .range = WindowSizeCode,
     .storeRule = S::Carried, .owner = O::Single},
    {.name = "CustomHeight", .kind = K::Integer, .field = &P::CustomHeight, .range = Between<0, 32767>},
    {.name = "CustomWidth", .kind = K::Integer, .field = &P::CustomWidth, .range = Between<0, 32767>,
     .storeRule = S::Carried},
    {.name = "HoldWindowPos", .field = &P::HoldWindowPos, .box = 86, .caption = "Remember position"},
    {.name = "MinState", .kind = K::Integer, .field = &P::MinState, .range = Between<0, 2>, .storeRule = S::Always,
     .notStoredNumber = 99},
    {.name = "ExitMode", .kind = K::Integer, .field = &P::ExitMode, .range = Between<0, 2>, .storeRule = S::Always,
     .notStoredNumber = 99},
    {.name = "EnableToolbar", .field = &P::EnableToolbar, .defaultNumber = -1, .box = 78, .caption = "Enable Toolbar"},
    {.name = "FullToolbar", .field = &P::FullToolbar, .box = 82, .caption = ".. with all buttons"},
    {.name = "LeftToolbar", .field = &P::LeftToolbar, .box = 83, .caption = ".. show on left side"},
    {.name = "ButtonNavigator", .field = &P::ButtonNavigator, .storeRule = S::Always, .notStoredNumber = 999,
     .box = 100, .caption = "Button Navigator"},
    {.name = "NoRulesPanel", .field = &P::NoRulesPanel, .box = 31, .caption = "Hide Rules/Bonuses panel"},
    {.name = "No3D", .field = &P::No3D, .box = 3, .caption = "Suppress 3D effect"},
    {.name = "TitleBarScores", .field = &P::TitleBarScores, .box = 48, .caption = "In the title bar"},
    {.name = "StatusScores", .field = &P::StatusScores, .box = 49,
     .caption = "In the status bar (and suppress status messages)"},
    {.name = "SheetScores", .field = &P::SheetScores, .defaultNumber = -1, .storeRule = S::Always,
     .notStoredNumber = 99, .box = 51, .caption = "Top of the scoresheet"},
    {.name = "ScoresheetYouMe", .field = &P::ScoresheetYouMe, .box = 65, .caption = "Use \"You\"/\"Me\""},
    {.name = "ScoresheetNames", .field = &P::ScoresheetNames, .defaultNumber = -1, .storeRule = S::Always,
     .notStoredNumber = 99, .box = 66, .caption = "Use Player/Skill names"},
    {.name = "ShrinkScoresheetNames", .field = &P::ShrinkScoresheetNames, .defaultNumber = -1,
     .storeRule = S::Always, .notStoredNumber = 99, .box = 6, .caption = "... and shrink to fit"},
    {.name = "HandwriteScores", .field = &P::HandwriteScores, .box = 70, .caption = "Handwritten Scores"},
    // The main window's place at the last normal exit, in twips: written at shut-down, read at
    // start-up. Wider than 16 bits, so that a window on a wide screen keeps its place.
    {.name = "LastMainLeft", .kind = K::Long, .defaultNumber = -999, .storeRule = S::Never, .owner = O::Single},
    {.name = "LastMainTop", .kind = K::Long, .defaultNumber = -999, .storeRule = S::Never, .owner = O::Single},

    // ------------------------------------------------------------------ cards and card back
    // The card-size code 1..4, plus 10 to follow the window, plus 20 for the largest that fits;
    // stored by the card-size save with a blank before the digits.
    {.name = "CardSize", .kind = K::Integer, .defaultNumber = 2, .range = CardSizeCode, .storeRule = S::OwnWriter},
    {.name = "CardDeckDesign", .kind = K::Text, .field = &P::CardDeckDesign, .defaultText = "Standard",
     .storeRule = S::Always},
    {.name = "CardBackDesign", .kind = K::Text, .field = &P::CardBackDesign, .defaultText = "Standard",
     .storeRule = S::Always},
    {.name = "CardLang", .kind = K::Text, .field = &P::CardLang, .defaultText = "Anglo-American (A/K/Q/J)",
     .storeRule = S::Always},
    // 1..6 a back of the card images; the custom picture keeps the number of the back it goes with,
    // plus 6.
    {.name = "CardPicture", .kind = K::Integer, .field = &P::CardPicture, .defaultNumber = 1,
     .range = Between<1, 12>},
    // Read empty and completed by the reading; stored whenever it is not empty, so that a
    // chosen picture reads back as chosen.
    {.name = "CustomCardFile", .kind = K::File, .field = &P::CustomCardFile},
    {.name = "CustomBackOffX", .kind = K::Integer, .field = &P::CustomBackOffX, .range = Between<0, 32767>},
    {.name = "CustomBackOffY", .kind = K::Integer, .field = &P::CustomBackOffY, .range = Between<0, 32767>},
    {.name = "CardFrame", .field = &P::CardFrame, .defaultNumber = -1, .box = 85, .caption = "With frame"},
    {.name = "AutoCardBack", .field = &P::AutoCardBack, .defaultNumber = -1, .box = 104,
     .caption = "Link Deck Design to Card Preferences"},
    {.name = "TrueCorners", .field = &P::TrueCorners, .defaultNumber = -1, .storeRule = S::Always,
     .notStoredNumber = 99, .box = 17, .caption = "Draw rounded corners on cards"},
    {.name = "ColorMelds", .field = &P::ColorMelds, .box = 32, .caption = "Display melded cards in color"},
    {.name = "ShowEndTricks", .field = &P::ShowEndTricks, .box = 18, .caption = "Display tricks face-up at end of round"},
    {.name = "DoubleSpread", .field = &P::DoubleSpread, .box = 99, .caption = "Wider hand spreads"},
    {.name = "DialogResize", .field = &P::DialogResize, .box = 71, .caption = "Apply to dialog font size"},

    // ------------------------------------------------------------------ colours
    // Every colour is in range: a plain one and one of the desktop's.
    {.name = "MainTableColor", .kind = K::Colour, .field = &P::MainTableColor, .defaultRule = D::FactoryColour,
     .defaultNumber = 0, .range = ColourValue},
    {.name = "MatColor", .kind = K::Colour, .field = &P::MatColor, .defaultRule = D::FactoryColour, .defaultNumber = 1,
     .range = ColourValue},
    {.name = "ScoresheetBackColor", .kind = K::Colour, .field = &P::ScoresheetBackColor,
     .defaultRule = D::FactoryColour, .defaultNumber = 2, .range = ColourValue},
    {.name = "ScoresheetTextColor", .kind = K::Colour, .field = &P::ScoresheetTextColor,
     .defaultRule = D::FactoryColour, .defaultNumber = 3, .range = ColourValue},
    {.name = "ErrorBackColor", .kind = K::Colour, .field = &P::ErrorBackColor, .defaultRule = D::FactoryColour,
     .defaultNumber = 4, .range = ColourValue},
    {.name = "ErrorTextColor", .kind = K::Colour, .field = &P::ErrorTextColor, .defaultRule = D::FactoryColour,
     .defaultNumber = 5, .range = ColourValue},
    {.name = "ScoreWinColor", .kind = K::Colour, .field = &P::ScoreWinColor, .defaultRule = D::FactoryColour,
     .defaultNumber = 6, .range = ColourValue},
    {.name = "ScoreLossColor", .kind = K::Colour, .field = &P::ScoreLossColor, .defaultRule = D::FactoryColour,
     .defaultNumber = 7, .range = ColourValue},
    {.name = "MeldColor", .kind = K::Colour, .field = &P::MeldColor, .defaultRule = D::FactoryColour,
     .defaultNumber = 8, .range = ColourValue},
    {.name = "MeldScoreColor", .kind = K::Colour, .field = &P::MeldScoreColor, .defaultRule = D::FactoryColour,
     .defaultNumber = 9, .range = ColourValue},
    {.name = "MeldFlashColor", .kind = K::Colour, .field = &P::MeldFlashColor, .defaultRule = D::FactoryColour,
     .defaultNumber = 10, .range = ColourValue},
    {.name = "DialogBackColor", .kind = K::Colour, .field = &P::DialogBackColor, .defaultRule = D::FactoryColour,
     .defaultNumber = 11, .range = ColourValue},
    {.name = "CardHiliteColor", .kind = K::Colour, .field = &P::CardHiliteColor, .defaultRule = D::FactoryColour,
     .defaultNumber = 12, .range = ColourValue},

    // ------------------------------------------------------------------ table effects and font
    // Not yet decided (99): on when the display shows more than 256 colours.
    {.name = "TableEffect", .field = &P::TableEffect, .defaultRule = D::Derived, .defaultNumber = 99,
     .derivedNumber = -1, .storeRule = S::Always, .notStoredNumber = 99, .box = 1, .caption = "Enable Table effect"},
    {.name = "MatEffect", .field = &P::MatEffect, .defaultRule = D::Derived, .defaultNumber = 99,
     .derivedNumber = -1, .storeRule = S::Always, .notStoredNumber = 99, .box = 2, .caption = "Enable Mat effect"},
    {.name = "TableEffectFile", .kind = K::File, .field = &P::TableEffectFile, .defaultRule = D::ProgramFile,
     .defaultText = "Effects/Mahogany.png"},
    {.name = "MatEffectFile", .kind = K::File, .field = &P::MatEffectFile, .defaultRule = D::ProgramFile,
     .defaultText = "Effects/GreenCloth.png"},
    // Read with the font in use as its default.
    {.name = "MasterFontName", .kind = K::Text, .field = &P::MasterFontName, .defaultRule = D::Derived,
     .storeRule = S::UnlessValue, .notStoredText = ""},

    // ------------------------------------------------------------------ mouse and animation
    {.name = "AutoMouse", .field = &P::AutoMouse, .box = 15, .caption = "Cards - Move the mouse pointer with the cards"},
    {.name = "AutoDialog", .field = &P::AutoDialog, .box = 16,
     .caption = "Dialogs - Move the mouse pointer to message boxes"},
    {.name = "MonoMouse", .field = &P::MonoMouse, .box = 68, .caption = "... in black && white"},
    {.name = "NoOnlineMouse", .field = &P::NoOnlineMouse, .box = 69, .caption = "... without online indicators"},
    {.name = "NoDragDrop", .field = &P::NoDragDrop, .box = 98, .caption = "Disable card drag and drop"},
    {.name = "StandardPointers", .field = &P::StandardPointers, .box = 50, .caption = "Use Windows mouse pointers"},
    {.name = "NoCardDrag", .field = &P::NoCardDrag, .box = 19, .caption = "Suppress card display when dragging"},
    {.name = "NoAnimation", .field = &P::NoAnimation, .box = 20, .caption = "Suppress card animation", .offline = true},
    {.name = "NoFlip", .field = &P::NoFlip, .box = 33, .caption = "Suppress animated card twisting"},
    {.name = "NoSuperSlide", .field = &P::NoSuperSlide, .box = 96, .caption = "Suppress card interleaving"},
    {.name = "TrueSlide", .field = &P::TrueSlide, .box = 97, .caption = "Enable TrueSlide"},
    {.name = "ConstantSpeed", .field = &P::ConstantSpeed, .box = 53,
     .caption = "Constant travel time (distance independent)"},
    {.name = "AnimationRate", .kind = K::Integer, .field = &P::AnimationRate, .defaultNumber = 2,
     .range = Between<1, 8>},

    // ------------------------------------------------------------------ messages and hints
    {.name = "DisplayErrorBox", .field = &P::DisplayErrorBox, .box = 9, .caption = "Display errors as dialog boxes"},
    {.name = "NoStatus", .field = &P::NoStatus, .box = 10, .caption = "Suppress status messages (except errors) "},
    {.name = "NoStartReminder", .field = &P::NoStartReminder, .box = 11,
     .caption = "Suppress reminders of who starts each round "},
    {.name = "NoBell", .field = &P::NoBell, .box = 12, .caption = "Do not sound the bell (or beep) "},
    {.name = "NoRUSure", .field = &P::NoRUSure, .box = 87,
     .caption = "Suppress \"Are You Sure?\" for Game Menu items"},
    {.name = "NoTips", .field = &P::NoTips, .box = 35, .caption = "Suppress Tool Tips"},
    // -999 until the game's start or the tip window decides it.
    {.name = "ShowTipOfTheDay", .kind = K::Integer, .field = &P::ShowTipOfTheDay, .defaultNumber = -999,
     .storeRule = S::Always, .notStoredNumber = -999},

    // ------------------------------------------------------------------ sound effects and music
    {.name = "SoundEnabled", .field = &P::SoundEnabled, .defaultNumber = -1, .box = 5, .caption = "Enable"},
    {.name = "SoundGameWin", .kind = K::SoundFile, .field = &P::SoundGameWin, .defaultRule = D::ProgramFile,
     .defaultText = "Sounds/fdwngame.wav"},
    {.name = "SoundGameLose", .kind = K::SoundFile, .field = &P::SoundGameLose, .defaultRule = D::ProgramFile,
     .defaultText = "Sounds/fdlsgame.wav"},
    {.name = "SoundRoundWin", .kind = K::SoundFile, .field = &P::SoundRoundWin, .defaultRule = D::ProgramFile,
     .defaultText = "Sounds/fdwnrnd.wav"},
    {.name = "SoundRoundLose", .kind = K::SoundFile, .field = &P::SoundRoundLose, .defaultRule = D::ProgramFile,
     .defaultText = "Sounds/fdlsrnd.wav"},
    {.name = "SoundEntry", .kind = K::SoundFile, .field = &P::SoundEntry, .defaultRule = D::ProgramFile,
     .defaultText = "Sounds/fdenter.wav"},
    {.name = "SoundExit", .kind = K::SoundFile, .field = &P::SoundExit, .defaultRule = D::ProgramFile,
     .defaultText = "Sounds/fdexit.wav"},
    {.name = "SoundShuffle", .kind = K::SoundFile, .field = &P::SoundShuffle, .defaultRule = D::ProgramFile,
     .defaultText = "Sounds/shuffle.wav"},
    {.name = "SoundKnock", .kind = K::SoundFile, .field = &P::SoundKnock, .defaultRule = D::ProgramFile,
     .defaultText = "Sounds/knock.wav"},
    {.name = "SoundCardPlace", .kind = K::SoundFile, .field = &P::SoundCardPlace, .defaultRule = D::ProgramFile,
     .defaultText = "Sounds/card.wav"},
    {.name = "SoundWelcome", .kind = K::SoundFile, .field = &P::SoundWelcome, .defaultRule = D::ProgramFile,
     .defaultText = "Sounds/welcome.wav"},
    {.name = "SoundGoodbye", .kind = K::SoundFile, .field = &P::SoundGoodbye, .defaultRule = D::ProgramFile,
     .defaultText = "Sounds/goodbye.wav"},
    // 10 when music is on, plus the play method 0..3; held by the music state, not a variable.
    {.name = "MusicEnabled", .kind = K::Integer, .defaultNumber = 12, .range = MusicCode, .storeRule = S::OwnWriter,
     .notStoredNumber = 12},
    // Read and stored against the music file found at that moment.
    {.name = "Music", .kind = K::File, .field = &P::Music, .defaultRule = D::Derived, .storeRule = S::OwnWriter},

    // ------------------------------------------------------------------ speech output
    {.name = "SpeechEngine", .kind = K::Integer, .field = &P::SpeechEngine, .defaultNumber = -1,
     .storeRule = S::Always, .notStoredNumber = -9999, .owner = O::Speech},
    {.name = "SpeechModeType", .kind = K::Integer, .field = &P::SpeechModeType, .defaultNumber = 2,
     .storeRule = S::Always, .notStoredNumber = -9999, .owner = O::Speech, .box = 101, .caption = "Enabled"},
    {.name = "SpeechHostNum", .kind = K::Integer, .field = &P::SpeechHostNum, .defaultNumber = -999,
     .storeRule = S::Always, .notStoredNumber = -9999, .owner = O::Speech},
    {.name = "SpeechHostName", .kind = K::Text, .field = &P::SpeechHostName, .storeRule = S::UnlessValue,
     .owner = O::Speech},
    {.name = "SpeechOppNum", .kind = K::Integer, .field = &P::SpeechOppNum, .defaultNumber = -999,
     .storeRule = S::Always, .notStoredNumber = -9999, .owner = O::Speech},
    {.name = "SpeechOppName", .kind = K::Text, .field = &P::SpeechOppName, .storeRule = S::UnlessValue,
     .owner = O::Speech},
    // The engine's own defaults, set by the speech settings before they are read.
    {.name = "SpeechHostSpeed", .kind = K::Integer, .field = &P::SpeechHostSpeed, .defaultRule = D::Derived,
     .storeRule = S::Always, .notStoredNumber = -9999, .owner = O::Speech},
    {.name = "SpeechHostPitch", .kind = K::Integer, .field = &P::SpeechHostPitch, .defaultRule = D::Derived,
     .storeRule = S::Always, .notStoredNumber = -9999, .owner = O::Speech},
    {.name = "SpeechHostVol", .kind = K::Integer, .field = &P::SpeechHostVol, .defaultRule = D::Derived,
     .storeRule = S::Always, .notStoredNumber = -9999, .owner = O::Speech},
    {.name = "SpeechOppSpeed", .kind = K::Integer, .field = &P::SpeechOppSpeed, .defaultRule = D::Derived,
     .storeRule = S::Always, .notStoredNumber = -9999, .owner = O::Speech},
    {.name = "SpeechOppPitch", .kind = K::Integer, .field = &P::SpeechOppPitch, .defaultRule = D::Derived,
     .storeRule = S::Always, .notStoredNumber = -9999, .owner = O::Speech},
    {.name = "SpeechOppVol", .kind = K::Integer, .field = &P::SpeechOppVol, .defaultRule = D::Derived,
     .storeRule = S::Always, .notStoredNumber = -9999, .owner = O::Speech},
    {.name = "SpeechInterrupt", .field = &P::SpeechInterrupt, .box = 45, .caption = "Stop when interrupted"},

    // ------------------------------------------------------------------ voice commands
    {.name = "SpeechRecBeta", .field = &P::SpeechRecBeta, .storeRule = S::Always, .notStoredNumber = 99, .box = 112,
     .caption = "Enable"},
    {.name = "SRConfAct", .field = &P::SRConfAct, .defaultNumber = -1, .storeRule = S::Always, .notStoredNumber = 99,
     .box = 111, .caption = "Confirm Play Actions with \"OK\""},
    {.name = "SRConfGame", .field = &P::SRConfGame, .defaultNumber = -1, .storeRule = S::Always,
     .notStoredNumber = 99, .box = 113, .caption = "Confirm Game Actions with \"OK\""},
    {.name = "SRConfDialog", .field = &P::SRConfDialog, .defaultNumber = -1, .storeRule = S::Always,
     .notStoredNumber = 99, .box = 114, .caption = "Confirm Dialog Actions with \"OK\""},
    {.name = "SRCustGram", .field = &P::SRCustGram, .storeRule = S::Always, .notStoredNumber = 99, .box = 110,
     .caption = "Use Personal Grammar File"},
    {.name = "SRCustTrain", .field = &P::SRCustTrain, .storeRule = S::Always, .notStoredNumber = 99, .box = 109,
     .caption = "Use Personal Training File"},
    {.name = "SRSayAgain", .field = &P::SRSayAgain, .storeRule = S::Always, .notStoredNumber = 99, .box = 108,
     .caption = "Speak \"Say Again\" (if Speech enabled) "},
    {.name = "SRBeep", .field = &P::SRBeep, .defaultNumber = -1, .storeRule = S::Always, .notStoredNumber = 99,
     .box = 107, .caption = "Beep"},

    // ------------------------------------------------------------------ online
    {.name = "OnlineName", .kind = K::Text, .field = &P::OnlineName, .defaultText = "Name Withheld",
     .storeRule = S::Always, .owner = O::Online},
    {.name = "PrivateServer", .kind = K::Text, .field = &P::PrivateServer, .storeRule = S::Always,
     .owner = O::Online},
    {.name = "OnlinePrivate", .kind = K::Integer, .field = &P::OnlinePrivate, .range = Between<0, 1>,
     .owner = O::Online},
    // Read with the value held before as its default.
    {.name = "OnlineDirectHost", .kind = K::Text, .field = &P::OnlineDirectHost, .defaultRule = D::Derived,
     .storeRule = S::Always, .owner = O::Online},
    {.name = "OnlineIPPort", .kind = K::Long, .field = &P::OnlineIPPort, .defaultNumber = 54001,
     .range = Between<1, 65535>, .storeRule = S::UnlessValue, .notStoredNumber = -1, .owner = O::Online},
    {.name = "OnlineMinDialog", .kind = K::Integer, .field = &P::OnlineMinDialog, .range = Between<0, 1>,
     .owner = O::Online},
    {.name = "OnlineAutoPilotEnable", .kind = K::Integer, .field = &P::OnlineAutoPilotEnable, .range = Between<0, 1>,
     .owner = O::Online},
    {.name = "OnlinePrefsA", .kind = K::Long, .field = &P::OnlinePrefsA, .storeRule = S::UnlessValue,
     .notStoredNumber = -1, .owner = O::Online},
    {.name = "OnlinePrefsB", .kind = K::Long, .field = &P::OnlinePrefsB, .defaultNumber = 512,
     .storeRule = S::UnlessValue, .notStoredNumber = -1, .owner = O::Online},

    // ------------------------------------------------------------------ operation and saving
    {.name = "AutoSave", .field = &P::AutoSave, .defaultNumber = -1, .box = 0, .caption = "Save Preferences"},
    {.name = "AutoRestore", .field = &P::AutoRestore, .defaultNumber = -1, .storeRule = S::Always,
     .notStoredNumber = 99, .box = 64, .caption = "Always save and restore the state of game in progress"},
    {.name = "AutoStart", .field = &P::AutoStart, .box = 13,
     .caption = "Start dealing automatically (no \"Deal\" buttons)"},
    // Every speed is a real choice and is stored, the shortest pause included; the status bar's
    // buttons set 0 to 2000 ms.
    {.name = "AutoPlaySpeed", .kind = K::Integer, .field = &P::AutoPlaySpeed, .defaultNumber = 1000,
     .range = Between<0, 2000>, .storeRule = S::Always, .notStoredNumber = -999},
    {.name = "DoubleAutoStep", .field = &P::DoubleAutoStep, .box = 59,
     .caption = "Full cycle step (Player turn to player turn, no pause for opponent)"},
    // Another player's section whose preferences the next reading takes over.
    {.name = "InheritPending", .kind = K::Text, .storeRule = S::Never, .owner = O::Single},

    // ------------------------------------------------------------------ outside the player's section
    {.name = "AutoResume", .field = &P::AutoResume, .defaultNumber = -1, .storeRule = S::Always,
     .notStoredNumber = 99, .section = PrefSection::Program, .box = 14,
     .caption = "Resume for the previous player when starting Rovavuzi"},
    // Whether the previous run ended normally; any value but -1 offers safe mode.
    {.name = "LastExitOK", .kind = K::Integer, .defaultNumber = -1, .storeRule = S::Never,
     .section = PrefSection::Program, .owner = O::Single},
    // 1 while the preferences from before safe mode wait in the backup section.
    {.name = "PreSafeActive", .kind = K::Integer, .defaultNumber = -999, .storeRule = S::Never,
     .section = PrefSection::PreSafe, .owner = O::Single},
};
// clang-format on

}  // namespace

// The position is the link to the table: a colour row's defaultNumber is the index here, so
// "MeldColor" with 8 takes the ninth value, 0x80FFFF. Inserting or moving a value means
// renumbering the rows. The lowest byte is red, so 0x0000FF is pure red and 0xC00000 a blue of
// strength 192. The desktop colour is too large for an int as written and needs its cast to be
// allowed inside the braces.
const int kFactoryColors[kColourCount] = {
    0xC00000,                      // MainTableColor: the window's blue
    0x808000,                      // MatColor: the mat's teal
    0xDAFBFE,                      // ScoresheetBackColor
    0x000000,                      // ScoresheetTextColor
    0x0000FF,                      // ErrorBackColor
    0x000000,                      // ErrorTextColor
    0x800000,                      // ScoreWinColor
    0x000080,                      // ScoreLossColor
    0x80FFFF,                      // MeldColor
    0x008000,                      // MeldScoreColor
    0xFFFF00,                      // MeldFlashColor
    static_cast<int>(0x8000000F),  // DialogBackColor: the system's button face
    0x00FF00,                      // CardHiliteColor
};

// The span looks straight into the constant table, so nothing is copied, the rows cannot be
// changed through it, and it stays valid for the whole run. Rows come in the order they are
// written above.
std::span<const PrefEntry> Catalogue() { return kCatalogue; }

// Finds the row of a preference by its whole name, ignoring case: "dixplus" finds "DixPlus", and
// "Music" does not stop at "MusicEnabled" because the comparison covers the full length. The
// pointer refers to the table itself, so the caller may keep it and must not delete it.
const PrefEntry* FindPref(const QString& name) {
    // A plain walk from the top; the first match wins, so two rows whose names differ only in case
    // would hide the second one.
    for (const PrefEntry& e : kCatalogue)
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) return &e;
    // An unknown name gives null, which the caller has to test before using the row.
    return nullptr;
}

// Returns the number when the row accepts it and the fallback otherwise; it does not move a number
// to the nearest bound. For "OpponentSkill" (0 to 5) with fallback 2, a 5 stays 5 and a 7 becomes
// 2, not 5. The fallback itself is not tested, so a caller can pass a marker outside the range,
// such as -999 for "LastNonMaxRes", and recognise it in the result.
int NumberInRange(const PrefEntry& e, int number, int fallback) {
    // The null test comes first because a row may have no range, as "OnlinePrefsA" has none; then
    // any number passes. Swapping the two tests would call through a null pointer for such rows.
    return e.range && !e.range(number) ? fallback : number;
}

// Separates the kinds whose value is a text from those whose value is a number, and so decides
// which pair of functions below handles a row.
bool IsTextKind(PrefKind kind) {
    // File and SoundFile hold a path and count as text. A new kind with a text field must be added
    // here: otherwise ApplyCatalogueDefaults would send its rows to SetPrefNumber, which finds
    // neither a bool nor an int and leaves the text without its default.
    return kind == PrefKind::Text || kind == PrefKind::File || kind == PrefKind::SoundFile;
}

// Reads a row's field from the given state as a number, whichever of the two number types the
// field has, so callers need not tell switches from counts.
int PrefNumber(const PrefEntry& e, const PrefsState& s) {
    // The row holds a pointer to a member, and get_if returns a pointer to that, or null when the
    // field is of another type; hence the two stars, one for each step. A set switch reads as -1,
    // the same number the rows use as the default of a switch that starts on, for example
    // "SoundEnabled".
    if (const auto* b = std::get_if<bool PrefsState::*>(&e.field)) return (s.**b) ? -1 : 0;
    // Integer fields are returned as they are, with no range check, so a marker held in the state,
    // such as -999 in ShowTipOfTheDay, comes out unchanged.
    if (const auto* i = std::get_if<int PrefsState::*>(&e.field)) return s.**i;
    // A field that is neither bool nor int gives 0. That looks the same as a switch that is off or
    // a count of zero, so a caller who must know the difference has to look at the row's kind.
    return 0;
}

// The counterpart of PrefNumber: writes a number into the row's field in the given state. It does
// not check the range, so a number from outside should pass through NumberInRange first. Nothing
// is written to the preferences store; only the state in memory changes.
void SetPrefNumber(const PrefEntry& e, int value, PrefsState& s) {
    // Any number but 0 turns a switch on: -1 and 1 do, and so does a marker such as 99 or 999. A
    // caller holding such a marker has to settle its meaning before calling, or "not yet decided"
    // becomes "on".
    if (const auto* b = std::get_if<bool PrefsState::*>(&e.field))
        s.** b = value != 0;
    else if (const auto* i = std::get_if<int PrefsState::*>(&e.field))
        s.** i = value;
}

// Reads a row's text from the given state. The result is a value of its own, so later changes to
// the state do not show in a text fetched earlier.
QString PrefText(const PrefEntry& e, const PrefsState& s) {
    if (const auto* t = std::get_if<QString PrefsState::*>(&e.field)) return s.**t;
    // A SecretText member is not a QString and has to be asked for its content through Text();
    // callers get an ordinary string in both cases and cannot tell which type the field has.
    if (const auto* secret = std::get_if<SecretText PrefsState::*>(&e.field)) return (s.**secret).Text();
    // A field of another type gives an empty text, the same as a text preference that is really
    // empty.
    return {};
}

// The counterpart of PrefText: writes a text into the row's field. A row with a number field is
// left as it is, so the kind should be checked with IsTextKind before choosing between this and
// SetPrefNumber.
void SetPrefText(const PrefEntry& e, const QString& value, PrefsState& s) {
    if (const auto* t = std::get_if<QString PrefsState::*>(&e.field))
        s.** t = value;
    else if (const auto* secret = std::get_if<SecretText PrefsState::*>(&e.field))
        (s.**secret).Set(value);
}

// Gives the number a row falls back on. What defaultNumber means depends on the rule: for a colour
// it is an index, otherwise the number itself. With a Derived rule the result may be a marker, as
// 99 for "TableEffect"; the caller then has to work out the real value or take derivedNumber.
int DefaultNumber(const PrefEntry& e, const PrefsState& s) {
    // The colour comes from the state's own DefaultColors, not from kFactoryColors, so a state
    // whose default colours were replaced falls back on those. "MatColor" has 1 and gives
    // DefaultColors[1], which is 0x808000 after a factory fill. The array must therefore be filled
    // before this is called; the index is not checked.
    if (e.defaultRule == DefaultRule::FactoryColour) return s.DefaultColors[e.defaultNumber];
    return e.defaultNumber;
}

// Gives the text a row falls back on, built anew at each call because the program's folder is
// known only while the program runs and cannot stand in a constant table.
QString DefaultText(const PrefEntry& e) {
    const QString text = QString::fromUtf8(e.defaultText);
    // These rows store a path relative to the program, such as "Sounds/card.wav", and the caller
    // receives it joined to the program's folder. Whether the file exists is not looked at here.
    if (e.defaultRule == DefaultRule::ProgramFile) return folders::Join(folders::ProgramFolder(), text);
    // Other rules return the text as the row has it. For a Derived text, such as "MasterFontName",
    // this is only a starting value until the reading supplies the real default.
    return text;
}

// Sets the fields named in the table to their defaults. Members of PrefsState without a row, such
// as CardSizeCurrent or DefaultColors, are not touched. The colour rows read DefaultColors from
// the same state, so that array has to hold its values already; on a state just created they would
// otherwise copy whatever it starts with.
void ApplyCatalogueDefaults(PrefsState& s) {
    for (const PrefEntry& e : kCatalogue) {
        // The row's kind picks the function, and the function then goes by the type of the field.
        // The two must agree in each row: a text kind on a number field would simply keep its old
        // value, with no message.
        if (IsTextKind(e.kind))
            SetPrefText(e, DefaultText(e), s);
        else
            SetPrefNumber(e, e.defaultRule == DefaultRule::Derived ? e.derivedNumber : DefaultNumber(e, s), s);
    }
}

// Puts the colours back and leaves the other preferences alone. Both layers are reset: the default
// colours that DefaultNumber falls back on and the colours in use. Resetting only the second would
// leave replaced defaults to return at the next fallback.
void ApplyFactoryColors(PrefsState& s) {
    // This loop has to run first, since the one below copies from the array it fills.
    for (int i = 0; i < kColourCount; ++i) s.DefaultColors[i] = kFactoryColors[i];
    // Colour rows are found by their default rule, so a new colour joins the reset through its
    // row, with no change here. For "ErrorBackColor" the index 4 gives 0x0000FF, which goes into
    // the state's ErrorBackColor.
    for (const PrefEntry& e : kCatalogue)
        if (e.defaultRule == DefaultRule::FactoryColour) SetPrefNumber(e, s.DefaultColors[e.defaultNumber], s);
}

namespace {
// Brings a state to the condition of a first start. It works only on the state it is given and
// never calls Prefs(): it runs while Prefs() is still building its static object, and entering
// that initialisation a second time is undefined behaviour.
void MakeFresh(PrefsState& s) {
    // Replacing the whole object also resets the members that have no row in the table, such as
    // the card-size flags; the table's defaults alone would leave their old values standing.
    s = PrefsState{};
    // Between the two other steps for a reason: the assignment above wipes the array, and the
    // defaults below read it for the colour rows.
    for (int i = 0; i < kColourCount; ++i) s.DefaultColors[i] = kFactoryColors[i];
    // With the array filled, this one pass sets the colours as well, so ApplyFactoryColors is not
    // needed here.
    ApplyCatalogueDefaults(s);
}
}  // namespace

// The one shared state of the preferences, built at the first call. The reference stays valid
// until the program ends, so callers may hold it across calls, as the card-size functions do. The
// language makes the first construction happen once even with several threads; later reads and
// writes have no lock of their own.
PrefsState& Prefs() {
    // The function called on the spot lets the object be filled completely before it becomes the
    // static one, so no caller can see a state without its defaults.
    static PrefsState state = [] {
        PrefsState s;
        // Works on the local object, which is then returned as the initial value of the static
        // one.
        MakeFresh(s);
        return s;
    }();
    return state;
}

// Refills the shared object instead of making another, so references obtained earlier from Prefs()
// stay valid and see the fresh values. Values that code copied out before the call remain old and
// have to be read again. The preferences store is not touched. If this is the first use, Prefs()
// builds the state and the refill repeats the same values.
void ResetPrefs() { MakeFresh(Prefs()); }

}  // namespace rvz
