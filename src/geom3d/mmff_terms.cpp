/*
 * Turns one molecule into the lists of MMFF94s interaction terms that an energy evaluation needs.
 * build_mmff94s_terms types the atoms first, then walks the typed graph for bonded terms and
 * nonbonded pairs, asking the parameter functions for constants. Terms hold atom ids while they
 * are built, and the last step renumbers them to dense indices. A bond or angle without parameters
 * clears ok and empties the lists; other missing parameters leave a term out or switch to an
 * empirical rule. Selenium and tellurium are handled as sulfur until the terms exist, then get
 * their own bond lengths and elements back.
 */
#include "geom3d/mmff_terms.h"

#include <cmath>
#include <deque>

#include "geom3d/mmff_params.h"
#include "geom3d/mmff_typing.h"
#include "layout2d/bond_lengths.h"

namespace quorvane {

namespace {

bool tiny(double v) { return std::fabs(v) <= 1e-10; }

bool has_triple_bond(const MoleculeGraph& g, int32_t a) {
  for (int32_t b : g.incident_bonds(a))
    if (g.bonds[size_t(b)].bond_type == BT_TRIPLE) return true;
  return false;
}

// The element an atom had before selenium or tellurium was typed as sulfur.
int original_element(const MMFFTyping& t, const MoleculeGraph& g, int32_t a) {
  // The vector is empty when nothing was substituted and does not cover hydrogens added after it
  // was sized, so the size test must come before the index. An entry of 0 means the atom kept its
  // element.
  if (size_t(a) < t.substituted_elements.size() && t.substituted_elements[size_t(a)] != 0)
    return t.substituted_elements[size_t(a)];
  return g.atoms[size_t(a)].elem;
}

// Gives r back unchanged unless at least one end was substituted, the two atoms are bonded and the
// length table has a positive value for the real elements.
double chalcogen_bond_length(const MMFFTyping& t, const MoleculeGraph& g, int32_t i, int32_t j,
                             double r) {
  const int ei = original_element(t, g, i), ej = original_element(t, g, j);
  if (ei == g.atoms[size_t(i)].elem && ej == g.atoms[size_t(j)].elem) return r;
  const int32_t b = g.bond_between(i, j);
  if (b < 0) return r;
  const BondRecord& br = g.bonds[size_t(b)];
  // An aromatic bond is stored with order 1 after typing, so order alone would look up the
  // single-bond length.
  const int code = is_aromatic_bond(br) ? 4 : br.order;
  if (code <= 0) return r;
  const double len = ideal_bond_length_for_type(ei, ej, code);
  return len > 0 ? len : r;
}

}  // namespace

MMFF94sTermLists build_mmff94s_terms(const MoleculeGraph& molecule) {
  MMFF94sTermLists out;
  MMFFTyping typing = mmff94s_type_atoms(molecule);
  MoleculeGraph& g = typing.graph;
  const std::vector<int>& types = typing.atom_types;
  out.ok = typing.typed;

  if (out.ok) {
    bool failed = false;
    for (int32_t b : g.bond_slots()) {
      const BondRecord& br = g.bonds[size_t(b)];
      double r0 = 0, kb = 0;
      if (!mmff_bond_params(g, types, br.atom1, br.atom2, r0, kb)) {
        failed = true;
        break;
      }
      out.bonds.push_back({br.atom1, br.atom2, r0, kb});
    }
    if (!failed) {
      for (int32_t j : g.atom_slots()) {
        const std::vector<int32_t> nb = g.neighbors(j);
        if (nb.size() < 2) continue;
        const bool linear = mmff_type_linear(types[size_t(j)]);
        // Taking y above x lists each angle once: four neighbours give six angles.
        for (size_t x = 0; x < nb.size() && !failed; ++x)
          for (size_t y = x + 1; y < nb.size() && !failed; ++y) {
            const int i = nb[x], k = nb[y];
            double theta0 = 0, ka = 0;
            if (!mmff_angle_params(g, types, i, j, k, theta0, ka)) {
              failed = true;
              break;
            }
            out.angles.push_back({i, j, k, theta0, ka, linear});
            // A linear centre keeps its angle term, flagged as linear, but gets no stretch-bend
            // coupling.
            if (linear) continue;
            double rij = 0, rkj = 0, kb = 0;
            if (!mmff_bond_params(g, types, i, j, rij, kb) ||
                !mmff_bond_params(g, types, j, k, rkj, kb)) {
              failed = true;
              break;
            }
            double kijk = 0, kkji = 0;
            // A missing or zero stretch-bend row only drops this coupling and does not fail the
            // molecule.
            if (mmff_stretch_bend_params(g, types, i, j, k, kijk, kkji) &&
                !(tiny(kijk) && tiny(kkji)))
              out.stretch_bends.push_back({i, j, k, rij, rkj, theta0, kijk, kkji});
          }
        if (failed) break;
      }
    }

    for (int32_t b : g.bond_slots()) {
      const int32_t j = g.bonds[size_t(b)].atom1, k = g.bonds[size_t(b)].atom2;
      const std::vector<int32_t> nj = g.neighbors(j), nk = g.neighbors(k);
      if (nj.size() < 2 || nk.size() < 2) continue;
      if (has_triple_bond(g, j) || has_triple_bond(g, k)) continue;
      const int hj = typing.hybridisation[size_t(j)], hk = typing.hybridisation[size_t(k)];
      // Both central atoms must have hybridisation code 2 or 3, so there is no torsion about a
      // bond to an sp atom.
      if ((hj != 2 && hj != 3) || (hk != 2 && hk != 3)) continue;
      for (int32_t i : nj) {
        if (i == k) continue;
        for (int32_t l : nk) {
          // In a three-membered ring i is bonded to both j and k, so l can be the same atom as i,
          // which defines no dihedral.
          if (l == j || l == i) continue;
          int tt = 0, fallback = 0;
          mmff_torsion_type(g, types, i, j, k, l, tt, fallback);
          double v1 = 0, v2 = 0, v3 = 0;
          if (const MmffTorRow* row = mmff_torsion_lookup(tt, fallback, types[size_t(i)],
                                                          types[size_t(j)], types[size_t(k)],
                                                          types[size_t(l)])) {
            v1 = row->v1, v2 = row->v2, v3 = row->v3;
          } else {
            mmff_empirical_torsion(g, types, j, k, v1, v2, v3);
          }
          if (!(tiny(v1) && tiny(v2) && tiny(v3))) out.torsions.push_back({i, j, k, l, v1, v2, v3});
        }
      }
    }

    for (int32_t c : g.atom_slots()) {
      if (g.neighbors(c).size() != 2) continue;
      int32_t ends[2], inner[2];
      if (!g.find_cumulene_ends(c, -1, ends, inner)) continue;
      // Each pair of substituents at the two ends gets a twist term. In the MMFF form V2/2 * (1 -
      // cos 2x), V2 = -11.5 gives 0 at 0 degrees and the minimum of -11.5 at 90, so the end groups
      // prefer to be perpendicular.
      for (int32_t a : g.neighbors(ends[0])) {
        if (a == inner[0]) continue;
        for (int32_t d : g.neighbors(ends[1]))
          if (d != inner[1]) out.extra_torsions.push_back({a, ends[0], ends[1], d, 0.0, -11.5, 0.0});
      }
    }

    for (int32_t j : g.atom_slots()) {
      const std::vector<int32_t> nb = g.neighbors(j);
      if (nb.size() != 3) continue;
      double koop = 0;
      if (!mmff_oop_params(types, j, nb[0], nb[1], nb[2], koop)) continue;
      // One centre gives three terms with the same koop, each neighbour taking a turn in the last
      // place as the atom measured against the plane.
      out.out_of_plane.push_back({nb[0], j, nb[1], nb[2], koop});
      out.out_of_plane.push_back({nb[0], j, nb[2], nb[1], koop});
      out.out_of_plane.push_back({nb[1], j, nb[2], nb[0], koop});
    }

    std::vector<int> component(static_cast<size_t>(g.atom_slot_count), -1);
    int components = 0;
    for (int32_t s : g.atom_slots()) {
      if (component[size_t(s)] >= 0) continue;
      std::vector<int32_t> stack{s};
      component[size_t(s)] = components;
      while (!stack.empty()) {
        const int32_t a = stack.back();
        stack.pop_back();
        for (int32_t n : g.neighbors(a))
          if (component[size_t(n)] < 0) {
            component[size_t(n)] = components;
            stack.push_back(n);
          }
      }
      ++components;
    }
    // Holds bond distances from the current atom up to 3. Since -1 stands for both farther away
    // and not connected, the component numbers are needed to tell the two apart.
    std::vector<int> dist(static_cast<size_t>(g.atom_slot_count), -1);
    std::vector<int32_t> touched;
    for (int32_t a : g.atom_slots()) {
      // Resetting just the entries of the last search avoids clearing the whole array for each
      // atom.
      for (int32_t t : touched) dist[size_t(t)] = -1;
      touched.clear();
      std::deque<int32_t> queue{a};
      dist[size_t(a)] = 0;
      touched.push_back(a);
      while (!queue.empty()) {
        const int32_t x = queue.front();
        queue.pop_front();
        if (dist[size_t(x)] >= 3) continue;
        for (int32_t n : g.neighbors(x))
          if (dist[size_t(n)] < 0) {
            dist[size_t(n)] = dist[size_t(x)] + 1;
            touched.push_back(n);
            queue.push_back(n);
          }
      }
      const double qa = typing.partial_charges[size_t(a)];
      for (int32_t b : g.atom_slots()) {
        if (b <= a || component[size_t(b)] != component[size_t(a)]) continue;
        const int d = dist[size_t(b)];
        // Atoms one or two bonds apart have no nonbonded term. The distance is the shortest path,
        // so two atoms of one five-membered ring never form a pair; -1 passes as more than three
        // bonds.
        if (d == 1 || d == 2) continue;
        double r_star = 0, eps = 0;
        if (mmff_vdw_pair(types[size_t(a)], types[size_t(b)], r_star, eps))
          out.vdw_pairs.push_back({a, b, r_star, eps});
        const double qb = typing.partial_charges[size_t(b)];
        if (!tiny(qa) && !tiny(qb)) out.electrostatic_pairs.push_back({a, b, qa * qb, d == 3});
      }
    }
    if (failed) {
      out.ok = false;
      out.bonds.clear();
      out.angles.clear();
      out.stretch_bends.clear();
      out.torsions.clear();
      out.extra_torsions.clear();
      out.out_of_plane.clear();
      out.vdw_pairs.clear();
      out.electrostatic_pairs.clear();
    }
  }

  // Lengths must be replaced before the elements are restored, because chalcogen_bond_length
  // recognises a substituted atom by the difference between its recorded and its current element.
  // The restoring loop also runs when ok is false, so the returned graph carries the real elements
  // either way.
  if (typing.chalcogens_substituted) {
    if (out.ok) {
      for (MMFFBondTerm& t : out.bonds) t.r0 = chalcogen_bond_length(typing, g, t.i, t.j, t.r0);
      for (MMFFStretchBendTerm& t : out.stretch_bends) {
        t.r0_ij = chalcogen_bond_length(typing, g, t.i, t.j, t.r0_ij);
        t.r0_kj = chalcogen_bond_length(typing, g, t.j, t.k, t.r0_kj);
      }
    }
    for (size_t a = 0; a < typing.substituted_elements.size(); ++a)
      if (typing.substituted_elements[a] != 0 && g.is_atom_live(int32_t(a)))
        g.atoms[a].elem = int16_t(typing.substituted_elements[a]);
  }

  out.atom_types = typing.atom_types;
  out.partial_charges = typing.partial_charges;
  // g refers to typing.graph, so from here on the graph has to be read through out.graph.
  out.graph = std::move(g);

  if (out.ok) {
    // Live ids 0, 2 and 5 become 0, 1 and 2. Only the terms are renumbered; atom_types and
    // partial_charges stay indexed by atom id.
    std::vector<int> dense(size_t(out.graph.atom_slot_count), -1);
    int next = 0;
    for (int32_t a : out.graph.atom_slots()) dense[size_t(a)] = next++;
    auto d = [&](int& x) { x = dense[size_t(x)]; };
    for (auto& t : out.bonds) d(t.i), d(t.j);
    for (auto& t : out.angles) d(t.i), d(t.j), d(t.k);
    for (auto& t : out.stretch_bends) d(t.i), d(t.j), d(t.k);
    for (auto& t : out.torsions) d(t.i), d(t.j), d(t.k), d(t.l);
    for (auto& t : out.extra_torsions) d(t.i), d(t.j), d(t.k), d(t.l);
    for (auto& t : out.out_of_plane) d(t.i), d(t.j), d(t.k), d(t.l);
    for (auto& t : out.vdw_pairs) d(t.i), d(t.j);
    for (auto& t : out.electrostatic_pairs) d(t.i), d(t.j);
  }
  return out;
}

}  // namespace quorvane
