// The plain message box of the error report, the diagnostic file's question and the update check:
// the text, an optional sign (critical stop, question, information), and "OK" or "Yes" and "No". Unlike ShowMessage it has no guard,
// speech or layout rules of its own: it must work even while the program is failing.
#pragma once

#include "platform/controls.h"
#include "platform/forms.h"

#include <QString>

namespace rvz {

// Plain and Critical have "OK", YesNo and Question "Yes" and "No"; Critical, Question and
// Information show their sign.
enum class SystemBoxKind { Plain, Critical, YesNo, Question, Information };
enum class SystemBoxAnswer { Ok, Yes, No };

// Shows the box modally; closing it without a button answers "OK" (or "No" to a question).
SystemBoxAnswer SystemBox(const QString& text, SystemBoxKind kind, const QString& title);

// Its window (tests answer it through the form layer's modal answers).
class SystemBoxForm final : public Form {
public:
    SystemBoxForm();
    void Fill(const QString& text, SystemBoxKind kind, const QString& title);

    Image imgSign{*this};
    Label lblText{*this};
    CommandButton cmdFirst{*this, QStringLiteral("OK")};
    CommandButton cmdSecond{*this, QStringLiteral("No")};
};

}  // namespace rvz
