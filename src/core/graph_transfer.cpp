// Merge, extraction and the remapping of records that name atoms and bonds.
#include "core/graph_transfer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

namespace quorvane {

namespace {

// Mapped id, or -1 when the id is absent or maps to a negative value.
int32_t lookup(const IdMap& map, int32_t id) {
  auto it = map.find(id);
  if (it == map.end() || it->second < 0) return -1;
  return it->second;
}

}  // namespace

// Works in passes: the first adds the atoms and fills atom_map, and the later ones translate the
// ids in bonds, reference orders, stereo groups and display records through it. The order matters,
// since a record can name an atom with a higher id than its own. The result maps source ids to new
// ids, and *bond_map_out, when given, is replaced by the same for bonds.
std::unordered_map<int32_t, int32_t> MoleculeGraph::merge_from(const MoleculeGraph& source,
                                                               const MergeOptions& options,
                                                               IdMap* bond_map_out) {
  IdMap atom_map;
  IdMap bond_map;
  const std::vector<uint8_t>* sel = options.selection;
  const std::vector<int32_t>* list = options.atom_list;
  const bool partial = sel || list;
  // The copied atoms in ascending id.
  auto each_atom = [&](auto&& fn) {
    // The list takes precedence when both are set. An id beyond the end of the selection counts as
    // not selected.
    if (list) {
      for (int32_t id : *list)
        if (source.is_atom_live(id)) fn(id);
      return;
    }
    for (int32_t id : source.atom_slots()) {
      if (sel && (size_t(id) >= sel->size() || (*sel)[size_t(id)] == 0)) continue;
      fn(id);
    }
  };

  each_atom([&](int32_t id) {
    const AtomRecord& a = source.atoms[size_t(id)];
    // Scaling comes before the shift: with scale 2 and dx 5, x = 3 lands at 11.
    const int32_t n = add_atom(a.elem, a.iso, a.charge, a.radical, a.explicit_h, a.chirality,
                               a.aromatic != 0, options.scale * a.x + options.dx,
                               options.scale * a.y + options.dy, options.z_scale * a.z,
                               a.atom_map);
    // The source's serial is not copied, unlike in extract_subgraph: the target may already hold
    // atoms with the same serials.
    AtomRecord& na = atoms[size_t(n)];
    na.stereocentre = a.stereocentre;
    na.spin = a.spin;
    na.color = a.color;
    na.label_flags = a.label_flags;
    na.group = a.group;
    na.label_show = a.label_show;
    na.input_index = a.input_index;
    // The parity correction bit belongs with the parity it corrects.
    na.flags = a.flags;
    if (options.slot_map && a.mol_slot < options.slot_map->size())
      na.mol_slot = (*options.slot_map)[a.mol_slot];
    else
      na.mol_slot = a.mol_slot;
    na.cycle_tag = options.keep_cycle_tags ? a.cycle_tag : 0;
    atom_map[id] = n;
  });

  // Bonds in drawing order, so that the new serials keep the source's order.
  std::vector<int32_t> order;
  if (list) {
    // Those among the listed atoms, found from their first ends.
    for (int32_t id : *list) {
      const auto it = source.adjacency.find(id);
      if (it == source.adjacency.end() || !source.is_atom_live(id)) continue;
      // A bond is taken from its atom1 end only, and only if the other end was copied too.
      for (const auto& [b, other] : it->second)
        if (source.is_bond_live(b) && source.bonds[size_t(b)].atom1 == id && atom_map.count(other)) order.push_back(b);
    }
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
  } else {
    for (int32_t b : source.bond_slots()) order.push_back(b);
  }
  // Bonds 3 and 7 with serials 9 and 4 are added as 7, then 3. Equal serials keep the order
  // collected above, because the sort is stable.
  std::stable_sort(order.begin(), order.end(), [&](int32_t x, int32_t y) {
    return source.bonds[size_t(x)].serial < source.bonds[size_t(y)].serial;
  });
  for (int32_t b : order) {
    const BondRecord& br = source.bonds[size_t(b)];
    const int32_t a1 = lookup(atom_map, br.atom1);
    const int32_t a2 = lookup(atom_map, br.atom2);
    if (a1 < 0 || a2 < 0) continue;
    const int32_t nb = add_bond(a1, a2, br.order, br.bond_type, br.stereo, br.aromatic != 0);
    BondRecord& nr = bonds[size_t(nb)];
    nr.color = br.color;
    nr.depth = br.depth;
    nr.dblpos = br.dblpos;
    bond_map[b] = nb;
  }

  each_atom([&](int32_t id) {
    const int32_t n = lookup(atom_map, id);
    if (n < 0) return;
    const std::vector<int32_t> ref = source.reference_order(id);
    if (ref.empty()) return;
    std::vector<int32_t> mapped;
    for (int32_t r : ref) {
      const int32_t m = lookup(atom_map, r);
      if (m >= 0) mapped.push_back(m);
    }
    // A partial selection that cuts off a reference neighbour leaves the parity
    // without an order rather than with a shortened one.
    if (partial && mapped.size() != ref.size()) return;
    set_reference_order(n, mapped);
  });

  // Taken once, before the pass below writes its groups, so that the offset is the same for every
  // copied atom. Each type counts separately: if the target's highest And group is 3, source And
  // groups 1 and 2 become 4 and 5, while Or groups shift by the highest Or number. A type the
  // target lacks shifts by 0.
  std::map<uint8_t, uint16_t> highest;
  if (options.offset_stereo_groups) {
    for (const auto& [atom, packed] : stereo_groups) {
      if (!is_atom_live(atom)) continue;
      uint16_t& h = highest[stereo_group_type(packed)];
      h = std::max(h, stereo_group_number(packed));
    }
  }
  each_atom([&](int32_t id) {
    const int32_t n = lookup(atom_map, id);
    if (n < 0) return;
    const uint32_t packed = source.stereo_group(id);
    const uint8_t type = stereo_group_type(packed);
    if (type == 0) return;
    uint16_t number = stereo_group_number(packed);
    if (options.offset_stereo_groups) number = uint16_t(number + highest[type]);
    set_stereo_group(n, pack_stereo_group(type, number));
  });

  source.copy_stereo_elements_to(*this, atom_map);
  remap_display_records(source, *this, atom_map, bond_map);
  if (bond_map_out) *bond_map_out = bond_map;
  return atom_map;
}

// Builds a new graph from the live ids, sorted and without repeats, so atoms are added in
// ascending source id whatever the order of atom_ids. Serials are carried over, but atom colours
// and label fields are not, nor are the contractions, highlights, queries and other records that
// remap_display_records handles. source_atoms lists source ids in the order added; source_bonds is
// indexed by new bond id, with -1 in any gap.
MoleculeGraph extract_subgraph(const MoleculeGraph& source, const std::vector<int32_t>& atom_ids,
                               std::vector<int32_t>* source_atoms,
                               std::vector<int32_t>* source_bonds) {
  if (source_atoms) source_atoms->clear();
  if (source_bonds) source_bonds->clear();
  std::vector<int32_t> kept;
  for (int32_t id : atom_ids)
    if (source.is_atom_live(id)) kept.push_back(id);
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());

