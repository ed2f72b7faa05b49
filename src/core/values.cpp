/*
 * Converts doubles into rounded integers, yes/no answers, reversed digits and padded text. The
 * routines share no state and do not call one another. Those that can fail hand the failure to
 * ReportCurrentError with their arguments, then fall through to 0 or an empty string.
 */
#include "core/values.h"

#include "core/error.h"

#include <algorithm>

namespace rvz {

int LargerOf(double a, double b) {
    try {
        // The unrounded values are compared and only the winner is converted, so 2.5 and 1 give 2.
        return CInt(a > b ? a : b);
    } catch (...) {
        ReportCurrentError(Where("General:LargerOf", a, b));
    }
    return 0;
}

int SmallerOf(double a, double b) {
    try {
        return CInt(a < b ? a : b);
    } catch (...) {
        ReportCurrentError(Where("General:SmallerOf", a, b));
    }
    return 0;
}

bool TrueOrFalse(double value) { return value != 0; }

QString YesOrNo(double value) { return value != 0 ? QStringLiteral("Yes") : QStringLiteral("No"); }

double ReverseDigits(double number) {
    try {
        QString text = CStr(number);
        std::reverse(text.begin(), text.end());
        // Reversing puts the exponent ahead of the mantissa: "1.5E+20" becomes "02+E5.1", which is
        // cut to "5.1" here and to "5" at the point.
        const int e = text.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
        if (e >= 0) text = text.mid(e + 1);
        const int point = text.indexOf(QLatin1Char('.'));
        if (point >= 0) text = text.left(point);
        text = text.trimmed();
        // A sign at the end (the reversed text of a negative number) makes it negative.
        const bool negative = text.endsWith(QLatin1Char('-'));
        if (negative) text.chop(1);
        double value = 0;
        if (!ParseNumber(text, &value)) Raise(err::TypeMismatch);
        return negative ? -value : value;
    } catch (...) {
        ReportCurrentError(Where("General:ReverseDigits", number));
    }
    return 0;
}

QString RightFormat(double value, const QString& pattern) {
    try {
        const QString text = Format(value, pattern);
        // With "####0", 42 formats to two characters and gets three blanks.
        return text.size() < pattern.size() ? QString(pattern.size() - text.size(), QLatin1Char(' ')) + text : text;
    } catch (...) {
        ReportCurrentError(Where("General:RightFormat", value, pattern));
    }
    return {};
}

}  // namespace rvz
