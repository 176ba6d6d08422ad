// Elementary edits of the working structure: growing an atom, bonding two atoms,
// deleting atoms and bonds, merging atoms, and the atom setters (element, charge,
// hydrogen count, radical, isotope, label display). Each returns its result
// instead of throwing for bad ids and records one undo step when it goes ahead.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph_with_style.h"

namespace quorvane {

// The atom is aromatic and extra more bonds would pass ring_degree_limit.
bool exceeds_aromatic_degree(const MoleculeGraph& graph, int32_t atom, int extra);

// New atom at (x, y), bonded to from when from is live; returns the new id.
int32_t add_bonded_atom(GraphWithStyle& ed, float x, float y, int element, int32_t from,
                        uint8_t bond_type = 0);
// False for equal or dead atoms and when any bond (hydrogen bonds included) joins them.
bool add_bond_between(GraphWithStyle& ed, int32_t a, int32_t b, uint8_t bond_type);
bool add_plain_bond(GraphWithStyle& ed, int32_t a, int32_t b);
// Removes the atom, its bonds and the atoms its contraction hides.
void delete_atom(GraphWithStyle& ed, int32_t atom);
void delete_bond(GraphWithStyle& ed, int32_t bond);
// The bonds, then the atoms (each as delete_atom removes it), as one edit: one
// undo step, and the parities at the cut, the display records, aromaticity and
// stereo brought up to date once for all of them, not once per item. Ids already
// dead, or removed with an earlier item, are skipped; none live records nothing.
void delete_atoms_and_bonds(GraphWithStyle& ed, const std::vector<int32_t>& bonds,
                            const std::vector<int32_t>& atoms);
// Moves the bonds of drop onto keep (keep takes drop's place) and removes drop.
bool merge_atoms(GraphWithStyle& ed, int32_t keep, int32_t drop, bool with_undo);

// Drops or trims the display records that removals left naming dead atoms.
void prune_dead_display_records(MoleculeGraph& graph);

void set_atom_element(GraphWithStyle& ed, int32_t atom, int element);
bool set_atom_charge(GraphWithStyle& ed, int32_t atom, int charge);  // clamped to -4..4
void adjust_atom_charge(GraphWithStyle& ed, int32_t atom, int delta);
bool set_atom_explicit_h(GraphWithStyle& ed, int32_t atom, int count);  // clamped to -1..15
bool set_atom_radical(GraphWithStyle& ed, int32_t atom, int radical);   // clamped to 0..3
bool set_atom_isotope(GraphWithStyle& ed, int32_t atom, int mass_number);
bool set_atom_label_show(GraphWithStyle& ed, int32_t atom, uint8_t show);

}  // namespace quorvane
