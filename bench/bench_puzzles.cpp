// Puzzle generation on a full card table (10,000 cards): the largest Criss
// Cross (25 x 25, 50 words wanted) and the largest Word Search (24 x 24, 48
// words wanted). The "placed" counter is the share of wanted words placed.
#include "drills/Selection.h"
#include "platform/Random.h"
#include "puzzles/CrissCross.h"
#include "puzzles/WordSearch.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

using namespace ql;

namespace {

// Made-up words of 2-22 characters on both sides, some with an article, a
// blank or an accented letter; mostly short, as in real card files.
CardStore fullStore()
{
    std::mt19937 gen(20240611u);
    static const char* kArticles[] = {"", "", "", "la ", "el ", "the ", "un "};
    static const char kLetters[] = "aaabcdeeeefghiiijlmnnooopqrrssstuuvyz";
    auto word = [&](int len) {
        std::string w = kArticles[gen() % 7];
        for (int i = 0; i < len; ++i) {
            const uint32_t r = gen() % 100;
            if (r < 3 && i > 0)
                w.push_back(' ');
            else if (r < 6)
                w.push_back("\xE1\xE9\xED\xF3\xFA\xF1\xFC"[gen() % 7]);
            else
                w.push_back(kLetters[gen() % (sizeof kLetters - 1)]);
        }
        return w;
    };
    auto length = [&] { return 2 + static_cast<int>(gen() % 9) + (gen() % 4 == 0 ? static_cast<int>(gen() % 13) : 0); };
    CardStore s;
    s.Cards.reserve(kMaxCards);
    for (uint32_t i = 1; i <= static_cast<uint32_t>(kMaxCards); ++i) {
        CardRecord c;
        c.CardNo = i;
        setField(c.Side1, word(length()));
        setField(c.Side2, word(length()));
        c.ListBits = 1;
        s.Cards.push_back(c);
    }
    return s;
}

void BM_CrissCross25(benchmark::State& state)
{
    CardStore store = fullStore();
    ActiveSet active;
    rebuildActiveLists(store, 1u, {0, 0, 0, 0}, KnownRule{}, active);
    CrissCrossOptions o;
    o.size = 25;
    DefaultRandom random(1);
    double placed = 0, runs = 0;
    for (auto _ : state) {
        PuzzleGrid g = generateCrissCross(store, active, o, random);
        benchmark::DoNotOptimize(g.words.data());
        placed += static_cast<double>(g.words.size());
        runs += 1;
    }
    state.counters["placed"] = placed / (runs * 50.0);
}
BENCHMARK(BM_CrissCross25)->Unit(benchmark::kMillisecond);

void BM_WordSearch24(benchmark::State& state)
{
    CardStore store = fullStore();
    ActiveSet active;
    rebuildActiveLists(store, 1u, {0, 0, 0, 0}, KnownRule{}, active);
    DefaultRandom random(1);
    double placed = 0, runs = 0;
    for (auto _ : state) {
        PuzzleGrid g = generateWordSearch(store, active, {24, 0}, random);
        benchmark::DoNotOptimize(g.words.data());
        placed += static_cast<double>(g.words.size());
        runs += 1;
    }
    state.counters["placed"] = placed / (runs * 48.0);
}
BENCHMARK(BM_WordSearch24)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