  MoleculeGraph g;
  IdMap map;
  for (int32_t id : kept) {
    const AtomRecord& a = source.atoms[size_t(id)];
    const int32_t n = g.add_atom(a.elem, a.iso, a.charge, a.radical, a.explicit_h, a.chirality,
                                 a.aromatic != 0, a.x, a.y, a.z, a.atom_map);
    AtomRecord& na = g.atoms[size_t(n)];
    na.stereocentre = a.stereocentre;
    na.spin = a.spin;
    na.serial = a.serial;
    na.mol_slot = a.mol_slot;
    na.cycle_tag = a.cycle_tag;
    na.flags = a.flags;
    // Keeps the counter above every copied serial: after serials 4 and 9 it stands at 10 or more.
    if (a.serial >= g.next_atom_serial) g.next_atom_serial = a.serial + 1;
    map[id] = n;
    if (source_atoms) source_atoms->push_back(id);
  }
  for (int32_t id : kept) {
    const std::vector<int32_t> ref = source.reference_order(id);
    if (ref.empty()) continue;
    std::vector<int32_t> mapped;
    for (int32_t r : ref) {
      const int32_t m = lookup(map, r);
      if (m >= 0) mapped.push_back(m);
    }
    g.set_reference_order(map[id], mapped);
  }
  for (int32_t id : kept) {
    const uint32_t packed = source.stereo_group(id);
    if (stereo_group_type(packed) != 0) g.set_stereo_group(map[id], packed);
  }
  // The bonds among them in ascending id, found from their atoms: a few atoms
  // of a large graph cost what they hold, not the whole graph.
  std::vector<int32_t> among;
  // Testing atom1 takes a bond between two kept atoms once. A bond whose atom2 was not kept is
  // still collected here and falls out at the lookup below.
  for (int32_t id : kept)
    for (int32_t b : source.incident_bonds(id, true))
      if (source.bonds[size_t(b)].atom1 == id) among.push_back(b);
  std::sort(among.begin(), among.end());
  among.erase(std::unique(among.begin(), among.end()), among.end());
  for (int32_t b : among) {
    const BondRecord& br = source.bonds[size_t(b)];
    const int32_t a1 = lookup(map, br.atom1);
    const int32_t a2 = lookup(map, br.atom2);
    if (a1 < 0 || a2 < 0) continue;
    const int32_t nb = g.add_bond(a1, a2, br.order, br.bond_type, br.stereo, br.aromatic != 0);
    BondRecord& nr = g.bonds[size_t(nb)];
    nr.color = br.color;
    nr.depth = br.depth;
    nr.dblpos = br.dblpos;
    nr.serial = br.serial;
    if (br.serial >= g.next_bond_serial) g.next_bond_serial = br.serial + 1;
    if (source_bonds) {
      if (source_bonds->size() <= size_t(nb)) source_bonds->resize(size_t(nb) + 1, -1);
      (*source_bonds)[size_t(nb)] = b;
    }
  }
  source.copy_stereo_elements_to(g, map);
  return g;
}

