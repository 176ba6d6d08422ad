// Small editors for the command tests: an editor whose working structure is
// placed on the active sheet, and helpers to add molecules, texts and to count
// undo steps.
#pragma once

#include <string>

#include "core/graph.h"
#include "support/test_app.h"
#include "workspace/sheets/editor_document.h"

namespace qvtest {

// The working structure becomes the graph, placed at (x, y) with the scale.
inline void set_working_structure(qvtest::TestApp& app, quorvane::MoleculeGraph graph, float x = 0, float y = 0,
                                  float scale = 1) {
  app.editor.graph = std::move(graph);
  quorvane::PlacedFragment* f = active_fragment(app);
  f->x = x, f->y = y, f->scale = scale;
  store_editor_to_sheet(app);
}

// A single-atom molecule at (x, y) of the working structure; returns its id.
inline int32_t add_point_atom(qvtest::TestApp& app, float x, float y, int element = 6) {
  const int32_t a = app.editor.graph.add_atom(int16_t(element));
  app.editor.graph.atoms[size_t(a)].x = x;
  app.editor.graph.atoms[size_t(a)].y = y;
  return a;
}

// A two-atom molecule from (x0, y0) to (x1, y1); returns the bond id.
inline int32_t add_stick(qvtest::TestApp& app, float x0, float y0, float x1, float y1) {
  const int32_t a = add_point_atom(app, x0, y0), b = add_point_atom(app, x1, y1);
  return app.editor.graph.add_bond(a, b);
}

inline int32_t add_text(qvtest::TestApp& app, float x, float y, const std::string& text = "label") {
  quorvane::PlacedText t;
  t.id = app.document.next_object_id++;
  t.x = x, t.y = y;
  t.text = text;
  app.document.current_sheet()->objects.emplace_back(t);
  return t.id;
}

inline quorvane::PlacedText& text_by_id(qvtest::TestApp& app, int32_t id) {
  return app.document.current_sheet()->object_by_id(id)->get<quorvane::PlacedText>();
}

// Lets the next command record its own undo step (one per frame).
inline void next_frame(qvtest::TestApp& app) { ++app.frame_count; }

}  // namespace qvtest
