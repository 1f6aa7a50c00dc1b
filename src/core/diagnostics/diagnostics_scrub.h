#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace orvanta {

// The text scrubber every outgoing diagnostic text passes through, so that no
// DSN, coordinate, credential or file path leaves the machine. Matching follows
// ECMAScript regular-expression rules over UTF-16 code units (`\s` is the
// Unicode white-space set, `\d` is ASCII, case-insensitive patterns fold ASCII
// letters only), applied in this order:
//   https://<8+ hex digits>@\S+                        -> "[dsn]"
//   ([?&](lat|lon|latitude|longitude)=)[-+]?\d+(\.\d+)? -> $1 "[redacted]"
//   ((token|password)\s*[=:]\s*|authorization\s*:\s*(bearer\s+)?|bearer\s+)\S+
//                                                       -> $1 "[redacted]"
//   file:\S+                                            -> "file:[redacted]"
// and finally a cut to 500 UTF-16 units followed by "…".
class DiagnosticsScrub {
 public:
  DiagnosticsScrub() = delete;

  static constexpr int maxLength = 500;

  static QString apply(const QString& text);
  // UTF-8 in, UTF-8 out.
  static std::string apply(std::string_view utf8);

  // ECMAScript `\s`: white space and line terminators.
  static bool isWhiteSpace(char16_t unit);
};

}  // namespace orvanta
