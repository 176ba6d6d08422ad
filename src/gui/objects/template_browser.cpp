/*
 * Draws the template browser, arms the template tool when a picture is clicked, and appends drawn
 * structures to the user's own template file. Each frame gathers (set, entry) pairs from the
 * chosen set or from a search over all sets, and draws only the rows in view. Pictures come from a
 * cache keyed by the address of the template's graph, so it has to be emptied whenever the sets
 * are replaced or moved. The choice is held in app.template_set_index and
 * app.template_entry_index, where an entry of -1 means none.
 */
#include "gui/objects/template_browser.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unordered_map>

#include "core/graph_transfer.h"
#include "depict/structure_scene.h"
#include "gui/canvas/draw_list_painter.h"
#include "gui/objects/template_loader.h"
#include "platform/files.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/app_state.h"
#include "workspace/state/status_line.h"

using quorvane::MoleculeGraph;
using quorvane::TemplateEntry;
using quorvane::TemplateSet;

namespace {

// ImGui reads this as alpha, blue, green, red from the highest byte down, which makes an opaque
// blue.
constexpr ImU32 kSelectedOutline = 0xFFD9904A;
constexpr const char* kMyTemplatesFile = "My Templates.qvd";

// A template's depiction, built once per graph and style.
struct ThumbScene {
  uint64_t hash = 0;
  // No graph has -1 atoms, so a fresh cache entry fails the comparison in thumb_scene and is built
  // on first use.
  int32_t atoms = -1;
  quorvane::Style style;
  quorvane::VectorScene scene;
  quorvane::SceneMap map;
};

// The depictions of the editor's template sets, by the graph they draw.
struct TemplateThumbs : ToolRecord {
  std::unordered_map<const MoleculeGraph*, ThumbScene> scenes;
};
// Takes a const app but returns a writable map, so that drawing code with read access can still
// fill the cache.
std::unordered_map<const MoleculeGraph*, ThumbScene>& thumb_cache(const AppState& app) {
  return app.tools.get<TemplateThumbs>().scenes;
}

// Returns the cached scene, rebuilt if atom count, topology hash or style differ from those it was
// built with. The reference holds only until the cache is next cleared, which a later call may do,
// so use it at once.
const ThumbScene& thumb_scene(const AppState& app, const MoleculeGraph& graph, const quorvane::Style& style) {
  auto& cache = thumb_cache(app);
  // Bounds the memory by dropping everything above 4096 scenes; those still in view are rebuilt
  // when drawn. This must come before the reference below is taken.
  if (cache.size() > 4096) cache.clear();
  ThumbScene& t = cache[&graph];
  const uint64_t hash = graph.topology_hash();
  if (t.atoms != graph.live_atom_count || t.hash != hash || !(t.style == style)) {
    // The scene builder works on a copy, so the loaded template cannot be changed by drawing it.
    MoleculeGraph copy = graph;
    t.scene = quorvane::build_vector_scene(copy, style, 0, 0, {}, &t.map);
    t.hash = hash;
    t.atoms = graph.live_atom_count;
    t.style = style;
  }
  return t;
}

// A text of spaces alone counts as no search, so the category list stays visible.
bool search_active(const char* text) {
  for (const char* c = text; *c; ++c)
    if (*c != ' ') return true;
  return false;
}

const char* category_suffix(uint8_t kind) {
  return kind == 1 ? "  (mine)" : kind == 3 ? "  (draft)" : "";
}

// One cell of the grid; `id` is its position in the grid.
void template_cell(AppState& app, int id, int set, int entry, bool searching) {
  const TemplateSet& ts = app.template_sets[size_t(set)];
  const TemplateEntry& e = ts.entries[size_t(entry)];
  const float s = app.settings.tpl_thumb_px;
  ImGui::PushID(id);
  const bool clicked = ImGui::InvisibleButton("##cell", ImVec2(s, s));
  const bool hovered = ImGui::IsItemHovered();
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->AddRectFilled(a, b, ImGui::GetColorU32(hovered ? ImGuiCol_FrameBgHovered : ImGuiCol_FrameBg), 4);
  const ImVec2 ia(a.x + 2, a.y + 2), ib(b.x - 2, b.y - 2);
  // The picture lies on white in every colour theme; the themed frame shows only as a border of 2
  // px.
  dl->AddRectFilled(ia, ib, IM_COL32_WHITE, 3);
  draw_template_thumb(app, dl, e.graph, ia, ib);
  const bool selected = app.template_set_index == set && app.template_entry_index == entry;
  // The outline needs the template tool as well: after a switch to another tool the indices
  // remain, but no cell is marked.
  if (selected && app.current_tool == TOOL_TEMPLATE) dl->AddRect(a, b, kSelectedOutline, 4, 0, 2.5f);
  if (hovered) {
    if (searching)
      ImGui::SetTooltip("%s\n%s", e.name.c_str(), ts.name.c_str());
    else
      ImGui::SetTooltip("%s", e.name.c_str());
  }
  if (clicked) {
    // Clicking the selected cell again drops the choice and returns to the select tool.
    if (selected) {
      app.template_entry_index = -1;
      app.current_tool = TOOL_SELECT;
    } else {
      app.template_set_index = set;
      app.template_entry_index = entry;
      // The anchor is a position within one template, so it starts over with each new pick.
      app.drawing.template_anchor_index = 0;
      app.current_tool = TOOL_TEMPLATE;
    }
  }
  ImGui::PopID();
}

}  // namespace

