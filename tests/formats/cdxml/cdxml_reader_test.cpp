/*
 * Checks what the CDXML reader makes of markup: sheets, structures, texts, arrows, graphics and
 * pictures, together with the counts in its report. Most tests hand a page body to one helper that
 * wraps it in a document with fixed colour and font tables, then pull the placed objects of one
 * type out of the result. Positions in the file are in points and those on the sheet in
 * millimetres, so expectations are converted with one factor. Several tests feed input that cannot
 * be used and check that it is skipped, bounded or counted, or that the whole read is refused with
 * the document unchanged.
 */
#include "formats/cdxml/cdxml_reader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/base64.h"
#include "core/checked_numbers.h"
#include "layout2d/coordgen_layout.h"
#include "layout2d/drawn_coordinates.h"
#include "formats/office/compound_file.h"
#include "formats/office/deflate.h"

namespace quorvane {
namespace {

// Millimetres per point, 25.4 / 72.
constexpr double k = 0.35277777777777775;

struct Read {
  bool ok = false;
  Document doc;
  CdxmlImportReport report;
};

// The attribute strings must begin with a space, since they are appended right behind the element
// name. Colour indexes start at 2 for the table's first entry: '2' is the orange 0xFF8000, '3' is
// the blue 0x0000FF, and '1' comes out as 0. The only font in the table has the id 3.
Read read(const std::string& body, const std::string& root_attrs = "",
          const std::string& page_attrs = "") {
  Read r;
  r.ok = parse_cdxml("<CDXML" + root_attrs +
                         "><colortable><color r='1' g='0.5' b='0'/><color r='0' g='0' b='1'/></colortable>"
                         "<fonttable><font id='3' charset='iso-8859-1' name='Times New Roman'/></fonttable>"
                         "<page" + page_attrs + ">" + body + "</page></CDXML>",
                     r.doc, &r.report);
  return r;
}

// The pointers lead into the given result, in sheet order, so the result must outlive them.
// Objects of other types are passed over and do not count in the indexes.
template <class T>
std::vector<const T*> objects(const Read& r, size_t sheet = 0) {
  std::vector<const T*> out;
  for (const SheetObject& o : r.doc.sheets[sheet].objects)
    if (const T* p = o.get_if<T>()) out.push_back(p);
  return out;
}

// The reference points into the result, which is why the tests keep each read in a named variable
// before asking for its graph.
const MoleculeGraph& graph(const Read& r, size_t i = 0) { return objects<PlacedFragment>(r)[i]->graph; }

// A regular hexagon of radius 30 also has sides of 30 points, the default bond length, so it reads
// as a ring of unit bonds. Atoms have the ids 10 to 15 and bonds 20 to 25. The fragment is left
// open on purpose: callers may add more children and must append the closing tag.
std::string ring(const std::string& order, const std::string& extra = "") {
  std::string s = "<fragment>";
  for (int i = 0; i < 6; ++i) {
    const double a = i * 3.14159265358979 / 3;
    s += "<n id='" + std::to_string(10 + i) + "' p='" + std::to_string(100 + 30 * std::cos(a)) + " " +
         std::to_string(100 + 30 * std::sin(a)) + "'/>";
  }
  for (int i = 0; i < 6; ++i)
    s += "<b id='" + std::to_string(20 + i) + "' B='" + std::to_string(10 + i) + "' E='" +
         std::to_string(10 + (i + 1) % 6) + "' Order='" + order + "'" + extra + "/>";
  return s;
}

TEST(CdxmlReader, RefusalsLeaveTheDocumentAlone) {
  Document doc;
  // A width no default would have, so that any reset of the sheet shows.
  doc.sheets[0].page_width = 123;
  // In turn: a root in the wrong case, a byte order mark before the root, a root without any page,
  // and text that is not XML.
  for (const char* bad : {"<cdxml><page/></cdxml>", "\xEF\xBB\xBF<CDXML><page/></CDXML>", "<CDXML/>", "nothing"}) {
    EXPECT_FALSE(parse_cdxml(bad, doc)) << bad;
    EXPECT_EQ(doc.sheets.size(), 1u);
    EXPECT_EQ(doc.sheets[0].page_width, 123);
  }
}

TEST(CdxmlReader, PagesBecomeSheetsOfTheirSize) {
  Document doc;
  // Three old sheets with the last one active must give way to the two pages, and the active index
  // must return to 0, since 2 would no longer exist.
  doc.sheets.resize(3);
  doc.active_sheet = 2;
  CdxmlImportReport report;
  // The box gives 792 - 72 = 720 by 576 - 36 = 540 points, or 254 by 190.5 mm, and the page
  // without a box gets the same size by default. Text positions are relative to the box's corner.
  // They give the baseline, 0.88 of the size below the top: 44.8 - 36 - 8.8 = 0.
  ASSERT_TRUE(parse_cdxml("<CDXML><page/><page BoundingBox='72 36 792 576'>"
                          "<t p='72 44.8'><s size='10'>x</s></t></page></CDXML>",
                          doc, &report));
  ASSERT_EQ(doc.sheets.size(), 2u);
  EXPECT_EQ(doc.active_sheet, 0);
  for (const Sheet& s : doc.sheets) {
    EXPECT_EQ(s.size, PAGE_CUSTOM);
    EXPECT_NEAR(s.page_width, 254, 1e-3);
    EXPECT_NEAR(s.page_height, 190.5, 1e-3);
  }
  const PlacedText& t = doc.sheets[1].objects[0].get<PlacedText>();
  EXPECT_NEAR(t.x, 0, 1e-4);
  EXPECT_NEAR(t.y, 0, 1e-4);
  EXPECT_EQ(report.pages, 2);
  EXPECT_EQ(report.summary(), "2 page(s), 0 fragment(s), 0 arrow(s), 1 text(s), 0 graphic(s)");
}

TEST(CdxmlReader, ReportSummaryAndDispatch) {
  // The group, the scheme and the step each count as flattened, and the ring inside is still
  // found. Of the three elements at the end only the first counts as unknown.
  Read r = read("<group><scheme><step/></scheme>" + ring("1") + "</fragment></group><mystery/><cdxunknown/>"
                "<bracketattachment/>");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.report.fragments, 1);
  EXPECT_EQ(r.report.groups_flattened, 3);
  EXPECT_EQ(r.report.unknown_ignored, 1);
  EXPECT_EQ(r.report.summary(),
            "1 page(s), 1 fragment(s), 0 arrow(s), 0 text(s), 0 graphic(s)  |  3 group(s) flattened  |  "
            "1 unknown element(s) ignored");
  EXPECT_EQ(trim(" \t\r\n"), "");
  EXPECT_EQ(trim(" a b "), "a b");
  EXPECT_EQ(cdxml_family_index("Sans Serif"), 0);
  EXPECT_EQ(cdxml_family_index("Times New Roman"), 1);
  EXPECT_EQ(cdxml_family_index("Courier New"), 2);
  EXPECT_EQ(cdxml_family_index("Helvetica"), 3);
  EXPECT_EQ(cdxml_family_index("Verdana"), 4);
}

TEST(CdxmlReader, ColoursFragmentsAndStyle) {
  // The scale comes from the document's bond length, not from the drawing, where the bond is about
  // 67 points long. BondLength='0' is unusable and gives the default 30, so the offset of 60 and
  // 30 points becomes (2, 1). The first atom is at 100 - 50 = 50 points from the page's left edge.
  Read r = read("<fragment LineWidth='0.6' BondSpacing='18'><n id='1' p='100 20' color='2'/>"
                "<n id='2' p='160 50' color='1'/><b B='1' E='2' color='3'/></fragment>",
                " BondLength='0' LabelSize='10' LabelFont='3' LabelFace='1'", " BoundingBox='50 0 500 500'");
  ASSERT_TRUE(r.ok);
  const PlacedFragment& pf = *objects<PlacedFragment>(r)[0];
  EXPECT_NEAR(pf.x, 50 * k, 1e-4);
  EXPECT_NEAR(pf.scale, 30 * k, 1e-4);
  EXPECT_NEAR(pf.graph.atoms[1].x, 2, 1e-6);
  EXPECT_NEAR(pf.graph.atoms[1].y, 1, 1e-6);
  EXPECT_EQ(pf.graph.atoms[0].color, 0xFF8000);
  EXPECT_EQ(pf.graph.atoms[1].color, 0);
  EXPECT_EQ(pf.graph.bonds[0].color, 0x0000FF);
  EXPECT_EQ(pf.style.font_family, "Times New Roman");
  EXPECT_TRUE(pf.style.label_bold);
  // Style sizes refer to a bond length of 40: a 10 point label on 30 point bonds is 13.33, and a
  // line width of 0.6 becomes 0.8. BondSpacing is a percentage of the bond length, so 18 gives
  // 7.2.
  EXPECT_NEAR(pf.style.font_size, 10.0 / 30 * 40, 1e-4);
  EXPECT_NEAR(pf.style.bond_width, 0.6 * 40 / 30, 1e-4);
  EXPECT_NEAR(pf.style.double_bond_gap, 18 * 0.01 * 40, 1e-4);
  // Our own files keep their label style out.
  Read own = read(ring("1") + "</fragment>", " CreationProgram='Quorvane' LabelFont='3' LabelFace='1'");
  EXPECT_EQ(objects<PlacedFragment>(own)[0]->style.font_family, Style{}.font_family);
  EXPECT_FALSE(objects<PlacedFragment>(own)[0]->style.label_bold);
}

TEST(CdxmlReader, BenzeneAromaticAndDashedKekule) {
  const Read plain = read(ring("1.5") + "</fragment>");
  const MoleculeGraph& aromatic = graph(plain);
  for (int b = 0; b < 6; ++b) EXPECT_EQ(aromatic.bonds[size_t(b)].bond_type, BT_AROMATIC);
  for (int a = 0; a < 6; ++a) EXPECT_TRUE(aromatic.atoms[size_t(a)].aromatic);
  // With a dashed second line the ring is not made aromatic. It gets alternating single and double
  // bonds, and all six keep the dashed look in their stereo value.
  Read dashed = read(ring("1.5", " Display2='Dash'") + "</fragment>");
  const MoleculeGraph& g = graph(dashed);
  int doubles = 0;
  for (int b = 0; b < 6; ++b) {
    EXPECT_EQ(g.bonds[size_t(b)].stereo, 12);
    doubles += g.bonds[size_t(b)].order == 2;
    // Three doubles could still sit side by side; checking the next bond around the ring proves
    // that they alternate.
    if (g.bonds[size_t(b)].order == 2) {
      EXPECT_NE(g.bonds[size_t((b + 1) % 6)].order, 2);
    }
  }
  EXPECT_EQ(doubles, 3);
}

// Numbers that are not finite are never taken from a file: an attribute falls
// back to its default, a list ends before them, and what needs them goes without
// (a curve without its points is skipped, a node without a position is laid out).
TEST(CdxmlReader, NumbersThatAreNotFiniteNeverReachTheDocument) {
  std::string nodes = "<fragment>";
  // Only the second atom has an unusable position, a number that overflows to infinity. All three
  // have a NaN in the middle of their 3D coordinates.
  for (int i = 1; i <= 3; ++i)
    nodes += "<n id='" + std::to_string(i) + "' p='" + (i == 2 ? std::string("1e999 5") : std::to_string(10 * i) + " 10") +
             "' xyz='1 nan 2'/>";
  nodes += "<b B='1' E='2' Order='nan'/><b B='2' E='3' Order='inf'/></fragment>";
  // The curve's list ends at its third number, which leaves a single point and nothing to draw.
  // The other objects each have one or more bad attributes beside usable ones, so they may be
  // kept, but only with finite values.
  const Read r = read(nodes + "<curve CurvePoints='0 0 nan 1 2 2 3 3'/>"
                              "<arrow BoundingBox='0 0 inf 10' ArrowheadHead='Full' AngularSize='nan'/>"
                              "<graphic GraphicType='Rectangle' BoundingBox='0 0 nan 10' LineWidth='inf'/>"
                              "<graphic GraphicType='Arc' BoundingBox='0 0 10 10' AngularSize='nan' CornerRadius='inf'/>"
                              "<t p='nan 5'><s font='3' size='1e999'>x</s></t>",
                      " LineWidth='nan' BondLength='inf'", " BoundingBox='0 0 nan 540'");
  ASSERT_TRUE(r.ok);
  auto finite = [](std::initializer_list<float> v) {
    for (float f : v)
      if (!std::isfinite(f)) return false;
    return true;
  };
  const Sheet& sheet = r.doc.sheets[0];
  EXPECT_TRUE(finite({sheet.page_width, sheet.page_height}));
  EXPECT_GE(r.report.unsupported_skipped, 1);  // the curve
  // Each kind of object is looked at through the fields that place or size it, as one bad number
  // in any of them would spoil the extent of the sheet.
  for (const SheetObject& o : sheet.objects) {
    if (const PlacedFragment* f = o.get_if<PlacedFragment>()) {
      EXPECT_TRUE(finite({f->x, f->y, f->scale}));
      for (int32_t a : f->graph.atom_slots())
        EXPECT_TRUE(finite({f->graph.atoms[size_t(a)].x, f->graph.atoms[size_t(a)].y})) << a;
      // One sum is enough for three numbers: a NaN or an infinity in any of them leaves the sum
      // not finite.
      for (const Conformer& c : f->graph.conformers)
        for (const auto& p : c.coords) EXPECT_TRUE(std::isfinite(p[0] + p[1] + p[2]));
    } else if (const PlacedArrow* a = o.get_if<PlacedArrow>()) {
      EXPECT_TRUE(finite({a->x1, a->y1, a->x2, a->y2, a->cx, a->cy, a->stroke}));
    } else if (const PlacedGraphic* g = o.get_if<PlacedGraphic>()) {
      EXPECT_TRUE(finite({g->x, g->y, g->w, g->h, g->sweep, g->stroke}));
    } else if (const PlacedText* t = o.get_if<PlacedText>()) {
      EXPECT_TRUE(finite({t->x, t->y, t->font_size}));
    }
  }
}

// Finite numbers beyond what a page can hold are bounded where they are read: a
// text of size 1e308 (whose page once came out infinite and crashed the first
// frame), positions and sizes of 1e300, a page box larger than the largest page.
TEST(CdxmlReader, NumbersBeyondAPagesReachAreBounded) {
  // The label size on the root is as large as the size of the first text, so the clamp must work
  // both for a run and for the document's default.
  const Read r = read("<t p='10 10'><s size='1e308'>x</s></t><t p='1e300 -1e300'><s size='12'>far</s></t>"
                      "<graphic GraphicType='Rectangle' BoundingBox='0 0 1e300 1e299' LineWidth='1e300'/>"
                      "<arrow Head3D='1e300 0 0' Tail3D='0 0 0' Center3D='0 0 0' ArrowheadHead='Full'/>"
                      "<fragment><n id='1' p='1e300 0'/><n id='2' p='0 0'/><b B='1' E='2'/></fragment>",
                      " LabelSize='1e308'", " BoundingBox='0 0 1e300 1e300'");
  ASSERT_TRUE(r.ok);
  const Sheet& sheet = r.doc.sheets[0];
  EXPECT_EQ(sheet.page_width, kMaxPageMm);
  EXPECT_EQ(sheet.page_height, kMaxPageMm);
  // Written as a negated <=, so that NaN counts as outside too.
  auto within = [](std::initializer_list<float> v) {
    for (float f : v)
      if (!(std::fabs(f) <= kMaxSheetMm)) return false;
    return true;
  };
  const std::vector<const PlacedText*> texts = objects<PlacedText>(r);
  ASSERT_EQ(texts.size(), 2u);
  // Font sizes stay in points while the limit is in millimetres, hence the factor. The 28,346
  // points named in the report are about 10,000 mm.
  EXPECT_NEAR(texts[0]->font_size * k, kMaxPageMm, 1);  // as tall as the largest page
  // Said in the report: the text's size and the document's label size.
  EXPECT_EQ(r.report.text_sizes_clamped, 2);
  EXPECT_NE(r.report.summary().find("  |  2 text size(s) above 28,346 pt set to that"), std::string::npos)
      << r.report.summary();
  for (const PlacedText* t : texts) EXPECT_TRUE(within({t->x, t->y, t->font_size}));
  for (const PlacedGraphic* g : objects<PlacedGraphic>(r)) EXPECT_TRUE(within({g->x, g->y, g->w, g->h, g->stroke}));
  for (const PlacedArrow* a : objects<PlacedArrow>(r)) EXPECT_TRUE(within({a->x1, a->y1, a->x2, a->y2, a->stroke}));
  for (const PlacedFragment* f : objects<PlacedFragment>(r)) {
    EXPECT_TRUE(within({f->x, f->y, f->scale, f->style.font_size}));
    for (int32_t a : f->graph.atom_slots()) EXPECT_TRUE(within({f->graph.atoms[size_t(a)].x, f->graph.atoms[size_t(a)].y}));
  }
  // A box of no extent keeps the default page.
  const Read flat = read("", "", " BoundingBox='10 10 10 -5'");
  EXPECT_NEAR(flat.doc.sheets[0].page_width, 720 * k, 1e-3);
  EXPECT_NEAR(flat.doc.sheets[0].page_height, 540 * k, 1e-3);
}

// A fragment of more atoms than the editor takes in one structure is skipped, as
// are fragments past the atoms one read may bring.
TEST(CdxmlReader, FragmentsPastTheAtomLimitsAreSkipped) {
  // A straight chain with atoms 30 points apart, one bond length. The first id is a parameter
  // because several chains share one document and their ids must not collide.
  auto chain = [](int atoms, int first_id) {
    std::string f = "<fragment>";
    for (int i = 0; i < atoms; ++i) {
      f += "<n id='" + std::to_string(first_id + i) + "' p='" + std::to_string(i * 30) + " 0'/>";
      if (i > 0) f += "<b B='" + std::to_string(first_id + i - 1) + "' E='" + std::to_string(first_id + i) + "'/>";
    }
    return f + "</fragment>";
  };
  // The first chain is one atom over the limit and the second exactly at it. Only the second is
  // read, which also shows that skipping a structure does not end the read.
  const Read one = read(chain(kMaxCdxmlFragmentAtoms + 1, 1) + chain(kMaxCdxmlFragmentAtoms, 100000));
  ASSERT_TRUE(one.ok);
  EXPECT_EQ(one.report.fragments, 1);
  EXPECT_EQ(one.report.objects_not_read(), 1);
  EXPECT_EQ(graph(one).live_atom_count, kMaxCdxmlFragmentAtoms);
  // The summary says what was skipped and why.
  EXPECT_NE(one.report.summary().find("  |  1 structure(s) of more than 10,000 atoms skipped (the largest 10,001)"),
            std::string::npos)
      << one.report.summary();
  // A skipped structure has its own phrase in the summary and must not be reported a second time
  // as something unsupported.
  EXPECT_EQ(one.report.summary().find("unsupported"), std::string::npos) << one.report.summary();
  std::string many;
  // Chains of half the limit, so that none is refused for its own size. With 5,000 atoms each, 20
  // reach the total of 100,000 exactly, and the loop's <= adds one more, which must be skipped.
  const int per = kMaxCdxmlFragmentAtoms / 2;
  const int fit = int(kMaxCdxmlAtoms / per);
  for (int i = 0; i <= fit; ++i) many += chain(per, 1 + i * per);
  const Read all = read(many);
  ASSERT_TRUE(all.ok);
  EXPECT_EQ(all.report.fragments, fit);
  EXPECT_EQ(all.report.objects_not_read(), 1);
  EXPECT_NE(all.report.summary().find("  |  1 structure(s) skipped past 100,000 atoms in all"), std::string::npos)
      << all.report.summary();
}

// A caller that lays out off the frame is handed the fragments without a drawing,
// not laid out; finished after its layout each is what the reader itself makes.
TEST(CdxmlReader, FragmentsWithoutADrawingCanBeLeftToTheCaller) {
  // The text comes first so that the fragment without positions has object index 1, not 0. The
  // ring has a drawing and must not appear in the list of fragments left over.
  const std::string body = "<t p='5 5'><s>first</s></t><fragment><n id='1'/><n id='2'/><n id='3' Element='8'/>"
                           "<b B='1' E='2'/><b B='2' E='3'/></fragment>" + ring("1.5") + "</fragment>";
  const Read laid = read(body);
  Read left;
  // The report is also an input here: the flag must be set before parsing, or the reader lays the
  // fragment out itself.
  left.report.leave_layouts = true;
  // The empty first page makes the expected sheet index 1, so an index that was never filled in
  // would show.
  left.ok = parse_cdxml("<CDXML><page/><page>" + body + "</page></CDXML>", left.doc, &left.report);
  ASSERT_TRUE(left.ok && laid.ok);
  ASSERT_EQ(left.report.unlaid.size(), 1u);
  EXPECT_EQ(left.report.unlaid[0].sheet, 1);
  EXPECT_EQ(left.report.unlaid[0].object, 1);
  EXPECT_EQ(left.report.fragments, 2);
  PlacedFragment& f = left.doc.sheets[1].objects[1].get<PlacedFragment>();
  // The coordinates must still be classed as unusable here; otherwise the layout below would hide
  // one the reader had already made.
  EXPECT_NE(classify_drawn_coordinates(f.graph), DrawnCoordinates::usable);
  // The same two steps in the same order a caller has to take. Finishing works on the coordinates
  // the layout has just written, and together they must give what the reader produces alone.
  layout_2d(f.graph, 1.0f);
  finish_cdxml_layout(f.graph);
  const PlacedFragment& expected = *objects<PlacedFragment>(laid)[0];
  // The fragment's position on the sheet is already set before the layout, so it is compared
  // exactly, while atoms are compared as nearly equal floats.
  EXPECT_EQ(f.x, expected.x);
  ASSERT_EQ(f.graph.atoms.size(), expected.graph.atoms.size());
  for (size_t a = 0; a < f.graph.atoms.size(); ++a) {
    EXPECT_FLOAT_EQ(f.graph.atoms[a].x, expected.graph.atoms[a].x) << a;
    EXPECT_FLOAT_EQ(f.graph.atoms[a].y, expected.graph.atoms[a].y) << a;
  }
}

TEST(CdxmlReader, FragmentsWithoutADrawingAreLaidOutOnThePage) {
  // What a writer without 2D coordinates gives: "inf inf", or no positions at all.
  for (const char* p : {" p='inf inf'", ""}) {
    std::string body = "<fragment>";
    for (int i = 1; i <= 7; ++i) body += "<n id='" + std::to_string(i) + "'" + p + "/>";
    // i % 6 + 1 closes the ring, with the sixth bond going from atom 6 back to 1. Orders alternate
    // between 2 and 1, and a seventh atom hangs on atom 6.
    for (int i = 1; i <= 6; ++i)
      body += "<b B='" + std::to_string(i) + "' E='" + std::to_string(i % 6 + 1) + "' Order='" +
              (i % 2 ? "2" : "1") + "'/>";
    body += "<b B='6' E='7'/></fragment>";
    const Read r = read(body);
    ASSERT_TRUE(r.ok) << p;
    const PlacedFragment* f = objects<PlacedFragment>(r)[0];
    EXPECT_TRUE(std::isfinite(f->x) && std::isfinite(f->y) && f->x > 0 && f->y > 0) << p;
    const MoleculeGraph& g = f->graph;
    // Unit bonds show that a real layout was made; atoms left on top of each other would give
    // lengths of 0.
    for (int32_t b : g.bond_slots()) {
      const AtomRecord& a1 = g.atoms[size_t(g.bonds[size_t(b)].atom1)];
      const AtomRecord& a2 = g.atoms[size_t(g.bonds[size_t(b)].atom2)];
      EXPECT_NEAR(std::hypot(a1.x - a2.x, a1.y - a2.y), 1, 0.05) << p << " bond " << b;
    }
  }
  // A drawn fragment keeps its drawing: the ring's atoms stay one bond length apart
  // where they were drawn.
  const Read ring_read = read(ring("1.5") + "</fragment>");
  const MoleculeGraph& drawn = graph(ring_read);
  // Atoms 0 and 3 lie opposite each other in the hexagon, 60 points or two bond lengths apart, and
  // level with each other.
  EXPECT_NEAR(drawn.atoms[0].x - drawn.atoms[3].x, 2, 1e-4);
  EXPECT_NEAR(drawn.atoms[0].y - drawn.atoms[3].y, 0, 1e-4);
}

TEST(CdxmlReader, AtomsAndBondsFromAttributes) {
  // Element numbers outside the periodic table, 200 and -3, turn into carbon. A negative hydrogen
  // count becomes 0, while an absent one is kept apart as -1. The label CH3 inside the first node
  // is not a separate text but makes that carbon show its label.
  Read r = read("<fragment><n id='1' p='0 0'><t><s>CH3</s></t></n><n id='2' p='30 0' Element='200'/>"
                "<n id='3' p='60 0' Element='-3' NumHydrogens='-2' Radical='Doublet'/><n id='4' p='90 0' Element='8'/>"
                "<n id='5' p='120 0' Element='7' Isotope='15' Charge='1'/>"
                "<b B='1' E='2' Display='WedgeEnd'/><b B='2' E='3' Order='2' Display='Wavy'/>"
                "<b B='3' E='4' Order='4'/><b B='4' E='5' Order='3' Display='Dot'/>"
                "<b B='5' E='5'/><b B='1' E='99'/></fragment>");
  const MoleculeGraph& g = graph(r);
  ASSERT_EQ(g.atom_slot_count, 5);
  EXPECT_EQ(g.atoms[0].elem, 6);
  EXPECT_EQ(g.atoms[0].label_show, 1);
  EXPECT_EQ(g.atoms[1].elem, 6);
  EXPECT_EQ(g.atoms[2].elem, 6);
  EXPECT_EQ(g.atoms[2].explicit_h, 0);
  EXPECT_EQ(g.atoms[2].radical, 1);
  EXPECT_EQ(g.atoms[0].explicit_h, -1);
  EXPECT_EQ(g.atoms[4].iso, 15);
  EXPECT_EQ(g.atoms[4].charge, 1);
  ASSERT_EQ(g.bond_slot_count, 4);
  // A wedge that starts at the end atom is stored with its two atoms exchanged, so the plain wedge
  // value is enough and no separate reversed form is needed.
  EXPECT_EQ(g.bonds[0].atom1, 1);
  EXPECT_EQ(g.bonds[0].atom2, 0);
  EXPECT_EQ(g.bonds[0].stereo, BS_WEDGE);
  EXPECT_EQ(g.bonds[1].stereo, 10);
  // Order 4 is not a bond this graph takes, so it falls back to a single bond.
  EXPECT_EQ(g.bonds[2].order, 1);
  EXPECT_EQ(g.bonds[3].order, 3);
  EXPECT_EQ(g.bonds[3].stereo, 8);
  // The bond from an atom to itself and the bond to nothing are skipped and counted.
  EXPECT_EQ(r.report.unsupported_skipped, 2);
}

TEST(CdxmlReader, LabelsAndNicknames) {
  // A nickname node that contains its real structure: a silicon with two carbons, and a connection
  // point bonded to the silicon that marks where the outside bond attaches.
  const std::string tbdps =
      "<n id='9' p='200 100' NodeType='Nickname'><fragment><n id='90' p='0 0' Element='14'/>"
      "<n id='91' p='10 0'/><n id='92' p='0 10'/><n id='99' p='-10 0' NodeType='ExternalConnectionPoint'/>"
      "<b B='90' E='91'/><b B='90' E='92'/><b B='99' E='90'/></fragment><t><s face='96'>TBDPS</s></t></n>";
  // The nickname node comes after the bond that refers to it, so bonds have to be resolved once
  // all the nodes are known. The node labelled OMe has no structure inside; it becomes a text on
  // the sheet and its bond is dropped.
  Read r = read("<fragment><n id='1' p='170 100'/><n id='2' p='140 100'><t p='140 104'><s>OMe</s></t></n>"
                "<b B='1' E='9'/><b B='1' E='2'/>" + tbdps + "</fragment>");
  ASSERT_TRUE(r.ok);
  const MoleculeGraph& g = graph(r);
  ASSERT_EQ(g.contractions.size(), 1u);
  const Contraction& c = g.contractions[0];
  EXPECT_EQ(c.label, "TBDPS");
  // The head is the inner atom that the connection point is bonded to, here the silicon. The other
  // two inner atoms are hidden behind the label.
  EXPECT_EQ(g.atoms[size_t(c.head)].elem, 14);
  EXPECT_EQ(c.hidden.size(), 2u);
  EXPECT_NE(g.bond_between(0, c.head), -1);
  // The head takes the nickname's place outside: 200 - 170 = 30 points, one bond length from the
  // first atom. The inner drawing has its own coordinates around 0.
  EXPECT_NEAR(g.atoms[size_t(c.head)].x - g.atoms[0].x, 1.0, 1e-6);  // at the nickname's position
  const auto texts = objects<PlacedText>(r);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "OMe");
  EXPECT_EQ(r.report.unsupported_skipped, 1);  // the bond to the label

