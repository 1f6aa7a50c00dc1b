#pragma once
// How style values become booleans, numbers, texts, colours and lists. None
// of these throws; a value that cannot be converted gives nullopt.
#include <optional>
#include <string>
#include <vector>

#include "tilevane/style/expr_value.h"

namespace tilevane {

bool toBoolean(const ExprValue& v) noexcept;
// A finite number as a double; anything else nullopt.
std::optional<double> asNumber(const ExprValue& v) noexcept;
// Finite numbers, numeric texts ("NaN" and "Infinity" included) and booleans.
std::optional<double> toNumber(const ExprValue& v);

std::u16string toStringValue(const ExprValue& v);
void appendStringValue(std::u16string& out, const ExprValue& v);
// toStringValue as a value: a text is returned as itself (no copy).
ExprValue toStringExpr(const ExprValue& v);
// Compact JSON text of a value.
std::u16string jsonText(const ExprValue& v);
void appendJsonText(std::u16string& out, const ExprValue& v);
void appendJsonString(std::u16string& out, std::u16string_view s);

std::optional<Color> toColor(const ExprValue& v);
// A colour from 3 or 4 channel values (0..255, alpha 0..1), as toColor reads
// a list.
std::optional<Color> colorFromChannels(const ExprValue* channels, std::size_t count);
// "rgba(R,G,B,A)" as the text form of a colour.
std::u16string colorText(const Color& c);

std::optional<std::vector<double>> asNumberList(const ExprValue& v,
                                                std::optional<std::size_t> requiredLength = std::nullopt);
std::optional<std::vector<std::u16string>> asStringList(const ExprValue& v);

// Round half away from zero.
inline double roundHalfAway(double x) noexcept { return __builtin_round(x); }

}  // namespace tilevane
