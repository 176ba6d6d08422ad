// StructurePlan: one structure drawn once, as the primitives of its depiction in
// painting order, each tagged with the atom or bond it draws and the part of the
// drawing it belongs to. The vector scene of a structure is the plan with its
// tags dropped; the canvas paints the same plan through its draw-list painter,
// so the screen, the exports and the raster pictures share one drawing.
//
// Coordinates are the Style's drawing units (one bond = bond_length) on the
// plan's page: a graph point (x, y) lies at map (bond_length x + dx,
// bond_length y + dy). Lengths (widths, radii, text sizes) are drawing units.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/graph.h"
#include "core/style.h"
#include "depict/chem_label.h"
#include "depict/vector_scene.h"

namespace quorvane {

struct RingCache;  // chem/ring_cache.h

// The part of the drawing an item belongs to, in the order the parts paint.
enum class PlanPart : uint8_t {
  kRingFill,
  kHighlight,  // behind or in front
  kOrbital,    // lobes, hatching, dots and approach guides
  kBond,       // decorations, joins and the mitered strokes
  kHapto,
  kBracket,  // polymer bracket lines and their labels
  kJointDisc,
  kLabel,  // atom labels with their trailing charges, a moved H
  kCharge,
  kRadical,
  kLoneAtom,  // the dot of an atom without bonds or label
  kAtomNumber,
  kAtomMap,
  kReactionCentre,
};

// What a shape of the plan draws.
struct PlanTag {
  // The colour it paints with, 0xAARRGGBB: the fill of polygons, circles and
  // text, the stroke of lines and outlines. Translucent where the screen blends
  // (orbital shading) while the shape's colour is the same blended over white.
  uint32_t argb = 0xFF000000u;
  int32_t atom = -1;
  int32_t bond = -1;
  PlanPart part = PlanPart::kBond;
};

struct StructurePlan {
  float width = 0, height = 0;  // the page
  std::string background = "white";
  SceneMap map;                 // graph to plan
  std::vector<SceneItem> shapes;  // in painting order, as the vector scene holds them
  std::vector<PlanTag> tags;      // one per shape
  // Shapes before this index paint under the atom labels (fills, highlights and
  // orbitals behind, bonds, brackets, joint discs); the rest over them.
  size_t first_atom_item = 0;
  // The drawing's extents and margin on a page of fixed size, for scaling a
  // drawing that does not fit down onto it.
  float content_width = 0, content_height = 0, margin = 0;
  bool fixed_page = false;
  // Set when the structure was drawn without its ring perception: why.
  std::string perception_error;
};

struct PlanOptions {
  // The page: below 1 sized to the drawing plus margins; both at least 1 that
  // page with the drawing centred.
  int32_t width = 0, height = 0;
  // No page: the graph's origin at the plan's (0, 0), for painters that place
  // the drawing themselves (the canvas). width and height are then ignored.
  bool graph_origin = false;
  // Base label texts by atom in place of atom_base_label (atoms missing have no
  // label); typed ones (also in typed) keep their H beside them.
  const std::unordered_map<int32_t, std::string>* label_texts = nullptr;
  const std::unordered_map<int32_t, std::string>* typed = nullptr;
  // Labels read chemically (counts as subscripts, charges as superscripts);
  // false applies only their style markup.
  bool chemical_text = true;
};

// Draws the graph as it stands (see build_vector_scene for the preparation
// that callers with a mutable graph get). Empty measure and glyph_ink use the
// estimates.
StructurePlan build_structure_plan(const MoleculeGraph& graph, const RingCache& rings, const Style& style,
                                   const TextMeasure& measure = {}, const labelink::GlyphInkProvider& glyph_ink = {},
                                   const PlanOptions& options = {});

// The plan's shapes as a scene on its page, taken over from the plan; a drawing
// larger than a fixed page is scaled down about the page's centre to fit, and
// scene_map (when given) receives the graph-to-scene map.
VectorScene scene_from_plan(StructurePlan&& plan, SceneMap* scene_map = nullptr);

// 0xAARRGGBB of a colour text as parse_color reads it, opaque; 0 for none.
uint32_t colour_argb(const std::string& text);

}  // namespace quorvane
