// One whole-document undo step. Steps hold the document's objects and the working
// structure as shared, read-only pieces: a step takes over the piece of an earlier
// step for every object an edit left unchanged, and the text of a text object and
// the file of a picture are pieces of their own, taken over while they stay the
// same when the object around them changes (a move), so that a small edit of a
// large document costs the history only what it changed. A ledger counts the
// bytes of the pieces while any step holds them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/document_records.h"

namespace quorvane {

// The bytes and pieces held by the steps of one history.
struct UndoLedger {
  size_t bytes = 0;
  size_t pieces = 0;
};

// An object of a step: its record, with a text object's text and a picture's
// file kept apart (the record's own are then empty).
struct UndoObject {
  std::shared_ptr<const SheetObject> object;
  std::shared_ptr<const std::string> text;
  std::shared_ptr<const std::vector<uint8_t>> picture;

  const SheetObject& operator*() const { return *object; }
  const SheetObject* operator->() const { return object.get(); }
};

// A sheet of a step: the sheet without its objects, and its objects as pieces.
struct UndoSheet {
  Sheet sheet;
  std::vector<UndoObject> objects;
};

struct UndoSnapshot {
  std::shared_ptr<const MoleculeGraph> graph;  // structure copy of the working structure; null reads as empty
  Style style;
  std::vector<UndoSheet> sheets;  // every structure a structure copy
  int32_t active_sheet = 0;
  std::unordered_map<int32_t, std::string> typed_atom_labels;
  int32_t edited_fragment = -1;
};

// Whether an object is equal to a step's object in everything the step keeps (a
// structure by MoleculeGraph::same_structure).
bool same_undo_object(const SheetObject& a, const UndoObject& b);
// The bytes an object's pieces hold, about (records and what they own).
size_t undo_piece_bytes(const UndoObject& object);
size_t undo_piece_bytes(const MoleculeGraph& graph);

// The pieces of a step of these sheets: the piece of `earlier` for every object
// equal to it (found by sheet, then by position or id), a new piece, counted in
// the ledger, for every other (a structure as its structure copy).
std::vector<UndoSheet> undo_sheets(const std::vector<Sheet>& sheets, const UndoSnapshot* earlier,
                                   const std::shared_ptr<UndoLedger>& ledger);
// The working structure's piece: the earlier one when the graph is the same.
std::shared_ptr<const MoleculeGraph> undo_graph(const MoleculeGraph& graph, const UndoSnapshot* earlier,
                                                const std::shared_ptr<UndoLedger>& ledger);
// The sheets of a step as a document holds them; every structure a structure copy.
std::vector<Sheet> sheets_of_undo_step(const UndoSnapshot& snapshot);
// An object of a step as a document holds it.
SheetObject object_of_undo_step(const UndoObject& object);

}  // namespace quorvane
