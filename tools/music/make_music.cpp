// Composes the game's own background music into the program folder (assets/music/): three calm
// General MIDI pieces for a card table, each a standard MIDI file of one to two minutes, the same
// at every run.
// - afternoon.mid, "Garden Afternoon": G major, 4/4, a fingerpicked nylon guitar under a clarinet.
// - evening.mid, "Quiet Evening": D major, 4/4, slow electric piano arpeggios, strings and a nylon
//   guitar tune.
// - parlour.mid, "Parlour Waltz": F major, 3/4, a piano waltz under a flute.
//
// Each piece is built from a chord plan: a bass on the roots, an accompaniment pattern over
// voice-led chords, a soft string bed in places, and a tune made of phrases that land on chord
// tones on the strong beats and move by step between them; the phrases of the first section
// come back at the end, which slows down into a held last chord.
//
//     make_music <assets folder>
#include "fixed_random.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int kTicks = 480;  // per quarter note

// ------------------------------------------------------------------------------- the MIDI file

struct Event {
    long tick;
    int order;  // at the same tick: tempo and set-up first, then note-offs, then note-ons
    std::vector<std::uint8_t> bytes;
};

class Track {
public:
    void Meta(long tick, std::uint8_t type, const std::string& data) {
        std::vector<std::uint8_t> b{0xFF, type};
        Length(b, data.size());
        b.insert(b.end(), data.begin(), data.end());
        events_.push_back({tick, 0, b});
    }
    void Tempo(long tick, double bpm) {
        const auto us = std::uint32_t(std::lround(60'000'000.0 / bpm));
        Meta(tick, 0x51, std::string{char(us >> 16), char((us >> 8) & 0xFF), char(us & 0xFF)});
    }
    void Control(long tick, int channel, int controller, int value) {
        events_.push_back({tick, 1, {std::uint8_t(0xB0 | channel), std::uint8_t(controller), std::uint8_t(value)}});
    }
    void Program(long tick, int channel, int program) {
        events_.push_back({tick, 1, {std::uint8_t(0xC0 | channel), std::uint8_t(program)}});
    }
    void Note(long tick, long length, int channel, int note, int velocity) {
        velocity = std::clamp(velocity, 1, 127);
        events_.push_back({tick, 3, {std::uint8_t(0x90 | channel), std::uint8_t(note), std::uint8_t(velocity)}});
        // A note-on of velocity 0 ends the note: it keeps the running status of the note-ons.
        events_.push_back({tick + length, 2, {std::uint8_t(0x90 | channel), std::uint8_t(note), 0}});
    }
    long LastTick() const {
        long last = 0;
        for (const Event& e : events_) last = std::max(last, e.tick);
        return last;
    }

    // The track chunk: events in time order with running status, then the end of the track.
    QByteArray Chunk(long endTick) const {
        std::vector<Event> sorted = events_;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        sorted.push_back({endTick, 9, {0xFF, 0x2F, 0x00}});
        std::vector<std::uint8_t> body;
        long now = 0;
        std::uint8_t running = 0;
        for (const Event& e : sorted) {
            Length(body, std::uint32_t(e.tick - now));
            now = e.tick;
            size_t from = 0;
            if (e.bytes[0] < 0xF0) {
                if (e.bytes[0] == running) from = 1;
                running = e.bytes[0];
            } else {
                running = 0;
            }
            body.insert(body.end(), e.bytes.begin() + long(from), e.bytes.end());
        }
        QByteArray chunk("MTrk");
        for (int i = 3; i >= 0; --i) chunk.append(char((body.size() >> (8 * i)) & 0xFF));
        chunk.append(reinterpret_cast<const char*>(body.data()), qsizetype(body.size()));
        return chunk;
    }

private:
    // A variable-length quantity: seven bits a byte, the high bit set on all but the last.
    static void Length(std::vector<std::uint8_t>& out, std::uint32_t v) {
        std::uint8_t groups[5];
        int n = 0;
        do {
            groups[n++] = v & 0x7F;
            v >>= 7;
        } while (v);
        while (n-- > 0) out.push_back(std::uint8_t(groups[n] | (n ? 0x80 : 0)));
    }

