// Molecules of many ring systems laid out in pieces. The coordinate library sets
// up a molecule in time and memory that double with each further ring system on
// a chain of them (poly(p-phenylene) of 26 rings: 0.3 GB; of 40: past 5 GB), and
// draws no molecule of more than 40 rings at all (every atom on one point). Such
// a molecule is cut at single bonds on no ring into pieces of at most
// kPieceRingSystems ring systems and kPieceRings rings; the library draws each
// piece with the atoms across its cut bonds (its stubs), and the pieces are
// joined by laying each one's cut bond onto the drawing of the piece it hangs
// from, mirrored or not, whichever crowds the atoms placed before it less.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "layout2d/drawing_clashes.h"

namespace quorvane {

inline constexpr size_t kPieceRingSystems = 12;
inline constexpr size_t kPieceRings = 32;

struct LayoutPiece {
  std::vector<int32_t> atoms;  // indices into the molecule: its own atoms, then its stubs
  size_t own = 0;              // how many of atoms are its own
  int32_t parent = -1;         // the piece it hangs from, earlier in the list; -1 for the first
  int32_t atom = -1;           // its own atom on the cut bond to the parent
  int32_t stub = -1;           // the parent's atom on that bond (one of this piece's stubs)
};

// The pieces of a connected molecule of `atoms` atoms; empty when its ring
// systems fit one run of the library, or when no bond may be cut between those
// that do not. cuttable: per bond, whether it may be cut
// (a single bond; bonds on a ring are never cut). Every atom is the own atom of
// exactly one piece.
std::vector<LayoutPiece> layout_pieces(size_t atoms, const std::vector<DrawingBond>& bonds,
                                       const std::vector<uint8_t>& cuttable);

// Nodes of atoms joined by the bonds that stay (on a ring, or not cuttable) and
// the tree the other bonds make between them, walked breadth-first from the node
// of atom 0. A node is named by its root atom.
struct PieceTree {
  std::vector<int32_t> node;                   // per atom, its node
  std::vector<int32_t> order;                  // the nodes, parents before children
  std::vector<int32_t> parent_bond;            // per node, the bond to its parent; -1 for the root
  std::vector<std::vector<int32_t>> children;  // per node, in order
};

// The tree of a molecule given its bonds on no ring (acyclic) and those that may
// be cut; nothing when the molecule is not connected.
std::optional<PieceTree> piece_tree(size_t atoms, const std::vector<DrawingBond>& bonds,
                                    const std::vector<uint8_t>& acyclic, const std::vector<uint8_t>& cuttable);

// The pieces of the tree cut where `cut` marks a node that starts a piece,
// parents first, own atoms then stubs; empty when fewer than two.
std::vector<LayoutPiece> pieces_from_cuts(size_t atoms, const std::vector<DrawingBond>& bonds, const PieceTree& tree,
                                          const std::vector<uint8_t>& cut);

// The pieces of the tree by a weight per node (added with +=, ordered by <):
// from the leaves up, each node keeps the lightest of its children's open pieces
// while the sum fits and cuts the others off as pieces of their own.
template <class Weight, class Fits>
std::vector<LayoutPiece> pieces_by_weight(size_t atoms, const std::vector<DrawingBond>& bonds, PieceTree& tree,
                                          std::vector<Weight> open, Fits fits) {
  std::vector<uint8_t> cut(atoms, 0);  // the node starts a piece
  for (size_t i = tree.order.size(); i-- > 0;) {
    const int32_t v = tree.order[i];
    std::vector<int32_t>& kids = tree.children[size_t(v)];
    std::stable_sort(kids.begin(), kids.end(), [&](int32_t a, int32_t b) { return open[size_t(a)] < open[size_t(b)]; });
    for (int32_t c : kids) {
      Weight joined = open[size_t(v)];
      joined += open[size_t(c)];
      if (fits(joined))
        open[size_t(v)] = joined;
      else
        cut[size_t(c)] = 1;
    }
  }
  cut[size_t(tree.order[0])] = 1;
  return pieces_from_cuts(atoms, bonds, tree, cut);
}

// The molecule's drawing from its pieces' drawings, each in its piece's atom
// order (own atoms and stubs); bonds bond_length long.
std::vector<DrawingPoint> join_pieces(size_t atoms, const std::vector<LayoutPiece>& pieces,
                                      const std::vector<std::vector<DrawingPoint>>& drawings, float bond_length);

}  // namespace quorvane
