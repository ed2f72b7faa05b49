// The preferences window Config: a modal dialog centred over the main window. Its left column
// chooses a section, by the tree of sections TreeView1 or, with the "Button Navigator" preference,
// by the column of option buttons Option2 in the frame "Section" under the tree; the chosen
// section's panel (one of the twenty Panel boxes, all in the same place) is brought to the front
// under the heading labprefhead, the only one shown; Tab goes through the window as it reads. At
// the foot: Help, OK, Cancel, Apply and the boxes "Button Navigator" (100) and "Save Preferences"
// (0).
//
// Every yes/no preference the window offers is one check box of the array optnum(0..114), each in
// its panel's frame; their click handler is optNum_Click, and the rules between them are the
// module's CheckEnabled (ui/options.h). The window lives for one opening: OK and Cancel unload it.
#pragma once

#include "audio/neighbours.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/picturebox.h"

#include <QString>

#include <span>

namespace rvz {

class Config;

// The Speech panel's controls as the audio's panel routines reach them: lists, sliders and boxes
// set here raise their events exactly as the player's changes do.
class ConfigSpeechPanel final : public AudioSpeechPanelNeighbour {
public:
    explicit ConfigSpeechPanel(Config& config) : config_(config) {}

    void ClearEngineList() override;
    void AddEngine(const QString& name) override;
    int EngineListIndex() const override;
    void SetEngineListIndex(int index) override;
    QString EngineListText() const override;

    void ClearModeList() override;
    void AddMode(const QString& name) override;
    int ModeListIndex() const override;
    void SetModeListIndex(int index) override;

    void ClearVoiceList(int slot) override;
    void AddVoice(int slot, const QString& name) override;
    int VoiceListIndex(int slot) const override;
    void SetVoiceListIndex(int slot, int index) override;
    QString VoiceListText(int slot) const override;

    int SliderMin(Slider slider, int slot) const override;
    int SliderMax(Slider slider, int slot) const override;
    void SetSliderMin(Slider slider, int slot, int value) override;
    void SetSliderMax(Slider slider, int slot, int value) override;
    void SetSliderLargeChange(Slider slider, int slot, int value) override;
    int SliderValue(Slider slider, int slot) const override;
    void SetSliderValue(Slider slider, int slot, int value) override;

    QString TestText(int slot) const override;
    void SetVoiceFramesVisible(bool on) override;
    int EnabledBoxValue() const override;
    void SetEnabledBoxValue(int value) override;
    void SetStopWhenInterruptedEnabled(bool on) override;
    void EnableApply() override;

private:
    rvz::Slider& Control(Slider slider, int slot) const;

    Config& config_;
};

class Config final : public Form {
public:
    Config();
    ~Config() override;

    // ------------------------------------------------------------------ left column and foot
    Frame fraSection{*this, QStringLiteral("Section")};
    // One button per page (18, "Dummy", never shown); the two lines part "QuickSet" from the rest.
    ControlArray<OptionButton> Option2{0, 19, fraSection};
    ControlArray<rvz::Line> Line1{0, 1, fraSection};
    // Lies in front of the navigator; hiding it uncovers the navigator.
    TreeView TreeView1{*this};
    Label labprefhead{*this};
    ControlArray<PictureBox> Panel{0, 19, *this};
    // The help text of a group node, on panel 18.
    Label panlab{Panel[18]};
    CommandButton Command3{*this, QStringLiteral("Help")};
    CommandButton cmdOK{*this, QStringLiteral("OK")};
    CommandButton cmdCancel{*this, QStringLiteral("Cancel")};
    CommandButton cmdApply{*this, QStringLiteral("Apply")};

