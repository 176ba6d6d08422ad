#include "platform/svg_decode.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

// The picture's size in pixels: its width and height, else its view box.
bool svg_size(RsvgHandle* handle, double& w, double& h) {
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0) return true;
  gboolean has_width = FALSE, has_height = FALSE, has_viewbox = FALSE;
  RsvgLength width, height;
  RsvgRectangle viewbox;
  rsvg_handle_get_intrinsic_dimensions(handle, &has_width, &width, &has_height, &height,
                                       &has_viewbox, &viewbox);
  if (!has_viewbox || !(viewbox.width > 0) || !(viewbox.height > 0)) return false;
  w = viewbox.width;
  h = viewbox.height;
  return true;
}

}  // namespace

bool decode_svg_rgb(std::string_view svg, int largest_side, int& width, int& height,
                    std::vector<unsigned char>& pixels) {
  width = height = 0;
  pixels.clear();
  if (svg.empty() || largest_side <= 0) return false;
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!handle) {
    if (error) g_error_free(error);
    return false;
  }
  double w = 0, h = 0;
  bool ok = svg_size(handle, w, h) && std::isfinite(w) && std::isfinite(h);
  if (ok) {
    const double k = std::min(1.0, double(largest_side) / std::max(w, h));
    width = std::max(1, int(std::lround(w * k)));
    height = std::max(1, int(std::lround(h * k)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const RsvgRectangle viewport{0, 0, double(width), double(height)};
    ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
         rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (error) g_error_free(error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (ok) {
      const unsigned char* data = cairo_image_surface_get_data(surface);
      const int stride = cairo_image_surface_get_stride(surface);
      pixels.resize(size_t(width) * size_t(height) * 3);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          // Native-endian 0x00RRGGBB words.
          const uint32_t v =
              *reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride) + size_t(x) * 4);
          unsigned char* out = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 3];
          out[0] = uint8_t(v >> 16);
          out[1] = uint8_t(v >> 8);
          out[2] = uint8_t(v);
        }
    }
    cairo_surface_destroy(surface);
  }
  g_object_unref(handle);
  if (!ok) {
    width = height = 0;
    pixels.clear();
  }
  return ok;
}

}  // namespace quorvane
