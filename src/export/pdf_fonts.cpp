/*
 * Hands out the font numbers of a document and builds the PDF objects behind them. A number is a
 * position in entries_ counted from 1, and since entries are only appended, it stays valid for the
 * life of the object. Text in an embedded face passes through pieces, which records the glyphs in
 * the face's used map, and then through show_glyphs, which prints the operators. The subset name,
 * widths, font file and text map are all derived from that map, so font_dictionary and
 * face_objects belong after the last call of pieces.
 */
#include "export/pdf_fonts.h"

#include <zlib.h>

#include <cstdio>

#include "export/pdf_symbol_table.h"

namespace quorvane {

namespace {

// Font units as PDF glyph space, 1000 units to the em.
std::string glyph_space(const TrueTypeFaceInfo& info, double units) {
  // With 2048 units to the em, 1024 units become 1024 * 1000 / 2048 = 500.
  return pdf_number(units * 1000.0 / info.units_per_em);
}

std::string hex4(unsigned v) {
  char buf[8];
  // The mask keeps the result to exactly four digits, the two-byte code that Identity-H text and
  // the text map both expect.
  std::snprintf(buf, sizeof buf, "%04X", v & 0xFFFF);
  return buf;
}

// A code point as UTF-16 in hexadecimal, as a text map writes it.
std::string utf16_hex(int cp) {
  if (cp < 0x10000) return hex4(unsigned(cp));
  // Above U+FFFF the code point becomes a surrogate pair: U+1F600 leaves 0xF600, whose upper bits
  // give D83D and lower ten bits DE00, written D83DDE00.
  const unsigned v = unsigned(cp) - 0x10000;
  return hex4(0xD800 + (v >> 10)) + hex4(0xDC00 + (v & 0x3FF));
}

// A stream object's body, deflated when that makes it shorter.
std::string stream_object(const std::string& data, const std::string& extra_keys) {
  // compressBound is the worst case, so the buffer cannot be too small; compress2 then overwrites
  // size with the length really used.
  uLongf size = compressBound(uLong(data.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                uLong(data.size()), Z_BEST_COMPRESSION) == Z_OK &&
      size < data.size()) {
    // Cut to the real length before /Length is taken from it, or the spare zero bytes would be
    // counted and written too.
    packed.resize(size);
    return "<< /Length " + std::to_string(packed.size()) + " /Filter /FlateDecode" + extra_keys + " >>\nstream\n" +
           packed + "\nendstream";
  }
  return "<< /Length " + std::to_string(data.size()) + extra_keys + " >>\nstream\n" + data + "\nendstream";
}

}  // namespace

size_t PdfFonts::named_font(const std::string& base_name) {
  // Embedded entries have an empty base name and are skipped by the face test, so a standard face
  // asked for twice keeps its first number.
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].face < 0 && entries_[i].base_name == base_name) return i + 1;
  entries_.push_back({base_name, -1});
  return entries_.size();
}

size_t PdfFonts::font_for(const std::string& family, bool bold, bool italic) {
  // The style is looked up first, so the font file callback runs once for each family, weight and
  // slant.
  const auto key = std::make_tuple(family, bold, italic);
  if (const auto it = by_style_.find(key); it != by_style_.end()) return it->second;
  size_t number = 0;
  const std::string path = options_.font_file ? options_.font_file(family, bold, italic) : std::string();
  // Two styles that resolve to the same file share one font number, and so one subset.
  if (const auto it = face_by_path_.find(path); !path.empty() && it != face_by_path_.end()) {
    number = it->second;
  } else if (std::shared_ptr<const LabelFont> font = path.empty() ? nullptr : load_label_font(path)) {
    // The face information is read before the font pointer is moved into faces_ below.
    TrueTypeFaceInfo info = truetype_face_info(*font);
    if (info.embeddable) {
      faces_.push_back({std::move(font), std::move(info), {}, {}});
      entries_.push_back({{}, int(faces_.size() - 1)});
      number = entries_.size();
      face_by_path_[path] = number;
    }
  }
  // Zero is no valid number and means that no file was named, it did not load, or it may not be
  // embedded. The standard face then stands in, and the style is remembered either way.
  if (number == 0) number = named_font(pdf_base_font(family, bold, italic));
  by_style_[key] = number;
  return number;
}

