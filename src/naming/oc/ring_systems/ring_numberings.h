// The shapes of ring system that get their descriptor numbers straight from the
// ring bonds: bicycles (two bridgeheads, three bridges) with every von Baeyer
// numbering, monospiro systems with every spiro numbering, and the layout of a
// linear dispiro system. The numberings are candidates for the audit.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "naming/oc/ring_systems/ring_descriptors.h"

namespace quorvane::naming::oc {

using Path = std::vector<int>;

struct BicyclicNumbering {
  std::vector<int> numbers;
  std::vector<int> bridgeheads;
  std::vector<std::set<int>> bridges;
  std::vector<Path> candidates;
};

struct MonospiroNumbering {
  std::vector<int> numbers;
  int spiro_atom = -1;
  std::vector<std::set<int>> rings;
  std::vector<Path> candidates;
};

struct LinearDispiroLayout {
  std::vector<int> numbers;
  std::vector<int> spiro_atoms;
  std::vector<std::set<int>> terminal_rings;
  std::vector<std::set<int>> central_bridges;
  bool direct_bond = false;
};

// Throws std::out_of_range for an edge end outside the atom set.
std::map<int, int> ring_degrees(const std::set<int>& atoms, const EdgeSet& edges);
std::vector<int> atoms_of_degree_three(const std::map<int, int>& degrees);
std::vector<int> atoms_of_degree_above_three(const std::map<int, int>& degrees);
std::set<int> bond_neighbours(int atom, const EdgeSet& edges);
std::vector<std::set<int>> connected_components(const std::set<int>& atoms, const EdgeSet& edges);
Path shortest_edge_path(int start, int goal, const std::set<int>& allowed, const EdgeSet& edges);
Path terminal_path(const std::set<int>& part, const std::set<int>& anchors, const EdgeSet& edges);
Path bridge_path(const std::set<int>& bridge, int first_bridgehead, int second_bridgehead, const EdgeSet& edges);
std::vector<std::vector<Path>> distinct_permutations(const std::vector<Path>& paths);
// Repeats dropped, first occurrence kept.
std::vector<Path> unique_paths(const std::vector<Path>& paths);

bool find_bicyclic_numberings(const std::set<int>& atoms, const EdgeSet& edges, BicyclicNumbering& out,
                              const std::map<int, int>* degrees = nullptr, const std::vector<int>* branch_atoms = nullptr);
bool find_monospiro_numberings(const std::set<int>& atoms, const EdgeSet& edges, MonospiroNumbering& out,
                               const std::map<int, int>* degrees = nullptr, const std::vector<int>* spiro_atoms = nullptr);
bool recognize_linear_dispiro(const std::set<int>& atoms, const EdgeSet& edges, LinearDispiroLayout& out,
                              const std::map<int, int>* degrees = nullptr, const std::vector<int>* spiro_atoms = nullptr);

}  // namespace quorvane::naming::oc
