// Large molecules laid out in pieces of bounded size. The coordinate library's
// ring search takes time that grows with the square of the atoms, whether there
// are rings or not (a chain of 25,600 carbons: 8 s of its 10), so a molecule of
// more than kSizedPiecesAbove atoms is cut at single bonds on no ring into pieces
// of at most kPieceAtoms atoms of their own, drawn one by one and joined as
// layout_pieces' pieces are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "layout2d/layout_pieces.h"

namespace quorvane {

inline constexpr size_t kSizedPiecesAbove = 4000;
inline constexpr size_t kPieceAtoms = 1000;

// The pieces (in layout_pieces' form: parents first, own atoms then stubs) of a
// connected molecule of `atoms` atoms with at most `most` own atoms each, save
// where atoms that no cuttable bond on no ring parts hold more; empty when the
// molecule is one piece. Each node of atoms joined by bonds that stay keeps the
// smallest of its children's open pieces while they fit, from the leaves up.
std::vector<LayoutPiece> sized_pieces(size_t atoms, const std::vector<DrawingBond>& bonds,
                                      const std::vector<uint8_t>& cuttable, size_t most);

}  // namespace quorvane
