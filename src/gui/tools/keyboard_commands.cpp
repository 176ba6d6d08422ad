/*
 * Turns the key presses of one frame into editor commands. keyboard_commands first gives way to
 * text entry, opens one undo step, and works out what the keys act on: the hovered atom or bond,
 * else the current one. The helpers then run in a fixed sequence: tool keys, eraser size, delete,
 * Escape, charge, digits and bond keys, rebindable commands, element letters and arrows. Most
 * helpers do not hide a key from the next, so a change of order or of a modifier test can make one
 * press do two things.
 */
#include "gui/tools/keyboard_commands.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/key_bindings.h"
#include "edit/atom_edits.h"
#include "edit/atom_geometry.h"
#include "edit/bond_edits.h"
#include "edit/builtin_groups.h"
#include "edit/substituent_text.h"
#include "gui/canvas/input_events.h"
#include "gui/canvas/picking.h"
#include "gui/clipboard/clipboard_commands.h"
#include "gui/commands/command_table.h"
#include "gui/commands/label_editing.h"
#include "gui/commands/quick_reaction_step.h"
#include "gui/objects/handle_drag.h"
#include "gui/tools/canvas_commands.h"
#include "gui/tools/drag_engine.h"
#include "gui/tools/eraser_tool.h"
#include "gui/tools/pointer_gestures.h"
#include "gui/tools/ring_tool.h"
#include "gui/tools/tool_table.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/app_state.h"
#include "workspace/commands/arrange_commands.h"
#include "workspace/commands/bond_styles.h"
#include "workspace/commands/command_targets.h"
#include "workspace/commands/delete_commands.h"
#include "workspace/sheets/placement.h"
#include "workspace/commands/selection_queries.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"

using namespace quorvane;

