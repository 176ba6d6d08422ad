/*
 * Reads the tables of a TrueType file and rebuilds a smaller one from them. FontTables indexes the
 * file's directory once, and everything else reads big-endian fields through it.
 * truetype_face_info decides whether the font may be embedded and cut down, and truetype_subset
 * starts from that answer, so its lookups of 'head', 'loca' and 'glyf' rest on the checks already
 * made there. The subset is built in order: mark the glyphs to keep, widen the marks with their
 * components, write new 'glyf' and 'loca', then lay out the directory, the tables and last the
 * whole-file checksum.
 */
#include "export/truetype_subset.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>

namespace quorvane {

namespace {

struct Table {
  size_t offset = 0, length = 0;
};

// The table directory of a font file, checked against the file's size.
class FontTables {
 public:
  // Keeps a reference to the bytes, so the vector must outlive this object. A file too short for
  // its header or directory leaves the map empty, and every find then returns null.
  explicit FontTables(const std::vector<unsigned char>& bytes) : b_(bytes) {
    if (b_.size() < 12) return;
    const size_t n = u16(4);
    if (12 + 16 * n > b_.size()) return;
    for (size_t i = 0; i < n; ++i) {
      const size_t at = 12 + 16 * i;
      const Table t{u32(at + 8), u32(at + 12)};
      // Comparing with the room left after the offset avoids adding two file-given numbers, which
      // could wrap where size_t has 32 bits. A table that fails is left out and reads as absent.
      if (t.offset > b_.size() || t.length > b_.size() - t.offset) continue;
      tables_[std::string(reinterpret_cast<const char*>(&b_[at]), 4)] = t;
    }
  }
  const Table* find(std::string_view tag) const {
    const auto it = tables_.find(std::string(tag));
    return it == tables_.end() ? nullptr : &it->second;
  }
  // A big-endian field at `at` of a table, 0 past its end.
  uint32_t u16(const Table& t, size_t at) const { return at + 2 <= t.length ? u16(t.offset + at) : 0; }
  uint32_t u32(const Table& t, size_t at) const { return at + 4 <= t.length ? u32(t.offset + at) : 0; }
  int s16(const Table& t, size_t at) const { return int16_t(uint16_t(u16(t, at))); }
  const std::map<std::string, Table>& all() const { return tables_; }
  const unsigned char* data(const Table& t) const { return b_.data() + t.offset; }

 private:
  uint32_t u16(size_t at) const { return uint32_t(b_[at]) << 8 | b_[at + 1]; }
  uint32_t u32(size_t at) const { return u16(at) << 16 | u16(at + 2); }
  const std::vector<unsigned char>& b_;
  std::map<std::string, Table> tables_;
};

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v >> 16);
  put16(out, v & 0xFFFF);
}
void set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) out[at + size_t(k)] = uint8_t(v >> (24 - 8 * k));
}

// Sums big-endian 32-bit words modulo 2^32, with a short last word filled up by zeros: the bytes
// 01 02 03 04 05 give 0x01020304 + 0x05000000 = 0x06020304.
uint32_t checksum(const uint8_t* p, size_t n) {
  uint32_t sum = 0;
  for (size_t i = 0; i < n; i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < n ? p[i + k] : 0);
    sum += word;
  }
  return sum;
}

// Where each glyph's outline lies in 'glyf': numGlyphs + 1 offsets.
bool glyph_offsets(const FontTables& f, int glyph_count, std::vector<uint32_t>& out) {
  const Table* head = f.find("head");
  const Table* loca = f.find("loca");
  const Table* glyf = f.find("glyf");
  if (!head || !loca || !glyf || glyph_count <= 0) return false;
  const bool long_offsets = f.u16(*head, 50) == 1;
  if (loca->length < size_t(glyph_count + 1) * (long_offsets ? 4 : 2)) return false;
  out.resize(size_t(glyph_count) + 1);
  for (size_t g = 0; g <= size_t(glyph_count); ++g) {
    // Short offsets are stored halved, so a stored 18 means byte 36.
    out[g] = long_offsets ? f.u32(*loca, 4 * g) : 2 * f.u16(*loca, 2 * g);
    // Offsets must never fall and must stay inside 'glyf'. Later code relies on this when it
    // subtracts neighbouring offsets to get a glyph's length.
    if (out[g] > glyf->length || (g > 0 && out[g] < out[g - 1])) return false;
  }
  return true;
}

