#pragma once
// Label-language rewriting: makes a style prefer the user's language for its
// labels. Symbol text-fields that show a name ("name", "name:*", "name_*")
// are wrapped so that "name:<L>" and then "name_<L>" come first and the
// expression as written stays the fallback; every "resolved-locale" outside
// literal data becomes the language code. Pure: inputs are never changed, and
// each function says whether it changed anything (nullopt: nothing to
// rewrite, use the input as it is).
#include <optional>
#include <string>

#include "tilevane/style/json_value.h"

namespace tilevane {

// The rewritten document; nullopt for an empty language, a document without a
// "layers" array, or when no layer changed.
std::optional<Json> localizeStyle(const Json& document, const std::string& language);

// The rewritten text-field value, nullopt when it needs no change.
std::optional<Json> localizeTextField(const Json& value, const std::string& language);

}  // namespace tilevane
