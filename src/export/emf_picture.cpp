/*
 * Records a scene as an EMF through EmfRecorder and handles the sizes around it. Both scene_to_emf
 * functions end in record(), which sets up the coordinate mapping before a painter adds the
 * drawing. The picture keeps its own copy of the scene, from which scene_clipboard_bitmap draws
 * pixels without replaying the metafile. The last two functions stand apart: one reads the frame
 * of stored EMF bytes, the other places a page on paper.
 */
#include "export/emf_picture.h"

#include <cmath>
#include <cstring>

#include "export/emf_records.h"
#include "export/raster_files.h"
#include "export/scene_gdi_paint.h"
#include "export/scene_raster.h"

namespace quorvane {

namespace {

// The reference device: a 96 dpi screen (no screen is asked on this platform).
constexpr double kPixelsPerMm = 96.0 / 25.4;
// At 96 dpi these pixels make a device of 508 x 286 mm, the size passed to the recorder.
constexpr int32_t kDevicePxW = 1920, kDevicePxH = 1080;
// The GDI values of MM_ANISOTROPIC and WINDING. This mapping mode lets the window and viewport
// extents set the scale of each axis.
constexpr uint32_t kAnisotropic = 8, kWinding = 2;

int32_t rounded(double v) { return int32_t(std::lround(v)); }

std::optional<EmfPicture> record(const VectorScene& scene, const EmfOptions& options, bool full) {
  if (!(scene.width > 0) || !(scene.height > 0)) return std::nullopt;
  const double W = scene.width, H = scene.height;
  const int32_t k = options.supersample < 2 ? 1 : options.supersample;
  // The frame is in hundredths of a millimetre, with 96 scene units to the inch: a width of 96
  // gives 2540.
  const int32_t fw = rounded(W / 96 * 2540), fh = rounded(H / 96 * 2540);
  // Logical coordinates are 32-bit; refuse pages that would not fit.
  if (!(W * k < 2.0e9) || !(H * k < 2.0e9)) return std::nullopt;
  // The length is given because the text holds null characters, which would otherwise end it
  // early.
  EmfRecorder dc(fw, fh, kDevicePxW, kDevicePxH, rounded(kDevicePxW / kPixelsPerMm), rounded(kDevicePxH / kPixelsPerMm),
                 std::u16string(u"Quorvane\0Molecule\0", 18));
  dc.set_map_mode(kAnisotropic);
  dc.set_window_org(0, 0);
  // The window is k times the scene while the viewport keeps its pixel size. A width of 200 with k
  // = 16 gives 3200 logical units over 200 pixels, so coordinates keep sixteenths of a pixel after
  // rounding.
  dc.set_window_ext(rounded(W * k), rounded(H * k));
  dc.set_viewport_org(0, 0);
  dc.set_viewport_ext(rounded(fw / 100.0 * kPixelsPerMm), rounded(fh / 100.0 * kPixelsPerMm));
  dc.set_poly_fill_mode(kWinding);
  if (full) {
    dc.set_miter_limit(3);
    // The background is painted from a scene with no content and recorded first, so that the
    // drawing comes on top.
    EmfOptions bg_only = options;
    if (bg_only.background) {
      VectorScene bg;
      bg.width = scene.width, bg.height = scene.height, bg.background = scene.background;
      paint_scene_gdi(dc, bg, bg_only, k);
    }
    paint_scene_gdiplus(dc, scene, options, k);
  } else {
    paint_scene_gdi(dc, scene, options, k);
  }
  EmfPicture pic;
  pic.bytes = dc.finish();
  pic.scene = std::make_shared<const VectorScene>(scene);
  pic.background = options.background;
  pic.font_file = options.font_file;
  return pic;
}

}  // namespace

std::optional<EmfPicture> scene_to_emf_gdiplus(const VectorScene& scene, const EmfOptions& options) {
  return record(scene, options, true);
}

std::optional<EmfPicture> scene_to_emf(const VectorScene& scene, const EmfOptions& options) {
  if (!(scene.width > 0) || !(scene.height > 0)) return std::nullopt;
  if (options.use_gdiplus)
    if (auto pic = scene_to_emf_gdiplus(scene, options)) return pic;
  return record(scene, options, false);
}

std::vector<uint8_t> scene_emf_bytes(const VectorScene& scene, const EmfOptions& options) {
  std::optional<EmfPicture> pic = scene_to_emf(scene, options);
  return pic ? std::move(pic->bytes) : std::vector<uint8_t>{};
}

// Leaves out untouched on failure.
bool scene_clipboard_bitmap(const EmfPicture* picture, int width, int height, std::vector<uint8_t>& out,
                            const std::string& regular_font, const std::string& bold_font) {
  if (!picture || !picture->scene || width <= 0 || height <= 0) return false;
  RgbImage img;
  if (!rasterize_scene_rgb(*picture->scene, width, height, picture->background, regular_font, bold_font, img,
                           picture->font_file))
    return false;
  out = std::move(img.pixels);
  return true;
}

double emf_frame_aspect(const uint8_t* b, size_t n) {
  // The basic header takes 88 bytes, which covers every field read here.
  if (!b || n <= 87) return 0;
  auto i32 = [&](size_t at) {
    int32_t v;
    std::memcpy(&v, b + at, 4);
    return v;
  };
  // Expects the header record type and the same signature that EmfRecorder::finish() writes at
  // byte 40.
  if (i32(0) != 1 || uint32_t(i32(40)) != 0x464D4520u) return 0;
  const double w = double(i32(32)) - i32(24), h = double(i32(36)) - i32(28);
  return w > 0 && h > 0 ? w / h : 0;
}

bool place_printed_page(const PrinterCaps& c, double page_w, double page_h, PagePlacement& out) {
  out = PagePlacement();
  if (!(page_w > 0) || !(page_h > 0)) return false;
  double pw = page_w / 25.4 * c.dpi_x, ph = page_h / 25.4 * c.dpi_y;
  // The device origin is the printable corner, so the paper's corner lies at negative coordinates.
  out.x = -c.offset_x, out.y = -c.offset_y;
  // The 0.1 percent allowance keeps rounding in the reported paper size from shrinking a page that
  // fits. A paper size of zero skips the test.
  if ((c.physical_width > 0 && pw > c.physical_width * 1.001) ||
      (c.physical_height > 0 && ph > c.physical_height * 1.001)) {
    // The smaller ratio keeps the aspect: a 2000 x 1000 page in a 1000 x 900 area gets f = 0.5,
    // becomes 1000 x 500 and starts at (0, 200).
    const double f = std::min(c.printable_height / ph, c.printable_width / pw);
    pw *= f, ph *= f;
    out.x = std::trunc((c.printable_width - pw) / 2);
    out.y = std::trunc((c.printable_height - ph) / 2);
    out.scaled_to_fit = true;
  }
  out.width = pw, out.height = ph;
  return pw > 0 && ph > 0;
}

}  // namespace quorvane
