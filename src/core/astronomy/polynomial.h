#pragma once

#include <initializer_list>
#include <iterator>

namespace orvanta::astronomy {

// c0 + c1·x + c2·x² + … by Horner's rule.
inline double polynomial(double x, std::initializer_list<double> coefficients) {
  double sum = 0;
  for (auto it = std::rbegin(coefficients); it != std::rend(coefficients); ++it) sum = sum * x + *it;
  return sum;
}

}  // namespace orvanta::astronomy
