// The bond and decoration layers of a structure on a Dear ImGui draw list: plain
// bonds with mitered joins, the joins of wide strokes, decorated bonds, highlights,
// ring fills and polymer brackets. The canvas and the read-only painter of placed
// structures call them alike, in the order ring fills, highlights behind, orbitals
// behind, decorations, wide joins, mitered bonds, labels, orbitals and highlights
// in front, brackets. Colours passed in are draw-list colours (red lowest); colours
// stored in the model are 0xRRGGBB and painted opaque.
#pragma once

#include <imgui.h>

#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "core/graph.h"
#include "depict/chem_label.h"
#include "depict/mitered_bonds.h"

namespace quorvane {

// Graph (x, y) to a screen point.
using GraphToScreen = std::function<ImVec2(float, float)>;

// A model colour 0xRRGGBB as an opaque draw-list colour.
ImU32 opaque_model_colour(int32_t rgb);
// The colour of a bond polygon: the bond's own colour or the default, faded towards
// white by depth (65 % for the farthest) when the structure has depth.
struct BondColourer {
  const MoleculeGraph& graph;
  ImU32 fallback;
  bool depth = false;
  float zmin = 0, zmax = 0;
  BondColourer(const MoleculeGraph& g, ImU32 default_colour);
  ImU32 operator()(int bond) const;
};
// Each channel c moved to c + (255 - c) * 0.65 * f, alpha kept.
ImU32 fade_towards_white(ImU32 colour, float f);

namespace guirender {

void draw_mitered_bonds(ImDrawList* list, const MoleculeGraph& graph, const std::map<int, int>& kekule_orders,
                        const std::unordered_map<int, int>& ring_of_bond, const std::vector<ImVec2>& ring_centres,
                        const GraphToScreen& to_screen, const std::function<bool(int)>& atom_has_label,
                        const std::map<int, ImVec2>* label_half_sizes, const std::map<int, ImVec2>* label_offsets,
                        float label_margin, const MiterStrokeParams& params, ImU32 default_colour,
                        const std::map<int, std::vector<labelink::InkBox>>* label_ink);

void draw_wide_joins(ImDrawList* list, const MoleculeGraph& graph, const GraphToScreen& to_screen,
                     const std::function<bool(int)>& atom_has_label, float bond_width, float wedge_width,
                     ImU32 default_colour);

}  // namespace guirender

// One wedge, hash, wavy, dotted, bold, crossed, hollow-wedge, dative or hydrogen
// bond from p1 to p2 (already cut back at labels); false and nothing drawn for a
// bond that is not decorated.
bool draw_bond_decoration(ImDrawList* list, ImVec2 p1, ImVec2 p2, int stereo, ImU32 colour, float bond_width,
                          float wedge_width, float style_scale, int bond_type, float crossed_gap,
                          bool dashed_contacts, const ImVec2* wide_end_direction, float cut_start, float cut_end,
                          float hash_spacing, bool bare_wide_end);

// Highlight records whose in-front flag equals in_front.
void draw_highlights(ImDrawList* list, const MoleculeGraph& graph, const GraphToScreen& to_screen, float line_width,
                     bool in_front);
// Ring fills whose atoms close a path of bonds, either winding.
void draw_ring_fills(ImDrawList* list, const MoleculeGraph& graph, const GraphToScreen& to_screen);
void draw_polymer_brackets(ImDrawList* list, const MoleculeGraph& graph, const GraphToScreen& to_screen,
                           float line_width, ImU32 colour);

}  // namespace quorvane
