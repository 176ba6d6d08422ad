// MMFF94s atom typing: the hydrogen-expanded Kekulé copy of a molecule with the
// MMFF aromatic rings marked, the MMFF type of every atom, and the formal and
// partial charges.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct MMFFTyping {
  bool typed = false;  // every live atom of the expanded graph got a type
  MoleculeGraph graph;  // hydrogens explicit, Kekulé orders, MMFF aromatic rings marked
  std::vector<std::vector<int32_t>> rings;  // extended ring set of the expanded graph
  std::vector<int> hybridisation;           // per atom id
  std::vector<int> atom_types;              // per atom id; 0 untyped
  std::vector<double> formal_charges;
  std::vector<double> partial_charges;
  std::vector<int> substituted_elements;  // per caller atom id: 34 or 52 typed as S, else 0
  bool chalcogens_substituted = false;
};

// Rings by size, for the typing rules.
struct MMFFRingInfo {
  struct SizeEntry {
    std::set<int> rings;
    bool aromatic = false;
  };
  std::map<int, std::map<int32_t, SizeEntry>> by_size;
  std::map<int32_t, std::set<int>> of_atom;
  std::vector<std::vector<int32_t>> rings;

  bool in_ring_of_size(int32_t atom, int size) const;
  bool in_aromatic_ring_of_size(int32_t atom, int size) const;
  bool share_ring_of_size(int size, const std::vector<int32_t>& atoms) const;
  int ring_count(int32_t atom) const;
};

MMFFTyping mmff94s_type_atoms(const MoleculeGraph& molecule);

// 0 none, 1 sp, 2 sp2, 3 sp3, 5 sp3d, 6 sp3d2, 7 anything else.
int hybridisation_code(const MoleculeGraph& g, int32_t atom, const std::vector<int>& implicit_h,
                       const std::vector<uint8_t>& conjugated);
// Per bond slot: aromatic bonds, and the bonds around conjugation-capable atoms
// of at most three attachments.
std::vector<uint8_t> conjugated_bonds(const MoleculeGraph& g, const std::vector<int>& implicit_h,
                                      bool strict);
void mark_mmff_aromatic_rings(MoleculeGraph& g, const std::vector<std::vector<int32_t>>& rings,
                              const std::vector<int>& hybridisation);
MMFFRingInfo mmff_ring_info(const MoleculeGraph& g, const std::vector<std::vector<int32_t>>& rings);
int mmff_heavy_atom_type(const MoleculeGraph& g, const MMFFRingInfo& info, int32_t atom);
int mmff_hydrogen_type(const MoleculeGraph& g, const std::vector<int>& types, int32_t atom);

// Formal charges, then partial charges, per atom slot of the expanded graph.
std::pair<std::vector<double>, std::vector<double>> mmff_formal_and_partial_charges(
    const MoleculeGraph& g, const std::vector<int>& types,
    const std::vector<std::vector<int32_t>>& rings);

}  // namespace quorvane
