#pragma once
// Puts a tile or view image down through the layer's painter without
// handing the work to Qt's thread pool (see render/canvas/image_draws.h):
//   - an image that lands pixel for pixel on the device (its own size at the
//     painter's scale, untransformed otherwise) is copied onto whole device
//     pixels (it resamples nothing either way);
//   - an enlarged image, or one shrunk to no less than half (a zoom frame's
//     tiles), is blended into the painter's image on this thread where the
//     painter allows it (render/canvas/scaled_blend.h);
//   - any other scaled image is drawn in bands of device rows.
// Turned and sheared painters and painters that already clip get Qt's plain
// draw.
#include <QImage>
#include <QPainter>
#include <QRectF>

namespace tilevane {

// Draws `image` over `target` (the painter's coordinates) at the painter's
// opacity, with smooth scaling where it is scaled. An image drawn pixel for
// pixel has its corner moved onto the nearest device pixel.
void drawLayerImage(QPainter& painter, const QImage& image, const QRectF& target);

}  // namespace tilevane
