/*
 * Turns the selection into the program's own copy, kept in the app state, and into clipboard
 * formats for other programs. copy_now collects atoms, arrows and objects, fills the internal
 * clipboard, builds the text and then publishes through copy_embedded_molecule or
 * copy_embedded_object, depending on whether there is sheet content to place. Both prepare a
 * scene, a metafile, CDXML, an embedded document and the desktop forms; a lone structure's bitmap
 * is drawn at once, a sheet's when a reader asks for it. The SMARTS path shares none of this and
 * sets plain text only. The exported commands run their work inside run_reported.
 */
#include "workspace/clipboard/clipboard_copy.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>

#include "chem/cxsmiles_writer.h"
#include "chem/smarts_writer.h"
#include "core/utf8_cut.h"
#include "depict/structure_scene.h"
#include "export/emf_picture.h"
#include "export/label_font.h"
#include "formats/cdxml/cdxml_writer.h"
#include "formats/office/clipboard.h"
#include "workspace/state/app_records.h"
#include "workspace/clipboard/clipboard_desktop_forms.h"
#include "workspace/clipboard/clipboard_pictures.h"
#include "workspace/commands/command_targets.h"
#include "workspace/commands/delete_commands.h"
#include "workspace/state/document_state.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/state/editor_ids.h"
#include "workspace/state/editor_settings.h"
#include "workspace/state/editor_states.h"
#include "workspace/sheets/placement.h"
#include "workspace/commands/selection_helpers.h"
#include "workspace/state/status_line.h"
#include "workspace/commands/structure_helpers.h"

using namespace clipboard_support;
using quorvane::Document;
using quorvane::MoleculeGraph;
using quorvane::RasterImage;
using quorvane::Sheet;
using quorvane::SheetObject;

namespace {

constexpr int kMaxBitmapSide = 8000;

quorvane::EmfOptions clipboard_emf_options(const AppState& app, const ClipboardContext& context) {
  quorvane::EmfOptions o;
  o.background = settings_of(app).copy_vector_opaque;
  o.supersample = 16;
  o.use_gdiplus = true;
  o.font_file = context.faces.font_file;
  return o;
}

// The CXSMILES of the graph, or "" when its writer throws.
std::string cxsmiles_or_empty(const MoleculeGraph& g) {
  try {
    return quorvane::write_cxsmiles(g);
  } catch (const std::exception&) {
    return {};
  }
}

// A null graph, a writer that throws and a stream left in a failed state all give "", so a CDXML
// failure does not stop the rest of the copy.
std::string cdxml_or_empty(const AppState& app, const MoleculeGraph* graph, const std::string& name) {
  if (!graph) return {};
  try {
    std::ostringstream out;
    quorvane::write_cdxml_molecule(*graph, out, name, true, nullptr, &editor_of(app).style);
    return out ? out.str() : std::string();
  } catch (const std::exception&) {
    return {};
  }
}

// The copied objects as the CDXML export writes a document of them: captions,
// arrows and shapes with the structures.
std::string cdxml_of_sheet(const Sheet& sheet, const quorvane::TextBoundsHook& measure) {
  try {
    Document doc;
    doc.sheets = {sheet};
    doc.active_sheet = 0;
    doc.next_object_id = 1;
    std::ostringstream out;
    quorvane::write_cdxml_document(doc, out, "", measure);
    return out ? out.str() : std::string();
  } catch (const std::exception&) {
    return {};
  }
}

// The bitmap is drawn `image.width / scene_width` times finer than the scene's
// 96-per-inch units: that is the size other programs should show it at.
void set_resolution(RasterImage& image, float scene_width) {
  // A scene 200 units wide drawn 800 pixels wide is four times finer than 96 per inch: 96 / 0.0254
  // * 4 rounds to 15118 pixels per metre. An empty image or scene leaves the field as it was,
  // which also avoids dividing by zero.
  if (image.width > 0 && scene_width > 0)
    image.pixels_per_metre = int32_t(std::lround(96.0 / 0.0254 * double(image.width) / double(scene_width)));
}

// The text the clipboard takes: none in image-only mode.
std::string published_text(const AppState& app, const std::string& text) {
  return settings_of(app).copy_image_mode == 1 ? std::string() : text;
}

bool publish(AppState& app, quorvane::Clipboard& clipboard, const std::string& text, const RasterImage& image,
             std::optional<quorvane::EmfPicture> emf, const std::string& cdxml, const quorvane::EmbedPayload& embed,
             std::vector<quorvane::ClipboardEntry> desktop_forms) {
  // The size and the pixels must both be there; otherwise the image goes on as null, like an
  // embedded form without a document.
  const bool has_image = image.width > 0 && image.height > 0 && !image.pixels.empty();
  return quorvane::write_clipboard_formats(clipboard, published_text(app, text), has_image ? &image : nullptr,
                                           std::move(emf), cdxml, embed.document.empty() ? nullptr : &embed,
                                           std::move(desktop_forms));
}

// The copy's bitmap, w x h pixels of the metafile, drawn when first asked for
// (on whichever thread asks): it holds the metafile's scene (the bitmap is drawn
// from it, not from the metafile's bytes), its faces' files (looked up now) and
// the label family's faces, which stand in for a face without a file.
std::function<RasterImage()> bitmap_of(const quorvane::EmfPicture& metafile, int w, int h, float scene_width,
                                       const std::string& family, const quorvane::LabelFaces& faces) {
  quorvane::EmfPicture emf;
  emf.scene = metafile.scene;
  emf.background = metafile.background;
  emf.font_file = metafile.scene ? quorvane::scene_face_files(*metafile.scene, metafile.font_file) : metafile.font_file;
  // Everything is captured by value, because the call may come after copy_embedded_object has
  // returned and its local metafile is gone.
  return [emf = std::move(emf), w, h, scene_width, regular = faces.file_of(family, false, false),
          bold = faces.file_of(family, true, false)] {
    RasterImage image;
    // A failed draw gives back a fresh empty image, so partly filled pixels never leave with a
    // size.
    if (!quorvane::scene_clipboard_bitmap(&emf, w, h, image.pixels, regular, bold)) return RasterImage{};
    image.width = w;
    image.height = h;
    set_resolution(image, scene_width);
    return image;
  };
}

}  // namespace

