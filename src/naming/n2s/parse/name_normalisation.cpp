/*
 * Turns a chemical name as typed into plain ASCII and offers separate rewrites for particular name
 * shapes. normalise_name trims the text, lets decode_name_markup expand markup, then decodes one
 * code point at a time and looks up a spelling for those outside ASCII; an unknown one ends in an
 * exception. Markup goes first because it must still see superscript digits as superscripts. The
 * rewrites at the end each take a name and return a whole name, unchanged when their pattern is
 * absent. They share no changing state, only constant tables.
 */
#include "naming/n2s/parse/name_normalisation.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <regex>
#include <stdexcept>

namespace quorvane::naming {
namespace {

// Both ends are inclusive, so a row for a single code point repeats it.
struct Replacement {
  uint32_t first;
  uint32_t last;
  const char* text;  // one text for the whole range
};

// Ranges that share one replacement; the rows that spell one text per code point
// follow in kOneEach.
constexpr Replacement kRanges[] = {
    {0x00A0, 0x00A0, " "},    {0x2000, 0x200A, " "},    {0x202F, 0x202F, " "},
    {0x205F, 0x205F, " "},    {0x3000, 0x3000, " "},    {0x00AD, 0x00AD, ""},
    {0x200B, 0x200B, ""},     {0x200D, 0x200D, ""},     {0xFEFF, 0xFEFF, ""},
    {0x00B1, 0x00B1, "+-"},   {0x2213, 0x2213, "-+"},   {0x00B4, 0x00B4, "'"},
    {0x02B9, 0x02B9, "'"},    {0x02BC, 0x02BC, "'"},    {0x02CA, 0x02CA, "'"},
    {0x0301, 0x0301, "'"},    {0x2018, 0x2019, "'"},    {0x201B, 0x201B, "'"},
    {0x2032, 0x2032, "'"},    {0x2035, 0x2035, "'"},    {0x02BA, 0x02BA, "''"},
    {0x02DD, 0x02DD, "''"},   {0x030B, 0x030B, "''"},   {0x201C, 0x201D, "''"},
    {0x2033, 0x2033, "''"},   {0x2036, 0x2036, "''"},   {0x2034, 0x2034, "'''"},
    {0x2037, 0x2037, "'''"},  {0x2057, 0x2057, "''''"}, {0x02DC, 0x02DC, "~"},
    {0x223C, 0x223C, "~"},    {0x301C, 0x301C, "~"},    {0x2010, 0x2013, "-"},
    {0x2015, 0x2015, "-"},    {0x2212, 0x2212, "-"},    {0x2192, 0x2192, "->"},   {0x2794, 0x2794, "->"},
    {0x2799, 0x2799, "->"},   {0x279C, 0x279C, "->"},   {0x2070, 0x2070, "0"},
    {0x2080, 0x2080, "0"},    {0x00B9, 0x00B9, "1"},    {0x2081, 0x2081, "1"},
    {0x00B2, 0x00B2, "2"},    {0x2082, 0x2082, "2"},    {0x00B3, 0x00B3, "3"},
    {0x2083, 0x2083, "3"},    {0x00C0, 0x00C5, "A"},    {0x00E0, 0x00E5, "a"},
    {0x00C6, 0x00C6, "AE"},   {0x00E6, 0x00E6, "ae"},   {0x00C7, 0x00C7, "C"},
    {0x00E7, 0x00E7, "c"},    {0x00C8, 0x00CB, "E"},    {0x0114, 0x0114, "E"},
    {0x0116, 0x0116, "E"},    {0x00E8, 0x00EB, "e"},    {0x0115, 0x0115, "e"},
    {0x0117, 0x0117, "e"},    {0x00CC, 0x00CF, "I"},    {0x00EC, 0x00EF, "i"},
    {0x00D2, 0x00D6, "O"},    {0x00F2, 0x00F6, "o"},    {0x00D9, 0x00DC, "U"},
    {0x00F9, 0x00FC, "u"},    {0x00DD, 0x00DD, "Y"},    {0x00FD, 0x00FD, "y"},
    {0x0132, 0x0132, "IJ"},   {0x0133, 0x0133, "ij"},   {0x0152, 0x0152, "OE"},
    {0x0153, 0x0153, "oe"},   {0x029F, 0x029F, "L"},    {0x1D05, 0x1D05, "D"},
    {0x1D6B, 0x1D6B, "ue"},   {0x00DF, 0x00DF, "beta"}, {0x03B2, 0x03B2, "beta"},
    {0x03B1, 0x03B1, "alpha"}, {0x3010, 0x3010, "["},   {0xFF3B, 0xFF3B, "["},
    {0x3011, 0x3011, "]"},    {0xFF3D, 0xFF3D, "]"},    {0xFF08, 0xFF08, "("},
    {0xFF09, 0xFF09, ")"},    {0xFF5B, 0xFF5B, "{"},    {0xFF5D, 0xFF5D, "}"},
    {0xFF0C, 0xFF0C, ","},    {0xFF1A, 0xFF1A, ":"},    {0xFF1B, 0xFF1B, ";"},
    {0xFB00, 0xFB00, "ff"},   {0xFB01, 0xFB01, "fi"},   {0xFB02, 0xFB02, "fl"},
    {0xFB03, 0xFB03, "ffi"},  {0xFB04, 0xFB04, "ffl"},  {0xFB06, 0xFB06, "st"},
    // The long dash joins the components of an addition compound ("calcium
    // sulfate\u2014water (1/2)"): written as two hyphens it stays apart from a hyphen.
    {0x2014, 0x2014, "--"},
};

// Code point ranges whose replacements are spelled one by one, in order.
constexpr const char* kDigits[] = {"4", "5", "6", "7", "8", "9"};
// Indexed by code point minus 0x03B3, so order matters. U+03C2 needs its own row, here stigma at
// index 15, or U+03C3 would no longer find sigma at 16. Alpha and beta lie below the start and sit
// in kRanges.
constexpr const char* kGreek[] = {"gamma", "delta", "epsilon", "zeta", "eta",     "theta",
                                  "iota",  "kappa", "lambda",  "mu",   "nu",      "xi",
                                  "omicron", "pi",  "rho",     "stigma", "sigma", "tau",
                                  "upsilon", "phi", "chi",     "psi",  "omega"};

// Superscript 1, 2 and 3 stand apart from the others in Unicode, so a single range test would miss
// them.
bool is_superscript_digit(uint32_t cp) {
  return cp == 0x2070 || cp == 0x00B9 || cp == 0x00B2 || cp == 0x00B3 ||
         (cp >= 0x2074 && cp <= 0x2079);
}

// Call it after is_superscript_digit has accepted the code point: the default branch assumes
// 0x2074 to 0x2079, where 0x2077 gives '4' + 3 = '7'.
char superscript_value(uint32_t cp) {
  switch (cp) {
    case 0x2070: return '0';
    case 0x00B9: return '1';
    case 0x00B2: return '2';
    case 0x00B3: return '3';
    default: return char('4' + (cp - 0x2074));
  }
}

// Works without the locale and leaves bytes from 0x80 up alone, so UTF-8 sequences pass through
// intact.
char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower_ascii(c);
  return out;
}

// Shared by the "&alpha;" and ".alpha." forms. The longest entry has seven letters, which the
// length limits in decode_name_markup must allow for.
constexpr const char* kEntityNames[] = {"alpha", "beta", "gamma",  "delta", "epsilon",
                                        "zeta",  "eta",  "lambda", "xi",    "omega"};

// The key must be lower case already. The returned view points at a string literal, not into the
// key, so it may outlive the temporary the caller passes.
std::optional<std::string_view> dot_name(std::string_view key) {
  static constexpr std::pair<const char*, const char*> kShort[] = {
      {"a", "alpha"}, {"b", "beta"}, {"g", "gamma"}, {"d", "delta"},
      {"e", "epsilon"}, {"l", "lambda"}, {"x", "xi"}, {"fwdarw", "->"}};
  for (const auto& [k, v] : kShort)
    if (key == k) return std::string_view(v);
  for (const char* e : kEntityNames)
    if (key == e) return std::string_view(e);
  return std::nullopt;
}

// Case matters here, unlike in the dot and ampersand forms: "$a" is alpha, while "$A" stays as
// written.
std::optional<std::string_view> dollar_letter(char c) {
  switch (c) {
    case 'a': return "alpha";
    case 'b': return "beta";
    case 'd': return "delta";
    case 'e': return "epsilon";
    case 'g': return "gamma";
    case 'l': return "lambda";
    default: return std::nullopt;
  }
}

// The word must be given in lower case, since only the text is folded. pos may equal text.size()
// but not exceed it, or the unsigned subtraction would wrap.
bool starts_with_ignoring_case(std::string_view text, size_t pos, std::string_view word) {
  if (text.size() - pos < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k)
    if (lower_ascii(text[pos + k]) != word[k]) return false;
  return true;
}

}  // namespace

