// The V2000 and V3000 writers and the writer entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>

#include "formats/molfile/molfile_layout.h"
#include "formats/molfile/molfile_v2000_writer.h"
#include "formats/molfile/molfile_v3000_writer.h"
#include "formats/molfile/molfile_writer.h"
#include "formats/molfile/molfile_test_util.h"
#include "support/drawn_structure.h"
#include "support/graph_builder.h"
#include "chem/canonical_renumber.h"
#include "chem/smiles_reader.h"
#include "chem/double_bond_marks.h"
#include "core/formula.h"
#include "formats/molfile/sd_writer.h"
#include "formats/molfile/mdl_numbers.h"

namespace quorvane {
namespace {

using test::build_graph;
using test::lines_starting;
using test::molfile_text;
using test::text_lines;

// Carbons in a row along x. Bond slot i-1 joins the atom slots i-1 and i, and in a file both
// numbers are one higher, which the expected texts below rely on.
MoleculeGraph chain(int atoms) {
  MoleculeGraph g;
  for (int i = 0; i < atoms; ++i) {
    g.add_atom(6, 0, 0, 0, -1, 0, false, float(i), 0, 0);
    if (i) g.add_bond(i - 1, i);
  }
  return g;
}

// The quick path of the fixed-point fields agrees with exact "%.Pf" rounding,
// also at and next to halves of the last digit and where it hands over.
TEST(MdlNumbers, FixedFieldsMatchExactRounding) {
  // The reference result: std::to_chars rounds the exact binary value. The text is filled with
  // blanks on the left, and a text wider than the field is kept whole. The buffer has to hold
  // -1e300, which needs a sign and 301 digits before the point.
  auto exact = [](double v, int width, int precision) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision);
    std::string s(buf, r.ptr);
    return int(s.size()) < width ? std::string(size_t(width) - s.size(), ' ') + s : s;
  };
  // These values sit on the awkward spots: signed zeros, halves of the fourth decimal, numbers
  // wider than the field, and 107374.1824, which times 10000 is 2 to the power 30.
  std::vector<double> values = {0.0, -0.0, 0.00005, -0.00005, 0.00015, 1.23455, -7.5e-5, 107374.18235, 107374.1824,
                                2e9, -1e300, 12.34567};
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 random(10);
  std::uniform_real_distribution<double> spread(-2e5, 2e5);
  for (int i = 0; i < 100000; ++i) {
    // The divisor runs from 1 to 2 to the power 23, which spreads the values from 200000 down to
    // about 0.02 instead of leaving nearly all of them large.
    const double v = spread(random) / double(1 << (i % 24));
    values.push_back(v);
    values.push_back(std::round(v * 20000) / 20000);  // a half of the fourth decimal, where representable
    // The double next to a half, one step toward zero. Scaling it by 10000 may round it onto the
    // half itself, so a quick path has to notice such cases.
    values.push_back(std::nextafter(std::round(v * 10000) / 10000 + 0.00005, 0.0));
  }
  // About 300000 values at four precisions. ASSERT ends the test at the first mismatch, which
  // would otherwise be followed by many more.
  for (double v : values)
    for (int precision : {0, 1, 4, 6}) ASSERT_EQ(mdl_fixed(v, 10, precision), exact(v, 10, precision)) << v;
  EXPECT_EQ(mdl_int(-42, 5), "  -42");
  // The width is a minimum: a number too long for its field is written whole and not cut.
  EXPECT_EQ(mdl_int(123456, 3), "123456");
  EXPECT_EQ(mdl_left("Cl", 3), "Cl ");
}

TEST(MolfileV2000Writer, EmptyStructureHasZeroCountsAndReadsAsBad) {
  // The second argument picks the format here and below: 1 forces V2000, 2 forces V3000 and 0 lets
  // the writer choose.
  const std::string text = molfile_text(MoleculeGraph{}, 1);
  const auto lines = text_lines(text);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "  Quorvane          2D");
  EXPECT_EQ(lines[3], "  0  0  0  0  0  0  0  0  0  0999 V2000");
  EXPECT_EQ(lines[4], "M  END");
  int skipped = 0;
  // The writer accepts an empty structure, but the reader refuses a record with zero atoms, so
  // this is one text that does not survive the round trip.
  EXPECT_TRUE(read_sdf(text, &skipped).empty());
  EXPECT_EQ(skipped, 1);
}

