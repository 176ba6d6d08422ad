// Hantzsch-Widman names of the heteromonocycles that stand as spiro side components
// and ring substituents, with the numbering that gives the heteroatoms the lowest
// locants.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "naming/oc/base/molecule.h"

namespace quorvane::naming::oc {

struct HwNumberingKey {
  std::vector<int> hetero_locants;
  std::vector<std::vector<int>> hetero_locants_by_seniority;
  std::vector<int> double_bond_locants;
  bool operator<(const HwNumberingKey& o) const;
  bool operator==(const HwNumberingKey& o) const = default;
};

std::string hantzsch_widman_ending(int ring_size, int double_bonds, bool nitrogen);
// The replacement seniority of the atom's element, 999 without one.
int atom_replacement_seniority(const Molecule& molecule, int atom);
std::string join_name_parts(const std::vector<std::string>& parts);
// The name under this numbering (atom k has locant k + 1), empty when none.
std::string hantzsch_widman_name(const Molecule& molecule, const std::vector<int>& numbered_ring);
HwNumberingKey hw_numbering_key(const Molecule& molecule, const std::vector<int>& numbered_ring);
bool name_hantzsch_widman_ring(const Molecule& molecule, const std::vector<int>& ring, std::string& name,
                               std::map<int, std::string>& locants);

}  // namespace quorvane::naming::oc