std::vector<PdfGlyphPiece> PdfFonts::pieces(size_t number, std::string_view utf8) {
  // The number must belong to an embedded face: a standard one has face -1, which is no index into
  // faces_.
  Face& face = faces_[size_t(entries_[number - 1].face)];
  const LabelFont& font = *face.font;
  std::vector<PdfGlyphPiece> out;
  int previous = -1;
  for (const int cp : label_code_points(utf8)) {
    // Glyph 0 is the font's missing glyph. Symbol is tried only then; if it has no code either,
    // glyph 0 stays in the run and keeps its advance.
    const int glyph = stbtt_FindGlyphIndex(&font.info, cp);
    const int symbol = glyph == 0 ? pdf_symbol_code(uint32_t(cp)) : -1;
    // A new piece starts whenever the font changes, so a Greek letter the face lacks between two
    // Latin letters gives three pieces.
    if (out.empty() || out.back().symbol != (symbol >= 0)) out.push_back({symbol >= 0, {}, {}, {}});
    PdfGlyphPiece& piece = out.back();
    if (symbol >= 0) {
      piece.symbol_bytes += char(symbol);
    } else {
      // The measurer kerns every pair of code points, as the glyphs are set here.
      piece.kerns.push_back(piece.glyphs.empty() || previous < 0 ? 0 : ttf_kern_units(font, previous, cp));
      // kerns and glyphs grow together, one kern for each glyph; show_glyphs indexes both with the
      // same i.
      piece.glyphs.push_back(glyph);
      // emplace keeps the first code point seen, so when two share a glyph the text map gives back
      // the earlier one.
      face.used.emplace(glyph, cp);
    }
    previous = cp;
  }
  return out;
}

std::string PdfFonts::show_glyphs(size_t number, const PdfGlyphPiece& piece) const {
  const TrueTypeFaceInfo& info = faces_[size_t(entries_[number - 1].face)].info;
  bool kerned = false;
  for (int k : piece.kerns) kerned = kerned || k != 0;
  std::string out = kerned ? "[<" : "<";
  for (size_t i = 0; i < piece.glyphs.size(); ++i) {
    // TJ subtracts its numbers from the pen position, hence the changed sign: in a 1000-unit face
    // a kern of -50 gives [<0024>50<0037>] TJ, which pulls the second glyph closer.
    if (piece.kerns[i] != 0) out += ">" + glyph_space(info, -piece.kerns[i]) + "<";
    out += hex4(unsigned(piece.glyphs[i]));
  }
  out += kerned ? ">] TJ\n" : "> Tj\n";
  return out;
}

std::string PdfFonts::subset_name(size_t k) const {
  // Six capitals from the glyphs kept, so that two subsets of one face differ.
  uint32_t h = 2166136261u;
  // An FNV-1a style hash over the map's keys. They come in ascending order, so the tag depends on
  // which glyphs were used, not on when, and it changes if another is recorded later.
  for (const auto& [glyph, cp] : faces_[k].used) h = (h ^ uint32_t(glyph)) * 16777619u;
  std::string tag;
  for (int i = 0; i < 6; ++i, h /= 26) tag += char('A' + h % 26);
  return tag + "+" + faces_[k].info.postscript_name;
}

std::string PdfFonts::font_dictionary(size_t number, size_t first_extra) const {
  const Entry& e = entries_[number - 1];
  if (e.face < 0) {
    // Symbol keeps its built-in encoding, which the bytes from pdf_symbol_code refer to; WinAnsi
    // would select other characters.
    if (e.base_name == "Symbol") return "<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>";
    return "<< /Type /Font /Subtype /Type1 /BaseFont /" + e.base_name + " /Encoding /WinAnsiEncoding >>";
  }
  // With first_extra 20, face 1 starts at object 24 and its text map is object 27. The same sum in
  // face_objects has to agree.
  const size_t first = first_extra + kExtraObjects * size_t(e.face);
  return "<< /Type /Font /Subtype /Type0 /BaseFont /" + subset_name(size_t(e.face)) +
         " /Encoding /Identity-H /DescendantFonts [" + std::to_string(first) + " 0 R] /ToUnicode " +
         std::to_string(first + 3) + " 0 R >>";
}