TEST(MolfileLayout, NeedsV3000) {
  MoleculeGraph rgroup = build_graph("C *", "0-1");
  // Kind 1 marks an R-group atom. With two possible numbers, R1 and R3, the atom needs V3000; the
  // copy with one number does not.
  AtomQuery q;
  q.kind = 1;
  q.r_numbers = {1, 3};
  rgroup.atom_queries[1] = q;
  MoleculeGraph one_r = rgroup;
  one_r.atom_queries[1].r_numbers = {1};
  MoleculeGraph and_group = build_graph("C C C C", "0-1 1-2 1-3");
  and_group.atoms[1].chirality = 1;
  // The group is packed from a type and a number: type 1 is AND, 2 is OR.
  and_group.set_stereo_group(1, pack_stereo_group(1, 1));
  MoleculeGraph mapped = build_graph("C O", "0-1");
  // A mapping number has three columns in a V2000 atom line, so 999 is the last that fits.
  mapped.atoms[1].atom_map = 1000;
  // Keeps the group entry but takes away the parity. Such an entry is never written, so it must
  // not force V3000 by itself.
  MoleculeGraph and_no_centre = and_group;
  and_no_centre.atoms[1].chirality = 0;
  // The bond notation of build_graph runs through slots: "-" is single, "=" double, ":" aromatic,
  // ">" dative and "~" a hydrogen bond. The rows with 999 and 1000 atoms lie on both sides of the
  // three-column count.
  const struct {
    const char* what;
    MoleculeGraph g;
    bool needs;
  } cases[] = {
      {"plain", build_graph("C C O", "0-1=2"), false},
      {"dative", build_graph("N Cu", "0>1"), true},
      {"hydrogen bond", build_graph("O O", "0~1"), true},
      {"999 atoms", chain(999), false},
      {"1000 atoms", chain(1000), true},
      {"R1,R3", rgroup, true},
      {"R1", one_r, false},
      {"AND centre", and_group, true},
      {"AND entry without centre", and_no_centre, false},
      {"mapping number 1000", mapped, true},
  };
  for (const auto& c : cases) EXPECT_EQ(needs_v3000(c.g), c.needs) << c.what;
}

TEST(MolfileV2000Writer, ForcedV2000WritesDativeAsSingleAndLeavesHydrogenBondsOut) {
  const MoleculeGraph g = build_graph("N Cu O O", "0>1 2~3");
  const auto lines = text_lines(molfile_text(g, 1));
  // The count says one bond for a graph with two: a bond that is left out must be left out of the
  // count as well, or the reader would take "M  END" for a bond line.
  EXPECT_EQ(lines[3].substr(0, 6), "  4  1");
  EXPECT_EQ(lines[8], "  1  2  1  0");
  EXPECT_EQ(lines[9], "M  END");
}

TEST(MolfileV2000Writer, ChargesIsotopesAndRadicals) {
  MoleculeGraph g = build_graph("C C H C C", "0-1 1-2 1-3 3-4");
  g.atoms[0].charge = 4;
  g.atoms[1].charge = -1;
  g.atoms[2].iso = 2;
  g.atoms[3].iso = 13;
  g.atoms[4].radical = 1;
  const std::string text = molfile_text(g, 1);
  const auto lines = text_lines(text);
  // The atom block has codes only from -3 to +3. A charge of 4 is written there as 0 and stands in
  // "M  CHG" alone.
  EXPECT_EQ(lines[4].substr(31, 8), "C   0  0");
  EXPECT_EQ(lines[5].substr(31, 8), "C   0  5");
  // Hydrogen with mass 2 is written as "D", so it gets no "M  ISO" entry; carbon-13 keeps its
  // symbol and needs one.
  EXPECT_EQ(lines[6].substr(31, 3), "D  ");
  EXPECT_EQ(lines[7].substr(31, 3), "C  ");
  // Every charge stands in "M  CHG" too, which readers let replace the atom block.
  EXPECT_EQ(lines_starting(text, "M  CHG"), std::vector<std::string>{"M  CHG  2   1   4   2  -1"});
  EXPECT_EQ(lines_starting(text, "M  ISO"), std::vector<std::string>{"M  ISO  1   4  13"});
  // One unpaired electron in the graph is a doublet in the file, code 2.
  EXPECT_EQ(lines_starting(text, "M  RAD"), std::vector<std::string>{"M  RAD  1   5   2"});
  // 30 columns of coordinates, a blank, three for the symbol, two for the mass difference and
  // eleven fields of three columns.
  EXPECT_EQ(lines[4].size(), 69u);
}

