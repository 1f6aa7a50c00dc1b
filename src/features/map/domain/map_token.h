#pragma once
// The map server's access token and what may be derived from it. The token is
// a secret: it goes only into the authorization header of requests to the map
// server, never into logs, file names, cache keys or the key-value store;
// everything else uses its fingerprint.
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

// The token when `text` is exactly 64 lowercase hexadecimal digits, else none
// (a malformed token counts as absent rather than being sent).
std::optional<std::string> parseMapToken(std::string_view text);

// Lowercase hexadecimal SHA-256 of the token's UTF-8 bytes.
std::string mapTokenFingerprint(std::string_view token);

// Lowercase hexadecimal SHA-256 of any text (cache file names).
std::string sha256Hex(std::string_view text);

}  // namespace orvanta
