// The orbital menus: the selection panel (one kind of orbital on every selected
// atom that can carry it, then the look of the selected atoms' orbitals), the
// atom panel (one atom's orbital model, its orbitals, hybridisation and look) and
// the size, length and depth controls both share. They are menu bodies, drawn
// inside the canvas context menu, the orbital tool's popup and the tool strip's
// orbitals popup. Every change goes through the orbital edits, one undo step each.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "depict/orbital_model.h"
#include "workspace/state/tool_records.h"

struct AppState;

// The orbital tool's and its menu's own record.
struct OrbitalToolState : ToolRecord {
  int32_t orbital_target_atom = -1;
  bool orbital_apply_to_selection = false;
  bool orbital_editor_open = false;
  // A hybridisation chosen in the orbital menu before the atom had orbitals.
  int32_t orbital_pending_atom = -1;
  int32_t orbital_pending_hybrid = 0;  // 0 as perceived, 1 sp, 2 sp2, 3 sp3
};
OrbitalToolState& orbital_tool(const AppState& app);

struct OrbitalKindRow {
  const char* label;  // UTF-8
  uint8_t kind;
};
// The kinds the selection panel offers, in menu order.
extern const std::array<OrbitalKindRow, 7> kOrbitalKindRows;

// The orbitals of one kind that the live listed atoms offer (each described with
// the hybridisation override of its first own record), each once. count: the
// atoms offering the kind; all_present: count > 0 and every offer exists.
std::vector<quorvane::OrbitalChoice> orbital_choices_for_atoms(const AppState& app,
                                                               const std::vector<int32_t>& atoms, uint8_t kind,
                                                               int& count, bool& all_present);
// Adds the missing choices (add) or removes the present ones, as one undo step;
// the number of records changed, 0 without a step.
int apply_orbital_choices(AppState& app, const std::vector<quorvane::OrbitalChoice>& choices, bool add);

void orbital_selection_panel(AppState& app, const std::vector<int32_t>& atoms);
void orbital_atom_panel(AppState& app, int32_t atom);
// Drawn only when the first listed atom carries an orbital.
void orbital_size_controls(AppState& app, const std::vector<int32_t>& atoms);
