/*
 * Resizes an icon around its text's box, one axis at a time. fitIcon() turns padding, offset and
 * text box into a target range for x and y, and fitAxis() cuts the sprite's length into fixed and
 * stretchable segments and lays them along that range. The two lists then give the icon's new
 * rectangle and, when either has more than one segment, a mesh.
 */
#include "tilevane/label/icon_fit.h"

#include <algorithm>

namespace tilevane::labels {

std::vector<FitSegment> fitAxis(bool fits, const std::optional<SpriteRanges>& zones, double a, double b, double size,
                                double c0, double c1, double f) {
  if (!fits) {
    // Target 10 to 50, size 20 and f = 1 give m = 30 and a segment from 20 to 40.
    const double m = (a + b) / 2;
    return {FitSegment{0, size, m - f * size / 2, m + f * size / 2}};
  }
  // A sprite without extent has nothing to stretch or frame.
  if (!(size > 0)) return {};
  SpriteRanges stretch = zones && !zones->empty() ? *zones : SpriteRanges{{0, size}};

  // Cutting at the content edges and zone ends leaves no piece straddling one of them, so the
  // tests below need just a piece's two ends.
  std::vector<double> cuts{0, size, std::clamp(c0, 0.0, size), std::clamp(c1, 0.0, size)};
  for (const auto& [start, end] : stretch) {
    cuts.push_back(std::clamp(start, 0.0, size));
    cuts.push_back(std::clamp(end, 0.0, size));
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

  struct Piece {
    double p, q;
    bool stretchable;
  };
  std::vector<Piece> pieces;
  double fixedLength = 0, stretchLength = 0;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const double p = cuts[i], q = cuts[i + 1];
    const bool stretchable = std::any_of(stretch.begin(), stretch.end(),
                                         [&](const auto& zone) { return zone.first <= p && q <= zone.second; });
    pieces.push_back({p, q, stretchable});
    if (p >= c0 && q <= c1) (stretchable ? stretchLength : fixedLength) += q - p;
  }
  // Size 30, zone 10 to 20, content 5 to 25, f = 1 and target 0 to 50: 10 fixed and 10 stretchable
  // content pixels give k = 4. A target shorter than the fixed parts gives 0; without stretchable
  // content the zones stay at f.
  const double k = stretchLength > 0 ? std::max(0.0, (b - a - fixedLength * f) / stretchLength) : f;

  std::vector<FitSegment> segments;
  double t = 0;
  std::optional<double> contentStart;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    if (!contentStart && piece.p >= c0) contentStart = t;
    const double next = t + (piece.q - piece.p) * (piece.stretchable ? k : f);
    // Neighbours of one kind share a scale, so merging them changes nothing on screen and saves
    // mesh lines.
    if (i > 0 && pieces[i - 1].stretchable == piece.stretchable) {
      segments.back().sourceEnd = piece.q;
      segments.back().screenEnd = next;
    } else {
      segments.push_back({piece.p, piece.q, t, next});
    }
    t = next;
  }
  // In the example above the content starts at t = 5, so shift is -5: the sprite spans -5 to 55
  // and its content 0 to 50.
  const double u = contentStart.value_or(t);
  const double shift = stretchLength > 0 ? a - u : (a + b) / 2 - (u + (c1 - c0) * f / 2);
  std::vector<FitSegment> result;
  for (FitSegment s : segments) {
    if (!(s.sourceEnd > s.sourceStart)) continue;
    s.screenStart += shift;
    s.screenEnd += shift;
    result.push_back(s);
  }
  return result;
}

std::optional<DrawableIcon> fitIcon(const DrawableIcon& icon, const std::u16string& mode, SymbolThemeLayer& layer,
                                    const EvalContext& context, const QRectF& textBox, double angle, QPointF position) {
  const Sprite& sprite = icon.sprite;
  const double s = icon.size;
  const double scale = s / sprite.pixelRatio;
  const std::vector<double> padding = layer.iconTextFitPadding.eval(context);
  const std::vector<double> offset = layer.iconOffset.eval(context);
  const double offsetX = (offset.empty() ? 0 : offset[0]) * s;
  const double offsetY = (offset.size() < 2 ? 0 : offset[1]) * s;
  // Missing paddings fall back to the first, or to 0 when there is none.
  const double top = padding.empty() ? 0 : padding[0];
  const double right = padding.size() < 2 ? top : padding[1];
  const double bottom = padding.size() < 3 ? top : padding[2];
  const double left = padding.size() < 4 ? top : padding[3];
  const bool fitsX = mode == u"width" || mode == u"both";
  const bool fitsY = mode == u"height" || mode == u"both";

  // Padding widens fitted axes alone; on the other the sprite is centred on the shifted text box.
  const double x0 = textBox.left() + offsetX - (fitsX ? left : 0);
  const double x1 = textBox.right() + offsetX + (fitsX ? right : 0);
  const double y0 = textBox.top() + offsetY - (fitsY ? top : 0);
  const double y1 = textBox.bottom() + offsetY + (fitsY ? bottom : 0);
  const auto content = sprite.content;
  const auto xs = fitAxis(fitsX, sprite.stretchX, x0, x1, sprite.width, content ? content->left : 0,
                          content ? content->right : sprite.width, scale);
  const auto ys = fitAxis(fitsY, sprite.stretchY, y0, y1, sprite.height, content ? content->top : 0,
                          content ? content->bottom : sprite.height, scale);
  if (xs.empty() || ys.empty()) return std::nullopt;

  const QRectF rect(QPointF(xs.front().screenStart, ys.front().screenStart),
                    QPointF(xs.back().screenEnd, ys.back().screenEnd));
  if (xs.size() == 1 && ys.size() == 1) return icon.fitted(std::nullopt, position, rect, angle);
  IconMesh mesh;
  // Segments adjoin, so the first start and then the ends describe them all: three segments make
  // four lines. Adding sprite.x turns sprite pixels into sheet pixels.
  mesh.xs.push_back(xs.front().screenStart);
  mesh.us.push_back(sprite.x + xs.front().sourceStart);
  for (const FitSegment& seg : xs) {
    mesh.xs.push_back(seg.screenEnd);
    mesh.us.push_back(sprite.x + seg.sourceEnd);
  }
  mesh.ys.push_back(ys.front().screenStart);
  mesh.vs.push_back(sprite.y + ys.front().sourceStart);
  for (const FitSegment& seg : ys) {
    mesh.ys.push_back(seg.screenEnd);
    mesh.vs.push_back(sprite.y + seg.sourceEnd);
  }
  return icon.fitted(std::move(mesh), position, rect, angle);
}

}  // namespace tilevane::labels
