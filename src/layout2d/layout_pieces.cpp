#include "layout2d/layout_pieces.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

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
  bool fits() const { return systems <= kPieceRingSystems && rings <= kPieceRings; }
};

std::vector<int32_t> union_find_over(size_t atoms, const std::vector<DrawingBond>& bonds,
                                     const std::vector<uint8_t>& joined) {
  std::vector<int32_t> parent(atoms);
  std::iota(parent.begin(), parent.end(), 0);
  for (size_t k = 0; k < bonds.size(); ++k)
    if (joined[k]) parent[size_t(union_find_root(parent, bonds[k].first))] = union_find_root(parent, bonds[k].second);
  for (size_t a = 0; a < atoms; ++a) parent[a] = union_find_root(parent, int32_t(a));
  return parent;
}

}  // namespace

std::vector<LayoutPiece> layout_pieces(size_t atoms, const std::vector<DrawingBond>& bonds,
                                       const std::vector<uint8_t>& cuttable) {
  if (atoms == 0) return {};
  const std::vector<uint8_t> acyclic = acyclic_bonds(atoms, bonds);
  std::vector<uint8_t> kept(bonds.size());
  for (size_t k = 0; k < bonds.size(); ++k) kept[k] = !acyclic[k] || !cuttable[k];
  // Ring systems (atoms joined by ring bonds) and their rings.
  const RingSystems systems = ring_systems(atoms, bonds, acyclic);
  const std::vector<int32_t>& system = systems.root;
  const std::vector<int64_t>& system_rings = systems.rings;
  const std::vector<uint8_t>& in_ring = systems.on_ring;
  // Nodes: atoms joined by every bond that may not be cut; the bonds between
  // them make a tree.
  const std::vector<int32_t> node = union_find_over(atoms, bonds, kept);
  std::vector<Weight> weight(atoms);
  Weight total;
  for (size_t a = 0; a < atoms; ++a)
    if (in_ring[a] && system[a] == int32_t(a)) {
      const Weight w{1, size_t(system_rings[a])};
      weight[size_t(node[a])] += w;
      total += w;
    }
  if (total.fits()) return {};

  std::vector<std::vector<std::pair<int32_t, int32_t>>> tree(atoms);  // node -> (other node, bond)
  for (size_t k = 0; k < bonds.size(); ++k)
    if (!kept[k]) {
      const int32_t u = node[size_t(bonds[k].first)], v = node[size_t(bonds[k].second)];
      tree[size_t(u)].emplace_back(v, int32_t(k));
      tree[size_t(v)].emplace_back(u, int32_t(k));
    }
  // Breadth-first order from the node of atom 0, parents before children.
  std::vector<int32_t> order, parent_bond(atoms, -1);
  std::vector<uint8_t> seen(atoms, 0);
  order.push_back(node[0]);
  seen[size_t(node[0])] = 1;
  for (size_t i = 0; i < order.size(); ++i)
    for (const auto& [v, k] : tree[size_t(order[i])])
      if (!seen[size_t(v)]) {
        seen[size_t(v)] = 1;
        parent_bond[size_t(v)] = k;
        order.push_back(v);
      }
  size_t nodes = 0;
  for (size_t a = 0; a < atoms; ++a) nodes += node[a] == int32_t(a);
  if (order.size() != nodes) return {};  // not one molecule
  auto parent_of = [&](int32_t v) {
    const DrawingBond& b = bonds[size_t(parent_bond[size_t(v)])];
    return node[size_t(b.first)] == v ? node[size_t(b.second)] : node[size_t(b.first)];
  };
  // From the leaves up, each node keeps the smallest of its children's open
  // pieces while they fit and cuts the others off as pieces of their own.
  std::vector<Weight> open = weight;
  std::vector<uint8_t> cut(atoms, 0);  // the node starts a piece
  std::vector<std::vector<int32_t>> children(atoms);
  for (size_t i = 1; i < order.size(); ++i) children[size_t(parent_of(order[i]))].push_back(order[i]);
  for (size_t i = order.size(); i-- > 0;) {
    const int32_t v = order[i];
    std::vector<int32_t>& kids = children[size_t(v)];
    std::stable_sort(kids.begin(), kids.end(), [&](int32_t a, int32_t b) {
      return std::pair(open[size_t(a)].systems, open[size_t(a)].rings) <
             std::pair(open[size_t(b)].systems, open[size_t(b)].rings);
    });
    for (int32_t c : kids) {
      Weight joined = open[size_t(v)];
      joined += open[size_t(c)];
      if (joined.fits())
        open[size_t(v)] = joined;
      else
        cut[size_t(c)] = 1;
    }
  }
  cut[size_t(order[0])] = 1;

  return pieces_from_cuts(atoms, bonds, node, order, parent_bond, cut);
}

std::vector<LayoutPiece> pieces_from_cuts(size_t atoms, const std::vector<DrawingBond>& bonds,
                                          const std::vector<int32_t>& node, const std::vector<int32_t>& order,
                                          const std::vector<int32_t>& parent_bond, const std::vector<uint8_t>& cut) {
  auto parent_of = [&](int32_t v) {
    const DrawingBond& b = bonds[size_t(parent_bond[size_t(v)])];
    return node[size_t(b.first)] == v ? node[size_t(b.second)] : node[size_t(b.first)];
  };
  // Pieces in the order of their first nodes: a parent's comes first.
  std::vector<int32_t> piece_of_node(atoms, -1);
  std::vector<LayoutPiece> pieces;
  for (int32_t v : order) {
    if (!cut[size_t(v)]) {
      piece_of_node[size_t(v)] = piece_of_node[size_t(parent_of(v))];
      continue;
    }
    LayoutPiece p;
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
  for (LayoutPiece& p : pieces) p.own = p.atoms.size();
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
          const double along = (rx * fx + ry * fy) / flen, across = mirror * (ry * fx - rx * fy) / flen;
          trial[k] = {float(to_a.first + c * along - s * across), float(to_a.second + s * along + c * across)};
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
      out[size_t(p.atoms[k])] = moved[k];
      grid.add(moved[k]);
    }
  }
  return out;
}

}  // namespace quorvane
