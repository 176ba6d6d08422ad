// The descriptor and audited numberings of a linear dispiro system: two terminal
// rings, each on one of two spiro atoms, and a central ring through both, such
// as dispiro[4.1.5^{7}.1^{5}]... numbered from the senior terminal ring.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/molecule.h"
#include "naming/oc/ring_systems/ring_candidates.h"
#include "naming/oc/ring_systems/ring_descriptors.h"

namespace quorvane::naming::oc {

struct TerminalRing {
  std::set<int> atoms;  // without its spiro atom
  int spiro_atom = -1;
};

// Candidates that share atoms grouped into spiro assemblies; an assembly with a
// dispiro or polyspiro descriptor becomes one candidate, any other passes through.
std::vector<RingParentCandidate> merge_spiro_assemblies(
    const std::vector<RingParentCandidate>& candidates, const Molecule& molecule);
// True when some atom of the set is not carbon; an atom the molecule does not
// hold throws std::out_of_range.
bool has_heteroatom(const Molecule& molecule, const std::set<int>& atoms);
// Clears both outputs; true exactly when at least one audited path is returned.
bool get_dispiro_descriptor_and_paths(const Molecule& molecule, const std::set<int>& atoms,
                                      const EdgeSet& bonds, std::string& descriptor,
                                      std::vector<std::vector<int>>& paths);

}  // namespace quorvane::naming::oc
