/*
 * Redraws the whole strip of editor buttons on each call and applies clicks to AppState in the
 * same pass. draw_tool_strip builds one Strip with the icon scale, the origin and a running flow,
 * and hands it to the section functions in turn. A section skips a button whose bit in the toolbar
 * setting is off and claims a slot before it draws a widget, so the order of the calls is the
 * order on screen. A popup opened by a click is drawn again on later frames, so what it needs is
 * kept in AppState and not in locals.
 */
#include "gui/tools/tool_strip.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "edit/bond_edits.h"
#include "gui/canvas/colour_menu.h"
#include "gui/commands/context_menu.h"
#include "gui/commands/orbital_panels.h"
#include "gui/objects/element_picker.h"
#include "gui/objects/strip_popups.h"
#include "gui/objects/tool_icons.h"
#include "gui/tools/ring_tool.h"
#include "gui/tools/tool_table.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/app_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/placement.h"
#include "workspace/commands/selection_helpers.h"
#include "workspace/commands/selection_queries.h"
#include "workspace/state/status_line.h"

using quorvane::IconGlyph;
using quorvane::StripFlow;

namespace {

// Bits as high as 39 are asked for, so the setting must be wider than 32 bits: a shift by the
// type's width or more is undefined.
bool bit_set(const AppState& app, int bit) { return (app.settings.toolbar_buttons >> bit) & 1u; }

struct Strip {
  AppState& app;
  StripFlow flow;
  ImVec2 origin;
  float s;
  ImVec2 button;

