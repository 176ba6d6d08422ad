/*
 * Reads a name from left to right, asking annotate_word in each round for the readings of a start
 * and for the tail it could not read. At a word boundary the readings become one or more words and
 * reading goes on behind the separator; elsewhere one repair rewrites the unread text and the
 * round is repeated. TokenisedName carries the state between rounds, and its uninterpretable_tail
 * must be set before the add or repair step, because both work from it. Success shows as an empty
 * unparsed, failure as the unread text of the first failed attempt.
 */
#include "naming/n2s/parse/tokeniser.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace quorvane::naming {
namespace {

bool is_end_symbol(uint32_t s) {
  return s == kEndOfMainGroup || s == kEndOfSubstituent || s == kEndOfFunctionalGroup;
}

// Lowers only the text, and only its ASCII letters, so the prefix has to be given in lower case.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The first failed attempt since the last word boundary. Repairs rewrite the unread text, so a
// failure is reported from here, as the name stood before them.
struct Snapshot {
  std::string unparsed;
  std::string tail;
  std::string unparseable;
};

// Parses one item of a collective-index note at i ("9CI", "12ci"); moves i past it.
bool read_collective_item(std::string_view t, size_t& i) {
  // Works on a copy, so a failed read leaves i where it was. For "12ci" p goes to 1 and 2 over the
  // digits, and i ends at 4.
  size_t p = i;
  if (p >= t.size() || t[p] < '1' || t[p] > '9') return false;
  ++p;
  if (p < t.size() && t[p] >= '0' && t[p] <= '9') ++p;
  if (p + 2 > t.size()) return false;
  if ((t[p] != 'c' && t[p] != 'C') || (t[p + 1] != 'i' && t[p + 1] != 'I')) return false;
  i = p + 2;
  return true;
}

}  // namespace

WordKind word_kind_of(const std::vector<uint32_t>& symbols) {
  if (!symbols.empty()) {
    switch (symbols.back()) {
      case kEndOfMainGroup: return WordKind::full;
      case kEndOfSubstituent: return WordKind::substituent;
      case kEndOfFunctionalGroup: return WordKind::functionalTerm;
      default: break;
    }
  }
  throw std::runtime_error("ZODEV bug: Unable to determine word type!");
}

std::vector<std::vector<uint32_t>> split_annotations_into_words(const std::vector<uint32_t>& symbols) {
  std::vector<std::vector<uint32_t>> chunks;
  std::vector<uint32_t> current;
  for (uint32_t s : symbols) {
    current.push_back(s);
    if (is_end_symbol(s)) {
      chunks.push_back(std::move(current));
      current.clear();
    }
  }
  // Symbols behind the last end symbol form no finished chunk and are dropped.
  return chunks;
}

// One reading ending in a main or functional group is enough, and those behind it are not
// examined. False means that each reading ends in a substituent, or that there are no readings.
bool ends_in_full_word_or_functional_term(const std::vector<WordReading>& readings) {
  for (const WordReading& r : readings) {
    const uint32_t last = r.symbols.empty() ? 0 : r.symbols.back();
    if (last == kEndOfMainGroup || last == kEndOfFunctionalGroup) return true;
    if (last != kEndOfSubstituent) throw std::runtime_error("ZODEV bug: Unable to determine word type!");
  }
  return false;
}

std::string join_tokens(const WordReading& reading) {
  std::string out;
  for (const std::string& t : reading.tokens) out += t;
  return out;
}