    std::vector<Event> events_;
};

QByteArray MidiFile(const std::vector<Track>& tracks, long endTick) {
    QByteArray file("MThd");
    const std::uint8_t header[] = {0, 0, 0, 6, 0, 1, 0, std::uint8_t(tracks.size()), kTicks >> 8, kTicks & 0xFF};
    file.append(reinterpret_cast<const char*>(header), sizeof header);
    for (const Track& t : tracks) file.append(t.Chunk(endTick));
    return file;
}

// ----------------------------------------------------------------------------- the composition

// A chord as semitones above the key's tonic (any octave).
struct Chord {
    std::vector<int> tones;
    int root() const { return tones.front(); }
};

// Chords of the major key by their degree (1..7); seventh adds the chord's seventh.
Chord Degree(int degree, bool seventh = false) {
    static const int scale[] = {0, 2, 4, 5, 7, 9, 11};
    Chord c;
    const int n = seventh ? 4 : 3;
    for (int i = 0; i < n; ++i) {
        const int step = degree - 1 + 2 * i;
        c.tones.push_back(scale[step % 7] + 12 * (step / 7));
    }
    return c;
}

bool InScale(int pitch, int key) {
    static const bool major[12] = {true, false, true, false, true, true, false, true, false, true, false, true};
    return major[((pitch - key) % 12 + 12) % 12];
}

bool InChord(int pitch, int key, const Chord& chord) {
    for (int t : chord.tones)
        if (((pitch - key - t) % 12 + 12) % 12 == 0) return true;
    return false;
}

// The voicing of `chord` within [low, high] that moves least from `previous`: `size` notes,
// each a chord tone, no two alike.
std::vector<int> VoiceLead(const Chord& chord, int key, const std::vector<int>& previous, int low, int high,
                           int size) {
    std::vector<int> candidates;
    for (int p = low; p <= high; ++p)
        if (InChord(p, key, chord)) candidates.push_back(p);
    std::vector<int> best;
    double bestCost = 1e9;
    // Every run of `size` consecutive candidates is a close voicing; the root must be in it.
    for (size_t i = 0; i + size_t(size) <= candidates.size(); ++i) {
        std::vector<int> v(candidates.begin() + long(i), candidates.begin() + long(i) + size);
        bool hasRoot = false;
        for (int p : v) hasRoot |= ((p - key - chord.root()) % 12 + 12) % 12 == 0;
        if (!hasRoot) continue;
        double cost = 0;
        for (size_t k = 0; k < v.size(); ++k)
            cost += previous.empty() ? std::abs(v[k] - (low + high) / 2) : std::abs(v[k] - previous[std::min(k, previous.size() - 1)]);
        if (cost < bestCost) bestCost = cost, best = v;
    }
    return best;
}

// A bar's notes of the tune: start and length in beats.
struct Beat {
    double at, length;
};
using Rhythm = std::vector<Beat>;

struct Style {
    const char* title;
    int key;            // MIDI note of the tonic (its octave does not matter)
    int beats;          // per bar
    double bpm;
    int tuneProgram, compProgram, bassProgram, padProgram;
    int tuneLow, tuneHigh;  // the tune's range
    int compLow, compHigh;  // the accompaniment's chords' range; the strings sit a little higher
    std::vector<Rhythm> rhythms;  // the tune's bar patterns; the last one closes a phrase
    // The accompaniment of one bar over its voicing: (beat, length, index into the voicing or -1
    // for the bass note an octave under the lowest).
    std::vector<std::tuple<double, double, int>> pattern;
    bool bassInComp;    // the accompaniment plays its own bass (a piano waltz) and no bass track
};

