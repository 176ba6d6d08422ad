#include "naming/oc/groups/spiro_prefixes.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <regex>
#include <set>

#include "chem/cip_labels.h"
#include "core/elements.h"
#include "naming/n2s/pipeline/structure_comparison.h"
#include "naming/oc/base/name_parser.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/oc_unported.h"
#include "naming/oc/base/recursive_naming.h"
#include "naming/oc/base/vocabulary.h"
#include "naming/oc/ring_systems/ring_descriptors.h"

namespace quorvane::naming::oc {

namespace {

// The component's constitution as a graph: elements, charges, hydrogen counts and
// Kekule bond orders.
MoleculeGraph component_graph(const Molecule& m, const std::set<int>& atoms) {
  MoleculeGraph g;
  std::map<int, int32_t> id;
  for (const int a : atoms) {
    const Molecule::Atom& at = m.atom(a);
    const int z = element_number(at.symbol);
    if (z <= 0) throw OcUnported("spiro name read-back: unknown element '" + at.symbol + "'");
    id[a] = g.add_atom(int16_t(z), int16_t(at.isotope), int8_t(at.charge));
  }
  for (const int a : atoms)
    for (const int n : m.neighbors(a))
      if (a < n && atoms.count(n)) g.add_bond(id[a], id[n], uint8_t(m.bond_order(a, n)));
  // Hydrogen counts are pinned only where the default valence would not give them.
  for (const int a : atoms)
    if (g.implicit_hydrogen_count(id[a]) != m.atom(a).total_h) g.atoms[size_t(id[a])].explicit_h = int8_t(m.atom(a).total_h);
  return g;
}

std::multiset<char> descriptors_of(const Molecule& m, const std::set<int>& atoms) {
  std::multiset<char> out;
  for (const int a : atoms)
    if (!m.atom(a).cip_label.empty()) out.insert(m.atom(a).cip_label.front());
  for (const int a : atoms)
    for (const int n : m.neighbors(a))
      if (a < n && atoms.count(n))
        if (const Molecule::Bond* b = m.bond_between(a, n); b && !b->stereo.empty()) out.insert(b->stereo.front());
  return out;
}

std::multiset<char> descriptors_of(const MoleculeGraph& g) {
  std::multiset<char> out;
  const CipLabels labels = assign_cip_labels(g);
  for (const char c : labels.atom_labels)
    if (c) out.insert(c);
  for (const char c : labels.bond_labels)
    if (c) out.insert(c);
  return out;
}

bool is_multiplier_of(const std::string& body, size_t count, std::string& rest) {
  static const char* simple[] = {"", "", "di", "tri", "tetra", "penta", "hexa", "hepta", "octa", "nona", "deca"};
  static const char* complex[] = {"", "", "bis", "tris", "tetrakis", "pentakis", "hexakis"};
  if (count < 2) return false;
  if (count < 11 && body.rfind(simple[count], 0) == 0 && body.size() > std::string(simple[count]).size()) {
    rest = body.substr(std::string(simple[count]).size());
    return true;
  }
  if (count < 7 && body.rfind(std::string(complex[count]) + "(", 0) == 0) {
    rest = body.substr(std::string(complex[count]).size());
    return true;
  }
  return false;
}

// "6'-chloro-3',4'-dihydro" -> ("6'", "chloro"), ("3',4'", "dihydro"): the
// groups of a prefix text, each led by its locant list at the top level.
std::vector<std::pair<std::string, std::string>> prefix_groups(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> out;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    const bool end = i == text.size();
    if (!end) {
      const char c = text[i];
      if (c == '(' || c == '[' || c == '{') ++depth;
      if (c == ')' || c == ']' || c == '}') --depth;
    }
    if (end || (depth == 0 && text[i] == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])) &&
                i > start && !std::isdigit(static_cast<unsigned char>(text[i - 1])) && text[i - 1] != '\'')) {
      const std::string group = text.substr(start, i - start);
      const size_t dash = group.find('-');
      out.emplace_back(dash == std::string::npos ? "" : group.substr(0, dash),
                       dash == std::string::npos ? group : group.substr(dash + 1));
      start = i + 1;
    }
  }
  return out;
}

bool stays_with_component(const std::string& body) {
  static const std::regex kept(R"(^(?:di|tri|tetra|penta|hexa|hepta|octa|nona|deca)?(?:hydro|oxa|aza|thia|selena|tellura|phospha|arsa|bora|sila)$)");
  return std::regex_match(body, kept);
}

// The prime of side component k's own locants: "'" beside an unprimed parent, none
// beside a primed one; in a dispiro name none on the component cited first and
// "''" on the second.
std::string component_mark(const std::vector<SpiroComponent>& components, size_t k) {
  if (components.size() == 2) return (k == 1) != spiro_component_before(components[1], components[0]) ? "''" : "";
  const std::string& l = components[k].parent_locant;
  return !l.empty() && l.back() == '\'' ? "" : "'";
}

}  // namespace

