// Operations of other parts of the user interface that the context menus call:
// the clipboard, deleting, the object flip, the atom-number prompt, orbitals, the
// condition-icon palette, online lookup and arrow spline fitting. Their owners
// install them at start-up (app_start); a menu item whose operation is not
// installed is drawn disabled, so the menus work in part before every owner has
// landed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/document_records.h"
#include "core/vec_pt.h"

struct AppState;

struct CommandHooks {
  std::function<void(AppState&)> copy;         // "Copy SMILES", "Copy"
  std::function<void(AppState&)> copy_smarts;  // "Copy as SMARTS"
  std::function<void(AppState&, quorvane::VecPt sheet_point)> paste;
  std::function<void(AppState&, quorvane::VecPt sheet_point)> paste_text;
  std::function<void(AppState&)> delete_selection;
  // Flips the whole selection when the object is selected, else the object alone.
  std::function<void(AppState&, int32_t object, bool horizontal)> flip_object;
  // The reaction-condition palette inside an open menu.
  std::function<void(AppState&)> condition_icon_menu;
  // Online lookup (this build only reports that it is not available).
  std::function<void(AppState&, const std::string& smiles, quorvane::VecPt point, bool point_valid)>
      online_lookup;
  // The prompt in which an atom's number is typed.
  std::function<void(AppState&, int32_t atom)> open_atom_number_prompt;
  // Orbital panels inside an open menu.
  std::function<void(AppState&, int32_t atom)> orbital_atom_panel;
  std::function<void(AppState&, const std::vector<int32_t>& atoms)> orbital_selection_panel;
  // Fits the arrow's spline through its start, nodes and end.
  std::function<void(quorvane::PlacedArrow&)> refit_spline;
  // Composition text and element counts' average mass of a group.
  std::function<bool(const AppState&, int group, std::string& composition, double& mass)> group_summary;
};

CommandHooks& command_hooks();
