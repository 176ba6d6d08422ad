// Tiny fixture builder for test structures (there is no SMILES reader below chem).
//
// Atoms: space-separated tokens, one per atom, ids from 0 in order. A token is an
// element symbol ("*" for element 0); a lower-case symbol sets the aromatic flag
// ("c", "n", "se"); then optional "H<n>" (explicit hydrogen count, "H" alone is 1),
// a charge ("+", "-", "+2", "-2") and "." per unpaired electron.
// Bonds: space-separated chains of atom ids joined by a bond symbol:
//   "-" single, "=" double, "#" triple, ":" aromatic (order 1), ";" aromatic with
//   order 2, ">" dative (first atom to second), "~" hydrogen bond.
// Example, pyridine: build_graph("n c c c c c", "0:1:2:3:4:5:0").
#pragma once

#include <cctype>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/elements.h"
#include "core/graph.h"

namespace quorvane::test {

inline void add_atom_token(MoleculeGraph& g, const std::string& token) {
  size_t i = 0;
  std::string symbol;
  bool aromatic = false;
  if (token[0] == '*') {
    i = 1;
  } else {
    aromatic = std::islower(static_cast<unsigned char>(token[0])) != 0;
    symbol += char(std::toupper(static_cast<unsigned char>(token[0])));
    i = 1;
    if (i < token.size() && std::islower(static_cast<unsigned char>(token[i]))) symbol += token[i++];
  }
  const int z = symbol.empty() ? 0 : element_number(symbol);
  if (!symbol.empty() && z == 0) throw std::invalid_argument("graph_builder: bad element " + token);
  int h = -1, charge = 0, radical = 0;
  while (i < token.size()) {
    const char c = token[i++];
    if (c == 'H') {
      h = 1;
      if (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) h = token[i++] - '0';
    } else if (c == '+' || c == '-') {
      int n = 1;
      if (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) n = token[i++] - '0';
      charge += c == '+' ? n : -n;
    } else if (c == '.') {
      ++radical;
    } else {
      throw std::invalid_argument("graph_builder: bad atom token " + token);
    }
  }
  g.add_atom(int16_t(z), 0, int8_t(charge), uint8_t(radical), int8_t(h), 0, aromatic);
}

inline void add_bond_chain(MoleculeGraph& g, const std::string& chain) {
  size_t i = 0;
  auto read_id = [&] {
    if (i >= chain.size() || !std::isdigit(static_cast<unsigned char>(chain[i])))
      throw std::invalid_argument("graph_builder: bad bond chain " + chain);
    int v = 0;
    while (i < chain.size() && std::isdigit(static_cast<unsigned char>(chain[i]))) v = v * 10 + (chain[i++] - '0');
    return v;
  };
  int prev = read_id();
  while (i < chain.size()) {
    const char sym = chain[i++];
    const int next = read_id();
    switch (sym) {
      case '-': g.add_bond(prev, next, 1, BT_SINGLE); break;
      case '=': g.add_bond(prev, next, 2, BT_DOUBLE); break;
      case '#': g.add_bond(prev, next, 3, BT_TRIPLE); break;
      case ':': g.add_bond(prev, next, 1, BT_AROMATIC, 0, true); break;
      case ';': g.add_bond(prev, next, 2, BT_AROMATIC, 0, true); break;
      case '>': g.add_bond(prev, next, 1, BT_DATIVE); break;
      case '~': g.add_bond(prev, next, 0, BT_HYDROGEN); break;
      default: throw std::invalid_argument("graph_builder: bad bond symbol in " + chain);
    }
    prev = next;
  }
}

inline MoleculeGraph build_graph(std::string_view atoms, std::string_view bonds) {
  MoleculeGraph g;
  std::istringstream a{std::string(atoms)}, b{std::string(bonds)};
  std::string token;
  while (a >> token) add_atom_token(g, token);
  while (b >> token) add_bond_chain(g, token);
  return g;
}

// n copies of one atom token, space-separated ("c", 6 -> "c c c c c c").
inline std::string repeat_atoms(const std::string& token, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + token;
  return s;
}

// A graphene sheet of up to rows x cols aromatic carbons: a honeycomb drawn as
// zigzag rows, bonds one unit long (y grows downwards), atom ids row by row. Each
// atom joins its row neighbours, and the row below where row + column is even;
// atoms left on one bond at the corners are removed (their slots stay dead).
inline MoleculeGraph honeycomb_sheet(int rows, int cols) {
  MoleculeGraph g;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      g.add_atom(6, 0, 0, 0, -1, 0, true, float(c) * 0.8660254f, 1.5f * float(r) + ((r + c) % 2 ? -0.25f : 0.25f),
                 0.0f);
  auto id = [cols](int r, int c) { return int32_t(r * cols + c); };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      if (c + 1 < cols) g.add_bond(id(r, c), id(r, c + 1), 1, BT_AROMATIC, BS_NONE, true);
      if (r + 1 < rows && (r + c) % 2 == 0) g.add_bond(id(r, c), id(r + 1, c), 1, BT_AROMATIC, BS_NONE, true);
    }
  for (bool again = true; again;) {
    again = false;
    for (int32_t a : g.atom_slots())
      if (g.incident_bonds(a).size() < 2) {
        g.remove_atom(a);
        again = true;
      }
  }
  return g;
}

}  // namespace quorvane::test
