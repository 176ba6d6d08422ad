// The editor tools, one row each: the tool strip draws a tool's button from its
// row, the keyboard commands pick a tool by its row's keys, the input dispatcher
// runs its frame function and ends its strokes, and Escape runs its row's escape.
// A new tool is its own source file (the frame function) and one row here.
#pragma once

#include <cstdint>
#include <span>

#include "gui/tools/editor_tools.h"

struct AppState;

struct ToolKey {
  int32_t key = 0;  // stored key number (Space 524, letters 546 ...); 0: none
  bool shift = false;
  bool needs_no_target = false;  // only with no atom or bond under the mouse or current
  // What the key does; null makes the tool current (after ending every stroke).
  void (*pick)(AppState&) = nullptr;
};

struct ToolRow {
  int32_t id;        // the tool id (TOOL_SELECT ...)
  const char* name;  // the tool's name
  // The per-frame handler; null for the pointer tools (the shared pointer handler).
  bool (*frame)(quorvane::ToolContext&) = nullptr;
  ToolKey keys[2]{};
  const char* icon = nullptr;  // the tool strip's button (its icon id); null: none
  int32_t strip_bit = -1;      // the button's bit of the toolbar-buttons setting
  int32_t strip_slot = -1;     // its place among the strip's tool buttons
  const char* tooltip = nullptr;
  // Ends the tool's stroke: on every tool change and each frame another tool is current.
  void (*end_stroke)(AppState&) = nullptr;
  // Drops what the tool keeps between two clicks, each frame another tool is current.
  void (*drop_pending)(AppState&) = nullptr;
  // Escape while the tool is current; null: a bond being drawn is cancelled, else
  // the selection is cleared.
  void (*escape)(AppState&) = nullptr;
};

// Every tool, in the order their keys are tried (the first pressed key wins).
std::span<const ToolRow> tool_rows();
// The row of the tool id, or null.
const ToolRow* tool_row(int32_t id);
// The rows with a strip button, in strip order.
std::span<const ToolRow* const> strip_tool_rows();

// Ends every stroke, then makes the tool current.
void pick_tool(AppState& app, int32_t id);
// The dispatcher's step before the current tool runs: the strokes and pending
// picks of every other tool end.
void end_strokes_of_other_tools(AppState& app);
