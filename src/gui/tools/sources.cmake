# The editor tools, the canvas input dispatch and the keyboard commands, relative to src/gui.
list(APPEND QV_GUI_SOURCES
  tools/abbrev_brush_tool.cpp
  canvas/arrow_handles.cpp
  tools/atom_map_tool.cpp
  tools/canvas_commands.cpp
  tools/canvas_input.cpp
  tools/chain_tool.cpp
  tools/click_edit.cpp
  tools/coord_sphere_tool.cpp
  tools/drag_engine.cpp
  tools/editor_tools.cpp
  tools/eraser_tool.cpp
  tools/hand_tool.cpp
  tools/highlight_brush_tool.cpp
  tools/keyboard_commands.cpp
  commands/label_editing.cpp
  tools/lasso_tool.cpp
  tools/orbital_tool.cpp
  tools/pointer_drag.cpp
  tools/pointer_press.cpp
  tools/ring_tool.cpp
  tools/shape_tool.cpp
  tools/template_tool.cpp
  tools/text_tool.cpp
  canvas/tool_previews.cpp
  tools/tool_table.cpp
)