TEST(MolfileV2000Writer, EveryChargeCodeOfTheAtomBlockAndItsChargeLine) {
  const struct {
    int charge;
    const char* code;  // the atom block's charge field
  } cases[] = {{-3, "  7"}, {-2, "  6"}, {-1, "  5"}, {0, "  0"}, {1, "  3"}, {2, "  2"}, {3, "  1"}};
  // A charge other than zero has the code 4 minus the charge: -3 gives 7 and +3 gives 1. Zero is
  // written as 0, because code 4 is taken by the doublet radical.
  MoleculeGraph g = chain(7);
  for (size_t i = 0; i < 7; ++i) g.atoms[i].charge = int8_t(cases[i].charge);
  const std::string text = molfile_text(g, 1);
  const auto lines = text_lines(text);
  std::string chg = "M  CHG  6";
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(lines[4 + i].substr(36, 3), cases[i].code) << "charge " << cases[i].charge;
    char pair[16];
    // A neutral atom gets no pair, so the line counts six entries for seven atoms and passes over
    // atom 4.
    if (cases[i].charge != 0) std::snprintf(pair, sizeof pair, " %3zu %3d", i + 1, cases[i].charge);
    if (cases[i].charge != 0) chg += pair;
  }
  EXPECT_EQ(lines_starting(text, "M  CHG"), std::vector<std::string>{chg});
  // Read back from the atom block alone, each charge comes back.
  std::string block_only;
  // Removes the "M  CHG" line, which would replace the codes on reading and hide a wrong one.
  for (const std::string& l : lines)
    if (l.rfind("M  CHG", 0) != 0) block_only += l + "\n";
  const MolfileRecord r = test::read_one(block_only);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(r.graph.atoms[i].charge, cases[i].charge) << i;
}

TEST(MolfileV2000Writer, PairListsContinueEightToALine) {
  MoleculeGraph g = chain(9);
  // 5 lies outside the codes of the atom block, so these lines are the only place where the
  // charges stand. Nine pairs make one line of eight and one of a single pair.
  for (int32_t a : g.atom_slots()) g.atoms[size_t(a)].charge = 5;
  const auto chg = lines_starting(molfile_text(g, 1), "M  CHG");
  ASSERT_EQ(chg.size(), 2u);
  EXPECT_EQ(chg[0].substr(0, 9), "M  CHG  8");
  EXPECT_EQ(chg[1], "M  CHG  1   9   5");
}

TEST(MolfileV2000Writer, Coordinates) {
  MoleculeGraph g = build_graph("C", "");
  g.atoms[0].x = 1.5f;
  g.atoms[0].y = 2.0f;
  g.atoms[0].z = 0.7f;
  const std::vector<Vec3> list{{3.25, -4.5, 6.125}};
  const std::vector<Vec3> short_list{};
  // Without a list the graph's own coordinates are used, and a 2D file turns their y over: 2.0
  // becomes -2.0. Coordinates from a list keep their sign even in 2D, where only z is set to zero.
  // A list with fewer entries than atoms is not used at all, so the last row gives the same text
  // as the second.
  const struct {
    bool two_d;
    const std::vector<Vec3>* coords;
    const char* expected;
  } cases[] = {
      {true, nullptr, "    1.5000   -2.0000    0.0000"},
      {false, nullptr, "    1.5000    2.0000    0.7000"},
      {false, &list, "    3.2500   -4.5000    6.1250"},
      {true, &list, "    3.2500   -4.5000    0.0000"},
      {false, &short_list, "    1.5000    2.0000    0.7000"},
  };
  for (const auto& c : cases) {
    const auto lines = text_lines(molfile_text(g, 1, c.two_d, c.coords));
    EXPECT_EQ(lines[4].substr(0, 30), c.expected);
    EXPECT_EQ(lines[1].substr(20), c.two_d ? "2D" : "3D");
  }
  // A coordinate that is not a number is written as zero, since "nan" in the field would be no
  // number to a reader.
  g.atoms[0].x = std::nanf("");
  EXPECT_EQ(text_lines(molfile_text(g, 1))[4].substr(0, 10), "    0.0000");
}

