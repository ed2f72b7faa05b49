#include "online/forum_password.h"

#include "core/error.h"
#include "core/state.h"
#include "online/online_settings.h"
#include "platform/fonts.h"
#include "scoring/window_layout.h"

#include <QFontMetrics>

#include <algorithm>

namespace rvz {

namespace {

constexpr int kMargin = 12;
constexpr int kGap = 8;
constexpr int kLeastInside = 300;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
constexpr int kBoxHeight = 21;

const QString kKeepingText = QStringLiteral("It is kept only while the game runs, never written.");

}  // namespace

ForumPasswordForm::ForumPasswordForm() {
    SetBorderStyle(BorderStyle::FixedDialog);
    SetShowInTaskbar(false);
    SetCaption(QStringLiteral("Private Forum Password"));
    setFont(fonts::Make(fonts::DialogFontFamily(), fonts::DialogFontSize()));
    for (Label* label : {&Prompt, &Keeping}) {
        label->SetFont(font());
        label->SetUseMnemonic(false);
    }
    Password.SetFont(font());
    Password.SetPasswordChar(QStringLiteral("*"));
    Keeping.SetCaption(kKeepingText);
    Password.SetTabIndex(0);
    cmdOK.SetTabIndex(1);
    cmdCancel.SetTabIndex(2);
    cmdOK.SetDefault(true);
    cmdCancel.SetCancel(true);
    cmdOK.OnClick = [this] {
        // The typed text leaves the window with the answer only.
        const QString typed = Password.Text();
        Password.SetText(QString());
        if (OnAnswer) OnAnswer(typed);
        Unload();
    };
    cmdCancel.OnClick = [this] { Unload(); };
}

void ForumPasswordForm::Prepare(const QString& shownLocation) {
    Password.SetText(QString());
    const QString prompt = QStringLiteral("Password for the host list at\n") + shownLocation + u':';
    Prompt.SetCaption(prompt);
    // As wide as the longest line needs in the font in use, the location's whole.
    const QFontMetrics metrics(font());
    int textWidth = metrics.horizontalAdvance(kKeepingText);
    for (const QString& line : prompt.split(u'\n')) textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    const int inside = std::max(kLeastInside, textWidth + 2 * kMargin + 4);
    const int line = metrics.height();
    int y = kMargin;
    Prompt.Move(kMargin, y, inside - 2 * kMargin, 2 * line + 2);
    y += 2 * line + 2 + kGap;
    const int boxHeight = std::max(kBoxHeight, line + 6);
    Password.Move(kMargin, y, inside - 2 * kMargin, boxHeight);
    y += boxHeight + kGap;
    Keeping.Move(kMargin, y, inside - 2 * kMargin, line + 2);
    y += line + 2 + kGap + 4;
    cmdOK.Move(inside / 2 - kButtonWidth - kGap / 2, y, kButtonWidth, kButtonHeight);
    cmdCancel.Move(inside / 2 + kGap / 2, y, kButtonWidth, kButtonHeight);
    y += kButtonHeight + kMargin;
    const QMargins frame = NonClient();
    const CoreState& core = Core();
    Move(Left(), Top(), (inside + frame.left() + frame.right()) * core.TwipsPerPixelX,
         (y + frame.top() + frame.bottom()) * core.TwipsPerPixelY);
}

std::optional<QString> AskForumPassword(const QString& location) {
    try {
        // The location as the player gave it, up to the user name; its password place is empty.
        const QString shown = LocationWithoutPassword(location).chopped(1);
        std::optional<QString> answer;
        ForumPasswordForm& form = FormInstance<ForumPasswordForm>();
        form.OnAnswer = [&answer](const QString& typed) { answer = typed; };
        form.Prepare(shown);
        // Where the online window stands: over the main window.
        PlaceOverMainWindow(form);
        form.Show(true);
        // Its buttons and its close box unload it; one still up (an answer of a test) goes too.
        if (FormLoaded<ForumPasswordForm>()) {
            FormInstance<ForumPasswordForm>().OnAnswer = nullptr;
            FormInstance<ForumPasswordForm>().Unload();
        }
        return answer;
    } catch (...) {
        ReportCurrentError(Where("Commcode:AskForumPassword"));
    }
    return std::nullopt;
}

}  // namespace rvz