struct Section {
    std::vector<Chord> chords;  // one a bar
    std::uint64_t seed;         // the tune's phrases; a section with the seed of an earlier one repeats it
    int lift;                   // raises the tune's middle, in semitones
    bool pad;
    bool tune;
};

class Composer {
public:
    explicit Composer(const Style& style) : s_(style) {
        tune_.Meta(0, 0x03, "Tune");
        comp_.Meta(0, 0x03, "Accompaniment");
        bass_.Meta(0, 0x03, "Bass");
        pad_.Meta(0, 0x03, "Strings");
        conductor_.Meta(0, 0x03, style.title);
        conductor_.Meta(0, 0x58, std::string{char(style.beats), 2, 24, 8});
        Tempo(0, style.bpm);
        Setup(tune_, 0, style.tuneProgram, 92, 64, 40);
        Setup(comp_, 1, style.compProgram, 84, 56, 45);
        Setup(bass_, 2, style.bassProgram, 92, 64, 25);
        Setup(pad_, 3, style.padProgram, 64, 72, 55);
    }

    void Play(const Section& section) {
        const long barTicks = long(s_.beats) * kTicks;
        FixedRandom tuneRandom(section.seed);
        FixedRandom feel(0xC0FFEE + bar_);
        // Every section's tune sets out from the same note, so a section played again with its
        // seed repeats its tune.
        lastTune_ = (s_.tuneLow + s_.tuneHigh) / 2 + section.lift;
        for (size_t b = 0; b < section.chords.size(); ++b) {
            const Chord& chord = section.chords[b];
            const long start = long(bar_) * barTicks;
            Accompany(start, chord, feel, false);
            if (!s_.bassInComp) Bass(start, chord, feel, false);
            if (section.pad) Pad(start, barTicks, chord, 40);
            if (section.tune) {
                const bool close = b % 4 == 3;
                const bool last = b + 1 == section.chords.size();
                TuneBar(start, chord, section.chords[(b + 1) % section.chords.size()], close, last,
                        double(b % 4) / 4.0, section.lift, tuneRandom, feel);
            }
            ++bar_;
        }
    }

    // The ending: the tonic chord over `bars` bars, slowing down, then held with the tune's tonic.
    void End(int bars) {
        const long barTicks = long(s_.beats) * kTicks;
        const Chord tonic = Degree(1, false);
        FixedRandom feel(0xBEEF);
        for (int b = 0; b < bars; ++b) {
            const long start = long(bar_) * barTicks;
            Tempo(start, s_.bpm * (1.0 - 0.08 * (b + 1)));
            if (b + 1 < bars) {
                Accompany(start, tonic, feel, false);
                if (!s_.bassInComp) Bass(start, tonic, feel, false);
                Pad(start, barTicks, tonic, 36);
            } else {
                // The last chord: everything together, held for two bars.
                Accompany(start, tonic, feel, true);
                if (!s_.bassInComp) Bass(start, tonic, feel, true);
                Pad(start, 2 * barTicks, tonic, 34);
                tune_.Note(start, 2 * barTicks - kTicks / 4, 0, Nearest(lastTune_, s_.key, true), 70);
            }
            ++bar_;
        }
        ++bar_;  // the held chord's second bar
    }

    QByteArray File() {
        // Two seconds of quiet after the last note let the room's echo die away.
        const long end = bar_ * long(s_.beats) * kTicks + 2 * kTicks;
        return MidiFile({conductor_, tune_, comp_, bass_, pad_}, end);
    }

    // Seconds the piece lasts, its tempo changes and the quiet end included.
    double Seconds() const {
        const long end = bar_ * long(s_.beats) * kTicks + 2 * kTicks;
        double seconds = 0;
        for (size_t i = 0; i < tempi_.size(); ++i) {
            const long to = i + 1 < tempi_.size() ? tempi_[i + 1].first : end;
            seconds += double(to - tempi_[i].first) / kTicks * 60.0 / tempi_[i].second;
        }
        return seconds;
    }

private:
    void Tempo(long tick, double bpm) {
        conductor_.Tempo(tick, bpm);
        tempi_.emplace_back(tick, bpm);
    }

