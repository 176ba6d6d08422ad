/*
 * Turns the document, one structure of it or a set of 3D conformers into a file of the chosen type
 * and tells the caller how that went. The type writers first bring the editor's work into the
 * sheet or pick the structure to export, then as a rule let a format writer fill memory and go to
 * the disk afterwards. A SaveOutcome carries the result back: ok for a finished write, reported
 * when the status line already holds the message, deferred when a background save or the export
 * frames write later. Native, CDXML and CDX writes made at once first finish the queued background
 * saves.
 */
#include "workspace/files/save_types.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "core/text_files.h"
#include "depict/structure_scene.h"
#include "depict/svg_writer.h"
#include "document/qvd_writer.h"
#include "edit/substituent_text.h"
#include "export/emf_picture.h"
#include "export/pdf_writer.h"
#include "formats/cdxml/cdx_transcode.h"
#include "formats/cdxml/cdxml_writer.h"
#include "formats/crystal/orca_input.h"
#include "formats/crystal/pdb_writer.h"
#include "formats/crystal/xyz_file.h"
#include "formats/molfile/molfile_layout.h"
#include "formats/molfile/molfile_writer.h"
#include "formats/molfile/reaction_import.h"
#include "formats/molfile/rxn_writer.h"
#include "formats/molfile/sd_writer.h"
#include "platform/files.h"
#include "workspace/state/app_state.h"
#include "workspace/sheets/background_save.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/files/sheet_image_export.h"
#include "workspace/commands/sheet_reactions.h"
#include "workspace/state/status_line.h"

using quorvane::Conformer;
using quorvane::MoleculeGraph;
using quorvane::smiles_or_empty;

