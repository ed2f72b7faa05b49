/*
 * Builds the underbar's controls hidden, holds the one shared pointer to it, and fits text into a
 * panel by shrinking the font. The constructor leaves the pointer alone, so it stays null until a
 * caller assigns it.
 */
#include "automode/tutorial_underbar.h"

#include "display/table/table_link.h"
#include "platform/canvas.h"

namespace rvz {

TutorialUnderbar::TutorialUnderbar(Container& window) : Label1(0, 1, window), Command1(0, 2, window), Line1(window) {
    const char* captions[] = {"Help", "Stop", "Next >>"};
    Command1.ForEach([&captions](CommandButton& button) {
        // The index picks the caption, so the array needs an entry for each button, 0 to 2.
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

void ShowInPanel(Label& panel, const QString& text) {
    constexpr double kStep = 0.25;
    double size = TheTableLayoutLink().StatusBarFontSize();
    panel.SetFontSize(size);
    panel.SetCaption(text);
    // Height is measured anew after each step; text still too tall at the legible limit overflows.
    while (panel.CaptionHeight() > panel.Height() && size - kStep >= kSmallestLegibleFontSize) {
        size -= kStep;
        panel.SetFontSize(size);
    }
}

}  // namespace rvz
