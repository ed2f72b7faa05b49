// The question for a private host list's password. The password of an FTP location is never
// written to the settings (online/online_settings.h): after a start the location comes back
// without it, and the first listing asks for it here before anything connects. What is typed shows
// masked, and the answer goes into this session's keeping only.
#pragma once

#include "platform/controls.h"
#include "platform/forms.h"

#include <QString>

#include <functional>
#include <optional>

namespace rvz {

class ForumPasswordForm final : public Form {
public:
    ForumPasswordForm();

    // "Password for the host list at", the location (without its password) on a line of its own.
    Label Prompt{*this};
    TextBox Password{*this};
    // That the password is kept only while the game runs.
    Label Keeping{*this};
    CommandButton cmdOK{*this, QStringLiteral("OK")};
    CommandButton cmdCancel{*this, QStringLiteral("Cancel")};

    // Fills the prompt for the location and sizes the window to what it shows.
    void Prepare(const QString& shownLocation);

    // OK hands the password typed to this, then the window closes.
    std::function<void(const QString&)> OnAnswer;
};

// Asks for the password of `location` (an FTP location whose password place is empty) in a modal
// window over the active one: the password typed (maybe empty) on OK, nothing on Cancel or the
// close box.
std::optional<QString> AskForumPassword(const QString& location);

}  // namespace rvz
