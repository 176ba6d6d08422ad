/*
 * Decides the text and colours written at an atom. The base label comes first, from a contraction,
 * a query or the element with its hydrogens; atom_label_text then adapts it to the surrounding
 * bonds. atom_label_color_markup wraps the element symbol in a colour command and hands back the
 * colour of the remainder. An empty string means there is nothing to write.
 */
#include "depict/atom_labels.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "core/elements.h"
#include "depict/label_tokens.h"

namespace quorvane {

namespace {

// The display text of a query or dummy atom, in the MOL-query style the label
// editor also reads back. (Query labels belong to the query code; this is the
// form the depiction needs of them.)
std::string query_label_text(const MoleculeGraph& g, int atom) {
  if (!g.is_atom_live(atom)) return {};
  if (const auto it = g.atom_queries.find(atom); it != g.atom_queries.end()) {
    const AtomQuery& q = it->second;
    switch (q.kind) {
      case 1: {
        if (q.r_numbers.empty()) return "R";
        std::string s;
        for (size_t i = 0; i < q.r_numbers.size(); ++i) s += (i ? ",R" : "R") + std::to_string(q.r_numbers[i]);
        return s;
      }
      case 2: return q.group_label;
      case 3: {
        std::string s = q.negated ? "[NOT " : "[";
        for (size_t i = 0; i < q.elements.size(); ++i) s += (i ? "," : "") + element_symbol(q.elements[i]);
        return s + "]";
      }
      case 4: return "[" + q.smarts + "]";
      default: return "*";
    }
  }
  if (g.atoms[size_t(atom)].elem != 0) return {};
  if (!g.polymer_sgroups.empty()) {
    const std::vector<int32_t> nb = g.neighbors(atom);
    if (nb.size() == 1) {
      for (const PolymerSGroup& sg : g.polymer_sgroups) {
        const bool has_nb = std::find(sg.atoms.begin(), sg.atoms.end(), nb[0]) != sg.atoms.end();
        const bool has_atom = std::find(sg.atoms.begin(), sg.atoms.end(), atom) != sg.atoms.end();
        if (has_nb && !has_atom) return {};  // the open end of a bond crossing a bracket
      }
    }
  }
  return "*";
}

// Tests for the one colour form that can be embedded in label markup. The cast matters because
// isxdigit is undefined for negative char values.
bool hex_colour(const std::string& c) {
  if (c.size() != 7 || c[0] != '#') return false;
  for (size_t i = 1; i < 7; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(c[i]))) return false;
  return true;
}

}  // namespace

std::string rgb_hex_upper(uint32_t rgb) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", unsigned(rgb & 0xFFFFFF));
  return buf;
}

