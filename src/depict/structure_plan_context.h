// Shared state of one build_structure_plan call: the Style copy, the transform
// from model to plan coordinates, the tables the passes read, and the sink that
// appends tagged items to the plan.
#pragma once

#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "chem/ring_cache.h"
#include "depict/structure_plan.h"
#include "depict/structure_scene.h"

namespace quorvane::plan_detail {

// The passes of the drawing whose items belong to one atom or one bond each, in
// painting order; a plan rebuilt for a few changed atoms and bonds draws these
// again only for them (plan_update.h).
enum class OwnedPass : uint8_t {
  kSpecialBonds,  // by bond
  kWideJoins,     // by atom
  kBondLines,     // by bond
  kJointDiscs,    // by atom
  kAtomMarks,     // by atom
  kNumbers,       // by atom
  kMaps,          // by atom
  kReactionCentres,  // by bond
  kShared,        // items of no one atom or bond (fills, highlights, orbitals, hapto, brackets)
};
constexpr int kOwnedPasses = 8;
constexpr bool pass_by_bond(OwnedPass p) {
  return p == OwnedPass::kSpecialBonds || p == OwnedPass::kBondLines || p == OwnedPass::kReactionCentres;
}

// Where the items of one owner start in the plan.
struct PlanRun {
  OwnedPass pass = OwnedPass::kShared;
  int32_t owner = -1;
  uint32_t first = 0;
};

// Appends items tagged with the current part, atom and bond.
struct PlanSink {
  StructurePlan& plan;
  PlanPart part = PlanPart::kBond;
  int32_t atom = -1, bond = -1;
  std::vector<PlanRun>* runs = nullptr;  // owners recorded when set

  explicit PlanSink(StructurePlan& p) : plan(p) {}
  // The items from here on belong to the owner (an atom or bond id) of the pass.
  void owner(OwnedPass pass, int32_t id) {
    if (runs && (runs->empty() || runs->back().pass != pass || runs->back().owner != id))
      runs->push_back({pass, id, uint32_t(plan.shapes.size())});
  }
  void at(PlanPart p, int32_t a = -1, int32_t b = -1) {
    part = p;
    atom = a;
    bond = b;
  }
  // The item with its paint colour read from colour, or given.
  SceneItem& push(SceneItem&& item, const std::string& colour);
  SceneItem& push_argb(SceneItem&& item, uint32_t argb);
  SceneItem& line(float x1, float y1, float x2, float y2, const std::string& stroke, float width);
  void circle(float cx, float cy, float r, const std::string& fill);
  void polygon(std::vector<VecPt> points, const std::string& fill);
  // A closed outline without fill.
  void outline(std::vector<VecPt> points, const std::string& stroke, float width);

 private:
  uint32_t argb_of(const std::string& colour);
  SceneItem& add(uint32_t kind, uint32_t argb);
  std::string last_text_;
  uint32_t last_argb_ = 0;
};

struct LabelRecord {
  std::string text;  // after colour markup
  std::vector<SceneTextRun> runs;
  VecPt size;
  float shift = 0;
  std::string colour;
  VecPt centre, top_left;
  std::vector<labelink::InkBox> ink;
  bool typed = false;
};

struct PlanContext {
  const MoleculeGraph& graph;
  const RingSet& rings;
  const PlanOptions& options;
  Style style;
  TextMeasure measure;
  labelink::GlyphInkProvider glyph_ink;
  float scale = 40, dx = 0, dy = 0;
  float f = 27, w = 2, W = 6, mL = 0;
  std::vector<uint8_t> has_label;  // the atom's base label is not empty
  std::vector<VecPt> pos;          // plan positions by atom slot
  std::map<int, LabelRecord> labels;
  // The record's Kekulé orders when some ring is aromatic throughout, else none.
  const std::map<int, int>& kekule;
  const std::vector<int32_t>& ring_of_bond;  // RingCache::bond_ring
  std::vector<VecPt> ring_centres;
  // Set when only some owners are drawn (a rebuild for what changed): atoms and
  // bonds to draw, and the bonds whose lines the outlines of those read.
  const std::vector<uint8_t>* only_atoms = nullptr;
  const std::vector<uint8_t>* only_bonds = nullptr;
  const std::vector<uint8_t>* line_bonds = nullptr;
  bool keeps_labels = false;  // the label records go to a PlanBuild afterwards
  bool draws_atom(int32_t a) const { return !only_atoms || (size_t(a) < only_atoms->size() && (*only_atoms)[size_t(a)]); }
  bool draws_bond(int32_t b) const { return !only_bonds || (size_t(b) < only_bonds->size() && (*only_bonds)[size_t(b)]); }

