#include "naming/oc/ring_systems/spiro_names.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>

#include "naming/oc/base/name_text.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/oc_unported.h"
#include "naming/oc/base/vocabulary.h"
#include "naming/oc/retained/ring_parent_helpers.h"

namespace quorvane::naming::oc {
namespace {

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string trim(const std::string& s) {
  static const char* blanks = " \t\r\n";
  const size_t a = s.find_first_not_of(blanks);
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

std::string without_final_e(const std::string& s) { return ends_with(s, "e") ? s.substr(0, s.size() - 1) : s; }

void longest_first(std::vector<std::string>& v) {
  std::stable_sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

std::vector<std::pair<std::string, std::string>> retained_n_ring_pairs() {
  const NamerRules& rules = namer_rules();
  std::map<std::string, std::string> neutral;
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
        i = j;
        at_start = false;
        continue;
      }
    }
    const char c = prefix[i];
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') --depth;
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

void detach_ol_one_suffix(const std::string& text, std::string& out, SuffixPairs& suffixes) {
  static const std::regex ane("(.+?)an-([0-9,]+)-(ol|one)");
  static const std::regex ene("(.+?)(?:en|yn)-([0-9,]+)-(ol|one)");
  suffixes.clear();
  std::smatch m;
  if (!std::regex_match(text, m, ane) && !std::regex_match(text, m, ene)) {
    out = text;
    return;
  }
  const std::string stem = m[1].str();
  if (text.rfind(stem + "an-", 0) == 0) {
    out = stem + "ane";
  } else if (text.rfind(stem + "en-", 0) == 0) {
    out = stem + "ene";
  } else {
    out = stem + "yne";
  }
  for (const std::string& piece : split_commas(m[2].str())) suffixes.emplace_back(piece, m[3].str());
}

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
  for (const auto& [size, cation] : rules.saturated_n_ring_ionic_parents)
    if (cation == parents.map.at(key)) {
      info.ring_size = size;
      break;
    }
  info.locant = "1";
  info.display_name = name == parents.map.at(key) ? without_final_e(key) + "-1-ium" : name;
  return info;
}

std::string ionic_display_name(const std::string& name) {
  const IonicParentInfo info = ionic_n_parent_lookup(name);
  return info.display_name.empty() ? name : info.display_name;
}

void split_spiro_component_name(const std::string& text, std::vector<std::string>& prefixes, std::string& parent,
                                SuffixPairs& suffixes) {
  static const std::regex stereo(R"(^\((?:\d+[A-Za-z']*[RS](?:,\d+[A-Za-z']*[RS])*)\)-?)");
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

  t = replace_all_occurrences(t, "-aziridine", "aziridine");
  std::string detached;
  detach_ol_one_suffix(t, detached, suffixes);
  t = detached;
  std::string found, prefix_text;
  bool matched = false;
  for (const auto& [systematic, retained] : pairs)
    if (ends_with(t, systematic)) {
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
    parent = t;
    return;
  }
  prefix_text = strip_trailing_hyphens(prefix_text);
  // The split would drop the component's stereodescriptors: declined instead.
  if (std::regex_search(prefix_text, stereo)) throw OcUnported("stereodescriptors on a spiro side component: " + text);
  if (!prefix_text.empty()) prefixes.push_back(prime_prefix_locants(prefix_text, "'"));
  parent = ionic_display_name(found);
}

SpiroComponent normalize_spiro_component(const SpiroComponent& c) {
  std::vector<std::string> p;
  std::string n;
  SuffixPairs s;
  split_spiro_component_name(c.name, p, n, s);
  if (p.empty() && n == c.name && s.empty()) return c;
  SpiroComponent out{c.parent_locant, c.component_locant, n, c.prefixes, c.suffixes};
  out.prefixes.insert(out.prefixes.end(), p.begin(), p.end());
  out.suffixes.insert(out.suffixes.end(), s.begin(), s.end());
  return out;
}

int parent_locant_number(const SpiroComponent& c) {
  const std::string& text = c.parent_locant;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || end == text.c_str() || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX)
    throw std::runtime_error("vadezedevuv: spiro parent locant is not numeric: '" + text + "'");
  return int(v);
}

bool spiro_component_before(const SpiroComponent& a, const SpiroComponent& b) {
  const int na = parent_locant_number(a), nb = parent_locant_number(b);
  if (na != nb) return na < nb;
  return a.name < b.name;
}

void order_spiro_components(std::vector<SpiroComponent>& v) { std::stable_sort(v.begin(), v.end(), spiro_component_before); }

std::string render_suffix_pairs(const SuffixPairs& pairs) {
  std::string out;
  for (const auto& [locant, word] : pairs) out += "-" + locant + "-" + word;
  return out;
}

std::string merge_suffix_pairs(const std::string& suffix, const SuffixPairs& pairs) {
  static const std::regex shape("-([0-9,']+)-(ol|one)");
  if (pairs.empty()) return suffix;
  std::smatch m;
  if (!std::regex_match(suffix, m, shape)) return suffix + render_suffix_pairs(pairs);
  const std::string kind = m[2].str();
  std::vector<std::string> locants = split_commas(m[1].str());
  SuffixPairs others;
  bool any = false;
  for (const auto& pair : pairs) {
    if (pair.second == kind) {
      locants.push_back(pair.first);
      any = true;
    } else {
      others.push_back(pair);
    }
  }
  if (!any) return suffix + render_suffix_pairs(pairs);
  std::string joined;
  for (const std::string& l : locants) joined += (joined.empty() ? "" : ",") + l;
  // Every count of two or more takes its multiplier: "-1,1',2',3',4'-pentaol".
  const std::string word = locants.size() >= 2 ? simple_multiplier(int32_t(locants.size())) + kind : kind;
  return "-" + joined + "-" + word + render_suffix_pairs(others);
}

SuffixPairs mark_suffix_locants(const SuffixPairs& pairs, const std::string& mark) {
  SuffixPairs out = pairs;
  for (auto& pair : out) pair.first += mark;
  return out;
}

std::vector<std::string> mark_prefix_primes(const std::vector<std::string>& prefixes, const std::string& mark) {
  if (mark == "'") return prefixes;
  std::vector<std::string> out;
  for (const std::string& p : prefixes) out.push_back(replace_all_occurrences(p, "'", mark));
  return out;
}

std::vector<std::string> prime_replacement_prefixes(const std::string& name, const std::vector<std::string>& prefixes) {
  static const std::regex replacement("^([0-9,]+)-(oxa|aza|thia)$");
  if (name.find("spiro[cyclopropane-") == std::string::npos) return prefixes;
  std::vector<std::string> out;
  for (const std::string& p : prefixes) out.push_back(std::regex_replace(p, replacement, "$1'-$2"));
  return out;
}

std::string prime_replacement_before_spiro(const std::string& name) {
  static const std::regex before(R"((^|-)([0-9,]+)-(oxa|aza|thia)spiro\[)");
  if (name.find("spiro[cyclopropane-") == std::string::npos) return name;
  return std::regex_replace(name, before, "$1$2'-$3spiro[");
}

std::string component_attachment_locant(const SpiroComponent& c) {
  const IonicParentInfo info = ionic_n_parent_lookup(c.name);
  if (c.component_locant == info.locant && info.ring_size != 0) return std::to_string(info.ring_size / 2 + 1);
  return c.component_locant;
}

std::string bracket_component_name(const std::string& name) {
  static const std::regex von_baeyer(R"((?:^|\d+-[a-z]+)(?:bi|tri|tetra)cyclo\[)");
  static const std::regex digit(R"(\d)");
  if (std::regex_search(name, von_baeyer)) return name;
  if (name.find('-') != std::string::npos || std::regex_search(name, digit)) return "(" + name + ")";
  return name;
}

namespace {

// Steps shared by the spiro and dispiro texts: the merged suffix, then the primed
// prefixes in front.
std::string finish_spiro_text(std::string core, const std::string& suffix, const SuffixPairs& pairs,
                              std::vector<std::string> prefixes) {
  if (!suffix.empty() && suffix != "e") {
    const size_t lead = suffix.find_first_not_of("-0123456789,");
    const std::string t = lead == std::string::npos ? "" : suffix.substr(lead);
    if ((suffix.find("yl") != std::string::npos || starts_with_vowel(t)) && ends_with(core, "e")) core.pop_back();
    core += merge_suffix_pairs(suffix, pairs);
  } else if (!pairs.empty()) {
    core += render_suffix_pairs(pairs);
  }
  if (!prefixes.empty()) {
    prefixes = prime_replacement_prefixes(core, prefixes);
    std::string joined;
    for (const std::string& p : prefixes) joined += (joined.empty() ? "" : "-") + p;
    core = joined + core;
  }
  return core;
}

std::vector<std::string> primed(const std::vector<std::string>& prefixes, const std::string& mark) {
  std::vector<std::string> out;
  for (const std::string& p : mark_prefix_primes(prefixes, mark)) out.push_back(prime_prefix_locants(p, mark));
  return out;
}

}  // namespace

std::string assemble_dispiro_name(const std::string& core, const std::string& suffix,
                                  const std::vector<SpiroComponent>& components) {
  std::vector<SpiroComponent> v = components;
  order_spiro_components(v);
  const SpiroComponent& a = v[0];
  const SpiroComponent& b = v[1];
  const std::string text = "dispiro[" + bracket_component_name(a.name) + "-" + component_attachment_locant(a) + "," +
                           a.parent_locant + "'-" + core + "-" + b.parent_locant + "'," +
                           component_attachment_locant(b) + "''-" + bracket_component_name(b.name) + "]";
  std::vector<std::string> prefixes = primed(a.prefixes, "'");
  for (const std::string& p : primed(b.prefixes, "''")) prefixes.push_back(p);
  SuffixPairs pairs = mark_suffix_locants(a.suffixes, "'");
  for (const auto& pair : mark_suffix_locants(b.suffixes, "''")) pairs.push_back(pair);
  return finish_spiro_text(text, suffix, pairs, prefixes);
}

void assemble_spiro_name(const std::string& stem, const std::string& infix, const std::string& suffix,
                         const std::vector<SpiroComponent>& components, std::string& name, std::string& suffix_out) {
  if (components.empty()) {
    name = stem + infix + suffix;
    suffix_out = suffix;
    return;
  }
  std::string core = stem + infix + (ends_with(stem, "ium") ? "" : "e");
  if (core.rfind("spiro[", 0) == 0)
    throw OcUnported("spiro side components on a spiro parent would be left out of the name");
  if (components.size() > 2) throw OcUnported("three or more spiro side components on one parent");
  if (components.size() == 2) {
    name = assemble_dispiro_name(core, suffix, components);
    suffix_out.clear();
    return;
  }
  const SpiroComponent& c = components.front();
  std::vector<std::string> prefixes = primed(c.prefixes, "'");
  SuffixPairs pairs = mark_suffix_locants(c.suffixes, "'");
  std::vector<std::string> p;
  std::string parent;
  SuffixPairs s;
  split_spiro_component_name(c.name, p, parent, s);
  SpiroComponent bare = c;
  if (!p.empty() || parent != c.name || !s.empty()) {
    prefixes.insert(prefixes.end(), p.begin(), p.end());
    for (const auto& pair : mark_suffix_locants(s, "'")) pairs.push_back(pair);
    bare.name = parent;
  }
  core = "spiro[" + core + "-" + c.parent_locant + "," + component_attachment_locant(bare) + "'-" +
         bracket_component_name(bare.name) + "]";
  name = prime_replacement_before_spiro(finish_spiro_text(core, suffix, pairs, prefixes));
  suffix_out.clear();
}

}  // namespace quorvane::naming::oc