  std::string two = tbdps;
  // The replace with length 0 inserts a second connection point and its bond before the existing
  // one. A label with two attachments cannot be contracted, so its atoms join the structure openly
  // and it counts as flattened.
  two.replace(two.find("<b B='99'"), 0, "<n id='98' p='0 -10' NodeType='ExternalConnectionPoint'/><b B='98' E='91'/>");
  Read flat = read("<fragment><n id='1' p='170 100'/><b B='1' E='9'/>" + two + "</fragment>");
  EXPECT_TRUE(graph(flat).contractions.empty());
  EXPECT_EQ(flat.report.groups_flattened, 1);
}

TEST(CdxmlReader, RingFillsAndConformers) {
  // The first area names all six ring bonds. The second leaves out bond 25, so its bonds do not
  // close a ring and the area is skipped and counted.
  Read r = read(ring("1") + "<ColoredMolecularArea bgcolor='3' BasisObjects='20 21 22 23 24 25'/>"
                "<ColoredMolecularArea bgcolor='2' BasisObjects='20 21 22 23 24'/></fragment>");
  const MoleculeGraph& g = graph(r);
  ASSERT_EQ(g.ring_fills.size(), 1u);
  EXPECT_EQ(g.ring_fills[0].color_rgb, 0x0000FF);
  // The fill refers to atoms by their index in the graph, worked out from the bond ids in the
  // file.
  EXPECT_EQ(g.ring_fills[0].atoms, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(r.report.unsupported_skipped, 1);
  // One node with 3D coordinates is enough for a conformer. They are divided by 20, so 20, 40, 60
  // become 1, 2, 3, and the node without any gets zeros to keep the list in step with the atoms.
  Read c = read("<fragment><n id='1' xyz='20 40 60'/><n id='2'/></fragment>");
  ASSERT_EQ(graph(c).conformers.size(), 1u);
  EXPECT_EQ(graph(c).conformers[0].coords[0], (std::array<double, 3>{1, 2, 3}));
  EXPECT_EQ(graph(c).conformers[0].coords[1], (std::array<double, 3>{0, 0, 0}));
}

TEST(CdxmlReader, TextObjects) {
  // Five texts of which the last has only blanks, so it is skipped and counted, and four objects
  // remain.
  Read r = read("<t p='100 200' Justification='Right' LineHeight='24'><s size='10'>CH</s><s size='10' face='32'>3</s></t>"
                "<t p='0 0'><s face='1' font='3'>a</s><s>b</s></t>"
                "<t p='0 0'><s face='1'>a</s><s face='1'>b</s></t>"
                "<t p='0 0' CaptionJustification='Center' LineHeight='auto'>own</t>"
                "<t p='0 0'><s> \n </s></t>");
  const auto t = objects<PlacedText>(r);
  ASSERT_EQ(t.size(), 4u);
  // Both runs become one string. The subscript is not written as markup, since the digit is simply
  // part of the formula's text.
  EXPECT_EQ(t[0]->text, "CH3");
  EXPECT_FALSE(t[0]->tchem);
  EXPECT_EQ(t[0]->talign, 2);
  // The line height is stored relative to the font size: 24 / 10 = 2.4. "auto" in the fourth text
  // is stored as 0.
  EXPECT_NEAR(t[0]->tlsp, 2.4, 1e-5);
  EXPECT_NEAR(t[0]->x, 35.2778, 1e-3);
  EXPECT_NEAR(t[0]->y, (200 - 8.8) * k, 1e-3);
  // When just one run is bold, the style goes into the text as markup and the flags stay 0. When
  // all runs agree, as in the next text, the flag is set and the text stays plain.
  EXPECT_EQ(t[1]->text, "\\b{a}b");
  EXPECT_EQ(t[1]->tflags, 0);
  EXPECT_EQ(t[1]->tfamily, 1);
  EXPECT_EQ(t[2]->text, "ab");
  EXPECT_EQ(t[2]->tflags, 1);
  EXPECT_EQ(t[2]->tfamily, 0);
  // Text directly inside the element, without any run, is read with the default colour and size.
  // The caption's justification is used because the text gives no other.
  EXPECT_EQ(t[3]->text, "own");
  EXPECT_TRUE(t[3]->tchem);
  EXPECT_EQ(t[3]->color, 0x1A1A1Au);
  EXPECT_EQ(t[3]->font_size, 10);
  EXPECT_EQ(t[3]->talign, 1);
  EXPECT_EQ(t[3]->tlsp, 0);
  EXPECT_EQ(r.report.unsupported_skipped, 1);
}

TEST(CdxmlReader, ArrowsAndCurves) {
  const std::string box = " BoundingBox='100 100 200 100'";
  // Seven arrow elements and two curves. Five become arrows. The dashed bold one has no head and
  // becomes a line, and the one without a box has no position and is skipped. The curve with four
  // points is the sixth arrow; five points do not fill a second cubic piece, which would need
  // seven, so that curve is skipped.
  Read r = read("<arrow" + box + " ArrowheadHead='Full'/><arrow" + box + " ArrowheadTail='Full'/>"
                "<arrow" + box + " ArrowheadHead='Full' ArrowheadTail='Full'/>"
                "<arrow" + box + " ArrowheadHead='HalfLeft' ArrowheadTail='HalfLeft' ArrowShaftSpacing='4'/>"
                "<arrow" + box + " NoGo='Cross'/><arrow" + box + " LineType='Dashed Bold'/><arrow/>"
                "<curve CurvePoints='0 0 1 1 2 2 3 3' LineWidth='0.6'/><curve CurvePoints='0 0 1 1 2 2 3 3 4 4'/>");
  const auto a = objects<PlacedArrow>(r);
  ASSERT_EQ(a.size(), 6u);
  EXPECT_EQ(a[0]->type, ARROW_SIMPLE);
  EXPECT_NEAR(a[0]->x1, 35.2778, 1e-3);
  EXPECT_NEAR(a[0]->x2, 70.5556, 1e-3);
  EXPECT_NEAR(a[0]->cx, (a[0]->x1 + a[0]->x2) / 2, 1e-4);
  // An arrow with its head at the tail end is turned around, so the start lies where the first
  // arrow ends.
  EXPECT_NEAR(a[1]->x1, a[0]->x2, 1e-4);
  EXPECT_EQ(a[2]->type, ARROW_RESONANCE);
  EXPECT_EQ(a[3]->type, ARROW_EQUILIBRIUM);
  EXPECT_EQ(a[4]->type, ARROW_NOGO);
  const auto g = objects<PlacedGraphic>(r);
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(g[0]->gflags, 3);
  EXPECT_EQ(r.report.arrows, 6);
  EXPECT_EQ(r.report.graphics, 1);
  EXPECT_EQ(r.report.unsupported_skipped, 2);
  // Four control points stored as x and y in turn.
  EXPECT_EQ(a[5]->spline.size(), 8u);
  EXPECT_EQ(a[5]->stroke, 1.0f);
}

TEST(CdxmlReader, ArcArrows) {
  // The tail sits at angle 0 and the head at the given angle, on an ellipse around (100, 100) with
  // half axes of 50 and the given minor length. When the minor length is 50 as well, it is a
  // circle.
  auto arc = [](double deg, double minor) {
    const double t = deg * 3.14159265358979 / 180;
    return "<arrow BoundingBox='0 0 100 100' ArrowheadHead='Full' AngularSize='" + std::to_string(deg) +
           "' Center3D='100 100 0' MajorAxisEnd3D='150 100 0' MinorAxisEnd3D='100 " + std::to_string(100 + minor) +
           " 0' Tail3D='150 100 0' Head3D='" + std::to_string(100 + 50 * std::cos(t)) + " " +
           std::to_string(100 + minor * std::sin(t)) + " 0'/>";
  };
  Read r = read(arc(90, 50) + arc(180, 50) + arc(60, 25) +
                "<arrow BoundingBox='0 0 10 10' ArrowheadHead='Full' AngularSize='0'/>");
  const auto a = objects<PlacedArrow>(r);
  ASSERT_EQ(a.size(), 4u);
  EXPECT_TRUE(a[0]->spline.empty());
  // The quarter circle has no spline, so its bend must be in the control point, which has to lie
  // clearly off the middle of the chord.
  EXPECT_GT(std::hypot(a[0]->cx - (a[0]->x1 + a[0]->x2) / 2, a[0]->cy - (a[0]->y1 + a[0]->y2) / 2), 1);
  // Half a circle takes two cubic pieces, 7 points or 14 numbers. The flat 60 degree arc takes one
  // piece, 8 numbers. An angle of 0 leaves a straight arrow without a spline.
  EXPECT_EQ(a[1]->spline.size(), 14u);
  EXPECT_EQ(a[2]->spline.size(), 8u);
  EXPECT_TRUE(a[3]->spline.empty());
}

TEST(CdxmlReader, GraphicsBracketsAndSupersededArrows) {
  // Thirteen elements lead to eight graphics and one arrow. Graphic 7 gives way to arrow 8, which
  // has all its 3D points. Arrow 10 lacks its centre, so graphic 9 stays and that arrow is
  // dropped; either way the pair yields one object, not two.
  Read r = read("<graphic id='1' GraphicType='Bracket' BoundingBox='0 0 10 50'/>"
                "<graphic id='2' GraphicType='Bracket' BracketType='Round' BoundingBox='100 0 110 50'/>"
                "<graphic id='3' GraphicType='Orbital' OrbitalType='sp3Filled' BoundingBox='0 0 1 1'/>"
                "<graphic GraphicType='Symbol' SymbolType='Electron' BoundingBox='10 20 10 28'/>"
                "<graphic GraphicType='Rectangle' RectangleType='RoundEdge Shadowed' CornerRadius='300' BoundingBox='0 0 1 1'/>"
                "<graphic GraphicType='Line' ArrowType='Resonance' BoundingBox='0 0 1 1'/>"
                "<graphic GraphicType='Oval' Center3D='50 50 0' MajorAxisEnd3D='50 70 0' MinorAxisEnd3D='40 50 0'/>"
                "<graphic GraphicType='Symbol' SymbolType='Racemic' BoundingBox='0 0 1 1'/>"
                "<bracketedgroup><bracketattachment GraphicID='1'/><bracketattachment GraphicID='2'/></bracketedgroup>"
                "<graphic id='7' SupersededBy='8' GraphicType='Line' BoundingBox='0 0 1 1'/>"
                "<arrow id='8' BoundingBox='0 0 9 9' ArrowheadHead='Full' Head3D='9 9 0' Tail3D='0 0 0' Center3D='1 1 0'/>"
                "<graphic id='9' SupersededBy='10' GraphicType='Line' BoundingBox='0 0 1 1'/>"
                "<arrow id='10' BoundingBox='0 0 9 9' ArrowheadHead='Full' Head3D='9 9 0'/>");
  const auto g = objects<PlacedGraphic>(r);
  ASSERT_EQ(g.size(), 8u);
  EXPECT_EQ(g[0]->kind, GRAPHIC_BRACKET_SQUARE);
  EXPECT_EQ(g[1]->kind, GRAPHIC_BRACKET_ROUND);
  // Both brackets get the same pair number because one bracketed group refers to them by id,
  // although the group comes after them.
  EXPECT_EQ(g[0]->pair, 1);
  EXPECT_EQ(g[1]->pair, 1);
  EXPECT_EQ(g[2]->kind, GRAPHIC_ORBITAL_P);
  EXPECT_EQ(g[2]->gflags, 0x10);
  // The symbol is 4 points wide and centred on the box's first point (10, 20), so its corner lies
  // 2 points to the left and above.
  EXPECT_NEAR(g[3]->w, 4 * k, 1e-5);
  EXPECT_NEAR(g[3]->x, (10 - 2) * k, 1e-5);
  EXPECT_NEAR(g[3]->y, (20 - 2) * k, 1e-5);
  EXPECT_EQ(g[4]->gflags, 0x24);
  // Corner radii are in hundredths of a point: 300 is 3 points, or 1.058 mm.
  EXPECT_NEAR(g[4]->corner, 1.058, 1e-3);
  EXPECT_EQ(g[5]->gflags, 0x40);
  EXPECT_TRUE(g[5]->head0);
  // The axis ends are measured from the centre, so the distances 20 and 10 are half extents. The
  // major axis points straight down, which makes the rotation a quarter turn.
  EXPECT_NEAR(g[6]->w, 40 * k, 1e-4);
  EXPECT_NEAR(g[6]->h, 20 * k, 1e-4);
  EXPECT_NEAR(g[6]->rot, 3.14159265 / 2, 1e-5);
  EXPECT_EQ(g[7]->kind, GRAPHIC_LINE);  // the graphic whose arrow lacks Center3D
  EXPECT_EQ(objects<PlacedArrow>(r).size(), 1u);
  // Only the racemic symbol, for which no graphic exists here, counts as skipped.
  EXPECT_EQ(r.report.unsupported_skipped, 1);
}

// An OLE1 object's compound file holding `native` in its "Ole10Native" stream
// behind the given length field.
std::string ole1_file(const std::string& native, uint32_t length) {
  OleFile f;
  std::string stream;
  // The length goes in front of the data, low byte first. It is passed separately from the data so
  // that cases can give a wrong one.
  for (int i = 0; i < 4; ++i) stream.push_back(char(uint8_t(length >> (8 * i))));
  // The stream names start with the byte 1. The literal is split because the C of CompObj is a hex
  // digit and would be taken into the escape. The extra stream means the reader has to find the
  // right one by name.
  f.streams = {{"\x01" "CompObj", "c"}, {"\x01" "Ole10Native", stream + native}};
  std::string out;
  EXPECT_TRUE(write_olecf(f, out));
  return out;
}

TEST(CdxmlReader, EmbeddedPicturesInsideOle1Objects) {
  // More than 4096 bytes, so a compound file keeps it in ordinary sectors, while the short TIFF
  // ends up in the mini stream.
  const std::string bmp = "BM" + std::string(5000, '\x11');
  const std::string tiff = "II*" + std::string(60, '\0');
  const std::string ole = ole1_file(bmp, uint32_t(bmp.size()));
  const std::string z = zlib_compress(reinterpret_cast<const uint8_t*>(ole.data()), ole.size());
  const std::string b64 = base64_encode(z), size = std::to_string(ole.size());
  struct Case {
    const char* what;
    std::string attrs;
    // Whether a picture is expected. If not, the object has to be counted as skipped, so nothing
    // goes missing without a trace.
    bool image;
  };
  // The stated size may be absent, but if given it must match the unpacked length exactly: one
  // less or one more refuses the picture. Cutting nine bytes off removes the zlib checksum and
  // part of the data before it. A native length of 0, or one byte beyond what the stream holds, is
  // refused as well, and so is a picture that is not a bitmap.
  const Case cases[] = {
      {"compressed, size given", "CompressedOLEPictureSize='" + size + "' CompressedOLEPicture='" + b64 + "'", true},
      {"compressed, no size", "CompressedOLEPicture='" + b64 + "'", true},
      {"compressed, size one short", "CompressedOLEPictureSize='" + std::to_string(ole.size() - 1) +
                                         "' CompressedOLEPicture='" + b64 + "'", false},
      {"compressed, size one over", "CompressedOLEPictureSize='" + std::to_string(ole.size() + 1) +
                                        "' CompressedOLEPicture='" + b64 + "'", false},
      {"compressed stream cut short", "CompressedOLEPicture='" + base64_encode(z.substr(0, z.size() - 9)) + "'",
       false},
      {"uncompressed", "OLEPicture='" + base64_encode(ole) + "'", true},
      {"a TIFF inside", "OLEPicture='" + base64_encode(ole1_file(tiff, uint32_t(tiff.size()))) + "'", false},
      {"native length 0", "OLEPicture='" + base64_encode(ole1_file(bmp, 0)) + "'", false},
      {"native length past the stream",
       "OLEPicture='" + base64_encode(ole1_file(bmp, uint32_t(bmp.size() + 1))) + "'", false},
  };
  for (const Case& c : cases) {
    const Read r = read("<embeddedobject " + c.attrs + "/>");
    ASSERT_TRUE(r.ok) << c.what;
    const auto images = objects<PlacedImage>(r);
    ASSERT_EQ(images.size(), c.image ? 1u : 0u) << c.what;
    EXPECT_EQ(r.report.unsupported_skipped, c.image ? 0 : 1) << c.what;
    if (!c.image) continue;
    // Byte for byte the inner bitmap: neither the length field nor anything of the compound file
    // around it may remain.
    EXPECT_EQ(std::string(images[0]->data.begin(), images[0]->data.end()), bmp) << c.what;
    EXPECT_EQ(images[0]->x, 0.0f);
    EXPECT_EQ(images[0]->w, 40.0f) << "no BoundingBox: 40 x 30 mm at the origin";
    EXPECT_EQ(images[0]->h, 30.0f);
  }
}

}  // namespace
}  // namespace quorvane
