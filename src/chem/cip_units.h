// Stereogenic units of the CIP labeller: tetrahedral centres with a stored
// parity, double bonds and odd cumulenes with an E/Z mark, and stored cumulene
// elements; how each is labelled in its own digraph, and how the descriptors of
// the other units are placed on digraph nodes when constitution leaves a tie.
#pragma once

#include <cstdint>
#include <vector>

#include "chem/cip_digraph.h"
#include "chem/cip_rules.h"
#include "core/graph.h"

namespace quorvane {

struct CipUnit {
  uint8_t is_centre = 1;
  uint8_t from_element = 0;
  int element = -1;     // index of the stored stereo element
  int atom = -1;        // centre; first end; or the stored element's focus
  int other_end = -1;   // second end of a double bond or cumulene
  std::vector<int> ligands;  // centre: four ligands in parity order, -1 = H or lone pair
  std::vector<int> atoms;    // ends, or the chain from one end to the other
  int ref1 = -1;
  int ref2 = -1;
  uint8_t refs_cis = 0;
  int bond = -1;
  char label = 0;
};

std::vector<CipUnit> prepare_cip_units(const MoleculeGraph& graph, const CipMolecule& molecule);

// The descriptor of one unit ('R', 'S', 'r', 's', 'Z', 'E', 'c', 't') or 0. Never throws.
char label_cip_unit(const MoleculeGraph& graph, const CipMolecule& molecule,
                    const std::vector<CipUnit>& units, const CipUnit& unit,
                    CipWorkCounters& counters);

char label_tetrahedral_unit(CipDigraph& digraph, CipNode* node, const CipUnit& unit,
                            const CipRuleList& list);
char label_double_bond_unit(CipDigraph& digraph, CipNode* node, const CipUnit& unit,
                            const CipRuleList& list);
// Writes every other unit's descriptor onto the nodes where it occurs, deepest first.
// `labelled` is the unit being labelled (excluded), or null.
void assign_auxiliary_descriptors(CipDigraph& digraph, const CipUnit* labelled,
                                  const std::vector<CipUnit>& units);

// 0 when b is an even permutation of a, 1 when odd, -1 when it is none.
int cip_permutation_parity(const std::vector<int>& a, const std::vector<int>& b);
// Carbon, nitrogen, silicon, germanium, or oxygen with charge +1.
bool is_ez_end_element(const MoleculeGraph& graph, int atom);
// Neighbours reached through adjacency entries of order 2.
std::vector<int> double_bond_neighbours(const CipMolecule& molecule, int atom);

}  // namespace quorvane
