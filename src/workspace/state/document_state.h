// The document as the editor holds it, in one record: the working structure (the
// structure being edited, lifted out of its sheet), the document with its sheets,
// which placed structure the working one is, the counters that tell a change and
// a clean document, the file it came from, and the whole-document undo stacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/document_records.h"
#include "core/graph_with_style.h"
#include "document/undo_snapshot.h"
#include "platform/files.h"

struct DocumentState {
  quorvane::GraphWithStyle editor;  // bond width 1.8, font size 15
  quorvane::Document document;      // one empty sheet, active 0, next object id 1
  int32_t edited_fragment_id = -1;
  uint64_t sheet_change_counter = 0;
  int32_t edit_count = 0;
  int32_t saved_count = 0;  // clean while equal to edit_count
  std::string document_path;
  // The file at document_path as this document last read or wrote it: a save
  // that finds another version there asks before it overwrites it.
  quorvane::FileStamp document_file;
  float new_fragment_scale = 5.08f;  // mm per working-structure unit
  // The undo step of the user's act while it is open (UndoStep, undo_history.h):
  // the scopes that hold it, the document as it was when it opened, the editor's
  // edit count then, and whether the step is taken (recorded, or joined to the
  // frame's step).
  struct OpenUndoStep {
    int32_t depth = 0;
    std::optional<quorvane::UndoSnapshot> before;
    uint64_t editor_revision = 0;
    bool taken = false;
  };
  OpenUndoStep open_undo_step;
  std::vector<quorvane::UndoSnapshot> undo_stack;  // newest last
  std::vector<quorvane::UndoSnapshot> redo_stack;
  int32_t last_undo_frame = -1;
  // The step the document was last captured as or restored from, whose pieces the
  // next step takes over where nothing changed; and the bytes the steps hold.
  quorvane::UndoSnapshot undo_base;
  std::shared_ptr<quorvane::UndoLedger> undo_ledger = std::make_shared<quorvane::UndoLedger>();
  size_t undo_budget = size_t(1) << 30;  // bytes the steps may hold beyond the document
};
