/*
 * Turns attribution markup into text spans, some with links, and into one plain string.
 * StyleAttribution::spans tries anchorAt at each '<'; text between anchors and the text inside
 * them goes through clean, which drops tags, decodes entities and collapses white space.
 * StyleAttribution::parse joins the spans. A malformed anchor is no error: its text stays in the
 * surrounding plain piece. The Searches object carries found positions from one attempt to the
 * next, so it must serve a single text.
 */
#include "tilevane/style/attribution.h"

#include <cctype>
#include <string_view>

#include "tilevane/core/text_edits.h"

namespace tilevane {

namespace {

// The cast matters because std::isalnum is undefined for negative values, which bytes of UTF-8
// text can be where char is signed.
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Length of the white-space character at i (ASCII and the Unicode spaces), 0
// when there is none.
std::size_t spaceAt(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  auto at = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
  if (c == 0xC2 && at(1) == 0xA0) return 2;                             // U+00A0
  if (c == 0xE1 && at(1) == 0x9A && at(2) == 0x80) return 3;            // U+1680
  if (c == 0xE2 && at(1) == 0x80 && (at(2) <= 0x8A || at(2) == 0xA8 || at(2) == 0xA9 || at(2) == 0xAF)) return 3;
  if (c == 0xE2 && at(1) == 0x81 && at(2) == 0x9F) return 3;            // U+205F
  if (c == 0xE3 && at(1) == 0x80 && at(2) == 0x80) return 3;            // U+3000
  if (c == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return 3;            // U+FEFF
  return 0;
}

std::size_t skipSpaces(std::string_view s, std::size_t i) {
  while (i < s.size()) {
    const std::size_t n = spaceAt(s, i);
    if (!n) break;
    i += n;
  }
  return i;
}

// `word` must be lower case, since only the text's side is lowered.
bool matchesNoCase(std::string_view s, std::size_t i, std::string_view word) {
  if (i + word.size() > s.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(s[i + k])) != word[k]) return false;
  }
  return true;
}

// A tag becomes a blank so that the words around it stay apart: "A<br>B" gives "A B". A '<' with
// no '>' after it is kept as text.
std::string replaceTags(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '<') {
      const std::size_t close = s.find('>', i + 1);
      if (close != std::string_view::npos) {
        out.push_back(' ');
        i = close + 1;
        continue;
      }
    }
    out.push_back(s[i++]);
  }
  return out;
}

std::string decode(std::string s) {
  replaceAll(s, "&nbsp;", " ");
  replaceAll(s, "&copy;", "\xC2\xA9");
  replaceAll(s, "&quot;", "\"");
  replaceAll(s, "&#39;", "'");
  replaceAll(s, "&apos;", "'");
  replaceAll(s, "&lt;", "<");
  replaceAll(s, "&gt;", ">");
  // The ampersand comes last so that text is decoded only once: "&amp;lt;" ends as "&lt;", where
  // an earlier replacement would have turned it into "<".
  replaceAll(s, "&amp;", "&");
  return s;
}

// White-space runs to one blank, then trimmed.
std::string collapse(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  bool pendingBlank = false;
  while (i < s.size()) {
    if (const std::size_t n = spaceAt(s, i)) {
      pendingBlank = true;
      i += n;
      continue;
    }
    // The blank is written only once a visible character follows and something precedes it, which
    // trims both ends: " a  b " gives "a b".
    if (pendingBlank && !out.empty()) out.push_back(' ');
    pendingBlank = false;
    out.push_back(s[i++]);
  }
  return out;
}

// Tags go before decoding, so an escaped "&lt;b&gt;" survives as visible text; collapsing comes
// last to catch blanks that the other two steps put in.
std::string clean(std::string_view s) { return collapse(decode(replaceTags(s))); }

// Unlike collapse, this leaves white space in the middle untouched.
std::string trimmed(std::string_view s) {
  std::size_t begin = 0;
  std::size_t end = s.size();
  while (begin < end) {
    const std::size_t n = spaceAt(s, begin);
    if (!n) break;
    begin += n;
  }
  while (end > begin) {
    // Trailing white space: step back over one character at a time.
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    // The space must fill the stretch up to `end` exactly. For a trailing U+00A0 the step back
    // goes from A0 to C2, spaceAt gives 2, and both bytes are cut.
    if (spaceAt(s, start) != end - start) break;
    end = start;
  }
  return std::string(s.substr(begin, end - begin));
}

struct AnchorMatch {
  // `end` lies just past the '>' of the closing tag; `link` and `inner` are still raw, with
  // entities undecoded.
  std::size_t begin = 0, end = 0;
  std::string link;
  std::string inner;
};

// Remembers the last answer of a forward search, so that the many starts of a
// hostile text (thousands of "<a" before one ">") do not rescan the same
// stretch: queries come with growing start positions.
class ForwardSearch {
 public:
  template <typename Find>
  std::size_t next(std::size_t from, Find find) {
    // Nothing lies between from_ and at_, so the answer holds for every start in that range. After
    // a search from 10 that found 50, a start at 30 gets 50 again and a start at 51 searches anew;
    // a miss holds for all later starts.
    if (valid_ && from >= from_ && (at_ == std::string_view::npos || from <= at_)) return at_;
    valid_ = true;
    from_ = from;
    at_ = find(from);
    return at_;
  }

 private:
  bool valid_ = false;
  std::size_t from_ = 0;
  std::size_t at_ = 0;
};

struct Searches {
  // One memory for each thing searched for, as sharing one would return positions of the wrong
  // character.
  ForwardSearch gt, doubleQuote, singleQuote, closing;
};

