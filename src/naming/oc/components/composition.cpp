/*
 * Reduces a molecule and a parsed graph to values that can be compared, and splits either into
 * connected components. The two composition functions fill the same structure from different
 * sources, so equality holds only if both count hydrogens and charge alike. The component walks
 * are breadth-first and visit atoms in index order.
 */
#include "naming/oc/components/composition.h"

#include <deque>

#include "core/elements.h"
#include "naming/oc/base/name_parser.h"
#include "naming/oc/base/namer_rules.h"
#include "naming/oc/base/vocabulary.h"

namespace quorvane::naming::oc {

Composition molecule_composition(const Molecule& m) {
  Composition c;
  int hydrogens = 0;
  for (const int a : m.atom_indices) {
    const Molecule::Atom& at = m.atom(a);
    c.charge += at.charge;
    hydrogens += at.total_h;
    if (at.symbol == "H") {
      ++hydrogens;
    } else {
      ++c.counts[at.symbol];
    }
  }
  // Set even when the total is zero: the maps are compared key by key, so a missing entry would
  // differ from a stored 0.
  c.counts["#H"] = hydrogens;
  return c;
}

Composition graph_composition(const MoleculeGraph& g) {
  Composition c;
  int hydrogens = 0;
  for (int32_t a = 0; a < g.atom_slot_count; ++a) {
    if (!g.is_atom_live(a)) continue;
    const AtomRecord& at = g.atoms[size_t(a)];
    c.charge += at.charge;
    if (at.elem == 1) {
      ++hydrogens;
      continue;
    }
    hydrogens += g.implicit_hydrogens(a);
    // An element number outside 2 to 118 adds no count, yet its charge and implicit hydrogens are
    // already in the totals.
    if (at.elem >= 2 && at.elem <= 118) ++c.counts[element_symbol(at.elem)];
  }
  c.counts["#H"] = hydrogens;
  return c;
}

std::vector<std::set<int>> connected_components(const Molecule& m) {
  std::vector<std::set<int>> out;
  std::set<int> seen;
  for (const int start : m.atom_indices) {
    if (seen.count(start)) continue;
    std::set<int> component;
    std::deque<int> queue{start};
    seen.insert(start);
    while (!queue.empty()) {
      const int a = queue.front();
      queue.pop_front();
      component.insert(a);
      for (const int n : m.neighbors(a))
        if (seen.insert(n).second) queue.push_back(n);
    }
    out.push_back(std::move(component));
  }
  return out;
}

std::multiset<int> graph_component_charges(const MoleculeGraph& g) {
  std::multiset<int> out;
  std::vector<uint8_t> seen(size_t(g.atom_slot_count), 0);
  for (int32_t start = 0; start < g.atom_slot_count; ++start) {
    if (!g.is_atom_live(start) || seen[size_t(start)]) continue;
    int heavy = 0, charge = 0, last_heavy_elem = 0;
    std::deque<int32_t> queue{start};
    seen[size_t(start)] = 1;
    while (!queue.empty()) {
      const int32_t a = queue.front();
      queue.pop_front();
      const AtomRecord& at = g.atoms[size_t(a)];
      charge += at.charge;
      if (at.elem >= 2) {
        ++heavy;
        last_heavy_elem = at.elem;
      }
      for (const int32_t n : g.neighbors(a))
        if (!seen[size_t(n)]) {
          seen[size_t(n)] = 1;
          queue.push_back(n);
        }
    }
    // With one heavy atom, last_heavy_elem is that atom, so lone carbon passes while other single
    // atoms and pure hydrogen drop out. Sodium acetate as separate ions gives {-1}: the acetate
    // stays, the sodium +1 does not.
    if (heavy > 1 || last_heavy_elem == 6) out.insert(charge);
  }
  return out;
}

MoleculeGraph read_whole_name(const std::string& name) { return name_to_graph(name); }

// Decides by exclusion, so an unknown symbol also counts as a metal. Ge, As, Sb and Te are listed
// and therefore do not.
bool is_metal_symbol(const std::string& symbol) {
  static const std::set<std::string> non_metals = {"H",  "He", "B",  "C",  "N",  "O",  "F",  "Ne",
                                                   "Si", "P",  "S",  "Cl", "Ar", "Ge", "As", "Se",
                                                   "Br", "Kr", "Sb", "Te", "I",  "Xe", "At", "Rn"};
  return !non_metals.count(symbol);
}

}  // namespace quorvane::naming::oc