    // ------------------------------------------------------------------ panel 0, Screen
    Frame fraScoresheetHeadings{Panel[0], QStringLiteral("Scoresheet Headings")};
    Frame fraMainWindow{Panel[0], QStringLiteral("Main Window")};
    Frame fraAppearance{Panel[0], QStringLiteral("Appearance")};
    Frame fraScoresLocation{Panel[0], QStringLiteral("Alternative Game Scores Display Location")};
    // The window sizes that fit the usable screen (SetScreenSizeControl).
    Label Label14{fraMainWindow, QStringLiteral("Size:")};
    ComboBox cboScreenSize{fraMainWindow, 2};
    // The installed font families (sorted); the label shows the chosen one.
    Label Label15{fraMainWindow, QStringLiteral("Font:")};
    ComboBox cboFont{fraMainWindow, 2};
    // The mat picture and the window picture, each beside its box.
    CommandButton Command7{fraAppearance, QStringLiteral("Browse...")};
    CommandButton Command6{fraAppearance, QStringLiteral("Browse...")};
    // One line on a picture chosen that cannot be read.
    Label labPictureNotice{Panel[0]};
    // ------------------------------------------------------------------ panel 1, Colors
    Frame fraColor{Panel[1], QStringLiteral("Color")};
    Frame fraReset{Panel[1], QStringLiteral("Reset")};
    Frame fraTarget{Panel[1], QStringLiteral("Target")};
    // "Black" or "Windows", shown only for the targets it serves.
    CommandButton Command1{fraColor, QStringLiteral("Black")};
    // The eleven targets; "Back" and "Text" of the chosen one; the sample, the notice line; the
    // chooser, the preview on the live window, the two resets.
    ControlArray<OptionButton> optColor{0, 10, fraTarget};
    ControlArray<OptionButton> Option1{0, 1, fraColor};
    Label Label3{fraColor, QStringLiteral("Text Color")};
    Label Label2{fraColor};
    CommandButton Command2{fraColor, QStringLiteral("New Color")};
    CommandButton Preview{fraColor, QStringLiteral("Preview")};
    CommandButton Command8{fraReset, QStringLiteral("Start Over")};
    CommandButton Command10{fraReset, QStringLiteral("Defaults")};
    // The target last chosen (0..10).
    int ColorTarget = 0;
    // ------------------------------------------------------------------ panel 2, Cards
    Frame fraResizing{Panel[2], QStringLiteral("When Resizing Main Window")};
    Frame fraCardFontSize{Panel[2], QStringLiteral("Card && Font Size")};
    Frame fraCardStyle{Panel[2], QStringLiteral("Card Style")};
    Frame fraCardDisplay{Panel[2], QStringLiteral("Card Display")};
    Frame fraEndOfRound{Panel[2], QStringLiteral("End Of Round")};
    ControlArray<OptionButton> optCardResize{1, 3, fraResizing};
    ComboBox cboCardSize{fraCardFontSize, 2};
    // The face designs (kept sorted, as cboCardBack) and the index notations; Label11(2) "Deck
    // Design: " and Label11(0) "Index Notation:".
    ControlArray<Label> Label11;
    ComboBox cboCardDesign{fraCardStyle, 2};
    ComboBox cboCardLang{fraCardStyle, 2};
    // ------------------------------------------------------------------ panel 3, Card Back
    Frame fraSelection{Panel[3], QStringLiteral("Selection")};
    // "Predefined" and "Custom".
    ControlArray<OptionButton> optCardBack{0, 1, fraSelection};
    // The back designs (kept sorted, as cboCardDesign) and the names of the chosen design's six
    // backs (in the order added).
    Label Label16{fraSelection, QStringLiteral("Deck Design:")};
    ComboBox cboCardBack{fraSelection, 2};
    Label Label17{fraSelection, QStringLiteral("Card Back:")};
    ComboBox Combo1{fraSelection, 2};
    // The previews, 71 x 96 pixels: the chosen built-in back and the player's own picture.
    ControlArray<PictureBox> CardBack{0, 1, fraSelection};
    // The player's own picture; one line on a picture chosen that cannot be read.
    CommandButton Command13{fraSelection, QStringLiteral("Browse...")};
    Label labBackNotice{fraSelection};
    // ------------------------------------------------------------------ panel 4, Dealing
    Frame fraDealerIndicator{Panel[4], QStringLiteral("Dealer Indicator")};
    Frame fraGameBasis{Panel[4], QStringLiteral("Game Basis")};
    Frame Frame40{Panel[4], QStringLiteral("Starter of Game or Round")};
    Frame fraQuickerDeal{Panel[4], QStringLiteral("Quicker Deal")};
    Frame fraCutForDeal{Panel[4], QStringLiteral("Cut for Deal")};
    Frame Frame19{Panel[4], QStringLiteral("Deal")};
    // "Rovavuzi", "Rorizid", "Binokel": sets GameType at once.
    ControlArray<OptionButton> optGameType{0, 2, fraGameBasis};
    Label labBasisNote{fraGameBasis, QStringLiteral("Change to the game basis or number of cards will redeal the current round.")};
    // The tournament sequence code: its caption, the code shown, the spinner (upside down, 1..100)
    // and the two labels at the spinner's ends.
    Label Label12{Frame19, QStringLiteral("Sequence code:")};
    ControlArray<Label> CountLabel{1, 1, Frame19};
    ControlArray<ScrollBar> CountScroll{1, 1, Frame19, Qt::Vertical};
    ControlArray<Label> Label5{6, 6, Frame19};
    ControlArray<Label> Label10{7, 7, Frame19};
    // ------------------------------------------------------------------ panel 5, Animation
    Frame fraInterleaving{Panel[5], QStringLiteral("Card Interleaving")};
    Frame Frame17{Panel[5], QStringLiteral("Card Animation Speed")};
    Frame fraDragAndDrop{Panel[5], QStringLiteral("Drag and Drop")};
    Frame fraAnimationControl{Panel[5], QStringLiteral("Animation Control")};
    Label Label4{Frame17, QStringLiteral("(Dealing operations are performed at triple speed)")};
    ComboBox cboAnimateSpeed{Frame17, 2};
    // ------------------------------------------------------------------ panel 6, Sound
    Frame Frame37{Panel[6], QStringLiteral("Sound File Selection")};
    Label Label7{Panel[6], QStringLiteral("Your system is not configured to play sound effects.")};
    // One button per effect (SoundSlotOfButton maps it to its slot of DialogSoundFiles) and the
    // chosen effect's file.
    ControlArray<OptionButton> optSound{0, 10, Frame37};
    TextBox txtSoundFileName{Frame37};
    CommandButton Command14{Frame37, QStringLiteral("Browse...")};
    CommandButton Command15{Frame37, QStringLiteral("Test")};
    CommandButton Command16{Frame37, QStringLiteral("Clear")};
    Label Label18{Frame37, QStringLiteral("(Welcome and Goodbye are ignored when Speech is enabled)")};
    // ------------------------------------------------------------------ panel 7, Music
    Frame Frame2{Panel[7], QStringLiteral("Current Music File Selection")};
    Frame Frame1{Panel[7], QStringLiteral("Play Method")};
    TextBox txtMusicFileName{Frame2};
    // The music test; it reads "Test" while no test plays.
    CommandButton Command19{Frame2, QStringLiteral("Test")};
    CommandButton Command18{Frame2, QStringLiteral("Browse...")};
    CommandButton Command17{Frame2, QStringLiteral("Clear")};
    // The play methods: the index is the method.
    ControlArray<OptionButton> optMusic{0, 3, Frame1};
    Label Label9{Panel[7], QStringLiteral("Your system is not configured to play MIDI music.")};
    // ------------------------------------------------------------------ panel 8, Speech
    Frame spFrame4{Panel[8], QStringLiteral("Speech Engine")};
    Frame spFrame1{Panel[8], QStringLiteral("Host")};
    Frame spFrame2{Panel[8], QStringLiteral("Opponent")};
    Frame spFrame3{Panel[8], QStringLiteral("Mode")};
    // The speech modes; position 1 is the standard mode.
    ComboBox spchmode{spFrame3, 2};
    // The installed engines.
    ComboBox spcheng{spFrame4, 2};
    // Per voice slot (0 host in spFrame1, 1 opponent in spFrame2): the voice under its label
    // Label13 (2 host, 1 opponent), the sliders of speed, pitch and volume each under its label
    // spchlab (0/1 speed, 2/3 pitch, 4/5 volume), Defaults, the text to test with and Test.
    ControlArray<Label> Label13;
    ControlArray<ComboBox> spchvoice;
    ControlArray<Label> spchlab;
    ControlArray<Slider> spchspeed;
    ControlArray<Slider> spchpitch;
    ControlArray<Slider> spchvol;
    ControlArray<CommandButton> spchdef;
    ControlArray<TextBox> spchtext;
    ControlArray<CommandButton> spchtest;
    Label Label8{Panel[8], QStringLiteral("Your system does not have a speech engine installed.")};
    // ------------------------------------------------------------------ panel 9, Game
    Frame frmAdv2{Panel[9], QStringLiteral("On Exit ...")};
    Frame frmAdv1{Panel[9], QStringLiteral("Minimize Window...")};
    Frame fraAutoRestore{Panel[9], QStringLiteral("AutoRestore")};
    Frame fraAutoResume{Panel[9], QStringLiteral("AutoResume")};
    Frame fraAutoDeal{Panel[9], QStringLiteral("AutoDeal")};
    Frame fraAutoStep{Panel[9], QStringLiteral("AutoStep")};
    // ExitMode and MinState 0..2, by the button that is on.
    ControlArray<OptionButton> optAdvExit{0, 2, frmAdv2};
    ControlArray<OptionButton> optAdvMin{0, 2, frmAdv1};
    // ------------------------------------------------------------------ panel 10, Messages
    Frame fraNoMessages{Panel[10], QStringLiteral("No Messages")};
    Frame fraNoStartReminders{Panel[10], QStringLiteral("No Start Reminders")};
    Frame fraDisplayErrorBox{Panel[10], QStringLiteral("Display Error Box")};
    Frame fraNoBell{Panel[10], QStringLiteral("No Bell")};
    Label Label6{fraNoMessages, QStringLiteral("(Automatic when scoring in status bar - see \"Screen\" tab)")};
    // ------------------------------------------------------------------ panel 11, Player
    Frame fraAdvancedFeatures{Panel[11], QStringLiteral("Advanced Features")};
    Frame fraCardTinting{Panel[11], QStringLiteral("Card Tinting")};
    Frame fraDisplayOptions{Panel[11], QStringLiteral("Display Options")};
    Frame fraSorting{Panel[11], QStringLiteral("Sorting")};
    Frame fraPlaying{Panel[11], QStringLiteral("Playing")};
    // ------------------------------------------------------------------ panel 12, Opponent
    Frame Frame24{Panel[12], QStringLiteral("Skill Level")};
    Frame fraShowCards{Panel[12], QStringLiteral("Show Cards")};
    Frame fraOpponentDisplay{Panel[12], QStringLiteral("Display")};
    ComboBox cboSkill{Frame24, 2};
    // ------------------------------------------------------------------ panel 13, Rules
    Frame fraSetDefaults{Panel[13], QStringLiteral("Set Defaults for ...")};
    Frame fraPlayingTricks{Panel[13], QStringLiteral("Playing Tricks")};
    Frame fraMeldingOptions{Panel[13], QStringLiteral("Melding Options")};
    // The defaults of one game for the 31 rule, deal and scoring boxes.
    CommandButton cmdBezDef{fraSetDefaults, QStringLiteral("Rorizid (B)")};
    CommandButton cmdPinDef{fraSetDefaults, QStringLiteral("Rovavuzi (P)")};
    CommandButton cmdBinDef{fraSetDefaults, QStringLiteral("Binokel (K)")};
    Label labDefaultsNote{fraSetDefaults, QStringLiteral("(Also alters the applicable settings in the Dealing and Scoring sections)")};
    Label labRulesNote{Panel[13], QStringLiteral("P/K/B refers to the game to which rules conventionally apply as the defaults or as common options.")};
    // ------------------------------------------------------------------ panel 14, Scoring
    Frame fraOtherScoring{Panel[14], QStringLiteral("Other Scoring Options")};
    Frame fraConventions{Panel[14], QStringLiteral("Scoring Conventions")};
    Frame fraPointsVariations{Panel[14], QStringLiteral("Points Variations")};
    Frame fraPointsAwards{Panel[14], QStringLiteral("Additional Points Awards")};
    // ------------------------------------------------------------------ panel 15, Online
    Frame OLF1{Panel[15], QStringLiteral("Private Forum")};
    Frame OLF2{Panel[15], QStringLiteral("All Connections")};
    Frame Frame3{Panel[15], QStringLiteral("IP Port")};
    Frame Frame38{Panel[15], QStringLiteral("Direct Connection ")};
    // The online settings: the private forum with its account's password (masked), the name and
    // the two switches of every connection, the port with its "Default" button, the direct host;
    // OLlab1(0), (3), (4) and (5) label the texts.
    CheckBox olprivate{OLF1, QStringLiteral("Use Private Forum")};
    TextBox OLServer{OLF1};
    TextBox OLPassword{OLF1};
    TextBox OLName{OLF2};
    CheckBox OLMinDiag{OLF2, QStringLiteral("Minimal Dialog")};
    CheckBox OLAutopilot{OLF2, QStringLiteral("Enable AutoPilot")};
    TextBox OLDefHostPort{Frame3};
    CommandButton Command5{Frame3, QStringLiteral("Default")};
    Label Label19{Frame3};
    TextBox OLFavIP{Frame38};
    ControlArray<Label> OLlab1;
    // ------------------------------------------------------------------ panel 16, QuickSet
    Frame fraPresetOperation{Panel[16], QStringLiteral("Operation")};
    Frame fraPresetInterface{Panel[16], QStringLiteral("Interface")};
    Frame fraPresetAppearance{Panel[16], QStringLiteral("Appearance")};
    Frame fraPresetAudio{Panel[16], QStringLiteral("Audio")};
    Frame fraPresetAll{Panel[16], QStringLiteral("All Of The Above")};
    // Each frame's pair: index 0 "All" ("All On"), 1 "None" ("All Off"); beside it what it covers.
    ControlArray<CommandButton> respreset{0, 1, fraPresetOperation};
    ControlArray<CommandButton> effpreset{0, 1, fraPresetInterface};
    ControlArray<CommandButton> vispreset{0, 1, fraPresetAppearance};
    ControlArray<CommandButton> aupreset{0, 1, fraPresetAudio};
    ControlArray<CommandButton> allpreset{0, 1, fraPresetAll};
    Label labPresetOperation{fraPresetOperation, QStringLiteral("AutoStart, AutoRestore, AutoResume")};
    Label labPresetInterface{fraPresetInterface, QStringLiteral("Animation, AutoMouse, Intelligent Mousepointers")};
    Label labPresetAppearance{fraPresetAppearance,
                              QStringLiteral("Toolbar, font, table/mat effects, custom card back, true corners. scoresheet, 3-D")};
    Label labPresetAudio{fraPresetAudio, QStringLiteral("Sound effects, music, speech")};
    Label labPresetAll{fraPresetAll, QStringLiteral("All On for the latest features; All Off for the look and feel of the early "
                                                    "versions (quick, quiet, simple).")};
    // ------------------------------------------------------------------ panel 17, Mouse
    Frame fraMouseDragAndDrop{Panel[17], QStringLiteral("Drag And Drop")};
    Frame fraMousePointers{Panel[17], QStringLiteral("MousePointers")};
    Frame fraAutoMouse{Panel[17], QStringLiteral("AutoMouse")};
    // ------------------------------------------------------------------ panel 19, Microphone
    Frame sprecframe1{Panel[19], QStringLiteral("Confirmation")};
    Frame sprecframe3{Panel[19], QStringLiteral("Advanced Options")};
    Frame sprecframe2{Panel[19], QStringLiteral("Invalid Word Audio Notification")};
    Label nospreclab{Panel[19], QStringLiteral("Speech Recognition is not activated on your system.")};
    // Edit and Reset of the player's own grammar file (beside box 110) and training file (box 109).
    CommandButton optGramEdit{sprecframe3, QStringLiteral("Edit")};
    CommandButton optGramReset{sprecframe3, QStringLiteral("Reset")};
    CommandButton optTrainEdit{sprecframe3, QStringLiteral("Edit")};
    CommandButton optTrainReset{sprecframe3, QStringLiteral("Reset")};

