/*
 * Lets the user define what an R number stands for and fill in the substituent table. A fragment
 * whose graph has member set to r is the definition of Rr, and its alternatives lie side by side
 * in that one graph. The prompt state in app.rgroup_prompt links the steps: opening it records the
 * parent fragment, text or a drawing adds members, and a click on the sheet then marks the
 * attachment atom. Code here must tell the fragment being edited, whose atoms are in
 * app.editor.graph, from the others, whose atoms are in their sheet object.
 */
#include "gui/commands/rgroup_windows.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "chem/rgroup_enumeration.h"
#include "core/graph_transfer.h"
#include "edit/atom_edits.h"
#include "edit/display_records.h"
#include "edit/edit_frame.h"
#include "edit/substituent_text.h"
#include "gui/canvas/menu_trace.h"
#include "gui/commands/markush_commands.h"
#include "platform/ui/imgui_compat.h"
#include "workspace/state/app_state.h"
#include "workspace/commands/command_targets.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/commands/selection_helpers.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"

using quorvane::GraphWithStyle;
using quorvane::MoleculeGraph;
using quorvane::PlacedFragment;
using quorvane::Sheet;
using quorvane::SheetObject;
namespace ik = quorvane::imgui_compat;

namespace {

// The AtomQuery kind of an R site; the r_numbers of such a query say which R-groups may stand
// there.
constexpr uint8_t kRSiteQuery = 1;
const ImVec4 kRed(0.9f, 0.3f, 0.3f, 1.0f);
const ImVec4 kOrange(0.95f, 0.65f, 0.2f, 1.0f);

bool is_rsite(const MoleculeGraph& g, int32_t a) {
  const auto it = g.atom_queries.find(a);
  return it != g.atom_queries.end() && it->second.kind == kRSiteQuery;
}

const MoleculeGraph& graph_of(const AppState& app, const PlacedFragment& f) {
  // While a fragment is being edited its sheet copy can lag behind the editor, so reading f.graph
  // directly could give old atoms or an old member number.
  return f.id == app.edited_fragment_id ? app.editor.graph : f.graph;
}

struct Extent {
  // Tells an empty graph from one whose atoms all lie at the origin.
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
Extent extent_of(const MoleculeGraph& g) {
  Extent e;
  for (int32_t a : g.atom_slots()) {
    const quorvane::AtomRecord& r = g.atoms[size_t(a)];
    // The first atom sets all four edges. Starting from zero would pull the origin in: atoms at x
    // 5 and 8 must give 5 to 8, not 0 to 8.
    if (!e.any) e = {true, r.x, r.y, r.x, r.y};
    e.x0 = std::min(e.x0, r.x), e.x1 = std::max(e.x1, r.x);
    e.y0 = std::min(e.y0, r.y), e.y1 = std::max(e.y1, r.y);
  }
  return e;
}

int first_attachment_atom(const MoleculeGraph& g) {
  // Entries with no bits set or with a dead atom are passed over, so the presence of a map entry
  // alone does not count as an attachment point.
  for (const auto& [atom, bits] : g.attachment_points)
    if (bits != 0 && g.is_atom_live(atom)) return atom;
  return -1;
}

bool has_attachment_bits(const MoleculeGraph& g) { return first_attachment_atom(g) >= 0; }

// Places each member to the right of the graph (0.8 units apart), which becomes
// the definition of R-group number r.
void append_rgroup_members(MoleculeGraph& target, const std::vector<MoleculeGraph>& alternatives, int r) {
  GraphWithStyle work;
  // The merge works on a GraphWithStyle, so the graph is moved in here and moved back at the end;
  // target must not be read in between.
  work.graph = std::move(target);
  Extent e = extent_of(work.graph);
  float y0 = 0;
  // New alternatives line up with the height of the first attachment atom, or with the middle of
  // the drawing when no atom is marked. An empty graph uses height 0.
  if (const int a = first_attachment_atom(work.graph); a >= 0)
    y0 = work.graph.atoms[size_t(a)].y;
  else if (e.any)
    y0 = (e.y0 + e.y1) / 2;
  // With the right edge at 4.0, x0 is 4.8 and the first merge is given 5.6; for an empty graph it
  // is given 0.8.
  float x0 = e.any ? quorvane::right_edge(work.graph) + 0.8f : 0.0f;
  for (const MoleculeGraph& alt : alternatives) {
    quorvane::merge_graph_into_editor(work, alt, x0 + 0.8f, y0, 1.0f);
    // Measured again after each merge, so the next alternative starts beyond the one just added.
    x0 = quorvane::right_edge(work.graph) + 0.8f;
  }
  work.graph.member = r;
  target = std::move(work.graph);
}

PlacedFragment* fragment_by_id(AppState& app, int32_t id) {
  // The result points into the sheet's object list, so fetch it again by id after objects have
  // been added.
  Sheet* s = app.document.current_sheet();
  SheetObject* o = s ? s->object_by_id(id) : nullptr;
  return o ? o->as_fragment() : nullptr;
}

void reset_prompt(AppState& app) { app.rgroup_prompt = RGroupPrompt{}; }

// Where a new member goes: below the root and every member, at its left edge.
void place_new_member(AppState& app, PlacedFragment& f) {
  // The parent recorded by the prompt comes first; the fragment now being edited stands in when
  // that one is not on the sheet.
  const PlacedFragment* root = fragment_by_id(app, app.rgroup_prompt.root);
  if (!root) root = edited_placement(app);
  // These values hold when there is neither a parent nor an edited placement.
  float s = app.new_fragment_scale, left = 30, bottom = 30;
  if (root) {
    s = root->scale > 0 ? root->scale : app.new_fragment_scale;
    const Extent e = extent_of(graph_of(app, *root));
    if (e.any) {
      // Sheet position is scale times graph position plus the fragment's offset; the sum further
      // down is the reverse of this.
      left = s * e.x0 + root->x;
      bottom = s * e.y1 + root->y;
    }
    // Moves the bottom down to the lowest existing member, so definitions of several R numbers
    // stack under each other.
    for (const SheetObject& o : app.document.current_sheet()->objects)
      if (const PlacedFragment* m = o.as_fragment()) {
        const MoleculeGraph& g = graph_of(app, *m);
        const Extent me = extent_of(g);
        if (g.member > 0 && me.any) bottom = std::max(bottom, m->scale * me.y1 + m->y);
      }
  }
  const Extent ne = extent_of(f.graph);
  f.scale = s;
  // Subtracting the new graph's own left and top edge makes the result independent of its
  // coordinates. With s 10, left 30, bottom 50 and a top left corner at (0.8, -0.5), f.x is 52 and
  // f.y is 71, so the corner lands at 60 and 66: three units in and 1.6 units below.
  f.x = left + 3 * s - s * (ne.any ? ne.x0 : 0);
  f.y = bottom + 1.6f * s - s * (ne.any ? ne.y0 : 0);
}

}  // namespace

const PlacedFragment* find_rgroup_member(const AppState& app, int r) {
  const Sheet* s = app.document.current_sheet();
  if (!s) return nullptr;
  for (const SheetObject& o : s->objects)
    if (const PlacedFragment* f = o.as_fragment())
      if (graph_of(app, *f).member == r) return f;
  return nullptr;
}

bool rgroup_member_has_atoms(const AppState& app, int r) {
  const PlacedFragment* f = find_rgroup_member(app, r);
  return f && graph_of(app, *f).atom_slot_count > 0;
}

void open_rgroup_prompt(AppState& app, int r, int32_t site_atom, const std::string& replaced_label) {
  // Clears the typed text, message and picking state of an earlier prompt before the new values go
  // in.
  reset_prompt(app);
  RGroupPrompt& p = app.rgroup_prompt;
  p.open = true;
  p.first_frame = true;
  p.r = r;
  // The parent is whatever fragment is being edited at the call, so call this while the structure
  // with the R site is in the editor.
  p.root = app.edited_fragment_id;
  p.site_atom = site_atom;
  p.replaced_label = replaced_label;
}

int add_rgroup_members_from_text(AppState& app, int r, const std::string& text, std::string& message) {
  message.clear();
  std::vector<MoleculeGraph> alternatives;
  // All pieces are read before anything is changed. One unreadable piece in a list of three
  // therefore adds none of them.
  for (const std::string& piece : quorvane::split_group_list(text)) {
    MoleculeGraph g;
    std::string error;
    if (!quorvane::read_rgroup_member(piece, g, &error)) {
      message = error;
      return 0;
    }
    alternatives.push_back(std::move(g));
  }
  if (alternatives.empty()) {
    message = "type one or more groups, e.g. H, CH3, OAc";
    return 0;
  }
  Sheet* sheet = app.document.current_sheet();
  if (!sheet) return 0;
  // Pushed only after the checks above, so rejected input leaves no empty undo step.
  push_undo(app);
  if (const PlacedFragment* found = find_rgroup_member(app, r)) {
    // If the member is the fragment being edited, the editor's graph has to be extended; a change
    // to its sheet copy would not reach the atoms on screen.
    if (found->id == app.edited_fragment_id) {
      append_rgroup_members(app.editor.graph, alternatives, r);
    } else {
      PlacedFragment* m = fragment_by_id(app, found->id);
      append_rgroup_members(m->graph, alternatives, r);
    }
  } else {
    PlacedFragment f;
    f.id = app.document.next_object_id++;
    f.style = app.editor.style;
    // The graph must be filled before place_new_member measures it, and the fragment is placed
    // before it joins the sheet, so it is not counted among the existing members.
    append_rgroup_members(f.graph, alternatives, r);
    place_new_member(app, f);
    app.document.current_sheet()->objects.emplace_back(std::move(f));
  }
  ++app.sheet_change_counter;
  return int(alternatives.size());
}

std::vector<int32_t> free_drawing_atoms(const AppState& app) {
  const MoleculeGraph& g = app.editor.graph;
  // Atoms the user points at: the selected and current atoms plus both ends of the selected and
  // current bonds. A piece is chosen as a whole when it contains one of them.
  std::set<int32_t> seeds;
  for (int32_t a : app.selection.atoms) seeds.insert(a);
  if (app.selection.current_atom >= 0) seeds.insert(app.selection.current_atom);
  auto ends = [&](int32_t b) {
    // Also turns away a current_bond that names no bond, such as a negative one.
    if (!g.is_bond_live(b)) return;
    seeds.insert(g.bonds[size_t(b)].atom1);
    seeds.insert(g.bonds[size_t(b)].atom2);
  };
  for (int32_t b : app.selection.bonds) ends(b);
  ends(app.selection.current_bond);
  std::vector<int32_t> out;
  const std::vector<int32_t>* latest = nullptr;
  const std::vector<std::vector<int32_t>> pieces = quorvane::connected_components(g);
  for (const std::vector<int32_t>& piece : pieces) {
    // A piece with an R site is the parent structure and is never offered as a group, even when it
    // is selected.
    if (std::any_of(piece.begin(), piece.end(), [&](int32_t a) { return is_rsite(g, a); })) continue;
    if (std::any_of(piece.begin(), piece.end(), [&](int32_t a) { return seeds.count(a) != 0; }))
      out.insert(out.end(), piece.begin(), piece.end());
    // Fallback for when no free piece holds a seed: the piece whose last listed atom has the
    // highest number. Of pieces ending in atoms 6 and 11 it is the second.
    if (!latest || piece.back() > latest->back()) latest = &piece;
  }
  if (out.empty() && latest) out = *latest;
  std::sort(out.begin(), out.end());
  return out;
}

bool use_drawing_as_member(AppState& app, int r, std::string& message) {
  message.clear();
  const int m = app.editor.graph.member;
  // Refused before any change, because the drawing in the editor would otherwise be taken out of
  // one definition and put into another.
  if (m > 0) {
    message = "this drawing is already a member of R" + std::to_string(m);
    return false;
  }
  const std::vector<int32_t> atoms = free_drawing_atoms(app);
  if (atoms.empty()) {
    message = "draw the group on the sheet first (not attached to the structure with R" + std::to_string(r) + ")";
    return false;
  }
  push_undo(app);
  // When the editor holds nothing but the group and Rr has no definition yet, the fragment itself
  // is marked as the member and no atoms move.
  const bool whole = int(atoms.size()) == app.editor.graph.atom_slot_count;
  const PlacedFragment* existing = find_rgroup_member(app, r);
  if (whole && !existing) {
    quorvane::set_rgroup_membership(app.editor, r);
  } else {
    // Copied out before the loop below deletes the same atoms from the parent.
    MoleculeGraph piece = quorvane::extract_subgraph(app.editor.graph, atoms);
    // The piece starts without queries, points or a member number; the prompt asks for the
    // attachment atom afterwards.
    piece.atom_queries.clear();
    piece.attachment_points.clear();
    piece.member = 0;
    for (int32_t a : atoms)
      if (app.editor.graph.is_atom_live(a)) quorvane::delete_atom(app.editor, a);
    if (existing) {
      // The edited graph was found above not to be a member, so for a positive r this is another
      // fragment and its sheet copy is the one to change.
      PlacedFragment* member = fragment_by_id(app, existing->id);
      const Extent me = extent_of(member->graph), pe = extent_of(piece);
      const int att = first_attachment_atom(member->graph);
      // Read before the member's graph is moved into work.
      const float y0 = att >= 0 ? member->graph.atoms[size_t(att)].y : 0.0f;
      GraphWithStyle work;
      work.graph = std::move(member->graph);
      // The offset places the piece's left edge 1.6 units past the member and its middle at height
      // y0. With the member ending at 4.0 and the piece starting at 10, the x offset is -4.4,
      // which brings the left edge to 5.6.
      quorvane::merge_graph_into_editor(work, piece, (me.any ? quorvane::right_edge(work.graph) : 0) + 1.6f - pe.x0,
                                        y0 - (pe.y0 + pe.y1) / 2, 1.0f);
      work.graph.member = r;
      member->graph = std::move(work.graph);
      // The parent, now without the piece, is written back to its sheet object before the editor
      // turns to the member.
      store_editor_to_sheet(app);
      set_edited_fragment(app, member->id);
    } else {
      PlacedFragment f;
      f.id = app.document.next_object_id++;
      f.style = app.editor.style;
      // The piece keeps its graph coordinates, so taking over the parent's offset and scale leaves
      // the drawing where the user drew it.
      if (const PlacedFragment* home = edited_placement(app)) {
        f.x = home->x, f.y = home->y, f.scale = home->scale;
      } else {
        f.scale = app.new_fragment_scale;
      }
      piece.member = r;
      f.graph = std::move(piece);
      // Kept aside because f is moved into the sheet before the id is needed again.
      const int32_t id = f.id;
      store_editor_to_sheet(app);
      app.document.current_sheet()->objects.emplace_back(std::move(f));
      set_edited_fragment(app, id);
    }
  }
  // The selected numbers refer to atoms of the graph as it was before the group was taken.
  app.selection.clear();
  ++app.sheet_change_counter;
  return true;
}

bool pick_attachment_point(AppState& app, int32_t atom) {
  RGroupPrompt& p = app.rgroup_prompt;
  MoleculeGraph& g = app.editor.graph;
  // False tells the caller that the click was not used: the prompt is closed, no point is being
  // picked, or the editor does not hold a member of the prompt's R number.
  if (!p.open || (p.picking != 1 && p.picking != 2) || g.member != p.r || !g.is_atom_live(atom)) return false;
  const int bit = p.picking;
  // One graph can hold several alternatives, each with its own points, so only the connected piece
  // around the clicked atom is changed.
  const std::vector<int32_t> piece = quorvane::component_atoms(app.editor.graph, atom);
  push_undo(app);
  for (int32_t a : piece) {
    if (a == atom) continue;
    const auto it = g.attachment_points.find(a);
    if (it != g.attachment_points.end() && (it->second & bit))
      quorvane::set_attachment_points(app.editor, a, it->second & ~bit);
  }
  const auto it = g.attachment_points.find(atom);
  // Adds the bit to what the atom already has, so one atom can serve as both points: 2 with bit 1
  // added becomes 3.
  quorvane::set_attachment_points(app.editor, atom, (it == g.attachment_points.end() ? 0 : it->second) | bit);
  // One click sets one point; the next point has to be requested again in the prompt.
  p.picking = 0;
  app.selection.current_atom = -1;
  return true;
}

void rgroup_menu(AppState& app) {
  if (!menu_trace::begin_menu("R-Group")) return;
  const int m = app.editor.graph.member;
  if (menu_trace::begin_menu("Define as Member of")) {
    if (menu_trace::item("Not a member", nullptr, m == 0)) quorvane::set_rgroup_membership(app.editor, 0);
    for (int r = 1; r <= 9; ++r) {
      const std::string label = "R" + std::to_string(r);
      if (menu_trace::item(label.c_str(), nullptr, m == r)) {
        quorvane::set_rgroup_membership(app.editor, r);
        // The hint is needed only while no atom of the new member is marked.
        if (!has_attachment_bits(app.editor.graph))
          set_status(app, "now mark where each alternative attaches: right-click its atom > Query Atom > Attachment Point", 6);
      }
    }
    ImGui::EndMenu();
  }
  const MoleculeGraph& g = app.editor.graph;
  if (m == 0) {
    std::set<int> seen;
    for (const auto& [atom, q] : g.atom_queries) {
      if (!g.is_atom_live(atom) || q.kind != kRSiteQuery) continue;
      for (int r : q.r_numbers) {
        // Several sites can carry the same number, and one site several numbers. Each number gets
        // one entry, tied to the first site met.
        if (!seen.insert(r).second) continue;
        const std::string label = "Define R" + std::to_string(r) + "...";
        if (menu_trace::item(label.c_str())) open_rgroup_prompt(app, r, atom, "");
      }
    }
  }
  Sheet* sheet = app.document.current_sheet();
  if (m > 0 && sheet) {
    ImGui::Separator();
    char line[96];
    std::snprintf(line, sizeof line, "R%d logic (used by search/export, not enumeration)", m);
    menu_trace::text_disabled(line);
    const auto it = sheet->rlogic.find(m);
    // The widgets edit a copy that is stored only on a change, so merely opening the menu creates
    // no logic entry for this member.
    quorvane::RLogic logic = it == sheet->rlogic.end() ? quorvane::RLogic{} : it->second;
    char occurrence[64];
    std::snprintf(occurrence, sizeof occurrence, "%s", logic.occurrence.c_str());
    bool changed = false;
    ImGui::SetNextItemWidth(120);
    if (ImGui::InputText("Occurrence", occurrence, sizeof occurrence)) changed = true;
    // Must directly follow the input it asks about, since ImGui answers for the last item drawn.
    if (ImGui::IsItemActivated()) push_undo(app);
    if (ImGui::Checkbox("RestH (unfilled sites are H)", &logic.rest_h)) {
      // A checkbox changes on a single click, so the step is pushed with the change; the copy has
      // not been stored yet.
      push_undo(app);
      changed = true;
    }
    ImGui::SetNextItemWidth(120);
    if (ImGui::InputInt("If present, then R", &logic.if_then, 1, 100)) {
      // Keeps the number within 0 to 32: typing 40 stores 32, and stepping below zero stores 0.
      logic.if_then = std::clamp(logic.if_then, 0, 32);
      changed = true;
    }
    if (ImGui::IsItemActivated()) push_undo(app);
    if (changed) {
      logic.occurrence = occurrence;
      sheet->rlogic[m] = logic;
    }
  }
  ImGui::Separator();
  // Table and enumeration start from the parent structure, so both stay disabled while a member is
  // being edited or no R site exists.
  const bool root = m == 0 && has_rgroup_atoms(app);
  if (menu_trace::item("Substituent Table...", nullptr, false, root)) app.subst_table_open = true;
  if (menu_trace::item("Enumerate Markush Structures", nullptr, false, root)) enumerate_markush(app);
  ImGui::EndMenu();
}

void rgroup_prompt_window(AppState& app, float canvas_x, float canvas_y) {
  RGroupPrompt& p = app.rgroup_prompt;
  if (!p.open) return;
  // The parent can disappear while the prompt is open, and the prompt has nothing to refer to
  // without it.
  if (!fragment_by_id(app, p.root)) {
    reset_prompt(app);
    return;
  }
  const std::string L = "R" + std::to_string(p.r);
  const MoleculeGraph& g = app.editor.graph;
  if (p.first_frame) {
    ImVec2 at(canvas_x + 80, canvas_y + 80);
    if (p.root == app.edited_fragment_id && g.is_atom_live(p.site_atom)) {
      const quorvane::AtomRecord& r = g.atoms[size_t(p.site_atom)];
      // Screen position of the site plus a small gap. With scale 40, x 2, canvas_x 100 and view
      // offset 10, the window starts at 80 + 100 + 10 + 24 = 214.
      at = ImVec2(app.view.graph_scale * r.x + canvas_x + app.view.graph_offset.x + 24,
                  app.view.graph_scale * r.y + canvas_y + app.view.graph_offset.y + 18);
    }
    ImGui::SetNextWindowPos(at, ImGuiCond_Always, ImVec2(0, 0));
  }
  bool open = true;
  bool close = false;
  // ImGui takes the window's identity from the part after "###", so it remains the same window
  // when the R number in the title changes.
  const std::string title = "Define " + L + "###RGroupPrompt";
  if (!ImGui::Begin(title.c_str(), &open,
                    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize |
                        ImGuiWindowFlags_NoSavedSettings)) {
    // ImGui requires End after Begin even when Begin returns false.
    ImGui::End();
    if (!open) reset_prompt(app);
    return;
  }
  // The member line.
  const quorvane::RGroupMembers alts = rgroup_alternatives(app);
  std::string list;
  bool missing_point = false;
  if (const auto it = alts.find(p.r); it != alts.end())
    for (const MoleculeGraph& alt : it->second) {
      if (!list.empty()) list += ", ";
      list += quorvane::rgroup_member_text(alt);
      // One unmarked alternative is enough to disable the Enumerate button further down.
      if (!has_attachment_bits(alt)) {
        list += " (?)";
        missing_point = true;
      }
    }
  if (list.empty())
    ImGui::TextDisabled("%s = (not defined yet)", L.c_str());
  else
    ImGui::Text("%s = %s", L.c_str(), list.c_str());
  if (missing_point) ImGui::TextColored(kRed, "(?) = no attachment point yet: Point 1, then click its atom");
  if (!p.replaced_label.empty() && p.replaced_label != "C")
    ImGui::TextDisabled("%s replaces the %s here (type %s%s to keep it)", L.c_str(), p.replaced_label.c_str(),
                        p.replaced_label.c_str(), L.c_str());
  if (p.first_frame) ImGui::SetKeyboardFocusHere();
  ImGui::SetNextItemWidth(200);
  const bool entered = ImGui::InputTextWithHint("##rgtext", "H, CH3, OAc, *C1CCCC1 ...", p.input, sizeof p.input,
                                                ImGuiInputTextFlags_EnterReturnsTrue);
  menu_trace::note("##rgtext", menu_trace::Kind::Widget);
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip(
        "Group names (H, CH3, OAc, Bn, Boc ...) or SMILES, comma-separated.\nIn SMILES the first atom attaches, or "
        "mark it with *:\n*C(C)=O is acetyl, CC=O would be CH2CHO.");
  ImGui::SameLine();
  const bool add = ImGui::Button("Add");
  menu_trace::note("Add", menu_trace::Kind::Widget);
  if (entered || add) {
    if (add_rgroup_members_from_text(app, p.r, p.input, p.message) > 0) {
      p.input[0] = 0;
      // Enter adds and finishes, while the Add button leaves the prompt open for more. A failed
      // add keeps the text and shows the message.
      if (entered) close = true;
    }
  }
  if (!p.message.empty()) ImGui::TextColored(kRed, "%s", p.message.c_str());
  ImGui::Separator();
  if (!p.drawing) {
    const char* draw_label = list.empty() ? "Draw..." : "Draw another...";
    if (ImGui::SmallButton(draw_label)) p.drawing = true;
    menu_trace::note(draw_label, menu_trace::Kind::Widget);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Draw %s yourself on the sheet, then mark where it connects", L.c_str());
  } else {
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 280);
    ImGui::TextUnformatted(
        "Draw the group anywhere on the sheet (not bonded to the structure), select it if there are several, then:");
    ImGui::PopTextWrapPos();
    const std::string use = "Use drawing as " + L;
    // The drawing is taken only on a click; on success the next click on one of its atoms sets
    // point 1.
    if (ImGui::SmallButton(use.c_str()) && use_drawing_as_member(app, p.r, p.message)) {
      p.drawing = false;
      p.picking = 1;
    }
    ImGui::SameLine();
    if (ImGui::SmallButton("Cancel")) p.drawing = false;
  }
  // Offered only while the editor holds the member instead of the parent, which are the conditions
  // under which a picked atom can be marked.
  if (app.editor.graph.member == p.r && app.edited_fragment_id != p.root) {
    ImGui::TextDisabled("Connects to the parent at:");
    for (int point : {1, 2}) {
      ImGui::SameLine();
      // Read before the button can change p.picking, so the style push and pop below stay paired
      // in the frame of the click.
      const bool active = p.picking == point;
      if (active) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
      if (ImGui::SmallButton(point == 1 ? "Point 1" : "Point 2")) p.picking = active ? 0 : uint8_t(point);
      if (active) ImGui::PopStyleColor();
      if (ImGui::IsItemHovered())
        ImGui::SetTooltip(point == 1 ? "Then click the atom of the drawing that bonds to the parent"
                                     : "A second bond to the parent (a bridging group)");
    }
    ImGui::SameLine();
    if (ImGui::SmallButton("Clear")) {
      push_undo(app);
      // Collected first, because changing the points may alter the map being walked.
      std::vector<int32_t> marked;
      for (const auto& [atom, bits] : app.editor.graph.attachment_points)
        if (bits != 0) marked.push_back(atom);
      for (int32_t a : marked) quorvane::set_attachment_points(app.editor, a, 0);
    }
    if (p.picking != 0)
      ImGui::TextColored(kOrange, "Click the atom that bonds to the parent");
    else if (!has_attachment_bits(app.editor.graph))
      ImGui::TextColored(kRed, "No attachment point yet");
  }
  ImGui::Separator();
  if (ImGui::SmallButton("Done")) close = true;
  menu_trace::note("Done", menu_trace::Kind::Widget);
  ImGui::SameLine();
  ImGui::BeginDisabled(missing_point);
  if (ImGui::SmallButton("Enumerate")) {
    // enumerate_markush works from the parent, so the editor returns to it if a member was being
    // edited.
    if (app.edited_fragment_id != p.root) set_edited_fragment(app, p.root);
    enumerate_markush(app);
  }
  menu_trace::note("Enumerate", menu_trace::Kind::Widget, !missing_point);
  ImGui::EndDisabled();
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
    ImGui::SetTooltip(missing_point ? "Every alternative needs an attachment point first"
                                    : "Draw every compound the R-groups on this sheet stand for");
  ImGui::SameLine();
  ImGui::TextDisabled("Esc: leave %s undefined", L.c_str());
  if (ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) && ik::is_key_pressed(ik::Key::Escape, false)) {
    // The first Escape only ends picking; another one closes the prompt.
    if (p.picking != 0)
      p.picking = 0;
    else
      close = true;
  }
  ImGui::End();
  p.first_frame = false;
  if (close || !open) {
    // p refers to the prompt that reset_prompt clears, so the id is copied first. It then brings
    // the parent back into the editor if it still exists.
    const int32_t root = p.root;
    reset_prompt(app);
    if (app.edited_fragment_id != root && fragment_by_id(app, root)) set_edited_fragment(app, root);
  }
}