// A 500 x 300 scene at quality 4 gives 2000 x 1200. A 5000 x 1000 scene at quality 2 would give
// 10000 x 2000, so both sides are multiplied by 0.8 and it becomes 8000 x 1600. A quality of zero
// or less counts as 1.
void copy_bitmap_size(float width, float height, int quality, int& w, int& h) {
  const double m = std::max(1, quality);
  double bw = std::round(m * double(width)), bh = std::round(m * double(height));
  if (bw > kMaxBitmapSide || bh > kMaxBitmapSide) {
    const double f = kMaxBitmapSide / std::max(bw, bh);
    // Truncating cannot round a side up past the limit, and the floor of 1 keeps a very thin scene
    // from losing its short side.
    bw = std::max(1.0, std::trunc(bw * f));
    bh = std::max(1.0, std::trunc(bh * f));
  }
  w = int(bw);
  h = int(bh);
}

// With image mode 0 the picture and the embedded document are skipped, while the text, the CDXML
// and the desktop forms are still published. The bitmap function stays unset in that mode, and
// also when no metafile could be made; the end of the method uses this to choose between
// publishing at once and leaving the bitmap for later.
bool copy_embedded_object(AppState& app, const ClipboardContext& context, const std::string& text, const Sheet& sheet,
                          const MoleculeGraph* graph) {
  std::optional<quorvane::EmfPicture> emf;
  std::function<RasterImage()> bitmap;
  quorvane::EmbedPayload embed;
  quorvane::VectorScene scene;
  if (settings_of(app).copy_image_mode != 0) {
    const quorvane::LabelFaces& faces = context.faces;
    // After the crop, the sizes of the bitmap, the metafile and the embedded object follow the
    // copied drawing and not the page.
    scene = quorvane::crop_scene_to_content(sheet_scene_of(app, sheet, false, faces, context.measure),
                                            context.measure, 4.0f);
    if (scene.width > 0 && scene.height > 0) emf = quorvane::scene_to_emf(scene, clipboard_emf_options(app, context));
    if (emf) {
      int w = 0, h = 0;
      copy_bitmap_size(scene.width, scene.height, settings_of(app).copy_image_quality, w, h);
      bitmap = bitmap_of(*emf, w, h, scene.width, editor_of(app).style.font_family, faces);
      // The metafile is made even when vector copying is off, because bitmap_of takes its scene
      // from it. It may be dropped only after that call.
      if (!settings_of(app).copy_vector) emf.reset();
    }
    // The embedded document is written in memory: no file is made for it.
    Document doc;
    doc.sheets = {sheet};
    doc.active_sheet = 0;
    doc.next_object_id = 1;
    // Scene units are 96 to the inch, so 25.4 / 96 turns them into millimetres: a width of 192
    // units becomes 50.8 mm.
    embed = quorvane::make_embed_payload(doc, scene.width * 25.4f / 96.0f, scene.height * 25.4f / 96.0f);
  }
  const std::string cdxml = cdxml_of_sheet(sheet, text_measurer_of(app));
  std::vector<quorvane::ClipboardEntry> desktop =
      copy_desktop_forms(app, &scene, context.faces, graph, &sheet, embed.document);
  if (!bitmap)
    return publish(app, *context.clipboard, text, RasterImage{}, std::move(emf), cdxml, embed, std::move(desktop));
  // The bitmap, which takes long on a large sheet, is left to the first reader that asks for it.
  return quorvane::write_clipboard_formats_later(*context.clipboard, published_text(app, text), std::move(bitmap),
                                                 std::move(emf), cdxml, embed.document.empty() ? nullptr : &embed,
                                                 std::move(desktop));
}

