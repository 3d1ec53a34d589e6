#pragma once
// Text to speech through espeak-ng, in the five card languages.
#include "platform/Pcm.h"

#include <functional>
#include <string>
#include <string_view>

namespace ql {

struct Utterance;

struct VoiceParams {
    int lang = 0;         // LangCode
    int speaker = -1;     // row of the speaker table (0-17), -1 = the language's default voice
    bool female = false;  // voice sex when no speaker row is chosen
    int wordsPerMinute = 150;
    int pitchHz = 100;    // mapped onto espeak-ng's pitch range
};

inline constexpr int kSpeakerRows = 18;
// The speaker table shown to the user ("1 -- American Female" ...).
std::string_view speakerText(int row);
// Language (LangCode) and sex of a speaker row.
int speakerLang(int row);
bool speakerFemale(int row);

// How the program's values reach espeak-ng. Pitch: 50..250 Hz maps linearly
// onto espeak's 0..100 (150 Hz is espeak's default 50). Speed: words per
// minute, clamped to espeak's 80..450; slower speeds keep the rate at 80 and
// add the missing time as pauses between words (in espeak's 10 ms units).
int espeakPitchFor(int pitchHz);
int espeakRateFor(int wordsPerMinute);
int espeakWordGapFor(int wordsPerMinute);
// The espeak-ng voice for a language and speaker row (or, without a row, sex):
// "en", "fr", "de", "it", "es", the American rows "en-us", each with a
// variant such as "+f2". A row of another language lends only its sex.
// Empty for an unknown language.
std::string espeakVoiceName(int lang, int speaker, bool female);

class Voice {
public:
    // The process-wide synthesiser (espeak-ng is not re-entrant).
    static Voice& instance();
    // True when espeak-ng initialised and has its data.
    bool available() const;
    // True when espeak-ng has a voice for the language.
    bool hasLanguage(int lang) const;
    // Synthesises UTF-8 text (tags already removed) into `out` (replaced).
    // False with a reason in `error` when no voice could be set or synthesis failed.
    bool synthesize(std::string_view utf8, const VoiceParams& params, Pcm& out, std::string* error = nullptr);
    // The same, calling `onSamples` each time a block of samples has arrived
    // (with everything so far); when it returns false the synthesis ends there
    // (still a success, with the samples so far).
    using SampleHook = std::function<bool(const Pcm& soFar)>;
    bool synthesize(std::string_view utf8, const VoiceParams& params, Pcm& out, std::string* error,
                    const SampleHook& onSamples);
    // Synthesises a parsed utterance whose texts are UTF-8, piece by piece:
    // silence for the pauses, a louder, higher, slower voice for stressed words.
    // The utterance's speed and pitch, when set, replace those of `params`.
    // Word offsets refer to utterance.spokenText(). An utterance that only
    // repeats the last statement gives empty PCM.
    bool synthesizeUtterance(const Utterance& utterance, const VoiceParams& params, Pcm& out,
                             std::string* error = nullptr);
    // espeak-ng's output rate (22050), 0 when it did not start.
    int sampleRate() const;

private:
    Voice();
    bool ok_ = false;
};

} // namespace ql
