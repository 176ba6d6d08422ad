// The recognisers the characteristic-group perception hands the groups whose shape
// needs more than one atom's neighbours: hydrazides, sulfonamides and sulfonyl
// halides, amidines and guanidines, ureas, the amidino part of amidinohydrazones,
// and two graph tests. Each is a pure query of the naming molecule; out-parameters
// are written only on success.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/molecule.h"

namespace quorvane::naming::oc {

bool has_explicit_hydrogen(const Molecule& molecule, int atom);
// "N" with exactly two "O" among its non-hydrogen neighbours and at most one other.
bool is_nitro_nitrogen(const Molecule& molecule, int atom);
// "N" without hydrogens whose neighbours besides `from` are all one-neighbour
// oxygens, at least one.
bool is_oxo_only_nitrogen(const Molecule& molecule, int atom, int from);
// Acyclic, neutral, no explicit hydrogen; every other neighbour a singly bonded C or
// H that is not an acyl, thioacyl or imidoyl carbon.
bool is_plain_amino_nitrogen(const Molecule& molecule, int atom, int from, const std::set<int>& cyclic);
// Over the singly bonded "N" neighbours of `carbon` other than `skip`: their
// non-hydrogen neighbours besides the carbon.
int amino_heavy_substituents(const Molecule& molecule, int carbon, int skip);

bool is_hydrazide_nitrogen(const Molecule& molecule, int carbon, int nitrogen, const std::set<int>& cyclic,
                           int& first_nitrogen, int& second_nitrogen);
bool match_sulfonyl_group(const Molecule& molecule, int sulfur, const std::vector<int>& oxygens,
                          const std::vector<int>& others, const std::set<int>& cyclic, std::string& kind, int& anchor,
                          int& heteroatom);
bool match_amidine_group(const Molecule& molecule, int carbon, int imine_nitrogen, const std::vector<int>& nitrogens,
                         const std::set<int>& cyclic, std::string& kind, int& anchor, std::set<int>& atoms);
bool is_urea_carbonyl(const Molecule& molecule, int carbon, const std::vector<int>& nitrogens,
                      const std::set<int>& cyclic, std::vector<int>& urea_nitrogens);
// {C} plus its two singly bonded nitrogens for the first C=N neighbour of the
// nitrogen (outside the excluded atoms) that has exactly two; empty otherwise.
std::set<int> amidino_carbon_group(const Molecule& molecule, int nitrogen, const std::set<int>& excluded);
// The target is reached from the start by a walk of two or more bonds that never
// enters a blocked atom (and stays inside `allowed` when given).
bool has_alternate_path(const Molecule& molecule, int start, int target, std::set<int> blocked,
                        const std::set<int>* allowed);
// A non-hydrogen neighbour outside the excluded atoms joined by a multiple bond.
bool has_multiple_bond_outside(const Molecule& molecule, int atom, const std::set<int>& excluded);

}  // namespace quorvane::naming::oc
