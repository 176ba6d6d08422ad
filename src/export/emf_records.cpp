/*
 * Builds an EMF in memory as a run of little-endian records. The constructor reserves room for the
 * header, each drawing call appends one record between begin() and end(), and finish() adds the
 * closing record and fills in the header, whose sizes and counts are known only then. Object
 * handles are numbered here and reused after deletion. finish() moves the buffer out, so it must
 * be the last call.
 */
#include "export/emf_records.h"

#include <algorithm>
#include <cstring>

namespace quorvane {

EmfRecorder::EmfRecorder(int32_t frame_right, int32_t frame_bottom, int32_t device_px_w, int32_t device_px_h,
                         int32_t device_mm_w, int32_t device_mm_h, std::u16string description)
    : frame_right_(frame_right),
      frame_bottom_(frame_bottom),
      device_px_w_(device_px_w),
      device_px_h_(device_px_h),
      device_mm_w_(device_mm_w),
      device_mm_h_(device_mm_h),
      description_(std::move(description)) {
  // The header is written by finish(); keep its place.
  const size_t header = 108 + ((description_.size() * 2 + 3) & ~size_t(3));
  // 108 fixed bytes plus the description padded to four: 18 characters take 36 bytes and give 144.
  // finish() repeats this formula, and the two must agree or the header would overlap the first
  // record.
  out_.assign(header, 0);
}

void EmfRecorder::u32(uint32_t v) {
  for (int i = 0; i < 4; ++i) out_.push_back(uint8_t(v >> (8 * i)));
}

// Only one start position is remembered, so records cannot be nested.
void EmfRecorder::begin(uint32_t type) {
  record_start_ = out_.size();
  u32(type);
  u32(0);  // size, set by end()
}

void EmfRecorder::end() {
  while ((out_.size() - record_start_) % 4) out_.push_back(0);
  // The size covers the type, the size field itself and the padding; it is patched in after the
  // start because the length is unknown until now.
  const uint32_t size = uint32_t(out_.size() - record_start_);
  std::memcpy(out_.data() + record_start_ + 4, &size, 4);
  ++records_;
}

void EmfRecorder::simple(uint32_t type, uint32_t v) {
  begin(type);
  u32(v);
  end();
}

void EmfRecorder::pair(uint32_t type, int32_t a, int32_t b) {
  begin(type);
  i32(a);
  i32(b);
  end();
}

void EmfRecorder::set_miter_limit(float limit) {
  begin(EMR_SETMITERLIMIT);
  u32(uint32_t(limit));
  end();
}

// Takes the most recently freed number first, so handle_count_ grows only when no freed one is
// left.
uint32_t EmfRecorder::new_handle() {
  if (!free_handles_.empty()) {
    const uint32_t h = free_handles_.back();
    free_handles_.pop_back();
    return h;
  }
  return handle_count_++;
}

// The number may go to the next object created, so the caller must not use it after this.
void EmfRecorder::delete_object(uint32_t handle) {
  simple(EMR_DELETEOBJECT, handle);
  free_handles_.push_back(handle);
}

uint32_t EmfRecorder::create_solid_brush(uint32_t colorref) {
  const uint32_t h = new_handle();
  begin(EMR_CREATEBRUSHINDIRECT);
  u32(h);
  u32(0);  // BS_SOLID
  u32(colorref);
  u32(0);
  end();
  return h;
}

uint32_t EmfRecorder::create_pen(uint32_t style, uint32_t width, uint32_t colorref) {
  const uint32_t h = new_handle();
  begin(EMR_EXTCREATEPEN);
  u32(h);
  // Both offsets point to the end of the 52-byte record and both sizes are zero.
  u32(52), u32(0), u32(52), u32(0);  // no brush bitmap
  u32(style);
  u32(width);
  u32(0);  // BS_SOLID
  u32(colorref);
  u32(0);  // hatch
  u32(0);  // no style entries
  end();
  return h;
}

uint32_t EmfRecorder::create_font(int32_t height, int32_t weight, bool italic, std::u16string_view face) {
  const uint32_t h = new_handle();
  begin(EMR_EXTCREATEFONTINDIRECTW);
  u32(h);
  i32(height);
  i32(0), i32(0), i32(0);  // width, escapement, orientation
  i32(weight);
  out_.push_back(italic ? 1 : 0);
  out_.push_back(0);  // underline
  out_.push_back(0);  // strike-out
  out_.push_back(1);  // DEFAULT_CHARSET
  out_.push_back(4);  // OUT_TT_PRECIS
  out_.push_back(0);  // CLIP_DEFAULT_PRECIS
  out_.push_back(2);  // PROOF_QUALITY
  out_.push_back(0);  // DEFAULT_PITCH
  // The name field is always 32 characters. At most 31 come from the face, so a closing null
  // remains even for a longer name.
  for (size_t i = 0; i < 32; ++i) {
    const char16_t c = i < std::min<size_t>(face.size(), 31) ? face[i] : u'\0';
    out_.push_back(uint8_t(c));
    out_.push_back(uint8_t(c >> 8));
  }
  end();
  return h;
}

void EmfRecorder::points_record(uint32_t type, const std::vector<EmfPoint>& pts) {
  // Without points the bounds stay (0, 0, -1, -1), an empty rectangle; otherwise they enclose all
  // points, edges included.
  int32_t l = 0, t = 0, r = -1, b = -1;
  if (!pts.empty()) {
    l = r = pts[0].x, t = b = pts[0].y;
    for (const EmfPoint& p : pts) l = std::min(l, p.x), r = std::max(r, p.x), t = std::min(t, p.y), b = std::max(b, p.y);
  }
  begin(type);
  i32(l), i32(t), i32(r), i32(b);
  u32(uint32_t(pts.size()));
  for (const EmfPoint& p : pts) i32(p.x), i32(p.y);
  end();
}

// The corner, when given, must point to two values, which follow the box; null leaves them out.
void EmfRecorder::box_record(uint32_t type, int32_t l, int32_t t, int32_t r, int32_t b, const int32_t* corner) {
  begin(type);
  i32(l), i32(t), i32(r), i32(b);
  if (corner) i32(corner[0]), i32(corner[1]);
  end();
}

void EmfRecorder::text_out(int32_t x, int32_t y, std::u16string_view text, const std::vector<int32_t>& dx) {
  constexpr uint32_t kFixedPart = 76;  // the record up to its string
  // The advances are used only when there is one for each UTF-16 unit; otherwise the offset is
  // written as 0 and the array is left out. Three characters take 6 bytes, padded to 8, so their
  // array starts at 76 + 8 = 84.
  const bool spaced = !text.empty() && dx.size() == text.size();
  begin(EMR_EXTTEXTOUTW);
  i32(0), i32(0), i32(-1), i32(-1);  // bounds not computed
  u32(1);                             // GM_COMPATIBLE
  float one = 1;
  uint32_t bits;
  std::memcpy(&bits, &one, 4);
  u32(bits), u32(bits);  // x and y scale
  i32(x), i32(y);        // reference point
  u32(uint32_t(text.size()));
  u32(kFixedPart);  // the string follows the fixed part
  u32(0);           // options
  i32(0), i32(0), i32(-1), i32(-1);  // no clipping rectangle
  // The spacing array follows the string, padded to four bytes.
  u32(spaced ? kFixedPart + ((uint32_t(text.size()) * 2 + 3) & ~3u) : 0);
  for (char16_t c : text) out_.push_back(uint8_t(c)), out_.push_back(uint8_t(c >> 8));
  if (spaced) {
    while ((out_.size() - record_start_) % 4) out_.push_back(0);
    for (int32_t d : dx) i32(d);
  }
  end();
}

void EmfRecorder::stretch_rgb(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* rgb, int32_t pw, int32_t ph) {
  // Rows are padded to four bytes: 5 pixels take 15 bytes and are stored in 16.
  const size_t row = (size_t(pw) * 3 + 3) & ~size_t(3);
  const size_t bits = row * size_t(ph);
  begin(EMR_STRETCHDIBITS);
  i32(x), i32(y), i32(x + w - 1), i32(y + h - 1);
  i32(x), i32(y), i32(0), i32(0), i32(pw), i32(ph);
  // The bitmap header starts at byte 80 and is 40 bytes long, so the pixels start at 120.
  u32(80), u32(40), u32(120), u32(uint32_t(bits));
  u32(0);            // DIB_RGB_COLORS
  u32(0x00CC0020u);  // SRCCOPY
  i32(w), i32(h);
  // BITMAPINFOHEADER: 24 bits, bottom-up rows.
  u32(40), i32(pw), i32(ph), u32(1 | (24u << 16)), u32(0), u32(uint32_t(bits)), i32(0), i32(0), u32(0), u32(0);
  // The bits are sized once (the row padding stays zero) and filled row by row in
  // place: a large picture is hundreds of megabytes.
  const size_t at = out_.size();
  out_.resize(at + bits);
  uint8_t* dst = out_.data() + at;
  // Reads the source from its last row upwards, because the bitmap stores the bottom row first,
  // and swaps red and blue, because it stores blue first.
  for (int32_t r = ph - 1; r >= 0; --r, dst += row) {
    const uint8_t* src = rgb + size_t(r) * size_t(pw) * 3;
    for (size_t c = 0; c < size_t(pw) * 3; c += 3) {
      dst[c] = src[c + 2];
      dst[c + 1] = src[c + 1];
      dst[c + 2] = src[c];
    }
  }
  end();
}

std::vector<uint8_t> EmfRecorder::finish() {
  begin(EMR_EOF);
  // No palette entries. The last value repeats the record's own size, 8 + 3 * 4 = 20 bytes.
  u32(0), u32(16), u32(20);
  end();
  std::vector<uint8_t> out = std::move(out_);
  auto put = [&](size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
  const size_t header = 108 + ((description_.size() * 2 + 3) & ~size_t(3));
  put(0, EMR_HEADER);
  put(4, uint32_t(header));
  // Bounds in reference pixels: the frame at the device's resolution.
  const double px_per_hmm_x = double(device_px_w_) / (device_mm_w_ * 100.0);
  const double px_per_hmm_y = double(device_px_h_) / (device_mm_h_ * 100.0);
  put(8, 0), put(12, 0);
  // The bounds are inclusive, hence the - 1: a frame of 5292 on 1920 pixels over 508 mm comes to
  // 200 pixels and a right edge of 199.
  put(16, uint32_t(std::max<int32_t>(int32_t(frame_right_ * px_per_hmm_x + 0.5) - 1, 0)));
  put(20, uint32_t(std::max<int32_t>(int32_t(frame_bottom_ * px_per_hmm_y + 0.5) - 1, 0)));
  put(24, 0), put(28, 0), put(32, uint32_t(frame_right_)), put(36, uint32_t(frame_bottom_));
  put(40, 0x464D4520u);
  put(44, 0x00010000u);
  put(48, uint32_t(out.size()));
  // end() has counted every record but the header, which is added here.
  put(52, records_ + 1);
  // The header field has 16 bits, so a larger count is capped rather than wrapped.
  const uint16_t handles = uint16_t(std::min<uint32_t>(handle_count_, 0xFFFF));
  std::memcpy(out.data() + 56, &handles, 2);
  put(60, uint32_t(description_.size()));
  put(64, description_.empty() ? 0 : 108);
  put(68, 0);
  put(72, uint32_t(device_px_w_)), put(76, uint32_t(device_px_h_));
  put(80, uint32_t(device_mm_w_)), put(84, uint32_t(device_mm_h_));
  put(88, 0), put(92, 0), put(96, 0);
  // The device size again, in micrometres.
  put(100, uint32_t(device_mm_w_ * 1000)), put(104, uint32_t(device_mm_h_ * 1000));
  for (size_t i = 0; i < description_.size(); ++i) {
    out[108 + 2 * i] = uint8_t(description_[i]);
    out[109 + 2 * i] = uint8_t(description_[i] >> 8);
  }
  return out;
}

// A malformed or cut-off sequence yields one U+FFFD and moves on by a single byte, so that
// decoding picks up again at the next valid lead byte.
std::u16string utf8_to_utf16(std::string_view s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length; 0 marks a byte that cannot start one.
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = n > 0 && i + n <= s.size();
    for (size_t k = 1; ok && k < n; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      ok = (d & 0xC0) == 0x80;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (!ok) {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    i += n;
    if (cp >= 0x10000) {
      // Splits a code point beyond 16 bits into a surrogate pair: U+1F600 less 0x10000 is 0xF600,
      // which gives 0xD83D and 0xDE00.
      cp -= 0x10000;
      out += char16_t(0xD800 + (cp >> 10));
      out += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      out += char16_t(cp);
    }
  }
  return out;
}

}  // namespace quorvane
