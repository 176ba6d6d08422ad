/*
 * Draws the Style menu anew each frame from the editor's Style and writes changes back as they are
 * made. Style lengths are relative to the Style's own bond length, so the fields convert them to
 * points on the page and back. Most drawing settings go to every collected style target, each
 * converted with its own scale, while the display switches and colours change the editor's Style
 * alone. A change to the targets must end with the sheet counter raised and the canvas cache
 * dropped.
 */
#include "gui/menus/style_menu.h"

#include <imgui.h>

#include <cstdio>
#include <functional>

#include "app/font_registry.h"
#include "app/style_values.h"
#include "core/elements.h"
#include "depict/vector_scene.h"
#include "gui/canvas/colour_menu.h"
#include "gui/menus/style_presets.h"
#include "gui/menus/style_sheet.h"
#include "gui/objects/element_picker.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/app_state.h"
#include "workspace/state/command_guard.h"
#include "workspace/commands/editor_stubs.h"
#include "workspace/state/status_line.h"
#include "workspace/sheets/style_targets.h"
#include "workspace/state/undo_history.h"

namespace {

using quorvane::Style;

// Millimetres that one bond takes on the page. Without a sheet, or when the edited id names no
// fragment, the scale for new fragments stands in, so the fields still show usable numbers.
float page_bond_mm(AppState& app) {
  if (quorvane::Sheet* s = app.document.current_sheet())
    if (quorvane::SheetObject* o = s->object_by_id(app.edited_fragment_id))
      if (quorvane::PlacedFragment* f = o->as_fragment()) return f->scale;
  return app.new_fragment_scale;
}

void tooltip(const char* text) {
  // Belongs to the item drawn just before, so call it directly after the widget. The text goes
  // through "%s", which keeps a percent sign in a tip from being read as a format.
  if (text) quorvane::imgui_compat::set_item_tooltip("%s", text);
}

// Writes every style target with `change` and has the canvas redraw them.
void for_targets(AppState& app, const std::function<void(Style&, float)>& change) {
  // Each target's own page scale goes to the callback, so one size in points can become a
  // different Style length in each.
  for (const StyleTarget& t : collect_style_targets(app, false))
    if (t.style) change(*t.style, t.scale);
  ++app.sheet_change_counter;
  invalidate_canvas_cache(app);
}

// One Style length shown in points; a change is stored for every target.
void style_pt_slider(AppState& app, const char* label, float Style::*field, float factor,
                     const char* tip) {
  // The field shows the stored length divided by factor and stores the entry multiplied by it.
  // With 1.5, a stored width worth 3 pt shows as 2, and entering 4 stores the equivalent of 6 pt.
  float v = style_to_points(app, app.editor.style.*field) / factor;
  if (pt_input(label, v, tip))
    for_targets(app, [&](Style& s, float scale) { s.*field = factor * points_to_style(v, scale, s); });
}

void check_for_targets(AppState& app, const char* label, bool Style::*field, const char* tip) {
  // The box shows the editor's value but edits a copy; a click gives all targets the same new
  // value, even those that differed before.
  bool v = app.editor.style.*field;
  if (ImGui::Checkbox(label, &v)) for_targets(app, [&](Style& s, float) { s.*field = v; });
  tooltip(tip);
}

void check_editor(AppState& app, const char* label, bool Style::*field, const char* tip = nullptr) {
  // Bound straight to the editor's Style, so unlike check_for_targets it leaves the other targets
  // as they are.
  ImGui::Checkbox(label, &(app.editor.style.*field));
  tooltip(tip);
}

bool is_hex_colour(const std::string& c) {
  // Accepts exactly '#' and six hex digits. The colour list relies on this before calling
  // std::stoul, which throws when it finds no number. The cast is needed because std::isxdigit is
  // undefined for negative char values.
  if (c.size() != 7 || c[0] != '#') return false;
  for (size_t i = 1; i < 7; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(c[i]))) return false;
  return true;
}

