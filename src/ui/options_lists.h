// The preferences window's lists of window sizes, card sizes, flight speeds and skills, each
// filled from the settings with the entry in force selected, and the back colour of its two file
// boxes. The window's handlers know a size's entry by its first two characters ("64", "80",
// "10", "12", "Cu", "Ma"; "Sm", "St", "La", "Ex"), so the texts are fixed.
#pragma once

namespace rvz {

// cboScreenSize: "640x480", then "800x600", "1024x768" and "1280x1024" as far as the usable
// screen is that wide, the custom size when one is defined, "Maximized". The size in force is
// selected (the maximised window wins) and becomes HeldScreenSize and DialogScreenSize; a size
// that matches no entry selects nothing and leaves both 0 (no size in force to go back to).
void SetScreenSizeControl();

// cboCardSize: "Small" and the sizes that fit the window ("Standard", "Large", "Extra Large"), or
// only "Standard" for a design without the other sizes' layouts (which then becomes the size in
// use). The size in use is selected; mode 1 (the window being filled) records it as HeldCardSize
// (0 when it is not offered).
void SetCardSizeControl(int mode);

// Appends the eight flight speeds to cboAnimateSpeed (the caller empties it) and selects the one
// of AnimationRate 1..8; a rate outside counts as the default rate.
void SetAnimateSpeedControl();

// Appends the six skills to cboSkill (the caller empties it), selects OpponentSkill and makes it
// DialogSkill; a skill outside 0..5 counts as the default skill.
void SetSkillControl();

// The music and sound file boxes in the dialog's back colour.
void SetTextBackColors();

}  // namespace rvz
