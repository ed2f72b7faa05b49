// A wave file of our own for the sound tests and benchmarks: 16-bit mono at 22050 Hz, a 440 Hz
// tone of the length given, clearly heard (peak 8000).
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cmath>
#include <numbers>

namespace rvz::testing {

inline QByteArray ToneWave(int ms) {
    const int rate = 22050;
    const int count = rate * ms / 1000;
    QByteArray samples(count * 2, '\0');
    for (int i = 0; i < count; ++i) {
        const auto v = static_cast<qint16>(8000 * std::sin(2 * std::numbers::pi * 440 * i / rate));
        qToLittleEndian<qint16>(v, samples.data() + 2 * i);
    }
    QByteArray wave;
    const auto le32 = [&wave](quint32 v) {
        char b[4];
        qToLittleEndian<quint32>(v, b);
        wave.append(b, 4);
    };
    const auto le16 = [&wave](quint16 v) {
        char b[2];
        qToLittleEndian<quint16>(v, b);
        wave.append(b, 2);
    };
    wave.append("RIFF");
    le32(36 + samples.size());
    wave.append("WAVEfmt ");
    le32(16);
    le16(1);
    le16(1);
    le32(rate);
    le32(rate * 2);
    le16(2);
    le16(16);
    wave.append("data");
    le32(samples.size());
    return wave + samples;
}

}  // namespace rvz::testing