// Separates functional terms that were read together with the text before them. Readings of one
// chunk, or without a term, count as whole; if there is one, the result is a single word with just
// the whole readings. Otherwise the cuts with the fewest words win, then those with the longest
// last term, and their readings are pooled by word position without duplicates.
std::vector<NameWord> split_readings_into_words(const std::vector<WordReading>& readings,
                                                const std::string& parsed) {
  std::vector<WordReading> whole;
  struct Cut {
    std::vector<WordReading> words;
    size_t last_term_length = 0;
  };
  std::vector<Cut> cuts;
  for (const WordReading& r : readings) {
    const auto chunks = split_annotations_into_words(r.symbols);
    bool has_term = false;
    for (const auto& c : chunks) has_term = has_term || c.back() == kEndOfFunctionalGroup;
    if (chunks.size() <= 1 || !has_term) {
      whole.push_back(r);
      continue;
    }
    Cut cut;
    WordReading acc;
    // Runs on across chunks, because tokens and literals lie parallel to the symbols of the entire
    // reading.
    size_t index = 0;
    auto close = [&] {
      cut.words.push_back(std::move(acc));
      acc = WordReading{};
    };
    for (const auto& chunk : chunks) {
      const bool term = chunk.back() == kEndOfFunctionalGroup;
      // A term gets a word of its own. Substituent chunks pile up in acc until a main group, a
      // term or the end of the tokens, so substituent, main group, term gives two words, the first
      // of two chunks.
      if (term && !acc.symbols.empty()) close();
      for (uint32_t s : chunk) {
        acc.symbols.push_back(s);
        acc.tokens.push_back(index < r.tokens.size() ? r.tokens[index] : std::string());
        acc.literals.push_back(index < r.literals.size() ? r.literals[index] : -1);
        ++index;
      }
      if (term || chunk.back() == kEndOfMainGroup || index >= r.tokens.size()) {
        if (term) cut.last_term_length = join_tokens(acc).size();
        close();
      }
    }
    cuts.push_back(std::move(cut));
  }
  if (!whole.empty()) return {NameWord{parsed, std::move(whole), false}};
  if (cuts.empty()) return {};
  size_t fewest = cuts[0].words.size();
  for (const Cut& c : cuts) fewest = std::min(fewest, c.words.size());
  size_t longest = 0;
  for (const Cut& c : cuts)
    if (c.words.size() == fewest) longest = std::max(longest, c.last_term_length);
  std::vector<NameWord> out(fewest);
  for (const Cut& c : cuts) {
    if (c.words.size() != fewest || c.last_term_length != longest) continue;
    for (size_t i = 0; i < fewest; ++i) {
      auto& rs = out[i].readings;
      if (std::find(rs.begin(), rs.end(), c.words[i]) == rs.end()) rs.push_back(c.words[i]);
    }
  }
  for (NameWord& w : out) w.text = join_tokens(w.readings.front());
  return out;
}

bool is_cas_collective_index(std::string_view t) {
  if (t.empty()) return false;
  size_t i = 0;
  // A bare item must be the entire text. If none is read, i is still 0 and the bracketed form is
  // tried: one or more groups in a row, such as "(8CI,9CI)".
  if (read_collective_item(t, i)) return i == t.size();
  while (i < t.size()) {
    const char open = t[i];
    const char close = open == '(' ? ')' : open == '[' ? ']' : open == '{' ? '}' : '\0';
    if (!close) return false;
    ++i;
    int items = 0;
    while (read_collective_item(t, i)) {
      ++items;
      if (i < t.size() && (t[i] == ',' || t[i] == ' ')) ++i;
    }
    if (items == 0 || i >= t.size() || t[i] != close) return false;
    ++i;
  }
  return true;
}

std::string remove_spaces_inside_brackets(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  int depth = 0;
  for (char c : name) {
    if (c == '(' || c == '[' || c == '{') ++depth;
    else if (c == ')' || c == ']' || c == '}') --depth;
    else if (c == ' ' && depth > 0) continue;
    out += c;
  }
  if (depth > 0) throw std::runtime_error("Unmatched opening bracket found in: " + out);
  if (depth < 0) throw std::runtime_error("Unmatched closing bracket found in: " + out);
  return out;
}

void TokenisedName::append_word(NameWord word) {
  words.push_back(NameWord{std::move(word.text), std::move(word.readings), word.component_end});
}

void TokenisedName::add_words_from_readings(const std::vector<WordReading>& readings, const std::string& parsed) {
  for (NameWord& w : split_readings_into_words(readings, parsed)) words.push_back(std::move(w));
  const std::string t = uninterpretable_tail;
  if (t.empty()) {
    unparsed.clear();
  } else if (starts_with(t, "; ")) {
    if (!words.empty()) words.back().component_end = true;
    unparsed = t.substr(2);
  } else if (t.size() > 3 && starts_with(t, " - ") && !words.empty() &&
             ends_in_full_word_or_functional_term(words.back().readings)) {
    // A dash ends a component only after a word that can close one; after a substituent it falls
    // through and just its leading blank is dropped.
    words.back().component_end = true;
    unparsed = t.substr(3);
  } else {
    // Drops one separator, blank or hyphen, and marks no component end: the tail "-water" leaves
    // "water".
    unparsed = t.substr(1);
  }
}