    static void Setup(Track& t, int channel, int program, int volume, int pan, int reverb) {
        t.Program(0, channel, program);
        t.Control(0, channel, 7, volume);
        t.Control(0, channel, 10, pan);
        t.Control(0, channel, 91, reverb);
        t.Control(0, channel, 93, 10);
    }

    void Accompany(long start, const Chord& chord, FixedRandom& feel, bool final) {
        voicing_ = VoiceLead(chord, s_.key, voicing_, s_.compLow, s_.compHigh, 3);
        if (final) {
            for (int p : voicing_) comp_.Note(start, 2 * s_.beats * kTicks, 1, p, 50);
            if (s_.bassInComp) comp_.Note(start, 2 * s_.beats * kTicks, 1, BassNote(chord), 56);
            return;
        }
        for (const auto& [at, length, index] : s_.pattern) {
            const int pitch = index < 0 ? BassNote(chord) : voicing_[size_t(index) % voicing_.size()];
            const long tick = start + long(at * kTicks) + (at > 0 ? feel.Jitter(6) : 0);
            const int accent = at == 0 ? 8 : (std::fmod(at, 1.0) == 0 ? 3 : 0);
            comp_.Note(tick, long(length * kTicks) - 10, 1, pitch, 48 + accent + feel.Jitter(4));
        }
    }

    // The chord's root between D2 and C#3.
    int BassNote(const Chord& chord) const {
        const int pc = ((s_.key + chord.root()) % 12 + 12) % 12;
        int p = 36 + pc;
        if (p < 38) p += 12;
        return p;
    }

    void Bass(long start, const Chord& chord, FixedRandom& feel, bool final) {
        const int root = BassNote(chord);
        if (final) {
            bass_.Note(start, 2 * s_.beats * kTicks, 2, root, 62);
            return;
        }
        const long half = long(s_.beats) * kTicks / 2;
        bass_.Note(start, half - 20, 2, root, 66 + feel.Jitter(3));
        // The fifth above (or below when that keeps it low) on the bar's second half.
        const int fifth = root + 7 < 50 ? root + 7 : root - 5;
        bass_.Note(start + half, half - 20, 2, fifth, 58 + feel.Jitter(3));
    }

    void Pad(long start, long length, const Chord& chord, int velocity) {
        padVoicing_ = VoiceLead(chord, s_.key, padVoicing_, s_.compLow + 5, s_.compHigh + 8, 3);
        for (int p : padVoicing_) pad_.Note(start, length - 15, 3, p, velocity);
    }

    // The chord tone or, when `tonic`, the tonic nearest to `pitch` within the tune's range.
    int Nearest(int pitch, int key, bool tonic, const Chord* chord = nullptr) const {
        int best = pitch, bestDistance = 1000;
        for (int p = s_.tuneLow; p <= s_.tuneHigh; ++p) {
            const bool fits = tonic ? ((p - key) % 12 + 12) % 12 == 0 : InChord(p, key, *chord);
            if (fits && std::abs(p - pitch) < bestDistance) bestDistance = std::abs(p - pitch), best = p;
        }
        return best;
    }

