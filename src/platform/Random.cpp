/*
 * Implements the SplitMix64 generator behind RandomSource, the day count, and the process-wide
 * random source and clock. These fall back to a lazily built default generator and a const
 * SystemClock whenever no test override is installed.
 */
#include "platform/Random.h"

namespace ql {

DefaultRandom::DefaultRandom()
{
    seed(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

// Each call advances the state by a fixed odd step, then mixes it with two xor-shift-multiply
// rounds.
uint64_t DefaultRandom::next()
{
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t DefaultRandom::below(uint32_t bound)
{
    // A zero bound returns 0 without advancing the state.
    if (bound == 0)
        return 0;
    // Multiply-shift of the upper 32 bits: unbiased enough for any bound we use.
    return static_cast<uint32_t>(((next() >> 32) * bound) >> 32);
}

// floor rounds earlier times down, so one hour before the epoch gives -1 + 25569 = 25568.
int64_t dayCount(std::chrono::system_clock::time_point t)
{
    using namespace std::chrono;
    // 1899-12-30 is 25569 days before the Unix epoch.
    return floor<days>(t).time_since_epoch().count() + 25569;
}

namespace {
DefaultRandom& defaultRandom()
{
    // Built on first use and seeded from the clock at that moment.
    static DefaultRandom r;
    return r;
}
const SystemClock systemClock;
RandomSource* currentRandom = nullptr;
const Clock* currentClock = nullptr;
} // namespace

RandomSource& randomSource() { return currentRandom ? *currentRandom : defaultRandom(); }
void setRandomSource(RandomSource* r) { currentRandom = r; }
const Clock& clock() { return currentClock ? *currentClock : systemClock; }
void setClock(const Clock* c) { currentClock = c; }

} // namespace ql