void draw_atom_colours(AppState& app) {
  std::map<int32_t, std::string>& colours = app.editor.style.element_color;
  if (colours.empty()) {
    ImGui::TextUnformatted("none \xE2\x80\x94 all labels black");
    ImGui::Separator();
  }
  // Erasing inside the loop would invalidate the iterator it stands on, so the element is noted
  // here and removed afterwards.
  int remove = 0;
  for (auto& [element, colour] : colours) {
    const std::string label = (element <= 118 ? quorvane::element_symbol(element) : std::string()) +
                              "  " + colour;
    // Keeps rows apart even when their labels are equal, as for two elements above 118, which have
    // no symbol, with the same colour.
    ImGui::PushID(element);
    const bool tinted = is_hex_colour(colour);
    if (tinted) {
      // "#D00000" gives 0xD00000, so red is 208 / 255 = 0.82 and green and blue are 0.
      const unsigned v = unsigned(std::stoul(colour.substr(1), nullptr, 16));
      ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(float((v >> 16) & 0xFF) / 255,
                                                  float((v >> 8) & 0xFF) / 255, float(v & 0xFF) / 255, 1));
    }
    const bool open = ImGui::BeginMenu(label.c_str());
    // Popped before the submenu's body is drawn, so the tint colours the row's label and not the
    // picker.
    if (tinted) ImGui::PopStyleColor();
    if (open) {
      uint32_t rgb = 0;
      if (color_picker_menu(app.settings, &rgb)) {
        if (rgb != 0) {
          char text[16];
          std::snprintf(text, sizeof text, "#%06X", unsigned(rgb));
          colour = text;
        } else {
          remove = element;  // "Automatic (black)"
        }
      }
      ImGui::EndMenu();
    }
    ImGui::PopID();
  }
  if (remove != 0) colours.erase(remove);
  if (ImGui::BeginMenu("Add element...")) {
    int element = 0;
    // An element already in the map is left alone, so picking it again does not reset its colour.
    if (quorvane::periodic_table_picker(&element, 0) && element >= 1 && element <= 118 &&
        !colours.count(element))
      colours[element] = "#D00000";
    ImGui::EndMenu();
  }
}

