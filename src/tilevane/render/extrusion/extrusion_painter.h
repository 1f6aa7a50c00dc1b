#pragma once
// Draws the fill-extrusion layers of the whole view as lit blocks seen from a
// camera above the view centre (the perspective extrusion mode; the
// application draws extrusions flat inside the tiles and never calls this).
// It keeps the layouts of the shown tiles sorted once per style layer, brings
// back layouts it still holds when tiles return (within 2 s), and rebuilds the
// triangles only when the camera, the view size or the light changed.
//
//   ExtrusionPainter painter(clock);
//   // every frame, the canvas translated to the view centre and rotated:
//   painter.paint(canvas, layoutGeneration, layers, tileRecords, theme.light(), frame);
//   // or update() every frame and draw() only when batchesSerial() changed
//   // (or the frame did), keeping what the last draw() drew.
//
// UI thread only; nothing here fails.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPointF>
#include <QSizeF>

#include "core/time/clock.h"
#include "tilevane/render/extrusion/extrusion_layer_order.h"

namespace tilevane {

// The camera of one frame.
struct ExtrusionFrame {
  QPointF centre;        // world pixels at the camera zoom
  double latitude = 0;   // of the view centre, degrees
  double rotation = 0;   // radians, as the canvas is rotated
  double styleZoom = 0;  // camera zoom − 1, not below 0
  QSizeF size;           // view pixels
  double cameraZoom = 0;
  friend bool operator==(const ExtrusionFrame&, const ExtrusionFrame&) = default;
};

class ExtrusionPainter {
 public:
  using Records = std::function<std::vector<ExtrusionTileRecord>()>;
  static constexpr double kKeepInactiveMicros = 2'000'000;

  explicit ExtrusionPainter(const orvanta::Clock& clock);

  // `layers` is compared by identity (the same list object while the style
  // is the same); `records` is called only when the generation changed.
  // paint() is update() then draw().
  void paint(Canvas& canvas, std::int64_t generation, const std::shared_ptr<const ExtrusionLayers>& layers,
             const Records& records, const StyleLight* light, const ExtrusionFrame& frame);
  // Brings the batches up to date with the frame; draws nothing.
  void update(std::int64_t generation, const std::shared_ptr<const ExtrusionLayers>& layers, const Records& records,
              const StyleLight* light, const ExtrusionFrame& frame);
  // Draws the batches as the last update left them.
  void draw(Canvas& canvas) const;
  // Changes whenever the batches may have changed: while it stays the same,
  // draw() draws the same thing (the canvas's transform aside).
  std::uint64_t batchesSerial() const { return batchesSerial_; }
  // Releases the batches and forgets the orders, tiles, layers and lights.
  void reset();

  // View pixels per metre at the camera zoom and the latitude of the view
  // centre.
  static double pixelsPerMetre(double zoom, double latitude);

  // What tests and profiling read.
  const std::vector<std::unique_ptr<ExtrusionLayerOrder>>& orders() const { return orders_; }
  std::int64_t sorts() const { return sorts_; }
  std::int64_t builds() const { return builds_; }

 private:
  double now() const;
  void disposeLast();
  void matched();
  static bool byTile(const ExtrusionTileRecord& a, const ExtrusionTileRecord& b);
  static bool sameTiles(const std::vector<ExtrusionTileRecord>& a, const std::vector<ExtrusionTileRecord>& b);
  bool activate(const std::vector<ExtrusionTileRecord>& records);
  void resort(const std::vector<ExtrusionTileRecord>& records);
  void sort(const std::vector<ExtrusionTileRecord>& records, double keep);
  void noteExpiry();
  void drawLayer(ExtrusionLayerOrder& order, double styleZoom, double distance, double perMetre, double cap,
                 double hw, double hh);
  VerticesPtr build();

  const orvanta::Clock& clock_;
  orvanta::Instant created_;
  std::optional<std::int64_t> generation_;
  std::vector<std::unique_ptr<ExtrusionLayerOrder>> orders_;
  std::vector<ExtrusionTileRecord> tiles_;
  std::shared_ptr<const ExtrusionLayers> layers_;
  std::optional<double> expiry_;
  std::optional<ExtrusionLight> tablesLight_;
  std::optional<ExtrusionLight> levelsLight_;
  double levelsRotation_ = 0;
  std::array<std::uint8_t, 256> levels_{};
  struct FrameKey {
    ExtrusionFrame frame;
    ExtrusionLight light;
    friend bool operator==(const FrameKey&, const FrameKey&) = default;
  };
  std::optional<FrameKey> frame_;

  // Scratch of the batch being filled, allocated once.
  std::vector<float> positions_;
  std::vector<std::uint32_t> colors_;
  std::vector<std::uint16_t> indices_;
  std::size_t vertexCount_ = 0;
  std::size_t indexCount_ = 0;
  std::int64_t sorts_ = 0;
  std::int64_t builds_ = 0;
  std::uint64_t batchesSerial_ = 0;
};

}  // namespace tilevane
