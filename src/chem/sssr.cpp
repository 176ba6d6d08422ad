#include "chem/sssr.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "chem/partition_refinement.h"
#include "core/adjacency_table.h"
#include "core/graph_components.h"
#include "core/union_find.h"

namespace quorvane {

namespace {

// Refinement by re-sorting every atom in every round; kept for bond orders too
// high for the packed keys of the partition refinement.
std::vector<int64_t> ring_classes_by_sorting(const MoleculeGraph& graph, const AdjacencyTable& adj,
                                             const std::vector<int32_t>& ids,
                                             const std::vector<int32_t>& pos) {
  const size_t n = ids.size();
  std::vector<std::vector<std::pair<int32_t, int64_t>>> around(n);
  std::vector<std::vector<int64_t>> inv(n);
  for (size_t i = 0; i < n; ++i) {
    const AtomRecord& a = graph.atoms[size_t(ids[i])];
    int64_t order_sum = 0;
    for (const AdjacentBond& ab : adj[ids[i]]) {
      const BondRecord& r = graph.bonds[size_t(ab.bond)];
      order_sum += r.order;
      const int64_t f = is_aromatic_bond(r) ? 1 : 0;
      around[i].emplace_back(pos[size_t(ab.other)], int64_t(r.order) * 2 + f);
    }
    inv[i] = {a.elem, int64_t(around[i].size()), a.charge, a.aromatic ? 1 : 0, order_sum};
  }
  std::vector<int64_t> cls(n, 0), next(n, 0);
  std::vector<size_t> order(n);
  std::vector<int64_t> scratch;
  long previous = -1;
  for (size_t iteration = 0; iteration < n; ++iteration) {
    for (size_t i = 0; i < n; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return inv[x] < inv[y]; });
    long distinct = 0;
    for (size_t k = 0; k < n; ++k) {
      if (k > 0 && inv[order[k]] != inv[order[k - 1]]) ++distinct;
      next[order[k]] = distinct;
    }
    ++distinct;
    if (distinct == previous) break;
    previous = distinct;
    cls = next;
    for (size_t i = 0; i < n; ++i) {
      scratch.clear();
      for (const auto& [p, code] : around[i]) scratch.push_back(cls[size_t(p)] * 16 + code);
      std::sort(scratch.begin(), scratch.end());
      inv[i].clear();
      inv[i].push_back(cls[i]);
      inv[i].insert(inv[i].end(), scratch.begin(), scratch.end());
    }
  }
  return cls;
}

// Arrays of the ring-class refinement, kept between calls (see find_sssr).
struct ClassScratch {
  std::vector<int32_t> pos, order;
  std::vector<std::array<int64_t, 5>> base;
  std::vector<int> cls;
  RefineGraph refine;
};

// Classes per live atom in slot order: atoms sorted by (element, degree, charge,
// aromatic flag, bond-order sum), then refined by the sorted (class * 16 + bond
// code) keys of their neighbours until no class splits.
void ring_classes_dense(const MoleculeGraph& graph, const AdjacencyTable& adj,
                        std::vector<int32_t>& ids, std::vector<int64_t>& out, ClassScratch& w) {
  ids.clear();
  for (int32_t a : graph.atom_slots()) ids.push_back(a);
  const size_t n = ids.size();
  std::vector<int32_t>& pos = w.pos;
  pos.assign(size_t(graph.atom_slot_count), -1);
  for (size_t i = 0; i < n; ++i) pos[size_t(ids[i])] = int32_t(i);

  RefineGraph& rg = w.refine;
  rg.offsets.assign(1, 0);
  rg.arcs.clear();
  w.base.resize(n);
  bool packable = true;
  for (size_t i = 0; i < n; ++i) {
    const AtomRecord& a = graph.atoms[size_t(ids[i])];
    int64_t order_sum = 0;
    for (const AdjacentBond& ab : adj[ids[i]]) {
      const BondRecord& r = graph.bonds[size_t(ab.bond)];
      order_sum += r.order;
      const int32_t code = int32_t(r.order) * 2 + (is_aromatic_bond(r) ? 1 : 0);
      if (code >= 16) packable = false;
      rg.arcs.push_back({pos[size_t(ab.other)], code});
    }
    rg.offsets.push_back(int32_t(rg.arcs.size()));
    w.base[i] = {a.elem, int64_t(adj.degree(ids[i])), a.charge, a.aromatic ? 1 : 0, order_sum};
  }
  if (!packable) {
    out = ring_classes_by_sorting(graph, adj, ids, pos);
    return;
  }
  std::vector<int32_t>& order = w.order;
  order.resize(n);
  std::iota(order.begin(), order.end(), 0);
  const auto& base = w.base;
  std::sort(order.begin(), order.end(), [&](int32_t x, int32_t y) { return base[size_t(x)] < base[size_t(y)]; });
  std::vector<int>& cls = w.cls;
  cls.assign(n, 0);
  int distinct = 0;
  for (size_t k = 0; k < n; ++k) {
    if (k > 0 && base[size_t(order[k])] != base[size_t(order[k - 1])]) ++distinct;
    cls[size_t(order[k])] = distinct;
  }
  refine_ordered_partition(rg, RefineKey::ClassThenCode, cls);
  out.assign(cls.begin(), cls.end());
}

// The working arrays of find_sssr, kept per thread between calls: perception
// runs on many small graphs, where allocating them each time would cost more
// than the search.
struct Workspace {
  AdjacencyTable adj;
  ClassScratch class_scratch;
  BlockScratch block_scratch;
  std::vector<int32_t> ids;
  std::vector<int64_t> dense;
  std::vector<char> visited;
  std::vector<int32_t> block, block_size, block_atoms, connections;
  std::vector<char> block_done;
  std::vector<int32_t> parent, queue, stack, key, bonds, root;
  std::vector<int64_t> ring_classes;
  Ring path;
  // Horton's trees: depth and stamps per slot, the bonds within a tree, the
  // path back to the root of a cycle's second end.
  std::vector<int32_t> depth, mark, closing, seen_bonds;
  Ring tail;
  // Neighbours (other end, bond) of every atom through connection bonds, ordered
  // by the other end's class, then its id; adjacency order among equals. Rows
  // as in adj.
  std::vector<std::pair<int32_t, int32_t>> ordered;
  std::vector<int32_t> ordered_at;
};

struct Context {
  const MoleculeGraph& graph;
  const AdjacencyTable& adj;
  Workspace& w;
  const std::vector<int64_t>& cls;           // per atom slot, -1 for dead atoms
  std::vector<int32_t> bit_of;               // per bond slot, -1 for bonds on no cycle
  size_t words = 0;
  // Sorted bond sets of the candidates, one after the other (seen_at[i] is the
  // start of candidate i's), found through the hash of the set: a periodic
  // network brings hundreds of thousands of candidates.
  std::vector<int32_t> seen;
  std::vector<size_t> seen_at;
  std::unordered_multimap<uint64_t, uint32_t> seen_by_hash;
  std::vector<RingCandidate> candidates;

