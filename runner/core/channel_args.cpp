/*
 * Looks up the key, checks the value's kind and then converts, so callers handle one empty result
 * for all failures.
 */
#include "runner/core/channel_args.h"

#include "runner/core/text_utf.h"

namespace orvanta::runner {

std::u16string mapString(const channels::EncodableMap& map, const char* key) {
  const auto* value = map.find(key);
  const auto* text = value ? value->asString() : nullptr;
  if (!text || text->empty()) return {};
  return utf8ToUtf16(*text);
}

}  // namespace orvanta::runner
