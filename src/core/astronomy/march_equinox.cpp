/*
 * Computes a mean equinox from a polynomial in the year, corrects it with a sum of periodic terms,
 * and converts the result to UTC. julianEphemerisDay() does the astronomy and holds the year
 * check; approximateUtc() passes its empty result on, then moves the day count to the Unix epoch
 * and subtracts ΔT.
 */
#include "core/astronomy/march_equinox.h"

#include <array>
#include <cmath>
#include <numbers>

#include "core/astronomy/delta_t.h"
#include "core/astronomy/polynomial.h"

namespace orvanta::astronomy {

namespace {

struct PeriodicTerm {
  int a;
  double b;
  double c;
};

// Meeus, Table 27.C, in the table's order (the sum is order-sensitive in the
// last bits, and the order is part of what reproduces published figures).
constexpr std::array<PeriodicTerm, 24> kTerms{{
    {485, 324.96, 1934.136}, {203, 337.23, 32964.467}, {199, 342.08, 20.186},   {182, 27.85, 445267.112},
    {156, 73.14, 45036.886}, {136, 171.52, 22518.443}, {77, 222.54, 65928.934}, {74, 296.72, 3034.906},
    {70, 243.58, 9037.513},  {58, 119.81, 33718.147},  {52, 297.17, 150.678},   {50, 21.02, 2281.226},
    {45, 247.54, 29929.562}, {44, 325.15, 31555.956},  {29, 60.93, 4443.417},   {18, 155.12, 67555.328},
    {17, 288.79, 4562.452},  {16, 198.04, 62894.029},  {14, 199.76, 31436.921}, {12, 95.39, 14577.848},
    {12, 287.11, 31931.756}, {12, 320.81, 34777.259},  {9, 227.73, 1222.114},   {8, 15.45, 16859.074},
}};

// Ends in .5 because Julian days begin at noon while the Unix epoch is a midnight.
constexpr double kJulianDayOfUnixEpoch = 2440587.5;

double cosDegrees(double degrees) { return std::cos(degrees * std::numbers::pi / 180); }

}  // namespace

std::optional<double> MarchEquinox::julianEphemerisDay(int year) {
  if (year < kFirstYear || year > kLastYear) return std::nullopt;
  // Both polynomials take millennia, the first counted from year 0 and the second from 2000, so
  // 2024 enters as 0.024.
  const double jde0 = year <= 1000
                          ? polynomial(year / 1000.0, {1721139.29189, 365242.1374, 0.06134, 0.00111, -0.00071})
                          : polynomial((year - 2000) / 1000.0, {2451623.80984, 365242.37404, 0.05169, -0.00411, -0.00057});
  // Julian centuries of 36525 days from the epoch J2000.0.
  const double t = (jde0 - 2451545) / 36525;
  const double w = 35999.373 * t - 2.47;
  const double deltaLambda = 1 + 0.0334 * cosDegrees(w) + 0.0007 * cosDegrees(2 * w);
  double s = 0;
  for (const auto& term : kTerms) s += term.a * cosDegrees(term.b + term.c * t);
  // The sum is in units of 0.00001 day. The amplitudes add up to 1978, and deltaLambda stays
  // within about 3.5% of 1, so the correction remains under half an hour.
  return jde0 + 0.00001 * s / deltaLambda;
}

std::optional<std::chrono::sys_seconds> MarchEquinox::approximateUtc(int year) {
  const auto jde = julianEphemerisDay(year);
  if (!jde) return std::nullopt;
  // ΔT of the middle of March.
  const double seconds = (*jde - kJulianDayOfUnixEpoch) * 86400 - deltaTSeconds(year + 2.5 / 12);
  // Rounded before the cast, which alone would cut towards zero and so shift instants before 1970
  // later and those after it earlier.
  return std::chrono::sys_seconds(std::chrono::seconds(static_cast<long long>(std::round(seconds))));
}

}  // namespace orvanta::astronomy
