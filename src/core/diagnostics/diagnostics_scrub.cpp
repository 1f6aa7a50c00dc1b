#include "core/diagnostics/diagnostics_scrub.h"

#include <initializer_list>
#include <optional>

#include <QStringDecoder>

namespace orvanta {

namespace {

using Units = std::u16string_view;

bool isHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Case-insensitive ECMAScript matching without the unicode flag only folds
// characters whose upper case stays on the same side of U+0080, so for our
// ASCII key words exactly the ASCII letters match.
char16_t foldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// Length of `word` when the text at `at` starts with it (ignoring ASCII case),
// otherwise nothing. `word` is lower case.
std::optional<size_t> keyword(Units text, size_t at, std::u16string_view word) {
  if (text.size() - at < word.size()) return std::nullopt;
  for (size_t i = 0; i < word.size(); ++i) {
    if (foldAscii(text[at + i]) != word[i]) return std::nullopt;
  }
  return word.size();
}

size_t skipSpaces(Units text, size_t at) {
  while (at < text.size() && DiagnosticsScrub::isWhiteSpace(text[at])) ++at;
  return at;
}

size_t skipNonSpaces(Units text, size_t at) {
  while (at < text.size() && !DiagnosticsScrub::isWhiteSpace(text[at])) ++at;
  return at;
}

// A match found at a position: where it ends and where its first group ends
// (the group always starts at the match start here).
struct Match {
  size_t end;
  size_t groupEnd;
};

// https://[0-9a-fA-F]{8,}@\S+  (case-sensitive)
std::optional<Match> matchDsn(Units text, size_t at) {
  static constexpr std::u16string_view scheme = u"https://";
  if (text.substr(at, scheme.size()) != scheme) return std::nullopt;
  size_t i = at + scheme.size();
  const size_t hexStart = i;
  while (i < text.size() && isHexDigit(text[i])) ++i;
  if (i - hexStart < 8 || i >= text.size() || text[i] != u'@') return std::nullopt;
  const size_t rest = i + 1;
  const size_t end = skipNonSpaces(text, rest);
  if (end == rest) return std::nullopt;
  return Match{end, at};
}

// ([?&](?:lat|lon|latitude|longitude)=)[-+]?\d+(?:\.\d+)?  (case-insensitive)
std::optional<Match> matchCoord(Units text, size_t at) {
  if (text[at] != u'?' && text[at] != u'&') return std::nullopt;
  size_t i = at + 1;
  std::optional<size_t> word;
  // Alternatives in pattern order; each must be followed by "=".
  for (auto candidate : {u"lat", u"lon", u"latitude", u"longitude"}) {
    auto n = keyword(text, i, candidate);
    if (n && i + *n < text.size() && text[i + *n] == u'=') {
      word = n;
      break;
    }
  }
  if (!word) return std::nullopt;
  i += *word + 1;
  const size_t groupEnd = i;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  const size_t digits = i;
  while (i < text.size() && isDigit(text[i])) ++i;
  if (i == digits) return std::nullopt;
  if (i + 1 < text.size() && text[i] == u'.' && isDigit(text[i + 1])) {
    i += 2;
    while (i < text.size() && isDigit(text[i])) ++i;
  }
  return Match{i, groupEnd};
}

// ((?:token|password)\s*[=:]\s*|authorization\s*:\s*(?:bearer\s+)?|bearer\s+)\S+
// (case-insensitive). The three alternatives begin with different letters, so
// at most one can start at a position; the backtracking that matters is the
// optional "bearer\s+" of the header form, which is given up when no value
// follows it.
std::optional<Match> matchSecret(Units text, size_t at) {
  auto valueAfter = [&](size_t groupEnd) -> std::optional<Match> {
    const size_t end = skipNonSpaces(text, groupEnd);
    if (end == groupEnd) return std::nullopt;
    return Match{end, groupEnd};
  };
  for (auto word : {u"token", u"password"}) {
    if (auto n = keyword(text, at, word)) {
      size_t i = skipSpaces(text, at + *n);
      if (i >= text.size() || (text[i] != u'=' && text[i] != u':')) return std::nullopt;
      return valueAfter(skipSpaces(text, i + 1));
    }
  }
  if (auto n = keyword(text, at, u"authorization")) {
    size_t i = skipSpaces(text, at + *n);
    if (i >= text.size() || text[i] != u':') return std::nullopt;
    i = skipSpaces(text, i + 1);
    if (auto b = keyword(text, i, u"bearer")) {
      const size_t afterWord = i + *b;
      const size_t afterSpaces = skipSpaces(text, afterWord);
      if (afterSpaces > afterWord) {
        if (auto m = valueAfter(afterSpaces)) return m;
      }
    }
    return valueAfter(i);
  }
  if (auto n = keyword(text, at, u"bearer")) {
    const size_t afterWord = at + *n;
    const size_t afterSpaces = skipSpaces(text, afterWord);
    if (afterSpaces == afterWord) return std::nullopt;
    return valueAfter(afterSpaces);
  }
  return std::nullopt;
}

// file:\S+  (case-insensitive)
std::optional<Match> matchFile(Units text, size_t at) {
  auto n = keyword(text, at, u"file:");
  if (!n) return std::nullopt;
  const size_t rest = at + *n;
  const size_t end = skipNonSpaces(text, rest);
  if (end == rest) return std::nullopt;
  return Match{end, at};
}

enum class Keep { nothing, group };

// Global replacement as String.prototype.replace with a /g pattern: scan from
// left to right, replace each match and continue after it.
template <typename Matcher>
std::u16string replaceAll(Units text, Matcher match, Keep keep, std::u16string_view replacement) {
  std::u16string out;
  out.reserve(text.size());
  size_t copied = 0;
  size_t at = 0;
  while (at < text.size()) {
    auto m = match(text, at);
    if (!m) {
      ++at;
      continue;
    }
    out.append(text.substr(copied, at - copied));
    if (keep == Keep::group) out.append(text.substr(at, m->groupEnd - at));
    out.append(replacement);
    copied = at = m->end;
  }
  out.append(text.substr(copied));
  return out;
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

bool DiagnosticsScrub::isWhiteSpace(char16_t c) {
  switch (c) {
    case 0x0009: case 0x000A: case 0x000B: case 0x000C: case 0x000D:
    case 0x0020: case 0x00A0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

QString DiagnosticsScrub::apply(const QString& text) {
  Units units(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
  std::u16string s = replaceAll(units, matchDsn, Keep::nothing, u"[dsn]");
  s = replaceAll(s, matchCoord, Keep::group, u"[redacted]");
  s = replaceAll(s, matchSecret, Keep::group, u"[redacted]");
  s = replaceAll(s, matchFile, Keep::nothing, u"file:[redacted]");
  if (s.size() > size_t(maxLength)) {
    // Never leave half of a surrogate pair behind: the text must stay valid
    // for the UTF-8 encoding of the report.
    size_t cut = maxLength;
    if (isHighSurrogate(s[cut - 1]) && isLowSurrogate(s[cut])) --cut;
    s.resize(cut);
    s.push_back(u'\u2026');
  }
  // Copied unit for unit: fromUtf16 would take a leading U+FEFF for a
  // byte-order mark and drop it.
  return QString(reinterpret_cast<const QChar*>(s.data()), qsizetype(s.size()));
}

std::string DiagnosticsScrub::apply(std::string_view utf8) {
  // QString::fromUtf8 would drop a leading byte-order mark; the text is
  // scrubbed as given.
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  const QString text = decoder.decode(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
  return apply(text).toStdString();
}

}  // namespace orvanta
