// Probe op of the label painter: the labels of a few display tiles placed
// and drawn over one or more frames of a still camera.
//
// label.frame:
//   {"op": "label.frame", "style": document or path,
//    "tiles": [{"display": [z, x, y], "sources": {"<id>": {"z", "x", "y", "path"}}}],
//    "camera": {"center": [latitude, longitude], "zoom": display zoom, "rotation": degrees},
//    "size": [width, height], "ratio": 1, "times": [microseconds, ...],
//    "fonts": folder of .ttf files (optional), "family": "Vazirmatn" (optional),
//    "out": "labels.png" (optional: the last frame)}
//   -> {"frames": [{"time", "drawn": [{"id", "text", "x", "y"}] in drawing order}], "png": out}
// Text is laid out on the paragraph path (no glyph source); the labels'
// version stays the same, so frames after the first keep its placement.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>

#include "probe_registry.h"
#include "tilevane/core/gunzip.h"
#include "tilevane/grid/grid_layout.h"
#include "tilevane/label/label_identity_index.h"
#include "tilevane/label/symbol_layouter.h"
#include "tilevane/labelpainter/label_painter.h"
#include "tilevane/mvt/mvt_decoder.h"
#include "tilevane/pipeline/tile_preparation.h"
#include "tilevane/render/canvas/raster_canvas.h"
#include "tilevane/style/theme_reader.h"
#include "tilevane/style/utf16.h"

namespace {

using orvanta::probe::Json;
using orvanta::probe::ProbeError;
using orvanta::probe::requireField;

// Paragraph layout needs a GUI application; the probe makes an offscreen one
// at its first frame and keeps it.
void ensureGuiApplication() {
  // Qt allows one application object per process, so an existing one is kept whatever its type;
  // labelFrameOp checks the type afterwards.
  if (QCoreApplication::instance()) return;
  // A platform already set in the environment wins. This has to happen before the application is
  // constructed, because Qt chooses the platform plugin then.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so all of
  // them are static.
  static int argc = 1;
  static char name[] = "orvanta-probe";
  static char* argv[] = {name, nullptr};
  // Created once and never deleted, so fonts and layouts of later requests can rely on it.
  static auto* app = new QGuiApplication(argc, argv);
  (void)app;
}

// The key of a data tile, which is separate from the display tile's key: one source tile can serve
// a display tile at another zoom.
tilevane::TileKey frameTileKey(const Json& tile) {
  return tilevane::TileKey(requireField(tile, "z").get<std::int64_t>(), requireField(tile, "x").get<std::int64_t>(),
                           requireField(tile, "y").get<std::int64_t>());
}

Json labelFrameOp(const Json& request) {
  ensureGuiApplication();
  // The cast gives null when the process already had a plain QCoreApplication, which cannot lay
  // out text.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    throw ProbeError("label.frame needs a GUI application");
  }
  // Fonts are registered before any label is laid out or painted. The registration is
  // process-wide, so it also holds for later requests.
  if (request.contains("fonts")) {
    const QDir dir(QString::fromStdString(request["fonts"].get<std::string>()));
    for (const QString& file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
      QFontDatabase::addApplicationFont(dir.filePath(file));
    }
  }
  // A copy, not a reference, because a path is replaced by the document read from it.
  Json style = requireField(request, "style");
  if (style.is_string()) {
    const auto bytes = orvanta::probe::readProbeFile(style.get<std::string>());
    style = Json::parse(bytes.begin(), bytes.end());
  }
  const auto theme = tilevane::ThemeReader().read(style);
  const Json& camera = requireField(request, "camera");
  const auto center = requireField(camera, "center").get<std::vector<double>>();
  if (center.size() != 2) throw ProbeError("camera.center must be [latitude, longitude]");
  const double zoom = requireField(camera, "zoom").get<double>();
  if (!std::isfinite(zoom) || zoom < 0 || zoom > 24) throw ProbeError("camera.zoom must be 0..24");
  const double rotation = camera.value("rotation", 0.0) * M_PI / 180;
  const auto sizeList = requireField(request, "size").get<std::vector<double>>();
  // Negated comparisons refuse a NaN as well. The bounds hold for the logical size; the image
  // below is larger by the ratio.
  if (sizeList.size() != 2 || !(sizeList[0] >= 1 && sizeList[0] <= 8192) || !(sizeList[1] >= 1 && sizeList[1] <= 8192)) {
    throw ProbeError("size must be [width, height], 1..8192 each");
  }
  const QSizeF size(sizeList[0], sizeList[1]);
  const double ratio = request.value("ratio", 1.0);
  if (!(ratio >= 1 && ratio <= 4)) throw ProbeError("ratio must be 1..4");
  std::vector<std::int64_t> times = request.value("times", std::vector<std::int64_t>{0});
  // The answer and the picture both come from the loop over the times, so at least one is needed.
  if (times.empty()) throw ProbeError("times must name at least one frame");

  // The centre is projected at zoom 0 and scaled by 2^zoom, which also works for fractional zooms:
  // an x of 128 becomes 1024 at zoom 3.
  const auto [wx, wy] = tilevane::GridLayout::worldPixel(center[0], center[1], 0);
  const double world = std::exp2(zoom);
  const QPointF origin(wx * world, wy * world);
  const QPointF middle(size.width() / 2, size.height() / 2);
  const double cosA = std::cos(rotation), sinA = std::sin(rotation);
  // One below the camera zoom, as style zooms count tiles of 512 pixels and display zooms tiles of
  // 256.
  const double styleZoom = std::max(0.0, zoom - 1);

