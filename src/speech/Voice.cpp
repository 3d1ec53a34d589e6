// Text to speech with espeak-ng in synchronous mode: the synthesiser hands its
// samples and word events to a callback, which collects them into Pcm. espeak-ng
// keeps global state and is not re-entrant, so every call into it holds one lock.
#include "speech/Voice.h"

#include "data/Lang.h"
#include "speech/SpeechText.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <array>
#include <mutex>

namespace ql {

namespace {

struct SpeakerRow {
    std::string_view text; // code page 1252
    int lang;
    bool female;
    const char* variant;
};

// The speakers offered to the user: eight American English voices and a
// female and a male voice of each other language.
constexpr std::array<SpeakerRow, kSpeakerRows> kSpeakers = {{
    {"1 -- American Female", English, true, "+f1"},
    {"2 -- American Female", English, true, "+f2"},
    {"1 -- American Male", English, false, "+m1"},
    {"2 -- American Male", English, false, "+m2"},
    {"3 -- American Male", English, false, "+m3"},
    {"4 -- American Male", English, false, "+m4"},
    {"5 -- American Male", English, false, "+m5"},
    {"6 -- American Male", English, false, "+m6"},
    {"7 -- American Male", English, false, "+m7"},
    {"8 -- American Male", English, false, "+m8"},
    {"V\xE9ronique -- French Female", French, true, "+f2"},
    {"Pierre  --  French Male", French, false, "+m1"},
    {"Anna  --  German Female", German, true, "+f2"},
    {"Stefan  --  German Male", German, false, "+m1"},
    {"Barbara  --  Italian Female", Italian, true, "+f2"},
    {"Stefano  --  Italian Male", Italian, false, "+m1"},
    {"Carmen  --  Spanish Female", Spanish, true, "+f2"},
    {"Julio  --  Spanish Male", Spanish, false, "+m1"},
}};

constexpr const char* kLangVoice[kLangCount] = {"en", "fr", "de", "it", "es"};
constexpr const char* kAmericanVoice = "en-us";
constexpr const char* kDefaultFemaleVariant = "+f2";

bool validRow(int row)
{
    return row >= 0 && row < kSpeakerRows;
}

// Everything below runs under this lock.
std::mutex& espeakLock()
{
    static std::mutex m;
    return m;
}

int gSampleRate = 0;
std::string gCurrentVoice; // the voice last set
std::array<int, kLangCount> gHasLanguage{-1, -1, -1, -1, -1};

// What the running espeak_Synth call collects (set under the lock).
struct Collector {
    Pcm* out = nullptr;
    size_t sampleBase = 0; // samples in `out` before this call
    size_t textBase = 0;   // byte offset of this text in the whole spoken text
    const Voice::SampleHook* hook = nullptr;
    std::vector<size_t> charStart; // byte offset of each character of the text
    size_t textBytes = 0;
    bool stopped = false;

    size_t byteOffset(int charPos) const // espeak counts characters from 1
    {
        const size_t i = charPos > 0 ? static_cast<size_t>(charPos - 1) : 0;
        return i < charStart.size() ? charStart[i] : textBytes;
    }
};
Collector* gCollector = nullptr;

int synthCallback(short* wav, int count, espeak_EVENT* events)
{
    Collector* c = gCollector;
    if (!c)
        return 1;
    if (c->stopped)
        return 1;
    for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type != espeakEVENT_WORD)
            continue;
        Pcm::Word w;
        w.sample = c->sampleBase +
                   static_cast<size_t>(std::max(0, e->audio_position)) * static_cast<size_t>(c->out->rate) / 1000;
        const size_t begin = c->byteOffset(e->text_position);
        const size_t end = c->byteOffset(e->text_position + std::max(0, e->length));
        w.textOffset = c->textBase + begin;
        w.textLength = end > begin ? end - begin : 0;
        c->out->words.push_back(w);
    }
    if (wav && count > 0) {
        c->out->samples.insert(c->out->samples.end(), wav, wav + count);
        if (c->hook && *c->hook && !(*c->hook)(*c->out)) {
            c->stopped = true;
            return 1; // ends the synthesis
        }
    }
    return 0;
}

