/*
 * Turns an index name, written with its parent first and its modifiers after commas, into ordinary
 * word order. The text is cut at comma plus space; the first component is the parent, and the
 * words of the others are sorted by their ending and by what the annotator makes of them into
 * separate substituents, hyphenated prefixes and trailing terms. An ester word or an unclosed
 * bracket changes the parent itself along the way. The result is then joined as substituents,
 * prefixes in reverse, parent, terms. Input that fits none of the expected forms raises
 * std::runtime_error.
 */
#include "naming/n2s/parse/cas_uninversion.h"

#include <regex>
#include <stdexcept>

#include "naming/n2s/base/parse_tree.h"
#include "naming/n2s/parse/annotator.h"
#include "naming/n2s/parse/tokeniser.h"

namespace quorvane::naming {
namespace {

// Matches tags such as "(9CI)", "[8CI,9CI]" or a bare "9CI", which are dropped from the name.
const std::regex& collective_index_pattern() {
  static const std::regex r("([\\[\\(\\{]([1-9][0-9]?[cC][iI][, ]?)+[\\]\\)\\}])+|[1-9][0-9]?[cC][iI]",
                            std::regex::ECMAScript | std::regex::icase);
  return r;
}
const std::regex& acid_word_pattern() {
  static const std::regex r("acid[\\]\\)\\}]*", std::regex::ECMAScript | std::regex::icase);
  return r;
}
// Needs the space at its end, and is searched from the start of a component, so a phrase further
// inside does not count.
const std::regex& component_phrase_pattern() {
  static const std::regex r("(compd\\. with|compound with|and) ", std::regex::ECMAScript | std::regex::icase);
  return r;
}
const std::regex& substituent_taking_term_pattern() {
  static const std::regex r(
      "(amide|hydrazide|(thi|selen|tellur)?oxime|hydrazone|(iso)?(semicarbazone|thiosemicarbazone|"
      "selenosemicarbazone|tellurosemicarbazone)|imide|imine|semioxamazone)[\\]\\)\\}]*",
      std::regex::ECMAScript | std::regex::icase);
  return r;
}

bool full_match(const std::string& text, const std::regex& r) { return std::regex_match(text, r); }

// Entries are compared, with "-" added, against the start of a lowercased parent, so they must be
// written in lower case.
constexpr const char* kDescriptivePrefixes[] = {
    "glycero", "erythro", "threo", "ribo", "arabino", "xylo", "lyxo", "allo", "altro", "gluco", "manno",
    "gulo", "ido", "galacto", "talo", "chiro", "epi", "muco", "myo", "neo", "scyllo", "meso", "cis",
    "trans", "endo", "exo", "syn", "anti", "rel", "rac", "rac.", "racem", "racem.", "racemic", "all-cis",
    "all-trans", "apio", "ortho", "meta", "para", "sym", "asym", "uns", "unsym", "vic", "sec", "sec.",
    "secondary", "tert", "tert.", "tertiary", "normal", "aci", "active", "half"};
constexpr const char* kGreek[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta",
                                  "iota", "kappa", "lambda", "mu", "nu", "xi", "omicron", "pi", "rho",
                                  "sigma", "tau", "upsilon", "phi", "chi", "psi", "omega"};

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char closing_for(char open) { return open == '(' ? ')' : open == '[' ? ']' : '}'; }

// For a prefix ending in "-": the close bracket that its one open level needs, or 0.
char missing_close_bracket(const std::string& w) {
  // Only the outermost open bracket matters: "2-[(chloro)methyl-" goes to depth 1, 2 and back to
  // 1, and gives ']'. A balanced prefix, one with two levels left open, or one that closes more
  // than it opened gives 0.
  int depth = 0;
  char last_outer = 0;
  for (char c : w) {
    if (c == '(' || c == '[' || c == '{') {
      if (depth == 0) last_outer = c;
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      if (--depth < 0) return 0;
    }
  }
  return depth == 1 ? closing_for(last_outer) : 0;
}

// Readings may differ in their tokens but must agree on the kind of word, otherwise the name is
// refused as ambiguous. The list must not be empty, because front() is read at once.
WordKind kind_of_readings(const std::string& w, const std::vector<WordReading>& readings) {
  const WordKind first = word_kind_of(readings.front().symbols);
  for (const WordReading& r : readings)
    if (word_kind_of(r.symbols) != first)
      throw std::runtime_error(w + " can be interpreted in multiple ways. For the sake of precision ZODEV has "
                                   "decided not to process this as a CAS name");
  return first;
}

}  // namespace

// Locant lists such as "1,2-" stay whole because no space follows their comma. Empty parts at the
// end are dropped and empty ones in between are kept, so an empty text gives an empty list.
std::vector<std::string> split_at_comma_space(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(", ", start);
    if (at == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      break;
    }
    out.emplace_back(text.substr(start, at - start));
    start = at + 2;
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

std::vector<std::string> split_at_spaces(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    // Every single space separates, so two in a row leave an empty word between their neighbours;
    // only trailing empty words are removed.
    const size_t at = text.find(' ', start);
    if (at == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      break;
    }
    out.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

bool ends_with_ignore_case(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  return to_lower_ascii(text.substr(text.size() - suffix.size())) == to_lower_ascii(suffix);
}

bool equals_ignore_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && to_lower_ascii(a) == to_lower_ascii(b);
}

// Replaces the acid ending by that of the anion: "Acetic acid" loses 7 characters and becomes
// "Acetate", "nitrous acid" loses 8 and becomes "nitrite", "Glycine" loses 1 and becomes
// "Glycinate". One final ')' is set aside and put back, since uninvert_cas_name may already have
// added it to the parent.
std::string uninvert_cas_ester(std::string_view parent) {
  if (parent.empty()) throw std::runtime_error("Failed to uninvert CAS ester");
  const bool bracket = parent.back() == ')';
  std::string core(parent.substr(0, parent.size() - (bracket ? 1 : 0)));
  const std::string tail = bracket ? ")" : "";
  if (ends_with_ignore_case(core, "ic acid")) return core.substr(0, core.size() - 7) + "ate" + tail;
  if (ends_with_ignore_case(core, "ous acid")) return core.substr(0, core.size() - 8) + "ite" + tail;
  if (ends_with_ignore_case(core, "ine")) return core.substr(0, core.size() - 1) + "ate" + tail;
  throw std::runtime_error("Failed to uninvert CAS ester");
}

// Allows "chloro-" to join "Benzene" directly. The hyphen stays if one of the first three
// characters is not a letter, as in "1H-Indole", or if a descriptive prefix such as "cis-" comes
// first.
bool may_drop_hyphen_before_parent(std::string_view parent) {
  if (parent.size() <= 2) return false;
  for (size_t i = 0; i < 3; ++i)
    if (!is_ascii_letter(parent[i])) return false;
  const std::string lower = to_lower_ascii(parent);
  for (const char* p : kDescriptivePrefixes)
    if (lower.rfind(std::string(p) + "-", 0) == 0) return false;
  for (const char* g : kGreek) {
    const std::string greek(g);
    // A Greek name counts only when a non-letter follows: "pi" does not hold back "Piperidine",
    // whose next character is 'p', whereas "alpha-" keeps its hyphen.
    if (lower.rfind(greek, 0) == 0 && lower.size() > greek.size() && !is_ascii_letter(lower[greek.size()]))
      return false;
  }
  return true;
}

std::string uninvert_cas_name(std::string_view name) {
  std::vector<std::string> components = split_at_comma_space(name);
  std::string parent = components.empty() ? std::string() : components[0];
  // A parent without any word has nothing to stand for; such a name is not rewritten.
  if (split_at_spaces(parent).empty()) throw std::runtime_error("Unrecognised CAS index name form");
  std::vector<std::string> separate_substituents, prefixes, terms;
  bool bracket_added = false;
  bool ester_seen = false;
  std::vector<std::string> parent_words = split_at_spaces(parent);
  if (parent_words.size() != 1) {
    if (full_match(parent_words.back(), collective_index_pattern())) {
      parent.clear();
      for (size_t i = 0; i + 1 < parent_words.size(); ++i) parent += parent_words[i];
      parent_words = {parent};
    }
    // Further words of the parent are checked but stay where they are. "acid" passes by its
    // spelling; another word needs at least one reading.
    for (size_t i = 1; i < parent_words.size(); ++i) {
      if (full_match(parent_words[i], acid_word_pattern())) continue;
      if (annotate_word(parent_words[i]).readings.empty())
        throw std::runtime_error("Invalid CAS name. Parent compound was followed by an unexpected term");
    }
  }
  for (size_t c = 1; c < components.size(); ++c) {
    const std::string& component = components[c];
    const std::vector<std::string> words = split_at_spaces(component);
    std::smatch m;
    // A component that opens with such a phrase goes to the end of the name word by word, without
    // being annotated.
    if (std::regex_search(component, m, component_phrase_pattern(), std::regex_constants::match_continuous)) {
      for (const std::string& w : words) terms.push_back(w);
      continue;
    }
    for (size_t k = 0; k < words.size(); ++k) {
      const std::string& w = words[k];
      if (!w.empty() && w.back() == '-') {
        // The prefix will stand in front of the parent, so its open bracket has to close after the
        // parent. This can be done once per name; a second unclosed prefix is refused.
        if (const char close = missing_close_bracket(w)) {
          if (bracket_added) throw std::runtime_error("Close bracket appears to be missing");
          parent += close;
          bracket_added = true;
        }
        prefixes.push_back(w);
        continue;
      }
      AnnotationResult a = annotate_word(w);
      if (a.readings.empty()) {
        if (full_match(w, collective_index_pattern())) continue;
        throw std::runtime_error("Unable to interpret: " + w + " (as part of a CAS index name)");
      }
      const std::vector<NameWord> split = split_readings_into_words(a.readings, w);
      const WordKind kind = kind_of_readings(w, split[0].readings);
      // A substituent that stands as a word of its own, like "ethyl" in "ethyl ester", stays
      // separate and leads the result.
      if (split.size() == 1 && kind == WordKind::substituent) {
        separate_substituents.push_back(w);
      } else if (split.size() == 1 && kind == WordKind::functionalTerm) {
        // "ester" is not kept as a term, because the new ending of the parent expresses it. The
        // substituents must come earlier in the name, and a second "ester" is refused.
        if (equals_ignore_case(w, "ester")) {
          if (separate_substituents.empty())
            throw std::runtime_error("ester encountered but no substituents were specified in potential CAS name!");
          if (ester_seen) throw std::runtime_error("ester formation was mentioned more than once in CAS name!");
          parent = uninvert_cas_ester(parent);
          ester_seen = true;
        } else {
          terms.push_back(w);
        }
      } else if (split.size() == 1 && kind == WordKind::full) {
        bool appended = false;
        for (const char* e : {"ate", "ite", "ium", "hydrofluoride", "hydrochloride", "hydrobromide", "hydroiodide"})
          if (ends_with_ignore_case(w, e)) {
            terms.push_back(w);
            appended = true;
            break;
          }
        if (appended) continue;
        // An acid takes up two words, so both are stored and k skips the second, which would
        // otherwise be judged alone.
        if (ends_with_ignore_case(w, "ic") && k + 1 < words.size() && equals_ignore_case(words[k + 1], "acid")) {
          terms.push_back(w);
          terms.push_back(words[k + 1]);
          ++k;
          continue;
        }
        throw std::runtime_error("Unable to interpret: " + w +
                                 " (as part of a CAS index name)- A full word was encountered where a "
                                 "substituent or functionalTerm was expected");
      } else if (split.size() == 2 && kind == WordKind::substituent) {
        const WordKind second = kind_of_readings(w, split[1].readings);
        if (second != WordKind::functionalTerm || !full_match(split[1].text, substituent_taking_term_pattern()))
          throw std::runtime_error("Unrecognised CAS index name form, could have a missing space?");
        terms.push_back(w);
      } else {
        throw std::runtime_error("Unrecognised CAS index name form");
      }
    }
  }
  std::string out;
  for (const std::string& s : separate_substituents) out += s + " ";
  // Prefixes are laid out from last to first: "Benzenamine, 4-bromo-, N-methyl-" becomes
  // "N-methyl-4-bromoBenzenamine". The letter case of the parent is left as it was.
  for (auto it = prefixes.rbegin(); it != prefixes.rend(); ++it) out += *it;
  // With separate substituents alone, out ends in a space and nothing is removed.
  if (!out.empty() && out.back() == '-' && may_drop_hyphen_before_parent(parent)) out.pop_back();
  out += parent;
  for (const std::string& t : terms) out += " " + t;
  return out;
}

}  // namespace quorvane::naming