// Appends the list records and assigns the per-atom and per-bond entries, overwriting one already
// stored under the same mapped id. What a missing atom does depends on the kind of record:
// contractions and ring fills are dropped whole, highlights and polymer groups keep what is left,
// and orbitals need their atom and any reference atom. Both maps must be complete before the call.
void remap_display_records(const MoleculeGraph& from, MoleculeGraph& to, const IdMap& atom_map,
                           const IdMap& bond_map) {
  for (const Contraction& c : from.contractions) {
    const int32_t head = lookup(atom_map, c.head);
    if (head < 0) continue;
    Contraction n;
    n.head = head;
    n.label = c.label;
    n.relabel_only = c.relabel_only;
    bool ok = true;
    // With hidden atoms 4, 5, 6 and 5 unmapped, the loop stops at 5 and drops the contraction, so
    // none arrives with a shorter hidden list.
    for (int32_t h : c.hidden) {
      const int32_t m = lookup(atom_map, h);
      if (m < 0) {
        ok = false;
        break;
      }
      n.hidden.push_back(m);
    }
    if (ok) to.contractions.push_back(std::move(n));
  }
  for (const RingFill& f : from.ring_fills) {
    RingFill n;
    n.color_rgb = f.color_rgb;
    bool ok = true;
    // The atoms keep their order, because prune_ring_fills reads consecutive entries as the edges
    // of the ring.
    for (int32_t a : f.atoms) {
      const int32_t m = lookup(atom_map, a);
      if (m < 0) {
        ok = false;
        break;
      }
      n.atoms.push_back(m);
    }
    if (ok) to.ring_fills.push_back(std::move(n));
  }
  for (const Highlight& h : from.highlights) {
    Highlight n = h;
    n.atoms.clear();
    n.bonds.clear();
    for (int32_t a : h.atoms)
      if (int32_t m = lookup(atom_map, a); m >= 0) n.atoms.push_back(m);
    for (int32_t b : h.bonds)
      if (int32_t m = lookup(bond_map, b); m >= 0) n.bonds.push_back(m);
    // One remaining atom or bond is enough to keep the highlight.
    if (!n.atoms.empty() || !n.bonds.empty()) to.highlights.push_back(std::move(n));
  }
  for (const OrbitalRecord& o : from.orbitals) {
    const int32_t a = lookup(atom_map, o.atom);
    if (a < 0) continue;
    // A negative reference means none and is carried as -1. A named reference without a
    // counterpart drops the orbital, rather than turning it into one without a reference.
    int32_t ref = -1;
    if (o.ref_atom >= 0) {
      ref = lookup(atom_map, o.ref_atom);
      if (ref < 0) continue;
    }
    OrbitalRecord n = o;
    n.atom = a;
    n.ref_atom = ref;
    to.orbitals.push_back(n);
  }
  for (const auto& [atom, text] : from.atom_numbers)
    if (int32_t m = lookup(atom_map, atom); m >= 0) to.atom_numbers[m] = text;
  for (const auto& [atom, text] : from.label_family)
    if (int32_t m = lookup(atom_map, atom); m >= 0) to.label_family[m] = text;
  for (const auto& [atom, mark] : from.charge_marks)
    if (int32_t m = lookup(atom_map, atom); m >= 0) to.charge_marks[m] = mark;
  for (const auto& [bond, bits] : from.reaction_centers)
    if (int32_t m = lookup(bond_map, bond); m >= 0) to.reaction_centers[m] = bits;
  remap_queries(from, to, atom_map, bond_map);
  remap_polymer_sgroups(from.polymer_sgroups, to.polymer_sgroups,
                        [&](int32_t id) { return lookup(atom_map, id); });
}

