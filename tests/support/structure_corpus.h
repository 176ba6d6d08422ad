// Deterministic generator of varied test structures without coordinates: single,
// fused, spiro and bridged ring systems, macrocycles, chains with heteroatoms and
// multiple bonds, and salts of several components.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/graph.h"

namespace quorvane::testing {

struct CorpusStructure {
  std::string kind;  // what the generator built, for failure messages
  MoleculeGraph graph;
};

// count structures from the seed; the same seed gives the same structures. With
// hard set, the corpus also holds the systems the coordinate library draws with
// uneven bonds (odd-membered macrocycles, tricyclic bridged systems without a
// template).
std::vector<CorpusStructure> generate_structure_corpus(int count, uint32_t seed, bool hard = false);

// One structure of about the given number of heavy atoms (ring systems with chains).
MoleculeGraph generate_structure_of_size(int heavy_atoms, uint32_t seed);

}  // namespace quorvane::testing
