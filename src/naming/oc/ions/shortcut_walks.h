// Small walks over the naming molecule that the shortcut namers use to recognise
// their shapes: carbon branches, components, shortest paths, element clusters,
// chain and ring orders, and cations that carry one oxide. An empty result means
// the shape is not there.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "naming/oc/base/molecule.h"

namespace quorvane::naming::oc {

// The part of `atoms` reachable from the start without stepping onto `excluded`,
// or empty unless all of it is carbon.
std::set<int> carbon_branch_atoms(const Molecule& molecule, const std::set<int>& atoms, int start, int excluded);
std::set<int> branch_atoms_avoiding(const Molecule& molecule, const std::set<int>& atoms, int start,
                                    const std::set<int>& excluded);
std::vector<std::set<int>> connected_components_of(const Molecule& molecule, const std::set<int>& atoms);
// Among shortest paths, the one reached first in ascending-neighbour order.
std::vector<int> shortest_path_within(const Molecule& molecule, const std::set<int>& atoms, int from, int to);
std::vector<int> same_element_cluster(const Molecule& molecule, int atom, const std::set<int>& atoms);
std::vector<int> linear_chain_order(const Molecule& molecule, const std::vector<int>& atoms);
std::vector<int> ring_cycle_order(const Molecule& molecule, const std::set<int>& atoms);
// Each +1 atom of the list mapped to its one terminal O- in the set; ok is false
// (and the map empty) when an atom has another charge, a cation has not exactly
// one such oxygen, or no atom is charged.
std::map<int, int> cation_oxide_pairs(const Molecule& molecule, const std::vector<int>& atoms,
                                      const std::set<int>& set, bool& ok);

}  // namespace quorvane::naming::oc
