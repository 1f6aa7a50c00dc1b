#pragma once
// Pixel buffers for tile images, kept for the next tile when an image is let
// go.
//
// A tile image is a megabyte at ratio 2. Fresh from the system its pages are
// mapped in one by one as it is first cleared, which costs the render pump
// about 3 ms a tile on a virtual machine, most of a moving frame's budget.
// A buffer that was a tile image before is mapped already: clearing it is a
// memset. The last kKeptBytes of let-go buffers wait here for the next
// tile; older ones go back to the system, and all of them once a map is
// hidden (releaseKept). When too few of the size last asked for are waiting
// (a zoom starts many tiles while the old level's images are still shown),
// a thread of their own maps a few more in ahead.
#include <cstddef>

#include <QImage>

namespace tilevane {

class TileImageBuffers {
 public:
  static constexpr std::size_t kKeptBytes = 8u << 20;

  // A premultiplied width × height image over a kept buffer of its size when
  // there is one, else a new one; its pixels are undefined. Its buffer comes
  // back here when the image and all its copies are gone (on any thread).
  static QImage take(int width, int height);
  // Bytes of buffers waiting for an image.
  static std::size_t keptBytes();
  // Whether a width × height image would find a buffer mapped in already.
  static bool hasKept(int width, int height);
  // For a map that is hidden: every waiting buffer goes back to the system,
  // and so does every buffer let go from now until the next take(); no more
  // are mapped in ahead until then.
  static void releaseKept();
};

}  // namespace tilevane
