#include "chem/canonical/renumber_pass.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <tuple>

#include "chem/canonical_ranking.h"
#include "chem/canonical_renumber.h"
#include "chem/double_bond_marks.h"
#include "chem/ring_closure.h"
#include "chem/stereo_perception.h"
#include "core/graph_transfer.h"
#include "platform/environment.h"

namespace quorvane::canonical {

namespace {

// The sort key of an atom without a rank that has no ranked neighbour.
constexpr int kUnranked = 268435456;

// Marks whose narrow or pointed end is atom1: wedges, hashes, hollow and mixed
// wedges. A dative bond points from atom1 to atom2. These keep their end order.
bool keeps_end_order(const BondRecord& b) {
  return b.stereo == BS_WEDGE || b.stereo == BS_HASH || b.stereo == BS_HOLLOW_WEDGE ||
         b.stereo == BS_MIXED1 || b.stereo == BS_MIXED2 || b.bond_type == BT_DATIVE;
}

// The atom on the new graph from which a direction mark reads.
int32_t frame_atom(const MoleculeGraph& g, int32_t bond) {
  const BondRecord& b = g.bonds[size_t(bond)];
  return is_ring_closure_bond(g, bond) ? std::max(b.atom1, b.atom2) : std::min(b.atom1, b.atom2);
}

}  // namespace

namespace {
std::atomic<int> holds{0};
}  // namespace

bool renumbering_off() { return holds.load(std::memory_order_relaxed) > 0; }

}  // namespace quorvane::canonical

namespace quorvane {

RenumberingHeld::RenumberingHeld() { ++canonical::holds; }
RenumberingHeld::~RenumberingHeld() { --canonical::holds; }

}  // namespace quorvane

namespace quorvane::canonical {

void PerceivedFields::take(const MoleculeGraph& g) {
  atoms.resize(size_t(g.atom_slot_count));
  bonds.resize(size_t(g.bond_slot_count));
  for (int32_t a : g.atom_slots())
    atoms[size_t(a)] = {g.atoms[size_t(a)].aromatic, g.atoms[size_t(a)].explicit_h};
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    bonds[size_t(b)] = {r.order, r.bond_type, r.aromatic};
  }
}

void PerceivedFields::put_on(MoleculeGraph& copy) const {
  for (int32_t a : copy.atom_slots()) {
    AtomRecord& r = copy.atoms[size_t(a)];
    r.aromatic = atoms[size_t(a)].aromatic;
    r.explicit_h = atoms[size_t(a)].explicit_h;
  }
  for (int32_t b : copy.bond_slots()) {
    BondRecord& r = copy.bonds[size_t(b)];
    r.order = bonds[size_t(b)].order;
    r.bond_type = bonds[size_t(b)].bond_type;
    r.aromatic = bonds[size_t(b)].aromatic;
  }
}

MoleculeGraph PerceivedFields::carried_onto(const MoleculeGraph& from,
                                            const std::vector<int32_t>& amap,
                                            const std::vector<int32_t>& bmap,
                                            const MoleculeGraph& to) const {
  MoleculeGraph copy = to.copy_structure();
  for (int32_t a : from.atom_slots()) {
    AtomRecord& r = copy.atoms[size_t(amap[size_t(a)])];
    r.aromatic = atoms[size_t(a)].aromatic;
    r.explicit_h = atoms[size_t(a)].explicit_h;
  }
  for (int32_t b : from.bond_slots()) {
    BondRecord& r = copy.bonds[size_t(bmap[size_t(b)])];
    r.order = bonds[size_t(b)].order;
    r.bond_type = bonds[size_t(b)].bond_type;
    r.aromatic = bonds[size_t(b)].aromatic;
  }
  return copy;
}

MoleculeGraph renumber_pass(const MoleculeGraph& graph, MoleculeGraph& aromatic,
                            const PassOutputs& outputs) {
  std::unordered_map<int32_t, int32_t>* atom_map = outputs.atom_map;
  PerceivedFields perceived;
  if (outputs.next_aromatic) perceived.take(aromatic);
  const std::vector<int> ranks = rank_slots_from_aromatic_copy(
      graph, aromatic, outputs.structure_alone, outputs.refined_apart);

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
  std::vector<int32_t>& amap = outputs.atom_ids ? *outputs.atom_ids : own_amap;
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
    if (lo < 0)
      ends_placed = false;
    else
      ++run_at[size_t(lo) + 1];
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
  std::vector<int32_t>& bmap = outputs.bond_ids ? *outputs.bond_ids : own_bmap;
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
    const int32_t nb =
        out.add_bond(first, second, br.order, br.bond_type, br.stereo, br.aromatic != 0);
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
    if (platform::switch_on(platform::Switch::ez_renumber_trace)) {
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
    if (changed1 != changed2)
      out.bonds[size_t(nb)].stereo = br.stereo == BS_DB_CONF1 ? BS_DB_CONF2 : BS_DB_CONF1;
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
    const std::vector<int32_t> p1 =
        smiles_neighbor_order(out, amap[size_t(chain[0])], amap[size_t(chain[1])]);
    const std::vector<int32_t> p2 =
        smiles_neighbor_order(out, amap[size_t(chain[n - 1])], amap[size_t(chain[n - 2])]);
    const int32_t nb = out.bond_between(amap[size_t(br.atom1)], amap[size_t(br.atom2)]);
    if (o1.empty() || o2.empty() || p1.empty() || p2.empty() || nb < 0) continue;
    const bool changed1 = amap[size_t(o1[0])] != p1[0];
    const bool changed2 = amap[size_t(o2[0])] != p2[0];
    if (changed1 != changed2)
      out.bonds[size_t(nb)].stereo =
          br.stereo == BS_CUMULENE_CONF1 ? BS_CUMULENE_CONF2 : BS_CUMULENE_CONF1;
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
  const bool want_atom_map = atom_map || !graph.stereo_elements.empty() || !graph.atom_queries.empty() ||
                             !graph.attachment_points.empty() || !graph.polymer_sgroups.empty();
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
  remap_polymer_sgroups(graph.polymer_sgroups, out.polymer_sgroups,
                        [&](int32_t id) { return map_atom_id(atom_ids, id); });
  if (atom_map) *atom_map = std::move(atom_ids);
  // A pass that keeps every atom where it was ends the passes: nothing to carry.
  bool moved = false;
  for (int32_t a : graph.atom_slots()) moved = moved || amap[size_t(a)] != a;
  // Ranks refined apart end the passes too (see canonical_renumber_components).
  if (outputs.next_aromatic && moved && !(outputs.refined_apart && *outputs.refined_apart))
    *outputs.next_aromatic = perceived.carried_onto(graph, amap, bmap, out);
  return out;
}

}  // namespace quorvane::canonical
