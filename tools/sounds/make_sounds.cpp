// Synthesises the game's default sound effects into the program folder (assets/Sounds/): 16-bit
// mono wave files at 22050 Hz, each under two seconds, the same at every run.
// - card.wav: a card laid on the table, a short swish and a soft slap on the cloth.
// - shuffle.wav: a riffle shuffle, the patter of the two halves falling together, then the pack
//   squared with a tap.
// - knock.wav: two raps of a knuckle on a wooden table.
// - fdwnrnd.wav, fdlsrnd.wav: a round won (a rising marimba figure) or lost (a falling one).
// - fdwngame.wav, fdlsgame.wav: a game won (a short brass fanfare) or lost (a sliding trombone).
// - fdenter.wav, fdexit.wav: the program starting (a rising celesta sparkle) and ending (falling).
// - welcome.wav, goodbye.wav: a greeting (a rising vibraphone call) and a farewell (falling home).
//
//     make_sounds <assets folder>
#include "fixed_random.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2 * std::numbers::pi;

using Samples = std::vector<double>;

int Frames(double seconds) { return int(std::lround(seconds * kRate)); }

// Frequency of a note by its MIDI number (69 = A4 = 440 Hz).
double Hz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

// A second-order filter (the audio cookbook's biquads).
class Biquad {
public:
    static Biquad LowPass(double f, double q) { return Make(f, q, 0); }
    static Biquad HighPass(double f, double q) { return Make(f, q, 1); }
    static Biquad BandPass(double f, double q) { return Make(f, q, 2); }

    double Run(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }
    void Apply(Samples& s) {
        for (double& x : s) x = Run(x);
    }

private:
    static Biquad Make(double f, double q, int kind) {
        const double w = kTwoPi * std::min(f, kRate * 0.45) / kRate;
        const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
        Biquad b;
        double b0, b1, b2;
        if (kind == 0) {
            b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
        } else if (kind == 1) {
            b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
        } else {
            b0 = alpha, b1 = 0, b2 = -alpha;
        }
        const double a0 = 1 + alpha;
        b.b0_ = b0 / a0, b.b1_ = b1 / a0, b.b2_ = b2 / a0;
        b.a1_ = -2 * c / a0, b.a2_ = (1 - alpha) / a0;
        return b;
    }

    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Adds `part` into `into` from `at` seconds on, scaled by `gain`, growing `into` as needed. The
// part's last 8 ms fade out, so that a voice cut short never clicks.
void Mix(Samples& into, const Samples& part, double at, double gain = 1) {
    const size_t start = size_t(Frames(at)), fade = size_t(Frames(0.008));
    if (into.size() < start + part.size()) into.resize(start + part.size(), 0);
    for (size_t i = 0; i < part.size(); ++i) {
        const size_t left = part.size() - i;
        const double g = left < fade ? double(left) / double(fade) : 1.0;
        into[start + i] += gain * g * part[i];
    }
}

// A rise of `attack` seconds, then a fall with the time constant `decay`.
double Strike(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return std::sin(0.5 * std::numbers::pi * t / attack);
    return std::exp(-(t - attack) / decay);
}

// A struck bar: partials at the given ratios of the fundamental, each with its own amplitude and
// decay (the higher ones die sooner); partials above the band are left out.
struct Partial {
    double ratio, amp, decay;
};
Samples Struck(double f, double seconds, const std::vector<Partial>& partials, double attack = 0.003,
               double tremoloHz = 0, double tremoloDepth = 0) {
    Samples s(Frames(seconds), 0);
    for (const Partial& p : partials) {
        const double pf = f * p.ratio;
        if (pf > kRate * 0.45) continue;
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = double(i) / kRate;
            s[i] += p.amp * Strike(t, attack, p.decay) * std::sin(kTwoPi * pf * t);
        }
    }
    if (tremoloDepth > 0) {
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = double(i) / kRate;
            s[i] *= 1 - tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * tremoloHz * t));
        }
    }
    return s;
}

// Tuned wooden bar: the fundamental, its fourth and tenth partials as a marimba's bars are cut.
Samples Marimba(double note, double seconds) {
    const double f = Hz(note), d = 0.45 * std::pow(440.0 / f, 0.5);
    return Struck(f, seconds, {{1, 1.0, d}, {4, 0.22, d / 5}, {9.9, 0.05, d / 12}}, 0.004);
}

