#pragma once
// A GUI application (offscreen) and the fixed fonts the paragraph tests lay
// text out with: the bundled Vazirmatn, which covers Persian, Arabic and
// Latin, so that no system font decides a width.
#include <string>

#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

#include "tilevane/paragraph/paragraph_style.h"

namespace tilevane::labels::testing {

inline void ensureLabelFonts() {
  if (!QGuiApplication::instance()) {
    static int argc = 1;
    static char name[] = "tilevane_paragraph_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a static application would remove the fonts at exit,
    // after Qt's thread storage is gone.
    static auto* app = new QGuiApplication(argc, argv);
    (void)app;
  }
  static const bool loaded = [] {
    const QDir dir(QStringLiteral(ORVANTA_SOURCE_DIR "/tools/fonts/node_modules/vazirmatn/fonts/ttf"));
    bool any = false;
    for (const QString& file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
      any = QFontDatabase::addApplicationFont(dir.filePath(file)) >= 0 || any;
    }
    return any;
  }();
  ASSERT_TRUE(loaded) << "the bundled fonts are missing: run scripts/setup";
}

// Test output for label text.
inline std::string utf8(const std::u16string& s) { return QString::fromStdU16String(s).toStdString(); }

inline ParagraphStyle fixedStyle() {
  ParagraphStyle style;
  style.family = QStringLiteral("Vazirmatn");
  return style;
}

class ParagraphTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensureLabelFonts(); }
};

}  // namespace tilevane::labels::testing
