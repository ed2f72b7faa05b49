/*
 * Shows a modal box and returns which button ended it. SystemBox first stores the answer for a box
 * closed without a button, then has Fill lay out the form for the text and kind, and shows it. A
 * button's handler overwrites the stored answer and unloads the form, so the answer lives outside
 * the form in a static shared by all calls. Fill must run before Show, because the first button's
 * meaning depends on whether Fill made the second visible.
 */
#include "core/system_box.h"

#include "core/state.h"
#include "platform/fonts.h"
#include "platform/screen.h"

#include <QApplication>
#include <QStyle>

namespace rvz {

namespace {
// The answer of the box last shown (its form is gone once a button has unloaded it).
SystemBoxAnswer& Answer() {
    static SystemBoxAnswer answer = SystemBoxAnswer::Ok;
    return answer;
}
}  // namespace

SystemBoxForm::SystemBoxForm() {
    SetBorderStyle(BorderStyle::FixedDialog);
    // An "&" in the text is shown as it stands, not taken as a shortcut mark.
    lblText.SetUseMnemonic(false);
    cmdFirst.OnClick = [this] {
        Answer() = cmdSecond.Visible() ? SystemBoxAnswer::Yes : SystemBoxAnswer::Ok;
        Unload();
    };
    cmdSecond.OnClick = [this] {
        Answer() = SystemBoxAnswer::No;
        Unload();
    };
}

void SystemBoxForm::Fill(const QString& text, SystemBoxKind kind, const QString& title) {
    SetCaption(title);
    const QFont font = fonts::Make(QStringLiteral("MS Shell Dlg"), 0);
    lblText.SetFont(font);
    lblText.SetCaption(text);
    // Indexed by the value of SystemBoxKind, so the order must match the enum; SP_CustomBase marks
    // a kind without a sign.
    const QStyle::StandardPixmap signs[] = {QStyle::SP_CustomBase, QStyle::SP_MessageBoxCritical, QStyle::SP_CustomBase,
                                             QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxInformation};
    const QStyle::StandardPixmap signPicture = signs[static_cast<int>(kind)];
    const bool sign = signPicture != QStyle::SP_CustomBase;
    imgSign.SetVisible(sign);
    if (sign) {
        imgSign.SetStretch(true);
        imgSign.Move(16, 16, 32, 32);
        imgSign.SetPicture(QApplication::style()->standardIcon(signPicture).pixmap(32, 32).toImage());
    }
    const int textLeft = sign ? 64 : 16;
    const int textWidth = fonts::TextWidth(font, text) + 4;
    const int textHeight = fonts::TextHeight(font, text) + 4;
    lblText.Move(textLeft, 16, textWidth, textHeight);
    const bool question = kind == SystemBoxKind::YesNo || kind == SystemBoxKind::Question;
    cmdFirst.SetCaption(question ? QStringLiteral("&Yes") : QStringLiteral("OK"));
    cmdSecond.SetVisible(question);
    const int buttons = question ? 2 * 75 + 8 : 75;
    // The wider of text and buttons decides: a question with a sign and textWidth 100 gives
    // max(180, 190) = 190, with buttons at 16 and 99.
    const int inside = std::max(textLeft + textWidth + 16, buttons + 32);
    const int top = 16 + std::max(textHeight, sign ? 32 : 0) + 16;
    cmdFirst.Move((inside - buttons) / 2, top, 75, 25);
    cmdSecond.Move((inside - buttons) / 2 + 83, top, 75, 25);
    cmdSecond.SetCancel(question);
    cmdFirst.SetCancel(!question);
    const QMargins frame = NonClient();
    // The form is placed in twips, its controls in pixels: at 15 twips per pixel, 200 pixels
    // become 3000.
    const int width = (inside + frame.left() + frame.right()) * Core().TwipsPerPixelX;
    const int height = (top + 25 + 12 + frame.top() + frame.bottom()) * Core().TwipsPerPixelY;
    Move((screen::Width() * Core().TwipsPerPixelX - width) / 2, (screen::Height() * Core().TwipsPerPixelY - height) / 2,
         width, height);
    cmdFirst.SetTabIndex(0);
}

SystemBoxAnswer SystemBox(const QString& text, SystemBoxKind kind, const QString& title) {
    // Closed without a button: "OK", or "No" to a question. A forced end waits for no answer.
    Answer() = kind == SystemBoxKind::YesNo || kind == SystemBoxKind::Question ? SystemBoxAnswer::No : SystemBoxAnswer::Ok;
    if (Core().ForcedEnd) return Answer();
    SystemBoxForm& box = FormInstance<SystemBoxForm>();
    box.Fill(text, kind, title);
    box.Show(true);
    // A button has already unloaded the form, so box may dangle here and is not used again.
    if (FormLoaded<SystemBoxForm>()) FormInstance<SystemBoxForm>().Unload();
    return Answer();
}

}  // namespace rvz