std::vector<std::string> PdfFonts::face_objects(size_t k, size_t first_extra) const {
  const Face& face = faces_[k];
  const TrueTypeFaceInfo& info = face.info;
  const size_t first = first_extra + kExtraObjects * k;
  const std::string name = subset_name(k);

  // Widths of the glyphs shown, runs of consecutive glyph numbers together.
  std::string widths = "[";
  // Glyphs 3, 4 and 7 give [3 [w3 w4] 7 [w7] ]: the inner loop runs on while the numbers are
  // consecutive.
  for (auto it = face.used.begin(); it != face.used.end();) {
    widths += std::to_string(it->first) + " [";
    int next = it->first;
    for (; it != face.used.end() && it->first == next; ++it, ++next) {
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(&face.font->info, it->first, &advance, &bearing);
      widths += glyph_space(info, advance) + " ";
    }
    // Turns the last width's trailing space into the bracket; the inner loop has run at least
    // once, so that space is there.
    widths.back() = ']';
    widths += " ";
  }
  widths += "]";
  std::string cid_font = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                         " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                         " /FontDescriptor " +
                         std::to_string(first + 1) + " 0 R /CIDToGIDMap /Identity /W " + widths + " >>";

  // Symbolic (its glyphs are named by number), italic and fixed pitch as the font says.
  const int flags = 4 | (info.fixed_pitch ? 1 : 0) | (info.italic_angle != 0 ? 64 : 0);
  std::string descriptor = "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + std::to_string(flags) +
                           " /FontBBox [" + glyph_space(info, info.bbox[0]) + " " + glyph_space(info, info.bbox[1]) +
                           " " + glyph_space(info, info.bbox[2]) + " " + glyph_space(info, info.bbox[3]) +
                           "] /ItalicAngle " + pdf_number(info.italic_angle) + " /Ascent " +
                           glyph_space(info, info.ascent) + " /Descent " + glyph_space(info, info.descent) +
                           " /CapHeight " + glyph_space(info, info.cap_height) + " /StemV " +
                           (info.bold ? "120" : "80") + " /FontFile2 " + std::to_string(first + 2) + " 0 R >>";

  std::vector<int> glyphs;
  for (const auto& [glyph, cp] : face.used) glyphs.push_back(glyph);
  // The identity CIDToGIDMap looks glyphs up by the numbers already written in the page content,
  // so the subset has to keep the original glyph numbering.
  const std::vector<uint8_t> subset = truetype_subset(*face.font, glyphs);
  const std::string file(subset.begin(), subset.end());

  std::string map =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  size_t in_block = 0;
  for (auto it = face.used.begin(); it != face.used.end(); ++it) {
    if (in_block == 0) {
      // The count precedes its entries, so it is worked out ahead: 250 glyphs make blocks of 100,
      // 100 and 50, as a block may hold no more than 100.
      const size_t left = size_t(std::distance(it, face.used.end()));
      map += std::to_string(std::min<size_t>(left, 100)) + " beginbfchar\n";
    }
    map += "<" + hex4(unsigned(it->first)) + "> <" + utf16_hex(it->second) + ">\n";
    if (++in_block == 100 || std::next(it) == face.used.end()) {
      map += "endbfchar\n";
      in_block = 0;
    }
  }
  map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

  // The order fixes the object numbers first to first + 3. /Length1 is the font file's size before
  // deflating, whichever form is stored.
  return {cid_font, descriptor, stream_object(file, " /Length1 " + std::to_string(file.size())),
          stream_object(map, "")};
}

}  // namespace quorvane