namespace {

template <typename AtomId, typename BondId>
void remap_queries_by(const MoleculeGraph& from, MoleculeGraph& to, AtomId atom_id, BondId bond_id) {
  for (const auto& [atom, q] : from.atom_queries)
    if (int32_t m = atom_id(atom); m >= 0) to.atom_queries[m] = q;
  for (const auto& [bond, q] : from.bond_queries)
    if (int32_t m = bond_id(bond); m >= 0) to.bond_queries[m] = q;
  for (const auto& [atom, bits] : from.attachment_points)
    if (int32_t m = atom_id(atom); m >= 0) to.attachment_points[m] = bits;
  // A non-zero member already in the target wins over the source's.
  if (to.member == 0) to.member = from.member;
}

}  // namespace

void remap_queries(const MoleculeGraph& from, MoleculeGraph& to, const IdMap& atom_map,
                   const IdMap& bond_map) {
  remap_queries_by(from, to, [&](int32_t id) { return lookup(atom_map, id); },
                   [&](int32_t id) { return lookup(bond_map, id); });
}

void remap_queries(const MoleculeGraph& from, MoleculeGraph& to, const MoleculeGraph::IdMaps& maps) {
  remap_queries_by(from, to, [&](int32_t id) { return maps.atom(id); }, [&](int32_t id) { return maps.bond(id); });
}

// Parents are indices into groups, so dropping a group or appending to a filled target changes
// them; new_index records where each group goes. With 5 groups already in target, and group 1 of
// 0, 1, 2 losing all its atoms, 0 goes to 5 and 2 to 6, and a group whose parent was 1 ends with
// -1. A group that keeps even one atom stays.
void remap_polymer_sgroups(const std::vector<PolymerSGroup>& groups,
                           LazyVector<PolymerSGroup>& target,
                           const std::function<int32_t(int32_t)>& map_id) {
  const int32_t base = int32_t(target.size());
  std::vector<int32_t> new_index(groups.size(), -1);
  std::vector<PolymerSGroup> kept;
  for (size_t i = 0; i < groups.size(); ++i) {
    PolymerSGroup g = groups[i];
    g.atoms.clear();
    for (int32_t a : groups[i].atoms) {
      const int32_t m = map_id(a);
      if (m >= 0) g.atoms.push_back(m);
    }
    if (g.atoms.empty()) continue;
    new_index[i] = base + int32_t(kept.size());
    kept.push_back(std::move(g));
  }
  // This needs a second pass, because a parent may come later in the list than its child. The kept
  // groups still hold old indices here, and one out of range becomes -1.
  for (PolymerSGroup& g : kept) {
    const int32_t p = g.parent;
    g.parent = (p >= 0 && size_t(p) < groups.size()) ? new_index[size_t(p)] : -1;
  }
  for (PolymerSGroup& g : kept) target.push_back(std::move(g));
}

void prune_polymer_sgroups(MoleculeGraph& graph) {
  // The list must be emptied first, because remap_polymer_sgroups appends to it and counts the new
  // parent indices from its size. Live ids map to themselves, so only dead atoms and the groups
  // they leave empty go.
  std::vector<PolymerSGroup> groups = std::move(graph.polymer_sgroups);
  graph.polymer_sgroups.clear();
  remap_polymer_sgroups(groups, graph.polymer_sgroups,
                        [&](int32_t id) { return graph.is_atom_live(id) ? id : -1; });
}

