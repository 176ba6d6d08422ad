// Shared pieces of the CDXML writers: numbers, ids, colour and font tables, the
// fragment input record and the per-page bookkeeping of arrows, fragments and
// bracket pairs.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/document_records.h"
#include "depict/object_bounds.h"

namespace quorvane::cdxml_out {

inline constexpr double kMmToPt = 72.0 / 25.4;

std::string cdxml_number(double v);
// ` name="value"` with the value escaped.
std::string attr(const char* name, const std::string& value);
std::string attr_num(const char* name, double v);
std::string attr_int(const char* name, int64_t v);
// The same appended to `out`; put_attr_open leaves the value's quote open.
void put_attr_open(std::string& out, const char* name);
void put_attr(std::string& out, const char* name, std::string_view value);
void put_attr_num(std::string& out, const char* name, double v);
void put_attr_int(std::string& out, const char* name, int64_t v);

using ColorIndices = std::map<uint32_t, int>;

// Colour index of a text or graphic: 0 for the default inks, else 2 + the
// nearest of the eight fixed colours.
int nearest_palette_index(uint32_t color);

std::vector<std::string> default_cdxml_fonts();
int cdxml_font_id(std::vector<std::string>& fonts, const std::string& family);
const char* text_family_font_name(int32_t tfamily);
void write_cdxml_fonttable(std::ostream& out, const std::vector<std::string>& fonts);
void write_cdxml_colortable(std::ostream& out, const std::vector<uint32_t>& extra);
void write_cdxml_declaration(std::ostream& out);

struct CdxmlFragmentInput {
  const MoleculeGraph* graph = nullptr;
  bool flat = true;
  std::vector<std::array<double, 3>> positions;
  double bond_length = 30;
  double offset_x = 0, offset_y = 0;
  double left = 0, top = 0, right = 0, bottom = 0;
  int z = 0;
  double label_size = 0;
  int label_font = 1;
  int label_face = 96;
  double line_width = 0, bold_width = 0, hash_spacing = 0, margin_width = 0, bond_spacing = 0;

  void apply_style(const Style& style, std::vector<std::string>& fonts);
};

struct CdxmlFragmentResult {
  uint32_t fragment_id = 0;
  std::vector<uint32_t> node_ids;  // per atom slot, 0 for none
};

CdxmlFragmentInput make_placed_fragment_input(const PlacedFragment& pf);
CdxmlFragmentInput make_fragment_input(const MoleculeGraph& g, bool flat, const Conformer* conformer,
                                       double offset);
std::string cdxml_style_attributes(const CdxmlFragmentInput& in);
void write_cdxml_fragment(std::ostream& out, const CdxmlFragmentInput& in, uint32_t& next_id,
                          const ColorIndices* colors, CdxmlFragmentResult* result);

struct PageState {
  std::map<int32_t, CdxmlFragmentResult> fragments;
  std::vector<PlacedArrow> arrows;
  std::vector<uint32_t> arrow_ids;
  std::map<int32_t, std::vector<uint32_t>> pairs;
};

void write_cdxml_arrow(std::ostream& out, uint32_t& next_id, const ColorIndices& colors,
                       PageState& page, const PlacedArrow& arrow);
void write_cdxml_text(std::ostream& out, uint32_t& next_id, std::vector<std::string>& fonts,
                      const PlacedText& text);
void write_cdxml_graphic(std::ostream& out, uint32_t& next_id, PageState& page,
                         const PlacedGraphic& graphic);
void write_cdxml_bracketed_groups(std::ostream& out, uint32_t& next_id, const PageState& page);
void write_cdxml_embedded_image(std::ostream& out, const PlacedImage& image, uint32_t& next_id);
void write_cdxml_schemes(std::ostream& out, const Sheet& sheet, uint32_t& next_id,
                         const PageState& page, const TextBoundsHook& measure);

}  // namespace quorvane::cdxml_out
