// CDXML graphics (lines, shapes, arcs, brackets, orbitals, symbols) and embedded
// pictures become graphic and image objects.
#include <cmath>

#include "core/base64.h"
#include "formats/cdxml/cdx_values.h"
#include "formats/cdxml/cdxml_reader_context.h"
#include "formats/cdxml/ole_picture.h"
#include "formats/office/inflate.h"

namespace quorvane::cdxml_in {

namespace {

// Turns one CDXML node into at most one object at the end of the sheet's list. convert_graphic
// maps the type attributes to a kind and flag bits, then places the shape from its 3D axis points
// or, failing those, from its bounding box. convert_embedded_object tries up to three picture
// attributes in turn and takes the bytes only if they carry a known image signature. Both count a
// conversion under graphics and a failure under unsupported_skipped.
bool contains(const std::string_view* v, const char* w) {
  return v && v->find(w) != std::string::npos;
}

// -1 when the graphic type is not converted.
int graphic_kind(const XmlNode& n) {
  const std::string_view* type = find_attribute(n, "GraphicType");
  if (!type) return -1;
  if (*type == "Line") return GRAPHIC_LINE;
  if (*type == "Rectangle") return GRAPHIC_RECT;
  if (*type == "Oval") return GRAPHIC_ELLIPSE;
  if (*type == "Arc") return GRAPHIC_ARC;
  if (*type == "Bracket") {
    const std::string_view* b = find_attribute(n, "BracketType");
    if (b && *b == "Curly") return GRAPHIC_BRACKET_CURLY;
    if (b && *b == "Round") return GRAPHIC_BRACKET_ROUND;
    return GRAPHIC_BRACKET_SQUARE;
  }
  if (*type == "Orbital") {
    const std::string_view* o = find_attribute(n, "OrbitalType");
    const std::string_view t = o ? *o : "s";
    if (!t.empty() && t[0] == 'd') return GRAPHIC_ORBITAL_D;
    if (!t.empty() && t[0] == 'p') return GRAPHIC_ORBITAL_P;
    // Hybrids such as "sp3" start with 's', so the test for 'p' misses them; without this line
    // they would become S orbitals.
    if (t.rfind("sp", 0) == 0) return GRAPHIC_ORBITAL_P;
    return GRAPHIC_ORBITAL_S;
  }
  if (*type == "Symbol") {
    const std::string_view* s = find_attribute(n, "SymbolType");
    if (!s) return -1;
    if (*s == "CirclePlus") return GRAPHIC_PLUS;
    if (*s == "Plus") return GRAPHIC_SYM_PLUS;
    if (*s == "Minus") return GRAPHIC_SYM_MINUS;
    if (*s == "CircleMinus") return GRAPHIC_SYM_CIRCLE_MINUS;
    if (*s == "Electron") return GRAPHIC_SYM_ELECTRON;
    if (*s == "LonePair" || *s == "LonePairBar") return GRAPHIC_SYM_LONE_PAIR;
    if (*s == "Dagger") return GRAPHIC_SYM_DAGGER;
    if (*s == "DoubleDagger") return GRAPHIC_SYM_DOUBLE_DAGGER;
    return -1;
  }
  return -1;
}

// The range test relies on the symbol kinds standing together in the enum, from GRAPHIC_SYM_PLUS
// to GRAPHIC_SYM_DOUBLE_DAGGER; GRAPHIC_PLUS is tested by itself.
bool is_symbol(int kind) {
  return kind == GRAPHIC_PLUS || (kind >= GRAPHIC_SYM_PLUS && kind <= GRAPHIC_SYM_DOUBLE_DAGGER);
}

bool starts_with(const std::string& s, std::string_view prefix) {
  return s.size() >= prefix.size() && std::string_view(s).substr(0, prefix.size()) == prefix;
}

}  // namespace

void convert_graphic(const XmlNode& n, Sheet& sheet, Ctx& ctx) {
  const int kind = graphic_kind(n);
  if (kind < 0) {
    ctx.count(&CdxmlImportReport::unsupported_skipped);
    return;
  }
  PlacedGraphic g;
  g.kind = uint8_t(kind);
  const std::string_view* line_type = find_attribute(n, "LineType");
  uint8_t flags = 0;
  // Substring tests let one value set several bits: "Dashed Bold" gives 1 | 2 = 3.
  if (contains(line_type, "Dashed")) flags |= 1;
  if (contains(line_type, "Bold")) flags |= 2;
  for (const char* k : {"RectangleType", "OvalType"}) {
    const std::string_view* v = find_attribute(n, k);
    if (!v) continue;
    if (contains(v, "RoundEdge")) flags |= 0x20;
    if (contains(v, "Shaded")) flags |= 8;
    if (contains(v, "Shadowed")) flags |= 4;
    if (contains(v, "Filled")) flags |= 0x10;
  }
  if (contains(find_attribute(n, "OrbitalType"), "Filled")) flags |= 0x10;
  const std::string_view* arrow_type = find_attribute(n, "ArrowType");
  if (arrow_type || n.attrs.count("HeadSize")) flags |= 0x40;
  // Has to follow the line above: a node with both HeadSize and "NoHead" first gets the bit, then
  // loses it.
  if (arrow_type && *arrow_type == "NoHead") flags &= uint8_t(~0x40);
  if (contains(arrow_type, "Resonance")) g.head0 = true;
  g.gflags = flags;
  const double corner = attribute_number(n, "CornerRadius", -1);
  // The radius is in hundredths of a point and counts only with the RoundEdge bit: 500 is 5 pt,
  // then converted to millimetres.
  if (corner > 0 && (flags & 0x20)) g.corner = f32(corner / 100 * kPtToMm);
  g.stroke = cdxml_stroke(n, ctx);
  g.sweep = f32(attribute_number(n, "AngularSize", 0) * 3.14159265358979323846 / 180);
  g.color = cdxml_color(n, ctx);

  bool placed = false;
  if (kind == GRAPHIC_RECT || kind == GRAPHIC_ELLIPSE) {
    double cx, cy, mx, my, nx, ny;
    const std::string_view* c = find_attribute(n, "Center3D");
    const std::string_view* m = find_attribute(n, "MajorAxisEnd3D");
    const std::string_view* o = find_attribute(n, "MinorAxisEnd3D");
    if (c && m && o && read_point(*c, cx, cy) && read_point(*m, mx, my) && read_point(*o, nx, ny)) {
      const double ccx = ctx.mm_x(cx), ccy = ctx.mm_y(cy);
      // Half-axes are measured in millimetres from the centre; x, y, w and h describe the
      // unrotated box and rot its tilt. Centre (10, 10), major end (14, 13) and minor end (8.8,
      // 11.6) give a = 5, b = 2, a box at (5, 8) of 10 by 4, and rot = atan2(3, 4), about 0.64
      // rad.
      const double a = std::hypot(ctx.mm_x(mx) - ccx, ctx.mm_y(my) - ccy);
      const double b = std::hypot(ctx.mm_x(nx) - ccx, ctx.mm_y(ny) - ccy);
      g.x = f32(ccx - a);
      g.y = f32(ccy - b);
      g.w = f32(2 * a);
      g.h = f32(2 * b);
      g.rot = f32(std::atan2(ctx.mm_y(my) - ccy, ctx.mm_x(mx) - ccx));
      placed = true;
    }
  }
  if (!placed) {
    double l, t, r, b;
    if (!read_bounding_box(n, l, t, r, b)) {
      ctx.count(&CdxmlImportReport::unsupported_skipped);
      return;
    }
    g.x = f32(ctx.mm_x(l));
    g.y = f32(ctx.mm_y(t));
    g.w = f32((r - l) * kPtToMm);
    g.h = f32((b - t) * kPtToMm);
    // A symbol whose box is flat in one direction would have no area, so it gets a square around
    // (l, t) with half the box's length as its side: from (100, 50) to (100, 58), d = 8 and the
    // square runs from (98, 48) to (102, 52).
    if (is_symbol(kind) && (r - l == 0 || b - t == 0)) {
      const double d = std::hypot(r - l, b - t);
      g.x = f32(ctx.mm_x(l - d * 0.25));
      g.y = f32(ctx.mm_y(t - d * 0.25));
      g.w = g.h = f32(d * 0.25 * 2 * kPtToMm);
    }
  }
  g.z = attribute_z(n);
  // Taken before the append, while size() is still the new object's index. pair_brackets looks
  // graphics up here; a repeated id keeps the last one.
  if (const std::string_view* id = find_attribute(n, "id")) ctx.graphic_index[std::string(*id)] = sheet.objects.size();
  sheet.objects.emplace_back(std::move(g));
  ctx.count(&CdxmlImportReport::graphics);
}

void convert_embedded_object(const XmlNode& n, Sheet& sheet, Ctx& ctx) {
  std::string picture;
  if (const std::string_view* png = find_attribute(n, "PNGPicture")) {
    std::string bytes = base64_decode(*png);
    if (bytes.size() >= 9 && starts_with(bytes, "\x89PNG\r\n\x1a\n")) picture = std::move(bytes);
  }
  if (picture.empty()) {
    std::string ole;
    const std::string_view* raw = find_attribute(n, "OLEPicture");
    // A non-empty OLEPicture wins: CompressedOLEPicture is then not tried, even if the first one
    // decodes to nothing usable.
    if (raw && !raw->empty()) {
      ole = base64_decode(*raw);
    } else if (const std::string_view* comp = find_attribute(n, "CompressedOLEPicture")) {
      const std::string z = base64_decode(*comp);
      if (!z.empty()) {
        double expected = attribute_number(n, "CompressedOLEPictureSize", 0);
        // A missing or non-positive size is passed on as 0; the cap of 1e15 below keeps the
        // conversion to a 64-bit size_t in range.
        if (!(expected > 0) || !std::isfinite(expected)) expected = 0;
        std::string out;
        if (zlib_uncompress(z.data(), z.size(), out, size_t(std::min(expected, 1e15)),
                            ole_picture::kMaxPictureBytes))
          ole = std::move(out);
      }
    }
    if (ole.size() >= 9 && starts_with(ole, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
      std::string d;
      if (ole_picture::extract_ole10_native(ole, d)) {
        if ((d.size() > 8 && starts_with(d, "\x89PNG\r\n\x1a\n")) || (d.size() > 2 && starts_with(d, "BM")) ||
            (d.size() > 3 && starts_with(d, "\xFF\xD8\xFF")) || (d.size() >= 7 && starts_with(d, "GIF8")))
          picture = d;
      }
    }
  }
  if (picture.empty()) {
    ctx.count(&CdxmlImportReport::unsupported_skipped);
    return;
  }
  PlacedImage img;
  double l, t, r, b;
  if (read_bounding_box(n, l, t, r, b)) {
    img.x = f32(ctx.mm_x(l));
    img.y = f32(ctx.mm_y(t));
    img.w = f32(std::fabs(r - l) * kPtToMm);
    img.h = f32(std::fabs(b - t) * kPtToMm);
  } else {
    // Unlike a graphic, a picture without a usable box is kept, at position 0, 0 with a default
    // size of 40 by 30 mm.
    img.x = img.y = 0;
    img.w = 40;
    img.h = 30;
  }
  img.z = attribute_z(n);
  img.data.assign(picture.begin(), picture.end());
  sheet.objects.emplace_back(std::move(img));
  ctx.count(&CdxmlImportReport::graphics);
}

}  // namespace quorvane::cdxml_in
