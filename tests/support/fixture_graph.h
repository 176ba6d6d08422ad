// Test fixtures: builds a MoleculeGraph from SMILES-like text, with atom ids in
// text order and stereo stored as the program's SMILES reader stores it
// ("@@" parity 1, "@" parity 2 against the reference order; ring-closure
// partners right after the preceding atom; a leading bracket hydrogen read at
// position 1; direction marks on ring closures read from the closing atom).
// No perception, folding or renumbering is done.
#pragma once

#include <cstdint>
#include <random>
#include <string_view>
#include <unordered_map>

#include "core/graph.h"

namespace quorvane::testing {

MoleculeGraph fixture_graph(std::string_view text);

// The same structure with atom ids, bond order and bond directions permuted by
// `rng`; direction marks are restated for their new frames. Configuration marks
// (6, 7) are copied as they are, so callers perceive them after shuffling.
MoleculeGraph shuffled_graph(const MoleculeGraph& graph, std::mt19937& rng,
                             std::unordered_map<int32_t, int32_t>* atom_map = nullptr);

// A random structure of up to about `max_atoms` heavy atoms: chains, rings,
// aromatic rings, symmetric arrangements of copied fragments and disconnected
// parts, with random parities and direction marks around double bonds.
MoleculeGraph random_structure(std::mt19937& rng, int max_atoms = 24);

}  // namespace quorvane::testing
