#pragma once
// Text to speech through espeak-ng, in the five card languages.
#include "platform/Pcm.h"

#include <string>
#include <string_view>

namespace ql {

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

private:
    Voice();
    bool ok_ = false;
};

} // namespace ql