void setError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

// Must hold the lock. Loading a voice costs a few milliseconds the first time
// and a tenth of one after, so an unchanged voice is kept.
bool selectVoice(const std::string& name)
{
    if (name == gCurrentVoice)
        return true;
    if (espeak_SetVoiceByName(name.c_str()) != EE_OK) {
        gCurrentVoice.clear();
        return false;
    }
    gCurrentVoice = name;
    return true;
}

struct Prosody {
    int rate = 150;
    int wordGap = 0;
    int pitch = 50;
    int volume = 100;
};

Prosody prosodyFor(int wordsPerMinute, int pitchHz, bool emphasis)
{
    Prosody p;
    if (emphasis) // stressed: a little slower, higher and louder
        wordsPerMinute = wordsPerMinute * 9 / 10;
    p.rate = espeakRateFor(wordsPerMinute);
    p.wordGap = espeakWordGapFor(wordsPerMinute);
    p.pitch = std::min(100, espeakPitchFor(pitchHz) + (emphasis ? 15 : 0));
    p.volume = emphasis ? 130 : 100;
    return p;
}

// Must hold the lock. Appends the speech of `utf8` to `out`; word offsets are
// shifted by `textBase`. Sets `stopped` when the hook ended the synthesis.
bool synthLocked(std::string_view utf8, const std::string& voice, const Prosody& prosody, Pcm& out,
                 size_t textBase, const Voice::SampleHook* hook, bool& stopped, std::string* error)
{
    if (!selectVoice(voice)) {
        setError(error, "espeak-ng has no voice \"" + voice + "\"");
        return false;
    }
    espeak_SetParameter(espeakRATE, prosody.rate, 0);
    espeak_SetParameter(espeakWORDGAP, prosody.wordGap, 0);
    espeak_SetParameter(espeakPITCH, prosody.pitch, 0);
    espeak_SetParameter(espeakVOLUME, prosody.volume, 0);
    if (utf8.empty())
        return true;

    Collector c;
    c.out = &out;
    c.sampleBase = out.samples.size();
    c.textBase = textBase;
    c.hook = hook;
    c.textBytes = utf8.size();
    for (size_t i = 0; i < utf8.size(); ++i)
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80)
            c.charStart.push_back(i);

    const std::string text(utf8); // espeak reads up to the terminating zero
    const size_t firstWord = out.words.size();
    gCollector = &c;
    const espeak_ERROR r =
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    gCollector = nullptr;
    // A word event never points past the samples that came.
    for (size_t i = firstWord; i < out.words.size(); ++i)
        out.words[i].sample = std::min(out.words[i].sample, out.samples.size());
    stopped = c.stopped;
    if (r != EE_OK && !c.stopped) {
        setError(error, "espeak-ng could not synthesise the text (error " + std::to_string(static_cast<int>(r)) + ")");
        return false;
    }
    return true;
}

} // namespace

std::string_view speakerText(int row)
{
    return validRow(row) ? kSpeakers[static_cast<size_t>(row)].text : std::string_view();
}

int speakerLang(int row)
{
    return validRow(row) ? kSpeakers[static_cast<size_t>(row)].lang : -1;
}

bool speakerFemale(int row)
{
    return validRow(row) && kSpeakers[static_cast<size_t>(row)].female;
}

int espeakPitchFor(int pitchHz)
{
    return std::clamp((pitchHz - 50) / 2, 0, 100);
}

int espeakRateFor(int wordsPerMinute)
{
    return std::clamp(wordsPerMinute, static_cast<int>(espeakRATE_MINIMUM), static_cast<int>(espeakRATE_MAXIMUM));
}

int espeakWordGapFor(int wordsPerMinute)
{
    wordsPerMinute = std::max(wordsPerMinute, 20); // at most 3 s per word
    if (wordsPerMinute >= espeakRATE_MINIMUM)
        return 0;
    const int msPerWord = 60000 / wordsPerMinute;
    const int msAtMinimum = 60000 / espeakRATE_MINIMUM;
    return (msPerWord - msAtMinimum + 5) / 10;
}