// With a null graph no picture, CDXML or document is made, and only the text is left to publish.
// Unlike the sheet variant, this one renders its bitmap before publishing.
bool copy_embedded_molecule(AppState& app, const ClipboardContext& context, const std::string& text,
                            const MoleculeGraph* graph) {
  RasterImage image;
  std::optional<quorvane::EmfPicture> emf;
  quorvane::EmbedPayload embed;
  quorvane::VectorScene scene;
  // The one-structure document of the embedded form, and of the desktop's native form.
  Sheet one;
  if (graph) {
    quorvane::PlacedFragment f;
    f.graph = graph->copy_structure();
    f.style = editor_of(app).style;
    // copy_now sends a graph here when its stored scale is not positive, so the structure gets a
    // fixed position and the editor's style, and the stored placement is not used.
    f.x = 10;
    f.y = 10;
    one.objects.emplace_back(std::move(f));
  }
  if (settings_of(app).copy_image_mode != 0 && graph) {
    render_molecule_image(app, *graph, image, settings_of(app).copy_image_quality, context.faces);
    const quorvane::Style& style = editor_of(app).style;
    // The scene is built from a separate copy, so nothing done to it while drawing reaches the
    // graph that the CDXML and the molfile are written from below.
    MoleculeGraph drawn = graph->copy_structure();
    scene = quorvane::build_vector_scene(
        drawn, style, 0, 0, context.faces.measurer_of(style.font_family, style.label_bold, style.label_italic),
        nullptr, context.faces.glyphs_of(style.font_family, style.label_bold, style.label_italic));
    // The resolution needs the scene's width, so it can be set only now, although the pixels were
    // rendered earlier.
    set_resolution(image, scene.width);
    if (settings_of(app).copy_vector) emf = quorvane::scene_to_emf(scene, clipboard_emf_options(app, context));
    Document doc;
    doc.sheets = {one};
    doc.active_sheet = 0;
    doc.next_object_id = 1;
    embed = quorvane::make_embed_payload(doc, scene.width * 25.4f / 96.0f, scene.height * 25.4f / 96.0f);
  }
  const std::string cdxml = cdxml_or_empty(app, graph, text);
  std::vector<quorvane::ClipboardEntry> desktop =
      copy_desktop_forms(app, &scene, context.faces, graph, graph ? &one : nullptr, embed.document);
  return publish(app, *context.clipboard, text, image, std::move(emf), cdxml, embed, std::move(desktop));
}

