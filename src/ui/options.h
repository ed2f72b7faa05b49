// The preferences window's module Options: the conversions between a check box and a yes/no
// preference, the boxes filled from the preferences at an opening, the rules that keep the boxes
// consistent with each other (CheckEnabled), the warning about a display of few colours, and the
// map from a page to its node of the tree.
#pragma once

#include <QString>

namespace rvz {

class CheckBox;

// A preference shown in its box: 1 for any value but 0, else 0.
int OnOff(int value);
// A box's value stored as a preference: -1 for 1 (ticked), 0 for anything else (a grey box too).
int TrueFalse(int value);
int TrueFalse(const CheckBox& box);

// The caption of box `index` (0..114) as the window stores it: the catalogue's, or the box's own
// for the four boxes that show no preference row of their own (4, 57, 61, 67).
QString BoxCaption(int index);

// Prepares the window with its handlers quiet meanwhile: the controls filled (LoadConfigOptions),
// the lists of window sizes, card sizes, skills and speeds, the file boxes' colour, the music
// panel, the Sound panel, the card backs' previews, the snapshot Cancel returns to.
void SetConfigSelector();
// Fills the controls from the preferences: the Online panel, the exit and minimise choices and the
// game basis (held for Cancel), every check box from the preference it shows (box 57 with the
// tournament code's label and spinner, 61 the opposite of 60, 101 from the speech mode in use),
// the card-resize choice, the card designs and notations, the custom back's cut, and every rule
// of CheckEnabled.
void LoadConfigOptions();

// Stores the controls of the Online, Game, Opponent, Animation and Dealing panels into their
// preferences (the tournament code with its switch, the exit and minimise choices, the online
// settings, the flight speed, the skill chosen) and disables Apply. Refused, storing nothing, when
// the Online panel holds what cannot be applied: the player is told why and the panel is shown.
bool ApplyConfigOptions();

// The snapshot a Cancel returns to, taken at every filling and after every Apply: the boxes and
// the speed choice; the colour targets (the edited copy made equal to them); the card back, the
// pictures, the font, the card designs, the frame, the music playing, the game basis (the preview
// and music-test marks cleared).
// Selects the built-in back in use in the list of backs; the window then holds its number 1..6
// whether or not the custom picture is used.
void LoadStandardControl();

void HoldOptions();
void HoldColors();
void HoldOthers();

// Saves the preferences when the player wants them saved and no setting-up holds the saves back.
void CheckAutoSaveConfig();

// Brings the game in line with what an Apply stored: what changed raises requests (a new deal,
// a rebuilt table, redraws of cards, hands, backs, banners, score sheet, status bar, pictures,
// frames, the music, the colours, a spoken notice), each carried out once in a fixed order; the
// rules panel, the sound files, the file boxes' colour, the quick display, the toolbar's buttons
// and the rule masks every time.
void ApplyConfigRefresh();
// The 3-D frames of the mat, the score sheet, the rules panel and the two banners redrawn.
void Apply3DEffects();
// Takes the window's music choice over and starts or stops the music.
void ApplyMusicRefresh();

// The edited colours become the held ones and the colour preferences; the table is repainted.
void ApplyNewColors();

// What Cancel puts back: the colours (repainted only when one was edited), the music that played
// before a music test (stopped first), and the values the window writes as they are chosen.
void RevertColors();
void RevertMusic();
void RevertOthers();
// While the window shows: what it holds that was never applied leaves the preferences in effect
// (the basis, the colours tried, the designs, font and pictures chosen, the speech settings), so
// that an end of the program with the window up stores only what the player applied. The window
// and the table are left as they are.
void DropUnappliedPreferences();
// Ends a music test (the test button reads "Test" again).
void HaltMusic();
// The music panel's play method and file as the window holds them until Apply.
void ReviseMusicSettings();

// The rules between the boxes: for one box just changed, its rules; for -1, every rule (the window
// being filled; the caller has set ConfigLoading). For one box the handlers are quiet meanwhile,
// so that the boxes a rule changes set off nothing.
void CheckEnabled(int index);

// Once per opening, on a display of 256 colours or of 16 or fewer, the warning that pictures will
// show badly ("Color Display Warning").
void CheckResWarning();

// PanelTreeMap: each page's node of the tree.
void SetTreeEquivs();

// The speech mode of the speech settings in use (1 terse, 2 standard, negative switched off
// keeping the mode, 0 off with none), which box 101 switches at once.
int SpeechModeInUse();
void SetSpeechModeInUse(int mode);

}  // namespace rvz
