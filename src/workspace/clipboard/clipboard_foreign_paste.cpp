/*
 * Each function tries one form of clipboard content and tells its caller by the return value
 * whether to go on to the next form. A drawing is read into a document and the placeable objects
 * of its first sheet go to the caller's callback, while a molfile's structure and a picture are
 * placed here directly. Reading a reaction or laying out a large structure may end after the
 * function has returned. The callbacks for those two therefore hold their data by value or through
 * shared pointers and take the AppState as an argument, and true can mean that the paste is still
 * to land.
 */
#include "workspace/clipboard/clipboard_foreign_paste.h"

#include <exception>
#include <limits>
#include <memory>
#include <string>

#include "document/qvd_reader.h"
#include "export/raster_files.h"
#include "formats/molfile/sd_reader.h"
#include "layout2d/drawn_coordinates.h"
#include "platform/clipboard_targets.h"
#include "platform/image_decode.h"
#include "platform/svg_decode.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/sheets/background_layout.h"
#include "workspace/sheets/drawing_layout.h"
#include "workspace/sheets/image_placement.h"
#include "workspace/sheets/placement.h"
#include "workspace/state/status_line.h"
#include "workspace/state/undo_history.h"

using quorvane::SheetObject;
using quorvane::VecPt;

namespace {

// The longer side of a pasted SVG picture in pixels.
constexpr int kMaxSvgSide = 4096;

// What paste places: structures with atoms, arrows, texts, graphics and tables.
bool pasted_kind(const SheetObject& o) {
  if (const quorvane::PlacedFragment* f = o.as_fragment()) return f->graph.live_atom_count > 0;
  return o.kind() < 4 || o.kind() == SheetObject::STOICH_TABLE;
}

// Moves the objects out, so the document's first sheet must not be read again afterwards. Further
// sheets are ignored.
std::vector<SheetObject> first_sheet_objects(quorvane::Document& doc) {
  std::vector<SheetObject> out;
  if (doc.sheets.empty()) return out;
  for (SheetObject& o : doc.sheets.front().objects)
    if (pasted_kind(o)) out.push_back(std::move(o));
  return out;
}

}  // namespace

bool paste_clipboard_drawing(AppState& app, quorvane::Clipboard& clipboard, PastedDrawing then) {
  std::optional<std::string> text = clipboard.format_bytes(quorvane::kMimeQuorvane);
  // Without a line end, find gives npos and substr takes the whole text, so a one-line text is
  // still tested.
  if (text && quorvane::is_document_header(std::string_view(*text).substr(0, text->find('\n')))) {
    quorvane::Document doc;
    quorvane::read_document_text(*text, doc);
    std::vector<SheetObject> objects = first_sheet_objects(doc);
    if (!objects.empty()) {
      then(app, std::move(objects));
      return true;
    }
  }
  if (!(text = clipboard.format_bytes(quorvane::kMimeRxnfile))) return false;
  // A reaction read at once that holds nothing to paste leaves the other forms
  // to be tried. One read off the frame has a large structure (what sent it
  // there), so it pastes unless its layout threw, which the status line says.
  auto objects = std::make_shared<std::vector<SheetObject>>();
  // Shared because the callback may run after this function has returned. It stays false during
  // the call, so a callback that runs at once only fills objects and leaves the handing on to the
  // code below.
  auto deferred = std::make_shared<bool>(false);
  bool now = false;
  try {
    now = read_reactions_then(app, std::move(*text), "the pasted reaction",
                              [objects, deferred, then](AppState& a, ReactionsRead&& read) {
                                if (read.ok) *objects = first_sheet_objects(read.doc);
                                if (!*deferred) return;  // handed on below
                                if (!objects->empty())
                                  then(a, std::move(*objects));
                                else
                                  set_status(a, "could not paste the reaction" +
                                                    (read.error.empty() ? std::string() : ": " + read.error), 4.0);
                              });
  } catch (const std::exception&) {
    return false;
  }
  *deferred = !now;
  // A deferred read counts as handled although nothing is on the sheet yet; false here would let
  // the caller paste another form as well.
  if (!now) return true;
  if (objects->empty()) return false;
  then(app, std::move(*objects));
  return true;
}

bool paste_molfile_at(AppState& app, quorvane::Clipboard& clipboard, std::optional<VecPt> at) {
  const std::optional<std::string> text = clipboard.format_bytes(quorvane::kMimeMolfile);
  if (!text) return false;
  std::vector<quorvane::MolfileRecord> records;
  try {
    records = quorvane::read_sdf(*text, nullptr);
  } catch (const std::exception&) {
    return false;
  }
  if (records.empty() || records.front().graph.live_atom_count == 0) return false;
  quorvane::MoleculeGraph g = records.front().graph.copy_structure();
  // The undo step is taken when the structure lands, not when the paste is asked for, because the
  // layout may end later.
  auto place = [at](AppState& a, quorvane::MoleculeGraph&& laid) {
    push_undo(a);
    const PlacementNote note =
        at ? add_fragment_centred_at(a, laid, at->x, at->y) : add_fragment_beside_content(a, laid, nullptr);
    say_placed(a, "pasted structure (1 molecule)", note, 2.5);
  };
  // A large structure without a drawing is laid out off the frame and pasted
  // once it is.
  if (quorvane::classify_drawn_coordinates(g) != quorvane::DrawnCoordinates::usable && layout_goes_off_frame(g)) {
    lay_out_then(app, std::move(g), "the pasted molfile", place);
    return true;
  }
  // Runs before place, so a layout that throws leaves no undo step and no half-placed structure.
  try {
    quorvane::layout_2d_unless_drawn(g, 1.0f);
  } catch (const std::exception&) {
    return false;
  }
  place(app, std::move(g));
  return true;
}

bool paste_picture_at(AppState& app, quorvane::Clipboard& clipboard, std::optional<VecPt> at) {
  // NaN stands for a missing point, since zero is itself a valid sheet coordinate.
  const float none = std::numeric_limits<float>::quiet_NaN();
  auto place = [&](const std::vector<uint8_t>& bytes) {
    return place_image_bytes(app, bytes, at ? at->x : none, at ? at->y : none, 0);
  };
  // Zero means that nothing has been placed, so a PNG that is offered but gives no image still
  // lets the SVG be tried.
  int32_t id = 0;
  if (std::optional<std::string> png = clipboard.format_bytes("PNG"))
    id = place(std::vector<uint8_t>(png->begin(), png->end()));
  if (id == 0)
    if (std::optional<std::string> svg = clipboard.format_bytes(quorvane::kMimeSvg)) {
      quorvane::RasterImage image;
      // The SVG is drawn to pixels and encoded as PNG, so that it goes through the same placing
      // step as a pasted PNG.
      if (quorvane::decode_svg_rgb(*svg, kMaxSvgSide, image.width, image.height, image.pixels))
        id = place(quorvane::encode_png_bytes(image));
    }
  if (id == 0) return false;
  const quorvane::SheetObject* o = document_of(app).current_sheet()->object_by_id(id);
  const quorvane::PlacedImage& image = o->get<quorvane::PlacedImage>();
  set_status(app,
             "pasted picture (" + std::to_string(image.pxw) + " x " + std::to_string(image.pxh) +
                 " px)",
             2.5);
  return true;
}
