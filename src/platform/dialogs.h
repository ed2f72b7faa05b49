// The desktop's common dialogs the game uses: the colour chooser with its sixteen custom colours.
// Tests and the automatic modes answer a chooser in place of the user, as they do modal forms.
#pragma once

#include "platform/color.h"

#include <QColorDialog>

#include <array>
#include <functional>
#include <optional>

class QWidget;

namespace rvz::dialogs {

using CustomColors = std::array<Color, 16>;

// Shows the colour chooser on `initial` with the sixteen custom colours, modally. The custom
// colours as the user left them are written back, also after Cancel. The chosen colour, or
// std::nullopt after Cancel.
std::optional<Color> ChooseColor(Color initial, CustomColors& custom, QWidget* owner = nullptr);

// Gets the next colour chooser once it is up, inside its modal loop, and answers it (choose a
// colour and accept, or reject).
using ColorAnswer = std::function<void(QColorDialog& dialog)>;
void AnswerNextColorChooser(ColorAnswer answer);
// Drops an answer not used yet (tests).
void ClearColorAnswer();

}  // namespace rvz::dialogs
