#pragma once
// "icon-text-fit": an icon resized to frame its label's text. Stretch zones
// of the sprite take up the difference; the parts outside them keep their
// natural size, and the sprite's content box lands on the text box (with the
// fit padding). When the sprite has to be cut into pieces the fitted icon
// carries a mesh of sheet-to-screen grid lines.
#include <optional>
#include <string>
#include <vector>

#include <QPointF>
#include <QRectF>

#include "tilevane/label/drawable_label.h"
#include "tilevane/style/theme.h"

namespace tilevane::labels {

// One piece of an axis: sprite pixels from the sprite's origin, and where
// they land on screen.
struct FitSegment {
  double sourceStart, sourceEnd, screenStart, screenEnd;
  friend bool operator==(const FitSegment&, const FitSegment&) = default;
};

// The segments of one axis. Not fitted: the whole sprite at natural size
// (scale `f`) centred on the target [a, b]. Fitted: the content range
// [c0, c1] lands on [a, b] (or, without stretchable content, is centred on it
// at natural size). A fitted axis of zero extent has no segments.
std::vector<FitSegment> fitAxis(bool fits, const std::optional<SpriteRanges>& zones, double a, double b, double size,
                                double c0, double c1, double f);

// The icon resized around `textBox` (the unrotated text box in the icon's
// frame) for `mode` ("width", "height" or "both"). nullopt when the sprite has
// no extent on a fitted axis: the icon is left out and the text stays.
std::optional<DrawableIcon> fitIcon(const DrawableIcon& icon, const std::u16string& mode, SymbolThemeLayer& layer,
                                    const EvalContext& context, const QRectF& textBox, double angle, QPointF position);

}  // namespace tilevane::labels
