/*
 * Decides from a drawn molecule and its locants which hydrogen and isotope text a name carries,
 * and writes the results into the caller's NameParts. Small predicates over an atom set classify
 * ring atoms as saturated, carbonyl or exocyclically double bonded, and the hydrogen rules turn
 * those answers into citations. apply_added_hydrogen chooses the citations and
 * check_stated_saturation then reads them back, so the check belongs after it. Isotope labelling
 * also records cited atoms in the set behind isotope_cited_atoms(), which later calls consult. The
 * remaining helpers pick chains, spiro side components and hydrazone carbons for branch naming.
 */
#include "naming/oc/components/component_helpers.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "naming/oc/base/baked_documents.h"
#include "naming/oc/base/name_text.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/oc_unported.h"
#include "naming/oc/numbering/ring_hydrogen.h"
#include "naming/oc/retained/hantzsch_widman.h"
#include "naming/oc/retained/retained_fused_templates.h"
#include "naming/oc/retained/retained_ring_specs.h"
#include "naming/oc/retained/spiro_side_components.h"
#include "platform/environment.h"

namespace quorvane::naming::oc {
namespace {

// Gives 0 for atoms that are not bonded, so a comparison with 1 or 2 fails for them without a
// separate test.
int bond_order(const Molecule& m, int a, int b) {
  const Molecule::Bond* bond = m.bond_between(a, b);
  return bond ? bond->order : 0;
}

// Callers here only ask whether the sum is positive; it is not used as an exact count.
int hydrogen_count(const Molecule::Atom& a) { return a.explicit_h + a.total_h; }

// Keeps the order of the atoms given; a caller that needs locant order sorts the result itself.
std::vector<LocantEntry> entries_of(const std::vector<int>& atoms, const LocantMap& locants) {
  std::vector<LocantEntry> out;
  for (const int a : atoms) out.emplace_back(locants.locant_of(a), a);
  return out;
}

// Writes one citation per position and also lists the locant in indicated_h_locants, for added
// hydrogen as well as indicated. Hydro positions go through cite_additive, which leaves that list
// alone.
void cite(NameParts& parts, const LocantEntry& e, const std::string& kind, const std::string& rule) {
  parts.indicated_h_locants.push_back(e.first);
  HydrogenCitation c;
  c.kind = kind;
  c.rule = rule;
  c.locants = {e.first};
  c.atoms = {e.second};
  parts.hydrogen_citations.push_back(std::move(c));
}

// Puts the whole group into a single citation whose locants and atoms run in parallel, so the
// order of the entries is the order in which the positions are recorded.
void cite_additive(NameParts& parts, const std::vector<LocantEntry>& entries, const std::string& rule) {
  HydrogenCitation c;
  c.kind = "additive_hydrogen";
  c.rule = rule;
  c.citation = "additive_hydrogen";
  for (const LocantEntry& e : entries) {
    c.locants.push_back(e.first);
    c.atoms.push_back(e.second);
  }
  parts.hydrogen_citations.push_back(std::move(c));
}

const char* const kRetainedRule = "Retained unsaturated parent requires indicated-hydrogen locant.";

}  // namespace

bool has_isotope_labels(const Molecule& m, const std::set<int>& atoms) {
  for (const int a : atoms) {
    const Molecule::Atom& at = m.atom(a);
    if (at.isotope != 0 || !at.h_isotopes.empty()) return true;
  }
  return false;
}


// Returns the first carbon double bonded to a nitrogen of the group, or -1 if there is none. The
// carbon itself need not belong to the group's atoms.
int hydrazone_carbon(const Molecule& m, const GroupMatch& g) {
  for (const int a : g.atoms) {
    if (m.atom(a).symbol != "N") continue;
    for (const int n : m.neighbors(a))
      if (m.atom(n).symbol == "C" && bond_order(m, a, n) == 2) return n;
  }
  return -1;
}

// Tests the C=N-N unit at carbon c: c has exactly one other neighbour, a carbon, and the imine
// nitrogen leads to exactly one nitrogen of the same group. With two other neighbours on c the
// answer is false.
bool hydrazone_has_stereo_partner(const Molecule& m, const GroupMatch& g, int c) {
  static const std::set<std::string> kinds = {"aldehyde_hydrazone",         "ring_aldehyde_hydrazone",
                                               "aldehyde_semicarbazone",     "ring_aldehyde_semicarbazone",
                                               "aldehyde_thiosemicarbazone", "ring_aldehyde_thiosemicarbazone"};
  // Only the aldehyde-derived kinds qualify, so another kind is rejected before the bonds are
  // looked at.
  if (!kinds.count(g.kind)) return false;
  int b = -1;
  for (const int a : g.atoms)
    if (m.atom(a).symbol == "N" && bond_order(m, a, c) == 2) {
      b = a;
      break;
    }
  if (b < 0) return false;
  std::vector<int> others;
  for (const int n : m.neighbors(c))
    if (n != b) others.push_back(n);
  if (others.size() != 1 || m.atom(others[0]).symbol != "C") return false;
  std::vector<int> vs;
  for (const int n : m.neighbors(b))
    if (n != c && m.atom(n).symbol == "N" && g.atoms.count(n)) vs.push_back(n);
  if (vs.size() != 1) return false;
  // Every further neighbour of the second nitrogen must be a singly bonded carbon or hydrogen; one
  // N=C or N-O bond rejects the group. A nitrogen with no further neighbour passes.
  for (const int n : m.neighbors(vs[0])) {
    if (n == b) continue;
    const std::string& s = m.atom(n).symbol;
    if (bond_order(m, vs[0], n) != 1 || (s != "C" && s != "H")) return false;
  }
  return true;
}

// Depth-first search over the allowed carbons. A chain is reported once from each end, so a-b-c
// through b gives both a-b-c and c-b-a, and the caller can compare both directions of numbering.
std::vector<std::vector<int>> chain_candidates_through(const Molecule& m, int atom, const std::set<int>& branch,
                                                       const std::set<int>& excluded1, const std::set<int>& excluded2) {
  std::set<int> c;
  for (const int a : branch)
    if (!excluded1.count(a) && !excluded2.count(a) && m.atom(a).symbol == "C") c.insert(a);
  const auto next_of = [&](int a) {
    std::vector<int> out;
    for (const int n : m.neighbors(a))
      if (c.count(n)) out.push_back(n);
    return out;
  };
  std::vector<int> starts;
  for (const int a : c)
    if (next_of(a).size() <= 1) starts.push_back(a);
  // A closed ring of carbons has no end with one neighbour or none, so the walk starts from each
  // carbon instead.
  if (starts.empty()) starts.assign(c.begin(), c.end());
  std::vector<std::vector<int>> out;
  std::vector<int> path;
  std::set<int> visited;
  // The visited set and the path are undone after each recursive call, so sibling branches start
  // from the same state.
  std::function<void(int)> walk = [&](int a) {
    bool extended = false;
    for (const int n : next_of(a)) {
      if (visited.count(n)) continue;
      extended = true;
      path.push_back(n);
      visited.insert(n);
      walk(n);
      visited.erase(n);
      path.pop_back();
    }
    // A path is kept only when it can't be extended and contains the required atom; shorter
    // prefixes of it are not reported.
    if (!extended && std::find(path.begin(), path.end(), atom) != path.end()) out.push_back(path);
  };
  for (const int s : starts) {
    path = {s};
    visited = {s};
    walk(s);
  }
  return out;
}

// Returns false, with entry and claimed unchanged, if no two candidates are linked with each other
// away from the root. On success it fills entry, adds its atoms to claimed and shortens
// candidates.
bool name_special_branch(const Molecule& m, int root, std::vector<int>& candidates, const std::set<int>& excluded1,
                         const std::set<int>& excluded2, std::set<int>& claimed, PrefixEntry& entry) {
  std::array<int, 2> pair{-1, -1};
  if (!m.find_linked_neighbour_pair(root, candidates, excluded1, excluded2, pair)) return false;
  const std::set<int> side = spiro_side_component_atoms(m, root, pair[0], excluded1, excluded2);
  entry = PrefixEntry{};
  // The root is the shared spiro atom and stays with the parent, so it is kept out of the atoms
  // this prefix claims.
  for (const int a : side)
    if (a != root) entry.atoms.insert(a);
  entry.special = true;
  const SpiroComponentName name = name_spiro_side_component(m, root, side);
  // The three texts are positional: an empty first slot, then the spiro locant, then the parent
  // name of the side component.
  entry.special_texts = {"", name.spiro_locant, name.parent};
  entry.special_stereo = name.stereo;
  entry.special_list = name.prefixes;
  entry.special_pairs = name.suffixes;
  claimed.insert(entry.atoms.begin(), entry.atoms.end());
  std::vector<int> kept;
  // Candidates inside the side component are covered by this prefix; leaving them in the list
  // would have them named again as separate branches.
  for (const int a : candidates)
    if (!side.count(a)) kept.push_back(a);
  candidates = kept;
  return true;
}

// Needs at least one neighbour in the set, single bonds to all such neighbours, and a double bond
// to an outside O or to an S with no other neighbour. C1 of cyclohexanone passes; a carbon with a
// double bond inside the ring fails even if it also bears an oxo-like neighbour.
bool is_ring_carbonyl_carbon(const Molecule& m, int a, const std::set<int>& s) {
  if (m.atom(a).symbol != "C") return false;
  bool inside = false, oxo = false;
  for (const int n : m.neighbors(a)) {
    const int o = bond_order(m, a, n);
    if (s.count(n)) {
      if (o != 1) return false;
      inside = true;
    } else if (o == 2 && (m.atom(n).symbol == "O" || (m.atom(n).symbol == "S" && m.degree(n) == 1))) {
      oxo = true;
    }
  }
  return inside && oxo;
}

// Same ring condition as is_ring_carbonyl_carbon, but the outside partner of the double bond may
// be of any element, so an ylidene carbon passes too.
bool has_exocyclic_double_bond(const Molecule& m, int a, const std::set<int>& s) {
  if (m.atom(a).symbol != "C") return false;
  bool inside = false, exo = false;
  for (const int n : m.neighbors(a)) {
    const int o = bond_order(m, a, n);
    if (s.count(n)) {
      if (o != 1) return false;
      inside = true;
    } else if (o == 2) {
      exo = true;
    }
  }
  return inside && exo;
}

// Accepts any element. It rejects a multiple bond inside or outside the set, and an atom with no
// neighbour in the set is not counted as saturated.
bool is_saturated_in(const Molecule& m, int a, const std::set<int>& s) {
  bool inside = false;
  for (const int n : m.neighbors(a)) {
    const int o = bond_order(m, a, n);
    if (s.count(n)) {
      if (o != 1) return false;
      inside = true;
    } else if (o > 1) {
      return false;
    }
  }
  return inside;
}

// Oxygen and sulfur are absent, which is what keeps ring chalcogens from becoming hydrogen
// candidates in apply_added_hydrogen.
bool in_boron_carbon_nitrogen_groups(const std::string& symbol) {
  static const std::set<std::string> set = {"C", "N", "P", "As", "Sb", "Bi", "B", "Si", "Ge", "Sn", "Pb"};
  return set.count(symbol) > 0;
}

// Each heteroatom at a chosen locant must be the sole atom of its element in the list. With locant
// 1 chosen, a ring with one N passes and a ring with N at 1 and 3 fails. Carbons are ignored.
bool locant_heteroatoms_unique(const Molecule& m, const std::vector<int>& atoms, const LocantMap& locants,
                               const std::set<std::string>& chosen) {
  for (const int c : atoms) {
    const std::string& s = m.atom(c).symbol;
    if (!chosen.count(locants.locant_of(c)) || s == "C") continue;
    int same = 0;
    for (const int d : atoms) same += m.atom(d).symbol == s;
    if (same > 1) return false;
  }
  return true;
}

// Splits the entries only if exactly n of them sit at chosen locants. The output lists are
// meaningful only when the result is true, since a count mismatch leaves inside filled and rest
// empty. On success inside keeps the input order while rest is sorted.
bool partition_locant_entries(const std::vector<LocantEntry>& entries, const std::set<std::string>& chosen, size_t n,
                              bool enabled, std::vector<LocantEntry>& inside, std::vector<LocantEntry>& rest) {
  if (!enabled || chosen.empty()) return false;
  inside.clear();
  rest.clear();
  for (const LocantEntry& e : entries)
    if (chosen.count(e.first)) inside.push_back(e);
  if (inside.size() != n) return false;
  for (const LocantEntry& e : entries)
    if (!chosen.count(e.first)) rest.push_back(e);
  sort_locant_entries(rest);
  return true;
}

// An empty name gives false, so a parent without a name is not treated as one that lacks the
// marker.
bool lacks_indicated_hydrogen_marker(const std::string& name) {
  return !name.empty() && name.find("H-") == std::string::npos;
}

// Swaps everything before the first dash for the sorted locants: "1H-indole" with {3} becomes
// "3H-indole", and two locants 1 and 3 give a "1H,3H" prefix. A name that states no indicated
// hydrogen comes back unchanged.
std::string replace_indicated_hydrogen_prefix(const std::string& name, const std::set<std::string>& locants) {
  const std::set<std::string> old = indicated_hydrogen_locants(name);
  if (old.empty()) return name;
  const size_t dash = name.find('-');
  std::vector<std::string> sorted(locants.begin(), locants.end());
  std::stable_sort(sorted.begin(), sorted.end(), locant_text_less);
  std::string prefix;
  for (size_t i = 0; i < sorted.size(); ++i) prefix += (i ? "," : "") + sorted[i] + "H";
  return prefix + name.substr(dash);
}

// Collects the locants of carbons whose bonds within the set are all single and which carry
// hydrogen or are ring carbonyls. A carbonyl carbon counts because it too is a saturated position
// of the ring skeleton.
std::set<std::string> hydrogen_capable_locants(const Molecule& m, const std::vector<int>& atoms,
                                               const std::set<int>& set, const LocantMap& locants) {
  std::set<std::string> out;
  for (const int a : atoms) {
    if (m.atom(a).symbol != "C") continue;
    bool inside = false, single = true;
    for (const int n : m.neighbors(a))
      if (set.count(n)) {
        inside = true;
        single = single && bond_order(m, a, n) == 1;
      }
    if (!inside || !single) continue;
    if (hydrogen_count(m.atom(a)) > 0 || is_ring_carbonyl_carbon(m, a, set)) out.insert(locants.locant_of(a));
  }
  return out;
}

// Entries with equal locant text keep their relative order, so the outcome stays deterministic.
void sort_locant_entries(std::vector<LocantEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const LocantEntry& a, const LocantEntry& b) { return locant_text_less(a.first, b.first); });
}