void draw_2d_drawing(AppState& app) {
  Style& ed = app.editor.style;
  // The floor of 1 keeps the spacing percentage below from dividing by zero.
  const float BL = std::max(ed.bond_length, 1.0f);
  float bond_pt = page_bond_mm(app) / kMmPerPoint;
  ImGui::SetNextItemWidth(110);
  // Applied on Enter because it rescales structures: otherwise typing 14 would first scale them to
  // a 1 pt bond.
  if (ImGui::InputFloat("Bond Length", &bond_pt, 0, 0, "%.2f pt", ImGuiInputTextFlags_EnterReturnsTrue) &&
      bond_pt > 0)
    set_page_bond_length(app, bond_pt);
  tooltip("Bond length on the page.\nRescales this structure and every other selected one\nabout its "
          "own centre; line widths and labels follow.\nPress Enter to apply.");
  style_pt_slider(app, "Line Width", &Style::bond_width, 1, "Plain bond stroke.");
  style_pt_slider(app, "Bold Width", &Style::wedge_width, 1.5f,
                  "Bold bonds; a wedge's wide end is 1.5 x this.");
  // Without a spacing of its own, the Style shows 0.83 of the line width, so a 1 pt line shows
  // 0.83 pt. This is for display; nothing is stored until the user enters another value.
  float hash = ed.hash_spacing > 0 ? style_to_points(app, ed.hash_spacing)
                                   : style_to_points(app, ed.bond_width) * 0.83f;
  if (pt_input("Hash Spacing", hash, "Distance between the marks of a hashed bond."))
    apply_hash_spacing(app, false, hash);
  // A percentage of the bond length: a gap of 5.4 on a bond of 30 shows as 18 %.
  float spacing = ed.inner_bond_gap / BL * 100;
  const float old_spacing = spacing;
  ImGui::SetNextItemWidth(110);
  if (ImGui::InputFloat("Bond Spacing", &spacing, 0, 0, "%.1f %%") && spacing > 0 &&
      spacing != old_spacing)
    apply_bond_spacing(app, false, spacing);
  tooltip("Spacing between the lines of double AND triple\nbonds, % of the bond length.");
  float size = style_to_points(app, ed.font_size);
  if (pt_input("Label Size", size, "Atom label size on the page.")) apply_label_size(app, false, size);
  check_for_targets(app, "Bold", &Style::label_bold, "Bold atom labels.");
  ImGui::SameLine();
  check_for_targets(app, "Italic", &Style::label_italic, "Italic atom labels.");
  // The margin is stored as a fraction of the label size, so 0.15 at 10 pt shows as 1.5 pt.
  float margin = style_to_points(app, ed.font_size) * ed.label_margin;
  if (pt_input("Margin Width", margin, "How far bonds stop short of atom label letters."))
    apply_margin_width(app, false, margin);
  ImGui::Separator();
  float ratio = ed.inner_bond_length_ratio;
  const float old_ratio = ratio;
  ImGui::SetNextItemWidth(110);
  if (ImGui::InputFloat("Inner Length", &ratio, 0, 0, "%.2f") && ratio > 0 && ratio != old_ratio)
    apply_inner_length(app, false, ratio);
  tooltip("Inner double-bond line as a fraction of the bond,\nwhere no neighbour sets it (ring lines "
          "end on the\nangle bisector instead).");
  // Zero or less means that the inner line follows the line width. Unticking the box starts each
  // target at its own bond width, so the line keeps its look until a width is entered.
  bool same = ed.inner_bond_width <= 0;
  if (ImGui::Checkbox("Inner line = Line Width", &same))
    for_targets(app, [&](Style& s, float) { s.inner_bond_width = same ? 0 : s.bond_width; });
  if (!same) {
    float inner = style_to_points(app, ed.inner_bond_width);
    if (pt_input("Inner Width", inner, "Own stroke for the inner line of double bonds."))
      apply_inner_width(app, false, inner);
  }

  ImGui::Separator();
  if (ImGui::MenuItem("Import Style Sheet (.cds)..."))
    run_guarded(app, [&] { cmd_import_style_sheet(app); });
  tooltip("Read a .cds style sheet and\napply its bond length, line/bold widths, margin, hash and\nbond "
          "spacing, label font and size to this structure and\nevery other selected one. Saved as a "
          "preset of that name.");
  ImGui::Separator();
  check_editor(app, "Show C labels", &Style::show_carbons);
  check_editor(app, "Show H", &Style::show_hydrogens);
  check_editor(app, "Show charges", &Style::show_charges);
  check_editor(app, "Circled charges", &Style::charge_circled,
               "Ring the +/- sign, the circled-charge style.\nOnly the SIGN is ringed: a 2+ prints a "
               "plain 2 then a\ncircled +, because the multiplicity is a count.");
  if (ed.charge_circled) {
    ImGui::Indent();
    check_editor(app, "Bold", &Style::charge_bold, "Draw the ring and the sign heavier.");
    bool own = !ed.charge_color.empty();
    // An empty string means no colour of its own, so unticking clears the text and also hides the
    // colour field below.
    if (ImGui::Checkbox("Own colour", &own)) ed.charge_color = own ? "#6E6E6E" : "";
    tooltip("Set the charge in its own tone \xE2\x80\x94 a lighter grey reads\nas an annotation on the "
            "atom rather than as another\ncharacter in its name. A valence-flagged atom still\nshows "
            "red: a warning outranks a house style.");
    if (!ed.charge_color.empty()) {
      // The same grey as "#6E6E6E": 0x6E is 110, and 110 / 255 is 0.43.
      float rgb[3] = {0.43f, 0.43f, 0.43f};
      quorvane::parse_color(ed.charge_color, rgb[0], rgb[1], rgb[2]);
      ImGui::SetNextItemWidth(140);
      if (ImGui::ColorEdit3("Charge colour", rgb, ImGuiColorEditFlags_NoInputs)) {
        char text[16];
        // Adding 0.5 rounds instead of cutting off: 0.43 * 255 is 109.65, which becomes 110 and
        // prints as 6E again.
        std::snprintf(text, sizeof text, "#%02X%02X%02X", unsigned(rgb[0] * 255 + 0.5f),
                      unsigned(rgb[1] * 255 + 0.5f), unsigned(rgb[2] * 255 + 0.5f));
        ed.charge_color = text;
      }
    }
    ImGui::Unindent();
  }
  check_editor(app, "Aromatic lowercase", &Style::aromatic_lowercase);
  check_editor(app, "Flip labels (HO, AcO)", &Style::label_flip,
               "Chemically-correct label alignment:\nwrite HO / H2N / AcO when the attachment bond "
               "points to the right");
  check_editor(app, "Rounded atom joints (spheres)", &Style::joint_discs);
  check_editor(app, "Dashed hydrogen/dative bonds", &Style::noncovalent_dashed,
               "Hydrogen bonds and the shaft of dative bonds draw as\n\"- - -\" dashes instead of a "
               "row of dots.\nBoth spellings are in common use \xE2\x80\x94 this is house style,\nnot "
               "chemistry. The dative arrowhead is drawn either way.");
  ImGui::Separator();
  if (ImGui::BeginMenu("Atom Colors (by element)")) {
    draw_atom_colours(app);
    ImGui::EndMenu();
  }
}

