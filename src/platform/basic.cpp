/*
 * Turns numbers into texts and back, narrows fractions to 16- and 32-bit integers, slices texts by
 * 1-based positions and numbers days. The numeric path is layered: RoundHalfEven feeds CInt and
 * CLng, and CLng prepares both operands of IDiv and Mod. GeneralText is the common root of CStr
 * and Str. Arguments out of range go through Raise, which throws, so a narrowing function either
 * returns the exact rounded value or does not return. Texts are read in two ways: Val takes the
 * number a text begins with and falls back to 0, while ParseNumber accepts the whole text or
 * refuses it. The functions keep no state between calls and need no order of calls.
 */
#include "platform/basic.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace rvz {

// The text is held twice: the base class keeps a std::string for what(), and description_ keeps
// the QString, so Description() needs no conversion back.
RuntimeError::RuntimeError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number), description_(description) {}

QString ErrorText(int number) {
    switch (number) {
    case err::InvalidCall: return QStringLiteral("Invalid procedure call or argument");
    case err::Overflow: return QStringLiteral("Overflow");
    case err::OutOfMemory: return QStringLiteral("Out of memory");
    case err::SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case err::DivisionByZero: return QStringLiteral("Division by zero");
    case err::TypeMismatch: return QStringLiteral("Type mismatch");
    case err::FileNotFound: return QStringLiteral("File not found");
    case err::FileAlreadyOpen: return QStringLiteral("File already open");
    case err::InputPastEnd: return QStringLiteral("Input past end of file");
    case err::PermissionDenied: return QStringLiteral("Permission denied");
    case err::PathNotFound: return QStringLiteral("Path not found");
    case err::ObjectNotSet: return QStringLiteral("Object variable or With block variable not set");
    case err::NoSuchControl: return QStringLiteral("Control array element does not exist");
    case err::ObjectAlreadyLoaded: return QStringLiteral("Object already loaded");
    case err::InvalidPropertyValue: return QStringLiteral("Invalid property value");
    case err::FormAlreadyShown: return QStringLiteral("Form already displayed; can't show modally");
    case err::NoImageResources: return QStringLiteral("Can't create AutoRedraw image");
    case err::InvalidPicture: return QStringLiteral("Invalid picture");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

// ErrorText is looked up only for an empty description, so a caller's own text replaces the
// standard one while the number stays.
void Raise(int number, const QString& description) {
    throw RuntimeError(number, description.isEmpty() ? ErrorText(number) : description);
}

// ---------------------------------------------------------------------------------------------

double RoundHalfEven(double x) {
    // nearbyint follows the current rounding mode; the program never changes it from
    // round-to-nearest-even, but a library might, so insist on it here.
    const int mode = std::fegetround();
    if (mode == FE_TONEAREST) return std::nearbyint(x);
    // The caller's mode is put back right after the one rounding, so code that set another mode
    // finds it unchanged.
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(x);
    std::fesetround(mode);
    return r;
}

int CInt(double x) {
    // NaN needs its own test: both range comparisons below are false for it, and it would reach
    // the cast, which is undefined for NaN.
    if (std::isnan(x)) Raise(err::Overflow);
    const double r = RoundHalfEven(x);
    // The range is tested after rounding, because rounding can cross the limit: 32767.4 becomes
    // 32767 and passes, 32767.5 becomes 32768 and raises, and -32768.5 goes to the even -32768 and
    // passes.
    if (r < kInt16Min || r > kInt16Max) Raise(err::Overflow);
    return static_cast<int>(r);
}

std::int32_t CLng(double x) {
    if (std::isnan(x)) Raise(err::Overflow);
    const double r = RoundHalfEven(x);
    // Both limits are exact as doubles, so the comparison is exact too: 2147483647.5 rounds to
    // 2147483648 and raises.
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
        Raise(err::Overflow);
    return static_cast<std::int32_t>(r);
}

// Takes a long long so that a sum or product worked out in a wider type is tested before it is
// narrowed.
int CheckInt16(long long v) {
    if (!FitsInt16(v)) Raise(err::Overflow);
    return static_cast<int>(v);
}

double Int(double x) { return std::floor(x); }
double Fix(double x) { return std::trunc(x); }

std::int32_t IDiv(double a, double b) {
    // The divisor is rounded before it is compared with 0, so 0.5 counts as 0 and raises error 11.
    // IDiv(7.5, 2) divides 8 by 2 and gives 4.
    const std::int32_t d = CLng(b);
    if (d == 0) Raise(err::DivisionByZero);
    const std::int32_t n = CLng(a);
    // The one quotient that does not fit: 2147483648 is one above the 32-bit maximum, and the
    // division would be undefined in C++.
    if (n == std::numeric_limits<std::int32_t>::min() && d == -1) Raise(err::Overflow);
    return n / d;
}

std::int32_t Mod(double a, double b) {
    const std::int32_t d = CLng(b);
    if (d == 0) Raise(err::DivisionByZero);
    const std::int32_t n = CLng(a);
    // Any whole number leaves 0 here. The early return keeps the lowest 32-bit value away from %
    // -1, which is undefined; it stands after CLng(a) so that a dividend out of range still
    // raises.
    if (d == -1) return 0;
    return n % d;
}

// ---------------------------------------------------------------------------------------------

namespace {

// Fifteen significant digits, as the general number text shows them; %G switches to the
// exponent form below 1E-4 and from 1E+15, the same thresholds.
QString GeneralText(double x) {
    if (std::isnan(x)) return QStringLiteral("NaN");
    if (std::isinf(x)) return x > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Also catches negative zero, which "%G" would write as "-0".
    if (x == 0) return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", x);
    QString s = QString::fromLatin1(buf);
    // "%G" gives "1.5E+20" and "1E-05" already; only a trailing "." could remain.
    const int e = s.indexOf(QLatin1Char('E'));
    // Mantissa and exponent are parted so that the trimming of zeros cannot eat into the exponent:
    // the final 0 of "1.5E+20" belongs to the 20.
    QString mant = e < 0 ? s : s.left(e);
    const QString expo = e < 0 ? QString() : s.mid(e);
    if (mant.contains(QLatin1Char('.'))) {
        while (mant.endsWith(QLatin1Char('0'))) mant.chop(1);
        if (mant.endsWith(QLatin1Char('.'))) mant.chop(1);
    }
    return mant + expo;
}

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

}  // namespace

QString CStr(double x) { return GeneralText(x); }

QString Str(double x) {
    QString s = GeneralText(x);
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    // Written as "not below 0" so that zero gets the blank as well: 0 gives " 0", 0.5 gives " .5"
    // and -0.5 gives "-.5".
    if (!(x < 0)) s.prepend(QLatin1Char(' '));
    return s;
}

double Val(const QString& text) {
    // Blanks are ignored wherever they stand, as the number reader of the game's texts does.
    QString s;
    s.reserve(text.size());
    // Line breaks go as well as blanks, before any reading, so digits on both sides of a gap join
    // up: "1 234" reads as 1234.
    for (QChar c : text)
        if (!IsBlank(c) && c != QLatin1Char('\n') && c != QLatin1Char('\r')) s.append(c);

    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
        s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        const int base = s.at(1).toUpper() == QLatin1Char('H') ? 16 : 8;
        long long v = 0;
        for (int i = 2; i < s.size(); ++i) {
            // The position in this list is the digit's value. A digit too large for the base ends
            // the number: "&O18" gives 1, "&HFF" gives 255.
            const int d = QStringLiteral("0123456789abcdef").indexOf(s.at(i).toLower());
            if (d < 0 || d >= base) break;
            v = v * base + d;
            // Stops once the value exceeds 32 bits, so that v cannot overflow however many digits
            // follow.
            if (v > 0xFFFFFFFFLL) break;
        }
        return static_cast<double>(v);
    }

    int i = 0;
    const int n = s.size();
    QString num;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) num.append(s[i++]);
    bool digits = false;
    // isDigit() also accepts the digits of other scripts; the test below 128 leaves just 0 to 9.
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        num.append(s[i++]);
        digits = true;
    }
    if (i < n && s[i] == QLatin1Char('.')) {
        num.append(s[i++]);
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            num.append(s[i++]);
            digits = true;
        }
    }
    // A sign or a point alone is no number: "-" and "." give 0.
    if (!digits) return 0;
    if (i < n && (s[i] == QLatin1Char('E') || s[i] == QLatin1Char('e') || s[i] == QLatin1Char('D') ||
                  s[i] == QLatin1Char('d'))) {
        int j = i + 1;
        QString expo = QStringLiteral("e");
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) expo.append(s[j++]);
        bool expDigits = false;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) {
            expo.append(s[j++]);
            expDigits = true;
        }
        // The exponent is collected apart and joined only if it has digits, so "2E+" still reads
        // as 2.
        if (expDigits) num.append(expo);
    }
    bool ok = false;
    const double v = num.toDouble(&ok);  // QString::toDouble is locale-independent (C locale)
    return ok ? v : 0;
}

