#include "automode/tutorial_underbar.h"

namespace rvz {

TutorialUnderbar::TutorialUnderbar(Container& window) : Label1(0, 1, window), Command1(0, 2, window), Line1(window) {
    const char* captions[] = {"Help", "Stop", "Next >>"};
    Command1.ForEach([&captions](CommandButton& button) {
        const int index = button.Index();
        button.SetCaption(QString::fromLatin1(captions[index]));
        button.Move(0, 0, 73, 25);
        button.SetVisible(false);
    });
    Label1.ForEach([](Label& label) {
        label.SetUseMnemonic(false);
        label.SetVisible(false);
    });
    Line1.SetVisible(false);
}

TutorialUnderbar*& TheTutorialUnderbar() {
    static TutorialUnderbar* underbar = nullptr;
    return underbar;
}

}  // namespace rvz