    // One bar of the tune. Strong beats take chord tones near an arch that rises through the
    // phrase and falls at its end; the notes between move by step toward the next strong note. A
    // phrase's last bar holds a chord tone (the tonic at the end of a section).
    void TuneBar(long start, const Chord& chord, const Chord& next, bool close, bool last, double inPhrase,
                 int lift, FixedRandom& r, FixedRandom& feel) {
        const Rhythm& rhythm = close ? s_.rhythms.back() : s_.rhythms[size_t(r.Below(int(s_.rhythms.size()) - 1))];
        const int middle = (s_.tuneLow + s_.tuneHigh) / 2 + lift;
        for (size_t i = 0; i < rhythm.size(); ++i) {
            const Beat& beat = rhythm[i];
            const double phrasePos = inPhrase + beat.at / s_.beats / 4.0;
            const double target = middle - 3 + 7 * std::sin(3.14159 * phrasePos);
            const bool strong = std::fmod(beat.at, s_.beats == 3 ? 3.0 : 2.0) == 0 || beat.length >= 1.5;
            const bool ending = close && i + 1 == rhythm.size();
            int pitch;
            if (ending && last) {
                pitch = Nearest(lastTune_, s_.key, true);
            } else if (strong || ending) {
                int best = lastTune_;
                double bestCost = 1e9;
                for (int p = s_.tuneLow; p <= s_.tuneHigh; ++p) {
                    if (!InChord(p, s_.key, chord)) continue;
                    double cost = std::abs(p - lastTune_) * 0.8 + std::abs(p - target) * 0.6 + r.Next() * 3;
                    if (p == lastTune_) cost += 2.5;
                    if (std::abs(p - lastTune_) > 7) cost += 6;
                    if (cost < bestCost) bestCost = cost, best = p;
                }
                pitch = best;
            } else {
                // A step up or down the scale, toward the target; leaning to the next chord
                // on the bar's last note.
                const Chord& toward = i + 1 == rhythm.size() ? next : chord;
                int best = lastTune_;
                double bestCost = 1e9;
                for (int p = lastTune_ - 4; p <= lastTune_ + 4; ++p) {
                    if (p == lastTune_ || p < s_.tuneLow || p > s_.tuneHigh || !InScale(p, s_.key)) continue;
                    double cost = std::abs(p - target) * 0.5 + r.Next() * 2.5;
                    if (std::abs(p - lastTune_) > 2) cost += 2;
                    if (InChord(p, s_.key, toward)) cost -= 0.8;
                    if (cost < bestCost) bestCost = cost, best = p;
                }
                pitch = best;
            }
            lastTune_ = pitch;
            const long tick = start + long(beat.at * kTicks) + feel.Jitter(4);
            const long length = long(beat.length * kTicks) - (beat.length >= 1 ? 30 : 15);
            const int velocity = 70 + int(10 * std::sin(3.14159 * phrasePos)) + (strong ? 4 : 0) + feel.Jitter(3);
            tune_.Note(tick, length, 0, pitch, velocity);
        }
    }

    Style s_;
    Track conductor_, tune_, comp_, bass_, pad_;
    std::vector<int> voicing_, padVoicing_;
    std::vector<std::pair<long, double>> tempi_;
    int lastTune_ = 0;
    int bar_ = 0;
};

std::vector<Chord> Chords(const std::vector<int>& degrees, const std::vector<int>& sevenths = {}) {
    std::vector<Chord> out;
    for (size_t i = 0; i < degrees.size(); ++i)
        out.push_back(Degree(degrees[i], std::find(sevenths.begin(), sevenths.end(), int(i)) != sevenths.end()));
    return out;
}

struct Piece {
    const char* file;
    QByteArray bytes;
    double seconds;
};

Piece Compose(const char* file, const Style& style, const std::vector<Section>& sections, int endBars) {
    Composer c(style);
    for (const Section& s : sections) c.Play(s);
    c.End(endBars);
    return {file, c.File(), c.Seconds()};
}