bool ParseNumber(const QString& text, double* value) {
    QString s = text.trimmed();
    if (s.isEmpty()) return false;
    int i = 0;
    const int n = s.size();
    if (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')) ++i;
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !point) {
            point = true;
            s[i] = QLatin1Char('.');
        } else {
            break;
        }
    }
    if (!digits) return false;
    if (i < n && (s[i] == QLatin1Char('E') || s[i] == QLatin1Char('e'))) {
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
        bool expDigits = false;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            ++i;
            expDigits = true;
        }
        // Stricter than Val: "2E" is refused, not read as 2.
        if (!expDigits) return false;
    }
    if (i != n) return false;
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    // IsNumeric passes nullptr, as it needs the verdict alone.
    if (value) *value = v;
    return true;
}

bool IsNumeric(const QString& text) { return ParseNumber(text, nullptr); }

QString BoolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// Scales the number to a whole one, rounds it, and cuts its digits into whole and fraction.
// Format(1234.5, "#,##0.00") scales to 123450, cuts that into "1234" and "50", and gives
// "1,234.50".
QString Format(double x, const QString& pattern) {
    // Split the pattern into prefix literals, the digit field and suffix literals.
    auto isField = [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
    };
    int first = 0;
    while (first < pattern.size() && !isField(pattern[first])) ++first;
    int last = pattern.size() - 1;
    while (last >= first && !isField(pattern[last])) --last;
    if (first > last) return pattern;  // no digit field: the pattern is all literal
    const QString prefix = pattern.left(first);
    const QString field = pattern.mid(first, last - first + 1);
    const QString suffix = pattern.mid(last + 1);

    const int dot = field.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? field : field.left(dot);
    const QString frac = dot < 0 ? QString() : field.mid(dot + 1);
    const bool groups = whole.contains(QLatin1Char(','));
    const int minWhole = static_cast<int>(whole.count(QLatin1Char('0')));
    const int fracDigits = static_cast<int>(frac.count(QLatin1Char('0')) + frac.count(QLatin1Char('#')));
    const int minFrac = static_cast<int>(frac.count(QLatin1Char('0')));

    const double scale = std::pow(10.0, fracDigits);
    double a = std::fabs(x) * scale;
    a = std::floor(a + 0.5);  // halves away from zero
    // The sign is decided after rounding, so -0.004 with "0.00" gives "0.00" and not "-0.00".
    const bool negative = x < 0 && a != 0;

    // The largest double has 309 digits before the point, so 400 characters hold any finite value.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", a);
    // Padding to one digit more than the fraction keeps the cut below in range: 0.05 with "0.00"
    // is "5", becomes "005", and parts into "0" and "05".
    QString digitsText = QString::fromLatin1(buf);
    while (digitsText.size() <= fracDigits) digitsText.prepend(QLatin1Char('0'));
    QString wholeDigits = digitsText.left(digitsText.size() - fracDigits);
    QString fracText = digitsText.right(fracDigits);
    // Drop leading zeros of the whole part down to the required minimum.
    while (wholeDigits.size() > minWhole && wholeDigits.startsWith(QLatin1Char('0'))) wholeDigits.remove(0, 1);
    while (wholeDigits.size() < minWhole) wholeDigits.prepend(QLatin1Char('0'));
    // Optional fraction digits are dropped when they are trailing zeros.
    while (fracText.size() > minFrac && fracText.endsWith(QLatin1Char('0'))) fracText.chop(1);
    if (groups) {
        // Goes from right to left, so a comma put in does not shift the places still to come:
        // "1234567" becomes "1234,567", then "1,234,567".
        for (int i = wholeDigits.size() - 3; i > 0; i -= 3) wholeDigits.insert(i, QLatin1Char(','));
    }
    QString out = prefix;
    if (negative) out += QLatin1Char('-');
    out += wholeDigits;
    // The point goes when no fraction digit is left and none is required: 5 with "0.##" gives "5".
    // A pattern that ends in its point, such as "0.", keeps it.
    if (dot >= 0 && (!fracText.isEmpty() || minFrac > 0)) out += QLatin1Char('.') + fracText;
    else if (dot >= 0 && fracDigits == 0) out += QLatin1Char('.');
    out += suffix;
    return out;
}

