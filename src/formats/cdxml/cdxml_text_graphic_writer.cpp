// Text objects, graphics and bracketed groups as CDXML.
#include <cmath>

#include "depict/rich_markup.h"
#include "formats/cdxml/cdxml_writer_parts.h"
#include "formats/cdxml/xml_reader.h"

namespace quorvane::cdxml_out {

namespace {

// Writes placed texts, graphics and bracketed groups as CDXML elements, converting sheet
// millimetres to points. A text is split into plain characters and per-character styles, then
// written as runs of equal face. A graphic is first reduced, on a copy, to a shape that CDXML can
// name, and its geometry and flags are then turned into attributes. write_cdxml_graphic records
// the ids of paired graphics in the page state and write_cdxml_bracketed_groups reads them, so the
// groups must come after the graphics.
constexpr double k = kMmToPt;
constexpr double kPi = 3.14159265358979323846;

// Half the larger side, whatever its sign: w = 4 and h = -6 give 3. A radius of 0.3 or less is
// replaced by 1.6, so a symbol placed with hardly any size still shows.
float graphic_symbol_radius(const PlacedGraphic& g) {
  const float r = std::max(std::fabs(g.w), std::fabs(g.h)) / 2;
  return r > 0.3f ? r : 1.6f;
}

// Makes the box a square of the given side about its old centre: x = 10, w = 4 and side 6 keep the
// centre at 12 and move x to 9.
void square_around(PlacedGraphic& g, float side) {
  const float cx = g.x + g.w / 2, cy = g.y + g.h / 2;
  g.x = cx - side / 2;
  g.y = cy - side / 2;
  g.w = g.h = side;
}

}  // namespace

void write_cdxml_text(std::ostream& out, uint32_t& next_id, std::vector<std::string>& fonts,
                      const PlacedText& t) {
  std::string plain;
  std::vector<RichSpan> spans;
  split_rich_text(t.text, plain, spans);
  // CDXML anchors a text on its baseline while t.y is its top, so 0.88 of the font size is added;
  // the reader subtracts the same share. The font size is already in points and is not scaled by
  // k.
  out << "<t" << attr_int("id", next_id++)
      << attr("p", cdxml_number(t.x * k) + " " + cdxml_number(t.font_size * 0.88 + t.y * k));
  if (t.z != 0) out << attr_int("Z", t.z);
  if (t.talign == 1) out << attr("Justification", "Center");
  else if (t.talign != 0) out << attr("Justification", "Right");
  if (t.twrap > 0) out << attr_num("WordWrapWidth", t.twrap * k);
  if (t.tlsp > 0) out << attr_num("LineHeight", t.font_size * t.tlsp);
  else out << attr("LineHeight", "auto");
  // LineStarts holds the byte offset after each line feed and then the total length: "ab\ncd"
  // gives "3 5". The offsets count the plain text, without markup.
  if (plain.find('\n') != std::string::npos) {
    std::string starts;
    for (size_t i = 0; i < plain.size(); ++i)
      if (plain[i] == '\n') starts += std::to_string(i + 1) + " ";
    starts += std::to_string(plain.size());
    out << attr("LineStarts", starts);
  }
  out << ">";
  const int font = cdxml_font_id(fonts, text_family_font_name(t.tfamily));
  const int color = nearest_palette_index(t.color);
  // The text's own bold (1) and italic (2) bits are the base; a span value of 1 sets the bit, 0
  // clears it, and anything else leaves the base as it is.
  auto face_at = [&](size_t i) {
    int f = t.tflags & 3;
    if (i < spans.size()) {
      if (spans[i].bold == 1) f |= 1;
      else if (spans[i].bold == 0) f &= ~1;
      if (spans[i].italic == 1) f |= 2;
      else if (spans[i].italic == 0) f &= ~2;
    }
    return f;
  };
  auto run = [&](std::string_view bytes, int face) {
    out << "<s" << attr_int("font", font) << attr_num("size", t.font_size) << attr_int("color", color);
    // 96 is 0x60, the face bits by which convert_text recognises a formula, so the chemical flag
    // survives a round trip.
    const int v = face | (t.tchem ? 96 : 0);
    if (v != 0) out << attr_int("face", v);
    out << ">" << xmlt::xml_escape(bytes) << "</s>";
  };
  // An empty text still gets one run, which keeps its font, size and colour in the file.
  if (plain.empty()) {
    run("", t.tflags & 3);
  } else {
    size_t start = 0;
    // Each pass takes the longest stretch of equal face, so faces 0, 0, 1 become two runs.
    // Starting end at start + 1 guarantees progress.
    while (start < plain.size()) {
      const int f = face_at(start);
      size_t end = start + 1;
      while (end < plain.size() && face_at(end) == f) ++end;
      run(std::string_view(plain).substr(start, end - start), f);
      start = end;
    }
  }
  out << "</t>\n";
}

void write_cdxml_graphic(std::ostream& out, uint32_t& next_id, PageState& page,
                         const PlacedGraphic& src) {
  PlacedGraphic g = src;
  // The cycle symbols are written as an arc of 5.235988 radians, 300 degrees, with one arrowhead
  // at its end. Assigning 64 drops the other flags, so no dash or bold style carries over.
  if (g.kind == GRAPHIC_SYM_CYCLE || g.kind == GRAPHIC_SYM_CYCLE3) {
    const float R = graphic_symbol_radius(g);
    square_around(g, float(R * 0.86 * std::sqrt(2.0)));
    g.kind = GRAPHIC_ARC;
    g.sweep = 5.235988f;
    g.rot = -1.0208f;
    g.gflags = 64;
  } else if (g.kind == GRAPHIC_SYM_CHECK || g.kind == GRAPHIC_SYM_CROSS ||
             (g.kind >= GRAPHIC_SYM_LAMP && g.kind <= GRAPHIC_SYM_LED)) {
    const float R = graphic_symbol_radius(g);
    // The default colour depends on the symbol's kind, so it must be chosen before the kind is
    // overwritten with the ellipse below. A colour already set is kept.
    if (g.color == 0) g.color = g.kind == GRAPHIC_SYM_CHECK ? 0x22A55A : 0xE0413A;
    square_around(g, 2 * R);
    g.kind = GRAPHIC_ELLIPSE;
    g.gflags = 16;
  } else if (g.is_transformed()) {
    g.flatten();
  }
  // A head at the start alone is turned into a head at the end by reversing the shape, since a
  // single FullHead is what gets written. A line with x = 10, w = 20 becomes x = 30, w = -20; an
  // arc starts at its old end and sweeps back. A zero sweep stands for three quarters of a turn
  // here.
  if ((g.kind == GRAPHIC_LINE || g.kind == GRAPHIC_ARC) && g.head0 && !(g.gflags & 64)) {
    if (g.kind == GRAPHIC_ARC) {
      const float s = g.sweep == 0 ? float(3 * kPi / 2) : g.sweep;
      g.rot += s;
      g.sweep = -s;
    } else {
      g.x += g.w;
      g.y += g.h;
      g.w = -g.w;
      g.h = -g.h;
    }
    g.gflags |= 64;
    g.head0 = false;
  }
  const uint32_t id = next_id++;
  // Pair 0 means unpaired; graphics sharing another number are gathered here for one bracketed
  // group.
  if (g.pair != 0) page.pairs[g.pair].push_back(id);
  const double cx = (g.x + g.w / 2.0) * k, cy = (g.y + g.h / 2.0) * k;
  const double rx = std::fabs(g.w / 2.0) * k, ry = std::fabs(g.h / 2.0) * k;
  auto box = [](double a, double b, double c, double d) {
    return cdxml_number(a) + " " + cdxml_number(b) + " " + cdxml_number(c) + " " + cdxml_number(d);
  };
  const bool symbol = g.kind == GRAPHIC_PLUS || (g.kind >= GRAPHIC_SYM_PLUS && g.kind <= GRAPHIC_SYM_DOUBLE_DAGGER);
  out << "<graphic" << attr_int("id", id);
  // The box is not always an enclosing one. An oval gives the end of its major axis and then its
  // centre: centre (100, 50), rx 20 and no rotation give "120 50 100 50". A symbol gives its
  // centre and a point below it at twice its larger side. Other shapes keep signed extents, so a
  // reversed line still runs from start to end.
  if (g.kind == GRAPHIC_ELLIPSE)
    out << attr("BoundingBox", box(cx + rx * std::cos(g.rot), cy + rx * std::sin(g.rot), cx, cy));
  else if (symbol)
    out << attr("BoundingBox", box(cx, cy, cx, cy + 2 * std::max(std::fabs(g.w), std::fabs(g.h)) * k));
  else
    out << attr("BoundingBox", box(g.x * k, g.y * k, (g.x + g.w) * k, (g.y + g.h) * k));
  if (g.z != 0) out << attr_int("Z", g.z);
  if (g.color != 0) out << attr_int("color", nearest_palette_index(g.color));
  const bool filled = (g.gflags & 16) != 0;
  switch (g.kind) {
    case GRAPHIC_LINE: out << attr("GraphicType", "Line"); break;
    case GRAPHIC_RECT: out << attr("GraphicType", "Rectangle"); break;
    case GRAPHIC_ELLIPSE: out << attr("GraphicType", "Oval"); break;
    case GRAPHIC_PLUS: out << attr("GraphicType", "Symbol") << attr("SymbolType", "CirclePlus"); break;
    case GRAPHIC_ARC: out << attr("GraphicType", "Arc"); break;
    case GRAPHIC_BRACKET_SQUARE:
      out << attr("GraphicType", "Bracket") << attr("BracketType", "Square") << attr("LipSize", "60");
      break;
    case GRAPHIC_BRACKET_CURLY:
      out << attr("GraphicType", "Bracket") << attr("BracketType", "Curly") << attr("LipSize", "60");
      break;
    case GRAPHIC_BRACKET_ROUND:
      out << attr("GraphicType", "Bracket") << attr("BracketType", "Round") << attr("LipSize", "60");
      break;
    case GRAPHIC_SYM_PLUS: out << attr("GraphicType", "Symbol") << attr("SymbolType", "Plus"); break;
    case GRAPHIC_SYM_MINUS: out << attr("GraphicType", "Symbol") << attr("SymbolType", "Minus"); break;
    case GRAPHIC_SYM_CIRCLE_MINUS:
      out << attr("GraphicType", "Symbol") << attr("SymbolType", "CircleMinus");
      break;
    case GRAPHIC_SYM_ELECTRON: out << attr("GraphicType", "Symbol") << attr("SymbolType", "Electron"); break;
    case GRAPHIC_SYM_LONE_PAIR: out << attr("GraphicType", "Symbol") << attr("SymbolType", "LonePair"); break;
    case GRAPHIC_SYM_DAGGER: out << attr("GraphicType", "Symbol") << attr("SymbolType", "Dagger"); break;
    case GRAPHIC_SYM_DOUBLE_DAGGER:
      out << attr("GraphicType", "Symbol") << attr("SymbolType", "DoubleDagger");
      break;
    case GRAPHIC_ORBITAL_S: out << attr("GraphicType", "Orbital") << attr("OrbitalType", filled ? "sFilled" : "s"); break;
    case GRAPHIC_ORBITAL_P: out << attr("GraphicType", "Orbital") << attr("OrbitalType", filled ? "pFilled" : "p"); break;
    case GRAPHIC_ORBITAL_D: out << attr("GraphicType", "Orbital") << attr("OrbitalType", filled ? "dxyFilled" : "dxy"); break;
    default: out << attr("GraphicType", "Symbol"); break;
  }
  if (g.gflags & 3) {
    const bool d = g.gflags & 1, b = g.gflags & 2;
    out << attr("LineType", d && b ? "Dashed Bold" : d ? "Dashed" : "Bold");
  }
  // The inverse of cdxml_stroke, which divides by 0.6: a stroke of 1 is written as 0.6.
  if (g.stroke > 0) out << attr_num("LineWidth", 0.6 * g.stroke);
  // The sign is kept because it carries the direction of the arc, which the reversal above relies
  // on.
  if (g.kind == GRAPHIC_ARC && g.sweep != 0) out << attr_num("AngularSize", g.sweep * 180 / kPi);
  if ((g.kind == GRAPHIC_LINE || g.kind == GRAPHIC_ARC) && ((g.gflags & 64) || g.head0))
    out << attr("ArrowType", (g.gflags & 64) && g.head0 ? "Resonance" : "FullHead")
        << attr("HeadSize", "1000");
  // RectangleType is a list separated by spaces, so several flags may combine; 8 and 128 both end
  // up as Shaded.
  if (g.kind == GRAPHIC_RECT && (g.gflags & (4 | 8 | 32 | 128))) {
    std::string types;
    auto add = [&](const char* w) {
      if (!types.empty()) types += ' ';
      types += w;
    };
    if (g.gflags & 32) add("RoundEdge");
    if (g.gflags & (8 | 128)) add("Shaded");
    if (g.gflags & 4) add("Shadowed");
    out << attr("RectangleType", types);
    // The radius is written in hundredths of a point: 2 mm is about 5.67 points and gives 567.
    // Without a positive radius 600 is used.
    if (g.gflags & 32)
      out << attr("CornerRadius", g.corner > 0 ? std::to_string(std::lround(g.corner * k * 100)) : "600");
  }
  if (g.kind == GRAPHIC_ELLIPSE) {
    const bool shaded = g.gflags & (8 | 128), shadowed = g.gflags & 4;
    out << attr("OvalType", shaded && shadowed ? "Shaded Shadowed" : shaded ? "Shaded" : shadowed ? "Shadowed" : "");
    // The two axis ends carry the rotation, which the box alone cannot: the minor end lies at a
    // right angle to the major one, at distance ry from the centre.
    out << attr("Center3D", cdxml_number(cx) + " " + cdxml_number(cy) + " 0")
        << attr("MajorAxisEnd3D", cdxml_number(cx + rx * std::cos(g.rot)) + " " +
                                      cdxml_number(cy + rx * std::sin(g.rot)) + " 0")
        << attr("MinorAxisEnd3D", cdxml_number(cx - ry * std::sin(g.rot)) + " " +
                                      cdxml_number(cy + ry * std::cos(g.rot)) + " 0");
  }
  out << "/>\n";
}

void write_cdxml_bracketed_groups(std::ostream& out, uint32_t& next_id, const PageState& page) {
  for (const auto& [pair, ids] : page.pairs) {
    // A pair with a single written graphic has no partner, so no group is made for it.
    if (ids.size() < 2) continue;
    out << "<bracketedgroup" << attr_int("id", next_id++) << ">\n";
    for (uint32_t g : ids)
      out << "<bracketattachment" << attr_int("id", next_id++) << attr_int("GraphicID", g) << "/>\n";
    out << "</bracketedgroup>\n";
  }
}

}  // namespace quorvane::cdxml_out