void draw_label_font(AppState& app) {
  // Families are compared by registry index rather than by the spelling of their names.
  const int current = quorvane::font_family_index(app.editor.style.font_family);
  for (const std::string& name : label_font_choices())
    if (ImGui::MenuItem(name.c_str(), nullptr, quorvane::font_family_index(name) == current))
      for_targets(app, [&](Style& s, float) { s.font_family = name; });
  ImGui::Separator();
  if (ImGui::MenuItem("Apply Font + Size to All Structures")) {
    const int n = apply_font_to_all_structures(app);
    char text[96];
    std::snprintf(text, sizeof text, "%s %.1f pt on %d structure%s",
                  app.editor.style.font_family.c_str(),
                  double(style_to_points(app, app.editor.style.font_size)), n, n == 1 ? "" : "s");
    set_status(app, text, 2.5);
  }
}

// The depiction value of the selected atoms' structure, -1 without one.
int current_depiction(AppState& app) {
  if (app.edited_fragment_id < 1) return -1;
  const quorvane::Sheet* s = app.document.current_sheet();
  const quorvane::SheetObject* o = s ? s->object_by_id(app.edited_fragment_id) : nullptr;
  if (!o || !o->as_fragment()) return -1;
  const Selection& sel = app.selection;
  int32_t first = -1;
  // Finds the lowest selected atom index, so atoms 7, 3 and 9 give 3 whatever order the selection
  // holds them in. The current atom serves when none is selected.
  for (int32_t a : sel.atoms) first = first < 0 || a < first ? a : first;
  if (first < 0) first = sel.current_atom;
  if (first < 0 || !app.editor.graph.is_atom_live(first)) return -1;
  // The atom's look: 0, or a number past the structure's looks, is its own Style.
  const quorvane::PlacedFragment* f = o->as_fragment();
  const uint16_t look = app.editor.graph.atoms[size_t(first)].mol_slot;
  if (look == 0 || look > f->looks.size()) return app.editor.style.depiction;
  // Look numbers start at 1, so slot 2 reads looks[1].
  return f->looks[look - 1u].style.depiction;
}

