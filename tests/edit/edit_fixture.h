// An editor state head for the editing tests: the working structure with the
// change callback that start-up installs (a whole-document undo step), and small
// builders of drawn structures.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/app_state.h"
#include "chem/smiles_reader.h"
#include "document/undo_history.h"
#include "edit/edit_frame.h"

namespace quorvane::testing {

class EditTest : public ::testing::Test {
 protected:
  AppState app;

  EditTest() {
    app.editor.on_change = [this] { push_undo(app); };
  }
  MoleculeGraph& g() { return app.editor.graph; }
  // The document allows one undo step per frame: every edit of a test gets its own.
  void next_frame() {
    ++app.frame_count;
    app.frame_time += 1.0 / 60;
  }
  size_t graph_steps() const { return app.editor.undo_history.size(); }
  size_t document_steps() const { return app.undo_stack.size(); }
  // Replaces the working structure and forgets both histories.
  void set_graph(MoleculeGraph graph) {
    app.editor.graph = std::move(graph);
    forget_history();
  }
  void load(const std::string& smiles) {
    ASSERT_TRUE(load_smiles_into_editor(app, smiles)) << app.editor.source_text;
    forget_history();
  }
  void forget_history() {
    app.editor.undo_history.clear();
    app.undo_stack.clear();
    next_frame();
  }
  int32_t add(int element, float x, float y) {
    return g().add_atom(int16_t(element), 0, 0, 0, -1, 0, false, x, y);
  }
};

inline float distance(const MoleculeGraph& g, int32_t a, int32_t b) {
  return std::hypot(g.atoms[size_t(a)].x - g.atoms[size_t(b)].x,
                    g.atoms[size_t(a)].y - g.atoms[size_t(b)].y);
}

// Angle in degrees in [0, 360) of the vector from a to b.
inline double angle_deg(const MoleculeGraph& g, int32_t a, int32_t b) {
  double t = std::atan2(double(g.atoms[size_t(b)].y) - g.atoms[size_t(a)].y,
                        double(g.atoms[size_t(b)].x) - g.atoms[size_t(a)].x) * 180.0 / M_PI;
  if (t < -1e-6) t += 360.0;
  return t;
}

}  // namespace quorvane::testing
