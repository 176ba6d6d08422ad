/*
 * Turns molfile, SD and XYZ text into editor structures and their conformers. Both importers first
 * decide between an overlay, which only replaces the editor graph's conformers when its atoms
 * match the file, and a load, which brings in a new structure. Molfile records are drawn by a
 * callback that may run later, when a layout finishes, so it works on copies and looks up the
 * sheet again when it runs. The records of a larger SD file stay in the app state, where stepping
 * reads them and remembers which fragment to replace. Conformer coordinates are indexed by
 * position among the live atoms, not by atom id, and every path keeps to that.
 */
#include "workspace/files/molecule_import.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>

#include "core/graph_with_style.h"
#include "edit/edit_frame.h"
#include "edit/structure_transforms.h"
#include "formats/crystal/bonds_from_3d.h"
#include "formats/crystal/xyz_file.h"
#include "formats/molfile/sd_reader.h"
#include "layout2d/drawn_coordinates.h"
#include "platform/files.h"
#include "workspace/state/app_records.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/state/document_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/state/editor_ids.h"
#include "workspace/commands/editor_stubs.h"
#include "workspace/state/file_command_states.h"
#include "workspace/sheets/placement.h"
#include "workspace/state/undo_history.h"
#include "workspace/state/view_state.h"

using quorvane::Conformer;
using quorvane::MoleculeGraph;

