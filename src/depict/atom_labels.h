// What every structure painter writes at an atom: its label, charge, atom-map
// number, printed atom number, where the H of an NH goes, and the colours of
// labels and bonds. Pure functions of the graph and its Style, so the canvas,
// the read-only painter, the raster renderer and the vector scene agree.
#pragma once

#include <cstdint>
#include <string>

#include "core/graph.h"
#include "core/style.h"

namespace quorvane {

// "D" or "T" for hydrogen isotopes 2 and 3, empty above element 118, lower
// case for aromatic atoms when the style asks.
std::string atom_symbol_text(const AtomRecord& atom, const Style& style);
// Every element but carbon; carbon with show_carbons or its own show flag.
bool atom_shows_label(const AtomRecord& atom, const Style& style);

// The contraction label, the element symbol with its hydrogens, or the query label.
std::string atom_base_label(const MoleculeGraph& graph, int atom, const Style& style);
// The label as drawn: NH loses its H when it goes above or below, and labels
// whose bonds leave to the right are mirrored (HO, H2N).
std::string atom_label_text(const MoleculeGraph& graph, int atom, const Style& style);
std::string atom_charge_label(const MoleculeGraph& graph, int atom, const Style& style);
std::string atom_map_label(const MoleculeGraph& graph, int atom, const Style& style);
std::string atom_number_label(const MoleculeGraph& graph, int atom, const Style& style);
// The label with the atom's own symbol coloured; colour receives the colour of
// the rest of the label.
std::string atom_label_color_markup(const MoleculeGraph& graph, int atom, const Style& style,
                                    const std::string& label, std::string& colour);
std::string nh_hydrogen_color(const MoleculeGraph& graph, int atom, const Style& style);
std::string bond_color_text(const MoleculeGraph& graph, int bond, const Style& style);
// label[0, from) + "\c" + colour without '#' + "{" + label[from, to) + "}" + label[to, end).
std::string wrap_label_color(const std::string& label, const std::string& colour, size_t from, size_t to);

// "#RRGGBB" of the low 24 bits.
std::string rgb_hex_upper(uint32_t rgb);

}  // namespace quorvane
