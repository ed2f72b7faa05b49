#include "scoring/switch_form.h"

#include "audio/speech_output.h"
#include "core/entry.h"
#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/pointer.h"
#include "core/process.h"
#include "core/shutdown.h"
#include "core/state.h"
#include "core/system.h"
#include "display/animation/auto_pointer.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/score_records.h"
#include "platform/folders.h"
#include "platform/fonts.h"
#include "prefs/read_options.h"
#include "prefs/save.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "scoring/player_list.h"
#include "scoring/players.h"
#include "scoring/scoreboard_file.h"
#include "scoring/window_layout.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>

#include <algorithm>
#include <initializer_list>

namespace rvz {

namespace {

// The design in twips, as the window's controls are placed.
constexpr int kClientWidth = 3540;
constexpr int kClientHeight = 4530;
// The room below the lowest control, in twips, as above the list's frame.
constexpr int kBottomMargin = 90;
// The room below the name entry's buttons in its frame, in twips.
constexpr int kEntryButtonsMargin = 180;
// The longest name a player may have.
constexpr int kLongestName = 8;
// The room between the offer of a player's preferences and the right edge of its frame, and
// between the list's two columns, in pixels.
constexpr int kOfferRightMargin = 8;
constexpr int kColumnGap = 4;
// The help topics of the window's uses.
constexpr int kAutoPlayerHelp = 1006;
constexpr int kPlayerListHelp = 1012;
constexpr int kOpponentSkillHelp = 2100;

int Mode() { return Players().SwitchFormMode; }
bool AutoPlayerUse() { return AutoState().AutoSessionOn; }
// The uses that list the players (not a skill).
bool PlayerListUse() { return !AutoPlayerUse() && Mode() != kChooseOpponentSkill; }

// A player's saved game, named as the player's files are.
QString SavedGameOf(const QString& player) {
    return folders::Join(Core().ScoreboardFolder, player.toLower() + QStringLiteral(".psk"));
}

// The name entry's offer of the preferences of the player who played last.
QString OfferOfPreferences(const QString& player) { return QStringLiteral("Use ") + player + QStringLiteral(" 's preferences"); }

// A player's preference sections: his own and the copy kept for safe mode.
void ForgetPlayerSettings(const QString& player) {
    IniDelete(player);
    IniDelete(player + QStringLiteral("-PreSafe"));
}

}  // namespace

SwitchForm::SwitchForm() {
    SetBorderStyle(BorderStyle::FixedDialog);
    setFont(fonts::Make(QStringLiteral("MS Sans Serif"), 8.25));
    SetCaption(QStringLiteral("Switch Form"));
    PlaceTwips(Frame1, 180, 90, 3165, 3165);
    for (int i = 0; i < kPlayerSlots; ++i) {
        OptionButton& option = Option1[i];
        const int row = i % 6;
        // Each slot is as wide as its column allows, so a long name or skill shows whole in our
        // dialog font (wider than the one the design measured).
        if (i < 6) {
            PlaceTwips(option, 450, 360 + 360 * row, 1335, 285);
            option.SetCaption(SkillNames(i));
        } else {
            PlaceTwips(option, 1800, 360 + 360 * row, 1290, 285);
            option.SetCaption(QStringLiteral("Master"));
            option.SetVisible(false);
        }
        option.OnClick = [this, i] { Option1_Click(i); };
    }
    PlaceTwips(cmdOK, 180, 2610, 825, 375);
    PlaceTwips(cmdRemove, 1170, 2610, 825, 375);
    PlaceTwips(cmdCancel, 2160, 2610, 825, 375);
    cmdOK.SetVisible(false);
    cmdOK.SetEnabled(false);
    cmdRemove.SetVisible(false);
    cmdCancel.SetVisible(false);
    PlaceTwips(chkFastAutoDisplay, 270, 3330, 915, 285);
    PlaceTwips(chkQuietAutoDisplay, 1440, 3330, 915, 285);
    // Each box as wide as its caption needs in our dialog font (wider than the one the design
    // measured), the second clear of the first.
    for (CheckBox* box : {&chkFastAutoDisplay, &chkQuietAutoDisplay})
        box->SetWidth(std::max(box->Width(), box->Widget().sizeHint().width()));
    chkQuietAutoDisplay.SetLeft(std::max(chkQuietAutoDisplay.Left(), chkFastAutoDisplay.Left() + chkFastAutoDisplay.Width() + PixelsX(90)));
    PlaceTwips(cmdAdd, 1350, 3420, 825, 375);
    cmdAdd.SetVisible(false);
    PlaceTwips(Frame2, 180, 2610, 3165, 1755);
    // The name entry covers the list's buttons while it is open.
    Frame2.setAutoFillBackground(true);
    Frame2.SetVisible(false);
    PlaceTwips(Text1, 630, 450, 1905, 285);
    PlaceTwips(cmdAddOK, 600, 900, 825, 375);
    cmdAddOK.SetEnabled(false);
    PlaceTwips(cmdAddCancel, 1710, 900, 825, 375);
    PlaceTwips(Check1, 420, 1380, 2595, 195);
    SizeInsideTwips(*this, kClientWidth, kClientHeight);

    const auto guarded = [](const char* where, auto handler) {
        return [where, handler] {
            try {
                handler();
            } catch (...) {
                ReportCurrentError(Where(where));
            }
        };
    };
    cmdOK.OnClick = guarded("Switch:cmdOK_Click", [this] { cmdOK_Click(); });
    cmdCancel.OnClick = guarded("Switch:cmdCancel_Click", [this] { cmdCancel_Click(); });
    cmdAdd.OnClick = guarded("Switch:cmdAdd_Click", [this] { cmdAdd_Click(); });
    cmdAddOK.OnClick = guarded("Switch:cmdAddOK_Click", [this] { cmdAddOK_Click(); });
    cmdAddCancel.OnClick = guarded("Switch:cmdAddCancel_Click", [this] { cmdAddCancel_Click(); });
    cmdRemove.OnClick = guarded("Switch:cmdRemove_Click", [this] { cmdRemove_Click(); });
    Text1.OnChange = guarded("Switch:Text1_Change", [this] { Text1_Change(); });
}

void SwitchForm::Form_Load() {
    try {
        const int mode = Mode();
        if (mode == kRenamePlayer) {
            // Only the name entry shows, without the offer of another player's preferences,
            // which belongs to adding a player.
            Frame1.SetVisible(false);
            Check1.SetVisible(false);
            Frame2.Move(Frame2.Left(), Frame1.Top(), Frame2.Width(), cmdAddOK.Top() + cmdAddOK.Height() + PixelsY(kEntryButtonsMargin));
            FitHeight();
        }
        helpContext_ = AutoState().AutoActive ? kAutoPlayerHelp
                       : mode == kChooseOpponentSkill ? kOpponentSkillHelp
                                                      : kPlayerListHelp;
        // The speech yields: a window unloaded meanwhile (the program's end) opens nothing.
        const FormHold self(*this);
        SpeakOut(0, AutoPlayerUse()                      ? QStringLiteral("Select auto player skill.")
                            : mode == kChooseOpponentSkill      ? QStringLiteral("Select opponent skill.")
                            : mode == kRenamePlayer             ? QStringLiteral("Select your new name.")
                                                                : QStringLiteral("Select next player."));
        if (self.Stands()) TheTableLayoutLink().SetModalFormOpen(true);
    } catch (...) {
        ReportCurrentError(Where("Switch:Form_Load"));
    }
}

// The set-up of a showing. The window becomes active again whenever a message box over it closes;
// that is no new showing, so the choices made meanwhile stay.
void SwitchForm::Form_Activate() {
    try {
        if (activated_) return;
        activated_ = true;
        const int mode = Mode();
        update();
        if (Prefs().AutoDialog && !AutoState().AutoActive) {
            if (AutoPlayerUse() || mode == kChoosePlayerAtStart || mode == kChangePlayers)
                PointAt(cmdCancel);
            else if (mode == kChooseOpponentSkill)
                PointAt(cmdOK);
        }
        if (PlayerListUse()) {
            SetOptionName(Core().PlayerName);
            cmdRemove.SetEnabled(false);
        }
        Core().MouseInhibited = true;
        SetMousePointer(pointercode::Normal);
        cmdCancel.SetCaption(QStringLiteral("Cancel"));
        if (mode == kRenamePlayer) {
            cmdAdd_Click();
        } else if (mode == kChoosePlayerAtStart) {
            cmdCancel.SetCaption(QStringLiteral("Quit"));
            cmdOK.SetEnabled(true);
            cmdCancel.SetVisible(true);
        }
    } catch (...) {
        ReportCurrentError(Where("Switch:Form_Activate"));
    }
}

// The close box: Cancel, or "Quit" at start-up; the window then closes.
void SwitchForm::Form_QueryUnload(bool& /*cancel*/, CloseReason reason) {
    if (reason != CloseReason::User) return;
    try {
        Cancel();
    } catch (...) {
        ReportCurrentError(Where("Switch:Form_QueryUnload"));
    }
}

void SwitchForm::keyPressEvent(QKeyEvent* event) {
    if (KeyCodeOf(*event) == key::F1) {
        Neighbours().mainWindow->ShowHelp(helpContext_);
        event->accept();
        return;
    }
    Form::keyPressEvent(event);
}

void SwitchForm::FitHeight() {
    // The name entry covers the list's buttons while it is open, and is all the rename shows.
    int bottom = 0;
    const auto take = [&bottom](const ControlBase& c) { bottom = std::max(bottom, c.Top() + c.Height()); };
    if (Mode() == kRenamePlayer || Frame2.Visible()) {
        take(Frame2);
    } else {
        for (const ControlBase* c : std::initializer_list<const ControlBase*>{&Frame1, &chkFastAutoDisplay, &chkQuietAutoDisplay, &cmdAdd})
            if (c->Visible()) take(*c);
    }
    const QMargins frame = NonClient();
    SetHeight((bottom + PixelsY(kBottomMargin) + frame.top() + frame.bottom()) * Core().TwipsPerPixelY);
}

void SwitchForm::FitListAboveEntry(bool entryOpen) {
    if (listHeight_ == 0) {
        listHeight_ = Frame1.Height();
        entryTop_ = Frame2.Top();
    }
    CommandButton* const buttons[] = {&cmdOK, &cmdRemove, &cmdCancel};
    if (!entryOpen) {
        if (Frame1.Height() == listHeight_) return;
        Frame1.SetHeight(listHeight_);
        Frame2.SetTop(entryTop_);
        for (int i = 0; i < 3; ++i) buttons[i]->SetVisible(listButtonsShown_[i]);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        listButtonsShown_[i] = buttons[i]->Visible();
        buttons[i]->SetVisible(false);
    }
    // As much room under the last row as the design leaves between a row and the next.
    int lastRow = 0;
    Option1.ForEach([&lastRow](const OptionButton& option) {
        if (option.Visible()) lastRow = std::max(lastRow, option.Top() + option.Height());
    });
    Frame1.SetHeight(std::min(listHeight_, lastRow + PixelsY(75) + 2));
    Frame2.SetTop(Frame1.Top() + Frame1.Height() + PixelsY(60));
}

void SwitchForm::FitToLongestName() {
    // Eight of the widest character a name may hold, in our dialog font (wider than the one the
    // design measured).
    const QFontMetrics metrics(font());
    QChar widest = QLatin1Char('W');
    for (const QChar c : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"))
        if (metrics.horizontalAdvance(c) > metrics.horizontalAdvance(widest)) widest = c;
    const QString longest(kLongestName, widest);
    const auto neededFor = [](auto& box, const QString& caption) {
        const QString kept = box.Caption();
        box.SetCaption(caption);
        const QSize needed = box.Widget().sizeHint();
        box.SetCaption(kept);
        return needed;
    };

    // The list's slots as wide as that name needs, the second column clear of the first; the
    // design's room right of the second column kept.
    const int slot = neededFor(Option1[0], longest).width();
    const int rightRoom = Frame1.Width() - Option1[kPlayerSlots / 2].Left() - Option1[kPlayerSlots / 2].Width();
    const int secondColumn = std::max(Option1[kPlayerSlots / 2].Left(), Option1[0].Left() + slot + kColumnGap);
    for (int i = 0; i < kPlayerSlots; ++i) {
        OptionButton& option = Option1[i];
        option.Move(i < kPlayerSlots / 2 ? option.Left() : secondColumn, option.Top(), std::max(option.Width(), slot), option.Height());
    }
    const int listWidth = secondColumn + Option1[kPlayerSlots / 2].Width() + rightRoom;

    // The offer of the last player's preferences as wide and as tall as its caption needs.
    const QSize offer = neededFor(Check1, OfferOfPreferences(longest));
    Check1.Move(Check1.Left(), Check1.Top(), offer.width(), std::max(Check1.Height(), offer.height()));
    const int offerWidth = Check1.Left() + offer.width() + kOfferRightMargin;

    // Where the frames are too narrow for them, the frames and the window widen, the buttons and
    // the entry staying centred.
    const int grow = std::max(listWidth, offerWidth) - Frame1.Width();
    if (grow <= 0) return;
    const int half = grow / 2;
    for (ControlBase* control : std::initializer_list<ControlBase*>{&cmdOK, &cmdRemove, &cmdCancel, &Text1, &cmdAddOK, &cmdAddCancel,
                                                                    &chkFastAutoDisplay, &chkQuietAutoDisplay, &cmdAdd})
        control->SetLeft(control->Left() + half);
    // The list too, by what the offer alone needed.
    const int listShift = (Frame1.Width() + grow - listWidth) / 2;
    for (int i = 0; i < kPlayerSlots; ++i) Option1[i].SetLeft(Option1[i].Left() + listShift);
    for (Frame* frame : {&Frame1, &Frame2}) frame->SetWidth(frame->Width() + grow);
    SetWidth(Width() + grow * Core().TwipsPerPixelX);
}

void SwitchForm::FitWidthToTitle() {
    const int tpx = Core().TwipsPerPixelX;
    const int needed = TitleBarWidth(Caption());
    const int width = Width() / tpx;
    if (needed <= width) return;
    const int shift = (needed - width) / 2;
    for (QWidget* child : ContainerWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) child->move(child->pos() + QPoint(shift, 0));
    SetWidth(needed * tpx);
}

bool SwitchForm::SetOptionName(const QString& name) {
    for (int i = 0; i < kPlayerSlots; ++i) {
        if (Option1[i].Caption().compare(name, Qt::CaseInsensitive) == 0) {
            Option1[i].SetValue(true);
            return true;
        }
    }
    return false;
}

void SwitchForm::Option1_Click(int index) {
    try {
        const int mode = Mode();
        // The current player can be neither switched to nor removed.
        const bool current = PlayerListUse() && mode != kChoosePlayerAtStart &&
                             Option1[index].Caption().compare(Core().PlayerName, Qt::CaseInsensitive) == 0;
        cmdOK.SetEnabled(!current);
        cmdRemove.SetEnabled(!current);
        if (mode == kChoosePlayerAtStart) cmdOK.SetDefault(true);
        if (AutoPlayerUse())
            AutoState().AutoPlayerSkill = index;
        else if (mode == kChooseOpponentSkill)
            Prefs().OpponentSkill = index;
        else
            Players().ChosenPlayerSlot = index;
    } catch (...) {
        ReportCurrentError(Where("Switch:Option1_Click", index));
    }
}

void SwitchForm::cmdOK_Click() {
    AutoState().AutoFullSpeed = chkFastAutoDisplay.Value() == 1;
    AutoState().AutoDisplayQuiet = chkQuietAutoDisplay.Value() == 1;
    TheTableLayoutLink().SetModalFormOpen(false);
    CheckMousePosition();
    Unload();
}

void SwitchForm::cmdCancel_Click() {
    Cancel();
    if (IsLoaded()) Unload();
}

void SwitchForm::Cancel() {
    if (Mode() == kChoosePlayerAtStart) {
        // "Quit": the program ends with a normal end recorded, "Done" after an addition too (by
        // the lock's holder alone: a copy without it would hide the holder's record).
        Prefs().ExitMode = 0;
        if (KeepsTheRunRecord()) IniWrite(QString::fromLatin1(kProgramSettings), QStringLiteral("LastExitOK"), -1, 99);
        EndProgram();
        if (Core().ProgramFinished) {
            EndProcess(0);
            return;
        }
    }
    Players().SwitchCancelled = true;
    AutoState().AutoPlayerSkill = -1;
    TheTableLayoutLink().SetModalFormOpen(false);
    CheckMousePosition();
}

void SwitchForm::cmdAdd_Click() {
    const int mode = Mode();
    if (Players().SlotPlayers.size() >= kPlayerSlots && mode != kRenamePlayer) {
        SoundBell();
        ShowMessage(QStringLiteral("Remove a player before adding another."), 1, QStringLiteral("OK"), {}, {}, {}, 1,
                    QStringLiteral("Player List Full"));
        return;
    }
    Frame2.SetVisible(true);
    Frame2.raise();
    // The rename shows the entry alone: its Rename button has done its work.
    if (mode == kRenamePlayer) cmdAdd.SetVisible(false);
    if (mode == kRenamePlayer)
        Frame2.SetCaption(QStringLiteral("Enter new name for \"") + Core().PlayerName + QStringLiteral("\""));
    Text1.SetText({});
    if (mode != kRenamePlayer) FitListAboveEntry(true);
    FitHeight();
    cmdAddOK.SetEnabled(false);
    cmdOK.SetEnabled(false);
    cmdAdd.SetEnabled(false);
    cmdAddOK.SetDefault(true);
    cmdRemove.SetEnabled(false);
    cmdCancel.SetEnabled(false);
    lastPlayer_ = Trim(IniReadString(QString::fromLatin1(kProgramSettings), QStringLiteral("LastPlayer"), QStringLiteral("@")));
    Check1.SetCaption(OfferOfPreferences(lastPlayer_));
    Text1.SetFocus();
    if (Prefs().AutoDialog && !AutoState().AutoActive) PointAt(cmdAddCancel);
}

void SwitchForm::Text1_Change() {
    cmdAddOK.SetEnabled(!Text1.Text().isEmpty());
    Core().MouseInhibited = true;
    SetMousePointer(Core().CurrentPointerCode > 0 ? Core().CurrentPointerCode : pointercode::Normal);
}

void SwitchForm::RefuseName(const QString& message, const QString& title) {
    SoundBell();
    const FormHold self(*this);
    ShowMessage(message, 3, QStringLiteral("OK"), {}, {}, {}, 1, title);
    if (self.Stands()) Text1.SetText({});
}

void SwitchForm::cmdAddOK_Click() {
    // The name is checked as it will be stored: a change of case may change its length (a
    // letter whose lower case is two), and a name the listing would show otherwise, or not at
    // all, would make a player nobody can choose or remove.
    const QString name = NewPlayerName(Trim(Text1.Text()));
    if (Len(name) > kLongestName) return RefuseName(QStringLiteral("Too many characters, name ignored"), GameTitle);
    if (name.isEmpty()) return RefuseName(QStringLiteral("No name specified"), GameTitle);
    if (name.contains(QLatin1Char(' ')))
        return RefuseName(QStringLiteral("Please use letters and numbers only (no spaces)"), QStringLiteral("Invalid Player Name"));
    if (!ListedAsItself(name) || !ValidPlayerName(name)) return RefuseName(QStringLiteral("Invalid characters"), {});
    if (folders::FileExistsCI(ScoreboardFile(name))) return RefuseName(QStringLiteral("Name already in use"), GameTitle);
    if (Mode() == kRenamePlayer)
        RenamePlayer(name);
    else
        AddPlayer(name);
}

bool SwitchForm::MovePlayerFiles(const QString& from, const QString& to) {
    const QString scoreboardFrom = folders::ResolveCase(ScoreboardFile(from));
    const QString scoreboardTo = ScoreboardFile(to);
    if (!QFile::rename(scoreboardFrom, scoreboardTo)) return false;
    const QString savedFrom = folders::ResolveCase(SavedGameOf(from));
    if (QFileInfo::exists(savedFrom) && !QFile::rename(savedFrom, SavedGameOf(to))) {
        QFile::rename(scoreboardTo, scoreboardFrom);
        return false;
    }
    return true;
}

void SwitchForm::RenamePlayer(const QString& name) {
    CoreState& core = Core();
    const QString old = core.PlayerName;
    if (!MovePlayerFiles(old, name)) {
        SoundBell();
        const FormHold self(*this);
        ShowMessage(QStringLiteral("The files of ") + old + QStringLiteral(" could not be renamed, so the name stays ") + old +
                        QStringLiteral("."),
                    1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Invalid Player Name"));
        if (self.Stands()) Text1.SetText({});
        return;
    }
    // The preferences are written under the new name before the old section goes; a new player
    // still to take them over takes them from the new name.
    core.PlayerName = name;
    SaveOptions();
    IniDelete(old);
    MovePreSafeCopy(old, name);
    RenamePendingCopies(old, name);
    IniWrite(QString::fromLatin1(kProgramSettings), QStringLiteral("LastPlayer"), name, QStringLiteral("@"));
    TheTableLayoutLink().SetModalFormOpen(false);
    Unload();
}

void SwitchForm::AddPlayer(const QString& name) {
    QFile file(ScoreboardFile(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        SoundBell();
        const FormHold self(*this);
        ShowMessage(QStringLiteral("A scoreboard for ") + name + QStringLiteral(" could not be made in ") +
                        Core().ScoreboardFolder + QStringLiteral("."),
                    3, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Invalid Player Name"));
        if (self.Stands()) Text1.SetText({});
        return;
    }
    file.close();
    // A new player starts afresh: settings an earlier player of this name left behind go.
    if (name.compare(Core().PlayerName, Qt::CaseInsensitive) != 0) ForgetPlayerSettings(name);
    if (Check1.Value() == 1 && !lastPlayer_.isEmpty())
        IniWrite(name, QStringLiteral("InheritPending"), lastPlayer_, QString());
    GetPlayerNames();
    CloseNameEntry();
    UnselectAll();
    const bool found = SetOptionName(name);
    CheckCommandButtons();
    if (found) cmdOK.SetEnabled(true);
    cmdCancel.SetEnabled(true);
    cmdCancel.SetCaption(QStringLiteral("Done"));
}

void SwitchForm::CloseNameEntry() {
    const bool atStart = Mode() == kChoosePlayerAtStart;
    Frame2.SetVisible(false);
    FitListAboveEntry(false);
    FitHeight();
    cmdOK.SetEnabled(true);
    // Enter answers the list's button again, not the hidden entry's.
    if (atStart)
        cmdAdd.SetDefault(true);
    else
        cmdCancel.SetDefault(true);
}

void SwitchForm::cmdAddCancel_Click() {
    const int mode = Mode();
    if (mode == kRenamePlayer) {
        Players().SwitchCancelled = true;
        TheTableLayoutLink().SetModalFormOpen(false);
        Unload();
        return;
    }
    CloseNameEntry();
    if (mode != kChoosePlayerAtStart) {
        for (int i = 0; i < kPlayerSlots; ++i) {
            if (Option1[i].Value()) {
                Option1[i].SetValue(false);
                break;
            }
        }
    }
    CheckCommandButtons();
    cmdCancel.SetEnabled(true);
}

void SwitchForm::cmdRemove_Click() {
    const QString name = Option1[Players().ChosenPlayerSlot].Caption();
    const FormHold self(*this);
    const int answer = ShowMessage(QStringLiteral("Are you sure that you want to remove ") + name + QStringLiteral("?"), 2,
                                   QStringLiteral("Yes"), QStringLiteral("No"), {}, {}, 1, QStringLiteral("Delete Scoreboard"));
    // A window closed meanwhile (the program's end) removes nobody.
    if (!self.Stands()) return;
    // The current player is never removed, whatever the buttons showed.
    if (answer == 1 && name.compare(Core().PlayerName, Qt::CaseInsensitive) != 0) {
        const QString scoreboard = ScoreboardFile(name);
        KillFile(scoreboard);
        if (folders::FileExistsCI(scoreboard)) {
            SoundBell();
            ShowMessage(QStringLiteral("The scoreboard of ") + name + QStringLiteral(" could not be removed."), 1,
                        QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Delete Scoreboard"));
        } else {
            KillFile(SavedGameOf(name));
            // The player's settings go with him, whatever his name: the default player's are
            // no one else's either.
            ForgetPlayerSettings(name);
        }
        GetPlayerNames();
    }
    UnselectAll();
    SetOptionName(Core().PlayerName);
    cmdRemove.SetEnabled(false);
    cmdCancel.SetCaption(QStringLiteral("Done"));
    CheckCommandButtons();
}

void SwitchForm::UnselectAll() {
    for (int i = 0; i < kPlayerSlots; ++i) Option1[i].SetValue(false);
}


}  // namespace rvz
