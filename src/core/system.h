// System details read at start-up and the small routines around them: the name of the system,
// the player-name test and the error bell.
#pragma once

#include <QImage>
#include <QString>

namespace rvz {

// Stores the sound and MIDI device presence and the screen's twips per pixel in Core(). MIDI is
// present where the sound output is and a General MIDI sound font is found: the game renders it.
void GetSysDetails();

// The name of the operating system as the start-up log and the error report show it.
QString WindowsVersion();

// A name a player may have: 1 to 8 letters or digits (of any script), not "Rovavuzi" in any case,
// and a "<name>.tmp" file can be made in the work folder. The name becomes file names, a settings
// section and file patterns, so nothing else is accepted. An existing "<name>.tmp" is left as it
// is. Shows no message.
bool ValidPlayerName(const QString& name);
// The same test without the file: the name alone could be a player's.
bool IsPlayerNameText(const QString& name);
// The name with its first letter in upper case by the one-letter capital; a letter that has
// none (its capital is two letters, "ß") stays as it is, so the name stays as long as the file
// names it is made from. The rest as given.
QString WithCapitalInitial(const QString& name);

// The wave volume at start-up and its restore. There is no mixer to read it from yet: the volume
// stays unknown and the restore does nothing.
void SaveOrigVolume();
void RestoreOrigVolume();

// The extra height, in pixels, of a main-window menu bar wrapped onto more than one line (0 on one
// line).
double MenuBarOffset();

// True when the font name can be used; the main window's player area then takes it. "MS Shell
// Dlg" (the dialog font) always can.
bool LegalFontName(const QString& name);

// The program's icon (the message box's picture, the tray icon, the main window's icon).
QImage ProgramIcon();

// The bell of a refused command or click: only without speech output and with the bell allowed;
// waits for silence first.
void SoundBell();

}  // namespace rvz
