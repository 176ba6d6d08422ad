// What the assistant sees of the molecules on the active sheet: every connected
// part of the working structure is one structure, named "m" + the smallest serial
// number of its atoms; atoms and bonds are named "a" / "b" + their serials, which
// survive edits and renumbering.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/live_handlers.h"
#include "bridge/live_json.h"

struct AppState;

namespace quorvane::live {

struct LiveStructure {
  uint32_t id = 0xFFFFFFFFu;   // the smallest atom serial, compared unsigned
  std::vector<int32_t> atoms;  // live atom ids of the working structure, ascending
};

// The structures of the working structure in the order of their lowest atom id;
// hydrogen bonds do not join structures.
std::vector<LiveStructure> live_structures(const AppState& app);
std::string structure_id_text(const LiveStructure& s);

// The placed structure of the active sheet that the working structure is a copy
// of; null without an active sheet, without a live atom in the working structure,
// or when the edited id names no placed structure there.
const PlacedFragment* edited_placed_structure(const AppState& app);
PlacedFragment* edited_placed_structure(AppState& app);

// The sheet position of a working-structure atom through the edited placement.
inline float sheet_x(const PlacedFragment& e, float x) { return e.scale * x + e.x; }
inline float sheet_y(const PlacedFragment& e, float y) { return e.scale * y + e.y; }

// The box of the structure's atoms on the sheet padded by 0.33 bond lengths;
// invalid when no atom has coordinates.
SheetBox structure_box(const PlacedFragment& e, const MoleculeGraph& graph, const LiveStructure& s);

// While one lives, descriptions take names only from the cache, making none: a
// structure never named is described without its name, and missed() says so.
class KeptNamesOnly {
 public:
  KeptNamesOnly();
  ~KeptNamesOnly();
  KeptNamesOnly(const KeptNamesOnly&) = delete;
  KeptNamesOnly& operator=(const KeptNamesOnly&) = delete;
  bool missed() const;
};

// The JSON description of one structure; with_atoms adds the atom and bond lists
// (only when a placed structure is being edited).
std::string structure_json(const AppState& app, const LiveStructure& s, bool with_atoms);
// The structure whose id is n, else the one holding the atom with serial n, else "null".
std::string structure_json_by_number(const AppState& app, uint32_t n, bool with_atoms);
// The body of a reply that describes that structure: before, its description,
// after. The name comes from the document's name cache; one the cache has not
// got is made off the frame (and kept there), the reply waiting for it.
LiveBody structure_reply(const AppState& app, uint32_t n, bool with_atoms, const std::string& before,
                         const std::string& after);

}  // namespace quorvane::live
