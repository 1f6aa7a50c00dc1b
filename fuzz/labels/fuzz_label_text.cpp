// Label texts of any code units (lone surrogates, controls, long words, marks
// of every script) through direction, isolation, grapheme clusters,
// wide-run breaking and the paragraph layout: nothing crashes, hangs or
// runs out of memory, and the clusters cover the text without gaps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

#include "tilevane/paragraph/bidi_isolation.h"
#include "tilevane/paragraph/grapheme_clusters.h"
#include "tilevane/paragraph/paragraph_layout.h"
#include "tilevane/paragraph/wide_run_breaker.h"

using namespace tilevane::labels;

namespace {

const ParagraphStyle& style() {
  static const ParagraphStyle fixed = [] {
    static int argc = 1;
    static char name[] = "fuzz_label_text";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);  // never destroyed
    const QDir dir(QStringLiteral(ORVANTA_SOURCE_DIR "/tools/fonts/node_modules/vazirmatn/fonts/ttf"));
    QFontDatabase::addApplicationFont(dir.filePath(QStringLiteral("Vazirmatn-Regular.ttf")));
    ParagraphStyle s;
    s.family = QStringLiteral("Vazirmatn");
    return s;
  }();
  return fixed;
}

}  // namespace

// Fontconfig keeps its caches of fallback fonts for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 4096) return 0;
  const ParagraphStyle& fixed = style();
  // The first byte picks the width limit; the rest are UTF-16 code units.
  const double limit = data[0] == 255 ? ParagraphLayout::kUnlimited : data[0];
  std::u16string text;
  for (std::size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));

  std::vector<std::u16string> lines = splitText(text, u'\n');
  std::vector<bool> rightToLeft;
  for (const std::u16string& line : lines) rightToLeft.push_back(readsRightToLeft(line));
  const std::u16string isolated = isolateRightToLeft(lines, rightToLeft);

  int end = 0;
  for (const GraphemeCluster& c : graphemeClusters(isolated)) {
    if (c.start != end || c.end <= c.start) std::abort();
    end = c.end;
  }
  if (end != static_cast<int>(isolated.size())) std::abort();

  const std::u16string broken = breakAroundWideRuns(text, fixed, limit);
  const ParagraphLayout layout(isolated, fixed, TextAlign::center, limit, 4);
  (void)layout.boxesForRanges({{0, static_cast<int>(isolated.size())}, {1, 3}});
  (void)broken;
  return 0;
}
