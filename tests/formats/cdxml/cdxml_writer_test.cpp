/*
 * Builds small documents in memory, writes them out as CDXML text and checks the elements and
 * attributes that appear, in several tests after reading the text back with parse_cdxml. The
 * written text goes through a helper that parses it and keeps the tree, a second that lists the
 * elements of one name in document order, and a third that looks up an attribute by name. Expected
 * indexes and ids therefore rest on the order in which objects were added to the sheet. Sheet
 * lengths are millimetres while CDXML positions are points, so many expected numbers are a length
 * times 72 / 25.4. The last test covers the binary CDX form, where only success is checked.
 */
#include "formats/cdxml/cdxml_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <sstream>

#include "chem/smiles_reader.h"
#include "core/base64.h"
#include "document/qvd_syntax.h"
#include "formats/cdxml/cdx_transcode.h"
#include "formats/cdxml/cdx_values.h"
#include "formats/cdxml/cdxml_reader.h"
#include "formats/cdxml/xml_reader.h"
#include "formats/office/compound_file.h"
#include "formats/office/inflate.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"
#include "layout2d/coordgen_layout.h"

namespace quorvane {
namespace {

using xmlt::XmlNode;

std::string write(const Document& doc, const std::string& name = "") {
  std::ostringstream out;
  write_cdxml_document(doc, out, name);
  return out.str();
}

// A tree's names and values are views into its text and its reader's storage:
// both are kept for the rest of the run, so the nodes handed out stay valid.
struct KeptTree {
  std::string text;
  std::unique_ptr<xmlt::XmlReader> reader;
  XmlNode root;
};

// Returns a reference that outlives the call, because a deque's emplace_back never moves the
// elements it already holds. A text that does not parse is recorded as a failure, but the test
// goes on with whatever the root then holds.
const XmlNode& tree(const std::string& text) {
  static std::deque<KeptTree> kept;
  KeptTree& t = kept.emplace_back();
  // The text must be in its final place before the reader is built over it: the reader and the
  // nodes view this copy, not the caller's string, which may be a temporary.
  t.text = text;
  t.reader = std::make_unique<xmlt::XmlReader>(t.text);
  EXPECT_TRUE(t.reader->parse_element(t.root)) << text;
  return t.root;
}

// Pre-order walk, so the matches come out in document order. It goes on below a match too, which
// finds nodes inside the inner fragment of a nickname. The node passed in is not tested itself,
// only what lies under it.
void collect(const XmlNode& n, const std::string& name, std::vector<const XmlNode*>& out) {
  for (const XmlNode& c : n.children) {
    if (c.name == name) out.push_back(&c);
    collect(c, name, out);
  }
}

// Parses the text afresh on each call. The pointers found lead into the local root, so the nodes
// are copied before it goes; the copies' views still point into the kept text and stay good.
std::vector<XmlNode> all(const std::string& text, const std::string& name) {
  const XmlNode root = tree(text);
  std::vector<const XmlNode*> found;
  collect(root, name, found);
  std::vector<XmlNode> out;
  for (const XmlNode* n : found) out.push_back(*n);
  return out;
}

std::string a(const XmlNode& n, const std::string& name) {
  auto it = n.attrs.find(name);
  return it == n.attrs.end() ? "<none>" : std::string(it->value);
}

PlacedFragment fragment_of(const std::string& smiles, float x = 20, float y = 20) {
  PlacedFragment pf;
  pf.graph = parse_smiles(smiles);
  layout_2d(pf.graph, 1.0f);
  pf.x = x;
  pf.y = y;
  pf.scale = 7;
  return pf;
}

// With no sheets the frame still carries its colour and font tables. The eight colours and two
// fonts counted here are the base that later additions are numbered after.
TEST(CdxmlWriter, FrameWithoutSheetsOrStructures) {
  Document none;
  none.sheets.clear();
  // The name holds a quote, a less-than sign and an ampersand, which cannot stand bare in a
  // double-quoted attribute. Getting the same name back from the parser shows that they were
  // escaped.
  const std::string text = write(none, "a\"<&");
  EXPECT_EQ(text.substr(0, text.find('\n')), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
  const XmlNode root = tree(text);
  EXPECT_EQ(a(root, "Name"), "a\"<&");
  EXPECT_EQ(a(root, "BoundingBox"), "0 0 0 0");
  EXPECT_EQ(a(root, "BondLength"), "30");
  EXPECT_EQ(a(root, "LabelFace"), "96");
  EXPECT_EQ(a(tree(write(Document{})), "Name"), "<none>");
  EXPECT_TRUE(all(text, "page").empty());
  EXPECT_EQ(all(text, "color").size(), 8u);
  ASSERT_EQ(all(text, "font").size(), 2u);
  EXPECT_EQ(a(all(text, "font")[1], "name"), "Times New Roman");
}

// One id counter runs through the page, the fragment and its nodes as they are written: 1, 2, then
// 3 for the first atom.
TEST(CdxmlWriter, IdsColoursAndFonts) {
  Document doc;
  doc.sheets[0].page_width = 100;
  Sheet second;
  second.page_height = 300;
  doc.sheets.push_back(second);
  PlacedFragment pf = fragment_of("CO");
  pf.graph.atoms[0].color = 0xFF0000;
  pf.style.font_family = "Futura";
  doc.sheets[0].objects.emplace_back(pf);
  PlacedText black, red;
  black.text = "x";
  red.text = "y";
  red.color = 0xFF0000;
  red.tfamily = 2;
  doc.sheets[0].objects.emplace_back(black);
  doc.sheets[0].objects.emplace_back(red);
  const std::string text = write(doc);
  const XmlNode root = tree(text);
  // Both sizes are the second sheet's: its untouched width of 297, against 100 on the first, and
  // the height set to 300. The pages are not added up. In points 297 mm is about 841.9.
  EXPECT_EQ(a(root, "BoundingBox"), "0 0 " + cdx::format_cdx_number(297 * 72 / 25.4) + " " +
                                        cdx::format_cdx_number(300 * 72 / 25.4));
  const auto pages = all(text, "page");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(a(pages[0], "id"), "1");
  EXPECT_EQ(a(all(text, "fragment")[0], "id"), "2");
  const auto nodes = all(text, "n");
  EXPECT_EQ(a(nodes[0], "id"), "3");
  // CDXML keeps colour indexes 0 and 1 for itself and numbers the table from 2, so the ninth
  // entry, added after the eight of the frame, is 2 + 8 = 10. The red text further down needs no
  // entry of its own: it gets 4, the third of the eight.
  EXPECT_EQ(a(nodes[0], "color"), "10");
  EXPECT_EQ(a(nodes[1], "color"), "<none>");
  EXPECT_EQ(all(text, "color").size(), 9u);
  const auto fonts = all(text, "font");
  // The frame's two fonts, then Futura from the fragment's style and Courier New for the text with
  // tfamily 2.
  ASSERT_EQ(fonts.size(), 4u);
  EXPECT_EQ(a(fonts[2], "name"), "Futura");
  EXPECT_EQ(a(fonts[3], "name"), "Courier New");
  const auto runs = all(text, "s");
  // Counted from the end, so that it does not matter how many runs the atom labels put before the
  // two texts.
  EXPECT_EQ(a(runs[runs.size() - 2], "color"), "0");
  EXPECT_EQ(a(runs.back(), "color"), "4");
  EXPECT_EQ(a(runs.back(), "font"), "4");
}

TEST(CdxmlWriter, BondsNicknamesAndRingAreas) {
  Document doc;
  PlacedFragment pf = fragment_of("c1ccccc1CO[Si](C)(C)C");
  MoleculeGraph& g = pf.graph;
  // Ids follow the canonical order: find the atoms by what they are.
  int32_t si = -1, oxygen = -1, first_ring = -1;
  for (int32_t a = 0; a < g.atom_slot_count; ++a) {
    if (g.atoms[size_t(a)].elem == 14) si = a;
    if (g.atoms[size_t(a)].elem == 8) oxygen = a;
    if (g.atoms[size_t(a)].aromatic && first_ring < 0) first_ring = a;
  }
  ASSERT_GE(si, 0);
  int32_t ch2 = -1;
  // The oxygen has two neighbours, so the one that is not silicon is the CH2.
  for (int32_t n : g.neighbors(oxygen))
    if (n != si) ch2 = n;
  g.bonds[size_t(g.bond_between(ch2, oxygen))].stereo = BS_WEDGE;
  RingFill fill;
  // Walks round the ring by aromatic neighbours, which leaves out the CH2. prev stops a step
  // straight back, and the test against atoms[0] stops the walk from closing early. At the sixth
  // atom no neighbour qualifies, cur stays put and the size ends the loop.
  for (int32_t prev = -1, cur = first_ring; fill.atoms.size() < 6;) {
    fill.atoms.push_back(cur);
    for (int32_t n : g.neighbors(cur)) {
      if (n != prev && g.atoms[size_t(n)].aromatic && (fill.atoms.size() < 2 || n != fill.atoms[0])) {
        prev = cur;
        cur = n;
        break;
      }
    }
  }
  fill.color_rgb = 0x00FF00;
  g.ring_fills.push_back(fill);
  Contraction c;
  c.head = si;
  c.label = "TMS";
  // Hides the three methyl carbons behind the silicon. The oxygen is left out because it is the
  // neighbour the label stays bonded to.
  for (int32_t n : g.neighbors(si))
    if (n != oxygen) c.hidden.push_back(n);
  g.contractions.push_back(c);
  doc.sheets[0].objects.emplace_back(pf);
  const std::string text = write(doc);
  const auto bonds = all(text, "b");
  int doubles = 0, wedges = 0;
  for (const XmlNode& b : bonds) {
    doubles += a(b, "Order") == "2";
    wedges += a(b, "Display") == "WedgeBegin";
  }
  // The aromatic ring is written as alternating bonds, so three of its six have order 2.
  EXPECT_EQ(doubles, 3);
  EXPECT_EQ(wedges, 1);
  const auto nodes = all(text, "n");
  int nicknames = 0, connections = 0;
  for (const XmlNode& n : nodes) {
    nicknames += a(n, "NodeType") == "Nickname";
    connections += a(n, "NodeType") == "ExternalConnectionPoint";
  }
  EXPECT_EQ(nicknames, 1);
  EXPECT_EQ(connections, 1);
  const auto areas = all(text, "ColoredMolecularArea");
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(qvd::split_tokens(a(areas[0], "BasisObjects")).size(), 6u);

  Document back;
  CdxmlImportReport report;
  ASSERT_TRUE(parse_cdxml(text, back, &report));
  const MoleculeGraph& r = back.sheets[0].objects[0].get<PlacedFragment>().graph;
  ASSERT_EQ(r.contractions.size(), 1u);
  EXPECT_EQ(r.contractions[0].label, "TMS");
  EXPECT_EQ(r.contractions[0].hidden.size(), 3u);
  EXPECT_EQ(r.ring_fills.size(), 1u);
  // The atoms under the label count as well: equal totals show that the three methyls came through
  // the file and were not replaced by the label alone.
  EXPECT_EQ(r.live_atom_count, g.live_atom_count);
  EXPECT_EQ(report.unsupported_skipped, 0);
  // Written again, the structure keeps its topology.
  Document again;
  ASSERT_TRUE(parse_cdxml(write(back), again));
  EXPECT_EQ(again.sheets[0].objects[0].get<PlacedFragment>().graph.topology_hash(), r.topology_hash());
}

TEST(CdxmlWriter, Arrows) {
  Document doc;
  PlacedArrow simple;
  simple.x1 = 10;
  simple.y1 = 10;
  simple.x2 = 40;
  simple.y2 = 10;
  // The control point is the middle of the line, (10 + 40) / 2 = 25 at the same height, which
  // makes the arrow straight. The variants below move cy off it to bend it.
  simple.cx = 25;
  simple.cy = 10;
  simple.stroke = 1;
  PlacedArrow retro = simple;
  retro.type = ARROW_RETROSYNTHETIC;
  PlacedArrow bent = simple;
  bent.type = ARROW_EQUILIBRIUM;
  bent.cy = 15;
  PlacedArrow forked = simple;
  // Three x, y pairs, one for each extra tail.
  forked.tails = {0, 0, 0, 5, 0, 20};
  PlacedArrow curve = simple;
  curve.type = ARROW_DASHED;
  curve.spline = {0, 0, 1, 1, 2, 2, 3, 3};
  PlacedArrow arc = simple;
  arc.cy = 10.2f;
  for (const PlacedArrow& x : {simple, retro, bent, forked, curve, arc}) doc.sheets[0].objects.emplace_back(x);
  const std::string text = write(doc);
  const auto arrows = all(text, "arrow");
  // Five of the six inputs give arrow elements: the equilibrium arrow takes two, at 2 and 3, both
  // HalfLeft, which puts the forked one at 4 and the arc at 5. The spline comes out as a curve
  // element instead.
  ASSERT_EQ(arrows.size(), 6u);
  // 10 mm is 28.346 points and 40 mm is 113.386; the box reaches 3 points beyond the line on each
  // side.
  EXPECT_EQ(a(arrows[0], "BoundingBox"), "25.346 25.346 116.386 31.346");
  EXPECT_EQ(a(arrows[0], "Head3D"), "113.386 28.346 0");
  EXPECT_EQ(a(arrows[0], "Tail3D"), "28.346 28.346 0");
  EXPECT_EQ(a(arrows[0], "LineWidth"), "0.6");
  EXPECT_EQ(a(arrows[0], "ArrowheadHead"), "Full");
  EXPECT_EQ(a(arrows[1], "ArrowheadType"), "Angle");
  {
    // Looks at the raw line, since a lookup by name gives one value and would not show an
    // attribute written twice, which XML forbids. Equal first and last positions mean that it
    // stands there once.
    const size_t at = text.find("Angle");
    const std::string line = text.substr(text.rfind('\n', at) + 1, text.find('\n', at) - text.rfind('\n', at));
    EXPECT_EQ(line.find("ArrowheadType"), line.rfind("ArrowheadType")) << line;
    EXPECT_EQ(line.find("Solid"), std::string::npos) << line;
  }
  EXPECT_EQ(a(arrows[2], "ArrowheadHead"), "HalfLeft");
  EXPECT_EQ(a(arrows[3], "ArrowheadHead"), "HalfLeft");
  EXPECT_EQ(a(arrows[5], "AngularSize") != "<none>", true);
  const auto curves = all(text, "curve");
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_EQ(a(curves[0], "CurveType"), "8");
  EXPECT_EQ(a(curves[0], "LineType"), "<none>");
  EXPECT_EQ(all(text, "graphic").size(), 4u);  // the bar and three tails
  // Read back: the straight arrow keeps its ends.
  Document back;
  ASSERT_TRUE(parse_cdxml(text, back));
  const PlacedArrow& r = back.sheets[0].objects[0].get<PlacedArrow>();
  // Positions carry three decimals, so the ends come back slightly off: 28.346 points is 9.99984
  // mm.
  EXPECT_NEAR(r.x1, 10, 1e-3);
  EXPECT_NEAR(r.x2, 40, 1e-3);
  EXPECT_EQ(r.type, ARROW_SIMPLE);
}

TEST(CdxmlWriter, CatalyticCyclesAsTheirArrows) {
  Document doc;
  PlacedFragment pf;
  for (int i = 0; i < 3; ++i) {
    const float a = float(i) * 2.0943951f;
    const int32_t atom = pf.graph.add_atom(6, 0, 0, 0, -1, 0, false, 10 * std::cos(a), 10 * std::sin(a));
    // The high byte holds the cycle's id and the low byte the node's number, so the atoms get
    // 0x101, 0x102 and 0x103. They must agree with the id and the nodes of the cycle added below.
    pf.graph.atoms[size_t(atom)].cycle_tag = uint16_t((1 << 8) | (i + 1));
  }
  pf.x = pf.y = 50;
  pf.scale = 2;
  doc.sheets[0].objects.emplace_back(pf);
  CatalyticCycle c;
  c.id = 1;
  c.nodes = {1, 2, 3};
  doc.sheets[0].cycles.push_back(c);
  const std::string text = write(doc);
  EXPECT_EQ(all(text, "curve").size(), 3u) << "one curved arrow per step";
  EXPECT_EQ(doc.sheets[0].cycles.size(), 1u) << "the document itself is left as it is";
}

TEST(CdxmlWriter, TextsGraphicsAndBrackets) {
  Document doc;
  PlacedText t;
  t.text = "one \\b{two} three";
  t.tchem = false;
  t.talign = 1;
  PlacedText lines;
  lines.text = "ab\ncd";
  PlacedText empty;
  empty.text = "";
  PlacedGraphic cycle;
  cycle.kind = GRAPHIC_SYM_CYCLE;
  cycle.w = cycle.h = 4;
  PlacedGraphic lamp;
  lamp.kind = GRAPHIC_SYM_LAMP;
  PlacedGraphic rect;
  rect.kind = GRAPHIC_RECT;
  rect.gflags = 32 | 4;
  rect.corner = 2;
  PlacedGraphic b1, b2, b3;
  b1.kind = b2.kind = b3.kind = GRAPHIC_BRACKET_SQUARE;
  // b1 and b2 share a pair number and become one bracketedgroup with two attachments. b3 is alone
  // in its pair, so it is drawn but gets no group, and two brackets are paired after reading.
  b1.pair = b2.pair = 1;
  b3.pair = 2;
  PlacedGraphic line;
  line.kind = GRAPHIC_LINE;
  line.w = 10;
  line.head0 = true;
  for (const SheetObject& o : std::vector<SheetObject>{t, lines, empty, cycle, lamp, rect, b1, b2, b3, line})
    doc.sheets[0].objects.push_back(o);
  const std::string text = write(doc);
  const auto texts = all(text, "t");
  ASSERT_EQ(texts.size(), 3u);
  // The markup splits the text into three runs, "one ", "two" and " three", the middle one bold.
  ASSERT_EQ(texts[0].children.size(), 3u);
  EXPECT_EQ(a(texts[0].children[1], "face"), "1");
  EXPECT_EQ(texts[0].children[1].text, "two");
  EXPECT_EQ(a(texts[0], "Justification"), "Center");
  // Each number is the character count at which a line ends, newline included: "ab" and its
  // newline make 3, and "cd" brings it to 5.
  EXPECT_EQ(a(texts[1], "LineStarts"), "3 5");
  EXPECT_EQ(a(texts[1].children[0], "face"), "96");
  // An empty text still gets its element with one run.
  ASSERT_EQ(texts[2].children.size(), 1u);
  const auto graphics = all(text, "graphic");
  ASSERT_EQ(graphics.size(), 7u);
  EXPECT_EQ(a(graphics[0], "GraphicType"), "Arc");
  EXPECT_EQ(a(graphics[0], "AngularSize"), "300");
  EXPECT_EQ(a(graphics[0], "ArrowType"), "FullHead");
  EXPECT_EQ(a(graphics[1], "GraphicType"), "Oval");
  EXPECT_EQ(a(graphics[1], "color"), "4");
  EXPECT_EQ(a(graphics[1], "OvalType"), "");
  EXPECT_EQ(a(graphics[2], "RectangleType"), "RoundEdge Shadowed");
  // The radius is in hundredths of a point: 2 mm is 5.669 points, written as 567.
  EXPECT_EQ(a(graphics[2], "CornerRadius"), "567");
  EXPECT_EQ(a(graphics[6], "BoundingBox").substr(0, 7), "28.346 ");
  EXPECT_EQ(a(graphics[6], "ArrowType"), "FullHead");
  const auto groups = all(text, "bracketedgroup");
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].children.size(), 2u);
  Document back;
  ASSERT_TRUE(parse_cdxml(text, back));
  int paired = 0;
  for (const SheetObject& o : back.sheets[0].objects)
    if (const PlacedGraphic* g = o.as_graphic()) paired += g->pair != 0;
  EXPECT_EQ(paired, 2);
}

TEST(CdxmlWriter, PicturesAsPngOrWrappedOle1) {
  Document doc;
  PlacedImage png, jpeg, sig, none;
  png.data = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3};
  jpeg.data.assign(6000, 7);
  jpeg.data[0] = 0xFF;
  jpeg.data[1] = 0xD8;
  jpeg.data[2] = 0xFF;
  jpeg.z = 3;
  sig.data = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  for (const PlacedImage& i : {png, jpeg, sig, none}) doc.sheets[0].objects.emplace_back(i);
  const std::string text = write(doc);
  const auto objs = all(text, "embeddedobject");
  // The picture without data writes no element, so three remain of four.
  ASSERT_EQ(objs.size(), 3u);
  EXPECT_EQ(base64_decode(a(objs[0], "PNGPicture")), std::string(png.data.begin(), png.data.end()));
  EXPECT_EQ(a(objs[0], "CompressedOLEPictureSize"), "<none>");
  EXPECT_EQ(a(objs[1], "Z"), "3");
  EXPECT_EQ(a(objs[2], "PNGPicture"), "<none>");
  // The wrapper: Python's zlib inflates it to the size given, and the compound file holds the picture.
  const std::string z = base64_decode(a(objs[1], "CompressedOLEPicture"));
  OleFile f;
  std::string inflated;
  // The same bytes are unpacked in two stages: zlib first, whose result must have the size stated
  // beside it, then the compound file with its four streams in a fixed order.
  ASSERT_TRUE(zlib_uncompress(z.data(), z.size(), inflated, 0));
  EXPECT_EQ(std::to_string(inflated.size()), a(objs[1], "CompressedOLEPictureSize"));
  ASSERT_TRUE(read_olecf(inflated, f));
  ASSERT_EQ(f.streams.size(), 4u);
  // The literal is split because C is a hex digit and would otherwise be read as part of the
  // escape. The byte strings below give their length explicitly, since they contain zero bytes
  // that would end them early.
  EXPECT_EQ(f.streams[0].name, "\x01" "CompObj");
  EXPECT_EQ(f.streams[0].data, std::string("\x01\x00\xFE\xFF\x03\x0A\x00\x00\xFF\xFF\xFF\xFF"
                                           "\x0A\x00\x03\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46"
                                           "\x07\x00\x00\x00PBrush\x00\x07\x00\x00\x00PBrush\x00"
                                           "\x07\x00\x00\x00PBrush\x00\xF4\x39\xB2\x71",
                                           65) +
                                   std::string(12, '\0'));
  EXPECT_EQ(f.streams[1].name, "\x01" "Ole10Native");
  // The length comes first, low byte first: 0x1770 = 6000.
  EXPECT_EQ(f.streams[1].data.substr(0, 4), std::string("\x70\x17\x00\x00", 4)) << "6000 bytes follow";
  EXPECT_TRUE(f.streams[1].data.substr(4) == std::string(jpeg.data.begin(), jpeg.data.end()));
  EXPECT_EQ(f.streams[2].data, std::string("\x01\x00\x00\x00\x94", 5));
  EXPECT_EQ(f.streams[3].data, std::string("\x01\x00\x00\x02", 4) + std::string(16, '\0'));
  ASSERT_EQ(f.clsid.size(), 16u);
  EXPECT_EQ(f.clsid[0], 0x0A);
  // A second opinion from another zlib, passed over where Python or the module is absent. The
  // eight bytes expected at the front are the compound file signature.
  if (test::have_python_module("zlib")) {
    test::ScratchFolder dir;
    const std::string path = dir.write("z.bin", z);
    const test::CommandResult r =
        test::run_python("import sys,zlib; d=zlib.decompress(open(sys.argv[1],'rb').read()); print(len(d), d[:8].hex())",
                         "'" + path + "'");
    EXPECT_EQ(r.output, a(objs[1], "CompressedOLEPictureSize") + " d0cf11e0a1b11ae1\n");
  }
  Document back;
  CdxmlImportReport report;
  ASSERT_TRUE(parse_cdxml(text, back, &report));
  ASSERT_EQ(back.sheets[0].objects.size(), 2u);  // the bare signature is no picture on reading
  EXPECT_EQ(back.sheets[0].objects[1].get<PlacedImage>().data, jpeg.data);
  EXPECT_EQ(report.unsupported_skipped, 1);
}

