// The Template tool's own record: its plan for the pointer (the entry, anchor and
// mirror chosen are the editor's drawing choices).
#pragma once

#include "edit/template_attachment.h"
#include "workspace/state/tool_records.h"

struct AppState;

struct TemplateToolState : ToolRecord {
  quorvane::TemplatePlan template_plan;
};
TemplateToolState& template_tool(const AppState& app);
