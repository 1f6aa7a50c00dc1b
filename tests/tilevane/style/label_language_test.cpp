// Label-language rewriting of text-fields and resolved-locale.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "style_test_support.h"
#include "tilevane/style/label_language.h"

namespace tilevane {
namespace {

// Checks how text-fields are rewritten to prefer names in a chosen language, first for single
// values and then for whole style documents. The rewritten form is a coalesce that tries
// name:lang, then name_lang, and ends with the expression that stood there before; pref() builds
// that form for the expected values. Both localizeTextField and localizeStyle return an optional
// that stays empty when there is nothing to change.
Json pref(const std::string& lang, const Json& e) {
  return Json::array({"coalesce", Json::array({"get", "name:" + lang}), Json::array({"get", "name_" + lang}), e});
}

// Rows: [text-field as written, rewritten ("same" when unchanged)], language "fa".
TEST(StyleLabelLanguage, TextFieldRows) {
  // A run of names is wrapped as a whole, separators included, while the brackets around it stay
  // outside; wrapping each name separately would print the preferred name twice. A case is wrapped
  // whole only if its branches are all names. In a rewritten zoom function the first stop becomes
  // the base output of step and loses its position, as the 4 does in the last row.
  const Json rows = Json::parse(R"json([
    ["{name}", ["coalesce", ["get", "name:fa"], ["get", "name_fa"], ["get", "name"]]],
    ["plain", "same"],
    ["{ref}", "same"],
    ["{name} ({ref})", ["concat", ["coalesce", ["get", "name:fa"], ["get", "name_fa"], ["get", "name"]], " (", ["get", "ref"], ")"]],
    [["upcase", ["get", "name"]], ["upcase", ["coalesce", ["get", "name:fa"], ["get", "name_fa"], ["get", "name"]]]],
    [["concat", ["get", "name"], " ", ["get", "name:en"]],
     ["coalesce", ["get", "name:fa"], ["get", "name_fa"], ["concat", ["get", "name"], " ", ["get", "name:en"]]]],
    [["concat", "(", ["get", "name"], "/", ["get", "name:en"], ")"],
     ["concat", "(", ["coalesce", ["get", "name:fa"], ["get", "name_fa"], ["concat", ["get", "name"], "/", ["get", "name:en"]]], ")"]],
    [["case", ["has", "x"], ["get", "name"], ["get", "name:en"]],
     ["coalesce", ["get", "name:fa"], ["get", "name_fa"], ["case", ["has", "x"], ["get", "name"], ["get", "name:en"]]]],
    [["case", ["has", "x"], ["get", "name"], "none"],
     ["case", ["has", "x"], ["coalesce", ["get", "name:fa"], ["get", "name_fa"], ["get", "name"]], "none"]],
    [["let", "v", ["get", "name"], ["var", "v"]],
     ["let", "v", ["coalesce", ["get", "name:fa"], ["get", "name_fa"], ["get", "name"]], ["var", "v"]]],
    [["get", "name", ["properties"]], "same"],
    [{"property": "name", "stops": [[0, "{name}"]]}, "same"],
    [{"type": "categorical", "stops": [[0, "{name}"]]}, "same"],
    [{"stops": [[0, "10"], [5, "12"]]}, "same"],
    [{"type": "interval", "stops": [[0, "10"], [5, "{name}"]]},
     ["step", ["zoom"], "10", 5, ["coalesce", ["get", "name:fa"], ["get", "name_fa"], ["get", "name"]]]],
    [{"stops": [[4, "{name}"]]}, ["coalesce", ["get", "name:fa"], ["get", "name_fa"], ["get", "name"]]],
    [{"stops": [[4, "{ref}"], [8, "{name}"]]},
     ["step", ["zoom"], ["get", "ref"], 8, ["coalesce", ["get", "name:fa"], ["get", "name_fa"], ["get", "name"]]]]
  ])json");
  for (const auto& row : rows) {
    auto rewritten = localizeTextField(row[0], "fa");
    // The message is built only when the check fails, and then rewritten holds a value, so
    // dereferencing it there is valid.
    if (row[1] == "same") EXPECT_FALSE(rewritten.has_value()) << row[0].dump() << " -> " << rewritten->dump();
    else EXPECT_EQ(rewritten.value_or(Json("unchanged")), row[1]) << row[0].dump();
  }
  // A field that already reads name_en is wrapped as well, so that name:en is tried before it.
  EXPECT_EQ(localizeTextField(Json::parse(R"(["get", "name_en"])"), "en"),
            pref("en", Json::parse(R"(["get", "name_en"])")));
}

TEST(StyleLabelLanguage, DocumentsChangeOnlyWhereNeeded) {
  // Layer b is no symbol layer, so only its resolved-locale may change. In layer c the same word
  // sits inside a literal and is data.
  const Json document = Json::parse(R"json({"version": 8, "layers": [
    {"id": "a", "type": "symbol", "layout": {"text-field": "{name}"}},
    {"id": "b", "type": "line", "layout": {"text-field": "{name}"},
     "paint": {"line-color": ["case", ["==", ["resolved-locale", ["collator", {}]], "fa"], "red", "blue"]}},
    {"id": "c", "type": "fill", "filter": ["literal", ["resolved-locale"]]},
    "odd"
  ]})json");
  // An empty language, layers that are not an array and a text without a name each leave the
  // result empty.
  EXPECT_FALSE(localizeStyle(document, "").has_value());
  EXPECT_FALSE(localizeStyle(Json::parse(R"({"layers": {}})"), "fa").has_value());
  EXPECT_FALSE(localizeStyle(Json::parse(R"({"layers": [{"type": "symbol", "layout": {"text-field": "x"}}]})"), "fa")
                   .has_value());
  const auto rewritten = localizeStyle(document, "ar");
  // ASSERT, because the lines below dereference the optional.
  ASSERT_TRUE(rewritten.has_value());
  const Json& layers = (*rewritten)["layers"];
  EXPECT_EQ(layers[0]["layout"]["text-field"], pref("ar", Json::parse(R"(["get", "name"])")));
  EXPECT_EQ(layers[1]["layout"]["text-field"], "{name}");
  // The call is replaced together with its collator argument, and the comparison with "fa" around
  // it stays.
  EXPECT_EQ(layers[1]["paint"]["line-color"][1][1], Json::parse(R"(["literal", "ar"])"));
  EXPECT_EQ(layers[2], document["layers"][2]);
  EXPECT_EQ(layers[3], "odd");
  // Sorted by name, layers would come first, so this shows that the members keep their order.
  EXPECT_EQ(rewritten->begin().key(), "version");
  // The input is never modified.
  EXPECT_EQ(document["layers"][0]["layout"]["text-field"], "{name}");
}

}  // namespace
}  // namespace tilevane
