// RXN and RDF files: reading into reactions, placing them on sheets, writing.
#include <gtest/gtest.h>

#include <sstream>

#include "chem/smiles_reader.h"
#include "formats/molfile/molfile_test_util.h"
#include "formats/molfile/reaction_import.h"
#include "formats/molfile/rxn_reader.h"
#include "formats/molfile/rxn_writer.h"
#include "support/graph_builder.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"
#include "layout2d/coordgen_layout.h"

namespace quorvane {
namespace {

using test::build_graph;
using test::text_lines;

// A drawn species: the SMILES laid out, then moved by (dx, dy).
MoleculeGraph drawn(const char* smiles, float dx = 0, float dy = 0) {
  MoleculeGraph g = parse_smiles(smiles);
  layout_2d(g, 1.0f);
  translate_graph(g, dx, dy);
  return g;
}

// Defaults give a nameless V2000 block marked as 2D. Passing two_d as false changes what the
// writer says about the coordinates, not the coordinates themselves; the import tests use that to
// make a species that has to be laid out again.
std::string mol_block(const MoleculeGraph& g, const std::string& name = "", int version = 1,
                      bool two_d = true) {
  std::ostringstream out;
  write_molfile(g, out, name, two_d, nullptr, version);
  return out.str();
}

// The counts line is the caller's own text and is not checked against the number of blocks, so a
// test can declare fewer species than it supplies, or none at all.
std::string rxn_v2000(const std::string& counts, const std::vector<std::string>& blocks) {
  std::string s = "$RXN\nname\n  prog\ncomment\n" + counts + "\n";
  for (const std::string& b : blocks) s += "$MOL\n" + b;
  return s;
}

// Works for a bare RXN text as well as for an RDF, since both go through read_rdf_blocks. The
// checks are non-fatal, so the function carries on after a failure and returns an empty reaction
// rather than calling front() on an empty vector.
RxnReaction read_single(const std::string& text, RxnImportReport* report = nullptr) {
  std::vector<RxnReaction> out;
  EXPECT_TRUE(read_rdf_blocks(text, out, report));
  EXPECT_EQ(out.size(), 1u);
  return out.empty() ? RxnReaction{} : out.front();
}

TEST(RxnReader, CountsLines) {
  // Each row is a counts line and the reactants, products and agents expected from it. In "1 2 3
  // and more text" the three-character columns are "1 2", " 3 " and "and", which give 1, 3 and 0.
  // In "      12 34 56" the first two columns are blank, so there would be no reactants or
  // products, and the line is split at its spaces instead, giving 12, 34 and 56.
  const struct {
    const char* line;
    int r, p, a;
  } cases[] = {
      {"  2  1", 2, 1, 0}, {"2 1", 2, 1, 0},       {"  1  1  1", 1, 1, 1},
      {"  2  1      ", 2, 1, 0}, {"", 0, 0, 0},   {"  0  0", 0, 0, 0},
      {"1 2 3 and more text", 1, 3, 0},  // long lines are read by columns
      {"      12 34 56", 12, 34, 56},    // ... unless the columns give no species
  };
  for (const auto& c : cases) {
    // Starting at -1 shows that the reader sets all three values itself: even the empty line has
    // to come back as zeros, not as whatever was there before.
    int r = -1, p = -1, a = -1;
    read_rxn_counts(c.line, r, p, a);
    EXPECT_EQ(r, c.r) << c.line;
    EXPECT_EQ(p, c.p) << c.line;
    EXPECT_EQ(a, c.a) << c.line;
  }
}

TEST(RxnReader, SplitLinesKeepsAFinalEmptyLine) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // A newline separates lines rather than ending them, so "a\n" has two lines and the empty text
  // has one. Just one carriage return is taken off before a newline: "a\r\r\n" keeps the other as
  // part of its line.
  const Case cases[] = {
      {"", {""}},
      {"\n", {"", ""}},
      {"a", {"a"}},
      {"a\n", {"a", ""}},
      {"a\r\nb\r\n", {"a", "b", ""}},
      {"a\r\r\n\nb", {"a\r", "", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_lines(c.text), c.lines) << c.text;
}

TEST(RxnReader, V2000RolesFollowTheCounts) {
  const std::string m = mol_block(build_graph("C C O", "0-1-2"), "ethanol");
  RxnImportReport report;
  // Blocks are dealt out in file order: the first two of the three become reactants and the third
  // the product. The same three blocks under "  1  1  1" below give one of each role, so the
  // counts alone decide. The program line is written as "  prog" and comes back without its
  // indent.
  RxnReaction r = read_single(rxn_v2000("  2  1", {m, m, m}), &report);
  EXPECT_EQ(r.reactants.size(), 2u);
  EXPECT_EQ(r.products.size(), 1u);
  EXPECT_EQ(r.name, "name");
  EXPECT_EQ(r.header, "prog");
  EXPECT_EQ(r.reactants[0].name, "ethanol");
  r = read_single(rxn_v2000("  1  1  1", {m, m, m}));
  EXPECT_EQ(r.agents.size(), 1u);

  // An RGfile species and an empty one still take their slots.
  const std::string empty = "x\n\n\n  0  0  0  0  0  0  0  0  0  0999 V2000\nM  END\n";
  // The RGfile carries a $MOL line of its own. Taken for the start of another species, it would
  // shift the blocks after it by one slot and the roles would no longer match the counts.
  const std::string rg = "$MDL  REV  1\n$MOL\n$END MOL\n";
  RxnImportReport counted;
  // With two reactants declared, the RGfile uses up the first slot and the atomless molfile the
  // second, so ethanol lands in the third and is the product. Dropping either one before the roles
  // are dealt out would turn ethanol into a reactant.
  r = read_single("$RXN\n\n\n\n  2  1\n$MOL\n" + rg + "$MOL\n" + empty + "$MOL\n" + m, &counted);
  EXPECT_TRUE(r.reactants.empty());
  EXPECT_EQ(r.products.size(), 1u);
  EXPECT_EQ(counted.unreadable_species, 1);
  EXPECT_EQ(counted.empty_species, 1);
  EXPECT_EQ(counted.molecules, 1);

  // A reaction that declares no species is still returned and counted, once as a reaction and once
  // as an empty one, even though a readable block follows its counts line.
  RxnImportReport none;
  read_single(rxn_v2000("  0  0", {m}), &none);
  EXPECT_EQ(none.reactions, 1);
  EXPECT_EQ(none.empty_reactions, 1);
}

TEST(RxnReader, V3000RoleBlocks) {
  const std::string ctab = "M  V30 BEGIN CTAB\nM  V30 BEGIN ATOM\nM  V30 1 C 0 0 0 0\nM  V30 END ATOM\n"
                           "M  V30 END CTAB\n";
  // The counts line promises one product and mentions no agents, yet two products and one agent
  // are expected: in V3000 the enclosing role block decides, not the counts. Of the five
  // connection tables, the one in the TEMPLATE block appears in none of the three lists.
  const std::string text = "$RXN V3000\n\n\n\nM  V30 COUNTS 1 1\n" + ctab +
                           "M  V30 BEGIN PRODUCT\n" + ctab + ctab + "M  V30 END PRODUCT\nM  V30 BEGIN TEMPLATE\n" +
                           ctab + "M  V30 END TEMPLATE\nM  V30 BEGIN AGENT\n" + ctab + "M  V30 END AGENT\nM  END\n";
  const RxnReaction r = read_single(text);
  EXPECT_TRUE(r.is_v3000);
  EXPECT_EQ(r.declared_reactants, 1);
  EXPECT_EQ(r.reactants.size(), 1u);  // before any role block
  EXPECT_EQ(r.products.size(), 2u);
  EXPECT_EQ(r.agents.size(), 1u);
}

TEST(RxnReader, RdfRecordsDataAndReactingCentres) {
  MoleculeGraph g = build_graph("C C", "0-1");
  std::string reactant = mol_block(g);
  // Reacting-centre status 12 on the bond line (columns 18-20).
  reactant.replace(reactant.find("  1  2  1  0"), 12, "  1  2  1  0  0  0 12");
  std::string product = mol_block(g);
  product.replace(product.find("  1  2  1  0"), 12, "  1  2  1  0  0  0  4");
  const std::string rxn = rxn_v2000("  1  1", {reactant, product});
  // Five records with mixed line ends: a reaction with data, a molecule, a reaction with a
  // registry number after $RFMT, another molecule, and a bare $RXN. The three reactions are
  // returned, the last one empty, and the two molecule records are only counted.
  const std::string text = "$RDFILE 1\r\n$DATM\r\n$RFMT\r\n" + rxn + "$DTYPE name\n$DATUM first\nsecond\n\nthird\n\n\n" +
                           "$DTYPE empty\n$MFMT\n" + mol_block(g) + "$RFMT $RIREG 7\n" + rxn + "$MFMT\n" +
                           mol_block(g) + "$RFMT\n$RXN\n";
  std::vector<RxnReaction> out;
  RxnImportReport report;
  ASSERT_TRUE(read_rdf_blocks(text, out, &report));
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(report.skipped_molecule_records, 2);
  EXPECT_EQ(report.empty_reactions, 1);
  ASSERT_EQ(out[0].data.size(), 2u);
  // A datum runs on until the next keyword line. The blank line inside it is kept and the blank
  // lines at its end are dropped; a $DTYPE without a $DATUM still gives an entry, with an empty
  // value.
  EXPECT_EQ(out[0].data[0].second, "first\nsecond\n\nthird");
  EXPECT_EQ(out[0].data[1].second, "");
  // Status 12 is 4 plus 8: 4 for a bond made or broken, 8 for a change of order. Which of the two
  // 4 means depends on the side: broken in a reactant, made in a product.
  EXPECT_EQ(out[0].reactants[0].graph.reaction_centers.at(0), RXN_CENTER_BROKEN | RXN_CENTER_ORDER);
  EXPECT_EQ(out[0].products[0].graph.reaction_centers.at(0), RXN_CENTER_MADE);
  // Two full reactions of two species each make the 4 molecules; those in the skipped molecule
  // records are not among them.
  EXPECT_EQ(import_reactions_report(report),
            "3 reaction(s), 4 molecule(s), 2 molecule record(s) skipped, 1 empty reaction(s)");
  std::vector<RxnReaction> none;
  // The keyword counts only at the very start of a line, so neither an indented $RXN nor one after
  // other text begins a reaction.
  EXPECT_FALSE(read_rdf_blocks("  $RXN\nx$RXN\n", none, nullptr));
}

// Graphs are passed by address, so callers hand in named graphs that outlive the record. The fixed
// name and comment reappear as the second and fourth lines of a written RXN.
ReactionRecord record(const std::vector<const MoleculeGraph*>& r, const std::vector<const MoleculeGraph*>& p,
                      const std::vector<const MoleculeGraph*>& a = {}) {
  ReactionRecord rec;
  rec.name = "Reaction 1";
  rec.comment = "heat";
  for (auto* g : r) rec.reactants.push_back({g, "r"});
  for (auto* g : p) rec.products.push_back({g, "p"});
  for (auto* g : a) rec.agents.push_back({g, "a"});
  return rec;
}

TEST(RxnWriter, VersionsAndLayout) {
  const MoleculeGraph acid = drawn("CC(=O)O"), alcohol = drawn("OCC"), ester = drawn("CC(=O)OCC");
  const MoleculeGraph catalyst = drawn("OS(=O)(=O)O"), dative = build_graph("N Cu", "0>1");
  std::ostringstream v2;
  // A version of 0 leaves the choice to the writer; the result reports 1 for V2000 and 2 for
  // V3000. Plain reactants and products stay at 1, while an agent or a dative bond moves the file
  // to V3000.
  RxnWriteResult w = write_rxn(record({&acid, &alcohol}, {&ester}), v2, 0);
  EXPECT_TRUE(w.ok);
  EXPECT_EQ(w.version, 1);
  EXPECT_EQ(w.species_written, 3);
  const auto lines = text_lines(v2.str());
  EXPECT_EQ((std::vector<std::string>(lines.begin(), lines.begin() + 6)),
            (std::vector<std::string>{"$RXN", "Reaction 1", "  Quorvane", "heat", "  2  1", "$MOL"}));
  EXPECT_EQ(test::lines_starting(v2.str(), "$MOL").size(), 3u);

  std::ostringstream v3;
  w = write_rxn(record({&acid}, {&ester}, {&catalyst}), v3, 0);
  EXPECT_EQ(w.version, 2);
  EXPECT_NE(v3.str().find("M  V30 COUNTS 1 1 1\n"), std::string::npos);
  EXPECT_NE(v3.str().find("M  V30 BEGIN AGENT\nM  V30 BEGIN CTAB"), std::string::npos);
  const RxnReaction back = read_single(v3.str());
  EXPECT_EQ(back.reactants.size() + back.products.size() + back.agents.size(), 3u);

  std::ostringstream forced;
  // Forcing V2000 does not fail on the agent: the species is left out and reported in
  // agents_dropped.
  w = write_rxn(record({&acid}, {&ester}, {&catalyst}), forced, 1);
  EXPECT_EQ(w.version, 1);
  EXPECT_EQ(w.agents_dropped, 1);
  std::ostringstream no_agent;
  write_rxn(record({&dative}, {&ester}), no_agent, 0);
  // Without agents the V3000 counts line has two numbers, not a trailing zero, and no AGENT block
  // is written.
  EXPECT_NE(no_agent.str().find("M  V30 COUNTS 1 1\n"), std::string::npos);
  EXPECT_EQ(no_agent.str().find("AGENT"), std::string::npos);

  std::ostringstream nothing;
  w = write_rxn(record({}, {}), nothing, 0);
  EXPECT_FALSE(w.ok);
  EXPECT_EQ(w.error, "a reaction with no reactants and no products");
  EXPECT_TRUE(nothing.str().empty());

  // The atom count of a V2000 molfile is three characters wide, so 999 is the most it can hold.
  // With V2000 forced there is no other format to turn to, and the write has to fail with a
  // message.
  MoleculeGraph big;
  for (int i = 0; i < 1000; ++i) big.add_atom(6);
  std::ostringstream too_big;
  w = write_rxn(record({&big}, {&ester}), too_big, 1);
  EXPECT_FALSE(w.ok);
  EXPECT_FALSE(w.error.empty());
}

TEST(RxnWriter, Rdf) {
  const MoleculeGraph a = drawn("CCO"), b = drawn("CC=O"), dative = build_graph("N Cu", "0>1");
  ReactionRecord first = record({&a}, {&b});
  first.data = {{"Quorvane.Reagents", "line one\nline two"}};
  const ReactionRecord empty = record({}, {});
  const ReactionRecord second = record({&dative}, {&b});
  std::ostringstream out;
  // The middle reaction has no species and is passed over, which leaves two $RFMT records and four
  // species. The dative bond in the last one makes the reported version 2, though the first
  // reaction would fit V2000.
  RxnWriteResult w = write_rdf({first, empty, second}, out, 0);
  EXPECT_TRUE(w.ok);
  EXPECT_EQ(w.version, 2);
  EXPECT_EQ(w.species_written, 4);
  EXPECT_EQ(text_lines(out.str())[0], "$RDFILE 1");
  EXPECT_EQ(test::lines_starting(out.str(), "$RFMT").size(), 2u);
  EXPECT_NE(out.str().find("$DTYPE Quorvane.Reagents\n$DATUM line one\nline two\n$RFMT"), std::string::npos);
  std::vector<RxnReaction> back;
  read_rdf_blocks(out.str(), back, nullptr);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].data[0].second, "line one\nline two");

