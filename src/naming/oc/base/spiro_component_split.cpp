/*
 * Takes a component name apart from its end: the suffix comes off first, then the parent is
 * recognised as the tail of what is left, and the text in front of it becomes the stereodescriptor
 * and the prefixes. The parent is looked up in candidate lists built from the namer rules and the
 * alkane stems, and the first match wins, so the order of the lists is part of the result. The
 * same rules translate between neutral, cationic and "-1-ium" names of nitrogen rings. The
 * remaining functions rewrite locants at the front of a name by pattern and leave other names
 * alone.
 */
#include "naming/oc/base/spiro_component_split.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>

#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/oc_unported.h"
#include "naming/oc/base/vocabulary.h"

namespace quorvane::naming::oc {
namespace {

// An empty tail matches every text, so a caller looping over candidates has to skip empty ones.
bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string trim(const std::string& s) {
  static const char* blanks = " \t\r\n";
  const size_t a = s.find_first_not_of(blanks);
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty.
std::string replace_every(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string without_final_e(const std::string& s) { return ends_with(s, "e") ? s.substr(0, s.size() - 1) : s; }

// Puts longer names first, so a name that is the tail of a longer one cannot win the ending search
// before it; names of equal length keep their order.
void longest_first(std::vector<std::string>& v) {
  std::stable_sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

// Pairs the systematic name of a saturated nitrogen ring with its retained neutral name by joining
// two rule tables on the cation name: one gives neutral to cation, the other ring size to cation.
// Size 5 yields "1-azacyclopentane" as the systematic half. Sizes whose cation has no neutral name
// are left out.
std::vector<std::pair<std::string, std::string>> retained_n_ring_pairs() {
  const NamerRules& rules = namer_rules();
  std::map<std::string, std::string> neutral;
  // Inverts the table to cation -> neutral. If two neutral names share a cation, the later key
  // wins. Each listed key must be present in the map, or at() throws.
  for (const std::string& key : rules.retained_ionic_n_parents.keys)
    neutral[rules.retained_ionic_n_parents.map.at(key)] = key;
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& [size, cation] : rules.saturated_n_ring_ionic_parents) {
    const auto it = neutral.find(cation);
    if (it != neutral.end() && !it->second.empty()) pairs.emplace_back("1-azacyclo" + alkane_stem(size) + "ane", it->second);
  }
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  return pairs;
}

// Both the neutral and the cationic names; the set removes duplicates before the sort by length.
std::vector<std::string> ionic_n_parent_names() {
  std::set<std::string> names;
  for (const auto& [k, v] : namer_rules().retained_ionic_n_parents.map) names.insert({k, v});
  std::vector<std::string> out(names.begin(), names.end());
  longest_first(out);
  return out;
}

std::vector<std::string> hetero_cycloalkane_names() {
  std::vector<std::string> out;
  for (const auto& entry : namer_rules().saturated_n_ring_ionic_parents)
    for (const char* head : {"1-azacyclo", "1-oxacyclo", "1-thiacyclo"})
      out.push_back(head + alkane_stem(entry.first) + "ane");
  longest_first(out);
  return out;
}

std::vector<std::string> cycloalkane_names() {
  std::vector<std::string> out;
  for (int n = 3; n <= 8; ++n) out.push_back("cyclo" + alkane_stem(n) + "ane");
  return out;
}

}  // namespace

// Copies the text and rewrites only digit lists that stand at the start or right after a hyphen at
// bracket depth 0. In "2-(3-chlorophenyl)" the 2 becomes 2', while the 3 sits at depth 1 and is
// copied as it is.
std::string prime_prefix_locants(const std::string& prefix, const std::string& mark) {
  std::string out;
  int depth = 0;
  bool at_start = true;  // at the start of the text or just after a hyphen outside parentheses
  bool primed_any = false;
  for (size_t i = 0; i < prefix.size();) {
    if (depth == 0 && at_start && std::isdigit(static_cast<unsigned char>(prefix[i]))) {
      size_t j = i;
      std::string list;
      bool ok = true;
      while (j < prefix.size() && prefix[j] != '-') {
        if (prefix[j] == ',' || std::isdigit(static_cast<unsigned char>(prefix[j]))) {
          // Primes already in the list are skipped here, so "2'" and "2" both come out with
          // exactly one mark.
          list.push_back(prefix[j]);
        } else if (prefix[j] != '\'') {
          ok = false;
          break;
        }
        ++j;
      }
      // A locant list that cannot be primed (a letter locant, no hyphen after it)
      // would leave a locant that reads as the central parent's.
      if (!ok || j == prefix.size()) throw OcUnported("spiro side-component prefix that cannot be primed: " + prefix);
      {
        std::string primed;
        for (const std::string& l : split_commas(list)) primed += (primed.empty() ? "" : ",") + l + mark;
        out += primed;
        primed_any = true;
        // Continues at the hyphen, not behind it: the ordinary path below copies it and sets
        // at_start again for what follows.
        i = j;
        at_start = false;
        continue;
      }
    }
    const char c = prefix[i];
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') --depth;
    // A text that begins with anything but a digit leaves the loop with nothing primed and is
    // refused below, as is an empty text.
    if (i == 0 && !std::isdigit(static_cast<unsigned char>(c))) break;
    at_start = depth == 0 && c == '-';
    out.push_back(c);
    ++i;
  }
  if (!primed_any) throw OcUnported("spiro side-component prefix without locants: " + prefix);
  return out;
}

std::string strip_trailing_hyphens(std::string text) {
  while (!text.empty() && text.back() == '-') text.pop_back();
  return text;
}

// Gives one piece more than there are commas, so an empty text yields a single empty piece, not an
// empty list.
std::vector<std::string> split_commas(const std::string& text) {
  std::vector<std::string> pieces(1);
  for (const char c : text) {
    if (c == ',') {
      pieces.emplace_back();
    } else {
      pieces.back().push_back(c);
    }
  }
  return pieces;
}

// Tries the multiplied form first, then a single suffix after "an", then one after "en" or "yn".
// "cyclohexan-1-ol" gives the parent "cyclohexane" and the pair (1, ol); "cyclohex-2-en-1-one"
// gives "cyclohex-2-ene" and (1, one). A text that fits no pattern is passed on whole with an
// empty suffix list.
void detach_ol_one_suffix(const std::string& text, std::string& out, SuffixPairs& suffixes) {
  static const std::regex ane("(.+?)an-([0-9,]+)-(ol|one|amine)");
  static const std::regex ene("(.+?)(?:en|yn)-([0-9,]+)-(ol|one|amine)");
  // Before a multiplied suffix the parent keeps its final e: "xanthene-3,6-diol".
  static const std::regex multiplied("(.+e)-([0-9]+(?:,[0-9]+)+)-(di|tri|tetra)(ol|one|amine)");
  suffixes.clear();
  std::smatch m;
  if (std::regex_match(text, m, multiplied)) {
    const std::vector<std::string> locants = split_commas(m[2].str());
    // The multiplier must agree with the number of locants: "3,6-diol" has two and "di", so it
    // yields (3, ol) and (6, ol). On a mismatch the text falls through to the other patterns.
    if (simple_multiplier(int32_t(locants.size())) == m[3].str()) {
      out = m[1].str();
      for (const std::string& l : locants) suffixes.emplace_back(l, m[4].str());
      return;
    }
  }
  if (!std::regex_match(text, m, ane) && !std::regex_match(text, m, ene)) {
    out = text;
    return;
  }
  const std::string stem = m[1].str();
  // The final e was elided before the suffix vowel and has to be put back, because the parent
  // lists hold full names. The letters after the stem tell which ending it was.
  if (text.rfind(stem + "an-", 0) == 0) {
    out = stem + "ane";
  } else if (text.rfind(stem + "en-", 0) == 0) {
    out = stem + "ene";
  } else {
    out = stem + "yne";
  }
  for (const std::string& piece : split_commas(m[2].str())) suffixes.emplace_back(piece, m[3].str());
}

// Finds a bracketed ring name that has something in front of it. "2-oxabicyclo[2.2.1]heptane"
// gives the head "bicyclo[2.2.1]heptane", because "2-oxa" is a lone replacement prefix; a hyphen
// right before the head is accepted too. A name that starts with the head returns false, since
// there is nothing to split off.
bool split_von_baeyer_head(const std::string& text, std::string& head) {
  static const std::regex replacement("^(?:[0-9,]+-)?(?:oxa|aza|thia)$");
  for (const char* h : {"tetracyclo[", "tricyclo[", "bicyclo["}) {
    const size_t at = text.find(h);
    if (at == std::string::npos || at == 0) continue;
    if (text[at - 1] == '-' || std::regex_match(text.substr(0, at), replacement)) {
      head = text.substr(at);
      return true;
    }
  }
  return false;
}

// Accepts a cation name, a neutral name or a neutral name turned into "-1-ium", and resolves each
// to the neutral key. An unknown name, or a key without a cation, gives an empty result with
// ring_size 0.
IonicParentInfo ionic_n_parent_lookup(const std::string& name) {
  const NamerRules& rules = namer_rules();
  const OrderedTextMap& parents = rules.retained_ionic_n_parents;
  std::string key;
  for (const std::string& k : parents.keys)
    if (parents.map.at(k) == name) key = k;
  if (key.empty() && parents.map.count(name)) key = name;
  if (key.empty())
    for (const std::string& k : parents.keys)
      if (without_final_e(k) + "-1-ium" == name) {
        key = k;
        break;
      }
  if (key.empty() || parents.map.at(key).empty()) return {};
  IonicParentInfo info;
  // ring_size stays 0 when the cation is not among the saturated rings, so a filled display_name
  // does not imply a known size.
  for (const auto& [size, cation] : rules.saturated_n_ring_ionic_parents)
    if (cation == parents.map.at(key)) {
      info.ring_size = size;
      break;
    }
  info.locant = "1";
  // Only a cation name is rewritten: one whose neutral key is "piperidine" would be shown as
  // "piperidin-1-ium". The other two forms are returned as given.
  info.display_name = name == parents.map.at(key) ? without_final_e(key) + "-1-ium" : name;
  return info;
}

std::string ionic_display_name(const std::string& name) {
  const IonicParentInfo info = ionic_n_parent_lookup(name);
  return info.display_name.empty() ? name : info.display_name;
}

// With the known parent "cyclohexane", "(1S,3R)-3-methylcyclohexan-1-ol" gives the suffix (1, ol),
// the stereo text "1S,3R", the prefix "3'-methyl" and the parent "cyclohexane". The stereo output
// is written only when a descriptor is found, so the caller has to initialise it.
void split_spiro_component_name(const std::string& text, std::vector<std::string>& prefixes, std::string& parent,
                                SuffixPairs& suffixes, const std::vector<std::string>& known_parents,
                                std::string* stereo_out) {
  static const std::regex stereo(R"(^\(((?:\d+[A-Za-z']*[RS](?:,\d+[A-Za-z']*[RS])*))\)-?)");
  prefixes.clear();
  suffixes.clear();
  std::string t = trim(text);
  if (t.size() > 1 && t.front() == '(' && t.back() == ')') t = t.substr(1, t.size() - 2);
  std::vector<std::pair<std::string, std::string>> pairs = retained_n_ring_pairs();
  pairs.emplace_back("1-azacyclopropane", "aziridine");
  pairs.emplace_back("1-oxacyclopropane", "oxirane");
  pairs.emplace_back("1-thiacyclopropane", "thiirane");
  std::vector<std::string> endings = ionic_n_parent_names();
  for (const char* e : {"indoline", "indane", "benzoxazole", "1,3-benzoxazole", "benzothiazole", "1,3-benzothiazole",
                        "benzimidazole", "benzene", "tetracyclo", "tricyclo", "bicyclo"})
    endings.emplace_back(e);
  for (const std::string& e : hetero_cycloalkane_names()) endings.push_back(e);
  for (const char* e : {"aziridine", "oxirane", "thiirane"}) endings.emplace_back(e);
  for (const std::string& e : cycloalkane_names()) endings.push_back(e);
  for (const char* e : {"cyclobutane", "cyclopropane"}) endings.emplace_back(e);

  t = replace_every(t, "-aziridine", "aziridine");
  std::string detached;
  // Must run before the parent search, which compares whole endings: "cyclohexan-1-ol" ends in
  // none of the ring names until it reads "cyclohexane".
  detach_ol_one_suffix(t, detached, suffixes);
  t = detached;
  std::string found, prefix_text;
  bool matched = false;
  for (const std::string& known : known_parents)
    if (!matched && !known.empty() && ends_with(t, known)) {
      found = known;
      prefix_text = t.substr(0, t.size() - known.size());
      matched = true;
    }
  // A systematic ending is replaced by its retained name, so "1-oxacyclopropane" is reported as
  // "oxirane". This has to precede the general endings, which contain the systematic names too.
  for (const auto& [systematic, retained] : pairs)
    if (!matched && ends_with(t, systematic)) {
      found = retained;
      prefix_text = t.substr(0, t.size() - systematic.size());
      matched = true;
      break;
    }
  std::string head;
  if (!matched && split_von_baeyer_head(t, head)) {
    found = head;
    prefix_text = t.substr(0, t.size() - head.size());
    matched = true;
  }
  if (!matched)
    for (const std::string& e : endings)
      if (ends_with(t, e)) {
        found = e;
        prefix_text = t.substr(0, t.size() - e.size());
        matched = true;
        break;
      }
  if (!matched) {
    // Without a recognised parent the whole remaining text becomes the parent, with its prefixes
    // and stereodescriptor still in it; a detached suffix stays in the list.
    parent = t;
    return;
  }
  prefix_text = strip_trailing_hyphens(prefix_text);
  // The component's stereodescriptors are handed out where the caller takes
  // them; otherwise they are dropped (a name without them does not read back).
  if (std::smatch sm; std::regex_search(prefix_text, sm, stereo)) {
    // The match refers to characters of prefix_text, so the group is copied out before prefix_text
    // is assigned.
    if (stereo_out) *stereo_out = sm.str(1);
    prefix_text = strip_trailing_hyphens(prefix_text.substr(size_t(sm.length(0))));
  }
  if (!prefix_text.empty()) prefixes.push_back(prime_prefix_locants(prefix_text, "'"));
  parent = ionic_display_name(found);
}

// The pattern must cover the whole name, and after the first hyphen it allows only lower-case
// letters, parentheses and square brackets. "1,3-dioxolan-2-one" is therefore unchanged because of
// its second locant.
std::string locants_in_brackets(const std::string& name) {
  static const std::regex leading(R"(^(\d+[a-z]?(?:,\d+[a-z]?)*)-([a-z][a-z()\[\]]*)$)");
  std::smatch m;
  if (!std::regex_match(name, m, leading)) return name;
  return "[" + m.str(1) + "]" + m.str(2);
}

// Locants are compared as text including letters and primes, so "1'H" goes only for "1'". "1H,3H-"
// with locant 1 becomes "3H-"; when no item is left, the hyphen goes too.
std::string drop_spiro_indicated_hydrogen(const std::string& name, const std::set<std::string>& spiro_locants) {
  static const std::regex lead(R"(^((?:\d+[a-z]?'*H,)*\d+[a-z]?'*H)-)");
  std::smatch m;
  if (!std::regex_search(name, m, lead)) return name;
  std::string kept;
  for (const std::string& item : split_commas(m.str(1))) {
    const std::string locant = item.substr(0, item.size() - 1);
    if (!spiro_locants.count(locant)) kept += (kept.empty() ? "" : ",") + item;
  }
  return (kept.empty() ? "" : kept + "-") + name.substr(size_t(m.length(0)));
}

}  // namespace quorvane::naming::oc
