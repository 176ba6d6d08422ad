// Canonical renumbering: whole graphs, and documents' graphs part by part with
// their display records.
#include "chem/canonical_renumber.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "chem/aromaticity.h"
#include "chem/canonical/renumber_pass.h"
#include "chem/canonical_ranking.h"
#include "core/adjacency_table.h"
#include "core/graph_transfer.h"

namespace quorvane {

namespace {

// Passes of canonical_renumber_components per component: two are enough unless a
// stored stereo mark comes out differently when renumbered.
constexpr int kMaxPasses = 5;
// Keys of parts found in canonical order, kept per thread up to this many.
constexpr size_t kKeptPartsInOrder = 1 << 16;

void copy_atom_fields(const AtomRecord& from, AtomRecord& to) {
  const int32_t serial = to.serial;
  to = from;
  to.serial = serial;
}

// Whether the ranking's prepared copy has every field of the graph that the
// refinement reads (live atoms, aromatic flags and stated hydrogen counts; live
// bonds with order, type and aromatic flag).
bool copy_reads_as_graph(const MoleculeGraph& graph, const MoleculeGraph& copy) {
  if (copy.atom_slot_count != graph.atom_slot_count ||
      copy.bond_slot_count != graph.bond_slot_count ||
      copy.live_atom_count != graph.live_atom_count ||
      copy.live_bond_count != graph.live_bond_count)
    return false;
  for (int32_t a : graph.atom_slots()) {
    if (!copy.is_atom_live(a)) return false;
    const AtomRecord& x = graph.atoms[size_t(a)];
    const AtomRecord& y = copy.atoms[size_t(a)];
    if (x.aromatic != y.aromatic || x.explicit_h != y.explicit_h) return false;
  }
  for (int32_t b : graph.bond_slots()) {
    if (!copy.is_bond_live(b)) return false;
    const BondRecord& x = graph.bonds[size_t(b)];
    const BondRecord& y = copy.bonds[size_t(b)];
    if (x.order != y.order || x.bond_type != y.bond_type || x.aromatic != y.aromatic) return false;
  }
  return true;
}

}  // namespace

int32_t map_atom_id(const std::unordered_map<int32_t, int32_t>& atom_map, int32_t old_id) {
  auto it = atom_map.find(old_id);
  return it == atom_map.end() ? -1 : it->second;
}

MoleculeGraph canonical_renumber(const MoleculeGraph& graph,
                                 std::unordered_map<int32_t, int32_t>* atom_map,
                                 const std::vector<std::vector<int32_t>>& sssr,
                                 bool* ranks_in_own_order) {
  if (ranks_in_own_order) *ranks_in_own_order = false;
  if (atom_map) {
    atom_map->clear();
    for (int32_t a : graph.atom_slots()) (*atom_map)[a] = a;
  }
  if (canonical::renumbering_off() || graph.live_atom_count < 2) return graph;
  MoleculeGraph aromatic = aromatic_rank_copy(graph, sssr);
  bool apart = false;
  MoleculeGraph out = canonical::renumber_pass(
      graph, aromatic,
      {.atom_map = atom_map, .refined_apart = ranks_in_own_order ? &apart : nullptr});
  if (ranks_in_own_order) *ranks_in_own_order = apart && copy_reads_as_graph(graph, aromatic);
  return out;
}

std::vector<std::vector<int32_t>> molecule_components(const MoleculeGraph& graph) {
  std::vector<std::vector<int32_t>> out;
  // The walk's arrays are kept per thread: every canonical write asks for the
  // components of a small graph.
  thread_local std::vector<uint8_t> visited;
  thread_local std::vector<int32_t> stack, comp;
  visited.assign(size_t(graph.atom_slot_count), 0);
  for (int32_t start : graph.atom_slots()) {
    if (visited[size_t(start)]) continue;
    comp.clear();
    stack.assign(1, start);
    while (!stack.empty()) {
      const int32_t a = stack.back();
      stack.pop_back();
      if (visited[size_t(a)]) continue;
      visited[size_t(a)] = 1;
      comp.push_back(a);
      // bonds_at(graph, a) without its checks: live bonds, hydrogen bonds left out.
      if (const auto it = graph.adjacency.find(a); it != graph.adjacency.end())
        for (const auto& [b, n] : it->second)
          if (graph.is_bond_live(b) && graph.bonds[size_t(b)].bond_type != BT_HYDROGEN &&
              !visited[size_t(n)])
            stack.push_back(n);
    }
    out.emplace_back(comp.begin(), comp.end());
  }
  return out;
}

namespace {

// The part `cur` appended to `out`; to_out receives cur's ids in out, by slot.
void append_part(const MoleculeGraph& cur, MoleculeGraph& out, std::vector<int32_t>& to_out) {
  to_out.assign(size_t(cur.atom_slot_count), -1);
  for (int32_t a : cur.atom_slots()) {
    const AtomRecord& r = cur.atoms[size_t(a)];
    const int32_t n = out.add_atom(r.elem, r.iso, r.charge, r.radical, r.explicit_h, r.chirality,
                                   r.aromatic != 0, r.x, r.y, r.z, r.atom_map);
    copy_atom_fields(r, out.atoms[size_t(n)]);
    to_out[size_t(a)] = n;
  }
  for (int32_t b : cur.bond_slots()) {
    const BondRecord& br = cur.bonds[size_t(b)];
    const int32_t nb = out.add_bond(to_out[size_t(br.atom1)], to_out[size_t(br.atom2)], br.order,
                                    br.bond_type, br.stereo, br.aromatic != 0);
    out.bonds[size_t(nb)].color = br.color;
    out.bonds[size_t(nb)].depth = br.depth;
    out.bonds[size_t(nb)].dblpos = br.dblpos;
  }
  if (!cur.smiles_order.empty() || !cur.stereo_groups.empty())
    for (int32_t a : cur.atom_slots()) {
      std::vector<int32_t> mapped;
      for (int32_t r : cur.reference_order(a))
        mapped.push_back(r >= 0 && r < cur.atom_slot_count ? to_out[size_t(r)] : -1);
      if (!mapped.empty()) out.set_reference_order(to_out[size_t(a)], mapped);
      const uint32_t packed = cur.stereo_group(a);
      if (stereo_group_type(packed) != 0) out.set_stereo_group(to_out[size_t(a)], packed);
    }
  if (!cur.stereo_elements.empty()) {
    std::unordered_map<int32_t, int32_t> ids;
    for (int32_t a : cur.atom_slots()) ids[a] = to_out[size_t(a)];
    cur.copy_stereo_elements_to(out, ids);
  }
}

}  // namespace

MoleculeGraph canonical_renumber_components(const MoleculeGraph& graph, MoleculeGraph::IdMaps* maps,
                                            bool* settled) {
  MoleculeGraph::IdMaps local;
  MoleculeGraph::IdMaps& m = maps ? *maps : local;
  m.atoms.assign(size_t(std::max(graph.atom_slot_count, 0)), -1);
  m.bonds.assign(size_t(std::max(graph.bond_slot_count, 0)), -1);
  if (settled) *settled = true;
  if (graph.live_atom_count == 0) return graph;

  std::vector<std::vector<int32_t>> comps = molecule_components(graph);
  if (comps.size() == 1) {
    // One part holds every live atom: in ascending id, as the slots come.
    comps.front().clear();
    for (int32_t a : graph.atom_slots()) comps.front().push_back(a);
  } else {
    for (auto& c : comps) std::sort(c.begin(), c.end());
    std::sort(comps.begin(), comps.end(),
              [](const auto& x, const auto& y) { return x.front() < y.front(); });
  }

  MoleculeGraph out;
  bool all_settled = true;
  // Old id -> id in the part being built, and part -> output ids, by slot.
  std::vector<int32_t> to_part(size_t(graph.atom_slot_count), -1);
  std::vector<int32_t> to_out;
  std::vector<int32_t> part_bonds;
  // The stereo elements by the part of the first atom they name (an element
  // that names none goes with every part, as the copy of each would take it).
  std::vector<std::vector<size_t>> elements_of(comps.size());
  if (!graph.stereo_elements.empty()) {
    std::vector<int32_t> part_of(size_t(graph.atom_slot_count), -1);
    for (size_t k = 0; k < comps.size(); ++k)
      for (int32_t a : comps[k]) part_of[size_t(a)] = int32_t(k);
    for (size_t i = 0; i < graph.stereo_elements.size(); ++i) {
      const StereoElement& e = graph.stereo_elements[i];
      int32_t first = -1;
      for (int32_t a : {e.focus, e.end0, e.end1, e.ref0, e.ref1, e.ref2, e.ref3})
        if (a >= 0 && first < 0) first = a;
      for (int32_t a : e.atoms)
        if (a >= 0 && first < 0) first = a;
      if (first < 0) {
        for (std::vector<size_t>& list : elements_of) list.push_back(i);
      } else if (first < graph.atom_slot_count && part_of[size_t(first)] >= 0) {
        elements_of[size_t(part_of[size_t(first)])].push_back(i);
      }
    }
  }
  const bool stored_groups = !graph.stereo_groups.empty();
  const bool stored_refs = !graph.smiles_order.empty();
  for (const std::vector<int32_t>& comp : comps) {
    // The component on its own, in ascending old id.
    MoleculeGraph part;
    for (int32_t a : comp) {
      const AtomRecord& r = graph.atoms[size_t(a)];
      const int32_t n = part.add_atom(r.elem, r.iso, r.charge, r.radical, r.explicit_h, r.chirality,
                                      r.aromatic != 0, r.x, r.y, r.z, r.atom_map);
      copy_atom_fields(r, part.atoms[size_t(n)]);
      to_part[size_t(a)] = n;
    }
    // Its bonds in ascending id, found from its atoms (a part of many costs
    // what it holds, not a pass over the whole graph).
    part_bonds.clear();
    for (int32_t a : comp)
      if (const auto it = graph.adjacency.find(a); it != graph.adjacency.end())
        for (const auto& [b, other] : it->second)
          if (graph.is_bond_live(b) && graph.bonds[size_t(b)].atom1 == a && to_part[size_t(other)] >= 0)
            part_bonds.push_back(b);
    std::sort(part_bonds.begin(), part_bonds.end());
    part_bonds.erase(std::unique(part_bonds.begin(), part_bonds.end()), part_bonds.end());
    for (int32_t b : part_bonds) {
      const BondRecord& br = graph.bonds[size_t(b)];
      const int32_t p1 = to_part[size_t(br.atom1)], p2 = to_part[size_t(br.atom2)];
      if (p1 < 0 || p2 < 0) continue;
      const int32_t nb = part.add_bond(p1, p2, br.order, br.bond_type, br.stereo, br.aromatic != 0);
      part.bonds[size_t(nb)].color = br.color;
      part.bonds[size_t(nb)].depth = br.depth;
      part.bonds[size_t(nb)].dblpos = br.dblpos;
    }
    if (stored_refs || stored_groups)
      for (int32_t a : comp) {
        std::vector<int32_t> mapped;
        for (int32_t r : graph.reference_order(a))
          if (r >= 0 && r < graph.atom_slot_count && to_part[size_t(r)] >= 0)
            mapped.push_back(to_part[size_t(r)]);
        if (!mapped.empty()) part.set_reference_order(to_part[size_t(a)], mapped);
        const uint32_t packed = graph.stereo_group(a);
        if (stereo_group_type(packed) != 0) part.set_stereo_group(to_part[size_t(a)], packed);
      }
    if (!graph.stereo_elements.empty()) {
      // Only elements whose atoms all lie in the part are copied
      // (copy_stereo_elements_to): those listed for it, in list order.
      for (size_t i : elements_of[size_t(&comp - comps.data())]) {
        StereoElement e = graph.stereo_elements[i];
        bool ok = true;
        auto map_id = [&](int32_t& id) {
          if (id < 0) {
            id = -1;
            return;
          }
          const int32_t n = id < graph.atom_slot_count ? to_part[size_t(id)] : -1;
          if (n < 0) ok = false;
          id = n;
        };
        for (int32_t* q : {&e.focus, &e.end0, &e.end1, &e.ref0, &e.ref1, &e.ref2, &e.ref3}) map_id(*q);
        for (int32_t& a : e.atoms) map_id(a);
        if (ok && part.is_stereo_element_valid(e)) part.add_stereo_element(e);
      }
    }

    // A component in canonical order renumbers to itself, so one pass brings it
    // there and the next finds it unchanged; passes stop at the first that
    // returns its own input. Aromaticity is perceived once and carried along.
    // acc: part id -> id in cur, empty while no pass has moved an atom.
    std::vector<int32_t> acc;
    MoleculeGraph cur = std::move(part);
    const bool off = canonical::renumbering_off();
    bool settled = off || cur.live_atom_count < 2;
    // A part of several found in canonical order before, unchanged (by the key
    // of all that order depends on), is not ranked again: the parts of a sheet
    // that an edit left alone cost what copying them costs. (A graph of one part
    // is ranked as it comes: its cost is its own.)
    thread_local std::unordered_set<uint64_t> parts_in_order;
    if (!settled && comps.size() > 1 && parts_in_order.count(canonical_order_key(cur))) settled = true;
    const bool ranked = !settled;
    if (!settled) {
      // Flags the editor has just perceived on this very graph are the copy's.
      MoleculeGraph aromatic =
          aromaticity_current(cur) ? cur.copy_structure() : aromatic_rank_copy(cur, {});
      std::vector<int32_t> step;
      for (int pass = 0; pass < kMaxPasses && !settled; ++pass) {
        MoleculeGraph next_aromatic;
        bool apart = false;
        MoleculeGraph next = canonical::renumber_pass(
            cur, aromatic,
            {.atom_ids = &step, .refined_apart = &apart, .next_aromatic = &next_aromatic});
        settled = true;
        for (int32_t a : cur.atom_slots()) settled = settled && step[size_t(a)] == a;
        if (settled) break;
        if (acc.empty())
          acc = step;
        else
          for (int32_t& v : acc) v = v >= 0 ? step[size_t(v)] : -1;
        cur = std::move(next);
        aromatic = std::move(next_aromatic);
        // Ranks the refinement alone gave follow from the structure: the next
        // pass would rank the result in its own order and end the passes.
        settled = apart;
      }
    }
    if (ranked && settled && !off) {
      if (parts_in_order.size() >= kKeptPartsInOrder) parts_in_order.clear();
      parts_in_order.insert(canonical_order_key(cur));
    }
    all_settled = all_settled && settled;

    // Append it. A graph of one part whose slots are all live is the result
    // as it stands: appending it would give it back unchanged.
    if (comps.size() == 1 && cur.live_atom_count == cur.atom_slot_count &&
        cur.live_bond_count == cur.bond_slot_count) {
      to_out.resize(size_t(cur.atom_slot_count));
      std::iota(to_out.begin(), to_out.end(), 0);
      out = std::move(cur);
    } else {
      append_part(cur, out, to_out);
    }
    for (int32_t a : comp) {
      const int32_t p = to_part[size_t(a)];
      m.atoms[a] = to_out[size_t(acc.empty() ? p : acc[size_t(p)])];
      to_part[size_t(a)] = -1;
    }
  }

  const std::vector<int32_t>& new_atom = m.atoms;
  // Bonds between components: the hydrogen bonds the walk does not follow.
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& br = graph.bonds[size_t(b)];
    const int32_t x = new_atom[size_t(br.atom1)], y = new_atom[size_t(br.atom2)];
    bool joined = false;
    if (out.is_atom_live(x))
      for (const auto [nb, other] : bonds_at(out, x, true)) joined |= other == y;
    if (joined) continue;
    const int32_t nb = out.add_bond(x, y, br.order, br.bond_type, br.stereo, br.aromatic != 0);
    out.bonds[size_t(nb)].color = br.color;
    out.bonds[size_t(nb)].depth = br.depth;
  }
  // Each old bond maps to the (highest-numbered) output bond joining its ends.
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& br = graph.bonds[size_t(b)];
    const int32_t x = new_atom[size_t(br.atom1)], y = new_atom[size_t(br.atom2)];
    int32_t found = -1;
    if (out.is_atom_live(x))
      for (const auto [nb, other] : bonds_at(out, x, true))
        if (other == y) found = std::max(found, nb);
    if (found >= 0) m.bonds[b] = found;
  }

  // Display records through the maps.
  for (const Contraction& c : graph.contractions) {
    const int32_t head = m.atom(c.head);
    if (head < 0) continue;
    Contraction n;
    n.head = head;
    n.label = c.label;
    n.relabel_only = c.relabel_only;
    for (int32_t h : c.hidden)
      if (int32_t x = m.atom(h); x >= 0) n.hidden.push_back(x);
    if (!n.hidden.empty() || n.relabel_only) out.contractions.push_back(std::move(n));
  }
  remap_polymer_sgroups(graph.polymer_sgroups, out.polymer_sgroups,
                        [&](int32_t id) { return m.atom(id); });
  for (const RingFill& f : graph.ring_fills) {
    RingFill n;
    n.color_rgb = f.color_rgb;
    bool ok = f.atoms.size() >= 3;
    for (int32_t a : f.atoms) {
      const int32_t x = m.atom(a);
      if (x < 0) ok = false;
      n.atoms.push_back(x);
    }
    if (ok) out.ring_fills.push_back(std::move(n));
  }
  for (const auto& [a, t] : graph.atom_numbers)
    if (int32_t x = m.atom(a); x >= 0) out.atom_numbers[x] = t;
  for (const auto& [a, t] : graph.label_family)
    if (int32_t x = m.atom(a); x >= 0) out.label_family[x] = t;
  for (const auto& [a, c] : graph.charge_marks)
    if (int32_t x = m.atom(a); x >= 0) out.charge_marks[x] = c;
  for (const Highlight& h : graph.highlights) {
    Highlight n = h;
    n.atoms.clear();
    n.bonds.clear();
    for (int32_t a : h.atoms)
      if (int32_t x = m.atom(a); x >= 0) n.atoms.push_back(x);
    for (int32_t b : h.bonds)
      if (int32_t x = m.bond(b); x >= 0) n.bonds.push_back(x);
    if (!n.atoms.empty() || !n.bonds.empty()) out.highlights.push_back(std::move(n));
  }
  for (const OrbitalRecord& o : graph.orbitals) {
    const int32_t a = m.atom(o.atom);
    const int32_t r = o.ref_atom < 0 ? -1 : m.atom(o.ref_atom);
    if (a < 0 || (o.ref_atom >= 0 && r < 0)) continue;
    OrbitalRecord n = o;
    n.atom = a;
    n.ref_atom = r;
    out.orbitals.push_back(n);
  }
  for (const auto& [b, bits] : graph.reaction_centers)
    if (int32_t x = m.bond(b); x >= 0 && bits != 0) out.reaction_centers[x] = bits;
  remap_queries(graph, out, m);

  // Serials come back; the counters stay ahead of every carried serial.
  int32_t max_atom_serial = 0, max_bond_serial = 0;
  for (size_t old = 0; old < m.atoms.size(); ++old) {
    if (m.atoms[old] < 0) continue;
    out.atoms[size_t(m.atoms[old])].serial = graph.atoms[old].serial;
    max_atom_serial = std::max(max_atom_serial, graph.atoms[old].serial);
  }
  for (size_t old = 0; old < m.bonds.size(); ++old) {
    if (m.bonds[old] < 0) continue;
    out.bonds[size_t(m.bonds[old])].serial = graph.bonds[old].serial;
    max_bond_serial = std::max(max_bond_serial, graph.bonds[old].serial);
  }
  out.next_atom_serial =
      std::max({out.next_atom_serial, max_atom_serial + 1, graph.next_atom_serial});
  out.next_bond_serial =
      std::max({out.next_bond_serial, max_bond_serial + 1, graph.next_bond_serial});

  // Conformers, when they still belong to this topology.
  if (!graph.conformers.empty() && graph.conformer_stamp == graph.topology_hash()) {
    std::vector<int32_t> old_live;
    for (int32_t a : graph.atom_slots()) old_live.push_back(a);
    bool rows_ok = true;
    for (const Conformer& c : graph.conformers)
      if (c.coords.size() != old_live.size()) rows_ok = false;
    if (rows_ok) {
      for (const Conformer& c : graph.conformers) {
        Conformer n = c;
        for (size_t k = 0; k < old_live.size(); ++k)
          n.coords[size_t(m.atoms[old_live[k]])] = c.coords[k];
        out.conformers.push_back(std::move(n));
      }
      out.active = std::max(0, std::min(graph.active, int32_t(out.conformers.size()) - 1));
      out.fallback = graph.fallback;
      out.conformer_stamp = out.topology_hash();
    }
  }
  // Every part was found in its canonical order.
  if (settled)
    *settled = all_settled;
  else if (all_settled)
    out.canonical_stamp = canonical_order_key(out);
  return out;
}

