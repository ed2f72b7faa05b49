// The message box's window, as ShowMessage fills it. Tests reach it through the form layer's
// modal answers to press its buttons.
#pragma once

#include "platform/controls.h"
#include "platform/forms.h"

namespace rvz {

class Dialog final : public Form {
public:
    Dialog();

    ControlArray<Label> Label1{0, 1, *this};
    Image Image2{*this};
    ControlArray<CommandButton> Command1{0, 3, *this};
    CheckBox Check1{*this, QStringLiteral("Don't show this again")};
    // The pointer code in force when the box was activated; put back when it closes.
    int DialogPointerCode = 0;

    void Command1_MouseDown(int index, int button, int shift, double x, double y);
    void Command1_Click(int index);

protected:
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

private:
    void MusicPanelLoop();
    void RegisterVoiceButtons();
    bool musicPanel_ = false;
};

}  // namespace rvz