TEST(CdxmlWriter, ReactionSchemes) {
  Document doc;
  PlacedFragment left = fragment_of("[CH3:1][OH:2]", 10, 20), right = fragment_of("[CH2:1]=[O:2]", 80, 20);
  left.id = 1;
  right.id = 2;
  // The arrow runs from 35 to 60, between the fragments at 10 and 80, so the left one is expected
  // as reactant and the right one as product.
  PlacedArrow arrow;
  arrow.x1 = 35;
  arrow.x2 = 60;
  arrow.y1 = arrow.y2 = 20;
  arrow.cx = 47.5;
  arrow.cy = 20;
  doc.sheets[0].objects.emplace_back(left);
  doc.sheets[0].objects.emplace_back(arrow);
  doc.sheets[0].objects.emplace_back(right);
  Sheet no_arrows;
  no_arrows.objects.emplace_back(left);
  doc.sheets.push_back(no_arrows);
  const std::string text = write(doc);
  const auto steps = all(text, "step");
  ASSERT_EQ(steps.size(), 1u);
  const auto frags = all(text, "fragment");
  EXPECT_EQ(a(steps[0], "ReactionStepReactants"), a(frags[0], "id"));
  EXPECT_EQ(a(steps[0], "ReactionStepProducts"), a(frags[1], "id"));
  EXPECT_EQ(a(steps[0], "ReactionStepArrows"), a(all(text, "arrow")[0], "id"));
  const auto nodes = all(text, "n");
  // The ids go in pairs, reactant atom then its product atom, matched by map number. Nodes 0 and 1
  // are the left carbon and oxygen, 2 and 3 the right ones, hence 0 2 1 3.
  EXPECT_EQ(a(steps[0], "ReactionStepAtomMap"),
            a(nodes[0], "id") + " " + a(nodes[2], "id") + " " + a(nodes[1], "id") + " " + a(nodes[3], "id"));
  // The second sheet has a structure but no arrow and adds no scheme.
  EXPECT_EQ(all(text, "scheme").size(), 1u);
}

