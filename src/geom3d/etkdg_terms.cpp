/*
 * Turns a molecular graph into lists of geometric terms (flat centres, torsions, chiral volumes)
 * for use against embedded coordinates. It first maps graph atom ids to positions in the embedded
 * list and builds the adjacency among embedded atoms; the later blocks rely on both and append to
 * separate output lists. Rings are found once and serve the macrocycle test, the ring-bond filter
 * and the aromatic ring torsions. A term that needs an atom outside the embedding is dropped,
 * except that a chiral term is kept and marked.
 */
#include "geom3d/etkdg_terms.h"

#include <algorithm>
#include <unordered_map>

#include "chem/ring_sets.h"
#include "chem/sssr.h"
#include "layout2d/bond_lengths.h"
#include "layout2d/coordination.h"
#include "layout2d/oxidation_vsepr.h"

namespace quorvane {

void build_etkdg_force_terms(ETKDGForceTerms& out, const MoleculeGraph& graph,
                             const std::vector<int>& atoms, bool macrocycles,
                             const TorsionMatches* matches, bool torsion_preferences) {
  out = ETKDGForceTerms{};
  std::unordered_map<int32_t, int32_t> pos;
  for (size_t i = 0; i < atoms.size(); ++i) pos.emplace(atoms[i], int32_t(i));
  // Gives -1 for an atom that is not embedded, so results must be tested before they index
  // anything.
  auto local = [&](int32_t id) {
    auto it = pos.find(id);
    return it == pos.end() ? -1 : it->second;
  };
  std::vector<std::vector<int32_t>> adj(atoms.size());
  for (int32_t b : graph.bond_slots()) {
    const int32_t i = local(graph.bonds[size_t(b)].atom1), j = local(graph.bonds[size_t(b)].atom2);
    if (i < 0 || j < 0) continue;
    adj[size_t(i)].push_back(j);
    adj[size_t(j)].push_back(i);
  }
  const RingSet rings = find_sssr(graph);

  bool large_ring = false;
  for (const Ring& r : rings)
    if (r.size() >= 9) large_ring = true;
  TorsionMatches own;
  // Matching runs here only when the caller gave no matches and a block below will read them. own
  // is declared outside the branch because matches points at it until the end.
  if (!matches && ((macrocycles && large_ring) || torsion_preferences)) {
    own = match_torsion_preferences(graph, macrocycles);
    matches = &own;
  }
  if (macrocycles && large_ring) {
    for (const TorsionMatch& m : *matches) {
      // Pattern indices from the standard count upward belong to this block, those below it to the
      // next, so no match feeds both.
      if (m.pattern < standard_torsion_pattern_count()) continue;
      for (const std::vector<int32_t>& q : m.quadruples) {
        const int32_t a = local(q[0]), b = local(q[1]), c = local(q[2]), d = local(q[3]);
        if (a >= 0 && b >= 0 && c >= 0 && d >= 0) out.macrocycle_terms.push_back({a, b, c, d, m.pattern});
      }
    }
  }

  if (torsion_preferences) {
    const RingMembership bond_rings = bond_ring_membership(graph, rings);
    for (const TorsionMatch& m : *matches) {
      if (m.pattern >= standard_torsion_pattern_count()) continue;
      const BondRecord& br = graph.bonds[size_t(m.bond)];
      // A dative bond counts as single whatever its stored order, unless it is flagged aromatic.
      const bool single = br.bond_type != BT_AROMATIC && !br.aromatic && (br.bond_type == BT_DATIVE || br.order < 2);
      auto ring = bond_rings.find(m.bond);
      if (!single || (ring != bond_rings.end() && !ring->second.empty()) || m.quadruples.empty()) continue;
      // One quadruple per bond: the torsion it fixes fixes the others about the bond.
      const std::vector<int32_t>& q = m.quadruples.front();
      const int32_t a = local(q[0]), b = local(q[1]), c = local(q[2]), d = local(q[3]);
      if (a >= 0 && b >= 0 && c >= 0 && d >= 0) out.preference_terms.push_back({a, b, c, d, m.pattern});
    }
  }

  std::vector<uint8_t> planar_centre(atoms.size(), 0);
  for (size_t j = 0; j < atoms.size(); ++j) {
    // adj counts embedded neighbours only, while the steric number comes from the graph.
    if (adj[j].size() != 3 || clamped_steric_number(graph, atoms[j]) != 3) continue;
    out.planarity.push_back({int32_t(j), adj[j][0], adj[j][1], adj[j][2]});
    planar_centre[j] = 1;
  }
  // The metal is an extra neighbour of a hapto ring atom: two ring neighbours, a hydrogen and the
  // metal make four, which fails the test above. Metals are therefore left out of the count, and
  // planar_centre prevents a second term for the same atom.
  for (const HaptoGroup& h : find_hapto_groups(graph))
    for (int32_t a : h.ring_atoms) {
      const int32_t j = local(a);
      if (j < 0 || planar_centre[size_t(j)]) continue;
      std::vector<int32_t> nm;
      for (int32_t n : adj[size_t(j)])
        if (!is_metal(graph.atoms[size_t(atoms[size_t(n)])].elem)) nm.push_back(n);
      if (nm.size() != 3) continue;
      out.planarity.push_back({j, nm[0], nm[1], nm[2]});
      planar_centre[size_t(j)] = 1;
    }

  auto double_count = [&](int32_t atom) {
    int k = 0;
    for (int32_t b : graph.incident_bonds(atom))
      if (graph.bonds[size_t(b)].order == 2 && !graph.bonds[size_t(b)].aromatic) ++k;
    return k;
  };
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& br = graph.bonds[size_t(b)];
    if (br.order != 2 || br.aromatic) continue;
    const int32_t u = local(br.atom1), v = local(br.atom2);
    if (u < 0 || v < 0) continue;
    // An atom with two double bonds, such as the middle of C=C=C, is linear there, and a torsion
    // through a linear angle is undefined. Neither of its bonds gets olefin terms.
    if (double_count(br.atom1) > 1 || double_count(br.atom2) >= 2) continue;
    // Each substituent pair across the bond gives a term: two on either end make 2 x 2 = 4.
    for (int32_t a : adj[size_t(u)]) {
      if (a == v) continue;
      for (int32_t d : adj[size_t(v)])
        if (d != u) out.olefin.push_back({a, u, v, d});
    }
  }