namespace {

// The hydrogen of a characteristic group (the O-H of an alcohol or acid, the N-H
// of an amine) lies outside the numbered parent; it is cited by its element,
// "(O-2H1)ethanol", where that atom is the only one of its element that carries
// hydrogen.
bool cited_by_element(const Molecule& m, int atom, const std::set<int>& atoms) {
  const Molecule::Atom& at = m.atom(atom);
  if (at.isotope != 0 || at.h_isotopes.empty() || (at.symbol != "O" && at.symbol != "N" && at.symbol != "S"))
    return false;
  // apply_isotope_labels enters each atom it cites in this set, so a label already cited elsewhere
  // is not cited again by its element.
  if (isotope_cited_atoms().count(atom)) return false;
  for (const int a : atoms)
    if (a != atom && m.atom(a).symbol == at.symbol && m.atom(a).total_h > 0) return false;
  return true;
}

}  // namespace

// Groups hydrogen labels by mass number and writes them before the element labels. Two deuteriums
// on position 2 and a carbon-13 on position 1 give "(2,2-2H2,1-13C)": each labelled hydrogen adds
// its locant once, and the count after H is the length of that list.
void apply_isotope_labels(const Molecule& m, NameParts& parts, const std::set<int>& atoms,
                          const std::set<int>& parent_atoms, const LocantMap& locants) {
  std::vector<std::pair<std::string, std::string>> elements;
  std::map<int, std::vector<std::string>> hydrogens;
  // A substituted one-atom parent without a suffix cites no locants, for its
  // labels as for its prefixes: "(2H1)trichloromethane"; its hydrogens are only
  // counted.
  const bool one_atom = parent_atoms.size() == 1 && atoms != parent_atoms && !parts.has_principal_group;
  std::map<int, int> unlocated;
  for (const int a : atoms) {
    const Molecule::Atom& at = m.atom(a);
    if (at.isotope == 0 && at.h_isotopes.empty()) continue;
    std::string l = parent_atoms.count(a) ? locants.locant_of(a) : std::string();
    // The element symbol is tried only when no locant was found and the parent is not the whole
    // structure; it then takes the locant's place in the text.
    const bool element_locant = l.empty() && atoms != parent_atoms && cited_by_element(m, a, atoms);
    if (element_locant) l = at.symbol;
    if (!l.empty()) {
      isotope_cited_atoms().insert(a);
      if (at.isotope != 0) elements.emplace_back(one_atom ? "" : l, std::to_string(at.isotope) + at.symbol);
      for (const int mass : at.h_isotopes) {
        if (one_atom && !element_locant)
          ++unlocated[mass];
        else
          hydrogens[mass].push_back(l);
      }
    } else if (!isotope_citation_enabled()) {
      // When citation is enabled the atom is passed over instead and stays out of
      // isotope_cited_atoms(), so it is not recorded as cited.
      throw OcUnported(
          "isotope label on an atom outside the numbered parent (isotope nomenclature cites parent positions only so far)");
    }
  }
  // Without a citable label the descriptor is left as it was, not set to empty brackets.
  if (elements.empty() && hydrogens.empty() && unlocated.empty()) return;
  std::vector<std::string> items;
  std::set<int> masses;
  for (const auto& [mass, n] : unlocated) masses.insert(mass);
  for (const auto& [mass, ls] : hydrogens) masses.insert(mass);
  // One mass can have both counted and located hydrogens, for instance when a one-atom parent has
  // a labelled O-H; the counted item is written first.
  for (const int mass : masses) {
    if (const auto u = unlocated.find(mass); u != unlocated.end())
      items.push_back(std::to_string(mass) + "H" + std::to_string(u->second));
    const auto h = hydrogens.find(mass);
    if (h == hydrogens.end()) continue;
    std::vector<std::string>& ls = h->second;
    std::stable_sort(ls.begin(), ls.end(), locant_text_less);
    std::string item;
    for (size_t i = 0; i < ls.size(); ++i) item += (i ? "," : "") + ls[i];
    items.push_back(item + "-" + std::to_string(mass) + "H" + std::to_string(ls.size()));
  }
  std::stable_sort(elements.begin(), elements.end(),
                   [](const auto& a, const auto& b) { return locant_text_less(a.first, b.first); });
  for (const auto& [l, label] : elements) items.push_back(l.empty() ? label : l + "-" + label);
  std::string d = "(";
  for (size_t i = 0; i < items.size(); ++i) d += (i ? "," : "") + items[i];
  parts.isotope_descriptor = d + ")";
}