namespace {

// Used both for the single input and for the one-per-conformer set, so the two ask ORCA for the
// same calculation.
constexpr const char* kOrcaMethod = "! B3LYP def2-SVP Opt Freq";
constexpr const char* kV3000ForSize = "note: more than 999 atoms or bonds do not fit V2000 - written as V3000";

// Text a writer produced into memory; false when it refused (the stream failed).
bool save_stream_text(const std::string& path, const std::ostringstream& text) {
  // The stream is tested before the path is touched, so a writer that failed halfway leaves the
  // file on disk as it was.
  return text.good() && quorvane::save_text_file(path, text.str());
}

// The R-group definitions of the active sheet: every placed structure whose own
// R-group number is positive (the edited one taken from the editor), split into
// its connected fragments, each a member of that number.
std::map<int32_t, std::vector<MoleculeGraph>> sheet_rgroup_members(AppState& app) {
  // Keyed by R-group number in an ordered map, so the definitions are visited in ascending order
  // whatever their order on the sheet.
  std::map<int32_t, std::vector<MoleculeGraph>> out;
  const quorvane::Sheet* sheet = app.document.current_sheet();
  if (!sheet) return out;
  for (const quorvane::SheetObject& o : sheet->objects) {
    const quorvane::PlacedFragment* f = o.as_fragment();
    if (!f) continue;
    // The editor's graph stands in for the edited fragment, whose copy on the sheet can lag behind
    // the latest edits.
    const MoleculeGraph& g = f->id == app.edited_fragment_id ? app.editor.graph : f->graph;
    // Number 0 marks an ordinary structure, which defines nothing; a definition without live atoms
    // is left out as well.
    if (g.member <= 0 || g.live_atom_count <= 0) continue;
    // Two separate pieces drawn in one structure numbered 2 become two alternative members of R2,
    // not one disconnected member.
    for (MoleculeGraph& part : quorvane::split_components(g)) out[g.member].push_back(std::move(part));
  }
  return out;
}

// Query entries are keyed by atom slot, so the liveness test keeps an entry whose atom is no
// longer live from turning a plain molfile into an RGfile.
bool has_rgroup_site(const MoleculeGraph& g) {
  for (const auto& [atom, q] : g.atom_queries)
    if (g.is_atom_live(atom) && !q.r_numbers.empty()) return true;
  return false;
}

// Types 2 and 3: a molfile, or an RGfile when R-group definitions are drawn.
// A V2000 version becomes V3000 when the root or a member has more atoms or
// bonds than V2000's three-column counts hold (too_large is then set).
bool write_structure_molfile(AppState& app, const MoleculeGraph& g, const std::string& path,
                             const std::string& name, int& version, bool& rgfile, bool& too_large) {
  std::ostringstream text;
  rgfile = false;
  std::map<int32_t, std::vector<MoleculeGraph>> members;
  // Definitions are collected only for a root that refers to R-groups. A structure that is itself
  // a definition (member above 0) is written alone, as a plain molfile.
  if (has_rgroup_site(g) && g.member == 0) members = sheet_rgroup_members(app);
  too_large = version == 1 && !quorvane::fits_v2000(g);
  // One oversized member is enough to move the whole file, because root and members are written
  // with a single version. A root of 20 atoms with a member of 1200 sets too_large just as a root
  // of 1200 would.
  for (const auto& [number, list] : members)
    for (const MoleculeGraph& m : list) too_large = too_large || (version == 1 && !quorvane::fits_v2000(m));
  // The version is an in-out argument: the caller reads the changed value when it words the label
  // and the note.
  if (too_large) version = 2;
  if (!members.empty()) {
    // The query only borrows the root and the members by pointer. The lists are complete before
    // their addresses are taken and stay alive until write_rgfile returns; adding to them in
    // between could move the graphs.
    quorvane::RGroupQuery query;
    query.root = &g;
    for (const auto& [number, list] : members)
      for (const MoleculeGraph& m : list) query.members[number].push_back(&m);
    if (const quorvane::Sheet* s = app.document.current_sheet()) query.logic = s->rlogic;
    quorvane::write_rgfile(query, text, name, version);
    rgfile = true;
  } else {
    quorvane::write_molfile(g, text, name, true, nullptr, version);
  }
  return save_stream_text(path, text);
}

// True when the active sheet holds more than the structure being edited (another
// structure, an arrow, a text, a shape, a table...).
bool sheet_holds_more(const AppState& app) {
  // Any object with another id counts, whatever its kind or content. With no active sheet the
  // answer is false and the picture shows the editor's structure alone.
  const quorvane::Sheet* sheet = app.document.current_sheet();
  if (!sheet) return false;
  for (const quorvane::SheetObject& o : sheet->objects)
    if (o.id() != app.edited_fragment_id) return true;
  return false;
}

// Variant 0 SVG, 1 EMF, 2 PDF: the structure being edited, or, on a sheet that
// holds more (a reaction with its arrow and reagent texts), the sheet's content
// as the sheet's PNG draws it, with the same 2 mm margin.
bool write_structure_picture(AppState& app, int variant, const std::string& path, const quorvane::SaveContext& context) {
  MoleculeGraph graph = app.editor.graph;
  const quorvane::Style& style = app.editor.style;
  const quorvane::LabelFaces& faces = context.faces;
  const quorvane::TextMeasure measure = faces.measurer_of(style.font_family, style.label_bold, style.label_italic);
  const quorvane::labelink::GlyphInkProvider ink = faces.glyphs_of(style.font_family, style.label_bold, style.label_italic);
  const bool svg = variant == 0;
  // The scene callback is optional, so it is tested before the sheet is looked at; without it the
  // structure alone is drawn.
  const bool whole_sheet = context.sheet_scene && sheet_holds_more(app);
  // The margin is given in pixels at 96 per inch: 2 * 96 / 25.4 is about 7.6. A single structure
  // gets a 900 by 600 frame for SVG and 0 by 0 for EMF and PDF.
  quorvane::VectorScene scene =
      whole_sheet ? quorvane::crop_scene_to_content(context.sheet_scene(), measure, 2.0f * 96.0f / 25.4f)
                  : quorvane::build_vector_scene(graph, style, svg ? 900 : 0, svg ? 600 : 0, measure, nullptr, ink);
  if (whole_sheet) scene.background = "white";  // the page's, as the PNG has it
  // SVG leaves here, ahead of the emptiness test, so an empty structure still gives an SVG file
  // while EMF and PDF answer false.
  if (svg) return quorvane::save_text_file(path, quorvane::write_svg(scene, svg_faces(faces)));
  // A scene of an empty structure keeps its margins; EMF and PDF need a drawing.
  if (whole_sheet ? scene.items.empty() : app.editor.graph.live_atom_count <= 0) return false;
  std::vector<uint8_t> bytes;
  if (variant == 1) {
    bytes = quorvane::scene_emf_bytes(scene,
                                      quorvane::EmfOptions{app.settings.copy_vector_opaque, 16, true, faces.font_file});
  } else {
    quorvane::PdfOptions options;
    options.font_family = style.font_family;
    options.font_file = faces.font_file;
    bytes = quorvane::write_scene_pdf(scene, options);
  }
  // An empty byte list counts as failure and the path is then left alone.
  return !bytes.empty() && quorvane::save_binary_file(path, bytes);
}

// RXN (the first reaction) or RDF (all). True with the report label when written;
// false after a message of its own (message_shown) or for a file that could not be written.
bool write_reactions(AppState& app, bool rdf, const std::string& path, std::string& label,
                     std::string& note, bool& message_shown) {
  // The reactions are read from the sheet, so edits still held in the editor must be stored there
  // first or the file would show the older structures.
  store_editor_to_sheet(app);
  quorvane::ReactionExport exported;
  std::vector<quorvane::ReactionRecord> records;
  std::string error;
  if (!collect_sheet_reactions(app, exported, records, error)) {
    // The rfind call with position 0 is a starts-with test. A text that already begins with
    // "ERROR: " is shown unchanged, any other gets the "RXN export: " prefix.
    set_status(app, error.rfind("ERROR: ", 0) == 0 ? error : "RXN export: " + error, 5);
    message_shown = true;
    return false;
  }
  std::ostringstream text;
  // RXN takes the first record only, which relies on a successful collection leaving at least one.
  // The version setting goes in, and the version really used comes back in the result.
  const quorvane::RxnWriteResult result =
      !rdf ? quorvane::write_rxn(records.front(), text, app.settings.mol_version)
           : quorvane::write_rdf(records, text, app.settings.mol_version);
  // The writer's refusal is reported before the path is opened, so an existing file survives it.
  if (!result.ok) {
    set_status(app, "RXN export: " + result.error, 5);
    message_shown = true;
    return false;
  }
  if (!rdf) {
    label = "RXN";
  } else {
    const size_t n = records.size();
    label = "RDF (" + std::to_string(n) + " reaction" + (n == 1 ? "" : "s") + ")";
  }
  // The label follows the version the writer reports, not the setting: three reactions written as
  // version 2 read "RDF (3 reactions), V3000".
  label += result.version == 2 ? ", V3000" : ", V2000";
  // There is room for one note. For an RXN from a sheet with several arrows the unwritten
  // reactions are named first; dropped reagents are mentioned only when that case does not apply.
  if (!rdf && records.size() > 1)
    note = "note: RXN holds ONE reaction - wrote the first arrow of " +
           std::to_string(records.size()) + "; use RDF for the whole scheme";
  else if (result.agents_dropped > 0)
    note = "note: V2000 has no slot for reagents - " + std::to_string(result.agents_dropped) +
           " drawn agent(s) were dropped; V3000 keeps them";
  // A disk failure here leaves message_shown as it was, so reporting it falls to the caller.
  return save_stream_text(path, text);
}

// Null when there are no conformers. The pointer goes into the graph's own list and lasts only as
// long as that list is unchanged.
const Conformer* active_conformer(const MoleculeGraph& g) {
  if (g.conformers.empty()) return nullptr;
  // A stale index is pulled into range: with 3 conformers, 7 becomes 2 and -1 becomes 0. The empty
  // case has to be gone by now, since clamping to an upper bound of -1 would be undefined.
  const int32_t i = std::clamp<int32_t>(g.active, 0, int32_t(g.conformers.size()) - 1);
  return &g.conformers[size_t(i)];
}

// False after its own message when there is no 3D structure; the SMILES title
// is written only once there is one. Nothing displays the 3D view's message in
// this build, so the failure goes on the status line too: without it the dialog
// would close as after a save.
bool write_3d(AppState& app, int kind, const std::string& path, std::string& label, bool& message_shown) {
  const MoleculeGraph* g = current_3d_structure(app);
  // The accessor answers none in this build, so the 3D check never runs.
  if (!g || !active_conformer(*g)) {
    message_shown = true;
    // Kinds 5 to 8 write whole ensembles, so their message speaks of conformers; the other kinds
    // speak of missing geometry.
    if (kind >= 5 && kind <= 8) {
      app.view3d.message = "ERROR: could not generate 3D conformers";
      set_status(app, "ERROR: could not generate 3D conformers - this build holds no 3D structure, nothing written",
                 5);
    } else {
      app.view3d.message = "ERROR: no 3D geometry";
      set_status(app, "ERROR: no 3D geometry - this build holds no 3D structure, nothing written", 5);
    }
    return false;
  }
  return write_3d_kind(*g, kind, path, smiles_or_empty(app.editor.graph), label);
}

}  // namespace

