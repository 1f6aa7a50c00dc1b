#pragma once
// A prepared pattern carried through QML as an opaque value, from the adhan
// host's `pattern` to the hadith frame's.
#include <memory>

#include <QMetaType>

namespace orvanta {

class PreparedAdhanPattern;

struct AdhanPatternHandle {
  std::shared_ptr<const PreparedAdhanPattern> pattern;
  friend bool operator==(const AdhanPatternHandle&, const AdhanPatternHandle&) = default;
};

}  // namespace orvanta

Q_DECLARE_METATYPE(orvanta::AdhanPatternHandle)
