// Small value routines used across the program.
#pragma once

#include <QString>

namespace rvz {

// The upper limit is tested first, so limits the wrong way round give `high`.
template <class T>
T CheckLimits(T value, T low, T high) {
    if (value > high) return high;
    if (value < low) return low;
    return value;
}

// The larger (smaller) of two values as a 16-bit integer, halves to even; outside the 16-bit range
// the failure is reported and the result is 0.
int LargerOf(double a, double b);
int SmallerOf(double a, double b);

// True for any value but 0.
bool TrueOrFalse(double value);
// "Yes" for any value but 0, else "No".
QString YesOrNo(double value);

// The number's text read backwards up to the decimal point (the part after an exponent letter
// when there is one): 12.34 -> 43, -120 -> -21, 1.5E+20 -> 5. Feeds the shuffle's seed.
double ReverseDigits(double number);

// The value formatted by a digit pattern ("####0", "00000"), padded with blanks in front to the
// pattern's length; a longer text is kept whole.
QString RightFormat(double value, const QString& pattern);

}  // namespace rvz
