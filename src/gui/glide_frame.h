// Where gliding atoms are shown in one frame of a clean-up or arrangement glide.
#pragma once

#include <vector>

#include "core/document_records.h"
#include "core/vec_pt.h"
#include "workspace/state/glide_plan.h"

struct AppState;

namespace quorvane {
// 0 at or below 0, 1 at or above 1, else 1 - (1 - t)^3.
float ease_out_cubic(float t);
}  // namespace quorvane
// The moving atoms' positions at eased progress e; false when a bond would show
// shorter than a quarter of its length (the atoms are then shown where they end).
bool glide_frame_positions(const GlidePlan& plan, const AppState& app, float eased,
                           std::vector<quorvane::VecPt>& out);

// The in-between state of one canvas drawing: gliding atoms and objects are put at
// their eased positions by begin_glide_frame and back at their final ones by
// end_glide_frame (also when the drawing is left by an exception), so nothing but
// the drawing ever sees them.
struct GlideFrame {
  AppState* app = nullptr;
  std::vector<quorvane::VecPt> points;
  bool atoms_displaced = false;
  std::vector<quorvane::SheetObject> saved_objects;

  GlideFrame() = default;
  GlideFrame(const GlideFrame&) = delete;
  GlideFrame& operator=(const GlideFrame&) = delete;
  GlideFrame(GlideFrame&& other) noexcept;
  ~GlideFrame();
};

GlideFrame begin_glide_frame(AppState& app);
void end_glide_frame(GlideFrame& frame);
