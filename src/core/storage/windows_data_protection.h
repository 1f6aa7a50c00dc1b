#pragma once
// Windows only, without Qt: seals bytes with the data-protection API so that
// only the current user of this machine can open them again (the key comes
// from the user's logon credentials; nothing is stored beside the bytes).
// The secret store seals every value it writes with it.
//
//   std::optional<std::string> sealed = protectForCurrentUser(token);
//   std::optional<std::string> token = unprotectForCurrentUser(*sealed);
//
// Both give none when the system refuses (another user's or machine's bytes,
// damaged bytes, more than 4 GiB); they never show a prompt.

#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

std::optional<std::string> protectForCurrentUser(std::string_view plain);
std::optional<std::string> unprotectForCurrentUser(std::string_view sealed);

}  // namespace orvanta