    // The check boxes, each in its frame, panel or on the window (made after them, gone before them).
    ControlArray<CheckBox> optnum;

    // The panel the last navigation showed (18 the help panel, 999 none yet), and the help topic
    // F1 opens.
    int LastPanelShown = 999;
    int HelpContextID = 0;

    // A click on a tree node (1..26); also run by the activation and the navigator switch. A click
    // on a group opens or shuts it; a move by key onto a node (`opens` false) only shows its page,
    // the keys Right and Left opening and shutting.
    void TreeView1_NodeClick(int node, bool opens = true);
    // A click on a navigator button; acts only while the window is on the screen.
    void Option2_Click(int index);
    // The long caption, naming the game basis, and the heading from the navigator's button.
    void SetConfigCaption();
    // A check box's value changed, by the player or by code.
    void optNum_Click(int index);
    void Command3_Click();
    void cmdOK_Click();
    // byPlayer: the Cancel button or the close box, not the program unloading the window.
    void cmdCancel_Click(bool byPlayer = true);
    void cmdApply_Click();
    // The choices of the Colors, Card Back, Sound and Music panels (a sound effect shows its file).
    void optColor_Click(int index);
    void optCardBack_Click(int index);
    void optSound_Click(int index);
    void optMusic_Click(int index);

    // The Colors panel: "Back"/"Text", "New Color", "Black"/"Windows", "Preview", "Start Over",
    // "Defaults"; the button and notice of the Scoresheet and Card Highlight targets.
    void Option1_Click(int index);
    void Command2_Click();
    void Command1_Click();
    void Preview_Click();
    void Command8_Click();
    void Command10_Click();
    void CheckScoreCommand();
    void CheckHiliteCommand();
    // The Messages panel's note that status messages go while the scores are in the status bar,
    // shown under box 10 or taken away with the boxes below closing up.
    void ShowStatusScoresNote(bool shown);
    // The Colors panel's notice and its button for the target chosen, the pictures' notices as the
    // Screen panel's picture boxes stand now.
    void ShowColorNotice();

