// Shared state of one build_vector_scene call: the Style copy, the transform
// from model to scene coordinates and the tables the passes read.
#pragma once

#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "chem/ring_cache.h"
#include "depict/structure_scene.h"

namespace quorvane::scene_detail {

struct LabelRecord {
  std::string text;  // after colour markup
  std::vector<SceneTextRun> runs;
  VecPt size;
  float shift = 0;
  std::string colour;
  VecPt centre, top_left;
  std::vector<labelink::InkBox> ink;
};

struct SceneContext {
  const MoleculeGraph& graph;
  const RingSet& rings;
  Style style;
  TextMeasure measure;
  labelink::GlyphInkProvider glyph_ink;
  float scale = 40, dx = 0, dy = 0;
  float f = 27, w = 2, W = 6, mL = 0;
  std::vector<uint8_t> has_label;  // atom_base_label not empty
  std::vector<VecPt> pos;          // scene positions by atom slot
  std::map<int, LabelRecord> labels;
  // The record's Kekulé orders when some ring is aromatic throughout, else none.
  const std::map<int, int>& kekule;
  const std::unordered_map<int, int>& ring_of_bond;
  std::vector<VecPt> ring_centres;

  SceneContext(const MoleculeGraph& g, const RingCache& perception);
  VecPt map(float x, float y) const { return {scale * x + dx, scale * y + dy}; }
  bool labelled(int atom) const { return atom >= 0 && size_t(atom) < has_label.size() && has_label[size_t(atom)]; }
};

void build_label_records(SceneContext& c);
void draw_bonds(SceneContext& c, VectorScene& scene);               // steps 4 to 8
void draw_bracket_labels(SceneContext& c, VectorScene& scene);      // step 9
void draw_joint_discs(SceneContext& c, VectorScene& scene);         // step 10
void draw_atom_marks(SceneContext& c, VectorScene& scene);           // step 11
void draw_numbers_and_maps(SceneContext& c, VectorScene& scene);     // steps 12 and 13
void draw_ring_fills(SceneContext& c, VectorScene& scene);           // step 1
void draw_reaction_centres(SceneContext& c, VectorScene& scene);     // step 14

}  // namespace quorvane::scene_detail