const MoleculeGraph* current_3d_structure(AppState&) { return nullptr; }

bool write_3d_kind(const MoleculeGraph& g, int kind, const std::string& path, const std::string& title,
                   std::string& label) {
  // Required for the ensemble kinds too, although they do not use c: a graph without conformers
  // fails here instead of producing an empty ensemble file.
  const Conformer* c = active_conformer(g);
  if (!c) return false;
  switch (kind) {
    case 0: return save_sdf_3d_file(g, *c, path, title, 0);
    case 1: return save_cdxml_3d_file(g, *c, path, title);
    case 2: return save_pdb_file(g, *c, path, title);
    case 3: return save_xyz_3d_file(g, *c, path, true);
    case 4: return save_xyz_3d_file(g, *c, path, false);
    case 5: return save_sdf_ensemble_file(g, path, title);
    case 6: return save_cdxml_ensemble_file(g, path, title);
    case 7: return save_pdb_ensemble_file(g, path, title);
    case 8: return save_xyz_ensemble_file(g, path);
    case 9: return quorvane::write_orca_input(g, *c, path, title, kOrcaMethod);
    // Kind 10 lands here. The label counts the files really written, so a failure at the fourth of
    // five conformers gives "3 ORCA inputs" together with false.
    default: {
      const int written = save_orca_inputs(g, path, title);
      label = std::to_string(written) + " ORCA inputs";
      return written == int(g.conformers.size());
    }
  }
}