// Which side of each double bond its second line lies on, from the written text:
// +1 toward the ring centre, -1 away from it, 0 centred; keyed by the bond's
// direction from the centre (degrees, rounded to tens) so that ids may change.
std::map<int, int> double_bond_sides(const std::string& text) {
  std::map<std::string, std::pair<double, double>> at;
  double cx = 0, cy = 0;
  int ring = 0;
  for (const XmlNode& n : all(text, "n")) {
    double x = 0, y = 0;
    std::istringstream(a(n, "p")) >> x >> y;
    at[a(n, "id")] = {x, y};
  }
  for (const XmlNode& b : all(text, "b"))
    if (a(b, "Order") == "2") {
      // the ring's double bonds all have the ring's nodes as ends: their mean is its centre
      for (const char* end : {"B", "E"}) cx += at[a(b, end)].first, cy += at[a(b, end)].second;
      ring += 2;
    }
  // ring counts bond ends, two for each double bond, so the fixture's four divide the sums by 8.
  cx /= ring, cy /= ring;
  std::map<int, int> sides;
  for (const XmlNode& b : all(text, "b")) {
    if (a(b, "Order") != "2") continue;
    const auto [bx, by] = at[a(b, "B")];
    const auto [ex, ey] = at[a(b, "E")];
    // In page coordinates (y down) "Right" of B -> E is the positive side.
    const double centre_side = (ex - bx) * (cy - by) - (ey - by) * (cx - bx);
    const std::string pos = a(b, "DoublePosition");
    // The line lies toward the centre when both are on the same hand, so Left with the centre on
    // the left also gives 1. For a bond running from (0,0) to (1,0) with the centre at (0,1), the
    // product is 1 and Right is inward.
    const int toward = pos == "Center" ? 0 : ((pos == "Right") == (centre_side > 0) ? 1 : -1);
    const double angle = std::atan2((by + ey) / 2 - cy, (bx + ex) / 2 - cx) * 180 / M_PI;
    // Adding 360 keeps the value positive for the remainder, and % 36 folds a full turn back to 0:
    // -25.7 degrees gives 33.43, rounded to 33, so the key is 330. Two double bonds with the same
    // key would overwrite each other; the caller's check for four entries rules that out in the
    // fixture.
    sides[int(std::lround((angle + 360) / 10)) % 36 * 10] = toward;
  }
  return sides;
}

