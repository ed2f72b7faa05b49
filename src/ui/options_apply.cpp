#include "audio/listen.h"
#include "audio/speech_settings.h"
#include "audio/state.h"
#include "core/drawing.h"
#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/neighbours.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/system.h"
#include "display/cards/card_areas.h"
#include "display/cards/card_backs.h"
#include "display/cards/card_state.h"
#include "display/cards/hand_drawing.h"
#include "display/cards/hand_layout.h"
#include "display/cards/load_cards.h"
#include "display/cards/stock_display.h"
#include "display/cards/trick_display.h"
#include "display/table/backgrounds.h"
#include "display/table/boxes.h"
#include "display/table/card_grid.h"
#include "display/table/colours.h"
#include "display/table/layout_state.h"
#include "display/table/master_font.h"
#include "display/table/status_bar_controls.h"
#include "display/table/status_bar_draw.h"
#include "display/table/status_bar_geometry.h"
#include "display/table/table_geometry.h"
#include "display/table/table_redraw.h"
#include "display/table/table_link.h"
#include "display/table/window_size.h"
#include "game/round_setup.h"
#include "game/rules_panels.h"
#include "model/auto_state.h"
#include "model/game_seed.h"
#include "model/link_state.h"
#include "model/sorting.h"
#include "model/state.h"
#include "platform/forms.h"
#include "prefs/card_size.h"
#include "prefs/neighbours.h"
#include "prefs/rule_masks.h"
#include "prefs/save.h"
#include "prefs/state.h"
#include "rules/meld_planning.h"
#include "rules/search_state.h"
#include "saved/turn_files.h"
#include "scoring/banners.h"
#include "scoring/score_sheet.h"
#include "scoring/scoreboard_file.h"
#include "ui/config.h"
#include "ui/menu_bar.h"
#include "ui/menus_availability.h"
#include "ui/options.h"
#include "ui/options_lists.h"
#include "ui/options_pictures.h"
#include "ui/options_state.h"
#include "ui/toolbar.h"

#include <QDir>

#include <utility>