const MoleculeGraph* structure_to_export(AppState& app, std::string& error) {
  // Flushing comes first so that the placed structures examined below match what the user sees.
  // The returned pointer refers to the sheet's or the editor's own graph, so it must be used
  // before either changes.
  if (const quorvane::Sheet* sheet = flushed_document(app).current_sheet()) {
    for (int32_t id : app.selection.objects) {
      // The edited structure is passed over even when selected, so another selected structure with
      // atoms wins over it. If none is found, the editor's graph is taken just below.
      if (id <= 0 || id == app.edited_fragment_id) continue;
      const quorvane::SheetObject* o = sheet->object_by_id(id);
      const quorvane::PlacedFragment* f = o ? o->as_fragment() : nullptr;
      // Arrows, texts and structures without live atoms do not end the search; the next selected
      // object is tried.
      if (f && f->graph.live_atom_count > 0) return &f->graph;
    }
  }
  if (app.editor.graph.live_atom_count > 0) return &app.editor.graph;
  if (const quorvane::Sheet* sheet = app.document.current_sheet())
    for (const quorvane::SheetObject& o : sheet->objects)
      if (const quorvane::PlacedFragment* f = o.as_fragment())
        if (f->graph.live_atom_count > 0) return &f->graph;
  error = "nothing to export: no molecule on this sheet";
  return nullptr;
}

bool save_sdf_2d_file(const MoleculeGraph& g, const std::string& path, const std::string& name,
                      int version) {
  // The record borrows the graph by pointer, so g has to outlive the write_sdf call.
  std::ostringstream text;
  quorvane::SdRecord r;
  r.graph = &g;
  r.name = name;
  r.two_d = true;
  r.version = version;
  quorvane::write_sdf({r}, text);
  return save_stream_text(path, text);
}

