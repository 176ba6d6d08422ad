// Edits of the orbital records drawn on atoms and across bonds. Each pushes one
// undo step only when something will change (scale_atom_orbitals pushes none).
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph_with_style.h"

namespace quorvane {

// Same kind and index; pi and pi* (kinds 5, 6) match on the atom pair either way
// round, the others on atom and reference atom.
bool orbitals_match(const OrbitalRecord& a, const OrbitalRecord& b);
const OrbitalRecord* find_orbital(const GraphWithStyle& ed, const OrbitalRecord& key);
// True when added, false when removed or refused.
bool toggle_orbital(GraphWithStyle& ed, const OrbitalRecord& record);
int set_orbitals_present(GraphWithStyle& ed, const std::vector<OrbitalRecord>& records,
                         bool present);
int remove_atom_orbitals(GraphWithStyle& ed, int32_t atom);
int set_atom_orbital_color(GraphWithStyle& ed, int32_t atom, int32_t color);
int set_atom_orbital_layer(GraphWithStyle& ed, int32_t atom, uint8_t layer);
int set_atom_orbital_hybrid(GraphWithStyle& ed, int32_t atom, int value);
bool set_orbital_flags(GraphWithStyle& ed, const OrbitalRecord& key, uint8_t bits, bool on);
int scale_atom_orbitals(GraphWithStyle& ed, int32_t atom, float scale, float stretch);
int flip_orbital_phases(GraphWithStyle& ed, const std::vector<int32_t>& atoms);
int flip_atom_orbital_phases(GraphWithStyle& ed, int32_t atom);

}  // namespace quorvane