// Fits the box around the atom positions into the cell with 6 px free on each side. A box of 6 by
// 4 in a cell of 100 by 100 gives min(88 / 6, 88 / 4), about 14.7 px per unit. A graph without
// atom slots returns early with the fit marked empty.
ThumbFit fit_template_thumb(const MoleculeGraph& graph, float cell_w, float cell_h) {
  ThumbFit fit;
  if (graph.atom_slot_count == 0) return fit;
  fit.empty = false;
  // The box starts inside out, so the first atom sets all four sides. If the loop visits no atom
  // it stays that way, which the test after it turns into a point at the origin.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int32_t a : graph.atom_slots()) {
    const quorvane::AtomRecord& r = graph.atoms[size_t(a)];
    x0 = std::min(x0, r.x), x1 = std::max(x1, r.x);
    y0 = std::min(y0, r.y), y1 = std::max(y1, r.y);
  }
  if (x0 > x1) x0 = x1 = y0 = y1 = 0;
  // A single atom or a straight row has no extent in one direction. Widening it to 1 avoids a
  // division by zero; a lone atom in a cell of 100 px would then get 88 and is held to 22.
  if (x1 - x0 < 0.001f) x0 -= 0.5f, x1 += 0.5f;
  if (y1 - y0 < 0.001f) y0 -= 0.5f, y1 += 0.5f;
  const float scale = std::min((cell_w - 12) / (x1 - x0), (cell_h - 12) / (y1 - y0));
  // The lower limit also catches cells under 12 px, where the computed scale would be negative.
  fit.scale = std::clamp(scale, 2.0f, 22.0f);
  fit.centre_x = 0.5f * (x0 + x1);
  fit.centre_y = 0.5f * (y0 + y1);
  return fit;
}

void draw_template_thumb(AppState& app, ImDrawList* dl, const MoleculeGraph& graph, ImVec2 p0,
                         ImVec2 p1) {
  const ThumbFit fit = fit_template_thumb(graph, p1.x - p0.x, p1.y - p0.y);
  if (fit.empty) return;
  const ThumbScene& t = thumb_scene(app, graph, app.editor.style);
  const ImVec2 cc(0.5f * (p0.x + p1.x), 0.5f * (p0.y + p1.y));
  // The drawing with its labels (the scene's page less its padding) fills the
  // cell, so that a label at the edge ("H2N", "OH") is not cut; a bond stays
  // within the fit's 2 to 22 px.
  const float ms = std::max(t.map.scale, 1e-6f), pad = t.style.padding;
  const float w = std::max(t.scene.width - 2 * pad, 1e-3f), h = std::max(t.scene.height - 2 * pad, 1e-3f);
  const float k = std::clamp(std::min((p1.x - p0.x - 12) / w, (p1.y - p0.y - 12) / h), 2 / ms, 22 / ms);
  // Centres the whole page; as the padding is equal on both sides, the drawing is centred too.
  const ImVec2 offset(cc.x - k * t.scene.width / 2, cc.y - k * t.scene.height / 2);
  // At the lower scale limit a large template can be bigger than its cell, and clipping keeps it
  // off its neighbours.
  dl->PushClipRect(p0, p1, true);
  quorvane::paint_scene_items(dl, t.scene.items, k, offset);
  dl->PopClipRect();
}

// Call this whenever template sets are replaced or moved: a new graph could otherwise sit at an
// address whose entry belongs to an old one.
void forget_template_thumbs(AppState& app) { thumb_cache(app).clear(); }

// Gives null if no entry is chosen or an index is out of range. The pointer leads into
// app.template_sets and must not be kept across a change of the sets.
const TemplateEntry* selected_template_entry(const AppState& app) {
  const int32_t set = app.template_set_index, entry = app.template_entry_index;
  if (set < 0 || set >= int32_t(app.template_sets.size()) || entry < 0) return nullptr;
  const TemplateSet& ts = app.template_sets[size_t(set)];
  return entry < int32_t(ts.entries.size()) ? &ts.entries[size_t(entry)] : nullptr;
}

