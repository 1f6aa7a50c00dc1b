/*
 * Feeds redactKeys a table of texts and expects the value of each credential parameter to become
 * ***, while the rest of the text comes back unchanged.
 */
#include "tilevane/cache/redact_keys.h"

#include <gtest/gtest.h>

namespace tilevane {
namespace {

TEST(RedactKeysTest, MasksOnlyCredentialParameterValues) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"https://h/t.pbf?Access_Token=abc123&lang=fa", "https://h/t.pbf?Access_Token=***&lang=fa"},
      {"see (https://h/s.json?x=1&KEY=k1) now", "see (https://h/s.json?x=1&KEY=***) now"},
      {"https://h/a?apikey=s#frag", "https://h/a?apikey=***#frag"},
      {"HTTP 403 for https://h/a?api_key=s and more", "HTTP 403 for https://h/a?api_key=*** and more"},
      {"https://h/a?token=&b=2", "https://h/a?token=***&b=2"},
      // A name that merely ends in "key" is not a credential parameter.
      {"https://h/a?monkey=banana&hotkey=x", "https://h/a?monkey=banana&hotkey=x"},
      {"no url at all", "no url at all"},
  };
  // EXPECT lets the loop go on after a mismatch, and the streamed input names the row that failed.
  for (const auto& c : cases) EXPECT_EQ(redactKeys(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace tilevane