namespace {

// Marks an energy or population the file did not give, so that a real value of 0 stays distinct
// from no value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kHartreeToKcal = 627.509474;

// On failure `text` is left as it was; on success the bytes are copied unchanged, line ends
// included.
bool read_text(const std::string& path, std::string& text) {
  std::vector<unsigned char> bytes;
  if (!quorvane::read_file_bytes(path, bytes)) return false;
  text.assign(bytes.begin(), bytes.end());
  return true;
}

// The editor's live atoms in id order have these elements in order.
bool same_elements(const MoleculeGraph& editor, const std::vector<int>& elements) {
  // `k` counts live atoms while `a` is a slot id, so gaps left by deleted atoms do not shift the
  // comparison. The final test catches a longer list: C, O in the editor against C, O, H ends with
  // k = 2 of 3 and fails.
  size_t k = 0;
  for (int32_t a : editor.atom_slots()) {
    if (k >= elements.size() || editor.atoms[size_t(a)].elem != elements[k]) return false;
    ++k;
  }
  return k == elements.size();
}

// Lists elements in the same live-atom order that same_elements() walks, so entry k of both sides
// means the k-th live atom.
std::vector<int> record_elements(const MoleculeGraph& g) {
  std::vector<int> out;
  for (int32_t a : g.atom_slots()) out.push_back(g.atoms[size_t(a)].elem);
  return out;
}

// Packs the coordinates of the live atoms without gaps: live ids 0, 2 and 3 fill coords 0, 1 and
// 2.
Conformer conformer_of(const MoleculeGraph& g, const std::string& label) {
  Conformer c;
  for (int32_t a : g.atom_slots()) {
    const quorvane::AtomRecord& r = g.atoms[size_t(a)];
    c.coords.push_back({double(r.x), double(r.y), double(r.z)});
  }
  c.energy = kNaN;
  c.population = kNaN;
  c.label = label;
  return c;
}

Conformer conformer_of(const quorvane::XyzFrame& f) {
  Conformer c;
  for (const quorvane::XyzAtom& a : f.atoms) c.coords.push_back({a.x, a.y, a.z});
  c.energy = kNaN;
  c.population = kNaN;
  c.label = f.label;
  return c;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

void load_imported_graph(AppState& app, MoleculeGraph&& graph) {
  // Opened before the graph is replaced, so that the step covers the load.
  UndoStep step(app);
  quorvane::load_graph_into_editor(editor_of(app), std::move(graph));
  // These ids index the graph that was just replaced and would point at unrelated atoms of the new
  // one; -1 means none.
  selection_of(app).current_atom = -1;
  selection_of(app).current_bond = -1;
  selection_of(app).atoms.clear();
  editor_ids_of(app).atom_label_texts.clear();
}

// `conformer` must not be an element of the editor graph's own list, because that list is cleared
// before the argument is copied in. The stamp is the hash of the graph as it stands now, so the
// structure has to be loaded before this is called.
void set_single_conformer(AppState& app, const Conformer& conformer) {
  MoleculeGraph& g = editor_of(app).graph;
  g.conformers.clear();
  g.conformers.push_back(conformer);
  g.active = 0;
  g.fallback = 0;
  g.conformer_stamp = g.topology_hash();
  view3d_of(app).conformer_note = false;
  view3d_of(app).conformer_note_text.clear();
}

// `energy` is written only when a value parses, so the caller's value survives a false return. For
// "E= -76.4 E=+1.5x" the first value is taken and the second rejected for its trailing x, leaving
// -76.4.
bool parse_xyz_energy(const std::string& comment, double& energy) {
  std::istringstream in(comment);
  std::vector<std::string> tokens;
  for (std::string t; in >> t;) tokens.push_back(t);
  bool found = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    std::string value;
    const std::string& t = tokens[i];
    // A bare "E=" takes the next token as its value, which is why the other branch asks for more
    // than two characters.
    if (t == "E" || t == "E=") {
      if (i + 1 < tokens.size()) value = tokens[i + 1];
    } else if (t.size() > 2 && t.compare(0, 2, "E=") == 0) {
      value = t.substr(2);
    }
    if (value.empty()) continue;
    double v = 0;
    const char* end = value.data() + value.size();
    // std::from_chars accepts a minus sign but no leading plus, so a plus is stepped over here.
    const char* begin = value.data() + (value[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(begin, end, v);
    if (r.ec == std::errc() && r.ptr == end) {
      energy = v;
      found = true;
    }
  }
  return found;
}

PlacementNote place_rgroup_members(AppState& app, const quorvane::MolfileRecord& record) {
  std::map<int32_t, quorvane::GraphWithStyle> collected;
  for (const MoleculeGraph& member : record.rgroup_members) {
    if (member.member <= 0 || member.live_atom_count <= 0) continue;
    // Has to be looked up before the operator[] below, which inserts the missing entry.
    const bool first = collected.find(member.member) == collected.end();
    quorvane::GraphWithStyle& into = collected[member.member];
    float mx0, my0, mx1, my1;
    member.bounding_box(mx0, my0, mx1, my1);
    // The first member of a number goes with its left edge at x = 0 and its vertical middle at y =
    // 0.
    float dx = -mx0, dy = -(my0 + my1) / 2;
    if (!first && into.graph.live_atom_count > 0) {
      float cx0, cy0, cx1, cy1;
      into.graph.bounding_box(cx0, cy0, cx1, cy1);
      // Further members of the same number go to the right with a gap of 2, level with the middle
      // of what is there. With content ending at x = 3 and a member starting at 1.5, dx is 3.5 and
      // the member starts at 5.
      dx = cx1 + 2 - mx0;
      dy = (cy0 + cy1) / 2 - (my0 + my1) / 2;
    }
    quorvane::merge_graph_into_editor(into, member, dx, dy, 1.0f);
  }
  PlacementNote placed;
  for (auto& [number, structure] : collected) {
    MoleculeGraph copy = structure.graph;
    // The number is set on the merged graph itself, because a positive `member` is what tells an
    // R-group structure from the root in the search below.
    copy.member = number;
    placed += add_fragment_beside_content(app, copy, nullptr);
  }
  if (quorvane::Sheet* sheet = document_of(app).current_sheet()) {
    for (const auto& [number, logic] : record.rlogic) {
      quorvane::RLogic& into = sheet->rlogic[number];
      into.occurrence = logic.occurrence;
      into.rest_h = logic.rest_h;
      into.if_then = logic.if_then;
    }
    // Looks for the root among the fragments not being edited: it has no positive member number
    // and carries atom queries. The first match becomes the edited fragment; without one the
    // edited fragment stays as it is.
    for (const quorvane::SheetObject& o : sheet->objects) {
      const quorvane::PlacedFragment* f = o.as_fragment();
      if (!f || f->id == edited_fragment_id_of(app) || f->graph.member > 0 ||
          f->graph.atom_queries.empty())
        continue;
      set_edited_fragment(app, f->id);
      break;
    }
  }
  return placed;
}

namespace {

bool fragment_on_active_sheet(AppState& app, int32_t id) {
  const quorvane::Sheet* sheet = document_of(app).current_sheet();
  // Ids of 0 and below mean no fragment; a first import passes -1 to ask for a new structure.
  if (id <= 0 || !sheet) return false;
  const quorvane::SheetObject* o = sheet->object_by_id(id);
  return o && o->as_fragment();
}

// A record's structure joins the sheet with one undo step, keeping its drawing:
// in place of the structure `replace` when that is still on the active sheet,
// else as a new structure (into the editor on an empty sheet, beside the content
// otherwise). A 3D record is laid out and keeps its coordinates as the conformer;
// a large structure without a drawing is laid out off the frame and joins the
// sheet when its layout is done, `status` with what the placement says then
// taking the status line again from the layout's progress. What the placement
// says when the record landed at once (nothing while it is laid out).
PlacementNote show_record(AppState& app, const quorvane::MolfileRecord& rec, int32_t replace,
                          const std::string& status) {
  MoleculeGraph g = rec.graph.copy_structure();
  const bool is_2d = rec.is_2d;
  // Taken from the record before any layout, since the copy in `g` is what gets laid out into 2D
  // positions.
  const Conformer conformer = is_2d ? Conformer{} : conformer_of(rec.graph, rec.name);
  // Shared with the callback, which can outlive this call. For the same reason the lambda captures
  // by value and holds no reference to `rec`.
  auto placed = std::make_shared<PlacementNote>();
  LaidOut show = [replace, is_2d, conformer, status, placed](AppState& a, MoleculeGraph&& laid) {
    push_undo(a);
    // Tested when the layout arrives, not when it was asked for: by then the structure may be
    // deleted or another sheet active, and the record is placed as a new structure. Replacing in
    // place leaves the placement note empty.
    if (fragment_on_active_sheet(a, replace)) {
      set_edited_fragment(a, replace);
      quorvane::add_stereo_hydrogens(laid);
      quorvane::load_graph_into_editor(editor_of(a), std::move(laid));
    } else {
      *placed = place_molecule(a, laid, nullptr);
    }
    say_placed(a, status, *placed, 5);
    selection_of(a).current_atom = -1;
    selection_of(a).current_bond = -1;
    editor_ids_of(a).atom_label_texts.clear();
    // Fitted when it arrives: a layout off the frame ends after the import's own frame.
    view_of(a).fit_drawing_request = true;
    if (is_2d) {
      view3d_of(a).conformer_note = false;
      view3d_of(a).conformer_note_text.clear();
      return;
    }
    // Hydrogens the placement added have no 3D position: they start at the origin.
    Conformer c = conformer;
    // The record's own atoms keep their positions at the front; only the tail is filled, so the
    // conformer has one entry for each live atom.
    c.coords.resize(size_t(editor_of(a).graph.live_atom_count), {0, 0, 0});
    set_single_conformer(a, c);
  };
  // A usable drawing only needs scaling to bond length 1, so `show` runs at once and the note is
  // ready below. Otherwise a false return from lay_out_then() gives the caller an empty note.
  if (quorvane::classify_drawn_coordinates(g) == quorvane::DrawnCoordinates::usable) {
    quorvane::scale_drawing_to_bond_length(g, 1.0f);
    show(app, std::move(g));
  } else if (!lay_out_then(app, std::move(g), "the record", std::move(show))) {
    return {};
  }
  return *placed;
}

}  // namespace

bool import_molfile_sdf(AppState& app, const std::string& path, std::string& report) {
  std::string text;
  if (!read_text(path, text)) {
    report = "ERROR: cannot open " + path;
    return false;
  }
  int skipped = 0;
  std::string refusal;
  std::vector<quorvane::MolfileRecord> records = quorvane::read_sdf(text, &skipped, &refusal);
  // The skipped count, with why the first record refused for a number was.
  const std::string skipped_text =
      std::to_string(skipped) + " skipped" + (refusal.empty() ? std::string() : ": " + refusal);
  if (records.empty()) {
    report = "ERROR: no readable V2000 records in " + path;
    if (skipped > 0) report += " (" + skipped_text + ")";
    return false;
  }
  std::string suffix;
  if (records.size() >= 2) suffix = "  (" + std::to_string(records.size()) + " records, showing #1)";
  if (skipped > 0) suffix += "  (" + skipped_text + ")";
  const quorvane::MolfileRecord& rec = records.front();
  const int32_t atoms = rec.graph.live_atom_count;
  const MoleculeGraph& ed = editor_of(app).graph;
  // An overlay needs a 3D record with the same atom count, bond slot count and element order, so
  // that coordinate k belongs to the editor's k-th live atom. The drawing is then left alone.
  const bool matches = !rec.is_2d && ed.live_atom_count > 0 && ed.live_atom_count == atoms &&
                       ed.bond_slot_count == rec.graph.bond_slot_count &&
                       same_elements(ed, record_elements(rec.graph));
  if (matches) {
    set_single_conformer(app, conformer_of(rec.graph, rec.name));
    report = "overlaid 3D coordinates from " + path + suffix;
    return true;
  }
  const bool members = rec.is_2d && !rec.rgroup_members.empty();
  if (members) suffix += "  + R-group members";
  if (rec.is_2d)
    report = "imported 2D " + quoted(rec.name) + " (" + std::to_string(atoms) + " atoms) from " + path + suffix;
  else
    report = "imported 3D " + quoted(rec.name) + " (" + std::to_string(atoms) + " atoms) from " + path + suffix;
  PlacementNote placed = show_record(app, rec, -1, report);
  if (members) placed += place_rgroup_members(app, rec);
  report = with_placement_note(report, placed);
  // Cleared even for a single record, so that step_sd_record() finds fewer than two records and
  // refuses instead of stepping through an earlier file.
  sd_records_of(app) = SdRecordBrowser{};
  if (records.size() >= 2) {
    sd_records_of(app).path = path;
    sd_records_of(app).records = std::move(records);
    sd_records_of(app).fragment = edited_fragment_id_of(app);
  }
  return true;
}

bool step_sd_record(AppState& app, int step) {
  SdRecordBrowser& b = sd_records_of(app);
  const int32_t n = int32_t(b.records.size());
  const int32_t next = b.shown + step;
  // With 3 records and #3 shown, `shown` is 2 and a step of 1 gives 3, which is refused before
  // anything changes.
  if (n < 2 || next < 0 || next >= n) return false;
  b.shown = next;
  const quorvane::MolfileRecord& rec = b.records[size_t(next)];
  const std::string status = "record " + std::to_string(next + 1) + " of " + std::to_string(n) + ": " +
                             quoted(rec.name) + " (" + std::to_string(rec.graph.live_atom_count) + " atoms) from " +
                             b.path;
  const PlacementNote placed = show_record(app, rec, b.fragment, status);
  // Read again because the record may have landed as a new fragment when the old one was gone; the
  // next step has to replace that one.
  b.fragment = edited_fragment_id_of(app);
  say_placed(app, status, placed, 4);
  return true;
}

bool import_xyz_into_editor(AppState& app, const std::string& path, std::string& report) {
  std::string text;
  if (!read_text(path, text)) {
    report = "ERROR: cannot open " + path;
    return false;
  }
  std::vector<quorvane::XyzFrame> frames;
  std::string error;
  if (!quorvane::import_xyz_file(text, frames, error)) {
    report = "ERROR: " + error;
    return false;
  }
  if (frames.empty() || frames.front().atoms.empty()) {
    report = "ERROR: no atoms in " + path;
    return false;
  }
  const quorvane::XyzFrame& first = frames.front();
  const size_t n = first.atoms.size();
  quorvane::Bonds3dReport placement;
  MoleculeGraph bonded = quorvane::perceive_bonds_from_3d(first, &placement);
  // What would be loaded and perceived; an overlay of coordinates perceives nothing.
  const std::string network = quorvane::ring_network_refusal(bonded);
  auto refused = [&] {
    report = "ERROR: " + path + ": " + network;
    return false;
  };
  if (frames.size() > 1) {
    if (!network.empty()) return refused();
    load_imported_graph(app, std::move(bonded));
    std::vector<double> energy(frames.size(), kNaN);
    double reference = kNaN;
    for (size_t i = 0; i < frames.size(); ++i) {
      double e = 0;
      if (!parse_xyz_energy(frames[i].comment, e)) continue;
      energy[i] = e;
      // The lowest energy becomes the zero point. The isnan test lets the first value in, as a
      // comparison with NaN is false. Energies of -1.000 and -1.010 give about 6.275 and 0.
      if (std::isnan(reference) || e < reference) reference = e;
    }
    MoleculeGraph& g = editor_of(app).graph;
    g.conformers.clear();
    int skipped = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
      const quorvane::XyzFrame& f = frames[i];
      bool same = f.atoms.size() == n;
      // Conformers share one graph, so a frame must list the same elements in the same order as
      // the first; others are counted and left out.
      for (size_t k = 0; same && k < n; ++k) same = f.atoms[k].element == first.atoms[k].element;
      if (!same) {
        ++skipped;
        continue;
      }
      Conformer c = conformer_of(f);
      if (!std::isnan(energy[i])) c.energy = (energy[i] - reference) * kHartreeToKcal;
      g.conformers.push_back(std::move(c));
    }
    g.active = 0;
    g.fallback = 0;
    g.conformer_stamp = g.topology_hash();
    view3d_of(app).conformer_note = false;
    view3d_of(app).conformer_note_text.clear();
    report = "imported " + std::to_string(n) + " atoms, " + std::to_string(g.conformers.size()) +
             " structures from " + path;
    if (skipped > 0) report += " (" + std::to_string(skipped) + " frames skipped: different atom set)";
    report += quorvane::coordinates_note(placement);
    return true;
  }
  const MoleculeGraph& ed = editor_of(app).graph;
  // A tag of 0 or more names an editor atom id. One tag without a live atom rules out matching by
  // tags for the whole file, and matching by order is tried instead.
  bool tagged = false, tags_valid = true;
  for (const quorvane::XyzAtom& a : first.atoms)
    if (a.tag >= 0) {
      tagged = true;
      if (!ed.is_atom_live(a.tag)) tags_valid = false;
    }
  std::vector<int> elements;
  for (const quorvane::XyzAtom& a : first.atoms) elements.push_back(a.element);
  const bool by_tags = ed.live_atom_count > 0 && tagged && tags_valid;
  const bool by_order = ed.live_atom_count > 0 && !by_tags && size_t(ed.live_atom_count) == n &&
                        same_elements(ed, elements);
  if (by_tags || by_order) {
    stub_3d_geometry(app);  // the editor-only build computes no geometry from it
    Conformer c;
    // Starts from a copy of the active conformer, so atoms without a tag in the file keep their
    // current position; those without any position start at the origin.
    if (!ed.conformers.empty())
      c = ed.conformers[size_t(std::clamp<int32_t>(ed.active, 0, int32_t(ed.conformers.size()) - 1))];
    c.coords.resize(size_t(ed.live_atom_count), {0, 0, 0});
    c.energy = kNaN;
    c.population = kNaN;
    int overlaid = 0, k = 0;
    for (int32_t id : ed.atom_slots()) {
      const quorvane::XyzAtom* source = nullptr;
      if (by_tags) {
        // If several file atoms carry the same tag, the first one supplies the position.
        for (const quorvane::XyzAtom& a : first.atoms)
          if (a.tag == id) {
            source = &a;
            break;
          }
      } else {
        source = &first.atoms[size_t(k)];
      }
      if (source) {
        // Written at the live position `k`, not at the id: with live ids 0, 2 and 3, an atom
        // tagged 3 sets coords 2.
        c.coords[size_t(k)] = {source->x, source->y, source->z};
        ++overlaid;
      }
      ++k;
    }
    set_single_conformer(app, c);
    report = "overlaid " + std::to_string(overlaid) + " atoms from " + path;
    return true;
  }
  if (!network.empty()) return refused();
  load_imported_graph(app, std::move(bonded));
  // Follows the load, which brings in the graph these coordinates and their stamp belong to.
  set_single_conformer(app, conformer_of(first));
  report = "imported " + std::to_string(n) + " atoms from " + path;
  if (first.dropped > 0) report += " (" + std::to_string(first.dropped) + " lone-pair dummies skipped)";
  report += quorvane::coordinates_note(placement);
  return true;
}