bool save_sdf_3d_file(const MoleculeGraph& g, const Conformer& c, const std::string& path,
                      const std::string& name, int version) {
  // Unlike the 2D saver, this one supplies coordinates of its own: they come from the conformer
  // given, while atoms and bonds still come from the graph.
  std::ostringstream text;
  quorvane::SdRecord r;
  r.graph = &g;
  r.name = name;
  r.two_d = false;
  r.coords = c.coords;
  r.version = version;
  quorvane::write_sdf({r}, text);
  return save_stream_text(path, text);
}

// The error text is set only on failure, and the suffix adds what the platform layer knows of the
// last write error. It must be read right after the failed write, before another write can replace
// it.
bool save_cdxml_file(const quorvane::Document& doc, const std::string& path, std::string& error) {
  std::ostringstream text;
  quorvane::write_cdxml_document(doc, text, "");
  if (!save_stream_text(path, text)) {
    error = "could not write " + path + quorvane::platform::last_write_error_suffix();
    return false;
  }
  return true;
}

bool save_cdx_file(const quorvane::Document& doc, const std::string& path, std::string& error) {
  std::ostringstream bytes;
  // Conversion and disk write fail separately, each with its own message; a failed conversion
  // never reaches the path. CDX is a binary format, hence the binary save.
  if (!quorvane::write_cdx_document(doc, bytes, "")) {
    error = "could not convert the document to CDX";
    return false;
  }
  if (!quorvane::save_binary_file(path, bytes.str())) {
    error = "could not write " + path + quorvane::platform::last_write_error_suffix();
    return false;
  }
  return true;
}

bool save_cdxml_3d_file(const MoleculeGraph& g, const Conformer& c, const std::string& path,
                        const std::string& title) {
  // The same molecule writer serves flat and 3D output; passing the conformer is what supplies the
  // 3D positions.
  std::ostringstream text;
  quorvane::write_cdxml_molecule(g, text, title, false, &c);
  return save_stream_text(path, text);
}

bool save_pdb_file(const MoleculeGraph& g, const Conformer& c, const std::string& path,
                   const std::string& title) {
  std::ostringstream text;
  quorvane::write_pdb(g, c, text, title);
  return save_stream_text(path, text);
}

bool save_xyz_3d_file(const MoleculeGraph& g, const Conformer& c, const std::string& path,
                      bool chem3d) {
  // The flag chooses the dialect: the Tinker form for Chem3D, else plain XYZ with a fixed comment
  // text. Neither carries the structure's title.
  std::ostringstream text;
  if (chem3d)
    quorvane::write_tinker_xyz(g, c.coords, text);
  else
    quorvane::write_xyz(g, c.coords, text, "Quorvane 3D");
  // Binary: these files are written byte for byte as the writers end their lines.
  return text.good() && quorvane::save_binary_file(path, text.str());
}

bool save_sdf_ensemble_file(const MoleculeGraph& g, const std::string& path,
                            const std::string& title) {
  // The ensemble savers hand over the graph's whole conformer list and put it into one file, in
  // contrast to save_orca_inputs, which makes a file per conformer.
  std::ostringstream text;
  quorvane::write_conformer_sdf(g, g.conformers, text, title);
  return save_stream_text(path, text);
}

bool save_cdxml_ensemble_file(const MoleculeGraph& g, const std::string& path,
                              const std::string& title) {
  std::ostringstream text;
  quorvane::write_cdxml_conformer_row(g, g.conformers, text, title);
  return save_stream_text(path, text);
}

bool save_pdb_ensemble_file(const MoleculeGraph& g, const std::string& path,
                            const std::string& title) {
  std::ostringstream text;
  quorvane::write_pdb_ensemble(g, g.conformers, text, title);
  return save_stream_text(path, text);
}

bool save_xyz_ensemble_file(const MoleculeGraph& g, const std::string& path) {
  std::ostringstream text;
  quorvane::write_xyz_conformers(g, g.conformers, text);
  return save_stream_text(path, text);
}