  const std::pair<int32_t, int32_t>* nbegin(int32_t a) const {
    return w.ordered.data() + w.ordered_at[size_t(a)];
  }
  const std::pair<int32_t, int32_t>* nend(int32_t a) const {
    return w.ordered.data() + w.ordered_at[size_t(a) + 1];
  }
};

// ring_bonds over the table: the first bond from each ring atom to the next.
void ring_bonds_into(const Context& ctx, const Ring& ring, std::vector<int32_t>& out) {
  out.clear();
  const size_t n = ring.size();
  for (size_t i = 0; i < n; ++i) {
    const int32_t next = ring[(i + 1) % n];
    for (const AdjacentBond& ab : ctx.adj[ring[i]])
      if (ab.other == next) {
        out.push_back(ab.bond);
        break;
      }
  }
}

// Whether the sequence c read from start j (forwards, or backwards when `back`)
// comes before `best`.
bool rotation_less(const std::vector<int64_t>& c, size_t j, bool back,
                   const std::vector<int64_t>& best) {
  const size_t n = c.size();
  for (size_t k = 0; k < n; ++k) {
    const int64_t v = c[back ? (j + n - k) % n : (j + k) % n];
    if (v != best[k]) return v < best[k];
  }
  return false;
}

// The smallest of the ring's class sequences over all starts and both directions.
void smallest_rotation_into(const std::vector<int64_t>& c, std::vector<int64_t>& best) {
  const size_t n = c.size();
  best = c;
  for (size_t j = 0; j < n; ++j)
    for (const bool back : {false, true})
      if (rotation_less(c, j, back, best))
        for (size_t k = 0; k < n; ++k) best[k] = c[back ? (j + n - k) % n : (j + k) % n];
}

// Atoms times bonds that the full candidate search may take on (a periodic grid
// of 512 atoms and 1536 bonds is 786,432, about half a second).
constexpr size_t kHortonBudget = 4000000;
// Choosing the independent rings from those candidates grows with the cycle
// rank as well: atoms times bonds times rank. Dense garbage (an XYZ frame of
// atoms half an angstrom apart: 216 atoms, 8,852 bonds) passes the budget above
// and then holds the window for a minute; 125 atoms and 4,273 bonds (2.2e9) take
// about a second and a half.
constexpr double kHortonSelectBudget = 2.5e9;

// Whether no candidate had this bond set before; the set is remembered.
bool first_with_bonds(Context& ctx, const std::vector<int32_t>& bonds) {
  std::vector<int32_t>& key = ctx.w.key;
  key = bonds;
  std::sort(key.begin(), key.end());
  key.erase(std::unique(key.begin(), key.end()), key.end());
  uint64_t hash = 0xcbf29ce484222325ULL ^ key.size();
  for (int32_t b : key) hash = (hash ^ uint64_t(uint32_t(b))) * 0x100000001b3ULL;
  const auto [first, last] = ctx.seen_by_hash.equal_range(hash);
  for (auto it = first; it != last; ++it) {
    const size_t i = it->second;
    const size_t from = ctx.seen_at[i];
    const size_t to = i + 1 < ctx.seen_at.size() ? ctx.seen_at[i + 1] : ctx.seen.size();
    if (to - from == key.size() && std::equal(key.begin(), key.end(), ctx.seen.begin() + long(from)))
      return false;
  }
  ctx.seen_by_hash.emplace(hash, uint32_t(ctx.seen_at.size()));
  ctx.seen_at.push_back(ctx.seen.size());
  ctx.seen.insert(ctx.seen.end(), key.begin(), key.end());
  return true;
}

// Adds the cycle as a candidate unless a ring with the same bond set was seen.
// A block's only cycle (`alone`) shares no bond with any other candidate and
// is added without the check.
void add_candidate(Context& ctx, const Ring& ring, bool alone = false) {
  std::vector<int32_t>& bonds = ctx.w.bonds;
  ring_bonds_into(ctx, ring, bonds);
  if (!alone && !first_with_bonds(ctx, bonds)) return;
  RingCandidate c;
  c.bonds = bonds;
  c.size = int32_t(c.bonds.size());
  std::vector<int64_t>& classes = ctx.w.ring_classes;
  classes.resize(ring.size());
  for (size_t i = 0; i < ring.size(); ++i) classes[i] = ctx.cls[size_t(ring[i])];
  smallest_rotation_into(classes, c.signature);
  c.atoms = ring;
  ctx.candidates.push_back(std::move(c));
}

void sort_candidates(std::vector<RingCandidate>& list) {
  std::stable_sort(list.begin(), list.end(), [](const RingCandidate& a, const RingCandidate& b) {
    if (a.size != b.size) return a.size < b.size;
    return a.signature < b.signature;
  });
}

void prepare_neighbours(Context& ctx) {
  const MoleculeGraph& g = ctx.graph;
  auto& ordered = ctx.w.ordered;
  auto& at = ctx.w.ordered_at;
  ordered.clear();
  at.assign(size_t(g.atom_slot_count) + 1, 0);
  for (int32_t a = 0; a < g.atom_slot_count; ++a) {
    at[size_t(a)] = int32_t(ordered.size());
    if (!g.atom_live[size_t(a)]) continue;
    auto less = [&](const std::pair<int32_t, int32_t>& x, const std::pair<int32_t, int32_t>& y) {
      const int64_t cx = ctx.cls[size_t(x.first)], cy = ctx.cls[size_t(y.first)];
      return cx != cy ? cx < cy : x.first < y.first;
    };
    // Insertion sort: stable, and rows are a few entries long.
    const size_t first = ordered.size();
    for (const AdjacentBond& ab : ctx.adj[a]) {
      ordered.emplace_back(ab.other, ab.bond);
      for (size_t i = ordered.size() - 1; i > first && less(ordered[i], ordered[i - 1]); --i)
        std::swap(ordered[i], ordered[i - 1]);
    }
  }
  at[size_t(g.atom_slot_count)] = int32_t(ordered.size());
}

// The breadth-first path start ... end that does not use `avoid`, over the
// prepared neighbour lists (by class, then id: among equally short paths the one
// reached first wins) and the bonds of one block, into path (empty when none);
// parent is all -1 on entry and on return.
void shortest_path_prepared(const Context& ctx, int32_t start, int32_t end, int32_t avoid,
                            int32_t block, std::vector<int32_t>& parent,
                            std::vector<int32_t>& queue, Ring& path) {
  const std::vector<int32_t>& block_of = ctx.w.block;
  queue.clear();
  queue.push_back(start);
  parent[size_t(start)] = start;
  path.clear();
  for (size_t head = 0; head < queue.size() && path.empty(); ++head) {
    const int32_t h = queue[head];
    for (const auto* it = ctx.nbegin(h); it != ctx.nend(h); ++it) {
      const auto [u, b] = *it;
      if (b == avoid || block_of[size_t(b)] != block || parent[size_t(u)] != -1) continue;
      parent[size_t(u)] = h;
      queue.push_back(u);
      if (u == end) {
        for (int32_t x = end;; x = parent[size_t(x)]) {
          path.push_back(x);
          if (x == start) break;
        }
        std::reverse(path.begin(), path.end());
        break;
      }
    }
  }
  for (int32_t v : queue) parent[size_t(v)] = -1;
}

// Horton's candidates of more than `least` and at most `most` bonds: for every
// root, each non-tree bond of its breadth-first tree whose two tree paths meet
// only at the root closes one candidate cycle. Roots come by (class, id) and,
// per root, bonds by (classes of their ends, id); a cycle of `most` bonds has
// both ends of its closing bond within most / 2 of the root, so the tree is
// grown that far and no further (the parents there are those of the whole
// tree), and the candidates come in the order the whole search gives those of
// their sizes.
struct HortonOrder {
  std::vector<int32_t> roots, bonds, place;  // place: a bond's position in bonds
};

HortonOrder horton_order(const Context& ctx, const std::vector<int32_t>& connections) {
  const MoleculeGraph& g = ctx.graph;
  HortonOrder o;
  for (int32_t a : g.atom_slots()) o.roots.push_back(a);
  std::stable_sort(o.roots.begin(), o.roots.end(), [&](int32_t x, int32_t y) {
    const int64_t cx = ctx.cls[size_t(x)], cy = ctx.cls[size_t(y)];
    return cx != cy ? cx < cy : x < y;
  });
  o.bonds = connections;
  std::stable_sort(o.bonds.begin(), o.bonds.end(), [&](int32_t x, int32_t y) {
    const BondRecord& bx = g.bonds[size_t(x)];
    const BondRecord& by = g.bonds[size_t(y)];
    const int64_t x1 = ctx.cls[size_t(bx.atom1)], x2 = ctx.cls[size_t(bx.atom2)];
    const int64_t y1 = ctx.cls[size_t(by.atom1)], y2 = ctx.cls[size_t(by.atom2)];
    const int64_t xl = std::min(x1, x2), xh = std::max(x1, x2);
    const int64_t yl = std::min(y1, y2), yh = std::max(y1, y2);
    if (xl != yl) return xl < yl;
    if (xh != yh) return xh < yh;
    return x < y;
  });
  o.place.assign(size_t(g.bond_slot_count), -1);
  for (size_t i = 0; i < o.bonds.size(); ++i) o.place[size_t(o.bonds[i])] = int32_t(i);
  return o;
}

void horton_candidates(Context& ctx, const HortonOrder& order, size_t least, size_t most) {
  const MoleculeGraph& g = ctx.graph;
  const std::vector<int32_t>& roots = order.roots;
  const std::vector<int32_t>& bonds = order.bonds;
  const std::vector<int32_t>& place = order.place;
  const size_t slots = size_t(g.atom_slot_count);
  const int32_t reach = int32_t(std::min<size_t>(most / 2, slots));
  Workspace& w = ctx.w;
  std::vector<int32_t>& parent = w.parent;
  std::vector<int32_t>& depth = w.depth;
  std::vector<int32_t>& mark = w.mark;  // stamp: atom lies on S's tree path
  std::vector<int32_t>& queue = w.queue;
  std::vector<int32_t>& closing = w.closing;
  parent.assign(slots, -1);
  depth.assign(slots, -1);
  mark.assign(slots, -1);
  queue.clear();
  Ring& ring = w.path;
  Ring& tail = w.tail;
  std::vector<int32_t>& seen = w.seen_bonds;  // per bond place: the last root it was met from
  seen.assign(bonds.size(), 0);
  int32_t stamp = 0, round = 0;
  for (int32_t r : roots) {
    for (int32_t x : queue) parent[size_t(x)] = depth[size_t(x)] = -1;
    queue.assign(1, r);
    depth[size_t(r)] = 0;
    for (size_t head = 0; head < queue.size(); ++head) {
      const int32_t h = queue[head];
      if (depth[size_t(h)] == reach) continue;
      for (const auto* it = ctx.nbegin(h); it != ctx.nend(h); ++it) {
        const int32_t u = it->first;
        if (depth[size_t(u)] >= 0) continue;
        depth[size_t(u)] = depth[size_t(h)] + 1;
        parent[size_t(u)] = h;
        queue.push_back(u);
      }
    }
    // The bonds within the tree, in the search's bond order: their places
    // sorted, or (a tree over most of the structure) every place in turn.
    ++round;
    closing.clear();
    for (int32_t x : queue)
      for (const auto* it = ctx.nbegin(x); it != ctx.nend(x); ++it) {
        const int32_t k = place[size_t(it->second)];
        if (depth[size_t(it->first)] < 0 || seen[size_t(k)] == round) continue;
        seen[size_t(k)] = round;
        closing.push_back(k);
      }
    if (closing.size() * 4 < bonds.size()) {
      std::sort(closing.begin(), closing.end());
    } else {
      closing.clear();
      for (int32_t k = 0; k < int32_t(bonds.size()); ++k)
        if (seen[size_t(k)] == round) closing.push_back(k);
    }
    for (int32_t k : closing) {
      const int32_t bond = bonds[size_t(k)];
      const int32_t s = g.bonds[size_t(bond)].atom1;
      const int32_t u = g.bonds[size_t(bond)].atom2;
      const size_t length = size_t(depth[size_t(s)] + depth[size_t(u)] + 1);
      if (length <= least || length > most) continue;
      if (parent[size_t(u)] == s || parent[size_t(s)] == u) continue;
      ++stamp;
      for (int32_t x = s; x != -1; x = parent[size_t(x)]) mark[size_t(x)] = stamp;
      bool disjoint = true;
      for (int32_t x = u; x != -1; x = parent[size_t(x)])
        if (x != r && mark[size_t(x)] == stamp) {
          disjoint = false;
          break;
        }
      if (!disjoint) continue;
      ring.clear();
      for (int32_t x = s; x != -1; x = parent[size_t(x)]) ring.push_back(x);
      tail.clear();
      for (int32_t x = u; x != -1 && x != r; x = parent[size_t(x)]) tail.push_back(x);
      ring.insert(ring.end(), tail.rbegin(), tail.rend());
      add_candidate(ctx, ring);
    }
  }
}

thread_local uint64_t basis_words = 0;  // ring_basis_words

// Greedy GF(2) basis over the sorted candidates: appends to result the atom cycle
// of every candidate independent of those taken before, up to wanted rings;
// bit_of gives each bond slot its bit. Each row kept is reduced so that its
// highest bit is its own, and is stored over the words it spans only: the rings
// of a long fused strip touch a few words each, where rows of every bond would
// cost the square of the strip in time and memory.
void select_independent(const std::vector<RingCandidate>& candidates,
                        const std::vector<int32_t>& bit_of, size_t words, int32_t wanted,
                        RingSet& result) {
  struct Row {
    size_t at;       // first word in pool
    size_t first;    // the word it starts at
    size_t count;
  };
  std::vector<uint64_t> pool;
  std::vector<Row> rows;
  std::vector<int32_t> row_of(words * 64, -1);  // the row whose highest bit it is
  std::vector<uint64_t> bits(words, 0);         // the candidate being reduced
  for (const RingCandidate& c : candidates) {
    if (int32_t(result.size()) >= wanted) break;
    size_t lo = words, hi = 0;
    for (int32_t b : c.bonds) {
      const size_t k = size_t(bit_of[size_t(b)]);
      bits[k / 64] |= uint64_t(1) << (k % 64);
      lo = std::min(lo, k / 64);
      hi = std::max(hi, k / 64);
    }
    if (lo > hi) continue;
    // Clear the highest bit with the row it leads until none is left (the
    // candidate depends on the rings taken) or no row leads it (a new ring).
    bool independent = false;
    for (size_t w = hi + 1; w-- > lo;) {
      while (bits[w]) {
        const size_t pivot = w * 64 + (63 - size_t(__builtin_clzll(bits[w])));
        const int32_t r = row_of[pivot];
        if (r < 0) {
          independent = true;
          break;
        }
        const Row& row = rows[size_t(r)];
        basis_words += row.count;
        for (size_t i = 0; i < row.count; ++i) bits[row.first + i] ^= pool[row.at + i];
        lo = std::min(lo, row.first);
      }
      if (independent) {
        size_t first = lo;
        while (!bits[first]) ++first;
        row_of[w * 64 + (63 - size_t(__builtin_clzll(bits[w])))] = int32_t(rows.size());
        rows.push_back({pool.size(), first, w - first + 1});
        pool.insert(pool.end(), bits.begin() + long(first), bits.begin() + long(w) + 1);
        result.push_back(c.atoms);
        break;
      }
    }
    basis_words += hi - lo + 1;
    std::fill(bits.begin() + long(lo), bits.begin() + long(hi) + 1, 0);
  }
}

}  // namespace