  std::ostringstream none;
  EXPECT_EQ(write_rdf({}, none, 0).error, "no reactions to write");
  // Unlike write_rxn, which leaves its stream empty on failure, write_rdf has already written the
  // file header by the time it finds that no reaction is usable. An empty list and a list of empty
  // reactions give different errors.
  std::ostringstream only_empty;
  w = write_rdf({empty}, only_empty, 0);
  EXPECT_EQ(w.error, "no reaction had a reactant or a product");
  EXPECT_EQ(only_empty.str(), "$RDFILE 1\n$DATM\n");
}

// The one sheet's fragments, texts and arrows.
struct SheetParts {
  std::vector<const PlacedFragment*> fragments;
  std::vector<const PlacedText*> texts;
  std::vector<const PlacedArrow*> arrows;
};
// The pointers lead into the sheet's own objects, so they must not be used after the document is
// parsed into again; tests that do so call this again. Each list keeps the order of the objects on
// the sheet, which lets a test find the agent as the third fragment.
SheetParts parts_of(const Sheet& s) {
  SheetParts p;
  for (const SheetObject& o : s.objects) {
    if (auto* f = o.get_if<PlacedFragment>()) p.fragments.push_back(f);
    if (auto* t = o.get_if<PlacedText>()) p.texts.push_back(t);
    if (auto* a = o.get_if<PlacedArrow>()) p.arrows.push_back(a);
  }
  return p;
}

// The bool beside each graph is the 2D mark for its molfile. Counts are padded to three
// characters, so twelve reactants and one product give " 12  1  0"; the agent count has a fixed
// two-space pad and suits up to nine agents.
std::string reaction_text(const std::vector<std::pair<MoleculeGraph, bool>>& reactants,
                          const std::vector<std::pair<MoleculeGraph, bool>>& products,
                          const std::vector<std::pair<MoleculeGraph, bool>>& agents = {}) {
  std::string s = "$RXN\n\n\n\n" + std::string(3 - std::to_string(reactants.size()).size(), ' ') +
                  std::to_string(reactants.size()) + std::string(3 - std::to_string(products.size()).size(), ' ') +
                  std::to_string(products.size()) + "  " + std::to_string(agents.size()) + "\n";
  // The blocks must follow in the order of the counts line, because a V2000 reader tells the roles
  // apart by position alone.
  for (const auto* list : {&reactants, &products, &agents})
    for (const auto& [g, two_d] : *list) s += "$MOL\n" + mol_block(g, "species", 1, two_d);
  return s;
}

TEST(ReactionImport, KeepsAUsableDrawing) {
  // Molfiles store y upwards; the species come back with y downwards.
  const std::string text = reaction_text({{drawn("CCO", -4, 0), true}}, {{drawn("CC=O", 3, 0), true}},
                                         {{drawn("O", 0, 3), true}});
  Document doc;
  RxnImportReport report;
  std::string error;
  ASSERT_TRUE(parse_rxn_rdf(text, doc, &report, &error)) << error;
  ASSERT_EQ(doc.sheets.size(), 1u);
  const SheetParts p = parts_of(doc.sheets[0]);
  ASSERT_EQ(p.fragments.size(), 3u);
  ASSERT_EQ(p.arrows.size(), 1u);
  EXPECT_TRUE(p.texts.empty());
  EXPECT_EQ(report.arranged_in_row, 0);
  EXPECT_EQ(p.fragments[0]->identifiers.get().name, "species");
  const PlacedArrow& arrow = *p.arrows[0];
  EXPECT_LT(arrow.x1, arrow.x2);
  EXPECT_FLOAT_EQ(arrow.y1, arrow.y2);
  // The agent drawn below the arrow moves above it, centred over it.
  const PlacedFragment& agent = *p.fragments[2];
  float x0, y0, x1, y1;
  graph_bbox(agent.graph, x0, y0, x1, y1);
  // One drawing unit is 5.08 on the sheet. With y pointing down, y1 is the agent's lower edge, and
  // it should sit 0.9 units, about 4.57, above the arrow.
  EXPECT_NEAR(agent.y + y1 * 5.08f, arrow.y1 - 0.9f * 5.08f, 0.01f);
  EXPECT_NEAR(agent.x + (x0 + x1) / 2 * 5.08f, (arrow.x1 + arrow.x2) / 2, 0.01f);
  EXPECT_EQ(doc.sheets[0].size, PAGE_A4_LANDSCAPE);
  // Without a read-back of its own the import perceives the placed reaction.
  EXPECT_TRUE(check_perceived_reaction(doc.sheets[0], 1, 1, 1));
  EXPECT_FALSE(check_perceived_reaction(doc.sheets[0], 2, 1, 1));
  EXPECT_FALSE(check_perceived_reaction(doc.sheets[0], 1, 1, 0));

  // A read-back that does not confirm the drawing puts the reaction in a row.
  const ReactionReadBack refuse = [](const Sheet&, int, int, int) { return false; };
  RxnImportReport row;
  // A refused drawing is not a failed import: the call still succeeds, and the report shows the
  // rearrangement.
  ASSERT_TRUE(parse_rxn_rdf(text, doc, &row, &error, &refuse));
  EXPECT_EQ(row.arranged_in_row, 1);
  int seen[3] = {-1, -1, -1};
  const ReactionReadBack count = [&](const Sheet&, int r, int p2, int a) {
    seen[0] = r, seen[1] = p2, seen[2] = a;
    return true;
  };
  ASSERT_TRUE(parse_rxn_rdf(text, doc, nullptr, &error, &count));
  // Packs the three counts into one number, so 111 means one of each. Had the callback never run,
  // the starting values would give -111.
  EXPECT_EQ(seen[0] * 100 + seen[1] * 10 + seen[2], 111);
}

TEST(ReactionImport, RowArrangement) {
  // Reactants only 2 units left of the products: too close, so a row with a "+".
  const std::string close =
      reaction_text({{drawn("C", -2, 0), true}, {drawn("O", -2, 4), true}}, {{drawn("CO", 0.5, 0), true}});
  Document doc;
  RxnImportReport report;
  std::string error;
  ASSERT_TRUE(parse_rxn_rdf(close, doc, &report, &error));
  EXPECT_EQ(report.arranged_in_row, 1);
  EXPECT_NE(import_reactions_report(report).find(" arranged in a row"), std::string::npos);
  SheetParts p = parts_of(doc.sheets[0]);
  ASSERT_EQ(p.texts.size(), 1u);
  EXPECT_EQ(p.texts[0]->text, "+");
  EXPECT_FLOAT_EQ(p.texts[0]->font_size, 11.5f);

  // A 3D species is laid out anew, and a salt's ions stand apart without a "+".
  const std::string salt = reaction_text({{drawn("CC(=O)[O-].[Na+]"), true}, {drawn("CCO"), false}},
                                         {{drawn("CC"), true}});
  RxnImportReport r2;
  ASSERT_TRUE(parse_rxn_rdf(salt, doc, &r2, &error));
  // Ethanol's coordinates come from the same layout as the others; only its false 2D mark has it
  // laid out again.
  EXPECT_EQ(r2.laid_out, 1);
  EXPECT_EQ(r2.arranged_in_row, 1);
  p = parts_of(doc.sheets[0]);
  EXPECT_EQ(p.fragments.size(), 4u);  // acetate, sodium, ethanol, ethane
  EXPECT_EQ(p.texts.size(), 1u);      // only between the two reactant species

  // A product-only reaction: an arrow of length 4 ending 0.75 before the products.
  ASSERT_TRUE(parse_rxn_rdf(reaction_text({}, {{drawn("CC"), true}}), doc, nullptr, &error));
  // The document was filled anew by the parse above, so the parts are collected again.
  p = parts_of(doc.sheets[0]);
  ASSERT_EQ(p.arrows.size(), 1u);
  EXPECT_NEAR(p.arrows[0]->x2 - p.arrows[0]->x1, 4 * 5.08f, 1e-3);
}

TEST(ReactionImport, LargePagesAndFailures) {
  std::vector<std::pair<MoleculeGraph, bool>> many;
  // All twelve are drawn in the same spot and cannot stay there. Side by side they are wider than
  // a landscape A4 page, 297 across, so the sheet gets a custom size.
  for (int i = 0; i < 12; ++i) many.push_back({drawn("c1ccccc1CCCC"), true});
  Document doc;
  std::string error;
  ASSERT_TRUE(parse_rxn_rdf(reaction_text(many, {{drawn("C"), true}}), doc, nullptr, &error));
  EXPECT_EQ(doc.sheets[0].size, PAGE_CUSTOM);
  EXPECT_GT(doc.sheets[0].page_width, 297.0f);

  const std::string good = reaction_text({{drawn("C"), true}}, {{drawn("O"), true}});
  // The middle reaction is empty and gets no sheet, so three records make two sheets. The sheet
  // from the import before is replaced, not added to.
  ASSERT_TRUE(parse_rxn_rdf("$RDFILE 1\n$RFMT\n" + good + "$RFMT\n$RXN\n\n\n\n  0  0\n$RFMT\n" + good, doc,
                            nullptr, &error));
  EXPECT_EQ(doc.sheets.size(), 2u);
  EXPECT_EQ(doc.active_sheet, 0);

  Document untouched;
  // The odd width serves as a marker: after the failed import it must still be there, which shows
  // that the document was left alone.
  untouched.sheets[0].page_width = 123;
  EXPECT_FALSE(parse_rxn_rdf("hello", untouched, nullptr, &error));
  EXPECT_EQ(error, "not an RXN or RDF file (no $RXN block)");
  EXPECT_FLOAT_EQ(untouched.sheets[0].page_width, 123);
  // The two messages separate a text with no $RXN in it from one where the keyword appears but
  // starts no reaction. The next case is read as one reaction and fails only at placing;
  // afterwards the document has one sheet, no longer the two from the earlier import.
  EXPECT_FALSE(parse_rxn_rdf("  $RXN", untouched, nullptr, &error));
  EXPECT_EQ(error, "no readable species in any $RXN block");
  EXPECT_FALSE(parse_rxn_rdf("$RXN\n\n\n\n  0  0\n", doc, nullptr, &error));
  EXPECT_EQ(error, "no reaction could be placed");
  EXPECT_EQ(doc.sheets.size(), 1u);
  EXPECT_FALSE(import_rxn_file("/no/such/file.rxn", doc, nullptr, &error));
  EXPECT_EQ(error, "cannot open /no/such/file.rxn");
}

// The reactions read may be placed later (elsewhere): read_rdf_blocks then
// place_rxn_reactions places them as parse_rxn_rdf does.
TEST(ReactionImport, ReadReactionsMayBePlacedElsewhere) {
  const std::string text = reaction_text({{drawn("CCO", -4, 0), true}}, {{drawn("CC=O", 3, 0), true}}, {});
  std::vector<RxnReaction> taken;
  std::string error;
  ASSERT_TRUE(read_rdf_blocks(text, taken, nullptr));
  ASSERT_EQ(taken.size(), 1u);
  Document doc;
  ASSERT_TRUE(place_rxn_reactions(taken, {}, doc, nullptr, &error)) << error;
  Document here;
  ASSERT_TRUE(parse_rxn_rdf(text, here, nullptr, &error)) << error;
  ASSERT_EQ(here.sheets.size(), 1u);
  ASSERT_EQ(doc.sheets.size(), 1u);
  EXPECT_EQ(parts_of(here.sheets[0]).fragments.size(), 2u);
  EXPECT_EQ(parts_of(doc.sheets[0]).fragments.size(), 2u);
  // Equal positions show that reading and placing in two steps goes the same way as the single
  // call.
  EXPECT_FLOAT_EQ(here.sheets[0].objects[0].get<PlacedFragment>().x, doc.sheets[0].objects[0].get<PlacedFragment>().x);
  // A text without reactions gives none to place.
  std::vector<RxnReaction> none;
  EXPECT_FALSE(read_rdf_blocks("hello", none, nullptr));
  EXPECT_TRUE(none.empty());
}

TEST(RxnOracle, RdkitReactionsBothWays) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  test::ScratchFolder dir;
  const test::CommandResult made = test::run_python(R"PY(
import sys
from rdkit.Chem import rdChemReactions, AllChem
rxn = rdChemReactions.ReactionFromSmarts('CC(=O)O.OCC>>CC(=O)OCC.O', useSmiles=True)
for m in list(rxn.GetReactants()) + list(rxn.GetProducts()):
    AllChem.Compute2DCoords(m)
open(sys.argv[1], 'w').write(rdChemReactions.ReactionToRxnBlock(rxn))
)PY", dir.file("rdkit.rxn"));
  ASSERT_EQ(made.status, 0);
  const RxnReaction theirs = read_single(dir.read("rdkit.rxn"));
  EXPECT_EQ(theirs.reactants.size(), 2u);
  EXPECT_EQ(theirs.products.size(), 2u);

  const MoleculeGraph acid = drawn("CC(=O)O"), ester = drawn("CC(=O)OCC"), catalyst = drawn("OS(=O)(=O)O");
  std::ostringstream ours;
  // V3000 is forced so that the catalyst is written as an agent; in V2000 the writer would leave
  // it out and RDKit would count none.
  ASSERT_TRUE(write_rxn(record({&acid}, {&ester}, {&catalyst}), ours, 2).ok);
  const std::string path = dir.write("ours.rxn", ours.str());
  const test::CommandResult read = test::run_python(R"PY(
import sys
from rdkit.Chem import rdChemReactions
rxn = rdChemReactions.ReactionFromRxnBlock(open(sys.argv[1]).read())
print(rxn.GetNumReactantTemplates(), rxn.GetNumProductTemplates(), rxn.GetNumAgentTemplates())
)PY", path);
  ASSERT_EQ(read.status, 0) << read.output;
  EXPECT_EQ(read.output, "1 1 1\n");
}

}  // namespace
}  // namespace quorvane
