#pragma once
// Outline data of the adhan screen's decorative patterns: the small path
// language of vector drawables (M L H V C Z, absolute and relative), read into
// absolute move, line, cubic and close commands.
//
// Reading has three outcomes, and the caller treats them differently:
//   - a VectorPath: the outline;
//   - std::nullopt: the data is invalid (no token, a number before the first
//     command, a number after Z, or a coordinate that is not finite); the one
//     path is dropped;
//   - VectorPathFormatError: a command ran out of parameters; the whole
//     pattern file that holds it is dropped.
//
//   const auto path = parseVectorPathData("M10 20 30 40");  // move (10,20), line (30,40)

#include <array>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace orvanta {

class VectorPathFormatError : public std::runtime_error {
 public:
  VectorPathFormatError() : std::runtime_error("Vector path data ended before its parameters.") {}
};

struct VectorPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const VectorPoint&, const VectorPoint&) = default;
};

struct VectorPathCommand {
  enum class Kind { moveTo, lineTo, cubicTo, close };
  Kind kind = Kind::moveTo;
  // moveTo and lineTo use points[0]; cubicTo uses the two control points and
  // the end point in order; close uses none.
  std::array<VectorPoint, 3> points{};
  friend bool operator==(const VectorPathCommand&, const VectorPathCommand&) = default;
};

struct VectorPath {
  std::vector<VectorPathCommand> commands;
  friend bool operator==(const VectorPath&, const VectorPath&) = default;
};

// Any other character (spaces, commas, "+", other letters) only separates
// tokens, so unknown commands are dropped and their numbers join the command
// before them.
std::optional<VectorPath> parseVectorPathData(std::string_view data);

}  // namespace orvanta
