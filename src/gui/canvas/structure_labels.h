// The atom labels of one painted structure, laid out once per frame in screen
// pixels: display text, face ladder, style bits, family, half size, the offset of
// the label centre from the atom, the side of a vertical H and the glyph ink that
// bonds stop short of. The canvas and the read-only painter share it, so a
// structure is labelled the same way in both.
#pragma once

#include <imgui.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/face_ladder.h"
#include "core/graph.h"
#include "core/style.h"
#include "depict/chem_label.h"
#include "gui/canvas/structure_painters.h"

namespace quorvane {

struct AtomLabel {
  std::string text;  // display markup
  const FaceLadder* ladder = nullptr;
  int flags = 0;   // 1 bold, 2 italic
  int family = 0;
  ImVec2 half;     // half width, half height
  ImVec2 offset;   // label centre - atom's screen point
  int vertical_h = 0;  // +1 the H below the label, -1 above, 0 none
};

struct StructureLabels {
  std::map<int, AtomLabel> labels;
  std::map<int, ImVec2> half_sizes;
  std::map<int, ImVec2> offsets;
  std::map<int, std::vector<labelink::InkBox>> ink;
  bool has(int atom) const { return labels.count(atom) != 0; }
};

// The text an atom is labelled with before layout: a contraction head's label, the
// element symbol with its implicit hydrogens when the atom shows a label, or the
// query label of an element-0 atom; "" for none.
std::string atom_label_base_text(const MoleculeGraph& graph, int atom, const Style& style);

struct LabelLayoutInputs {
  const MoleculeGraph* graph = nullptr;
  const Style* style = nullptr;  // the unscaled style
  float px = 12;                 // label size in pixels
  bool chem = true;              // interpret_text_chemically
  const FaceLadder* label_ladder = nullptr;  // the ladder of the style's family
  int style_family = 0;
  // Typed labels (their H is never moved above or below).
  const std::unordered_map<int32_t, std::string>* typed = nullptr;
};

// Lays out every atom of texts (atom id -> label text, empty texts ignored) that is
// live and not hidden by a contraction, in increasing id.
StructureLabels layout_structure_labels(const LabelLayoutInputs& in, const std::map<int, std::string>& texts,
                                        const GraphToScreen& to_screen);

// Opaque colour of an atom: its own colour, else a valid non-black element colour
// of the style, else 0xFF1A1A1A (draw-list order).
ImU32 atom_ink_colour(const AtomRecord& atom, const Style& style);
// The style's element colour ("#RRGGBB", either case) as an opaque colour; false
// when the entry is missing or malformed. With black_counts false an all-zero
// colour counts as missing.
bool style_element_colour(const Style& style, int element, bool black_counts, ImU32& out);

}  // namespace quorvane