  // h is a height already multiplied by s. The flow turns it into an offset from origin and the
  // ImGui cursor is put there, so call this right before the widget that fills the slot.
  void slot(float h) {
    float x, y;
    quorvane::place_strip_slot(flow, h, x, y);
    ImGui::SetCursorScreenPos(ImVec2(origin.x + x, origin.y + y));
  }
  void gap() { slot(6 * s); }
};

// The only selected atom, else (nothing selected) the current atom; -1 otherwise.
int32_t command_target_atom(const AppState& app) {
  const Selection& sel = app.selection;
  const quorvane::MoleculeGraph& g = app.editor.graph;
  // Selected bonds are not looked at here. A lone selected atom that is no longer live gives -1
  // and does not fall back to the current atom.
  if (sel.atoms.size() == 1) return g.is_atom_live(sel.atoms.order[0]) ? sel.atoms.order[0] : -1;
  if (sel.atoms.empty() && sel.bonds.empty() && g.is_atom_live(sel.current_atom)) return sel.current_atom;
  return -1;
}

void readout_switches(Strip& st) {
  AppState& app = st.app;
  // Paired by index with kReadoutSwitchRows: a row moved or added there needs the same change
  // here, or a button flips another button's setting.
  bool* switches[5] = {&app.settings.label_ez, &app.settings.label_rs, &app.settings.label_ch_pka, &app.settings.fixed_bonds, &app.settings.auto_align};
  bool any = false;
  for (size_t i = 0; i < quorvane::kReadoutSwitchRows.size(); ++i) {
    const quorvane::ReadoutSwitchRow& row = quorvane::kReadoutSwitchRows[i];
    if (!bit_set(app, row.bit)) continue;
    any = true;
    st.slot(38 * st.s);
    const IconGlyph glyph =
        row.glyph_text ? IconGlyph::label(row.glyph_text, row.glyph_px, row.bold) : IconGlyph::by_id();
    if (quorvane::icon_button(row.id, *switches[i], st.button, glyph)) *switches[i] = !*switches[i];
    // Evaluated after the click has been applied, so the text names the new state. The row's
    // tooltip is a printf format and must take exactly this one string.
    quorvane::imgui_compat::set_item_tooltip(row.tooltip, *switches[i] ? "ON" : "off");
  }
  if (any) st.gap();
}

// The selected atoms with both ends of every selected bond, ascending; the
// current atom alone is no selection here (it gets the atom panel).
std::vector<int32_t> orbital_selection(const AppState& app) {
  std::vector<int32_t> atoms = selected_atoms_incl_bond_ends(app);
  std::sort(atoms.begin(), atoms.end());
  return atoms;
}

// A click looks for something to work on and then either opens the popup or toggles the Orbital
// tool. With atoms selected the popup shows the selection panel, with only a current atom the atom
// panel.
void orbitals_button(Strip& st) {
  AppState& app = st.app;
  st.slot(38 * st.s);
  if (quorvane::icon_button("orbitals", app.current_tool == TOOL_ORBITAL, st.button, IconGlyph::by_id())) {
    int32_t target = command_target_atom(app);
    std::vector<int32_t> atoms = orbital_selection(app);
    if (atoms.empty() && target < 0) {
      // With neither a selection nor a target, the selected fragment is entered and both are read
      // again, because the first answers describe the state before that.
      enter_selected_fragment(app);
      target = command_target_atom(app);
      atoms = orbital_selection(app);
    }
    if (atoms.empty() && target < 0) {
      // Still nothing to act on, so the button is a plain toggle: a second click goes back to
      // Select.
      if (app.current_tool == TOOL_ORBITAL) {
        app.current_tool = TOOL_SELECT;
      } else {
        app.current_tool = TOOL_ORBITAL;
        set_status(app, "Orbitals: click an atom to pick its orbitals", 2.5);
      }
    } else {
      orbital_tool(app).orbital_target_atom = target;
      // A single selected atom fills both the list and the target, and then the list wins. The
      // target is what counts only when the list is empty.
      orbital_tool(app).orbital_apply_to_selection = !atoms.empty();
      ImGui::OpenPopup("##orbitals_pop");
    }
  }
  quorvane::imgui_compat::set_item_tooltip(
      "Orbitals (Shift+G)\nAtoms or a molecule selected: show one kind of orbital on every\natom that has "
      "it (p goes only on sp2/sp centres).\nNothing selected: arms the Orbital tool - click an atom and "
      "pick\nits orbitals next to the mouse. Right-click an atom works too.");
  if (ImGui::BeginPopup("##orbitals_pop")) {
    // Runs on every frame the popup is open. The selection list is rebuilt from the current
    // selection, while the single atom stays the one stored at the click.
    if (orbital_tool(app).orbital_apply_to_selection)
      orbital_selection_panel(app, orbital_selection(app));
    else
      orbital_atom_panel(app, orbital_tool(app).orbital_target_atom);
    ImGui::EndPopup();
  }
}

void tool_buttons(Strip& st) {
  AppState& app = st.app;
  for (const ToolRow* tool : strip_tool_rows()) {
    const ToolRow& row = *tool;
    if (!bit_set(app, row.strip_bit)) continue;
    st.slot(38 * st.s);
    IconGlyph glyph = IconGlyph::by_id();
    // These three buttons show their present setting (colour, arrow kind, shape kind) instead of
    // the fixed icon of their id.
    if (row.id == TOOL_HIGHLIGHT_BRUSH) {
      glyph = IconGlyph::of(IconGlyph::HIGHLIGHT, 0);
      glyph.rgb = app.drawing.highlight_settings.colour;
    } else if (row.id == TOOL_ARROW) {
      glyph = IconGlyph::of(IconGlyph::ARROW, app.settings.arrow_kind);
    } else if (row.id == TOOL_SHAPE) {
      glyph = IconGlyph::of(IconGlyph::SHAPE, app.drawing.shape_settings.kind);
    }
    if (quorvane::icon_button(row.icon, app.current_tool == row.id, st.button, glyph)) {
      app.current_tool = row.id;
      // OpenPopup only marks the popup as open. The draw calls below run on each frame, clicked or
      // not, and must stay at the same ImGui ID level for the names to match.
      if (row.id == TOOL_HIGHLIGHT_BRUSH) ImGui::OpenPopup("##hlsettings");
      if (row.id == TOOL_ARROW) ImGui::OpenPopup("##arrowkind");
      if (row.id == TOOL_SHAPE) ImGui::OpenPopup("##shapekind");
    }
    quorvane::imgui_compat::set_item_tooltip("%s", row.tooltip);
    if (row.id == TOOL_HIGHLIGHT_BRUSH) draw_highlight_settings_popup(app, st.s);
    if (row.id == TOOL_ARROW) draw_arrow_kind_popup(app, st.s);
    // What follows belongs to the Shape button. Its slot is the last in the tool table, so the
    // orbital and shape style buttons come after the other tools, and they are hidden along with
    // it when its bit is off.
    if (row.id != TOOL_SHAPE) continue;
    draw_shape_kind_popup(app, st.s);
    orbitals_button(st);
    std::vector<quorvane::PlacedGraphic*> graphics;
    const int shapes = selected_graphics(app, graphics);
    // Offered when there is a shape to restyle or when new shapes are about to be drawn; the
    // tooltip says which of the two applies.
    if (shapes > 0 || app.current_tool == TOOL_SHAPE) {
      st.slot(38 * st.s);
      if (quorvane::icon_button("shapestyle", false, st.button, IconGlyph::by_id()))
        ImGui::OpenPopup("##shapestyle_pop");
      quorvane::imgui_compat::set_item_tooltip(
          shapes > 0 ? "Shape style of the selected shape(s)\n(fill, line, corners, shadow)"
                     : "Shape style for NEW shapes\n(fill, line, corners, shadow)");
      draw_shape_style_popup(app, st.s);
    }
  }
  if (bit_set(app, 12)) {
    st.slot(38 * st.s);
    if (quorvane::icon_button("color", false, st.button, IconGlyph::by_id())) ImGui::OpenPopup("##color_picker");
    quorvane::imgui_compat::set_item_tooltip(
        "Color\nPick a color for the current selection (atoms, bonds, arrow)\nAutomatic clears back to black");
    if (ImGui::BeginPopup("##color_picker")) {
      uint32_t colour = 0;
      // True means a colour was picked on this frame; it is applied once and the popup closes.
      if (color_picker_menu(app.settings, &colour)) {
        apply_color_to_selection(app, colour);
        ImGui::CloseCurrentPopup();
      }
      ImGui::EndPopup();
    }
  }
  for (int bit : {4, 5, 6, 7, 8, 9, 10, 11, 12, 33, 34})
    if (bit_set(app, bit)) {
      st.gap();
      // One gap is enough, however many of the listed bits are set.
      break;
    }
}

// Arms drawing with the tile's style in any case, then restyles the current bond if there is a
// live one. The tests run from special to general: bond type, mixed, wedge-like stereo, and last
// plain order with stereo.
void apply_bond_tile(AppState& app, const quorvane::BondStyleTile& tile) {
  app.drawing.draw_bond_style = tile.id;
  app.current_tool = TOOL_DRAW_ATOM;
  const int32_t bond = app.selection.current_bond;
  quorvane::GraphWithStyle& ed = app.editor;
  if (!ed.graph.is_bond_live(bond)) return;
  // The type has to be tested first. The dative tile also carries order 1 and no stereo, so it
  // would otherwise end in set_bond_order as a single bond.
  if (tile.type != 0) {
    if (tile.type == quorvane::BT_DATIVE && ed.graph.bonds[size_t(bond)].bond_type == quorvane::BT_DATIVE)
      quorvane::reverse_dative_bond(ed, bond);
    else
      quorvane::set_bond_type(ed, bond, tile.type);
  } else if (tile.stereo == quorvane::BS_MIXED1) {
    quorvane::set_bond_stereo(ed, bond, quorvane::BS_MIXED1);
  } else if (tile.stereo == quorvane::BS_WEDGE || tile.stereo == quorvane::BS_HASH ||
             tile.stereo == quorvane::BS_BOLD) {
    quorvane::set_bond_wedge(ed, bond, tile.stereo);
  } else {
    // Takes the remaining tiles, for example the crossed double bond with order 2 and BS_CROSSED,
    // or the wavy bond with order 1 and BS_WAVY.
    quorvane::set_bond_order(ed, bond, tile.order, tile.stereo);
  }
}

void bond_tiles(Strip& st) {
  AppState& app = st.app;
  bool any = false;
  for (const quorvane::BondStyleTile& tile : quorvane::kBondStyleTiles) {
    if (!bit_set(app, tile.bit)) continue;
    any = true;
    st.slot(38 * st.s);
    if (quorvane::icon_button(tile.icon, app.drawing.draw_bond_style == tile.id, st.button,
                              IconGlyph::of(IconGlyph::BOND_STYLE, tile.id)))
      apply_bond_tile(app, tile);
    quorvane::imgui_compat::set_item_tooltip("%s\n(arms draw mode with this bond style)", tile.tooltip);
  }
  if (any) st.gap();
}

void ring_tiles(Strip& st) {
  AppState& app = st.app;
  // Puts the ring buttons in an ID scope of their own, since they are told apart by the index i;
  // PopID below must match it.
  ImGui::PushID("ring_grid");
  for (size_t i = 0; i < quorvane::kRingTiles.size(); ++i) {
    const quorvane::RingTile& tile = quorvane::kRingTiles[i];
    if (!bit_set(app, tile.bit)) continue;
    st.slot(38 * st.s);
    // Size alone is not enough: the cyclohexane and benzene tiles both have size 6 and differ only
    // in the aromatic flag.
    const bool active =
        app.current_tool == TOOL_RING && ring_tool(app).ring_size == tile.size && ring_tool(app).ring_aromatic == tile.aromatic;
    if (quorvane::ring_icon_button(tile.size, tile.aromatic, active, st.button, int(i))) {
      app.current_tool = TOOL_RING;
      ring_tool(app).ring_size = tile.size;
      ring_tool(app).ring_aromatic = tile.aromatic;
      app.selection.current_atom = app.selection.current_bond = app.selection.current_arrow = -1;
      app.selection.atoms.clear();
    }
    quorvane::imgui_compat::set_item_tooltip(
        "%s\nClick a bond to annulate, an atom to attach\n(atom needs two free valences), empty space to "
        "place.\nKeys 3-8 switch ring size. Esc/right-click cancels.",
        tile.name);
  }
  ImGui::PopID();
}

}  // namespace