Piece Afternoon() {
    Style s{"Garden Afternoon", 67, 4, 88, 71, 24, 32, 48, 67, 84, 52, 67,
            {{{0, 1.5}, {1.5, 0.5}, {2, 2}},
             {{0, 1}, {1, 1}, {2, 1}, {3, 1}},
             {{0, 2}, {2, 1}, {3, 1}},
             {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 2}},
             {{0, 3}, {3, 1}}},
            // A fingerpicked pattern: bass, then the voicing up and down in eighths.
            {{0, 1, -1}, {0.5, 0.5, 0}, {1, 0.5, 1}, {1.5, 0.5, 2}, {2, 1, -1}, {2.5, 0.5, 1}, {3, 0.5, 2}, {3.5, 0.5, 0}},
            true};
    const auto a = Chords({1, 4, 6, 5, 1, 4, 2, 5}, {7});
    const auto b = Chords({6, 4, 1, 5, 6, 4, 2, 5}, {7});
    const auto intro = Chords({1, 5});
    return Compose("afternoon.mid", s,
                   {{intro, 1, 0, false, false}, {a, 11, 0, false, true}, {a, 11, 0, true, true},
                    {b, 12, 3, true, true}, {a, 11, 0, false, true}},
                   3);
}

Piece Evening() {
    Style s{"Quiet Evening", 62, 4, 66, 24, 4, 32, 49, 66, 84, 57, 74,
            {{{0, 2}, {2, 1}, {3, 1}},
             {{0, 1.5}, {1.5, 0.5}, {2, 2}},
             {{0, 1}, {1, 1}, {2, 2}},
             {{0, 4}}},
            // Slow arpeggios in eighths over the bass.
            {{0, 0.5, 0}, {0.5, 0.5, 1}, {1, 0.5, 2}, {1.5, 0.5, 1}, {2, 0.5, 0}, {2.5, 0.5, 1}, {3, 0.5, 2}, {3.5, 0.5, 1}},
            false};
    const auto a = Chords({1, 6, 4, 5, 3, 6, 2, 5}, {0, 1, 2, 4, 5, 6});
    const auto b = Chords({4, 5, 3, 6, 2, 5, 4, 5}, {0, 2, 3, 4, 7});
    const auto intro = Chords({1, 4});
    return Compose("evening.mid", s,
                   {{intro, 21, 0, true, false}, {a, 21, 0, true, true}, {b, 22, 2, true, true},
                    {a, 21, 0, true, true}},
                   2);
}

Piece Parlour() {
    Style s{"Parlour Waltz", 65, 3, 104, 73, 0, 32, 48, 69, 88, 57, 72,
            {{{0, 2}, {2, 1}},
             {{0, 1}, {1, 1}, {2, 1}},
             {{0, 1.5}, {1.5, 0.5}, {2, 1}},
             {{0, 3}}},
            // Oom-pah-pah: the bass on one, the chord on two and three.
            {{0, 1, -1}, {1, 1, 0}, {1, 1, 1}, {1, 1, 2}, {2, 1, 0}, {2, 1, 1}, {2, 1, 2}},
            true};
    const auto a = Chords({1, 6, 2, 5, 1, 4, 5, 1}, {3, 6});
    const auto b = Chords({4, 1, 2, 6, 4, 1, 2, 5}, {7});
    const auto intro = Chords({1, 5, 1, 5}, {1, 3});
    return Compose("parlour.mid", s,
                   {{intro, 31, 0, false, false}, {a, 31, 0, false, true}, {a, 33, 0, true, true},
                    {b, 32, 3, true, true}, {b, 34, 3, true, true}, {a, 31, 0, false, true}},
                   3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_music <assets folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/music"));
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "make_music: cannot make %s\n", qPrintable(dir.path()));
        return 1;
    }
    for (const Piece& piece : {Afternoon(), Evening(), Parlour()}) {
        QFile out(dir.filePath(QString::fromLatin1(piece.file)));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(piece.bytes) != piece.bytes.size()) {
            std::fprintf(stderr, "make_music: cannot write %s\n", qPrintable(out.fileName()));
            return 1;
        }
        std::printf("%s: %lld bytes, %.1f s\n", piece.file, static_cast<long long>(piece.bytes.size()), piece.seconds);
    }
    return 0;
}
