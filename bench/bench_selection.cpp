// Card selection on a full card table (10,000 cards): rebuilding the candidate
// lists, and drawing cards with the repeat window and the Known-List rate.
#include "drills/Selection.h"
#include "platform/Random.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace ql;

namespace {

constexpr int kDraws = 10000;

// Cards spread over lists 1-8, every fifth a verb, a few disabled, and answer
// histories of which roughly `knownPercent` percent count as known.
CardStore fullStore(int knownPercent)
{
    std::mt19937 gen(20240611u);
    CardStore s;
    s.Cards.reserve(kMaxCards);
    for (uint32_t i = 1; i <= static_cast<uint32_t>(kMaxCards); ++i) {
        CardRecord c;
        c.CardNo = i;
        c.ListBits = 1u << (gen() % 8);
        c.AttrBits = (i % 5 == 0) ? AttrVerb : 0;
        c.OffBits = (gen() % 50 == 0) ? static_cast<uint8_t>(1u << (gen() % 8)) : 0;
        for (uint32_t& h : c.History)
            h = static_cast<int>(gen() % 100) < knownPercent ? 0xFFFFu : static_cast<uint32_t>(gen() & 0x5);
        s.Cards.push_back(c);
    }
    return s;
}

// A generator that is cheap to seed, to tell the walk apart from the cost of
// re-seeding the default generator on every draw.
class SplitMixRandom final : public RandomSource {
public:
    uint32_t below(uint32_t bound) override
    {
        if (bound == 0)
            return 0;
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<uint32_t>((z >> 32) * bound >> 32);
    }
    void seed(uint32_t value) override { state_ = value; }

private:
    uint64_t state_ = 0;
};

const std::array<int, 4> kSides = {0, 1, 0, 1};
constexpr uint32_t kAllLists = 0xFFu;

void BM_RebuildActiveLists(benchmark::State& state)
{
    const CardStore store = fullStore(30);
    ActiveSet active;
    for (auto _ : state) {
        rebuildActiveLists(store, kAllLists, kSides, KnownRule{}, active);
        benchmark::DoNotOptimize(active.all.data());
    }
    state.counters["cards"] = static_cast<double>(active.all.size());
}
BENCHMARK(BM_RebuildActiveLists)->Unit(benchmark::kMicrosecond);

// 10,000 draws from the Flash Cards list, each seeded with another second.
// Arg: percent of known cards (the walk skips known cards when they are not allowed).
template <class Random>
void BM_NextCard(benchmark::State& state)
{
    const CardStore store = fullStore(static_cast<int>(state.range(0)));
    ActiveSet active;
    KnownRule rule;
    rebuildActiveLists(store, kAllLists, kSides, rule, active);
    const std::vector<int>& list = active.drill[DrillFlash];
    Random random;
    RecentDraws recent = noRecentDraws();
    uint32_t second = 1700000000u;
    int current = -1;
    for (auto _ : state) {
        for (int i = 0; i < kDraws; ++i)
            current = nextCard(list, current, SlotFlash, store, active, rule, recent, random, ++second);
        benchmark::DoNotOptimize(current);
    }
    state.counters["draw"] = benchmark::Counter(static_cast<double>(state.iterations()) * kDraws,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["known"] = active.known[SlotFlash];
}
BENCHMARK_TEMPLATE(BM_NextCard, DefaultRandom)->Arg(30)->Arg(90)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_NextCard, SplitMixRandom)->Arg(30)->Arg(90)->Unit(benchmark::kMillisecond);

// The default generator's share of a draw: seed, then one value below n.
void BM_SeedAndDraw(benchmark::State& state)
{
    DefaultRandom random(1);
    uint32_t second = 1700000000u;
    uint32_t sum = 0;
    for (auto _ : state) {
        random.seed(++second);
        sum += random.below(10000);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SeedAndDraw);

} // namespace

BENCHMARK_MAIN();