  // Shared by all the tiles, so it lives outside the loop and sees their labels one tile after the
  // other.
  tilevane::labels::LabelIdentityIndex identities;
  std::vector<tilevane::labels::TileLabelInput> inputs;
  std::vector<tilevane::labels::PlacedSymbol> frame;
  for (const Json& tile : requireField(request, "tiles")) {
    const auto display = requireField(tile, "display").get<std::vector<std::int64_t>>();
    if (display.size() != 3 || display[0] < 0 || display[0] > 30) throw ProbeError("display must be [z, x, y]");
    tilevane::DisplayTileData data;
    data.key = tilevane::TileKey(display[0], display[1], display[2]);
    const Json sources = tile.value("sources", Json::object());
    for (const auto& [id, source] : sources.items()) {
      auto bytes = orvanta::probe::readProbeFile(requireField(source, "path").get<std::string>());
      // 0x1f 0x8b marks a gzip body; a plain tile is decoded as it is.
      if (bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b) bytes = tilevane::gunzip(bytes);
      data.sources[id] = tilevane::prepareEveryLayer(tilevane::decodeMvt(bytes), frameTileKey(source));
    }
    // Layout uses the display tile's own zoom less one, while painting uses the camera's: tile
    // zoom 15 under camera zoom 15.6 is laid out at 14 and painted at 14.6.
    auto symbols = std::make_shared<const std::vector<tilevane::labels::SymbolInstance>>(
        tilevane::labels::SymbolLayouter::layout(data, false, *theme, std::max<double>(0, display[0] - 1)));
    // Skipped before any identities are assigned, so a tile without symbols leaves no entry in the
    // inputs.
    if (symbols->empty()) continue;
    tilevane::labels::LabelIds ids = identities.assign(data.key, *symbols, std::span<const std::int32_t>());
    const tilevane::TileRect rect = tilevane::GridLayout::displayTileRect(data.key, zoom);
    // The tile's top-left corner relative to the camera centre, in world pixels. It is rotated
    // first and then moved to the middle of the view: with a rotation of 90 degrees in an 800 by
    // 600 view, an offset of (100, 0) becomes (0, 100) and lands at (400, 400).
    const double dx = rect.left - origin.x(), dy = rect.top - origin.y();
    auto transform = std::make_shared<const tilevane::labels::TileTransform>(
        middle + QPointF(dx * cosA - dy * sinA, dx * sinA + dy * cosA), (rect.right - rect.left) / 256, rotation);
    // frame.size() is read before the tile's symbols are appended, so it is the index of its first
    // one: if the first tile adds 10, the second starts at 10. Swapping this with the next call
    // would point past the tile's own symbols.
    inputs.push_back({false, ids, static_cast<int>(frame.size()), false, symbols, std::move(transform)});
    tilevane::labels::appendPlacedSymbols(inputs.back(), frame);
  }

  // One painter serves all the times. Creating it inside the loop would lose the placement that
  // later frames build on.
  tilevane::labels::LabelPainter painter;
  if (request.contains("family")) painter.setFontFamily(QString::fromStdString(request["family"].get<std::string>()));
  // Rounded up so that a fractional size is still covered: 101 logical pixels at a ratio of 1.5
  // are 151.5 and give 152.
  QImage image(QSize(static_cast<int>(std::ceil(size.width() * ratio)), static_cast<int>(std::ceil(size.height() * ratio))),
               QImage::Format_ARGB32_Premultiplied);
  Json frames = Json::array();
  for (const std::int64_t time : times) {
    // The image is reused, so the labels of the previous time have to be cleared first. The
    // background fill then replaces the transparent pixels and is not blended over them.
    image.fill(Qt::transparent);
    if (const auto background = theme->backgroundColor(styleZoom)) {
      image.fill(QColor::fromRgbF(static_cast<float>(background->r), static_cast<float>(background->g),
                                  static_cast<float>(background->b), static_cast<float>(background->a)));
    }
    std::vector<tilevane::labels::PlacedSymbol> drawn;
    if (!frame.empty()) {
      // The canvas lives only in this block, so it is gone before the image is filled again or
      // saved.
      tilevane::RasterCanvas canvas(image);
      // Lets the painter work in logical pixels while the image has device pixels; the reported
      // positions are therefore not multiplied by the ratio here.
      canvas.scale(ratio, ratio);
      drawn = painter.paint(canvas, inputs, time, 1, size, ratio, styleZoom, nullptr, frame);
    }
    Json list = Json::array();
    // The symbol instances behind these entries are kept alive by the shared lists in the inputs,
    // so their text can still be read after painting.
    for (const auto& placed : drawn) {
      list.push_back({{"id", placed.id},
                      {"text", tilevane::utf16ToUtf8(placed.instance->text)},
                      {"x", placed.position.x()},
                      {"y", placed.position.y()}});
    }
    frames.push_back({{"time", time}, {"drawn", std::move(list)}});
  }
  Json answer{{"frames", std::move(frames)}};
  if (request.contains("out")) {
    const std::string out = request["out"].get<std::string>();
    if (!image.save(QString::fromStdString(out), "PNG")) throw ProbeError("cannot write " + out);
    answer["png"] = out;
  }
  return answer;
}

const orvanta::probe::ProbeRegistrar kLabelFrame("label.frame", &labelFrameOp);

}  // namespace