int save_orca_inputs(const MoleculeGraph& g, const std::string& path, const std::string& smiles) {
  // Only a lower-case ".inp" ending is removed, so "job.inp" gives "job_c001.inp", while "job.INP"
  // gives "job.INP_c001.inp". The length test keeps the subtraction from wrapping around on a path
  // shorter than four characters.
  const bool inp = path.size() >= 4 && path.compare(path.size() - 4, 4, ".inp") == 0;
  const std::string stem = inp ? path.substr(0, path.size() - 4) : path;
  int written = 0;
  for (size_t i = 0; i < g.conformers.size(); ++i) {
    const Conformer& c = g.conformers[i];
    char suffix[32];
    // Numbers start at 1 and are padded to three digits so that the files sort in conformer order.
    // Conformer 1000 simply becomes "_c1000", which still fits the buffer.
    std::snprintf(suffix, sizeof suffix, "_c%03zu.inp", i + 1);
    std::string title = smiles + " conformer " + std::to_string(i + 1);
    // A conformer without a finite energy gets the plain title, as "CCO conformer 2"; otherwise
    // its energy and population follow in brackets.
    if (std::isfinite(c.energy)) {
      char extra[96];
      std::snprintf(extra, sizeof extra, " (E = %.2f kcal/mol, w = %.3f)", c.energy, c.population);
      title += extra;
    }
    // The first failure ends the run. Inputs already written stay on disk, and the count returned
    // tells the caller how many there are.
    if (!quorvane::write_orca_input(g, c, stem + suffix, title, kOrcaMethod)) break;
    ++written;
  }
  return written;
}

namespace {

// A whole document's bytes, made on the frame, written by a background save that
// reports itself; `document`: the native document, whose path and clean state follow.
SaveOutcome write_off_frame(AppState& app, const std::string& path, std::string bytes,
                            const quorvane::FileFormat& type, bool document) {
  // The bytes are moved into the save, so nothing here refers to the live document any more and
  // editing can go on. Deferred tells the caller not to report a result yet.
  save_file_in_background(app, path, std::move(bytes),
                          FileSaveReport{.label = type.report_label, .document = document, .takes_path = document});
  return {.deferred = true};
}

}  // namespace

SaveOutcome save_native_type(AppState& app, const std::string& path, const quorvane::FileFormat& type,
                             const quorvane::SaveContext& context) {
  SaveOutcome out;
  // Another program or window saved the file since this document read or wrote it.
  if (!may_overwrite_document_file(app, path)) {
    out.reported = true;
    return out;
  }
  if (context.off_frame) {
    std::ostringstream text;
    quorvane::write_document(text, flushed_document(app));
    // A failed stream ends here with nothing queued, so the old file stays.
    if (!text) return out;
    return write_off_frame(app, path, std::move(text).str(), type, true);
  }
  // A write still queued for this path must not land after this one.
  finish_background_saves(app);
  out.ok = quorvane::save_document(flushed_document(app), path);
  // Path, saved count and remembered file change only after success. Were saved_count set earlier,
  // a failed save would leave the document looking clean with its edits unsaved.
  if (out.ok) {
    app.document_path = path;
    app.saved_count = app.edit_count;
    remember_document_file(app, path);
  }
  return out;
}

SaveOutcome save_molfile_type(AppState& app, const std::string& path, const quorvane::FileFormat& type,
                              const quorvane::SaveContext&) {
  SaveOutcome out;
  std::string error;
  const MoleculeGraph* g = structure_to_export(app, error);
  if (!g) {
    set_status(app, error, 5);
    out.reported = true;
    return out;
  }
  // A copy, since the type row is constant and write_structure_molfile may raise the version from
  // 1 to 2.
  int version = type.variant;
  bool rgfile = false, too_large = false;
  out.ok = write_structure_molfile(app, *g, path, smiles_or_empty(*g), version, rgfile, too_large);
  const std::string label = too_large ? "MOL V3000" : type.report_label;
  // The outcome gets a label of its own only when the file differs from what the type row names.
  // An oversized structure with R-groups reads "MOL V3000 with R-groups".
  if (too_large || rgfile)
    out.label = label + (!rgfile ? "" : version == 1 ? " R-group file (RGfile)" : " with R-groups");
  // The size note comes first. By then version is 2, so the note about forced V2000 could not
  // apply to the same file.
  if (too_large)
    out.note = kV3000ForSize;
  else if (version == 1 && quorvane::needs_v3000(*g))
    out.note = "note: V2000 forced - enhanced stereo / dative / hydrogen bonds were dropped; pick "
               "MOL V3000 to keep them";
  return out;
}

