// Writes the program's factory event sounds into a folder:
//   make-sounds <folder>
// Every sound is synthesised here from sine partials (22050 Hz, 16-bit mono,
// each under two seconds), so the program ships no recorded audio.
#include "platform/FileIO.h"
#include "platform/MessageText.h"
#include "platform/Pcm.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <numbers>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Buffer = std::vector<double>;

Buffer silence(double seconds)
{
    return Buffer(static_cast<size_t>(seconds * kRate), 0.0);
}

// One sine partial: linear attack, then exponential decay with time constant
// `decay` (seconds), from `start` to the end of the buffer.
void addPartial(Buffer& b, double start, double freq, double amp, double attack, double decay)
{
    const size_t first = static_cast<size_t>(start * kRate);
    for (size_t i = first; i < b.size(); ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        const double env = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        if (env < 1e-5 && t > attack)
            break;
        b[i] += amp * env * std::sin(kTwoPi * freq * t);
    }
}

struct Partial {
    double ratio, amp, decayScale;
};

// A struck tone: partials of the fundamental, the higher ones dying sooner.
void addStrike(Buffer& b, double start, double f0, double amp, double decay, std::initializer_list<Partial> partials)
{
    for (const Partial& p : partials)
        if (f0 * p.ratio < kRate / 2.0)
            addPartial(b, start, f0 * p.ratio, amp * p.amp, 0.003, decay * p.decayScale);
}

// A brass-like held note: harmonics falling off as 1/n, soft attack, a held
// level with a slow vibrato, then a release to silence at `end`.
void addHorn(Buffer& b, double start, double end, double f0, double amp, double vibratoFrom)
{
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t last = std::min(b.size(), static_cast<size_t>(end * kRate));
    const double length = end - start;
    const double attack = 0.025, release = std::min(0.25, length / 3);
    double phase = 0.0;
    for (size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        double env = t < attack ? t / attack : 1.0 - 0.25 * std::min(1.0, (t - attack) / 0.3);
        if (t > length - release)
            env *= std::max(0.0, (length - t) / release);
        const double vib = t > vibratoFrom ? 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * (t - vibratoFrom)) : 1.0;
        phase += kTwoPi * f0 * vib / kRate;
        double v = 0.0;
        for (int n = 1; n <= 8 && f0 * n < kRate / 2.0; ++n)
            v += std::sin(phase * n) / std::pow(n, 1.2);
        b[i] += amp * env * v;
    }
}

// Scales to a peak of about -3 dB and fades the last 60 ms.
ql::Pcm finish(Buffer b)
{
    const size_t fade = std::min<size_t>(b.size(), kRate * 6 / 100);
    for (size_t k = 0; k < fade; ++k)
        b[b.size() - 1 - k] *= static_cast<double>(k) / fade;
    double peak = 0.0;
    for (double v : b)
        peak = std::max(peak, std::fabs(v));
    const double gain = peak > 0 ? 0.7 / peak : 0.0;
    ql::Pcm pcm;
    pcm.rate = kRate;
    pcm.samples.reserve(b.size());
    for (double v : b)
        pcm.samples.push_back(static_cast<int16_t>(std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767.0)));
    return pcm;
}

// Two quick soft marimba notes going up.
ql::Pcm notify()
{
    Buffer b = silence(0.55);
    const std::initializer_list<Partial> marimba = {{1.0, 1.0, 1.0}, {4.0, 0.12, 0.25}, {9.2, 0.03, 0.12}};
    addStrike(b, 0.00, 783.99, 0.8, 0.11, marimba);  // G5
    addStrike(b, 0.11, 1046.50, 1.0, 0.14, marimba); // C6
    return finish(b);
}

// A small bell struck once.
ql::Pcm ding()
{
    Buffer b = silence(1.5);
    addStrike(b, 0.0, 1046.5, 1.0, 0.45,
              {{1.0, 1.0, 1.0}, {2.0, 0.35, 0.6}, {2.76, 0.25, 0.45}, {4.07, 0.10, 0.3}, {5.40, 0.06, 0.2}});
    addPartial(b, 0.0, 523.25, 0.08, 0.01, 0.6); // a faint hum an octave below
    return finish(b);
}