// Metal bar with a slow tremolo, softly struck.
Samples Vibraphone(double note, double seconds, double decay = 0.9) {
    const double f = Hz(note);
    return Struck(f, seconds, {{1, 1.0, decay}, {3.98, 0.12, decay / 6}, {9.95, 0.03, decay / 15}}, 0.006,
                  5.2, 0.18);
}

// Small bell plates: bright and short, nearly harmonic.
Samples Celesta(double note, double seconds) {
    const double f = Hz(note);
    return Struck(f, seconds, {{1, 1.0, 0.5}, {2, 0.18, 0.18}, {3.01, 0.10, 0.09}, {4.2, 0.05, 0.05}}, 0.002);
}

// A brass voice: harmonics falling off with their number, brighter when blown harder, with a
// swell, a held part, a release and a vibrato that grows in after the attack. `glideTo` bends the
// pitch over the note (a trombone's slide), in semitones.
Samples Brass(double note, double seconds, double brightness, double vibratoDepth = 0.004, double glideTo = 0) {
    const double attack = 0.035, release = 0.1;
    const int n = Frames(seconds + 2.5 * release);
    Samples s(n, 0);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        double env;
        if (t < attack) env = t / attack;
        else if (t < seconds) env = 0.85 + 0.15 * std::exp(-(t - attack) / 0.08);
        else env = 0.85 * std::exp(-(t - seconds) / (release / 3));
        const double vib = 1 + vibratoDepth * std::min(1.0, t / 0.25) * std::sin(kTwoPi * 5.0 * t);
        const double bend = glideTo * std::min(1.0, t / std::max(seconds, 0.01));
        const double f = Hz(note + bend) * vib;
        phase += kTwoPi * f / kRate;
        // Brightness follows the breath: the attack and the louder part carry more harmonics.
        const double bright = brightness * (0.6 + 0.4 * env);
        double v = 0;
        for (int h = 1; h <= 24; ++h) {
            if (f * h > kRate * 0.45) break;
            v += std::pow(double(h), -1.1) * std::exp(-double(h - 1) / (1 + 6 * bright)) * std::sin(phase * h);
        }
        s[i] = env * v;
    }
    return s;
}

// A sustained soft chord under a melody: sine voices with slow attack and release.
Samples Pad(const std::vector<double>& notes, double seconds, double attack, double release) {
    const int n = Frames(seconds + release);
    Samples s(n, 0);
    for (double note : notes) {
        const double f = Hz(note);
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / kRate;
            double env = std::min(1.0, t / attack);
            if (t > seconds) env *= std::exp(-(t - seconds) / (release / 4));
            s[i] += env * (std::sin(kTwoPi * f * t) + 0.15 * std::sin(kTwoPi * 2 * f * t));
        }
    }
    return s;
}

// Filtered noise with an envelope: the sound of paper, cloth and edges.
Samples Noise(FixedRandom& r, double seconds, const std::function<double(double)>& envelope,
              std::vector<Biquad> filters) {
    Samples s(Frames(seconds), 0);
    for (size_t i = 0; i < s.size(); ++i) {
        double x = r.Noise();
        for (Biquad& f : filters) x = f.Run(x);
        s[i] = x * envelope(double(i) / kRate);
    }
    return s;
}

// A damped resonance (one mode of a struck body), its pitch sinking a little as it rings.
Samples Mode(double f, double amp, double decay, double seconds, double sink = 0) {
    Samples s(Frames(seconds), 0);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        phase += kTwoPi * f * (1 - sink * (1 - std::exp(-t / 0.03))) / kRate;
        s[i] = amp * Strike(t, 0.0008, decay) * std::sin(phase);
    }
    return s;
}

