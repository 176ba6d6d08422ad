/*
 * Splits a molecule whose ring systems exceed the bounds into a tree of pieces, and puts the
 * pieces' drawings back together. layout_pieces weighs the molecule, piece_tree contracts the
 * bonds that stay into nodes, and pieces_from_cuts turns marked nodes into atom lists. The caller
 * then draws the pieces and hands the drawings to join_pieces in the same order of pieces and
 * atoms. Both halves lean on parents coming before children: an uncut node takes over its parent's
 * piece, and a piece is laid onto a parent that already has its place.
 */
#include "layout2d/layout_pieces.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <utility>

#include "core/union_find.h"

namespace quorvane {

namespace {

// Ring systems and rings of a set of atoms.
struct Weight {
  size_t systems = 0;
  size_t rings = 0;
  Weight& operator+=(const Weight& o) {
    systems += o.systems;
    rings += o.rings;
    return *this;
  }
  // Ring systems decide and rings break ties: {1, 9} comes before {2, 2}. pieces_by_weight sorts
  // children by this, so lighter ones are joined first.
  bool operator<(const Weight& o) const { return std::pair(systems, rings) < std::pair(o.systems, o.rings); }
  // Both bounds are inclusive: 12 systems with 32 rings fit, 12 with 33 do not.
  bool fits() const { return systems <= kPieceRingSystems && rings <= kPieceRings; }
};

}  // namespace

std::optional<PieceTree> piece_tree(size_t atoms, const std::vector<DrawingBond>& bonds,
                                    const std::vector<uint8_t>& acyclic, const std::vector<uint8_t>& cuttable) {
  PieceTree t;
  std::vector<int32_t>& node = t.node;
  // Starts as a union-find forest with each atom its own root; the flattening pass below turns it
  // into the atom-to-node table.
  node.resize(atoms);
  std::iota(node.begin(), node.end(), 0);
  auto kept = [&](size_t k) { return !acyclic[k] || !cuttable[k]; };
  for (size_t k = 0; k < bonds.size(); ++k)
    if (kept(k)) node[size_t(union_find_root(node, bonds[k].first))] = union_find_root(node, bonds[k].second);
  // From here node[a] == a holds for root atoms alone, which the count of nodes at the end relies
  // on.
  for (size_t a = 0; a < atoms; ++a) node[a] = union_find_root(node, int32_t(a));
  std::vector<std::vector<std::pair<int32_t, int32_t>>> tree(atoms);  // node -> (other node, bond)
  for (size_t k = 0; k < bonds.size(); ++k)
    if (!kept(k)) {
      // The bonds left over lie on no ring, so the contracted graph has no cycles and two nodes
      // share at most one of them.
      const int32_t u = node[size_t(bonds[k].first)], v = node[size_t(bonds[k].second)];
      tree[size_t(u)].emplace_back(v, int32_t(k));
      tree[size_t(v)].emplace_back(u, int32_t(k));
    }
  // Breadth-first order from the node of atom 0, parents before children.
  t.parent_bond.assign(atoms, -1);
  t.children.resize(atoms);
  std::vector<uint8_t> seen(atoms, 0);
  t.order.push_back(node[0]);
  seen[size_t(node[0])] = 1;
  // order doubles as the queue and grows during the walk, hence the index and the copied u:
  // push_back may move the storage.
  for (size_t i = 0; i < t.order.size(); ++i) {
    const int32_t u = t.order[i];
    for (const auto& [v, k] : tree[size_t(u)])
      if (!seen[size_t(v)]) {
        seen[size_t(v)] = 1;
        t.parent_bond[size_t(v)] = k;
        t.children[size_t(u)].push_back(v);
        t.order.push_back(v);
      }
  }
  // Nodes of a second component are not reached from atom 0, which leaves order shorter than this
  // count.
  size_t nodes = 0;
  for (size_t a = 0; a < atoms; ++a) nodes += node[a] == int32_t(a);
  if (t.order.size() != nodes) return std::nullopt;  // not one molecule
  return t;
}

std::vector<LayoutPiece> layout_pieces(size_t atoms, const std::vector<DrawingBond>& bonds,
                                       const std::vector<uint8_t>& cuttable) {
  if (atoms == 0) return {};
  const std::vector<uint8_t> acyclic = acyclic_bonds(atoms, bonds);
  // Ring systems (atoms joined by ring bonds) and their rings.
  const RingSystems systems = ring_systems(atoms, bonds, acyclic);
  const std::vector<int32_t>& system = systems.root;
  const std::vector<int64_t>& system_rings = systems.rings;
  const std::vector<uint8_t>& in_ring = systems.on_ring;
  auto system_weight = [&](size_t a) { return Weight{1, size_t(system_rings[a])}; };
  auto system_root = [&](size_t a) { return in_ring[a] && system[a] == int32_t(a); };
  Weight total;
  for (size_t a = 0; a < atoms; ++a)
    if (system_root(a)) total += system_weight(a);
  // An empty result tells the caller to draw the molecule whole.
  if (total.fits()) return {};
  std::optional<PieceTree> tree = piece_tree(atoms, bonds, acyclic, cuttable);
  if (!tree) return {};
  // Ring bonds stay uncut, so a ring system lies inside one node and its weight is added once, at
  // its root atom. A chain of 26 single rings joined by cuttable bonds, with atom 0 in an end
  // ring, weighs {26, 26} and splits from the far end into 12, 12 and 2.
  std::vector<Weight> weight(atoms);
  for (size_t a = 0; a < atoms; ++a)
    if (system_root(a)) weight[size_t(tree->node[a])] += system_weight(a);
  return pieces_by_weight(atoms, bonds, *tree, std::move(weight), [](const Weight& w) { return w.fits(); });
}

std::vector<LayoutPiece> pieces_from_cuts(size_t atoms, const std::vector<DrawingBond>& bonds, const PieceTree& tree,
                                          const std::vector<uint8_t>& cut) {
  const std::vector<int32_t>& node = tree.node;
  const std::vector<int32_t>& parent_bond = tree.parent_bond;
  // Needs a node with a parent bond. The root has none, so cut must mark the root, as
  // pieces_by_weight does.
  auto parent_of = [&](int32_t v) {
    const DrawingBond& b = bonds[size_t(parent_bond[size_t(v)])];
    return node[size_t(b.first)] == v ? node[size_t(b.second)] : node[size_t(b.first)];
  };
  // Pieces in the order of their first nodes: a parent's comes first.
  std::vector<int32_t> piece_of_node(atoms, -1);
  std::vector<LayoutPiece> pieces;
  for (int32_t v : tree.order) {
    if (!cut[size_t(v)]) {
      piece_of_node[size_t(v)] = piece_of_node[size_t(parent_of(v))];
      continue;
    }
    LayoutPiece p;
    // The root's piece skips this and keeps -1 for parent, atom and stub.
    if (parent_bond[size_t(v)] >= 0) {
      const DrawingBond& b = bonds[size_t(parent_bond[size_t(v)])];
      const bool first_here = node[size_t(b.first)] == v;
      p.atom = first_here ? b.first : b.second;
      p.stub = first_here ? b.second : b.first;
      p.parent = piece_of_node[size_t(parent_of(v))];
    }
    piece_of_node[size_t(v)] = int32_t(pieces.size());
    pieces.push_back(std::move(p));
  }
  // One ring system past the bounds on its own cannot be cut.
  if (pieces.size() < 2) return {};
  for (size_t a = 0; a < atoms; ++a) pieces[size_t(piece_of_node[size_t(node[a])])].atoms.push_back(int32_t(a));
  // own is fixed before the stubs are appended, so the first own entries stay the piece's own
  // atoms.
  for (LayoutPiece& p : pieces) p.own = p.atoms.size();
  // Both sides of a cut receive the atom across it, so both drawings contain the cut bond. With
  // atom 5 in the parent and 9 in the child, the child gains stub 5 and the parent stub 9.
  for (size_t i = 1; i < pieces.size(); ++i) {
    pieces[i].atoms.push_back(pieces[i].stub);
    pieces[size_t(pieces[i].parent)].atoms.push_back(pieces[i].atom);
  }
  return pieces;
}

namespace {

// Atoms already placed, by cells one bond long.
struct PlacedGrid {
  float cell;
  std::unordered_map<uint64_t, std::vector<DrawingPoint>> cells;
  static uint64_t key(int64_t x, int64_t y) { return (uint64_t(uint32_t(int32_t(x))) << 32) | uint32_t(int32_t(y)); }
  // floor keeps cells equally wide across zero: with cells of 1, -0.5 falls in cell -1 and 0.5 in
  // cell 0.
  int64_t index(float v) const { return int64_t(std::floor(v / cell)); }
  void add(const DrawingPoint& p) { cells[key(index(p.first), index(p.second))].push_back(p); }
  // How crowded p is: the placed atoms within two cells, nearer ones weighing more.
  double crowding(const DrawingPoint& p) const {
    double score = 0;
    const int64_t cx = index(p.first), cy = index(p.second);
    for (int64_t dx = -2; dx <= 2; ++dx)
      for (int64_t dy = -2; dy <= 2; ++dy) {
        const auto it = cells.find(key(cx + dx, cy + dy));
        if (it == cells.end()) continue;
        for (const DrawingPoint& q : it->second) {
          const double ex = (double(p.first) - q.first) / cell, ey = (double(p.second) - q.second) / cell;
          // Distances count in cells: an atom one cell away adds 1, half a cell 4, and a
          // coincident one is capped at 1000.
          score += 1.0 / std::max(1e-3, ex * ex + ey * ey);
        }
      }
    return score;
  }
};

}  // namespace

std::vector<DrawingPoint> join_pieces(size_t atoms, const std::vector<LayoutPiece>& pieces,
                                      const std::vector<std::vector<DrawingPoint>>& drawings, float bond_length) {
  std::vector<DrawingPoint> out(atoms, {0.0f, 0.0f});
  // Each piece's drawing moved into place, stubs included.
  std::vector<std::vector<DrawingPoint>> placed(pieces.size());
  PlacedGrid grid{std::max(bond_length, 1e-3f), {}};
  // Returns the list's size for an absent atom, so it is asked just for atoms that
  // pieces_from_cuts put in that piece.
  auto at = [&](size_t piece, int32_t atom) {
    const std::vector<int32_t>& list = pieces[piece].atoms;
    return size_t(std::find(list.begin(), list.end(), atom) - list.begin());
  };
  for (size_t i = 0; i < pieces.size(); ++i) {
    const LayoutPiece& p = pieces[i];
    const std::vector<DrawingPoint>& own = drawings[i];
    std::vector<DrawingPoint>& moved = placed[i];
    if (p.parent < 0) {
      moved = own;
    } else {
      // The cut bond as this piece drew it (atom to stub) goes onto the parent's
      // drawing of it (its stub for this piece's atom, to its own atom).
      const DrawingPoint from_a = own[at(i, p.atom)], from_b = own[at(i, p.stub)];
      const DrawingPoint to_a = placed[size_t(p.parent)][at(size_t(p.parent), p.atom)];
      const DrawingPoint to_b = placed[size_t(p.parent)][at(size_t(p.parent), p.stub)];
      const double turn = std::atan2(double(to_b.second) - to_a.second, double(to_b.first) - to_a.first);
      const double c = std::cos(turn), s = std::sin(turn);
      const double fx = double(from_b.first) - from_a.first, fy = double(from_b.second) - from_a.second;
      const double flen = std::max(1e-9, std::hypot(fx, fy));
      // Coordinates along the drawn bond and across it, then rotated onto the
      // parent's bond; the mirror image takes the other side.
      std::vector<DrawingPoint> best;
      double best_score = 0;
      for (double mirror : {1.0, -1.0}) {
        std::vector<DrawingPoint> trial(own.size());
        double score = 0;
        for (size_t k = 0; k < own.size(); ++k) {
          const double rx = double(own[k].first) - from_a.first, ry = double(own[k].second) - from_a.second;
          // With the drawn bond along (1, 0), an atom at (1, 1) from its start has along 1 and
          // across 1; a quarter turn puts it at (-1, 1) from to_a.
          const double along = (rx * fx + ry * fy) / flen, across = mirror * (ry * fx - rx * fy) / flen;
          trial[k] = {float(to_a.first + c * along - s * across), float(to_a.second + s * along + c * across)};
          // Stubs belong to other pieces, and p.atom lands on to_a in either image, so neither
          // helps to choose.
          if (k < p.own && pieces[i].atoms[k] != p.atom) score += grid.crowding(trial[k]);
        }
        if (best.empty() || score < best_score) {
          best = std::move(trial);
          best_score = score;
        }
      }
      moved = std::move(best);
    }
    for (size_t k = 0; k < p.own; ++k) {
      // Stub positions are dropped here: an atom's final place comes from the piece that owns it.
      // They stay in placed, where child pieces look up the cut bond.
      out[size_t(p.atoms[k])] = moved[k];
      grid.add(moved[k]);
    }
  }
  return out;
}

}  // namespace quorvane
