#include "tilevane/paragraph/grapheme_clusters.h"

#include <QString>
#include <QTextBoundaryFinder>

namespace tilevane::labels {

namespace {

// Scripts whose clusters Qt finds with a syllable tailoring of its own. That
// tailoring takes the whole script run, and the run takes in the neutral
// characters around it (spaces, digits, emoji): in "👍🏽 नमस्ते" every code
// unit of the emoji would become a cluster of its own, surrogates split.
bool hasTailoredClusters(char16_t unit) {
  switch (QChar::script(unit)) {
    case QChar::Script_Devanagari:
    case QChar::Script_Bengali:
    case QChar::Script_Gurmukhi:
    case QChar::Script_Gujarati:
    case QChar::Script_Oriya:
    case QChar::Script_Tamil:
    case QChar::Script_Telugu:
    case QChar::Script_Kannada:
    case QChar::Script_Malayalam:
    case QChar::Script_Sinhala:
    case QChar::Script_Thai:
    case QChar::Script_Tibetan:
    case QChar::Script_Myanmar:
    case QChar::Script_Khmer:
      return true;
    default:
      return false;
  }
}

// Marks the boundaries Qt finds in `text` at `offset + boundary`: all of
// them, or with `innerOnly` those before its last code unit.
void markBoundaries(const QString& text, int offset, bool innerOnly, std::vector<char>& boundary) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
    if (innerOnly && next >= text.size()) break;
    boundary[static_cast<std::size_t>(offset + next)] = 1;
  }
}

}  // namespace

std::vector<GraphemeCluster> graphemeClusters(std::u16string_view text) {
  std::vector<GraphemeCluster> out;
  if (text.empty()) return out;
  const int size = static_cast<int>(text.size());
  const QString string = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  // boundary[i]: a cluster starts at i (i = size: the end).
  std::vector<char> boundary(text.size() + 1, 0);
  bool tailored = false;
  for (const char16_t unit : text) tailored = tailored || hasTailoredClusters(unit);
  if (!tailored) {
    markBoundaries(string, 0, false, boundary);
  } else {
    // Everything outside the tailored runs, with their letters standing in
    // as Latin letters and their marks as a combining accent, so that the
    // edges of the runs stay where the letters and marks put them.
    QString neutral = string;
    for (int i = 0; i < size; ++i) {
      if (!hasTailoredClusters(text[static_cast<std::size_t>(i)])) continue;
      neutral[i] = neutral[i].isMark() ? QChar(0x0301) : QChar(u'x');
    }
    markBoundaries(neutral, 0, false, boundary);
    // Inside each run (its letters with the joiners and marks between them),
    // the run's own tailoring, on the run alone; its edges stay as above.
    for (int start = 0; start < size;) {
      if (!hasTailoredClusters(text[static_cast<std::size_t>(start)])) {
        ++start;
        continue;
      }
      int end = start + 1;
      while (end < size && (hasTailoredClusters(text[static_cast<std::size_t>(end)]) ||
                            QChar::script(text[static_cast<std::size_t>(end)]) == QChar::Script_Inherited)) {
        ++end;
      }
      const int next = end;
      while (!hasTailoredClusters(text[static_cast<std::size_t>(end - 1)])) --end;
      std::fill(boundary.begin() + start + 1, boundary.begin() + end, 0);
      markBoundaries(string.mid(start, end - start), start, true, boundary);
      start = next;
    }
  }
  int start = 0;
  for (int i = 1; i <= size; ++i) {
    if (!boundary[static_cast<std::size_t>(i)] && i < size) continue;
    out.push_back({start, i});
    start = i;
  }
  return out;
}

bool isBlankCluster(std::u16string_view text, const GraphemeCluster& cluster) {
  for (int i = cluster.start; i < cluster.end; ++i) {
    if (!QChar(text[static_cast<std::size_t>(i)]).isSpace()) return false;
  }
  return true;
}

}  // namespace tilevane::labels