namespace {

// Stored key numbers (the user interface library's named keys).
enum KeyCode : int {
  kTab = 512,
  kLeft = 513,
  kRight = 514,
  kUp = 515,
  kDown = 516,
  kDelete = 522,
  kBackspace = 523,
  kSpace = 524,
  kEscape = 526,
  kDigit0 = 536,
  kLetterA = 546,
  kMinus = 598,
  kEqual = 602,
  kLeftBracket = 603,
  kRightBracket = 605,
  kKeypadSubtract = 625,
  kKeypadAdd = 626,
};

// Letters and digits are consecutive from kLetterA and kDigit0, so letter('C') is 546 + 2 = 548
// and digit(3) is 539; c must be an uppercase letter.
constexpr int letter(char c) { return kLetterA + (c - 'A'); }
constexpr int digit(int d) { return kDigit0 + d; }

// A code with a negative slot counts as not pressed instead of reaching IsKeyPressed. With repeat
// set, a held key fires again and again.
bool pressed(int code, bool repeat) {
  const int slot = imgui_compat::key_code_slot(code);
  return slot >= 0 && ImGui::IsKeyPressed(slot, repeat);
}

struct Target {
  int atom = -1;
  int bond = -1;
};

// The tool keys: the first key of the tool table pressed with its Shift state ends
// them, also when its condition does not hold.
void tool_keys(AppState& app, bool shift, bool has_target) {
  for (const ToolRow& row : tool_rows())
    for (const ToolKey& key : row.keys) {
      if (key.key == 0 || key.shift != shift || !pressed(key.key, false)) continue;
      if (key.needs_no_target && has_target) return;
      if (key.pick)
        key.pick(app);
      else
        pick_tool(app, row.id);
      return;
    }
}

// Each press peels off one layer and stops: a handle drag first, then the armed element, click
// numbering, the tool's own escape or the bond being drawn, and at last the selection. With the
// selection tried earlier, Escape during a drag would drop it too.
void escape_key(AppState& app) {
  if (app.object_handle_drag != 0) {
    end_object_drag(app);
    return;
  }
  if (app.drawing.element_armed) {
    app.drawing.element_armed = false;
    return;
  }
  if (app.drawing.number_atoms_by_click) {
    app.drawing.number_atoms_by_click = false;
    set_status(app, "numbering stopped", 2.5);
    return;
  }
  if (const ToolRow* row = tool_row(app.current_tool); row && row->escape) {
    row->escape(app);
  } else if (app.bond_draw.active) {
    app.bond_draw = BondDraw{};
  } else {
    app.selection.clear();
  }
}

// A hovered atom takes the charge alone, even when others are selected; without one the whole
// selection changes, else the current atom. Shift is let through, since plus on many layouts is
// Shift with the equals key.
void charge_keys(AppState& app, const ImGuiIO& io, int hovered_atom) {
  if (io.KeyCtrl) return;
  int delta = 0;
  if (pressed(kEqual, true) || pressed(kKeypadAdd, true))
    delta = 1;
  else if (pressed(kMinus, true) || pressed(kKeypadSubtract, true))
    delta = -1;
  if (delta == 0) return;
  std::vector<int> atoms;
  if (hovered_atom >= 0)
    atoms.push_back(hovered_atom);
  else if (!app.selection.atoms.empty())
    atoms.assign(app.selection.atoms.begin(), app.selection.atoms.end());
  else if (app.selection.current_atom >= 0)
    atoms.push_back(app.selection.current_atom);
  for (int a : atoms) adjust_atom_charge(app.editor, a, delta);
}

// The bond keys of a bond target b (false: go on to the rebindable commands).
void bond_keys(AppState& app, const ImGuiIO& io, int b) {
  GraphWithStyle& ed = app.editor;
  const MoleculeGraph& g = ed.graph;
  if (!io.KeyShift) {
    // Pressing the key of the mark the bond already has reverses the bond; in any other state the
    // bond gets the mark. The result tells whether the key was pressed, so the chain below stops
    // at the first hit.
    auto wedge = [&](int key, int mark) {
      if (!pressed(key, true)) return false;
      if (g.is_bond_live(b) && g.bonds[size_t(b)].stereo == mark)
        reverse_stereo_bond(ed, b);
      else
        set_bond_wedge(ed, b, mark);
      return true;
    };
    if (!wedge(letter('W'), BS_WEDGE) && !wedge(letter('H'), BS_HASH)) {
      if (pressed(letter('N'), true))
        set_bond_wedge(ed, b, BS_NONE);
      else if (pressed(letter('E'), true) && g.is_bond_live(b) && g.bonds[size_t(b)].order == 2)
        toggle_double_bond_config(ed, b);
    }
  }
  // The keys below index the bond record, so a dead bond stops here. The ring tool gets only the
  // marks above.
  if (app.current_tool == TOOL_RING || io.KeyCtrl || io.KeyAlt || !g.is_bond_live(b)) return;
  const BondRecord& r = g.bonds[size_t(b)];
  if (io.KeyShift) {
    if (pressed(letter('B'), false)) {
      // Shift+B clears only a bond that is both double and bold; a single bold bond becomes a
      // double one.
      if (!(r.order == 2 && r.stereo == BS_BOLD))
        set_bond_order(ed, b, 2, BS_BOLD);
      else
        set_bond_wedge(ed, b, BS_NONE);
    } else if (pressed(letter('F'), false)) {
      {
      const std::vector<int32_t> one{b};
      cmd_reorder_crossing_bond(app, false, &one);
    }
    } else if (pressed(letter('D'), false)) {
      if (r.stereo != BS_MIXED2)
        set_bond_stereo(ed, b, BS_MIXED2);
      else
        set_bond_order(ed, b, r.order, BS_NONE);
    }
    return;
  }
  if (pressed(letter('B'), false)) {
    if (r.stereo != BS_BOLD)
      apply_bond_style(app, b, 7);
    else
      set_bond_wedge(ed, b, BS_NONE);
    return;
  }
  // Both keys are toggles: a second press with the style in place clears the stereo mark and keeps
  // the order.
  for (const auto& [key, style] : {std::pair{letter('D'), 6}, std::pair{letter('Y'), 5}})
    if (pressed(key, false)) {
      if (bond_has_style(app, b, style))
        set_bond_order(ed, b, g.bonds[size_t(b)].order, BS_NONE);
      else
        apply_bond_style(app, b, style);
      return;
    }
  if (pressed(letter('C'), false)) {
    set_double_bond_position(ed, b, r.dblpos == 3 ? 0 : 3);
  } else if (pressed(letter('F'), false)) {
    {
    const std::vector<int32_t> one{b};
    cmd_reorder_crossing_bond(app, true, &one);
  }
  } else if (pressed(letter('V'), false)) {
    // A ring of three needs a letter because digits 1 to 3 already set the bond order in
    // keyboard_commands; digits 4 to 8 are free for ring sizes.
    fuse_ring_command(app, b, 3, false);
  } else if (pressed(letter('A'), false)) {
    fuse_ring_command(app, b, 6, true);
  } else {
    for (int n = 4; n <= 8; ++n)
      if (pressed(digit(n), false)) {
        fuse_ring_command(app, b, n, false);
        break;
      }
  }
}

// Runs the command of a rebindable binding when its key is pressed; whether it was.
bool run_bound_command(AppState& app, int binding) {
  // True means the key was pressed, even when no command belongs to the binding; the chain that
  // tries Undo, else Redo relies on that.
  if (!binding_pressed(app, binding)) return false;
  if (const Command* c = command_of_binding(binding)) run_command(app, c->id);
  return true;
}

// Something is selected: atoms, bonds, arrows or other objects of the sheet.
bool has_selection(const AppState& app) {
  // Selected bond indices can outlive their bonds, so only a live one counts. The current atom or
  // bond is not a selection here.
  const MoleculeGraph& g = app.editor.graph;
  for (int32_t b : app.selection.bonds)
    if (g.is_bond_live(b)) return true;
  return !selected_live_atoms(app).empty() || !selected_sheet_arrow_ids(app).empty() ||
         !selected_sheet_object_ids(app).empty();
}

// The rebindable commands, in the order their keys have always been tried (a key
// bound twice runs both); the fixed keys of the command table between them.
void rebindable_commands(AppState& app, int target_atom) {
  // Edit atom label: on the hovered atom, else the current one.
  if (binding_pressed(app, 9) && target_atom >= 0) begin_atom_label_edit(app, target_atom);
  for (int binding : {7, 3, 4}) run_bound_command(app, binding);
  run_command_keys(app);
  for (int binding : {2, 10, 0, 1, 8}) run_bound_command(app, binding);
}

void reset_key_cycle(AppState& app) {
  app.element_key_cycle.last_key = 0;
  app.element_key_cycle.last_atom = -1;
}

// Shift+letter groups and elements over an atom.
void shifted_letters(AppState& app, int a) {
  struct Entry {
    char key;
    const char* group;
    int element;
  };
  // A row holds either a group's text or, with a null group, an element number: Shift+C sets
  // element 17.
  static constexpr Entry kEntries[] = {
      {'P', "Ph", 0},   {'A', "Ac", 0},   {'O', "OMe", 0},  {'F', "CF3", 0}, {'N', "NO2", 0},
      {'Z', "N3", 0},   {'M', "MgBr", 0}, {'Q', "Fmoc", 0}, {'H', "Cbz", 0}, {'Y', "Boc", 0},
      {'K', "tBu", 0},  {'C', nullptr, 17}, {'B', nullptr, 5}, {'S', nullptr, 14}, {'L', nullptr, 3},
  };
  GraphWithStyle& ed = app.editor;
  for (const Entry& e : kEntries) {
    if (!pressed(letter(e.key), false)) continue;
    if (e.group) {
      if (ed.graph.is_atom_live(a) && ed.graph.find_contraction(a)) {
        set_status(app, "this atom is a contracted group \xE2\x80\x94 expand it first", 2.5);
      } else if (!attach_substituent_text(ed, a, e.group)) {
        set_status(app, std::string("could not attach ") + e.group + " here", 2.5);
      }
    } else {
      set_atom_element(ed, a, e.element);
    }
    reset_key_cycle(app);
    return;
  }
}

// With a selection, arrows move it, or turn its atoms with Alt; without one they step the current
// atom to another one in that direction. Ctrl is left out because Ctrl+Right is the quick reaction
// step.
void arrow_keys(AppState& app, const ImGuiIO& io) {
  static constexpr int kKeys[4] = {kLeft, kRight, kUp, kDown};
  static constexpr float kDir[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  int k = -1;
  for (int i = 0; i < 4 && k < 0; ++i)
    if (pressed(kKeys[i], true)) k = i;
  if (k < 0 || io.KeyCtrl || app.view.view_3d || !app.view.canvas_visible) return;
  const float dx = kDir[k][0], dy = kDir[k][1];
  const MoleculeGraph& g = app.editor.graph;
  const bool selected =
      !selected_live_atoms(app).empty() || !selected_sheet_arrow_ids(app).empty() || !selected_sheet_object_ids(app).empty();
  if (selected) {
    if (io.KeyAlt) {
      std::vector<int32_t> atoms;
      float cx = 0, cy = 0;
      for (int32_t a : app.selection.atoms)
        if (g.is_atom_live(a)) {
          atoms.push_back(a);
          cx += g.atoms[size_t(a)].x;
          cy += g.atoms[size_t(a)].y;
        }
      if (atoms.empty()) return;
      // Right and Left turn by 1 degree, Down and Up by 15, about the mean position of the live
      // selected atoms.
      const float degrees = k == 3 ? 15.0f : k == 2 ? -15.0f : k == 1 ? 1.0f : -1.0f;
      rotate_atoms(app.editor, atoms, cx / float(atoms.size()), cy / float(atoms.size()),
                   degrees * 3.14159265f / 180.0f, true);
    } else {
      // The step is in screen units, so multiplying by the zoom keeps the distance on the sheet
      // the same: at zoom 2 it is about 0.71, with Shift about 7.1.
      const float step = 0.35277778f * app.view.view_zoom * (io.KeyShift ? 10.0f : 1.0f);
      move_selection_by_screen_delta(app, dx * step, dy * step, true);
    }
    return;
  }
  if (io.KeyAlt) return;
  const int current = app.selection.current_atom;
  int best = -1;
  float best_score = 0;
  for (int32_t a : g.atom_slots()) {
    if (a == current) continue;
    const AtomRecord& r = g.atoms[size_t(a)];
    float score;
    if (g.is_atom_live(current)) {
      const float ex = r.x - g.atoms[size_t(current)].x, ey = r.y - g.atoms[size_t(current)].y;
      // along is the distance in the arrow's direction and across the distance to its side; atoms
      // more than 60 degrees off are skipped. Side distance counts double: for Right, an atom at
      // offset (3, 0) scores 3 and beats one at (2, 1), which scores 2 + 2 = 4.
      const float along = ex * dx + ey * dy, across = std::fabs(ex * dy - ey * dx);
      if (!(along > 0.0001f) || across > 1.7320508f * along) continue;
      score = along + 2 * across;
    } else {
      // With no current atom the lowest projection wins, so Right starts at the leftmost atom and
      // Down at the one with the smallest y.
      score = r.x * dx + r.y * dy;
    }
    if (best < 0 || score < best_score) best = a, best_score = score;
  }
  if (best < 0) return;
  app.selection.current_atom = best;
  app.selection.current_bond = -1;
}

}  // namespace

void keyboard_commands(AppState& app) {
  const ImGuiIO& io = ImGui::GetIO();
  if (io.WantTextInput || app.inplace.inline_edit_active || app.binding_capture >= 0) return;
  // A key that edits is one act: one undo step for what it changes.
  std::optional<UndoStep> step;
  // The step stays open until the function returns, early returns included, so the edits of this
  // frame fall under it.
  if (key_went_down()) step.emplace(app);
  if (app.view.rotate_3d_mode && !app.view.view_3d) {
    if (pressed(kEscape, true))
      app.view.rotate_3d_mode = false;
    else if (!run_bound_command(app, 3))  // Undo, else Redo
      run_bound_command(app, 4);
    return;
  }
  const bool canvas = !app.view.view_3d && app.view.canvas_visible;
  if (canvas) {
    // Copy, paste and cut return at once, so their keys are not read again by the helpers below.
    if (binding_pressed(app, 5)) {
      cmd_copy(app);
      return;
    }
    // Paste aims at the mouse.
    if (binding_pressed(app, 6)) {
      cmd_paste(app, VecPt{io.MousePos.x, io.MousePos.y});
      return;
    }
    if (io.KeyCtrl && !io.KeyShift && !io.KeyAlt && pressed(letter('X'), true)) {
      cmd_cut(app);
      return;
    }
  }
  // Only a pointer over the canvas in this frame hovers (not one over a window
  // in front of it, nor one whose last position is all the canvas has).
  int hovered_atom = -1, hovered_bond = -1;
  if (canvas && app.view.canvas_hovered) {
    const ImVec2 m = io.MousePos;
    const float lx = m.x - app.view.canvas_origin.x, ly = m.y - app.view.canvas_origin.y;
    if (lx >= 0 && ly >= 0 && lx < app.view.canvas_size.x && ly < app.view.canvas_size.y) {
      const AtomBondPick h = pick_atom_or_bond(app, lx, ly, 16, 10);
      hovered_atom = h.atom;
      hovered_bond = h.bond;
    }
  }
  Target target;
  if (hovered_atom >= 0)
    target.atom = hovered_atom;
  else if (hovered_bond >= 0)
    target.bond = hovered_bond;
  else if (app.editor.graph.is_atom_live(app.selection.current_atom))
    target.atom = app.selection.current_atom;
  else if (app.editor.graph.is_bond_live(app.selection.current_bond))
    target.bond = app.selection.current_bond;
  const bool has_target = target.atom >= 0 || target.bond >= 0;

  if (canvas && !io.KeyCtrl && !io.KeyAlt) tool_keys(app, io.KeyShift, has_target);
  if (!io.KeyCtrl && !io.KeyAlt) {
    // The eraser radius moves in steps of 3 and stays from 4 to 60: 5 goes to 4, and 59 to 60.
    if (pressed(kLeftBracket, true)) eraser_tool(app).eraser_radius = std::max(eraser_tool(app).eraser_radius - 3, 4.0f);
    if (pressed(kRightBracket, true)) eraser_tool(app).eraser_radius = std::min(eraser_tool(app).eraser_radius + 3, 60.0f);
  }
  if (pressed(kDelete, true) || pressed(kBackspace, true)) {
    // What the user selected goes first: the pointer resting somewhere is no choice.
    if (has_selection(app)) {
      cmd_delete_selection(app);
    } else if (hovered_atom >= 0) {
      delete_atom(app, hovered_atom);
      if (app.selection.current_atom == hovered_atom) app.selection.current_atom = -1;
    } else if (hovered_bond >= 0) {
      delete_bond(app, hovered_bond);
      if (app.selection.current_bond == hovered_bond) app.selection.current_bond = -1;
    } else {
      cmd_delete_selection(app);
    }
  }
  if (pressed(kEscape, true)) escape_key(app);
  charge_keys(app, io, hovered_atom);

  // Digits come before bond_keys and mean different things by tool: the ring tool reads them as
  // ring sizes, the others attach a group to an atom or set a bond's order.
  bool bond_step = false;
  if (app.current_tool != TOOL_RING) {
    if (target.atom >= 0) {
      for (int d = 1; d <= 9; ++d)
        if (pressed(digit(d), true)) {
          if (!attach_group_at_atom(app.editor, target.atom, uint8_t(d)))
            set_status(app, "could not attach that group here", 2.5);
          break;
        }
    } else if (target.bond >= 0) {
      const MoleculeGraph& g = app.editor.graph;
      if (pressed(digit(1), true)) {
        set_bond_order_command(app, target.bond, 1);
      } else if (pressed(digit(3), true)) {
        set_bond_order_command(app, target.bond, 3);
      } else if (pressed(digit(2), true)) {
        // The bond may have been deleted earlier in this frame, so its record is read only when
        // live. On a plain double bond, 2 has no order to change and cycles the double bond
        // position instead; an aromatic or otherwise marked bond goes through the order command.
        const BondRecord* r = g.is_bond_live(target.bond) ? &g.bonds[size_t(target.bond)] : nullptr;
        if (r && r->order == 2 && !r->aromatic &&
            (r->stereo == BS_NONE || r->stereo == BS_DB_CONF1 || r->stereo == BS_DB_CONF2))
          announce_double_bond_position(app, cycle_double_bond_position(app.editor, target.bond));
        else
          set_bond_order_command(app, target.bond, 2);
      }
      bond_step = true;
    }
  } else {
    for (int n = 3; n <= 8; ++n)
      if (pressed(digit(n), n == 3)) {
        ring_tool(app).ring_size = n;
        ring_tool(app).ring_aromatic = false;
        break;
      }
    bond_step = target.bond >= 0;
  }
  if (bond_step) bond_keys(app, io, target.bond);

  rebindable_commands(app, target.atom);

  if (target.atom >= 0) {
    if (io.KeyShift && !io.KeyCtrl && !io.KeyAlt) {
      shifted_letters(app, target.atom);
    } else if (io.KeyCtrl && !io.KeyShift && !io.KeyAlt) {
      if (pressed(kRight, false)) {
        quick_reaction_step(app);
        return;
      }
    } else if (!io.KeyShift && !io.KeyCtrl && !io.KeyAlt) {
      // Moving to another atom starts the letter cycle afresh, so the first press there does not
      // continue the cycle of the atom before.
      if (target.atom != app.element_key_cycle.last_atom) reset_key_cycle(app);
      // The loop ends at the first pressed letter that cycle_atom_by_key accepts; a refused one
      // lets the rest be tried.
      for (char c = 'A'; c <= 'Z'; ++c)
        if (pressed(letter(c), true) && cycle_atom_by_key(app, letter(c), target.atom)) break;
    }
  } else {
    reset_key_cycle(app);
    if (io.KeyCtrl && !io.KeyShift && !io.KeyAlt && pressed(kRight, false)) {
      quick_reaction_step(app);
      return;
    }
  }
  arrow_keys(app, io);
}