// Adds the glyphs a composite glyph is built of to `keep`, and theirs in turn.
void add_components(const FontTables& f, const std::vector<uint32_t>& offsets, std::vector<bool>& keep) {
  const Table& glyf = *f.find("glyf");
  std::vector<int> todo;
  for (size_t g = 0; g < keep.size(); ++g)
    if (keep[g]) todo.push_back(int(g));
  while (!todo.empty()) {
    const size_t g = size_t(todo.back());
    todo.pop_back();
    const size_t start = offsets[g], end = offsets[g + 1];
    // A glyph needs its 10-byte header to be looked at, and a negative contour count there marks a
    // composite. Empty and simple glyphs have no components to follow.
    if (end - start < 10 || f.s16(glyf, start) >= 0) continue;
    size_t at = start + 10;
    for (int guard = 0; guard < 1024 && at + 4 <= end; ++guard) {
      const uint32_t flags = f.u16(glyf, at);
      const uint32_t component = f.u16(glyf, at + 2);
      // A glyph enters the list only when it is first marked, so composites that refer to each
      // other still come to an end.
      if (component < keep.size() && !keep[component]) {
        keep[component] = true;
        todo.push_back(int(component));
      }
      at += 4 + ((flags & 0x1) ? 4 : 2);  // the two arguments, words or bytes
      if (flags & 0x8) at += 2;           // one scale
      else if (flags & 0x40) at += 4;     // x and y scales
      else if (flags & 0x80) at += 8;     // a two by two matrix
      if (!(flags & 0x20)) break;         // no more components
    }
  }
}

}  // namespace

TrueTypeFaceInfo truetype_face_info(const LabelFont& font) {
  TrueTypeFaceInfo info;
  if (!font.ok) return info;
  const FontTables f(font.bytes);
  const Table* head = f.find("head");
  const Table* maxp = f.find("maxp");
  if (!head || !maxp) return info;
  info.units_per_em = int(f.u16(*head, 18));
  info.bbox = {f.s16(*head, 36), f.s16(*head, 38), f.s16(*head, 40), f.s16(*head, 42)};
  info.bold = f.u16(*head, 44) & 0x1;
  info.glyph_count = int(f.u16(*maxp, 4));
  info.ascent = font.ascent;
  info.descent = font.descent;
  info.cap_height = font.ascent;
  uint32_t fs_type = 0;
  if (const Table* os2 = f.find("OS/2")) {
    fs_type = f.u16(*os2, 8);
    // The capital height field exists from version 2 of 'OS/2' on; before that, or when it is not
    // positive, the ascent set above stays.
    if (f.u16(*os2, 0) >= 2 && f.s16(*os2, 88) > 0) info.cap_height = f.s16(*os2, 88);
  }
  if (const Table* post = f.find("post")) {
    // The angle is signed 16.16 fixed point: 0xFFF40000 is -786432, which gives -12 degrees.
    info.italic_angle = float(int32_t(f.u32(*post, 4))) / 65536.0f;
    info.fixed_pitch = f.u32(*post, 12) != 0;
  }
  // Drops spaces, non-ASCII bytes and the characters that have a meaning in PDF syntax, so "My
  // Font(1)" becomes "MyFont1".
  for (char c : ttf_name_string(font.info, 6))
    if (c > ' ' && c < 127 && !std::strchr("[](){}<>/%#", c)) info.postscript_name += c;
  if (info.postscript_name.empty()) info.postscript_name = "Font";
  // Usage bits: 2 alone is a restricted licence (4 print, 8 editable lift it);
  // 0x200 allows bitmaps only.
  const bool restricted = (fs_type & 0x2) && !(fs_type & 0xC);
  std::vector<uint32_t> offsets;
  info.embeddable = !restricted && !(fs_type & 0x200) && info.units_per_em > 0 &&
                    glyph_offsets(f, info.glyph_count, offsets) && f.find("hhea") && f.find("hmtx");
  info.subsettable = !(fs_type & 0x100);
  return info;
}

