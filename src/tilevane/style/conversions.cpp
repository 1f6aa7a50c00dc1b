/*
 * Converts expression values by switching on their kind. Text and JSON output call each other:
 * appendStringValue hands lists and maps to appendJson, and appendJson writes colours and errors
 * as quoted texts through toStringValue; the cycle ends because those two kinds never lead back to
 * JSON. The append functions write at the end of the caller's buffer, and the string-returning
 * ones wrap them with a fresh buffer. Colour conversion sends texts to parseCssColor and lists to
 * colorFromChannels.
 */
#include "tilevane/style/conversions.h"

#include <cmath>

#include "tilevane/style/css_color.h"
#include "tilevane/style/number_text.h"
#include "tilevane/style/utf16.h"

namespace tilevane {

namespace {
// Going through unsigned char keeps a byte above 0x7f from being sign-extended into a 0xffxx code
// unit.
void appendAscii(std::u16string& out, const std::string& s) {
  for (char c : s) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
}

void appendNumber(std::u16string& out, const ExprValue& v) {
  // Integers skip the double path, which would lose digits beyond 2^53: 9007199254740993 would
  // come out as 9007199254740992.
  if (v.isInteger()) appendAscii(out, formatInteger(v.asInteger()));
  else appendAscii(out, formatNumber(v.toDouble()));
}

// Recursive: the nesting depth of values is bounded where they are built
// from outside JSON and by the compiler's depth limit.
void appendJson(std::u16string& out, const ExprValue& v) {
  switch (v.kind()) {
    case ValueKind::Null: out += u"null"; return;
    case ValueKind::Boolean: out += v.asBool() ? u"true" : u"false"; return;
    case ValueKind::Integer:
    case ValueKind::Double: appendNumber(out, v); return;
    case ValueKind::Text: appendJsonString(out, v.asText()); return;
    case ValueKind::List: {
      out.push_back(u'[');
      bool first = true;
      for (const auto& item : v.asList()) {
        if (!first) out.push_back(u',');
        first = false;
        appendJson(out, item);
      }
      out.push_back(u']');
      return;
    }
    case ValueKind::Map: {
      out.push_back(u'{');
      bool first = true;
      // Keys come out in the order of the map's entries; nothing is sorted.
      for (const auto& [key, item] : v.asMap().entries) {
        if (!first) out.push_back(u',');
        first = false;
        appendJsonString(out, key);
        out.push_back(u':');
        appendJson(out, item);
      }
      out.push_back(u'}');
      return;
    }
    // JSON has no form for these kinds, so they become strings; an error is written as "evalError"
    // with its quotes.
    case ValueKind::Color:
    case ValueKind::Error: appendJsonString(out, toStringValue(v)); return;
  }
}
}  // namespace

bool toBoolean(const ExprValue& v) noexcept {
  switch (v.kind()) {
    case ValueKind::Null: return false;
    case ValueKind::Boolean: return v.asBool();
    case ValueKind::Integer: return v.asInteger() != 0;
    case ValueKind::Double: {
      double d = v.toDouble();
      // NaN needs its own test because NaN != 0 is true; both zeros are false.
      return d != 0 && !std::isnan(d);
    }
    case ValueKind::Text: return !v.asText().empty();
    // Lists, maps, colours and errors are true, even an empty list or map.
    default: return true;
  }
}

std::optional<double> asNumber(const ExprValue& v) noexcept {
  if (!v.isNumber()) return std::nullopt;
  double d = v.toDouble();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<double> toNumber(const ExprValue& v) {
  switch (v.kind()) {
    case ValueKind::Integer:
    case ValueKind::Double: return asNumber(v);
    // Unlike the numeric kinds, a text does not pass through asNumber, so the result may be NaN or
    // infinite and callers must check for that.
    case ValueKind::Text: return parseNumber(std::u16string_view(v.asText()));
    case ValueKind::Boolean: return v.asBool() ? 1.0 : 0.0;
    default: return std::nullopt;
  }
}

std::u16string colorText(const Color& c) {
  std::u16string out = u"rgba(";
  // Colour channels are held as 0..1 and shown as 0..255, so 0.5 gives 127.5 and prints as 128.
  // Alpha below stays a fraction.
  appendAscii(out, formatNumber(roundHalfAway(c.r * 255)));
  out.push_back(u',');
  appendAscii(out, formatNumber(roundHalfAway(c.g * 255)));
  out.push_back(u',');
  appendAscii(out, formatNumber(roundHalfAway(c.b * 255)));
  out.push_back(u',');
  appendAscii(out, formatNumberWithFraction(c.a));
  out.push_back(u')');
  return out;
}

void appendStringValue(std::u16string& out, const ExprValue& v) {
  switch (v.kind()) {
    // A bare null adds nothing, while a null inside a list or map is written by appendJson as the
    // word null.
    case ValueKind::Null: return;
    case ValueKind::Text: out += v.asText(); return;
    case ValueKind::Boolean: out += v.asBool() ? u"true" : u"false"; return;
    case ValueKind::Integer:
    case ValueKind::Double: appendNumber(out, v); return;
    case ValueKind::Color: out += colorText(v.asColor()); return;
    case ValueKind::List:
    case ValueKind::Map: appendJson(out, v); return;
    case ValueKind::Error: out += u"evalError"; return;
  }
}

std::u16string toStringValue(const ExprValue& v) {
  std::u16string out;
  appendStringValue(out, v);
  return out;
}

ExprValue toStringExpr(const ExprValue& v) {
  if (v.isText()) return v;
  return ExprValue::text(toStringValue(v));
}

void appendJsonString(std::u16string& out, std::u16string_view s) {
  static const char16_t* hex = u"0123456789abcdef";
  out.push_back(u'"');
  for (char16_t c : s) {
    switch (c) {
      case u'"': out += u"\\\""; break;
      case u'\\': out += u"\\\\"; break;
      case u'\n': out += u"\\n"; break;
      case u'\r': out += u"\\r"; break;
      case u'\t': out += u"\\t"; break;
      case u'\b': out += u"\\b"; break;
      case u'\f': out += u"\\f"; break;
      default:
        if (c < 0x20) {
          out += u"\\u00";
          out.push_back(hex[c >> 4]);
          out.push_back(hex[c & 15]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back(u'"');
}

void appendJsonText(std::u16string& out, const ExprValue& v) { appendJson(out, v); }

std::u16string jsonText(const ExprValue& v) {
  std::u16string out;
  appendJson(out, v);
  return out;
}

std::optional<Color> toColor(const ExprValue& v) {
  switch (v.kind()) {
    case ValueKind::Color: return v.asColor();
    case ValueKind::Text: return parseCssColor(v.asText());
    case ValueKind::List: return colorFromChannels(v.asList().data(), v.asList().size());
    default: return std::nullopt;
  }
}

std::optional<Color> colorFromChannels(const ExprValue* items, std::size_t count) {
  if (count != 3 && count != 4) return std::nullopt;
  // With three items the alpha slot keeps its 1, which is opaque.
  double ch[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i < count; ++i) {
    if (!items[i].isNumber()) return std::nullopt;
    const double d = items[i].toDouble();
    const double max = i == 3 ? 1.0 : 255.0;
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    // Values outside the range are refused, not clamped.
    if (!(d >= 0 && d <= max)) return std::nullopt;
    ch[i] = d;
  }
  // Channels are rounded to whole bytes before division: 127.5 becomes 128/255, and an alpha of
  // 0.5 becomes 127.5, then 128/255.
  return Color{roundHalfAway(ch[0]) / 255, roundHalfAway(ch[1]) / 255, roundHalfAway(ch[2]) / 255,
               roundHalfAway(ch[3] * 255) / 255};
}

std::optional<std::vector<double>> asNumberList(const ExprValue& v, std::optional<std::size_t> requiredLength) {
  if (!v.isList()) return std::nullopt;
  const auto& items = v.asList();
  if (requiredLength && *requiredLength != items.size()) return std::nullopt;
  std::vector<double> out;
  out.reserve(items.size());
  for (const auto& item : items) {
    auto d = asNumber(item);
    // One item that is not a finite number rejects the whole list. An empty list gives an empty
    // vector, unless another length is required.
    if (!d) return std::nullopt;
    out.push_back(*d);
  }
  return out;
}

std::optional<std::vector<std::u16string>> asStringList(const ExprValue& v) {
  if (!v.isList()) return std::nullopt;
  std::vector<std::u16string> out;
  out.reserve(v.asList().size());
  for (const auto& item : v.asList()) {
    if (!item.isText()) return std::nullopt;
    out.push_back(item.asText());
  }
  return out;
}

}  // namespace tilevane
