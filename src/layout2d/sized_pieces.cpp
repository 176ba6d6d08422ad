#include "layout2d/sized_pieces.h"

#include <algorithm>
#include <numeric>

#include "core/union_find.h"

namespace quorvane {

std::vector<LayoutPiece> sized_pieces(size_t atoms, const std::vector<DrawingBond>& bonds,
                                      const std::vector<uint8_t>& cuttable, size_t most) {
  if (atoms <= most) return {};
  const std::vector<uint8_t> acyclic = acyclic_bonds(atoms, bonds);
  // Nodes: atoms joined by the bonds that may not be cut; the others make a tree.
  std::vector<int32_t> node(atoms);
  std::iota(node.begin(), node.end(), 0);
  for (size_t k = 0; k < bonds.size(); ++k)
    if (!acyclic[k] || !cuttable[k])
      node[size_t(union_find_root(node, bonds[k].first))] = union_find_root(node, bonds[k].second);
  std::vector<size_t> open(atoms, 0);  // atoms of the node, then of its open piece
  for (size_t a = 0; a < atoms; ++a) ++open[size_t(node[a] = union_find_root(node, int32_t(a)))];
  std::vector<int32_t> tree_at(atoms + 1, 0), tree;  // per node (other node, bond), flat
  for (size_t k = 0; k < bonds.size(); ++k)
    if (acyclic[k] && cuttable[k]) {
      ++tree_at[size_t(node[size_t(bonds[k].first)]) + 1];
      ++tree_at[size_t(node[size_t(bonds[k].second)]) + 1];
    }
  for (size_t a = 0; a < atoms; ++a) tree_at[a + 1] += tree_at[a];
  tree.resize(size_t(tree_at[atoms]));
  {
    std::vector<int32_t> fill(tree_at.begin(), tree_at.end() - 1);
    for (size_t k = 0; k < bonds.size(); ++k)
      if (acyclic[k] && cuttable[k]) {
        tree[size_t(fill[size_t(node[size_t(bonds[k].first)])]++)] = int32_t(k);
        tree[size_t(fill[size_t(node[size_t(bonds[k].second)])]++)] = int32_t(k);
      }
  }
  auto far = [&](int32_t v, int32_t k) {
    const DrawingBond& b = bonds[size_t(k)];
    return node[size_t(b.first)] == v ? node[size_t(b.second)] : node[size_t(b.first)];
  };
  // Breadth-first order from the node of atom 0, parents before children.
  std::vector<int32_t> order{node[0]}, parent_bond(atoms, -1);
  std::vector<uint8_t> seen(atoms, 0);
  seen[size_t(node[0])] = 1;
  for (size_t i = 0; i < order.size(); ++i)
    for (int32_t t = tree_at[size_t(order[i])]; t < tree_at[size_t(order[i]) + 1]; ++t) {
      const int32_t v = far(order[i], tree[size_t(t)]);
      if (seen[size_t(v)]) continue;
      seen[size_t(v)] = 1;
      parent_bond[size_t(v)] = tree[size_t(t)];
      order.push_back(v);
    }
  size_t nodes = 0;
  for (size_t a = 0; a < atoms; ++a) nodes += node[a] == int32_t(a);
  if (order.size() != nodes) return {};  // not one molecule
  auto parent_of = [&](int32_t v) { return far(v, parent_bond[size_t(v)]); };
  std::vector<uint8_t> cut(atoms, 0);  // the node starts a piece
  std::vector<int32_t> kids;
  for (size_t i = order.size(); i-- > 0;) {
    const int32_t v = order[i];
    kids.clear();
    for (int32_t t = tree_at[size_t(v)]; t < tree_at[size_t(v) + 1]; ++t)
      if (tree[size_t(t)] != parent_bond[size_t(v)]) kids.push_back(far(v, tree[size_t(t)]));
    std::stable_sort(kids.begin(), kids.end(), [&](int32_t a, int32_t b) { return open[size_t(a)] < open[size_t(b)]; });
    for (int32_t c : kids) {
      if (open[size_t(v)] + open[size_t(c)] <= most)
        open[size_t(v)] += open[size_t(c)];
      else
        cut[size_t(c)] = 1;
    }
  }
  cut[size_t(order[0])] = 1;
  return pieces_from_cuts(atoms, bonds, node, order, parent_bond, cut);
}

}  // namespace quorvane
