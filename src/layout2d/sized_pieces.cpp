/*
 * Weighs the nodes of the piece tree by their atoms and has them gathered into pieces that stay
 * within the limit.
 */
#include "layout2d/sized_pieces.h"

#include <optional>
#include <utility>

namespace quorvane {

std::vector<LayoutPiece> sized_pieces(size_t atoms, const std::vector<DrawingBond>& bonds,
                                      const std::vector<uint8_t>& cuttable, size_t most) {
  if (atoms <= most) return {};
  std::optional<PieceTree> tree = piece_tree(atoms, bonds, acyclic_bonds(atoms, bonds), cuttable);
  if (!tree) return {};
  // One entry per atom is enough, as there are no more nodes than atoms.
  std::vector<size_t> open(atoms, 0);  // atoms of each node
  for (size_t a = 0; a < atoms; ++a) ++open[size_t(tree->node[a])];
  return pieces_by_weight(atoms, bonds, *tree, std::move(open), [most](size_t n) { return n <= most; });
}

}  // namespace quorvane
