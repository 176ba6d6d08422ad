/*
 * Judges how many electrons an atom shares, keeps and still has room for, and turns that into
 * oxidation states, steric numbers and ideal angles. Valence filled by non-metal bonds decides
 * whether a ligand is an acceptor, a neutral donor or neither, and oxidation_state sums the
 * metal's bonds on that basis. vsepr_counts calls oxidation_state for a few heavy p-block
 * elements, and its counts feed the clamped steric number and then the angle. The graph is only
 * read.
 */
#include "layout2d/oxidation_vsepr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/elements.h"
#include "core/rounding.h"
#include "layout2d/bond_lengths.h"

namespace quorvane {

namespace {

// Implicit hydrogens plus bond orders to non-metal neighbours: how much of its
// valence a ligand atom fills without the metal.
double filled_without_metals(const MoleculeGraph& g, int32_t x) {
  double sum = g.implicit_hydrogens(x);
  for (int32_t b : g.incident_bonds(x)) {
    const BondRecord& r = g.bonds[size_t(b)];
    const int32_t other = g.other_atom(b, x);
    if (is_metal(g.atoms[size_t(other)].elem)) continue;
    // Two aromatic bonds add 3.0, so a pyridine nitrogen counts as filled without its metal.
    sum += is_aromatic_bond(r) ? 1.5 : double(r.order);
  }
  return sum;
}

}  // namespace

bool is_z_type_ligand(const MoleculeGraph& graph, int32_t x) {
  const AtomRecord& a = graph.atoms[size_t(x)];
  if (a.charge != 0) return false;
  if (a.elem != 5 && a.elem != 13 && a.elem != 31) return false;
  // Sums move in steps of 0.5, so the 0.25 margin only absorbs rounding: 2.5 still fails, 3.0
  // passes.
  return filled_without_metals(graph, x) + 0.25 >= 3.0;
}

bool is_neutral_donor(const MoleculeGraph& graph, int32_t x) {
  const AtomRecord& a = graph.atoms[size_t(x)];
  if (a.elem == 1 || is_z_type_ligand(graph, x)) return false;
  if (filled_without_metals(graph, x) + 0.25 >= double(normal_valence(a.elem, a.charge)))
    return true;
  if (a.elem != 6) return false;
  for (int32_t b : graph.incident_bonds(x)) {
    const BondRecord& r = graph.bonds[size_t(b)];
    const int32_t other = graph.other_atom(b, x);
    const int z = graph.atoms[size_t(other)].elem;
    // Carbon monoxide and isocyanides donate a pair although their carbon looks unfilled. A
    // cyanide nitrogen with no second neighbour fails this test, leaving cyanide an anionic
    // ligand.
    if (r.order == 3 && (z == 8 || (z == 7 && graph.neighbors(other).size() >= 2))) return true;
  }
  if (graph.implicit_hydrogens(x) > 0) return false;
  for (int32_t b : graph.incident_bonds(x)) {
    const BondRecord& r = graph.bonds[size_t(b)];
    // From here a carbene is sought: a hydrogen-free carbon singly or aromatically bonded to a
    // substituted N, O or S, as in N-heterocyclic carbenes.
    if (r.order >= 2 && !is_aromatic_bond(r)) continue;
    const int32_t other = graph.other_atom(b, x);
    const int z = graph.atoms[size_t(other)].elem;
    if (is_metal(z)) continue;
    const size_t around = size_t(graph.implicit_hydrogens(other)) + graph.neighbors(other).size();
    if (z == 7 && around > 2) return true;
    if ((z == 8 || z == 16) && around > 1) return true;
  }
  return false;
}

int oxidation_state(const MoleculeGraph& graph, int32_t metal) {
  int state = graph.atoms[size_t(metal)].charge;
  for (int32_t b : graph.incident_bonds(metal, true)) {
    const BondRecord& r = graph.bonds[size_t(b)];
    if (r.bond_type == BT_DATIVE) continue;
    const int32_t x = graph.other_atom(b, metal);
    if (is_metal(graph.atoms[size_t(x)].elem)) continue;
    if (is_z_type_ligand(graph, x)) {
      state += 2;
    } else if (!is_neutral_donor(graph, x)) {
      // Two chlorides and two ammonias on an uncharged metal give 1 + 1 + 0 + 0 = 2. The minimum
      // of 1 covers bonds stored with order 0.
      state += is_aromatic_bond(r) ? 1 : std::max(1, int(r.order));
    }
  }
  return state;
}

VseprCounts vsepr_counts(const MoleculeGraph& g, int32_t atom) {
  VseprCounts c;
  const AtomRecord& a = g.atoms[size_t(atom)];
  c.neighbours = int(g.neighbors(atom).size());
  if (a.elem == 1) {
    c.steric_override = 2;
    return c;
  }
  if (a.aromatic) {
    c.steric_override = std::max(3, c.neighbours);
    return c;
  }
  // Heavy p-block elements whose s pair stays inert in their lower oxidation state.
  int inert_state = 0;
  switch (a.elem) {
    case 31: case 49: case 81: inert_state = 1; break;
    case 50: case 82: inert_state = 2; break;
    case 83: inert_state = 3; break;
    default: break;
  }
  // Tin with two chlorides has state 2 and keeps its pair; with four it has state 4 and goes
  // through the general count.
  if (inert_state != 0 && c.neighbours >= 2 && c.neighbours <= 5 &&
      oxidation_state(g, atom) == inert_state) {
    c.lone_pairs = 1;
    c.hydrogens = 0;
    return c;
  }
  const bool self_metal = is_metal(a.elem);
  float total_order = 0.0f;
  float spent = 0.0f;
  for (int32_t b : g.incident_bonds(atom)) {
    const BondRecord& r = g.bonds[size_t(b)];
    const float t = r.bond_type == BT_AROMATIC ? 1.5f : float(r.order);
    total_order += t;
    const int32_t other = g.other_atom(b, atom);
    float e;
    if (r.bond_type == BT_DATIVE) {
      // The donor end of a dative bond pays both electrons, the receiving end none.
      e = r.atom1 == atom ? 2.0f : 0.0f;
    } else if (g.is_atom_live(other) && is_metal(g.atoms[size_t(other)].elem)) {
      e = self_metal ? t : 2.0f;
    } else {
      e = self_metal ? 0.0f : t;
    }
    spent += e;
  }
  if (a.explicit_h >= 0) {
    c.hydrogens = a.explicit_h;
  } else {
    const auto& dv = default_valence_table();
    auto it = dv.find(a.elem);
    const float v = it != dv.end() ? float(it->second) : float(c.neighbours);
    c.hydrogens = std::max(0, round_half_away(v - total_order));
  }
  const auto& ve_table = valence_electron_table();
  auto ve = ve_table.find(a.elem);
  if (ve != ve_table.end())
    c.lone_pairs = std::max(
        0, round_half_away((float(ve->second) - float(a.charge) - spent - float(c.hydrogens)) *
                           0.5f));
  return c;
}

int clamped_steric_number(const MoleculeGraph& g, int32_t atom) {
  const VseprCounts c = vsepr_counts(g, atom);
  // An override skips the clamp, so an aromatic atom may exceed 6 and then gets the tetrahedral
  // default angle below.
  if (c.steric_override >= 0) return c.steric_override;
  return std::clamp(c.steric_number(), 2, 6);
}

float ideal_bond_angle(const MoleculeGraph& g, int32_t atom) {
  const int s = clamped_steric_number(g, atom);
  constexpr double pi = std::numbers::pi;
  switch (s) {
    case 2: return float(pi);
    case 3: return float(2.0 * pi / 3.0);
    case 5: case 6: return float(pi / 2.0);
    default: return float(std::acos(-1.0 / 3.0));
  }
}

}  // namespace quorvane
