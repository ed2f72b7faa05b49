#include "ui/config.h"

#include "audio/speech_panel.h"
#include "audio/speech_settings.h"
#include "audio/state.h"
#include "core/error.h"
#include "core/files.h"
#include "core/message_box.h"
#include "core/pointer.h"
#include "core/rule_messages.h"
#include "core/state.h"
#include "core/system.h"
#include "display/neighbours.h"
#include "display/table/boxes.h"
#include "display/table/layout_state.h"
#include "display/table/status_bar_buttons.h"
#include "display/table/status_bar_codes.h"
#include "display/table/status_bar_controls.h"
#include "display/table/status_bar_draw.h"
#include "display/table/status_bar_geometry.h"
#include "game/round_setup.h"
#include "display/table/table_link.h"
#include "model/auto_state.h"
#include "model/state.h"
#include "platform/pointer.h"
#include "prefs/neighbours.h"
#include "prefs/state.h"
#include "prefs/typed_access.h"
#include "rules/meld_table.h"
#include "scoring/banners.h"
#include "scoring/window_layout.h"
#include "ui/help_asst.h"
#include "ui/options.h"
#include "ui/options_pictures.h"
#include "ui/options_state.h"

#include <QKeyEvent>

#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace rvz {

namespace {

// ------------------------------------------------------------------ the tree and the navigator

struct TreeNodeRow {
    const char* text;
    bool topLevel;  // a group node, the root or QuickSet; the others are children of the group above
    int page;       // kHelpPage for a group node and the root
};

constexpr TreeNodeRow kTreeNodes[] = {
    {"Preferences", true, kHelpPage}, {"Game Play", true, kHelpPage}, {"Dealing", false, 4},
    {"Rules", false, 13},             {"Scoring", false, 14},         {"Participants", true, kHelpPage},
    {"Player", false, 11},            {"Opponent", false, 12},        {"Appearance", true, kHelpPage},
    {"Screen", false, 0},             {"Colors", false, 1},           {"Cards", false, 2},
    {"Card Backs", false, 3},         {"Interface", true, kHelpPage}, {"Mouse", false, 17},
    {"Microphone", false, 19},        {"Animation", false, 5},        {"Messages", false, 10},
    {"Audio", true, kHelpPage},       {"Sound", false, 6},            {"Music", false, 7},
    {"Speech", false, 8},             {"Operation", true, kHelpPage}, {"Game", false, 9},
    {"Online", false, 15},            {"QuickSet", true, 16},
};
constexpr int kNodeCount = static_cast<int>(std::size(kTreeNodes));
constexpr int kRootNode = 1;

// The page a node shows (kHelpPage for a group node or the root); error 9 for no such node.
int PageOfNode(int node) {
    if (node < 1 || node > kNodeCount) Raise(err::SubscriptOutOfRange);
    return kTreeNodes[node - 1].page;
}

// What a group node (or the root) tells on the help panel.
QString HelpText(const QString& node) {
    if (node == QLatin1String("Preferences"))
        return QStringLiteral("The available preference settings are organized into the sections shown on the left.  Click on the "
                              "section name to expand a section, or to collapse an expanded section.\r\n\r\n"
                              "The QuickSet Preferences (at the bottom) permit you to enable or disable a group of preferences "
                              "with a single action.");
    if (node == QLatin1String("Game Play"))
        return QStringLiteral("The Game Play Preferences establish the Deal, Rule and Scoring conventions to be used.");
    if (node == QLatin1String("Participants"))
        return QStringLiteral("The Participants Preferences establish the preference settings for the Player and the Opponent, "
                              "including the opponent's skill level.");
    if (node == QLatin1String("Appearance"))
        return QStringLiteral("The Appearance Preferences define the layout and design of the main display window and the "
                              "playing cards.");
    if (node == QLatin1String("Interface"))
        return QStringLiteral("The Interface Preferences define the operation of the mouse, microphone input and card animation, "
                              "and how information and error messages are to be displayed.");
    if (node == QLatin1String("Audio")) return QStringLiteral("The Audio Preferences control the Sound, Music and Speech features.");
    if (node == QLatin1String("Operation"))
        return QStringLiteral("The Operation Preferences define how Zodazoda && Ruvuduz is to operate with respect to starting, "
                              "exiting, and when online.");
    return {};
}

// The navigator's buttons by page, and the pages from the top of the column down ("QuickSet" last,
// below the separator; "Dummy" never shows).
constexpr const char* kNavigatorCaptions[kPageCount] = {
    "Screen", "Colors", "Cards", "Card Back", "Dealing", "Animation", "Sound",    "Music", "Speech", "Game",
    "Messages", "Player", "Opponent", "Rules", "Scoring", "Online", "QuickSet", "Mouse", "Dummy", "Microphone"};
constexpr int kNavigatorOrder[] = {0, 1, 2, 3, 17, 19, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// A heading from a node's or a button's text: "Colors" gives "Color Preferences".
QString HeadingOf(const QString& text) {
    QString heading = text;
    if (heading.endsWith(QLatin1Char('s'))) heading.chop(1);
    return heading + QStringLiteral(" Preferences");
}

QString ForThePlayer() {
    const QString& player = Core().PlayerName;
    return player.isEmpty() ? QString() : QStringLiteral(" for ") + player;
}

// ------------------------------------------------------------------ layout (pixels)

// The design's layout in twips, a quarter larger: the desktop's dialog font is that much larger
// than the one the design was measured in.
int Design(int twips) { return static_cast<int>(RoundHalfEven(twips * 1.25 / 15)); }

constexpr int kClientWidth = 8250;
constexpr int kClientHeight = 5805;
// A panel's frames: full width, or half of it side by side; the rows of boxes in a frame.
constexpr int kLeft = 4;
constexpr int kFull = 500;
constexpr int kRight = 256;
constexpr int kHalf = 248;
constexpr int kRow = 19;
constexpr int kFirstRow = 18;
constexpr int kBoxIndent = 16;

int Row(int row) { return kFirstRow + row * kRow; }
int RowsHigh(int rows) { return kFirstRow + rows * kRow + 6; }

constexpr int kNoPage = 999;
constexpr int kNavigatorBox = 100;
constexpr int kMusicBox = 4;
constexpr int kSoundBox = 5;
constexpr int kSpeechBox = 101;
constexpr int kStopSpeechBox = 45;
constexpr int kLinkBackBox = 104;
constexpr int kFrameBox = 85;
constexpr int kStandardSpeechMode = 2;

}  // namespace

Config::Config() {
    SetBorderStyle(BorderStyle::FixedDialog);
    SetShowInTaskbar(false);
    SetCaption(QStringLiteral(" Preferences"));
    LayOutWindow();
    LayOutPanels();
    LayOutPanelControls();
    WirePanelControls();
    LayOutAudioPanels();
    LayOutSpeechPanels();
    LayOutQuickSet();
    LayOutAppearanceControls();
    WireAppearanceControls();

    TreeView1.OnNodeClick = [this](int node) { TreeView1_NodeClick(node); };
    TreeView1.OnNodeSelect = [this](int node) { TreeView1_NodeClick(node, false); };
    Option2.ForEach([this](OptionButton& button) {
        const int index = button.Index();
        // Selected by code while the window is filled or a node is clicked: no navigation then.
        button.OnClick = [this, index] {
            if (!Options().ConfigLoading) Option2_Click(index);
        };
    });
    optMusic.ForEach([this](OptionButton& button) {
        const int index = button.Index();
        button.OnClick = [this, index] { optMusic_Click(index); };
    });
    Command3.OnClick = [this] { Command3_Click(); };
    cmdOK.OnClick = [this] { cmdOK_Click(); };
    cmdCancel.OnClick = [this] { cmdCancel_Click(); };
    cmdApply.OnClick = [this] { cmdApply_Click(); };
    cmdOK.SetDefault(true);
    cmdCancel.SetCancel(true);
    cmdApply.SetEnabled(false);
    // The keyboard goes through the window as it reads: the left column, the panel shown, the foot.
    // Only the panel shown is on the screen (ShowPanel), so no control hidden behind it takes the
    // focus.
    Panel.ForEach([](PictureBox& panel) { panel.SetVisible(false); });
    OrderTabsByPlace();
}

void Config::ShowPanel(int panel) {
    Panel.ForEach([panel](PictureBox& each) { each.SetVisible(each.Index() == panel); });
    Panel[panel].ZOrder(0);
}

void Config::ShowTree(bool on) {
    TreeView1.SetVisible(on);
    // The navigator lies behind the tree: it is on the screen, and takes the focus, only without it.
    fraSection.SetVisible(!on);
}

CheckBox& Config::AddBox(int index, Container& where, int x, int y, int width) {
    CheckBox& box = optnum.Load(index, where, BoxCaption(index));
    box.Move(x, y, width, kRow);
    box.OnClick = [this, index] { optNum_Click(index); };
    return box;
}

void Config::LayOutWindow() {
    const int tpx = Core().TwipsPerPixelX > 0 ? Core().TwipsPerPixelX : 15;
    const int tpy = Core().TwipsPerPixelY > 0 ? Core().TwipsPerPixelY : 15;
    SizeInsideTwips(*this, Design(kClientWidth) * tpx, Design(kClientHeight) * tpy);

    fraSection.Move(Design(270), Design(90), Design(1605), Design(4845));
    constexpr int kButtonTops[] = {240, 475, 710, 945, 1180, 1415, 1650, 1885, 2120, 2355, 2590, 2825, 3060, 3295, 3530, 3765, 4000, 4250, 4560};
    for (int i = 0; i < static_cast<int>(std::size(kNavigatorOrder)); ++i)
        Option2[kNavigatorOrder[i]].Move(Design(90), Design(kButtonTops[i]), Design(1410), kRow);
    Option2.ForEach([](OptionButton& button) { button.SetCaption(QString::fromLatin1(kNavigatorCaptions[button.Index()])); });
    Option2[kHelpPage].SetVisible(false);
    Line1[0].SetPoints(Design(20), Design(4490), Design(1560), Design(4490));
    Line1[0].SetBorderColor(0x808080);
    Line1[1].SetPoints(Design(20), Design(4490) + 1, Design(1560), Design(4490) + 1);
    Line1[1].SetBorderColor(0xFFFFFF);
    TreeView1.Move(Design(120), Design(120), Design(1995), Design(5055));
    TreeView1.ZOrder(0);

    labprefhead.Move(Design(2340), Design(120), Design(5685), Design(255));
    labprefhead.SetAlignment(2);
    labprefhead.SetFontSize(9.75);
    labprefhead.SetFontBold(true);
    labprefhead.SetUseMnemonic(false);
    Panel.ForEach([](PictureBox& panel) { panel.Move(Design(2160), Design(420), Design(6100), Design(4740)); });
    panlab.Move(Design(300), Design(480), Design(5475), Design(1575));
    panlab.SetWordWrap(true);

    AddBox(kNavigatorBox, *this, Design(120), Design(5280), Design(2565));
    AddBox(0, *this, Design(120), Design(5520), Design(1755));
    const int buttonTop = Design(5340);
    Command3.Move(Design(2880), buttonTop, Design(1005), Design(375));
    cmdOK.Move(Design(4680), buttonTop, Design(1005), Design(375));
    cmdCancel.Move(Design(5880), buttonTop, Design(1005), Design(375));
    cmdApply.Move(Design(7020), buttonTop, Design(1005), Design(375));
}

void Config::LayOutPanels() {
    // Boxes one under the other in a frame, from a row on, as wide as the frame leaves them.
    const auto column = [this](Frame& frame, int x, int firstRow, std::initializer_list<int> boxes, int width = 0) {
        int row = firstRow;
        for (const int index : boxes) {
            const int indent = index < 0 ? kBoxIndent : 0;
            const int box = index < 0 ? -index : index;
            AddBox(box, frame, x + indent, Row(row++), (width > 0 ? width : frame.width() - x - 8) - indent);
        }
    };
    const auto notice = [](Label& label, int top) {
        label.Move(8, top, kFull - 8, 34);
        label.SetWordWrap(true);
        label.SetUseMnemonic(false);
    };
    // A negative number below is a box indented under the one before it.

    // Screen: the table and mat pictures' boxes leave room for their "Browse..." buttons.
    fraAppearance.Move(kLeft, 0, kHalf, RowsHigh(7));
    column(fraAppearance, 12, 0, {78, -82, -83});
    column(fraAppearance, 12, 3, {1, 2}, 140);
    column(fraAppearance, 12, 5, {3, 31});
    fraMainWindow.Move(kRight, 0, kHalf, RowsHigh(1) + 56);
    column(fraMainWindow, 12, 0, {86});
    fraScoresheetHeadings.Move(kRight, fraMainWindow.y() + fraMainWindow.height() + 4, kHalf, RowsHigh(4));
    column(fraScoresheetHeadings, 12, 0, {70, 66, -6, 65});
    fraScoresLocation.Move(kLeft, fraScoresheetHeadings.y() + fraScoresheetHeadings.height() + 4, kFull, RowsHigh(3));
    column(fraScoresLocation, 12, 0, {51, 48, 49});

    // Colors: the targets on the left, the colour and its tools beside them, the resets below.
    fraTarget.Move(kLeft, 0, 170, RowsHigh(11));
    fraColor.Move(178, 0, 326, RowsHigh(11));
    fraReset.Move(kLeft, RowsHigh(11) + 4, kFull, 56);
    Command1.Move(12, 124, 96, 25);

    // Cards.
    fraResizing.Move(kLeft, 0, kHalf, RowsHigh(3));
    const char* resizing[] = {"Do not change sizes", "AutoSize per window size", "AutoSize to largest possible"};
    optCardResize.ForEach([&resizing](OptionButton& option) {
        option.SetCaption(QString::fromLatin1(resizing[option.Index() - 1]));
        option.Move(12, Row(option.Index() - 1), kHalf - 20, kRow);
    });
    fraCardFontSize.Move(kLeft, RowsHigh(3) + 4, kHalf, RowsHigh(1) + 30);
    column(fraCardFontSize, 12, 0, {71});
    cboCardSize.Move(12, Row(1) + 4, 150, 24);
    fraCardStyle.Move(kRight, 0, kHalf, 112);
    fraCardDisplay.Move(kRight, 116, kHalf, RowsHigh(3));
    column(fraCardDisplay, 12, 0, {99, 32, 17});
    fraEndOfRound.Move(kLeft, 116 + RowsHigh(3) + 4, kFull, RowsHigh(1));
    column(fraEndOfRound, 12, 0, {18});

    // Card Back: the predefined backs on the left, the custom picture on the right.
    fraSelection.Move(kLeft, 0, kFull, 300);
    column(fraSelection, 12, 0, {kLinkBackBox});
    optCardBack[0].SetCaption(QStringLiteral("Predefined"));
    optCardBack[0].Move(12, 76, 200, kRow);
    optCardBack[1].SetCaption(QStringLiteral("Custom"));
    optCardBack[1].Move(260, 76, 200, kRow);
    AddBox(kFrameBox, fraSelection, 260 + kBoxIndent, 100, 110);

    // Dealing.
    fraGameBasis.Move(kLeft, 0, kFull, RowsHigh(1) + 18);
    fraDealerIndicator.Move(kLeft, RowsHigh(1) + 22, kFull, RowsHigh(1));
    column(fraDealerIndicator, 12, 0, {103});
    const int starterTop = fraDealerIndicator.y() + fraDealerIndicator.height() + 4;
    Frame40.Move(kLeft, starterTop, kHalf, RowsHigh(2));
    column(Frame40, 12, 0, {60, 61});
    fraCutForDeal.Move(kRight, starterTop, kHalf, RowsHigh(1));
    column(fraCutForDeal, 12, 0, {7});
    fraQuickerDeal.Move(kRight, starterTop + RowsHigh(1) + 4, kHalf, RowsHigh(2));
    column(fraQuickerDeal, 12, 0, {8, 52});
    Frame19.Move(kLeft, fraQuickerDeal.y() + fraQuickerDeal.height() + 4, kFull, RowsHigh(3) + 8);
    column(Frame19, 12, 0, {34, -24, -63}, 290);
    AddBox(57, Frame19, 320, Row(0), 170);
    Label12.Move(336, Row(1) + 2, 100, 16);
    CountLabel[1].Move(336, Row(2) + 4, 40, 16);
    CountLabel[1].SetCaption(QStringLiteral("1"));
    CountScroll[1].Move(440, Row(1), 17, 46);
    CountScroll[1].SetMin(1);
    CountScroll[1].SetMax(100);
    CountScroll[1].SetValue(100);
    Label5[6].Move(460, Row(1), 30, 14);
    Label5[6].SetCaption(QStringLiteral("100"));
    Label10[7].Move(460, Row(1) + 32, 30, 14);
    Label10[7].SetCaption(QStringLiteral("1"));

    // Animation.
    fraInterleaving.Move(kLeft, 0, kFull, RowsHigh(2));
    column(fraInterleaving, 12, 0, {96, 97});
    Frame17.Move(kLeft, RowsHigh(2) + 4, kFull, RowsHigh(1) + 48);
    AddBox(53, Frame17, 12, Row(0) + 30, 470);
    Label4.Move(12 + kBoxIndent + 4, Row(1) + 30, 440, 16);
    fraDragAndDrop.Move(kLeft, Frame17.y() + Frame17.height() + 4, kFull, RowsHigh(1));
    column(fraDragAndDrop, 12, 0, {19});
    fraAnimationControl.Move(kLeft, fraDragAndDrop.y() + fraDragAndDrop.height() + 4, kFull, RowsHigh(2));
    column(fraAnimationControl, 12, 0, {20, 33});

    // Sound and Music: the notice takes the place of what it replaces.
    AddBox(kSoundBox, Panel[6], 8, 4, 200);
    Frame37.Move(kLeft, 28, kFull, 200);
    notice(Label7, 32);
    AddBox(kMusicBox, Panel[7], 8, 4, 200);
    Frame2.Move(kLeft, 28, kFull, 84);
    txtMusicFileName.Move(12, 22, kFull - 112, 24);
    Command19.Move(kFull - 92, 22, 80, 24);
    const char* methods[] = {"Single File Play", "Repeat File Play", "Cycle through directory", "Random within directory"};
    optMusic.ForEach([&methods](OptionButton& option) {
        option.SetCaption(QString::fromLatin1(methods[option.Index()]));
        option.Move(12, Row(option.Index()), 300, kRow);
    });
    Frame1.Move(kLeft, 116, kFull, RowsHigh(4));
    notice(Label9, 32);

    // Speech: the two voices above, the mode and the engine below, the switches between.
    spFrame1.Move(kLeft, 0, kHalf, 212);
    spFrame2.Move(kRight, 0, kHalf, 212);
    AddBox(kSpeechBox, Panel[8], 12, 218, 120);
    AddBox(kStopSpeechBox, Panel[8], 140, 218, 250);
    spFrame3.Move(kLeft, 242, kHalf, 54);
    spFrame4.Move(kRight, 242, kHalf, 54);
    spchmode.Move(12, 20, kHalf - 24, 24);
    notice(Label8, 4);

    // Game.
    frmAdv2.Move(kLeft, 0, kHalf, RowsHigh(3));
    frmAdv1.Move(kRight, 0, kHalf, RowsHigh(3));
    int top = RowsHigh(3) + 4;
    for (const auto& [frame, box] : {std::pair<Frame*, int>{&fraAutoRestore, 64}, {&fraAutoResume, 14}, {&fraAutoDeal, 13},
                                     {&fraAutoStep, 59}}) {
        frame->Move(kLeft, top, kFull, RowsHigh(1));
        column(*frame, 12, 0, {box});
        top += RowsHigh(1) + 4;
    }

    // Messages: the note sits under the box it explains, while it shows.
    ShowStatusScoresNote(false);
    column(fraNoMessages, 12, 0, {87, 10});
    Label6.Move(12 + kBoxIndent + 4, Row(2), 440, 16);
    AddBox(35, fraNoMessages, 12, Row(2), 470);
    for (const auto& [frame, box] : {std::pair<Frame*, int>{&fraNoStartReminders, 11}, {&fraDisplayErrorBox, 9}, {&fraNoBell, 12}})
        column(*frame, 12, 0, {box});

    // Player.
    fraAdvancedFeatures.Move(kLeft, 0, kHalf, RowsHigh(3));
    column(fraAdvancedFeatures, 12, 0, {102, 80, 79});
    fraSorting.Move(kRight, 0, kHalf, RowsHigh(3));
    column(fraSorting, 12, 0, {23, 105, 25});
    fraCardTinting.Move(kLeft, RowsHigh(3) + 4, kFull, RowsHigh(1));
    column(fraCardTinting, 12, 0, {81});
    fraDisplayOptions.Move(kLeft, fraCardTinting.y() + RowsHigh(1) + 4, kFull, RowsHigh(2));
    column(fraDisplayOptions, 12, 0, {26, 47});
    fraPlaying.Move(kLeft, fraDisplayOptions.y() + RowsHigh(2) + 4, kFull, RowsHigh(3));
    column(fraPlaying, 12, 0, {22, 21, 43});

    // Opponent.
    Frame24.Move(kLeft, 0, kFull, 52);
    fraShowCards.Move(kLeft, 56, kFull, RowsHigh(2));
    column(fraShowCards, 12, 0, {30, 84});
    fraOpponentDisplay.Move(kLeft, 60 + RowsHigh(2), kFull, RowsHigh(3));
    column(fraOpponentDisplay, 12, 0, {27, 29, 28});

    // Rules: the melds in two columns, each box's refinement under it.
    fraSetDefaults.Move(kLeft, 0, kFull, 67);
    fraPlayingTricks.Move(kLeft, 71, kFull, RowsHigh(3));
    column(fraPlayingTricks, 12, 0, {40, -55, -76});
    fraMeldingOptions.Move(kLeft, 75 + RowsHigh(3), kFull, RowsHigh(7));
    column(fraMeldingOptions, 12, 0, {39, 62, 58, 42, 77, -41, 74}, 236);
    column(fraMeldingOptions, kHalf + 8, 0, {75, 88, 89, 90, 91, 92, 93}, 236);

    // Scoring.
    fraOtherScoring.Move(kLeft, 0, kFull, RowsHigh(2));
    column(fraOtherScoring, 12, 0, {106, 72}, 236);
    column(fraOtherScoring, kHalf + 8, 0, {73, 94}, 236);
    fraConventions.Move(kLeft, RowsHigh(2) + 4, kFull, RowsHigh(4));
    column(fraConventions, 12, 0, {36, 37, 38, 54});
    fraPointsVariations.Move(kLeft, fraConventions.y() + RowsHigh(4) + 4, kFull, RowsHigh(2));
    column(fraPointsVariations, 12, 0, {56, 95});
    fraPointsAwards.Move(kLeft, fraPointsVariations.y() + RowsHigh(2) + 4, kFull, RowsHigh(2));
    column(fraPointsAwards, 12, 0, {46, 44});

    // Online.
    OLF1.Move(kLeft, 0, kFull, 70);
    OLF2.Move(kLeft, 74, kFull, 96);
    Frame3.Move(kLeft, 174, kFull, 52);
    Frame38.Move(kLeft, 230, kFull, 70);

    // QuickSet.
    top = 0;
    for (Frame* frame : {&fraPresetOperation, &fraPresetInterface, &fraPresetAppearance, &fraPresetAudio, &fraPresetAll}) {
        frame->Move(kLeft, top, kFull, 56);
        top += 60;
    }

    // Mouse.
    fraMouseDragAndDrop.Move(kLeft, 0, kFull, RowsHigh(1));
    column(fraMouseDragAndDrop, 12, 0, {98});
    fraMousePointers.Move(kLeft, RowsHigh(1) + 4, kFull, RowsHigh(4));
    column(fraMousePointers, 12, 0, {50, 67, -68, -69});
    fraAutoMouse.Move(kLeft, RowsHigh(1) + RowsHigh(4) + 8, kFull, RowsHigh(2));
    column(fraAutoMouse, 12, 0, {15, 16});

    // Microphone: the personal files' boxes leave room for their "Edit" and "Reset" buttons.
    AddBox(112, Panel[19], 8, 4, 200);
    sprecframe1.Move(kLeft, 28, kFull, RowsHigh(3));
    column(sprecframe1, 12, 0, {114, 113, 111});
    sprecframe3.Move(kLeft, 32 + RowsHigh(3), kFull, 80);
    AddBox(110, sprecframe3, 12, 22, 250);
    AddBox(109, sprecframe3, 12, 50, 250);
    sprecframe2.Move(kLeft, sprecframe3.y() + 84, kFull, RowsHigh(2));
    column(sprecframe2, 12, 0, {108, 107});
    notice(nospreclab, 4);
}

Config::~Config() { DisconnectSpeechPanel(); }

void Config::Form_Load() {
    try {
        ConnectSpeechPanel();
        PlaceOverMainWindow(*this);
        KeepMainWindowInSight(*this);
    } catch (...) {
        ReportCurrentError(Where("Conf:Form_Load"));
    }
}

void Config::BuildTree() {
    TreeView1.ClearNodes();
    int group = 0;
    for (int i = 0; i < kNodeCount; ++i) {
        const TreeNodeRow& row = kTreeNodes[i];
        const int node = TreeView1.AddNode(QString::fromLatin1(row.text), row.topLevel ? 0 : group);
        if (row.topLevel) group = node;
    }
}

void Config::Form_Activate() {
    OptionsState& o = Options();
    try {
        if (o.ConfigActivated) return;
        cmdOK.SetEnabled(true);
        cmdCancel.SetEnabled(true);
        LastPanelShown = kNoPage;
        // Emptied first, so that an activation run again after an error does not add the nodes twice.
        BuildTree();
        if (o.PreferencesNode == 0) o.PreferencesNode = kRootNode;
        ShowTree(!Prefs().ButtonNavigator);
        if (TreeView1.Visible()) {
            TreeView1.SetSelectedNode(o.PreferencesNode);
            TreeView1.EnsureVisible(o.PreferencesNode);
            TreeView1.SetFocus();
            TreeView1_NodeClick(o.PreferencesNode);
        }
        labprefhead.SetFontName(TheTableLayoutLink().StatusBarFontName());
        SetShortCaption();
        const bool layouts = TableLayout().CardLayoutsPresent;
        cboCardSize.SetEnabled(layouts);
        optCardResize.ForEach([layouts](OptionButton& option) { option.SetEnabled(layouts); });
        if (Prefs().AutoDialog && !AutoState().AutoActive)
            pointer::MoveOntoOnceShown(cmdCancel, QPoint(cmdCancel.Width() / 2, cmdCancel.Height() / 2));
        o.ConfigLoading = true;
        HelpContextID = o.PreferencesPage == 0 ? 2000 : o.PreferencesPage + 2001;
        if (!TreeView1.Visible()) {
            Option2[o.PreferencesPage].SetValue(true);
            Option2_Click(o.PreferencesPage);
        }
        Command1.SetVisible(false);
        optColor_Click(0);
        const int back = Prefs().CardPicture > 6 ? 1 : 0;
        optCardBack_Click(back);
        optCardBack[back].SetValue(true);
        optSound_Click(0);
        optMusic_Click(PrefsNeighbours().sound->MusicPlayMethod());
        if (!isVisible()) QWidget::show();
        o.ColorsPreviewed = false;
        o.MusicTested = false;
        ShowDeviceNotices();
        o.ConfigLoading = false;
        o.ConfigActivated = true;
        rvz::SetMousePointer(pointercode::Normal);
    } catch (...) {
        ReportCurrentError(Where("Conf:Form_Activate"));
    }
}

void Config::ShowDeviceNotices() {
    const CoreState& core = Core();
    const bool engine = Audio().EngineInstalled[0];
    Label8.SetVisible(!engine);
    optnum[kSpeechBox].SetEnabled(engine);
    for (Frame* frame : {&spFrame1, &spFrame2, &spFrame3, &spFrame4}) frame->SetVisible(engine);
    const bool recogniser = Audio().SpeechRecAvailable;
    if (!recogniser) nospreclab.SetCaption(MicrophoneNotice());
    nospreclab.SetVisible(!recogniser);
    for (ControlBase* control : std::initializer_list<ControlBase*>{&optnum[112], &sprecframe1, &sprecframe2, &sprecframe3})
        control->SetVisible(recogniser);
    Label7.SetVisible(!core.WaveDevicePresent);
    Frame37.SetVisible(core.WaveDevicePresent);
    optnum[kSoundBox].SetVisible(core.WaveDevicePresent);
    if (!core.WaveDevicePresent) optnum[kSoundBox].SetValue(0);
    Label9.SetVisible(!core.MidiDevicePresent);
    Frame1.SetVisible(core.MidiDevicePresent);
    Frame2.SetVisible(core.MidiDevicePresent);
    optnum[kMusicBox].SetVisible(core.MidiDevicePresent);
    if (!core.MidiDevicePresent) optnum[kMusicBox].SetValue(0);
}

void Config::TreeView1_NodeClick(int node, bool opens) {
    OptionsState& o = Options();
    QString text;
    try {
        text = TreeView1.NodeText(node);
        const int panel = PageOfNode(node);
        if (panel == kHelpPage) {
            panlab.SetCaption(HelpText(text));
            // A group opens or closes at each click; the root has nothing to open.
            if (opens && TreeView1.NodeChildren(node) > 0) TreeView1.SetExpanded(node, !TreeView1.Expanded(node));
        }
        if (!isVisible()) return;
        o.PreferencesPage = panel == kHelpPage ? 0 : panel;
        o.ConfigLoading = true;
        Option2[o.PreferencesPage].SetValue(true);
        o.ConfigLoading = false;
        o.PreferencesNode = TreeView1.SelectedNode();
        SetShortCaption();
        labprefhead.SetCaption(text == QLatin1String("Preferences") ? text : HeadingOf(text));
        ShowPanel(panel);
        ChangePanel(panel);
    } catch (...) {
        ReportCurrentError(Where("Conf:TreeView1_NodeClick", text));
    }
}

void Config::Option2_Click(int index) {
    OptionsState& o = Options();
    try {
        if (!isVisible()) return;
        o.PreferencesPage = index;
        o.PreferencesNode = o.PanelTreeMap[index];
        SetConfigCaption();
        ShowPanel(index);
        ChangePanel(index);
    } catch (...) {
        ReportCurrentError(Where("Conf:Option2_Click", index));
    }
}

void Config::ChangePanel(int panel) {
    const OptionsState& o = Options();
    TableLayoutState& table = TableLayout();
    // On the Colors panel the status bar shows the error colours at work.
    if (o.PreferencesPage == kColorsPage && LastPanelShown != kColorsPage) {
        table.StatusErrorText = QStringLiteral("This is a color test");
        DrawButtonDown(kErrorField);
    } else if (o.PreferencesPage != kColorsPage && LastPanelShown == kColorsPage) {
        if (Game().CuttingForDeal != 0) {
            DrawButtonUp(kCutButton);
        } else if (table.AwaitingStartClick) {
            ClearStatusBar();
            ShowStartButton(true);
            if (Prefs().StatusScores) CheckScoremasts();
        }
        table.StatusErrorText.clear();
        DrawButtonDown(kMessageField);
    }
    if (o.PreferencesPage == kCardBackPage) ShowCustomBack();
    HelpContextID = o.PreferencesPage + 2001;
    LastPanelShown = panel;
}

void Config::SetShortCaption() { SetCaption(QStringLiteral(" Preferences") + ForThePlayer()); }

void Config::SetConfigCaption() {
    try {
        SetCaption(GameTitle + QStringLiteral(" Preferences (") + DescribeGameType() + QLatin1Char(')') + ForThePlayer());
        labprefhead.SetCaption(HeadingOf(Option2[Options().PreferencesPage].Caption()));
    } catch (...) {
        ReportCurrentError(Where("Conf:SetConfigCaption"));
    }
}

void Config::optNum_Click(int index) {
    OptionsState& o = Options();
    try {
        if (o.ConfigLoading) return;
        CheckBox& box = optnum[index];
        const bool ticked = box.Value() == 1;
        if (index == kSpeechBox) {
            // Without an engine there is nothing to speak with: the box stays clear (the panel's
            // notice says why).
            if (ticked && !Audio().EngineInstalled[0]) {
                o.ConfigLoading = true;
                box.SetValue(0);
                o.ConfigLoading = false;
                return;
            }
            // Speech on or off at once, the mode kept; ticked with no mode at all, the standard one.
            int mode = std::abs(SpeechModeInUse());
            if (ticked && mode == 0) {
                mode = kStandardSpeechMode;
                if (spchmode.ListCount() > kStandardSpeechMode - 1) spchmode.SetListIndex(kStandardSpeechMode - 1);
            }
            SetSpeechModeInUse(ticked ? mode : -mode);
            optnum[kStopSpeechBox].SetEnabled(SpeechModeInUse() > 0);
            cmdApply.SetEnabled(true);
            return;
        }
        if ((index == 1 || index == 2) && ticked && optnum[1].Value() + optnum[2].Value() + (optCardBack[1].Value() ? 1 : 0) > 1) {
            // A second picture in use on a display of few colours.
            CheckResWarning();
            cmdApply.SetEnabled(true);
        } else if (index == kMusicBox && ticked &&
                   (txtMusicFileName.Text().isEmpty() || txtMusicFileName.Text() == QLatin1String(kNoMusicText))) {
            SoundBell();
            const FormHold self(*this);
            ShowMessage(QStringLiteral("Select music file before enabling music."), 1, QStringLiteral("OK"), {}, {}, {}, 1,
                        QStringLiteral("Cannot Enable Music"));
            if (self.Stands()) {
                o.ConfigLoading = true;
                box.SetValue(0);
                o.ConfigLoading = false;
            }
        } else if (index == kNavigatorBox) {
            SwitchNavigator(ticked);
        } else if (index == kLinkBackBox && ticked && cboCardDesign.ListIndex() != cboCardBack.ListIndex()) {
            LinkBackDesign();
        } else {
            if (index == kFrameBox) {
                Prefs().CardFrame = ticked;
                ShowCustomBack();
            }
            if (index == 23) o.PlayerSortChanged = true;
            if (index == 25) o.SortBySuitChanged = true;
            if (index == 26) o.StaggerChanged = true;
            if (index == 32) o.ColorMeldsChanged = true;
            cmdApply.SetEnabled(true);
        }
        CheckEnabled(index);
        // The Colors panel tells whether a picture hides the colour by the boxes as they stand.
        if (index == kTableEffectBox || index == kMatEffectBox) ShowColorNotice();
        // The deal and the pack are named in the title with the game.
        if (index == 63 || index == 34 || index == 24) SetConfigCaption();
    } catch (...) {
        ReportCurrentError(Where("Conf:optNum_Click", index));
    }
}

void Config::ShowStatusScoresNote(bool shown) {
    // The note takes a line of its own under box 10; without it the boxes below close up.
    constexpr int kNoteRoom = 17;
    const int room = shown ? kNoteRoom : 0;
    Label6.SetVisible(shown);
    fraNoMessages.Move(kLeft, 0, kFull, RowsHigh(3) + room);
    if (optnum.Exists(35)) optnum[35].Move(optnum[35].Left(), Row(2) + room);
    int top = RowsHigh(3) + room + 4;
    for (Frame* frame : {&fraNoStartReminders, &fraDisplayErrorBox, &fraNoBell}) {
        frame->Move(kLeft, top, kFull, RowsHigh(1));
        top += RowsHigh(1) + 4;
    }
}

void Config::SwitchNavigator(bool on) {
    OptionsState& o = Options();
    if (on) {
        // A group node (or the root) has no page of its own: the navigator shows Screen for it.
        if (PageOfNode(o.PreferencesNode > 0 ? o.PreferencesNode : kRootNode) == kHelpPage) o.PreferencesPage = 0;
        Option2_Click(o.PreferencesPage);
        ShowTree(false);
    } else {
        ShowTree(true);
        const int node = o.PreferencesNode > 0 ? o.PreferencesNode : kRootNode;
        TreeView1.SetSelectedNode(node);
        TreeView1.EnsureVisible(node);
        TreeView1.SetFocus();
        TreeView1_NodeClick(node);
    }
    Prefs().ButtonNavigator = !TreeView1.Visible();
    IniWrite(Core().PlayerName, QStringLiteral("ButtonNavigator"), Prefs().ButtonNavigator, 999);
}

void Config::Command3_Click() {
    try {
        const int page = Options().PreferencesPage;
        ShowHelp(page == 0 ? 2000 : page + 2001);
    } catch (...) {
        ReportCurrentError(Where("Conf:Command3_Click"));
    }
}

void Config::keyPressEvent(QKeyEvent* event) {
    if (KeyCodeOf(*event) == key::F1) {
        ShowHelp(HelpContextID);
        event->accept();
        return;
    }
    Form::keyPressEvent(event);
}

namespace {

// The status bar as it stood before the window opened: the cut's button raised, or the start
// button of a game waiting for its first click.
void RestoreStatusBar() {
    if (Game().CuttingForDeal) {
        DrawButtonUp(995);
    } else if (TableLayout().AwaitingStartClick) {
        ClearStatusBar();
        ShowStartButton(true);
        if (Prefs().StatusScores) CheckScoremasts();
    }
}

// The counters the Colors panel's test text covered: the bar right of the buttons cleared, its top
// line drawn again, then the fields.
void RepaintStatusFields() {
    PictureBox& bar = StatusBar();
    bar.FilledBox(TableLayout().StatusButtonsRight, 0, bar.ScaleWidth(), bar.ScaleHeight(), bar.BackColor());
    bar.Line(0, 0, bar.ScaleWidth(), 0, kBlack);
    for (const int item : {10, 13, 14, 15, 16, 17}) DrawButtonDown(item);
}

// The pack, the deal or the basis applied in this opening: a new game once the window is gone,
// unless a deal waits for its click anyway (it deals the new game). The request is spent either
// way. The game played under the old rules was given up, its seed with it, and the player's files
// brought up to it, by the Apply that stored the new ones.
void DealWhatWasApplied() {
    OptionsState& o = Options();
    const bool redeal = o.RedealRequired && !TableLayout().AwaitingStartClick;
    o.RedealRequired = false;
    if (redeal) InitiateRedeal(false);
}

}  // namespace

void Config::cmdOK_Click() {
    try {
        OptionsState& o = Options();
        cmdOK.SetEnabled(false);
        cmdCancel.SetEnabled(false);
        ErrorMessage(0);
        rvz::SetMousePointer(pointercode::Wait);
        // Previewed colours are on the table: they are applied in full, also when nothing else
        // was changed (or the colours were put back), so that the table and the preferences agree.
        if (cmdApply.Enabled() || o.ColorsPreviewed) {
            cmdApply.SetEnabled(false);
            // A refused apply leaves the window up on the panel to mend.
            if (!ApplyConfigOptions()) {
                cmdApply.SetEnabled(true);
                cmdOK.SetEnabled(true);
                cmdCancel.SetEnabled(true);
                rvz::SetMousePointer(pointercode::Normal);
                return;
            }
        }
        RestoreStatusBar();
        if (o.PreferencesPage == kColorsPage) {
            Prefs().DisplayMeldablePoints = TrueFalse(optnum[47]) != 0;
            SetButtonPositions();
            TableLayout().StatusErrorText.clear();
            if (!TableLayout().AwaitingStartClick) RepaintStatusFields();
        } else {
            DrawButtonDown(18);
        }
        Hide();
        Unload();
        DealWhatWasApplied();
        rvz::SetMousePointer(pointercode::Normal);
    } catch (...) {
        ReportCurrentError(Where("Conf:cmdOK_Click"));
    }
}

void Config::cmdApply_Click() {
    try {
        cmdApply.SetEnabled(false);
        cmdOK.SetEnabled(false);
        cmdCancel.SetEnabled(false);
        rvz::SetMousePointer(pointercode::Wait);
        // A refused apply keeps the changes pending.
        if (!ApplyConfigOptions()) cmdApply.SetEnabled(true);
        rvz::SetMousePointer(pointercode::Normal);
        cmdOK.SetEnabled(true);
        cmdCancel.SetEnabled(true);
    } catch (...) {
        ReportCurrentError(Where("Conf:cmdApply_Click"));
    }
}

void Config::cmdCancel_Click(bool byPlayer) {
    try {
        OptionsState& o = Options();
        cmdCancel.SetEnabled(false);
        cmdOK.SetEnabled(false);
        if (Core().PlayerName == FinishingSentinel) return;
        // The basis changes as it is chosen; Cancel takes it back.
        Prefs().GameType = o.HeldGameType;
        RevertColors();
        if (o.ColorsPreviewed) ApplyNewColors();
        if (o.MusicTested) RevertMusic();
        RevertOthers();
        RecoverSpeechConfig();
        ErrorMessage(0);
        RestoreStatusBar();
        if (o.PreferencesPage == kColorsPage) {
            Prefs().DisplayMeldablePoints = TrueFalse(o.HeldOptions[47]) != 0;
            SetButtonPositions();
            TableLayout().StatusErrorText.clear();
            if (!TableLayout().AwaitingStartClick)
                RepaintStatusFields();
            else if (Game().CuttingForDeal)
                DrawButtonDown(13);
        } else {
            DrawButtonDown(18);
        }
        Hide();
        Unload();
        // Cancel undoes only what was not applied: a pack, deal or basis applied in this opening
        // stays, and the round dealt under the old one must not play on under its rules. The
        // player's Cancel deals the new game as OK would; the program's own unload (another player
        // taking over) deals nothing, since that player's game comes instead.
        if (byPlayer)
            DealWhatWasApplied();
        else
            o.RedealRequired = false;
    } catch (...) {
        ReportCurrentError(Where("Conf:cmdCancel_Click"));
    }
}

void Config::Form_QueryUnload(bool& cancel, CloseReason reason) {
    try {
        if (Core().ShuttingDown) {
            cancel = true;
            return;
        }
        // The close box, or any close the program did not ask for itself, is Cancel.
        if (reason != CloseReason::Program) cmdCancel_Click();
    } catch (...) {
        ReportCurrentError(Where("Conf:Form_QueryUnload", cancel ? -1 : 0, static_cast<int>(reason)));
    }
}

void Config::Form_Unload(bool& cancel) {
    try {
        if (Core().ShuttingDown) {
            cancel = true;
            return;
        }
        // Unloaded by the program without OK or Cancel.
        if (isVisible()) cmdCancel_Click(false);
    } catch (...) {
        ReportCurrentError(Where("Conf:Form_Unload", cancel ? -1 : 0));
    }
    if (!cancel) DisconnectSpeechPanel();
}

void Config::optMusic_Click(int index) {
    try {
        // Filling the window takes the method and the file too, without it being a change.
        ReviseMusicSettings();
        if (!Options().ConfigLoading) cmdApply.SetEnabled(true);
    } catch (...) {
        ReportCurrentError(Where("Conf:optMusic_Click", index));
    }
}

}  // namespace rvz