// Sorts the positions by locant, cites the first indicated + added of them singly and gathers the
// rest as hydro. With indicated 1, added 0 and positions 1, 2 and 3, position 1 is the indicated
// hydrogen and 2 and 3 become hydro.
void cite_retained_ring_hydrogen(NameParts& parts, int indicated, int added, const std::vector<int>& positions,
                                 const LocantMap& locants, bool cite_added) {
  std::vector<LocantEntry> entries = entries_of(positions, locants);
  sort_locant_entries(entries);
  const size_t total = size_t(indicated + added);
  // The counts come from a match and the entries from the drawing, so the head is capped at the
  // number of entries present.
  const size_t head = std::min(total, entries.size());
  for (size_t i = 0; i < head; ++i)
    cite(parts, entries[i], cite_added && int(i) >= indicated ? "added_hydrogen" : "indicated_hydrogen",
         kRetainedRule);
  if (entries.size() > total)
    cite_additive(parts, std::vector<LocantEntry>(entries.begin() + long(total), entries.end()),
                  "Saturation beyond the retained parent is cited as a hydro prefix.");
}

// The added positions are cited in the order given, so the caller fixes it; the hydro positions
// are sorted here, and no hydro citation is written when there are none.
void cite_oxo_added_hydrogen(NameParts& parts, const std::vector<int>& added, const std::vector<int>& hydro,
                             const LocantMap& locants) {
  for (const LocantEntry& e : entries_of(added, locants))
    cite(parts, e, "added_hydrogen", "Principal-group saturation is cited as added hydrogen (P-14.7).");
  std::vector<LocantEntry> h = entries_of(hydro, locants);
  sort_locant_entries(h);
  if (!h.empty()) cite_additive(parts, h, "Saturation beyond the parent is cited as a hydro prefix.");
}