TEST(MolfileV2000Writer, BondCodes) {
  MoleculeGraph benzene = build_graph("c c c c c c", "0:1:2:3:4:5:0");
  const auto lines = text_lines(molfile_text(benzene, 1));
  int doubles = 0;
  // Four header lines and six atom lines come before the first bond, hence the 10. The aromatic
  // ring has to come out as three single and three double bonds, with no type 4.
  for (int i = 0; i < 6; ++i) {
    const std::string type = lines[size_t(10 + i)].substr(6, 3);
    EXPECT_TRUE(type == "  1" || type == "  2");
    doubles += type == "  2";
  }
  EXPECT_EQ(doubles, 3);

  // The four bonds cover one case each: a hashed and a wavy single bond, a double bond marked
  // either, and a reaction centre.
  MoleculeGraph g = build_graph("C C C C C C", "0-1 2-3 4=5 1-2");
  g.bonds[0].stereo = BS_HASH;
  g.bonds[1].stereo = BS_WAVY;
  g.bonds[2].stereo = 10;
  g.reaction_centers[3] = RXN_CENTER_MADE | RXN_CENTER_ORDER;
  const std::string text = molfile_text(g, 1);
  const auto b = text_lines(text);
  EXPECT_EQ(b[10], "  1  2  1  6");
  EXPECT_EQ(b[11], "  3  4  1  4");
  EXPECT_EQ(b[12], "  5  6  2  3");
  // The last field is a sum of codes: 4 for a bond made or broken plus 8 for a changed order gives
  // 12. The fields before it are written as zeros only to keep its place.
  EXPECT_EQ(b[13], "  2  3  1  0  0  0 12");

  MoleculeGraph q = build_graph("C C", "0-1");
  BondQuery ring;
  ring.topology = 1;
  q.bond_queries[0] = ring;
  // The line ends after the reacting-centre field, and the topology stands just before it: 1 asks
  // for a ring bond.
  EXPECT_EQ(text_lines(molfile_text(q, 1))[6], "  1  2  1  0  0  1  0");
  q.bond_queries[0].kind = 2;
  // Kind 2 changes the bond type itself to 6, single or aromatic, while the topology stays in its
  // own field.
  EXPECT_EQ(text_lines(molfile_text(q, 1))[6], "  1  2  6  0  0  1  0");
}

TEST(MolfileV2000Writer, DoubleBondWithoutConfigurationIsMarkedEither) {
  // F/C=C/F drawn trans, once with its configuration stored and once without.
  MoleculeGraph g = build_graph("F C C F", "0-1=2-3");
  // The zigzag puts the two fluorines on opposite sides of the double bond. Coordinates alone do
  // not count as a configuration: without a stored mark the bond is written with stereo 3.
  const float xy[4][2] = {{0, 0}, {1, 0.5f}, {2, 0}, {3, 0.5f}};
  for (int i = 0; i < 4; ++i) g.atoms[size_t(i)].x = xy[i][0], g.atoms[size_t(i)].y = xy[i][1], g.atoms[size_t(i)].z = 0;
  EXPECT_EQ(text_lines(molfile_text(g, 1))[9], "  2  3  2  3");
  MoleculeGraph configured = g;
  // Works on a copy, so that the same drawing exists with and without the mark. Any stored mark
  // other than 0 makes the writer leave the stereo field at 0, and the coordinates then show the
  // configuration.
  perceive_double_bond_marks(configured);
  ASSERT_NE(configured.bonds[1].stereo, 0);
  EXPECT_EQ(text_lines(molfile_text(configured, 1))[9], "  2  3  2  0");
  // Ends with two equal chain substituents carry no configuration.
  MoleculeGraph open = build_graph("C C C C", "0-1=2 1-3");
  EXPECT_EQ(text_lines(molfile_text(open, 1))[9], "  2  3  2  0");
}

// Which double bonds are marked either takes ring membership from one pass over
// the structure: a chain four times as long costs about four times the ring
// walks, not sixteen. A ring atom at one end makes a bond either; two like
// chain neighbours at the ketones' carbons do not.
TEST(MolfileV3000Writer, DoubleBondsMarkedEitherFromOnePassOverTheRings) {
  // ring_walk_steps is a running counter, so the cost of one write is the difference around it.
  // Reading the SMILES happens before the first look at the counter and is not charged.
  const auto write = [](int units, uint64_t& steps) {
    std::string smiles;
    // The repeated units join through their last atom into one connected chain. Each brings one
    // ketone and one double bond to a ring carbon.
    for (int i = 0; i < units; ++i) smiles += "CC(=O)CC(=C1CCCCC1)Cl";
    const MoleculeGraph g = parse_smiles(smiles);
    const uint64_t before = ring_walk_steps();
    const std::string text = molfile_text(g, 2);
    steps = ring_walk_steps() - before;
    return text;
  };
  uint64_t steps = 0, steps4 = 0;
  const std::string text = write(100, steps);
  // Only the step count of the longer chain is wanted; its text is dropped.
  write(400, steps4);
  size_t either = 0;
  for (const std::string& l : lines_starting(text, "M  V30 ")) either += l.find(" CFG=2") != std::string::npos;
  // One per unit: the bond to the ring carbon is marked and the ketone is not.
  EXPECT_EQ(either, 100u);
  // Growth in line with the size gives about 4 times the steps and passes. Sixteen times would
  // break the bound as soon as the short chain takes more than 91 steps. The 1000 leaves room for
  // a fixed cost.
  EXPECT_LE(steps4, 5 * steps + 1000);
}