TEST(CdxmlWriter, OffCentreDoubleBondsKeepTheirSide) {
  // A seven-membered ring with three double bonds: two drawn inside the ring (one of
  // them written from its far end, so "Left"), one outside, and one centred.
  std::string body = "<fragment>";
  for (int i = 0; i < 7; ++i) {
    const double t = i * 2 * M_PI / 7;
    body += "<n id='" + std::to_string(10 + i) + "' p='" + std::to_string(100 + 30 * std::cos(t)) + " " +
            std::to_string(100 + 30 * std::sin(t)) + "'/>";
  }
  const char* bonds[] = {"B='10' E='11' Order='2' DoublePosition='Right'",
                         "B='11' E='12'",
                         "B='13' E='12' Order='2' DoublePosition='Left'",
                         "B='13' E='14'",
                         "B='14' E='15' Order='2' DoublePosition='Left'",
                         "B='15' E='16' Order='2' DoublePosition='Center'",
                         "B='16' E='10'"};
  for (const char* b : bonds) body += std::string("<b ") + b + "/>";
  body += "</fragment>";
  const std::string fixture = "<CDXML><page>" + body + "</page></CDXML>";
  const std::map<int, int> drawn = double_bond_sides(fixture);
  ASSERT_EQ(drawn.size(), 4u);
  int inside = 0, outside = 0, centred = 0;
  // The conditional yields one of the three counters itself, so the increment lands on the one
  // chosen.
  for (const auto& [angle, side] : drawn) (side > 0 ? inside : side < 0 ? outside : centred)++;
  ASSERT_EQ(inside, 2);
  ASSERT_EQ(outside, 1);
  ASSERT_EQ(centred, 1);

  Document doc;
  ASSERT_TRUE(parse_cdxml(fixture, doc));
  const MoleculeGraph& g = doc.sheets[0].objects[0].get<PlacedFragment>().graph;
  std::vector<int> positions;
  for (int32_t b : g.bond_slots())
    if (g.bonds[size_t(b)].order == 2) positions.push_back(g.bonds[size_t(b)].dblpos);
  // Sorted because the order of the bond slots is not part of what is checked.
  std::sort(positions.begin(), positions.end());
  EXPECT_EQ(positions, (std::vector<int>{1, 2, 2, 3}));
  // Written, and written again after reading back, every line keeps its side.
  const std::string once = write(doc);
  // Whole maps are compared, so each line must keep its side at its own place in the ring. Moving
  // the structure on the page changes nothing, as directions are taken from the centre.
  EXPECT_EQ(double_bond_sides(once), drawn) << once;
  Document back;
  ASSERT_TRUE(parse_cdxml(once, back));
  EXPECT_EQ(double_bond_sides(write(back)), drawn);
}