  for (int32_t c : graph.atom_slots()) {
    if (graph.neighbors(c).size() != 2) continue;
    int32_t ends[2], inner[2];
    if (!graph.find_cumulene_ends(c, -1, ends, inner)) continue;
    const int32_t e1 = local(ends[0]), e2 = local(ends[1]);
    if (e1 < 0 || e2 < 0) continue;
    // The middle pair of this torsion is the two chain ends, not a bond. The chain neighbour of
    // each end lies on that axis and cannot serve as a substituent.
    for (int32_t a : graph.neighbors(ends[0])) {
      if (a == inner[0] || local(a) < 0) continue;
      for (int32_t d : graph.neighbors(ends[1]))
        if (d != inner[1] && local(d) >= 0) out.cumulene.push_back({local(a), e1, e2, local(d)});
    }
  }

  for (const Ring& r : rings) {
    const size_t w = r.size();
    if (w < 5 || w > 7) continue;
    bool ok = true;
    for (int32_t a : r)
      if (local(a) < 0 || !graph.atoms[size_t(a)].aromatic) ok = false;
    if (!ok) continue;
    // One torsion about each ring bond; the modulo closes the ring, so in a six-ring i = 4 takes
    // r[4], r[5], r[0], r[1].
    for (size_t i = 0; i < w; ++i)
      out.ring_torsions.push_back({local(r[i]), local(r[(i + 1) % w]), local(r[(i + 2) % w]), local(r[(i + 3) % w])});
  }

  for (int32_t a : graph.atom_slots()) {
    const AtomRecord& ar = graph.atoms[size_t(a)];
    if (ar.chirality == 0) continue;
    ChiralTerm t;
    t.atom = a;
    t.sign = float(stereo_config_sign(ar.chirality));
    t.centre = local(a);
    const std::vector<int32_t> refs = graph.reference_order(a);
    int32_t* slot[4] = {&t.ref0, &t.ref1, &t.ref2, &t.ref3};
    for (size_t k = 0; k < refs.size() && k < 4; ++k) *slot[k] = local(refs[k]);
    // With three references ref3 stays -1, and an embedded hydrogen outside the reference list is
    // recorded separately.
    if (refs.size() == 3) {
      for (int32_t n : graph.neighbors(a))
        if (graph.atoms[size_t(n)].elem == 1 && std::find(refs.begin(), refs.end(), n) == refs.end() &&
            local(n) >= 0)
          t.hydrogen = local(n);
    }
    // An unusable centre is still pushed, with ref0 = -1 as its mark, so test ref0 before using
    // the other positions.
    if (refs.size() < 3 || t.centre < 0 || t.ref0 < 0 || t.ref1 < 0 || t.ref2 < 0 ||
        (refs.size() >= 4 && t.ref3 < 0))
      t.ref0 = -1;
    out.chiral.push_back(t);
  }
}

}  // namespace quorvane
