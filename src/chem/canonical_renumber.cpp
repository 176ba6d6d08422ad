// Canonical renumbering.
#include "chem/canonical_renumber.h"
#include "chem/double_bond_marks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <tuple>

#include "chem/aromaticity.h"
#include "chem/canonical_ranking.h"
#include "chem/ring_closure.h"
#include "chem/ring_inputs.h"
#include "chem/stereo_perception.h"
#include "core/adjacency_table.h"
#include "core/env_switch.h"
#include "core/graph_transfer.h"
#include "core/hydrogen_folding.h"

namespace quorvane {

namespace {

constexpr int kUnranked = 268435456;
// Passes of canonical_renumber_components per component: two are enough unless a
// stored stereo mark comes out differently when renumbered.
constexpr int kMaxPasses = 5;

// Marks whose narrow or pointed end is atom1: wedges, hashes, hollow and mixed
// wedges. A dative bond points from atom1 to atom2. These keep their end order.
bool keeps_end_order(const BondRecord& b) {
  return b.stereo == BS_WEDGE || b.stereo == BS_HASH || b.stereo == BS_HOLLOW_WEDGE || b.stereo == BS_MIXED1 ||
         b.stereo == BS_MIXED2 || b.bond_type == BT_DATIVE;
}

void copy_atom_fields(const AtomRecord& from, AtomRecord& to) {
  const int32_t serial = to.serial;
  to = from;
  to.serial = serial;
}

// The atom on the new graph from which a direction mark reads.
int32_t frame_atom(const MoleculeGraph& g, int32_t bond) {
  const BondRecord& b = g.bonds[size_t(bond)];
  return is_ring_closure_bond(g, bond) ? std::max(b.atom1, b.atom2) : std::min(b.atom1, b.atom2);
}

}  // namespace

int32_t map_atom_id(const std::unordered_map<int32_t, int32_t>& atom_map, int32_t old_id) {
  auto it = atom_map.find(old_id);
  return it == atom_map.end() ? -1 : it->second;
}

MoleculeGraph canonical_renumber(const MoleculeGraph& graph,
                                 std::unordered_map<int32_t, int32_t>* atom_map) {
  return canonical_renumber(graph, atom_map, {});
}

namespace {

bool renumbering_off() {
  const char* off = env_value_now("QUORVANE_NO_CANON_RENUMBER");
  return off && *off && std::strcmp(off, "0") != 0;
}

// The fields aromaticity perception sets on the ranking's copy
// (aromatic_rank_copy), per atom and bond slot: a pass that moves atoms carries
// them onto its result instead of perceiving again.
struct PerceivedFields {
  std::vector<std::pair<uint8_t, int8_t>> atoms;                // aromatic, explicit_h
  std::vector<std::tuple<uint8_t, uint8_t, uint8_t>> bonds;     // order, type, aromatic

