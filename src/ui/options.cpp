#include "ui/options.h"

#include "audio/speech_panel.h"
#include "audio/speech_settings.h"
#include "audio/state.h"
#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/state.h"
#include "display/cards/hand_layout.h"
#include "display/table/colours.h"
#include "display/table/font_list.h"
#include "model/hand_geometry.h"
#include "model/state.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "prefs/catalogue.h"
#include "prefs/neighbours.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "ui/config.h"
#include "ui/menu_admin.h"
#include "ui/menu_bar.h"
#include "ui/menus_availability.h"
#include "ui/online_options.h"
#include "ui/options_lists.h"
#include "ui/options_pictures.h"
#include "ui/options_state.h"

#include <array>
#include <initializer_list>

namespace rvz {

namespace {

// The boxes that show no preference of their own, or not one the catalogue gives them.
constexpr int kMusicBox = 4;
constexpr int kTournamentBox = 57;
constexpr int kLoserStartsBox = 60;
constexpr int kAlternatingBox = 61;
constexpr int kStandardPointersBox = 50;
constexpr int kGamePointersBox = 67;
constexpr int kStopSpeechBox = 45;
constexpr int kSpeechBox = 101;

// The catalogue's row of each box, nullptr for a box without one.
const std::array<const PrefEntry*, kLastBox + 1>& BoxRows() {
    static const std::array<const PrefEntry*, kLastBox + 1> rows = [] {
        std::array<const PrefEntry*, kLastBox + 1> made{};
        for (const PrefEntry& e : Catalogue())
            if (e.box >= kFirstBox && e.box <= kLastBox) made[static_cast<std::size_t>(e.box)] = &e;
        return made;
    }();
    return rows;
}

// The button of a group for a stored choice; a choice the group does not offer chooses none.
void Choose(const ControlArray<OptionButton>& group, int choice) {
    if (group.Exists(choice)) group[choice].SetValue(true);
}

// The sound-effect files as the window edits them, "[none]" for no file.
void LoadDialogSoundFiles() {
    const PrefsState& p = Prefs();
    const QString* files[] = {&p.SoundGameWin, &p.SoundGameLose, &p.SoundRoundWin, &p.SoundRoundLose,
                              &p.SoundEntry,   &p.SoundExit,     &p.SoundShuffle,  &p.SoundCardPlace,
                              &p.SoundKnock,   &p.SoundWelcome,  &p.SoundGoodbye};
    for (int slot = 0; slot <= 10; ++slot) {
        const QString& file = *files[slot];
        Options().DialogSoundFiles[slot] = file.isEmpty() || file == QLatin1String(kNoFile) ? QString() : CheckPath(file);
    }
}

// The Online panel's texts can be applied; else the player is told why, on the panel.
bool OnlinePanelAcceptable(Config& config) {
    const OnlineFault fault = OnlineOptionsFault();
    if (fault == OnlineFault::None) return true;
    ShowMessage(OnlineFaultMessage(fault), 1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Online Preferences"));
    config.ShowPage(kOnlinePage);
    TextBox& box = fault == OnlineFault::ForumLocation ? config.OLServer
                   : fault == OnlineFault::Name        ? config.OLName
                   : fault == OnlineFault::Port        ? config.OLDefHostPort
                                                       : config.OLFavIP;
    if (config.isVisible()) box.SetFocus();
    return false;
}

QString Lines(std::initializer_list<const char*> lines) {
    QStringList text;
    for (const char* line : lines) text << QString::fromUtf8(line);
    return text.join(NewLine);
}

}  // namespace

int OnOff(int value) { return value != 0 ? 1 : 0; }

int TrueFalse(int value) { return value == 1 ? -1 : 0; }

int TrueFalse(const CheckBox& box) { return TrueFalse(box.Value()); }

QString BoxCaption(int index) {
    switch (index) {
    case kMusicBox: return QStringLiteral("Enable");
    case kTournamentBox: return QStringLiteral("Tournament dealing:");
    case kAlternatingBox: return QStringLiteral("Alternating");
    case kGamePointersBox: return QStringLiteral("Use Farrowdale Games mouse pointers");
    default: break;
    }
    if (index < kFirstBox || index > kLastBox) Raise(err::SubscriptOutOfRange);
    const PrefEntry* row = BoxRows()[static_cast<std::size_t>(index)];
    return row ? QString::fromUtf8(row->caption) : QString();
}

int SpeechModeInUse() { return Audio().SpeechData.SpeechModeType; }

void SetSpeechModeInUse(int mode) { Audio().SpeechData.SpeechModeType = mode; }

// The order the boxes are filled in; kTournamentStep and kCardSizeStep mark the two steps that are
// no single box. Box 61 follows box 60, whose opposite it shows; 67 is the rules' and 101 the
// speech's.
constexpr int kTournamentStep = -1;
constexpr int kCardSizeStep = -2;
constexpr std::array kFillOrder{
    0,  100, 86, 1,  2,  3,  48, 49, 51, 70, 78, 82, 83, 4,  5,  45, 85, 65, 66, 6,  112, 111, 113, 114, 110, 109,
    108, 107, 7, 8,  52, 103, kTournamentStep, 60, 61, 9,  10, 11, 12, 87, 13, 14, 15, 16, 64, 59, 68, 69,
    kCardSizeStep, 17, 99, 18, 71, 104, 19, 20, 33, 50, 53, 96, 97, 21, 22, 23, 24, 63, 25, 79, 80, 81, 98, 102,
    105, 26, 27, 28, 29, 30, 84, 31, 32, 34, 35, 36, 37, 38, 39, 40, 41, 77, 76, 42, 43, 54, 55, 58, 62, 75, 74,
    88, 89, 90, 91, 92, 93, 94, 95, 106, 44, 72, 73, 46, 47, 56};

void SetConfigSelector() {
    OptionsState& o = Options();
    try {
        o.ConfigLoading = true;
        Config& config = FormInstance<Config>();
        const PrefsState& p = Prefs();
        o.DialogCardPicture = p.CardPicture;
        o.DialogCustomCardFile = p.CustomCardFile;
        LoadConfigOptions();
        SetScreenSizeControl();
        SetCardSizeControl(1);
        config.cboSkill.Clear();
        SetSkillControl();
        config.cboAnimateSpeed.Clear();
        SetAnimateSpeedControl();
        // The size in force: an Apply that changes nothing must not undo a size chosen from the
        // menu since the last opening.
        o.DialogCardSize = o.HeldCardSize;
        // A new deal is owed only for a change applied in this opening.
        o.RedealRequired = false;
        SetTextBackColors();
        // The music panel: the file or "[none]", its play method, the test only with a file.
        const QString music = Neighbours().sound->Music();
        const int method = PrefsNeighbours().sound->MusicPlayMethod();
        Choose(config.optMusic, method);
        config.txtMusicFileName.SetText(music.isEmpty() ? QString::fromLatin1(kNoMusicText) : music);
        config.Command19.SetEnabled(config.txtMusicFileName.Text() != QLatin1String(kNoMusicText));
        o.DialogMusicFile = music;
        o.DialogMusicPlayMethod = method;
        LoadStandardControl();
        InitSoundPanel();
        ShowStandardBack(o.DialogCardPicture);
        ShowCustomBack();
        HoldOptions();
        HoldColors();
        HoldOthers();
        HoldSpeechData();
        InitConfigEngineList();
        InitSpeechConfig();
        SetSpeechSliders();
        LoadDialogSoundFiles();
        o.ConfigLoading = false;
    } catch (...) {
        ReportCurrentError(Where("Options:SetConfigSelector"));
    }
}

void LoadConfigOptions() {
    OptionsState& o = Options();
    try {
        Config& config = FormInstance<Config>();
        const PrefsState& p = Prefs();
        OnlineOptionsLoad();
        SetPlayerStagger(100);
        Choose(config.optAdvExit, p.ExitMode);
        Choose(config.optAdvMin, p.MinState);
        // The basis first: it sets the pack and deal boxes, which their preferences then set.
        Choose(config.optGameType, p.GameType);
        o.HeldGameType = p.GameType;
        const ControlArray<CheckBox>& boxes = config.optnum;
        for (const int index : kFillOrder) {
            switch (index) {
            case kTournamentStep: {
                // The code's sign is the switch; the label shows its size, the spinner runs upside down.
                const int code = p.TournamentSequenceCode;
                ScrollBar& spinner = config.CountScroll[1];
                boxes[kTournamentBox].SetValue(code < 0 ? 0 : 1);
                config.CountLabel[1].SetCaption(QString::number(code < 0 ? -code : code));
                spinner.SetValue(code < 0 ? spinner.Max() + 1 + code : spinner.Max() + 1 - code);
                break;
            }
            case kCardSizeStep:
                config.optCardResize[p.AutoSizeLargest ? 3 : p.AutoSizePerWindow ? 2 : 1].SetValue(true);
                break;
            case kMusicBox: boxes[index].SetValue(OnOff(PrefsNeighbours().sound->MusicOn())); break;
            case kAlternatingBox: boxes[index].SetValue(boxes[kLoserStartsBox].Value() == 1 ? 0 : 1); break;
            default:
                if (const PrefEntry* row = BoxRows()[static_cast<std::size_t>(index)])
                    boxes[index].SetValue(OnOff(PrefNumber(*row)));
                break;
            }
        }
        LoadCardDesignConfig();
        LoadCardLangConfig();
        LoadFontConfig(config.cboFont);
        // The custom back's cut as stored; dragging the picture in the file selector moves it.
        Core().CustomBackPanX = p.CustomBackOffX;
        Core().CustomBackPanY = p.CustomBackOffY;
        CheckEnabled(-1);
        // The speech box shows whether a speech mode is in use; stopping speech means nothing without.
        const bool speaking = SpeechModeInUse() > 0;
        boxes[kSpeechBox].SetValue(speaking ? 1 : 0);
        boxes[kStopSpeechBox].SetEnabled(speaking);
    } catch (...) {
        ReportCurrentError(Where("Options:LoadConfigOptions"));
    }
}

bool ApplyConfigOptions() {
    OptionsState& o = Options();
    try {
        Config& config = FormInstance<Config>();
        if (!OnlinePanelAcceptable(config)) return false;
        PrefsState& p = Prefs();
        // Each box the player changed since the filling or the last apply (by a click, or a rule,
        // preset or defaults button that followed one) stores its preference: -1 ticked, else 0;
        // the music switch belongs to the sound. A box left as the window showed it keeps what is
        // stored, also where the window showed it otherwise (a rule between the boxes derived it).
        const auto store = [&config, &o](std::initializer_list<int> indexes) {
            for (const int index : indexes) {
                if (config.optnum[index].Value() == o.HeldOptions[index]) continue;
                const int value = TrueFalse(config.optnum[index]);
                if (index == kMusicBox)
                    PrefsNeighbours().sound->SetMusicOn(value != 0);
                else if (const PrefEntry* row = BoxRows()[static_cast<std::size_t>(index)])
                    SetPrefNumber(*row, value);
            }
        };
        p.ExitMode = 0;
        p.MinState = 0;
        for (int i = 0; i <= 2; ++i) {
            if (config.optAdvExit[i].Value()) p.ExitMode = i;
            if (config.optAdvMin[i].Value()) p.MinState = i;
        }
        if (MenusRegistered()) Menus().menuTerminate.SetVisible(p.ExitMode != 0);
        OnlineOptionsApply();
        store({100, 0, 86, 1, 2, 3, 48, 49, 51, 70, 112, 111, 113, 114, 110, 109, 108, 107, 4, 5, 45, 65, 66, 6, 85, 78});
        if (MenusRegistered()) Menus().menuenabletoolbar.SetVisible(p.EnableToolbar);
        store({82, 83, 7, 8, 52});
        // The code survives tournament dealing switched off, as its negative; a label that is no
        // number is an error that ends the apply.
        bool isNumber = false;
        const int code = static_cast<int>(config.CountLabel[1].Caption().trimmed().toDouble(&isNumber));
        if (!isNumber) Raise(err::TypeMismatch);
        p.TournamentSequenceCode = config.optnum[kTournamentBox].Value() == 1 ? code : -code;
        store({60, 103});
        CheckGameMenu();
        store({9, 10, 11, 12, 87, 13, 14, 15, 16, 64, 59, 68, 69});
        p.AutoSizePerWindow = false;
        p.AutoSizeLargest = false;
        if (config.optCardResize[2].Value())
            p.AutoSizePerWindow = true;
        else if (config.optCardResize[3].Value())
            p.AutoSizeLargest = true;
        store({17, 99, 18, 71, 104, 19, 20, 33, 53});
        // A list left without a choice keeps the value it stands for.
        if (config.cboAnimateSpeed.ListIndex() >= 0) p.AnimationRate = config.cboAnimateSpeed.ListIndex() + 1;
        store({50, 96, 97});
        if (config.cboSkill.ListIndex() >= 0) o.DialogSkill = config.cboSkill.ListIndex();
        store({21, 22, 23, 24, 63, 25, 26});
        // The hand's display state changes only when its box was clicked: the status bar's
        // buttons may have toggled it during play without touching the preference.
        if (o.StaggerChanged) HandGeometry().HandStaggered = p.StaggerHand;
        if (o.SortBySuitChanged) Game().HandSortBySuit = p.SortBySuit;
        if (o.PlayerSortChanged) Game().HandUnsorted = p.NoPlayerSort;
        store({79, 80, 81, 98, 102, 105, 27, 28, 29, 30, 84, 31, 32});
        if (o.ColorMeldsChanged) HandGeometry().MeldsColored = p.ColorMelds;
        store({34, 35, 36, 37, 38, 39, 40, 41, 77, 76, 42, 43, 54, 55, 58, 62, 75, 74, 44, 72, 73, 46, 47, 56, 106, 88, 89,
               90, 91, 92, 93, 94, 95});
        // A custom back keeps the number of the built-in design it goes with, plus 6.
        p.CardPicture = config.optCardBack[0].Value() ? o.DialogCardPicture : o.DialogCardPicture + 6;
        p.CustomCardFile = o.DialogCustomCardFile;
        if (!p.PrefsReloading) ApplyConfigRefresh();
        // The new snapshot: a later Cancel returns to what was just applied.
        HoldOptions();
        HoldColors();
        HoldOthers();
        HoldSpeechData();
        CheckAutoSaveConfig();
        config.cmdApply.SetEnabled(false);
        o.StaggerChanged = false;
        o.SortBySuitChanged = false;
        o.PlayerSortChanged = false;
        o.ColorMeldsChanged = false;
        CheckmenuReknock();
    } catch (...) {
        ReportCurrentError(Where("Options:ApplyConfigOptions"));
    }
    return true;
}

void LoadStandardControl() {
    try {
        // A custom back keeps the number of its built-in design plus 6; the list shows the design.
        OptionsState& o = Options();
        ComboBox& list = FormInstance<Config>().Combo1;
        const int index = o.DialogCardPicture < 7 ? o.DialogCardPicture - 1 : o.DialogCardPicture - 7;
        if (index >= 0 && index < list.ListCount()) list.SetListIndex(index);
        o.DialogCardPicture = index + 1;
    } catch (...) {
        ReportCurrentError(Where("Options:LoadStandardControl"));
    }
}

void CheckEnabled(int index) {
    OptionsState& o = Options();
    try {
        Config& c = FormInstance<Config>();
        const ControlArray<CheckBox>& box = c.optnum;
        const auto on = [&box](int b) { return box[b].Value() == 1; };
        const auto set = [&box](int b, int value) { box[b].SetValue(value); };
        const auto enable = [&box](int b, bool enabled) { box[b].SetEnabled(enabled); };
        // Whether a rule runs: for every rule when the whole window is filled, else for its boxes.
        const auto runs = [index](std::initializer_list<int> boxes) {
            if (index == -1) return true;
            for (const int b : boxes)
                if (b == index) return true;
            return false;
        };
        const auto frame40Caption = [&] {
            c.Frame40.SetCaption(on(7) ? QStringLiteral("Starter of Subsequent Rounds") : QStringLiteral("Starter of Game or Round"));
        };

        // A master box forces other boxes while it stands so; it keeps their own values first and,
        // set back in the same opening, gives them back, so that setting a master and setting it
        // back changes nothing else. A forced box the player may still click (the meld
        // differences) takes the click as its own value.
        auto& own = o.OwnBeforeForced;
        if (index == -1)
            for (std::optional<int>& value : own) value.reset();
        else if (index >= kFirstBox && index <= kLastBox && own[static_cast<std::size_t>(index)])
            own[static_cast<std::size_t>(index)] = box[index].Value();
        const auto force = [&](int b, int value) {
            std::optional<int>& held = own[static_cast<std::size_t>(b)];
            if (!held) held = box[b].Value();
            set(b, value);
        };
        // Whether the box had an own value to get back.
        const auto giveBack = [&](int b) {
            std::optional<int>& held = own[static_cast<std::size_t>(b)];
            if (!held) return false;
            set(b, *held);
            held.reset();
            return true;
        };

        if (index != -1) o.ConfigLoading = true;
        // Who starts: the first game, or only the rounds after a cut at each game's start.
        if (runs({7})) frame40Caption();
        // The two goals exclude each other.
        if (runs({73}) && on(73)) set(94, 0);
        if (runs({94}) && on(94)) set(73, 0);
        // The dix's multi-meld: with "Multi-Meld All" it follows "Dices Must Be Melded"; without,
        // it means something only while dices must be melded. Greyed meanwhile it still shows the
        // rule as it stands, as the rules panel lists it, and an OK writes it back unchanged.
        // "Multi-Meld All" only borrows it: unticked again, the box gets back the player's own
        // setting of before, so that ticking and unticking it changes nothing.
        if (runs({77, 90})) {
            if (index == -1) o.DixPlusBeforeMultiMeld.reset();
            if (on(90)) {
                if (index != 77 && !o.DixPlusBeforeMultiMeld) o.DixPlusBeforeMultiMeld = box[41].Value();
                set(41, on(77) ? 1 : 0);
            } else {
                if (index == 90 && o.DixPlusBeforeMultiMeld) set(41, *o.DixPlusBeforeMultiMeld);
                o.DixPlusBeforeMultiMeld.reset();
            }
            enable(41, !on(90) && box[77].Value() != 0);
        }
        // The toolbar's variants need the toolbar.
        if (runs({78})) {
            for (const int b : {82, 83}) {
                enable(b, on(78));
                if (!on(78))
                    force(b, 0);
                else
                    giveBack(b);
            }
        }
        // No knocking: nothing to knock automatically.
        if (runs({106})) {
            if (on(106))
                force(43, 0);
            else
                giveBack(43);
            enable(43, !on(106));
        }
        // The opponent's cards face up: no quick peek.
        if (runs({30})) {
            if (on(30))
                force(84, 0);
            else
                giveBack(84);
            enable(84, !on(30));
        }
        // The scoring conventions change only before the first card of a round is played.
        const bool noCardPlayed = Game().NoCardPlayedYet;
        if (index == -1)
            for (const int b : {36, 37, 38}) enable(b, noCardPlayed);
        // Brisque scoring scores every trick and is never the simplified scoring.
        if (runs({72})) {
            if (on(72)) {
                force(36, 1);
                force(38, 0);
            } else {
                giveBack(36);
                giveBack(38);
            }
            for (const int b : {36, 38}) enable(b, !on(72) && noCardPlayed);
        }
        // Deals of 16 or 8 cards need the 64-card pack.
        if (runs({34})) {
            for (const int b : {24, 63}) {
                enable(b, on(34));
                if (!on(34))
                    force(b, 0);
                else
                    giveBack(b);
            }
        }
        if (runs({39}) && on(39)) set(62, 0);
        if (runs({62}) && on(62)) set(39, 0);
        // Where the game scores show: one place at most.
        if (runs({48}) && on(48) && (on(49) || on(51))) {
            set(49, 0);
            set(51, 0);
        }
        if (runs({49}) && on(49) && (on(48) || on(51))) {
            set(48, 0);
            set(51, 0);
        }
        if (runs({51}) && on(51) && (on(48) || on(49))) {
            set(48, 0);
            set(49, 0);
        }
        // Scores in the status bar leave no room for its messages.
        enable(10, !on(49));
        c.ShowStatusScoresNote(on(49));
        // The score sheet's headings: "You"/"Me" or the names, shrunk only when they are names.
        if (runs({65}) && on(65) && on(66)) set(66, 0);
        if (runs({66}) && on(65) && on(66)) set(65, 0);
        if (runs({65, 66})) {
            enable(6, on(66));
            if (!on(66))
                force(6, 0);
            else
                giveBack(6);
        }
        if (runs({8}) && on(8) && on(52)) set(52, 0);
        if (runs({52}) && on(8) && on(52)) set(8, 0);
        // Without animation nothing twists, interleaves or slides.
        if (runs({20})) {
            if (on(20)) {
                force(33, 1);
                force(96, 1);
                force(97, 0);
            } else {
                // A refinement without an own value to give back is cleared, as ever.
                for (const int b : {96, 33})
                    if (!giveBack(b) && index == 20) set(b, 0);
                if (!on(96)) giveBack(97);
            }
            for (const int b : {33, 96}) enable(b, !on(20));
            enable(97, !on(20) && !on(96));
        }
        if (runs({96})) {
            if (on(96))
                force(97, 0);
            else if (!on(20))
                giveBack(97);
            enable(97, !on(96));
        }
        if (runs({53})) c.Label4.SetVisible(on(53));
        // Tournament dealing: its code, and the deal and its starter fixed by the sequence (the
        // frame's caption follows box 7 as it is cleared).
        if (runs({kTournamentBox})) {
            const bool tournament = on(kTournamentBox);
            for (ControlBase* control : std::initializer_list<ControlBase*>{&c.Label12, &c.CountLabel[1], &c.CountScroll[1], &c.Label10[7],
                                                                            &c.Label5[6]})
                control->SetEnabled(tournament);
        }
        if (runs({88})) enable(95, on(88));
        if (runs({kTournamentBox})) {
            if (on(kTournamentBox)) {
                force(7, 0);
                frame40Caption();
            } else if (giveBack(7)) {
                frame40Caption();
            }
            for (const int b : {7, kLoserStartsBox, kAlternatingBox}) enable(b, !on(kTournamentBox));
        }
        // "Loser of previous" and "Alternating": exactly one.
        if (runs({kLoserStartsBox})) set(kAlternatingBox, on(kLoserStartsBox) ? 0 : 1);
        if (index == kAlternatingBox) set(kLoserStartsBox, on(kAlternatingBox) ? 0 : 1);
        if (runs({63}) && on(63)) set(24, 0);
        if (runs({24}) && on(24)) set(63, 0);
        // Overplaying's two refinements.
        if (runs({40})) {
            const bool overplay = box[40].Value() != 0;
            for (const int b : {55, 76}) {
                enable(b, overplay);
                if (!overplay)
                    force(b, 0);
                else
                    giveBack(b);
            }
        }
        // The system's pointers or the game's own: exactly one; the game's have two variants.
        const auto gamePointerVariants = [&] {
            for (const int b : {68, 69}) {
                enable(b, on(kGamePointersBox));
                if (!on(kGamePointersBox))
                    force(b, 0);
                else
                    giveBack(b);
            }
        };
        if (runs({kStandardPointersBox})) {
            set(kGamePointersBox, on(kStandardPointersBox) ? 0 : 1);
            gamePointerVariants();
        }
        if (runs({kGamePointersBox})) {
            set(kStandardPointersBox, on(kGamePointersBox) ? 0 : 1);
            gamePointerVariants();
        }
        // Multi-melding everything scores a promoted meld by its difference; unticked again, the
        // box has its own value back (cleared when it has none).
        if (index == 90) {
            if (on(90))
                force(56, 1);
            else if (!giveBack(56))
                set(56, 0);
        }
        if (index != -1) o.ConfigLoading = false;
    } catch (...) {
        ReportCurrentError(Where("Options:CheckEnabled", index));
    }
}

void CheckResWarning() {
    OptionsState& o = Options();
    try {
        if (o.ColorWarningShown) return;
        const double colours = GetSysColors();
        QString text;
        if (colours == 256) {
            text = Lines({"Warning: At the current 256-color system resolution setting,",
                          "the simultaneous or repeated use of different 256-color images",
                          "will likely cause incorrect color displays.", "",
                          "This is an unavoidable side-effect of the manner in which",
                          "256-color palettes are managed by the hardware and software", "graphics sub-systems.", "",
                          "You are advised to select 16-color images only, or adjust your",
                          "system configuration to a color resolution greater than 256", "colors."});
        } else if (colours <= 16) {
            text = Lines({"Warning: At the current 16-color system resolution setting,",
                          "the use of images of 256 or more colors for the Table Effect,",
                          "Mat Effect and/or Custom Card Back, will likely result in", "unattractive color displays.", "",
                          "You are advised to select 16-color images only, or adjust your",
                          "system configuration to a color resolution greater than 256", "colors."});
        } else {
            return;
        }
        ShowMessage(text, 1, QStringLiteral("OK"), {}, {}, {}, 1, QStringLiteral("Color Display Warning"));
        o.ColorWarningShown = true;
    } catch (...) {
        ReportCurrentError(Where("Options:CheckResWarning"));
    }
}

void SetTreeEquivs() {
    try {
        // Page -> node; the help page (18) has no node of its own.
        constexpr int kNodeOfPage[kPageCount] = {10, 11, 12, 13, 3, 17, 20, 21, 22, 24, 18, 7, 8, 4, 5, 25, 26, 15, 0, 16};
        for (int page = 0; page < kPageCount; ++page) Options().PanelTreeMap[page] = kNodeOfPage[page];
    } catch (...) {
        ReportCurrentError(Where("Options:SetTreeEquivs"));
    }
}

}  // namespace rvz
