#include "core/net/backend_address.h"

#include <gtest/gtest.h>

namespace orvanta::net {
namespace {

TEST(NetBackendAddress, AcceptsOnlyAbsoluteHttpAddressesWithoutQueryOrUserInfo) {
  struct Case {
    const char* text;
    bool configured;
  };
  const Case cases[] = {
      {"", false},
      {"   ", false},
      {"https://api.example.org", true},
      {"http://127.0.0.1:8080", true},
      {"https://api.example.org/base/", true},
      {"ftp://api.example.org", false},
      {"file:///etc", false},
      {"/relative/path", false},
      {"https://user:secret@api.example.org", false},
      {"https://api.example.org?x=1", false},
      {"https://api.example.org#top", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BackendAddress::parse(QString::fromUtf8(c.text)).isConfigured(), c.configured) << c.text;
  }
}

TEST(NetBackendAddress, AppendsPathsToTheBasePath) {
  EXPECT_EQ(BackendAddress::parse("https://api.example.org").url("/api/v1/weather").toString(),
            "https://api.example.org/api/v1/weather");
  EXPECT_EQ(BackendAddress::parse("https://api.example.org/base/").url("/api/v1/weather").toString(),
            "https://api.example.org/base/api/v1/weather");
  QUrlQuery query;
  query.addQueryItem("lat", "35.7");
  EXPECT_EQ(BackendAddress::parse("http://127.0.0.1:9").url("/w", query).toString(), "http://127.0.0.1:9/w?lat=35.7");
  EXPECT_TRUE(BackendAddress().url("/api").isEmpty());
}

TEST(NetBackendAddress, TheDefaultBuildHasNoBackend) {
  // Builds that set ORVANTA_BACKEND_BASE_URL are release builds, not test builds.
  EXPECT_FALSE(BackendAddress::fromBuild().isConfigured());
}

}  // namespace
}  // namespace orvanta::net