uint64_t canonical_order_key(const MoleculeGraph& graph) {
  uint64_t h = graph.topology_hash();
  auto mix = [&h](uint64_t v) {
    h = (h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2))) * 0x100000001b3ULL;
  };
  mix(uint64_t(uint32_t(graph.atom_slot_count)) << 32 | uint32_t(graph.bond_slot_count));
  const bool any_order = !graph.smiles_order.empty();
  for (int32_t a : graph.atom_slots()) {
    const AtomRecord& r = graph.atoms[size_t(a)];
    mix(uint64_t(r.radical) << 32 | uint32_t(r.atom_map));
    if (auto it = any_order ? graph.smiles_order.find(a) : graph.smiles_order.end();
        it != graph.smiles_order.end()) {
      mix(0x5eedULL + it->second.size());
      for (int32_t n : it->second) mix(uint64_t(uint32_t(n)));
    }
    // Stored marks read against the first neighbour in adjacency order (the live
    // bonds, hydrogen bonds included).
    if (const auto it = graph.adjacency.find(a); it != graph.adjacency.end())
      for (const auto& [b, n] : it->second)
        if (graph.is_bond_live(b)) mix(uint64_t(uint32_t(b)) << 32 | uint32_t(n));
  }
  return h == 0 ? 1 : h;
}

bool known_canonical(const MoleculeGraph& graph) {
  return graph.canonical_stamp != 0 && graph.canonical_stamp == canonical_order_key(graph);
}

}  // namespace quorvane
