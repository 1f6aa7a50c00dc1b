// Built by the MinGW project (runner/win32) and run under Wine: values sealed
// for the current user open again for that user, and nothing else opens.
#include <gtest/gtest.h>

#include <string>

#include "core/storage/windows_data_protection.h"

namespace orvanta {
namespace {

TEST(WindowsDataProtection, ASealedValueOpensAgainAndShowsNothingOfItself) {
  for (const std::string plain : {std::string("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"),
                                  std::string("pk.\xD8\xA7\xD8\xA8\0c", 8), std::string()}) {
    const auto sealed = protectForCurrentUser(plain);
    ASSERT_TRUE(sealed) << plain;
    if (!plain.empty()) EXPECT_EQ(sealed->find(plain), std::string::npos) << plain;
    EXPECT_EQ(unprotectForCurrentUser(*sealed), plain);
  }
}

TEST(WindowsDataProtection, DamagedOrForeignBytesDoNotOpen) {
  const auto sealed = protectForCurrentUser("installation token");
  ASSERT_TRUE(sealed);
  std::string damaged = *sealed;
  damaged[damaged.size() - 1] = static_cast<char>(damaged.back() ^ 0x5A);
  EXPECT_EQ(unprotectForCurrentUser(damaged), std::nullopt);
  EXPECT_EQ(unprotectForCurrentUser(sealed->substr(0, sealed->size() / 2)), std::nullopt);
  EXPECT_EQ(unprotectForCurrentUser("installation token"), std::nullopt);
  EXPECT_EQ(unprotectForCurrentUser(""), std::nullopt);
}

}  // namespace
}  // namespace orvanta