std::vector<int32_t> ring_bonds(const MoleculeGraph& graph, const Ring& ring) {
  std::vector<int32_t> out;
  ring_bonds_into(graph, ring, out);
  return out;
}

void ring_bonds_into(const MoleculeGraph& graph, const Ring& ring, std::vector<int32_t>& out) {
  out.clear();
  const size_t n = ring.size();
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const int32_t a = ring[i];
    if (!graph.is_atom_live(a)) throw std::out_of_range("no live atom with id");
    const int32_t next = ring[(i + 1) % n];
    auto it = graph.adjacency.find(a);
    if (it == graph.adjacency.end()) continue;
    for (const auto& [b, other] : it->second) {
      if (other != next || !graph.is_bond_live(b)) continue;
      if (graph.bonds[size_t(b)].bond_type == BT_HYDROGEN) continue;
      out.push_back(b);
      break;
    }
  }
}

namespace {

int32_t count_components(const MoleculeGraph& graph, const AdjacencyTable& adj,
                         std::vector<char>& visited, std::vector<int32_t>& stack) {
  visited.assign(size_t(graph.atom_slot_count), 0);
  int32_t count = 0;
  for (int32_t start : graph.atom_slots()) {
    if (visited[size_t(start)]) continue;
    ++count;
    stack.assign(1, start);
    visited[size_t(start)] = 1;
    while (!stack.empty()) {
      const int32_t a = stack.back();
      stack.pop_back();
      for (const AdjacentBond& ab : adj[a])
        if (!visited[size_t(ab.other)]) {
          visited[size_t(ab.other)] = 1;
          stack.push_back(ab.other);
        }
    }
  }
  return count;
}

}  // namespace

