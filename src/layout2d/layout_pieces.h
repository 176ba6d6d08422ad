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

#include <cstddef>
#include <cstdint>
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

// The pieces of a tree of nodes (the node of each atom; per node the bond to its
// parent, -1 for the root) cut where `cut` marks a node that starts a piece,
// walked in the breadth-first `order`: parents first, own atoms then stubs; empty
// when fewer than two. The last step of layout_pieces and sized_pieces.
std::vector<LayoutPiece> pieces_from_cuts(size_t atoms, const std::vector<DrawingBond>& bonds,
                                          const std::vector<int32_t>& node, const std::vector<int32_t>& order,
                                          const std::vector<int32_t>& parent_bond, const std::vector<uint8_t>& cut);

// The molecule's drawing from its pieces' drawings, each in its piece's atom
// order (own atoms and stubs); bonds bond_length long.
std::vector<DrawingPoint> join_pieces(size_t atoms, const std::vector<LayoutPiece>& pieces,
                                      const std::vector<std::vector<DrawingPoint>>& drawings, float bond_length);

}  // namespace quorvane
