// The frame's drawables painted in screen space: style order, then z-order,
// then frame order; opaque labels first, fading ones in layers by opacity
// (one layer per opacity and neighbourhood; a lone label drawn in one image
// copy takes its opacity without a layer); text scaled to whole device pixels with its halo below it; icons
// as plain sprites, tinted SDF sprites with halos, or stretched meshes drawn
// one image rectangle per cell.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <unordered_map>

#include "tilevane/labelpainter/label_drawing.h"
#include "tilevane/labelpainter/label_frame_math.h"
#include "tilevane/labelpainter/glyph_sprites.h"
#include "tilevane/labelpainter/label_painter.h"
#include "tilevane/text/glyph_pbf.h"

namespace tilevane::labels {

namespace {

void drawSprite(Canvas& canvas, const DrawableIcon& icon, const Paint& paint) {
  const QImage& image = icon.sheet->image();
  if (!icon.mesh) {
    canvas.drawImageRect(image, QRectF(icon.sprite.x, icon.sprite.y, icon.sprite.width, icon.sprite.height),
                         icon.rect, paint);
    return;
  }
  const IconMesh& mesh = *icon.mesh;
  const std::size_t columns = std::min(mesh.xs.size(), mesh.us.size());
  const std::size_t rows = std::min(mesh.ys.size(), mesh.vs.size());
  for (std::size_t j = 0; j + 1 < rows; ++j) {
    for (std::size_t k = 0; k + 1 < columns; ++k) {
      const QRectF source(QPointF(mesh.us[k], mesh.vs[j]), QPointF(mesh.us[k + 1], mesh.vs[j + 1]));
      const QRectF target(QPointF(mesh.xs[k], mesh.ys[j]), QPointF(mesh.xs[k + 1], mesh.ys[j + 1]));
      if (source.isEmpty() || target.isEmpty()) continue;
      canvas.drawImageRect(image, source, target, paint);
    }
  }
}

void paintIcon(Canvas& canvas, const DrawableIcon& icon, double ratio) {
  if (!icon.color) {
    Paint paint;
    paint.color = Color{1, 1, 1, icon.opacity};
    paint.filterQuality = FilterQuality::medium;
    drawSprite(canvas, icon, paint);
    return;
  }
  if (icon.haloColor && icon.haloColor->a > 0 && icon.haloWidth > 0) {
    const double edge = std::clamp((6 - icon.haloWidth / icon.size) / 8, 0.0, 0.75);
    drawSprite(canvas, icon, sdfPaint(icon, *icon.haloColor, edge, ratio, icon.haloBlur));
  }
  drawSprite(canvas, icon, sdfPaint(icon, *icon.color, 0.75, ratio, 0));
}

// Where a text image lands at the label's device scale: unturned, on whole
// device pixels; turned, in the label's turned frame about its position.
QRectF textImageTarget(const DrawableSymbol& drawable, const LaidOutText& text, const LaidOutText::Raster& raster,
                       double s, double ratio) {
  const QPointF half(text.width() / 2, text.height() / 2);
  const QSizeF size(raster.image.width() / ratio, raster.image.height() / ratio);
  const QPointF corner = -(half + QPointF(raster.margin, raster.margin)) * s;
  if (drawable.angle == 0) {
    QPointF at = (s == 1 ? drawable.textBox.topLeft() + half : drawable.textBox.center()) + corner;
    at = QPointF(std::round(at.x() * ratio) / ratio, std::round(at.y() * ratio) / ratio);
    return QRectF(at, size);
  }
  return QRectF(drawable.textBox.center() - drawable.position + corner, size);
}

// Text copied from its image at the label's device scale, at `opacity`:
// unturned at whole device pixels, turned about the label's position.
void drawTextImage(Canvas& canvas, const DrawableSymbol& drawable, const LaidOutText& text,
                   const LaidOutText::Raster& raster, double s, double ratio, double opacity) {
  const QRectF target = textImageTarget(drawable, text, raster, s, ratio);
  const QRectF source(QPointF(0, 0), raster.image.size());
  Paint paint;
  paint.color = Color{1, 1, 1, opacity};
  if (drawable.angle == 0) {
    canvas.drawImageRect(raster.image, source, target, paint);
    return;
  }
  canvas.save();
  canvas.translate(drawable.position.x(), drawable.position.y());
  canvas.rotate(drawable.angle);
  paint.filterQuality = FilterQuality::low;
  // The image's margin is clear, so its turned edges need no antialiasing
  // (which would send the draw through Qt's thread pool).
  paint.antialias = false;
  canvas.drawImageRect(raster.image, source, target, paint);
  canvas.restore();
}

// Text from its image; without a cache, or for a text too large for an
// image, from its shapes.
void drawText(Canvas& canvas, const DrawableSymbol& drawable, const LaidOutText& text, double s, double ratio,
              TextRasterCache* rasters) {
  const auto raster = rasters ? rasters->get(text, s * ratio) : nullptr;
  if (raster) {
    drawTextImage(canvas, drawable, text, *raster, s, ratio, 1);
    return;
  }
  canvas.save();
  if (drawable.angle != 0) {
    canvas.translate(drawable.position.x(), drawable.position.y());
    canvas.rotate(drawable.angle);
    const QPointF shift = drawable.textBox.center() - drawable.position;
    if (shift != QPointF()) canvas.translate(shift.x(), shift.y());
  } else {
    canvas.translate(drawable.textBox.center().x(), drawable.textBox.center().y());
  }
  if (s != 1) canvas.scale(s, s);
  text.paintCentred(canvas, s * ratio);
  canvas.restore();
}

// A fading label drawn in one image copy (text from its image, nothing
// else) needs no layer: the copy at the label's opacity gives the pixels
// the layer would. False when the label draws otherwise.
bool drawInOneCopy(Canvas& canvas, const DrawableSymbol& drawable, double ratio, double opacity,
                   TextRasterCache& rasters) {
  if (drawable.icon || drawable.spriteBatches || drawable.curvedGlyphs) return false;
  const auto* text = dynamic_cast<const LaidOutText*>(drawable.text.get());
  if (!text) return false;
  const double s = snapTextScale(drawable.textScale, ratio);
  const auto raster = rasters.get(*text, s * ratio);
  if (!raster) return false;
  drawTextImage(canvas, drawable, *text, *raster, s, ratio, opacity);
  return true;
}

// A curved label's clusters, every halo before any fill so that no halo
// covers a neighbour's fill: paragraph pieces from their outlines, glyphs of
// a run from their range images.
void drawCurvedGlyphs(Canvas& canvas, const DrawableSymbol& drawable, double s, double ratio) {
  const GlyphRun* run = drawable.text ? drawable.text->glyphRun() : nullptr;
  const double glyphScale = s * ratio * kGlyphToLayout;  // device pixels per glyph pixel
  for (const bool halo : {true, false}) {
    Paint runPaint;
    if (run) {
      if (halo && !(run->haloWidth() > 0 && (run->haloColor() >> 24) != 0)) continue;
      runPaint = halo ? glyphCoveragePaint(colorOfArgb(run->haloColor()), haloCutoff(run->haloWidth()), glyphScale,
                                           run->haloBlur() / 128.0 * 24 * glyphScale)
                      : glyphCoveragePaint(colorOfArgb(run->textColor()), kFillCutoff, glyphScale, 0);
    }
    for (const CurvedGlyph& glyph : *drawable.curvedGlyphs) {
      if (!std::isfinite(glyph.position.x()) || !std::isfinite(glyph.position.y()) || !std::isfinite(glyph.angle)) {
        continue;
      }
      if (glyph.glyph) {
        if (halo && !glyph.glyph->hasHalo()) continue;
        canvas.save();
        canvas.translate(glyph.position.x(), glyph.position.y());
        canvas.rotate(glyph.angle);
        if (s != 1) canvas.scale(s, s);
        const QPointF corner(-glyph.glyph->size().width() / 2, -glyph.glyph->size().height() / 2);
        if (halo) {
          glyph.glyph->paintHalo(canvas, corner);
        } else {
          glyph.glyph->paintFill(canvas, corner);
        }
        canvas.restore();
      } else if (run && glyph.glyphIndex && *glyph.glyphIndex >= 0 &&
                 static_cast<std::size_t>(*glyph.glyphIndex) < run->glyphs().glyphs.size()) {
        const auto i = static_cast<std::size_t>(*glyph.glyphIndex);
        const SdfGlyph& sdf = *run->glyphs().glyphs[i];
        const QImage& image = run->rangeImage(i);
        if (!sdf.hasBitmap() || image.isNull()) continue;
        canvas.save();
        canvas.translate(glyph.position.x(), glyph.position.y());
        canvas.rotate(glyph.angle);
        canvas.scale(s * kGlyphToLayout, s * kGlyphToLayout);
        const double w = sdf.bitmapWidth(), h = sdf.bitmapHeight();
        const QPointF corner(-(sdf.advance / 2.0 - sdf.left + glyph_pbf::kBorder),
                             -(sdf.top + 17 + glyph_pbf::kBorder));
        canvas.drawImageRect(image, QRectF(sdf.atlasX, sdf.atlasY, w, h), QRectF(corner, QSizeF(w, h)), runPaint);
        canvas.restore();
      }
    }
  }
}

}  // namespace

Paint sdfPaint(const DrawableIcon& icon, const Color& color, double edge, double ratio, double blur) {
  const double pixelRatio = icon.sprite.pixelRatio > 0 ? icon.sprite.pixelRatio : 1;
  double gain = icon.size / pixelRatio * ratio * 8 / (2.38 * blur * ratio + 1);
  gain = blur > 0 ? std::clamp(gain, 0.5, 128.0) : std::clamp(gain, 4.0, 128.0);
  if (std::isnan(gain)) gain = 4;
  Paint paint;
  paint.filterQuality = FilterQuality::low;
  paint.color = Color{1, 1, 1, std::clamp(icon.opacity * color.a, 0.0, 1.0)};
  paint.colorFilter = ColorMatrix{0, 0, 0, 0,    255 * color.r,  //
                                  0, 0, 0, 0,    255 * color.g,  //
                                  0, 0, 0, 0,    255 * color.b,  //
                                  0, 0, 0, gain, 255 * (0.5 - edge * gain)};
  return paint;
}

void drawIcon(Canvas& canvas, const DrawableIcon& icon, double ratio) {
  if (!icon.sheet) return;
  if (icon.angle == 0) {
    paintIcon(canvas, icon, ratio);
    return;
  }
  canvas.save();
  canvas.translate(icon.position.x(), icon.position.y());
  canvas.rotate(icon.angle);
  canvas.translate(-icon.position.x(), -icon.position.y());
  paintIcon(canvas, icon, ratio);
  canvas.restore();
}

void drawSymbol(Canvas& canvas, const DrawableSymbol& drawable, double ratio, TextRasterCache* rasters) {
  if (drawable.icon) drawIcon(canvas, *drawable.icon, ratio);
  const double s = snapTextScale(drawable.textScale, ratio);
  if (drawable.spriteBatches) {
    for (const SpriteBatch& batch : *drawable.spriteBatches) drawSpriteBatch(canvas, batch);
    return;
  }
  // Glyph-run text without sprites (the glyph atlas is full, or the
  // application is in the background and reserves no cells) is drawn from
  // its range images like paragraph text, not left out while counted drawn.
  if (drawable.curvedGlyphs) {
    drawCurvedGlyphs(canvas, drawable, s, ratio);
    return;
  }
  const auto* text = dynamic_cast<const LaidOutText*>(drawable.text.get());
  if (text) drawText(canvas, drawable, *text, s, ratio, rasters);
}

void drawSpriteBatch(Canvas& canvas, const SpriteBatch& batch) {
  const std::size_t n = std::min(batch.transforms.size(), batch.rects.size()) / 4;
  std::vector<RSTransform> transforms;
  std::vector<QRectF> sources;
  std::vector<Color> colors;
  transforms.reserve(n);
  sources.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const float* t = &batch.transforms[i * 4];
    const float* r = &batch.rects[i * 4];
    transforms.push_back({t[0], t[1], t[2], t[3]});
    sources.emplace_back(QPointF(r[0], r[1]), QPointF(r[2], r[3]));
    if (batch.colors && i < batch.colors->size()) colors.push_back(colorOfArgb((*batch.colors)[i]));
  }
  Paint paint;
  paint.filterQuality = FilterQuality::low;
  // Cells have clear borders: turned copies need no antialiased edges.
  paint.antialias = false;
  canvas.drawAtlas(batch.image, transforms, sources, colors, batch.colors ? BlendMode::modulate : BlendMode::srcOver,
                   paint);
}

