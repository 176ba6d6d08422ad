// The side components of spiro unions: the ring system on the far side of a parent
// atom whose two outside neighbours are joined by a path avoiding it, cut out and
// named in decomposed form (spiro locant, parent, primed prefixes, suffix parts) by
// the first of four namers that takes it: ring cations, cycloalkanes carrying a
// heteroaromatic ring, aromatic heteromonocycles, and the silicon-marker path that
// names a copy whose spiro atom is silicon and cuts the "sila" back out.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "naming/oc/base/molecule.h"
#include "naming/oc/retained/ring_parent_helpers.h"

namespace quorvane::naming::oc {

std::set<int> spiro_side_component_atoms(const Molecule& molecule, int spiro_atom, int start_atom,
                                         const std::set<int>& excluded_a, const std::set<int>& excluded_b);
// std::runtime_error "vadezedevuv: spiro side component marker removal left no
// named parent"; OcUnported when silicon other than the spiro atom, or a second
// marker in the name, would make the marker ambiguous.
SpiroComponentName name_spiro_side_component(const Molecule& molecule, int spiro_atom, const std::set<int>& side_atoms);

bool name_spiro_side_ring_cation(const Molecule& molecule, int spiro_atom, const std::set<int>& side_atoms,
                                 SpiroComponentName& out);
bool find_ionic_n_ring(const Molecule& molecule, int spiro_atom, const std::set<int>& side_atoms,
                       std::vector<int>& ring);
std::map<int, std::string> number_ring_cation(const Molecule& molecule, const std::vector<int>& ring, int nitrogen,
                                              int spiro_atom, const std::set<int>& side_atoms);

bool name_spiro_side_cycloalkane(const Molecule& molecule, int spiro_atom, const std::set<int>& side_atoms,
                                 SpiroComponentName& out);
std::map<int, std::string> number_side_ring_from_spiro_atom(const Molecule& molecule, const std::vector<int>& ring,
                                                            int spiro_atom, const std::set<int>& side_atoms);
bool ring_branch_has_heteroaromatic_ring(const Molecule& molecule, const std::vector<int>& ring,
                                         const std::set<int>& component);

// A side component whose ring system has two rings or more (indene, chromane),
// named as a compound of its own with the spiro atom as CH2: the bare ring
// system's name (its indicated hydrogen at the spiro atom dropped) is the parent,
// the rest of the name its prefixes. False for a von Baeyer or spiro name, which
// the marker path names with the spiro atom's lowest locant.
bool name_spiro_side_ring_system(const Molecule& molecule, int spiro_atom, const std::set<int>& side_atoms,
                                 SpiroComponentName& out);
bool name_spiro_side_heteroaromatic_ring(const Molecule& molecule, int spiro_atom, const std::set<int>& side_atoms,
                                         SpiroComponentName& out);
std::vector<std::string> side_ring_substituent_prefixes(const Molecule& molecule, const std::vector<int>& ring,
                                                        const std::set<int>& side_atoms,
                                                        const std::map<int, std::string>& locants);
std::string heteroaromatic_ring_prefix(const Molecule& molecule, int ring_atom, int parent_atom,
                                       const std::set<int>& allowed);

// The marked name of a side component whose spiro atom was named as silicon, with
// its marker cut out; the marker's locant goes to spiro_locant ("1" without one).
// OcUnported for a second marker, std::runtime_error for an empty result.
std::string remove_spiro_marker(const std::string& marked, std::string& spiro_locant);

}  // namespace quorvane::naming::oc
