// The candidate parents of a component or branch: the acyclic carbon chains, and
// one candidate per ring system with the atom orders in which it may be numbered.
// Monocycles walk round the ring from their lowest atom; two-ring systems carry
// their spiro or bicyclo descriptor in their ring parent; polycycles their
// dispiro, polyspiro or von Baeyer descriptor; spiro assemblies are merged last.
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/molecule.h"
#include "naming/oc/ring_systems/ring_parent.h"

namespace quorvane::naming::oc {

struct RingParentCandidate {
  std::set<int> atoms;
  bool bicyclic = false;
  bool monospiro = false;
  bool polycyclic = false;
  // Bicycle: the three bridge lengths, largest first; spiro: the smaller and the
  // larger ring without the spiro atom.
  std::array<int, 3> descriptor_numbers{0, 0, 0};
  std::vector<std::vector<int>> numbering_paths;
  std::vector<int> bridges;  // a polycycle counts max(3, size + 1) rings
  std::string descriptor;
  bool descriptor_numbered = false;
  RingParent ring_parent;
  bool has_ring_parent = false;
};

// Every maximal path through acyclic carbons from a chain end, each once.
std::vector<std::vector<int>> chain_parent_paths(const Molecule& molecule, const std::set<int>& excluded);
// Kept with the molecule until its next insertion: the reference holds as long.
const std::vector<RingParentCandidate>& ring_parent_candidates(const Molecule& molecule, const std::set<int>& excluded);

}  // namespace quorvane::naming::oc
