#include "platform/Random.h"

namespace ql {

DefaultRandom::DefaultRandom()
    : gen_(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())) {}

uint32_t DefaultRandom::below(uint32_t bound)
{
    if (bound == 0)
        return 0;
    return std::uniform_int_distribution<uint32_t>(0, bound - 1)(gen_);
}

int64_t dayCount(std::chrono::system_clock::time_point t)
{
    using namespace std::chrono;
    // 1899-12-30 is 25569 days before the Unix epoch.
    return floor<days>(t).time_since_epoch().count() + 25569;
}

namespace {
DefaultRandom& defaultRandom()
{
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