// First collects the positions the parent name saturates by itself, then those in
// hydrogen_citations, then tests each parent atom. The citations must already be in place,
// otherwise a correctly named dihydro ring would be refused. Refusal is an OcUnported exception.
void check_stated_saturation(const Molecule& m, const NameParts& parts, const std::vector<int>& parent,
                             const LocantMap& locants) {
  if (!parts.ring_system || !parts.has_parent_name || parts.parent_name.empty()) return;
  const std::string& name = parts.parent_name;
  const std::set<int> in(parent.begin(), parent.end());
  const auto ring_double = [&](int a) {
    for (const int n : m.neighbors(a))
      if (in.count(n) && bond_order(m, a, n) == 2) return true;
    return false;
  };
  const auto chalcogen = [&](int a) {
    const std::string& s = m.atom(a).symbol;
    return s == "O" || s == "S" || s == "Se" || s == "Te";
  };
  const auto refuse = [&](const std::string& why) {
    throw OcUnported("the name '" + name + "' does not state the saturation of the drawn ring (" + why + ")");
  };
  if (parts.ring_assembly) {
    // An assembly whose name contains one of these words is accepted without looking at its atoms;
    // in other assemblies each atom needs a ring double bond or must be a chalcogen.
    for (const char* saturated : {"cyclo", "piperidine", "morpholine", "piperazine"})
      if (name.find(saturated) != std::string::npos) return;
    for (const int a : parent)
      if (!ring_double(a) && !chalcogen(a)) refuse("a saturated position in an aromatic ring assembly");
    return;
  }
  // The named parent's own saturated positions, and whether it has double bonds.
  std::set<std::string> own = indicated_hydrogen_locants(name);
  const RetainedFusedTemplate* tmpl = nullptr;
  for (const RetainedFusedTemplate& t : retained_fused_templates(true))
    if (t.name == name) {
      tmpl = &t;
      break;
    }
  // A name without its indicated-hydrogen token stands for the parent it was taken
  // from ("indole" for 1H-indole); a parent named by a tautomeric name of its own
  // ("pyran", "purine") states no saturated position.
  bool states_own = true;
  for (const oc_json::Value& p : baked_document("retained_fused_graph_templates.json").at("parents").as_array())
    if (const oc_json::Value* ih = p.find("indicated_hydrogen_name"); ih && ih->kind == oc_json::kString &&
                                                                      ih->text == name) {
      const std::string& owner = p.at("name").as_string();
      if (owner == name) {
        // Here the name found is the parent's own name, so the non-aromatic atoms of its template
        // must not count as stated by the name.
        states_own = false;
      } else if (!tmpl) {
        for (const RetainedFusedTemplate& t : retained_fused_templates(true))
          if (t.name == owner) tmpl = &t;
      }
    }
  if (tmpl) {
    // A template without double bonds names a fully saturated parent, so its saturated positions
    // need no citation.
    if (!tmpl->has_mancude_double_bonds) return;
    for (const RetainedFusedTemplateAtom& a : tmpl->atoms)
      if (!a.aromatic && states_own) own.insert(a.locant);
  } else {
    // The same exemption for monocycles: a name listed with zero double bonds already implies
    // saturation throughout.
    for (const oc_json::Value& row : namer_rules().retained_monocycle_specs->as_array())
      if (row.at("name").as_string() == name && row.at("double_bonds").as_int() == 0) return;
    RetainedRingSpec spec;
    if (find_retained_ring_spec(name, spec) && spec.double_bonds == 0) return;
  }
  std::set<std::string> cited;
  for (const HydrogenCitation& c : parts.hydrogen_citations) cited.insert(c.locants.begin(), c.locants.end());
  std::set<int> suffix_atoms;
  if (parts.has_principal_group) suffix_atoms = parts.principal_group.atoms;
  for (const int a : parent) {
    const std::string l = locants.locant_of(a);
    const bool double_bonded = ring_double(a);
    // Tested before the exemptions below, so a citation that contradicts a ring double bond is
    // refused even on an atom that would otherwise pass.
    if (cited.count(l) && double_bonded) refuse("hydrogen cited at " + l + ", a position with a ring double bond");
    if (double_bonded || chalcogen(a) || own.count(l) || cited.count(l)) continue;
    // An anionic ring atom is stated by its "-ide" (tetrazol-1-ide).
    if (m.atom(a).charge < 0 && m.atom(a).total_h == 0) continue;
    int ring_degree = 0;
    for (const int n : m.neighbors(a)) ring_degree += in.count(n) > 0;
    // A ring-fusion nitrogen with three ring bonds and no hydrogen has no valence free for a
    // citation, so it counts as stated.
    if (m.atom(a).symbol != "C" && ring_degree >= 3 && m.atom(a).total_h == 0) continue;
    // For a ketone suffix, the exocyclic C=O expressed by the suffix already accounts for the ring
    // carbon's saturation.
    if (suffix_atoms.count(a) && has_exocyclic_double_bond(m, a, in)) continue;
    // The ylidene attachment of a substituent states its own exocyclic double bond.
    if (parts.is_substituent && parts.attached_by_double && l == parts.attachment_locant) continue;
    refuse("position " + l + " is saturated");
  }
}

