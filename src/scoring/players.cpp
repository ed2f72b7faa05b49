/*
 * Fills and arranges the single SwitchForm window from the names in the scoreboard listing.
 * PrepareSwitchForm reads SwitchFormMode and the automatic session flag, so both must be set
 * before it runs. For the uses that show names it calls GetPlayerNames, which writes the option
 * buttons and SlotPlayers together and then lets CheckCommandButtons set the buttons.
 * PrepareSwitchForm overrides some of those settings afterwards, so its steps cannot be reordered
 * freely.
 */
#include "scoring/players.h"

#include "core/error.h"
#include "core/files.h"
#include "core/state.h"
#include "core/system.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/score_records.h"
#include "platform/folders.h"
#include "prefs/state.h"
#include "scoring/player_list.h"
#include "scoring/switch_form.h"
#include "scoring/window_layout.h"

namespace rvz {

namespace {

// The dialog's sizes and places by use, in twips.
constexpr int kSkillWidth = 2670;
// The window takes its width in twips as it stands, while the frame and the controls take theirs
// through PixelsX.
constexpr int kSkillFrameWidth = 2175;
constexpr int kSkillLeft = 630;
constexpr int kOpponentOKLeft = 675;

// The four copies a leftover name stands for, in the work folder only, and only for a name a
// player could have (so no path is ever built from anything else).
void DeleteLeftoverCopies(const QString& file) {
    // The extensions below have six letters, so cutting six characters leaves the name and its
    // dot: "Anna.psboff" becomes "anna.", from which the four file names are built. An extension
    // of another length would not fit this cut.
    const QString base = file.left(file.size() - 6).toLower();
    if (!base.endsWith(QLatin1Char('.')) || !IsPlayerNameText(base.chopped(1))) return;
    for (const char* extension : {"psboff", "psbtmp", "pskoff", "psktmp"})
        KillFile(folders::Join(Core().WorkFolder, base + QLatin1String(extension)));
}

}  // namespace

// Built on first use; callers share this one object by reference.
PlayersState& Players() {
    static PlayersState state;
    return state;
}

// Assigns defaults into the same object, so references already taken from Players() stay valid.
void ResetPlayers() { Players() = PlayersState{}; }

void GetPlayerNames() {
    try {
        PlayersState& players = Players();
        SwitchForm& form = FormInstance<SwitchForm>();
        players.Listing = ScoreboardListing();
        players.SlotPlayers.clear();
        // A separate copy is walked, so the loop stays valid even if players.Listing is replaced
        // meanwhile.
        const QStringList listing = players.Listing;
        for (const QString& file : listing) {
            // A leftover takes no slot; the next real name gets the place.
            if (IsLeftoverName(file)) {
                DeleteLeftoverCopies(file);
                continue;
            }
            const QString name = DisplayNameOf(file);
            if (name.isEmpty()) continue;
            // The size before the append is the next free slot, which keeps SlotPlayers[i] and the
            // caption of Option1[i] the same name: with two names stored, the third goes to index
            // 2.
            OptionButton& slot = form.Option1[static_cast<int>(players.SlotPlayers.size())];
            slot.SetCaption(name);
            slot.SetEnabled(true);
            slot.SetVisible(true);
            players.SlotPlayers << name;
            // Leaving at twelve keeps the slot index within 0 to 11.
            if (players.SlotPlayers.size() == kPlayerSlots) break;
        }
        // With three players, slots 3 to 11 are reset here, which also wipes captions left from a
        // longer list.
        for (int i = static_cast<int>(players.SlotPlayers.size()); i < kPlayerSlots; ++i) {
            OptionButton& slot = form.Option1[i];
            slot.SetCaption(QStringLiteral("(Unused)"));
            slot.SetEnabled(false);
            slot.SetVisible(true);
        }
        // Comes last, because the Remove rules count SlotPlayers and compare the captions just
        // written.
        CheckCommandButtons();
    } catch (...) {
        ReportCurrentError(Where("Scoring:GetPlayerNames"));
    }
}

void CheckCommandButtons() {
    try {
        SwitchForm& form = FormInstance<SwitchForm>();
        // Both start enabled and the rules below only take Remove away, so nothing lingers from an
        // earlier choice.
        form.cmdAdd.SetEnabled(true);
        form.cmdRemove.SetEnabled(true);
        // The last player cannot be removed, nor the current one.
        if (Players().SlotPlayers.size() <= 1) form.cmdRemove.SetEnabled(false);
        // Captions are compared, not positions, so the rule holds whichever slot the current
        // player landed in.
        for (int i = 0; i < kPlayerSlots; ++i) {
            if (form.Option1[i].Value() && form.Option1[i].Caption() == Core().PlayerName) form.cmdRemove.SetEnabled(false);
        }
        if (Players().SwitchFormMode == kChoosePlayerAtStart) form.cmdCancel.SetVisible(true);
    } catch (...) {
        ReportCurrentError(Where("Scoring:CheckCommandButtons"));
    }
}

void PrepareSwitchForm() {
    try {
        SwitchForm& form = FormInstance<SwitchForm>();
        const int mode = Players().SwitchFormMode;
        const bool autoPlayer = AutoState().AutoSessionOn;
        // Cleared before the list is filled, so that an old selection cannot influence the Remove
        // button.
        for (int i = 0; i < kPlayerSlots; ++i) form.Option1[i].SetValue(false);
        if (autoPlayer || mode == kChooseOpponentSkill) {
            form.SetWidth(kSkillWidth);
            form.Frame1.SetWidth(PixelsX(kSkillFrameWidth));
            for (int i = 0; i < 6; ++i) form.Option1[i].SetLeft(PixelsX(kSkillLeft));
            form.cmdOK.SetVisible(true);
        }
        if (autoPlayer) {
            form.SetCaption(QStringLiteral("AutoPlayer"));
            form.cmdCancel.SetVisible(true);
            form.cmdCancel.SetLeft(form.cmdRemove.Left());
            form.chkFastAutoDisplay.SetVisible(true);
            form.chkQuietAutoDisplay.SetVisible(true);
            form.chkQuietAutoDisplay.SetEnabled(true);
            form.cmdCancel.SetDefault(true);
        } else if (mode == kChooseOpponentSkill) {
            form.SetCaption(QStringLiteral("Opponent Skill Level"));
            form.chkFastAutoDisplay.SetVisible(false);
            form.chkQuietAutoDisplay.SetVisible(false);
            // The preference serves directly as the index, so it must be a valid slot number
            // counted from 0.
            form.Option1[Prefs().OpponentSkill].SetValue(true);
            form.cmdCancel.SetVisible(false);
            form.cmdOK.SetLeft(PixelsX(kOpponentOKLeft));
            form.cmdOK.SetDefault(true);
        } else if (mode == kRenamePlayer) {
            form.FitToLongestName();
            form.Frame1.SetCaption(QStringLiteral("Existing Names"));
            form.SetCaption(GameTitle + QStringLiteral(" - Change Player Name"));
            GetPlayerNames();
            // Must follow GetPlayerNames, which enables the filled slots; here the names can be
            // seen but not picked.
            for (int i = 0; i < kPlayerSlots; ++i) form.Option1[i].SetEnabled(false);
            form.cmdCancel.SetVisible(true);
            form.cmdRemove.SetVisible(false);
            form.cmdCancel.SetDefault(true);
            form.cmdAdd.SetCaption(QStringLiteral("Rename"));
            form.cmdAdd.SetVisible(true);
            form.chkFastAutoDisplay.SetVisible(false);
            form.chkQuietAutoDisplay.SetVisible(false);
        } else {
            form.FitToLongestName();
            form.Frame1.SetCaption(QStringLiteral("Select Player Name"));
            GetPlayerNames();
            form.cmdOK.SetCaption(QStringLiteral("Switch"));
            form.cmdOK.SetVisible(true);
            if (mode == kChoosePlayerAtStart) {
                form.SetCaption(QStringLiteral("Select Player"));
                // GetPlayerNames has just shown Cancel through CheckCommandButtons, so hiding it
                // has to come afterwards.
                form.cmdCancel.SetVisible(false);
                form.cmdRemove.SetVisible(false);
                // The Add button lies on the window, OK inside the frame.
                form.cmdAdd.Move(form.Frame1.Left() + form.cmdOK.Left(), form.Frame1.Top() + form.cmdOK.Top());
                // OK moves only after Add has been placed from OK's old position; the other way
                // round, Add would be placed from Remove's position instead.
                form.cmdOK.SetLeft(form.cmdRemove.Left());
                form.cmdOK.SetCaption(QStringLiteral("Select"));
                form.cmdAdd.SetVisible(true);
                form.cmdAdd.SetDefault(true);
            } else {
                form.SetCaption(QStringLiteral("Switch Players"));
                form.cmdCancel.SetVisible(true);
                form.cmdRemove.SetVisible(true);
                form.cmdCancel.SetDefault(true);
            }
            form.cmdAdd.SetVisible(true);
            // With two or more players and no slot chosen, CheckCommandButtons has left Remove
            // enabled; it is turned off until that function next runs.
            form.cmdRemove.SetEnabled(false);
            form.chkFastAutoDisplay.SetVisible(false);
            form.chkQuietAutoDisplay.SetVisible(false);
        }
        // The size is settled before the place, since the centring below reads the final Width and
        // Height.
        form.FitWidthToTitle();
        form.FitHeight();
        // Centred on the usable screen, ten pixels low.
        const TableLayoutLink& table = TheTableLayoutLink();
        // At 15 twips a pixel, a window 6000 high on a screen 12000 high gets 3000 + 150 = 3150.
        const double top = (table.RealScreenHeight() - form.Height()) / 2.0 + 10.0 * Core().TwipsPerPixelY;
        const double left = (table.RealScreenWidth() - form.Width()) / 2.0;
        // The cast to int drops the fraction, so 3150.5 becomes 3150.
        form.Move(static_cast<int>(static_cast<float>(left)), static_cast<int>(static_cast<float>(top)));
    } catch (...) {
        ReportCurrentError(Where("Scoring:PrepareSwitchForm"));
    }
}

}  // namespace rvz
