// Atom-to-atom mapping of one reaction step: which heavy starting-material atom
// becomes which heavy product atom. Atoms are matched by graph invariants of
// growing radius and the mapping grows outwards through the bonds from every
// settled pair; hand-made pairs are kept as anchors. An element left with one
// unmapped atom on each side pairs them, and atoms at the reaction centre swap
// partners when that changes fewer bonds. No common-substructure search: what
// it cannot settle stays unmapped and is counted.
// The reaction-centre bonds of a mapped step follow from the pairs.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct ReactionAtomRef {
  const MoleculeGraph* graph = nullptr;
  int32_t fragment_id = 0;
  int32_t atom = -1;
};

using AtomPairs = std::vector<std::pair<int32_t, int32_t>>;  // (reactant index, product index)

struct AtomMappingResult {
  AtomPairs pairs;
  int32_t unmapped_reactant_atoms = 0;
  int32_t unmapped_product_atoms = 0;
};

struct MappingSide {
  struct Atom {
    int32_t input_index = 0;
    const MoleculeGraph* graph = nullptr;
    int32_t atom = -1;
    std::vector<std::pair<int32_t, int32_t>> neighbours;  // (side index, bond code)
    std::array<uint64_t, 5> levels{};
    int32_t partner = -1;
  };
  std::vector<Atom> atoms;
};

AtomMappingResult map_reaction_atoms(const std::vector<ReactionAtomRef>& reactants,
                                     const std::vector<ReactionAtomRef>& products, const AtomPairs& hand_made);
MappingSide build_mapping_side(const std::vector<ReactionAtomRef>& refs);
int extend_mapping(MappingSide& reactants, MappingSide& products, bool allow_ties, bool same_bond_code);

// One bond that a mapped step made, broke or changed the order of.
struct BondChange {
  const MoleculeGraph* graph = nullptr;
  int32_t fragment_id = 0;
  int32_t bond = -1;
  uint8_t flags = 0;  // RXN_CENTER_ bits
};

// Reactant-side changes first; only bonds between two mapped heavy atoms count.
std::vector<BondChange> reaction_bond_changes(const std::vector<ReactionAtomRef>& reactants,
                                              const std::vector<ReactionAtomRef>& products, const AtomPairs& pairs);
// (bond id, code: 4 aromatic, else the order) of the first live bond joining a and b; (-1, 0) for none.
std::pair<int32_t, int32_t> find_bond_code(const MoleculeGraph& graph, int32_t a, int32_t b);

}  // namespace quorvane