// The setting mirrors the open state; closing the window by its own button resets both as well.
void toggle_templates_window(AppState& app) {
  app.templates_open = !app.templates_open;
  app.settings.tpl_floating = app.templates_open;
}

void draw_templates_window(AppState& app) {
  if (!app.templates_open) return;
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowSize(ImVec2(340, 520), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x - 380, vp->Pos.y + 80), ImGuiCond_FirstUseEver);
  // ImGui clears this when the close button is pressed. End must run whatever Begin returned, so
  // the flag is looked at only afterwards.
  bool open = true;
  if (ImGui::Begin("Templates", &open, ImGuiWindowFlags_NoCollapse)) draw_template_browser(app, 1);
  ImGui::End();
  if (!open) {
    app.templates_open = false;
    app.settings.tpl_floating = false;
  }
}

void draw_template_browser(AppState& app, int) {
  // Polled before the flag is read, so that a load completed by this call shows in the same frame.
  poll_template_loader(app);
  if (!app.templates_loaded) {
    ImGui::TextDisabled("Loading templates...");
    return;
  }
  const ImGuiStyle& st = ImGui::GetStyle();
  const float frame_h = ImGui::GetFontSize() + 2 * st.FramePadding.y;
  // Leaves 4.2 frame heights for the Mirror box: with a 13 px font and padding of 3 that is 4.2 *
  // 19, about 80 px.
  ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 4.2f * frame_h);
  ImGui::InputTextWithHint("##tplsearch", "Search templates", app.template_search,
                           sizeof app.template_search);
  ImGui::SameLine();
  ImGui::Checkbox("Mirror", &app.drawing.template_mirror);
  quorvane::imgui_compat::set_item_tooltip(
      "Place the template reflected.\nTab on the canvas cycles which atom / bond of the\n"
      "template fuses onto the one you hover.");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(0.5f * ImGui::GetContentRegionAvail().x);
  ImGui::SliderFloat("##tplsize", &app.settings.tpl_thumb_px, 56, 160, "size %.0f");
  ImGui::SameLine();
  // Runs before the cells are collected and before the test for empty sets, so an added template
  // appears at once, and the first one can be added when there are none.
  if (ImGui::SmallButton("+ Add")) add_selection_to_my_templates(app);
  quorvane::imgui_compat::set_item_tooltip(
      "Add the selection (or the drawn molecule) to\nMy Templates (%s, beside the program)",
      kMyTemplatesFile);

  if (app.template_sets.empty()) {
    ImGui::TextWrapped(
        "No templates found. Put .qvd files in data/templates/ \xE2\x80\x94 every structure in a "
        "file is one template.");
    return;
  }
  const bool searching = search_active(app.template_search);
  // (set, entry) pairs the grid shows.
  std::vector<std::pair<int, int>> cells;
  if (!searching) {
    const int n = int(app.template_sets.size());
    const float line = ImGui::GetTextLineHeightWithSpacing();
    // Shows at most 7.5 lines, where the half line hints at more to scroll; three sets take 3.5
    // lines.
    if (ImGui::BeginListBox("##tplcats", ImVec2(-FLT_MIN, line * std::min(float(n) + 0.5f, 7.5f)))) {
      for (int i = 0; i < n; ++i) {
        const TemplateSet& ts = app.template_sets[size_t(i)];
        char label[512];
        // The part after ## is not displayed; it keeps the IDs apart when two sets have the same
        // name and size.
        std::snprintf(label, sizeof label, "%s%s  [%zu]##cat%d", ts.name.c_str(),
                      category_suffix(ts.kind), ts.entries.size(), i);
        if (ImGui::Selectable(label, i == app.template_set_index) && i != app.template_set_index) {
          app.template_set_index = i;
          // The entry index belonged to the previous set and would pick an unrelated template in
          // this one.
          app.template_entry_index = -1;
        }
      }
      ImGui::EndListBox();
    }
    if (app.template_set_index >= 0 && app.template_set_index < n)
      for (size_t e = 0; e < app.template_sets[size_t(app.template_set_index)].entries.size(); ++e)
        cells.emplace_back(app.template_set_index, int(e));
  } else {
    for (size_t s = 0; s < app.template_sets.size(); ++s)
      for (size_t e = 0; e < app.template_sets[s].entries.size(); ++e)
        if (app.template_sets[s].entries[e].matches(app.template_search)) cells.emplace_back(int(s), int(e));
    ImGui::TextDisabled("%zu match%s", cells.size(), cells.size() == 1 ? "" : "es");
  }

  ImGui::BeginChild("##tplgrid", ImVec2(0, 0));
  const float s = app.settings.tpl_thumb_px;
  // The last column needs no gap, hence the + 4: 324 px with cells of 76 gives 328 / 80, so 4
  // columns. At least one column is kept, because the row count divides by it.
  const int cols = std::max(1, int((ImGui::GetContentRegionAvail().x + 4) / (s + 4)));
  const int rows = (int(cells.size()) + cols - 1) / cols;
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 4));
  ImGuiListClipper clipper;
  // The row height must equal the cell size plus the spacing pushed above, or the clipper would
  // misplace the rows. Scenes are built only for the rows it lets through.
  clipper.Begin(rows, s + 4);
  while (clipper.Step())
    for (int r = clipper.DisplayStart; r < clipper.DisplayEnd; ++r)
      for (int c = 0; c < cols; ++c) {
        const int i = r * cols + c;
        if (i >= int(cells.size())) break;
        if (c > 0) ImGui::SameLine();
        template_cell(app, i, cells[size_t(i)].first, cells[size_t(i)].second, searching);
      }
  clipper.End();
  ImGui::PopStyleVar();
  ImGui::EndChild();
}

