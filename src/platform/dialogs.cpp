#include "platform/dialogs.h"

#include "platform/events.h"
#include "platform/folders.h"

#include <QSettings>
#include <QTimer>

namespace rvz::dialogs {

namespace {

struct DialogState {
    ColorAnswer colorAnswer;
};

DialogState& State() {
    static DialogState state;
    return state;
}

}  // namespace

std::optional<Color> ChooseColor(Color initial, CustomColors& custom, QWidget* owner) {
    // The toolkit keeps its own copy of the custom colours in its settings file; that file goes
    // to our config folder, not among the user's other settings (the game stores the colours
    // itself).
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folders::ConfigFolder());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folders::ConfigFolder());
    for (int i = 0; i < static_cast<int>(custom.size()); ++i) QColorDialog::setCustomColor(i, ToQColor(custom[i]));

    QColorDialog dialog(ToQColor(initial), owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (ColorAnswer answer = std::exchange(State().colorAnswer, nullptr))
        QTimer::singleShot(0, &dialog, [&dialog, answer] { answer(dialog); });
    int result;
    {
        YieldScope scope;
        result = dialog.exec();
    }
    for (int i = 0; i < static_cast<int>(custom.size()); ++i) custom[i] = FromQColor(QColorDialog::customColor(i));
    if (result != QDialog::Accepted) return std::nullopt;
    return FromQColor(dialog.selectedColor());
}

void AnswerNextColorChooser(ColorAnswer answer) { State().colorAnswer = std::move(answer); }
void ClearColorAnswer() { State().colorAnswer = nullptr; }

}  // namespace rvz::dialogs