// A small room: four parallel feedback combs and two all-passes (Schroeder's reverberator),
// mixed under the dry sound; the buffer grows by the tail's length.
void Room(Samples& s, double wet, double size = 1.0) {
    s.resize(s.size() + size_t(Frames(1.0 * size)), 0);
    struct Line {
        std::vector<double> buf;
        size_t at = 0;
        double Step(double in, double gain, bool allPass) {
            const double out = buf[at];
            if (allPass) {
                const double v = in + gain * out;
                buf[at] = v;
                at = (at + 1) % buf.size();
                return out - gain * v;
            }
            buf[at] = in + gain * out;
            at = (at + 1) % buf.size();
            return out;
        }
    };
    auto line = [&](double ms) { return Line{std::vector<double>(size_t(ms * size * kRate / 1000), 0.0)}; };
    std::vector<Line> combs{line(29.7), line(37.1), line(41.1), line(43.7)};
    std::vector<Line> passes{line(5.0), line(1.7)};
    Biquad damp = Biquad::LowPass(4500, 0.7);
    for (double& x : s) {
        double sum = 0;
        for (Line& c : combs) sum += c.Step(x, 0.78, false);
        double y = damp.Run(sum * 0.25);
        for (Line& p : passes) y = p.Step(y, 0.7, true);
        x += wet * y;
    }
}

// Cuts or pads to `seconds`, removes any offset, softens both ends and scales the loudest sample
// to `peak` of full scale, so the files neither click nor clip.
Samples Finish(Samples s, double seconds, double peak, double fadeOut = 0.04) {
    s.resize(Frames(seconds), 0);
    Biquad dc = Biquad::HighPass(25, 0.7);
    dc.Apply(s);
    const int in = Frames(0.001), out = Frames(fadeOut);
    for (int i = 0; i < in && i < int(s.size()); ++i) s[i] *= double(i) / in;
    for (int i = 0; i < out && i < int(s.size()); ++i) {
        const double g = 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / out);
        s[s.size() - 1 - i] *= g;
    }
    double top = 0;
    for (double x : s) top = std::max(top, std::abs(x));
    if (top > 0)
        for (double& x : s) x *= peak / top;
    return s;
}

