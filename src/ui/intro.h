// The window Intro: the start screen while the program loads (modeless, the loading step in its
// bottom line) and the About box (modal, with "OK" and the link to our home page). Both show the
// title, the version and the build, above every other window.
#pragma once

#include "platform/controls.h"
#include "platform/forms.h"

#include <QString>

namespace rvz {

// The release the window names.
inline constexpr const char* kIntroVersion = "2019";

class Intro final : public Form {
public:
    Intro();

    // The title in three lines, each over its black shadow: Label1(0) the maker, Label1(1) the
    // game, Label1(4) "(including Binokel)"; Label1(2), Label1(3), Label1(5) their shadows.
    ControlArray<Label> Label1{0, 5, *this};
    // The link to our home page (About only).
    Label weblab{*this};
    // Label3(0) the version, Label3(1) the notice line.
    ControlArray<Label> Label3{0, 1, *this};
    Label Label5{*this};
    Label lblLoading{*this};
    // "OK" (About only).
    CommandButton Command2{*this};

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;
    void Form_Click() override;
    void Form_MouseMove(int button, int shift, double x, double y) override;

private:
    // A click on the background or the title closes the window (where: the handler's location).
    void CloseByClick(const QString& where);
    void Label1_Click(int index);
    void weblab_Click();
    void weblab_MouseMove(int button, int shift, double x, double y);
    void Command2_Click();
};

// The start screen: shown without waiting; the loading line; unloaded at the end of loading or
// before a message box. IntroShowing: the window is up (HelpAsst().IntroShowing).
void ShowIntro();
void SetLoadingText(const QString& text);
void UnloadIntro();
bool IntroShowing();
// Keeps the start screen above every window or lets the player's window come over it.
void SetIntroTopmost(bool on);

// What the Help menu's "&About Zodazoda && Ruvuduz" and the toolbar's "About" do: the window as
// the About box, modal; returns when it closes.
void ShowAboutBox();

}  // namespace rvz