// pos must lie inside the text. It moves on by at least one byte whatever is found, which is what
// lets the callers' loops end. Malformed input that is detected yields 0xFFFD, which has no
// replacement, so normalise_name throws on it.
uint32_t decode_utf8_at(std::string_view text, size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  size_t extra = 0;
  uint32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    // A continuation byte with no lead, or a byte that can't lead a sequence, is skipped singly.
    ++pos;
    return 0xFFFD;
  }
  // The sequence runs past the end: a three-byte lead at position 4 of a 6-byte text has 4 + 2 >=
  // 6, so the remainder is consumed.
  if (pos + extra >= text.size()) {
    pos = text.size();
    return 0xFFFD;
  }
  // Each continuation byte adds six bits: E2 80 B2 goes from 0x02 to 0x80 to 0x2032, the prime.
  for (size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3F);
  pos += extra + 1;
  return cp;
}

// The three runs spelled one by one are tried by index first, then the table in order, where the
// first matching row wins. An empty optional means no spelling is known.
std::optional<std::string_view> unicode_replacement(uint32_t cp) {
  if (cp >= 0x2074 && cp <= 0x2079) return std::string_view(kDigits[cp - 0x2074]);
  if (cp >= 0x2084 && cp <= 0x2089) return std::string_view(kDigits[cp - 0x2084]);
  if (cp >= 0x03B3 && cp <= 0x03C9) return std::string_view(kGreek[cp - 0x03B3]);
  for (const Replacement& r : kRanges)
    if (cp >= r.first && cp <= r.last) return std::string_view(r.text);
  return std::nullopt;
}

