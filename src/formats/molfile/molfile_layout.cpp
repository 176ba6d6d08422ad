/*
 * Turns a MoleculeGraph into the numbers, codes and S-group lists of a molfile, leaving the graph
 * itself unchanged. Graph ids may have gaps, so numbered_atoms first makes a dense numbering from
 * 1; build_molfile_sgroups then looks atoms up in it, and bonds in a numbering that the caller
 * supplies. The map from molfile_kekule is what molfile_bond_type consults for aromatic bonds.
 * Where perception is needed to find open double bonds, it runs on a copy of the structure.
 */
#include "formats/molfile/molfile_layout.h"

#include <algorithm>
#include <cmath>

#include "chem/kekule_matching.h"
#include "core/adjacency_table.h"
#include "core/elements.h"
#include "core/graph_components.h"
#include "core/graph_transfer.h"
#include "chem/double_bond_marks.h"

namespace quorvane {

// Hydrogen bonds are not counted, so 999 ordinary bonds and 5 hydrogen bonds still fit. The
// S-group sum is an upper bound, since build_molfile_sgroups may drop groups but adds none.
bool fits_v2000(const MoleculeGraph& graph) {
  if (graph.live_atom_count > kV2000MaxCount) return false;
  int32_t bonds = 0;
  for (int32_t b : graph.bond_slots())
    if (graph.bonds[size_t(b)].bond_type != BT_HYDROGEN) ++bonds;
  return bonds <= kV2000MaxCount &&
         graph.contractions.size() + graph.polymer_sgroups.size() <= size_t(kV2000MaxCount);
}

// Returns at the first feature found. Unlike fits_v2000 this asks about loss, not only about
// column widths: a two-atom structure with a dative bond fits V2000 but needs V3000.
bool needs_v3000(const MoleculeGraph& graph) {
  if (graph.live_atom_count > kV2000MaxCount || graph.live_bond_count > kV2000MaxCount) return true;
  for (int32_t b : graph.bond_slots()) {
    const uint8_t t = graph.bonds[size_t(b)].bond_type;
    if (t == BT_DATIVE || t == BT_HYDROGEN) return true;
  }
  // Query and stereo-group entries may belong to atoms that are no longer live; those are not
  // written and must not force V3000.
  for (const auto& [atom, q] : graph.atom_queries) {
    if (!graph.is_atom_live(atom)) continue;
    if (q.kind == 1 && q.r_numbers.size() >= 2) return true;
    if (q.kind == 3 && q.elements.size() > 16) return true;
  }
  for (const auto& [atom, packed] : graph.stereo_groups) {
    // A group entry on an atom without a parity mark describes no stereocentre, so it does not
    // count.
    if (!graph.is_atom_live(atom) || graph.atoms[size_t(atom)].chirality == 0) continue;
    if (stereo_group_type(packed) != 0) return true;
  }
  // Mapping numbers and S-group numbers beyond three columns would be lost too.
  for (int32_t a : graph.atom_slots())
    if (graph.atoms[size_t(a)].atom_map > kV2000MaxCount) return true;
  return graph.contractions.size() + graph.polymer_sgroups.size() > size_t(kV2000MaxCount);
}

// Live ids 0, 2 and 5 get the numbers 1, 2 and 3, so the atom numbered n stands at ids[n - 1]. The
// map is cleared first, which drops entries from an earlier call.
std::vector<int32_t> numbered_atoms(const MoleculeGraph& graph, FileNumbers& numbers) {
  std::vector<int32_t> ids;
  ids.reserve(size_t(graph.live_atom_count));
  numbers.clear();
  numbers.reserve(size_t(graph.live_atom_count));
  for (int32_t a : graph.atom_slots()) {
    ids.push_back(a);
    numbers.emplace(a, int32_t(ids.size()));
  }
  return ids;
}

// `index` is the position in the numbered list, not the atom id; the two differ once an id is
// missing. Coordinates from the list keep their y, while the atom's own (1, 2, 5) becomes (1, -2,
// 0) for 2D output.
Vec3 molfile_coordinates(const MoleculeGraph& graph, int32_t atom, size_t index, bool two_d,
                           const std::vector<Vec3>* coords, size_t atom_count) {
  Vec3 p;
  if (coords && coords->size() == atom_count) {
    p = (*coords)[index];
  } else {
    const AtomRecord& a = graph.atoms[size_t(atom)];
    p = {double(a.x), double(a.y), double(a.z)};
    if (two_d) p[1] = -p[1];
  }
  // Done after both branches, so a supplied coordinate list is flattened as well.
  if (two_d) p[2] = 0.0;
  for (double& v : p)
    if (!std::isfinite(v)) v = 0.0;
  return p;
}

bool molfile_chiral_flag(const MoleculeGraph& graph) {
  if (!graph.stereo_elements.empty()) return true;
  for (int32_t a : graph.atom_slots())
    if (graph.atoms[size_t(a)].chirality != 0) return true;
  return false;
}

// A real element wins over any query entry for the atom. In V2000 an element list is only "L", its
// elements having no room here; in V3000 a negated list of 7 and 8 reads "NOT [N,O]". A group
// label is returned whole, whatever its length.
std::string molfile_atom_symbol(const MoleculeGraph& graph, int32_t atom, bool for_v3000) {
  const AtomRecord& a = graph.atoms[size_t(atom)];
  if (a.elem >= 1) return element_symbol(a.elem);
  const auto it = graph.atom_queries.find(atom);
  if (it == graph.atom_queries.end()) return "*";
  const AtomQuery& q = it->second;
  switch (q.kind) {
    case 1: return q.r_numbers.empty() ? "R" : "R#";
    case 2: return q.group_label;
    case 3: {
      if (!for_v3000) return "L";
      std::string s = q.negated ? "NOT [" : "[";
      for (size_t i = 0; i < q.elements.size(); ++i) {
        if (i) s += ',';
        s += element_symbol(q.elements[i]);
      }
      return s + "]";
    }
    default: return "*";
  }
}

int molfile_bond_type(const BondRecord& bond, int32_t bond_id, const std::map<int32_t, int>* kekule) {
  switch (bond.bond_type) {
    case BT_DOUBLE: return 2;
    case BT_TRIPLE: return 3;
    case BT_DATIVE: return 9;
    case BT_HYDROGEN: return 10;
    case BT_AROMATIC:
      // An empty map means that no assignment exists. Without this test each aromatic bond would
      // be missing from the map and come out as single.
      if (!kekule || kekule->empty()) return 4;
      // Being in the map is what makes a bond double; the mapped value is not read.
      return kekule->count(bond_id) ? 2 : 1;
    default: return 1;
  }
}

// Kinds 4 and 5 share code 8, which the V2000 reader turns back into kind 4. A query that only
// restricts topology has kind 0 and gives 0, so the bond keeps its plain type.
int query_bond_type_code(const MoleculeGraph& graph, int32_t bond) {
  const auto it = graph.bond_queries.find(bond);
  if (it == graph.bond_queries.end()) return 0;
  switch (it->second.kind) {
    case 1: return 5;
    case 2: return 6;
    case 3: return 7;
    case 4:
    case 5: return 8;
    default: return 0;
  }
}

// Made and broken share one code, added once: a bond with both flags gives 4, and one that is made
// and also changes order gives 12.
int rxctr_code(uint8_t flags) {
  int code = 0;
  if (flags & RXN_CENTER_ORDER) code += 8;
  if (flags & (RXN_CENTER_MADE | RXN_CENTER_BROKEN)) code += 4;
  return code;
}

// atom_numbers must hold every live atom, since at() throws for a missing one.
std::vector<MolfileSGroup> build_molfile_sgroups(const MoleculeGraph& graph,
                                                 const FileNumbers& atom_numbers,
                                                 const FileNumbers& bond_numbers) {
  std::vector<MolfileSGroup> out;
  // 0 stands for a bond without a file number; such bonds are left out of the crossing lists.
  auto bond_number = [&](int32_t b) {
    const auto it = bond_numbers.find(b);
    return it == bond_numbers.end() ? 0 : it->second;
  };
  for (const Contraction& c : graph.contractions) {
    if (c.label.empty() || !graph.is_atom_live(c.head)) continue;
    std::vector<int32_t> members{c.head};
    bool ok = true;
    for (int32_t h : c.hidden) {
      if (!graph.is_atom_live(h)) ok = false;
      members.push_back(h);
    }
    // One dead member drops the whole group, as a partial superatom would misstate what the label
    // covers.
    if (!ok) continue;
    MolfileSGroup s;
    s.type = "SUP";
    s.label = c.label;
    for (int32_t m : members) s.atoms.push_back(atom_numbers.at(m));
    for (int32_t b : graph.bond_slots()) {
      const BondRecord& br = graph.bonds[size_t(b)];
      const bool in1 = std::find(members.begin(), members.end(), br.atom1) != members.end();
      const bool in2 = std::find(members.begin(), members.end(), br.atom2) != members.end();
      if (in1 != in2 && bond_number(b) > 0) s.crossing_bonds.push_back(bond_number(b));
    }
    std::sort(s.atoms.begin(), s.atoms.end());
    std::sort(s.crossing_bonds.begin(), s.crossing_bonds.end());
    out.push_back(std::move(s));
  }
  const size_t superatoms = out.size();
  // Maps a polymer group's index in the graph to its file number, with 0 for a skipped group.
  // After two superatoms, three groups of which the middle one is skipped give 3, 0 and 4.
  std::vector<int> number_of(graph.polymer_sgroups.size(), 0);
  std::vector<size_t> kept_index;
  for (size_t i = 0; i < graph.polymer_sgroups.size(); ++i) {
    const PolymerSGroup& p = graph.polymer_sgroups[i];
    if (p.atoms.empty()) continue;
    bool ok = true;
    for (int32_t a : p.atoms)
      if (!graph.is_atom_live(a)) ok = false;
    if (!ok) continue;
    MolfileSGroup s;
    s.type = sgroup_type_name(p.type);
    s.label = p.label;
    for (int32_t a : p.atoms) s.atoms.push_back(atom_numbers.at(a));
    for (int32_t b : sgroup_crossing_bonds(graph, p))
      if (bond_number(b) > 0) s.crossing_bonds.push_back(bond_number(b));
    if (p.type == 0) s.connect = sgroup_connect_name(p.connect);
    if (p.type == 1) s.subtype = sgroup_subtype_name(p.subtype);
    for (const BracketSegment& seg : sgroup_bracket_segments(graph, p, 1.0f))
      s.brackets.push_back({double(seg.x0), double(seg.y0), double(seg.x1), double(seg.y1)});
    std::sort(s.atoms.begin(), s.atoms.end());
    std::sort(s.crossing_bonds.begin(), s.crossing_bonds.end());
    out.push_back(std::move(s));
    number_of[i] = int(out.size());
    kept_index.push_back(i);
  }
  // A second pass, because a parent may stand later in the list than its child. A child of a
  // skipped group gets parent 0.
  for (size_t k = 0; k < kept_index.size(); ++k) {
    const int32_t parent = graph.polymer_sgroups[kept_index[k]].parent;
    if (parent >= 0 && size_t(parent) < number_of.size())
      out[superatoms + k].parent = number_of[size_t(parent)];
  }
  return out;
}

namespace {

// Whether the substituents at one end of a double bond (other than the partner)
// might differ: not two hydrogens, and not two alike chain atoms. Ring atoms always
// might, since other readers tell ring paths apart where the symmetry test does not.
// ring_bond holds ring_bond_flags of the graph.
bool end_may_differ(const MoleculeGraph& g, int32_t end, int32_t partner, const std::vector<char>& ring_bond) {
  std::vector<std::pair<int32_t, int32_t>> subs;  // bond, atom
  for (const auto [bond, n] : BondsAt(g, end, false))
    if (n != partner) subs.emplace_back(bond, n);
  const int h = g.implicit_hydrogens(end);
  if (subs.empty()) return false;
  // With one substituent, two or more hydrogens fill the rest of the end with like atoms, as in a
  // terminal CH2 group.
  if (subs.size() == 1) return h <= 1;
  if (subs.size() != 2 || h != 0) return false;
  if (ring_bond[size_t(subs[0].first)] || ring_bond[size_t(subs[1].first)]) return true;
  const int32_t a = subs[0].second, b = subs[1].second;
  const AtomRecord& x = g.atoms[size_t(a)];
  const AtomRecord& y = g.atoms[size_t(b)];
  // The comparison looks only at the two atoms and their neighbour counts, so ethyl and propyl
  // count as alike here.
  return x.elem != y.elem || x.charge != y.charge || x.iso != y.iso ||
         g.neighbors(a, false).size() != g.neighbors(b, false).size() ||
         g.implicit_hydrogens(a) != g.implicit_hydrogens(b);
}

}  // namespace

std::unordered_set<int32_t> unconfigured_double_bonds(const MoleculeGraph& graph) {
  std::unordered_set<int32_t> out;
  // At least one end needs a neighbour besides its partner, which rules out ethene early.
  auto open = [&](const BondRecord& br) {
    if (br.bond_type != BT_DOUBLE || br.aromatic || br.stereo != BS_NONE) return false;
    return graph.neighbors(br.atom1, false).size() >= 2 || graph.neighbors(br.atom2, false).size() >= 2;
  };
  bool any = false;
  for (int32_t b : graph.bond_slots()) any = any || open(graph.bonds[size_t(b)]);
  // Leaves before the ring search and the structure copy when no bond is a candidate.
  if (!any) return out;
  // The bonds that our own perception would configure from the drawing, and those
  // that another reader may configure although the symmetry test here says no.
  // Without a bond the perception could mark, the probe would stay as it is.
  const bool probed = double_bond_marks_possible(graph);
  const std::vector<char> ring_bond = ring_bond_flags(graph);
  MoleculeGraph probe;
  if (probed) {
    probe = graph.copy_structure();
    perceive_double_bond_marks(probe);
  }
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& br = graph.bonds[size_t(b)];
    if (!open(br)) continue;
    if ((probed && probe.bonds[size_t(b)].stereo != BS_NONE) ||
        (!graph.bond_in_small_ring(br.atom1, br.atom2, 8) && end_may_differ(graph, br.atom1, br.atom2, ring_bond) &&
         end_may_differ(graph, br.atom2, br.atom1, ring_bond)))
      out.insert(b);
  }
  return out;
}

std::map<int32_t, int> molfile_kekule(const MoleculeGraph& graph) {
  for (int32_t b : graph.bond_slots())
    if (graph.bonds[size_t(b)].bond_type == BT_AROMATIC) return rdkit_arom::kekule_assign(graph);
  return {};
}

}  // namespace quorvane
