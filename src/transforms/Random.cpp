#include "transforms/Random.h"

#include <chrono>
#include <cmath>

namespace randomgen {

namespace {

// SplitMix64: a 64-bit counter stepped by an odd constant and hashed on output. Small, fast and
// the same on every platform, so a fixed seed gives the same draws everywhere.
constexpr quint64 kStep = 0x9E3779B97F4A7C15ull;

quint64 mix(quint64 z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

struct State {
    quint64 counter = 0x2545F4914F6CDD1Dull;
    bool fixed = false;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

double next()
{
    State& s = state();
    s.counter += kStep;
    // The top 53 bits give every double in [0, 1) that has that spacing.
    return double(mix(s.counter) >> 11) * 0x1.0p-53;
}

qsizetype drawPosition(qsizetype length)
{
    const auto p = qsizetype(std::floor(double(length) * next())) + 1;
    return p > length ? length : p; // guards the rounding of length * r for huge lengths
}

void reseedFromClock()
{
    State& s = state();
    if (s.fixed)
        return;
    const auto ticks = quint64(std::chrono::system_clock::now().time_since_epoch().count());
    // The new state depends on the old one, and the step is a bijection of it for a fixed clock
    // value, so reseeds within one tick lead to different states.
    s.counter = mix(s.counter ^ mix(ticks)) + kStep;
}

void fixSeed(quint64 seed)
{
    State& s = state();
    s.counter = mix(seed);
    s.fixed = true;
}

void releaseSeed() { state().fixed = false; }

bool seedFixed() { return state().fixed; }

} // namespace randomgen
