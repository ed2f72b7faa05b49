#include "model/scoreboard_lines.h"

#include "platform/basic.h"
#include "platform/file_bytes.h"
#include "platform/folders.h"

#include <QFile>

#include <cmath>

namespace rvz {

namespace {

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A whole number in plain digits; anything else (never written by the game) in the general form.
QByteArray NumberText(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15)
        return QByteArray::number(static_cast<qint64>(value));
    return CStr(value).toLatin1();
}

}  // namespace

ScoreLayout LayoutOfFirstLine(const QByteArray& data) {
    qsizetype end = data.indexOf('\n');
    if (end < 0) end = data.size();
    const auto commas = data.first(end).count(',');
    if (commas == 1) return ScoreLayout::TwoValues;
    if (commas == 3) return ScoreLayout::FourValues;
    return ScoreLayout::SixValues;
}

ScoreRecordReader::ScoreRecordReader(const QByteArray& data) : ScoreRecordReader(data, LayoutOfFirstLine(data)) {}

ScoreRecordReader::ScoreRecordReader(const QByteArray& data, ScoreLayout layout) : data_(data), layout_(layout) {}

bool ScoreRecordReader::AtEnd() const {
    for (qsizetype i = pos_; i < data_.size(); ++i) {
        if (!IsLineEnd(data_[i]) && !IsBlank(data_[i])) return false;
    }
    return true;
}

// A value runs up to the next comma or line end. Line ends between values are passed over, so a
// reader goes on across lines as it does across commas.
double ScoreRecordReader::NextValue() {
    while (pos_ < data_.size() && (IsLineEnd(data_[pos_]) || IsBlank(data_[pos_]))) ++pos_;
    if (pos_ >= data_.size()) Raise(err::InputPastEnd);
    qsizetype end = pos_;
    while (end < data_.size() && data_[end] != ',' && !IsLineEnd(data_[end])) ++end;
    const qsizetype start = pos_;
    pos_ = end < data_.size() && data_[end] == ',' ? end + 1 : end;
    // Whole numbers, as the game writes every value, are read here; anything else by the general
    // reader of numbers.
    qsizetype i = start;
    const bool negative = i < end && data_[i] == '-';
    if (negative) ++i;
    if (i < end && end - i <= 15) {
        double whole = 0;
        qsizetype digit = i;
        while (digit < end && data_[digit] >= '0' && data_[digit] <= '9') whole = whole * 10 + (data_[digit++] - '0');
        if (digit == end) return negative ? -whole : whole;
    }
    double value = 0;
    if (!ParseNumber(QString::fromLatin1(data_.mid(start, end - start)), &value)) Raise(err::TypeMismatch);
    return value;
}

ScoreRecord ScoreRecordReader::Next() {
    ScoreRecord r;
    switch (layout_) {
        case ScoreLayout::TwoValues:
            r.Skill = -1;
            r.Player = NextValue();
            r.Opponent = NextValue();
            break;
        case ScoreLayout::FourValues:
            r.Skill = NextValue();
            r.Date = NextValue();
            r.Player = NextValue();
            r.Opponent = NextValue();
            break;
        case ScoreLayout::SixValues:
            r.Pack = NextValue();
            r.Seed = NextValue();
            r.Skill = NextValue();
            r.Date = NextValue();
            r.Player = NextValue();
            r.Opponent = NextValue();
            break;
    }
    return r;
}

QByteArray ReadScoreFile(const QString& path) {
    // 32767 games (the game counter's 16 bits) and a game's rounds, at well under a hundred bytes a
    // line: a larger file is no scoreboard of ours.
    constexpr qint64 kLargestScoreFile = 8 * 1024 * 1024;
    folders::FileBytes found = folders::ReadOrdinaryFile(folders::ResolveCase(path), kLargestScoreFile, folders::Links::Refuse);
    if (found.result != folders::FileRead::Read) Raise(err::FileNotFound);
    return std::move(found.bytes);
}

QByteArray ScoreLineText(const ScoreRecord& record) {
    QByteArray line;
    for (const double value : {record.Pack, record.Seed, record.Skill, record.Date, record.Player, record.Opponent}) {
        if (!line.isEmpty()) line += ',';
        line += NumberText(value);
    }
    return line + "\r\n";
}

}  // namespace rvz
