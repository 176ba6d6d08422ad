#include "chem/sssr.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

namespace quorvane {

namespace {

using BitSet = std::vector<uint64_t>;

// Neighbours (other end, bond) of one atom through connection bonds, ordered by
// the other end's class, then its id; adjacency order among equals.
using OrderedNeighbours = std::vector<std::pair<int32_t, int32_t>>;

struct Context {
  const MoleculeGraph& graph;
  const AtomClassTable& classes;
  std::unordered_map<int32_t, int32_t> bit_index;
  size_t words = 0;
  std::set<BitSet> seen;
  std::vector<RingCandidate> candidates;
  std::vector<int64_t> cls;                  // per atom slot, -1 for dead atoms
  std::vector<OrderedNeighbours> neighbours;  // per atom slot
};

BitSet bits_of(const std::vector<int32_t>& bonds,
               const std::unordered_map<int32_t, int32_t>& bit_index, size_t words) {
  BitSet bits(words, 0);
  for (int32_t b : bonds) {
    const int32_t k = bit_index.at(b);
    bits[size_t(k) / 64] |= uint64_t(1) << (k % 64);
  }
  return bits;
}

// Adds the cycle as a candidate unless a ring with the same bond set was seen.
void add_candidate(Context& ctx, const Ring& ring) {
  RingCandidate c;
  c.bonds = ring_bonds(ctx.graph, ring);
  c.size = int32_t(c.bonds.size());
  BitSet bits = bits_of(c.bonds, ctx.bit_index, ctx.words);
  if (!ctx.seen.insert(std::move(bits)).second) return;
  c.signature = ring_signature(ring, ctx.classes);
  c.atoms = ring;
  ctx.candidates.push_back(std::move(c));
}

void sort_candidates(std::vector<RingCandidate>& list) {
  std::stable_sort(list.begin(), list.end(), [](const RingCandidate& a, const RingCandidate& b) {
    if (a.size != b.size) return a.size < b.size;
    return a.signature < b.signature;
  });
}

// Connection neighbours (other end, bond) of an atom ordered by class, then id.
std::vector<std::pair<int32_t, int32_t>> ordered_neighbours(const MoleculeGraph& g,
                                                            const AtomClassTable& classes,
                                                            int32_t atom, int32_t avoid_bond) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (int32_t b : g.incident_bonds(atom)) {
    if (b == avoid_bond) continue;
    out.emplace_back(g.other_atom(b, atom), b);
  }
  std::stable_sort(out.begin(), out.end(), [&](const auto& x, const auto& y) {
    const int64_t cx = classes.at(x.first), cy = classes.at(y.first);
    if (cx != cy) return cx < cy;
    return x.first < y.first;
  });
  return out;
}

void prepare_neighbours(Context& ctx) {
  const MoleculeGraph& g = ctx.graph;
  ctx.cls.assign(size_t(g.atom_slot_count), -1);
  ctx.neighbours.assign(size_t(g.atom_slot_count), {});
  for (const auto& [atom, c] : ctx.classes) ctx.cls[size_t(atom)] = c;
  for (int32_t a : g.atom_slots()) {
    OrderedNeighbours& list = ctx.neighbours[size_t(a)];
    for (int32_t b : g.incident_bonds(a)) list.emplace_back(g.other_atom(b, a), b);
    std::stable_sort(list.begin(), list.end(), [&](const auto& x, const auto& y) {
      const int64_t cx = ctx.cls[size_t(x.first)], cy = ctx.cls[size_t(y.first)];
      return cx != cy ? cx < cy : x.first < y.first;
    });
  }
}

// shortest_ring_path over the prepared neighbour lists; parent is all -1 on entry
// and on return.
Ring shortest_path_prepared(const Context& ctx, int32_t start, int32_t end, int32_t avoid,
                            std::vector<int32_t>& parent, std::vector<int32_t>& queue) {
  queue.clear();
  queue.push_back(start);
  parent[size_t(start)] = start;
  Ring path;
  for (size_t head = 0; head < queue.size() && path.empty(); ++head) {
    const int32_t h = queue[head];
    for (const auto& [u, b] : ctx.neighbours[size_t(h)]) {
      if (b == avoid || parent[size_t(u)] != -1) continue;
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
  return path;
}

// Horton's candidates: for every root, each non-tree bond of its breadth-first tree
// whose two tree paths meet only at the root closes one candidate cycle.
void horton_candidates(Context& ctx) {
  const MoleculeGraph& g = ctx.graph;
  std::vector<int32_t> roots;
  for (int32_t a : g.atom_slots()) roots.push_back(a);
  std::stable_sort(roots.begin(), roots.end(), [&](int32_t x, int32_t y) {
    const int64_t cx = ctx.classes.at(x), cy = ctx.classes.at(y);
    return cx != cy ? cx < cy : x < y;
  });
  std::vector<int32_t> bonds = g.connection_bonds();
  std::stable_sort(bonds.begin(), bonds.end(), [&](int32_t x, int32_t y) {
    const BondRecord& bx = g.bonds[size_t(x)];
    const BondRecord& by = g.bonds[size_t(y)];
    const int64_t x1 = ctx.classes.at(bx.atom1), x2 = ctx.classes.at(bx.atom2);
    const int64_t y1 = ctx.classes.at(by.atom1), y2 = ctx.classes.at(by.atom2);
    const int64_t xl = std::min(x1, x2), xh = std::max(x1, x2);
    const int64_t yl = std::min(y1, y2), yh = std::max(y1, y2);
    if (xl != yl) return xl < yl;
    if (xh != yh) return xh < yh;
    return x < y;
  });

  const size_t slots = size_t(g.atom_slot_count);
  std::vector<int32_t> parent(slots, -1);
  std::vector<char> reached(slots, 0);
  std::vector<int32_t> mark(slots, -1);  // stamp: atom lies on S's tree path
  int32_t stamp = 0;
  for (int32_t r : roots) {
    std::fill(parent.begin(), parent.end(), -1);
    std::fill(reached.begin(), reached.end(), 0);
    std::vector<int32_t> queue{r};
    reached[size_t(r)] = 1;
    for (size_t head = 0; head < queue.size(); ++head) {
      const int32_t h = queue[head];
      for (const auto& [u, b] : ctx.neighbours[size_t(h)]) {
        (void)b;
        if (reached[size_t(u)]) continue;
        reached[size_t(u)] = 1;
        parent[size_t(u)] = h;
        queue.push_back(u);
      }
    }
    for (int32_t bond : bonds) {
      const int32_t s = g.bonds[size_t(bond)].atom1;
      const int32_t u = g.bonds[size_t(bond)].atom2;
      if (!reached[size_t(s)] || !reached[size_t(u)]) continue;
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
      Ring ring;
      for (int32_t x = s; x != -1; x = parent[size_t(x)]) ring.push_back(x);
      Ring tail;
      for (int32_t x = u; x != -1 && x != r; x = parent[size_t(x)]) tail.push_back(x);
      ring.insert(ring.end(), tail.rbegin(), tail.rend());
      add_candidate(ctx, ring);
    }
  }
}

}  // namespace

std::vector<int32_t> ring_bonds(const MoleculeGraph& graph, const Ring& ring) {
  std::vector<int32_t> out;
  const size_t n = ring.size();
  for (size_t i = 0; i < n; ++i) {
    const int32_t a = ring[i];
    const int32_t next = ring[(i + 1) % n];
    for (int32_t b : graph.incident_bonds(a)) {
      if (graph.other_atom(b, a) == next) {
        out.push_back(b);
        break;
      }
    }
  }
  return out;
}

AtomClassTable ring_atom_classes(const MoleculeGraph& graph) {
  AtomClassTable table;
  std::vector<int32_t> ids;
  for (int32_t a : graph.atom_slots()) ids.push_back(a);
  const size_t n = ids.size();
  if (n == 0) return table;

  // Dense positions, neighbour positions and bond codes, read once.
  std::vector<int32_t> pos(size_t(graph.atom_slot_count), -1);
  for (size_t i = 0; i < n; ++i) pos[size_t(ids[i])] = int32_t(i);
  std::vector<std::vector<std::pair<int32_t, int64_t>>> around(n);
  std::vector<std::vector<int64_t>> inv(n);
  for (size_t i = 0; i < n; ++i) {
    const AtomRecord& a = graph.atoms[size_t(ids[i])];
    int64_t order_sum = 0;
    for (int32_t b : graph.incident_bonds(ids[i])) {
      const BondRecord& r = graph.bonds[size_t(b)];
      order_sum += r.order;
      const int32_t other = r.atom1 == ids[i] ? r.atom2 : r.atom1;
      const int64_t f = (r.aromatic || r.bond_type == BT_AROMATIC) ? 1 : 0;
      around[i].emplace_back(pos[size_t(other)], int64_t(r.order) * 2 + f);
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
  table.reserve(n);
  for (size_t i = 0; i < n; ++i) table[ids[i]] = cls[i];
  return table;
}

int32_t component_count(const MoleculeGraph& graph) {
  std::set<int32_t> visited;
  int32_t count = 0;
  for (int32_t start : graph.atom_slots()) {
    if (visited.count(start)) continue;
    ++count;
    std::vector<int32_t> stack{start};
    visited.insert(start);
    while (!stack.empty()) {
      const int32_t a = stack.back();
      stack.pop_back();
      for (int32_t n : graph.neighbors(a))
        if (visited.insert(n).second) stack.push_back(n);
    }
  }
  return count;
}

std::vector<int32_t> shortest_ring_path(const MoleculeGraph& graph, int32_t start,
                                        int32_t end, int32_t avoid_bond,
                                        const AtomClassTable& classes) {
  std::unordered_map<int32_t, int32_t> parent{{start, start}};
  std::vector<int32_t> queue{start};
  for (size_t head = 0; head < queue.size(); ++head) {
    const int32_t h = queue[head];
    for (const auto& [u, b] : ordered_neighbours(graph, classes, h, avoid_bond)) {
      (void)b;
      if (parent.count(u)) continue;
      parent[u] = h;
      if (u == end) {
        std::vector<int32_t> path{end};
        for (int32_t x = end; x != start;) {
          x = parent.at(x);
          path.push_back(x);
        }
        std::reverse(path.begin(), path.end());
        return path;
      }
      queue.push_back(u);
    }
  }
  return {};
}

std::vector<int64_t> ring_signature(const Ring& ring, const AtomClassTable& classes) {
  const size_t n = ring.size();
  std::vector<int64_t> c(n);
  for (size_t i = 0; i < n; ++i) c[i] = classes.at(ring[i]);
  std::vector<int64_t> best = c;
  std::vector<int64_t> seq(n);
  for (size_t j = 0; j < n; ++j) {
    for (size_t k = 0; k < n; ++k) seq[k] = c[(j + k) % n];
    if (seq < best) best = seq;
    for (size_t k = 0; k < n; ++k) seq[k] = c[(j + n - k) % n];
    if (seq < best) best = seq;
  }
  return best;
}

void select_independent_rings(const std::vector<RingCandidate>& candidates,
                              const std::unordered_map<int32_t, int32_t>& bit_index,
                              int32_t wanted, RingSet& result) {
  size_t words = 0;
  for (const auto& [bond, k] : bit_index) {
    (void)bond;
    words = std::max(words, size_t(k) / 64 + 1);
  }
  std::vector<std::pair<BitSet, int32_t>> rows;  // reduced bits, pivot (highest bit)
  for (const RingCandidate& c : candidates) {
    if (int32_t(result.size()) >= wanted) break;
    BitSet bits = bits_of(c.bonds, bit_index, words);
    for (const auto& [row, pivot] : rows) {
      if (bits[size_t(pivot) / 64] >> (pivot % 64) & 1)
        for (size_t w = 0; w < words; ++w) bits[w] ^= row[w];
    }
    int32_t pivot = -1;
    for (size_t w = words; w-- > 0;) {
      if (bits[w]) {
        pivot = int32_t(w * 64 + (63 - size_t(__builtin_clzll(bits[w]))));
        break;
      }
    }
    if (pivot < 0) continue;  // depends on the rings already chosen
    rows.emplace_back(std::move(bits), pivot);
    result.push_back(c.atoms);
  }
}

RingSet find_sssr(const MoleculeGraph& graph) {
  const std::vector<int32_t> connections = graph.connection_bonds();
  const int64_t rank = int64_t(connections.size()) + component_count(graph) -
                       int64_t(graph.live_atom_count);
  if (rank <= 0) return {};

  const AtomClassTable classes = ring_atom_classes(graph);
  Context ctx{graph, classes, {}, (connections.size() + 63) / 64, {}, {}, {}, {}};
  for (size_t k = 0; k < connections.size(); ++k) ctx.bit_index[connections[k]] = int32_t(k);

  prepare_neighbours(ctx);
  std::vector<int32_t> parent(size_t(graph.atom_slot_count), -1), queue;
  for (int32_t bond : connections) {
    const BondRecord& b = graph.bonds[size_t(bond)];
    Ring path = shortest_path_prepared(ctx, b.atom1, b.atom2, bond, parent, queue);
    if (!path.empty()) add_candidate(ctx, path);
  }
  sort_candidates(ctx.candidates);
  RingSet result;
  select_independent_rings(ctx.candidates, ctx.bit_index, int32_t(rank), result);

  if (int64_t(result.size()) < rank) {
    horton_candidates(ctx);
    sort_candidates(ctx.candidates);
    result.clear();
    select_independent_rings(ctx.candidates, ctx.bit_index, int32_t(rank), result);
  }
  if (int64_t(result.size()) != rank)
    throw std::runtime_error("SSSR found " + std::to_string(result.size()) +
                             " rings, expected " + std::to_string(rank));
  return result;
}

}  // namespace quorvane
