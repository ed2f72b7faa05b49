// The Game menu's commands: the menu's opening (its captions), replaying the round or the game, a
// fresh game, replicating the previous game, Exit and Terminate. The toolbar, voice commands, the
// tutorial, the end of a round and the tray menu call them too. Each refuses with the bell while
// menu commands are blocked (Exit not during an online game); each question "Are You Sure?" is
// taken as answered "Yes" when the player switched it off (NoRUSure).
#pragma once

namespace rvz {

// The Game menu opens: the first item enabled unless online or waiting for the start button; the
// captions with the round and game numbers; MenuCommandsBlocked by the busy state.
void ClickmenuGame();
// The first item: in round 1 the round's replay, later the Restart window at its rounds.
void menuRestartRound_Click();
// The current round dealt again from the same pack (noConfirm: without the question).
void ClickmenuRestartRound(bool noConfirm);
// The game dealt again from its first round's seed.
void ClickmenuRestartGame();
// A fresh game with a new seed.
void ClickmenuDeal();
// The previous game's seed dealt again as this game (refused with a message when the previous
// game has no pack size on record).
void ClickmenuReplicate();
// Exit: the end of the session (the player may still go back), or sleep.
void clickmenuQuit();
// Exit without sleep. The program ends once the session's end has run; when the player goes back
// out of it, nothing ends.
void ClickmenuTerminate();

// The Game menu's question: "Are You Sure?" titled `title`, or 1 at once under NoRUSure.
int ConfirmGameCommand(const char* title);

}  // namespace rvz
