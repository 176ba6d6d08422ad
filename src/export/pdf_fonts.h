// The fonts of one PDF file, numbered from 1 in order of first use: standard
// Type 1 faces referenced by name, and the TrueType faces a page's text was
// measured with, embedded as subsets (Type 0 fonts of glyph numbers with a text
// map), so that every run draws with the advances it was laid out with.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "export/label_font.h"
#include "export/pdf_writer.h"
#include "export/truetype_subset.h"

namespace quorvane {

// A piece of a run set in one font: glyphs of an embedded face with the kerning
// before each (font units, 0 for the first), or Symbol codes for what the face
// lacks.
struct PdfGlyphPiece {
  bool symbol = false;
  std::string symbol_bytes;
  std::vector<int> glyphs;
  std::vector<int> kerns;
};

class PdfFonts {
 public:
  explicit PdfFonts(const PdfOptions& options) : options_(options) {}

  // The font number of a run's face: its TrueType file when the options name
  // one that may be embedded, else the standard face of the family.
  size_t font_for(const std::string& family, bool bold, bool italic);
  size_t named_font(const std::string& base_name);
  // True when the font is an embedded face.
  bool embedded(size_t number) const { return entries_[number - 1].face >= 0; }
  // The text of a run in an embedded font, with the glyphs it uses recorded.
  std::vector<PdfGlyphPiece> pieces(size_t number, std::string_view utf8);
  // The show-text operators of one piece at a font size of the embedded font
  // (hexadecimal glyph numbers, kerning as TJ adjustments).
  std::string show_glyphs(size_t number, const PdfGlyphPiece& piece) const;

  size_t count() const { return entries_.size(); }
  // The objects each embedded face needs besides its font dictionary.
  static constexpr size_t kExtraObjects = 4;
  size_t embedded_count() const { return faces_.size(); }
  // The font dictionary of font `number`; an embedded face's other objects are
  // numbered from first_extra + kExtraObjects x (its place among the faces).
  std::string font_dictionary(size_t number, size_t first_extra) const;
  // The bodies of the other objects of embedded face k, in their order:
  // descendant font, descriptor, font file stream, text map stream.
  std::vector<std::string> face_objects(size_t k, size_t first_extra) const;

 private:
  struct Face {
    std::shared_ptr<const LabelFont> font;
    TrueTypeFaceInfo info;
    std::map<int, int> used;  // glyph -> the code point it shows
    std::string base_name;    // subset tag + PostScript name, set when written
  };
  struct Entry {
    std::string base_name;  // a standard face
    int face = -1;          // or an embedded face
  };
  const PdfOptions& options_;
  std::vector<Entry> entries_;
  std::vector<Face> faces_;
  std::map<std::string, size_t> face_by_path_;
  std::map<std::tuple<std::string, bool, bool>, size_t> by_style_;
  std::string subset_name(size_t k) const;
};

}  // namespace quorvane
