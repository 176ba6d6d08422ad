// The state one CDXML read shares between the page walk and the converters of
// fragments, arrows, graphics, pictures and texts.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/checked_numbers.h"
#include "core/document_records.h"
#include "document/qvd_syntax.h"
#include "formats/cdxml/cdxml_reader.h"
#include "formats/cdxml/xml_reader.h"

namespace quorvane::cdxml_in {

using xmlt::XmlNode;

inline constexpr double kPtToMm = 0.35277777777777775;

// Positions and sizes from a file as floats, bounded to a sheet's reach (a
// kilometre either way): a value beyond it is clamped to it, so that nothing made
// from the file overflows and the canvas, the page scenes and the writers see only
// numbers a page can hold.
inline float f32(double v) {
  if (!(v >= -kMaxSheetMm)) return v != v ? 0.0f : float(-kMaxSheetMm);
  return v > kMaxSheetMm ? float(kMaxSheetMm) : float(v);
}
// The largest text or label size in points: as tall as the largest page.
inline constexpr double kMaxTextPt = double(kMaxPageMm) / kPtToMm;

struct Ctx {
  CdxmlImportReport* report = nullptr;
  double origin_x = 0, origin_y = 0;
  double bond_length = 30;
  double line_width = -1, bold_width = -1, hash_spacing = -1, margin_width = -1,
         bond_spacing = -1;
  std::vector<uint32_t> colors;
  std::map<int, std::string> fonts;
  double label_size = 0;
  int label_font = -1, label_face = -1;
  uint8_t pending_face = 0;
  int pending_family = -1;
  std::unordered_map<std::string, size_t> graphic_index;
  std::set<std::string, std::less<>> complete_arrows;
  std::set<std::string, std::less<>> superseding_ids;
  std::vector<std::vector<std::string>> bracket_groups;
  int32_t page_index = 0;  // of the page being read, counted from 0
  int64_t atoms = 0;       // in the fragments placed so far

  double mm_x(double x_pt) const { return (x_pt - origin_x) * kPtToMm; }
  double mm_y(double y_pt) const { return (y_pt - origin_y) * kPtToMm; }
  void count(int32_t CdxmlImportReport::*counter) {
    if (report) ++(report->*counter);
  }
};

// A text or label size no larger than kMaxTextPt; a larger one is set to it and
// counted in the report.
inline double clamped_text_size(double size, Ctx& ctx) {
  if (!(size > kMaxTextPt)) return size;
  ctx.count(&CdxmlImportReport::text_sizes_clamped);
  return kMaxTextPt;
}

const std::string_view* find_attribute(const XmlNode& node, std::string_view name);
// strtod of the value; the fallback when absent, empty or not finite. A number
// that is not finite is never taken from a CDXML file: where a position or size
// needs one the object goes without it ("inf inf" is how some writers mark a node
// without a 2D position), so no NaN or infinity reaches the document.
double attribute_number(const XmlNode& node, std::string_view name, double fallback);
// The next number of a list attribute; false at its end or at a number that is
// not finite (the list ends there).
bool read_finite(qvd::FieldReader& reader, double& value);
// int of the Z attribute (0 when absent).
int attribute_z(const XmlNode& node);
bool read_point(std::string_view text, double& x, double& y);
bool read_bounding_box(const XmlNode& node, double& left, double& top, double& right,
                       double& bottom);
uint32_t cdxml_color(const XmlNode& node, const Ctx& ctx);
// Stroke from LineWidth (the element's, else the document's): w / 0.6, else 1.
float cdxml_stroke(const XmlNode& node, const Ctx& ctx);
const XmlNode* first_child(const XmlNode& node, std::string_view name);

void convert_fragment(const XmlNode& node, Sheet& sheet, Ctx& ctx);
void convert_arrow(const XmlNode& node, Sheet& sheet, Ctx& ctx);
void convert_curve(const XmlNode& node, Sheet& sheet, Ctx& ctx);
void convert_text(const XmlNode& node, Sheet& sheet, Ctx& ctx);
void convert_graphic(const XmlNode& node, Sheet& sheet, Ctx& ctx);
void convert_embedded_object(const XmlNode& node, Sheet& sheet, Ctx& ctx);

// Text objects (cdxml_text_reader.cpp).
struct LabelRun {
  std::string text;
  int face = 0;  // face AND 3
};
// Markup of runs: shared face bits give plain text, the rest is wrapped.
std::string runs_markup(const std::vector<LabelRun>& runs, uint8_t& shared_face);
void place_node_label(const XmlNode& node, const std::string& text, double label_size,
                      bool formula, Sheet& sheet, Ctx& ctx);
void make_text_object(const XmlNode& element, double ax, double ay, const std::string& text,
                      double font_size, bool formula, uint32_t color, int z, Sheet& sheet,
                      Ctx& ctx);

}  // namespace quorvane::cdxml_in