bool WriteWave(const QString& path, const Samples& s) {
    QByteArray data;
    data.reserve(int(s.size() * 2));
    for (double x : s) {
        const auto v = std::int16_t(std::clamp(std::lround(x * 32767), -32767L, 32767L));
        data.append(char(v & 0xFF));
        data.append(char((v >> 8) & 0xFF));
    }
    auto u32 = [](QByteArray& b, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [](QByteArray& b, std::uint16_t v) {
        b.append(char(v & 0xFF));
        b.append(char(v >> 8));
    };
    QByteArray file("RIFF");
    u32(file, 36 + std::uint32_t(data.size()));
    file.append("WAVEfmt ");
    u32(file, 16);
    u16(file, 1);  // PCM
    u16(file, 1);  // mono
    u32(file, kRate);
    u32(file, kRate * 2);
    u16(file, 2);
    u16(file, 16);
    file.append("data");
    u32(file, std::uint32_t(data.size()));
    file.append(data);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size()) {
        std::fprintf(stderr, "make_sounds: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------- the table

// The slap of a card on cloth: a bright short burst over a soft low thud.
Samples Slap(FixedRandom& r, double brightness, double weight) {
    Samples s = Noise(r, 0.08, [](double t) { return Strike(t, 0.0007, 0.011); },
                      {Biquad::BandPass(1400 + 1600 * brightness, 0.8), Biquad::LowPass(5000, 0.7)});
    Mix(s, Mode(150, 0.35 * weight, 0.022, 0.08, 0.25), 0.0005);
    return s;
}

Samples Card() {
    FixedRandom r(11);
    // The card's edge brushing the cloth just before it lands.
    Samples s = Noise(r, 0.045, [](double t) { return 0.12 * std::pow(t / 0.045, 2.0); },
                      {Biquad::HighPass(2500, 0.7), Biquad::LowPass(7000, 0.7)});
    Mix(s, Slap(r, 0.5, 1.0), 0.042);
    Room(s, 0.06, 0.6);
    return Finish(s, 0.20, 0.60, 0.05);
}

Samples Shuffle() {
    FixedRandom r(23);
    Samples s;
    // The riffle: the two halves' corners fall together, quick in the middle, slower at both ends.
    const int cards = 52;
    const double riffle = 0.82;
    for (int i = 0; i < cards; ++i) {
        const double u = (i + 0.5) / cards;
        const double warped = u - 0.06 * std::sin(kTwoPi * u);  // slower at the ends
        const double at = 0.03 + riffle * warped + r.Between(-0.004, 0.004);
        const double centre = r.Between(2200, 4200);
        const double level = r.Between(0.45, 1.0) * (0.75 + 0.25 * std::sin(std::numbers::pi * u));
        Samples flick = Noise(r, 0.012, [](double t) { return Strike(t, 0.0004, 0.0022); },
                              {Biquad::BandPass(centre, 1.3)});
        Mix(s, flick, at, level);
    }
    // The corners' steady purr under the flicks.
    Mix(s,
        Noise(r, riffle + 0.06,
              [&](double t) { return 0.05 * std::min(1.0, t / 0.05) * std::min(1.0, (riffle + 0.06 - t) / 0.05); },
              {Biquad::BandPass(3000, 0.9)}),
        0.03);
    // Pushed together and squared with a tap.
    Mix(s,
        Noise(r, 0.12, [](double t) { return 0.18 * std::sin(std::numbers::pi * std::min(1.0, t / 0.12)); },
              {Biquad::BandPass(1800, 0.7)}),
        0.90);
    Mix(s, Slap(r, 0.1, 1.3), 1.02, 0.55);
    Room(s, 0.07, 0.6);
    return Finish(s, 1.20, 0.55, 0.06);
}

// One rap of a knuckle on a wooden table: the body's modes ring briefly after a dull click.
Samples Rap(FixedRandom& r, double level) {
    const double tune = r.Between(0.97, 1.03);
    Samples s = Noise(r, 0.01, [](double t) { return 0.35 * Strike(t, 0.0003, 0.0015); },
                      {Biquad::LowPass(2800, 0.7)});
    const std::vector<Partial> modes{{185, 1.0, 0.050}, {392, 0.55, 0.032}, {615, 0.33, 0.022},
                                     {960, 0.18, 0.014}, {1420, 0.09, 0.009}};
    for (const Partial& m : modes) Mix(s, Mode(m.ratio * tune, m.amp, m.decay, 0.3, 0.04), 0);
    for (double& x : s) x *= level;
    return s;
}

Samples Knock() {
    FixedRandom r(37);
    Samples s;
    Mix(s, Rap(r, 1.0), 0.005);
    Mix(s, Rap(r, 0.85), 0.185);
    Room(s, 0.10, 0.7);
    return Finish(s, 0.55, 0.70, 0.06);
}

// ------------------------------------------------------------------------------- the jingles

Samples RoundWon() {
    Samples s;
    // E5, G5 and a held C6 over a soft C5-E5, with a touch of room.
    Mix(s, Marimba(76, 1.5), 0.00, 0.8);
    Mix(s, Marimba(79, 1.5), 0.09, 0.85);
    Mix(s, Marimba(84, 1.5), 0.18, 1.0);
    Mix(s, Marimba(72, 1.5), 0.18, 0.45);
    Mix(s, Marimba(76, 1.5), 0.18, 0.35);
    Room(s, 0.22);
    return Finish(s, 1.0, 0.70, 0.12);
}

Samples RoundLost() {
    Samples s;
    // E5, C5, A4 falling, the last held on a quiet A minor under it: a shrug, not a groan.
    Mix(s, Vibraphone(76, 1.5, 0.4), 0.00, 0.8);
    Mix(s, Vibraphone(72, 1.5, 0.4), 0.15, 0.8);
    Mix(s, Vibraphone(69, 1.5, 0.7), 0.30, 1.0);
    Mix(s, Pad({57, 60, 64}, 0.45, 0.08, 0.3), 0.30, 0.12);
    Room(s, 0.22);
    return Finish(s, 1.1, 0.68, 0.15);
}

Samples GameWon() {
    Samples s;
    // Ta-ta-ta-taaa on G4, G4, G4, C5, the C major chord filling in, a sparkle on top.
    Mix(s, Brass(67, 0.075, 0.8), 0.00, 0.8);
    Mix(s, Brass(67, 0.075, 0.8), 0.11, 0.8);
    Mix(s, Brass(67, 0.075, 0.8), 0.22, 0.85);
    Mix(s, Brass(72, 0.95, 1.0), 0.33, 1.0);
    Mix(s, Brass(64, 0.92, 0.6), 0.36, 0.45);
    Mix(s, Brass(67, 0.92, 0.6), 0.36, 0.45);
    Mix(s, Brass(60, 0.92, 0.5), 0.36, 0.40);
    const double sparkle[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) Mix(s, Celesta(sparkle[i], 1.2), 0.36 + 0.07 * i, 0.22);
    Room(s, 0.25, 1.2);
    return Finish(s, 1.85, 0.70, 0.35);
}

Samples GameLost() {
    Samples s;
    // A trombone sliding down G3, F#3, F3 and a long E3 that wavers: mock sorrow.
    Mix(s, Brass(55, 0.26, 0.45, 0.003), 0.00);
    Mix(s, Brass(54, 0.26, 0.45, 0.003), 0.32);
    Mix(s, Brass(53, 0.26, 0.45, 0.003), 0.64);
    Mix(s, Brass(52, 0.62, 0.45, 0.012, -0.3), 0.96);
    Room(s, 0.18, 1.2);
    return Finish(s, 1.85, 0.55, 0.20);
}

Samples Enter() {
    Samples s;
    const double notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) Mix(s, Celesta(notes[i], 1.2), 0.065 * i, 0.6 + 0.1 * i);
    Room(s, 0.28);
    return Finish(s, 0.95, 0.65, 0.2);
}

Samples Exit() {
    Samples s;
    const double notes[] = {88, 84, 79, 76, 72};
    for (int i = 0; i < 5; ++i) Mix(s, Celesta(notes[i], 1.2), 0.065 * i, 1.0 - 0.08 * i);
    Room(s, 0.28);
    return Finish(s, 0.95, 0.65, 0.2);
}

Samples Welcome() {
    Samples s;
    // "Hel-lo!": G4 up to E5, then D5 and a held C5 on a soft C major bed.
    Mix(s, Vibraphone(67, 2.0, 0.5), 0.00, 0.85);
    Mix(s, Vibraphone(76, 2.0, 0.45), 0.22, 1.0);
    Mix(s, Vibraphone(74, 2.0, 0.3), 0.44, 0.7);
    Mix(s, Vibraphone(72, 2.0, 1.1), 0.60, 0.9);
    Mix(s, Pad({48, 55, 64}, 0.8, 0.25, 0.4), 0.10, 0.10);
    Room(s, 0.25);
    return Finish(s, 1.6, 0.68, 0.25);
}

Samples Goodbye() {
    Samples s;
    // "Good-bye-now": E5, C5, A4 and home to a held G4 then C5 on a fading C major bed.
    Mix(s, Vibraphone(76, 2.0, 0.5), 0.00, 0.95);
    Mix(s, Vibraphone(72, 2.0, 0.5), 0.20, 0.85);
    Mix(s, Vibraphone(67, 2.0, 0.7), 0.40, 0.85);
    Mix(s, Vibraphone(72, 2.0, 1.1), 0.62, 0.75);
    Mix(s, Pad({48, 55, 64}, 0.7, 0.3, 0.5), 0.10, 0.10);
    Room(s, 0.25);
    return Finish(s, 1.6, 0.68, 0.3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <assets folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/Sounds"));
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "make_sounds: cannot make %s\n", qPrintable(dir.path()));
        return 1;
    }
    const struct {
        const char* name;
        Samples (*make)();
    } sounds[] = {
        {"card.wav", Card},         {"shuffle.wav", Shuffle},   {"knock.wav", Knock},
        {"fdwnrnd.wav", RoundWon},  {"fdlsrnd.wav", RoundLost}, {"fdwngame.wav", GameWon},
        {"fdlsgame.wav", GameLost}, {"fdenter.wav", Enter},     {"fdexit.wav", Exit},
        {"welcome.wav", Welcome},   {"goodbye.wav", Goodbye},
    };
    for (const auto& sound : sounds)
        if (!WriteWave(dir.filePath(QString::fromLatin1(sound.name)), sound.make())) return 1;
    return 0;
}
