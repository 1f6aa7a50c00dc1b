/*
 * Builds sort keys for place names and supplies the case and language helpers around them.
 * placeNameKey converts UTF-8 to UTF-16 and, for English, only lower-cases it. For Persian and
 * Arabic it composes split letters, drops ignored characters, lower-cases, folds letter variants
 * and replaces each letter by its position in the alphabet table. That order matters, since each
 * step expects the form left by the one before. Case mapping uses ICU's root locale, so results
 * don't depend on the machine's language settings.
 */
#include "features/weather/domain/place_names.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace orvanta::weather {

namespace {

// The order of the letters is the sort order. Persian puts U+0648 before U+0647, while the Arabic
// table below has them the other way round. The targets of foldPersian must appear here, or the
// folded letters would sort as foreign characters.
constexpr std::u16string_view kPersianAlphabet =
    u"\u0622\u0627\u0621\u0628\u067E\u062A\u062B\u062C\u0686\u062D\u062E\u062F\u0630\u0631\u0632\u0698\u0633"
    u"\u0634\u0635\u0636\u0637\u0638\u0639\u063A\u0641\u0642\u06A9\u06AF\u0644\u0645\u0646\u0648\u0647\u06CC";
// Hamza forms such as U+0623 and U+0624 have places of their own here, which is why foldArabic
// leaves them alone.
constexpr std::u16string_view kArabicAlphabet =
    u"\u0621\u0623\u0624\u0625\u0626\u0627\u0622\u0628\u067E\u0629\u062A\u062B\u062C\u0686\u062D\u062E\u062F"
    u"\u0630\u0631\u0632\u0698\u0633\u0634\u0635\u0636\u0637\u0638\u0639\u063A\u0641\u0642\u0643\u06AF\u0644"
    u"\u0645\u0646\u0647\u0648\u064A";
// Letter keys start here and stay far below kOtherMark, so a character outside the alphabet sorts
// after every letter. In Persian, U+0622 U+0628 has positions 0 and 3 and becomes 65, 68.
constexpr char16_t kAlphabetBase = 65;
constexpr char16_t kOtherMark = 0xFFFF;

// Decomposed letters composed before anything else, in this order.
constexpr std::pair<std::u16string_view, std::u16string_view> kCompositions[] = {
    {u"\u0627\u0653", u"\u0622"}, {u"\u0627\u0654", u"\u0623"}, {u"\u0627\u0655", u"\u0625"},
    {u"\u0648\u0654", u"\u0624"}, {u"\u064A\u0654", u"\u0626"}, {u"\u06CC\u0654", u"\u0626"},
    {u"\u0671", u"\u0627"},
};

// White space as regular expressions define "\s", the tatweel, the vowel
// and hamza marks, the superscript alef and the zero-width characters.
bool ignored(char16_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
    case 0x0640: case 0x0670:
      return true;
    default:
      // The range from 0x064B to 0x065F includes the combining marks 0x0653 to 0x0655, so
      // kCompositions must be applied before this filter; otherwise alef with madda would shrink
      // to a plain alef.
      return (c >= 0x2000 && c <= 0x200A) || (c >= 0x064B && c <= 0x065F) || (c >= 0x200B && c <= 0x200F);
  }
}

char32_t foldPersian(char32_t c) {
  switch (c) {
    case 0x0623: case 0x0625: return 0x0627;
    case 0x0624: return 0x0648;
    case 0x0626: case 0x0649: case 0x064A: return 0x06CC;
    case 0x0629: case 0x06C0: return 0x0647;
    case 0x0643: return 0x06A9;
    default: return c;
  }
}

char32_t foldArabic(char32_t c) {
  switch (c) {
    case 0x0649: case 0x06CC: return 0x064A;
    case 0x06A9: return 0x0643;
    default: return c;
  }
}

// Scans left to right and doesn't look again at text it has just inserted. `from` must not be
// empty: an empty match would never move `at` forward and the loop would not end.
void replaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t at = 0;
  for (;;) {
    const auto found = text.find(from, at);
    if (found == std::u16string::npos) break;
    out.append(text, at, found - at);
    out.append(to);
    at = found + from.size();
  }
  out.append(text, at, std::u16string::npos);
  text = std::move(out);
}

// ICU replaces ill-formed UTF-8 with U+FFFD, so bad bytes don't raise an error. The length is
// passed explicitly because getBuffer doesn't promise a terminating zero.
std::u16string toUtf16(std::string_view utf8) {
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  return std::u16string(reinterpret_cast<const char16_t*>(text.getBuffer()), static_cast<std::size_t>(text.length()));
}

std::u16string lowerUtf16(const std::u16string& text) {
  icu::UnicodeString u(reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()));
  u.toLower(icu::Locale::getRoot());
  return std::u16string(reinterpret_cast<const char16_t*>(u.getBuffer()), static_cast<std::size_t>(u.length()));
}

}  // namespace

// Without a separator, `cut` is npos and substr keeps the whole tag. "AR-eg" gives "ar", while a
// three-letter tag such as "fas" gives "en".
std::string normalizePlaceLanguage(std::string_view languageTag) {
  const auto cut = languageTag.find_first_of("-_");
  std::string language(languageTag.substr(0, cut));
  for (char& c : language) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return language == "fa" || language == "ar" ? language : std::string("en");
}

std::u16string placeNameKey(std::string_view name, std::string_view language) {
  const std::string lang = normalizePlaceLanguage(language);
  std::u16string text = toUtf16(name);
  if (lang == "en") return lowerUtf16(text);

  for (const auto& [from, to] : kCompositions) replaceAll(text, from, to);
  std::u16string kept;
  kept.reserve(text.size());
  for (char16_t c : text) {
    if (!ignored(c)) kept += c;
  }
  kept = lowerUtf16(kept);

  const bool persian = lang == "fa";
  const std::u16string_view alphabet = persian ? kPersianAlphabet : kArabicAlphabet;
  std::u16string key;
  // An upper bound: a letter yields one unit, another character the mark plus itself, and a
  // surrogate pair three units for its two.
  key.reserve(kept.size() * 2);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    char32_t c = kept[i];
    const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < kept.size() && kept[i + 1] >= 0xDC00 && kept[i + 1] <= 0xDFFF;
    if (pair) {
      // Joins two surrogates into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600. A lone surrogate is left as it is and treated as a foreign character.
      c = 0x10000 + ((c - 0xD800) << 10) + (kept[i + 1] - 0xDC00);
    }
    const char32_t folded = persian ? foldPersian(c) : foldArabic(c);
    // The range test prevents a false match through the narrowing cast, which would turn U+10627
    // into the letter U+0627.
    const auto position = folded <= 0xFFFF ? alphabet.find(static_cast<char16_t>(folded)) : std::u16string_view::npos;
    if (position != std::u16string_view::npos) {
      key += static_cast<char16_t>(kAlphabetBase + position);
    } else {
      key += kOtherMark;
      // The original units follow the mark, so foreign characters are still ordered among
      // themselves by code unit.
      key += kept[i];
      if (pair) key += kept[i + 1];
    }
    if (pair) ++i;
  }
  return key;
}

std::string lowerCase(std::string_view text) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  u.toLower(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

// The root locale maps "ir" to "IR" even on a Turkish system, where a locale-aware mapping would
// give a dotted capital I; the catalogue's country lookups depend on this. The result may be
// longer than the input, as with the German sharp s, which becomes "SS".
std::string upperCase(std::string_view text) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  u.toUpper(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

}  // namespace orvanta::weather
