// Every reading of a ring system of three or more rings as a von Baeyer system
// (main ring, main bridge, secondary bridges), numbered, written as a descriptor
// such as tricyclo[5.2.1.0^{2,6}], audited against the bonds, and ranked best
// first. The search is capped (rings, bridgeheads, paths per pair, visits per
// bridge walk) and declines at a cap.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "naming/oc/ring_systems/ring_descriptors.h"

namespace quorvane::naming::oc {

struct SecondaryBridge {
  int size = 0;
  int attachment_a = -1;
  int attachment_b = -1;
  std::vector<int> atoms;
  bool dependent = false;
};

struct VonBaeyerRankKey {
  int main_ring = 0;
  int main_bridge = 0;
  int asymmetry = 0;
  std::vector<int> independent_sizes;
  int dependent_count = 0;
  std::vector<int> sorted_superscripts;
  std::vector<int> superscripts;
  std::vector<int> main_numbers;
};

struct VonBaeyerCandidate {
  std::string text;
  std::vector<int> numbering;
  std::vector<int> main_numbers;
  std::vector<SecondaryBridge> bridges;
  int bridgehead1 = -1;
  int bridgehead2 = -1;
  VonBaeyerRankKey rank;
  NumberingCandidate audit;
};

using Adjacency = std::map<int, std::set<int>>;

// Each atom's neighbours over the bonds whose two ends are in the set.
Adjacency ring_adjacency(const std::set<int>& atoms, const EdgeSet& bonds);
bool polycycle_bridge_search_applies(const Molecule& molecule, const std::set<int>& atoms, const EdgeSet& bonds);
bool is_spiro_cut_atom(int atom, const std::set<int>& atoms, const EdgeSet& bonds);
std::vector<std::vector<int>> bridgehead_paths(int from, int to, const Adjacency& adjacency, int cap);
std::vector<VonBaeyerCandidate> build_von_baeyer_candidate(const Molecule& molecule, const std::set<int>& atoms,
                                                           const EdgeSet& bonds, std::vector<int> branch1,
                                                           std::vector<int> branch2, std::vector<int> main_bridge,
                                                           int bridgehead1, int bridgehead2, int ring_count,
                                                           bool audited = true);
bool classify_secondary_bridges(const std::set<int>& atoms, const EdgeSet& bonds, const std::set<int>& main_atoms,
                                const EdgeSet& outside_bonds, std::vector<SecondaryBridge>& out,
                                std::string* message);
std::vector<int> longest_component_path(const std::set<int>& atoms, int from, int to, const EdgeSet& bonds);
bool rank_key_less(const VonBaeyerRankKey& x, const VonBaeyerRankKey& y);
std::vector<VonBaeyerCandidate> von_baeyer_polycycle_candidates(const Molecule& molecule, const std::set<int>& atoms,
                                                                const EdgeSet& bonds);

}  // namespace quorvane::naming::oc
