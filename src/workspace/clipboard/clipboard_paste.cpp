/*
 * Decides which form of the clipboard's content to paste and puts it on the active sheet. If the
 * clipboard still matches the internal copy, that copy is cloned with new ids. Otherwise the forms
 * are tried in a fixed order, each step returning true to stop the search, and plain text comes
 * near the end because almost anything can be read as text. Drawings from elsewhere are first
 * stored as the internal copy and then pasted by the same routine. Input is read and checked
 * before the undo step is taken, and the public commands run inside run_reported, which turns
 * exceptions into status messages.
 */
#include "workspace/clipboard/clipboard_paste.h"

#include <map>

#include "chem/smarts_writer.h"
#include "chem/smiles_reader.h"
#include "core/utf8_cut.h"
#include "depict/object_bounds.h"
#include "formats/cdxml/cdxml_reader.h"
#include "formats/office/clipboard.h"
#include "layout2d/coordgen_layout.h"
#include "workspace/state/app_records.h"
#include "workspace/clipboard/clipboard_foreign_paste.h"
#include "workspace/clipboard/clipboard_pictures.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_ids.h"
#include "workspace/state/editor_states.h"
#include "workspace/state/inplace_editor_state.h"
#include "workspace/sheets/drawing_layout.h"
#include "workspace/sheets/placement.h"
#include "workspace/sheets/sheet_objects.h"
#include "workspace/sheets/smiles_to_sheet.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"
#include "workspace/state/view_state.h"

using namespace clipboard_support;
using quorvane::MoleculeGraph;
using quorvane::ObjectBounds;
using quorvane::Sheet;
using quorvane::SheetObject;
using quorvane::VecPt;

