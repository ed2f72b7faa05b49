// The preferences window's pictures and files: the previews of the built-in and the player's own
// card back, the lists of card designs and index notations, the Sound panel's effect and file,
// the table picture chosen through the file selector, and the selector's thumbnail.
#pragma once

#include <QString>

namespace rvz {

// The previews' size in pixels.
inline constexpr int kBackPreviewWidth = 71;
inline constexpr int kBackPreviewHeight = 96;

// "Start Up", "Shuffle", "Place Card", "Exit", "Lose Round", "Win Round", "Lose Game",
// "Win Game", "Knock", "Welcome", "Goodbye": the caption of optSound(button) and the slot of
// DialogSoundFiles it shows.
QString SoundButtonCaption(int button);
int SoundSlotOfButton(int button);

// Draws built-in back 1..6 (7..12 count as 1..6) into CardBack(0), stretched to the preview's
// size and outlined in black: from the card images when they carry the chosen design's backs
// (AltCardBacksApplied), else from the design's back picture. Without a picture to read it from
// the preview stays empty.
void ShowStandardBack(int back);
// Draws DialogCustomCardFile into CardBack(1) as the table would show it (cut to the card's shape
// from the pan offsets on), framed. No file, or one that cannot be read, leaves the preview
// empty; nothing is reported.
void ShowCustomBack();

// The card-design lists for the size class in use.
void LoadCardDesignConfig();
// The nine index notations in cboCardLang, the one equal to CardLang selected (none when it is
// none of them).
void LoadCardLangConfig();
// Every empty sound file reads "[none]", "Start Up" is chosen and its file shown.
void InitSoundPanel();
// The table picture chosen in the file selector ("Main Effect") into TableEffectFile; another file
// (letter case aside) enables Apply.
void MainEffectDefine();
// Draws the file selector's current picture as its thumbnail: a card back cut to the card's
// shape, with the hint "(Horiz. Adjust)" or "(Vert. Adjust)" when it was cut; any other picture
// from its top-left corner, at most card-sized. A picture that cannot be read leaves the
// thumbnail empty and says so in the hint.
void GetSelectorPic();
// The preferences window's Help, OK, Cancel and Apply buttons and its "Save Preferences" box
// while the file selector is up over it: locking disables them and answers whether Apply was
// enabled; unlocking enables them, Apply as applyEnabled. Nothing while the window is not loaded.
bool SetConfigButtonsLocked(bool locked, bool applyEnabled);

}  // namespace rvz