std::string espeakVoiceName(int lang, int speaker, bool female)
{
    if (!isLang(lang))
        return {};
    if (validRow(speaker)) {
        const SpeakerRow& row = kSpeakers[static_cast<size_t>(speaker)];
        const char* base = row.lang == lang ? (lang == English ? kAmericanVoice : kLangVoice[lang]) : kLangVoice[lang];
        return std::string(base) + row.variant;
    }
    return std::string(kLangVoice[lang]) + (female ? kDefaultFemaleVariant : "");
}

Voice& Voice::instance()
{
    static Voice voice;
    return voice;
}

Voice::Voice()
{
    std::lock_guard lock(espeakLock());
    // Without its data espeak-ng would end the process; with DONT_EXIT it
    // reports the failure and no voice can be set.
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0)
        return;
    espeak_SetSynthCallback(synthCallback);
    if (!selectVoice(kLangVoice[English]))
        return;
    gSampleRate = rate;
    ok_ = true;
}

bool Voice::available() const
{
    return ok_;
}

int Voice::sampleRate() const
{
    return ok_ ? gSampleRate : 0;
}

bool Voice::hasLanguage(int lang) const
{
    if (!ok_ || !isLang(lang))
        return false;
    std::lock_guard lock(espeakLock());
    int& known = gHasLanguage[static_cast<size_t>(lang)];
    if (known < 0)
        known = selectVoice(kLangVoice[lang]) ? 1 : 0;
    return known == 1;
}

bool Voice::synthesize(std::string_view utf8, const VoiceParams& params, Pcm& out, std::string* error)
{
    return synthesize(utf8, params, out, error, SampleHook());
}

bool Voice::synthesize(std::string_view utf8, const VoiceParams& params, Pcm& out, std::string* error,
                       const SampleHook& onSamples)
{
    if (!ok_) {
        setError(error, "espeak-ng is not available: its voice data (package espeak-ng-data) could not be loaded");
        return false;
    }
    const std::string voice = espeakVoiceName(params.lang, params.speaker, params.female);
    if (voice.empty()) {
        setError(error, "no voice for language " + std::to_string(params.lang));
        return false;
    }
    Pcm pcm;
    pcm.rate = gSampleRate;
    bool stopped = false;
    {
        std::lock_guard lock(espeakLock());
        if (!synthLocked(utf8, voice, prosodyFor(params.wordsPerMinute, params.pitchHz, false), pcm, 0, &onSamples,
                         stopped, error))
            return false;
    }
    out = std::move(pcm);
    return true;
}

bool Voice::synthesizeUtterance(const Utterance& utterance, const VoiceParams& params, Pcm& out,
                                std::string* error)
{
    if (!ok_) {
        setError(error, "espeak-ng is not available: its voice data (package espeak-ng-data) could not be loaded");
        return false;
    }
    const std::string voice = espeakVoiceName(params.lang, params.speaker, params.female);
    if (voice.empty()) {
        setError(error, "no voice for language " + std::to_string(params.lang));
        return false;
    }
    const int wpm = utterance.speed >= 0 ? utterance.speed : params.wordsPerMinute;
    const int pitch = utterance.pitch >= 0 ? utterance.pitch : params.pitchHz;
    Pcm pcm;
    pcm.rate = gSampleRate;
    size_t textBase = 0;
    std::lock_guard lock(espeakLock());
    for (const SpeechPiece& piece : utterance.pieces) {
        if (piece.pauseMs > 0)
            pcm.samples.insert(pcm.samples.end(),
                               static_cast<size_t>(static_cast<int64_t>(piece.pauseMs) * pcm.rate / 1000), 0);
        bool stopped = false;
        if (!synthLocked(piece.spoken, voice, prosodyFor(wpm, pitch, piece.emphasis), pcm, textBase, nullptr,
                         stopped, error))
            return false;
        textBase += piece.spoken.size();
    }
    out = std::move(pcm);
    return true;
}

} // namespace ql