TEST(MolfileV2000Writer, SGroups) {
  MoleculeGraph g = chain(30);
  Contraction ph;
  // The superatom covers slots 2 to 7, which are atoms 3 to 8 in the file, with the head listed
  // first.
  ph.head = 2;
  ph.label = "Ph";
  ph.hidden = {3, 4, 5, 6, 7};
  g.contractions.push_back(ph);
  PolymerSGroup big;
  big.atoms.clear();
  // Twenty atoms, more than the fifteen that fit on one "M  SAL" line, so the list has to
  // continue.
  for (int i = 9; i < 29; ++i) big.atoms.push_back(i);
  big.label = "n";
  g.polymer_sgroups.push_back(big);
  PolymerSGroup orphan;
  orphan.atoms = {8};
  // A parent that points nowhere must give no "M  SPL" line, as the file would otherwise name an
  // S-group that does not exist.
  orphan.parent = 5;  // names no polymer S-group
  g.polymer_sgroups.push_back(orphan);
  const std::string text = molfile_text(g, 1);
  EXPECT_EQ(lines_starting(text, "M  STY"),
            (std::vector<std::string>{"M  STY  1   1 SUP", "M  STY  1   2 SRU", "M  STY  1   3 SRU"}));
  EXPECT_EQ(lines_starting(text, "M  SLB")[0], "M  SLB  1   1   1");
  const auto sal = lines_starting(text, "M  SAL");
  // One line for the superatom, two for the group of twenty (15 and 5) and one for the single
  // atom.
  ASSERT_EQ(sal.size(), 4u);
  EXPECT_EQ(sal[0], "M  SAL   1  6   3   4   5   6   7   8");
  EXPECT_EQ(sal[1].substr(0, 13), "M  SAL   2 15");
  EXPECT_EQ(sal[2].substr(0, 13), "M  SAL   2  5");
  // The chain enters the superatom by bond 2, between atoms 2 and 3, and leaves it by bond 8,
  // between atoms 8 and 9.
  EXPECT_EQ(lines_starting(text, "M  SBL")[0], "M  SBL   1  2   2   8");
  EXPECT_EQ(lines_starting(text, "M  SMT")[0], "M  SMT   1 Ph");
  EXPECT_TRUE(lines_starting(text, "M  SPL").empty());
  EXPECT_EQ(lines_starting(text, "M  SDI").size(), 4u);  // two crossing bonds per polymer

  const MolfileRecord back = test::read_one(text);
  ASSERT_EQ(back.graph.contractions.size(), 1u);
  EXPECT_EQ(back.graph.contractions[0].label, "Ph");
  EXPECT_EQ(back.graph.contractions[0].hidden.size(), 5u);
  ASSERT_EQ(back.graph.polymer_sgroups.size(), 2u);
  // The reader has to add the second "M  SAL" line of an S-group to the first; if it replaced it,
  // only 5 atoms would be left.
  EXPECT_EQ(back.graph.polymer_sgroups[0].atoms.size(), 20u);
}

TEST(MolfileV2000Writer, QueryAtomsAndRLogic) {
  MoleculeGraph g = build_graph("C * * *", "0-1 0-2 0-3");
  AtomQuery list;
  list.kind = 3;
  // Twenty elements against the sixteen that one "M  ALS" line holds: the list is cut, and reading
  // it back gives 16.
  for (int z = 1; z <= 20; ++z) list.elements.push_back(z);
  g.atom_queries[1] = list;
  AtomQuery r;
  r.kind = 1;
  r.r_numbers = {2};
  g.atom_queries[2] = r;
  AtomQuery label;
  label.kind = 2;
  label.group_label = "Boc2Ph";  // longer than the symbol field
  g.atom_queries[3] = label;
  g.attachment_points[0] = 3;
  std::map<int32_t, RLogic> logic{{2, RLogic{"", true, 1}}};
  std::ostringstream out;
  // Called directly because molfile_text has no way to pass the R-group logic.
  write_molfile_v2000(g, out, "q", true, nullptr, &logic, true);
  const std::string text = out.str();
  const auto lines = text_lines(text);
  EXPECT_EQ(lines[5].substr(31, 3), "L  ");
  EXPECT_EQ(lines[6].substr(31, 3), "R# ");
  // The label does not fit the three columns of the symbol, so the atom line shows "*". The full
  // label still comes back on reading, as checked below.
  EXPECT_EQ(lines[7].substr(31, 3), "*  ");
  const auto als = lines_starting(text, "M  ALS");
  ASSERT_EQ(als.size(), 1u);
  EXPECT_EQ(als[0].substr(0, 16), "M  ALS   2 16 F ");
  EXPECT_EQ(lines_starting(text, "M  RGP")[0], "M  RGP  1   3   2");
  EXPECT_EQ(lines_starting(text, "M  APO")[0], "M  APO  1   1   3");
  // After the entry count come the R number 2, the "then" group 1, the rest-H flag 1 and the
  // occurrence. An empty occurrence is written as ">0", which is also what the reader returns.
  EXPECT_EQ(lines_starting(text, "M  LOG")[0], "M  LOG  1   2   1   1   >0");
  const MolfileRecord back = test::read_one(text);
  EXPECT_EQ(back.graph.atom_queries.at(1).elements.size(), 16u);
  EXPECT_EQ(back.graph.atom_queries.at(2).r_numbers, std::vector<int32_t>{2});
  EXPECT_EQ(back.graph.atom_queries.at(3).group_label, "Boc2Ph");
  EXPECT_EQ(back.rlogic.at(2), (RLogic{">0", true, 1}));
}

