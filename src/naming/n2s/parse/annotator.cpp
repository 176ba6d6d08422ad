/*
 * Searches the grammar automaton depth first for the ways to read the start of a word. The word is
 * decoded to code points and copied in lower case; literal spellings are compared with the copy,
 * regular expressions with the original. Each step taken becomes a record that points to its
 * predecessor, so readings share their common beginnings and are rebuilt by walking back from an
 * accepting record. Two positions are tracked: the end of the longest accepted reading, and the
 * furthest point reached by any path, accepted or not. They yield the two remainders in the
 * result.
 */
#include "naming/n2s/parse/annotator.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quorvane::naming {
namespace {

// Both limits end the search with an exception; a shortened list of readings is not returned.
constexpr size_t kMaxReadings = 128;
constexpr size_t kMaxRecords = 1000000;

// One node of the search tree, linked to its predecessor by index because the store may move as it
// grows. The position counts code points, not bytes, and marks the end of the token. The root has
// parent -1, and literal is -1 where no literal token was used.
struct SearchRecord {
  int32_t state;
  uint32_t symbol;
  int32_t position;
  bool case_sensitive;
  int32_t parent;
  int32_t literal;
};

// The first index in [lo, hi) whose spelling's byte d is not below c (above c when
// `past` is set); the run is sorted on that byte.
uint32_t run_bound(std::span<const LiteralToken> tokens, uint32_t lo, uint32_t hi, size_t d, uint32_t c,
                   bool past) {
  // All spellings in the run share their first d bytes and are longer than d, so byte d exists.
  // With bytes a, e, e, m at 10 to 13 and c = 'e', the plain call gives 11 and the `past` call 13,
  // which encloses the two matches.
  while (lo < hi) {
    const uint32_t mid = lo + (hi - lo) / 2;
    const uint32_t b = static_cast<unsigned char>(tokens[mid].text[d]);
    if (b < c || (past && b == c)) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

bool is_ascii_letter(uint32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Code points of a literal token's text; its length is its number of lead bytes.
bool literal_matches(const char* text, const std::vector<uint32_t>& lowered, size_t pos, size_t& length) {
  size_t p = pos;
  size_t n = 0;
  const size_t size = std::strlen(text);
  while (n < size) {
    const auto b = static_cast<unsigned char>(text[n]);
    uint32_t cp = b;
    size_t extra = 0;
    if (b >= 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else if (b >= 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if (b >= 0x80) {
      cp = b & 0x1F;
      extra = 1;
    }
    // Each continuation byte adds six bits: E2 80 B2 starts as 0x2, becomes 0x80 and then 0x2032.
    // The bound on n + k keeps a cut-off sequence from reading beyond the terminator.
    for (size_t k = 1; k <= extra && n + k < size; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[n + k]) & 0x3F);
    n += extra + 1;
    if (p >= lowered.size() || lowered[p] != cp) return false;
    ++p;
  }
  length = p - pos;
  return true;
}

// A literal token's length in code points: its bytes that are not continuation bytes.
size_t literal_length(const char* text) {
  size_t n = 0;
  for (const char* c = text; *c; ++c)
    if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80) ++n;
  return n;
}

// A zero-width step that comes back to a state already visited at the same position
// would loop; the grammar does not ask for one, so such a step is not taken.
bool repeats_zero_width(const std::vector<SearchRecord>& store, int32_t parent, int32_t state, int32_t pos) {
  // Only the unbroken chain of records at this same position is walked, beginning with the parent
  // itself. A state met before the last consuming step does not count, since progress has been
  // made since then.
  for (int32_t r = parent; r >= 0 && store[size_t(r)].position == pos; r = store[size_t(r)].parent)
    if (store[size_t(r)].state == state) return true;
  return false;
}

// A state's steps in the grammar's symbol order, found once: the search asks every
// state it reaches for them, and most symbols lead nowhere from most states.
struct GrammarEdge {
  int32_t target;
  uint32_t code_point;
  const GrammarSymbol* symbol;
};

// The table is built on the first call and then shared. Steps with a negative target or without a
// symbol entry are left out, so callers can use the symbol pointer unchecked. The state must lie
// between 0 and the state count, as it indexes the table directly.
const std::vector<GrammarEdge>& grammar_edges(int32_t state) {
  static const std::vector<std::vector<GrammarEdge>> edges = [] {
    std::vector<std::vector<GrammarEdge>> all(static_cast<size_t>(grammar_state_count()));
    for (int32_t s = 0; s < grammar_state_count(); ++s)
      for (int32_t i = 0; i < grammar_symbol_count(); ++i) {
        const int32_t target = grammar_next_state(s, i);
        const uint32_t cp = grammar_symbol_at(i);
        if (const GrammarSymbol* symbol = target < 0 ? nullptr : grammar_symbol(cp))
          all[size_t(s)].push_back({target, cp, symbol});
      }
    return all;
  }();
  return edges[size_t(state)];
}

WordReading collect_reading(int32_t accepted, const std::vector<SearchRecord>& store,
                            const std::vector<uint32_t>& cps, const std::vector<uint32_t>& lowered) {
  WordReading reading;
  // The loop stops at the root, which stands for no token. A piece spans from the parent's
  // position to the record's own, so boundary tokens give an empty text. The lists are filled from
  // the end of the word backwards and therefore reversed afterwards.
  for (int32_t r = accepted; r >= 0 && store[size_t(r)].parent >= 0; r = store[size_t(r)].parent) {
    const SearchRecord& rec = store[size_t(r)];
    const SearchRecord& parent = store[size_t(rec.parent)];
    const std::vector<uint32_t>& src = rec.case_sensitive ? cps : lowered;
    std::vector<uint32_t> piece(src.begin() + parent.position, src.begin() + rec.position);
    reading.tokens.push_back(codepoints_to_utf8(piece, 0));
    reading.symbols.push_back(rec.symbol);
    reading.literals.push_back(rec.literal);
  }
  std::reverse(reading.tokens.begin(), reading.tokens.end());
  std::reverse(reading.symbols.begin(), reading.symbols.end());
  std::reverse(reading.literals.begin(), reading.literals.end());
  return reading;
}

}  // namespace

std::vector<uint32_t> utf8_to_codepoints(std::string_view text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    size_t extra = 1;
    uint32_t cp = b & 0x1F;
    if (b >= 0xF0) {
      extra = 3;
      cp = b & 0x07;
    } else if (b >= 0xE0) {
      extra = 2;
      cp = b & 0x0F;
    }
    ++i;
    // A sequence cut short by the end of the text still gives one code point from the bytes
    // present.
    for (size_t k = 0; k < extra && i < text.size(); ++k, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    out.push_back(cp);
  }
  return out;
}

std::string codepoints_to_utf8(const std::vector<uint32_t>& cps, size_t first) {
  std::string out;
  for (size_t i = first; i < cps.size(); ++i) {
    const uint32_t c = cps[i];
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Replaces one code point by one, so a position means the same place in the original and in the
// lowered copy. The whole search relies on this. Letters outside ASCII keep their case.
std::vector<uint32_t> ascii_lowercase_codepoints(const std::vector<uint32_t>& cps) {
  std::vector<uint32_t> out(cps);
  for (uint32_t& c : out)
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
  return out;
}

// Gives the indices of the symbol's spellings that match at pos, shorter ones first while the text
// is ASCII. For "ethyl" with spellings "eth" and "ethyl", the first is emitted at d = 3 and the
// second at d = 5, where the text ends.
std::vector<int32_t> matching_literal_tokens(const GrammarSymbol& symbol,
                                             const std::vector<uint32_t>& lowered, size_t pos) {
  std::vector<int32_t> out;
  // The range is sorted bytewise: the empty spellings first, then each spelling
  // before its extensions. The spellings that start with the text's first d
  // characters are a run of the range, so the run is narrowed one character at a
  // time and a spelling of exactly d characters at its head matches.
  const std::span<const LiteralToken> tokens = literal_tokens();
  uint32_t lo = symbol.literal_begin;
  uint32_t hi = std::min<uint32_t>(symbol.literal_end, uint32_t(tokens.size()));
  for (size_t d = 0;; ++d) {
    while (lo < hi && tokens[lo].text[d] == '\0') out.push_back(int32_t(lo++));
    if (lo >= hi || pos + d >= lowered.size()) return out;
    const uint32_t c = lowered[pos + d];
    // Spellings of d characters or fewer have been emitted and lo has moved past them, so the
    // comparison below, which restarts at pos, adds no duplicates.
    if (c >= 0x80) break;
    lo = run_bound(tokens, lo, hi, d, c, false);
    hi = run_bound(tokens, lo, hi, d, c, true);
  }
  // A character outside ASCII: the rest of the run is compared spelling by spelling.
  size_t length = 0;
  for (uint32_t k = lo; k < hi; ++k)
    if (literal_matches(tokens[k].text, lowered, pos, length)) out.push_back(int32_t(k));
  return out;
}

int regex_token_match_length(const GrammarSymbol& symbol, const std::vector<uint32_t>& cps, size_t pos) {
  if (symbol.kind != GrammarSymbolKind::regex || symbol.regex_automaton < 0) return -1;
  const RegexTokenAutomaton& a = regex_automaton(symbol.regex_automaton);
  int32_t state = 0;
  // An accepting start state makes 0 a valid length, distinct from -1 for no match. Later
  // accepting states overwrite it, so just the longest match survives and the search never tries a
  // shorter one.
  int best = a.states[0].accepting ? 0 : -1;
  for (size_t i = pos; i < cps.size(); ++i) {
    state = dfa_step(a.states, a.transitions, state, cps[i]);
    if (state < 0) break;
    if (a.states[state].accepting) best = int(i - pos + 1);
  }
  return best;
}

// The start and the end of the word count as having no letter there. Only ASCII letters block, so
// a Greek character beside the position does not. Any other kind gives false.
bool boundary_holds(GrammarSymbolKind kind, const std::vector<uint32_t>& cps, size_t pos) {
  if (kind == GrammarSymbolKind::no_letter_before) return pos == 0 || !is_ascii_letter(cps[pos - 1]);
  if (kind == GrammarSymbolKind::no_letter_at) return pos >= cps.size() || !is_ascii_letter(cps[pos]);
  return false;
}

AnnotationResult annotate_word(std::string_view word) {
  const std::vector<uint32_t> cps = utf8_to_codepoints(word);
  const std::vector<uint32_t> lowered = ascii_lowercase_codepoints(cps);
  std::vector<SearchRecord> store;
  // The root consumes nothing and has no parent. If the start state accepts, it gives a reading
  // without tokens.
  store.push_back({0, 0, 0, true, -1, -1});
  std::vector<int32_t> stack{0};
  std::vector<int32_t> accepted;
  int32_t best = 0;
  int32_t furthest = 0;
  while (!stack.empty()) {
    const int32_t r = stack.back();
    stack.pop_back();
    // This must be a copy: the push_back calls below may reallocate the store and would leave a
    // reference dangling.
    const SearchRecord rec = store[size_t(r)];
    // A longer reading discards the shorter ones found so far, and equal lengths are collected
    // side by side. Accepting does not stop the path, which is still extended below.
    if (grammar_state_accepts(rec.state) && rec.position >= best) {
      if (rec.position > best) {
        accepted.clear();
        best = rec.position;
      } else if (accepted.size() > kMaxReadings) {
        throw std::runtime_error(
            "Ambiguity in ZODEV's chemical grammar produced more than 128 annotations; parsing aborted");
      }
      accepted.push_back(r);
    }
    furthest = std::max(furthest, rec.position);
    for (const GrammarEdge& edge : grammar_edges(rec.state)) {
      const int32_t target = edge.target;
      const uint32_t cp = edge.code_point;
      const GrammarSymbol* symbol = edge.symbol;
      const size_t pos = size_t(rec.position);
      if (symbol->kind == GrammarSymbolKind::no_letter_before || symbol->kind == GrammarSymbolKind::no_letter_at) {
        if (boundary_holds(symbol->kind, cps, pos) && !repeats_zero_width(store, r, target, rec.position)) {
          store.push_back({target, cp, rec.position, true, r, -1});
          stack.push_back(int32_t(store.size() - 1));
        }
        continue;
      }
      for (int32_t lit : matching_literal_tokens(*symbol, lowered, pos)) {
        const size_t length = literal_length(literal_token(lit).text);
        // An empty spelling consumes nothing, so it needs the same loop check as the boundary
        // tests.
        if (length == 0 && repeats_zero_width(store, r, target, rec.position)) continue;
        store.push_back({target, cp, rec.position + int32_t(length), false, r, lit});
        stack.push_back(int32_t(store.size() - 1));
        if (store.size() > kMaxRecords) throw std::runtime_error("ZODEV annotator state explosion; parsing aborted");
      }
      if (symbol->kind == GrammarSymbolKind::regex) {
        const int length = regex_token_match_length(*symbol, cps, pos);
        if (length > 0 || (length == 0 && !repeats_zero_width(store, r, target, rec.position))) {
          store.push_back({target, cp, rec.position + length, true, r, -1});
          stack.push_back(int32_t(store.size() - 1));
        }
      }
    }
  }
  AnnotationResult result;
  for (int32_t a : accepted) result.readings.push_back(collect_reading(a, store, cps, lowered));
  // If readings end at 5 and some path reached 8 in a word of 10 characters, uninterpretable holds
  // the last five and unparseable the last two. Without any reading, uninterpretable is the whole
  // word.
  result.uninterpretable = accepted.empty() ? std::string(word) : codepoints_to_utf8(cps, size_t(best));
  result.unparseable = codepoints_to_utf8(cps, size_t(furthest));
  return result;
}

}  // namespace quorvane::naming