int32_t component_count(const MoleculeGraph& graph) {
  const AdjacencyTable adj(graph);
  std::vector<char> visited;
  std::vector<int32_t> stack;
  return count_components(graph, adj, visited, stack);
}

namespace {
thread_local uint64_t sssr_calls = 0;
}  // namespace

uint64_t sssr_perception_count() { return sssr_calls; }

uint64_t ring_basis_words() { return basis_words; }

namespace {

Workspace& sssr_workspace() {
  thread_local Workspace w;
  return w;
}

}  // namespace

namespace {

// The prepared start of both: the connection bonds and the cycle rank of the
// graph into w, and the adjacency table when the rank is above 0. The parts
// are counted by joining the ends of every connection (the table's bonds): a
// graph without a cycle, most chains and complexes, needs no table.
int64_t prepare_rings(const MoleculeGraph& graph, Workspace& w) {
  std::vector<int32_t>& connections = w.connections;
  connections.clear();
  for (int32_t b : graph.bond_slots())
    if (graph.bonds[size_t(b)].bond_type != BT_HYDROGEN) connections.push_back(b);
  std::vector<int32_t>& root = w.root;
  root.resize(size_t(std::max(graph.atom_slot_count, 0)));
  std::iota(root.begin(), root.end(), 0);
  int64_t parts = graph.live_atom_count;
  for (int32_t b : connections) {
    const BondRecord& r = graph.bonds[size_t(b)];
    if (!graph.is_atom_live(r.atom1) || !graph.is_atom_live(r.atom2)) continue;
    const int32_t x = union_find_root(root, r.atom1), y = union_find_root(root, r.atom2);
    if (x == y) continue;
    root[size_t(std::max(x, y))] = std::min(x, y);
    --parts;
  }
  const int64_t rank = int64_t(connections.size()) + parts - int64_t(graph.live_atom_count);
  if (rank > 0) w.adj.build(graph);
  return rank;
}

// w.block_atoms: block_atom_counts of w's blocks.
void count_block_atoms(const MoleculeGraph& graph, Workspace& w) {
  block_atom_counts(graph, w.adj, w.block, w.block_size, w.block_atoms);
}

// The path around block k, a plain cycle, from the bond's first end to its
// second; empty when the walk does not come back there.
Ring walk_around_cycle(const MoleculeGraph& graph, const Workspace& w, int32_t bond, int32_t k) {
  const BondRecord& first = graph.bonds[size_t(bond)];
  // At most the block's atoms and one more before the walk gives up: one allocation.
  Ring ring;
  ring.reserve(size_t(std::max(w.block_size[size_t(k)], 0)) + 1);
  ring.push_back(first.atom1);
  int32_t at = first.atom1, via = bond;
  while (ring.size() <= size_t(w.block_size[size_t(k)])) {
    int32_t next = -1, next_bond = -1;
    for (const AdjacentBond& ab : w.adj[at])
      if (ab.bond != via && w.block[size_t(ab.bond)] == k) {
        next = ab.other;
        next_bond = ab.bond;
        break;
      }
    if (next < 0) break;
    ring.push_back(next);
    if (next == first.atom2) return ring;
    at = next;
    via = next_bond;
  }
  return {};
}

// find_sssr once w holds the prepared start and the blocks.
RingSet sssr_after_blocks(const MoleculeGraph& graph, Workspace& w, int64_t rank,
                          std::vector<int64_t>* classes = nullptr) {
  const AdjacencyTable& adj = w.adj;
  const std::vector<int32_t>& connections = w.connections;
  if (rank == 1) {
    // One cycle: the path around it from the first end of its first bond to the
    // second is the one the search below would find, whatever the classes.
    for (int32_t bond : connections) {
      const int32_t k = w.block[size_t(bond)];
      if (w.block_size[size_t(k)] < 3) continue;
      Ring ring = walk_around_cycle(graph, w, bond, k);
      if (!ring.empty()) return RingSet{std::move(ring)};
      break;  // not a plain cycle after all: the general search decides
    }
  }

  // The caller's classes when they are for this graph; else they are made
  // (into the caller's vector, which keeps them).
  std::vector<int64_t> own;
  std::vector<int64_t>& cls = classes ? *classes : own;
  if (cls.size() != size_t(graph.atom_slot_count)) {
    ring_classes_dense(graph, adj, w.ids, w.dense, w.class_scratch);
    cls.assign(size_t(graph.atom_slot_count), -1);
    for (size_t i = 0; i < w.ids.size(); ++i) cls[size_t(w.ids[i])] = w.dense[i];
  }
  Context ctx{graph, adj, w, cls, {}, 0, {}, {}, {}, {}};

  auto on_no_cycle = [&](int32_t b) { return w.block_size[size_t(w.block[size_t(b)])] == 1; };
  // Ring bonds are numbered in the order a breadth-first walk meets them, so
  // that the bonds of one ring get near numbers whatever the bond ids.
  ctx.bit_of.assign(size_t(graph.bond_slot_count), -1);
  int32_t bits = 0;
  {
    std::vector<char> reached(size_t(graph.atom_slot_count), 0);
    std::vector<int32_t> queue;
    for (int32_t start : graph.atom_slots()) {
      if (reached[size_t(start)]) continue;
      reached[size_t(start)] = 1;
      queue.assign(1, start);
      for (size_t head = 0; head < queue.size(); ++head)
        for (const AdjacentBond& ab : adj[queue[head]]) {
          if (ctx.bit_of[size_t(ab.bond)] < 0 && !on_no_cycle(ab.bond)) ctx.bit_of[size_t(ab.bond)] = bits++;
          if (!reached[size_t(ab.other)]) {
            reached[size_t(ab.other)] = 1;
            queue.push_back(ab.other);
          }
        }
    }
  }
  ctx.words = (size_t(bits) + 63) / 64;

  // A block that is a plain cycle (as many atoms as bonds, three or more) gives
  // the same ring for each of its bonds: only its first bond is searched, and
  // the path from its first end to its second is the way round the cycle.
  count_block_atoms(graph, w);
  const std::vector<int32_t>& block_atoms = w.block_atoms;
  auto plain = [&](int32_t k) { return block_atoms[size_t(k)] == w.block_size[size_t(k)]; };
  bool all_plain = true;
  for (int32_t bond : connections) all_plain = all_plain && (on_no_cycle(bond) || plain(w.block[size_t(bond)]));
  bool prepared = false;
  auto prepare = [&] {
    if (prepared) return;
    prepare_neighbours(ctx);
    w.parent.assign(size_t(graph.atom_slot_count), -1);
    prepared = true;
  };
  if (!all_plain) prepare();
  std::vector<char>& block_done = w.block_done;
  block_done.assign(w.block_size.size(), 0);
  for (int32_t bond : connections) {
    if (on_no_cycle(bond)) continue;
    const int32_t k = w.block[size_t(bond)];
    if (plain(k)) {
      if (block_done[size_t(k)]) continue;
      block_done[size_t(k)] = 1;
      Ring ring = walk_around_cycle(graph, w, bond, k);
      if (!ring.empty()) {
        add_candidate(ctx, ring, true);
        continue;
      }
      prepare();
    }
    const BondRecord& b = graph.bonds[size_t(bond)];
    // Shortest paths between two atoms of a block never leave it, and leaving
    // the rest out keeps the order in which the block's atoms are reached.
    shortest_path_prepared(ctx, b.atom1, b.atom2, bond, w.block[size_t(bond)], w.parent, w.queue,
                           w.path);
    if (!w.path.empty()) add_candidate(ctx, w.path);
  }
  sort_candidates(ctx.candidates);
  RingSet result;
  if (all_plain && int64_t(ctx.candidates.size()) == rank) {
    // One cycle per block: no candidate depends on the others.
    result.reserve(ctx.candidates.size());
    for (RingCandidate& c : ctx.candidates) result.push_back(std::move(c.atoms));
    return result;
  }
  select_independent(ctx.candidates, ctx.bit_of, ctx.words, int32_t(rank), result);

  if (int64_t(result.size()) < rank) {
    // The search from every atom along every bond: beyond the budget (a
    // periodic network of thousands of atoms) it would hold the window for
    // seconds or more, so the structure goes without ring perception.
    const size_t work = size_t(graph.live_atom_count) * connections.size();
    if (work > kHortonBudget || double(work) * double(rank) > kHortonSelectBudget)
      throw std::runtime_error("ring perception stopped: " +
                               std::to_string(graph.live_atom_count) + " atoms and " +
                               std::to_string(connections.size()) +
                               " bonds in ring systems are beyond its budget");
    prepare();
    // The cycles added without the check above are seen too.
    for (const RingCandidate& c : ctx.candidates) first_with_bonds(ctx, c.bonds);
    // Horton's candidates up to a size, from the largest found so far, grown by
    // a quarter until they complete the rings: the smaller candidates come
    // first in the sorted list, and in the same order as among all of them, so
    // rings chosen among them are those all of them give. Each round adds the
    // sizes the round before left out (a cage that lacks one ring of six need
    // not go through every cycle of ten).
    const HortonOrder order = horton_order(ctx, connections);
    size_t most = 3;
    for (const RingCandidate& c : ctx.candidates) most = std::max(most, size_t(c.size));
    for (size_t least = 0;; least = most, most += std::max<size_t>(1, most / 4)) {
      horton_candidates(ctx, order, least, most);
      sort_candidates(ctx.candidates);
      result.clear();
      select_independent(ctx.candidates, ctx.bit_of, ctx.words, int32_t(rank), result);
      if (int64_t(result.size()) == rank || most >= size_t(graph.live_atom_count)) break;
    }
  }
  if (int64_t(result.size()) != rank)
    throw std::runtime_error("SSSR found " + std::to_string(result.size()) +
                             " rings, expected " + std::to_string(rank));
  return result;
}

// The two rings of block k when it is a theta (two branch atoms joined by three
// paths: the shape of every block with two independent cycles) whose shortest
// path is shorter than both others, for then the shortest path with each of the
// others makes the block's only pair of smallest rings (naphthalene, indole).
// False, and nothing added, otherwise.
// `atoms` are the block's atoms in ascending id.
bool theta_rings(const Workspace& w, int32_t k, const std::vector<int32_t>& atoms, RingSet& out) {
  int32_t ends[2] = {-1, -1};
  int found = 0;
  for (int32_t a : atoms) {
    int degree = 0;
    for (const AdjacentBond& ab : w.adj[a]) degree += ab.bond >= 0 && w.block[size_t(ab.bond)] == k;
    if (degree == 3) {
      if (found == 2) return false;
      ends[found++] = a;
    } else if (degree != 0 && degree != 2) {
      return false;
    }
  }
  if (found != 2) return false;
  // The atoms inside each path, from ends[0] towards ends[1].
  Ring paths[3];
  int p = 0;
  for (const AdjacentBond& ab : w.adj[ends[0]]) {
    if (ab.bond < 0 || w.block[size_t(ab.bond)] != k) continue;
    if (p == 3) return false;
    Ring& path = paths[p++];
    int32_t at = ab.other, via = ab.bond;
    while (at != ends[1]) {
      if (at == ends[0] || path.size() > size_t(w.block_size[size_t(k)])) return false;
      path.push_back(at);
      int32_t next = -1, next_bond = -1;
      for (const AdjacentBond& x : w.adj[at])
        if (x.bond != via && x.bond >= 0 && w.block[size_t(x.bond)] == k) {
          next = x.other;
          next_bond = x.bond;
          break;
        }
      if (next < 0) return false;
      at = next;
      via = next_bond;
    }
  }
  if (p != 3) return false;
  std::sort(std::begin(paths), std::end(paths),
            [](const Ring& x, const Ring& y) { return x.size() < y.size(); });
  if (paths[0].size() == paths[1].size()) return false;
  for (int j = 1; j <= 2; ++j) {
    Ring ring{ends[0]};
    ring.insert(ring.end(), paths[0].begin(), paths[0].end());
    ring.push_back(ends[1]);
    ring.insert(ring.end(), paths[j].rbegin(), paths[j].rend());
    out.push_back(std::move(ring));
  }
  return true;
}

}  // namespace