TEST(MolfileV2000Writer, TooManyAtomsForV2000IsRefusedNotWrittenCorrupt) {
  const MoleculeGraph g = chain(1000);
  std::ostringstream out;
  write_molfile(g, out, "big", true, nullptr, 1);
  // Three columns cannot hold 1000. The writer reports this through the stream state and before
  // its first character, so the caller must check the stream and finds no half-written record in
  // it.
  EXPECT_TRUE(out.fail());
  EXPECT_TRUE(out.str().empty());
  std::ostringstream automatic;
  // The same structure with the format left open goes to V3000 and is read back complete.
  write_molfile(g, automatic, "big", true, nullptr, 0);
  EXPECT_TRUE(automatic.good());
  EXPECT_NE(automatic.str().find("V3000"), std::string::npos);
  EXPECT_EQ(test::read_one(automatic.str()).graph.live_atom_count, 1000);
}

TEST(MolfileV3000Writer, AtomAndBondAttributes) {
  MoleculeGraph g = build_graph("H C O O N Cu C", "0-1 1-2 2~3 4>5 1-6");
  g.atoms[0].iso = 2;
  g.atoms[1].radical = 1;
  g.atoms[2].charge = -1;
  g.attachment_points[6] = 3;
  g.bonds[0].stereo = BS_HASH;
  g.bonds[4].stereo = 10;
  // No format is forced: the hydrogen bond and the dative bond make the writer choose V3000.
  const std::string text = molfile_text(g, 0);
  EXPECT_NE(text.find("M  V30 COUNTS 7 5 0 0 0"), std::string::npos);
  // The line break in the searched text proves that no further attribute follows. Unlike in V2000,
  // deuterium stays "H" and has its mass beside it.
  EXPECT_NE(text.find("M  V30 1 H 0.0 0.0 0.0 0 MASS=2\n"), std::string::npos);
  EXPECT_NE(text.find("M  V30 2 C 0.0 0.0 0.0 0 RAD=2\n"), std::string::npos);
  EXPECT_NE(text.find("M  V30 3 O 0.0 0.0 0.0 0 CHG=-1\n"), std::string::npos);
  // The stored 3, both attachment points, is written as -1, the reverse of what the reader does.
  EXPECT_NE(text.find("M  V30 7 C 0.0 0.0 0.0 0 ATTCHPT=-1\n"), std::string::npos);
  EXPECT_NE(text.find("M  V30 1 1 1 2 CFG=3\n"), std::string::npos);
  EXPECT_NE(text.find("M  V30 3 10 3 4\n"), std::string::npos);
  EXPECT_NE(text.find("M  V30 4 9 5 6\n"), std::string::npos);
  EXPECT_NE(text.find("M  V30 5 1 2 7 CFG=2\n"), std::string::npos);
  // Blocks with nothing in them are left out, except the atom and bond blocks, which even an empty
  // structure has.
  EXPECT_EQ(text.find("SGROUP"), std::string::npos);
  EXPECT_EQ(text.find("COLLECTION"), std::string::npos);
  EXPECT_EQ(text_lines(text)[3], "  0  0  0     0  0            999 V3000");
  const std::string empty = molfile_text(MoleculeGraph{}, 2);
  EXPECT_NE(empty.find("M  V30 BEGIN ATOM\nM  V30 END ATOM\nM  V30 BEGIN BOND\nM  V30 END BOND\n"),
            std::string::npos);
}

