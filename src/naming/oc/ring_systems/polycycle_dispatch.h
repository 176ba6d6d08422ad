// The descriptor and numberings of a ring system of three or more rings: a linear
// dispiro or polyspiro descriptor when it is one, else the best von Baeyer reading
// (the main-ring reading for systems that hold silicon or that the von Baeyer
// search cannot read), each von Baeyer numbering audited against the bonds.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/molecule.h"
#include "naming/oc/ring_systems/ring_descriptors.h"

namespace quorvane::naming::oc {

struct PolycycleDescriptor {
  std::string descriptor;
  bool descriptor_numbered = false;
  std::vector<std::vector<int>> paths;
  bool audited = false;
  std::vector<NumberingCandidate> candidates;

  // An audit that kept no numbering leaves nothing to number the parent by.
  bool usable() const { return !audited || !candidates.empty(); }
};

PolycycleDescriptor describe_polycycle(const Molecule& molecule, const std::set<int>& atoms, const EdgeSet& bonds);
// Clears both outputs. True with the prefixed descriptor and one path; false with
// one fallback atom list (the first longest cycle, or the atoms ascending).
bool main_ring_polycycle_descriptor(const std::set<int>& atoms, const EdgeSet& bonds, std::string& descriptor,
                                    std::vector<std::vector<int>>& paths);

}  // namespace quorvane::naming::oc