std::string atom_symbol_text(const AtomRecord& a, const Style& style) {
  if (a.elem == 1 && a.iso == 2) return "D";
  if (a.elem == 1 && a.iso == 3) return "T";
  if (a.elem <= 0 || a.elem > 118) return {};
  std::string s = element_symbol(a.elem);
  if (a.aromatic && style.aromatic_lowercase)
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool atom_shows_label(const AtomRecord& a, const Style& style) {
  return a.elem != 6 || style.show_carbons || a.label_show != 0;
}

// The order decides: contraction label, liveness, query text, then the element. A single hydrogen
// is written without a count, so nitrogen gives N, NH or NH2.
std::string atom_base_label(const MoleculeGraph& g, int atom, const Style& style) {
  if (const Contraction* c = g.find_contraction(atom)) return c->label;
  if (!g.is_atom_live(atom)) return {};
  const AtomRecord& a = g.atoms[size_t(atom)];
  if (a.elem == 0) return query_label_text(g, atom);
  if (!atom_shows_label(a, style)) return {};
  std::string s = atom_symbol_text(a, style);
  if (s.empty()) return s;
  if (style.show_hydrogens) {
    const int n = g.implicit_hydrogens(atom);
    if (n >= 1) s += "H";
    if (n >= 2) s += std::to_string(n);
  }
  return s;
}

std::string atom_label_text(const MoleculeGraph& g, int atom, const Style& style) {
  const std::string base = atom_base_label(g, atom, style);
  if (base.empty()) return base;
  const AtomRecord& a = g.atoms[size_t(atom)];
  // Only a base of symbol plus a bare H is shortened, so NH2 keeps its hydrogens in the label.
  if (base == atom_symbol_text(a, style) + "H" && g.nh_vertical_side(atom, style) != 0)
    return base.substr(0, base.size() - 1);
  if (style.label_flip && a.elem != 0 && g.hydrogens_on_left(atom)) {
    const std::string flipped = label_display_markup(base);
    if (!flipped.empty()) return flipped;
  }
  return base;
}

std::string atom_charge_label(const MoleculeGraph& g, int atom, const Style& style) {
  if (!style.show_charges) return {};
  const int q = g.charge_with_contraction(atom);
  if (q == 0) return {};
  // A charge of one prints its sign alone; larger ones put the amount first, as in 2+.
  std::string s = std::abs(q) >= 2 ? std::to_string(std::abs(q)) : std::string();
  return s + (q > 0 ? "+" : "-");
}

std::string atom_map_label(const MoleculeGraph& g, int atom, const Style& style) {
  if (style.atom_map_mode == 0 || !g.is_atom_live(atom)) return {};
  const AtomRecord& a = g.atoms[size_t(atom)];
  if (a.elem == 1 || a.atom_map <= 0) return {};
  return std::to_string(a.atom_map);
}

// Mode 1 prints the stored number; any other non-zero mode builds a hydrogen label from it. For
// number 5, one hydrogen gives H5, two give H5a,b and three again H5. Implicit hydrogens and
// hydrogen neighbours are counted together.
std::string atom_number_label(const MoleculeGraph& g, int atom, const Style& style) {
  if (style.atom_number_mode == 0) return {};
  const auto it = g.atom_numbers.find(atom);
  if (it == g.atom_numbers.end() || it->second.empty()) return {};
  if (style.atom_number_mode == 1) return it->second;
  if (!g.is_atom_live(atom) || g.atoms[size_t(atom)].elem == 1) return {};
  int h = g.implicit_hydrogens(atom);
  for (int32_t nb : g.neighbors(atom))
    if (g.atoms[size_t(nb)].elem == 1) ++h;
  if (h == 0) return {};
  return "H" + it->second + (h == 2 ? "a,b" : "");
}

// from must not exceed to or the label's length: substr throws beyond the end, and end - from
// would wrap. OH with colour #FF0000 and the range 0 to 1 becomes \cFF0000{O}H.
std::string wrap_label_color(const std::string& label, const std::string& colour, size_t from, size_t to) {
  const std::string hex = (!colour.empty() && colour[0] == '#') ? colour.substr(1) : colour;
  const size_t end = std::min(to, label.size());
  return label.substr(0, from) + "\\c" + hex + "{" + label.substr(from, end - from) + "}" + label.substr(end);
}

// With nitrogen #0000FF and hydrogen #404040 in element_color, NH2 becomes \c0000FF{N}H2 and
// colour receives #404040. The bond colour is assigned first, so the early returns leave colour
// set.
std::string atom_label_color_markup(const MoleculeGraph& g, int atom, const Style& style, const std::string& label,
                                    std::string& colour) {
  colour = style.bond_color;
  if (!g.is_atom_live(atom)) return label;
  const AtomRecord& a = g.atoms[size_t(atom)];
  std::string c;
  const bool own = a.color != 0;
  if (own) {
    c = rgb_hex_upper(uint32_t(a.color));
  } else {
    const auto it = style.element_color.find(a.elem);
    if (it == style.element_color.end()) return label;
    c = it->second;
  }
  if (c.empty() || c == style.bond_color) return label;
  const std::string symbol = element_symbol(a.elem);
  const bool hex = hex_colour(c);
  size_t start = 0, end = 0;
  // In a contraction label only the anchor symbol is coloured; the other text keeps the bond
  // colour, even if the atom has a colour of its own.
  if (g.find_contraction(atom)) {
    if (hex && find_label_anchor(label, symbol, start, end)) return wrap_label_color(label, c, start, end);
    return label;
  }
  // An atom's own colour covers the whole label, and so does a colour not in hex form, which the
  // markup cannot carry.
  if (own || !hex || a.elem == 0) {
    colour = c;
    return label;
  }
  if (find_label_anchor(label, symbol, start, end)) {
    if (const auto h = style.element_color.find(1); h != style.element_color.end()) colour = h->second;
    return wrap_label_color(label, c, start, end);
  }
  colour = c;
  return label;
}

// Runs the label colouring on a fixed NH and keeps just the remainder's colour, so an H drawn
// apart matches one inside the label.
std::string nh_hydrogen_color(const MoleculeGraph& g, int atom, const Style& style) {
  std::string colour;
  atom_label_color_markup(g, atom, style, "NH", colour);
  return colour;
}

std::string bond_color_text(const MoleculeGraph& g, int bond, const Style& style) {
  if (bond >= 0 && bond < g.bond_slot_count && g.bonds[size_t(bond)].color != 0)
    return rgb_hex_upper(uint32_t(g.bonds[size_t(bond)].color));
  return style.bond_color;
}

}  // namespace quorvane
