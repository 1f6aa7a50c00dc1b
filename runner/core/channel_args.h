#pragma once

#include <string>

#include "core/channels/codec/encodable_value.h"

namespace orvanta::runner {

// The text under `key` of a call's argument map: a non-empty UTF-8 string,
// as UTF-16. A missing key, another kind of value, an empty string or one
// that is not valid UTF-8 gives the empty text.
std::u16string mapString(const channels::EncodableMap& map, const char* key);

}  // namespace orvanta::runner
