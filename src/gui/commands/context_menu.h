// The canvas's popups: the orbital tool's popup and the right-click context menu,
// which shows the structure menu or, by what was hit, the arrow, object, sheet or
// cycle menu. The canvas records the target and raises the request; this pass
// opens the popup on its next frame and rebuilds it from the model every frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct AppState;

struct IsotopeMenuRow {
  int element = 0;
  std::array<int, 5> masses{};  // listed mass numbers, 0 after the last
};
extern const std::array<IsotopeMenuRow, 14> kIsotopeMenuRows;

void draw_canvas_context_menu(AppState& app);

// The mass numbers the Isotope menu lists for the element (empty: none).
std::vector<int> listed_isotopes(int element);
// The context menu's and the tool strip's colour pick: apply_color.
void apply_color_to_selection(AppState& app, uint32_t colour);
// Gives the ring its fill colour (a graph undo step), or appends a fill.
void set_ring_colour(AppState& app, const std::vector<int32_t>& ring, uint32_t colour);