void MoleculeGraph::prune_dead_queries() {
  // erase returns the entry after the removed one, so each loop steps in its body; an increment in
  // the header as well would skip entries.
  for (auto it = atom_queries.begin(); it != atom_queries.end();)
    it = is_atom_live(it->first) ? std::next(it) : atom_queries.erase(it);
  for (auto it = attachment_points.begin(); it != attachment_points.end();)
    it = is_atom_live(it->first) ? std::next(it) : attachment_points.erase(it);
  for (auto it = bond_queries.begin(); it != bond_queries.end();)
    it = is_bond_live(it->first) ? std::next(it) : bond_queries.erase(it);
}

void prune_ring_fills(MoleculeGraph& graph) {
  auto bonded = [&](int32_t a, int32_t b) {
    for (int32_t n : graph.neighbors(a, true))
      if (n == b) return true;
    return false;
  };
  auto still_ring = [&](const RingFill& f) {
    // Without this test two bonded atoms would pass the edge test below, once in each direction.
    if (f.atoms.size() < 3) return false;
    for (int32_t a : f.atoms)
      if (!graph.is_atom_live(a)) return false;
    // The remainder closes the ring: with six atoms, i = 5 tests the last atom against the first.
    // One missing edge drops the fill.
    for (size_t i = 0; i < f.atoms.size(); ++i)
      if (!bonded(f.atoms[i], f.atoms[(i + 1) % f.atoms.size()])) return false;
    return true;
  };
  std::vector<RingFill> kept;
  for (RingFill& f : graph.ring_fills)
    if (still_ring(f)) kept.push_back(std::move(f));
  graph.ring_fills = std::move(kept);
}

// A bond crosses when exactly one end is inside: for atoms 2 and 3 of the chain 1-2-3-4 these are
// 1-2 and 3-4. Dead atoms of the group do not count as inside. The loop runs over the graph's
// bonds, so the cost follows the graph and not the group.
std::vector<int32_t> sgroup_crossing_bonds(const MoleculeGraph& graph, const PolymerSGroup& group) {
  std::unordered_set<int32_t> inside;
  for (int32_t a : group.atoms)
    if (graph.is_atom_live(a)) inside.insert(a);
  std::vector<int32_t> out;
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& br = graph.bonds[size_t(b)];
    if (br.bond_type == BT_HYDROGEN) continue;
    if ((inside.count(br.atom1) != 0) != (inside.count(br.atom2) != 0)) out.push_back(b);
  }
  return out;
}

std::vector<BracketSegment> sgroup_bracket_segments(const MoleculeGraph& graph,
                                                    const PolymerSGroup& group, float size) {
  std::vector<BracketSegment> out;
  for (int32_t b : sgroup_crossing_bonds(graph, group)) {
    const BondRecord& br = graph.bonds[size_t(b)];
    const AtomRecord& p2 = graph.atoms[size_t(br.atom2)];
    const AtomRecord& p1 = graph.atoms[size_t(br.atom1)];
    const float dx = p2.x - p1.x;
    const float dy = p2.y - p1.y;
    // Ends that coincide give no direction to draw across, so the result may hold fewer strokes
    // than there are crossing bonds.
    if (std::hypot(dx, dy) < 1e-6f) continue;
    const float mx = (p2.x + p1.x) / 2.0f;
    const float my = (p2.y + p1.y) / 2.0f;
    const float h = size / 2.0f;
    // (dy, -dx) is the bond turned by a right angle; as it is not normalised, the stroke is size
    // times the bond length. For a bond from (0, 0) to (2, 0) and size 0.5, h is 0.25 and the
    // stroke runs from (1, -0.5) to (1, 0.5).
    out.push_back({mx + h * dy, my - h * dx, mx - h * dy, my + h * dx, b});
  }
  return out;
}

std::string sgroup_type_name(uint8_t type) {
  switch (type) {
    case 0: return "SRU";
    case 1: return "COP";
    case 2: return "MON";
    case 3: return "MER";
    // Code 4 and any unlisted code both end here.
    default: return "GEN";
  }
}

std::string sgroup_connect_name(uint8_t connect) {
  // Any code above 1 reads as EU, not just 2.
  return connect == 0 ? "HT" : connect == 1 ? "HH" : "EU";
}

std::string sgroup_subtype_name(uint8_t subtype) {
  switch (subtype) {
    case 1: return "RAN";
    case 2: return "ALT";
    case 3: return "BLK";
    default: return "";
  }
}

}  // namespace quorvane