// ---------------------------------------------------------------------------------------------

int Len(const QString& s) { return static_cast<int>(s.size()); }

QString Mid(const QString& s, int start, int length) {
    if (start < 1) Raise(err::InvalidCall);
    // -1 is the default length and means "to the end", so negative lengths raise from -2 down.
    if (length < -1) Raise(err::InvalidCall);
    if (start > s.size()) return {};
    return length < 0 ? s.mid(start - 1) : s.mid(start - 1, length);
}

QString Left(const QString& s, int length) {
    if (length < 0) Raise(err::InvalidCall);
    return s.left(length);
}

QString Right(const QString& s, int length) {
    if (length < 0) Raise(err::InvalidCall);
    return s.right(length);
}

int InStr(const QString& s, const QString& find) { return InStr(1, s, find); }

int InStr(int start, const QString& s, const QString& find) {
    if (start < 1) Raise(err::InvalidCall);
    // Tested before the empty `find`, so an empty text gives 0 even when `find` is empty too.
    if (start > s.size()) return 0;
    if (find.isEmpty()) return start;
    // The result counts from the beginning of `s`, not from `start`: InStr(4, "abcabc", "c") is 6.
    const auto at = s.indexOf(find, start - 1);
    return at < 0 ? 0 : static_cast<int>(at) + 1;
}