// The link value after "href" at i: double-quoted, single-quoted or bare;
// returns the end of the value or npos.
std::size_t linkValue(std::string_view s, std::size_t i, std::string& link, Searches& searches) {
  i = skipSpaces(s, i);
  if (i >= s.size() || s[i] != '=') return std::string_view::npos;
  i = skipSpaces(s, i + 1);
  if (i >= s.size()) return std::string_view::npos;
  // A quote without a partner falls through to the bare form, and the quote character then becomes
  // part of the link.
  for (char quote : {'"', '\''}) {
    if (s[i] == quote) {
      ForwardSearch& search = quote == '"' ? searches.doubleQuote : searches.singleQuote;
      const std::size_t close = search.next(i + 1, [&](std::size_t from) { return s.find(quote, from); });
      if (close != std::string_view::npos) {
        link = std::string(s.substr(i + 1, close - i - 1));
        return close + 1;
      }
    }
  }
  std::size_t j = i;
  while (j < s.size() && s[j] != '>' && !spaceAt(s, j)) ++j;
  // An empty bare value, as in "href=>", counts as no link, while a quoted empty value is accepted
  // with an empty link.
  if (j == i) return std::string_view::npos;
  link = std::string(s.substr(i, j - i));
  return j;
}

// The start of the closing "</a" + optional white space + ">" from i.
std::size_t closingTag(std::string_view s, std::size_t i) {
  while (true) {
    const std::size_t at = s.find("</", i);
    if (at == std::string_view::npos) return at;
    if (at + 2 < s.size() && (s[at + 2] == 'a' || s[at + 2] == 'A')) {
      // Only white space may stand between the 'a' and the '>', so "</abbr>" is passed over.
      const std::size_t k = skipSpaces(s, at + 3);
      if (k < s.size() && s[k] == '>') return at;
    }
    i = at + 2;
  }
}

std::optional<AnchorMatch> anchorAt(std::string_view s, std::size_t start, Searches& searches) {
  if (!matchesNoCase(s, start, "<a")) return std::nullopt;
  const std::size_t afterA = start + 2;
  // Keeps tags such as "<abbr" from being read as anchors.
  if (afterA < s.size() && isWordChar(s[afterA])) return std::nullopt;
  // The first '>' bounds where "href" may start.
  auto findGt = [&](std::size_t from) { return s.find('>', from); };
  const std::size_t tagEnd = searches.gt.next(afterA, findGt);
  if (tagEnd == std::string_view::npos) return std::nullopt;
  for (std::size_t h = afterA; h < tagEnd; ++h) {
    // "href" must start a word.
    if (!matchesNoCase(s, h, "href") || isWordChar(s[h - 1])) continue;
    std::string link;
    const std::size_t valueEnd = linkValue(s, h + 4, link, searches);
    if (valueEnd == std::string_view::npos) continue;
    // The search starts behind the value, so a '>' inside a quoted link does not end the tag
    // early.
    const std::size_t open = s.find('>', valueEnd);
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close =
        searches.closing.next(open + 1, [&](std::size_t from) { return closingTag(s, from); });
    if (close == std::string_view::npos) return std::nullopt;
    // closingTag returns only positions with a '>' behind them, so this search succeeds and adding
    // 1 cannot wrap around.
    const std::size_t end = s.find('>', close) + 1;
    return AnchorMatch{start, end, std::move(link), std::string(s.substr(open + 1, close - open - 1))};
  }
  return std::nullopt;
}

bool startsWithPunctuation(const std::string& text) {
  if (text.empty()) return false;
  switch (text[0]) {
    case ',': case '.': case ';': case ':': case '!': case '?': case ')': case ']': return true;
    default: return false;
  }
}

}  // namespace

std::string AttributionSpan::toString() const {
  std::string out = "\"" + text + "\"";
  if (link) out += " -> " + *link;
  return out;
}

std::vector<AttributionSpan> StyleAttribution::spans(const std::string& text) {
  std::vector<AttributionSpan> out;
  const std::string_view s(text);
  std::size_t previous = 0;
  std::size_t i = 0;
  Searches searches;
  auto addPlain = [&](std::string_view piece) {
    std::string plain = clean(piece);
    if (!plain.empty()) out.push_back(AttributionSpan{std::move(plain), std::nullopt});
  };
  while ((i = s.find('<', i)) != std::string_view::npos) {
    auto match = anchorAt(s, i, searches);
    if (!match) {
      // `previous` stays put, so the rejected tag remains in the next plain piece, where clean
      // removes it.
      ++i;
      continue;
    }
    addPlain(s.substr(previous, match->begin - previous));
    std::string inner = clean(match->inner);
    // An anchor without visible text, such as one around an image, gives no span, and its link is
    // dropped with it.
    if (!inner.empty()) {
      std::optional<std::string> link;
      // Trimming before decoding removes only white space written literally around the link.
      if (!match->link.empty()) link = decode(trimmed(match->link));
      out.push_back(AttributionSpan{std::move(inner), std::move(link)});
    }
    previous = i = match->end;
  }
  // Covers the text behind the last anchor, or the whole text when there was none.
  addPlain(s.substr(previous));
  return out;
}

StyleAttribution StyleAttribution::parse(const std::string& text) {
  std::string plain;
  bool first = true;
  for (const auto& span : spans(text)) {
    // Spans were trimmed, so the blank between them is put back here, except before punctuation:
    // "A", "B" and ", C" give "A B, C".
    if (!first && !startsWithPunctuation(span.text)) plain.push_back(' ');
    plain += span.text;
    first = false;
  }
  return StyleAttribution{text, std::move(plain)};
}

}  // namespace tilevane
