// The CDXML writer's frame: declaration, root, colour and font tables, pages and
// the dispatch of sheet objects; and the one-structure frame.
#include "formats/cdxml/cdxml_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "document/cycle_layout.h"
#include "document/fragment_merge.h"
#include "formats/cdxml/cdx_values.h"
#include "formats/cdxml/cdxml_writer_parts.h"
#include "formats/cdxml/xml_reader.h"

namespace quorvane {

namespace cdxml_out {

// Both number paths go through the cdx formatter; put_attr_num differs only in appending to a
// string and escaping the result.
std::string cdxml_number(double v) { return cdx::format_cdx_number(v); }

void put_attr_open(std::string& out, const char* name) {
  out += ' ';
  out += name;
  out += "=\"";
}

void put_attr(std::string& out, const char* name, std::string_view value) {
  put_attr_open(out, name);
  xmlt::append_xml_escaped(out, value);
  out += '"';
}

void put_attr_num(std::string& out, const char* name, double v) {
  put_attr_open(out, name);
  std::string number;
  cdx::append_cdx_number(number, v);
  xmlt::append_xml_escaped(out, number);
  out += '"';
}

void put_attr_int(std::string& out, const char* name, int64_t v) {
  put_attr_open(out, name);
  // The longest int64_t, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
  // room and its error code is not checked.
  char buf[24];
  out.append(buf, size_t(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
  out += '"';
}

std::string attr(const char* name, const std::string& value) {
  std::string s;
  put_attr(s, name, value);
  return s;
}
std::string attr_num(const char* name, double v) {
  std::string s;
  put_attr_num(s, name, v);
  return s;
}
std::string attr_int(const char* name, int64_t v) {
  std::string s;
  put_attr_int(s, name, v);
  return s;
}

namespace {

// Position matters: entry i has colour index 2 + i, so white is 2, black 3 and red 4. The colour
// table must list them in this order, ahead of the document's own colours.
constexpr std::array<uint32_t, 8> kFixedColors{0xFFFFFF, 0x000000, 0xFF0000, 0xFFFF00,
                                               0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF};

// Black is left out, so a zero colour gets no entry in the index map. The rest keep the order in
// which they were first met, which later fixes their indices.
void add_unique_color(std::vector<uint32_t>& list, uint32_t c) {
  if (c == 0) return;
  if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

}  // namespace

// Picks the fixed colour with the smallest squared RGB distance; a tie goes to the earlier entry.
// For 0xF01010, red gives 225 + 256 + 256 = 737, the smallest, so the result is 2 + 2 = 4.
int nearest_palette_index(uint32_t color) {
  if (color == 0 || color == 0x1A1A1A) return 0;
  const int r = int((color >> 16) & 0xFF), g = int((color >> 8) & 0xFF), b = int(color & 0xFF);
  int best = 0;
  long best_d = -1;
  for (size_t i = 0; i < kFixedColors.size(); ++i) {
    const uint32_t f = kFixedColors[i];
    const long dr = r - int((f >> 16) & 0xFF), dg = g - int((f >> 8) & 0xFF), db = b - int(f & 0xFF);
    const long d = dr * dr + dg * dg + db * db;
    if (best_d < 0 || d < best_d) {
      best_d = d;
      best = int(i);
    }
  }
  return 2 + best;
}

std::vector<std::string> default_cdxml_fonts() { return {"Arial", "Times New Roman"}; }

// Maps generic names to real fonts and returns the one-based position in the list, appending a
// name not yet there. With the two default fonts, Serif gives 2 and Mono adds Courier New as 3.
// Names are compared exactly, so a different case makes a new entry.
int cdxml_font_id(std::vector<std::string>& fonts, const std::string& family) {
  std::string name = family;
  if (family.empty() || family == "Sans") name = "Arial";
  else if (family == "Serif") name = "Times New Roman";
  else if (family == "Mono") name = "Courier New";
  for (size_t i = 0; i < fonts.size(); ++i)
    if (fonts[i] == name) return int(i) + 1;
  fonts.push_back(name);
  return int(fonts.size());
}

const char* text_family_font_name(int32_t tfamily) {
  switch (tfamily) {
    case 1: return "Times New Roman";
    case 2: return "Courier New";
    case 4: return "Verdana";
    default: return "Arial";
  }
}

void write_cdxml_fonttable(std::ostream& out, const std::vector<std::string>& fonts) {
  out << "<fonttable>\n";
  for (size_t i = 0; i < fonts.size(); ++i)
    out << "<font" << attr_int("id", int64_t(i) + 1) << attr("charset", "iso-8859-1")
        << attr("name", fonts[i]) << "/>\n";
  out << "</fonttable>\n";
}

void write_cdxml_colortable(std::ostream& out, const std::vector<uint32_t>& extra) {
  out << "<colortable>\n";
  // Each channel of the fixed colours is 0x00 or 0xFF, so 1 or 0 states it exactly; the extra
  // colours below need fractions, such as 128/255 for 0x80.
  for (uint32_t c : kFixedColors)
    out << "<color r=\"" << ((c >> 16) ? "1" : "0") << "\" g=\"" << (((c >> 8) & 0xFF) ? "1" : "0")
        << "\" b=\"" << ((c & 0xFF) ? "1" : "0") << "\"/>\n";
  for (uint32_t c : extra)
    out << "<color" << attr_num("r", ((c >> 16) & 0xFF) / 255.0)
        << attr_num("g", ((c >> 8) & 0xFF) / 255.0) << attr_num("b", (c & 0xFF) / 255.0) << "/>\n";
  out << "</colortable>\n";
}

void write_cdxml_declaration(std::ostream& out) {
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
  out << "<!DOCTYPE CDXML SYSTEM \"" << kCdxmlDtdAddress << "\">\n";
}

}  // namespace cdxml_out

using namespace cdxml_out;

// Makes separate passes for the tables and the pages, since the tables come first in the text yet
// depend on the objects of all sheets. It does not itself lay out cycles or split looks;
// write_cdxml_document does both beforehand.
void write_cdxml_body(std::ostream& out, const Document& doc, const std::string& name,
                      const TextBoundsHook& measure) {
  // Width and height are maximised separately: sheets of 210 x 297 and 297 x 210 mm give a root
  // box of 297 mm, about 841.9 pt, on each side.
  double W = 0, H = 0;
  for (const Sheet& s : doc.sheets) {
    W = std::max(W, double(s.page_width) * kMmToPt);
    H = std::max(H, double(s.page_height) * kMmToPt);
  }
  std::vector<uint32_t> colors;
  for (const Sheet& s : doc.sheets) {
    for (const SheetObject& o : s.objects) {
      if (const PlacedFragment* pf = o.as_fragment()) {
        const MoleculeGraph& g = pf->graph;
        for (int32_t a = 0; a < g.atom_slot_count; ++a)
          if (g.is_atom_live(a)) add_unique_color(colors, uint32_t(g.atoms[size_t(a)].color));
        for (int32_t b = 0; b < g.bond_slot_count; ++b)
          if (g.is_bond_live(b)) add_unique_color(colors, uint32_t(g.bonds[size_t(b)].color));
        for (const RingFill& f : g.ring_fills) add_unique_color(colors, uint32_t(f.color_rgb));
      } else if (const PlacedArrow* a = o.get_if<PlacedArrow>()) {
        add_unique_color(colors, a->color);
      }
    }
  }
  // Extra colours start at 10 because the eight fixed ones take 2 to 9; the table writes them in
  // the same order as this vector.
  ColorIndices indices;
  for (size_t i = 0; i < colors.size(); ++i) indices[colors[i]] = 10 + int(i);

  write_cdxml_declaration(out);
  out << "<CDXML" << attr("CreationProgram", "Quorvane");
  if (!name.empty()) out << attr("Name", name);
  out << attr("BoundingBox", "0 0 " + cdxml_number(W) + " " + cdxml_number(H));
  const PlacedFragment* first = nullptr;
  for (const Sheet& s : doc.sheets) {
    for (const SheetObject& o : s.objects)
      if ((first = o.as_fragment())) break;
    if (first) break;
  }
  if (first) {
    CdxmlFragmentInput in = make_placed_fragment_input(*first);
    // A throwaway list: fonts that apply_style might add here stay out of the real table, and the
    // root names font 1 in either case.
    std::vector<std::string> fresh = default_cdxml_fonts();
    in.apply_style(first->style, fresh);
    out << attr_num("BondLength", in.bond_length) << attr("LabelFont", "1")
        << attr_num("LabelSize", in.label_size) << attr_int("LabelFace", in.label_face)
        << cdxml_style_attributes(in);
  } else {
    out << attr("BondLength", "30") << attr("LabelFont", "1") << attr("LabelSize", "10")
        << attr("LabelFace", "96");
  }
  out << attr("CaptionFont", "1") << attr("CaptionSize", "10") << ">\n";
  write_cdxml_colortable(out, colors);
  // Structure and text fonts are registered before the table is written, because the page loop
  // uses the same list and a font added there would have an id without a table entry.
  std::vector<std::string> fonts = default_cdxml_fonts();
  for (const Sheet& s : doc.sheets) {
    for (const SheetObject& o : s.objects) {
      if (const PlacedFragment* pf = o.as_fragment()) cdxml_font_id(fonts, pf->style.font_family);
      else if (const PlacedText* t = o.get_if<PlacedText>())
        cdxml_font_id(fonts, text_family_font_name(t->tfamily));
    }
  }
  write_cdxml_fonttable(out, fonts);

  // One counter runs through all pages and is passed by reference to the object writers, so ids do
  // not start again on a new page. It starts at 1 because 0 stands for no node in node_ids.
  uint32_t next_id = 1;
  for (const Sheet& s : doc.sheets) {
    PageState page;
    out << "<page" << attr_int("id", next_id++)
        << attr("BoundingBox", "0 0 " + cdxml_number(s.page_width * kMmToPt) + " " +
                                   cdxml_number(s.page_height * kMmToPt))
        << attr("WidthPages", "1") << attr("HeightPages", "1")
        << attr("PrintMargins", "36 36 36 36") << ">\n";
    for (const SheetObject& o : s.objects) {
      if (const PlacedFragment* pf = o.as_fragment()) {
        CdxmlFragmentInput in = make_placed_fragment_input(*pf);
        in.apply_style(pf->style, fonts);
        CdxmlFragmentResult result;
        write_cdxml_fragment(out, in, next_id, &indices, &result);
        // Keyed by object id, so a second structure with the same id on this page would replace
        // the first one's node ids.
        page.fragments[pf->id] = std::move(result);
      } else if (const PlacedArrow* a = o.get_if<PlacedArrow>()) {
        write_cdxml_arrow(out, next_id, indices, page, *a);
      } else if (const PlacedImage* img = o.get_if<PlacedImage>()) {
        write_cdxml_embedded_image(out, *img, next_id);
      } else if (const PlacedText* t = o.get_if<PlacedText>()) {
        write_cdxml_text(out, next_id, fonts, *t);
      } else if (const PlacedGraphic* g = o.as_graphic()) {
        write_cdxml_graphic(out, next_id, page, *g);
      }
    }
    // Both read the page state, so they must follow the object loop that fills it.
    write_cdxml_bracketed_groups(out, next_id, page);
    write_cdxml_schemes(out, s, next_id, page, measure);
    out << "</page>\n";
  }
  out << "</CDXML>\n";
}

// Copies the document only when a sheet has cycles or a structure has looks; otherwise the
// caller's document is written directly.
void write_cdxml_document(const Document& doc, std::ostream& out, const std::string& name,
                          const TextBoundsHook& measure) {
  // Catalytic cycles are written as the curved arrows they lay out to.
  bool copy_needed = false;
  for (const Sheet& s : doc.sheets) {
    copy_needed |= !s.cycles.empty();
    for (const SheetObject& o : s.objects)
      if (const PlacedFragment* pf = o.as_fragment()) copy_needed |= !pf->looks.empty();
  }
  if (copy_needed) {
    Document copy = doc;
    for (Sheet& s : copy.sheets) {
      split_fragment_looks(s);
      bake_cycles_into_arrows(s, measure);
    }
    // Runs after both steps so that objects they leave without an id get one before the body files
    // fragments by id.
    copy.assign_missing_object_ids();
    write_cdxml_body(out, copy, name, measure);
    return;
  }
  write_cdxml_body(out, doc, name, measure);
}

namespace {

void write_cdxml_fragment_document(std::ostream& out, const std::string& name,
                                   const std::vector<std::vector<CdxmlFragmentInput>>& pages,
                                   const std::vector<std::string>& fonts) {
  // The box starts as the point (36, 36) and only grows, so it contains that point even for an
  // empty page. With the margin of 6 added by box_text, an empty page gets 30 30 42 42, and a
  // fragment spanning 50 to 100 gives 30 to 106.
  auto box_of = [](const std::vector<CdxmlFragmentInput>& frags, double b[4]) {
    b[0] = b[1] = b[2] = b[3] = 36;
    for (const CdxmlFragmentInput& f : frags) {
      b[0] = std::min(b[0], f.left);
      b[1] = std::min(b[1], f.top);
      b[2] = std::max(b[2], f.right);
      b[3] = std::max(b[3], f.bottom);
    }
  };
  auto box_text = [](const double b[4]) {
    return cdxml_number(b[0] - 6) + " " + cdxml_number(b[1] - 6) + " " + cdxml_number(b[2] + 6) +
           " " + cdxml_number(b[3] + 6);
  };
  double doc_box[4] = {36, 36, 36, 36};
  for (const auto& p : pages) {
    double b[4];
    box_of(p, b);
    if (p.empty()) continue;
    doc_box[0] = std::min(doc_box[0], b[0]);
    doc_box[1] = std::min(doc_box[1], b[1]);
    doc_box[2] = std::max(doc_box[2], b[2]);
    doc_box[3] = std::max(doc_box[3], b[3]);
  }
  write_cdxml_declaration(out);
  out << "<CDXML" << attr("CreationProgram", "Quorvane");
  if (!name.empty()) out << attr("Name", name);
  out << attr("BoundingBox", box_text(doc_box)) << attr("BondLength", "30")
      << attr("LabelFont", "1") << attr("LabelSize", "10") << attr("LabelFace", "96")
      << attr("CaptionFont", "1") << attr("CaptionSize", "10") << ">\n";
  write_cdxml_colortable(out, {});
  write_cdxml_fonttable(out, fonts);
  uint32_t next_id = 1;
  for (const auto& p : pages) {
    double b[4];
    box_of(p, b);
    out << "<page" << attr_int("id", next_id++) << attr("BoundingBox", box_text(b))
        << attr("WidthPages", "1") << attr("HeightPages", "1") << ">\n";
    // No colour indices are passed, in keeping with the table above, which holds only the fixed
    // colours; no result is kept, as no arrows or groups here refer back to nodes.
    for (const CdxmlFragmentInput& f : p) write_cdxml_fragment(out, f, next_id, nullptr, nullptr);
    out << "</page>\n";
  }
  out << "</CDXML>\n";
}

}  // namespace

void write_cdxml_molecule(const MoleculeGraph& graph, std::ostream& out, const std::string& name,
                          bool flat, const Conformer* conformer, const Style* style) {
  CdxmlFragmentInput in = make_fragment_input(graph, flat, conformer, 0);
  std::vector<std::string> fonts = default_cdxml_fonts();
  // Must come before the document is written, because the style can add fonts to the list. The
  // root attributes keep their fixed defaults even with a style.
  if (style) in.apply_style(*style, fonts);
  write_cdxml_fragment_document(out, name, {{in}}, fonts);
}

void write_cdxml_conformer_row(const MoleculeGraph& graph, const std::vector<Conformer>& conformers,
                               std::ostream& out, const std::string& title) {
  std::vector<CdxmlFragmentInput> row;
  double offset = 0;
  for (const Conformer& c : conformers) {
    row.push_back(make_fragment_input(graph, false, &c, offset));
    // The next structure starts below this one's height plus a gap of 36: heights of 100 and 80
    // give offsets 0, 136 and 252.
    offset += row.back().bottom - row.back().top + 36;
  }
  write_cdxml_fragment_document(out, title, {row}, default_cdxml_fonts());
}

}  // namespace quorvane
