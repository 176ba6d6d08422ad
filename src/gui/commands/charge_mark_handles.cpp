/*
 * Turns presses on the drawn charge boxes into changes of graph.charge_marks, as a small state
 * machine kept in app.charge_mark_drag: mode 0 is idle, 1 moves and 2 resizes. An idle call looks
 * for a mark or grip under the mouse, and later calls rebuild the mark from the values stored at
 * the press until the button is up. The atom stays remembered after release, which is what gives
 * its mark a grip.
 */
#include "gui/commands/charge_mark_handles.h"

#include <algorithm>
#include <cmath>

#include "edit/edit_frame.h"
#include "workspace/state/app_state.h"
#include "workspace/state/undo_history.h"

namespace {

constexpr int32_t kSelectTool = 0;

void reset(ChargeMarkDrag& d) {
  d.atom = -1;
  d.mode = 0;
}

quorvane::VecPt centre_of(const ChargeHitBox& b) { return {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}; }
quorvane::VecPt half_of(const ChargeHitBox& b) { return {(b.x1 - b.x0) / 2, (b.y1 - b.y0) / 2}; }

// Takes the mark's state at the press; an atom without an entry starts at offset 0, 0 and scale 1.
void begin_drag(AppState& app, const ChargeHitBox& box, int mode, quorvane::VecPt mouse) {
  ChargeMarkDrag& d = app.charge_mark_drag;
  const auto& marks = app.editor.graph.charge_marks;
  const auto it = marks.find(box.atom);
  d.moved = false;
  d.atom = box.atom;
  d.mode = mode;
  d.press = mouse;
  d.anchor = centre_of(box);
  d.dx = it == marks.end() ? 0 : it->second.dx;
  d.dy = it == marks.end() ? 0 : it->second.dy;
  d.scale = it == marks.end() ? 1 : it->second.scale;
  app.selection.clear();
}

}  // namespace

bool drag_charge_mark(AppState& app, quorvane::VecPt mouse, bool hovered, bool clicked, bool down,
                      bool double_clicked, bool shift) {
  ChargeMarkDrag& d = app.charge_mark_drag;
  quorvane::MoleculeGraph& g = app.editor.graph;
  if (app.current_tool != kSelectTool) {
    reset(d);
    return false;
  }
  if (d.atom >= 0 && !g.is_atom_live(d.atom)) reset(d);
  if (d.mode == 0) {
    if (!hovered || !clicked || shift) return false;
    // The first box holding the mouse, within a margin of 3 pixels.
    const ChargeHitBox* over = nullptr;
    for (const ChargeHitBox& b : app.charge_hit_boxes) {
      const quorvane::VecPt c = centre_of(b), h = half_of(b);
      if (std::fabs(mouse.x - c.x) <= h.x + 3 && std::fabs(mouse.y - c.y) <= h.y + 3) {
        over = &b;
        break;
      }
    }
    // A double click on a mark puts it back, also where its grip reaches over it (a
    // mark a few pixels wide lies wholly within the grip's reach).
    if (over && double_clicked && g.charge_marks.count(over->atom)) {
      push_undo(app);
      g.charge_marks.erase(over->atom);
      d.atom = over->atom;
      d.mode = 0;
      return true;
    }
    // The grip of the mark last touched resizes it, but not from inside the mark,
    // which a press there moves.
    for (const ChargeHitBox& b : app.charge_hit_boxes) {
      if (b.atom != d.atom || d.atom < 0) continue;
      const quorvane::VecPt c = centre_of(b), h = half_of(b);
      const bool inside = std::fabs(mouse.x - c.x) <= h.x && std::fabs(mouse.y - c.y) <= h.y;
      // The grip is centred 2 pixels outside the lower-right corner and reaches 6 pixels each way.
      if (!inside && std::fabs(mouse.x - (c.x + h.x + 2)) <= 6 && std::fabs(mouse.y - (c.y + h.y + 2)) <= 6) {
        begin_drag(app, b, 2, mouse);
        return true;
      }
    }
    if (over) {
      begin_drag(app, *over, 1, mouse);
      return true;
    }
    d.atom = -1;
    return false;
  }
  if (!down) {
    d.mode = 0;
    return true;
  }
  if (!d.moved) {
    // Movement under one pixel still counts as a click. The undo step is pushed once, at the first
    // real movement.
    if (std::hypot(mouse.x - d.press.x, mouse.y - d.press.y) < 1) return true;
    push_undo(app);
    d.moved = true;
  }
  quorvane::ChargeMark m{d.dx, d.dy, d.scale};
  if (d.mode == 1) {
    // Pixels become graph units: 10 pixels at scale 20 shift the mark by 0.5. The floor prevents
    // division by zero.
    const float s = std::max(app.view.graph_scale, 0.001f);
    m.dx = d.dx + (mouse.x - d.press.x) / s;
    m.dy = d.dy + (mouse.y - d.press.y) / s;
  } else {
    // Pressed 10 pixels from the centre and now 20 away, the mark doubles in scale, within 0.25 to
    // 6.
    const float d0 = std::hypot(d.press.x - d.anchor.x, d.press.y - d.anchor.y);
    const float d1 = std::hypot(mouse.x - d.anchor.x, mouse.y - d.anchor.y);
    if (d0 > 1) m.scale = std::clamp(d.scale * d1 / d0, 0.25f, 6.0f);
  }
  g.charge_marks[d.atom] = m;
  return true;
}
