// The per-frame handlers of the thirteen tools that are not pointer tools, one
// source file each, and the enders of their strokes and pending picks, which the
// input dispatcher also calls while another tool is current.
#pragma once

#include "gui/tools/editor_tools.h"

struct AppState;

bool ring_tool_frame(quorvane::ToolContext& ctx);
bool chain_tool_frame(quorvane::ToolContext& ctx);
bool template_tool_frame(quorvane::ToolContext& ctx);
bool coord_sphere_tool_frame(quorvane::ToolContext& ctx);
bool shape_tool_frame(quorvane::ToolContext& ctx);
bool text_tool_frame(quorvane::ToolContext& ctx);
bool hand_tool_frame(quorvane::ToolContext& ctx);
bool eraser_tool_frame(quorvane::ToolContext& ctx);
bool lasso_tool_frame(quorvane::ToolContext& ctx);
bool abbrev_brush_frame(quorvane::ToolContext& ctx);
bool highlight_brush_frame(quorvane::ToolContext& ctx);
bool atom_map_tool_frame(quorvane::ToolContext& ctx);
bool orbital_tool_frame(quorvane::ToolContext& ctx);

// Each ends its stroke when one is under way and lowers the undo suppression
// counter once (never below 0); otherwise nothing.
void end_eraser_stroke(AppState& app);
void end_abbrev_stroke(AppState& app);
void end_highlight_stroke(AppState& app);
// Drops a pending first pick of the atom-map tool.
void reset_map_pick(AppState& app);
// Ends the stroke of every tool that has one (a tool change).
void end_tool_strokes(AppState& app);
