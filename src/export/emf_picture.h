// EMF pictures of a scene: the recorded metafile (its bytes, as .emf files
// and the clipboard take them), its pixels for the clipboard's bitmap forms,
// the aspect of a stored EMF, and the placement of a printed page.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "depict/vector_scene.h"

namespace quorvane {

struct EmfOptions {
  bool background = true;
  int32_t supersample = 16;  // logical units per scene unit; below 2 counts as 1
  bool use_gdiplus = true;   // record pictures and pen-drawn polylines too
  // The font file each run's face was measured with: the metafile names that
  // file's family and gives every character its advance in it, so that a reader
  // sets each glyph where the scene has it. A face without one is named by the
  // scene's family and spaced by the reader.
  SceneFaceQuery font_file;
};

// A recorded metafile: its bytes, the scene it was recorded from and the font
// files its faces name.
struct EmfPicture {
  std::vector<uint8_t> bytes;
  std::shared_ptr<const VectorScene> scene;
  bool background = false;
  SceneFaceQuery font_file;
};

// None when the scene has no positive size.
std::optional<EmfPicture> scene_to_emf(const VectorScene& scene, const EmfOptions& options);
std::optional<EmfPicture> scene_to_emf_gdiplus(const VectorScene& scene, const EmfOptions& options);
// Empty on any failure.
std::vector<uint8_t> scene_emf_bytes(const VectorScene& scene, const EmfOptions& options);
// width x height RGB pixels of the picture stretched over them, on white; each
// run in the font file its face names, else in the regular or bold file given.
bool scene_clipboard_bitmap(const EmfPicture* picture, int width, int height, std::vector<uint8_t>& out,
                            const std::string& regular_font = "", const std::string& bold_font = "");
// Frame width / height of EMF bytes, 0 when they are not an EMF with a frame.
double emf_frame_aspect(const uint8_t* bytes, size_t length);

// What a printer reports of itself, in device pixels.
struct PrinterCaps {
  int32_t dpi_x = 0, dpi_y = 0;
  int32_t offset_x = 0, offset_y = 0;              // printable area's corner on the paper
  int32_t physical_width = 0, physical_height = 0; // the paper
  int32_t printable_width = 0, printable_height = 0;
};
struct PagePlacement {
  double x = 0, y = 0, width = 0, height = 0;  // device pixels
  bool scaled_to_fit = false;
};
// The page at its true size from the paper's corner, or fitted and centred in
// the printable area when it is larger than the paper. False for sizes that
// are not positive.
bool place_printed_page(const PrinterCaps& caps, double page_width_mm, double page_height_mm, PagePlacement& out);

}  // namespace quorvane