namespace rvz {

namespace {

// The colour preferences each colour target of the Colors panel feeds: its back half, its text
// half (nullptr for a half the target does not use; that half is carried along untouched).
struct ColorTarget {
    int PrefsState::* back;
    int PrefsState::* text;
};

constexpr ColorTarget kColorTargets[11] = {
    {&PrefsState::MainTableColor, nullptr},
    {&PrefsState::MatColor, nullptr},
    {&PrefsState::ErrorBackColor, &PrefsState::ErrorTextColor},
    {&PrefsState::ScoresheetBackColor, &PrefsState::ScoresheetTextColor},
    {nullptr, &PrefsState::ScoreWinColor},
    {nullptr, &PrefsState::ScoreLossColor},
    {&PrefsState::MeldColor, nullptr},
    {&PrefsState::DialogBackColor, nullptr},
    {&PrefsState::CardHiliteColor, nullptr},
    {&PrefsState::MeldFlashColor, nullptr},
    {nullptr, &PrefsState::MeldScoreColor},
};

// The colour preferences from the targets' used halves.
void SetColorPrefs(const VbArray<ColorPair, 0, 10>& colours) {
    PrefsState& p = Prefs();
    for (int i = 0; i <= 10; ++i) {
        const ColorTarget& target = kColorTargets[i];
        if (target.back) p.*target.back = colours[i].Back;
        if (target.text) p.*target.text = colours[i].Text;
    }
}

// The colour preferences from the targets' used halves, then the table repainted with them.
void StoreColors(const VbArray<ColorPair, 0, 10>& colours) {
    SetColorPrefs(colours);
    SetCardTint(Prefs().MeldColor);
    DrawButtonDown(18);
    RedisplayColors();
}

// The round's turn files go, and with them the turns the menu could return to.
void DropTurnFiles() {
    AutoModeState& a = AutoState();
    GameState& g = Game();
    a.LastTurnFileNumber = kNoTurnFile;
    a.TurnFileNumber = kNoTurnFile;
    const int turn = g.TurnCounter;
    g.TurnCounter = 0;
    CleanupTurnBackups();
    g.TurnCounter = turn;
}

// A new pack, deal or basis applied gives the game in progress up at once, as OK's new game does:
// it starts again from round 1 under the new rules, and the new rules may be stored already. So
// the player's files take the game so broken off there and then, as the end of the program keeps
// it: no saved game or turn file of the round for the next start to resume under rules it was not
// dealt under or to set aside as damaged, and (while "AutoRestore" keeps the game without asking)
// the scoreboard without the game's rounds, so that an end with the window still up (the
// desktop's close, a kill) leaves the game where OK leaves it, never its next round dealt under
// the new rules after rounds played under the old; the game's seed goes with it. The same holds
// between two rounds of a game with rounds played, while the next deal waits for its click: that
// click deals the new game's first round. The table waiting for a game's first deal holds nothing
// of it yet: it is dealt under the new rules. (Between two rounds of an online game nothing is
// given up: both copies deal its rounds together.) An online game or an automatic mode is not the
// player's game of his files: those are left to the end of the session or the mode.
void GiveUpGameInProgress() {
    if (TableLayout().AwaitingStartClick && (Game().RoundNumber == 1 || LinkState().OnlineGame)) return;
    BreakOffGame();
    ForgetGameSeed();
    DropTurnFiles();
    if (LinkState().OnlineGame || AutoState().AutoActive) return;
    DropSavedGame();
    KeepPlayersGame();
}

}  // namespace

void HoldOptions() {
    try {
        OptionsState& o = Options();
        const Config& config = FormInstance<Config>();
        for (int i = kFirstBox; i <= kLastBox; ++i) o.HeldOptions[i] = config.optnum[i].Value();
        o.HeldOptions[kLastBox + 1] = config.cboAnimateSpeed.ListIndex() + 1;
    } catch (...) {
        ReportCurrentError(Where("Options:HoldOptions"));
    }
}

void HoldColors() {
    try {
        OptionsState& o = Options();
        const PrefsState& p = Prefs();
        for (int i = 0; i <= 10; ++i) {
            const ColorTarget& target = kColorTargets[i];
            if (target.back) o.HeldColors[i].Back = p.*target.back;
            if (target.text) o.HeldColors[i].Text = p.*target.text;
            o.EditColors[i] = o.HeldColors[i];
        }
    } catch (...) {
        ReportCurrentError(Where("Options:HoldColors"));
    }
}

void HoldOthers() {
    try {
        OptionsState& o = Options();
        const PrefsState& p = Prefs();
        o.HeldTableEffectFile = p.TableEffectFile;
        o.HeldMatEffectFile = p.MatEffectFile;
        o.HeldMasterFontName = p.MasterFontName;
        o.HeldCardLang = p.CardLang;
        o.HeldCardDeckDesign = p.CardDeckDesign;
        o.HeldCardBackDesign = p.CardBackDesign;
        o.HeldCardPicture = p.CardPicture;
        o.HeldCustomCardFile = p.CustomCardFile;
        // The frame box draws at once; Cancel takes it back with the rest.
        o.HeldCardFrame = p.CardFrame;
        o.HeldMasterFontSize = TableLayout().MasterFontSize;
        // The music playing now is what a Cancel after a music test starts again, also after an Apply.
        o.HeldMusicTrack = Neighbours().sound->MusicTrack();
        o.HeldMusicPlayMethod = PrefsNeighbours().sound->MusicPlayMethod();
        o.ColorsPreviewed = false;
        o.MusicTested = false;
        o.HeldGameType = p.GameType;
    } catch (...) {
        ReportCurrentError(Where("Options:HoldOthers"));
    }
}

void CheckAutoSaveConfig() {
    try {
        const PrefsState& p = Prefs();
        if (!p.SuspendAutoSave && p.AutoSave) SaveOptions();
    } catch (...) {
        ReportCurrentError(Where("Options:CheckAutoSaveConfig"));
    }
}

void ApplyNewColors() {
    try {
        OptionsState& o = Options();
        for (int i = 0; i <= 10; ++i) o.HeldColors[i] = o.EditColors[i];
        StoreColors(o.EditColors);
    } catch (...) {
        ReportCurrentError(Where("Options:ApplyNewColors"));
    }
}

void RevertColors() {
    try {
        OptionsState& o = Options();
        bool changed = false;
        for (int i = 0; i <= 10; ++i) {
            if (o.EditColors[i] != o.HeldColors[i]) {
                changed = true;
                o.EditColors[i] = o.HeldColors[i];
            }
        }
        if (changed) StoreColors(o.HeldColors);
    } catch (...) {
        ReportCurrentError(Where("Options:RevertColors"));
    }
}

void HaltMusic() {
    try {
        if (FormLoaded<Config>()) FormInstance<Config>().Command19.SetCaption(QStringLiteral("Test"));
        PrefsNeighbours().sound->StopMusic();
    } catch (...) {
        ReportCurrentError(Where("Options:HaltMusic"));
    }
}

void ReviseMusicSettings() {
    try {
        OptionsState& o = Options();
        const Config& config = FormInstance<Config>();
        for (int i = 0; i <= 3; ++i) {
            if (config.optMusic.Exists(i) && config.optMusic[i].Value()) {
                o.DialogMusicPlayMethod = i;
                break;
            }
        }
        const QString text = config.txtMusicFileName.Text();
        o.DialogMusicFile = text == QLatin1String(kNoMusicText) ? QString() : text;
    } catch (...) {
        ReportCurrentError(Where("Options:ReviseMusicSettings"));
    }
}

void RevertMusic() {
    try {
        HaltMusic();
        const QString& track = Options().HeldMusicTrack;
        if (PrefsNeighbours().sound->MusicOn() && !track.isEmpty()) PrefsNeighbours().sound->StartMusic(track);
    } catch (...) {
        ReportCurrentError(Where("Options:RevertMusic"));
    }
}

void RevertOthers() {
    try {
        const OptionsState& o = Options();
        PrefsState& p = Prefs();
        p.CardPicture = o.HeldCardPicture;
        p.CustomCardFile = o.HeldCustomCardFile;
        p.TableEffectFile = o.HeldTableEffectFile;
        p.MatEffectFile = o.HeldMatEffectFile;
        p.MasterFontName = o.HeldMasterFontName;
        p.CardLang = o.HeldCardLang;
        p.CardDeckDesign = o.HeldCardDeckDesign;
        p.CardBackDesign = o.HeldCardBackDesign;
        p.CardFrame = o.HeldCardFrame;
        TableLayout().MasterFontSize = o.HeldMasterFontSize;
        CardDisplay().AltCardBacksApplied = true;
    } catch (...) {
        ReportCurrentError(Where("Options:RevertOthers"));
    }
}

void DropUnappliedPreferences() {
    try {
        // The snapshot is the showing window's: a window loaded hidden (the reading of the
        // preferences fills it) holds none of this opening.
        if (!FormLoaded<Config>() || !FormInstance<Config>().isVisible()) return;
        OptionsState& o = Options();
        Prefs().GameType = o.HeldGameType;
        for (int i = 0; i <= 10; ++i) o.EditColors[i] = o.HeldColors[i];
        SetColorPrefs(o.HeldColors);
        RevertOthers();
        RecoverSpeechConfig();
    } catch (...) {
        ReportCurrentError(Where("Options:DropUnappliedPreferences"));
    }
}

void ApplyMusicRefresh() {
    try {
        const OptionsState& o = Options();
        SoundNeighbour& sound = *Neighbours().sound;
        SoundPrefsNeighbour& music = *PrefsNeighbours().sound;
        if (o.DialogMusicFile != sound.Music()) {
            sound.SetMusic(o.DialogMusicFile);
            music.StopMusic();
        }
        music.SetMusicPlayMethod(o.DialogMusicPlayMethod);
        if (music.MusicOn()) {
            const QString file = sound.Music();
            if (file.isEmpty()) {
                SoundBell();
                ShowMessage(QStringLiteral("You haven't defined your music file!"), 1, QStringLiteral("OK"), {}, {}, {}, 1,
                            QStringLiteral("Cannot Start Music"));
                music.SetMusicOn(false);
            } else {
                if (sound.MusicTrack().isEmpty()) music.StartMusic(file);
                const QStringList tunes =
                    QDir(FilePath(file)).entryList({QStringLiteral("*.mid"), QStringLiteral("*.mp3"), QStringLiteral("*.wma")}, QDir::Files);
                music.SetMultipleMusicFiles(tunes.size() > 1);
            }
        }
        if (!music.MusicOn()) music.StopMusic();
    } catch (...) {
        ReportCurrentError(Where("Options:ApplyMusicRefresh"));
    }
}

void Apply3DEffects() {
    try {
        TableBoxSet& boxes = TableBoxes();
        // The mat and the banners raised, the score sheet and the rules panel sunken.
        const std::pair<PictureBox*, bool> frames[] = {{boxes.Table, false},        {boxes.picScoresheet, true},
                                                       {boxes.picRules, true},      {boxes.picBanner[0], false},
                                                       {boxes.picBanner[1], false}};
        for (const auto& [box, sunken] : frames) {
            if (!box) Raise(err::ObjectNotSet);
            Effect3D(*box, sunken, false);
        }
    } catch (...) {
        ReportCurrentError(Where("Options:Apply3DEffects"));
    }
}

void ApplyConfigRefresh() {
    try {
        OptionsState& o = Options();
        PrefsState& p = Prefs();
        GameState& g = Game();
        CardDisplayState& cards = CardDisplay();
        const Config& config = FormInstance<Config>();
        const auto checked = [&config](int box) { return config.optnum[box].Value() == 1; };
        const auto changed = [&](int box) { return config.optnum[box].Value() != o.HeldOptions[box]; };
        MainWindowNeighbour& window = *Neighbours().mainWindow;

        // The requests: raised by what changed, each carried out once below.
        bool redeal = false, rebuild = false, music = false, mainEffect = false, matEffect = false;
        bool cardsRedraw = false, backsRedraw = false, playerRedraw = false, opponentRedraw = false;
        bool meldPoints = false, scoresheet = false, statusBar = false, scoremasts = false, colours = false;
        bool effects3D = false, opponentArea = false, statusLayout = false, cardDesign = false;
        int speechNotice = 0;
        bool spreadChanged = false;
        bool voiceConfirm = false;

        for (int box = kFirstBox; box <= kLastBox; ++box) {
            if (!changed(box)) continue;
            switch (box) {
            case 1: mainEffect = true; break;
            case 2: matEffect = true; break;
            case 3: effects3D = true; break;
            case 4: music = true; break;
            case 10: statusBar = true; break;
            case 17: cardsRedraw = backsRedraw = true; break;
            case 23: case 25: case 26: playerRedraw = true; break;
            case 24: case 34: case 63: redeal = true; break;
            case 30: case 31: opponentRedraw = true; break;
            case 32: case 38: playerRedraw = opponentRedraw = true; break;
            case 36: case 65: case 66: case 70: scoresheet = true; break;
            case 37: scoresheet = statusBar = true; break;
            case 41: case 73: case 74: case 75: case 77: statusBar = true; break;
            case 44: case 56: case 58: meldPoints = true; break;
            case 47: statusLayout = true; break;
            case 48: case 49: case 51: opponentArea = statusBar = true; break;
            case 71: case 85: cardDesign = cardsRedraw = true; break;
            case 78:
                if (checked(78)) {
                    LoadToolbarButtons();
                    TableLayout().ToolbarRecheck = true;
                    ShowToolbar();
                    CheckToolBarDisplay();
                } else {
                    window.SetToolbarVisible(false);
                }
                rebuild = true;
                break;
            case 82:
                LoadToolbarButtons();
                TableLayout().ToolbarRecheck = true;
                CheckToolBarDisplay();
                break;
            case 83:
                if (window.ToolbarVisible()) rebuild = true;
                if (checked(78)) MoveToolBarPosition();
                break;
            case 99:
                SetSlices();
                playerRedraw = opponentRedraw = true;
                spreadChanged = true;
                break;
            case 101: speechNotice = config.optnum[101].Value() == 0 ? -1 : 1; break;
            case 102: {
                // Undo switched off: the round's turn files go at once, and the menu item with them.
                if (checked(102)) DropTurnFiles();
                statusBar = true;
                if (MenusRegistered()) Menus().menuReturnTurn.SetVisible(!checked(102));
                break;
            }
            case 103:
                statusLayout = statusBar = true;
                ClearStatusBar();
                break;
            case 105:
                playerRedraw = true;
                SortOpponent();
                opponentRedraw = true;
                break;
            case 109: case 110: case 112:
                ResetSpeechRec();
                PrefsNeighbours().sound->InitListen(2);
                break;
            case 111: case 113: case 114: voiceConfirm = true; break;
            default: break;
            }
        }
        if (voiceConfirm) PrefsNeighbours().sound->SetVoiceConfirm(checked(111), checked(113), checked(114));
        // Another game is dealt anew too, even where its pack and deal are those of the last one:
        // the round in play was dealt, melded and scored under the other game's rules.
        if (p.GameType != o.HeldGameType) redeal = true;

        // The speech mode itself decides when it went from none to some or back.
        const int mode = Audio().SpeechData.SpeechModeType;
        const int heldMode = Audio().HeldSpeechData.SpeechModeType;
        if (mode == 0 && heldMode != 0)
            speechNotice = -1;
        else if (mode != 0 && heldMode == 0)
            speechNotice = 1;

        // A new card design or notation: the card images are built again once.
        if (p.CardDeckDesign != o.HeldCardDeckDesign || p.CardLang != o.HeldCardLang) {
            o.HeldCardDeckDesign = p.CardDeckDesign;
            o.HeldCardBackDesign = p.CardBackDesign;
            o.HeldCardLang = p.CardLang;
            cardDesign = cardsRedraw = true;
        }
        if (config.cboCardBack.ListIndex() >= 0) p.CardBackDesign = config.cboCardBack.List(config.cboCardBack.ListIndex());
        if (p.CardBackDesign != o.HeldCardBackDesign) {
            cards.AltCardBacksApplied = false;
            o.HeldCardBackDesign = p.CardBackDesign;
            backsRedraw = true;
        }
        if (cardDesign) {
            cards.ForceCardReload = true;
            int size = TheTableLayoutLink().cardSize;
            LoadCards(size);
            cards.ForceCardReload = false;
            LoadStandardControl();
            ShowStandardBack(o.DialogCardPicture);
        }
        if (!cards.AltCardBacksApplied) ApplyAltCardbacks();

        // Switched off or on keeping its mode: the sign tells.
        if (mode < 0 && heldMode > 0)
            speechNotice = -1;
        else if (mode > 0 && heldMode < 0)
            speechNotice = 1;

        if (meldPoints) {
            SeekPlayerMelds(kAnyMeld);
            statusBar = true;
        }
        if (o.PlayerSortChanged || o.SortBySuitChanged || o.StaggerChanged) playerRedraw = true;
        if (o.ColorMeldsChanged) playerRedraw = opponentRedraw = true;
        if (o.HeldMusicPlayMethod != o.DialogMusicPlayMethod || o.DialogMusicFile != o.HeldMusicTrack) music = true;
        if (o.DialogSkill != p.OpponentSkill) {
            p.OpponentSkill = o.DialogSkill;
            scoremasts = true;
        }
        for (int i = 0; i <= 10 && !colours; ++i) colours = o.EditColors[i] != o.HeldColors[i];
        // Previewed colours are on the table: the edited ones are applied in full.
        if (o.ColorsPreviewed) colours = true;
        if (p.MasterFontName != o.HeldMasterFontName) {
            SetMasterFont();
            o.HeldMasterFontName = p.MasterFontName;
            rebuild = true;
        }
        if (p.MatEffectFile != o.HeldMatEffectFile) {
            o.HeldMatEffectFile = p.MatEffectFile;
            matEffect = true;
        }
        if (p.TableEffectFile != o.HeldTableEffectFile) {
            o.HeldTableEffectFile = p.TableEffectFile;
            mainEffect = true;
        }
        // The custom back: another picture, another back chosen, or the picture dragged to
        // another cut in the file selector (the offsets are stored from the pan here).
        CoreState& core = Core();
        if (p.CustomCardFile != o.HeldCustomCardFile || p.CardPicture != o.HeldCardPicture ||
            core.CustomBackPanX != p.CustomBackOffX || core.CustomBackPanY != p.CustomBackOffY) {
            o.HeldCardPicture = p.CardPicture;
            o.HeldCustomCardFile = p.CustomCardFile;
            p.CustomBackOffX = core.CustomBackPanX;
            p.CustomBackOffY = core.CustomBackPanY;
            backsRedraw = true;
        }
        if (o.DialogScreenSize != o.HeldScreenSize) rebuild = true;
        if (o.DialogCardSize > 0 && o.DialogCardSize != o.HeldCardSize) rebuild = true;
        if (statusLayout) {
            SetButtonPositions();
            if (!statusBar) RedrawCounters();
        }
        // A rebuild redraws everything these would; the colours are stored all the same.
        if (rebuild)
            mainEffect = matEffect = cardsRedraw = backsRedraw = playerRedraw = opponentRedraw = scoresheet = statusBar =
                scoremasts = effects3D = opponentArea = false;
        if (cardsRedraw) {
            ClearDiscard(false);
            ClearOpponent();
            ClearPlayer(false);
            ClearDeckBox();
            playerRedraw = backsRedraw = true;
            opponentRedraw = false;  // the backs' redraw draws the opponent
            ShowTricks(4);
            DiscardArea().Refresh();
        }
        if (rebuild) {
            ClearDisplay(1);
            LoadCardSize(o.DialogCardSize);
            if (changed(78)) {
                AdjustTableLayout();
                CheckResizeOK();
            }
            if (o.DialogScreenSize < 6) {
                SwitchRes(o.DialogScreenSize);
            } else {
                SwitchToResMax();
                RedrawDisplay();
            }
            o.HeldScreenSize = o.DialogScreenSize;
            o.HeldCardSize = o.DialogCardSize;
            ShowStandardBack(p.CardPicture);
            ShowCustomBack();
            SetScreenSizeControl();
        }
        if (playerRedraw) {
            // A hand staggered or aligned by its box needs a band of another height.
            FitTableToHand();
            SortPlayer(1);
            AdjustPlayerDisplay(1, true);
            ShowPlayer(true, 1);
            ShowButtons(1);
            ShowButtons(2);
        }
        if (opponentRedraw) {
            g.OpponentFaceUp = p.ShowOpponent && !LinkState().OnlineGame;
            if (spreadChanged) {
                AdjustOpponentDisplay(4);
                SortOpponent();
            }
            ShowOpponent(1);
        }
        if (backsRedraw) {
            LoadCustomCard();
            ShowOpponent(1);
            ClearDeckBox();
            if (g.PlayPhase == 1) ShowTrump(g.Deck[g.DeckSize], true);
            ShowTricks(4);
            ShowDeck();
        }
        if (scoremasts) CheckScoremasts();
        if (scoresheet) {
            RedrawScoresheet();
            if (g.RoundNumber != 1) ShowGameCounters();
        }
        if (opponentArea) {
            OpponentArea().SetVisible(false);
            PositionOpponentArea();
            AdjustOpponentDisplay(1);
            ShowOpponent(1);
            CheckScoremasts();
        }
        if (statusBar) RedrawStatusBar(false);
        if (music) ApplyMusicRefresh();
        if (colours) ApplyNewColors();
        if (matEffect) {
            TableLayout().TableEffectLoaded = false;
            CheckTableEffect(1);
        }
        if (mainEffect) {
            TableLayout().MainEffectLoaded = false;
            // The window's colour is not painted while the picture covers it: without the picture
            // the stored table colour shows.
            Form* main = window.MainForm();
            if (main && !p.TableEffect) main->SetBackColor(static_cast<Color>(p.MainTableColor));
            CheckMainEffect(1, -1, -1);
            if (main) main->Refresh();
        }
        if (effects3D) Apply3DEffects();
        ShowRules();
        if (speechNotice == 1) {
            Neighbours().sound->SpeakOut(0, QStringLiteral("I will speak"));
        } else if (speechNotice == -1) {
            // Heard although speech has just been switched off.
            const int kept = Audio().SpeechData.SpeechModeType;
            Audio().SpeechData.SpeechModeType = 2;
            Neighbours().sound->SpeakOut(0, QStringLiteral("I will be silent"));
            Audio().SpeechData.SpeechModeType = kept;
        }
        QString* files[] = {&p.SoundGameWin, &p.SoundGameLose, &p.SoundRoundWin, &p.SoundRoundLose, &p.SoundEntry, &p.SoundExit,
                            &p.SoundShuffle, &p.SoundCardPlace, &p.SoundKnock,   &p.SoundWelcome,   &p.SoundGoodbye};
        for (int slot = 0; slot <= 10; ++slot) *files[slot] = o.DialogSoundFiles[slot];
        SetTextBackColors();
        g.QuickDisplayActive = p.QuickDisplay;
        if (window.ToolbarVisible()) {
            CheckSoundButts();
            CheckOnlineButtons();
            CheckMuteButtons();
        }
        p.OwnRuleMaskA = OnlinePrefsEncodeA();
        p.OwnRuleMaskB = OnlinePrefsEncodeB();
        // A new pack or deal is owed until OK deals it, or the opening ends without it; the round
        // dealt under the old one is given up now.
        if (redeal) {
            o.RedealRequired = true;
            GiveUpGameInProgress();
        }
    } catch (...) {
        ReportCurrentError(Where("Options:ApplyConfigRefresh"));
    }
}

}  // namespace rvz