// Makes at most one repair per call, in a fixed order. True means that unparsed holds new text to
// be annotated afresh.
bool TokenisedName::repair_unparsable_word(const std::string& parsed, bool allow_blank_removal) {
  const std::string t = uninterpretable_tail;
  for (std::string_view phrase : {"compd. with ", "compound with ", "and "}) {
    if (starts_with_ignoring_case(t, phrase)) {
      if (!words.empty() && ends_in_full_word_or_functional_term(words.back().readings)) {
        words.back().component_end = true;
        // Cuts out the phrase but keeps what was read before it. If nothing was read of "compound
        // with water", "water" remains and the previous word closes its component.
        unparsed = parsed + t.substr(phrase.size());
        return true;
      }
      break;
    }
  }
  if (is_cas_collective_index(t)) {
    // Drops the note and has the text before it annotated again; if that text is empty, the loop
    // in tokenise_name ends in success.
    unparsed = parsed;
    return true;
  }
  if (!allow_blank_removal) return false;
  if (rejoin_last_word()) return true;
  const size_t blank = t.find(' ');
  if (blank != std::string::npos) {
    unparsed = parsed + t.substr(0, blank) + t.substr(blank + 1);
    return true;
  }
  return false;
}

// Joins the current text straight onto the last word, without the separator dropped between them.
// The result counts only if the annotator gets beyond the old word and stops at a boundary; until
// that is known nothing is changed, so a false return leaves words and unparsed as they were. A
// component end is not bridged.
bool TokenisedName::rejoin_last_word() {
  if (words.empty() || words.back().component_end) return false;
  const std::string joined = words.back().text + unparsed;
  AnnotationResult a = annotate_word(joined);
  const std::string parsed = joined.substr(0, joined.size() - a.uninterpretable.size());
  const std::string& tail = a.uninterpretable;
  if (parsed.size() <= words.back().text.size() || a.readings.empty() ||
      !(tail.empty() || tail[0] == ' ' || tail[0] == '-'))
    return false;
  words.pop_back();
  for (NameWord& w : split_readings_into_words(a.readings, parsed)) append_word(std::move(w));
  unparsed = tail.empty() ? std::string() : tail.substr(1);
  return true;
}

TokenisedName tokenise_name(std::string_view name, bool allow_blank_removal) {
  TokenisedName t;
  t.unparsed = allow_blank_removal ? remove_spaces_inside_brackets(name) : std::string(name);
  std::optional<Snapshot> snapshot;
  while (!t.unparsed.empty()) {
    AnnotationResult a = annotate_word(t.unparsed);
    t.uninterpretable_tail = a.uninterpretable;
    const std::string parsed = t.unparsed.substr(0, t.unparsed.size() - a.uninterpretable.size());
    const std::string& tail = a.uninterpretable;
    // A hyphen parts the components of a mixture ("ethanol-water"); one followed by a
    // locant continues the same compound ("thiophene-2-ethanol"), which is never two.
    const bool hyphen_parts = !tail.empty() && tail[0] == '-' && !(tail.size() > 1 && tail[1] >= '0' && tail[1] <= '9');
    const bool at_boundary = !a.readings.empty() &&
                             (tail.empty() || tail[0] == ' ' || hyphen_parts ||
                              (starts_with(tail, "; ") && ends_in_full_word_or_functional_term(a.readings)));
    if (at_boundary) {
      t.add_words_from_readings(a.readings, parsed);
      snapshot.reset();
      continue;
    }
    // Set at the first failure only; later rounds see text that repairs have already altered.
    if (!snapshot) snapshot = Snapshot{t.unparsed, tail, a.unparseable};
    if (!t.repair_unparsable_word(parsed, allow_blank_removal)) {
      t.unparsed = snapshot->unparsed;
      t.reported_uninterpretable = snapshot->tail;
      t.reported_unparseable = snapshot->unparseable;
      break;
    }
  }
  return t;
}

}  // namespace quorvane::naming