  static PerceivedFields of(const MoleculeGraph& g) {
    PerceivedFields f;
    f.atoms.resize(size_t(g.atom_slot_count));
    f.bonds.resize(size_t(g.bond_slot_count));
    for (int32_t a : g.atom_slots()) f.atoms[size_t(a)] = {g.atoms[size_t(a)].aromatic, g.atoms[size_t(a)].explicit_h};
    for (int32_t b : g.bond_slots()) {
      const BondRecord& r = g.bonds[size_t(b)];
      f.bonds[size_t(b)] = {r.order, r.bond_type, r.aromatic};
    }
    return f;
  }
  // The ranking's copy of `to`, the graph these fields' graph was renumbered into.
  MoleculeGraph carried_onto(const MoleculeGraph& from, const std::vector<int32_t>& amap,
                             const std::vector<int32_t>& bmap, const MoleculeGraph& to) const {
    MoleculeGraph copy = to.copy_structure();
    for (int32_t a : from.atom_slots()) {
      AtomRecord& r = copy.atoms[size_t(amap[size_t(a)])];
      std::tie(r.aromatic, r.explicit_h) = atoms[size_t(a)];
    }
    for (int32_t b : from.bond_slots()) {
      BondRecord& r = copy.bonds[size_t(bmap[size_t(b)])];
      std::tie(r.order, r.bond_type, r.aromatic) = bonds[size_t(b)];
    }
    return copy;
  }
};

// One pass of canonical_renumber, ranking the graph through `aromatic`
// (aromatic_rank_copy of the graph, used up by the ranking). next_aromatic, when given, receives the same
// copy for the result when the pass moved atoms and another pass may follow, so
// that ranking the result again perceives nothing.
// new_ids (when given) receives old -> new atom ids by slot, -1 for dead slots.
// structure_alone (when given): see rank_slots_from_aromatic_copy.
// refined_apart (when given): see rank_slots_from_aromatic_copy_in_place.
MoleculeGraph renumber_pass(const MoleculeGraph& graph, std::unordered_map<int32_t, int32_t>* atom_map,
                            MoleculeGraph& aromatic, MoleculeGraph* next_aromatic,
                            std::vector<int32_t>* new_ids = nullptr,
                            bool* structure_alone = nullptr,
                            std::vector<int32_t>* new_bond_ids = nullptr,
                            bool* refined_apart = nullptr);

}  // namespace

MoleculeGraph canonical_renumber(const MoleculeGraph& graph,
                                 std::unordered_map<int32_t, int32_t>* atom_map,
                                 const std::vector<std::vector<int32_t>>& sssr) {
  return canonical_renumber(graph, atom_map, sssr, nullptr);
}

namespace {

// Whether the ranking's prepared copy has every field of the graph that the
// refinement reads (live atoms, aromatic flags and stated hydrogen counts; live
// bonds with order, type and aromatic flag).
bool copy_reads_as_graph(const MoleculeGraph& graph, const MoleculeGraph& copy) {
  if (copy.atom_slot_count != graph.atom_slot_count || copy.bond_slot_count != graph.bond_slot_count ||
      copy.live_atom_count != graph.live_atom_count || copy.live_bond_count != graph.live_bond_count)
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

MoleculeGraph canonical_renumber(const MoleculeGraph& graph,
                                 std::unordered_map<int32_t, int32_t>* atom_map,
                                 const std::vector<std::vector<int32_t>>& sssr, bool* ranks_in_own_order) {
  if (ranks_in_own_order) *ranks_in_own_order = false;
  if (atom_map) {
    atom_map->clear();
    for (int32_t a : graph.atom_slots()) (*atom_map)[a] = a;
  }
  if (renumbering_off() || graph.live_atom_count < 2) return graph;
  MoleculeGraph aromatic = aromatic_rank_copy(graph, sssr);
  bool apart = false;
  MoleculeGraph out = renumber_pass(graph, atom_map, aromatic, nullptr, nullptr, nullptr, nullptr,
                                    ranks_in_own_order ? &apart : nullptr);
  if (ranks_in_own_order) *ranks_in_own_order = apart && copy_reads_as_graph(graph, aromatic);
  return out;
}

namespace {

MoleculeGraph renumber_pass(const MoleculeGraph& graph, std::unordered_map<int32_t, int32_t>* atom_map,
                            MoleculeGraph& aromatic, MoleculeGraph* next_aromatic,
                            std::vector<int32_t>* new_ids, bool* structure_alone,
                            std::vector<int32_t>* new_bond_ids, bool* refined_apart) {
  PerceivedFields perceived;
  if (next_aromatic) perceived = PerceivedFields::of(aromatic);
  const std::vector<int> ranks =
      rank_slots_from_aromatic_copy_in_place(graph, aromatic, structure_alone, refined_apart);

  // The sort keys are kept per thread: every read renumbers once or twice.
  thread_local std::vector<std::tuple<int, int, int32_t>> keys;
  keys.clear();
  keys.reserve(size_t(graph.live_atom_count));
  // Usually every atom has a rank of its own below the slot count: the order is
  // then read off by rank, as the sort below would give it.
  thread_local std::vector<int32_t> by_rank;
  bool ranked_apart = true;
  by_rank.assign(size_t(graph.atom_slot_count), -1);
  for (int32_t a : graph.atom_slots()) {
    const int r = ranks[size_t(a)];
    if (r < 0 || r >= graph.atom_slot_count || by_rank[size_t(r)] >= 0) {
      ranked_apart = false;
      break;
    }
    by_rank[size_t(r)] = a;
  }
  if (ranked_apart) {
    for (int32_t r = 0; r < graph.atom_slot_count; ++r)
      if (by_rank[size_t(r)] >= 0) keys.emplace_back(r, 0, by_rank[size_t(r)]);
  } else {
    for (int32_t a : graph.atom_slots()) {
      if (ranks[size_t(a)] >= 0) {
        keys.emplace_back(ranks[size_t(a)], 0, a);
        continue;
      }
      int primary = kUnranked;
      for (int32_t n : graph.neighbors(a, false))
        if (ranks[size_t(n)] >= 0) primary = std::min(primary, ranks[size_t(n)]);
      keys.emplace_back(primary, 1, a);
    }
    std::sort(keys.begin(), keys.end());
  }

  // Old -> new ids in arrays; the maps that the record-copying helpers take are
  // only built when there is something for them to carry.
  MoleculeGraph out;
  out.atoms.reserve(keys.size());
  out.atom_live.reserve(keys.size());
  out.bonds.reserve(size_t(graph.live_bond_count));
  out.bond_live.reserve(size_t(graph.live_bond_count));
  out.adjacency.reserve(keys.size());
  // The maps are built in the caller's arrays when it asks for them.
  std::vector<int32_t> own_amap, own_bmap;
  std::vector<int32_t>& amap = new_ids ? *new_ids : own_amap;
  amap.assign(size_t(graph.atom_slot_count), -1);
  for (const auto& [primary, secondary, a] : keys) {
    (void)primary;
    (void)secondary;
    const int32_t n = out.add_atom_record(graph.atoms[size_t(a)]);
    if (auto it = graph.adjacency.find(a); it != graph.adjacency.end())
      out.adjacency[n].reserve(it->second.size());
    amap[size_t(a)] = n;
  }
  auto new_atom = [&](int32_t old_id) {
    return old_id >= 0 && old_id < graph.atom_slot_count ? amap[size_t(old_id)] : -1;
  };

  // Bonds by (lower new end, higher new end, old id): counted into runs by the
  // lower end, each run (a handful of bonds) sorted on its own.
  thread_local std::vector<std::tuple<int32_t, int32_t, int32_t>> bond_keys;
  thread_local std::vector<int32_t> run_at;
  run_at.assign(keys.size() + 1, 0);
  size_t bond_count = 0;
  bool ends_placed = true;
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& br = graph.bonds[size_t(b)];
    const int32_t lo = std::min(amap[size_t(br.atom1)], amap[size_t(br.atom2)]);
    if (lo < 0) ends_placed = false;
    else ++run_at[size_t(lo) + 1];
    ++bond_count;
  }
  bond_keys.resize(bond_count);
  if (ends_placed) {
    for (size_t i = 1; i < run_at.size(); ++i) run_at[i] += run_at[i - 1];
    for (int32_t b : graph.bond_slots()) {
      const BondRecord& br = graph.bonds[size_t(b)];
      const int32_t x = amap[size_t(br.atom1)], y = amap[size_t(br.atom2)];
      bond_keys[size_t(run_at[size_t(std::min(x, y))]++)] = {std::min(x, y), std::max(x, y), b};
    }
    for (size_t i = 0, first = 0; i < keys.size(); first = size_t(run_at[i++])) {
      const auto begin = bond_keys.begin() + long(first), end = bond_keys.begin() + run_at[i];
      for (auto it = begin; it < end; ++it)
        for (auto j = it; j > begin && *j < *(j - 1); --j) std::iter_swap(j, j - 1);
    }
  } else {
    bond_keys.clear();
    for (int32_t b : graph.bond_slots()) {
      const BondRecord& br = graph.bonds[size_t(b)];
      const int32_t x = amap[size_t(br.atom1)], y = amap[size_t(br.atom2)];
      bond_keys.emplace_back(std::min(x, y), std::max(x, y), b);
    }
    std::sort(bond_keys.begin(), bond_keys.end());
  }
  std::vector<int32_t>& bmap = new_bond_ids ? *new_bond_ids : own_bmap;
  bmap.assign(size_t(graph.bond_slot_count), -1);
  for (const auto& [lo, hi, b] : bond_keys) {
    const BondRecord& br = graph.bonds[size_t(b)];
    int32_t first = amap[size_t(br.atom1)], second = amap[size_t(br.atom2)];
    uint8_t dblpos = br.dblpos;
    if (!keeps_end_order(br) && first > second) {
      std::swap(first, second);
      if (dblpos == 1 || dblpos == 2) dblpos = uint8_t(3 - dblpos);
    }
    (void)lo;
    (void)hi;
    const int32_t nb = out.add_bond(first, second, br.order, br.bond_type, br.stereo, br.aromatic != 0);
    BondRecord& nr = out.bonds[size_t(nb)];
    nr.color = br.color;
    nr.depth = br.depth;
    nr.dblpos = dblpos;
    bmap[size_t(b)] = nb;
  }

  // Direction marks keep their meaning: read from their frame atom.
  for (const auto& [lo, hi, b] : bond_keys) {
    (void)lo;
    (void)hi;
    const uint8_t s = graph.bonds[size_t(b)].stereo;
    if (s != BS_UP && s != BS_DOWN) continue;
    const int32_t nb = bmap[size_t(b)];
    const int32_t old_frame = frame_atom(graph, b);
    const int32_t new_frame = frame_atom(out, nb);
    const bool flip = new_frame != amap[size_t(old_frame)];
    if (env_value_now("QUORVANE_EZ_RENUMBER_DEBUG")) {
      const BondRecord& nr = out.bonds[size_t(nb)];
      std::fprintf(stderr,
                   "ez_renumber: nb=%d (%d-%d) stereo=%d old_frame=%d remap[old_frame]=%d "
                   "new_frame=%d closure_new=%d %s\n",
                   nb, nr.atom1, nr.atom2, int(nr.stereo), old_frame, amap[size_t(old_frame)],
                   new_frame, is_ring_closure_bond(out, nb) ? 1 : 0, flip ? "FLIP" : "keep");
    }
    if (flip) out.bonds[size_t(nb)].stereo = s == BS_UP ? BS_DOWN : BS_UP;
  }

  // Double-bond marks refer to the first reference neighbour at each end.
  for (const auto& [lo, hi, b] : bond_keys) {
    (void)lo;
    (void)hi;
    const BondRecord& br = graph.bonds[size_t(b)];
    if (br.stereo != BS_DB_CONF1 && br.stereo != BS_DB_CONF2) continue;
    const std::vector<int32_t> o1 = smiles_neighbor_order(graph, br.atom1, br.atom2);
    const std::vector<int32_t> o2 = smiles_neighbor_order(graph, br.atom2, br.atom1);
    const int32_t n1 = amap[size_t(br.atom1)], n2 = amap[size_t(br.atom2)];
    int32_t nb = -1;
    for (int32_t x : out.incident_bonds(n1, false))
      if (out.other_atom(x, n1) == n2) {
        nb = x;
        break;
      }
    if (o1.empty() || o2.empty() || nb < 0) continue;
    const std::vector<int32_t> p1 = smiles_neighbor_order(out, n1, n2);
    const std::vector<int32_t> p2 = smiles_neighbor_order(out, n2, n1);
    if (p1.empty() || p2.empty()) continue;
    const bool changed1 = amap[size_t(o1[0])] != p1[0];
    const bool changed2 = amap[size_t(o2[0])] != p2[0];
    if (changed1 != changed2) out.bonds[size_t(nb)].stereo = br.stereo == BS_DB_CONF1 ? BS_DB_CONF2 : BS_DB_CONF1;
  }
  // So do the marks on the central bond of an odd cumulene, at the chain's two
  // terminals.
  for (const auto& [lo, hi, b] : bond_keys) {
    (void)lo;
    (void)hi;
    const BondRecord& br = graph.bonds[size_t(b)];
    if (br.stereo != BS_CUMULENE_CONF1 && br.stereo != BS_CUMULENE_CONF2) continue;
    const std::vector<int32_t> chain = cumulene_chain(graph, b);
    if (chain.size() < 4) continue;
    const size_t n = chain.size();
    const std::vector<int32_t> o1 = smiles_neighbor_order(graph, chain[0], chain[1]);
    const std::vector<int32_t> o2 = smiles_neighbor_order(graph, chain[n - 1], chain[n - 2]);
    const std::vector<int32_t> p1 = smiles_neighbor_order(out, amap[size_t(chain[0])], amap[size_t(chain[1])]);
    const std::vector<int32_t> p2 =
        smiles_neighbor_order(out, amap[size_t(chain[n - 1])], amap[size_t(chain[n - 2])]);
    const int32_t nb = out.bond_between(amap[size_t(br.atom1)], amap[size_t(br.atom2)]);
    if (o1.empty() || o2.empty() || p1.empty() || p2.empty() || nb < 0) continue;
    const bool changed1 = amap[size_t(o1[0])] != p1[0];
    const bool changed2 = amap[size_t(o2[0])] != p2[0];
    if (changed1 != changed2)
      out.bonds[size_t(nb)].stereo = br.stereo == BS_CUMULENE_CONF1 ? BS_CUMULENE_CONF2 : BS_CUMULENE_CONF1;
  }

  // (Most graphs have no stored neighbour order and no stereo group at all.)
  if (!graph.smiles_order.empty())
    for (int32_t a : graph.atom_slots()) {
      const std::vector<int32_t> ref = graph.reference_order(a);
      if (ref.empty()) continue;
      std::vector<int32_t> mapped;
      for (int32_t r : ref) mapped.push_back(new_atom(r));
      out.set_reference_order(amap[size_t(a)], mapped);
    }
  if (!graph.stereo_groups.empty())
    for (int32_t a : graph.atom_slots()) {
      const uint32_t packed = graph.stereo_group(a);
      if (stereo_group_type(packed) != 0) out.set_stereo_group(amap[size_t(a)], packed);
    }
  const bool want_atom_map = atom_map || !graph.stereo_elements.empty() ||
                             !graph.atom_queries.empty() || !graph.attachment_points.empty();
  std::unordered_map<int32_t, int32_t> atom_ids, bond_ids;
  if (want_atom_map)  // filled in new-id order, as callers have always seen it
    for (const auto& [primary, secondary, a] : keys) {
      (void)primary;
      (void)secondary;
      atom_ids[a] = amap[size_t(a)];
    }
  if (!graph.bond_queries.empty())
    for (int32_t b : graph.bond_slots()) bond_ids[b] = bmap[size_t(b)];
  graph.copy_stereo_elements_to(out, atom_ids);
  remap_queries(graph, out, atom_ids, bond_ids);
  remap_polymer_sgroups(graph.polymer_sgroups, out.polymer_sgroups, new_atom);
  if (atom_map) *atom_map = std::move(atom_ids);
  // A pass that keeps every atom where it was ends the passes: nothing to carry.
  bool moved = false;
  for (int32_t a : graph.atom_slots()) moved = moved || amap[size_t(a)] != a;
  // Ranks refined apart end the passes too (see canonical_renumber_components).
  if (next_aromatic && moved && !(refined_apart && *refined_apart))
    *next_aromatic = perceived.carried_onto(graph, amap, bmap, out);
  return out;
}

}  // namespace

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
          if (graph.is_bond_live(b) && graph.bonds[size_t(b)].bond_type != BT_HYDROGEN && !visited[size_t(n)])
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
  const bool stored_orders = !graph.smiles_order.empty();
  const bool stored_groups = !graph.stereo_groups.empty();
  for (const std::vector<int32_t>& comp : comps) {
    // The component on its own, in ascending old id.
    MoleculeGraph part;
    for (int32_t a : comp) {
      const AtomRecord& r = graph.atoms[size_t(a)];
      const int32_t n = part.add_atom(r.elem, r.iso, r.charge, r.radical, r.explicit_h,
                                      r.chirality, r.aromatic != 0, r.x, r.y, r.z, r.atom_map);
      copy_atom_fields(r, part.atoms[size_t(n)]);
      to_part[size_t(a)] = n;
    }
    for (int32_t b : graph.bond_slots()) {
      const BondRecord& br = graph.bonds[size_t(b)];
      const int32_t p1 = to_part[size_t(br.atom1)], p2 = to_part[size_t(br.atom2)];
      if (p1 < 0 || p2 < 0) continue;
      const int32_t nb = part.add_bond(p1, p2, br.order, br.bond_type, br.stereo, br.aromatic != 0);
      part.bonds[size_t(nb)].color = br.color;
      part.bonds[size_t(nb)].depth = br.depth;
      part.bonds[size_t(nb)].dblpos = br.dblpos;
    }
    if (stored_orders || stored_groups)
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
      std::unordered_map<int32_t, int32_t> ids;
      for (int32_t a : comp) ids[a] = to_part[size_t(a)];
      graph.copy_stereo_elements_to(part, ids);
    }

