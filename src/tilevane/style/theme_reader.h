#pragma once
// ThemeReader turns a parsed style document (labels already localised) into
// a Theme: every entry of "layers" becomes a typed layer with its compiled
// filter and properties, one fresh ExpressionParser per layer; the root
// "light" and the global-state declarations are read too. It never fails as
// a whole: a layer that cannot be read is skipped with a message, unknown and
// "sky" layers are skipped with a message, hidden layers silently.
//
//   ThemeReader reader([](const std::string& m) { qCDebug(lcMap) << m.c_str(); });
//   std::shared_ptr<const Theme> theme = reader.read(document);
#include <memory>
#include <optional>
#include <string>

#include "tilevane/style/json_value.h"
#include "tilevane/style/style_logger.h"
#include "tilevane/style/theme.h"

namespace tilevane {

class ThemeReader {
 public:
  explicit ThemeReader(StyleLogger logger = {}) : logger_(std::move(logger)) {}

  // `id` defaults to idOf(document).
  std::shared_ptr<const Theme> read(const Json& document, const std::optional<std::string>& id = std::nullopt) const;

  // "<name>@<version>#<modified>", with "style", "0" and "" for missing parts;
  // each part in its text form, unchecked.
  static std::string idOf(const Json& document);

 private:
  void log(const std::string& message) const {
    if (logger_) logger_(message);
  }
  ThemeLayerPtr readLayer(const Json& entry, ExpressionParser& parser) const;
  std::optional<StyleLight> readLight(const Json& value) const;

  StyleLogger logger_;
};

}  // namespace tilevane
