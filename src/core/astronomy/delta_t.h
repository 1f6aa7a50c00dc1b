#pragma once
// ΔT = TT − UT in seconds for a decimal year, by the polynomial expressions of
// Espenak and Meeus (Five Millennium Canon of Solar Eclipses, 2006). Years
// before −500 use the −500..500 polynomial rather than the long-term parabola:
// the programme never shows moments that old, and one smooth curve avoids a
// jump of several minutes at −500.
namespace orvanta::astronomy {

double deltaTSeconds(double decimalYear);

}  // namespace orvanta::astronomy
