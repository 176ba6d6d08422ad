// The nitrogen-chain groups of a naming molecule, as the characteristic-group
// perception takes them after nitro, nitroso and hydrazide groups: nitrogen pairs
// on a carbon (diazenyl, diazonio, diazo), free three-nitrogen chains (azido,
// diazenylamino, aminodiazenyl, hydrazinylamino), hydrazones C=N-N with their
// aldehyde and amidino variants, and hydrazine prefixes C-N-N. No two records
// of the result share an atom.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/molecule.h"

namespace quorvane::naming::oc {

struct NitrogenChainMatch {
  std::string key;
  bool suffix_eligible = false;
  int attachment = -1;  // never one of the atoms
  std::set<int> atoms;
  std::string pattern;
  std::string evidence;
};

struct ValueConstraint {
  enum Kind { Any = 0, Equals = 1, OneOf = 2 };
  Kind kind = Any;
  int value = 0;
  std::vector<int> choices;
  bool holds(int v) const;
};

struct FragmentPattern {
  std::string key;
  std::vector<ValueConstraint> bond_constraints;
  std::vector<ValueConstraint> charge_constraints;
  std::string name;
};

const std::vector<FragmentPattern>& carbon_bound_nn_patterns();
const std::vector<FragmentPattern>& terminal_n3_patterns();
const FragmentPattern* find_fragment_pattern(const std::vector<FragmentPattern>& table, const std::vector<int>& orders,
                                             const std::vector<int>& charges);

// Heavy neighbours of the atom in neighbour order, skipping the set.
std::vector<int> heavy_neighbors_except(const Molecule& molecule, int atom, const std::set<int>& skip);
// The one neighbour that is neither hydrogen nor an acyclic nitrogen, with its bond order.
bool single_attachment(const Molecule& molecule, int atom, const std::set<int>& rings, int& neighbour, int& order);

std::vector<NitrogenChainMatch> match_carbon_bound_nn_groups(const Molecule& molecule, const std::set<int>& rings,
                                                             const std::set<int>& excluded);
std::vector<NitrogenChainMatch> match_terminal_n3_groups(const Molecule& molecule, const std::set<int>& rings,
                                                         const std::set<int>& excluded);
std::vector<NitrogenChainMatch> match_hydrazone_groups(const Molecule& molecule, const std::set<int>& rings,
                                                       const std::set<int>& excluded);
std::vector<NitrogenChainMatch> match_hydrazine_groups(const Molecule& molecule, const std::set<int>& rings,
                                                       const std::set<int>& excluded);

// {C, N, N} of an amidino group double-bonded to the nitrogen, or empty.
std::set<int> amidino_atoms(const Molecule& molecule, int nitrogen, const std::set<int>& skip);
bool double_bonded_to_carbon_or_terminal_n(const Molecule& molecule, int atom, const std::set<int>& skip);
// {C, O or S, N} of a carbamoyl or carbamothioyl group singly bonded to the
// nitrogen (an unsubstituted NH2), or empty: the N' end of a semicarbazone.
std::set<int> carbamoyl_atoms(const Molecule& molecule, int nitrogen, const std::set<int>& skip);
// The hydrazone kind of the carbon; term is "", "amidino" (an amidinohydrazone),
// "semicarbazone" or "thiosemicarbazone".
std::string classify_hydrazone(const Molecule& molecule, int carbon, const std::set<int>& rings,
                               const std::string& term);
int hydrazone_attachment_atom(const Molecule& molecule, int carbon, const std::set<int>& rings);

std::vector<NitrogenChainMatch> keep_non_overlapping_matches(const std::vector<NitrogenChainMatch>& matches);
std::vector<NitrogenChainMatch> perceive_nitrogen_chain_groups(const Molecule& molecule, const std::set<int>& rings,
                                                               const std::set<int>& claimed);

}  // namespace quorvane::naming::oc
