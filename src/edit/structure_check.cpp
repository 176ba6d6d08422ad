/*
 * Looks through a structure for chemical and layout problems and returns them as a list, changing
 * nothing. One pass over the live atoms tests valence, isolation and wedges; a second compares
 * positions pair by pair. One atom can give several issues.
 */
#include "edit/structure_check.h"

#include <cmath>

#include "core/elements.h"
#include "core/valence_limits.h"

namespace quorvane {

namespace {

bool named_by_stereo_element(const MoleculeGraph& g, int32_t a) {
  for (const StereoElement& e : g.stereo_elements) {
    if (e.focus == a || e.end0 == a || e.end1 == a || e.ref0 == a || e.ref1 == a || e.ref2 == a || e.ref3 == a)
      return true;
    for (int32_t m : e.atoms)
      if (m == a) return true;
  }
  return false;
}

// A wedge or hash whose narrow end is a carbon of one plain double bond: no
// stereocentre can be meant there. Aromatic atoms (biaryl axes), cumulenes and
// atoms of a stored axis or other stereo element are left alone.
bool wedge_at_double_bond_carbon(const MoleculeGraph& g, int32_t a) {
  const AtomRecord& r = g.atoms[size_t(a)];
  if (r.elem != 6 || r.aromatic || named_by_stereo_element(g, a)) return false;
  auto doubles_at = [&](int32_t atom) {
    int n = 0;
    for (int32_t b : g.incident_bonds(atom))
      n += g.bonds[size_t(b)].order == 2 && !g.bonds[size_t(b)].aromatic;
    return n;
  };
  int32_t partner = -1;
  bool wedge = false;
  for (int32_t b : g.incident_bonds(a)) {
    const BondRecord& br = g.bonds[size_t(b)];
    if (br.order == 2 && !br.aromatic) partner = br.atom1 == a ? br.atom2 : br.atom1;
    // The narrow end of a wedge is its atom1, so a wedge arriving from a neighbour does not count.
    if ((br.stereo == BS_WEDGE || br.stereo == BS_HASH) && br.atom1 == a) wedge = true;
  }
  // Requiring one double bond at both carbons leaves out cumulenes: in C=C=C the middle atom has
  // two, so a wedge at either end is not reported.
  return wedge && partner >= 0 && doubles_at(a) == 1 && doubles_at(partner) == 1;
}

}  // namespace

std::vector<StructureIssue> check_structure(const MoleculeGraph& g) {
  std::vector<StructureIssue> out;
  auto add = [&out](uint8_t kind, int32_t atom, std::string message) {
    out.push_back({kind, atom, -1, std::move(message)});
  };
  for (int32_t a : g.atom_slots()) {
    const AtomRecord& r = g.atoms[size_t(a)];
    const std::string id = std::to_string(a);
    const std::string symbol = element_symbol(r.elem);
    // Keeps an overloaded carbon from being reported a second time by the general valence test.
    bool texas = false;
    if (r.elem == 6 && !r.aromatic && g.exceeds_valence(a)) {
      add(1, a, "carbon " + id + " carries more bonds than it can (Texas carbon)");
      texas = true;
    }
    if (!texas && r.elem != 0) {
      // Aromatic atoms are judged by their number of bonds, others by the sum of bond orders, with
      // a small margin for floating-point error. Element 0 is not tested.
      const bool over = r.aromatic
                            ? g.covalent_degree(a) > ring_degree_limit(r.elem)
                            : g.bond_order_sum(a) > double(valence_for_charge(r.elem, r.charge)) + 0.0001;
      if (over)
        add(0, a,
            symbol + " " + id + " carries more bonds than " + symbol + " allows at charge " +
                std::to_string(int(r.charge)) + " (set a charge, or take a bond off)");
    }
    // A structure made of one lone atom is accepted.
    if (g.incident_bonds(a).empty() && g.live_atom_count > 1)
      add(3, a, symbol + " " + id + " is not bonded to anything");
    if (r.stereocentre == 1 && r.chirality == 0)
      add(2, a, symbol + " " + id + " is a stereocentre with no wedge");
    if (wedge_at_double_bond_carbon(g, a))
      add(5, a, "carbon " + id + " is on a double bond (sp2): the wedge drawn from it means nothing");
  }
  std::vector<int32_t> placed;
  // Atoms without coordinates are left out, as a distance to NaN says nothing.
  for (int32_t a : g.atom_slots())
    if (!std::isnan(g.atoms[size_t(a)].x) && !std::isnan(g.atoms[size_t(a)].y)) placed.push_back(a);
  // Each pair is compared once and reported under its later atom, so three atoms on one spot give
  // three issues. The work grows with the square of the atom count.
  for (size_t i = 0; i < placed.size(); ++i)
    for (size_t j = i + 1; j < placed.size(); ++j) {
      const AtomRecord& p = g.atoms[size_t(placed[i])];
      const AtomRecord& q = g.atoms[size_t(placed[j])];
      if (std::hypot(p.x - q.x, p.y - q.y) < 0.15f)
        add(4, placed[j],
            "atoms " + std::to_string(placed[i]) + " and " + std::to_string(placed[j]) +
                " are drawn on top of each other");
    }
  return out;
}

}  // namespace quorvane
