#pragma once
// Puts a tile or view image down through the layer's painter without
// handing the work to Qt's thread pool.
//
// Qt's raster engine splits a generic image draw (smooth scaling, or any
// draw while the smooth hint is on) across QThreadPool::globalInstance() and
// waits for it whenever one batch of spans holds 96 rows or more; on a busy
// machine the UI thread then waits for pool threads to be scheduled, and
// behind whatever else the pool runs. Its fast paths never do that:
//   - an image that lands pixel for pixel on the device (its own size at the
//     painter's scale, untransformed otherwise) is blended directly once it
//     sits on whole device pixels and the smooth hint is off (it resamples
//     nothing either way);
//   - a scaled image is drawn in bands of fewer rows, each clipped to whole
//     device rows, which gives the same pixels as one draw.
// Turned and sheared painters, fractional device scales and painters that
// already clip get Qt's plain draw.
#include <QImage>
#include <QPainter>
#include <QRectF>

namespace tilevane {

// Draws `image` over `target` (the painter's coordinates) at the painter's
// opacity, with smooth scaling where it is scaled. An image drawn pixel for
// pixel has its corner moved onto the nearest device pixel.
void drawLayerImage(QPainter& painter, const QImage& image, const QRectF& target);

}  // namespace tilevane
