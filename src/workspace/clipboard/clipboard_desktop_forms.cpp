/*
 * Builds the list of named byte forms that go on the clipboard beside the main formats: SVG,
 * molfile, RXN record and native document. copy_desktop_forms asks a helper for each one its
 * arguments allow and drops those that come back empty, so a failing molfile or RXN writer costs
 * only its own entry. The SVG also depends on the picture settings.
 */
#include "workspace/clipboard/clipboard_desktop_forms.h"

#include <algorithm>
#include <exception>
#include <sstream>

#include "depict/svg_writer.h"
#include "document/qvd_writer.h"
#include "formats/molfile/molfile_writer.h"
#include "formats/molfile/reaction_records.h"
#include "platform/clipboard_targets.h"
#include "reaction/reaction_export.h"
#include "workspace/state/app_records.h"
#include "workspace/state/editor_settings.h"

using quorvane::ClipboardEntry;
using quorvane::MoleculeGraph;
using quorvane::Sheet;

namespace {

// The setting overrides the scene's own background: when off, the result is "none" whatever the
// scene had; when on, "none" becomes white and another colour is kept.
std::string svg_of(const AppState& app, const quorvane::VectorScene& scene, const quorvane::LabelFaces& faces) {
  quorvane::VectorScene picture = scene;
  if (!settings_of(app).copy_vector_opaque)
    picture.background = "none";
  else if (picture.background == "none")
    picture.background = "white";
  return quorvane::write_svg(picture, quorvane::svg_faces(faces));
}

std::string molfile_of(const AppState& app, const MoleculeGraph& graph) {
  try {
    std::ostringstream out;
    quorvane::write_molfile(graph, out, "", true, nullptr, settings_of(app).mol_version);
    return out ? out.str() : std::string();
  } catch (const std::exception&) {
    return {};
  }
}

// The first reaction drawn around an arrow of the copy; "" when there is none.
std::string rxnfile_of(const AppState& app, const Sheet& sheet) {
  bool arrow = false;
  for (const quorvane::SheetObject& o : sheet.objects) arrow = arrow || o.kind() == 1;
  if (!arrow) return {};
  // Species are found by the id of their structure: the copied working
  // structure (id 0 until a paste numbers it) takes one no object of the copy has.
  quorvane::Document numbered;
  numbered.sheets = {sheet};
  // With ids 0, 4 and 7 the next id rises to at least 8, so the unnumbered structure cannot be
  // given 4 or 7.
  for (const quorvane::SheetObject& o : sheet.objects)
    numbered.next_object_id = std::max(numbered.next_object_id, o.id() + 1);
  numbered.assign_missing_object_ids();
  try {
    quorvane::ReactionExport exported;
    std::string message;
    if (!quorvane::build_reaction_export(&numbered.sheets[0], quorvane::EditedStructure{}, exported, message,
                                         text_measurer_of(app)) ||
        exported.reactions.empty())
      return {};
    std::ostringstream out;
    const quorvane::RxnWriteResult written = quorvane::write_rxn(
        quorvane::rxn_record(exported.reactions.front()), out, settings_of(app).mol_version);
    return written.ok && out ? out.str() : std::string();
  } catch (const std::exception&) {
    return {};
  }
}

std::string document_of(const Sheet& sheet) {
  quorvane::Document doc;
  doc.sheets = {sheet};
  doc.active_sheet = 0;
  doc.next_object_id = 1;
  std::ostringstream out;
  quorvane::write_document(out, doc);
  return out ? out.str() : std::string();
}

}  // namespace

std::vector<ClipboardEntry> copy_desktop_forms(const AppState& app, const quorvane::VectorScene* scene,
                                               const quorvane::LabelFaces& faces, const MoleculeGraph* graph,
                                               const Sheet* sheet, std::string document) {
  std::vector<ClipboardEntry> forms;
  auto add = [&](std::string_view name, std::string bytes) {
    if (!bytes.empty()) forms.push_back({std::string(name), std::move(bytes)});
  };
  // copy_embedded_object passes its scene even in image mode 0, when it was never built, so a
  // non-null pointer alone is not enough.
  if (scene && scene->width > 0 && scene->height > 0 && settings_of(app).copy_image_mode != 0 &&
      settings_of(app).copy_vector)
    add(quorvane::kMimeSvg, svg_of(app, *scene, faces));
  if (graph) add(quorvane::kMimeMolfile, molfile_of(app, *graph));
  if (sheet) add(quorvane::kMimeRxnfile, rxnfile_of(app, *sheet));
  // The caller's embedded document is reused when there is one. In image mode 0 it is empty, and
  // the native form is written from the sheet here.
  if (document.empty() && sheet) document = document_of(*sheet);
  add(quorvane::kMimeQuorvane, std::move(document));
  return forms;
}