    // The Screen panel: the font, the window size, the mat and window pictures' "Browse...".
    void cboFont_Click();
    void cboScreenSize_Click();
    void Command7_Click();
    void Command6_Click();

    // The Cards and Card Back panels' lists, the resize choice and the custom picture's "Browse...".
    void cboCardDesign_Click();
    void cboCardLang_Click();
    void cboCardSize_Click();
    void optCardResize_Click(int index);
    void cboCardBack_Click();
    void Combo1_Click();
    void Command13_Click();

    // The game basis, relabelling and recolouring the rule boxes; the three defaults buttons.
    void optGameType_Click(int index);
    void cmdPinDef_Click();
    void cmdBezDef_Click();
    void cmdBinDef_Click();

    // The Online, Game, Opponent, Animation and Dealing panels' own controls.
    void OLServer_Change();
    void OLPassword_Change();
    void olprivate_Click();
    void OLName_Change();
    void OLMinDiag_Click();
    void OLAutopilot_Click();
    void OLDefHostPort_Change();
    void OLFavIP_Change();
    void Command5_Click();
    void optAdvExit_Click(int index);
    void optAdvMin_Click(int index);
    void cboSkill_Click();
    void cboAnimateSpeed_Click();
    void CountScroll_Change(int index);

    // The Sound panel's Browse, Test and Clear; the Music panel's Clear, Browse and Test (a
    // toggle: "Test" plays the file shown, "Stop" stops it).
    void Command14_Click();
    void Command15_Click();
    void Command16_Click();
    void Command17_Click();
    void Command18_Click();
    void Command19_Click();