void draw_tool_strip(AppState& app) {
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
                                 ImGuiWindowFlags_NoScrollWithMouse |
                                 ImGuiWindowFlags_NoBringToFrontOnFocus;
  ImGui::Begin("ToolStrip", nullptr, flags);
  const float s = quorvane::effective_icon_scale(app.settings.toolbar_icon_scale);
  // Must come before the first button, as the sections below rely on the look set here. The font
  // scale applies to the current window, so it has to follow Begin.
  quorvane::set_icon_look(s, app.settings.toolbar_button_style);
  ImGui::SetWindowFontScale(s);
  Strip st{app, {}, ImGui::GetCursorScreenPos(), s, ImVec2(44 * s, 38 * s)};
  st.flow.pitch = 48 * s;
  st.flow.content_height = ImGui::GetContentRegionAvail().y;
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2 * s, 2 * s));

  readout_switches(st);
  if (bit_set(app, 3)) {
    st.slot(30 * s);
    draw_element_picker(app.drawing, s);
    st.gap();
  }
  tool_buttons(st);
  bond_tiles(st);
  ring_tiles(st);
  if (bit_set(app, 35)) draw_coordination_sphere_section(app, st.flow, st.origin, s);
  if (bit_set(app, 28)) draw_text_toolbox(app, st.flow, st.origin, s);
  // A last column that holds nothing yet is not counted: column 2 with y at 0 gives 2, with y
  // above 0 it gives 3. Read after the last section so that the whole strip is included.
  app.toolstrip_columns = st.flow.column + (st.flow.y > 0 ? 1 : 0);

  ImGui::PopStyleVar();
  ImGui::End();
}