SaveOutcome save_sdf_type(AppState& app, const std::string& path, const quorvane::FileFormat&,
                          const quorvane::SaveContext&) {
  SaveOutcome out;
  std::string error;
  const MoleculeGraph* g = structure_to_export(app, error);
  if (!g) {
    set_status(app, error, 5);
    out.reported = true;
    return out;
  }
  // "Always V2000" cannot hold more than 999 atoms or bonds either.
  const bool too_large = app.settings.mol_version == 1 && !quorvane::fits_v2000(*g);
  out.ok = save_sdf_2d_file(*g, path, smiles_or_empty(*g), too_large ? 2 : app.settings.mol_version);
  if (too_large)
    out.note = kV3000ForSize;
  else if (quorvane::needs_v3000(*g) && app.settings.mol_version == 1)
    out.note = "note: V2000 forced - enhanced stereo / dative / hydrogen bonds were dropped";
  return out;
}

SaveOutcome save_cdxml_type(AppState& app, const std::string& path, const quorvane::FileFormat& type,
                            const quorvane::SaveContext& context) {
  if (context.off_frame) {
    std::ostringstream text;
    quorvane::write_cdxml_document(flushed_document(app), text, "", app.text_measurer);
    if (!text) return {};
    // The background save receives finished bytes, so the CRLF line ends are put in here. The last
    // argument is false because a CDXML export must not become the document's own path or clear
    // its unsaved state.
    return write_off_frame(app, path, quorvane::with_crlf(text.view()), type, false);
  }
  finish_background_saves(app);
  std::string scratch;
  return {.ok = save_cdxml_file(flushed_document(app), path, scratch)};
}

SaveOutcome save_cdx_type(AppState& app, const std::string& path, const quorvane::FileFormat& type,
                          const quorvane::SaveContext& context) {
  if (context.off_frame) {
    std::ostringstream bytes;
    if (!quorvane::write_cdx_document(flushed_document(app), bytes, "")) return {};
    // As for CDXML, the export leaves the document's path and clean state alone; the bytes go out
    // as they are, without line-end conversion.
    return write_off_frame(app, path, std::move(bytes).str(), type, false);
  }
  finish_background_saves(app);
  std::string scratch;
  return {.ok = save_cdx_file(flushed_document(app), path, scratch)};
}

SaveOutcome save_reactions_type(AppState& app, const std::string& path, const quorvane::FileFormat& type,
                                const quorvane::SaveContext&) {
  SaveOutcome out;
  // The label, the note and the reported flag are filled in through references, so they can be set
  // even when the call returns false.
  out.ok = write_reactions(app, type.variant == 1, path, out.label, out.note, out.reported);
  return out;
}

SaveOutcome save_sheet_image_type(AppState& app, const std::string& path, const quorvane::FileFormat& type,
                                  const quorvane::SaveContext& context) {
  SaveOutcome out;
  out.deferred = true;
  // The picture is drawn from the sheet over the coming frames, so the editor's state has to be in
  // the sheet before the request is made.
  store_editor_to_sheet(app);
  start_sheet_image_export(app, path, context.display);
  if (app.export_frame.sheet_export_state == kSheetExportRequested) {
    // These two fields must follow the start call, which resets crop to false for each request it
    // makes.
    app.export_frame.sheet_export_image.crop = true;
    app.export_frame.sheet_export_image.crop_format = type.variant;
  } else {
    set_status(app, "ERROR: no sheet to export", 5);
  }
  return out;
}

SaveOutcome save_picture_type(AppState& app, const std::string& path, const quorvane::FileFormat& type,
                              const quorvane::SaveContext& context) {
  return {.ok = write_structure_picture(app, type.variant, path, context)};
}

SaveOutcome save_3d_type(AppState& app, const std::string& path, const quorvane::FileFormat& type,
                         const quorvane::SaveContext&) {
  SaveOutcome out;
  // The variant is the 3D kind itself; when there is no structure the flag comes back set, because
  // write_3d has already shown why.
  out.ok = write_3d(app, type.variant, path, out.label, out.reported);
  return out;
}

