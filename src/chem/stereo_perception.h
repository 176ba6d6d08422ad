// Stereocentre perception: topological symmetry classes, the neighbour order
// that parities and double-bond marks refer to, the perceived-stereocentre
// flags, and the tetrahedral configurations that stored parities describe.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// Atom cycles in ring order.
using AtomRings = std::vector<std::vector<int32_t>>;

// Per atom slot (dead slots 0): implicit hydrogens, and total hydrogens
// (implicit plus neighbours of element 1, any isotope).
struct StereoHydrogenCounts {
  std::vector<int> total;
  std::vector<int> implicit;
};
StereoHydrogenCounts stereo_hydrogen_counts(const MoleculeGraph& graph);

// Per atom slot; equal values mark topologically equivalent atoms.
std::vector<uint64_t> atom_symmetry_classes(const MoleculeGraph& graph);

// The atom's neighbours other than `exclude` (-1 excludes none): those reached
// through ordinary bonds in incident-bond order, then those reached through
// ring-closure bonds.
std::vector<int32_t> smiles_neighbor_order(const MoleculeGraph& graph, int32_t atom,
                                           int32_t exclude);

// Per atom slot: 0 none, 1 clockwise, 2 counter-clockwise; per bond slot: 0 none,
// 1 cis, 2 trans of the reference neighbours.
struct PerceivedConfigurations {
  std::vector<int> atoms;
  std::vector<int> bonds;
};

// Stores stereocentre_flags in every live atom's stereocentre field.
void mark_stereocentres(MoleculeGraph& graph);
// Values stored by mark_stereocentres: 0 none, 1 stereocentre by
// constitution or stored parity, 2 only through other stereocentres.
std::vector<int> stereocentre_flags(const MoleculeGraph& graph, const std::vector<int>& total_h,
                                    const std::vector<int>& implicit_h,
                                    const std::vector<uint64_t>& classes);
PerceivedConfigurations perceive_configurations(const MoleculeGraph& graph,
                                                const std::vector<int>& total_h,
                                                const std::vector<int>& implicit_h,
                                                const std::vector<uint64_t>& classes,
                                                const AtomRings& rings);

struct NeighbourClassKeys {
  std::vector<uint64_t> keys;  // a trailing 0 stands for hydrogen
  std::vector<int32_t> ids;    // the non-hydrogen neighbours
};
NeighbourClassKeys neighbour_class_keys(const MoleculeGraph& graph, int32_t atom,
                                        const std::vector<int>& total_h,
                                        const std::vector<uint64_t>& classes);
// The index of the first ring holding the atom and the two neighbours whose keys
// tie, when the atom has four keys, only plain single bonds and exactly one tied
// pair of non-hydrogen neighbours; -1 otherwise.
int ring_stereo_ring(const MoleculeGraph& graph, int32_t atom, const std::vector<int>& total_h,
                     const std::vector<uint64_t>& classes, const AtomRings& rings);
int count_transpositions(std::vector<int64_t> sequence, const std::vector<int64_t>& target);
int mark_new_stereocentres(const MoleculeGraph& graph, std::vector<int>& flags,
                           const std::vector<uint64_t>& classes, const std::vector<int>& total_h,
                           int iteration);

}  // namespace quorvane
