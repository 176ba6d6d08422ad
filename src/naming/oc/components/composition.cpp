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
    if (heavy > 1 || last_heavy_elem == 6) out.insert(charge);
  }
  return out;
}

namespace {

bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The atoms and bonds of `part` added to `into`, `copies` times, with the
// neighbour orders and stereo records its parities are stated against.
void append_graph(MoleculeGraph& into, const MoleculeGraph& part, int copies) {
  for (int k = 0; k < copies; ++k) into.merge_from(part, MergeOptions{});
}

}  // namespace

MoleculeGraph read_whole_name(const std::string& name) {
  std::string rest = name;
  int waters = 0, units = 1;
  for (int n = 1; n <= 12 && waters == 0; ++n)
    if (ends_with(rest, " " + (n == 1 ? std::string("mono") : simple_multiplier(n)) + "hydrate")) {
      waters = n;
      rest = rest.substr(0, rest.size() - (n == 1 ? 4 : simple_multiplier(n).size()) - 8);
    }
  for (const auto& [word, n] : {std::pair<const char*, int>{"hemihydrate", 1}, {"sesquihydrate", 3}})
    if (waters == 0 && ends_with(rest, std::string(" ") + word)) {
      waters = n;
      units = 2;
      rest = rest.substr(0, rest.size() - std::string(word).size() - 1);
    }
  std::string halogen;
  int halides = 0;
  for (const auto& [symbol, anion] : namer_rules().single_atom_anions.map)
    for (int k = 1; k <= 12 && halides == 0; ++k) {
      const std::string word = " " + (k == 1 ? std::string() : simple_multiplier(k)) + "hydro" + anion;
      if (!ends_with(rest, word)) continue;
      halides = k;
      halogen = symbol;
      rest = rest.substr(0, rest.size() - word.size());
    }
  if (waters == 0 && halides == 0) return name_to_graph(name);
  const MoleculeGraph part = name_to_graph(rest);
  MoleculeGraph out;
  append_graph(out, part, units);
  for (int i = 0; i < waters; ++i) out.add_atom(8);
  for (int i = 0; i < halides * units; ++i) out.add_atom(int16_t(element_number(halogen)));
  return out;
}

bool is_metal_symbol(const std::string& symbol) {
  static const std::set<std::string> non_metals = {"H",  "He", "B",  "C",  "N",  "O",  "F",  "Ne",
                                                   "Si", "P",  "S",  "Cl", "Ar", "Ge", "As", "Se",
                                                   "Br", "Kr", "Sb", "Te", "I",  "Xe", "At", "Rn"};
  return !non_metals.count(symbol);
}

}  // namespace quorvane::naming::oc