namespace {

// A side component named alone cites its own "ol", "one" or "amine" as a suffix; of the
// whole name only the most senior kind stays one, the others become prefixes
// ("3',6'-dihydroxy-...-3-one"). A side suffix that ranks with or above the
// central parent's principal group, or that nothing ranks against, stays a suffix
// and is merged into the central parent's (merge_suffix_pairs). (Parent selection
// puts the principal group on the central parent, so a side suffix that outranks
// it does not come from the namer itself.)
void demote_component_suffixes(NameParts& parts, std::vector<SpiroComponent*>& order,
                               const std::vector<std::string>& marks) {
  const FunctionalGroupTable& table = namer_rules().functional_groups;
  const auto group_of = [&](const std::string& word) -> const FunctionalGroupSpec* {
    const FunctionalGroupSpec* g = table.find(word == "ol" ? "alcohol" : word == "one" ? "ketone" : word == "amine" ? "amine" : "");
    return g && g->has_seniority ? g : nullptr;
  };
  const FunctionalGroupSpec* senior = nullptr;
  if (parts.has_principal_group) {
    senior = table.find(parts.principal_group.key);
    if (!senior || !senior->has_seniority) return;
  } else {
    for (const SpiroComponent* c : order)
      for (const auto& pair : c->suffixes)
        if (const FunctionalGroupSpec* s = group_of(pair.second); s && (!senior || s->seniority < senior->seniority))
          senior = s;
  }
  if (!senior) return;
  for (size_t k = 0; k < order.size(); ++k) {
    SuffixPairs kept;
    for (const auto& [locant, word] : order[k]->suffixes) {
      const FunctionalGroupSpec* g = group_of(word);
      if (!g || g->seniority <= senior->seniority) {
        kept.emplace_back(locant, word);
        continue;
      }
      const std::string& prefix = g->prefix;
      const std::string l = locant + marks[k];
      auto it = std::find_if(parts.substituent_prefixes.begin(), parts.substituent_prefixes.end(),
                             [&](const PrefixEntry& e) { return !e.special && e.text == prefix; });
      if (it == parts.substituent_prefixes.end()) {
        PrefixEntry e;
        e.text = prefix;
        parts.substituent_prefixes.push_back(std::move(e));
        it = std::prev(parts.substituent_prefixes.end());
      }
      it->locants.push_back(l);
    }
    order[k]->suffixes = std::move(kept);
  }
}

}  // namespace

void merge_component_prefixes(NameParts& parts, std::vector<SpiroComponent>& components) {
  std::vector<SpiroComponent*> order;
  for (SpiroComponent& c : components) order.push_back(&c);
  if (order.size() == 2 && spiro_component_before(*order[1], *order[0])) std::swap(order[0], order[1]);
  std::vector<std::string> marks;
  for (const SpiroComponent* c : order) marks.push_back(component_mark(components, size_t(c - components.data())));
  demote_component_suffixes(parts, order, marks);
  for (size_t k = 0; k < order.size(); ++k) {
    const std::string& mark = marks[k];
    std::vector<std::string> kept;
    for (const std::string& text : order[k]->prefixes) {
      std::string rest_text;
      for (const auto& [locants, body] : prefix_groups(text)) {
        if (locants.empty() || stays_with_component(body)) {
          rest_text += (rest_text.empty() ? "" : "-") + locants + (locants.empty() ? "" : "-") + body;
          continue;
        }
        std::vector<std::string> marked;
        for (std::string l : split_commas(locants)) {
          while (!l.empty() && l.back() == '\'') l.pop_back();
          marked.push_back(l + mark);
        }
        std::string single;
        const std::string name = is_multiplier_of(body, marked.size(), single) ? single : body;
        PrefixEntry e;
        e.text = name;
        e.locants = marked;
        parts.substituent_prefixes.push_back(std::move(e));
      }
      if (!rest_text.empty()) kept.push_back(rest_text);
    }
    order[k]->prefixes = kept;
  }
}

bool spiro_parent_cited_second(const Molecule& m, const NameParts& parts, const std::vector<int>& parent,
                               const std::string& parent_name, bool polycyclic) {
  const PrefixEntry* component = nullptr;
  for (const PrefixEntry& e : parts.substituent_prefixes)
    if (e.special) {
      if (component || e.locants.size() != 1) return false;
      component = &e;
    }
  if (!component) return false;
  std::string central = parent_name;
  if (central.empty()) {
    // Its von Baeyer name as far as alphanumerical order reads it: the replacement
    // prefixes senior first with their multipliers ("dioxa"), then the ring count
    // ("pentacyclo") and the stem.
    std::map<int, std::pair<std::string, int>> replacements;
    const std::set<int> in_parent(parent.begin(), parent.end());
    int bonds = 0;
    for (const int a : parent) {
      const ElementVocabEntry& e = element_entry(m.atom(a).symbol);
      if (e.has_replacement_prefix) {
        auto& [prefix, count] = replacements[e.replacement_seniority];
        prefix = e.replacement_prefix;
        ++count;
      }
      for (const int b : m.neighbors(a)) bonds += a < b && in_parent.count(b) ? 1 : 0;
    }
    for (const auto& [seniority, entry] : replacements)
      central += (entry.second > 1 ? simple_multiplier(entry.second) : std::string()) + entry.first;
    const int rings = bonds - int(parent.size()) + 1;
    central += (polycyclic ? cyclo_prefix(std::max(rings, 2)) : std::string("cyclo")) +
               alkane_stem(int32_t(parent.size())) + "ane";
  }
  return spiro_component_cited_first(component->special_texts[2], central);
}

