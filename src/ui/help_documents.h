// The Help menu's commands (the Menus module's part of help): help contents and index, the user
// guide, the revision history and the readme, our home page and a message to our support. Only our own documents are opened, by their fixed names, with the desktop's
// programs; nothing is downloaded or started from a command line.
#pragma once

namespace rvz {

// The user guide, as it ships in the program folder and as the Help menu opens it from the work
// folder.
inline constexpr const char* kUserGuideFile = "rovavuzi.pdf";

// "Help &Contents" and "Help &Index": the bell alone while the menu's commands are blocked (the
// Help menu's opening blocks them by its own rule, see ui/menu_routing.h; the toolbar's and the
// right-click menu's help buttons call them too).
void clickmenuHelpContents();
void ClickmenuHelpTopics();
// "&User Guide (Printable)": the guide from the work folder; a missing guide is offered ("Get It
// Now" puts the one the game ships there, or leads to our home page without one). Without a PDF
// viewer on the desktop (none is associated with PDF files, or nothing took the guide) the player
// is told so, in this system's terms.
void ClickMenuUserGuide();
// "&Revision History" (readpin.txt) and "ReadMe &File" (readme.txt) from the program folder.
void ClickmenuReadMe();
void ClickmenuReadMegs();
// "&Farrowdale Home Page".
void ClickmenuHomePage();
// "Send &Email To Farrowdale Games": the e-mail window for a message to support.
void clickmenuemailFarrowdale();

}  // namespace rvz
