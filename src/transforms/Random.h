#pragma once

#include <QtGlobal>

// The program's one pseudo-random generator, shared by every random option and by the
// misspelling engine. It runs on the user-interface thread only.
//
// Each random option reseeds it from the clock before its first draw. A reseed mixes the clock
// into the running state instead of replacing it, so several reseeds within one clock tick
// still give different draws.
//
// Tests and the command-line tool's --seed fix the seed: the generator then starts from that
// seed and ignores every reseed, so the same actions give the same results.
namespace randomgen {

// A value uniform in [0, 1).
double next();

// A position from 1 to length, drawn as floor(length * r) + 1. length must be at least 1.
qsizetype drawPosition(qsizetype length);

// Mixes the system clock into the state; does nothing while the seed is fixed.
void reseedFromClock();

// Restarts the generator from seed and ignores reseeds from now on.
void fixSeed(quint64 seed);
// Back to normal running: the next reseedFromClock() takes effect again.
void releaseSeed();
bool seedFixed();

// Fixes the seed for its lifetime (tests).
class FixedSeed {
public:
    explicit FixedSeed(quint64 seed) { fixSeed(seed); }
    ~FixedSeed() { releaseSeed(); }
    FixedSeed(const FixedSeed&) = delete;
    FixedSeed& operator=(const FixedSeed&) = delete;
};

} // namespace randomgen