void draw_depiction(AppState& app) {
  const int v = current_depiction(app);
  const char* names[] = {"Lines (structure drawing)", "Ball and Stick", "Tubes"};
  // The depiction value is the index into names. With -1 no entry is ticked and all three are
  // greyed out.
  for (int k = 0; k < 3; ++k)
    if (ImGui::MenuItem(names[k], nullptr, v == k, v >= 0))
      stub_3d_depiction_styles(app, k);
  if (v == -1) ImGui::TextUnformatted("Select structures to restyle");
  ImGui::Separator();
  ImGui::TextUnformatted("Structure > Flatten removes the depth of a posed structure.");
}

}  // namespace

// With a bond length of 40 and a page bond of 10 mm, a Style length of 2 is 2 / 40 * 10 = 0.5 mm,
// which is then divided by the millimetres per point.
float style_to_points(AppState& app, float x) {
  const float BL = std::max(app.editor.style.bond_length, 1.0f);
  return x / BL * page_bond_mm(app) / kMmPerPoint;
}

// Inverse of style_to_points for any target: 0.5 mm worth of points at 10 mm per bond and a bond
// length of 40 gives 2 again, and at 5 mm per bond gives 4. The lower bounds guard against a zero
// scale or bond length.
float points_to_style(float v, float scale_mm, const Style& t) {
  return v * kMmPerPoint / std::max(scale_mm, 0.001f) * std::max(t.bond_length, 1.0f);
}

bool pt_input(const char* label, float& value_pt, const char* tip) {
  float v = value_pt;
  ImGui::SetNextItemWidth(110);
  const bool edited = ImGui::InputFloat(label, &v, 0, 0, "%.2f pt");
  tooltip(tip);
  // Written as !(v > 0) so that NaN is refused too. On false the caller's value is untouched, and
  // the field shows the stored value again.
  if (!edited || !(v > 0) || v == value_pt) return false;
  value_pt = v;
  return true;
}

std::vector<std::string> label_font_choices() {
  std::vector<std::string> out = {"Aptos SemiBold", "Arial", "Verdana", "Aptos Serif", "Aptos Mono"};
  for (int i = 5; i < quorvane::font_family_count(); ++i) {
    const std::string name = quorvane::font_family_name(i);
    // The registry may hold one of the five fixed names at a later place, and this keeps it from
    // being listed twice.
    if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
  }
  return out;
}

int apply_font_to_all_structures(AppState& app) {
  // Must come before the first write, so that one undo brings back all the structures.
  push_undo(app);
  const Style& ed = app.editor.style;
  // The size is fixed in points, and the face copied, before the loop, so the result does not
  // shift if a target is the editor's own Style.
  const float pt = style_to_points(app, ed.font_size);
  const std::string family = ed.font_family;
  const bool bold = ed.label_bold, italic = ed.label_italic;
  int n = 0;
  for (const StyleTarget& t : collect_style_targets(app, true)) {
    if (!t.style) continue;
    t.style->font_family = family;
    t.style->label_bold = bold;
    t.style->label_italic = italic;
    t.style->font_size = points_to_style(pt, t.scale, *t.style);
    ++n;
  }
  ++app.sheet_change_counter;
  invalidate_canvas_cache(app);
  return n;
}

void draw_style_menu(AppState& app) {
  // ImGui wants EndMenu only after a BeginMenu that returned true, hence the early return here and
  // the paired calls inside each branch.
  if (!ImGui::BeginMenu("Style")) return;
  if (ImGui::BeginMenu("2D Drawing")) {
    draw_2d_drawing(app);
    ImGui::EndMenu();
  }
  // There is no 3D view in this build: its settings are kept in the settings
  // file, but no menu offers them.
  if (ImGui::BeginMenu("Label Font")) {
    draw_label_font(app);
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("Depiction")) {
    draw_depiction(app);
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("Presets")) {
    draw_presets_menu(app);
    ImGui::EndMenu();
  }
  ImGui::EndMenu();
}