namespace {

// Grows one box around everything added. The centre means something only while box.valid is set,
// which callers that may have added nothing have to check.
struct Union {
  ObjectBounds box;
  void add(const ObjectBounds& b) { quorvane::merge_box(box, b); }
  VecPt centre() const { return {(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2}; }
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A clipboard text that is not a structure, as a text object holds it: no
// trailing blanks or line ends, no carriage returns, at most 4000 bytes.
std::string text_object_text(const std::string& clip) {
  // The length limit is applied last, after trailing blanks and carriage returns are gone, so
  // these do not use up any of the allowed bytes.
  size_t end = clip.size();
  while (end > 0 && is_blank(clip[end - 1])) --end;
  std::string out;
  out.reserve(end);
  for (size_t i = 0; i < end; ++i)
    if (clip[i] != '\r') out += clip[i];
  return std::string(quorvane::utf8_prefix_bytes(out, kMaxPastedTextBytes));
}

// The internal clipboard's copy, moved by the offset, onto the active sheet.
void paste_internal(AppState& app, const std::optional<VecPt>& target) {
  InternalClipboard& clip = internal_clipboard_of(app);
  // The reference taken below needs an active sheet, so when there is none a new one is appended
  // and made active.
  if (!document_of(app).current_sheet()) {
    document_of(app).sheets.emplace_back();
    document_of(app).active_sheet = int32_t(document_of(app).sheets.size()) - 1;
  }
  push_undo(app);
  Sheet& sheet = *document_of(app).current_sheet();

  // Each paste without a target steps further from the original: with paste_count 0 the offset is
  // 8, with 1 it is 16. A paste at a target leaves the count alone.
  VecPt offset{(clip.paste_count + 1) * 8.0f, (clip.paste_count + 1) * 8.0f};
  if (target) {
    Union u;
    for (const SheetObject& o : clip.objects) u.add(quorvane::sheet_object_bounds(&o, nullptr, text_measurer_of(app)));
    if (clip.graph.live_atom_count > 0) {
      // The graph's box is in its own coordinates and is mapped to the sheet as position plus
      // scale times coordinate: with clip.x 10 and scale 2, a local 3 becomes 16. The order test
      // skips a graph that gives no proper box.
      float x0, y0, x1, y1;
      clip.graph.bounding_box(x0, y0, x1, y1);
      if (x0 <= x1 && y0 <= y1)
        u.add({clip.x + clip.scale * x0, clip.y + clip.scale * y0, clip.x + clip.scale * x1,
               clip.y + clip.scale * y1, true});
    }
    // One shift for the whole copy keeps its parts in their places relative to each other. If
    // nothing had a valid box, the stepped offset stays in use.
    if (u.box.valid) offset = {target->x - u.centre().x, target->y - u.centre().y};
  } else {
    ++clip.paste_count;
  }

  // Cleared first, so that the selection ends up holding just what this paste adds.
  selection_of(app).clear();
  // Maps the copy's bracket pair numbers to new ones, so that two brackets that belong together
  // still do and do not join a pair already on the sheet. With 5 as the sheet's highest number,
  // copied pairs 2, 2 and 7 become 6, 6 and 7: the first bracket is on the sheet before the next
  // new number is asked for.
  std::map<int32_t, int32_t> new_pairs;
  int pasted = 0;
  // Where the copy lands is measured against the sheet before it.
  const PlacementCheck check(app, sheet);
  PlacementNote note;
  for (const SheetObject& stored : clip.objects) {
    const uint8_t kind = stored.kind();
    // Images and figures stay behind; a table comes with its entered amounts.
    if (kind >= 4 && kind != SheetObject::STOICH_TABLE) continue;
    // Works on a clone, because the stored copy must stay unchanged for the next paste.
    SheetObject o = stored;
    // Its rows' keys name the copied structures' atoms, not the pasted ones:
    // the pasted table finds its reaction by its rows, as one read from a file.
    if (auto* t = o.get_if<quorvane::PlacedStoichTable>())
      for (quorvane::stoichtab::StoichEntry& e : t->rows) e.species_key = 0;
    if (auto* g = o.as_graphic(); g && g->pair != 0) {
      auto [it, fresh] = new_pairs.try_emplace(g->pair, 0);
      if (fresh) it->second = next_graphic_pair(sheet);
      g->pair = it->second;
    }
    translate_sheet_object(o, offset.x, offset.y);
    // Measured after the shift and before the object joins the sheet, at the place where it will
    // lie.
    if (const quorvane::PlacedFragment* f = o.as_fragment())
      note += check.molecules(f->graph, f->x, f->y, 0, 0, f->scale);
    else
      note += check.object(quorvane::sheet_object_bounds(&o, nullptr, text_measurer_of(app)));
    const int32_t id = document_of(app).next_object_id++;
    std::visit([id](auto& x) { x.id = id; }, o.value);
    sheet.objects.push_back(std::move(o));
    (kind == 1 ? selection_of(app).arrows : selection_of(app).objects).insert(id);
    ++pasted;
  }
  // The copied working structure is kept apart from the objects and becomes a fragment of its own.
  // Its graph is duplicated so that the clipboard keeps its own.
  if (clip.graph.live_atom_count > 0) {
    quorvane::PlacedFragment f;
    f.id = document_of(app).next_object_id++;
    f.graph = clip.graph.copy_structure();
    f.style = clip.style;
    f.x = clip.x + offset.x;
    f.y = clip.y + offset.y;
    f.scale = clip.scale;
    note += check.molecules(f.graph, f.x, f.y, 0, 0, f.scale);
    selection_of(app).objects.insert(f.id);
    sheet.objects.emplace_back(std::move(f));
    ++pasted;
  }
  // The last item added to each selection becomes the current one.
  if (!selection_of(app).arrows.empty()) selection_of(app).current_arrow = selection_of(app).arrows.order.back();
  if (!selection_of(app).objects.empty()) selection_of(app).current_object = selection_of(app).objects.order.back();
  ++sheet_change_counter_of(app);
  say_placed(app, "pasted " + std::to_string(pasted) + (pasted == 1 ? " object" : " objects"), note, 2.5);
}

void paste_text_now(AppState& app, quorvane::Clipboard& clipboard, std::optional<VecPt> at, bool pictures);

void paste_now(AppState& app, quorvane::Clipboard& clipboard, std::optional<VecPt> at) {
  const std::string text = clipboard.plain_text();
  const uint32_t sequence = clipboard.change_number();
  InternalClipboard& clip = internal_clipboard_of(app);
  // Equal text is enough to recognise the program's own copy, and so is an equal change number. A
  // change number of zero is not compared, since two zeros would otherwise match any foreign
  // content.
  const bool ours = clip.has_content && (text == clip.text || (sequence != 0 && sequence == clip.sequence_number));
  if (ours) {
    paste_internal(app, at);
    return;
  }
  // A drawing another window of the program copied (or a reaction) becomes this
  // program's own copy, so that pasting it again steps on from it.
  const bool drawing = paste_clipboard_drawing(
      app, clipboard, [text, sequence, at](AppState& a, std::vector<SheetObject>&& objects) {
        // Replacing the whole record drops the earlier copy's graph and step count. The text and
        // change number are those read when the paste was asked for, so the next paste_now
        // recognises this content as its own, but not if the clipboard has changed in the
        // meantime.
        InternalClipboard& own = internal_clipboard_of(a);
        own = InternalClipboard{};
        own.has_content = true;
        own.objects = std::move(objects);
        own.text = text;
        own.sequence_number = sequence;
        paste_internal(a, at);
      });
  if (drawing) return;
  if (paste_molfile_at(app, clipboard, at)) return;
  paste_text_now(app, clipboard, at, true);
}

// CDXML, then the text; with `pictures`, a picture when there is no text.
void paste_text_now(AppState& app, quorvane::Clipboard& clipboard, std::optional<VecPt> at, bool pictures) {
  if (paste_cdxml_at(app, clipboard, at)) return;
  const std::string text = clipboard.plain_text();
  if (text.empty()) {
    if (pictures && paste_picture_at(app, clipboard, at)) return;
    set_status(app, "clipboard is empty", 2.5);
    return;
  }
  // Styled text is looked for before SMILES, so that text which yields markup is pasted as text
  // even if part of it could be read as a structure.
  const std::string markup = quorvane::markup_for_pasted_text(text);
  if (!markup.empty()) {
    paste_as_text_at(app, at, markup);
    return;
  }
  const std::string token = quorvane::extract_smiles_token(text);
  if (token.empty()) {
    set_status(app, "clipboard is empty", 2.5);
    return;
  }
  SmilesPlacing how;
  how.what = "the pasted SMILES";
  how.done = "pasted: " + quorvane::utf8_shortened(token, 48);
  how.done_seconds = 2.5;
  if (at) how.target = {SmilesTarget::centred, *at};
  else how.target.kind = SmilesTarget::beside_content;
  // A text that does not read as a structure is pasted as text; one refused
  // with a message (too large) is not.
  const CommandResult placed = place_smiles_on_sheet(app, token, how);
  if (!placed.ok && placed.message.empty()) paste_as_text_at(app, at, text_object_text(text));
}

}  // namespace

namespace {

// The structures of a read drawing, moved together so that their middle is at
// the target (none: each beside the content), as one undo step; how many.
int place_drawing_structures(AppState& app, const quorvane::Document& doc, std::optional<VecPt> target) {
  // Both passes below go through this one filter, so the common centre is measured over exactly
  // the structures that are then placed.
  auto structures = [&](auto&& visit) {
    for (const Sheet& s : doc.sheets)
      for (const SheetObject& o : s.objects)
        if (const quorvane::PlacedFragment* f = o.as_fragment(); f && f->graph.live_atom_count > 0) visit(o, *f);
  };
  // The centre of all structures together, used only with a target. Two structures centred at x 10
  // and 30, each 10 wide, span 5 to 35 with the centre at 20; a target at 100 puts them at 90 and
  // 110.
  VecPt common;
  if (target) {
    Union u;
    structures([&](const SheetObject& o, const quorvane::PlacedFragment&) {
      u.add(quorvane::sheet_object_bounds(&o, nullptr, text_measurer_of(app)));
    });
    common = u.centre();
  }
  int placed = 0;
  PlacementNote note;
  structures([&](const SheetObject& o, const quorvane::PlacedFragment& f) {
    // Taken at the first structure only, so one undo removes them all and a drawing without
    // structures adds no step.
    if (placed == 0) push_undo(app);
    MoleculeGraph g = f.graph.copy_structure();
    if (target) {
      const ObjectBounds b = quorvane::sheet_object_bounds(&o, nullptr, text_measurer_of(app));
      VecPt p = *target;
      // A structure without a valid box has no offset of its own and goes straight to the target.
      if (b.valid) p = {(b.x0 + b.x1) / 2 + target->x - common.x, (b.y0 + b.y1) / 2 + target->y - common.y};
      note += add_fragment_centred_at(app, g, p.x, p.y);
    } else {
      note += add_fragment_beside_content(app, g, nullptr);
    }
    // A label font other than the defaults carries over to the editor, its size
    // kept in proportion to the bond length.
    const quorvane::Style defaults;
    if (f.style.font_size != defaults.font_size || f.style.font_family != defaults.font_family) {
      quorvane::Style& style = editor_of(app).style;
      style.font_family = f.style.font_family;
      // Size 10 at bond length 20 becomes 20 in an editor whose bond length is 40. The lower bound
      // of 1 keeps a zero bond length from dividing by zero or making the font vanish. When
      // several structures differ from the defaults, the last one decides.
      style.font_size = f.style.font_size / std::max(f.style.bond_length, 1.0f) * std::max(style.bond_length, 1.0f);
      ++sheet_change_counter_of(app);
    }
    ++placed;
  });
  if (placed > 0)
    say_placed(app, "pasted structure (" + std::to_string(placed) + (placed == 1 ? " molecule)" : " molecules)"), note,
               2.5);
  return placed;
}

}  // namespace

bool paste_cdxml_at(AppState& app, quorvane::Clipboard& clipboard, std::optional<VecPt> target) {
  const std::string cdxml = quorvane::read_clipboard_format(clipboard, "Quorvane CDXML");
  if (cdxml.empty()) return false;
  quorvane::Document doc;
  quorvane::CdxmlImportReport report;
  // Asks the reader to leave missing coordinates alone; lay_out_drawing_then gets the same report
  // and does that work, so a large drawing need not hold up the frame.
  report.leave_layouts = true;
  if (!quorvane::parse_cdxml(cdxml, doc, &report)) return false;
  // Checked before any layout begins, because the return value is needed now while the structures
  // may land later. False sends the caller on to the plain text.
  bool any = false;
  for (const Sheet& s : doc.sheets)
    for (const SheetObject& o : s.objects)
      if (const quorvane::PlacedFragment* f = o.as_fragment()) any |= f->graph.live_atom_count > 0;
  if (!any) return false;
  // Structures without coordinates are laid out first, off the frame when large;
  // the paste lands once they all are.
  lay_out_drawing_then(
      app, std::move(doc), report, "the pasted CDXML",
      [target](AppState& a, quorvane::Document&& drawing) { place_drawing_structures(a, drawing, target); },
      SmallLayouts::at_once);
  return true;
}

namespace {

void paste_smarts_now(AppState& app, quorvane::Clipboard& clipboard) {
  const std::string text = clipboard.plain_text();
  size_t begin = 0;
  while (begin < text.size() && is_blank(text[begin])) ++begin;
  // Takes the first run of non-blank characters only: from "  [#6] name" the query is "[#6]".
  size_t end = begin;
  while (end < text.size() && !is_blank(text[end])) ++end;
  const std::string word = text.substr(begin, end - begin);
  if (word.empty()) {
    set_status(app, "clipboard is empty", 2.5);
    return;
  }
  MoleculeGraph query;
  try {
    // Parsed before push_undo, so text that is not SMARTS leaves the sheet and the undo history as
    // they were.
    query = quorvane::smarts_to_query_graph(word);
  } catch (const std::exception& e) {
    set_status(app, std::string("not SMARTS: ") + e.what(), 5.0);
    return;
  }
  try {
    quorvane::layout_2d(query, 1.0f);
  } catch (const std::exception&) {
    // Placement lays out what still has no coordinates.
  }
  push_undo(app);
  const PlacementNote note = place_molecule(app, query, nullptr);
  set_status(app, with_placement_note("pasted SMARTS query: " + quorvane::utf8_shortened(word, 60), note), 4.0);
}

}  // namespace

CommandResult paste_from_clipboard(AppState& app, quorvane::Clipboard& clipboard, std::optional<VecPt> sheet_point) {
  return run_reported(app, [&] { paste_now(app, clipboard, sheet_point); });
}

CommandResult paste_clipboard_text_from(AppState& app, quorvane::Clipboard& clipboard,
                                        std::optional<VecPt> sheet_point) {
  // With pictures off, a clipboard without text reports that it is empty instead of placing an
  // image.
  return run_reported(app, [&] { paste_text_now(app, clipboard, sheet_point, false); });
}

CommandResult paste_clipboard_smarts(AppState& app, quorvane::Clipboard& clipboard) {
  return run_reported(app, [&] { paste_smarts_now(app, clipboard); });
}

void paste_as_text_at(AppState& app, std::optional<VecPt> at, const std::string& text) {
  Sheet* sheet = document_of(app).current_sheet();
  if (!sheet || text.empty()) return;
  VecPt pos;
  if (at) {
    pos = *at;
  } else {
    // Turns the middle of the canvas back into sheet coordinates by taking off the pan and
    // dividing by the zoom: width 800, pan 100 and zoom 2 give (400 - 100) / 2 = 150. A zoom that
    // is not positive counts as 1.
    const float z = view_of(app).view_zoom > 0 ? view_of(app).view_zoom : 1.0f;
    pos = {(view_of(app).canvas_size.x / 2 - view_of(app).view_pan.x) / z,
           (view_of(app).canvas_size.y / 2 - view_of(app).view_pan.y) / z};
  }
  push_undo(app);
  quorvane::PlacedText t;
  t.id = document_of(app).next_object_id++;
  t.x = pos.x;
  t.y = pos.y;
  t.text = text;
  // The pasted text takes the size, flags and family now set for in-place text editing, as if it
  // had been typed there.
  t.font_size = inplace_of(app).text_edit_size;
  t.tflags = inplace_of(app).text_edit_flags;
  t.tfamily = inplace_of(app).text_edit_family;
  t.color = 0x1A1A1A;
  t.tchem = true;
  t.talign = 1;
  // Read before t is moved into the sheet; the selection below needs it.
  const int32_t id = t.id;
  sheet->objects.emplace_back(std::move(t));
  ++sheet_change_counter_of(app);
  selection_of(app).clear();
  selection_of(app).objects.insert(id);
  selection_of(app).current_object = id;
  set_status(app, "pasted as text", 2.5);
}
