/*
 * Turns path text into absolute drawing commands in two passes. The first splits the text into
 * command letters and numbers; the second walks these tokens once, tracking the current point and
 * the start of the open outline so that relative coordinates can be resolved. A reader serves one
 * read only, since the finished path is moved out of it.
 */
#include "features/prayer/domain/vector_path.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace orvanta {
namespace {

struct Token {
  char command = 0;  // 0: a number
  double number = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// These are the letters that apply handles, plus Z, which read handles itself. A letter added here
// without a case in apply would take no parameters, and a number after it would keep the loop in
// read from ending.
bool isCommandLetter(char c) {
  switch (c) {
    case 'M': case 'm': case 'L': case 'l': case 'H': case 'h':
    case 'V': case 'v': case 'C': case 'c': case 'Z': case 'z':
      return true;
    default:
      return false;
  }
}

// Length of the number that starts at `i`, or 0: "-"? (digits ("." digits*)? | "." digits) exponent?
std::size_t numberLength(std::string_view s, std::size_t i) {
  std::size_t j = i;
  if (j < s.size() && s[j] == '-') ++j;
  const std::size_t mantissa = j;
  while (j < s.size() && isDigit(s[j])) ++j;
  // With digits in front, the point needs none after it, so "5." is a number. Without them a digit
  // has to follow: ".5" counts, "." and "-" alone do not. A second point or a minus starts a new
  // number, so "1.5.5" gives 1.5 and .5, and "10-5" gives 10 and -5.
  if (j > mantissa) {
    if (j < s.size() && s[j] == '.') {
      ++j;
      while (j < s.size() && isDigit(s[j])) ++j;
    }
  } else {
    if (j + 1 >= s.size() || s[j] != '.' || !isDigit(s[j + 1])) return 0;
    j += 1;
    while (j < s.size() && isDigit(s[j])) ++j;
  }
  // An "e" without digits after it is not part of the number; it separates.
  if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
    // k looks ahead and j follows only once a digit is found: "2e3" has length 3, "2e-" has length
    // 1.
    std::size_t k = j + 1;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    if (k < s.size() && isDigit(s[k])) {
      while (k < s.size() && isDigit(s[k])) ++k;
      j = k;
    }
  }
  return j - i;
}

// from_chars, not strtod: the program sets the user's locale, whose decimal
// separator need not be ".". Out of range reads as infinite, which the reader
// then refuses.
double toNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) return std::numeric_limits<double>::infinity();
  return value;
}

std::vector<Token> tokenize(std::string_view s) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < s.size()) {
    if (isCommandLetter(s[i])) {
      tokens.push_back({s[i], 0});
      ++i;
      continue;
    }
    if (const std::size_t n = numberLength(s, i); n > 0) {
      tokens.push_back({0, toNumber(s.substr(i, n))});
      i += n;
      continue;
    }
    ++i;
  }
  return tokens;
}

class Reader {
 public:
  explicit Reader(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  std::optional<VectorPath> read() {
    if (tokens_.empty() || tokens_.front().command == 0) return std::nullopt;
    while (at_ < tokens_.size()) {
      // This token is a command on each round: the first was checked above, a number after Z is
      // refused, and the inner loop ends only when no number follows.
      const char command = tokens_[at_++].command;
      if (command == 'Z' || command == 'z') {
        if (nextIsNumber()) return std::nullopt;
        path_.commands.push_back({VectorPathCommand::Kind::close, {}});
        // Closing returns to the start of the outline, so in "M10 10 h5 z l1 1" the last line ends
        // at (11,11), not (16,11).
        current_ = start_;
        continue;
      }
      // Each command takes its parameters at least once, then again while numbers follow.
      bool first = true;
      do {
        apply(command, first);
        first = false;
      } while (nextIsNumber());
    }
    // Read to the end even after a non-finite point: running out of
    // parameters later still discards the whole file.
    if (!finite_) return std::nullopt;
    return std::move(path_);
  }

 private:
  bool nextIsNumber() const { return at_ < tokens_.size() && tokens_[at_].command == 0; }

  double number() {
    // "M10" ends here: x is read, y is missing. The exception leaves read, so the commands
    // gathered so far are lost with the reader.
    if (!nextIsNumber()) throw VectorPathFormatError();
    return tokens_[at_++].number;
  }

  VectorPoint point(bool relative, VectorPoint origin) {
    const double x = number();
    const double y = number();
    return relative ? VectorPoint{origin.x + x, origin.y + y} : VectorPoint{x, y};
  }

  static bool finite(VectorPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

  void add(VectorPathCommand::Kind kind, std::array<VectorPoint, 3> points, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      if (!finite(points[i])) finite_ = false;
    }
    path_.commands.push_back({kind, points});
  }

  void apply(char command, bool first) {
    using Kind = VectorPathCommand::Kind;
    // In ASCII the lower-case letters come after the upper-case ones, so this one comparison tells
    // relative from absolute.
    const bool relative = command >= 'a';
    // The point before the command, for all three points of a curve: from (10,10), "c1 2 3 4 5 6"
    // gives (11,12), (13,14) and (15,16).
    const VectorPoint origin = current_;
    switch (command) {
      case 'M': case 'm': {
        const VectorPoint p = point(relative, origin);
        // Pairs after the first are lines.
        add(first ? Kind::moveTo : Kind::lineTo, {p}, 1);
        // Only the first pair opens an outline; if later pairs moved the start, Z would return to
        // the wrong point.
        if (first) start_ = p;
        current_ = p;
        return;
      }
      case 'L': case 'l': {
        const VectorPoint p = point(relative, origin);
        add(Kind::lineTo, {p}, 1);
        current_ = p;
        return;
      }
      case 'H': case 'h': {
        const double x = number();
        const VectorPoint p{relative ? origin.x + x : x, origin.y};
        add(Kind::lineTo, {p}, 1);
        current_ = p;
        return;
      }
      case 'V': case 'v': {
        const double y = number();
        const VectorPoint p{origin.x, relative ? origin.y + y : y};
        add(Kind::lineTo, {p}, 1);
        current_ = p;
        return;
      }
      case 'C': case 'c': {
        const VectorPoint c1 = point(relative, origin);
        const VectorPoint c2 = point(relative, origin);
        const VectorPoint p = point(relative, origin);
        add(Kind::cubicTo, {c1, c2, p}, 3);
        current_ = p;
        return;
      }
      default:
        return;
    }
  }

  std::vector<Token> tokens_;
  std::size_t at_ = 0;
  VectorPath path_;
  VectorPoint current_;
  VectorPoint start_;
  bool finite_ = true;
};

}  // namespace

std::optional<VectorPath> parseVectorPathData(std::string_view data) { return Reader(tokenize(data)).read(); }

}  // namespace orvanta
