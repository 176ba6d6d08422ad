// A sheet keeps its ordinary molecules in one placed structure: further free
// structures are folded into the first, their Style, identifiers and group living
// on as looks named by the atoms' mol_slot; the look split cuts a copy back into
// one structure per look for output that needs them apart.
#pragma once

#include <unordered_map>
#include <vector>

#include "core/document_records.h"

namespace quorvane {

// What folding one structure away did: its id and where its atoms and bonds went.
struct MergeRecord {
  int32_t object_id = 0;
  std::unordered_map<int32_t, int32_t> atoms;
  std::unordered_map<int32_t, int32_t> bonds;
};

// Object indices of the sheet's free structures (no R-group member, no rows).
std::vector<size_t> free_structures(const Sheet& sheet);
// Folds `from` into `into` as merge_free_fragments folds each structure: its
// Style, identifiers and group (and its own looks) become looks of `into`, its
// atoms join `graph` (into's own graph, or a working copy of it) at their place
// on the sheet and name those looks by mol_slot. False, changing nothing, when
// from's scale is 0 or less. Fills record when given.
bool fold_structure(PlacedFragment& into, MoleculeGraph& graph, const PlacedFragment& from, MergeRecord* record);
// Folds every free structure after the first into the first (structures with a
// scale of 0 or less are left alone); fills records when given.
void merge_free_fragments(Sheet& sheet, std::vector<MergeRecord>* records);
// By atom slot, the look slot of the atom's part of the drawing (drawn_parts): the
// slot most of the part's atoms have, the lowest on a tie; 0 for dead slots.
std::vector<uint16_t> look_slot_of_parts(const MoleculeGraph& graph);
// Splits every structure with looks into one structure per look slot; returns the
// number of structures added.
int split_fragment_looks(Sheet& sheet);

}  // namespace quorvane
