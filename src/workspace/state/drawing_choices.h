// The editor's drawing choices: what the tool strip, its palettes, the keys and
// the panels choose, and the tools, the canvas and the commands draw with (the
// element and bond style of the Draw tool, the template's anchor and mirror, the
// coordination sphere, the shape, the highlight's look, numbering atoms by click).
// The tools' own working records are not here (workspace/state/tool_records.h).
#pragma once

#include <cstdint>
#include <string>

#include "core/document_records.h"
#include "workspace/state/editor_states.h"

// The shape tool's current settings.
struct ShapeSettings {
  uint8_t kind = 1;
  float stroke = 1.75f;
  bool square = false;  // rectangles and ellipses keep equal sides (the palette's circles)
  float arc_angle = 0;  // radians, of arc shapes
  // The look new shapes copy (flags, line, fill, corners, shadow); the shape-style
  // popup edits it while no shape is selected.
  quorvane::PlacedGraphic style_template;
};

struct DrawingChoices {
  // The Draw tool: the element and bond style it draws.
  std::string draw_element = "C";
  bool element_armed = false;
  int32_t draw_bond_style = 0;
  // The Template tool: how the entry is anchored.
  int32_t template_anchor_index = 0;
  bool template_mirror = false;
  CoordSphereSettings coord_sphere_settings;
  ShapeSettings shape_settings;
  HighlightSettings highlight_settings;
  // Numbering atoms by click.
  bool number_atoms_by_click = false;
  int32_t next_atom_number = 1;
};
