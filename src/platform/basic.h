// The language runtime the game's logic is written against: run-time errors with numbers,
// bounds-checked arrays with the bounds the game's tables use, rounding, number texts and
// text slicing with 1-based positions, and date values.
//
// Text is QString throughout: it counts UTF-16 units as the game's text rules assume, and it is
// what the window layer takes.
#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <stdexcept>

namespace rvz {

// ---------------------------------------------------------------------------------------------
// Run-time errors

// A numbered run-time error. Thrown by the runtime (a subscript out of range, an overflow) and by
// any code that fails; the procedures that report catch it and hand number, text and location to
// the error routine.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const QString& description);
    int Number() const { return number_; }
    const QString& Description() const { return description_; }

private:
    int number_;
    QString description_;
};

namespace err {
inline constexpr int InvalidCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int FileNotFound = 53;
inline constexpr int FileAlreadyOpen = 55;
inline constexpr int InputPastEnd = 62;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathNotFound = 76;
inline constexpr int ObjectNotSet = 91;
inline constexpr int NoSuchControl = 340;
inline constexpr int ObjectAlreadyLoaded = 360;
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int FormAlreadyShown = 400;
inline constexpr int NoImageResources = 480;
inline constexpr int InvalidPicture = 481;
}  // namespace err

// The standard text of an error number ("Subscript out of range" for 9); "Application-defined or
// object-defined error" for numbers without one.
QString ErrorText(int number);

// Throws RuntimeError; an empty description takes the standard text of the number.
[[noreturn]] void Raise(int number, const QString& description = {});

// ---------------------------------------------------------------------------------------------
// Arrays with explicit bounds. The game's tables are indexed from 1 (some from 0); keeping their
// bounds keeps their arithmetic, and an index outside them raises error 9 instead of touching
// memory that is not the table's.

template <class T, int Lo, int Hi>
class VbArray {
    static_assert(Hi >= Lo);

public:
    static constexpr int LBound = Lo;
    static constexpr int UBound = Hi;
    static constexpr int Size = Hi - Lo + 1;

    constexpr T& operator[](int i) { return data_[Index(i)]; }
    constexpr const T& operator[](int i) const { return data_[Index(i)]; }

    void Fill(const T& value) { data_.fill(value); }
    auto begin() { return data_.begin(); }
    auto end() { return data_.end(); }
    auto begin() const { return data_.begin(); }
    auto end() const { return data_.end(); }
    bool operator==(const VbArray&) const = default;

private:
    static constexpr std::size_t Index(int i) {
        if (i < Lo || i > Hi) Raise(err::SubscriptOutOfRange);
        return static_cast<std::size_t>(i - Lo);
    }
    std::array<T, Size> data_{};
};

template <class T, int Lo1, int Hi1, int Lo2, int Hi2>
class VbArray2 {
public:
    constexpr T& operator()(int i, int j) { return rows_[i][j]; }
    constexpr const T& operator()(int i, int j) const { return rows_[i][j]; }
    VbArray<T, Lo2, Hi2>& Row(int i) { return rows_[i]; }
    const VbArray<T, Lo2, Hi2>& Row(int i) const { return rows_[i]; }
    void Fill(const T& value) {
        for (auto& row : rows_) row.Fill(value);
    }
    bool operator==(const VbArray2&) const = default;

private:
    VbArray<VbArray<T, Lo2, Hi2>, Lo1, Hi1> rows_{};
};

// ---------------------------------------------------------------------------------------------
// Numbers

inline constexpr int kInt16Min = -32768;
inline constexpr int kInt16Max = 32767;

// Rounds to the nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double x);

// A fractional value stored into a 16-bit integer: rounded halves to even; error 6 outside
// -32768..32767.
int CInt(double x);
// The same into a 32-bit integer.
std::int32_t CLng(double x);
// True when the value fits a 16-bit integer.
constexpr bool FitsInt16(long long v) { return v >= kInt16Min && v <= kInt16Max; }
// Stores an integer into a 16-bit field: error 6 when it does not fit.
int CheckInt16(long long v);

// The whole part toward minus infinity (Int(-2.5) = -3) and toward zero (Fix(-2.5) = -2).
double Int(double x);
double Fix(double x);
// Integer division of the operands rounded to whole numbers, toward zero; error 11 for 0.
std::int32_t IDiv(double a, double b);
// Remainder with the sign of the dividend, of the operands rounded to whole numbers; error 11 for 0.
std::int32_t Mod(double a, double b);

// ---------------------------------------------------------------------------------------------
// Number texts. Always "." for the decimal point and no group separators, whatever the locale.

// The general number text: up to 15 significant digits, exponent form from 1E+15 and below 1E-4
// ("1.5E+20"), no leading blank ("2", "-3", "0.5").
QString CStr(double x);
// The same with a leading blank for numbers that are not negative and without the zero before
// the point (" 2", "-3", " .5").
QString Str(double x);
// The leading number of a text: blanks are skipped, reading stops at the first character that
// cannot continue the number ("2.5x" -> 2.5, "abc" -> 0). "&H" and "&O" introduce hex and octal.
double Val(const QString& text);
// A whole text (blanks around it allowed) that is a number: sign, digits, one decimal point ("."
// or ","), exponent. On success stores the value.
bool ParseNumber(const QString& text, double* value);
bool IsNumeric(const QString& text);
// "True" or "False".
QString BoolText(bool b);
// Digit patterns: "0" a digit always shown, "#" a digit shown when significant, "." the decimal
// point, "," (in the whole part) group separators; anything else is copied. Halves round away
// from zero. Format(5, "00000") = "00005", Format(0, "#0") = "0".
QString Format(double x, const QString& pattern);

// ---------------------------------------------------------------------------------------------
// Text slicing, positions from 1. Out-of-range arguments are clamped as the game's text rules
// expect; a start below 1 or a negative length raises error 5.

int Len(const QString& s);
QString Mid(const QString& s, int start, int length = -1);
QString Left(const QString& s, int length);
QString Right(const QString& s, int length);
// Position of `find` in `s` from `start` (1-based), 0 when absent; an empty `find` gives `start`.
int InStr(const QString& s, const QString& find);
int InStr(int start, const QString& s, const QString& find);
int InStrRev(const QString& s, const QString& find);
// Blanks (spaces only) removed.
QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString UCase(const QString& s);
QString LCase(const QString& s);
QString Space(int n);
QString Chr(int code);
int Asc(const QString& s);

// ---------------------------------------------------------------------------------------------
// Date values: whole days counted from 30 December 1899, the day numbering of the platform's
// date values that the game's records and date texts use.

int DateSerial(const QDate& date);
QDate DateFromSerial(int serial);

}  // namespace rvz
