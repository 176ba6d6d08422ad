// What the steps of one draw_canvas call share: the painted structure (the working
// structure, or a copy without the parts that carry their own look), the scaled
// style, the label faces and sizes, the graph mapping, the ring perception and the
// structure's plan with the view it is painted at. Built and dropped within the call.
#pragma once

#include <imgui.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/face_ladder.h"
#include "chem/ring_cache.h"
#include "core/graph.h"
#include "core/style.h"
#include "depict/structure_plan.h"
#include "edit/structure_check.h"
#include "gui/canvas/draw_list_painter.h"
#include "workspace/state/canvas_caches.h"
#include "workspace/state/editor_states.h"

struct AppState;

struct CanvasFrame {
  AppState& app;
  ImVec2 origin, size;
  ImDrawList* list = nullptr;
  bool capture = false;  // the capture frame of a sheet-image export

  // The painted structure and the parts of each look painted separately (the
  // look split kept in the canvas caches; null without one).
  const quorvane::MoleculeGraph* painted = nullptr;
  const std::vector<LookPart>* look_parts = nullptr;

  quorvane::Style style;  // the scaled copy of the working structure's style
  float r = 1;            // pixels per style unit
  const FaceLadder* ladder = nullptr;  // the label ladder of the style's family
  float top = 0;          // the label ladder's top size (1e6 in the capture frame)

  quorvane::GraphToScreen map;
  quorvane::RingCache* rings = nullptr;
  // The label texts of the painted structure (the label cache's or the frame's own).
  const std::unordered_map<int32_t, std::string>* label_texts = nullptr;
  std::unordered_map<int32_t, std::string> own_label_texts;
  const quorvane::StructurePlan* plan = nullptr;
  quorvane::PlanView view;
  std::vector<uint32_t> warning_colours;  // per atom: the live warning's colour, or 0
  std::unordered_map<int, const quorvane::StructureIssue*> issues;

  explicit CanvasFrame(AppState& a) : app(a) {}
  ImVec2 atom_point(int atom) const;
};

// Steps of draw_canvas in their own files.
void paint_structure_bonds(CanvasFrame& f);     // the plan under the labels: fills, bonds, brackets, discs
void update_live_warnings(CanvasFrame& f);
void paint_structure_atoms(CanvasFrame& f);     // the rest of the plan, the live-warning marks
void paint_charge_marks(CanvasFrame& f);       // the charges' hit boxes, the dragged one's frame and grip
void paint_structure_front(CanvasFrame& f);     // the query annotations
void paint_pka_readouts(CanvasFrame& f);
void paint_stereo_descriptors(CanvasFrame& f);
void paint_sheet_arrows(CanvasFrame& f);
void paint_tool_previews(CanvasFrame& f);
void paint_interaction_overlays(CanvasFrame& f);