TEST(CdxmlWriter, SingleStructureFrames) {
  MoleculeGraph g = parse_smiles("CC");
  g.atoms[0].x = -1;
  g.atoms[1].x = 1;
  g.atoms[0].y = g.atoms[1].y = 0;
  std::ostringstream out;
  Style st;
  st.font_size = 10;
  st.bond_length = 20;
  write_cdxml_molecule(g, out, "", true, nullptr, &st);
  const auto frags = all(out.str(), "fragment");
  ASSERT_EQ(frags.size(), 1u);
  // The style is scaled to the frame's bond length of 30: 10 * 30 / 20 = 15.
  EXPECT_EQ(a(frags[0], "LabelSize"), "15");
  EXPECT_EQ(a(all(out.str(), "n")[0], "p"), "36 36");
  // The atoms lie 2 apart in the graph and the bond is drawn 30 points per unit, so they stand at
  // x 36 and 96. The box adds 6 points all round: 30 to 102 across, 30 to 42 down.
  EXPECT_EQ(a(frags[0], "BoundingBox"), "30 30 102 42");
  Conformer c1, c2;
  c1.coords = {{0, 0, 0}, {1, 1, 1}};
  c2 = c1;
  std::ostringstream row;
  write_cdxml_conformer_row(g, {c1, c2}, row, "t");
  const auto rf = all(row.str(), "fragment");
  ASSERT_EQ(rf.size(), 2u);
  // Node 2 is the first atom of the second fragment. It keeps x at 36 and is set off in y: 36 of
  // margin, 20 for the first conformer's height of one unit, and 36 more between the two.
  EXPECT_EQ(a(all(row.str(), "n")[2], "xyz"), "36 " + cdx::format_cdx_number(36 + 20 + 36) + " 0");
}

TEST(CdxWrite, AFailedStreamIsReportedAndAnEmptyDocumentReadsBack) {
  Document doc;
  std::ostringstream failed;
  // The stream is already bad before anything is written, so the writer has to notice the state
  // and return false.
  failed.setstate(std::ios::badbit);
  EXPECT_FALSE(write_cdx_document(doc, failed, ""));
  std::ostringstream bytes;
  ASSERT_TRUE(write_cdx_document(doc, bytes, ""));
  Document back;
  EXPECT_TRUE(import_cdx_bytes(bytes.str(), back));
}

}  // namespace
}  // namespace quorvane