RingSet sssr_in_any_order(const MoleculeGraph& graph, bool fused_pairs) {
  ++sssr_calls;
  Workspace& w = sssr_workspace();
  const int64_t rank = prepare_rings(graph, w);
  if (rank <= 0) return {};
  const AdjacencyTable& adj = w.adj;
  const std::vector<int32_t>& connections = w.connections;
  bond_blocks(graph, adj, w.block, w.block_size, w.block_scratch);
  if (rank == 1) return sssr_after_blocks(graph, w, rank);
  count_block_atoms(graph, w);
  const std::vector<int32_t>& block_atoms = w.block_atoms;
  // Only when every block on a cycle is one plain cycle of three or more atoms,
  // or a theta of two cycles (see theta_rings): then each block's smallest rings
  // are its only ones, and together they are the SSSR.
  int64_t found = 0;
  for (size_t k = 0; k < w.block_size.size(); ++k) {
    const int32_t bonds = w.block_size[k];
    if (bonds < 2) continue;
    if (bonds >= 3 && block_atoms[k] == bonds)
      found += 1;
    else if (fused_pairs && bonds >= 5 && block_atoms[k] == bonds - 1)
      found += 2;
    else
      return sssr_after_blocks(graph, w, rank);
  }
  if (found != rank) return sssr_after_blocks(graph, w, rank);
  RingSet result;
  result.reserve(size_t(found));
  std::vector<char>& block_done = w.block_done;
  block_done.assign(w.block_size.size(), 0);
  // The atoms of each block of two cycles, found once (a graph of many such
  // blocks, many molecules, is not passed over once per block).
  std::unordered_map<int32_t, std::vector<int32_t>> theta_atoms;
  for (int32_t bond : connections) {
    const int32_t k = w.block[size_t(bond)];
    if (k < 0 || w.block_size[size_t(k)] < 3 || block_atoms[size_t(k)] == w.block_size[size_t(k)]) continue;
    std::vector<int32_t>& atoms = theta_atoms[k];
    atoms.push_back(graph.bonds[size_t(bond)].atom1);
    atoms.push_back(graph.bonds[size_t(bond)].atom2);
  }
  for (auto& [k, atoms] : theta_atoms) {
    std::sort(atoms.begin(), atoms.end());
    atoms.erase(std::unique(atoms.begin(), atoms.end()), atoms.end());
  }
  for (int32_t bond : connections) {
    const int32_t k = w.block[size_t(bond)];
    if (k < 0 || w.block_size[size_t(k)] < 3 || block_done[size_t(k)]) continue;
    block_done[size_t(k)] = 1;
    if (block_atoms[size_t(k)] != w.block_size[size_t(k)]) {
      if (!theta_rings(w, k, theta_atoms[k], result)) return sssr_after_blocks(graph, w, rank);
      continue;
    }
    Ring ring = walk_around_cycle(graph, w, bond, k);
    if (ring.size() != size_t(w.block_size[size_t(k)])) return sssr_after_blocks(graph, w, rank);
    result.push_back(std::move(ring));
  }
  return result;
}

RingSet find_sssr(const MoleculeGraph& graph) {
  std::vector<int64_t> none;
  return find_sssr(graph, none);
}

RingSet find_sssr(const MoleculeGraph& graph, std::vector<int64_t>& classes) {
  if (classes.size() != size_t(graph.atom_slot_count)) classes.clear();
  ++sssr_calls;
  Workspace& w = sssr_workspace();
  const int64_t rank = prepare_rings(graph, w);
  if (rank <= 0) return {};
  // A bond on no cycle (a block of its own) has no path around it; only the
  // others get a search and a bit in the cycle space.
  bond_blocks(graph, w.adj, w.block, w.block_size, w.block_scratch);
  return sssr_after_blocks(graph, w, rank, &classes);
}

}  // namespace quorvane
