// WAV files and tones. The reader walks the RIFF chunks with every length
// checked against the bytes that are really there.
#include "platform/Pcm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace ql {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxRate = 768000;

uint16_t le16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t le32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void put16(std::string& out, uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

struct Format {
    bool found = false;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int blockAlign = 0;
};

bool readFormat(const unsigned char* p, size_t size, Format& f)
{
    if (size < 16)
        return false;
    uint16_t tag = le16(p);
    f.channels = le16(p + 2);
    const uint32_t rate = le32(p + 4);
    f.blockAlign = le16(p + 12);
    f.bits = le16(p + 14);
    if (tag == kFormatExtensible) {
        // cbSize, valid bits, channel mask, then the sub-format GUID whose
        // first two bytes are the format tag.
        if (size < 40 || le16(p + 16) < 22)
            return false;
        tag = le16(p + 24);
    }
    if (tag != kFormatPcm)
        return false;
    if (f.channels < 1 || f.channels > 2 || (f.bits != 8 && f.bits != 16))
        return false;
    if (rate == 0 || rate > static_cast<uint32_t>(kMaxRate))
        return false;
    f.rate = static_cast<int>(rate);
    if (f.blockAlign != f.channels * f.bits / 8)
        return false;
    f.found = true;
    return true;
}

int16_t sampleAt(const unsigned char* p, int bits)
{
    if (bits == 8)
        return static_cast<int16_t>((static_cast<int>(p[0]) - 128) * 256);
    return static_cast<int16_t>(le16(p));
}

} // namespace

bool decodeWav(std::string_view bytes, Pcm& out)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;

    // The RIFF length is not trusted: streaming writers leave it 0 or
    // 0xFFFFFFFF, and a cut file is shorter than it says. The chunks are walked
    // as far as the bytes go.
    const uint64_t riffEnd = size;

    Format fmt;
    const unsigned char* samples = nullptr;
    size_t sampleBytes = 0;
    size_t pos = 12;
    while (pos + 8 <= riffEnd) {
        const unsigned char* id = data + pos;
        const uint64_t declared = le32(data + pos + 4);
        const size_t body = pos + 8;
        const size_t available = static_cast<size_t>(std::min<uint64_t>(declared, riffEnd - body));
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (!fmt.found && !readFormat(data + body, available, fmt))
                return false; // a later copy of the format is ignored
        } else if (std::memcmp(id, "data", 4) == 0 && !samples) {
            samples = data + body;
            sampleBytes = available; // a cut data chunk gives what is there
        }
        // Chunks are padded to an even length.
        const uint64_t next = uint64_t(body) + declared + (declared & 1);
        if (next > riffEnd)
            break;
        pos = static_cast<size_t>(next);
    }
    if (!fmt.found || !samples)
        return false;

    const size_t frames = sampleBytes / static_cast<size_t>(fmt.blockAlign);
    const int bytesPerSample = fmt.bits / 8;
    Pcm pcm;
    pcm.rate = fmt.rate;
    pcm.samples.resize(frames);
    const unsigned char* p = samples;
    for (size_t i = 0; i < frames; ++i, p += fmt.blockAlign) {
        if (fmt.channels == 1) {
            pcm.samples[i] = sampleAt(p, fmt.bits);
        } else {
            const int l = sampleAt(p, fmt.bits);
            const int r = sampleAt(p + bytesPerSample, fmt.bits);
            pcm.samples[i] = static_cast<int16_t>((l + r) / 2);
        }
    }
    out = std::move(pcm);
    return true;
}

std::string encodeWav(const Pcm& pcm)
{
    const uint64_t maxSamples = (0xFFFFFFFFull - 36) / 2;
    const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(pcm.samples.size(), maxSamples));
    const uint32_t dataBytes = count * 2;
    const uint32_t rate = pcm.rate > 0 ? static_cast<uint32_t>(pcm.rate) : 22050u;
    std::string out;
    out.reserve(44 + dataBytes);
    out.append("RIFF");
    put32(out, 36 + dataBytes);
    out.append("WAVE");
    out.append("fmt ");
    put32(out, 16);
    put16(out, kFormatPcm);
    put16(out, 1);        // mono
    put32(out, rate);
    put32(out, rate * 2); // bytes per second
    put16(out, 2);        // block align
    put16(out, 16);       // bits per sample
    out.append("data");
    put32(out, dataBytes);
    for (uint32_t i = 0; i < count; ++i)
        put16(out, static_cast<uint16_t>(pcm.samples[i]));
    return out;
}

Pcm tone(int frequencyHz, int durationMs, int rate)
{
    Pcm pcm;
    pcm.rate = rate > 0 && rate <= kMaxRate ? rate : 22050;
    if (durationMs <= 0)
        return pcm;
    durationMs = std::min(durationMs, 10 * 60 * 1000);
    const size_t count = static_cast<size_t>(static_cast<int64_t>(durationMs) * pcm.rate / 1000);
    pcm.samples.assign(count, 0);
    // Frequencies the ear cannot hear, or that the rate cannot carry, stay silent.
    if (frequencyHz < 20 || frequencyHz >= pcm.rate / 2)
        return pcm;
    const double amplitude = 0.5 * 32767.0;
    const double step = 2.0 * std::numbers::pi * frequencyHz / pcm.rate;
    // 5 ms fades (less for very short tones) keep the ends from clicking.
    const size_t fade = std::min<size_t>(static_cast<size_t>(pcm.rate / 200), count / 2);
    for (size_t i = 0; i < count; ++i) {
        double gain = 1.0;
        if (fade > 0) {
            if (i < fade)
                gain = static_cast<double>(i) / fade;
            else if (count - 1 - i < fade)
                gain = static_cast<double>(count - 1 - i) / fade;
        }
        pcm.samples[i] = static_cast<int16_t>(std::lround(amplitude * gain * std::sin(step * static_cast<double>(i))));
    }
    return pcm;
}

} // namespace ql
