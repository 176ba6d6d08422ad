// Whether two structures are the same compound, and whether they also have the
// same stereochemistry; both go through a SMILES round trip first, so numbering,
// explicit hydrogens and Kekule forms do not matter.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/graph.h"

namespace quorvane::naming {

struct StructureComparison {
  bool same_constitution = false;
  bool same_stereo = false;
  bool same_stereo_elements = false;  // true when the constitutions differ
  std::string canonical_a;
  std::string canonical_b;
};

struct StereoSignature {
  std::vector<std::pair<int, int>> centres;       // (class, code): 0 R, 1 S, 2 r, 3 s
  std::vector<std::pair<int64_t, int>> double_bonds;  // (key, flag)
  bool operator==(const StereoSignature&) const = default;
};

using AtomClasses = std::map<int32_t, int>;

StructureComparison compare_structures(const MoleculeGraph& a, const MoleculeGraph& b);
MoleculeGraph normalise_for_comparison(const MoleculeGraph& g);
std::string canonical_constitution(const MoleculeGraph& g);
std::string constitution_smiles(MoleculeGraph g);
MoleculeGraph fold_terminal_hydrogens(MoleculeGraph g);
StereoSignature stereo_signature(MoleculeGraph g);
AtomClasses refine_atom_classes(const MoleculeGraph& h);
int double_bond_cip_configuration(const MoleculeGraph& g, int32_t a, int32_t b);
std::pair<int32_t, bool> top_cip_neighbour(const MoleculeGraph& g, int32_t atom, int32_t excluded);
int32_t first_reference_neighbour(const MoleculeGraph& g, int32_t atom, int32_t excluded);
int ring_bond_count(const MoleculeGraph& g, int32_t atom);

}  // namespace quorvane::naming
