// What the canvas benchmarks paint: structures placed on the first sheet, the
// sheet of about 500 atoms in ten structures, and labels drawn with the
// harness's font through the interface ladder.
#pragma once

#include <utility>

#include "app/font_atlas.h"
#include "support/imgui_harness.h"
#include "support/structure_fixtures.h"
#include "support/test_app.h"

namespace qvbench {

inline void place(qvtest::TestApp& app, quorvane::MoleculeGraph g, int id, float x, float y) {
  quorvane::PlacedFragment f;
  f.id = id;
  f.x = x;
  f.y = y;
  f.scale = 5.08f;
  f.graph = std::move(g);
  app.document.sheets[0].objects.emplace_back(std::move(f));
  app.document.next_object_id = id + 1;
}

// Ten structures of 50 atoms in rows of four, the first being edited, at zoom 1.5.
inline void place_busy_sheet(qvtest::TestApp& app) {
  app.document = quorvane::Document{};
  for (int i = 0; i < 10; ++i)
    place(app, quorvane::testing::ring_chain_fixture(50), i + 1, 20 + 60 * float(i % 4),
          20 + 60 * float(i / 4));
  app.edited_fragment_id = 1;
  app.editor.graph = app.document.sheets[0].objects[0].as_fragment()->graph;
  app.view.view_zoom = 1.5f;
}

// Labels draw with the harness font (a high cap: the bitmap font scales); the
// caller resets the ladder when done.
inline void label_with_harness_font(qvtest::ImGuiHarness& ui) {
  quorvane::ui_label_ladder = FaceLadder{};
  quorvane::ui_label_ladder.faces[0] = ui.font();
  quorvane::ui_label_ladder.sizes[0] = 64;
  quorvane::ui_label_ladder.count = 1;
}

}  // namespace qvbench
