// EmfRecorder: an enhanced-metafile recording in memory, written record by
// record as a drawing device would record it: mapping, pens, brushes, fonts,
// polygons, ellipses, rectangles, text and pictures in 32-bit logical units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

struct EmfPoint {
  int32_t x = 0, y = 0;
};

// Record types used here.
enum EmfRecordType : uint32_t {
  EMR_HEADER = 1,
  EMR_POLYGON = 3,
  EMR_POLYLINE = 4,
  EMR_SETWINDOWEXTEX = 9,
  EMR_SETWINDOWORGEX = 10,
  EMR_SETVIEWPORTEXTEX = 11,
  EMR_SETVIEWPORTORGEX = 12,
  EMR_EOF = 14,
  EMR_SETMAPMODE = 17,
  EMR_SETBKMODE = 18,
  EMR_SETPOLYFILLMODE = 19,
  EMR_SETTEXTALIGN = 22,
  EMR_SETTEXTCOLOR = 24,
  EMR_SELECTOBJECT = 37,
  EMR_CREATEBRUSHINDIRECT = 39,
  EMR_DELETEOBJECT = 40,
  EMR_ELLIPSE = 42,
  EMR_RECTANGLE = 43,
  EMR_ROUNDRECT = 44,
  EMR_SETMITERLIMIT = 58,
  EMR_STRETCHDIBITS = 81,
  EMR_EXTCREATEFONTINDIRECTW = 82,
  EMR_EXTTEXTOUTW = 84,
  EMR_EXTCREATEPEN = 95,
};

constexpr uint32_t kStockNullBrush = 0x80000005u;
constexpr uint32_t kStockNullPen = 0x80000008u;
constexpr uint32_t kStockSystemFont = 0x8000000Du;
constexpr uint32_t kStockWhiteBrush = 0x80000000u;
constexpr uint32_t kStockBlackPen = 0x80000007u;

class EmfRecorder {
 public:
  // frame in 0.01 mm; device is the reference device's size in pixels and
  // millimetres; the description is stored as given (UTF-16 units).
  EmfRecorder(int32_t frame_right, int32_t frame_bottom, int32_t device_px_w, int32_t device_px_h,
              int32_t device_mm_w, int32_t device_mm_h, std::u16string description);

  void set_map_mode(uint32_t mode) { simple(EMR_SETMAPMODE, mode); }
  void set_window_org(int32_t x, int32_t y) { pair(EMR_SETWINDOWORGEX, x, y); }
  void set_window_ext(int32_t x, int32_t y) { pair(EMR_SETWINDOWEXTEX, x, y); }
  void set_viewport_org(int32_t x, int32_t y) { pair(EMR_SETVIEWPORTORGEX, x, y); }
  void set_viewport_ext(int32_t x, int32_t y) { pair(EMR_SETVIEWPORTEXTEX, x, y); }
  void set_poly_fill_mode(uint32_t mode) { simple(EMR_SETPOLYFILLMODE, mode); }
  void set_bk_mode(uint32_t mode) { simple(EMR_SETBKMODE, mode); }
  void set_text_align(uint32_t align) { simple(EMR_SETTEXTALIGN, align); }
  void set_text_color(uint32_t colorref) { simple(EMR_SETTEXTCOLOR, colorref); }
  void set_miter_limit(float limit);

  uint32_t create_solid_brush(uint32_t colorref);
  // A geometric solid pen; style holds the end-cap and join bits.
  uint32_t create_pen(uint32_t style, uint32_t width, uint32_t colorref);
  uint32_t create_font(int32_t height, int32_t weight, bool italic, std::u16string_view face);
  void select_object(uint32_t handle) { simple(EMR_SELECTOBJECT, handle); }
  void delete_object(uint32_t handle);

  void polygon(const std::vector<EmfPoint>& pts) { points_record(EMR_POLYGON, pts); }
  void polyline(const std::vector<EmfPoint>& pts) { points_record(EMR_POLYLINE, pts); }
  void ellipse(int32_t l, int32_t t, int32_t r, int32_t b) { box_record(EMR_ELLIPSE, l, t, r, b, nullptr); }
  void rectangle(int32_t l, int32_t t, int32_t r, int32_t b) { box_record(EMR_RECTANGLE, l, t, r, b, nullptr); }
  void round_rect(int32_t l, int32_t t, int32_t r, int32_t b, int32_t cw, int32_t ch) {
    const int32_t corner[2] = {cw, ch};
    box_record(EMR_ROUNDRECT, l, t, r, b, corner);
  }
  // dx: the advance of each UTF-16 unit in logical units (the reader places the
  // characters by them), or empty to leave the spacing to the reader's font.
  void text_out(int32_t x, int32_t y, std::u16string_view text, const std::vector<int32_t>& dx = {});
  // RGB pixels, rows top to bottom, stretched over the destination box.
  void stretch_rgb(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* rgb, int32_t pw, int32_t ph);

  // Writes EOF and the header; the recorder is finished afterwards.
  std::vector<uint8_t> finish();

 private:
  void begin(uint32_t type);
  void end();
  void u32(uint32_t v);
  void i32(int32_t v) { u32(uint32_t(v)); }
  void simple(uint32_t type, uint32_t v);
  void pair(uint32_t type, int32_t a, int32_t b);
  void points_record(uint32_t type, const std::vector<EmfPoint>& pts);
  void box_record(uint32_t type, int32_t l, int32_t t, int32_t r, int32_t b, const int32_t* corner);
  uint32_t new_handle();

  std::vector<uint8_t> out_;
  size_t record_start_ = 0;
  uint32_t records_ = 0;
  std::vector<uint32_t> free_handles_;
  uint32_t handle_count_ = 1;  // index 0 is the metafile itself
  int32_t frame_right_, frame_bottom_;
  int32_t device_px_w_, device_px_h_, device_mm_w_, device_mm_h_;
  std::u16string description_;
};

// UTF-8 to UTF-16; malformed bytes become U+FFFD.
std::u16string utf8_to_utf16(std::string_view text);

}  // namespace quorvane