void substituent_table_window(AppState& app) {
  if (!app.subst_table_open) return;
  ImGui::SetNextWindowPos(ImVec2(420, 160), ImGuiCond_FirstUseEver, ImVec2(0, 0));
  bool open = true;
  if (!ImGui::Begin("Substituent Table", &open, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
    ImGui::End();
    if (!open) app.subst_table_open = false;
    return;
  }
  MoleculeGraph& g = app.editor.graph;
  const std::vector<int> sites = quorvane::rgroup_numbers_in_use(g);
  // The table belongs to the parent, so a member graph or one without numbered sites gets only the
  // hint.
  if (sites.empty() || g.member > 0) {
    ImGui::TextWrapped("Select the SKELETON and give it numbered R-sites first: Enter on an atom, type R1.");
    ImGui::End();
    if (!open) app.subst_table_open = false;
    return;
  }
  ImGui::TextDisabled("One row per compound. Values: H, CH3, Me, OMe, OAc, OH, Cl ... (the label lexicon)");
  // The row to delete is remembered until the table is finished, since erasing inside the loop
  // would shift the rows still being drawn.
  int remove = -1;
  // One column for each site plus the row name and the delete button: three sites make five
  // columns.
  if (ImGui::BeginTable("##subst", int(sites.size()) + 2,
                        ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_Borders)) {
    ImGui::TableSetupColumn("No.");
    for (int r : sites) ImGui::TableSetupColumn(("R" + std::to_string(r)).c_str());
    ImGui::TableSetupColumn("");
    ImGui::TableHeadersRow();
    std::string headers = "No.";
    for (int r : sites) headers += ",R" + std::to_string(r);
    menu_trace::note(("columns " + headers).c_str(), menu_trace::Kind::Text);
    for (size_t i = 0; i < g.rgroup_rows.size(); ++i) {
      quorvane::RGroupRow& row = g.rgroup_rows[i];
      ImGui::PushID(int(i));
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      char name[24];
      std::snprintf(name, sizeof name, "%s", row.name.c_str());
      ImGui::SetNextItemWidth(56);
      if (ImGui::InputText("##n", name, sizeof name)) row.name = name;
      if (ImGui::IsItemActivated()) push_undo(app);
      for (int r : sites) {
        ImGui::TableNextColumn();
        // The input labels repeat in each row and column, so the row index and the R number
        // together make their ids distinct.
        ImGui::PushID(r);
        // Indexing creates an empty value when the row has none for this site, as happens after a
        // new R number is added to the structure.
        std::string& value = row.values[r];
        char v[48];
        std::snprintf(v, sizeof v, "%s", value.c_str());
        ImGui::SetNextItemWidth(84);
        // The cell shows at most 47 characters; the stored value is overwritten only when the user
        // edits it.
        if (ImGui::InputText("##v", v, sizeof v)) value = v;
        if (ImGui::IsItemActivated()) push_undo(app);
        ImGui::PopID();
      }
      ImGui::TableNextColumn();
      if (ImGui::SmallButton("x")) remove = int(i);
      ImGui::PopID();
    }
    ImGui::EndTable();
  }
  if (remove >= 0) {
    push_undo(app);
    g.rgroup_rows.erase(g.rgroup_rows.begin() + remove);
  }
  const bool add_row = ImGui::Button("+ Row");
  menu_trace::note("+ Row", menu_trace::Kind::Widget);
  if (add_row) {
    push_undo(app);
    quorvane::RGroupRow row;
    // The name continues from the last row, and the first row is "1". Each site starts as H, so a
    // new row is complete at once.
    row.name = g.rgroup_rows.empty() ? "1" : quorvane::next_row_label(g.rgroup_rows.back().name);
    for (int r : sites) row.values[r] = "H";
    g.rgroup_rows.push_back(std::move(row));
  }
  ImGui::SameLine();
  if (ImGui::Button("Draw Compounds")) draw_substituent_table_compounds(app);
  ImGui::End();
  if (!open) app.subst_table_open = false;
}