// Copies the selected atoms, or the whole drawing if none are selected, into a new template,
// writes it to the user's file and loads that file again. Each failure sets a status message and
// returns before app.template_sets is touched.
void add_selection_to_my_templates(AppState& app) {
  const MoleculeGraph& g = app.editor.graph;
  std::vector<int32_t> atoms;
  for (int32_t a : app.selection.atoms) atoms.push_back(a);
  if (atoms.empty())
    for (int32_t a : g.atom_slots()) atoms.push_back(a);
  atoms.erase(std::remove_if(atoms.begin(), atoms.end(), [&](int32_t a) { return !g.is_atom_live(a); }),
              atoms.end());
  if (atoms.empty()) {
    set_status(app, "nothing to add \xE2\x80\x94 draw or select a structure first", 2.5);
    return;
  }
  std::vector<int32_t> source_atoms, source_bonds;
  MoleculeGraph templ = quorvane::extract_subgraph(g, atoms, &source_atoms, &source_bonds);
  quorvane::IdMap atom_map, bond_map;
  // source_atoms[i] is the old index of new atom i, and the maps turn that round: sources 5 and 8
  // give 5 to 0 and 8 to 1. The display records need this to follow their atoms and bonds.
  for (size_t i = 0; i < source_atoms.size(); ++i) atom_map[source_atoms[i]] = int32_t(i);
  for (size_t i = 0; i < source_bonds.size(); ++i) bond_map[source_bonds[i]] = int32_t(i);
  quorvane::remap_display_records(g, templ, atom_map, bond_map);

  const std::string path = user_template_folder(true) + "/" + kMyTemplatesFile;
  // Used for naming: with three entries loaded from this file the new one is "Template 4".
  size_t count = 0;
  for (const TemplateSet& ts : app.template_sets)
    if (ts.path == path) count = ts.entries.size();
  // A file there that is not a native document is left alone: writing the new
  // template would replace what it holds.
  std::vector<unsigned char> bytes;
  if (quorvane::file_exists(path) && quorvane::read_file_bytes(path, bytes) && !bytes.empty()) {
    static const char kHeader[] = "# Quorvane";
    // Compares the first 10 bytes, without the string's closing zero. A missing or empty file
    // skips this test and is written to.
    if (bytes.size() < sizeof kHeader - 1 ||
        !std::equal(kHeader, kHeader + sizeof kHeader - 1, bytes.begin())) {
      set_status(app, "could not read " + path, 2.5);
      return;
    }
  }
  if (!quorvane::add_to_my_templates(path, templ, "Template " + std::to_string(count + 1))) {
    set_status(app, "could not write " + path, 2.5);
    return;
  }
  TemplateSet set;
  if (!quorvane::load_template_document(path, 1, set)) {
    set_status(app, "could not read " + path, 2.5);
    return;
  }
  // Replacing or inserting a set below frees or moves graphs, so scenes stored under their
  // addresses must go.
  forget_template_thumbs(app);
  auto& sets = app.template_sets;
  auto same = std::find_if(sets.begin(), sets.end(), [&](const TemplateSet& s) { return s.path == path; });
  int32_t index;
  if (same != sets.end()) {
    *same = std::move(set);
    index = int32_t(same - sets.begin());
  } else {
    // A new set goes before the first one whose kind is not 0, or to the end: kinds 0, 0, 3 give
    // index 2. The index is taken first because insert invalidates the iterator.
    auto at = std::find_if(sets.begin(), sets.end(), [](const TemplateSet& s) { return s.kind != 0; });
    index = int32_t(at - sets.begin());
    sets.insert(at, std::move(set));
  }
  app.template_set_index = index;
  app.template_entry_index = -1;
  // No entry is chosen now, so the template tool would have nothing to place.
  if (app.current_tool == TOOL_TEMPLATE) app.current_tool = TOOL_SELECT;
  set_status(app, "added to My Templates", 2.5);
}