// Finds the last occurrence, with its position still counted from the left: "/" in "a/b/c" gives
// 4. An empty `find` gives the length, which is 0 for an empty text.
int InStrRev(const QString& s, const QString& find) {
    if (find.isEmpty()) return static_cast<int>(s.size());
    const auto at = s.lastIndexOf(find);
    return at < 0 ? 0 : static_cast<int>(at) + 1;
}

QString LTrim(const QString& s) {
    int i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' ')) ++i;
    return s.mid(i);
}

QString RTrim(const QString& s) {
    auto n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    return s.left(n);
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }
// Can lengthen the text ("ß" becomes "SS"), so positions found before the change may not fit the
// result.
QString UCase(const QString& s) { return s.toUpper(); }
QString LCase(const QString& s) { return s.toLower(); }

QString Space(int n) {
    if (n < 0) Raise(err::InvalidCall);
    return QString(n, QLatin1Char(' '));
}

// The code is a single UTF-16 unit, not a code page's character. Asc reverses it for every code
// from 0 to 65535.
QString Chr(int code) {
    if (code < 0 || code > 0xFFFF) Raise(err::InvalidCall);
    return QString(QChar(static_cast<char16_t>(code)));
}

int Asc(const QString& s) {
    if (s.isEmpty()) Raise(err::InvalidCall);
    // For a character beyond 0xFFFF this is the first half of its surrogate pair.
    return s.at(0).unicode();
}

// ---------------------------------------------------------------------------------------------

namespace {
// Day 0 of the numbering; 1 January 1900 is therefore 2. It is built during static initialisation,
// so static initialisers in other source files must not rely on the two functions below.
const QDate kSerialZero(1899, 12, 30);
}

// Dates before day 0 give negative numbers. An invalid date gives 0, the same as day 0 itself, so
// a caller that must tell them apart checks isValid() first.
int DateSerial(const QDate& date) { return static_cast<int>(kSerialZero.daysTo(date)); }
QDate DateFromSerial(int serial) { return kSerialZero.addDays(serial); }

}  // namespace rvz
