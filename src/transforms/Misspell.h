#pragma once

#include <QString>
#include <QStringView>

#include <functional>

// The misspelling engine of the proofreading screen: one word in, its misspelled form out.
//
// The word goes through a fixed list of twenty letter-group substitutions, tried in order;
// the first rule that finds its group replaces that group's first occurrence and nothing else
// is tried. Matching is exact and case-sensitive (every group is lower case, so a capital
// never matches). When no rule applies, one character is dropped at random.
//
// The result of a non-empty word always differs from it and is one character shorter, the
// same length or one longer; a one-character word that no rule changes comes back empty, and
// the empty word comes back empty.

// A value r uniform in [0, 1), asked for only when no rule applies.
using MisspellDraw = std::function<double()>;

// The engine with its random source given: deterministic apart from the draw.
QString MisspellWord(QStringView word, const MisspellDraw& draw);

// The engine as the screen uses it: reseeds the shared random generator from the clock at
// every call, then draws from it for the fallback.
QString MisspellWord(QStringView word);

namespace misspell {

// The number (1 to 20) of the rule that changes word, or 0 when only the fallback would.
// Applies that rule to word in place.
int applyFirstRule(QString& word);

// The fallback: with p = floor(L * r) + 1, drops the last character when p = L and the
// character at position p + 1 otherwise (positions from 1), so the first character of a
// longer word is never dropped.
QString dropCharacter(QStringView word, double r);

} // namespace misspell