// A fanfare: a short pick-up note, then a held major chord.
ql::Pcm tada()
{
    Buffer b = silence(1.6);
    addHorn(b, 0.00, 0.14, 392.00, 0.5, 10.0); // G4
    const double chord[] = {523.25, 659.25, 783.99, 1046.50}; // C5 E5 G5 C6
    for (double f : chord)
        addHorn(b, 0.16, 1.55, f, f > 1000 ? 0.2 : 0.3, 0.35);
    return finish(b);
}

// Four tubular chimes, one after the other, ringing on.
ql::Pcm chimes()
{
    Buffer b = silence(1.9);
    const std::initializer_list<Partial> tube = {{1.0, 1.0, 1.0}, {2.0, 0.25, 0.7}, {2.76, 0.35, 0.5}, {5.40, 0.12, 0.25}};
    const double notes[] = {659.25, 523.25, 587.33, 392.00}; // E5 C5 D5 G4
    for (int i = 0; i < 4; ++i)
        addStrike(b, 0.3 * i, notes[i], 1.0, 0.45, tube);
    return finish(b);
}

// A ringing telephone: a clapper trilling between two small bells, twice.
ql::Pcm ringin()
{
    Buffer b = silence(1.6);
    struct Gong {
        double f0;
        double env = 0.0;
    } gongs[2] = {{1250.0}, {1550.0}};
    const double ratios[] = {1.0, 2.76, 5.40};
    const double amps[] = {1.0, 0.35, 0.12};
    const double decayPerSample = std::exp(-1.0 / (0.05 * kRate));
    const int strikeEvery = kRate / 40; // 20 strikes a second on each bell
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const bool ringing = (t < 0.6) || (t >= 0.8 && t < 1.4);
        if (ringing && i % strikeEvery == 0) {
            Gong& g = gongs[(i / strikeEvery) % 2];
            g.env = std::min(1.0, g.env + 0.6);
        }
        double v = 0.0;
        for (Gong& g : gongs) {
            for (int k = 0; k < 3; ++k)
                v += g.env * amps[k] * std::sin(kTwoPi * g.f0 * ratios[k] * t);
            g.env *= decayPerSample;
        }
        b[i] = v;
    }
    return finish(b);
}

constexpr const char* kUsage =
    "usage: make-sounds <folder>\n"
    "Writes the factory event sounds (Notify, Ding, Tada, Chimes, Ringin .wav)\n"
    "into the folder, creating it when needed.\n"
    "Exit status: 0 when every sound was written, 1 when the folder or a sound\n"
    "file cannot be written, 2 for wrong usage.\n";

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        errno = 0;
        if (std::fputs(kUsage, stdout) < 0 || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "make-sounds: cannot write to standard output: %s\n", std::strerror(errno ? errno : EIO));
            return 1;
        }
        return 0;
    }
    if (argc != 2 || (argv[1][0] == '-' && argv[1][1] != '\0')) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::string shownFolder = ql::escapeText(folder.string());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "make-sounds: cannot create the folder %s: %s\n", shownFolder.c_str(), ec.message().c_str());
        return 1;
    }
    const struct {
        const char* name;
        ql::Pcm (*make)();
    } sounds[] = {
        {"Notify.wav", notify}, {"Ding.wav", ding}, {"Tada.wav", tada}, {"Chimes.wav", chimes}, {"Ringin.wav", ringin},
    };
    for (const auto& s : sounds) {
        const std::filesystem::path path = folder / s.name;
        std::error_code error;
        if (!ql::writeFileAtomically(path, ql::encodeWav(s.make()), &error)) {
            std::fprintf(stderr, "make-sounds: cannot write %s: %s\n", ql::escapeText(path.string()).c_str(),
                         ql::describeError(error).c_str());
            return 1;
        }
    }
    return 0;
}
