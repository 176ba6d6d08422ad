// CDXML text objects and node labels become placed texts.
#include <algorithm>
#include <cmath>

#include "document/qvd_syntax.h"
#include "formats/cdxml/cdxml_reader_context.h"

namespace quorvane::cdxml_in {

namespace {

// Turns CDXML text elements and node labels into placed texts on the sheet. convert_text collects
// the styled runs of an element, settles one size, colour, family and formula flag for the whole
// text, and leaves the shared face and family in the context; place_node_label finds an anchor for
// a label given to it. Both end in make_text_object, which cleans the text, converts the baseline
// anchor to a top position in millimetres and appends the object. It also consumes the pending
// face and family, so these must be set just before each call.
uint8_t align_of(const XmlNode& e) {
  for (const char* k : {"Justification", "CaptionJustification", "LabelJustification"}) {
    if (const std::string_view* v = find_attribute(e, k)) {
      if (*v == "Center") return 1;
      if (*v == "Right") return 2;
      return 0;
    }
  }
  return 0;
}

// Line height as a multiple of the font size, held to 0.8 to 3: a LineHeight of 15 at size 12
// gives 1.25. A value such as "auto", or one that is not positive, gives 0. CaptionLineHeight is
// consulted when LineHeight is absent, not when it is unusable.
float line_spacing_of(const XmlNode& e, double font_size) {
  for (const char* k : {"LineHeight", "CaptionLineHeight"}) {
    const std::string_view* v = find_attribute(e, k);
    if (!v) continue;
    if (!v->empty() && (((*v)[0] >= '0' && (*v)[0] <= '9') || (*v)[0] == '.')) {
      const double t = qvd::parse_float(*v) / font_size;
      if (t > 0) return f32(std::clamp(t, 0.8, 3.0));
    }
    return 0;
  }
  return 0;
}

// A text without a readable p: its box's left edge, one ascent below its top.
bool anchor_from_box(const XmlNode& e, double size, double& x, double& y) {
  double l, t, r, b;
  if (!read_bounding_box(e, l, t, r, b)) return false;
  x = std::min(l, r);
  y = std::min(t, b) + 0.88 * size;
  return true;
}

}  // namespace

// Face bits common to all runs go to shared_face and the others become markup. Faces 3 and 1 share
// bold (1), so just the first run is wrapped, in \i{}. When all runs agree the text stays plain.
std::string runs_markup(const std::vector<LabelRun>& runs, uint8_t& shared_face) {
  int all = 3, any = 0;
  for (const LabelRun& r : runs) {
    all &= r.face;
    any |= r.face;
  }
  if (runs.empty()) all = 0;
  shared_face = uint8_t(all);
  std::string s;
  if (any == all) {
    for (const LabelRun& r : runs) s += r.text;
    return trim(s);
  }
  for (const LabelRun& r : runs) {
    std::string part = r.text;
    if ((r.face & 2) && !(all & 2)) part = "\\i{" + part + "}";
    if ((r.face & 1) && !(all & 1)) part = "\\b{" + part + "}";
    s += part;
  }
  return trim(s);
}

void make_text_object(const XmlNode& element, double ax, double ay, const std::string& text_in,
                      double font_size, bool formula, uint32_t color, int z, Sheet& sheet,
                      Ctx& ctx) {
  std::string text;
  text.reserve(text_in.size());
  // The carriage returns of line ends go; one on its own (written "&#13;") is the
  // text's own and stays.
  for (size_t i = 0; i < text_in.size(); ++i)
    if (text_in[i] != '\r' || i + 1 == text_in.size() || text_in[i + 1] != '\n') text += text_in[i];
  // Line feeds at the ends are dropped but blanks there are kept; trim serves below only to test
  // for an empty text.
  size_t a = 0, b = text.size();
  while (a < b && text[a] == '\n') ++a;
  while (b > a && text[b - 1] == '\n') --b;
  text = text.substr(a, b - a);
  if (trim(text).empty()) {
    // Reset on this path too, or the face and family of a dropped text would pass to the next one.
    ctx.pending_face = 0;
    ctx.pending_family = -1;
    return;
  }
  if (!(font_size > 0)) font_size = 12;
  font_size = clamped_text_size(font_size, ctx);
  PlacedText t;
  t.text = std::move(text);
  t.font_size = f32(font_size);
  t.talign = align_of(element);
  t.x = f32(ctx.mm_x(ax));
  // The size is clamped before this line, so the ascent taken off the baseline matches the size
  // stored in the object.
  t.y = f32(ctx.mm_y(ay - 0.88 * font_size));
  t.tflags = ctx.pending_face;
  ctx.pending_face = 0;
  t.tfamily = ctx.pending_family >= 0 ? ctx.pending_family : 0;
  ctx.pending_family = -1;
  t.tchem = formula;
  t.color = color;
  t.z = z;
  t.tlsp = line_spacing_of(element, font_size);
  sheet.objects.emplace_back(std::move(t));
  ctx.count(&CdxmlImportReport::texts);
}

void convert_text(const XmlNode& node, Sheet& sheet, Ctx& ctx) {
  double ax = 0, ay = 0;
  const std::string_view* p = find_attribute(node, "p");
  const bool have_p = p && read_point(*p, ax, ay);
  const int z = attribute_z(node);
  std::vector<LabelRun> runs;
  std::string plain;
  bool formula = true;
  double size = 0;
  uint32_t color = 0x1A1A1A;
  bool have_color = false;
  const XmlNode* first_s = nullptr;
  for (const XmlNode& s : node.children) {
    if (s.name != "s") continue;
    const int face = int(qvd::parse_int(s.attrs.count("face") ? s.attrs.at("face") : ""));
    if (!first_s) {
      first_s = &s;
      // The first run alone decides whether the whole text is a formula.
      formula = (face & 0x60) != 0;
    }
    runs.push_back({std::string(s.text), face & 3});
    plain += s.text;
    const double sz = attribute_number(s, "size", 0);
    if (size <= 0 && sz > 0) size = sz;
    if (!have_color) {
      if (const std::string_view* c = find_attribute(s, "color")) {
        // Palette entries start at index 2: "2" picks colors[0]. Lower or too large indexes are
        // passed over, so a later run may still supply the colour.
        const int64_t i = qvd::parse_int(*c) - 2;
        if (i >= 0 && i < int64_t(ctx.colors.size())) {
          color = ctx.colors[size_t(i)];
          have_color = true;
        }
      }
    }
  }
  if (!(size > 0)) size = 10;
  if (runs.empty()) formula = true;
  std::string text = trim(plain);
  if (text.empty()) text = trim(node.text);
  if (text.empty()) {
    ctx.count(&CdxmlImportReport::unsupported_skipped);
    return;
  }
  if (!runs.empty()) {
    uint8_t shared = 0;
    const std::string markup = runs_markup(runs, shared);
    ctx.pending_face = shared;
    int any = 0;
    for (const LabelRun& r : runs) any |= r.face;
    // Markup is needed just when some run has a face bit that others lack; otherwise the shared
    // face says it all.
    if (any != shared) text = markup;
  } else {
    ctx.pending_face = 0;
  }
  if (first_s) {
    const double font = attribute_number(*first_s, "font", -1);
    // The clamp keeps the conversion to int in range, which a huge font number would otherwise
    // overflow.
    auto it = std::isfinite(font) ? ctx.fonts.find(int(std::clamp(font, -2e9, 2e9))) : ctx.fonts.end();
    if (it != ctx.fonts.end()) ctx.pending_family = cdxml_family_index(it->second);
  }
  if (!have_p) anchor_from_box(node, size, ax, ay);
  make_text_object(node, ax, ay, text, size, formula, color, z, sheet, ctx);
}

// The anchor is looked for in the label's own p, then the node's p, then the label's box. The 12
// used for the box matches the fallback size in make_text_object.
void place_node_label(const XmlNode& node, const std::string& text, double label_size,
                      bool formula, Sheet& sheet, Ctx& ctx) {
  const XmlNode* t = first_child(node, "t");
  double ax = 0, ay = 0;
  bool have = false;
  if (t)
    if (const std::string_view* p = find_attribute(*t, "p")) have = read_point(*p, ax, ay);
  if (!have)
    if (const std::string_view* p = find_attribute(node, "p")) have = read_point(*p, ax, ay);
  const double size = label_size > 0 ? label_size : 12;
  if (!have && t) have = anchor_from_box(*t, size, ax, ay);
  make_text_object(t ? *t : node, ax, ay, text, label_size, formula, 0x1A1A1A, attribute_z(node),
                   sheet, ctx);
}

}  // namespace quorvane::cdxml_in
