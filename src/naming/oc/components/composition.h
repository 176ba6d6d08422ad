// What a read-back compares: element counts, all hydrogens and the net charge of
// the named molecule and of the structure the parser built; and the component sets
// and charges both sides are split into.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/graph.h"
#include "naming/oc/base/molecule.h"

namespace quorvane::naming::oc {

struct Composition {
  std::map<std::string, int> counts;  // element symbol -> atoms; "#H" -> all hydrogens
  int charge = 0;
  bool operator==(const Composition& o) const { return counts == o.counts && charge == o.charge; }
  bool operator!=(const Composition& o) const { return !(*this == o); }
};

Composition molecule_composition(const Molecule& molecule);
Composition graph_composition(const MoleculeGraph& graph);
// Components in the order of their first atom.
std::vector<std::set<int>> connected_components(const Molecule& molecule);
// Net charges of the components with more than one heavy atom or a carbon.
std::multiset<int> graph_component_charges(const MoleculeGraph& graph);
bool is_metal_symbol(const std::string& symbol);

// The structure a whole-molecule name stands for, as the name parser reads it,
// hydrate and hydrohalide words too ("copper(II) sulfate pentahydrate", "sodium
// chloride hemihydrate"): a name the parser cannot read is not read here either.
// Throws what the parser throws.
MoleculeGraph read_whole_name(const std::string& name);

}  // namespace quorvane::naming::oc
