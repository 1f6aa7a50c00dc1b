/*
 * Replays a recorded command list on another canvas and turns a recorder's list into a finished
 * picture. Playback visits the commands in the order they were recorded and calls the matching
 * canvas method for each, so a nested picture goes through the target's own drawPicture. The
 * recorder gives its list away in finish() and can then record afresh.
 */
#include "tilevane/render/canvas/picture.h"

namespace tilevane {

namespace {

// Merges several lambdas into one visitor from which std::visit chooses by command type; a command
// type without a matching lambda does not compile.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

void Picture::playback(Canvas& canvas) const {
  canvas.save();
  for (const auto& command : commands_) {
    std::visit(Overloaded{
                   [&](const cmd::Save&) { canvas.save(); },
                   [&](const cmd::SaveLayer& c) { canvas.saveLayer(c.bounds, c.paint); },
                   [&](const cmd::Restore&) { canvas.restore(); },
                   [&](const cmd::ClipRect& c) { canvas.clipRect(c.rect); },
                   [&](const cmd::Scale& c) { canvas.scale(c.sx, c.sy); },
                   [&](const cmd::Translate& c) { canvas.translate(c.dx, c.dy); },
                   [&](const cmd::Rotate& c) { canvas.rotate(c.radians); },
                   [&](const cmd::DrawPath& c) { canvas.drawPath(c.path, c.paint); },
                   [&](const cmd::DrawRect& c) { canvas.drawRect(c.rect, c.paint); },
                   [&](const cmd::DrawCircle& c) { canvas.drawCircle(c.center, c.radius, c.paint); },
                   [&](const cmd::DrawImageRect& c) { canvas.drawImageRect(c.image, c.source, c.target, c.paint); },
                   [&](const cmd::DrawAtlas& c) {
                     canvas.drawAtlas(c.image, c.transforms, c.sources, c.colors, c.colorBlend, c.paint);
                   },
                   [&](const cmd::DrawPicture& c) {
                     if (c.picture) canvas.drawPicture(c.picture);
                   },
                   [&](const cmd::DrawVertices& c) {
                     if (c.vertices) canvas.drawVertices(c.vertices);
                   },
               },
               command);
  }
  canvas.restore();
}

bool PictureRecorder::drewAnything() const {
  // Saves, layers, clips and transforms do not count; a nested picture does, even when it is null
  // or holds no drawing.
  for (const auto& command : commands_) {
    if (std::holds_alternative<cmd::DrawPath>(command) || std::holds_alternative<cmd::DrawRect>(command) ||
        std::holds_alternative<cmd::DrawCircle>(command) || std::holds_alternative<cmd::DrawImageRect>(command) ||
        std::holds_alternative<cmd::DrawAtlas>(command) || std::holds_alternative<cmd::DrawPicture>(command) ||
        std::holds_alternative<cmd::DrawVertices>(command)) {
      return true;
    }
  }
  return false;
}

PicturePtr PictureRecorder::finish() {
  auto picture = std::make_shared<Picture>(std::move(commands_));
  // A moved-from vector is valid but its contents are unspecified, so clearing is what guarantees
  // an empty recorder.
  commands_.clear();
  return picture;
}

}  // namespace tilevane
