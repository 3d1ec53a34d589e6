#pragma once
// Sound as 16-bit mono samples, WAV files and tones.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

struct Pcm {
    int rate = 22050;               // samples per second
    std::vector<int16_t> samples;   // mono
    // Word boundaries from the synthesiser: sample offset and byte offset of the
    // word in the spoken text (for moving a character's mouth).
    struct Word {
        size_t sample = 0;
        size_t textOffset = 0;
        size_t textLength = 0;
    };
    std::vector<Word> words;

    int durationMs() const { return rate > 0 ? static_cast<int>(samples.size() * 1000 / static_cast<size_t>(rate)) : 0; }
};

// RIFF/WAVE PCM (8 or 16 bits, mono or stereo, any rate) to 16-bit mono.
// False for anything else; never reads past the bytes given.
bool decodeWav(std::string_view bytes, Pcm& out);
// 16-bit mono RIFF/WAVE bytes.
std::string encodeWav(const Pcm& pcm);
// A sine tone with short fades at both ends.
Pcm tone(int frequencyHz, int durationMs, int rate = 22050);

} // namespace ql
