/*
 * Shows atoms and sheet objects partway to their final places for the length of one canvas
 * drawing. The graph and sheet already hold the final positions; begin_glide_frame checks that
 * they still do, then writes displaced values into them in place, so ordinary drawing code sees
 * the motion. end_glide_frame, called directly or by the destructor, undoes this. app.glide and
 * the current sheet must stay the same between the two, because the restore reads end positions
 * from the plan and finds objects by id.
 */
#include "gui/glide_frame.h"

#include <algorithm>
#include <cmath>

#include "depict/object_bounds.h"
#include "gui/canvas/sheet_geometry.h"
#include "workspace/state/app_state.h"

float quorvane::ease_out_cubic(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float u = 1 - t;
  // Fast at first, slow at the end: t = 0.5 already gives 0.875.
  return 1 - u * u * u;
}

bool glide_frame_positions(const GlidePlan& plan, const AppState& app, float e,
                           std::vector<quorvane::VecPt>& out) {
  const size_t n = std::min(plan.atoms.size(), std::min(plan.start.size(), plan.end.size()));
  out.clear();
  for (size_t i = 0; i < n; ++i)
    out.push_back({plan.start[i].x + (plan.end[i].x - plan.start[i].x) * e,
                   plan.start[i].y + (plan.end[i].y - plan.start[i].y) * e});
  const quorvane::MoleculeGraph& g = app.editor.graph;
  // Maps an atom slot to its index in the plan, -1 for an atom that stays put; an atom listed
  // twice takes its last entry.
  std::vector<int32_t> move(size_t(g.atom_slot_count), -1);
  for (size_t i = 0; i < n; ++i)
    if (plan.atoms[i] >= 0 && plan.atoms[i] < g.atom_slot_count) move[size_t(plan.atoms[i])] = int32_t(i);
  auto shown = [&](int32_t a) {
    const int32_t m = move[size_t(a)];
    return m >= 0 ? out[size_t(m)] : quorvane::VecPt{g.atoms[size_t(a)].x, g.atoms[size_t(a)].y};
  };
  for (int32_t b : g.bond_slots()) {
    const quorvane::BondRecord& r = g.bonds[size_t(b)];
    if (move[size_t(r.atom1)] < 0 && move[size_t(r.atom2)] < 0) continue;
    const quorvane::AtomRecord& a1 = g.atoms[size_t(r.atom1)];
    const quorvane::AtomRecord& a2 = g.atoms[size_t(r.atom2)];
    // The graph holds the final positions here, so this is the final length: a bond that ends 40
    // long fails when it would show shorter than 10.
    const float length = std::hypot(a2.x - a1.x, a2.y - a1.y);
    const quorvane::VecPt p = shown(r.atom1), q = shown(r.atom2);
    if (0.25f * length > std::hypot(q.x - p.x, q.y - p.y)) return false;
  }
  return true;
}


GlideFrame::GlideFrame(GlideFrame&& o) noexcept
    : app(o.app), points(std::move(o.points)), atoms_displaced(o.atoms_displaced),
      saved_objects(std::move(o.saved_objects)) {
  // With a null app, end_glide_frame returns at once for the moved-from frame and leaves the
  // restore to the new one.
  o.app = nullptr;
  o.atoms_displaced = false;
}

GlideFrame::~GlideFrame() { end_glide_frame(*this); }

GlideFrame begin_glide_frame(AppState& app) {
  GlideFrame frame;
  // Set before anything is displaced, so that if a later step throws, the destructor puts back the
  // objects moved so far.
  frame.app = &app;
  const double now = app.frame_time;
  if (!app.object_glides.empty()) {
    const float t = float((now - app.object_glide_start) * 4);
    quorvane::Sheet* sheet = app.document.current_sheet();
    bool ok = t < 1 && sheet;
    for (size_t i = 0; ok && i < app.object_glides.size(); ++i) {
      const ObjectGlide& g = app.object_glides[i];
      const quorvane::SheetObject* o = sheet->object_by_id(g.id);
      const quorvane::ObjectBounds b = o ? quorvane::sheet_object_bounds(o, nullptr, app.text_measurer) : quorvane::ObjectBounds{};
      // One missing or shifted object drops all object glides. Checking the whole list before
      // moving anything also lets the loop below use its lookups without a null test.
      ok = b.valid && g.bounds.valid && std::fabs(b.x0 - g.bounds.x0) <= 0.001f && std::fabs(b.y0 - g.bounds.y0) <= 0.001f;
    }
    if (!ok) {
      app.object_glides.clear();
    } else {
      const float e = quorvane::ease_out_cubic(t);
      for (const ObjectGlide& g : app.object_glides) {
        quorvane::SheetObject* o = sheet->object_by_id(g.id);
        frame.saved_objects.push_back(*o);
        // At 0.1 after the start t is 0.4 and e is 0.784, so an object with dx = 50 is drawn 10.8
        // short of its final x.
        translate_sheet_object(*o, -g.dx * (1 - e), -g.dy * (1 - e));
      }
    }
  }
  GlidePlan& plan = app.glide;
  if (!plan.atoms.empty()) {
    quorvane::MoleculeGraph& g = app.editor.graph;
    const size_t n = std::min(plan.atoms.size(), plan.end.size());
    bool in_place = true;
    for (size_t i = 0; i < n && in_place; ++i) {
      const int32_t a = plan.atoms[i];
      // Exact comparison works because end_glide_frame writes these same plan.end values back; an
      // atom deleted or moved since ends the glide.
      in_place = g.is_atom_live(a) && g.atoms[size_t(a)].x == plan.end[i].x && g.atoms[size_t(a)].y == plan.end[i].y;
    }
    const float t = float((now - plan.start_time) * 4);
    if (!in_place || t >= 1) {
      plan = GlidePlan{};
    } else if (glide_frame_positions(plan, app, quorvane::ease_out_cubic(t), frame.points)) {
      // The ids were found live above, and points is no longer than the range checked there. When
      // a bond would show too short, the atoms stay at their ends and the plan is kept, so the
      // next frame tries again.
      for (size_t i = 0; i < frame.points.size() && i < plan.atoms.size(); ++i) {
        quorvane::AtomRecord& r = g.atoms[size_t(plan.atoms[i])];
        r.x = frame.points[i].x;
        r.y = frame.points[i].y;
      }
      frame.atoms_displaced = true;
    }
  }
  return frame;
}

void end_glide_frame(GlideFrame& frame) {
  if (!frame.app) return;
  AppState& app = *frame.app;
  // An object no longer on the sheet is skipped and its saved copy dropped.
  if (quorvane::Sheet* sheet = app.document.current_sheet())
    for (quorvane::SheetObject& saved : frame.saved_objects)
      if (quorvane::SheetObject* o = sheet->object_by_id(saved.id())) *o = std::move(saved);
  frame.saved_objects.clear();
  if (frame.atoms_displaced) {
    quorvane::MoleculeGraph& g = app.editor.graph;
    const GlidePlan& plan = app.glide;
    const size_t n = std::min({plan.atoms.size(), plan.end.size(), frame.points.size()});
    for (size_t i = 0; i < n; ++i)
      if (g.is_atom_live(plan.atoms[i])) {
        g.atoms[size_t(plan.atoms[i])].x = plan.end[i].x;
        g.atoms[size_t(plan.atoms[i])].y = plan.end[i].y;
      }
  }
  frame.atoms_displaced = false;
  frame.points.clear();
  // Makes a second call, such as the destructor's after an explicit one, do nothing.
  frame.app = nullptr;
}
