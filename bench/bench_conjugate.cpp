// Conjugation speed: every tense of 10,000 infinitives per engine.
//   bench_conjugate                      runs the benchmarks
//   bench_conjugate --verbs LANG COUNT   prints COUNT generated infinitives (es, en, fr)
#include "conjugation/Conjugate.h"
#include "data/Lang.h"
#include "platform/Cp1252.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

using namespace ql;

namespace {

// Pronounceable made-up infinitives with the endings and spelling patterns of
// the language, mixed with real verbs that take the irregular paths.
std::vector<std::string> makeVerbs(int lang, size_t count)
{
    // Real verbs go in first, so the list includes them whenever count is at least as large as
    // their table.
    static const char* const spanishReal[] = {"hablar", "pensar", "tener", "ir", "ser", "estar", "hacer", "decir",
                                              "poder", "querer", "venir", "poner", "salir", "o\xEDr", "ver",
                                              "dar", "saber", "caber", "traer", "conducir", "lavarse", "dormir"};
    static const char* const englishReal[] = {"be", "have", "go", "stop", "visit", "panic", "lie", "cry", "fix",
                                              "overcome", "redo", "behave", "admit", "may", "can", "speak",
                                              "wash oneself", "give up", "quit", "begin"};
    static const char* const frenchReal[] = {"parler", "aimer", "aller", "lever", "finir", "ha\xEFr", "battre",
                                             "se laver", "s'appeler", "jeter", "manger", "avoir", "\xEAtre",
                                             "faire", "venir", "prendre", "voir", "croire", "mettre", "dire"};
    static const char* const onsets[] = {"b", "c", "d", "f", "g", "l", "m", "n", "p", "r", "s", "t", "v",
                                         "br", "cl", "tr", "pl", "gr", "ch", "st"};
    static const char* const vowels[] = {"a", "e", "i", "o", "u", "ai", "ou", "ie"};
    // A fixed seed per language gives the same list on every run, and a different sequence for
    // each language.
    std::mt19937 gen(20261216u + static_cast<unsigned>(lang));
    std::vector<std::string> verbs;
    std::unordered_set<std::string> seen;
    // The set drops duplicates, so a made-up stem that repeats an earlier verb is discarded and
    // the loop draws again.
    auto add = [&](const std::string& v) {
        if (seen.insert(v).second)
            verbs.push_back(v);
    };
    // Any language other than Spanish or English takes the French list and, below, the French
    // endings.
    if (lang == Spanish)
        for (const char* v : spanishReal) add(v);
    else if (lang == English)
        for (const char* v : englishReal) add(v);
    else
        for (const char* v : frenchReal) add(v);
    // Each stem is one to three onset-vowel syllables followed by one of the first 13 onsets, the
    // single letters; for example "br"+"ou"+"t" gives "brout".
    while (verbs.size() < count) {
        std::string stem;
        const int syllables = 1 + static_cast<int>(gen() % 3);
        for (int s = 0; s < syllables; ++s) {
            stem += onsets[gen() % std::size(onsets)];
            stem += vowels[gen() % std::size(vowels)];
        }
        stem += onsets[gen() % 13];
        // pick runs from 0 to 9: Spanish gives 6 in 10 -ar, 2 in 10 -er and 2 in 10 -ir; French
        // gives 7 -er, 2 -ir and 1 -re; English keeps the bare stem.
        const unsigned pick = gen() % 10;
        if (lang == Spanish)
            add(stem + (pick < 6 ? "ar" : pick < 8 ? "er" : "ir"));
        else if (lang == French)
            add(stem + (pick < 7 ? "er" : pick < 9 ? "ir" : "re"));
        else
            add(stem);
    }
    // Trims the list when the real verbs alone exceed count; a count of 5 keeps only the first
    // five real verbs.
    verbs.resize(count);
    return verbs;
}

void conjugateAll(benchmark::State& state, int lang, int tenses)
{
    // Generated outside the timed loop, so only conjugation is measured.
    const std::vector<std::string> verbs = makeVerbs(lang, 10000);
    ConjResult r;
    size_t ok = 0;
    for (auto _ : state) {
        for (const std::string& v : verbs)
            for (int t = 0; t < tenses; ++t)
                ok += Conjugate(lang, v, t, r) ? 1 : 0;
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(verbs.size()) * tenses);
    // ok adds up over every iteration, so dividing by the iterations gives the successful
    // conjugations of one pass.
    state.counters["conjugated"] = static_cast<double>(ok) / static_cast<double>(state.iterations());
}

void BM_Spanish(benchmark::State& s) { conjugateAll(s, Spanish, 9); }
void BM_English(benchmark::State& s) { conjugateAll(s, English, 9); }
// French runs 8 tenses, the other languages 9.
void BM_French(benchmark::State& s) { conjugateAll(s, French, 8); }
BENCHMARK(BM_Spanish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_English)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_French)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The verb-listing mode needs exactly three arguments; an unknown language code exits with
    // status 2.
    if (argc == 4 && std::strcmp(argv[1], "--verbs") == 0) {
        const std::string lang = argv[2];
        const int code = lang == "es" ? Spanish : lang == "en" ? English : lang == "fr" ? French : -1;
        if (code < 0)
            return 2;
        // A count that is not a number parses as 0 and prints nothing. Each verb is converted from
        // code page 1252 to UTF-8 before printing.
        for (const std::string& v : makeVerbs(code, std::strtoul(argv[3], nullptr, 10)))
            std::printf("%s\n", cp1252ToUtf8(v).c_str());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
