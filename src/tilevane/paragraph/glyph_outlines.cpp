#include "tilevane/paragraph/glyph_outlines.h"

#include <mutex>
#include <unordered_map>

#include <QByteArray>
#include <QHash>

namespace tilevane::labels {

namespace {

struct GlyphKey {
  QString font;
  quint32 glyph = 0;
  friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

struct GlyphKeyHash {
  std::size_t operator()(const GlyphKey& key) const { return qHash(key.font) ^ (std::size_t(key.glyph) * 0x9E3779B97F4A7C15ull); }
};

struct Store {
  std::mutex mutex;
  std::unordered_map<GlyphKey, QPainterPath, GlyphKeyHash> outlines;
};

Store& store() {
  static Store* kept = new Store;  // outlives the fonts' users at exit
  return *kept;
}

}  // namespace

GlyphOutlines::Font GlyphOutlines::fontOf(const QRawFont& font) {
  if (!font.isValid()) return {};
  // The family is told by the face's "name" table, not `familyName()`: Qt's
  // fallback engines for a script no font covers have no family, and asking
  // theirs reads an empty list's first entry. The checksum of the face
  // file's "head" table tells two files that share their names apart (an
  // application font beside a system one).
  const QByteArray names = font.fontTable("name");
  const QByteArray head = font.fontTable("head");
  const QByteArray checksum = head.size() >= 12 ? head.mid(8, 4).toHex() : QByteArray();
  return {QString::number(qHash(names), 16) + u'\x1f' + QString::number(names.size()) + u'\x1f' + font.styleName() +
          u'\x1f' + QString::number(font.weight()) + u'\x1f' + QString::number(int(font.style())) + u'\x1f' +
          QString::number(font.pixelSize(), 'g', 17) + u'\x1f' + QString::number(int(font.hintingPreference())) +
          u'\x1f' + QString::fromLatin1(checksum)};
}

QPainterPath GlyphOutlines::outline(const Font& key, const QRawFont& font, quint32 glyph) {
  if (!font.isValid()) return {};
  if (key.key.isEmpty()) return font.pathForGlyph(glyph);
  Store& s = store();
  GlyphKey k{key.key, glyph};
  {
    const std::lock_guard lock(s.mutex);
    if (const auto it = s.outlines.find(k); it != s.outlines.end()) return it->second;
  }
  QPainterPath made = font.pathForGlyph(glyph);
  const std::lock_guard lock(s.mutex);
  if (s.outlines.size() >= kMaxGlyphs) s.outlines.clear();
  s.outlines.emplace(std::move(k), made);
  return made;
}

void GlyphOutlines::clear() {
  Store& s = store();
  const std::lock_guard lock(s.mutex);
  s.outlines.clear();
}

std::size_t GlyphOutlines::size() {
  Store& s = store();
  const std::lock_guard lock(s.mutex);
  return s.outlines.size();
}

}  // namespace tilevane::labels