// Makes one pass from left to right; text that matches no markup form is copied as it stands.
// Non-ASCII characters mostly stay for unicode_replacement, apart from superscript digits whose
// meaning depends on the character before them.
std::string decode_name_markup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '$' && i + 1 < text.size()) {
      if (auto g = dollar_letter(text[i + 1])) {
        out += *g;
        i += 2;
        continue;
      }
    }
    if (c == '&') {
      const size_t end = text.find(';', i + 1);
      // Leaves room for a key of up to seven characters, enough for "epsilon", and stops a distant
      // semicolon from being taken as the end.
      if (end != std::string_view::npos && end <= i + 8) {
        const std::string key = lowered(text.substr(i + 1, end - i - 1));
        if (std::find(std::begin(kEntityNames), std::end(kEntityNames), key) !=
            std::end(kEntityNames)) {
          out += key;
          i = end + 1;
          continue;
        }
      }
    }
    if (c == '.') {
      const size_t end = text.find('.', i + 1);
      // Dots also separate ring sizes: in "bicyclo[2.2.1]" the key "2" is no letter name, so the
      // dot is copied and the numbers survive.
      if (end != std::string_view::npos && end <= i + 8) {
        if (auto r = dot_name(lowered(text.substr(i + 1, end - i - 1)))) {
          out += *r;
          i = end + 1;
          continue;
        }
      }
    }
    if (c == '<') {
      // The opening tag becomes a caret and the closing one vanishes: "lambda<sup>5</sup>" gives
      // "lambda^5".
      if (starts_with_ignoring_case(text, i, "<sup>")) {
        out += '^';
        i += 5;
        continue;
      }
      if (starts_with_ignoring_case(text, i, "</sup>")) {
        i += 6;
        continue;
      }
    }
    // Respells "sulph" as "sulf" anywhere in the name. A capital S comes out lower case.
    if ((c == 'S' || c == 's') && starts_with_ignoring_case(text, i + 1, "ulph")) {
      out += "sulf";
      i += 5;
      continue;
    }
    if (static_cast<unsigned char>(c) >= 0x80) {
      size_t next = i;
      const uint32_t cp = decode_utf8_at(text, next);
      if (is_superscript_digit(cp) && i > 0) {
        // Steps back over continuation bytes to the lead byte of the previous character, so that
        // it can be decoded whole. It reads the input, not out, where a superscript may already be
        // a plain digit.
        size_t back = i - 1;
        while (back > 0 && (static_cast<unsigned char>(text[back]) & 0xC0) == 0x80) --back;
        size_t probe = back;
        const uint32_t before = decode_utf8_at(text, probe);
        // A later digit of a superscript run joins the earlier one without a second caret, so 2
        // with superscript 10 gives "2^10".
        if (is_superscript_digit(before)) {
          out += superscript_value(cp);
          i = next;
          continue;
        }
        // Without the caret, 0 with superscript 2 would flatten to "02". In a ring descriptor
        // "0²,⁶" becomes "0^2,6": the 6 follows a comma, so it is copied here and made a plain
        // digit later.
        if (before >= '0' && before <= '9') {
          out += '^';
          out += superscript_value(cp);
          i = next;
          continue;
        }
      }
      out.append(text.substr(i, next - i));
      i = next;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

// Throws std::runtime_error for a blank name, a NUL byte inside it or a code point without a
// spelling. Otherwise the result is ASCII throughout.
std::string normalise_name(std::string_view name) {
  size_t b = 0;
  size_t e = name.size();
  while (b < e && static_cast<unsigned char>(name[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(name[e - 1]) <= 32) --e;
  if (b == e) throw std::runtime_error("Input chemical name was blank!");
  // A NUL inside would end the name for many senders of it: what follows it is not
  // the name they meant.
  if (name.substr(b, e - b).find('\0') != std::string_view::npos)
    throw std::runtime_error("Chemical name holds a NUL byte");
  const std::string marked = decode_name_markup(name.substr(b, e - b));
  std::string out;
  out.reserve(marked.size());
  size_t i = 0;
  while (i < marked.size()) {
    const uint32_t cp = decode_utf8_at(marked, i);
    // Tab, line feed, vertical tab, form feed and carriage return each give one space; runs are
    // not collapsed.
    if (cp >= 9 && cp <= 13) {
      out += ' ';
    } else if (cp == '"') {
      // A double quote stands for two primes, the same spelling the table gives U+2033.
      out += "''";
    } else if (cp == '`') {
      out += '\'';
    } else if (cp < 32) {
      // other control characters are dropped
    } else if (cp < 128) {
      out += char(cp);
    } else if (auto r = unicode_replacement(cp)) {
      out += *r;
    } else {
      // Refusing is deliberate: dropping an unknown character could leave a different name that
      // still reads.
      throw std::runtime_error("Unrecognised unicode character in chemical name");
    }
  }
  return out;
}

// Splits off a final oxide with its locants as a separate word: "thiophene-1,1-dioxide" becomes
// "thiophene 1,1-dioxide". A name that already has a space is returned untouched.
std::string space_before_trailing_oxide(std::string_view name) {
  if (name.find(' ') != std::string_view::npos) return std::string(name);
  static const std::regex r("([a-z\\])])-((?:\\d+[a-z]?'*,)*\\d+[a-z]?'*-(?:di|tri|tetra)?oxide)$",
                            std::regex::ECMAScript | std::regex::icase);
  std::string out(name);
  std::smatch m;
  if (!std::regex_search(out, m, r)) return out;
  // The match refers into out, so the new text is assembled from copies before replace changes the
  // string.
  out.replace(size_t(m.position(0)), size_t(m.length(0)), m.str(1) + " " + m.str(2));
  return out;
}

// Pulls lambda markings out of a ring's locant list and puts them in front: "1lambda^4,3-thiazole"
// becomes "1lambda^4-1,3-thiazole". At least two locants must stand before the word.
std::string lambda_before_ring_locants(std::string_view name) {
  if (name.find("lambda") == std::string_view::npos) return std::string(name);
  static const std::string item = R"([0-9]+[a-z]?'*(?:lambda(?:[0-9]+|\^[0-9]+|\^\{[0-9]+\}))?)";
  static const std::regex list("(^|[- ([{])(" + item + "(?:," + item + ")+)-([a-z]+)", std::regex::ECMAScript);
  static const std::regex lambda_item(R"(^([0-9]+[a-z]?'*)(lambda.*)$)", std::regex::ECMAScript);
  std::string out;
  std::string rest(name);
  std::smatch m;
  while (std::regex_search(rest, m, list)) {
    const std::string word = m.str(3);
    const size_t after = size_t(m.position(0) + m.length(0));
    // A word ending in "a", one directly before "[", or one containing "cyclo" or "spiro" is taken
    // as replacement or ring-system naming, where the marked locants stay in place.
    const bool replacement = word.back() == 'a' || (after < rest.size() && rest[after] == '[') ||
                             word.find("cyclo") != std::string::npos || word.find("spiro") != std::string::npos;
    std::string lambdas, plain;
    bool unmarked = false;
    // The bound is <= so that the final item, which has no comma after it, is handled too; next
    // then equals the size and the loop ends.
    for (size_t at = 0, next; at <= m.str(2).size(); at = next + 1) {
      next = m.str(2).find(',', at);
      if (next == std::string::npos) next = m.str(2).size();
      const std::string item = m.str(2).substr(at, next - at);
      std::smatch lm;
      if (std::regex_match(item, lm, lambda_item)) {
        lambdas += (lambdas.empty() ? "" : ",") + item;
        plain += (plain.empty() ? "" : ",") + lm.str(1);
      } else {
        plain += (plain.empty() ? "" : ",") + item;
        unmarked = true;
      }
    }
    // Bonding numbers on every locant belong to replacement prefixes
    // ("2lambda^5,4lambda^5,6lambda^5-triphospha...").
    out += rest.substr(0, size_t(m.position(0))) + m.str(1);
    // The list is split only when marked and unmarked locants are mixed; otherwise it is written
    // back as found.
    out += replacement || lambdas.empty() || !unmarked ? m.str(2) + "-" + word : lambdas + "-" + plain + "-" + word;
    // Must come after out is extended, because the match still points into rest.
    rest = rest.substr(after);
  }
  return out + rest;
}

// Moves added hydrogen from inside the spiro brackets to the front:
// "spiro[indole-3(2H),4'-piperidine]" becomes "2H-spiro[indole-3,4'-piperidine]".
std::string spiro_hydrogen_to_front(std::string_view name) {
  const size_t at = name.find("spiro[");
  if (at == std::string_view::npos || name.find('H', at) == std::string_view::npos) return std::string(name);
  // Not a dispiro or trispiro text, whose hydrogen belongs to a central parent.
  if (at >= 2 && std::isalpha(static_cast<unsigned char>(name[at - 1]))) {
    const std::string_view before = name.substr(0, at);
    for (const char* multiplier : {"di", "tri", "tetra", "penta"})
      if (before.size() >= std::strlen(multiplier) && before.substr(before.size() - std::strlen(multiplier)) == multiplier)
        return std::string(name);
  }
  // Starts on the opening bracket itself, so depth becomes 1 at once and a nested "[4H]" does not
  // end the search. An unclosed bracket returns the name unchanged.
  size_t close = at + 5;
  for (int depth = 0; close < name.size(); ++close) {
    if (name[close] == '[') ++depth;
    if (name[close] == ']' && --depth == 0) break;
  }
  if (close >= name.size()) return std::string(name);
  std::string inside(name.substr(at + 6, close - at - 6));
  static const std::regex added(R"(([0-9]+[a-z]?'*)\(((?:[0-9]+[a-z]?'*H,)*[0-9]+[a-z]?'*H)\)(?=[,-]))");
  static const std::regex own(R"(([0-9]+)('*)-\[([0-9]+)H\])");
  std::string hydrogens, kept;
  std::smatch m;
  // Each round moves the finished head into kept and searches the tail, so nothing is matched
  // twice. Several hydrogens are joined by commas in the order found.
  while (std::regex_search(inside, m, added)) {
    hydrogens += (hydrogens.empty() ? "" : ",") + m.str(2);
    kept += m.prefix().str() + m.str(1);
    inside = m.suffix().str();
  }
  inside = kept + inside;
  kept.clear();
  bool dropped = false;
  while (std::regex_search(inside, m, own)) {
    // Hydrogen on the spiro locant itself is dropped: "1,4'-[4H]pyran" becomes "1,4'-pyran". With
    // differing numbers the bracket stays.
    const bool same = m.str(1) == m.str(3);
    kept += m.prefix().str() + (same ? m.str(1) + m.str(2) + "-" : m.str(0));
    dropped = dropped || same;
    inside = m.suffix().str();
  }
  inside = kept + inside;
  if (hydrogens.empty() && !dropped) return std::string(name);
  std::string front(name.substr(0, at));
  if (!hydrogens.empty()) {
    // A prefix ending in a letter needs a hyphen before the locant: "2-methylspiro[" leads to
    // "2-methyl-2H-spiro[".
    if (!front.empty() && std::isalpha(static_cast<unsigned char>(front.back()))) front += "-";
    front += hydrogens + "-";
  }
  return front + "spiro[" + inside + std::string(name.substr(close));
}

// Moves locant 5 to the ketone and states the hydrogen at 4: "3-methyl-5-pyrazolone" becomes
// "3-methyl-pyrazol-5(4H)-one". The word must end there, so longer words are left alone.
std::string pyrazolone_with_added_hydrogen(std::string_view name) {
  static const std::regex r("(^|[- ])5-pyrazolone(?= |$)", std::regex::ECMAScript | std::regex::icase);
  return std::regex_replace(std::string(name), r, "$1pyrazol-5(4H)-one");
}

// Naphthalic already implies positions 1 and 8, so those locants are removed while others stay:
// "4-bromo-1,8-naphthalimide" becomes "4-bromo-naphthalimide".
std::string naphthalic_without_peri_locants(std::string_view name) {
  static const std::regex r("(^|[- (\\[])1,8-naphthal(?=imid|ic )", std::regex::ECMAScript | std::regex::icase);
  return std::regex_replace(std::string(name), r, "$1naphthal");
}

// Reads the amide as a nitrogen anion, as in "lithium diisopropylamide" to "lithium
// diisopropylazanide". Between metal and "amide" only a di or bis group ending in "yl" may stand,
// so "sodium acetamide" is unaffected.
std::string alkali_amide_as_azanide(std::string_view name) {
  static const std::regex r(
      "^((?:lithium|sodium|potassium|rubidium|caesium|cesium) (?:(?:di|bis)[-a-z0-9,()]*yl\\)?)?)amide$",
      std::regex::ECMAScript | std::regex::icase);
  return std::regex_replace(std::string(name), r, "$1azanide");
}

// Closes the gap in names such as "benzene boronic acid", giving "benzeneboronic acid", at each
// place it occurs.
std::string hydride_joined_to_acid_word(std::string_view name) {
  static const std::regex r(
      "([a-z\\])])(ane|ene|yne) ((?:phosph|ars|stib)(?:on|in)(?:ic|ous) acid|boron(?:ic|ous) acid)(?=$|[ ,;])",
      std::regex::ECMAScript | std::regex::icase);
  std::string out(name);
  std::smatch m;
  size_t from = 0;
  while (from < out.size()) {
    const std::string rest = out.substr(from);
    if (!std::regex_search(rest, m, r)) break;
    const size_t at = from + size_t(m.position(0));
    const size_t end = at + size_t(m.length(0));
    // An "ylene" ending, as in "phenylene phosphonic acid", names a linking group and not a parent
    // hydride, so its space is kept.
    const bool group = m.str(2) == "ene" && at >= 1 && lowered(out.substr(at - 1, 2)) == "yl";
    if (group) {
      from = end;
      continue;
    }
    out.replace(at, size_t(m.length(0)), m.str(1) + m.str(2) + m.str(3));
    // One space has gone, so the old end now lies one place earlier.
    from = end - 1;
  }
  return out;
}

}  // namespace quorvane::naming