    // The Speech panel's controls and the Microphone panel's buttons: each hands its event, with
    // its voice slot, to the sound subsystem's routine for it.
    void spcheng_Click();
    void spchmode_Click();
    void spchvoice_Click(int index);
    void spchspeed_Change(int index);
    void spchpitch_Change(int index);
    void spchvol_Change(int index);
    void spchdef_Click(int index);
    void spchtest_Click(int index);
    void optGramEdit_Click();
    void optGramReset_Click();
    void optTrainEdit_Click();
    void optTrainReset_Click();

    // The QuickSet presets: index 0 "All" (or "All On"), 1 "None" (or "All Off").
    void respreset_Click(int index);
    void effpreset_Click(int index);
    void vispreset_Click(int index);
    void aupreset_Click(int index);
    void allpreset_Click(int index);

    // Brings a page to the front as the player's navigation would, by the tree or the navigator.
    void ShowPage(int page);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, CloseReason reason) override;
    void Form_Unload(bool& cancel) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Makes box `index` in a frame (or on the window) at x, y and that wide.
    CheckBox& AddBox(int index, Container& where, int x, int y, int width);
    void LayOutWindow();
    void LayOutPanels();
    // The panels' lists, option groups, texts, previews and buttons, and their handlers.
    void LayOutPanelControls();
    void WirePanelControls();
    // The Sound, Music, Speech and Microphone panels' buttons, lists and sliders, and the
    // QuickSet's buttons, with their handlers.
    void LayOutAudioPanels();
    void LayOutSpeechPanels();
    void LayOutQuickSet();
    // The sound effect whose button is on (the buttons tested in index order), as its slot of
    // DialogSoundFiles; error 9 when none is.
    int SelectedSoundSlot() const;
    // The 31 boxes of a game's defaults, in the order given, after the basis of that game.
    void SetRuleDefaults(int game, std::span<const int> order);
    // Adds the 26 nodes of the tree, the tree emptied first.
    void BuildTree();
    // The caption " Preferences" (for the player).
    void SetShortCaption();
    // Brings a panel to the front as the only one shown.
    void ShowPanel(int panel);
    // The tree of sections, or without it the navigator.
    void ShowTree(bool on);
    // What every navigation does after bringing a panel to the front.
    void ChangePanel(int panel);
    // Box 100 switched: the tree or the navigator.
    void SwitchNavigator(bool on);
    // The notices of the Sound, Music, Speech and Microphone panels from the devices there are.
    void ShowDeviceNotices();
    // The Screen, Colors, Cards and Card Back panels' own controls placed and wired.
    void LayOutAppearanceControls();
    void WireAppearanceControls();
    // The back design made the face design's, its back names listed and back 1 chosen (the
    // link box 104).
    void LinkBackDesign();
    // The audio's panel routines reach the Speech panel through this while the window is loaded.
    void ConnectSpeechPanel();
    void DisconnectSpeechPanel();

    ConfigSpeechPanel speechPanel_{*this};
    // The panel the audio had before the window was loaded, handed back when it is unloaded.
    AudioSpeechPanelNeighbour* heldSpeechPanel_ = nullptr;
};

}  // namespace rvz
