/*
 * Masks credential values with one regular expression substitution.
 */
#include "tilevane/cache/redact_keys.h"

#include <regex>

namespace tilevane {

std::string redactKeys(const std::string& text) {
  static const std::regex pattern(R"(([?&](?:key|apikey|api_key|access_token|token)=)[^&#\s)]*)",
                                  std::regex::ECMAScript | std::regex::icase);
  // Group 1 keeps separator, name and equals sign: "?key=abc&z=5" gives "?key=***&z=5".
  return std::regex_replace(text, pattern, "$1***");
}

}  // namespace tilevane
