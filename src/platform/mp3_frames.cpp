#include "platform/mp3_frames.h"

#include <array>
#include <cstdint>

namespace rvz::music {
namespace {

enum Version { kMpeg25 = 0, kMpeg2 = 2, kMpeg1 = 3 };
enum Layer { kLayer3 = 1, kLayer2 = 2, kLayer1 = 3 };

// Bit rates in kbit/s by bit rate index 1-14: MPEG-1 layers I, II, III; MPEG-2 and 2.5 layer I,
// then layers II and III.
constexpr std::array<std::array<int, 14>, 5> kKbps{{
    {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
}};
constexpr std::array<int, 3> kMpeg1Rates{44100, 48000, 32000};

struct Frame {
    int version = 0;
    int layer = 0;
    int sampleRate = 0;
    bool mono = false;
    int samples = 0;  // per channel
    int bytes = 0;
};

std::optional<Frame> FrameAt(QByteArrayView data, qsizetype at) {
    if (at < 0 || data.size() - at < 4) return std::nullopt;
    const auto byte = [&](int i) { return std::uint8_t(data[at + i]); };
    if (byte(0) != 0xFF || (byte(1) & 0xE0) != 0xE0) return std::nullopt;
    Frame f;
    f.version = (byte(1) >> 3) & 3;
    f.layer = (byte(1) >> 1) & 3;
    const int rateIndex = byte(2) >> 4;
    const int sampleIndex = (byte(2) >> 2) & 3;
    if (f.version == 1 || f.layer == 0 || rateIndex == 0 || rateIndex == 15 || sampleIndex == 3) return std::nullopt;
    const bool mpeg1 = f.version == kMpeg1;
    const int table = mpeg1 ? 3 - f.layer : (f.layer == kLayer1 ? 3 : 4);
    const int bitsPerSecond = kKbps[size_t(table)][size_t(rateIndex - 1)] * 1000;
    f.sampleRate = kMpeg1Rates[size_t(sampleIndex)] / (mpeg1 ? 1 : f.version == kMpeg2 ? 2 : 4);
    f.mono = (byte(3) >> 6) == 3;
    const int padding = (byte(2) >> 1) & 1;
    if (f.layer == kLayer1) {
        f.samples = 384;
        f.bytes = (12 * bitsPerSecond / f.sampleRate + padding) * 4;
    } else {
        f.samples = f.layer == kLayer3 && !mpeg1 ? 576 : 1152;
        f.bytes = f.samples / 8 * bitsPerSecond / f.sampleRate + padding;
    }
    if (data.size() - at < f.bytes) return std::nullopt;  // cut off: not played whole
    return f;
}

// The encoder's header frame (the stream's length and seek table) plays as no sound.
bool IsHeaderFrame(QByteArrayView data, qsizetype at, const Frame& f) {
    if (f.layer != kLayer3) return false;
    const QByteArrayView frame = data.sliced(at, f.bytes);
    const qsizetype sideInfo = f.version == kMpeg1 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
    const auto tagAt = [&](qsizetype offset, const char* tag) {
        return frame.size() >= offset + 4 && frame.sliced(offset, 4) == QByteArrayView(tag, 4);
    };
    return tagAt(4 + sideInfo, "Xing") || tagAt(4 + sideInfo, "Info") || tagAt(4 + 32, "VBRI");
}

// The size of an ID3v2 tag at the start (its header, a footer if flagged), or 0.
qsizetype Id3v2Size(QByteArrayView data) {
    if (data.size() < 10 || data.first(3) != QByteArrayView("ID3")) return 0;
    qsizetype size = 0;
    for (int i = 6; i < 10; ++i) {
        const auto b = std::uint8_t(data[i]);
        if (b & 0x80) return 0;  // not a tag's size (each byte holds 7 bits)
        size = (size << 7) | b;
    }
    const bool footer = (std::uint8_t(data[5]) & 0x10) != 0;
    return 10 + size + (footer ? 10 : 0);
}

// Where the stream goes on after bytes that are no frame (a decoder passes over them): the next
// frame header whose frame is followed by another, or ends the bytes; -1 where none is.
qsizetype NextFrame(QByteArrayView data, qsizetype from) {
    for (qsizetype at = data.indexOf('\xFF', from); at >= 0; at = data.indexOf('\xFF', at + 1)) {
        const std::optional<Frame> f = FrameAt(data, at);
        if (f && (at + f->bytes == data.size() || FrameAt(data, at + f->bytes))) return at;
    }
    return -1;
}

}  // namespace

std::optional<qint64> Mp3PlayingMs(QByteArrayView bytes) {
    qsizetype at = Id3v2Size(bytes);
    const std::optional<Frame> first = FrameAt(bytes, at);
    if (!first) return std::nullopt;
    if (IsHeaderFrame(bytes, at, *first)) at += first->bytes;
    qint64 micros = 0;
    int frames = 0;
    while (at >= 0 && at < bytes.size()) {
        const std::optional<Frame> f = FrameAt(bytes, at);
        if (!f) {
            at = NextFrame(bytes, at + 1);
            continue;
        }
        // Each frame by its own rate: an encoder may change it within a file.
        micros += qint64(f->samples) * 1000000 / f->sampleRate;
        ++frames;
        at += f->bytes;
    }
    // One frame that happens to start like a header is no stream: at least two.
    if (frames < 2) return std::nullopt;
    return micros / 1000;
}

}  // namespace rvz::music