TEST(MolfileV3000Writer, StereoCollectionsInNameOrder) {
  MoleculeGraph g = chain(12);
  // Only these five slots get a parity; slot 11 below gets a group without one.
  for (int a : {1, 3, 5, 7, 9}) g.atoms[size_t(a)].chirality = 1;
  g.set_stereo_group(1, pack_stereo_group(1, 1));
  g.set_stereo_group(3, pack_stereo_group(1, 1));
  g.set_stereo_group(5, pack_stereo_group(2, 2));
  g.set_stereo_group(7, pack_stereo_group(1, 10));
  g.set_stereo_group(9, pack_stereo_group(3, 1));  // any other type counts as absolute
  g.set_stereo_group(11, pack_stereo_group(1, 1));  // no parity: left out
  const auto lines = lines_starting(molfile_text(g, 2), "M  V30 MDLV30");
  // The names are sorted as text, which puts STERAC10 right after STERAC1. In the brackets the
  // count comes first, then atom numbers one above the slots: the slots 1 and 3 become (2 2 4).
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "M  V30 MDLV30/STEABS ATOMS=(1 10)", "M  V30 MDLV30/STERAC1 ATOMS=(2 2 4)",
                       "M  V30 MDLV30/STERAC10 ATOMS=(1 8)", "M  V30 MDLV30/STEREL2 ATOMS=(1 6)"}));
}

TEST(MolfileV3000Writer, SuperatomLabelsAreQuotedWhereNeeded) {
  // A blank would end the value, and a quote inside is doubled. A "-" at the end needs quotes
  // because it could stand last on the line, where it means that the text continues on the next
  // one.
  const std::pair<const char*, const char*> cases[] = {
      {"Ph", "LABEL=Ph\n"}, {"t Bu", "LABEL=\"t Bu\"\n"}, {"a\"b", "LABEL=\"a\"\"b\"\n"}, {"n-", "LABEL=\"n-\"\n"}};
  for (const auto& [label, written] : cases) {
    MoleculeGraph g = chain(3);
    Contraction c;
    c.head = 1;
    c.label = label;
    c.hidden = {2};
    g.contractions.push_back(c);
    const std::string text = molfile_text(g, 2);
    EXPECT_NE(text.find(written), std::string::npos) << text;
    const MolfileRecord back = test::read_one(text);
    ASSERT_EQ(back.graph.contractions.size(), 1u) << label;
    // The label must come back without the quotes and with doubled quotes made single again.
    EXPECT_EQ(back.graph.contractions[0].label, label);
  }
}

TEST(MolfileV3000Writer, RGroupBlocks) {
  MoleculeGraph root = build_graph("C *", "0-1");
  AtomQuery r;
  r.kind = 1;
  r.r_numbers = {1, 2};
  root.atom_queries[1] = r;
  const MoleculeGraph methyl = build_graph("C", "");
  const MoleculeGraph ethyl = build_graph("C C", "0-1");
  RGroupQuery q;
  // The query holds pointers only, so the root and the members have to outlive the call.
  q.root = &root;
  // The null pointer is a member without a structure and is passed over, so R1 gives two tables
  // and not three.
  q.members[1] = {&methyl, nullptr, &ethyl};
  q.members[2] = {&methyl};
  q.logic[2] = RLogic{">1", true, 0};
  std::ostringstream out;
  write_molfile_v3000(root, out, "rg", true, nullptr, &q);
  const std::string text = out.str();
  EXPECT_NE(text.find("M  V30 2 R# 0.0 0.0 0.0 0 RGROUPS=(2 1 2)"), std::string::npos);
  EXPECT_EQ(lines_starting(text, "M  V30 BEGIN RGROUP"),
            (std::vector<std::string>{"M  V30 BEGIN RGROUP 1", "M  V30 BEGIN RGROUP 2"}));
  EXPECT_EQ(lines_starting(text, "M  V30 RLOGIC"),
            (std::vector<std::string>{"M  V30 RLOGIC 0 0 >0", "M  V30 RLOGIC 0 1 >1"}));
  // One table for the root, two for R1 and one for R2.
  EXPECT_EQ(lines_starting(text, "M  V30 BEGIN CTAB").size(), 4u);
  const MolfileRecord back = test::read_one(text);
  ASSERT_EQ(back.rgroup_members.size(), 3u);
  EXPECT_EQ(back.rgroup_members[0].member, 1);
  EXPECT_EQ(back.rgroup_members[1].live_atom_count, 2);
  // Members come back as one flat list in file order, and member tells them apart: two entries for
  // R1, then one for R2.
  EXPECT_EQ(back.rgroup_members[2].member, 2);
  EXPECT_EQ(back.rlogic.at(2), (RLogic{">1", true, 0}));
  EXPECT_EQ(back.graph.atom_queries.at(1).r_numbers, (std::vector<int32_t>{1, 2}));
}

