#pragma once

#include <stdexcept>

namespace orvanta::weather {

// A weather document or stored place holds a value of the wrong kind where
// the reader is strict (a text, boolean or list field): the whole reader
// fails. The network path turns it into an invalid answer; stored values are
// then treated as absent.
class WeatherFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace orvanta::weather
