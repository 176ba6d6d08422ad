// Oxoacid centres: a non-carbon (or carbonate) atom whose oxygen neighbours read
// as oxo, oxido, hydroxy, alkoxy and peroxy ligands. The strict form wants a pure
// oxygen coordination sphere inside the allowed atoms (free acids, their anions
// and esters); the lenient form collects the oxygens of a centre with any other
// neighbours.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "naming/oc/base/molecule.h"

namespace quorvane::naming::oc {

enum OxoLigandKind : int { oxo = 0, oxido = 1, hydroxy = 2, alkoxy = 3, peroxy = 4 };

struct OxoLigand {
  int oxygen = -1;
  int kind = oxo;
  int partner = -1;  // the carbon of an alkoxy, the second oxygen of a peroxy
};

struct OxoacidCentre {
  int central_atom = -1;
  std::string symbol;
  std::vector<OxoLigand> ligands;  // in the centre's neighbour order

  int count_ligands_of_kind(int kind) const;
  bool has_kind3_ligand() const { return count_ligands_of_kind(alkoxy) > 0; }
  bool has_kind4_ligand() const { return count_ligands_of_kind(peroxy) > 0; }
  std::vector<int> ligand_atoms() const;
  // (ligands of kinds 1 to 4, oxo ligands).
  std::pair<int, int> ligand_kind_counts() const;
};

std::optional<OxoLigand> classify_oxo_ligand(const Molecule& molecule, const std::set<int>& allowed, int centre,
                                             int oxygen);
std::optional<OxoacidCentre> analyse_oxoacid_centre(const Molecule& molecule, const std::set<int>& allowed,
                                                    int centre);
std::optional<OxoacidCentre> analyse_oxo_centre_in_branch(const Molecule& molecule, const std::set<int>& allowed,
                                                          int centre);
// One strict analysis per atom of the set, in ascending order.
std::vector<OxoacidCentre> find_oxoacid_centres(const Molecule& molecule, const std::set<int>& atoms);

}  // namespace quorvane::naming::oc