    // A component in canonical order renumbers to itself, so one pass brings it
    // there and the next finds it unchanged; passes stop at the first that
    // returns its own input. Aromaticity is perceived once and carried along.
    // acc: part id -> id in cur, empty while no pass has moved an atom.
    std::vector<int32_t> acc;
    MoleculeGraph cur = std::move(part);
    bool settled = renumbering_off() || cur.live_atom_count < 2;
    if (!settled) {
      // Flags the editor has just perceived on this very graph are the copy's.
      MoleculeGraph aromatic = aromaticity_current(cur) ? cur.copy_structure() : aromatic_rank_copy(cur, {});
      std::vector<int32_t> step;
      for (int pass = 0; pass < kMaxPasses && !settled; ++pass) {
        MoleculeGraph next_aromatic;
        bool apart = false;
        MoleculeGraph next =
            renumber_pass(cur, nullptr, aromatic, &next_aromatic, &step, nullptr, nullptr, &apart);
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
  out.next_atom_serial = std::max({out.next_atom_serial, max_atom_serial + 1, graph.next_atom_serial});
  out.next_bond_serial = std::max({out.next_bond_serial, max_bond_serial + 1, graph.next_bond_serial});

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
        for (size_t k = 0; k < old_live.size(); ++k) n.coords[size_t(m.atoms[old_live[k]])] = c.coords[k];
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
  auto mix = [&h](uint64_t v) { h = (h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2))) * 0x100000001b3ULL; };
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

bool smiles_stamp_shape(const MoleculeGraph& graph) {
  if (graph.live_atom_count == 0 || graph.live_atom_count != graph.atom_slot_count ||
      graph.live_bond_count != graph.bond_slot_count)
    return false;
  if (!graph.stereo_elements.empty() || graph.has_stereo_groups()) return false;
  for (int32_t b : graph.bond_slots())
    if (graph.bonds[size_t(b)].stereo != BS_NONE) return false;
  return true;
}

namespace {

// Whether every connected part holds one run of consecutive ids. The ranking
// orders atoms by refined class first, so the parts of a salt interleave unless
// their classes do not (a counter-ion of an element the rest lacks).
// The parts are those of molecule_components, walked here without listing them.
bool parts_in_runs(const MoleculeGraph& graph) {
  thread_local std::vector<uint8_t> seen;
  thread_local std::vector<int32_t> stack;
  seen.assign(size_t(graph.atom_slot_count), 0);
  int32_t parts = 0;
  bool runs = true;
  for (int32_t start : graph.atom_slots()) {
    if (seen[size_t(start)]) continue;
    ++parts;
    int32_t lo = start, hi = start, count = 0;
    seen[size_t(start)] = 1;
    stack.assign(1, start);
    while (!stack.empty()) {
      const int32_t a = stack.back();
      stack.pop_back();
      ++count;
      lo = std::min(lo, a);
      hi = std::max(hi, a);
      for (const auto [b, n] : bonds_at(graph, a)) {
        (void)b;
        if (!seen[size_t(n)]) {
          seen[size_t(n)] = 1;
          stack.push_back(n);
        }
      }
    }
    runs = runs && hi - lo + 1 == count;
  }
  return parts == 1 || runs;
}

}  // namespace

namespace {

// The aromaticity perceived for the last read this thread stamped, by slot of the
// stamped graph; stamp 0 when there is none. For the last read that was not
// stamped, `key` (canonical_order_key of its result, 0 for none) names it:
// `perceived` tells whether the fields hold its perception, `rings` holds its
// rings (by the result's ids; empty when the read had none).
struct StampedPerception {
  uint64_t stamp = 0;
  uint64_t key = 0;
  bool perceived = false;
  std::vector<StampedReadAromaticity::AtomFields> atoms;
  std::vector<StampedReadAromaticity::BondFields> bonds;
  AtomRings rings;
};

StampedPerception& last_stamped_perception() {
  thread_local StampedPerception kept;
  return kept;
}

bool carries_aromatic_flags(const MoleculeGraph& graph) {
  for (int32_t a : graph.atom_slots())
    if (graph.atoms[size_t(a)].aromatic) return true;
  for (int32_t b : graph.bond_slots())
    if (is_aromatic_bond(graph.bonds[size_t(b)])) return true;
  return false;
}

}  // namespace

MoleculeGraph canonical_renumber_stamped(const MoleculeGraph& graph,
                                         const std::vector<std::vector<int32_t>>& sssr) {
  StampedPerception& kept = last_stamped_perception();
  kept.stamp = 0;
  kept.key = 0;
  if (renumbering_off()) return canonical_renumber(graph, nullptr, sssr);
  if (graph.live_atom_count < 2) {
    // One atom is in every order at once.
    MoleculeGraph out = graph;
    out.canonical_stamp = smiles_stamp_shape(out) ? smiles_order_key(out) : 0;
    return out;
  }
  // Kekule input with its rings known: the perception on the ranking's copy is the
  // one the writer would make on the result (it reads which rings there are, and
  // without aromatic input no Kekule form is chosen first), so it is kept for it.
  // The ranking's copy (aromatic_rank_copy) in storage kept per thread.
  thread_local MoleculeGraph aromatic;
  graph.copy_structure_to(aromatic);
  bool keep = !sssr.empty() && !carries_aromatic_flags(graph);
  if (keep) {
    try {
      perceive_aromaticity(aromatic, sssr);
    } catch (const std::exception&) {
      keep = false;  // the ranking goes on with the copy as perception left it
    }
  } else {
    perceive_aromaticity_quietly(aromatic, sssr);
  }
  thread_local std::vector<StampedReadAromaticity::AtomFields> atoms;
  thread_local std::vector<StampedReadAromaticity::BondFields> bonds;
  if (keep) {
    atoms.resize(size_t(aromatic.atom_slot_count));
    bonds.resize(size_t(aromatic.bond_slot_count));
    for (int32_t a : aromatic.atom_slots())
      atoms[size_t(a)] = {aromatic.atoms[size_t(a)].aromatic, aromatic.atoms[size_t(a)].explicit_h};
    for (int32_t b : aromatic.bond_slots()) {
      const BondRecord& r = aromatic.bonds[size_t(b)];
      bonds[size_t(b)] = {r.order, r.bond_type, r.aromatic};
    }
  }
  bool structure_alone = false;
  thread_local std::vector<int32_t> amap, bmap;
  MoleculeGraph out = renumber_pass(graph, nullptr, aromatic, nullptr, &amap, &structure_alone, &bmap);
  out.canonical_stamp = 0;
  if (structure_alone && smiles_stamp_shape(out))
    out.canonical_stamp = parts_in_runs(out) ? smiles_order_key(out) : smiles_part_order_key(out);
  if (keep) {
    kept.atoms.resize(size_t(out.atom_slot_count));
    kept.bonds.resize(size_t(out.bond_slot_count));
    for (int32_t a : graph.atom_slots()) kept.atoms[size_t(amap[size_t(a)])] = atoms[size_t(a)];
    for (int32_t b : graph.bond_slots()) kept.bonds[size_t(bmap[size_t(b)])] = bonds[size_t(b)];
  }
  if (keep && out.canonical_stamp != 0) {
    kept.stamp = out.canonical_stamp;
  } else if (out.canonical_stamp == 0 && (keep || !sssr.empty())) {
    // A read the writer will rank again: it still takes the perception and the
    // rings from here when it writes this very graph.
    kept.key = canonical_order_key(out);
    kept.perceived = keep;
    kept.rings.resize(sssr.size());
    for (size_t i = 0; i < sssr.size(); ++i) {
      kept.rings[i].resize(sssr[i].size());
      for (size_t k = 0; k < sssr[i].size(); ++k) kept.rings[i][k] = amap[size_t(sssr[i][k])];
    }
  }
  return out;
}

namespace {

// The aromatic flags, explicit hydrogens and bond orders a kept read recorded, put
// back on a copy of its graph.
template <class Kept>
void copy_read_fields(const Kept& kept, MoleculeGraph& copy) {
  for (int32_t a : copy.atom_slots()) {
    AtomRecord& r = copy.atoms[size_t(a)];
    r.aromatic = kept.atoms[size_t(a)].aromatic;
    r.explicit_h = kept.atoms[size_t(a)].explicit_h;
  }
  for (int32_t b : copy.bond_slots()) {
    BondRecord& r = copy.bonds[size_t(b)];
    const StampedReadAromaticity::BondFields& f = kept.bonds[size_t(b)];
    r.order = f.order;
    r.bond_type = f.bond_type;
    r.aromatic = f.aromatic;
  }
}

}  // namespace

bool apply_read_perception(const MoleculeGraph& graph, MoleculeGraph& copy, const AtomRings** rings) {
  *rings = nullptr;
  StampedPerception& kept = last_stamped_perception();
  if (kept.key == 0 || copy.atom_slot_count != graph.atom_slot_count ||
      copy.bond_slot_count != graph.bond_slot_count || kept.key != canonical_order_key(graph))
    return false;
  if (!kept.rings.empty()) *rings = &kept.rings;
  if (!kept.perceived || kept.atoms.size() != size_t(graph.atom_slot_count) ||
      kept.bonds.size() != size_t(graph.bond_slot_count))
    return false;
  copy_read_fields(kept, copy);
  return true;
}

bool apply_stamped_read_aromaticity(const MoleculeGraph& graph, MoleculeGraph& copy) {
  const StampedPerception& kept = last_stamped_perception();
  if (kept.stamp == 0 || graph.canonical_stamp != kept.stamp ||
      kept.atoms.size() != size_t(graph.atom_slot_count) ||
      kept.bonds.size() != size_t(graph.bond_slot_count) ||
      copy.atom_slot_count != graph.atom_slot_count || copy.bond_slot_count != graph.bond_slot_count)
    return false;
  copy_read_fields(kept, copy);
  return true;
}

namespace {

uint64_t salted(uint64_t key, uint64_t salt) {
  const uint64_t h = key ^ salt;
  return h == 0 ? 2 : h;
}

constexpr uint64_t kWholeSalt = 0x5a11e5c0de0f0001ULL;
constexpr uint64_t kPartSalt = 0x5a11e5c0de0f0002ULL;

}  // namespace

uint64_t smiles_order_key(const MoleculeGraph& graph) {
  return salted(canonical_order_key(graph), kWholeSalt);
}

uint64_t smiles_part_order_key(const MoleculeGraph& graph) {
  return salted(canonical_order_key(graph), kPartSalt);
}

bool known_smiles_order(const MoleculeGraph& graph) {
  return graph.canonical_stamp != 0 && graph.canonical_stamp == smiles_order_key(graph);
}

bool known_smiles_part_order(const MoleculeGraph& graph) {
  if (graph.canonical_stamp == 0) return false;
  const uint64_t key = canonical_order_key(graph);
  return graph.canonical_stamp == salted(key, kWholeSalt) ||
         graph.canonical_stamp == salted(key, kPartSalt);
}

}  // namespace quorvane