// Tries the routes in order and stops at the first that applies. The last route sorts positions
// into cand, which may use the parent's own hydrogen, and hydro, which may not, and then balances
// both against the number the parent supports.
void apply_added_hydrogen(const Molecule& m, NameParts& parts, const std::vector<int>& P, const LocantMap& locants) {
  // A ring parent by its mancude name: the saturated positions of the drawing say
  // which hydrogen the name states, whatever the parent's own indicated hydrogen.
  if (cite_mancude_ring_hydrogen(m, parts, P, locants)) return;
  const std::set<int> V(P.begin(), P.end());
  const std::string N = parts.has_parent_name ? parts.parent_name : std::string();
  const bool oxo = parts.has_principal_group && is_ketone_class(parts.principal_group.key);
  const bool meta = parts.has_retained_template;
  // G holds the locants of the template's default indicated hydrogen and F those of its fusion
  // atoms. Without a template both stay empty and the counts stay 0.
  std::set<std::string> G, F;
  int supported_meta = 0, mancude = 0;
  if (meta) {
    G.insert(parts.retained_template.default_indicated_h.begin(), parts.retained_template.default_indicated_h.end());
    F.insert(parts.retained_template.fusion_atoms.begin(), parts.retained_template.fusion_atoms.end());
    supported_meta = parts.retained_template.hydrogen_position_count;
    mancude = parts.retained_template.mancude_double_bonds;
  }
  int indicated = 0, added = 0;
  std::vector<int> positions;
  // Route 1: a retained monocycle by its name.
  if (parts.has_parent_name && match_retained_ring_by_name(m, P, N, indicated, added, positions)) {
    // With cite_added false, the positions counted as added are also cited as indicated hydrogen.
    cite_retained_ring_hydrogen(parts, indicated, added, positions, locants, false);
    return;
  }
  // Route 2: a retained parent with a ring ketone.
  if (parts.has_parent_name && oxo && meta && mancude > 0 && lacks_indicated_hydrogen_marker(N) &&
      match_retained_ring_spec(m, P, mancude, indicated, added, positions) &&
      indicated + added < int(positions.size())) {
    // When the parent needs only added hydrogen, positions next to a ring carbonyl take it first.
    // With added 1, near position 3 and others 5 and 6, position 3 is added hydrogen and 5 and 6
    // are hydro.
    if (indicated == 0 && added > 0) {
      std::vector<int> near, other;
      for (const int a : positions) {
        bool next_to_oxo = false;
        for (const int n : m.neighbors(a)) next_to_oxo = next_to_oxo || (V.count(n) && is_ring_carbonyl_carbon(m, n, V));
        (next_to_oxo ? near : other).push_back(a);
      }
      std::vector<LocantEntry> ne = entries_of(near, locants);
      sort_locant_entries(ne);
      // With too few positions beside a carbonyl the preference is dropped, and the call below
      // splits all positions by locant order.
      if (ne.size() >= size_t(added)) {
        std::vector<int> add, hydro;
        for (size_t i = 0; i < ne.size(); ++i) (i < size_t(added) ? add : hydro).push_back(ne[i].second);
        hydro.insert(hydro.end(), other.begin(), other.end());
        cite_oxo_added_hydrogen(parts, add, hydro, locants);
        return;
      }
    }
    cite_retained_ring_hydrogen(parts, indicated, added, positions, locants, true);
    return;
  }
  // Route 3, step 1: a stated indicated hydrogen on another atom than the ring NH.
  bool mismatch = false;
  if (is_indicated_hydrogen_token(N) && !parts.spiro && !oxo) {
    std::vector<int> nh;
    for (const int a : P) {
      const Molecule::Atom& at = m.atom(a);
      if (at.symbol != "N" || at.charge != 0) continue;
      int sum = 0;
      bool conjugated = false;
      for (const int n : m.neighbors(a)) {
        if (!V.count(n)) continue;
        sum += bond_order(m, a, n);
        for (const int x : m.neighbors(n)) conjugated = conjugated || (V.count(x) && bond_order(m, n, x) == 2);
      }
      // A ring bond sum of 2 on a neutral nitrogen together with a ring double bond on a ring
      // neighbour marks a pyrrole-type NH.
      if (sum == 2 && conjugated) nh.push_back(a);
    }
    const std::set<std::string> stated = indicated_hydrogen_locants(N);
    if (nh.size() == 1 && stated.size() == 1) {
      const std::string l = locants.locant_of(nh[0]);
      // The comparison is made only for one such nitrogen and one stated locant, where it is
      // unambiguous. A name stating 3H over a drawing with the NH at 1 is a mismatch and goes on
      // to citation.
      mismatch = !l.empty() && l != *stated.begin();
    }
  }
  // Step 2: the gate.
  bool states_ih = false;
  // A retained monocycle whose own form has no double bond (piperidine,
  // morpholine) carries no indicated hydrogen: every one of its atoms would
  // otherwise pass as a candidate.
  if (is_retained_monocycle_name(N) && !mismatch && !match_retained_ring_by_name(m, P, N, indicated, added, positions)) {
    // Stays -1 when no row has both this name and this ring size; only a row that says zero ends
    // the work here.
    int spec_doubles = -1;
    for (const oc_json::Value& s : namer_rules().retained_monocycle_specs->as_array())
      if (s.at("name").as_string() == N && size_t(s.at("size").as_int()) == P.size())
        spec_doubles = int(s.at("double_bonds").as_int());
    if (spec_doubles == 0) return;
  }
  if (!(is_retained_monocycle_name(N) || mismatch)) {
    if (!meta) return;
    // A template parent that is neither a retained monocycle nor a mismatch is taken to state its
    // indicated hydrogen itself, so the later steps cite mainly what goes beyond it.
    states_ih = true;
  }
  if (states_ih && mancude == 0) return;
  // Step 3.
  if (N == "tetrazole")
    for (const int a : P)
      if (m.atom(a).charge != 0) return;
  // Step 4: stated locants.
  std::set<std::string> U = !G.empty() ? G : indicated_hydrogen_locants(N);
  const std::set<std::string> W = hydrogen_capable_locants(m, P, V, locants);
  // Moves the default locants to where the drawing has its saturated carbons. With G {1} on a ring
  // with one N and a CH2 at 3, W is {3} and G becomes {3}. U was copied earlier and keeps the
  // default.
  if (!G.empty() && W.size() == G.size() && locant_heteroatoms_unique(m, P, locants, G)) G = W;
  if (!N.empty() && !G.empty()) {
    // The name is rewritten only when it states as many locants as G but different ones, as in
    // "1H-indole" to "3H-indole". N keeps the text from entry, and later steps read N.
    const std::set<std::string> stated = indicated_hydrogen_locants(N);
    if (!stated.empty() && stated != G && stated.size() == G.size())
      parts.parent_name = replace_indicated_hydrogen_prefix(N, G);
  }
  // Step 5: candidates and hydro-only positions.
  std::vector<LocantEntry> cand, hydro;
  const auto candidate_test = [&](int a, const std::string& L) {
    const std::string& s = m.atom(a).symbol;
    if (!in_boron_carbon_nitrogen_groups(s)) return;
    int count = 0, sum = 0;
    for (const int n : m.neighbors(a))
      if (V.count(n)) {
        ++count;
        sum += bond_order(m, a, n);
      }
    // A ring bond sum of 2 means two single ring bonds: an NH, a saturated carbon, or a carbon at
    // a default locant whose other double bond points out of the ring. Fusion carbons have a sum
    // of at least 3, so they get the separate test below.
    if (sum == 2 && (s != "C" || is_saturated_in(m, a, V) || (G.count(L) && has_exocyclic_double_bond(m, a, V))))
      cand.emplace_back(L, a);
    else if (meta && G.empty() && s == "C" && F.count(L) && count == 3 && is_saturated_in(m, a, V))
      cand.emplace_back(L, a);
  };
  // Stricter filter for parents with a ketone-class suffix: an ordinary saturated carbon away from
  // the default locants is not a candidate, though a fusion carbon is when there are no default
  // locants.
  const auto oxo_test = [&](int a, const std::string& L) {
    const Molecule::Atom& at = m.atom(a);
    int sum = 0, count = 0;
    for (const int n : m.neighbors(a))
      if (V.count(n)) {
        sum += bond_order(m, a, n);
        ++count;
      }
    const bool carbon = at.symbol == "C";
    if (hydrogen_count(at) >= 1 || (at.symbol == "N" && sum == 2) || (G.count(L) && is_ring_carbonyl_carbon(m, a, V))) {
      if (!carbon || G.count(L)) {
        if (G.empty() || G.count(L)) candidate_test(a, L);
      } else if (G.empty() && count == 3) {
        candidate_test(a, L);
      }
    }
  };
  for (const int a : P) {
    const std::string L = locants.locant_of(a);
    if (!oxo && !meta) {
      candidate_test(a, L);
      continue;
    }
    // Here the ring C=O is not the principal group, so its carbon can only count as a hydro
    // position.
    if (!oxo && meta && is_ring_carbonyl_carbon(m, a, V)) {
      hydro.emplace_back(L, a);
      continue;
    }
    if (meta) {
      // With default locants known, a carbon elsewhere can't hold the parent's own hydrogen; if
      // saturated it goes to hydro. Heteroatoms are still tested, whatever their locant.
      if (G.empty() || m.atom(a).symbol != "C" || G.count(L)) {
        if (oxo) oxo_test(a, L);
        else candidate_test(a, L);
      } else if (is_saturated_in(m, a, V)) {
        hydro.emplace_back(L, a);
      }
      continue;
    }
    oxo_test(a, L);
  }
  // Step 6.
  const int supported = meta ? supported_meta : int(cand.size());
  // Step 7: a saturated fusion atom among several candidates.
  const bool fusion_candidate = std::any_of(cand.begin(), cand.end(), [&](const LocantEntry& e) {
    return m.atom(e.second).symbol == "C" && F.count(e.first);
  });
  if (fusion_candidate && cand.size() > 1) {
    std::vector<LocantEntry> L = cand;
    L.insert(L.end(), hydro.begin(), hydro.end());
    sort_locant_entries(L);
    // Hydro prefixes come in pairs. Five positions with one supported leave four, so the first is
    // kept as the parent's; four positions would leave three, so k is 0 and all four become hydro.
    const int k = (int(L.size()) - supported) % 2 == 0 ? supported : 0;
    const size_t head = std::min(L.size(), size_t(std::max(0, k)));
    cite_additive(parts, std::vector<LocantEntry>(L.begin() + long(head), L.end()),
                  "Retained parent requires an additive hydrogen prefix.");
    // If the name already states its indicated hydrogen, only the hydro part is cited.
    if (!states_ih)
      for (size_t i = 0; i < head; ++i) cite(parts, L[i], "indicated_hydrogen", kRetainedRule);
    return;
  }
  // Step 8: surplus.
  const int surplus = int(hydro.size()) + int(cand.size()) - supported;
  // Without a template the surplus is 0, because supported equals cand.size() and hydro is empty.
  // With three candidates and one supported, the surplus of 2 becomes one hydro citation.
  if (meta && surplus > 0 && surplus % 2 == 0) {
    sort_locant_entries(cand);
    std::vector<LocantEntry> L = cand;
    L.insert(L.end(), hydro.begin(), hydro.end());
    std::vector<LocantEntry> inside, rest, tail;
    // If the drawing is saturated at exactly the supported number of default locants, those keep
    // the parent's hydrogen regardless of locant order; otherwise the lowest locants are used.
    if (partition_locant_entries(L, U, size_t(supported), states_ih, inside, rest)) {
      cand = inside;
      tail = rest;
    } else if (int(cand.size()) < supported) {
      sort_locant_entries(L);
      const size_t k = std::min(L.size(), size_t(supported));
      cand.assign(L.begin(), L.begin() + long(k));
      tail.assign(L.begin() + long(k), L.end());
    } else {
      // The surplus has to be copied out before cand is cut to the supported size below.
      tail.assign(cand.begin() + supported, cand.end());
      tail.insert(tail.end(), hydro.begin(), hydro.end());
      sort_locant_entries(tail);
      cand.resize(size_t(supported));
    }
    cite_additive(parts, tail, "Saturation beyond the parent's indicated hydrogen is added hydrogen.");
  }
  // Step 9: added hydrogen.
  bool added_needed = false;
  if (oxo) {
    // An odd surplus can't be written as hydro pairs, so the hydro-only positions join the
    // candidates and are cited singly.
    if (meta && !states_ih && surplus > 0 && surplus % 2 != 0) {
      cand.insert(cand.end(), hydro.begin(), hydro.end());
      sort_locant_entries(cand);
    }
    // A ketone parent that has no place for hydrogen and no "H-" in its name must gain it through
    // the suffix, so its candidates are cited as added hydrogen.
    added_needed = supported == 0 && lacks_indicated_hydrogen_marker(N);
  }
  // Step 10: trace.
  if (platform::switch_on(platform::Switch::added_h_trace))
    std::fprintf(stderr,
                 "[addedH] name='%s' states_ih=%d added_h_needed=%d oxo=%d meta=%d supported=%d surplus_count=%d "
                 "cand=%zu hydro_only=%zu\n",
                 N.c_str(), int(states_ih), int(added_needed), int(oxo), int(meta), supported, surplus, cand.size(),
                 hydro.size());
  // Step 11: citation.
  if (!states_ih || added_needed) {
    for (const LocantEntry& e : cand) cite(parts, e, added_needed ? "added_hydrogen" : "indicated_hydrogen", kRetainedRule);
    return;
  }
  // From here on the name states its own hydrogen, and only a template ketone with an "H-" marker
  // may still need an added position.
  if (!(meta && oxo && supported >= 1 && !lacks_indicated_hydrogen_marker(N))) return;
  const std::set<std::string> I = indicated_hydrogen_locants(N);
  std::vector<LocantEntry> L = cand;
  const auto has = [&](const std::string& l) {
    return std::any_of(L.begin(), L.end(), [&](const LocantEntry& e) { return e.first == l; });
  };
  for (const LocantEntry& e : hydro)
    if (!has(e.first)) L.push_back(e);
  // Picks up saturated carbons that the ketone filter turned away; the has test keeps a locant
  // from being listed twice.
  for (const int a : P) {
    const std::string l = locants.locant_of(a);
    if (m.atom(a).symbol == "C" && hydrogen_count(m.atom(a)) > 0 && is_saturated_in(m, a, V) && !has(l))
      L.emplace_back(l, a);
  }
  std::vector<LocantEntry> in, out;
  for (const LocantEntry& e : L) (I.count(e.first) ? in : out).push_back(e);
  // Cites only if the stated positions are all present in the drawing and exactly one more is left
  // over. With 1H stated, one supported and positions 1 and 4, position 1 is indicated and 4 is
  // added hydrogen; two leftovers give no citation here.
  if (int(I.size()) == supported && int(in.size()) == supported && out.size() == 1) {
    sort_locant_entries(in);
    for (const LocantEntry& e : in) cite(parts, e, "indicated_hydrogen", kRetainedRule);
    cite(parts, out[0], "added_hydrogen",
         "Principal-group saturation beyond the stem's indicated hydrogen is cited as added hydrogen (P-14.7).");
  }
}

}  // namespace quorvane::naming::oc