namespace {

// The axis-aligned bounds of `rect` under the turn by `angle` about the
// origin followed by the move to `at`.
QRectF turnedRect(const QRectF& rect, double angle, QPointF at) {
  if (angle == 0) return rect.translated(at);
  const double c = std::cos(angle), s = std::sin(angle);
  double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (const QPointF& p : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
    const double x = at.x() + p.x() * c - p.y() * s, y = at.y() + p.x() * s + p.y() * c;
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Where an icon's copies land: its rectangle or mesh, turned about its
// position.
QRectF iconReach(const DrawableIcon& icon) {
  QRectF rect = icon.rect;
  if (icon.mesh) {
    for (const double x : icon.mesh->xs) rect = rect.united(QRectF(x, rect.top(), 0, rect.height()));
    for (const double y : icon.mesh->ys) rect = rect.united(QRectF(rect.left(), y, rect.width(), 0));
  }
  return turnedRect(rect.translated(-icon.position), icon.angle, icon.position);
}

// Where a batch's sprites land: each cell's rectangle under its transform.
std::optional<QRectF> batchReach(const SpriteBatch& batch) {
  std::optional<QRectF> reach;
  const std::size_t n = std::min(batch.transforms.size(), batch.rects.size()) / 4;
  for (std::size_t i = 0; i < n; ++i) {
    const float* t = &batch.transforms[i * 4];
    const float* r = &batch.rects[i * 4];
    const double w = double(r[2]) - r[0], h = double(r[3]) - r[1];
    double left = t[2], right = t[2], top = t[3], bottom = t[3];
    for (const QPointF& p : {QPointF(w, 0), QPointF(0, h), QPointF(w, h)}) {
      const double x = t[2] + t[0] * p.x() - t[1] * p.y(), y = t[3] + t[1] * p.x() + t[0] * p.y();
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom)) continue;
    const QRectF sprite(QPointF(left, top), QPointF(right, bottom));
    reach = reach ? reach->united(sprite) : sprite;
  }
  return reach;
}

}  // namespace

QRectF layerReach(const DrawableSymbol& drawable, double ratio, TextRasterCache* rasters) {
  const QRectF loose = drawable.bounds().adjusted(-kLayerMargin, -kLayerMargin, kLayerMargin, kLayerMargin);
  std::optional<QRectF> reach;
  const auto add = [&reach](const QRectF& rect) { reach = reach ? reach->united(rect) : rect; };
  if (drawable.icon && drawable.icon->sheet) add(iconReach(*drawable.icon));
  if (drawable.spriteBatches) {
    for (const SpriteBatch& batch : *drawable.spriteBatches) {
      if (const auto sprites = batchReach(batch)) add(*sprites);
    }
  } else if (drawable.curvedGlyphs) {
    // Pieces drawn from their outlines reach as far as their halos.
    return loose;
  } else if (const auto* text = dynamic_cast<const LaidOutText*>(drawable.text.get())) {
    const double s = snapTextScale(drawable.textScale, ratio);
    const auto raster = rasters ? rasters->get(*text, s * ratio) : nullptr;
    if (!raster) return loose;
    add(turnedRect(textImageTarget(drawable, *text, *raster, s, ratio), drawable.angle,
                   drawable.angle == 0 ? QPointF() : drawable.position));
  }
  if (!reach) return {};
  // A pixel around for the edges that antialiasing and filtering touch.
  return reach->adjusted(-kReachPixel, -kReachPixel, kReachPixel, kReachPixel);
}

std::vector<PlacedSymbol> LabelPainter::draw(Canvas& canvas, std::vector<DrawableSymbol>& drawables,
                                             bool anyTranslucent, double devicePixelRatio) {
  std::sort(drawables.begin(), drawables.end(), [](const DrawableSymbol& a, const DrawableSymbol& b) {
    const int la = a.symbol.instance->layerIndex, lb = b.symbol.instance->layerIndex;
    if (la != lb) return la < lb;
    if (const int c = compareTotalOrder(a.zOrderKey, b.zOrderKey)) return c < 0;
    return a.symbol.order < b.symbol.order;
  });
  prepareAtlasGlyphs(atlas_, drawables, devicePixelRatio, foreground_);

  std::vector<PlacedSymbol> drawn;
  drawn.reserve(drawables.size());
  if (!anyTranslucent) {
    for (const DrawableSymbol& d : drawables) {
      drawSymbol(canvas, d, devicePixelRatio, &rasters_);
      drawn.push_back(d.symbol);
    }
    return drawn;
  }
  std::map<double, std::vector<const DrawableSymbol*>> groups;
  for (const DrawableSymbol& d : drawables) {
    if (d.opacity >= 1) {
      drawSymbol(canvas, d, devicePixelRatio, &rasters_);
      drawn.push_back(d.symbol);
    } else if (d.opacity > 0) {
      groups[d.opacity].push_back(&d);
    }
  }
  // Labels share a layer only where the pixels they reach meet: most
  // fading labels lie apart, and each is drawn in one image copy or in a
  // layer no larger than itself.
  const auto reach = [&](const DrawableSymbol& d) { return layerReach(d, devicePixelRatio, &rasters_); };
  for (const auto& [opacity, group] : groups) {
    for (const DrawableSymbol* d : group) drawn.push_back(d->symbol);
    Paint paint;
    paint.color = Color{0, 0, 0, opacity};
    for (const LayerCluster& cluster : layerClusters(group, reach)) {
      if (cluster.members.size() == 1 &&
          drawInOneCopy(canvas, *cluster.members.front(), devicePixelRatio, opacity, rasters_)) {
        continue;
      }
      canvas.saveLayer(cluster.bounds, paint);
      for (const DrawableSymbol* d : cluster.members) drawSymbol(canvas, *d, devicePixelRatio, &rasters_);
      canvas.restore();
    }
  }
  return drawn;
}

std::vector<LayerCluster> layerClusters(const std::vector<const DrawableSymbol*>& group,
                                        const std::function<QRectF(const DrawableSymbol&)>& reachOf) {
  // Whole device pixels around a layer's bounds, at most one logical pixel:
  // layers that would share a device pixel are one.
  constexpr double kPixel = 1;
  std::vector<LayerCluster> clusters;
  for (const DrawableSymbol* d : group) {
    LayerCluster joined{reachOf(*d), {d}};
    // Joining two clusters can grow the bounds into a third: look again
    // until none meets the joined one.
    for (bool met = true; met;) {
      met = false;
      const QRectF reach = joined.bounds.adjusted(-kPixel, -kPixel, kPixel, kPixel);
      for (auto it = clusters.begin(); it != clusters.end();) {
        if (!it->bounds.intersects(reach)) {
          ++it;
          continue;
        }
        joined.bounds = joined.bounds.united(it->bounds);
        joined.members.insert(joined.members.end(), it->members.begin(), it->members.end());
        it = clusters.erase(it);
        met = true;
      }
    }
    clusters.push_back(std::move(joined));
  }
  // Members keep the group's drawing order.
  std::unordered_map<const DrawableSymbol*, std::size_t> rank;
  for (std::size_t i = 0; i < group.size(); ++i) rank.emplace(group[i], i);
  for (LayerCluster& cluster : clusters) {
    std::sort(cluster.members.begin(), cluster.members.end(),
              [&rank](const DrawableSymbol* a, const DrawableSymbol* b) { return rank.at(a) < rank.at(b); });
  }
  return clusters;
}

}  // namespace tilevane::labels
