/*
 * Checks the way from a drawn molecule to SMARTS text and back. write_smarts turns atoms, bonds
 * and any attached atom or bond queries into text, while smarts_to_query_graph turns a pattern
 * into a drawing, keeping as a query what a plain atom or bond cannot express. Most tests compare
 * exact strings, so they also pin the order of branches, the place of ring digits and when a bond
 * symbol is written. Others feed written text to the matcher or send texts through both
 * directions.
 */
#include "chem/smarts_writer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chem/fixtures.h"
#include "chem/smarts_compiler.h"
#include "chem/smarts_match.h"
#include "support/graph_builder.h"

namespace quorvane {
namespace {

using test::build_graph;

TEST(SmartsWriter, PlainDrawings) {
  // Single bonds between plain atoms are written out, because an unwritten bond in SMARTS also
  // accepts an aromatic one.
  EXPECT_EQ(write_smarts(build_graph("C C O", "0-1-2")), "C-C-O");
  // Acetic acid: the order of the carbonyl carbon's bonds decides the branch.
  EXPECT_EQ(write_smarts(build_graph("C C O O", "0-1=2 1-3")), "C-C(=O)-O");
  EXPECT_EQ(write_smarts(build_graph("C C O O", "0-1-3 1=2")), "C-C(-O)=O");
  // The symbol of a ring bond goes before the opening digit and is not repeated at the closing
  // one.
  EXPECT_EQ(write_smarts(test::benzene_aromatic()), "c:1:c:c:c:c:c1");
  EXPECT_EQ(write_smarts(build_graph("C C O N", "0-1 2-3")), "C-C.O-N");
  EXPECT_EQ(write_smarts(build_graph("C C C C C C O O", "0-1-2-0 3-4-5-3 6=7")),
            "C-1-C-C1.C-1-C-C1.O=O");
  // A graph without atoms gives an empty text, which the compiler would refuse as a pattern.
  EXPECT_EQ(write_smarts(MoleculeGraph{}), "");
  EXPECT_EQ(write_smarts(build_graph("C *", "")), "C.*");
}

TEST(SmartsWriter, AtomTexts) {
  struct Case {
    const char* atoms;
    const char* expected;
  };
  // A charge or isotope forces brackets, while the hydrogen of "nH1" is not written. Aromatic
  // selenium is spelled by atomic number plus 'a'.
  const Case cases[] = {
      {"Cl", "Cl"},   {"Na+", "[Na+]"}, {"O-2", "[O-2]"}, {"N+", "[N+]"},
      {"c", "c"},     {"se", "[#34;a]"}, {"i", "[i]"},   {"Fe", "[Fe]"},
      {"*", "*"},     {"H", "[H]"},     {"nH1", "n"},    {"s+", "[s+]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(write_smarts(build_graph(c.atoms, "")), c.expected) << c.atoms;
  MoleculeGraph iso = build_graph("C", "");
  iso.atoms[0].iso = 13;
  EXPECT_EQ(write_smarts(iso), "[13C]");
  MoleculeGraph arom_iso = build_graph("se+", "");
  arom_iso.atoms[0].iso = 77;
  EXPECT_EQ(write_smarts(arom_iso), "[77#34;a+]");
}

TEST(SmartsWriter, QueryAtomsAndBonds) {
  MoleculeGraph g = build_graph("* C", "0-1");
  // With a '*' at one end the single bond is left unwritten, in contrast to "C-C" between plain
  // atoms.
  EXPECT_EQ(write_smarts(g), "*C");
  g.atom_queries[0] = AtomQuery{1, {1}, "", {}, 0, ""};
  EXPECT_EQ(write_smarts(g), "*C");
  g.atom_queries[0] = AtomQuery{2, {}, "X", {}, 0, ""};
  EXPECT_EQ(write_smarts(g), "[#9,#17,#35,#53,#85]C");
  // A group name without a known element list falls back to '*', so the atom is widened and not
  // lost.
  g.atom_queries[0] = AtomQuery{2, {}, "Z", {}, 0, ""};
  EXPECT_EQ(write_smarts(g), "*C");
  // A negated list is joined with ';' because both exclusions must hold. With ',' each atom would
  // pass, since nothing is nitrogen and oxygen at once.
  g.atom_queries[0] = AtomQuery{3, {}, "", {7, 8}, 1, ""};
  EXPECT_EQ(write_smarts(g), "[!#7;!#8]C");
  g.atom_queries[0] = AtomQuery{4, {}, "", {}, 0, "#6;R2"};
  EXPECT_EQ(write_smarts(g), "[#6;R2]C");

  struct BondCase {
    BondQuery query;
    bool plain_ends;
    const char* expected;
  };
  // The fields are kind, topology and text, where topology 1 adds '@' and 2 adds '!@'. It follows
  // a ';', which binds weakest, so in "-,:;@" the ring condition covers both alternatives. Kind 9
  // has no symbol of its own and is treated as single or aromatic. Kind 5 writes its text, or '~'
  // when that is empty.
  const BondCase cases[] = {
      {{0, 1, ""}, true, "C-;@C"},  {{0, 1, ""}, false, "*-,:;@C"},
      {{4, 2, ""}, true, "C!@C"},   {{1, 1, ""}, true, "C-,=;@C"},
      {{2, 0, ""}, true, "C-,:C"},  {{3, 2, ""}, true, "C=,:;!@C"},
      {{5, 0, ""}, true, "C~C"},    {{5, 0, "-,#"}, true, "C-,#C"},
      {{9, 0, ""}, true, "CC"},     {{9, 1, ""}, true, "C-,:;@C"},
  };
  for (const BondCase& c : cases) {
    MoleculeGraph b = build_graph(c.plain_ends ? "C C" : "* C", "0-1");
    b.bond_queries[0] = c.query;
    EXPECT_EQ(write_smarts(b), c.expected);
  }
}

TEST(SmartsWriter, ManyOpenRingsUsePercentDigits) {
  // A wheel: hub 0 bonded to every rim atom, the rim a closed ring of twelve.
  std::string chains;
  // 24 bonds on 13 atoms leave 24 - 12 = 12 ring closures. A walk from the hub along the rim has
  // them open together, more than nine single digits can name. The compiler refuses '%nn', so this
  // text is searched but not compiled.
  for (int i = 1; i <= 12; ++i) chains += " 0-" + std::to_string(i);
  chains += " 1";
  for (int i = 2; i <= 12; ++i) chains += "-" + std::to_string(i);
  chains += "-1";
  const std::string text = write_smarts(build_graph(test::repeat_atoms("C", 13), chains));
  EXPECT_NE(text.find("%10"), std::string::npos) << text;
}

TEST(SmartsWriter, LongChainsWriteWithoutDeepRecursion) {
  std::string chain = "0";
  for (int i = 1; i < 50000; ++i) chain += "-" + std::to_string(i);
  const std::string text = write_smarts(build_graph(test::repeat_atoms("C", 50000), chain));
  // 50000 one-letter atoms with 49999 dashes between them.
  EXPECT_EQ(text.size(), 50000u * 2 - 1);
}

TEST(SmartsWriter, WrittenTextMatchesItsDrawing) {
  const MoleculeGraph drawings[] = {test::naphthalene_aromatic(), test::adamantane(),
                                    test::cubane(), build_graph("C C O O", "0-1=2 1-3")};
  for (const MoleculeGraph& g : drawings) {
    const std::string text = write_smarts(g);
    SmartsPattern p = SmartsPattern::compile(text);
    SmartsMatchContext ctx(g);
    // The pattern has as many atoms as the drawing, so symmetric mappings share one atom set.
    // Asking for 2 lets a duplicate show.
    EXPECT_EQ(p.find_matches(ctx, 2).size(), 1u) << text;
  }
}

TEST(SmartsQueryGraph, AtomsFromPatternAtoms) {
  MoleculeGraph g = smarts_to_query_graph("[#6,#7]C[C,N][!#6;!#7][!#6&!#7][!#6]*[Na+][CH3][C:1][13c-]");
  ASSERT_EQ(g.live_atom_count, 11);
  EXPECT_EQ(g.atoms[0].elem, 0);
  EXPECT_EQ(g.atom_queries.at(0).kind, 3);
  EXPECT_EQ(g.atom_queries.at(0).elements, (std::vector<int32_t>{6, 7}));
  EXPECT_FALSE(g.atom_queries.at(0).negated);
  EXPECT_EQ(g.atoms[1].elem, 6);
  EXPECT_FALSE(g.atoms[1].aromatic);
  EXPECT_EQ(g.atom_queries.count(1), 0u);
  // "C,N" is not stored as an element list like "#6,#7": the symbols also require non-aromatic
  // atoms, which a list of numbers cannot say.
  EXPECT_EQ(g.atom_queries.at(2).kind, 4);
  EXPECT_EQ(g.atom_queries.at(2).smarts, "C,N");
  EXPECT_EQ(g.atom_queries.at(3).elements, (std::vector<int32_t>{6, 7}));
  EXPECT_TRUE(g.atom_queries.at(3).negated);
  EXPECT_TRUE(g.atom_queries.at(4).negated);
  // A single exclusion stays SMARTS text, whereas two joined by ';' or '&' become a negated list.
  EXPECT_EQ(g.atom_queries.at(5).smarts, "!#6");
  EXPECT_EQ(g.atoms[6].elem, 0);
  EXPECT_EQ(g.atom_queries.count(6), 0u);
  EXPECT_EQ(g.atoms[7].elem, 11);
  EXPECT_EQ(g.atoms[7].charge, 1);
  EXPECT_EQ(g.atom_queries.at(8).smarts, "CH3");
  EXPECT_EQ(g.atoms[9].elem, 6);
  // The map number of [C:1] is dropped and does not turn the atom into a query.
  EXPECT_EQ(g.atoms[9].atom_map, 0);
  EXPECT_EQ(g.atoms[10].elem, 6);
  EXPECT_EQ(g.atoms[10].iso, 13);
  EXPECT_EQ(g.atoms[10].charge, -1);
  EXPECT_TRUE(g.atoms[10].aromatic);
  EXPECT_EQ(g.atoms[10].explicit_h, -1);
  // A pattern has no coordinates, so they are marked as NaN and not placed at the origin.
  EXPECT_TRUE(std::isnan(g.atoms[0].x));
  // A charge the atom record cannot hold stays a SMARTS query instead of wrapping.
  MoleculeGraph big = smarts_to_query_graph("[C+300]");
  EXPECT_EQ(big.atoms[0].elem, 0);
  EXPECT_EQ(big.atom_queries.at(0).smarts, "C+300");
}

TEST(SmartsQueryGraph, BondsFromMasks) {
  struct Case {
    const char* text;
    uint8_t order;
    uint8_t type;
    bool aromatic;
    int kind;  // -1: no BondQuery
    int topology;
    const char* smarts;
  };
  // "CC" and "cc" have the same unwritten bond, so the ends decide between single and aromatic.
  // With alternatives the drawn order and type come from the first one, as in "=,:", drawn double.
  // "-,#" fits no numbered combination and keeps its text under kind 5.
  const Case cases[] = {
      {"C-C", 1, BT_SINGLE, false, -1, 0, ""},   {"CC", 1, BT_SINGLE, false, -1, 0, ""},
      {"cc", 1, BT_AROMATIC, true, -1, 0, ""},   {"c:c", 1, BT_AROMATIC, true, -1, 0, ""},
      {"C=C", 2, BT_DOUBLE, false, -1, 0, ""},   {"C#C", 3, BT_TRIPLE, false, -1, 0, ""},
      {"C-,=C", 1, BT_SINGLE, false, 1, 0, ""},  {"C@C", 1, BT_SINGLE, false, 4, 1, ""},
      {"C!@C", 1, BT_SINGLE, false, 4, 2, ""},   {"C-;@C", 1, BT_SINGLE, false, 0, 1, ""},
      {"C=,:C", 2, BT_DOUBLE, false, 3, 0, ""},  {"C-,:C", 1, BT_SINGLE, false, 2, 0, ""},
      {"C-,#C", 1, BT_SINGLE, false, 5, 0, "-,#"}, {"C:;@C", 1, BT_AROMATIC, true, 0, 1, ""},
  };
  for (const Case& c : cases) {
    MoleculeGraph g = smarts_to_query_graph(c.text);
    ASSERT_EQ(g.live_bond_count, 1) << c.text;
    const BondRecord& b = g.bonds[0];
    EXPECT_EQ(b.order, c.order) << c.text;
    EXPECT_EQ(b.bond_type, c.type) << c.text;
    EXPECT_EQ(b.aromatic != 0, c.aromatic) << c.text;
    if (c.kind < 0) {
      EXPECT_EQ(g.bond_queries.count(0), 0u) << c.text;
    } else {
      ASSERT_EQ(g.bond_queries.count(0), 1u) << c.text;
      EXPECT_EQ(g.bond_queries.at(0).kind, c.kind) << c.text;
      EXPECT_EQ(g.bond_queries.at(0).topology, c.topology) << c.text;
      EXPECT_EQ(g.bond_queries.at(0).smarts, c.smarts) << c.text;
    }
  }
  EXPECT_EQ(bond_query_table().size(), 24u);
  EXPECT_THROW(smarts_to_query_graph("C(("), std::invalid_argument);
}

TEST(SmartsQueryGraph, PasteAndCopyAgree) {
  const char* texts[] = {"[#6,#7]C-,=C", "C-;@C-1-C-C1", "[!#7;!#8]C(=O)-O", "c:1:c:c:c:c:c1"};
  // The texts are already in the writer's own form, for instance with '-' between plain atoms; an
  // equivalent text spelled differently would come back changed.
  for (const char* t : texts) EXPECT_EQ(write_smarts(smarts_to_query_graph(t)), t);
}

}  // namespace
}  // namespace quorvane
