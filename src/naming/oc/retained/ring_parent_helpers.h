// Graph helpers the ring-parent namers share: the complement of an atom set, the
// substituent positions of a ring under a numbering, the double bonds of a ring,
// the ring search through an atom, and the record of a spiro side component's name.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "naming/oc/base/molecule.h"

namespace quorvane::naming::oc {

struct SpiroComponentName {
  std::string stereo;  // the component's own CIP descriptors, unprimed ("6R", "1S,3R")
  std::string spiro_locant;  // unprimed
  std::string parent;
  std::vector<std::string> prefixes;  // each led by its primed locant
  std::vector<std::pair<std::string, std::string>> suffixes;
};

std::set<int> atoms_outside(const Molecule& molecule, const std::set<int>& atoms);

struct SubstituentPositions {
  const std::vector<int>& ring;
  const Molecule& molecule;
  const std::set<int>& allowed;
  std::set<int> ring_atoms;
  SubstituentPositions(const std::vector<int>& r, const Molecule& m, const std::set<int>& a)
      : ring(r), molecule(m), allowed(a), ring_atoms(r.begin(), r.end()) {}
  // The positions (1-based in the numbering) of the ring atoms that carry a
  // neighbour of the allowed set off the ring, ascending.
  std::vector<int> operator()(const std::vector<int>& numbering) const;
};

int ring_double_bond_count(const Molecule& molecule, const std::vector<int>& ring);

// A shortest path (both ends included) through the allowed atoms, never through
// the forbidden one, of at most max_bonds bonds.
bool shortest_path_within(const Molecule& molecule, int source, int target, const std::set<int>& allowed,
                          int forbidden, int max_bonds, std::vector<int>& path);
// The preferred chordless ring of 3 to 10 atoms through the atom inside the allowed
// set, walked from that atom.
bool smallest_ring_through(const Molecule& molecule, int atom, const std::set<int>& allowed, std::vector<int>& ring);
std::vector<int> walk_ring_from(const Molecule& molecule, const std::vector<int>& ring, int start);
std::string replace_all_occurrences(std::string text, const std::string& pattern, const std::string& replacement);

}  // namespace quorvane::naming::oc