TEST(MolfileWriter, AxisWithoutMarksGetsAWedgeInTheFileOnly) {
  testing::Biaryl bi;
  StereoElement axis;
  ASSERT_TRUE(bi.d.g.element_from_candidate(bi.candidate(), axis));
  // The configuration is stored on the axis alone, and no bond carries a wedge. A file can only
  // show it through a mark, which the writer has to find by itself.
  axis.config = 1;
  bi.d.g.add_stereo_element(axis);
  // A copy taken before writing, to show at the end that the new mark went into the text and not
  // into the graph.
  const MoleculeGraph before = bi.d.g;
  const auto lines = text_lines(molfile_text(bi.d.g, 0));
  int marks = 0;
  const int atoms = bi.d.g.live_atom_count;
  for (int i = 0; i < bi.d.g.live_bond_count; ++i) {
    const std::string& l = lines[size_t(4 + atoms + i)];
    // Columns 9 to 11 hold the stereo code: 1 is a wedge, 6 a hash. Either will do, as the side
    // depends on the drawing.
    const std::string code = l.substr(9, 3);
    if (code == "  1" || code == "  6") {
      ++marks;
      // The mark sits on a single ring bond at an axis end, narrow end first.
      const int first = std::stoi(l.substr(0, 3)) - 1;
      EXPECT_TRUE(first == bi.a[0] || first == bi.b[0]) << l;
    }
  }
  // One mark is enough to fix the axis, and a second could contradict it.
  EXPECT_EQ(marks, 1);
  for (int32_t b : before.bond_slots()) EXPECT_EQ(bi.d.g.bonds[size_t(b)].stereo, before.bonds[size_t(b)].stereo);
}

// Graphene sheets in the canonical atom order a read leaves them in, where the
// Kekulé search alone finds no structure, are written with single and double
// bonds (no type 4) in a V2000 and, past 999 atoms, a V3000 molfile and an SD
// record, and read back with their formula.
TEST(MolfileWriter, LargeAromaticSheetsAreWrittenKekuleAndReadBack) {
  // The two sizes are chosen for the two formats: the larger sheet has more than 999 atoms and
  // goes to V3000 when the format is left open.
  const MoleculeGraph small = canonical_renumber(test::honeycomb_sheet(20, 20));
  const MoleculeGraph large = canonical_renumber(test::honeycomb_sheet(32, 32));
  // Wraps the structure in an SD record, which takes the same path as a file with many structures.
  auto sd = [](const MoleculeGraph& g) {
    std::ostringstream out;
    write_sdf({SdRecord{&g, "sheet"}}, out);
    return out.str();
  };
  // The bond type codes: of the V2000 bond lines (columns 6-8, after the atom
  // lines) or of the V3000 BOND texts (their second field).
  auto bond_types = [](const std::string& text, int atoms, int bonds) {
    std::vector<int> types;
    const std::vector<std::string> lines = text_lines(text);
    if (text.find("V3000") == std::string::npos) {
      for (int k = 0; k < bonds; ++k) types.push_back(std::stoi(lines[size_t(4 + atoms + k)].substr(6, 3)));
      return types;
    }
    bool in_bonds = false;
    for (const std::string& l : lines) {
      // BEGIN and END both flip the flag and are not read as bonds themselves, so only the lines
      // between them are.
      if (l.find("BEGIN BOND") != std::string::npos || l.find("END BOND") != std::string::npos) {
        in_bonds = !in_bonds;
      } else if (in_bonds) {
        // Skips the seven characters of "M  V30 "; the first number is then the bond index and the
        // second its type.
        std::istringstream fields(l.substr(7));
        int index = 0, type = 0;
        fields >> index >> type;
        types.push_back(type);
      }
    }
    return types;
  };
  const struct {
    const char* what;
    // Holds a reference and not a copy, so the sheets must stay alive as long as the table.
    const MoleculeGraph& graph;
    std::string text;
  } cases[] = {
      {"V2000", small, molfile_text(small, 0)},
      {"V3000", large, molfile_text(large, 0)},
      {"SD record", large, sd(large)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int> types = bond_types(c.text, c.graph.live_atom_count, c.graph.live_bond_count);
    // Without this check an empty list of types would pass the next one, which only looks for type
    // 4.
    EXPECT_EQ(int(types.size()), c.graph.live_bond_count);
    EXPECT_EQ(std::count(types.begin(), types.end(), 4), 0);
    int skipped = 0;
    std::string refusal;
    const std::vector<MolfileRecord> back = read_sdf(c.text, &skipped, &refusal);
    EXPECT_EQ(back.size(), 1u) << refusal;
    // Goes on to the next row, so that one refused text does not hide the results of the others.
    if (back.size() != 1) continue;
    // The formula includes the hydrogens, so a carbon left without its double bond would show as
    // an extra one.
    EXPECT_EQ(ElementCounts::from_graph(back[0].graph).hill_formula(),
              ElementCounts::from_graph(c.graph).hill_formula());
  }
}

}  // namespace
}  // namespace quorvane
