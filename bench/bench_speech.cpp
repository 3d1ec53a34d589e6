// Speech latency: from a card text to the first samples of its speech.
// A three-word Spanish card goes through the assistant's markup, the tag
// parser, the code page conversion and espeak-ng; the clock stops when the
// synthesiser hands over its first block of samples (synchronous mode). The
// goal is well under 50 ms.
#include "data/Lang.h"
#include "platform/Cp1252.h"
#include "speech/Voice.h"
#include "speech/SpeechText.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

using namespace ql;

namespace {

// Card text to first samples; returns the number of samples in the first block.
size_t speakCardToFirstSamples(std::string_view card, int lang, int speed, int pitch)
{
    const Utterance u = parseSpeech(agentSpeakText(card, speed, pitch));
    VoiceParams params;
    params.lang = lang;
    params.wordsPerMinute = u.speed;
    params.pitchHz = u.pitch;
    size_t first = 0;
    Pcm pcm;
    Voice::instance().synthesize(cp1252ToUtf8(u.spokenText()), params, pcm, nullptr, [&](const Pcm& soFar) {
        first = soFar.samples.size();
        return false; // the first block is what we wait for
    });
    return first;
}

void BM_CardToFirstSamples(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(speakCardToFirstSamples("el perro negro", Spanish, 156, 50));
}

// The two assistants take turns, so the voice changes language every time.
void BM_CardToFirstSamplesAlternating(benchmark::State& state)
{
    bool spanish = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(spanish ? speakCardToFirstSamples("el perro negro", Spanish, 67, 130)
                                         : speakCardToFirstSamples("the black dog", English, 156, 50));
        spanish = !spanish;
    }
}

// The whole sentence, for comparison.
void BM_CardWholeSynthesis(benchmark::State& state)
{
    size_t samples = 0;
    for (auto _ : state) {
        const Utterance u = parseSpeech(agentSpeakText("el perro negro", 156, 50));
        Pcm pcm;
        Voice::instance().synthesizeUtterance(u, VoiceParams{Spanish}, pcm);
        samples = pcm.samples.size();
    }
    state.counters["audio_ms"] = static_cast<double>(samples) * 1000.0 / 22050.0;
}

BENCHMARK(BM_CardToFirstSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardToFirstSamplesAlternating)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardWholeSynthesis)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The very first request also starts espeak-ng and loads the voice.
    const auto t0 = std::chrono::steady_clock::now();
    const size_t first = speakCardToFirstSamples("el perro negro", Spanish, 156, 50);
    const auto t1 = std::chrono::steady_clock::now();
    if (!Voice::instance().available() || first == 0) {
        std::fprintf(stderr, "bench_speech: espeak-ng gave no speech\n");
        return 1;
    }
    std::printf("cold start (espeak-ng start-up, voice load, first samples): %.2f ms, first block %zu samples\n",
                std::chrono::duration<double, std::milli>(t1 - t0).count(), first);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
