// Orienting the ring grids of a fused system by the quadrant rules, walking their
// periphery clockwise from the upper right ring, choosing the preferred walk and
// writing the fused-ring locants; number_fused_ring drives the whole numbering.
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "chem/sssr.h"
#include "naming/n2s/rings/fused_ring_numbering.h"

namespace quorvane::naming {
namespace {

// Turns ring maps so that their best quadrant lies at the upper right, lists the outer atoms of
// each placement in walking order, and numbers the fragment from the best list. number_fused_ring
// builds and links the rings, candidate_peripheral_orders turns them into maps and walks, and the
// lists are then completed with the remaining atoms, sorted and checked for ties. Maps hold plain
// pointers to rings owned by number_fused_ring, so the rings must outlive them. Inconsistent
// states throw, while a tie between numberings that are not equivalent removes the locants.
[[noreturn]] void bug(const char* text) { throw std::runtime_error(text); }

int position_of(const std::vector<int32_t>& list, int32_t value) {
  const auto it = std::find(list.begin(), list.end(), value);
  return it == list.end() ? -1 : int(it - list.begin());
}

// The C++ remainder keeps the sign of a negative value; adding n makes wrap(-1, 6) give 5.
int wrap(int v, int n) { return ((v % n) + n) % n; }

int bond_count(const MoleculeGraph& graph, int32_t atom) { return int(graph.incident_bonds(atom).size()); }

// Counts all bonds at the atom, so the test means fusion only while the graph holds nothing but
// the ring system; a substituent bond would count too.
bool is_fusion_atom(const MoleculeGraph& graph, int32_t atom) { return bond_count(graph, atom) >= 3; }
// Kept apart from is_fusion_atom because a fusion carbon gets a lettered locant, while a fusion
// heteroatom takes a number of its own.
bool is_fusion_carbon(const MoleculeGraph& graph, int32_t atom) {
  return graph.atoms[size_t(atom)].elem == 6 && is_fusion_atom(graph, atom);
}

void locate_or_throw(const RingMap& map, const Ring* ring, int& column, int& row) {
  if (!map.locate(ring, column, row))
    bug("ZODEV port bug: ring not found in ringMap when performing fused ring numbering");
}

}  // namespace

// A cell on an axis gives half to both sides and the centre cell a quarter to all four, so the
// counts add up to the number of occupied cells. Rings at (0,0), (2,0) and (3,1) around centre
// (1,0) give 1.5, 0.5, 0.5, 0.5.
QuadrantCounts count_quadrants(const RingMap& map, int cx, int cy) {
  QuadrantCounts q{0, 0, 0, 0};
  for (int x = 0; x < map.columns(); ++x)
    for (int y = 0; y < map.rows(); ++y) {
      if (!map.at(x, y)) continue;
      if (x > cx && y > cy) q[0] += 1;
      else if (x < cx && y > cy) q[1] += 1;
      else if (x < cx && y < cy) q[2] += 1;
      else if (x > cx && y < cy) q[3] += 1;
      else if (y == cy && x > cx) q[0] += 0.5, q[3] += 0.5;
      else if (y == cy && x < cx) q[1] += 0.5, q[2] += 0.5;
      else if (x == cx && y > cy) q[0] += 0.5, q[1] += 0.5;
      else if (x == cx && y < cy) q[2] += 0.5, q[3] += 0.5;
      else for (double& v : q) v += 0.25;
    }
  return q;
}

// Applies three rules in turn over all records together: most rings in the quadrant that will
// become upper right, fewest in the one opposite, most in the upper half. The result runs parallel
// to records, and a beaten record gets an empty list. Three rings in a row around their middle
// count 0.75 in all quadrants, so all four orientations stay.
std::vector<std::vector<int>> choose_orientations(const std::vector<QuadrantRecord>& records) {
  if (records.empty()) bug("ZODEV port bug: fused ring numbering, no chains found?");
  double m1 = 0;
  for (const QuadrantRecord& r : records)
    for (double v : r.counts) m1 = std::max(m1, v);
  std::vector<std::vector<int>> kept(records.size());
  // Exact comparison works because the counts are sums of 0.25, 0.5 and 1, which a double holds
  // without rounding.
  for (size_t i = 0; i < records.size(); ++i)
    for (int q = 0; q < 4; ++q)
      if (records[i].counts[size_t(q)] == m1) kept[i].push_back(q);
  const auto opposite = [](int q) { return (q + 2) % 4; };
  double m2 = 1e300;
  // The minimum is taken over survivors of the first rule, so at least one orientation passes this
  // step as well.
  for (size_t i = 0; i < records.size(); ++i)
    for (int q : kept[i]) m2 = std::min(m2, records[i].counts[size_t(opposite(q))]);
  for (size_t i = 0; i < records.size(); ++i) {
    std::vector<int> next;
    for (int q : kept[i])
      if (records[i].counts[size_t(opposite(q))] == m2) next.push_back(q);
    kept[i] = next;
  }
  double m3 = 0;
  // q ^ 1 pairs 0 with 1 and 2 with 3, the two quadrants of one horizontal half, so the sum covers
  // the half that ends up on top.
  for (size_t i = 0; i < records.size(); ++i)
    for (int q : kept[i]) m3 = std::max(m3, records[i].counts[size_t(q)] + records[i].counts[size_t(q ^ 1)]);
  for (size_t i = 0; i < records.size(); ++i) {
    std::vector<int> next;
    for (int q : kept[i])
      if (records[i].counts[size_t(q)] + records[i].counts[size_t(q ^ 1)] == m3) next.push_back(q);
    kept[i] = next;
  }
  return kept;
}

// Brings the given quadrant to the upper right: 1 mirrors the columns, 3 mirrors the rows, and 2
// does both, which is a half turn. With five columns, column 0 moves to column 4 under 1 and 2.
RingMap orient_ring_map(const RingMap& map, int orientation) {
  const int c = map.columns(), r = map.rows();
  RingMap out;
  out.cells.assign(size_t(c), std::vector<Ring*>(size_t(r), nullptr));
  for (int i = 0; i < c; ++i)
    for (int j = 0; j < r; ++j) {
      const int x = (orientation == 1 || orientation == 2) ? c - 1 - i : i;
      const int y = (orientation == 2 || orientation == 3) ? r - 1 - j : j;
      out.cells[size_t(x)][size_t(y)] = map.at(i, j);
    }
  return out;
}

// Prefers the unvisited fused ring farthest to the right, and the higher one within a column.
// walk_periphery throws when it gets null.
Ring* next_clockwise_ring(const RingMap& map, const Ring* ring, const std::vector<Ring*>& visited) {
  Ring* best = nullptr;
  int bc = 0, br = 0;
  for (Ring* r : ring->fused_rings()) {
    if (std::find(visited.begin(), visited.end(), r) != visited.end()) continue;
    int c = 0, row = 0;
    locate_or_throw(map, r, c, row);
    if (c > bc || (c == bc && row > br)) {
      best = r;
      bc = c;
      br = row;
    }
  }
  return best;
}

// Lists the outer atoms, starting just past the bond by which the start ring is entered. The
// cyclic lists of the rings must be filled beforehand. The clockwise flag picks the direction
// through those lists: true steps down through the positions, false steps up.
std::vector<int32_t> walk_periphery(const MoleculeGraph& graph, const RingMap& map, bool clockwise, int atom_count) {
  Ring* ring = nullptr;
  const int top = map.rows() - 1;
  for (int c = map.columns() - 1; c >= 0 && top >= 0 && !ring; --c) ring = map.at(c, top);
  if (!ring) bug("ZODEV port bug: upper right ring not found when performing fused ring numbering");
  std::vector<Ring*> visited = {ring};
  const auto all_fused = [&graph](const Ring* r) {
    for (int32_t a : r->atomList)
      if (bond_count(graph, a) < 3) return false;
    return true;
  };
  // A ring made wholly of fusion atoms offers no non-fusion atom to start from, so the start moves
  // on to a fused neighbour. The visited list keeps two such rings from sending the search back
  // and forth.
  while (all_fused(ring)) {
    ring = next_clockwise_ring(map, ring, visited);
    if (!ring) bug("ZODEV port bug: unable to find clockwise ring without fusion atoms");
    visited.push_back(ring);
  }
  // The start ring is entered as if coming from its topmost fused neighbour, the leftmost one on
  // equal rows. Without a neighbour, entry stays -1 and the exit search below throws.
  Ring* before = nullptr;
  int best_row = -1, best_col = 0;
  for (Ring* r : ring->fused_rings()) {
    int c = 0, row = 0;
    locate_or_throw(map, r, c, row);
    if (!before || row > best_row || (row == best_row && c < best_col)) {
      before = r;
      best_row = row;
      best_col = c;
    }
  }
  int32_t entry = before ? ring->first_shared_bond(before) : -1;
  std::vector<int32_t> order;
  // The step limit turns a walk that does not close into an exception instead of an endless loop.
  for (int step = 0; step <= atom_count; ++step) {
    const int n = ring->size();
    const int s = position_of(ring->cyclicBondList, entry);
    const std::vector<int32_t> fused = ring->fused_bonds();
    int e = -1;
    // Looks for the next fused bond in walking direction. The last try, k = n - 1, comes back to s
    // itself, so a ring with one fused bond is left through the bond it was entered by.
    for (int k = 0; k < n; ++k) {
      const int idx = clockwise ? wrap(s - k - 1, n) : wrap(s + k + 1, n);
      if (position_of(fused, ring->cyclicBondList[size_t(idx)]) >= 0) {
        e = idx;
        break;
      }
    }
    if (e < 0) bug("ZODEV port bug: none of the bonds from this ring were fused, but this is not possible");
    const int32_t exit = ring->cyclicBondList[size_t(e)];
    Ring* next = nullptr;
    for (const RingNeighbour& nb : ring->neighbours)
      if (nb.bond == exit) {
        next = nb.ring;
        break;
      }
    std::vector<int> positions;
    if (clockwise) {
      // Atom p lies between bonds p and p + 1, so the first atom below bond s is s - 1. It is an
      // end of the entry bond and is listed with the ring before, so this ring lists s - 2 down to
      // e. If e is directly below s, there is nothing to add.
      if (wrap(s - e, n) != 1) {
        int start = wrap(s - 2, n);
        // With n = 6, s = 2 and e = 3, start is 0 and becomes 6, and the atoms taken are 0, 5, 4,
        // 3.
        if (start < e) start += n;
        for (int p = start; p >= e; --p) positions.push_back(p % n);
      }
    } else if (wrap(e - s, n) != 1) {
      // Going up the list, atom s is the one listed with the ring before, so the range is s + 1 to
      // e - 1. With n = 6 and s = e = 0 that is 1 to 5.
      const int start = wrap(s + 1, n);
      int end = wrap(e - 1, n);
      if (end < start) end += n;
      for (int p = start; p <= end; ++p) positions.push_back(p % n);
    }
    for (int p : positions) {
      const int32_t atom = ring->cyclicAtomList[size_t(p)];
      // An atom that is already listed means the walk has closed, so it is not added again.
      if (position_of(order, atom) >= 0) return order;
      order.push_back(atom);
    }
    entry = exit;
    ring = next;
  }
  bug("ZODEV port bug: fused ring numbering may have been stuck in an infinite loop while enumerating peripheral "
      "numbering");
}

std::vector<std::vector<int32_t>> peripheral_orders_from_maps(const MoleculeGraph& graph,
                                                              const std::vector<RingMap>& maps, int atom_count,
                                                              int longest_chain) {
  std::vector<QuadrantRecord> records;
  for (const RingMap& map : maps) {
    const std::vector<MapChain> chains = find_map_chains(map);
    if (chains.empty()) bug("ZODEV port bug: unable to find a horizontal ring chain in generated ring map");
    if (chains.front().length != longest_chain)
      throw std::runtime_error("ZODEV port bug: expected longest horizontal ring chain of " +
                               std::to_string(longest_chain) + " rings but generated ring map had " +
                               std::to_string(chains.front().length));
    // A chain of three starting at column 0 gets centre column 2, its middle when neighbours in a
    // row lie two columns apart. The record points into maps, which must stay unchanged while
    // records are in use.
    for (const MapChain& c : chains)
      records.push_back({count_quadrants(map, c.start_column + c.length - 1, c.row), &map});
  }
  // Chains of all maps compete here, so a map may end up with no walk at all.
  const std::vector<std::vector<int>> orientations = choose_orientations(records);
  std::vector<std::vector<int32_t>> orders;
  // Orientations 1 and 3 are mirror images, but the cyclic lists of the rings keep their
  // direction. Those two are therefore walked the other way through the lists.
  for (size_t i = 0; i < records.size(); ++i)
    for (int q : orientations[i])
      orders.push_back(walk_periphery(graph, orient_ring_map(*records[i].map, q), q == 0 || q == 2, atom_count));
  return orders;
}

// ---- preference and locants -------------------------------------------------------------

int heteroatom_seniority(int z) {
  static const std::map<int, int> table = {
      {9, 24}, {17, 23}, {35, 22}, {53, 21}, {8, 20}, {16, 19}, {34, 18}, {52, 17}, {7, 16}, {15, 15}, {33, 14},
      {51, 13}, {83, 12}, {14, 11}, {32, 10}, {50, 9}, {82, 8}, {5, 7}, {13, 6}, {31, 5}, {49, 4}, {81, 3}, {80, 2}};
  // Larger values are more senior, so oxygen (20) goes before nitrogen (16). Carbon and unlisted
  // elements give 0 and rank below the whole table.
  const auto it = table.find(z);
  return it == table.end() ? 0 : it->second;
}

// A negative result prefers a, a positive one b, and 0 is a tie. Lists of unequal length also give
// 0, so callers must complete them first.
int compare_fused_numberings(const MoleculeGraph& graph, const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
  if (a.size() != b.size()) return 0;
  const auto elem = [&graph](int32_t atom) { return int(graph.atoms[size_t(atom)].elem); };
  // Heteroatoms as a set, then by seniority, over the atoms that are not fusion carbons.
  for (int rule = 0; rule < 2; ++rule) {
    // Skipping fusion carbons leaves the atoms that take whole numbers, so the nth one left gets
    // locant n. A heteroatom at 2 in a and at 3 in b returns -1. Positions are compared to the end
    // before seniority counts, so nitrogen at 1 beats oxygen at 3.
    size_t i = 0, j = 0;
    for (;;) {
      while (i < a.size() && is_fusion_carbon(graph, a[i])) ++i;
      while (j < b.size() && is_fusion_carbon(graph, b[j])) ++j;
      if (i >= a.size() || j >= b.size()) break;
      const int ea = elem(a[i]), eb = elem(b[j]);
      if (rule == 0 && (ea == 6) != (eb == 6)) return ea == 6 ? 1 : -1;
      if (rule == 1) {
        const int sa = heteroatom_seniority(ea), sb = heteroatom_seniority(eb);
        if (sa != sb) return sa > sb ? -1 : 1;
      }
      ++i;
      ++j;
    }
  }
  // The fusion carbon met earlier gets the lower locant: one after three numbered atoms is 3a and
  // beats one after five, 5a.
  for (size_t i = 0; i < a.size(); ++i) {
    const bool fa = is_fusion_carbon(graph, a[i]), fb = is_fusion_carbon(graph, b[i]);
    if (fa != fb) return fa ? -1 : 1;
  }
  // Fusion carbons stand at the same positions in both lists by now, so only fusion heteroatoms
  // can still decide.
  for (size_t i = 0; i < a.size(); ++i) {
    const bool fa = is_fusion_atom(graph, a[i]), fb = is_fusion_atom(graph, b[i]);
    if (fa != fb) return fa ? -1 : 1;
  }
  return 0;
}

// Checks whether sending the atoms of a to those of b is a symmetry of the skeleton: elements must
// match and bonded atoms must stay bonded. Outer atoms are paired by position.
bool numberings_equivalent(const MoleculeGraph& graph, int peripheral_count, const std::vector<int32_t>& all_atoms,
                           const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
  std::map<int32_t, int32_t> m;
  for (size_t i = 0; i < size_t(peripheral_count) && i < a.size() && i < b.size(); ++i) m[a[i]] = b[i];
  // The remaining atoms were appended in slot order, not along a walk, so position does not pair
  // them. They are matched through bonds to atoms already mapped.
  std::vector<int32_t> interior(a.begin() + std::min<ptrdiff_t>(peripheral_count, ptrdiff_t(a.size())), a.end());
  std::set<int32_t> images;
  for (const auto& [k, v] : m) images.insert(v);
  const auto elem = [&graph](int32_t atom) { return graph.atoms[size_t(atom)].elem; };
  const auto bonded = [&graph](int32_t x, int32_t y) {
    const std::vector<int32_t> n = graph.neighbors(x);
    return std::find(n.begin(), n.end(), y) != n.end();
  };
  // Passes repeat because a newly matched atom narrows the choice for its neighbours.
  for (bool assigned = true; assigned;) {
    assigned = false;
    for (int32_t t : interior) {
      if (m.count(t)) continue;
      std::vector<int32_t> seen;
      for (int32_t n : graph.neighbors(t))
        if (m.count(n)) seen.push_back(m[n]);
      if (seen.empty()) continue;
      int32_t only = -1;
      int count = 0;
      for (int32_t c : interior) {
        if (images.count(c) || elem(c) != elem(t)) continue;
        bool fits = true;
        for (int32_t s : seen) fits = fits && bonded(c, s);
        if (fits) {
          ++count;
          only = c;
        }
      }
      // Several fitting candidates leave the atom open for a later pass. If it is still open at
      // the end, the check below returns false.
      if (count == 1) {
        m[t] = only;
        images.insert(only);
        assigned = true;
      }
    }
  }
  for (int32_t o : all_atoms) {
    const auto it = m.find(o);
    if (it == m.end() || elem(it->second) != elem(o)) return false;
    for (int32_t n : graph.neighbors(o)) {
      const auto jt = m.find(n);
      if (jt == m.end() || !bonded(it->second, jt->second)) return false;
    }
  }
  return true;
}

// Expects outer atoms in walking order, then the rest. Naphthalene gives 1, 2, 3, 4, 4a, 5, 6, 7,
// 8, 8a. Fusion carbons in a row share the number and advance the letter, so interior ones
// continue after the highest number, as in 10a, 10b, 10c.
void assign_fused_ring_locants(Frag& frag, const std::vector<int32_t>& order) {
  for (int32_t a : order) frag.clear_locants_at(a);
  int number = 0;
  char letter = 'a';
  for (int32_t a : order) {
    if (is_fusion_carbon(frag.graph, a)) {
      frag.add_locant(a, std::to_string(number) + letter);
      ++letter;
    } else {
      ++number;
      frag.add_locant(a, std::to_string(number));
      letter = 'a';
    }
  }
}

// ---- the driver -----------------------------------------------------------------------------

std::vector<std::vector<int32_t>> candidate_peripheral_orders(const MoleculeGraph& graph, const RingList& rings,
                                                              int atom_count, size_t budget) {
  const std::vector<Ring*> terminal = find_terminal_rings(rings);
  if (terminal.empty()) bug("ZODEV port bug: unable to find a terminal ring in fused ring system");
  TableList owned;
  std::vector<RingConnectionTable*> working;
  for (Ring* t : terminal) {
    const int32_t b = starting_non_fused_bond(graph, *t);
    if (b < 0) bug("ZODEV port bug: non-fused bond from terminal ring not found");
    // Tables live behind unique_ptr, so the raw pointers in working stay valid while owned grows.
    owned.push_back(std::make_unique<RingConnectionTable>());
    working.push_back(owned.back().get());
    build_connection_tables(graph, t, nullptr, 0, b, graph.bonds[size_t(b)].atom1, working.back(), owned, working,
                            budget);
  }
  // This may shorten working, so it has to come before the chains and maps, which are both made
  // from the same list.
  keep_most_consistent_tables(working);
  const LongestChains chains = find_longest_chains(working);
  const std::vector<RingMap> maps = build_ring_maps(working, chains.per_table);
  return peripheral_orders_from_maps(graph, maps, atom_count, chains.best);
}

namespace {

void drop_all_locants(Frag& frag, const std::vector<int32_t>& atoms) {
  for (int32_t a : atoms) frag.clear_locants_at(a);
}

}  // namespace

void number_fused_ring(Frag& frag, FusedRingPerception perception) {
  const MoleculeGraph& graph = frag.graph;
  RingList rings;
  if (perception == FusedRingPerception::own) {
    for (const std::vector<int32_t>& bonds : find_sssr_by_traversal(graph))
      rings.push_back(std::make_unique<Ring>(make_ring_from_bonds(graph, bonds)));
  } else {
    for (const std::vector<int32_t>& cycle : find_sssr(graph))
      rings.push_back(std::make_unique<Ring>(make_ring_from_atoms(graph, cycle)));
  }
  if (rings.size() < 2)
    bug("ZODEV port bug: ring perception system found less than 2 rings within input fragment");
  // Needs the complete ring list, and must precede the size check below, which reads the
  // neighbours.
  link_fused_neighbours(rings);
  std::vector<int32_t> live;
  for (int32_t a : graph.atom_slots()) live.push_back(a);
  for (const auto& r : rings) {
    if (r->size() <= 2) throw std::runtime_error("ZODEV port bug: invalid ring size: " + std::to_string(r->size()));
    // The neighbour count is one of shared bonds. A nine-membered ring with three of them ends
    // without locants, while an eight-membered one goes on.
    if (r->size() > 8 && r->neighbours.size() > 2) {
      drop_all_locants(frag, live);
      return;
    }
  }
  std::vector<std::vector<int32_t>> orders = candidate_peripheral_orders(graph, rings, int(live.size()));
  if (orders.empty()) {
    drop_all_locants(frag, live);
    return;
  }
  // Must be read before the loop below appends the remaining atoms, since afterwards the lists are
  // as long as live.
  const int peripheral = int(orders.front().size());
  for (auto& order : orders)
    for (int32_t a : live)
      if (position_of(order, a) < 0) order.push_back(a);
  // Puts the preferred order first, with any orders that tie with it directly behind.
  std::stable_sort(orders.begin(), orders.end(), [&graph](const std::vector<int32_t>& x, const std::vector<int32_t>& y) {
    return compare_fused_numberings(graph, x, y) < 0;
  });
  // A tie is accepted only if the tied orders map onto each other by symmetry. Otherwise the
  // choice would be arbitrary, so the fragment is left without locants.
  for (size_t j = 1; j < orders.size() && compare_fused_numberings(graph, orders[0], orders[j]) == 0; ++j)
    if (!numberings_equivalent(graph, peripheral, live, orders[0], orders[j])) {
      drop_all_locants(frag, live);
      return;
    }
  assign_fused_ring_locants(frag, orders[0]);
  // The atom list of the fragment now follows the order of the locants.
  frag.atoms = orders[0];
}

}  // namespace quorvane::naming