void prime_parent_locants(NameParts& p) {
  const auto prime = [](std::vector<std::string>& locants) {
    for (std::string& l : locants)
      if (!l.empty() && std::isdigit(static_cast<unsigned char>(l.front()))) l += "'";
  };
  for (PrefixEntry& e : p.substituent_prefixes) prime(e.locants);
  prime(p.principal_group.locants);
  for (HydrogenCitation& h : p.hydrogen_citations) prime(h.locants);
  prime(p.indicated_h_locants);
  for (auto& [locant, descriptor] : p.stereo_descriptors)
    if (!locant.empty() && std::isdigit(static_cast<unsigned char>(locant.front()))) locant += "'";
  for (ChargedAtom& c : p.charged_atoms)
    if (!c.locant.empty() && std::isdigit(static_cast<unsigned char>(c.locant.front()))) c.locant += "'";
  prime(p.front_modifier_locants);
}

void check_spiro_read_back(const Molecule& m, const std::set<int>& atoms, const std::string& name) {
  static const std::regex component_spiro(R"(spiro(?:bi)?\[(?![0-9.,^{}']+\]))");
  if (!std::regex_search(name, component_spiro)) return;
  const std::string refusal = "spiro name does not read back to the same structure: '" + name + "'";
  MoleculeGraph back;
  try {
    back = name_to_graph(name);
  } catch (const std::exception&) {
    throw OcUnported(refusal);
  }
  const naming::StructureComparison cmp = naming::compare_structures(component_graph(m, atoms), back);
  if (!cmp.same_constitution ||
      descriptors_of(m, atoms) != descriptors_of(back))
    throw OcUnported(refusal);
}

std::vector<SpiroComponent> collect_spiro_components(NameParts& parts) {
  std::vector<SpiroComponent> out;
  std::vector<PrefixEntry> kept;
  // Per component, its own descriptors (locant, letter) in its own numbering.
  std::vector<std::vector<std::pair<std::string, std::string>>> component_stereo;
  for (PrefixEntry& e : parts.substituent_prefixes) {
    if (!e.special) {
      kept.push_back(std::move(e));
      continue;
    }
    // The side component's own CIP descriptors; its spiro atom is the parent's and
    // cited with the parent's locant.
    const std::string& spiro_locant = e.special_texts[1];
    std::vector<std::pair<std::string, std::string>> own;
    for (const std::string& item :
         e.special_stereo.empty() ? std::vector<std::string>{} : split_commas(e.special_stereo)) {
      const std::string locant = item.substr(0, item.size() - 1);
      if (locant != spiro_locant) own.emplace_back(locant, item.substr(item.size() - 1));
    }
    for (const std::string& locant : e.locants) {
      out.push_back(normalize_spiro_component(
          SpiroComponent{locant, spiro_locant, e.special_texts[2], e.special_list, e.special_pairs}));
      component_stereo.push_back(own);
    }
  }
  parts.substituent_prefixes = std::move(kept);
  parts.spiro_union = parts.spiro_union || !out.empty();
  // The spiro atom takes the place of the parent's indicated hydrogen, which is
  // not cited there: spiro[cyclohexane-1,1'-indene], not 1'H-spiro[...].
  std::set<std::string> at_spiro;
  for (const SpiroComponent& c : out) at_spiro.insert(c.parent_locant);
  const auto dropped = [&](const std::string& l) { return at_spiro.count(l) > 0; };
  std::vector<HydrogenCitation> citations;
  for (HydrogenCitation& h : parts.hydrogen_citations) {
    if (h.kind == "indicated_hydrogen")
      h.locants.erase(std::remove_if(h.locants.begin(), h.locants.end(), dropped), h.locants.end());
    if (h.kind != "indicated_hydrogen" || !h.locants.empty()) citations.push_back(std::move(h));
  }
  parts.hydrogen_citations = std::move(citations);
  parts.indicated_h_locants.erase(
      std::remove_if(parts.indicated_h_locants.begin(), parts.indicated_h_locants.end(), dropped),
      parts.indicated_h_locants.end());
  // The descriptors go to the front of the whole name with their component's
  // primes: "'" beside an unprimed parent, none beside a primed one; in a dispiro
  // name the first component is unprimed, the second "''" and the central parent's
  // own descriptors "'".
  // The central parent's prefixes, suffix, hydrogen and descriptors take its "'".
  if (out.size() == 2) prime_parent_locants(parts);
  if (out.size() <= 2)
    for (size_t k = 0; k < out.size(); ++k)
      for (const auto& [locant, letter] : component_stereo[k])
        parts.stereo_descriptors.emplace_back(locant + component_mark(out, k), letter);
  return out;
}

}  // namespace quorvane::naming::oc