namespace {

// Nothing is changed until something to copy has been found: the early return leaves the earlier
// internal copy and the system clipboard as they were.
void copy_now(AppState& app, const ClipboardContext& context) {
  const MoleculeGraph& editor = editor_of(app).graph;
  const Selection& sel = selection_of(app);

  // What to copy: the selected atoms (else the molecule of the current atom or
  // bond) with the ends of selected bonds, the arrows and the other objects.
  std::vector<int32_t> atoms;
  if (!sel.atoms.empty()) {
    atoms = selected_live_atoms(app);
  } else if (editor.is_atom_live(sel.current_atom)) {
    atoms = quorvane::component_atoms(editor, sel.current_atom);
  } else if (editor.is_bond_live(sel.current_bond)) {
    atoms = quorvane::component_atoms(editor, editor.bonds[size_t(sel.current_bond)].atom1);
  }
  // Both ends of a selected bond are taken even when neither atom is selected. The search keeps an
  // atom from being listed twice, which would also falsify the count compared with live_atom_count
  // further down.
  for (int32_t b : sel.bonds) {
    if (!editor.is_bond_live(b)) continue;
    for (int32_t end : {editor.bonds[size_t(b)].atom1, editor.bonds[size_t(b)].atom2})
      if (std::find(atoms.begin(), atoms.end(), end) == atoms.end()) atoms.push_back(end);
  }
  // A group brings its arrows among the objects: each arrow is copied once, as an arrow.
  std::vector<int32_t> arrow_ids = selected_arrow_ids(app), object_ids;
  const Sheet* active = document_of(app).current_sheet();
  for (int32_t id : selected_object_ids(app)) {
    const SheetObject* o = active ? active->object_by_id(id) : nullptr;
    // An id with no object on the active sheet is kept here and passed over later, when
    // object_index finds no place for it.
    if (!o || o->kind() != SheetObject::ARROW)
      object_ids.push_back(id);
    else if (std::find(arrow_ids.begin(), arrow_ids.end(), id) == arrow_ids.end())
      arrow_ids.push_back(id);
  }
  // With no selection and no live current atom or bond, the whole structure is taken, but none of
  // the sheet's arrows or objects.
  if (atoms.empty() && arrow_ids.empty() && object_ids.empty()) {
    for (int32_t a : editor.atom_slots()) atoms.push_back(a);
    if (atoms.empty()) {
      set_status(app, "nothing to copy", 2.5);
      return;
    }
  }

  // The program's own copy.
  InternalClipboard& clip = internal_clipboard_of(app);
  clip = InternalClipboard{};
  clip.has_content = true;
  if (!atoms.empty()) {
    // A part of the structure is extracted, a complete one copied whole: of 12 live atoms, a list
    // of 5 goes through extract_atoms_subgraph and a list of 12 through copy_structure.
    clip.graph = int32_t(atoms.size()) < editor.live_atom_count ? extract_atoms_subgraph(app, atoms)
                                                                 : editor.copy_structure();
    const quorvane::PlacedFragment* f = active_fragment(app);
    // The placement is kept with the graph so that the sheet built below puts the structure back
    // where it stood among the copied arrows and objects.
    clip.x = f->x;
    clip.y = f->y;
    clip.scale = f->scale;
    clip.style = editor_of(app).style;
  }
  for (int32_t id : arrow_ids)
    if (const quorvane::PlacedArrow* a = arrow_by_id(app, id)) clip.objects.emplace_back(*a);
  if (const Sheet* sheet = document_of(app).current_sheet())
    for (int32_t id : object_ids)
      if (const int i = sheet->object_index(id); i >= 0) clip.objects.push_back(sheet->objects[size_t(i)]);
  // Catalytic-cycle membership stays with the drawing on the sheet.
  auto drop_cycle_tags = [](MoleculeGraph& g) {
    for (int32_t a : g.atom_slots()) g.atoms[size_t(a)].cycle_tag = 0;
  };
  drop_cycle_tags(clip.graph);
  for (SheetObject& o : clip.objects) {
    if (quorvane::PlacedFragment* f = o.as_fragment()) drop_cycle_tags(f->graph);
    if (auto* t = o.get_if<quorvane::PlacedText>()) t->tcycle = 0;
  }

  // The text: the SMILES of every copied structure.
  std::string text;
  if (clip.graph.live_atom_count > 0) text = cxsmiles_or_empty(clip.graph);
  // The strings are joined with a dot, the SMILES separator between unconnected parts: CCO and O
  // become CCO.O. A structure whose writer fails is left out without leaving a stray dot.
  for (const SheetObject& o : clip.objects)
    if (const quorvane::PlacedFragment* f = o.as_fragment(); f && f->graph.live_atom_count > 0) {
      const std::string s = cxsmiles_or_empty(f->graph);
      if (s.empty()) continue;
      if (!text.empty()) text += '.';
      text += s;
    }
  // Keeps the text from being empty when only arrows or other objects were copied, or when no
  // structure could be written.
  if (text.empty()) text = "[Quorvane objects]";
  clip.text = text;

  // The system clipboard.
  const MoleculeGraph* graph = clip.graph.live_atom_count > 0 ? &clip.graph : nullptr;
  bool published;
  // A structure alone with no usable scale cannot be placed on a sheet and is drawn by itself.
  // Writing the test as !(scale > 0) also catches a NaN, which scale <= 0 would let through.
  if (clip.objects.empty() && (!graph || !(clip.scale > 0))) {
    published = copy_embedded_molecule(app, context, text, graph);
  } else {
    // A temporary sheet with the active sheet's dimensions: the working structure goes in first,
    // then the other objects in the order they were collected.
    Sheet sheet;
    if (const Sheet* active = document_of(app).current_sheet()) {
      sheet.size = active->size;
      sheet.page_width = active->page_width;
      sheet.page_height = active->page_height;
    }
    if (graph) {
      quorvane::PlacedFragment f;
      f.graph = clip.graph.copy_structure();
      f.x = clip.x;
      f.y = clip.y;
      f.scale = clip.scale;
      f.style = clip.style;
      sheet.objects.emplace_back(std::move(f));
    }
    for (const SheetObject& o : clip.objects) sheet.objects.push_back(o);
    published = copy_embedded_object(app, context, text, sheet, graph);
  }
  // When the formats could not be published, the plain text is tried alone, and here the
  // image-only mode does not hold it back.
  if (!published) context.clipboard->set_plain_text(text);
  // Read last, after the fallback too, so that the number kept belongs to the clipboard as this
  // copy left it.
  clip.sequence_number = context.clipboard->change_number();

  std::string parts;
  // Counts of zero are left out: 6 atoms and 1 arrow give "6 atoms + 1 arrows".
  auto add = [&](size_t n, const char* what) {
    if (n == 0) return;
    if (!parts.empty()) parts += " + ";
    parts += std::to_string(n) + what;
  };
  add(atoms.size(), " atoms");
  add(arrow_ids.size(), " arrows");
  add(object_ids.size(), " objects");
  std::string status = "copied " + parts;
  const std::string note = quorvane::last_clipboard_note();
  if (!note.empty()) status += " - " + note;
  set_status(app, status, note.find("FAILED") != std::string::npos ? 6.0 : 2.5);
}

// Narrower than copy_now: arrows, objects and the ends of selected bonds are not considered, and
// the internal clipboard is left alone. Without selected atoms it takes the molecule of the
// current atom or bond, and failing that the whole structure.
void copy_smarts_now(AppState& app, quorvane::Clipboard& clipboard) {
  const MoleculeGraph& editor = editor_of(app).graph;
  const Selection& sel = selection_of(app);
  std::vector<int32_t> atoms = selected_live_atoms(app);
  if (atoms.empty()) {
    if (editor.is_atom_live(sel.current_atom))
      atoms = quorvane::component_atoms(editor, sel.current_atom);
    else if (editor.is_bond_live(sel.current_bond))
      atoms = quorvane::component_atoms(editor, editor.bonds[size_t(sel.current_bond)].atom1);
  }
  if (editor.live_atom_count == 0) {
    set_status(app, "nothing to copy", 2.5);
    return;
  }
  const MoleculeGraph graph = atoms.empty() || int32_t(atoms.size()) >= editor.live_atom_count
                                  ? editor.copy_structure()
                                  : extract_atoms_subgraph(app, atoms);
  std::string smarts;
  try {
    smarts = quorvane::write_smarts(graph);
  } catch (const std::exception&) {
    smarts.clear();
  }
  // A writer that throws and one that returns nothing end alike, before the clipboard is touched,
  // so its previous content stays.
  if (smarts.empty()) {
    set_status(app, "could not write SMARTS for this", 2.5);
    return;
  }
  clipboard.set_plain_text(smarts);
  set_status(app, "copied SMARTS: " + quorvane::utf8_shortened(smarts, 60), 4.0);
}

}  // namespace

CommandResult copy_selection(AppState& app, const ClipboardContext& context) {
  return run_reported(app, [&] { copy_now(app, context); });
}

CommandResult cut_selection(AppState& app, const ClipboardContext& context) {
  return run_reported(app, [&] {
    // The copy has to come first, since it reads the very atoms and objects the deletion removes.
    // If it throws, the deletion is not reached.
    copy_now(app, context);
    cmd_delete_selection(app);
  });
}

CommandResult copy_selection_smarts(AppState& app, quorvane::Clipboard& clipboard) {
  return run_reported(app, [&] { copy_smarts_now(app, clipboard); });
}
