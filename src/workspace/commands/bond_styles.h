// Small commands on the working structure that the tools, the keys and the menus
// share: the thirteen bond styles of the bond tiles, the letter keys that cycle
// an atom through elements,
// isotopes, queries and groups, and colouring the selection. Each reports on the
// status line.
#pragma once

#include <cstdint>

struct AppState;

// Bond style codes: 0 single, 1 double, 2 triple, 3 wedge, 4 hash, 5 wavy, 6 dotted,
// 7 bold, 8 crossed double, 9 hollow wedge, 10 dative, 11 hydrogen bond, 12 mixed.
void apply_bond_style(AppState& app, int bond, int code);
// The bond already shows that style (false for a dead bond or a code above 12).
bool bond_has_style(const AppState& app, int bond, int code);
// The next entry of the letter's list on the atom; false for a key without a list
// (key: the letter's stored key number) or a dead atom.
bool cycle_atom_by_key(AppState& app, int key, int atom);
// Colours the selected atoms and bonds (the current ones included), arrows and
// shapes, as one undo step, and says what it coloured: the atoms and bonds, else
// the arrow, else the shapes ("colored 2 bonds", "arrow back to automatic
// (black)"); or that nothing is selected. Colour 0xRRGGBB, 0 automatic.
void apply_color(AppState& app, uint32_t colour);

namespace quorvane {

// One entry of a letter key's list.
struct ElementKeyEntry {
  const char* symbol;  // null: none (a group or query entry)
  uint8_t group;       // attach_group_at_atom kind, 0 none
  bool show_label;
  const char* status;  // null: nothing shown
  int16_t isotope;
  const char* query;   // null: none
};
struct ElementKeyList {
  const ElementKeyEntry* entries;
  int count;
};
// The list of the letter 'A'..'Z' (count 0 for letters without one).
ElementKeyList element_key_list(char letter);

}  // namespace quorvane
