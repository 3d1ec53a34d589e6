#pragma once
// Injectable sources of randomness and time. The program uses the clock-seeded
// defaults; tests install fixed ones. The clock also sets the pace of every
// timed thing (speech, sounds, animations, puzzle pauses).
#include <chrono>
#include <cmath>
#include <cstdint>

namespace ql {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform value in [0, bound); bound 0 gives 0.
    virtual uint32_t below(uint32_t bound) = 0;
    // Re-seeds the generator (the drills seed from the time before some draws).
    virtual void seed(uint32_t value) = 0;
};

// SplitMix64: good statistical quality and, unlike the Mersenne twister, cheap
// to seed (the drills re-seed before every draw).
class DefaultRandom final : public RandomSource {
public:
    DefaultRandom();  // seeded from the clock
    explicit DefaultRandom(uint32_t seedValue) { seed(seedValue); }
    uint32_t below(uint32_t bound) override;
    void seed(uint32_t value) override { state_ = 0x9E3779B97F4A7C15ull ^ value; }

private:
    uint64_t next();
    uint64_t state_ = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point now() const = 0;
    // Whole seconds since the epoch (what the drills seed their draws with).
    uint32_t seconds() const
    {
        return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now().time_since_epoch()).count());
    }
    // Every duration of speech, sounds, animations and puzzle pauses is
    // multiplied by this (0.01 runs a hundred times faster). Always positive.
    virtual double timeScale() const { return 1.0; }
};

class SystemClock final : public Clock {
public:
    std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
};

// The system time with scaled durations (tests). A scale that is not positive
// and finite counts as 1.
class ScaledClock final : public Clock {
public:
    explicit ScaledClock(double scale = 1.0) { setScale(scale); }
    std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
    double timeScale() const override { return scale_; }
    void setScale(double scale) { scale_ = scale > 0.0 && std::isfinite(scale) ? scale : 1.0; }

private:
    double scale_ = 1.0;
};

// Whole days since 30 December 1899 (the day count of the classic date type).
int64_t dayCount(std::chrono::system_clock::time_point t);

// Process-wide defaults, replaceable by tests. Never null.
RandomSource& randomSource();
void setRandomSource(RandomSource* r);  // nullptr restores the default
const Clock& clock();
void setClock(const Clock* c);          // nullptr restores the default

} // namespace ql
