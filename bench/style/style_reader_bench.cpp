// Reading a real style whole: the document, label rewriting, the theme, the
// TileJSON documents, the sprite sheet (decoded and re-packed) and the glyph
// prefetch, over an in-memory client so that only our own work is timed.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <nlohmann/json.hpp>

#include <iostream>
#include <map>
#include <optional>

#include "tilevane/style/style_reader.h"

using namespace tilevane;

namespace {

// FixtureClient::get cuts this prefix off by its length, so each address given to the reader has
// to start with it. The .invalid domain is reserved and resolves nowhere.
const std::string kOrigin = "http://bench.invalid/";

std::optional<QByteArray> readFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

// Makes a one-colour PNG just large enough for each icon rectangle in the index: an icon at x 10
// with width 20 needs at least 30 pixels across. Starting from 1 by 1 keeps the image valid when
// the index has no icons.
QByteArray sheetFor(const QByteArray& indexBytes) {
  const auto index = nlohmann::ordered_json::parse(indexBytes.toStdString());
  int width = 1, height = 1;
  for (const auto& [name, icon] : index.items()) {
    width = std::max(width, icon["x"].get<int>() + icon["width"].get<int>());
    height = std::max(height, icon["y"].get<int>() + icon["height"].get<int>());
  }
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialized pixels, so without the fill the PNG bytes could differ from
  // run to run.
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Serves the fixture folder from memory (files read once); answers at once.
class FixtureClient final : public RangeHttpClient {
 public:
  QCoro::Task<HttpAnswer> get(std::string url, std::optional<std::string>, std::size_t maxBodyBytes,
                              HttpHeaders) override {
    co_return answer(url.substr(kOrigin.size(), url.find('?') - kOrigin.size()));
  }

 private:
  HttpAnswer answer(const std::string& path) {
    auto cached = files_.find(path);
    // A failed load is stored too, as an empty optional, so a missing file costs one disk lookup
    // and then answers 404 from memory.
    if (cached == files_.end()) cached = files_.emplace(path, load(path)).first;
    if (!cached->second) return HttpAnswer{404, {}, false};
    return HttpAnswer{200, std::vector<std::uint8_t>(cached->second->begin(), cached->second->end()), false};
  }
  static std::optional<QByteArray> load(const std::string& path) {
    const std::string root = ORVANTA_FIXTURES_DIR "/style/real/";
    // Tested before the file lookups, so a font path gets these placeholder bytes whether or not
    // the folder has such a file.
    if (path.find("/fonts/") != std::string::npos) return QByteArray("glyph range");
    if (path.size() > 4 && path.substr(path.size() - 4) == ".png") {
      // The sheet is drawn from the index beside it: "a/sprite.png" reads "a/sprite.json". No
      // index means no sheet.
      auto index = readFile(root + path.substr(0, path.size() - 4) + ".json");
      if (!index) return std::nullopt;
      return sheetFor(*index);
    }
    return readFile(root + path);
  }
  std::map<std::string, std::optional<QByteArray>> files_;
};

void BM_ReadRealStyle(benchmark::State& state, const char* name) {
  // Kept outside the loop so that disk reads and sheet drawing fall in the first pass that asks
  // for them, and later passes are served from memory.
  FixtureClient client;
  std::size_t layers = 0;
  for (auto _ : state) {
    StyleReader reader(kOrigin + name + "/style.json", {}, {}, client, "fa");
    std::optional<Style> style;
    // The client answers at once, so the read has finished when this returns.
    [](StyleReader& r, std::optional<Style>& out) -> QCoro::Task<void> { out = co_await r.read(); }(reader, style);
    if (!style) {
      state.SkipWithError("the read did not finish");
      return;
    }
    // Taken before dispose, which is itself inside the timed loop.
    layers = style->theme->layers().size();
    style->dispose();
  }
  state.counters["layers"] = static_cast<double>(layers);
}
BENCHMARK_CAPTURE(BM_ReadRealStyle, versatiles_osm, "versatiles-osm")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadRealStyle, gl_styles_streets_v12, "gl-styles-streets-v12")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadRealStyle, protomaps_light, "protomaps-light")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
