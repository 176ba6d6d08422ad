// CIP descriptors and priorities for display and naming.
#include "chem/stereo_descriptors.h"

#include <cmath>

#include "chem/cip_labels.h"
#include "chem/double_bond_marks.h"
#include "chem/planar_chirality.h"

namespace quorvane {

namespace {

bool plain_double(const BondRecord& b) {
  // Aromaticity can show in the flag or in the bond type, so an order of 2 counts only when
  // neither marks the bond aromatic.
  return b.order == 2 && !b.aromatic && b.bond_type != BT_AROMATIC;
}

// The last neighbour of `end` that is neither `other_end` nor `skip`; -1 when none.
int32_t last_other_neighbour(const MoleculeGraph& g, int32_t end, int32_t other_end,
                             int32_t skip) {
  int32_t found = -1;
  if (!g.is_atom_live(end)) return -1;
  for (int32_t n : g.neighbors(end, false))
    if (n != other_end && n != skip) found = n;
  return found;
}

}  // namespace

// The sign carries the ranking: the callers below take a negative result as a preferred, a
// positive one as b preferred, and zero as a tie that leaves no label.
int cip_compare_ligands(const MoleculeGraph& graph, int32_t centre, int32_t a, int32_t b) {
  return cip_compare(graph, centre, a, b, 0);
}

int cip_compare_ligands_mancude(const MoleculeGraph& graph, int32_t centre, int32_t a, int32_t b) {
  return cip_compare(graph, centre, a, b, 1);
}

int cip_compare_atoms_mancude(const MoleculeGraph& graph, int32_t a, int32_t b) {
  return cip_compare(graph, -1, a, b, 1);
}

char cip_atom_label(const MoleculeGraph& graph, int32_t atom) { return cip_atom_descriptor(graph, atom); }

char cip_bond_label(const MoleculeGraph& graph, int32_t bond) {
  if (!graph.is_bond_live(bond)) return 0;
  const uint8_t s = graph.bonds[size_t(bond)].stereo;
  // Bonds without one of these two configurations get 0 here, before any descriptor is worked out.
  if (s != BS_DB_CONF1 && s != BS_DB_CONF2) return 0;
  return cip_bond_descriptor(graph, bond);
}

// Finds the preferred ligand at each end, counts the ends where it is not the stored reference,
// and lets the parity of that count keep or flip the sense held in config. A tie, an invalid
// element or an end with no ligand gives 0.
char stereo_element_label(const MoleculeGraph& graph, const StereoElement& e, bool rs_form,
                          std::optional<std::pair<int32_t, int32_t>> given) {
  if (e.kind == SE_HELICAL) return graph.is_stereo_element_valid(e) ? e.helical_label() : 0;
  if (e.kind == SE_PLANAR) return planar_element_label(graph, e);
  if (e.kind != SE_CUMULENE && e.kind != SE_AXIS) return 0;
  if (!graph.is_stereo_element_valid(e)) return 0;
  if (e.kind == SE_CUMULENE) {
    int32_t ends[2], inner[2];
    // Only the success of the lookup matters; the atoms it fills in are not used, since the ends
    // come from the element itself.
    if (!graph.find_cumulene_ends(e.focus, -1, ends, inner)) return 0;
  }
  const int32_t end[2] = {e.end0, e.end1};
  int32_t g[2], h[2];
  if (e.kind == SE_CUMULENE) {
    // A reference equal to its own end atom marks an empty position. It becomes -1, which loses to
    // a real ligand below.
    g[0] = e.ref0 == e.end0 ? -1 : e.ref0;
    h[0] = e.ref1 == e.end0 ? -1 : e.ref1;
    g[1] = e.ref2 == e.end1 ? -1 : e.ref2;
    h[1] = e.ref3 == e.end1 ? -1 : e.ref3;
  } else {
    g[0] = e.ref0;
    // An axis stores one reference per end, so the rival is looked up among the end's remaining
    // neighbours; -1 leaves the stored one preferred.
    h[0] = last_other_neighbour(graph, e.end0, e.end1, e.ref0);
    g[1] = e.ref3;
    h[1] = last_other_neighbour(graph, e.end1, e.end0, e.ref3);
  }
  int s = 0;
  for (int side = 0; side < 2; ++side) {
    if (g[side] < 0 && h[side] < 0) return 0;
    bool prefer_h;
    // Given ligands replace the ranking, first for end0 and second for end1; one that matches
    // neither position gives 0.
    if (given) {
      const int32_t want = side == 0 ? given->first : given->second;
      if (want == g[side])
        prefer_h = false;
      else if (want == h[side])
        prefer_h = true;
      else
        return 0;
    } else if (g[side] < 0) {
      prefer_h = true;
    } else if (h[side] < 0) {
      prefer_h = false;
    } else {
      const int c = cip_compare_ligands_mancude(graph, end[side], g[side], h[side]);
      if (c == 0) return 0;
      prefer_h = c > 0;
    }
    if (prefer_h) ++s;
  }
  const bool even = s % 2 == 0;
  char letter;
  // Cumulenes and axes read config with opposite senses. With config 1 and one end swapped, s is 1
  // and even is false, so a cumulene gives P and an axis M.
  if (e.kind == SE_CUMULENE)
    letter = (e.config == 1) == even ? 'M' : 'P';
  else
    letter = (e.config == 1) == even ? 'P' : 'M';
  if (rs_form) return letter == 'M' ? 'R' : 'S';
  return letter;
}

// Both references stay -1 on every false return, because they are set only after both ends have
// resolved.
bool double_bond_cip_references(const MoleculeGraph& graph, int32_t bond, int32_t& ref_a,
                                int32_t& ref_b) {
  ref_a = ref_b = -1;
  if (!graph.is_bond_live(bond)) return false;
  const BondRecord& br = graph.bonds[size_t(bond)];
  // A smallest ring of 7 refuses the bond, one of 8 lets it through.
  if (!plain_double(br) || smallest_ring_size_of_bond(graph, bond) <= 7) return false;
  const int32_t ends[2] = {br.atom1, br.atom2};
  int32_t chosen[2] = {-1, -1};
  for (int side = 0; side < 2; ++side) {
    std::vector<int32_t> subs;
    for (int32_t b : graph.incident_bonds(ends[side], false))
      if (b != bond) subs.push_back(graph.other_atom(b, ends[side]));
    if (subs.empty() || subs.size() > 2) return false;
    // A lone substituent is the reference without any ranking.
    if (subs.size() == 1) {
      chosen[side] = subs[0];
      continue;
    }
    const int c = cip_compare_ligands(graph, ends[side], subs[0], subs[1]);
    if (c == 0) return false;
    chosen[side] = c < 0 ? subs[0] : subs[1];
  }
  ref_a = chosen[0];
  ref_b = chosen[1];
  return true;
}

char drawn_ez_letter(const MoleculeGraph& graph, int32_t bond, int32_t ref_a, int32_t ref_b) {
  if (!graph.is_bond_live(bond) || !graph.is_atom_live(ref_a) || !graph.is_atom_live(ref_b))
    return 0;
  const BondRecord& br = graph.bonds[size_t(bond)];
  const AtomRecord& a = graph.atoms[size_t(br.atom1)];
  const AtomRecord& b = graph.atoms[size_t(br.atom2)];
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  // Cross product whose sign tells the side of the bond line r lies on. For a bond from (0,0) to
  // (1,0), an atom at (-0.5,1) gives 1 and one at (1.5,-1) gives -1, hence E.
  auto side = [&](int32_t r) {
    const AtomRecord& p = graph.atoms[size_t(r)];
    return (double(p.y) - a.y) * dx - (double(p.x) - a.x) * dy;
  };
  const double sa = side(ref_a), sb = side(ref_b);
  // Written as a negated >= so that NaN coordinates also return 0, like references on the bond
  // line or bond ends that coincide.
  if (!(std::fabs(sa) >= 1e-6) || !(std::fabs(sb) >= 1e-6)) return 0;
  return (sa > 0) == (sb > 0) ? 'Z' : 'E';
}

}  // namespace quorvane
