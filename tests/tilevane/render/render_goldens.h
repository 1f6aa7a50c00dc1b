#pragma once
// Whole drawings compared with committed images that were looked at when
// they were made, as the rasterizer's goldens are: all four premultiplied
// channels count (so white never passes for transparent); a pixel differs
// when any channel is more than 2/255 off, and at most 0.5 % may differ.
// ORVANTA_UPDATE_GOLDENS=1 writes the images anew instead and fails (look at
// them before committing; support/fixture_rewrite.h).
#include <string>

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "support/fixture_rewrite.h"

namespace tilevane::testing {

// The share of pixels whose channels differ by more than 2 / 255.
inline double differingShare(const QImage& a, const QImage& b) {
  std::int64_t differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = ra[x], q = rb[x];
      if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
          std::abs(qBlue(p) - qBlue(q)) > 2 || std::abs(qAlpha(p) - qAlpha(q)) > 2) {
        ++differing;
      }
    }
  }
  return static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
}

// `path` names the PNG; `image` is premultiplied ARGB32.
inline void expectGoldenImage(const QImage& image, const std::string& path) {
  const QString file = QString::fromStdString(path);
  if (orvanta::testing::rewritesExpectations("ORVANTA_UPDATE_GOLDENS")) {
    ASSERT_TRUE(image.save(file, "PNG")) << path;
    ADD_FAILURE() << "wrote " << path << " anew: look at it, then run again without ORVANTA_UPDATE_GOLDENS";
    return;
  }
  const QImage expected = QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  ASSERT_FALSE(expected.isNull()) << path;
  ASSERT_EQ(expected.size(), image.size()) << path;
  EXPECT_LE(differingShare(image.convertToFormat(QImage::Format_ARGB32_Premultiplied), expected), 0.005) << path;
}

}  // namespace tilevane::testing
