/*
 * Opens, closes and commits the in-place edit of an atom label or a sheet text. Opening sets the
 * target, fills the shared styled state and copies its plain text into the buffer. A commit takes
 * the atom or the text path by label_edit_atom; the atom path tries an element with an R-site,
 * then a query, then a substituent, and last an element with display text. Both paths end by
 * clearing the target and going back to the select tool.
 */
#include "gui/commands/label_editing.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "chem/query_labels.h"
#include "core/elements.h"
#include "depict/atom_labels.h"
#include "depict/rich_markup.h"
#include "depict/rich_markup_convert.h"
#include "edit/atom_edits.h"
#include "edit/atom_geometry.h"
#include "edit/display_records.h"
#include "edit/substituent_text.h"
#include "gui/canvas/rich_text_editor.h"
#include "gui/commands/rgroup_windows.h"
#include "workspace/state/app_state.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"

using namespace quorvane;

namespace {

void copy_text(const std::string& text, char* buffer, int size) { copy_utf8_to_buffer(text, buffer, size); }

std::string trim_text(const std::string& s) {
  // Text of blanks alone comes back empty, which commit_text relies on to delete or skip a text.
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// True also when nothing follows, so the H of "CH" counts as a hydride tail just like the H2 of
// "CH2".
bool all_digits(const std::string& s, size_t from) {
  for (size_t i = from; i < s.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// The test for a number matters to callers, which read r_numbers.front() unchecked.
bool is_rsite(const AtomQuery& q) { return q.kind == 1 && !q.r_numbers.empty(); }

// The element of a typed label that is no exact symbol, by its first letters.
int element_by_first_letters(const std::string& t) {
  // The first matching prefix wins and case counts: "OTBS" gives 8, while "Boc" matches none and
  // falls back to 6.
  static constexpr std::pair<const char*, int> kPrefixes[] = {
      {"O", 8}, {"N", 7}, {"F", 9}, {"Cl", 17}, {"Br", 35}, {"I", 53}, {"S", 16}, {"P", 15}, {"H", 1}};
  for (const auto& [prefix, z] : kPrefixes)
    if (t.rfind(prefix, 0) == 0) return z;
  return 6;
}

// The element and R-site of a label such as "OR1" or "CH2R1": the prefix must be an
// element symbol other than hydrogen (a hydride "H<digits>" tail cut off).
bool read_rsite_suffix(const std::string& t, int& element, AtomQuery& query, std::string& before_r) {
  // Searching from the second character leaves a bare "R1" to the query reading; an R at the very
  // end, as in "OR", is refused.
  const size_t r = t.find('R', 1);
  if (r == std::string::npos || r + 1 >= t.size()) return false;
  AtomQuery q;
  if (!parse_atom_query_text(t.substr(r), q) || !is_rsite(q)) return false;
  std::string prefix = t.substr(0, r);
  if (prefix.size() > 1)
    for (size_t h = 1; h < prefix.size(); ++h)
      if (prefix[h] == 'H' && all_digits(prefix, h + 1)) {
        prefix.resize(h);
        break;
      }
  const int z = element_number(prefix);
  if (z < 2 || z > 118) return false;
  // The outputs are written only after every check has passed, so a false result leaves them
  // untouched.
  element = z;
  query = q;
  before_r = t.substr(0, r);
  return true;
}

void close_atom_editor(AppState& app) {
  app.label_edit_atom = -1;
  app.inplace.inline_edit_active = false;
  app.current_tool = TOOL_SELECT;
}

void commit_atom_label(AppState& app) {
  UndoStep step(app);  // the label and all it changes are one step
  GraphWithStyle& ed = app.editor;
  MoleculeGraph& g = ed.graph;
  const int atom = app.label_edit_atom;
  // The atom may have gone while the editor was open; the typed text is then dropped.
  if (!g.is_atom_live(atom)) {
    close_atom_editor(app);
    return;
  }
  const std::string raw = app.inplace.label_edit_text;
  // The plain text decides what the label means; the markup matters only for the last reading,
  // where styling is kept.
  const std::string markup = edit_result_markup(app.inplace.styled_edit_state, app.inplace.label_edit_text);

  int element = 0;
  AtomQuery query;
  std::string before_r;
  // "OR1" turns the edited atom into oxygen and bonds a new atom to it, which carries the R1
  // query.
  if (read_rsite_suffix(raw, element, query, before_r)) {
    push_undo(app);
    set_atom_element(ed, atom, element);
    const VecPt d = new_bond_direction(g, atom);
    const AtomRecord& a = g.atoms[size_t(atom)];
    const int32_t site = add_bonded_atom(ed, a.x + d.x, a.y + d.y, 6, atom, 0);
    if (site >= 0) set_atom_query(ed, site, query);
    app.atom_label_texts.erase(atom);
    close_atom_editor(app);
    // The prompt opens only if the site was added and its R number has no atoms yet.
    if (site >= 0 && !rgroup_member_has_atoms(app, query.r_numbers.front()))
      open_rgroup_prompt(app, query.r_numbers.front(), site, before_r);
    return;
  }

  if (AtomQuery q; parse_atom_query_text(raw, q)) {
    // Noted before the query replaces the atom's content, as the prompt is given the old label; a
    // contraction's label is preferred to the symbol.
    std::string present;
    const int z = g.atoms[size_t(atom)].elem;
    if (z > 0) {
      present = element_symbol(z);
      if (const Contraction* c = g.find_contraction(atom)) present = c->label;
    }
    if (app.atom_label_texts.count(atom)) push_undo(app);
    app.atom_label_texts.erase(atom);
    set_atom_query(ed, atom, q);
    close_atom_editor(app);
    if (is_rsite(q) && !rgroup_member_has_atoms(app, q.r_numbers.front()))
      open_rgroup_prompt(app, q.r_numbers.front(), atom, present);
    return;
  }

  if (attach_substituent_text(ed, atom, raw)) {
    app.atom_label_texts.erase(atom);
    set_status(app, "expanded " + raw, 2.5);
    close_atom_editor(app);
    return;
  }

  int z = element_number(raw);
  if (z == 0) z = element_by_first_letters(raw);
  std::string plain;
  std::vector<RichSpan> spans;
  split_rich_text(markup, plain, spans);
  // An empty label has no spans and so never counts as uniform.
  bool uniform = !spans.empty();
  for (const RichSpan& s : spans) uniform = uniform && s == spans.front();
  // What the atom will look like, so that one undo step is recorded when anything
  // besides the element changes too.
  const AtomRecord before = g.atoms[size_t(atom)];
  const auto override_it = app.atom_label_texts.find(atom);
  const bool had_override = override_it != app.atom_label_texts.end();
  if (z != before.elem) set_atom_element(ed, atom, z);
  // Compared after the element is set, so the typed text is held against the new element's own
  // label. On a match the style goes into the atom's fields and no label text is stored; otherwise
  // the markup is stored for the atom.
  const bool plain_label = uniform && plain == atom_label_text(g, atom, ed.style);
  if (plain_label) {
    const RichSpan& s = spans.front();
    // Clears the bold and italic bits and keeps the others: flags 6 become 4, and a bold span
    // makes that 5.
    uint8_t flags = uint8_t(g.atoms[size_t(atom)].label_flags & ~3u);
    if (s.bold == 1) flags |= 1;
    if (s.italic == 1) flags |= 2;
    // The mask drops the bit that marks a colour as set: 0x1FF0000 is stored as 0xFF0000.
    const int32_t colour = s.colour ? (s.colour & 0xFFFFFF) : 0;
    // A missing entry means that no family is set, so an empty span family matches only when there
    // is no entry.
    const auto fam = g.label_family.find(atom);
    const bool family_same = s.family.empty() ? fam == g.label_family.end()
                                              : fam != g.label_family.end() && fam->second == s.family;
    if (had_override || flags != g.atoms[size_t(atom)].label_flags || colour != g.atoms[size_t(atom)].color ||
        !family_same)
      push_undo(app);
    app.atom_label_texts.erase(atom);
    AtomRecord& r = g.atoms[size_t(atom)];
    r.label_flags = flags;
    r.color = colour;
    if (s.family.empty())
      g.label_family.erase(atom);
    else
      g.label_family[atom] = s.family;
  } else {
    // Committing unchanged markup pushes no undo.
    if (!had_override || override_it->second != markup) push_undo(app);
    app.atom_label_texts[atom] = markup;
  }
  ++app.sheet_change_counter;
  close_atom_editor(app);
}

void commit_text(AppState& app) {
  const std::string text = trim_text(edit_result_markup(app.inplace.styled_edit_state, app.inplace.text_edit_buffer));
  if (Sheet* sheet = app.document.current_sheet()) {
    const int index = sheet->object_index(app.inplace.text_edit_target);
    // Null for a new text, whose target is -1, and also when the object is gone or is no text; any
    // typed text then becomes a new object.
    PlacedText* t = index >= 0 ? sheet->objects[size_t(index)].get_if<PlacedText>() : nullptr;
    if (t) {
      if (text.empty()) {
        push_undo(app);
        // The id is copied first because t points into the vector that the erase shifts; the
        // selection must then let go of it.
        const int id = t->id;
        sheet->objects.erase(sheet->objects.begin() + index);
        if (app.selection.current_object == id) app.selection.current_object = -1;
        app.selection.objects.remove(id);
      } else if (t->text != text) {
        push_undo(app);
        t->text = text;
      }
    } else if (!text.empty()) {
      push_undo(app);
      PlacedText n;
      n.id = app.document.take_next_object_id();
      n.x = app.inplace.text_edit_anchor.x;
      n.y = app.inplace.text_edit_anchor.y;
      n.text = text;
      n.font_size = app.inplace.text_edit_size;
      n.tflags = app.inplace.text_edit_flags;
      n.tfamily = app.inplace.text_edit_family;
      n.color = 0x1A1A1A;
      n.tchem = true;
      sheet->objects.emplace_back(std::move(n));
    }
    ++app.sheet_change_counter;
    ++app.sheet_object_generation;
  }
  app.inplace.text_edit_target = -1;
  app.inplace.inline_edit_active = false;
  app.current_tool = TOOL_SELECT;
}

}  // namespace

void begin_atom_label_edit(AppState& app, int atom) {
  const MoleculeGraph& g = app.editor.graph;
  if (g.is_atom_live(atom) && g.find_contraction(atom)) {
    set_status(app, "this label is a contracted group \xE2\x80\x94 right-click > Expand it before editing", 2.5);
    return;
  }
  app.label_edit_atom = atom;
  // Opening one kind of edit clears the other's target, because the commit chooses its path by
  // label_edit_atom alone.
  app.inplace.text_edit_target = -1;
  app.inplace.inline_edit_active = true;
  std::fill(std::begin(app.inplace.inline_edit_rect), std::end(app.inplace.inline_edit_rect), 0.0f);
  std::string start;
  // Stored label text takes precedence over the element symbol; an element above 118 without any
  // starts empty.
  if (const auto it = app.atom_label_texts.find(atom); it != app.atom_label_texts.end())
    start = it->second;
  else if (g.is_atom_live(atom) && g.atoms[size_t(atom)].elem <= 118)
    start = element_symbol(g.atoms[size_t(atom)].elem);
  StyledEditState& st = app.inplace.styled_edit_state;
  st.load_markup(start);
  st.select_all();
  st.chem_format = true;
  st.line_factor = 1.15f;
  if (g.is_atom_live(atom)) {
    const AtomRecord& a = g.atoms[size_t(atom)];
    const auto fam = g.label_family.find(atom);
    // The atom's style fills only cells that have none of their own, so styling in the markup
    // wins. The colour gains the set bit here that the commit strips.
    for (RichCell& c : st.cells) {
      if (c.bold < 0 && (a.label_flags & 1)) c.bold = 1;
      if (c.italic < 0 && (a.label_flags & 2)) c.italic = 1;
      if (c.colour == 0 && a.color != 0) c.colour = 0x1000000 | (a.color & 0xFFFFFF);
      if (c.family.empty() && fam != g.label_family.end()) c.family = fam->second;
    }
  }
  // Copied last, so the buffer agrees with the styled state and the first draw does not reload it.
  copy_text(st.text(), app.inplace.label_edit_text, int(sizeof app.inplace.label_edit_text));
}

void begin_text_edit(AppState& app, int text_id, float x, float y, const char* markup) {
  app.inplace.text_edit_target = text_id;
  app.inplace.text_edit_anchor = {x, y};
  app.label_edit_atom = -1;
  app.inplace.inline_edit_active = true;
  std::fill(std::begin(app.inplace.inline_edit_rect), std::end(app.inplace.inline_edit_rect), 0.0f);
  StyledEditState& st = app.inplace.styled_edit_state;
  st.load_markup(markup ? markup : "");
  st.select_all();
  const Sheet* sheet = app.document.current_sheet();
  const SheetObject* o = sheet ? sheet->object_by_id(text_id) : nullptr;
  if (const PlacedText* t = o ? o->get_if<PlacedText>() : nullptr) {
    // Both the editor setting and the text's own flag must be on; a line spacing of zero or less
    // falls back to 1.15.
    st.chem_format = app.inplace.text_edit_chem && t->tchem;
    st.line_factor = t->tlsp > 0 ? t->tlsp : 1.15f;
  } else {
    st.chem_format = app.inplace.text_edit_chem;
    st.line_factor = 1.15f;
  }
  copy_text(st.text(), app.inplace.text_edit_buffer, int(sizeof app.inplace.text_edit_buffer));
}

void begin_new_text_edit(AppState& app, float x, float y) {
  // The point is the middle of the first line, not its top: a reagent clicked
  // just above an arrow stays above it.
  const float line_mm = app.inplace.text_edit_size * 0.35277778f * 1.3f;
  // At size 10 a line is about 4.59 mm high, so the anchor lies about 2.29 mm above the clicked
  // point.
  begin_text_edit(app, -1, x, y - line_mm / 2, "");
}

// Leaves the graph and the sheet as they are; what was typed is not applied.
void close_inplace_editor(AppState& app) {
  app.label_edit_atom = -1;
  app.inplace.text_edit_target = -1;
  app.inplace.inline_edit_active = false;
  app.current_tool = TOOL_SELECT;
}

void commit_atom_label_edit(AppState& app) {
  if (app.label_edit_atom >= 0)
    commit_atom_label(app);
  else
    commit_text(app);
}
