/*
 * Stores each canvas call as a value in one std::variant list, which can be replayed or inspected
 * later. PictureRecorder turns the calls of the Canvas interface into command structs that hold
 * their arguments; finish() moves the list into a Picture, whose playback() makes the same calls
 * on another canvas. Nothing is checked, clipped or transformed while recording: the commands keep
 * the caller's local coordinates, and the canvas they are replayed on gives them their meaning.
 */
#pragma once
// A picture: a replayable list of drawing commands. A PictureRecorder is a
// canvas that records; finish() hands over the picture. Tests read the
// commands to check paths, paints, clips and layers.
#include <variant>
#include <vector>

#include "tilevane/render/canvas/canvas.h"

namespace tilevane {

namespace cmd {
struct Save {};
// On RasterCanvas a layer without bounds is limited only by the clip in force at replay; its paint
// applies when the layer is put down, not to the drawing inside it.
struct SaveLayer {
  std::optional<QRectF> bounds;
  Paint paint;
};
struct Restore {};
struct ClipRect {
  QRectF rect;
};
struct Scale {
  double sx, sy;
};
struct Translate {
  double dx, dy;
};
struct Rotate {
  double radians;
};
struct DrawPath {
  QPainterPath path;
  Paint paint;
};
struct DrawRect {
  QRectF rect;
  Paint paint;
};
struct DrawCircle {
  QPointF center;
  double radius;
  Paint paint;
};
struct DrawImageRect {
  QImage image;
  QRectF source, target;
  Paint paint;
};
// Entry i of transforms, sources and colors belongs to copy i. The lists may differ in length: on
// RasterCanvas the shorter of transforms and sources decides how many copies are drawn, and a copy
// without a colour stays untinted.
struct DrawAtlas {
  QImage image;
  std::vector<RSTransform> transforms;
  std::vector<QRectF> sources;
  std::vector<Color> colors;
  BlendMode colorBlend;
  Paint paint;
};
// Refers to the inner picture through its pointer, so nesting copies no commands.
struct DrawPicture {
  PicturePtr picture;
};
struct DrawVertices {
  VerticesPtr vertices;
};
}  // namespace cmd

using DrawCommand = std::variant<cmd::Save, cmd::SaveLayer, cmd::Restore, cmd::ClipRect, cmd::Scale, cmd::Translate,
                                 cmd::Rotate, cmd::DrawPath, cmd::DrawRect, cmd::DrawCircle, cmd::DrawImageRect,
                                 cmd::DrawAtlas, cmd::DrawPicture, cmd::DrawVertices>;

// No method changes the list after construction, so one picture can be replayed repeatedly with
// the same calls.
class Picture {
 public:
  explicit Picture(std::vector<DrawCommand> commands) : commands_(std::move(commands)) {}
  const std::vector<DrawCommand>& commands() const { return commands_; }
  // Replays every command on `canvas`, inside a save and restore of its own.
  void playback(Canvas& canvas) const;

 private:
  std::vector<DrawCommand> commands_;
};

class PictureRecorder final : public Canvas {
 public:
  void save() override { commands_.emplace_back(cmd::Save{}); }
  void saveLayer(const std::optional<QRectF>& bounds, const Paint& paint) override {
    commands_.emplace_back(cmd::SaveLayer{bounds, paint});
  }
  void restore() override { commands_.emplace_back(cmd::Restore{}); }
  void clipRect(const QRectF& rect) override { commands_.emplace_back(cmd::ClipRect{rect}); }
  void scale(double sx, double sy) override { commands_.emplace_back(cmd::Scale{sx, sy}); }
  void translate(double dx, double dy) override { commands_.emplace_back(cmd::Translate{dx, dy}); }
  void rotate(double radians) override { commands_.emplace_back(cmd::Rotate{radians}); }
  void drawPath(const QPainterPath& path, const Paint& paint) override {
    commands_.emplace_back(cmd::DrawPath{path, paint});
  }
  void drawRect(const QRectF& rect, const Paint& paint) override { commands_.emplace_back(cmd::DrawRect{rect, paint}); }
  void drawCircle(const QPointF& center, double radius, const Paint& paint) override {
    commands_.emplace_back(cmd::DrawCircle{center, radius, paint});
  }
  void drawImageRect(const QImage& image, const QRectF& source, const QRectF& target, const Paint& paint) override {
    commands_.emplace_back(cmd::DrawImageRect{image, source, target, paint});
  }
  void drawAtlas(const QImage& image, const std::vector<RSTransform>& transforms, const std::vector<QRectF>& sources,
                 const std::vector<Color>& colors, BlendMode colorBlend, const Paint& paint) override {
    commands_.emplace_back(cmd::DrawAtlas{image, transforms, sources, colors, colorBlend, paint});
  }
  void drawPicture(const PicturePtr& picture) override { commands_.emplace_back(cmd::DrawPicture{picture}); }
  void drawVertices(const VerticesPtr& vertices) override { commands_.emplace_back(cmd::DrawVertices{vertices}); }

  // The live list: it grows with further recording, and finish() empties it.
  const std::vector<DrawCommand>& commands() const { return commands_; }
  // True when anything but state changes was recorded.
  bool drewAnything() const;
  // The recorded picture; the recorder is empty afterwards.
  PicturePtr finish();

 private:
  std::vector<DrawCommand> commands_;
};

}  // namespace tilevane
