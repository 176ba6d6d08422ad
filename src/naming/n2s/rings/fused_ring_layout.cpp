// Laying a fused ring system out on the ring lattice: directions between fused
// rings, the drawing shapes of five- and seven-membered rings, the connection
// tables of every layout hypothesis, and the ring grids turned so that a longest
// straight chain of rings runs to the right.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/rings/fused_ring_numbering.h"

namespace quorvane::naming {
namespace {

// Zero counts as positive.
int sign(int v) { return v < 0 ? -1 : 1; }

bool contains_ring(const std::vector<Ring*>& list, const Ring* r) {
  return std::find(list.begin(), list.end(), r) != list.end();
}

[[noreturn]] void bug(const char* text) { throw std::runtime_error(text); }

}  // namespace

// Directions run from -4 to 4: 0 is right, 4 is left, positive codes point to one side of the row
// and negative codes to the other. Opposites differ by 4, so 1 pairs with -3 and 2 with -2.
int opposite_direction(int code) {
  if (code == 0) return 4;
  if (code == 4) return 0;
  return code > 0 ? code - 4 : code + 4;
}

// Adds a direction relative to the way a ring was entered to that entry direction, giving an
// absolute code from -3 to 4.
int combine_directions(int ring_size, int relative, int previous) {
  const int r = relative, p = previous;
  int t;
  if (std::abs(p) != 4)
    t = p + r;
  else
    t = r == 0 ? 4 : (r > 0 ? r - 4 : r + 4);
  // Wraps a sum that has gone past left: 5 becomes -3 and -6 becomes 2.
  if (std::abs(t) > 4) t = sign(t) * (std::abs(t) - 8);
  // A vertical made of two diagonals turns back into a diagonal, except in odd
  // rings other than five and seven.
  if (std::abs(t) == 2 && (ring_size % 2 == 0 || ring_size == 5 || ring_size == 7)) {
    const int ar = std::abs(r), ap = std::abs(p);
    if ((ar == 1 && ap == 3) || (ar == 3 && ap == 1))
      t = sign(t);
    else if ((ar == 1 && ap == 1) || (ar == 3 && ap == 3))
      t = sign(t) * 3;
  }
  // Left has a single code, so that directions can be compared with ==.
  return t == -4 ? 4 : t;
}

// Gives the direction of a fused bond as seen from the entry bond, where distance counts ring
// bonds from that entry. Valid distances run from 1 to size - 1; 0 would be the entry bond itself.
// Only five- and seven-membered rings depend on the shape.
int direction_from_distance(RingShape shape, int size, int distance) {
  const auto impossible = [size]() {
    throw std::runtime_error("ZODEV port bug: impossible distance between bonds for a " + std::to_string(size) +
                             " membered ring");
  };
  switch (size) {
    case 3:
      if (distance < 1 || distance > 2) impossible();
      return distance == 1 ? -1 : 1;
    case 4:
      if (distance < 1 || distance > 3) impossible();
      return (distance - 2) * 2;
    case 5: {
      if (distance < 1 || distance > 4) impossible();
      // Indexed by distance - 1. Two shapes share the middle table, so they differ in when
      // candidate_ring_shapes allows them and not in their directions.
      static const int a[4] = {-2, 0, 1, 3}, bc[4] = {-3, -1, 1, 3}, d[4] = {-3, -1, 0, 2};
      switch (shape) {
        case RingShape::five_a: return a[distance - 1];
        case RingShape::five_b:
        case RingShape::five_c: return bc[distance - 1];
        case RingShape::five_d: return d[distance - 1];
        default: bug("ZODEV port bug: unrecognised fusion ring shape for 5 membered ring");
      }
    }
    case 7: {
      if (distance < 1 || distance > 6) impossible();
      static const int a[6] = {-3, -1, 0, 1, 2, 3}, b[6] = {-3, -2, -1, 1, 2, 3}, cd[6] = {-3, -2, -1, 0, 1, 3};
      switch (shape) {
        case RingShape::seven_a:
        case RingShape::seven_e: return a[distance - 1];
        case RingShape::seven_b: return b[distance - 1];
        case RingShape::seven_c:
        case RingShape::seven_d: return cd[distance - 1];
        default: bug("ZODEV port bug: unrecognised fusion ring shape for 7 membered ring");
      }
    }
    default: break;
  }
  // From here on the ring has six members or at least eight. The bonds next to the entry bond turn
  // back most sharply.
  if (distance == 1) return -3;
  if (distance == size - 1) return 3;
  if (size % 2 == 0) {
    // Counts from the bond opposite the entry, which lies straight ahead. A six-membered ring
    // gives -1, 0 and 1 for distances 2 to 4; from eight members on the value is held within 2, so
    // distance 2 in a ten-membered ring gives -2 rather than -3.
    int d = distance - size / 2;
    if (size >= 8 && std::abs(d) > 2) d = 2 * sign(d);
    return d;
  }
  // An odd ring has no bond exactly opposite, so the two middle ones both count as straight on:
  // distances 4 and 5 in a nine-membered ring.
  const int h = size / 2;
  if (distance == h || distance == h + 1) return 0;
  return distance < h ? -2 : 2;
}

// Shapes that send all the fused bonds the same way would only produce identical tables. With
// distances 0 and 3 in a five-membered ring, five_a and five_b both give 1 and five_d gives 0, so
// five_b is dropped.
std::vector<RingShape> drop_equivalent_shapes(std::vector<RingShape> shapes, std::vector<int> distances,
                                              int ring_size) {
  // Distance 0 is the entry bond, for which direction_from_distance throws.
  distances.erase(std::remove(distances.begin(), distances.end(), 0), distances.end());
  // Going from the back means that an erased entry does not shift those still to be visited, and
  // the earlier of two equal shapes survives.
  for (int i = int(shapes.size()) - 1; i > 0; --i) {
    for (int j = 0; j < i; ++j) {
      bool same = true;
      for (int d : distances)
        if (direction_from_distance(shapes[size_t(i)], ring_size, d) !=
            direction_from_distance(shapes[size_t(j)], ring_size, d)) {
          same = false;
          break;
        }
      if (same) {
        shapes.erase(shapes.begin() + i);
        break;
      }
    }
  }
  return shapes;
}

// Lists the shapes in which a ring can be drawn, given how far its fused bonds lie from the entry
// bond. Each test bars a shape when a fused bond sits at a distance the shape cannot serve. An
// empty list makes build_connection_tables refuse the system.
std::vector<RingShape> candidate_ring_shapes(const Ring& ring, int32_t entry_bond) {
  const std::vector<int32_t> fused = ring.fused_bonds();
  std::vector<int> d;
  for (int32_t f : fused) d.push_back(ring.bond_distance(entry_bond, f));
  const auto has = [&d](int v) { return std::find(d.begin(), d.end(), v) != d.end(); };
  const size_t count = fused.size();
  using S = RingShape;
  if (ring.size() == 5) {
    // With one fused bond there is nothing to tell shapes apart, so a single one is enough.
    if (count == 1) return {S::five_a};
    if (count == 5) return {S::five_a, S::five_d, S::five_b};
    if (count < 2 || count > 5) return {};
    std::vector<S> shapes;
    if (!has(1)) shapes.push_back(S::five_a);
    if (!has(4)) shapes.push_back(S::five_d);
    if (!has(2))
      shapes.push_back(S::five_b);
    else if (!has(3))
      shapes.push_back(S::five_c);
    return drop_equivalent_shapes(shapes, d, 5);
  }
  if (ring.size() == 7) {
    if (count == 1) return {S::seven_a};
    std::vector<S> shapes;
    if (!has(4) && !has(6)) shapes.push_back(S::seven_a);
    if (!has(1) && !has(6)) shapes.push_back(S::seven_b);
    if (!has(1) && !has(3)) shapes.push_back(S::seven_c);
    if (!has(2) && !has(4)) shapes.push_back(S::seven_d);
    if (!has(3) && !has(5)) shapes.push_back(S::seven_e);
    return drop_equivalent_shapes(shapes, d, 7);
  }
  return {S::plain};
}

// ---- connection tables ---------------------------------------------------------------

std::vector<Ring*> find_terminal_rings(const RingList& rings) {
  // The fewest neighbours found, not a fixed one, mark a terminal ring, so a system in which every
  // ring has two neighbours returns all its rings.
  size_t fewest = SIZE_MAX;
  for (const auto& r : rings) fewest = std::min(fewest, r->neighbours.size());
  std::vector<Ring*> out;
  for (const auto& r : rings)
    if (r->neighbours.size() == fewest) out.push_back(r.get());
  return out;
}

// Prefers a bond that touches no fusion atom. In a six-membered ring with one fused bond, that
// bond and its two neighbours are struck out and the first of the other three is returned.
int32_t starting_non_fused_bond(const MoleculeGraph& graph, const Ring& ring) {
  std::vector<int32_t> copy = ring.bondList;
  for (int32_t f : ring.fused_bonds()) {
    const BondRecord& rec = graph.bonds[size_t(f)];
    for (int32_t end : {rec.atom1, rec.atom2})
      for (int32_t b : graph.incident_bonds(end)) copy.erase(std::remove(copy.begin(), copy.end(), b), copy.end());
  }
  if (!copy.empty()) return copy.front();
  // When every bond touches a fusion atom, the first unfused one serves; -1 means that all the
  // bonds are fused.
  for (int32_t b : ring.bondList) {
    bool fused = false;
    for (const RingNeighbour& n : ring.neighbours) fused = fused || n.bond == b;
    if (!fused) return b;
  }
  return -1;
}

// Walks the system depth first from ring s, entered from w in direction p through bond a, and
// writes a row for each fused neighbour. The table c0 is extended in place and each further shape
// gets a copy. All copies are owned by owned and listed in working; the return value holds the new
// tables only, without c0.
std::vector<RingConnectionTable*> build_connection_tables(const MoleculeGraph& graph, Ring* s, Ring* w, int p,
                                                          int32_t a, int32_t e, RingConnectionTable* c0,
                                                          TableList& owned,
                                                          std::vector<RingConnectionTable*>& working,
                                                          size_t budget) {
  // The distances measured from bond a below rely on these lists, so they come first.
  s->generate_cyclic_lists(graph, a, e);
  const std::vector<RingShape> shapes = candidate_ring_shapes(*s, a);
  if (shapes.empty()) bug("ZODEV limitation: unsupported ring size in fused ring numbering");
  // Recorded before the copies are made, so that every copy also knows that s has been entered.
  c0->enteredRings.push_back(s);
  std::vector<RingConnectionTable*> created;
  const int n = s->size();
  // The order matters: shapes above index 0 copy c0 while it is still untouched by this ring, and
  // index 0 then extends c0 itself. Counting upwards would copy rows that belong to another shape.
  for (int i = int(shapes.size()) - 1; i >= 0; --i) {
    RingConnectionTable* c = c0;
    if (i > 0) {
      // Every ring with several shapes multiplies the tables, so the number is capped before a
      // copy is made.
      if (owned.size() >= budget)
        throw std::runtime_error("ZODEV limitation: fused ring layout needs more than " + std::to_string(budget) +
                                 " connection tables");
      owned.push_back(std::make_unique<RingConnectionTable>(*c0));
      c = owned.back().get();
      working.push_back(c);
      created.push_back(c);
    }
    // The tables that share this shape of s. It grows as deeper rings branch, because those new
    // tables still need the rows for the remaining neighbours of s.
    std::vector<RingConnectionTable*> expand = {c};
    for (Ring* t : s->fused_rings()) {
      const int32_t u = s->first_shared_bond(t);
      int d;
      if (!w && s->neighbours.size() == 1) {
        // A starting ring with one neighbour sets the orientation, and that neighbour is laid to
        // the right.
        d = 0;
      } else if (t == w) {
        // The way back must undo the way in; keep_most_consistent_tables compares such pairs of
        // rows.
        d = opposite_direction(p);
      } else {
        if (s->cyclicBondList.empty()) bug("ZODEV port bug: cyclic bond set should have already been populated");
        const int k = s->bond_distance(a, u);
        if (k == 0) bug("ZODEV port bug: distance between bonds is equal to 0");
        d = combine_directions(n, direction_from_distance(shapes[size_t(i)], n, k), p);
      }
      for (RingConnectionTable* x : expand) {
        // The three lists are parallel and must grow together, one row at a time.
        x->fromRings.push_back({s, shapes[size_t(i)]});
        x->toRings.push_back(t);
        x->directions.push_back(d);
      }
      // In a closed group of rings t may have been reached by another path already; its row is
      // kept, but entering it again would never end.
      if (contains_ring(c->enteredRings, t)) continue;
      std::vector<RingConnectionTable*> collected;
      for (RingConnectionTable* x : expand) {
        if (s->cyclicBondList.empty()) bug("ZODEV port bug: the cyclic bond list should already have been generated");
        const int q = int(std::find(s->cyclicBondList.begin(), s->cyclicBondList.end(), u) - s->cyclicBondList.begin());
        // The atom just before the shared bond in cyclic order; the remainder takes index 0 back
        // to the last atom.
        const int32_t entry = s->cyclicAtomList[size_t((q - 1 + n) % n)];
        std::vector<RingConnectionTable*> below = build_connection_tables(graph, t, s, d, u, entry, x, owned, working,
                                                                          budget);
        collected.insert(collected.end(), below.begin(), below.end());
      }
      // New tables are added after the loop, since growing expand inside it would invalidate the
      // iteration.
      expand.insert(expand.end(), collected.begin(), collected.end());
      created.insert(created.end(), collected.begin(), collected.end());
    }
  }
  return created;
}

// When rings close into a group, one ring pair can be described from both sides with directions
// that do not match. Tables with the fewest such clashes are kept, even if that number is not
// zero. Dropped tables only leave this list, which does not own them.
void keep_most_consistent_tables(std::vector<RingConnectionTable*>& working) {
  std::vector<int> counts;
  int fewest = INT32_MAX;
  for (const RingConnectionTable* t : working) {
    int count = 0;
    for (size_t k = 0; k < t->toRings.size(); ++k)
      for (size_t j = 0; j < k; ++j)
        if (t->fromRings[k].ring == t->toRings[j] && t->toRings[k] == t->fromRings[j].ring &&
            t->directions[k] != opposite_direction(t->directions[j]))
          ++count;
    counts.push_back(count);
    fewest = std::min(fewest, count);
  }
  std::vector<RingConnectionTable*> kept;
  for (size_t i = 0; i < working.size(); ++i)
    if (counts[i] <= fewest) kept.push_back(working[i]);
  working = std::move(kept);
}

// ---- chains and maps -------------------------------------------------------------------

bool RingMap::locate(const Ring* ring, int& column, int& row) const {
  for (int c = 0; c < columns(); ++c)
    for (int r = 0; r < rows(); ++r)
      if (cells[size_t(c)][size_t(r)] == ring) {
        column = c;
        row = r;
        return true;
      }
  return false;
}

namespace {

void check_table_lists(const RingConnectionTable& t, bool refuse_empty) {
  if (t.fromRings.size() != t.toRings.size() || t.toRings.size() != t.directions.size() ||
      (refuse_empty && t.toRings.empty()))
    bug("ZODEV port bug: sizes of arrays in fused ring numbering connection table are not equal");
}

int first_entry_from(const RingConnectionTable& t, const Ring* ring) {
  for (size_t e = 0; e < t.fromRings.size(); ++e)
    if (t.fromRings[e].ring == ring) return int(e);
  return -1;
}

}  // namespace

// Starts from every row of every table and follows the same direction for as long as a neighbour
// lies that way. The longest length is shared by all tables, so a table may end up with no chain.
// The outer list keeps the order of working, on which build_ring_maps relies.
LongestChains find_longest_chains(const std::vector<RingConnectionTable*>& working) {
  LongestChains out;
  out.per_table.resize(working.size());
  for (size_t ti = 0; ti < working.size(); ++ti) {
    const RingConnectionTable& t = *working[ti];
    check_table_lists(t, false);
    const size_t ring_count = t.enteredRings.size();
    for (size_t j = 0; j < t.toRings.size(); ++j) {
      std::vector<Ring*> chain = {t.fromRings[j].ring, t.toRings[j]};
      const int dir = t.directions[j];
      Ring* current = t.toRings[j];
      size_t extensions = 0;
      bool given_up = false;
      for (;;) {
        const int first = first_entry_from(t, current);
        if (first < 0) bug("ZODEV port bug: ring missing from connection table");
        int found = -1;
        for (size_t e = size_t(first); e < t.fromRings.size(); ++e)
          if (t.fromRings[e].ring == current && t.directions[e] == dir) {
            found = int(e);
            break;
          }
        if (found < 0) break;
        current = t.toRings[size_t(found)];
        chain.push_back(current);
        // More steps than there are rings means that the straight line runs in a circle, so this
        // start is abandoned.
        if (++extensions > ring_count) {
          given_up = true;
          break;
        }
      }
      if (given_up) continue;
      const int length = int(chain.size());
      if (length < out.best) continue;
      if (length > out.best) {
        // A longer chain makes those of the earlier tables obsolete too, not just this table's.
        for (auto& list : out.per_table) list.clear();
        out.per_table[ti].push_back({dir, chain});
        out.best = length;
      } else {
        // The same line is found again from its other end: A, B, C in direction 0 and C, B, A in
        // direction 4 are one chain.
        std::vector<Ring*> reversed(chain.rbegin(), chain.rend());
        bool duplicate = false;
        for (const DirectedChain& c : out.per_table[ti])
          duplicate = duplicate || (c.direction == dir && c.rings == chain) ||
                      (c.direction == opposite_direction(dir) && c.rings == reversed);
        if (!duplicate) out.per_table[ti].push_back({dir, chain});
      }
      if (size_t(out.best) > ring_count)
        bug("ZODEV port bug: fused ring layout contained a loop: more rings in a chain than there were rings!");
    }
  }
  return out;
}

std::vector<RingMap> build_ring_maps(const std::vector<RingConnectionTable*>& working,
                                     const std::vector<std::vector<DirectedChain>>& chains) {
  std::vector<RingMap> maps;
  for (size_t ti = 0; ti < working.size(); ++ti) {
    const RingConnectionTable& t = *working[ti];
    check_table_lists(t, true);
    for (const DirectedChain& chain : chains[ti]) {
      std::vector<int> turned;
      for (size_t k = 0; k < t.directions.size(); ++k)
        turned.push_back(combine_directions(t.fromRings[k].ring->size(), t.directions[k], -chain.direction));
      RingMap map = build_ring_map(t, turned, chain.rings);
      // An empty map marks a layout that overlaps itself. It is skipped, and the system is refused
      // only if no layout is left.
      if (!map.empty()) maps.push_back(std::move(map));
    }
  }
  if (maps.empty())
    throw_deferred_feature("fused ring systems with overlapping rings such as in helices cannot currently be numbered");
  return maps;
}

// Lays the chain along row 0 and places the other rings outwards from it, then shifts the
// coordinates into a grid. Neighbours in a row are two columns apart, which leaves the odd columns
// for rings set diagonally.
RingMap build_ring_map(const RingConnectionTable& table, const std::vector<int>& turned,
                       const std::vector<Ring*>& chain) {
  const size_t m = table.enteredRings.size();
  if (chain.size() < 2 || chain.size() > m)
    bug("ZODEV port bug: invalid horizontal chain supplied for fused ring map generation");
  std::vector<Ring*> placed;
  std::vector<std::pair<int, int>> where;
  const auto index_of = [&placed](const Ring* r) {
    const auto it = std::find(placed.begin(), placed.end(), r);
    return it == placed.end() ? -1 : int(it - placed.begin());
  };
  for (size_t i = 0; i < chain.size(); ++i) {
    if (index_of(chain[i]) >= 0) bug("ZODEV port bug: longest horizontal chain contained the same ring more than once");
    placed.push_back(chain[i]);
    where.push_back({int(2 * i), 0});
  }
  int xmin = 0, xmax = int(2 * chain.size()) - 2, ymin = 0, ymax = 0;
  // The placed list also serves as the queue: rings added in the loop are visited later. The last
  // ring needs no visit, as there is nothing left for it to place.
  for (size_t pos = 0; pos + 1 < m; ++pos) {
    if (pos >= placed.size()) bug("ZODEV port bug: unexpected null ring in fused ring numbering");
    Ring* ring = placed[pos];
    const int first = first_entry_from(table, ring);
    if (first < 0) bug("ZODEV port bug: fused ring numbering: ring missing from connection table");
    for (size_t e = size_t(first); e < table.fromRings.size(); ++e) {
      // A ring keeps the first position it is given; later rows that lead to it are not compared.
      if (table.fromRings[e].ring != ring || index_of(table.toRings[e]) >= 0) continue;
      if (placed.size() == m) bug("ZODEV port bug: fused ring numbering bug");
      const int code = turned[e];
      static const int x_step[5] = {2, 1, 0, -1, -2};
      // Code 1 moves by (1, 1), 2 by (0, 1), -3 by (-1, -1) and 4 by (-2, 0).
      const int dx = x_step[std::abs(code)];
      const int dy = (code == 0 || code == 4) ? 0 : (code > 0 ? 1 : -1);
      const auto [x0, y0] = where[pos];
      const int x = x0 + dx, y = y0 + dy;
      placed.push_back(table.toRings[e]);
      where.push_back({x, y});
      xmin = std::min(xmin, x);
      xmax = std::max(xmax, x);
      ymin = std::min(ymin, y);
      ymax = std::max(ymax, y);
    }
  }
  if (placed.size() < m) bug("ZODEV port bug: not all rings were positioned while generating fused ring map");
  RingMap map;
  // The grid is indexed by column first, and empty cells stay null.
  map.cells.assign(size_t(xmax - xmin + 1), std::vector<Ring*>(size_t(ymax - ymin + 1), nullptr));
  for (size_t i = 0; i < placed.size(); ++i) {
    // The smallest coordinates become column 0 and row 0, as rings may have been placed at
    // negative positions.
    const int c = where[i].first - xmin, r = where[i].second - ymin;
    if (c < 0 || r < 0 || c >= map.columns() || r >= map.rows())
      bug("ZODEV port bug: fused ring numbering bug, coordinates have been calculated wrongly");
    if (map.cells[size_t(c)][size_t(r)]) return RingMap{};  // the layout overlaps itself
    map.cells[size_t(c)][size_t(r)] = placed[i];
  }
  return map;
}

// Finds the longest horizontal rows of fused rings on a finished map and returns every row of that
// length with its leftmost cell.
std::vector<MapChain> find_map_chains(const RingMap& map) {
  std::vector<MapChain> out;
  int best = 0;
  for (int row = 0; row < map.rows(); ++row) {
    for (int col = 0; col < map.columns(); ++col) {
      Ring* q = map.at(col, row);
      if (!q) continue;
      int k = 1;
      while (col + 2 * k < map.columns()) {
        Ring* r = map.at(col + 2 * k, row);
        // Standing two columns apart is not enough: rings can be side by side without a shared
        // bond, and such a gap ends the row.
        if (!r || !contains_ring(q->fused_rings(), r)) break;
        q = r;
        ++k;
      }
      // Starting inside a row gives a shorter count than starting at its left end, so partial rows
      // drop out: columns 0, 2 and 4 give 3 from the left but 2 from the middle.
      if (k > best) {
        out.clear();
        best = k;
        out.push_back({k, col, row});
      } else if (k == best) {
        out.push_back({k, col, row});
      }
    }
  }
  return out;
}

}  // namespace quorvane::naming
