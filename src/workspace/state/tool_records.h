// The tools' own records, held for AppState (app.tools) without it naming their
// types: each record is declared beside the code that owns it (a tool's file in
// gui/tools, or the lowest window code that reads it) and made on first use, so a
// new tool is its file and its row and leaves AppState alone. What the tools share
// with the palettes, the canvas and the commands is the editor's drawing choices
// (workspace/state/drawing_choices.h), not a tool's record.
#pragma once

#include <memory>
#include <vector>

// A tool's record; one that runs a pointer gesture says while it is under way
// (the editor then counts as busy: AppState::gesture_in_progress).
struct ToolRecord {
  virtual ~ToolRecord() = default;
  virtual bool gesture_under_way() const { return false; }
};

class ToolRecords {
 public:
  // The record of type T (derived from ToolRecord), made on first use.
  template <class T>
  T& get() const {
    const size_t kind = kind_of<T>();
    if (slots_.size() <= kind) slots_.resize(kind + 1);
    if (!slots_[kind]) slots_[kind] = std::make_unique<T>();
    return static_cast<T&>(*slots_[kind]);
  }
  // A gesture of any tool is under way.
  bool gesture_under_way() const {
    for (const std::unique_ptr<ToolRecord>& r : slots_)
      if (r && r->gesture_under_way()) return true;
    return false;
  }

 private:
  static size_t next_kind() {
    static size_t count = 0;  // record kinds handed out: a table of types, no state of a document
    return count++;
  }
  template <class T>
  static size_t kind_of() {
    static const size_t kind = next_kind();
    return kind;
  }
  // Made on first use, also through a const editor (a painter reading a tool's
  // plan): the record is the tool's, the editor's state around it stays const.
  mutable std::vector<std::unique_ptr<ToolRecord>> slots_;
};