std::vector<uint8_t> truetype_subset(const LabelFont& font, const std::vector<int>& glyphs) {
  const TrueTypeFaceInfo info = truetype_face_info(font);
  if (!info.embeddable) return {};
  const FontTables f(font.bytes);
  std::vector<uint32_t> offsets;
  // The result needs no test: embeddable is true only if the same call succeeded, which also means
  // there is at least one glyph and keep[0] exists.
  glyph_offsets(f, info.glyph_count, offsets);
  // A font that forbids subsetting starts with every glyph marked, so all outlines are copied.
  std::vector<bool> keep(size_t(info.glyph_count), !info.subsettable);
  keep[0] = true;
  for (int g : glyphs)
    if (g >= 0 && g < info.glyph_count) keep[size_t(g)] = true;
  add_components(f, offsets, keep);

  const Table& glyf_in = *f.find("glyf");
  std::vector<uint8_t> glyf, loca;
  for (size_t g = 0; g < keep.size(); ++g) {
    // The offset is recorded before the glyph is skipped or copied, so a dropped glyph shares its
    // offset with the next one and has length zero. With glyph 0 of 34 bytes padded to 36 and
    // glyph 1 dropped, 'loca' begins 0, 36, 36.
    put32(loca, uint32_t(glyf.size()));
    if (!keep[g]) continue;
    const unsigned char* p = f.data(glyf_in) + offsets[g];
    glyf.insert(glyf.end(), p, p + (offsets[g + 1] - offsets[g]));
    while (glyf.size() % 4) glyf.push_back(0);
  }
  put32(loca, uint32_t(glyf.size()));

  // The kept tables, in the tag order the directory needs.
  static constexpr const char* kKept[] = {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"};
  std::vector<std::pair<std::string, std::vector<uint8_t>>> tables;
  for (const char* tag : kKept) {
    std::vector<uint8_t> body;
    if (std::string_view(tag) == "glyf") {
      body = std::move(glyf);
    } else if (std::string_view(tag) == "loca") {
      body = std::move(loca);
    } else if (const Table* t = f.find(tag)) {
      body.assign(f.data(*t), f.data(*t) + t->length);
    } else {
      continue;
    }
    if (std::string_view(tag) == "head") {
      if (body.size() < 54) return {};
      set32(body, 8, 0);  // the file's checksum adjustment, set below
      body[50] = 0, body[51] = 1;  // long offsets in 'loca'
    }
    tables.emplace_back(tag, std::move(body));
  }

  std::vector<uint8_t> out;
  const size_t n = tables.size();
  // The directory header wants the largest power of two not above the table count. For nine tables
  // that is 8 with log2 3, so the fields written are 128, 3 and 144 - 128 = 16.
  size_t power = 1, log2 = 0;
  while (power * 2 <= n) power *= 2, ++log2;
  put32(out, 0x00010000);
  put16(out, uint32_t(n));
  put16(out, uint32_t(power * 16));
  put16(out, uint32_t(log2));
  put16(out, uint32_t(n * 16 - power * 16));
  // 12 + 16 * n is a multiple of 4, so the rounding of offsets here agrees with the zero padding
  // added when the bodies are written. Both loops must walk the tables in the same order.
  size_t offset = 12 + 16 * n;
  size_t head_at = 0;
  for (const auto& [tag, body] : tables) {
    out.insert(out.end(), tag.begin(), tag.end());
    put32(out, checksum(body.data(), body.size()));
    put32(out, uint32_t(offset));
    put32(out, uint32_t(body.size()));
    if (tag == "head") head_at = offset;
    offset += (body.size() + 3) / 4 * 4;
  }
  for (const auto& [tag, body] : tables) {
    out.insert(out.end(), body.begin(), body.end());
    while (out.size() % 4) out.push_back(0);
  }
  // Must come last: it sums the finished file while the adjustment field is still zero. The
  // directory's checksum for 'head' was taken with that zero too.
  set32(out, head_at + 8, 0xB1B0AFBAu - checksum(out.data(), out.size()));
  return out;
}

}  // namespace quorvane
