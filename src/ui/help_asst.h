// The way into help from every window of the game (the HelpAsst module's help routines): whether
// our help is there, and ShowHelp with its three forms of topic. Help is our own HTML shown in
// our own help window (ui/help_window.h), which stays open beside the game and never holds it up.
#pragma once

#include <QString>

namespace rvz {

class HelpWindow;

// Notes once at start-up whether our help lies in the program folder (HtmlHelpAvailable).
void CheckCanDoHTMLHelp();

// Opens help on a topic: -1 the introduction and then the index; another number a context
// number (through the help's map; Introduction.htm for a number the map lacks); a text that reads
// as a number likewise; any other text a page, named by the text with its first blank turned
// into "_", shown beside the contents. Without our help the player is offered to get it and no
// help shows.
void ShowHelp(int topic);
void ShowHelp(const QString& topic);

// The help window when one is open, else nullptr.
HelpWindow* OpenHelpWindow();

}  // namespace rvz
