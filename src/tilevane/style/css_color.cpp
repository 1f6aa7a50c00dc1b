/*
 * Parses CSS colour texts into channels that are byte values divided by 255. parseCssColor looks
 * in the calling thread's cache and on a miss calls parse, which trims and lower-cases the text
 * and picks the hex, rgb, hsl or named reader by its first characters. The rgb and hsl readers
 * share one argument splitter and one number reader, and clamp numbers that are out of range. A
 * failure at any step gives nullopt, which is cached just like a colour.
 */
#include "tilevane/style/css_color.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "tilevane/style/label_case.h"
#include "tilevane/style/number_text.h"

namespace tilevane {

namespace {

// rgb is packed as 0xRRGGBB and has no room for alpha.
struct NamedColor {
  std::u16string_view name;
  std::uint32_t rgb;
};

// Names must be in lower case, since parse lower-cases its input and named compares exactly. The
// table is scanned from the start, so its order does not affect the result.
constexpr NamedColor kNamed[] = {
    {u"aliceblue", 0xf0f8ff}, {u"antiquewhite", 0xfaebd7}, {u"aqua", 0x00ffff},
    {u"aquamarine", 0x7fffd4}, {u"azure", 0xf0ffff}, {u"beige", 0xf5f5dc},
    {u"bisque", 0xffe4c4}, {u"black", 0x000000}, {u"blanchedalmond", 0xffebcd},
    {u"blue", 0x0000ff}, {u"blueviolet", 0x8a2be2}, {u"brown", 0xa52a2a},
    {u"burlywood", 0xdeb887}, {u"cadetblue", 0x5f9ea0}, {u"chartreuse", 0x7fff00},
    {u"chocolate", 0xd2691e}, {u"coral", 0xff7f50}, {u"cornflowerblue", 0x6495ed},
    {u"cornsilk", 0xfff8dc}, {u"crimson", 0xdc143c}, {u"cyan", 0x00ffff},
    {u"darkblue", 0x00008b}, {u"darkcyan", 0x008b8b}, {u"darkgoldenrod", 0xb8860b},
    {u"darkgray", 0xa9a9a9}, {u"darkgreen", 0x006400}, {u"darkgrey", 0xa9a9a9},
    {u"darkkhaki", 0xbdb76b}, {u"darkmagenta", 0x8b008b}, {u"darkolivegreen", 0x556b2f},
    {u"darkorange", 0xff8c00}, {u"darkorchid", 0x9932cc}, {u"darkred", 0x8b0000},
    {u"darksalmon", 0xe9967a}, {u"darkseagreen", 0x8fbc8f}, {u"darkslateblue", 0x483d8b},
    {u"darkslategray", 0x2f4f4f}, {u"darkslategrey", 0x2f4f4f}, {u"darkturquoise", 0x00ced1},
    {u"darkviolet", 0x9400d3}, {u"deeppink", 0xff1493}, {u"deepskyblue", 0x00bfff},
    {u"dimgray", 0x696969}, {u"dimgrey", 0x696969}, {u"dodgerblue", 0x1e90ff},
    {u"firebrick", 0xb22222}, {u"floralwhite", 0xfffaf0}, {u"forestgreen", 0x228b22},
    {u"fuchsia", 0xff00ff}, {u"gainsboro", 0xdcdcdc}, {u"ghostwhite", 0xf8f8ff},
    {u"gold", 0xffd700}, {u"goldenrod", 0xdaa520}, {u"gray", 0x808080},
    {u"green", 0x008000}, {u"greenyellow", 0xadff2f}, {u"grey", 0x808080},
    {u"honeydew", 0xf0fff0}, {u"hotpink", 0xff69b4}, {u"indianred", 0xcd5c5c},
    {u"indigo", 0x4b0082}, {u"ivory", 0xfffff0}, {u"khaki", 0xf0e68c},
    {u"lavender", 0xe6e6fa}, {u"lavenderblush", 0xfff0f5}, {u"lawngreen", 0x7cfc00},
    {u"lemonchiffon", 0xfffacd}, {u"lightblue", 0xadd8e6}, {u"lightcoral", 0xf08080},
    {u"lightcyan", 0xe0ffff}, {u"lightgoldenrodyellow", 0xfafad2}, {u"lightgray", 0xd3d3d3},
    {u"lightgreen", 0x90ee90}, {u"lightgrey", 0xd3d3d3}, {u"lightpink", 0xffb6c1},
    {u"lightsalmon", 0xffa07a}, {u"lightseagreen", 0x20b2aa}, {u"lightskyblue", 0x87cefa},
    {u"lightslategray", 0x778899}, {u"lightslategrey", 0x778899}, {u"lightsteelblue", 0xb0c4de},
    {u"lightyellow", 0xffffe0}, {u"lime", 0x00ff00}, {u"limegreen", 0x32cd32},
    {u"linen", 0xfaf0e6}, {u"magenta", 0xff00ff}, {u"maroon", 0x800000},
    {u"mediumaquamarine", 0x66cdaa}, {u"mediumblue", 0x0000cd}, {u"mediumorchid", 0xba55d3},
    {u"mediumpurple", 0x9370db}, {u"mediumseagreen", 0x3cb371}, {u"mediumslateblue", 0x7b68ee},
    {u"mediumspringgreen", 0x00fa9a}, {u"mediumturquoise", 0x48d1cc}, {u"mediumvioletred", 0xc71585},
    {u"midnightblue", 0x191970}, {u"mintcream", 0xf5fffa}, {u"mistyrose", 0xffe4e1},
    {u"moccasin", 0xffe4b5}, {u"navajowhite", 0xffdead}, {u"navy", 0x000080},
    {u"oldlace", 0xfdf5e6}, {u"olive", 0x808000}, {u"olivedrab", 0x6b8e23},
    {u"orange", 0xffa500}, {u"orangered", 0xff4500}, {u"orchid", 0xda70d6},
    {u"palegoldenrod", 0xeee8aa}, {u"palegreen", 0x98fb98}, {u"paleturquoise", 0xafeeee},
    {u"palevioletred", 0xdb7093}, {u"papayawhip", 0xffefd5}, {u"peachpuff", 0xffdab9},
    {u"peru", 0xcd853f}, {u"pink", 0xffc0cb}, {u"plum", 0xdda0dd},
    {u"powderblue", 0xb0e0e6}, {u"purple", 0x800080}, {u"rebeccapurple", 0x663399},
    {u"red", 0xff0000}, {u"rosybrown", 0xbc8f8f}, {u"royalblue", 0x4169e1},
    {u"saddlebrown", 0x8b4513}, {u"salmon", 0xfa8072}, {u"sandybrown", 0xf4a460},
    {u"seagreen", 0x2e8b57}, {u"seashell", 0xfff5ee}, {u"sienna", 0xa0522d},
    {u"silver", 0xc0c0c0}, {u"skyblue", 0x87ceeb}, {u"slateblue", 0x6a5acd},
    {u"slategray", 0x708090}, {u"slategrey", 0x708090}, {u"snow", 0xfffafa},
    {u"springgreen", 0x00ff7f}, {u"steelblue", 0x4682b4}, {u"tan", 0xd2b48c},
    {u"teal", 0x008080}, {u"thistle", 0xd8bfd8}, {u"tomato", 0xff6347},
    {u"turquoise", 0x40e0d0}, {u"violet", 0xee82ee}, {u"wheat", 0xf5deb3},
    {u"white", 0xffffff}, {u"whitesmoke", 0xf5f5f5}, {u"yellow", 0xffff00},
    {u"yellowgreen", 0x9acd32},
};

static_assert(sizeof(kNamed) / sizeof(kNamed[0]) == 148);

// Takes all four values on the 0..255 scale, alpha included. Callers pass whole numbers, which is
// what keeps the result on the 1/255 grid.
Color fromBytes(double r, double g, double b, double a) { return Color{r / 255.0, g / 255.0, b / 255.0, a / 255.0}; }

std::optional<Color> named(std::u16string_view name) {
  // Handled apart from the table, whose entries all get an alpha of 255.
  if (name == u"transparent") return Color{0, 0, 0, 0};
  for (const auto& n : kNamed) {
    if (n.name == name) {
      // Coral, 0xff7f50, unpacks to 255, 127 and 80.
      return fromBytes((n.rgb >> 16) & 0xff, (n.rgb >> 8) & 0xff, n.rgb & 0xff, 255);
    }
  }
  return std::nullopt;
}

int hexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Expects the digits without the leading '#'. Lengths other than 3, 4, 6 and 8 are refused.
std::optional<Color> parseHex(std::u16string_view d) {
  // Alpha stays at 255 when the text has only 3 or 6 digits.
  int bytes[4] = {0, 0, 0, 255};
  if (d.size() == 3 || d.size() == 4) {
    for (std::size_t i = 0; i < d.size(); ++i) {
      int v = hexDigit(d[i]);
      if (v < 0) return std::nullopt;
      // Multiplying by 17 doubles the digit: a is 10, and 10 * 17 = 170 = 0xaa.
      bytes[i] = v * 17;
    }
  } else if (d.size() == 6 || d.size() == 8) {
    for (std::size_t i = 0; i < d.size() / 2; ++i) {
      int hi = hexDigit(d[2 * i]), lo = hexDigit(d[2 * i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      bytes[i] = hi * 16 + lo;
    }
  } else {
    return std::nullopt;
  }
  return fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// Commas, slashes and white space count the same, so "1,2,3,0.5" and "1 2 3 / 0.5" split into the
// same four arguments.
bool isSeparator(char16_t c) { return c == u',' || c == u'/' || isWhiteSpace(c); }

// Splits what lies between the first '(' and the last ')'; text after that last ')' is ignored.
// The parts are views into the given text and must not outlive it. Empty parentheses give an empty
// list, not nullopt, so callers check the count themselves.
std::optional<std::vector<std::u16string_view>> args(std::u16string_view text) {
  auto open = text.find(u'(');
  auto close = text.rfind(u')');
  if (open == std::u16string_view::npos || close == std::u16string_view::npos || open >= close) {
    return std::nullopt;
  }
  std::u16string_view inner = text.substr(open + 1, close - open - 1);
  std::vector<std::u16string_view> parts;
  std::size_t i = 0;
  while (i < inner.size()) {
    while (i < inner.size() && isSeparator(inner[i])) ++i;
    std::size_t j = i;
    while (j < inner.size() && !isSeparator(inner[j])) ++j;
    // Runs of separators yield no empty parts. At the end of the text j equals i, so trailing
    // separators add nothing.
    if (j > i) parts.push_back(inner.substr(i, j - i));
    i = j;
  }
  return parts;
}

// A percentage is divided by 100 and multiplied by percentScale: "50%" gives 0.5 by default and
// 127.5 with a scale of 255. The scale does not touch plain numbers.
std::optional<double> number(std::u16string_view part, double percentScale = 1) {
  if (!part.empty() && part.back() == u'%') {
    auto v = parseNumber(part.substr(0, part.size() - 1));
    if (!v) return std::nullopt;
    return *v / 100 * percentScale;
  }
  return parseNumber(part);
}

// Alpha 0..1 from the fourth argument; NaN is no alpha at all.
std::optional<double> alphaOf(const std::vector<std::u16string_view>& a) {
  if (a.size() < 4) return 1.0;
  auto v = number(a[3]);
  // NaN has to be caught here, because std::clamp would hand it back unchanged.
  if (!v || std::isnan(*v)) return std::nullopt;
  return std::clamp(*v, 0.0, 1.0);
}

std::optional<Color> parseRgb(std::u16string_view text) {
  auto a = args(text);
  // Only the first four arguments are ever read; further ones are ignored.
  if (!a || a->size() < 3) return std::nullopt;
  double ch[3];
  for (int i = 0; i < 3; ++i) {
    std::u16string_view part = (*a)[i];
    // Percentages are taken of 255 while plain numbers already are channel values, so "50%"
    // becomes 127.5 and rounds to 128, and "300" clamps to 255.
    auto v = (!part.empty() && part.back() == u'%') ? number(part, 255) : number(part);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    ch[i] = std::clamp(std::round(*v), 0.0, 255.0);
  }
  auto alpha = alphaOf(*a);
  if (!alpha) return std::nullopt;
  return fromBytes(ch[0], ch[1], ch[2], std::round(*alpha * 255));
}

std::optional<Color> parseHsl(std::u16string_view text) {
  auto a = args(text);
  if (!a || a->size() < 3) return std::nullopt;
  std::u16string hueText((*a)[0]);
  // Removes every "deg" from the hue, so "120deg" is read as 120. The copy is needed because the
  // argument is only a view.
  for (auto pos = hueText.find(u"deg"); pos != std::u16string::npos; pos = hueText.find(u"deg")) {
    hueText.erase(pos, 3);
  }
  auto hue = parseNumber(std::u16string_view(hueText));
  auto sat = number((*a)[1]);
  auto light = number((*a)[2]);
  auto alpha = alphaOf(*a);
  // An infinite hue is refused because fmod would turn it into NaN; saturation and lightness may
  // be infinite, as they are clamped below.
  if (!hue || !std::isfinite(*hue) || !sat || !light || !alpha) return std::nullopt;
  // A NaN saturation or lightness has no colour; infinities clamp.
  if (std::isnan(*sat) || std::isnan(*light)) return std::nullopt;
  const double s = std::clamp(*sat, 0.0, 1.0);
  const double l = std::clamp(*light, 0.0, 1.0);
  // Brings any hue into 0..360: -30 stays -30 after the inner fmod, then becomes 330, while 480
  // becomes 120, then 480, then 120 again.
  const double h = std::fmod(std::fmod(*hue, 360.0) + 360.0, 360.0);
  // Computes one channel; n is 0 for red, 8 for green and 4 for blue. With h = 120, s = 1 and l =
  // 0.5, amount is 0.5: red has k = 4 and gives 0.5 - 0.5 = 0, green has k = 0, where the -1 floor
  // gives 1, and blue has k = 8 and gives 0.
  auto f = [&](double n) {
    const double k = std::fmod(n + h / 30.0, 12.0);
    const double amount = s * std::min(l, 1 - l);
    return l - amount * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
  };
  return fromBytes(std::round(f(0) * 255), std::round(f(8) * 255), std::round(f(4) * 255),
                   std::round(*alpha * 255));
}

std::optional<Color> parse(std::u16string_view raw) {
  std::size_t b = 0, e = raw.size();
  while (b < e && isWhiteSpace(raw[b])) ++b;
  while (e > b && isWhiteSpace(raw[e - 1])) --e;
  if (b == e) return std::nullopt;
  // The lower-cased copy must live until the readers below return, since they work on views of it;
  // the Color they return holds no views.
  const std::u16string text = lowerCaseText(raw.substr(b, e - b));
  std::u16string_view t(text);
  if (t.empty()) return std::nullopt;
  if (t[0] == u'#') return parseHex(t.substr(1));
  if (t.substr(0, 3) == u"rgb") return parseRgb(t);
  if (t.substr(0, 3) == u"hsl") return parseHsl(t);
  return named(t);
}

struct Cache {
  std::unordered_map<std::u16string, std::optional<Color>> entries;
};

// One cache per thread, so no lock is needed, but each thread parses a text for itself.
Cache& cache() {
  thread_local Cache c;
  return c;
}

}  // namespace

std::optional<Color> parseCssColor(std::u16string_view text) {
  auto& c = cache().entries;
  // Runs before the lookup, so the call that finds 1024 entries parses again even a text that was
  // cached.
  if (c.size() > 1023) c.clear();
  // Heterogeneous lookup is not available for unordered_map in C++20 with
  // the standard hash; a key copy is made only on a miss below.
  thread_local std::u16string key;
  // The thread's key buffer keeps its capacity between calls, so a lookup allocates only when a
  // text is longer than the buffer has held. The text is stored untrimmed and in its own case, so
  // "red" and " RED" take separate entries.
  key.assign(text);
  auto it = c.find(key);
  // A stored nullopt counts as a hit, so a bad text is not parsed again.
  if (it != c.end()) return it->second;
  auto result = parse(text);
  c.emplace(key, result);
  return result;
}

std::size_t cssColorCacheSize() { return cache().entries.size(); }

}  // namespace tilevane
