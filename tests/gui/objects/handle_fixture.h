// The headless canvas with helpers for selection-handle tests: objects added to
// the active sheet with fresh ids, screen points of sheet points and handle picks
// at screen points. The working structure is the edited structure at (20, 20) mm,
// scale 10; the view is zoom 4 with no scroll.
#pragma once

#include <cmath>

#include "gui/canvas/canvas_fixture.h"
#include "gui/canvas/selection_box.h"
#include "gui/canvas/sheet_geometry.h"
#include "support/test_app.h"

namespace qvtest {

class HandleFixture : public CanvasFixture {
 protected:
  quorvane::Sheet& sheet() { return app.document.sheets[0]; }

  template <class T>
  int add(T object) {
    object.id = app.document.next_object_id++;
    const int id = object.id;
    sheet().objects.emplace_back(std::move(object));
    return id;
  }
  template <class T>
  T& object(int id) {
    return sheet().object_by_id(id)->get<T>();
  }
  int add_graphic(uint8_t kind, float x, float y, float w, float h, float rot = 0) {
    quorvane::PlacedGraphic g;
    g.kind = kind;
    g.x = x, g.y = y, g.w = w, g.h = h, g.rot = rot;
    return add(g);
  }
  // Selects exactly these sheet objects.
  void select_objects(std::initializer_list<int> ids) {
    app.selection.clear();
    for (int id : ids) app.selection.objects.insert(id);
  }
  // Working-structure atoms at graph points, selected.
  void select_new_atoms(std::initializer_list<quorvane::VecPt> points) {
    app.selection.clear();
    for (quorvane::VecPt p : points)
      app.selection.atoms.insert(app.editor.graph.add_atom(6, 0, 0, 0, -1, 0, false, p.x, p.y, 0));
  }

  ImVec2 screen(float x, float y) const { return sheet_to_screen(app, origin, x, y); }
  int pick(ImVec2 p) { return handle_at(app, origin, p.x - origin.x, p.y - origin.y); }
  // The sheet point under a screen point.
  quorvane::VecPt sheet_point(ImVec2 p) const {
    return {(p.x - origin.x - app.view.view_pan.x) / app.view.view_zoom,
            (p.y - origin.y - app.view.view_pan.y) / app.view.view_zoom};
  }
};

inline float distance(ImVec2 a, ImVec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace qvtest
