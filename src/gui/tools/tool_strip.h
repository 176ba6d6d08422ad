// The tool strip: the column of square buttons at the window's left edge that
// arms the editor tools, switches the canvas readouts, chooses the drawing
// element, bond style and ring, and opens the palettes and settings popups. It
// keeps no state of its own: every control reads and writes AppState.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/document_records.h"
#include "gui/objects/strip_popups.h"

struct AppState;

namespace quorvane {

struct BondStyleTile {
  int32_t id;  // the draw bond style
  const char* icon;
  int32_t bit;
  int32_t order;
  int32_t stereo;
  int32_t type;  // 0, or a bond type other than plain (4 dative, 5 hydrogen bond)
  const char* tooltip;
};
extern const std::array<BondStyleTile, 13> kBondStyleTiles;

struct RingTile {
  int32_t size;
  bool aromatic;
  const char* name;
  int32_t bit;
};
extern const std::array<RingTile, 7> kRingTiles;

struct ReadoutSwitchRow {
  int32_t bit;
  const char* id;
  const char* glyph_text;  // null: the glyph of the id
  float glyph_px;
  bool bold;
  const char* tooltip;  // %s: "ON" or "off"
};
extern const std::array<ReadoutSwitchRow, 5> kReadoutSwitchRows;

}  // namespace quorvane

// Draws the strip for this frame and applies its clicks at once; the frame loop
// sets the window's position and size first.
void draw_tool_strip(AppState& app);
