/*
 * Pins down the text form of documents, from single numbers up to whole files. Most tests either
 * write a document built in memory and compare the text, or feed hand-written text to the reader
 * and look at the fields it fills. The round trips join both directions: text that was read and
 * written again must not change. Many reader cases feed malformed lines, and the expectations show
 * whether a value is replaced, a line is dropped or a whole object disappears. Molecule sections
 * are also tested alone, mostly with canonical renumbering held off so that atom numbers can be
 * checked as read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "chem/canonical_renumber.h"
#include "chem/smiles_reader.h"
#include "depict/vector_scene.h"
#include "document/document_fixtures.h"
#include "document/molecule_sections.h"
#include "document/qvd_reader.h"
#include "document/qvd_syntax.h"
#include "document/qvd_writer.h"
#include "document/style_keys.h"
#include "layout2d/coordgen_layout.h"

using namespace quorvane;
using quorvane::testing::busy_document;
using quorvane::testing::document_text;

namespace {

// Starts from a default Document, so a test also sees whatever the reader leaves of the defaults.
Document read_text(const std::string& text) {
  Document d;
  read_document_text(text, d);
  return d;
}

// The header line selects the multi-sheet form; without it the blocks in body would be read as a
// single structure.
std::string multi(const std::string& body) { return "# Quorvane document file v3\n" + body; }

// A final newline adds no empty last entry, so the size of the result is the number of written
// lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Reads molecule sections from text into a fresh graph and style.
MoleculeGraph sections(const std::string& text, Style* style_out = nullptr) {
  // The cursor goes straight to the section parser, with no file header or object block around the
  // text.
  LineCursor c = LineCursor::from_text(text);
  MoleculeGraph g;
  Style s;
  parse_molecule_sections(c, g, s);
  if (style_out) *style_out = s;
  return g;
}

// The writer gets a default Style unless one is passed, so a [style] block of defaults follows the
// graph sections.
std::string sections_text(const MoleculeGraph& g, const Style& s = Style{}) {
  std::ostringstream out;
  write_molecule_sections(out, g, s);
  return out.str();
}

// The section rules are checked on the ids as read: canonical renumbering is held
// off (the per-component pass then keeps single-component graphs as they are).
class SectionRules : public ::testing::Test {
 protected:
  // googletest builds a new fixture object for each test, so the hold starts before the test body
  // and ends with it. Tests declared with plain TEST still get the renumbering.
  const RenumberingHeld held;
};

}  // namespace

// Equal texts alone would also pass if the writer and the reader both lost the same record, so the
// test goes on to look for each section header and to compare fields with the fixture.
TEST(QvdRoundTrip, EveryObjectKindAndSectionIsStable) {
  const std::string first = document_text(busy_document());
  const Document read = read_text(first);
  const std::string second = document_text(read);
  EXPECT_EQ(first, second);
  ASSERT_EQ(read.sheets.size(), 2u);
  EXPECT_EQ(read.active_sheet, 1);
  // Object ids are not kept across a save: the objects come back with id 0 and the counter stands
  // at 1 again.
  EXPECT_EQ(read.next_object_id, 1);
  ASSERT_EQ(read.sheets[0].objects.size(), 6u);
  ASSERT_EQ(read.sheets[1].objects.size(), 3u);
  for (const Sheet& s : read.sheets)
    for (const SheetObject& o : s.objects) EXPECT_EQ(o.id(), 0);
  // Every section made it into the text.
  for (const char* header :
       {"[atoms]", "[bonds]", "[smiles_order]", "[stereo_groups]", "[stereo_elements]",
        "[contractions]", "[polymer_sgroups]", "[ring_fills]", "[highlights]", "[orbitals]",
        "[atom_numbers]", "[reaction_centers]", "[label_family]", "[mol_slots]", "[bond_order]",
        "[cycle_tags]", "[charge_marks]", "[style]", "[conformers]", "[queries]", "[identifiers]",
        "[look 1]", "[look 2]", "[object figure 2]", "[object stoichtable 1]", "[object image 0]",
        "[object graphic 5]", "[object text 3]", "[object arrow 2]"})
    EXPECT_NE(first.find(std::string(header) + "\n"), std::string::npos) << header;

  // The structure came back with its records.
  const PlacedFragment& f = *read.sheets[0].objects[0].as_fragment();
  // A second copy built by the fixture serves as the reference, so the comparison does not depend
  // on the written text.
  const PlacedFragment orig = quorvane::testing::busy_fragment();
  EXPECT_EQ(f.graph.live_atom_count, orig.graph.live_atom_count);
  EXPECT_EQ(f.graph.live_bond_count, orig.graph.live_bond_count);
  EXPECT_EQ(f.graph.stereo_elements.size(), 1u);
  EXPECT_EQ(f.graph.conformers.size(), 2u);
  EXPECT_EQ(f.graph.active, 1);
  EXPECT_EQ(f.style, orig.style);
  EXPECT_EQ(f.identifiers, orig.identifiers);
  ASSERT_EQ(f.looks.size(), 2u);
  EXPECT_EQ(f.looks[0].group, 7);
  EXPECT_EQ(f.looks[0].identifiers.smiles, "CCO");
  const PlacedText& t = read.sheets[0].objects[3].get<PlacedText>();
  // A line break inside the text and a backslash at its very end are the two characters the
  // line-based form has to escape.
  EXPECT_EQ(t.text, "CH3COOH\nline 2 ends with \\");
  const PlacedFigure& fig = read.sheets[1].objects[2].get<PlacedFigure>();
  ASSERT_TRUE(fig.drawing);
  EXPECT_EQ(fig.kind, "scheme\nkind");
  EXPECT_EQ(fig.drawing->items.size(), 3u);  // the image item is not stored
  EXPECT_EQ(fig.drawing->items[2].runs[0].text, "OH 100%");
  EXPECT_EQ(fig.drawing->items[1].fill, "-");
  EXPECT_EQ(read.sheets[1].objects[0].get<PlacedImage>().data,
            busy_document().sheets[1].objects[0].get<PlacedImage>().data);
}

// Structures of several components, laid out as drawn structures are, write the
// same text after a read (the reader brings them into canonical order; so does the
// writer).
TEST(QvdRoundTrip, MultiComponentStructuresWriteTheSameTextAgain) {
  // The list includes equal components (Cl.Cl), a mirror-image pair and ions, where the order of
  // components is easily decided by something that a save does not keep.
  for (const char* smiles : {"CNC1=C(O)C=CC=C1.OS(O)(=O)=O", "C=O.NC", "NN.OB1OB(O1)OB2OB(O)O2",
                             "[Na+].CC(=O)[O-]", "Cl.Cl.NCCN", "C[C@H](N)C(=O)O.C[C@@H](N)C(=O)O"}) {
    Document doc;
    doc.sheets.emplace_back();
    PlacedFragment f;
    f.id = 1;
    f.graph = parse_smiles(smiles);
    // Coordinates are part of the written text, so without a layout the comparison would say
    // nothing about drawn structures.
    ASSERT_TRUE(layout_2d(f.graph, 1.0f)) << smiles;
    doc.sheets[0].objects.push_back(f);
    const std::string first = document_text(doc);
    const std::string second = document_text(read_text(first));
    EXPECT_EQ(first, second) << smiles;
    // One more cycle starts from text that has itself been through the reader, to catch an order
    // that settles only later or swings between two states.
    EXPECT_EQ(document_text(read_text(second)), second) << smiles;
  }
}

// The reader leaves its structures stamped as being in canonical order, so that
// writing them again does not rank them; a change to the chemistry makes the
// stamp stale and the writer ranks again, with the same text as a fresh graph.
TEST(QvdRoundTrip, ReadStructuresAreKnownCanonicalUntilChanged) {
  for (const char* smiles : {"c1ccc2ccccc2c1", "[Na+].CC(=O)[O-]", "CC(C)C", "OCCO"}) {
    SCOPED_TRACE(smiles);
    Document doc;
    doc.sheets.emplace_back();
    PlacedFragment f;
    f.id = 1;
    f.graph = parse_smiles(smiles);
    ASSERT_TRUE(layout_2d(f.graph, 1.0f));
    // Parsing and layout do not set the stamp, so the first write has to rank the graph by itself.
    EXPECT_FALSE(known_canonical(f.graph));
    doc.sheets[0].objects.push_back(f);
    const std::string first = document_text(doc);
    Document read = read_text(first);
    MoleculeGraph& g = read.sheets[0].objects[0].get<PlacedFragment>().graph;
    EXPECT_TRUE(known_canonical(g));
    EXPECT_EQ(document_text(read), first);
    // One more charge on the last atom: the graph is no longer known to be in order.
    g.atoms[size_t(g.atom_slot_count - 1)].charge += 1;
    EXPECT_FALSE(known_canonical(g));
    // This write meets a stamp that is set but stale. If the writer trusted it, the atoms would
    // keep the order that fitted the old charge.
    const std::string changed = document_text(read);
    MoleculeGraph fresh = g;
    // Clearing the stamp makes the same graph look as if it had never been ranked, which gives the
    // reference text for the stale case.
    fresh.canonical_stamp = 0;
    read.sheets[0].objects[0].get<PlacedFragment>().graph = fresh;
    EXPECT_EQ(document_text(read), changed);
  }
}

// Escaped text, base64 data and section headers all pass through here, so a carriage return left
// on any kind of line would show up as a difference.
TEST(QvdRoundTrip, CrLfAndLfReadAlike) {
  const std::string lf = document_text(busy_document());
  std::string crlf;
  for (char c : lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  EXPECT_EQ(document_text(read_text(crlf)), document_text(read_text(lf)));
}

TEST(QvdRoundTrip, NumbersIgnoreTheProcessLocale) {
  // A locale with a decimal comma and digit grouping must not reach the file.
  struct Comma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The grouping string holds the byte value 3, not the digit, and means groups of three:
    // 1234567 would come out as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
  };
  // The locale object owns the facet made with new and deletes it with its last reference, so the
  // test must not delete it.
  const std::locale old = std::locale::global(std::locale(std::locale::classic(), new Comma));
  std::ostringstream out;
  // The stream gets the comma locale explicitly, so the writer is tested against both a hostile
  // global locale and a hostile stream.
  out.imbue(std::locale());
  Document d = busy_document();
  d.active_sheet = 1;
  d.sheets[0].objects.emplace_back(PlacedText{});
  // Seven digits are enough to show grouping in an integer, which a decimal comma alone would not
  // reveal.
  d.sheets[0].objects.back().get<PlacedText>().tnum = 1234567;
  write_document(out, d);
  // The global locale is restored before the comparison, so the reference text on the next line is
  // written under the normal one.
  std::locale::global(old);
  EXPECT_EQ(out.str(), document_text(d));
  EXPECT_NE(out.str().find("tnum 1234567\n"), std::string::npos);
}

// Fixes the exact order and the full set of lines for an empty document: a default Document has
// one sheet, and a new key written unconditionally would break this test.
TEST(QvdWriter, NewDocumentIsTenLines) {
  const auto lines = lines_of(document_text(Document{}));
  const std::vector<std::string> expected = {
      "# Quorvane document file v3", "[document]", "sheets 1", "active_sheet 0", "text_em 1",
      "[sheet 0]", "size a4_landscape", "zoom 0", "scroll_x 0", "scroll_y 0"};
  EXPECT_EQ(lines, expected);
}

// The word document selects the sheet form even with v1, and so does v7 without that word, while
// the molecule header and the bare name mean one structure.
TEST(QvdReader, HeaderSelectsTheForm) {
  struct Case {
    const char* header;
    bool sheets;
  };
  for (const Case& c : {Case{"# Quorvane document file v3", true},
                        Case{"# Quorvane molecule file v2", false},
                        Case{"# Quorvane document file v1", true},
                        Case{"# Quorvane file v7", true}, Case{"# Quorvane", false}}) {
    // A sheet block means nothing in the single-structure form, and an
    // [atoms] line means nothing in the multi-sheet form.
    const std::string text = std::string(c.header) +
                             "\n[sheet 0]\n[sheet 1]\n[atoms]\n0 6 0 0 0 -1 0 0 0 0 0 0\n";
    // The same body is read under every header, so the number of sheets tells the forms apart: two
    // in the sheet form, one with a single object otherwise.
    const Document d = read_text(text);
    if (c.sheets) {
      EXPECT_EQ(d.sheets.size(), 2u) << c.header;
    } else {
      ASSERT_EQ(d.sheets.size(), 1u) << c.header;
      ASSERT_EQ(d.sheets[0].objects.size(), 1u) << c.header;
    }
  }
}

// Older files hold one molecule and no sheet or object blocks. The reader wraps it in a sheet and
// places it at (40, 40), and the [style] block goes to that structure.
TEST(QvdReader, LegacySingleStructureForm) {
  const std::string text =
      "# Quorvane molecule file v2\n"
      "[atoms]\n# id elem ...\n0 6 0 0 0 -1 0 0 0 0 0 0\n1 8 0 0 0 -1 0 0 1.5 0 0 0\n"
      "[bonds]\n0 0 1 2 0 0 0\n[style]\nbond_length 30\n";
  const Document d = read_text(text);
  ASSERT_EQ(d.sheets.size(), 1u);
  ASSERT_EQ(d.sheets[0].objects.size(), 1u);
  const PlacedFragment& f = *d.sheets[0].objects[0].as_fragment();
  EXPECT_EQ(f.x, 40);
  EXPECT_EQ(f.y, 40);
  EXPECT_EQ(f.graph.live_atom_count, 2);
  EXPECT_EQ(f.graph.bonds[0].bond_type, BT_DOUBLE);
  EXPECT_EQ(f.style.bond_length, 30);
  // An empty file is one empty structure at (40, 40).
  const Document empty = read_text("");
  ASSERT_EQ(empty.sheets[0].objects.size(), 1u);
  EXPECT_EQ(empty.sheets[0].objects[0].as_fragment()->graph.live_atom_count, 0);
}

// Each case reads a small file of its own into the same variable, so no state carries over from
// one to the next.
TEST(QvdReader, BlocksAndSheets) {
  // Only a document block: one default sheet, active index repaired.
  Document d = read_text(multi("[document]\nactive_sheet 3\n"));
  EXPECT_EQ(d.sheets.size(), 1u);
  EXPECT_EQ(d.active_sheet, 0);
  // The index of the last sheet is kept; one past it and below zero are repaired.
  for (const auto& [index, expected] : {std::pair{"1", 1}, {"2", 0}, {"-1", 0}}) {
    // With two sheets the valid indexes are 0 and 1: 1 is kept, while 2 and -1 both fall back to
    // 0.
    d = read_text(multi(std::string("[document]\nactive_sheet ") + index + "\n[sheet 0]\n[sheet 1]\n"));
    ASSERT_EQ(d.sheets.size(), 2u);
    EXPECT_EQ(d.active_sheet, expected) << index;
  }
  // An object before the first sheet lands on its own default sheet.
  d = read_text(multi("[object text 0]\ntext a\n[sheet 0]\n"));
  // The later [sheet 0] does not reuse the default sheet made for the early object, so its number
  // is no index into the list.
  EXPECT_EQ(d.sheets.size(), 2u);
  EXPECT_EQ(d.sheets[0].objects.size(), 1u);
  // Unknown blocks are skipped whole; stray lines between blocks too.
  d = read_text(multi("stray\n[sheet 0]\n[mystery]\nx 5\n[object arrow 0]\nx1 3\n"));
  ASSERT_EQ(d.sheets[0].objects.size(), 1u);
  EXPECT_EQ(d.sheets[0].objects[0].get<PlacedArrow>().x1, 3);
  // Text sizes of files without text_em are converted.
  d = read_text(multi("[sheet 0]\n[object text 0]\nfont_size 12\n"));
  // Size 12 becomes 9.8 here, while the text_em 1 line in the next case marks the sizes as already
  // converted and keeps 12. Without that mark a size would shrink again at each save and read.
  EXPECT_FLOAT_EQ(d.sheets[0].objects[0].get<PlacedText>().font_size, 9.8f);
  d = read_text(multi("[document]\ntext_em 1\n[sheet 0]\n[object text 0]\nfont_size 12\n"));
  EXPECT_FLOAT_EQ(d.sheets[0].objects[0].get<PlacedText>().font_size, 12.0f);
  // Looks: the later of two look blocks 2 wins, 0 is dropped, 3 grows the list.
  d = read_text(multi(
      "[sheet 0]\n[object fragment 0]\n[atoms]\n[look 2]\ngroup 1\n[look 2]\ngroup 5\n[look 0]\n"
      "group 9\n[look 3]\nname x\n"));
  const PlacedFragment& f = *d.sheets[0].objects[0].as_fragment();
  ASSERT_EQ(f.looks.size(), 3u);
  // Look n is stored at index n - 1. The first entry exists only because look 2 made the list
  // grow, so it keeps the defaults, and the dropped look 0 must not leak its group 9 into it.
  EXPECT_EQ(f.looks[0].group, 0);
  EXPECT_EQ(f.looks[1].group, 5);
  EXPECT_EQ(f.looks[2].identifiers.name, "x");  // not a Style key
}

// Sheet keys are read line by line, and a bad line costs only itself: of the three rlogic lines,
// number 40 and the one without an occurrence are dropped and number 3 stays.
TEST(QvdReader, SheetKeys) {
  Document d = read_text(multi(
      "[sheet 0]\nsize custom 300 200\nrlogic 3 0 1 >=2\nrlogic 40 0 1 >0\nrlogic 4 0 1\n"
      "cycle_nodes 2 1 200 3\ncycle_step 2 5 1 0 1 2 3\ncycle_branch 2 1 0 1.5 1 0\n"
      "cycle 7 0 ff00 nan 4\nediag_level 1 -12.5\tTS\tTS-one\nediag_level 1 7\n"
      "ediag_title 1  two  spaces\n[sheet 1]\nsize custom\n[sheet 2]\nsize a3\n"));
  const Sheet& s = d.sheets[0];
  EXPECT_EQ(s.size, PAGE_CUSTOM);
  EXPECT_EQ(s.page_width, 300);
  ASSERT_EQ(s.rlogic.size(), 1u);
  EXPECT_EQ(s.rlogic.at(3).occurrence, ">=2");
  EXPECT_TRUE(s.rlogic.at(3).rest_h);
  // Cycle 2 has no cycle line of its own; its first part line creates it, ahead of cycle 7.
  ASSERT_EQ(s.cycles.size(), 2u);
  // Node 200 is left out and the others close up, so 1 200 3 becomes 1, 3.
  EXPECT_EQ(s.cycles[0].nodes, (std::vector<uint8_t>{1, 3}));
  // Naming step 5 makes the list grow to six entries, with defaults in the steps before it.
  EXPECT_EQ(s.cycles[0].steps.size(), 6u);
  EXPECT_TRUE(s.cycles[0].steps[5].reversible);
  EXPECT_EQ(s.cycles[0].steps[5].bow, 3);
  ASSERT_EQ(s.cycles[0].branches.size(), 1u);
  EXPECT_EQ(s.cycles[0].branches[0].position, -1);
  EXPECT_FALSE(s.cycles[0].branches[0].label);
  EXPECT_FALSE(s.cycles[1].clockwise);
  EXPECT_EQ(s.cycles[1].color, 0xFF00u);
  EXPECT_EQ(s.cycles[1].stroke, 1.75f);  // "nan" stops the line ...
  EXPECT_EQ(s.cycles[1].clearance, 0);   // ... and the gap reads as 0
  ASSERT_EQ(s.energy_diagrams.size(), 1u);
  const EnergyDiagram& e = s.energy_diagrams[0];
  ASSERT_EQ(e.levels.size(), 2u);
  EXPECT_EQ(e.levels[0].value, -12.5f);
  // Tabs separate the value, its text and the name, so both texts may contain spaces. The second
  // level has no tabs, and its text is empty.
  EXPECT_EQ(e.levels[0].value_text, "TS");
  EXPECT_EQ(e.levels[0].name, "TS-one");
  EXPECT_EQ(e.levels[1].value_text, "");
  // Only the one space after the diagram number is a separator; the second belongs to the title.
  EXPECT_EQ(e.title, " two  spaces");
  // A custom size without dimensions stays custom with width 0, whereas the unknown name a3 on the
  // next sheet falls back to A4 landscape.
  EXPECT_EQ(d.sheets[1].page_width, 0);
  EXPECT_EQ(d.sheets[1].size, PAGE_CUSTOM);
  EXPECT_EQ(d.sheets[2].size, PAGE_A4_LANDSCAPE);
}

// Covers values that are out of range, unreadable or missing. Most are replaced inside the object,
// but an image without usable data is dropped as a whole, which shifts the positions of the
// objects after it.
TEST(QvdReader, ObjectKeys) {
  Document d = read_text(multi(
      "[sheet 0]\n"
      "[object arrow 0]\nx1 0\ny1 0\nx2 10\ny2 0\ntype reaction\nwidth 2\ntails 1 2 3 4 5\n"
      "[object arrow 1]\nx2 10\ncx 5\ncy 0.2\n"
      "[object text 2]\ntalign 7\ntlsp 0.5\ntwrap -3\ntchem 0\n"
      "[object text 3]\ntlsp 5\n"
      "[object graphic 4]\nkind sym_nothing\nlw 2\nq 1 0 x 0\ndotted nan\nhead0 0\n"
      "[object image 5]\nx 1\n"
      "[object image 6]\ndata ==\n\n"
      "[object stoichtable 7]\nrowlabel early\nrow 0 1 2 3 -1 4 5 6 7 8 9 10 11\n"
      "row 1 1 2 3 -1 4 5 6 7 8 9 10 11 CH4\nrowlabel methane gas\nview 0\n"));
  const auto& o = d.sheets[0].objects;
  // One image has no data line and the data of the other decodes to no bytes, so the stoichiometry
  // table ends up at index 5.
  ASSERT_EQ(o.size(), 6u);  // both images dropped
  const PlacedArrow& a = o[0].get<PlacedArrow>();
  EXPECT_EQ(a.type, 0);
  EXPECT_EQ(a.stroke, 3.5f);
  // The line lists five tails and four are kept.
  EXPECT_EQ(a.tails.size(), 4u);
  // No cx line was given; the bend point of a straight arrow from 0 to 10 lies at 5.
  EXPECT_EQ(a.cx, 5);  // put on the midpoint
  EXPECT_EQ(o[1].get<PlacedArrow>().cy, 0.2f);
  const PlacedText& t = o[2].get<PlacedText>();
  EXPECT_EQ(t.talign, 0);
  // Line spacing is clamped to 0.8 at the low end and to 3 at the high end: 0.5 is raised here,
  // and 5 is lowered in the next text object.
  EXPECT_EQ(t.tlsp, 0.8f);
  EXPECT_EQ(t.twrap, 0);
  EXPECT_FALSE(t.tchem);
  EXPECT_EQ(o[3].get<PlacedText>().tlsp, 3.0f);
  // This object has no tchem line, so the default is true; the 0 in the object before it turns it
  // off.
  EXPECT_TRUE(o[3].get<PlacedText>().tchem);
  const PlacedGraphic& g = o[4].get<PlacedGraphic>();
  EXPECT_EQ(g.kind, 0);
  EXPECT_EQ(g.stroke, 3.5f);
  // An unreadable number inside q counts as 0 and the fields after it keep their places.
  EXPECT_EQ(g.q, (std::array<float, 4>{1, 0, 0, 0}));
  // Any value other than zero switches the flag on, and NaN compares unequal to zero.
  EXPECT_TRUE(g.dotted);
  EXPECT_FALSE(g.head0);
  const PlacedStoichTable& tb = o[5].get<PlacedStoichTable>();
  // Row 0 ends without a formula and is dropped. A rowlabel applies to the row read before it, so
  // the early one has nothing to attach to.
  ASSERT_EQ(tb.rows.size(), 1u);
  EXPECT_EQ(tb.rows[0].formula, "CH4");
  EXPECT_EQ(tb.rows[0].label, "methane gas");
  EXPECT_EQ(tb.rows[0].limiting, stoichtab::LimitingMode::Auto);
  EXPECT_EQ(tb.rows[0].purity_pct, 11);
  EXPECT_EQ(tb.view_layout, 255);
}

// The writer leaves out what the reader would restore anyway and replaces codes it has no name
// for, so the test counts whole lines and also checks that some words are absent.
TEST(QvdWriter, ObjectForms) {
  Document d;
  PlacedArrow near_mid;
  near_mid.x2 = 10;
  near_mid.cx = 5;
  // The midpoint of this arrow is (5, 0). An offset of 0.05 counts as straight, while the reader
  // test above keeps 0.2.
  near_mid.cy = 0.05f;
  PlacedArrow short_spline;
  short_spline.x2 = 10;
  // Six numbers make three points, too few for the writer to emit a spline.
  short_spline.spline = {0, 0, 1, 1, 2, 2};
  short_spline.cx = 5;
  short_spline.cy = 3;
  PlacedArrow odd;
  odd.type = 42;
  PlacedGraphic g;
  g.kind = 99;
  g.rot = std::nanf("");
  PlacedStoichTable tb;
  tb.view_layout = 1;
  d.sheets[0].objects = {near_mid, short_spline, odd, g, tb};
  d.sheets[0].cycles.push_back(CatalyticCycle{});
  d.sheets[0].cycles[0].id = 1;
  d.sheets[0].cycles[0].color = 0xFF00;
  const std::string text = document_text(d);
  const auto lines = lines_of(text);
  auto count = [&](const std::string& l) { return std::count(lines.begin(), lines.end(), l); };
  EXPECT_EQ(count("cy 0.05"), 0);
  EXPECT_EQ(count("cx 5"), 1);  // the short spline's bend is kept, its spline is not
  EXPECT_EQ(text.find("spline"), std::string::npos);
  // All three arrows count here: two have the default type, and the unknown 42 falls back to the
  // same name.
  EXPECT_EQ(count("type simple"), 3);
  EXPECT_EQ(count("kind line"), 1);
  EXPECT_EQ(count("rot nan"), 1);
  EXPECT_EQ(text.find("view"), std::string::npos);
  EXPECT_EQ(text.find("solvent"), std::string::npos);
  EXPECT_EQ(count("cycle 1 1 ff00 1.75 2.1"), 1);
  // Read back: the near-midpoint arrow is straight again.
  const Document r = read_text(text);
  EXPECT_EQ(r.sheets[0].objects[0].get<PlacedArrow>().cy, 0);
  EXPECT_EQ(r.sheets[0].objects[1].get<PlacedArrow>().cy, 3);
}

// A drawing item that cannot be read in full is dropped without harming its neighbours: of the six
// p lines only the fourth and fifth survive.
TEST(QvdFigure, BlockRules) {
  const std::string base = "[sheet 0]\n[object figure 0]\nsw 200\nsh 100\n";
  Document d = read_text(multi(base +
                               "p 5 - - 0 0 0 0 0 0 0 - 0\n"
                               "p 7 - - 0 0 0 0 0 0 0 - 0\n"
                               "p 1 - %23000 1 0 0 0 0 0 0 - 2 0 0 1\n"
                               "p p 0 %2D - 0 0 0 0 0 0 0 Liberation%20Sans 1 1.5 2\n"
                               "p 3 - - 0 0 0 0 0 0 0 - 1 4 5 r 1 12 0 0 -1 -1 - - OH x\n"
                               "p 3 - - 0 0 0 0 0 0 0 - 1 4 5 q\n"));
  ASSERT_EQ(d.sheets[0].objects.size(), 1u);
  const VectorScene& s = *d.sheets[0].objects[0].get<PlacedFigure>().drawing;
  // Kinds 5 and 7 are refused, the third line announces two points but gives three numbers, and
  // the last has q where a text run needs r.
  ASSERT_EQ(s.items.size(), 2u);
  EXPECT_EQ(s.items[0].fill, "-");
  // Fields are separated by spaces, so a space within one is written as %20 and decoded after the
  // split.
  EXPECT_EQ(s.items[0].font_family, "Liberation Sans");
  EXPECT_EQ(s.items[1].runs[0].text, "OH");
  // Without a positive size the figure disappears.
  EXPECT_TRUE(read_text(multi("[sheet 0]\n[object figure 0]\nsh 5\n")).sheets[0].objects.empty());
  // Item numbers: two decimals without trailing zeros, -0 as 0.
  Document w;
  PlacedFigure fig;
  auto scene = std::make_shared<VectorScene>();
  scene->width = 1;
  scene->height = 1;
  SceneItem it;
  it.kind = 1;
  it.stroke_width = 1.5f;
  it.radius = 2;
  // Rounded to two decimals this is minus zero, which must not reach the file as -0.
  it.dash = -0.001f;
  it.gap = 12.344f;
  scene->items.push_back(it);
  fig.drawing = scene;
  w.sheets[0].objects.emplace_back(fig);
  const std::string text = document_text(w);
  EXPECT_NE(text.find("p 1 - - 1.5 2 0 12.34 0 0 0 - 0\n"), std::string::npos) << text;
  // A figure with an empty kind and no group writes neither key.
  EXPECT_EQ(text.find("kind"), std::string::npos);
  EXPECT_EQ(text.find("group"), std::string::npos);
}

// Numbers are written with six significant digits, so 123456789 loses its tail. Parsing takes the
// longest valid prefix and gives 0 when there is none.
TEST(QvdSyntax, NumberForms) {
  using namespace quorvane::qvd;
  EXPECT_EQ(format_float(297), "297");
  EXPECT_EQ(format_float(1.75f), "1.75");
  EXPECT_EQ(format_float(1.0 / 3), "0.333333");
  EXPECT_EQ(format_float(1e-7), "1e-07");
  EXPECT_EQ(format_float(123456789), "1.23457e+08");
  EXPECT_EQ(format_float(std::nan("")), "nan");
  EXPECT_EQ(format_float(-HUGE_VAL), "-inf");
  EXPECT_EQ(format_hex6(0x1A1A1A), "1a1a1a");
  EXPECT_EQ(format_hex(0xFF00), "ff00");
  EXPECT_EQ(parse_float("  -1.5e2xyz"), -150);
  EXPECT_TRUE(std::isnan(parse_float("NaN")));
  EXPECT_EQ(parse_float("Infinity"), HUGE_VAL);
  EXPECT_EQ(parse_float("abc"), 0);
  EXPECT_EQ(parse_float("1e999"), HUGE_VAL);
  EXPECT_EQ(parse_float("+.5"), 0.5);
  EXPECT_EQ(parse_int(" -12abc"), -12);
  EXPECT_EQ(parse_int("x"), 0);
  // parse_int does not limit its result to a byte; the cast wraps 257 to 1, so callers with narrow
  // fields must check the range first.
  EXPECT_EQ(uint8_t(parse_int("257")), 1);
  EXPECT_EQ(parse_hex(" 0x1A1a1azz"), 0x1A1A1Au);
  // The reader splits by what each type accepts, not only at spaces: an integer read stops at the
  // point in 12.5.
  FieldReader in("12.5 7 nan 3");
  int64_t i = 0;
  double f = 0;
  EXPECT_TRUE(in.read(i));
  EXPECT_EQ(i, 12);
  EXPECT_TRUE(in.read(f));  // ".5" is left for the next field, as stream extraction does
  EXPECT_EQ(f, 0.5);
  EXPECT_TRUE(in.read(i));
  EXPECT_FALSE(in.read(f));  // nan does not parse in this form ...
  EXPECT_FALSE(in.read(i));  // ... and the reader stays failed
}

TEST(QvdSyntax, EscapesAndBase64) {
  using namespace quorvane::qvd;
  // The backslash is doubled as well as the line break being replaced; otherwise a backslash
  // followed by n in the text would come back as a line break.
  EXPECT_EQ(escape_text("a\\n\nb"), "a\\\\n\\nb");
  EXPECT_EQ(unescape_text(escape_text("a\\n\nb\\")), "a\\n\nb\\");
  // An unknown escape and a lone backslash at the end are kept as they stand, so reading never
  // loses characters.
  EXPECT_EQ(unescape_text("\\x\\"), "\\x\\");
  const std::vector<uint8_t> bytes = {0, 1, 2, 250, 251, 252, 253};
  const std::string b64 = base64_encode(bytes);
  // Seven bytes are two groups of three and one left over, hence the two padding signs. The
  // decoder skips line breaks and does not need the padding.
  EXPECT_EQ(b64, "AAEC+vv8/Q==");
  EXPECT_EQ(base64_decode_bytes("AAEC\n+vv8\r\n/Q=="), bytes);
  EXPECT_EQ(base64_decode_bytes("AAEC+vv8/Q"), bytes);
}

// The key order and the number forms are fixed here, since every saved structure carries this
// block.
TEST(StyleKeys, DefaultStyleAndReading) {
  std::ostringstream out;
  write_style_keys(out, Style{});
  const std::vector<std::string> expected = {
      "bond_length 40", "bond_width 2", "double_bond_gap 6", "triple_bond_gap 6",
      "inner_bond_gap 6", "inner_bond_length_ratio 0.72", "inner_bond_width 0", "bond_shorten 0",
      "bond_shorten_labeled 10", "font_size 27", "font_family Arial", "label_bold 0",
      "label_italic 0", "show_carbons 0", "show_hydrogens 1", "show_charges 1",
      "aromatic_lowercase 0", "label_margin 0.16", "label_flip 1", "wedge_width 6",
      "hash_spacing 0", "padding 20", "bond_color #1a1a1a", "background white"};
  EXPECT_EQ(lines_of(out.str()), expected);

  Style s;
  EXPECT_TRUE(read_style_key("font_family", "  Liberation  Sans  \r", s));
  // Blanks and the carriage return are trimmed at both ends, but the double space inside the name
  // is part of it.
  EXPECT_EQ(s.font_family, "Liberation  Sans");
  read_style_key("depiction", " 5", s);
  EXPECT_EQ(s.depiction, 0);
  s.atom_map_mode = 1;
  read_style_key("atom_map_mode", " 2", s);
  EXPECT_EQ(s.atom_map_mode, 1);
  read_style_key("element_color", " 0 red", s);
  read_style_key("element_color", " 119 red", s);
  read_style_key("element_color", " 6 red blue", s);
  // Elements 0 and 119 are outside the accepted range, and only the first word after the number is
  // taken as the colour.
  EXPECT_EQ(s.element_color, (std::map<int32_t, std::string>{{6, "red"}}));
  read_style_key("bond_width", " oops", s);
  // parse_float alone would give 0 for this text, but the width still stands at its default of 2.
  EXPECT_EQ(s.bond_width, 2);
  // A false result tells the caller that the key is not a style key, which lets a look block hold
  // style and identifier lines side by side.
  EXPECT_FALSE(read_style_key("name", " x", s));
  // Only the IUPAC name: no identifiers block.
  CompoundIdentifiers ids;
  ids.iupac = "ethanol";
  EXPECT_FALSE(identifiers_worth_writing(ids));
}

// Removing atom 2 leaves a gap in the slots, and the writer closes it: slots 3 and 4 become 2 and
// 3 in the atom rows and in the bond.
TEST_F(SectionRules, NumberingAndTrailingColumns) {
  MoleculeGraph g;
  for (int i = 0; i < 5; ++i) g.add_atom(6, 0, 0, 0, -1, 0, false, float(i), 0, 0);
  g.add_bond(3, 4);
  g.remove_atom(2);
  g.atoms[1].spin = 2;
  const auto lines = lines_of(sections_text(g));
  EXPECT_EQ(lines[2], "0 6 0 0 0 -1 0 0 0 0 0 0");
  // Trailing columns are written only when one of them is set. The spin is the last column, so the
  // zeros before it have to be written too.
  EXPECT_EQ(lines[3], "1 6 0 0 0 -1 0 0 1 0 0 0 0 0 0 0 2");
  EXPECT_EQ(lines[4], "2 6 0 0 0 -1 0 0 3 0 0 0");
  EXPECT_EQ(lines[8], "0 2 3 1 0 0 0");
  EXPECT_EQ(lines[9], "[smiles_order]");
  // The bonds are already in their drawing order, so the section would add nothing.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "[bond_order]"), 0);
}

// Atoms are stored by row position, not by the id written in the first column: the row marked 7
// becomes atom 0. That makes 7 out of range as a bond end.
TEST_F(SectionRules, ReaderRules) {
  Style style;
  const MoleculeGraph g = sections(
      "stray before any header\n"
      "[atoms]\n"
      "7 6 0 0 0 -1 1 0 0 0 0\n"          // no atom map: defaults
      "1 6 0 0 0 -1 0 0 nan 1 x 5\n"       // NaN and a non-number coordinate
      "2 6 0 0 0 -1 0 0 1 1 0 -4 0 0 0 -3 -1\n"
      "3 6 0 0 0 -1 0 0 1 1 0 0 0 0 0 0 12\n"
      "3 6 0 0 0 -1 0 0\n"                  // too short: skipped
      "[bonds]\n"
      "0 0 1 1 0 0 0\n"
      "1 0 0 1 0 0 0\n"                     // equal ends: skipped, no exception
      "2 0 7 1 0 0 0\n"                     // atom 7 was never read
      "3 2 3 2 0 0 0 0 0 9\n"
      "[smiles_order]\n"
      "0 3 1 2\n"                           // announces three, lists two
      "[stereo_groups]\n"
      "0 1 0\n"
      "1 3 1\n"
      "[stereo_elements]\n"
      "5 1 -1 -1 -1 -1 -1 -1 -1 0 1 0\n"
      "2 1 -1 0 1 0 0 1 1 0 1 100000\n"
      "[style]\n"
      "bond_length 33\n"
      "cas 123\n"
      "[mystery]\n",
      &style);
  ASSERT_EQ(g.live_atom_count, 4);
  EXPECT_EQ(g.atoms[0].atom_map, 0);
  // A row without the trailing columns leaves the spin at 255, while an oversized value such as 12
  // is cut to 9 further down.
  EXPECT_EQ(g.atoms[0].spin, 255);
  EXPECT_TRUE(std::isnan(g.atoms[1].x));
  EXPECT_EQ(g.atoms[1].y, 1);
  EXPECT_EQ(g.atoms[1].z, 0);
  EXPECT_EQ(g.atoms[2].atom_map, 0);  // negative maps become 0
  EXPECT_EQ(g.atoms[2].group, 0);
  EXPECT_EQ(g.atoms[3].spin, 9);
  EXPECT_EQ(g.live_bond_count, 2);
  // Skipped rows leave no gap, so the bond written with id 3 is now bond 1.
  EXPECT_EQ(g.bonds[1].dblpos, 0);   // 9 is out of range
  EXPECT_TRUE(g.smiles_order.empty());
  EXPECT_TRUE(g.stereo_groups.empty());  // atom 0 lost its mark: not a stereocentre
  EXPECT_TRUE(g.stereo_elements.empty());
  EXPECT_EQ(style.bond_length, 33);
}

// Atoms 0, 1 and 2 form a triangle and 3, 4 and 5 stand alone, which gives each section something
// valid to refer to and something that must be refused.
TEST_F(SectionRules, DisplayAndQueryRules) {
  const std::string atoms =
      "[atoms]\n0 6 0 0 0 -1 0 0 0 0 0 0\n1 6 0 0 0 -1 0 0 1 0 0 0\n2 6 0 0 0 -1 0 0 0 1 0 0\n"
      "3 6 0 0 0 -1 0 0 2 2 0 0\n4 6 0 0 0 -1 0 0 3 3 0 0\n5 6 0 0 0 -1 0 0 4 4 0 0\n"
      "[bonds]\n0 0 1 1 0 0 0\n1 1 2 1 0 0 0\n2 2 0 1 0 0 0\n";
  const MoleculeGraph g = sections(
      atoms +
      "[contractions]\n3 0 Ph\n4 2 5 Et\n"
      "[polymer_sgroups]\n9 7 -1 0 2 0 1 -\n1 0 0 5 1 9 n\n"
      "[ring_fills]\n255 2 0 1\n255 3 0 1 3\n255 3 0 1 2\n"
      "[highlights]\n1 40 1 0.1 5 1 0 0\n1 nan 0 1 0 0 1 2\n1 2 0 1 0 0 0\n"
      "[orbitals]\n0 1 -1 0 1 7 0 5 9 1 -2\n0 7 -1 0 1 1 1 5 0\n"
      "[label_family]\n1    DejaVu  Sans   \n2   \n"
      "[conformers]\nactive 3\nfallback 1\nc 0 energy -1.5 junk 4\n"
      "a 0 0 0 0\na 1 0 0 0\na 2 0 0 0\na 3 0 0 0\na 4 0 0 0\na 5 1 1 1\n"
      "c 1\na 0 0 0 0\na 1 0 0 0\na 2 0 0 0\na 3 0 0 0\na 4 0 0 0\n"
      "[queries]\n"
      "a 0 G Z\na 1 L 1 7 8\nb 0 5 0\nb 1 2 1\nmember 40\np 2 4\np 3 5\n"
      "row name~one 1=Me 2=two~words last\n");
  ASSERT_EQ(g.contractions.size(), 1u);
  // A contraction that lists no hidden atoms only changes the label. The second line announces two
  // atoms and gives one, so it is dropped.
  EXPECT_EQ(g.contractions[0].head, 3);
  EXPECT_EQ(g.contractions[0].relabel_only, 1);
  ASSERT_EQ(g.polymer_sgroups.size(), 1u);  // the second's only atom (9) is invalid
  EXPECT_EQ(g.polymer_sgroups[0].type, 4);
  EXPECT_EQ(g.polymer_sgroups[0].connect, 2);
  EXPECT_EQ(g.polymer_sgroups[0].label, "");
  // Two atoms are no ring, and 0, 1, 3 is not one either because atom 3 has no bonds; only the
  // triangle stays.
  ASSERT_EQ(g.ring_fills.size(), 1u);
  // The third highlight names neither atoms nor bonds and is dropped, while the other two survive
  // with their widths corrected.
  ASSERT_EQ(g.highlights.size(), 2u);
  EXPECT_EQ(g.highlights[0].width, 16);
  EXPECT_EQ(g.highlights[0].atom_scale, 0.5f);
  EXPECT_EQ(g.highlights[0].mark, 0);
  EXPECT_EQ(g.highlights[1].width, 16);  // NaN width
  EXPECT_EQ(g.highlights[1].bonds, std::vector<int32_t>{2});
  ASSERT_EQ(g.orbitals.size(), 1u);
  EXPECT_EQ(g.orbitals[0].occupancy, 3);
  EXPECT_EQ(g.orbitals[0].layer, 0);
  EXPECT_EQ(g.orbitals[0].scale, 1);
  EXPECT_EQ(g.orbitals[0].hyb_override, 3);
  EXPECT_EQ(g.label_family.at(1), "DejaVu  Sans");
  EXPECT_EQ(g.label_family.count(2), 0u);
  ASSERT_EQ(g.conformers.size(), 1u);  // the second misses atom 5
  EXPECT_EQ(g.conformers[0].energy, -1.5);
  // Three conformers in, at most one out: the index 3 no longer refers to anything and falls back
  // to the first.
  EXPECT_EQ(g.active, 0);
  EXPECT_EQ(g.fallback, 1);
  EXPECT_EQ(g.atom_queries.size(), 1u);
  EXPECT_EQ(g.atom_queries.at(1).elements, (std::vector<int32_t>{7, 8}));
  // The atom carrying the element list loses its own element, since the list now says what it may
  // be.
  EXPECT_EQ(g.atoms[1].elem, 0);
  EXPECT_EQ(g.bond_queries.size(), 1u);
  EXPECT_EQ(g.member, 0);
  EXPECT_EQ(g.attachment_points.size(), 1u);
  ASSERT_EQ(g.rgroup_rows.size(), 1u);
  // A tilde stands for a space in names and values, because spaces separate the fields of the row.
  EXPECT_EQ(g.rgroup_rows[0].name, "name one");
  EXPECT_EQ(g.rgroup_rows[0].values.at(2), "two words");
}

TEST_F(SectionRules, BondOrderRanks) {
  MoleculeGraph g = sections(
      "[atoms]\n0 6 0 0 0 -1 0 0 0 0 0 0\n1 6 0 0 0 -1 0 0 1 0 0 0\n2 6 0 0 0 -1 0 0 0 1 0 0\n"
      "3 6 0 0 0 -1 0 0 1 1 0 0\n"
      "[bonds]\n0 0 1 1 0 0 0\n1 1 2 1 0 0 0\n2 2 3 1 0 0 0\n"
      "[bond_order]\n2 0\n0 1\n1 2\n");
  // The ranks become serial numbers: bond 2 has rank 0 and is now the earliest, followed by bonds
  // 0 and 1.
  EXPECT_LT(g.bonds[2].serial, g.bonds[0].serial);
  EXPECT_LT(g.bonds[0].serial, g.bonds[1].serial);
  // The counter must lie beyond the restored serials, or a bond added later would sort among the
  // old ones.
  EXPECT_GT(g.next_bond_serial, g.bonds[1].serial);
  const std::string text = sections_text(g);
  EXPECT_NE(text.find("[bond_order]\n# bond_id rank"), std::string::npos);
  EXPECT_NE(text.find("2 0\n0 1\n1 2\n[style]"), std::string::npos);
}

#include "chem/canonical_renumber.h"
#include "document/figures.h"

// The drawing is fitted into the frame without distortion and centred in the spare room: 100 / 200
// gives 0.5 and 100 / 100 gives 1, and the smaller one counts.
TEST(QvdFigure, DrawingFrame) {
  PlacedFigure f;
  float s = 0, left = 0, top = 0;
  EXPECT_FALSE(figure_drawing_frame(f, s, left, top));  // no drawing
  auto scene = std::make_shared<VectorScene>();
  scene->width = 200;
  scene->height = 100;
  f.drawing = scene;
  // A negative width means that the frame was drawn towards the left, so it spans 50 to 150 and
  // the fit must use its absolute size.
  f.x = 150, f.y = 10, f.w = -100, f.h = 100;
  ASSERT_TRUE(figure_drawing_frame(f, s, left, top));
  EXPECT_FLOAT_EQ(s, 0.5f);
  EXPECT_FLOAT_EQ(left, 50);       // between x 50 and 150
  EXPECT_FLOAT_EQ(top, 10 + 25);   // 50 high, centred
  f.w = 0;
  EXPECT_FALSE(figure_drawing_frame(f, s, left, top));
}

// Uses plain TEST, not the SectionRules fixture, because here the renumbering has to run while the
// sections are read.
TEST(MoleculeSections, CanonicalOrderCarriesConformerRows) {
  // Written in an order the canonical numbering changes; each conformer row must
  // stay with its atom (row x = element number).
  const MoleculeGraph g = sections(
      "[atoms]\n0 17 0 0 0 -1 0 0 0 0 0 0\n1 6 0 0 0 -1 0 0 1 0 0 0\n2 8 0 0 0 -1 0 0 2 0 0 0\n"
      "3 7 0 0 0 -1 0 0 3 0 0 0\n"
      "[bonds]\n0 0 1 1 0 0 0\n1 1 2 1 0 0 0\n2 2 3 1 0 0 0\n"
      "[conformers]\nactive 0\nfallback 0\nc 0 energy 1\n"
      "a 0 17 0 0\na 1 6 0 0\na 2 8 0 0\na 3 7 0 0\n");
  ASSERT_EQ(g.conformers.size(), 1u);
  for (int32_t a : g.atom_slots()) EXPECT_EQ(g.conformers[0].coords[size_t(a)][0], g.atoms[size_t(a)].elem);
  // The stamp ties the conformers to the topology they belong to. Renumbering changes the graph,
  // so the stamp has to match the hash of the final order.
  EXPECT_EQ(g.conformer_stamp, g.topology_hash());
  // Reading is idempotent: the result is in canonical order already.
  const MoleculeGraph again = canonical_renumber_components(g);
  for (int32_t a : g.atom_slots()) EXPECT_EQ(again.atoms[size_t(a)].elem, g.atoms[size_t(a)].elem);
}
