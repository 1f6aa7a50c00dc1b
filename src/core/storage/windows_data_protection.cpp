#include "core/storage/windows_data_protection.h"

#include <limits>

#include <windows.h>
#include <wincrypt.h>

namespace orvanta {

namespace {

enum class Direction { protect, unprotect };

std::optional<std::string> transform(std::string_view bytes, Direction direction) {
  if (bytes.size() > std::numeric_limits<DWORD>::max()) return std::nullopt;
  DATA_BLOB in{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
  DATA_BLOB out{};
  // No prompt may ever appear: the calls run without a window to show one.
  const BOOL done = direction == Direction::protect
                        ? CryptProtectData(&in, L"Orvanta", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)
                        : CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out);
  if (!done) return std::nullopt;
  std::string result(reinterpret_cast<const char*>(out.pbData), out.cbData);
  // The opened bytes are a secret: nothing of them stays in freed memory.
  if (direction == Direction::unprotect) SecureZeroMemory(out.pbData, out.cbData);
  LocalFree(out.pbData);
  return result;
}

}  // namespace

std::optional<std::string> protectForCurrentUser(std::string_view plain) {
  return transform(plain, Direction::protect);
}

std::optional<std::string> unprotectForCurrentUser(std::string_view sealed) {
  return transform(sealed, Direction::unprotect);
}

}  // namespace orvanta
