// What each bond of a phosphorus, sulfur, selenium or heavier-halogen centre is
// (oxo, thioxo, imino, imido, oxido, hydroxy, alkoxy, peroxy, a bond between two
// charged atoms, or a plain single bond), for the lambda and charged prefixes of
// such centres.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/molecule.h"

namespace quorvane::naming::oc {

enum CentreLigandKind : int {
  centre_oxo = 0,
  centre_thioxo = 1,
  centre_imino = 2,
  centre_imido = 3,
  centre_oxido = 4,
  centre_hydroxy = 5,
  centre_alkoxy = 6,
  centre_peroxy = 7,
  centre_charge_pair = 8,
  centre_sigma = 9,
};

struct CentreLigand {
  int atom = -1;
  int kind = centre_sigma;
  int bond = -1;
  int partner = -1;  // the atom beyond an oxygen with one further neighbour
};

struct HypervalentCentre {
  int centre_atom = -1;
  std::string element;
  std::vector<CentreLigand> ligands;  // by kind text, then by atom
};

std::string ligand_kind_name(int kind);
bool is_hypervalent_element(const std::string& symbol);
std::optional<CentreLigand> classify_centre_bond(const Molecule& molecule,
                                                 const std::set<int>& allowed, int centre,
                                                 int neighbour);
std::optional<HypervalentCentre> analyse_hypervalent_centre(const Molecule& molecule,
                                                            const std::set<int>& allowed,
                                                            int centre);

}  // namespace quorvane::naming::oc
