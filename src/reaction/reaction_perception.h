// Reactions read off a sheet: every straight reaction arrow is one step, the
// molecules before its tail are its reactants, those past its head its products,
// molecules and texts beside its shaft its reagents and conditions, "+" signs are
// collected and small integers written in front of a molecule are coefficients.
// Nothing on the sheet records reactions; callers perceive them anew each time.
// Lengths are sheet millimetres, y growing downward.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/document_records.h"
#include "depict/object_bounds.h"

namespace quorvane {

// The structure in the editor: its object id and the working graph that stands
// in for its copy on the sheet. The default reads every structure from the sheet.
struct EditedStructure {
  const MoleculeGraph* graph = nullptr;
  int32_t fragment_id = -1;

  const MoleculeGraph& graph_of(const PlacedFragment& f) const {
    return graph && fragment_id > 0 && f.id == fragment_id ? *graph : f.graph;
  }
};

// One molecule, or molecules grouped by their atoms' group number, of one
// placed structure.
struct ReactionSpecies {
  int32_t fragment_id = 0;
  std::vector<int32_t> atoms;  // ascending
  std::array<float, 4> box{0, 0, 0, 0};  // min x, min y, max x, max y of the atom positions
  bool has_box = false;
  int32_t coefficient = 1;
};

struct PerceivedReaction {
  int32_t arrow_index = -1;  // position in the arrow list given to perception
  uint8_t arrow_kind = 0;
  std::vector<ReactionSpecies> reactants, products, above, below;
  std::vector<int32_t> texts_above, texts_below;  // text object ids, in sheet order
  std::vector<int32_t> plus_ids;
  int32_t cycle_key = 0;  // set only for the steps of a catalytic cycle
  int32_t cycle_step = -1;
};

struct ArrowFrame {
  float x = 0, y = 0;    // the arrow's start
  float dx = 1, dy = 0;  // unit direction towards its end
  float length = 0;
};

struct ArrowFrameBox {
  float t_min = 0, t_max = 0, s_min = 0, s_max = 0, t_mid = 0, s_mid = 0;
};

enum class ArrowSide : uint8_t { none = 0, before_tail = 1, past_head = 2, above = 3, below = 4 };

// Copies of the arrows of the sheet, in object order.
std::vector<PlacedArrow> sheet_arrows(const Sheet& sheet);
// Texts next to an arrow are found by their boxes, measured by measure
// (estimated without one).
std::vector<PerceivedReaction> perceive_reactions(const Sheet& sheet, const std::vector<PlacedArrow>& arrows,
                                                  const EditedStructure& edited = {},
                                                  const TextBoundsHook& measure = {});
// Every species of every placed structure, structure by structure in object order.
std::vector<ReactionSpecies> collect_sheet_species(const Sheet& sheet, const EditedStructure& edited = {});
// The atoms connected to start_atom, ascending; each is marked in visited.
std::vector<int32_t> mark_component(const MoleculeGraph& graph, int32_t start_atom, std::vector<uint8_t>& visited);
bool straight_arrow_frame(const PlacedArrow& arrow, ArrowFrame& frame);
ArrowFrameBox box_in_arrow_frame(const ArrowFrame& frame, const std::array<float, 4>& box);
ArrowSide classify_arrow_side(const ArrowFrame& frame, const ArrowFrameBox& box);

// The fragment id in the high 32 bits, the first atom id (0 when none) in the low.
uint64_t species_key(const ReactionSpecies& species);

}  // namespace quorvane
