#include "naming/oc/ring_systems/spiro_names.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <regex>
#include <set>

#include "naming/oc/base/locant_map.h"
#include "naming/oc/base/name_text.h"
#include "naming/oc/base/oc_unported.h"
#include "naming/oc/base/vocabulary.h"
#include "naming/oc/retained/ring_parent_helpers.h"

namespace quorvane::naming::oc {
namespace {

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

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
  // One locant list per suffix word, multiplied: "-3',6'-diol", never "-3'-ol-6'-ol".
  std::vector<std::pair<std::string, std::vector<std::string>>> words;
  for (const auto& pair : pairs) {
    const std::string& locant = pair.first;
    const std::string& word = pair.second;
    auto it = std::find_if(words.begin(), words.end(), [&](const auto& w) { return w.first == word; });
    if (it == words.end()) it = words.insert(words.end(), {word, {}});
    it->second.push_back(locant);
  }
  std::string out;
  for (const auto& [word, locants] : words) {
    std::string joined;
    for (const std::string& l : locants) joined += (joined.empty() ? "" : ",") + l;
    out += "-" + joined + "-" + (locants.size() >= 2 ? simple_multiplier(int32_t(locants.size())) : std::string()) + word;
  }
  return out;
}

std::string merge_suffix_pairs(const std::string& suffix, const SuffixPairs& pairs) {
  static const std::regex shape("-([0-9,']+)-(di|tri|tetra|penta|hexa)?(ol|one)");
  if (pairs.empty()) return suffix;
  std::smatch m;
  if (!std::regex_match(suffix, m, shape)) return suffix + render_suffix_pairs(pairs);
  const std::string kind = m[3].str();
  std::vector<std::string> locants = split_commas(m[1].str());
  if (m[2].str() != (locants.size() >= 2 ? simple_multiplier(int32_t(locants.size())) : std::string()))
    return suffix + render_suffix_pairs(pairs);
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
  std::stable_sort(locants.begin(), locants.end(), locant_text_less);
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

bool spiro_component_cited_first(const std::string& component, const std::string& central) {
  const auto letters = [](const std::string& name) {
    static const std::regex lead(R"(^(?:\[[0-9,]+\]|[0-9]+[a-z]?(?:,[0-9]+[a-z]?)*-|[0-9]+[a-z]?H(?:,[0-9]+[a-z]?H)*-)+)");
    std::string out;
    for (const char c : std::regex_replace(name, lead, "")) {
      if (c >= 'a' && c <= 'z') out.push_back(c);
      if (c >= 'A' && c <= 'Z') out.push_back(char(c - 'A' + 'a'));
    }
    return out;
  };
  const std::string a = letters(component), b = letters(central);
  return !a.empty() && !b.empty() && a < b;
}

std::string component_attachment_locant(const SpiroComponent& c) {
  const IonicParentInfo info = ionic_n_parent_lookup(c.name);
  if (c.component_locant == info.locant && info.ring_size != 0) return std::to_string(info.ring_size / 2 + 1);
  return c.component_locant;
}

std::string bracket_component_name(const std::string& name) {
  static const std::regex von_baeyer(R"((?:^|\d+-)[a-z]*cyclo\[)");
  static const std::regex digit(R"(\d)");
  if (std::regex_search(name, von_baeyer)) return name;
  // The locants of a component name stand in square brackets: "[1,3]dioxolane".
  if (const std::string bracketed = locants_in_brackets(name); bracketed != name) return bracketed;
  // A monocycle with its unsaturation reads as it stands: "cyclohex-2-ene".
  static const std::regex unsaturated(R"(^cyclo[a-z]+-\d+(?:,\d+)*-(?:di|tri|tetra)?(?:en|yn)e$)");
  if (std::regex_match(name, unsaturated)) return name;
  if (name.find('-') != std::string::npos || std::regex_search(name, digit)) return "(" + name + ")";
  return name;
}


namespace {

// Steps shared by the spiro and dispiro texts: the merged suffix, then the primed
// prefixes in front.
std::string finish_spiro_text(std::string core, const std::string& suffix, const SuffixPairs& pairs,
                              std::vector<std::string> prefixes) {
  if (!suffix.empty() && suffix != "e") {
    // The "e" goes before a vowel of the merged suffix ("-1-ol"), not before its
    // multiplier ("-1,2'-diol").
    const std::string merged = merge_suffix_pairs(suffix, pairs);
    const size_t lead = merged.find_first_not_of("-0123456789,'");
    const std::string t = lead == std::string::npos ? "" : merged.substr(lead);
    if ((suffix.find("yl") != std::string::npos || starts_with_vowel(t)) && ends_with(core, "e")) core.pop_back();
    core += merged;
  } else if (!pairs.empty()) {
    core += render_suffix_pairs(pairs);
  }
  if (!prefixes.empty()) {
    prefixes = prime_replacement_prefixes(core, prefixes);
    std::string joined;
    for (const std::string& p : prefixes) joined += (joined.empty() ? "" : "-") + p;
    core = joined + (needs_hyphen_join(joined, core) ? "-" : "") + core;
  }
  return core;
}

// The central parent's suffix inside a dispiro name: every locant primed once
// ("-2-ol" becomes "-2'-ol", "-2(1H)-one" "-2'(1'H)-one"; "-2'-one" stays).
std::string primed_suffix_locants(const std::string& suffix) {
  static const std::regex locant(R"(([-,(])(\d+[a-z]?)(?=[,()H-]))");
  return std::regex_replace(suffix, locant, "$1$2'");
}

std::vector<std::string> primed(const std::vector<std::string>& prefixes, const std::string& mark) {
  std::vector<std::string> out;
  for (const std::string& p : mark_prefix_primes(prefixes, mark)) out.push_back(prime_prefix_locants(p, mark));
  return out;
}

// The dispiro text of the two components; the central parent's hydro prefixes
// (primed) stand in front of it. The first component's locants are unprimed, as in
// the bracket, the second's double-primed.
std::string assemble_dispiro_name(const std::string& core, const std::string& suffix,
                                  const std::vector<SpiroComponent>& components, const std::string& hydro) {
  std::vector<SpiroComponent> v = components;
  order_spiro_components(v);
  const SpiroComponent& a = v[0];
  const SpiroComponent& b = v[1];
  const std::string text = hydro + "dispiro[" + bracket_component_name(a.name) + "-" + component_attachment_locant(a) +
                           "," + a.parent_locant + "'-" + core + "-" + b.parent_locant + "'," +
                           component_attachment_locant(b) + "''-" + bracket_component_name(b.name) + "]";
  std::vector<std::string> prefixes = primed(a.prefixes, "");
  for (const std::string& p : primed(b.prefixes, "''")) prefixes.push_back(p);
  SuffixPairs pairs = a.suffixes;
  for (const auto& pair : mark_suffix_locants(b.suffixes, "''")) pairs.push_back(pair);
  return finish_spiro_text(text, suffix, pairs, prefixes);
}

}  // namespace

void assemble_spiro_name(const std::string& stem, const std::string& infix, const std::string& suffix,
                         const std::vector<SpiroComponent>& components, std::string& name, std::string& suffix_out,
                         const std::string& tail) {
  if (components.empty()) {
    name = stem + infix + suffix;
    suffix_out = suffix;
    return;
  }
  // A component cited before the central parent (spiro_component_cited_first)
  // comes with the parent's locant primed.
  const bool central_second = components.size() == 1 && !components.front().parent_locant.empty() &&
                              components.front().parent_locant.back() == '\'';
  std::set<std::string> spiro_locants;
  for (const SpiroComponent& c : components) {
    std::string l = c.parent_locant;
    while (!l.empty() && l.back() == '\'') l.pop_back();
    spiro_locants.insert(l);
  }
  // The spiro atom takes the place of the parent's indicated hydrogen, which is
  // not cited there: spiro[indene-1,1'-cyclohexane], not spiro[1H-indene-...].
  std::string core = stem + infix + (ends_with(stem, "ium") ? "" : tail);
  // Hydro prefixes of a parent named with them ("1,2,3,4-tetrahydronaphthalene")
  // stand in front of the spiro text.
  static const std::regex hydro(R"(^\d+[a-z]?(?:,\d+[a-z]?)*-(?:di|tri|tetra|penta|hexa|hepta|octa|nona|deca)?hydro-?)");
  std::smatch hydro_match;
  std::string hydro_text;
  if (std::regex_search(core, hydro_match, hydro)) {
    hydro_text = hydro_match.str(0);
    core = core.substr(hydro_text.size());
    // Primed where the central parent's locants are: cited second, or inside a
    // dispiro name.
    if (central_second || components.size() == 2) {
      const bool hyphen = hydro_text.back() == '-';
      hydro_text = prime_prefix_locants(strip_trailing_hyphens(hydro_text), "'") + (hyphen ? "-" : "");
    }
  }
  core = drop_spiro_indicated_hydrogen(core, spiro_locants);
  core = central_second ? bracket_component_name(core) : locants_in_brackets(core);
  if (core.rfind("spiro[", 0) == 0) {
    // A parent that is itself a spiro[...] name: the components add their
    // prefixes and suffixes only. (A name that loses a ring this way does not
    // read back and is refused there.)
    std::vector<std::string> prefixes;
    SuffixPairs pairs;
    for (const SpiroComponent& c : components) {
      const SpiroComponent split = normalize_spiro_component(c);
      for (const std::string& p : primed(split.prefixes, "'")) prefixes.push_back(p);
      for (const auto& pair : mark_suffix_locants(split.suffixes, "'")) pairs.push_back(pair);
    }
    name = prime_replacement_before_spiro(finish_spiro_text(hydro_text + core, suffix, pairs, prefixes));
    suffix_out.clear();
    return;
  }
  // Three side components: every form of the name leaves one out.
  if (components.size() > 2) throw OcUnported("three or more spiro side components on one parent");
  if (components.size() == 2) {
    // The central parent's locants are primed in a dispiro name; its prefixes,
    // suffix and hydrogen come primed.
    name = assemble_dispiro_name(core, primed_suffix_locants(suffix), components, hydro_text);
    suffix_out.clear();
    return;
  }
  SpiroComponent c = components.front();
  // The replacement prefixes of a von Baeyer component are part of its name
  // and stay with it inside the brackets: spiro[2,4-dioxabicyclo[3.2.1]octane-3,1'-indane].
  static const std::regex von_baeyer_component(R"(^[a-z]*cyclo\[)");
  static const std::regex replacement(
      R"(^(?:[0-9',]+-(?:di|tri|tetra)?(?:oxa|thia|selena|tellura|aza|phospha|arsa|stiba|sila|germa|stanna|bora)-?)+$)");
  std::string own;
  if (std::regex_search(c.name, von_baeyer_component)) {
    std::vector<std::string> kept;
    for (const std::string& text : c.prefixes)
      if (own.empty() && std::regex_match(text, replacement)) {
        own = text;
        own.erase(std::remove(own.begin(), own.end(), '\''), own.end());
      } else {
        kept.push_back(text);
      }
    if (!own.empty()) {
      c.name = strip_trailing_hyphens(own) + c.name;
      c.prefixes = kept;
    }
  }
  const std::string mark = central_second ? "" : "'";
  std::vector<std::string> prefixes = primed(c.prefixes, mark);
  SuffixPairs pairs = mark_suffix_locants(c.suffixes, mark);
  std::vector<std::string> p;
  std::string parent;
  SuffixPairs s;
  // (The split would take those replacement prefixes off again.)
  if (own.empty()) split_spiro_component_name(c.name, p, parent, s);
  else parent = c.name;
  SpiroComponent bare = c;
  if (!p.empty() || parent != c.name || !s.empty()) {
    prefixes.insert(prefixes.end(), p.begin(), p.end());
    for (const auto& pair : mark_suffix_locants(s, mark)) pairs.push_back(pair);
    bare.name = parent;
  }
  // A cationic side ring takes its "ium" after the brackets, on its own primed
  // nitrogen locant, as a suffix of the whole name: spiro[indane-1,2'-pyrrolidin]-1'-ium.
  static const std::string ium = "-1-ium";
  const bool cation_suffix = ends_with(bare.name, ium) && pairs.empty() && (suffix.empty() || suffix == "e");
  if (cation_suffix) {
    bare.component_locant = component_attachment_locant(bare);
    bare.name = bare.name.substr(0, bare.name.size() - ium.size()) + "e";
    pairs.emplace_back("1" + mark, "ium");
  }
  if (central_second) {
    core = hydro_text + "spiro[" + bracket_component_name(bare.name) + "-" + component_attachment_locant(bare) + "," +
           c.parent_locant + "-" + core + "]";
  } else if (hydro_text.empty() && core == bracket_component_name(bare.name) &&
             c.parent_locant == component_attachment_locant(bare)) {
    // Two identical components joined at the same locant: "9,9'-spirobi[fluorene]".
    core = c.parent_locant + "," + c.parent_locant + "'-spirobi[" + core + "]";
  } else {
    core = hydro_text + "spiro[" + core + "-" + c.parent_locant + "," + component_attachment_locant(bare) + "'-" +
           bracket_component_name(bare.name) + "]";
  }
  // The final "e" of the bracket goes before the "ium".
  if (cation_suffix && ends_with(core, "e]")) core.erase(core.size() - 2, 1);
  name = prime_replacement_before_spiro(finish_spiro_text(core, suffix, pairs, prefixes));
  suffix_out.clear();
}

}  // namespace quorvane::naming::oc
