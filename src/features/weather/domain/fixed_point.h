#pragma once
// Fixed-point text of a double, rounded on its exact binary value with ties
// away from zero: the rounding of ECMAScript's Number.prototype.toFixed and
// of "0.#"-style number formats. printf differs on exact ties (it rounds
// 51.125 to 51.12; this gives 51.13).

#include <string>

namespace orvanta::weather {

// `digits` fraction digits (0..100). Negative values keep their sign even
// when they round to zero ("-0.00"), as toFixed does; -0 itself gives "0".
// NaN gives "NaN"; infinities "Infinity"/"-Infinity"; magnitudes of 1e21 and
// more the shortest round-trip text, as toFixed does for them.
std::string toFixed(double value, int digits);

// At most `digits` fraction digits, trailing zeros (and a bare point)
// removed, "-0" written as "0": the ASCII form of a "0.#" pattern. Rounds
// the shortest decimal text that reads back as `value` (so 0.15 is the
// decimal 0.15 and gives 0.2), ties away from zero, as locale number
// formats do.
std::string formatShortestRounded(double value, int digits);

}  // namespace orvanta::weather