  PlanContext(const MoleculeGraph& g, const RingCache& perception, const PlanOptions& o);
  VecPt map(float x, float y) const { return {scale * x + dx, scale * y + dy}; }
  bool labelled(int atom) const { return atom >= 0 && size_t(atom) < has_label.size() && has_label[size_t(atom)]; }
  // The base label (atom_base_label or the caller's text) and the label as drawn.
  std::string base_label(int atom) const;
  std::string label_text(int atom) const;
  bool typed(int atom) const;
  // The side of an NH's H moved above or below (nh_vertical_side), 0 for typed labels.
  int vertical_side(int atom) const;
  const std::vector<ChemRun>& runs_of(const std::string& text) const;
  // label_text of a drawn atom, read once for the frame and the label records.
  const std::string& drawn_label_text(int atom);
  // The frame's anchor of an atom's label text, kept for its label record.
  std::vector<LabelAnchor> frame_anchors;
  std::vector<uint8_t> has_frame_anchor;

 private:
  std::vector<std::string> label_texts_;
  std::vector<uint8_t> label_text_read_;
};

// A build of a plan that records its owners or draws only some of them: the
// labels of the atoms it does not draw come from labels (which receives every
// label record afterwards), pos the plan positions by atom.
struct PlanBuild {
  std::vector<PlanRun> runs;
  const std::vector<uint8_t>* only_atoms = nullptr;
  const std::vector<uint8_t>* only_bonds = nullptr;
  const std::vector<uint8_t>* line_bonds = nullptr;
  std::map<int, LabelRecord> labels;
  std::vector<VecPt> pos;
};
// coordination_current: the caller has just perceived the graph's coordination
// (its stamp need not be checked).
StructurePlan build_plan(const MoleculeGraph& graph, const RingCache& rings, const Style& style,
                         const TextMeasure& measure, const labelink::GlyphInkProvider& glyph_ink,
                         const PlanOptions& options, PlanBuild* build, bool coordination_current = false);

// A label's runs laid out with the measurer; its anchor shift with a layout
// of its own.
LabelLayout layout_of(const std::vector<ChemRun>& runs, const std::string& text, float font_size,
                      const TextMeasure& measure);
LabelAnchor anchor_of(const MoleculeGraph& graph, int atom, const std::string& label, const Style& style,
                      const TextMeasure& measure, const std::function<LabelLayout(const std::string&)>& layout);
// A label's runs laid out with the plan's measurer and its reading of label
// texts; and the label shifted so that the letter the bonds attach to sits on
// the atom.
LabelLayout layout_runs(const PlanContext& c, const std::string& text, float font_size);
LabelAnchor anchor_label(const PlanContext& c, int atom, const std::string& text);

// Label records of the atoms the context draws (all, or only_atoms).
void build_label_records(PlanContext& c);
void draw_bonds(PlanContext& c, PlanSink& out);             // steps 4 to 8
void draw_bracket_labels(PlanContext& c, PlanSink& out);    // step 9
void draw_joint_discs(PlanContext& c, PlanSink& out);       // step 10
void draw_atom_marks(PlanContext& c, PlanSink& out);        // step 11
void draw_numbers_and_maps(PlanContext& c, PlanSink& out);  // steps 12 and 13
void draw_ring_fills(PlanContext& c, PlanSink& out);        // step 1
void draw_highlights(PlanContext& c, PlanSink& out, int layer);
void draw_orbitals(PlanContext& c, PlanSink& out, bool front);
void draw_reaction_centres(PlanContext& c, PlanSink& out);  // step 14

// A charge text at (left, top), plain or with a ringed sign; at_mark moves and
// scales it by the atom's charge mark.
void draw_charge_text(PlanSink& out, const TextMeasure& measure, const Style& style, const std::string& text,
                      const std::string& colour, float left, float top);
void draw_charge_at_mark(PlanSink& out, const TextMeasure& measure, const Style& style, const MoleculeGraph& graph,
                         int atom, float scale, const std::string& text, const std::string& colour, float left,
                         float top);

}  // namespace quorvane::plan_detail
