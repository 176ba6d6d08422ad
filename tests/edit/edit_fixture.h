// A working structure for the editing tests whose edit count tells the edit
// steps the operations announce and the whole-document undo steps they
// would record (at most one per frame, as the document history keeps them), and
// small builders of drawn structures.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chem/smiles_reader.h"
#include "edit/edit_frame.h"

namespace quorvane::testing {

class EditTest : public ::testing::Test {
 protected:
  GraphWithStyle ed;

  MoleculeGraph& g() { return ed.graph; }
  // The document allows one undo step per frame: every edit of a test gets its own.
  void next_frame() {
    if (ed.revision != frame_start_) ++document_steps_;
    frame_start_ = ed.revision;
  }
  size_t graph_steps() const { return size_t(ed.revision - forgotten_); }
  size_t document_steps() const { return document_steps_ + (ed.revision != frame_start_ ? 1 : 0); }
  // Replaces the working structure and forgets both histories.
  void set_graph(MoleculeGraph graph) {
    ed.graph = std::move(graph);
    forget_history();
  }
  // The SMILES read and loaded as the editor loads a read structure.
  void load(const std::string& smiles) {
    MoleculeGraph read;
    ASSERT_NO_THROW(read = parse_smiles(smiles)) << smiles;
    load_graph_into_editor(ed, std::move(read));
    forget_history();
  }
  void forget_history() {
    forgotten_ = frame_start_ = ed.revision;
    document_steps_ = 0;
  }

  int32_t add(int element, float x, float y) {
    return g().add_atom(int16_t(element), 0, 0, 0, -1, 0, false, x, y);
  }

 private:
  uint64_t forgotten_ = 0;    // the edit count when the histories were last forgotten
  uint64_t frame_start_ = 0;  // the edit count when this frame began
  size_t document_steps_ = 0; // earlier frames with an edit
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
