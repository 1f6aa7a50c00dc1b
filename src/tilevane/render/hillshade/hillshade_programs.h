#pragma once
// The two steps of hillshading, computed on the processor over float buffers
// (what a graphics unit would run as two fragment programs):
//  - prepare: one DEM tile widened by a 2-pixel border ((n + 4)² pixels of
//    straight RGBA) becomes its terrain gradients with a 1-pixel border:
//    (n + 2)² texels, texel (i, j) holding the gradient at tile pixel
//    (i − 1, j − 1);
//  - shade: those gradients light the device pixels of a display tile by a
//    hillshade method, with the layer's lights and colours.
// Both read their inputs as fixed lists of floats (the prepare and shade
// inputs below), as a program reads its uniforms, so that the renderer's
// arithmetic and the lighting can be tested apart.
//
// Neither step fails: NaN or infinite inputs give transparent pixels.
//
// The programs need no loading here, but callers keep the load-once protocol
// of the map layer: load() returns one shared result for the whole process
// (ready at once), and loaded() is null until load() was called.
#include <array>
#include <memory>
#include <vector>

#include <QImage>
#include <QPoint>

namespace tilevane {

template <typename T>
class SharedFuture;

// Terrain gradients of one DEM tile with its 1-pixel border: side × side
// texels, row by row, two floats each: the rise per unit of ground eastward
// (x) and southward (y), in metres per metre at the equator (before the
// latitude correction of the shade step).
struct SlopeImage {
  int side = 0;
  std::vector<float> gradients;
};

class HillshadePrograms {
 public:
  // 0..2 red, green and blue factors of the elevation encoding, 3 the base
  // shift, 4 the bordered side (n + 4), 5 the factor that turns Horn's
  // kernel sums into gradients.
  using PrepareInputs = std::array<float, 6>;
  // 0..3 light directions (radians, plus π), 4..7 light altitudes (radians),
  // 8..11 the accent colour, 12..27 four shadow colours, 28..43 four highlight
  // colours (premultiplied red, green, blue, alpha each), 44..45 the origin
  // of the drawn rectangle (drawing units), 46..47 the DEM offset, 48..49 the
  // scale from drawing units to DEM fractions, 50..51 the latitudes (degrees)
  // of the DEM tile's top and bottom edges, 52 the slope image's side, 53 the
  // method (0 standard, 1 basic, 2 combined, 3 igor, 4 multidirectional), 54
  // the exaggeration, 55 1 for nearest sampling, 56 the light count.
  using ShadeInputs = std::array<float, 57>;

  enum Method { standard = 0, basic = 1, combined = 2, igor = 3, multidirectional = 4 };

  // The gradients of `bordered` (straight RGBA, Format_ARGB32 or
  // Format_RGB32, (n + 4)² pixels with n ≥ 2); an empty image for any other
  // input.
  SlopeImage prepare(const PrepareInputs& inputs, const QImage& bordered) const;
  // The same into `slopes`, reusing its memory (side 0 for bad input).
  void prepare(const PrepareInputs& inputs, const QImage& bordered, SlopeImage& slopes) const;

  // Lights every pixel of `out` (Format_ARGB32_Premultiplied): its pixel
  // (i, j) is the device pixel (origin.x + i, origin.y + j) of a canvas that
  // has `pixelScale` device pixels per drawing unit, and the pixel's centre
  // is the drawing position that the inputs map to a DEM position.
  void shade(const ShadeInputs& inputs, const SlopeImage& slopes, QPoint origin, double pixelScale,
             QImage& out) const;

  // The process-wide programs: the first call makes them, every call
  // returns the same (ready) result. UI thread only.
  static SharedFuture<std::shared_ptr<const HillshadePrograms>> load();
  // Null until load() was called.
  static std::shared_ptr<const HillshadePrograms> loaded();
};

}  // namespace tilevane
