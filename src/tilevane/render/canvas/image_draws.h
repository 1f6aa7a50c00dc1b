#pragma once
// Image draws through a QPainter that Qt's raster engine blends on the
// calling thread.
//
// The raster engine splits a generic image draw (smooth scaling, or any
// draw while the smooth hint is on) whose batch of spans holds more than
// about 96 spans (rows, for an unturned or aliased image) across
// QThreadPool::globalInstance() and waits for it; on a busy machine the
// painting thread then waits for pool threads to be scheduled, behind
// whatever else the pool runs, and the hand-off costs far more than the
// pixels. Its fast paths never do that, and these draws keep to them or to
// small batches, with the pixels of one plain draw.
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRectF>

#include <optional>

namespace tilevane {

// Copies the pixels `source` of `image` one to one onto the device pixels
// from `corner` on, whatever the painter's transform (its opacity,
// composition and clip apply). Filtering a copy changes no pixel, so the
// smooth hint is off for it (and back as it was after): Qt then blends the
// rows itself.
void drawImagePixelForPixel(QPainter& painter, QPoint corner, const QImage& image, const QRect& source);

// `painter.drawImage(target, image, source)` limited to `deviceClip`
// (device pixels; none: the whole device), as one draw when it covers no
// more device rows than one band, else in bands of device rows, each
// clipped to its rows and `deviceClip`, which gives the same pixels. For
// draws with one span a row: scaled, or turned and aliased. Leaves the
// painter clipped to `deviceClip`, or unclipped without one.
void drawImageInBands(QPainter& painter, const QRectF& target, const QImage& image, const QRectF& source,
                      const std::optional<QRectF>& deviceClip);

}  // namespace tilevane
