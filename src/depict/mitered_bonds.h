// The filled outlines of every plain bond line: how many lines a bond has and
// where they lie, cut-backs at labels, dashes, gaps where a line passes behind
// another bond or a label, and mitered corners so that a skeleton reads as one
// outline. Shared by the canvas, the raster renderer and the vector scene.
#pragma once

#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "core/graph.h"
#include "depict/bond_strokes.h"
#include "depict/chem_label.h"

namespace quorvane {

namespace guirender {
// Lengths in output units except the unitless ratio.
struct MiterStrokeParams {
  float bond_width = 2;
  float inner_bond_gap = 6;
  float inner_bond_width = 0;  // 0 or less: bond_width
  float inner_bond_length_ratio = 0.72f;
  float triple_bond_gap = 6;
  float wedge_width = 6;    // 0 or less: decorated bonds interrupt nothing
  float crossing_gap = 0;   // 0 or less: no crossing or label interruptions
};
}  // namespace guirender

// One convex polygon (3 to 6 corners) of a bond.
struct BondPolygon {
  std::vector<bondgeom::Pt> points;
  int bond = -1;
  int atom = -1;  // the atom a wide join fills
};

// Outlines of some bonds only, the same as the whole call gives them: flags by
// bond id of the bonds to outline (emit) and of the bonds whose lines they read
// (lines: emit and every bond sharing an atom with one of them).
struct BondSubset {
  const std::vector<uint8_t>* emit = nullptr;
  const std::vector<uint8_t>* lines = nullptr;
};

using ScreenMap = std::function<bondgeom::Pt(float, float)>;

// The atom labels the outlines keep clear of, by atom slot: the box's half
// extents and its centre's offset from the atom (cut-backs and gaps where a
// line passes behind a label), and the glyph ink that cut-backs follow instead
// of the box when an end has it.
struct BondLabels {
  static constexpr uint8_t kBox = 1, kOffset = 2, kInk = 4;
  bool boxes = false;         // label boxes given at all
  std::vector<uint8_t> has;   // kBox, kOffset, kInk by atom slot
  std::vector<bondgeom::Pt> half_size, offset;
  std::vector<const std::vector<labelink::InkBox>*> ink;
  uint8_t flags(int atom) const { return atom >= 0 && size_t(atom) < has.size() ? has[size_t(atom)] : 0; }
};

void compute_mitered_bond_geometry(const MoleculeGraph& graph, const std::map<int, int>& kekule_orders,
                                   const std::vector<int32_t>& ring_of_bond,
                                   const std::vector<bondgeom::Pt>& ring_centres, const ScreenMap& to_screen,
                                   const std::function<bool(int)>& atom_has_label, const BondLabels& labels,
                                   float label_margin, const guirender::MiterStrokeParams& params,
                                   std::vector<BondPolygon>& out, const BondSubset* subset = nullptr);

// Boxes of bonds and labels the outlines' crossing and label tests looked at on
// the calling thread, for tests that watch the work grow with the bonds near
// each line rather than with all of them.
uint64_t mitered_boxes_looked_at();

// Corner fills where two or more wide strokes (bold bonds, wide wedge ends) meet,
// at the atoms flagged in only_atoms when given.
void compute_wide_join_geometry(const MoleculeGraph& graph, const ScreenMap& to_screen,
                                const std::function<bool(int)>& atom_has_label, float join_half_width,
                                std::vector<BondPolygon>& out, const std::vector<uint8_t>* only_atoms = nullptr);

}  // namespace quorvane
