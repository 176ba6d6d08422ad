// The in-place editor (AppState::inplace): an atom label or a text object typed
// on the canvas.
#pragma once

#include <cstdint>

#include "core/vec_pt.h"
#include "depict/rich_edit.h"

struct InplaceEditorState {
  bool inline_edit_active = false;
  char label_edit_text[128] = {};  // for the atom EditorIds::label_edit_atom
  int32_t text_edit_target = -1;
  quorvane::VecPt text_edit_anchor;
  char text_edit_buffer[4096] = {};
  StyledEditState styled_edit_state;
  float inline_edit_rect[4] = {0, 0, 0, 0};
  bool text_edit_chem = true;
  int32_t text_edit_family = 0;
  uint8_t text_edit_flags = 0;
  float text_edit_size = 10;
  // What the floating editor showed in the frame it last drew (atom, text
  // target, frame): one that opens on anything else loads its styled state.
  struct Shown {
    int32_t atom = -2, target = -2, frame = -10;
  } shown;
};
