// Arbitrary bytes as the Iran style document, loaded as the map loads it: read
// by the style reader in Persian (the same bytes answer every JSON address the
// document names, so its sources' and sprites' documents are fuzzed too; all
// else is not found), rebuilt with Iran tile sources, held and let go. Nothing
// crashes, hangs or allocates without bound; a refused document is an
// exception of the reader.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "features/map/application/iran_map_style.h"
#include "tilevane/style/style_reader.h"

using namespace tilevane;

namespace {

class DocumentClient final : public RangeHttpClient {
 public:
  DocumentClient(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  QCoro::Task<HttpAnswer> get(std::string url, std::optional<std::string>, std::size_t maxBodyBytes,
                              HttpHeaders) override {
    if (!url.ends_with(".json")) co_return HttpAnswer{404, {}, false};
    const std::size_t count = std::min(size_, maxBodyBytes);
    co_return HttpAnswer{200, std::vector<std::uint8_t>(data_, data_ + count), size_ > maxBodyBytes};
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

// Reads the style; none when the reader refuses the document. The client
// answers at once, so the read never waits for an event loop.
std::optional<Style> readStyle(const StyleReader& reader) {
  std::optional<Style> read;
  bool done = false;
  [](const StyleReader& r, std::optional<Style>& out, bool& finished) -> QCoro::Task<void> {
    try {
      out = co_await r.read();
    } catch (...) {
      out.reset();
    }
    finished = true;
  }(reader, read, done);
  if (!done) __builtin_trap();
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DocumentClient client(data, size);
  const StyleReader reader("https://maps.example/styles/iran.json", {}, [](const std::string&) {}, client, "fa");
  std::optional<Style> read = readStyle(reader);
  if (!read) return 0;
  auto rebuilt = orvanta::rebuildIranStyle(std::move(*read), nullptr, orvanta::iranTileCachePrefix(1, "token"), nullptr);
  if (!rebuilt) return 0;
  const orvanta::IranMapStyle style(std::move(*rebuilt), nullptr);
  for (const auto& text : style.attributionTexts()) {
    if (text.empty()) __builtin_trap();
  }
  return 0;
}
