// The V2000 and V3000 readers and the steps they share.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/molfile/molfile_records.h"
#include "formats/molfile/molfile_v2000_reader.h"
#include "formats/molfile/molfile_v3000_reader.h"
#include "formats/molfile/molfile_test_util.h"
#include "formats/molfile/sd_reader.h"

namespace quorvane {
namespace {

using test::read_one;

// Builds one V2000 atom line of 69 columns: three coordinates of ten columns each, the symbol from
// column 31 and the charge code from column 36, counted from 0. charge_code is the format's code
// and not a charge, so 3 stands for +1 and 4 for a doublet radical. Coordinates are rounded to
// four decimals here, before a reader sees them.
std::string atom_line(double x, double y, double z, const std::string& symbol, int charge_code = 0) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%10.4f%10.4f%10.4f %-3s 0%3d  0  0  0  0  0  0  0  0  0  0", x, y, z,
                symbol.c_str(), charge_code);
  return buf;
}

// A V2000 molfile: atoms, bond lines and property lines as given.
std::string v2000(const std::vector<std::string>& atoms, const std::vector<std::string>& bonds,
                  const std::vector<std::string>& props, const std::string& dim = "2D") {
  char counts[64];
  // The counts are taken from the vectors, so they match the lines that follow; a test that needs
  // wrong counts has to write its header by hand.
  std::snprintf(counts, sizeof counts, "%3d%3d  0  0  0  0  0  0  0  0999 V2000", int(atoms.size()),
                int(bonds.size()));
  // The dimension code has to stand at columns 20 and 21 of the second line, counted from 0: "
  // Quorvane" takes ten columns and ten blanks follow. With an empty dim the line ends just before
  // those columns.
  std::string s = "title\n  Quorvane          " + dim + "\n\n" + counts + "\n";
  for (const auto& l : atoms) s += l + "\n";
  for (const auto& l : bonds) s += l + "\n";
  for (const auto& l : props) s += l + "\n";
  return s + "M  END\n";
}

// Puts the "M  V30 " prefix before each text, so callers pass only what follows it, including
// blocks that come after "END CTAB". The counts on the fourth line stay zero because a V3000 file
// keeps its counts in a COUNTS text of its own.
std::string v3000(const std::vector<std::string>& texts, const std::string& dim = "2D") {
  std::string s = "t\n  Quorvane          " + dim + "\n\n  0  0  0     0  0            999 V3000\n";
  for (const auto& t : texts) s += "M  V30 " + t + "\n";
  return s + "M  END\n";
}

// Discards the records and keeps only the number refused, which is 0 for a text that reads well.
int skipped_of(const std::string& text) {
  int skipped = 0;
  read_sdf(text, &skipped);
  return skipped;
}

TEST(MolfileRecords, SymbolsAndPolymerCodes) {
  EXPECT_EQ(element_from_symbol("CL"), 17);
  EXPECT_EQ(element_from_symbol("Cl"), 17);
  // The second letter may have either case, but a lower-case first letter gives 0, the result for
  // no element.
  EXPECT_EQ(element_from_symbol("cl"), 0);
  // "D" is no element symbol at this level; the readers turn it into hydrogen with isotope 2
  // themselves, as the atom tests below check.
  EXPECT_EQ(element_from_symbol("D"), 0);
  AtomQuery q;
  EXPECT_TRUE(query_atom_symbol("R#", q));
  EXPECT_EQ(q.kind, 1);
  EXPECT_TRUE(query_atom_symbol("QH", q));
  EXPECT_EQ(q.kind, 2);
  EXPECT_EQ(q.group_label, "QH");
  EXPECT_FALSE(query_atom_symbol("*", q));
  // Starts at a value that is not the expected one, so the 3 below can only come from the call.
  uint8_t code = 9;
  EXPECT_TRUE(polymer_sgroup_type("MER", code));
  EXPECT_EQ(code, 3);
  EXPECT_FALSE(polymer_sgroup_type("SUP", code));
  EXPECT_EQ(polymer_subtype_code("BLK"), 3);
  EXPECT_EQ(polymer_subtype_code("X"), 0);
}

TEST(MolfileV2000Reader, RefusedRecords) {
  // Each row spoils one thing in an otherwise plain record, and the record must be refused as a
  // whole. The "M  CHG" row announces two pairs and gives one; the charge of 200 does not fit the
  // signed byte, which ends at 127. The last two V2000 rows are written out in full because
  // v2000() adds the end line and correct counts by itself.
  const std::string c = atom_line(0, 0, 0, "C");
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"zero atoms", v2000({}, {}, {})},
      {"self bond", v2000({c, c}, {"  1  1  1  0"}, {})},
      {"bond to atom 3 of 2", v2000({c, c}, {"  1  3  1  0"}, {})},
      {"bond type 9", v2000({c, c}, {"  1  2  9  0"}, {})},
      {"charge entry missing", v2000({c, c}, {"  1  2  1  0"}, {"M  CHG  2   1   1"})},
      {"charge beyond the field", v2000({c}, {}, {"M  CHG  1   1 200"})},
      {"no M  END", "t\n\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n" + c + "\n"},
      {"counts that lie", "t\n\n\n  3  0  0  0  0  0  0  0  0  0999 V2000\n" + c + "\nM  END\n"},
      {"V3000 without CTAB", v3000({"BEGIN ATOM", "1 C 0 0 0 0", "END ATOM"})},
  };
  // Exactly one skip is expected: 0 would mean the broken record was accepted, and more than 1
  // that its remains were taken for further records.
  for (const auto& k : cases) EXPECT_EQ(skipped_of(k.text), 1) << k.what;
}

TEST(MolfileV2000Reader, CoordinatesFollowTheDimension) {
  const std::string a = atom_line(1, 1.5, 0.25, "C");
  MolfileRecord two = read_one(v2000({a}, {}, {}, "2D"));
  EXPECT_TRUE(two.is_2d);
  // A 2D drawing has its y axis turned over on reading, so 1.5 becomes -1.5, and its z is dropped.
  // A 3D record keeps both as written.
  EXPECT_FLOAT_EQ(two.graph.atoms[0].y, -1.5f);
  EXPECT_FLOAT_EQ(two.graph.atoms[0].z, 0.0f);
  MolfileRecord three = read_one(v2000({a}, {}, {}, "3D"));
  EXPECT_FALSE(three.is_2d);
  EXPECT_FLOAT_EQ(three.graph.atoms[0].y, 1.5f);
  EXPECT_FLOAT_EQ(three.graph.atoms[0].z, 0.25f);
  // Without a dimension code the z values decide. The 0.00004 is already printed as 0.0000 by
  // atom_line, so the record is flat; 0.001 is printed as 0.0010 and makes it 3D.
  EXPECT_TRUE(read_one(v2000({atom_line(0, 0, 0.00004, "C")}, {}, {}, "")).is_2d);
  EXPECT_FALSE(read_one(v2000({atom_line(0, 0, 0.001, "C")}, {}, {}, "")).is_2d);
}

TEST(MolfileV2000Reader, AtomProperties) {
  // The four atoms form a chain 1-2-3-4. Atom 2 has its radical from charge code 4 in the atom
  // block, while atom 4 has its own from the "M  RAD" line.
  MolfileRecord r = read_one(v2000(
      {atom_line(0, 0, 0, "D"), atom_line(1, 0, 0, "C", 4), atom_line(2, 0, 0, "N", 3), atom_line(3, 0, 0, "C")},
      {"  1  2  1  0", "  2  3  1  0", "  3  4  1  0"}, {"M  ISO  1   1   4", "M  RAD  1   4   3", "M  CHG  1   3  -1"}));
  const MoleculeGraph& g = r.graph;
  EXPECT_EQ(g.atoms[0].elem, 1);
  // "D" alone would mean mass 2; the "M  ISO" entry of 4 overrides it.
  EXPECT_EQ(g.atoms[0].iso, 4);
  EXPECT_EQ(g.atoms[1].radical, 1);
  EXPECT_EQ(g.atoms[1].charge, 0);
  EXPECT_EQ(g.atoms[1].explicit_h, 1);  // two bonds and one unpaired electron
  EXPECT_EQ(g.atoms[2].charge, -1);      // "M  CHG" replaces the atom block
  // The file's codes name spin states and the graph counts electrons: a doublet gives 1, a triplet
  // (3 in "M  RAD") gives 2.
  EXPECT_EQ(g.atoms[3].radical, 2);
  // Carbon has four valences, of which one bond and two unpaired electrons take three, so one
  // hydrogen is left.
  EXPECT_EQ(g.atoms[3].explicit_h, 1);
}

TEST(MolfileV2000Reader, QueryAtoms) {
  // Slots in the graph are one below the atom numbers in the text. The first "M  RGP" line holds
  // the pairs 1-R3, 2-R3 and 2-R1, and the second repeats 2-R3. The alias takes two lines, "A
  // 1" and its text, so a reader that did not consume the second would meet "R1" as a property
  // line.
  MolfileRecord r = read_one(v2000(
      {atom_line(0, 0, 0, "C"), atom_line(1, 0, 0, "R#"), atom_line(2, 0, 0, "L"), atom_line(3, 0, 0, "L"),
       atom_line(4, 0, 0, "*"), atom_line(5, 0, 0, "Q")},
      {"  1  2  1  0", "  1  3  1  0", "  1  4  1  0", "  1  5  1  0", "  1  6  1  0"},
      {"M  RGP  3   1   3   2   3   2   1", "M  RGP  1   2   3", "M  ALS   3  2 T N   O   ", "A    1", "R1",
       "M  APO  1   1   2"}));
  const MoleculeGraph& g = r.graph;
  EXPECT_EQ(g.atom_queries.count(0), 0u);  // the alias on a carbon is consumed and ignored
  // The entries 3, 1 and again 3 for atom 2 end up sorted and without the duplicate. The R3 given
  // to atom 1, a plain carbon, leaves no query there, as the first check shows.
  EXPECT_EQ(g.atom_queries.at(1).r_numbers, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(g.atom_queries.at(2).elements, (std::vector<int32_t>{7, 8}));
  // The "T" in the "M  ALS" line turns the list into "any element but N and O".
  EXPECT_TRUE(g.atom_queries.at(2).negated);
  EXPECT_EQ(g.atom_queries.count(3), 0u);  // "L" without "M  ALS"
  // "*" gets no entry either, in line with query_atom_symbol refusing it.
  EXPECT_EQ(g.atom_queries.count(4), 0u);
  EXPECT_EQ(g.atom_queries.at(5).group_label, "Q");
  EXPECT_EQ(g.attachment_points.at(0), 2);
}

TEST(MolfileV2000Reader, SuperatomAndPolymerSGroups) {
  std::vector<std::string> atoms;
  for (int i = 0; i < 6; ++i) atoms.push_back(atom_line(i, 0, 0, "C"));
  const std::vector<std::string> bonds{"  1  2  1  0", "  2  3  1  0", "  3  4  1  0", "  4  6  1  0",
                                       "  3  5  1  0"};
  // S-group 1 covers atoms 4, 5 and 6. Two bonds cross its border, 3-4 and 3-5, but "M  SBL" names
  // only bond 5, which is 3-5.
  MolfileRecord r = read_one(v2000(
      atoms, bonds,
      {"M  STY  3   1 SUP   2 SRU   3 SRU", "M  SAL   1  3   4   5   6", "M  SBL   1  1   5", "M  SMT   1 Bu",
       "M  SAL   2  2   1   2", "M  SCN  1   2 HH ", "M  SPL  1   2   1", "M  SAL   3  1   2",
       "M  SPL  1   3   2"}));
  const MoleculeGraph& g = r.graph;
  ASSERT_EQ(g.contractions.size(), 1u);
  // The head is the inner end of the named crossing bond: atom 5, slot 4. The other two atoms,
  // slots 3 and 5, are hidden behind it.
  EXPECT_EQ(g.contractions[0].head, 4);
  EXPECT_EQ(g.contractions[0].hidden, (std::vector<int32_t>{3, 5}));
  ASSERT_EQ(g.polymer_sgroups.size(), 2u);
  EXPECT_EQ(g.polymer_sgroups[0].label, "");
  EXPECT_EQ(g.polymer_sgroups[0].connect, 1);
  EXPECT_EQ(g.polymer_sgroups[0].parent, -1);  // its parent is the SUP S-group
  // A parent is an index into polymer_sgroups and not the number used in the file: S-group 3 names
  // S-group 2, which is entry 0 because the superatom is not in this list.
  EXPECT_EQ(g.polymer_sgroups[1].parent, 0);
  // Without "M  SMT" a superatom gives nothing.
  MolfileRecord unlabelled = read_one(v2000(atoms, bonds, {"M  STY  1   1 SUP", "M  SAL   1  3   4   5   6"}));
  EXPECT_TRUE(unlabelled.graph.contractions.empty());
}

TEST(MolfileV2000Reader, RLogicLine) {
  // The fields after the entry count are the R number, the group of the "then" part, the rest-H
  // flag and the occurrence. Group 33 is out of range and leaves no entry, so two of the three
  // lines count.
  std::map<int32_t, RLogic> logic;
  read_v2000_rlogic_line("M  LOG  1   2   0   1   >1", logic);
  read_v2000_rlogic_line("M  LOG  1  33   0   1   >1", logic);
  read_v2000_rlogic_line("M  LOG  1   3  40   0   ", logic);
  ASSERT_EQ(logic.size(), 2u);
  EXPECT_EQ(logic.at(2), (RLogic{">1", true, 0}));
  // The "then" group 40 is out of range and becomes 0, and the blank occurrence becomes ">0";
  // neither drops the line.
  EXPECT_EQ(logic.at(3), (RLogic{">0", false, 0}));
}

TEST(MolfileV3000Reader, AtomsBondsAndAttributes) {
  // Atom numbers in a V3000 table are free labels. Here 5, 2, 9, 3, 4 and 6 get the slots 0 to 5
  // in the order of the file, and bonds have to be translated through that map. COUNTS announces
  // ten atoms, but the six listed ones decide.
  MolfileRecord r = read_one(v3000({
      "BEGIN CTAB", "COUNTS 10 6 0 0 0", "BEGIN ATOM", "5 C 0 0 0 0 CHG=1 MASS=13",
      "2 D 1 0 0 0 RAD=2",
      "9 N 2 0 0 0 HCOUNT=-1 ATTCHPT=-1 -",  // continued on the next line
      "RAD=1", "3 [C,N] 3 0 0 0", "4 \"NOT [O]\" 4 0 0 0", "6 R# 5 0 0 0 RGROUPS=(3 2 3 1)", "END ATOM",
      "BEGIN BOND", "1 9 5 9", "2 10 2 3", "3 12 5 4", "4 2 5 6 CFG=2", "5 1 2 5 CFG=2 RXCTR=4 TOPO=1",
      "6 6 3 4", "END BOND", "END CTAB"}));
  const MoleculeGraph& g = r.graph;
  ASSERT_EQ(g.live_atom_count, 6);
  EXPECT_EQ(g.atoms[0].iso, 13);
  EXPECT_EQ(g.atoms[0].charge, 1);
  EXPECT_EQ(g.atoms[1].elem, 1);
  EXPECT_EQ(g.atoms[1].iso, 2);
  EXPECT_EQ(g.atoms[1].radical, 1);
  // HCOUNT=-1 says "no hydrogens" and is stored as 0.
  EXPECT_EQ(g.atoms[2].explicit_h, 0);
  // RAD=1 stands on the continuation line, so this also proves that the two lines were joined. A
  // singlet counts as two electrons, like a triplet.
  EXPECT_EQ(g.atoms[2].radical, 2);
  // ATTCHPT=-1 means both attachment points, which the graph stores as 3.
  EXPECT_EQ(g.attachment_points.at(2), 3);
  EXPECT_EQ(g.atom_queries.at(3).elements, (std::vector<int32_t>{6, 7}));
  EXPECT_TRUE(g.atom_queries.at(4).negated);
  // The first number in the brackets is the count, so (3 2 3 1) holds the groups 2, 3 and 1, which
  // are stored sorted.
  EXPECT_EQ(g.atom_queries.at(5).r_numbers, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(g.bonds[0].bond_type, BT_DATIVE);
  // The direction of a dative bond matters: the text runs from atom 5 to atom 9, so from slot 0 to
  // slot 2.
  EXPECT_EQ(g.bonds[0].atom1, 0);
  EXPECT_EQ(g.bonds[0].atom2, 2);
  EXPECT_EQ(g.bonds[1].bond_type, BT_HYDROGEN);
  EXPECT_EQ(g.bonds[1].order, 0);
  // Type 12 is read as a plain single bond.
  EXPECT_EQ(g.bonds[2].bond_type, BT_SINGLE);
  // CFG=2 depends on the bond type: on the double bond 4 it gives 10, on the single bond 5 a wavy
  // bond.
  EXPECT_EQ(g.bonds[3].stereo, 10);
  EXPECT_EQ(g.bonds[4].stereo, BS_WAVY);
  EXPECT_EQ(r.rxctr_codes.at(4), 4);
  EXPECT_EQ(g.bond_queries.at(4).topology, 1);
  EXPECT_EQ(g.bond_queries.at(5).kind, 2);
}

TEST(MolfileV3000Reader, RefusedAndRangeCheckedRecords) {
  const std::string head = "BEGIN CTAB\nBEGIN ATOM\n";
  // Wraps the given texts in a complete table, so that only those texts can be the reason for a
  // refusal. It adds no COUNTS, which is not a reason either: other tests here read tables without
  // one.
  auto ctab = [](std::vector<std::string> atoms, std::vector<std::string> bonds = {}) {
    std::vector<std::string> t{"BEGIN CTAB", "BEGIN ATOM"};
    t.insert(t.end(), atoms.begin(), atoms.end());
    t.push_back("END ATOM");
    t.push_back("BEGIN BOND");
    t.insert(t.end(), bonds.begin(), bonds.end());
    t.push_back("END BOND");
    t.push_back("END CTAB");
    return v3000(t);
  };
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"short atom text", ctab({"1 C 0 0 0"})},
      {"index 0", ctab({"0 C 0 0 0 0"})},
      {"index used twice", ctab({"1 C 0 0 0 0", "1 C 0 0 0 0"})},
      {"bracket that is no list", ctab({"1 [R1] 0 0 0 0"})},
      {"self bond", ctab({"1 C 0 0 0 0"}, {"1 1 1 1"})},
      {"bond to an undefined atom", ctab({"1 C 0 0 0 0"}, {"1 1 1 2"})},
      {"charge beyond a byte", ctab({"1 C 0 0 0 0 CHG=300"})},
      {"negative mass", ctab({"1 C 0 0 0 0 MASS=-2"})},
      {"hydrogen count beyond a byte", ctab({"1 C 0 0 0 0 HCOUNT=500"})},
      {"no atoms", ctab({})},
  };
  // The limits are those of the graph's small fields: CHG=300 and HCOUNT=500 fit no byte, and they
  // must refuse the record instead of wrapping round to another value.
  for (const auto& k : cases) EXPECT_EQ(skipped_of(k.text), 1) << k.what;
}

TEST(MolfileV3000Reader, StereoCollectionsJoinOnlyCentres) {
  // (2R)-butan-2-ol-like centre drawn with a wedge, plus a CH2 and a far atom.
  const std::string text = v3000(
      {"BEGIN CTAB", "BEGIN ATOM", "1 C 0 0 0 0", "2 C 1 0 0 0", "3 O 1.5 0.866 0 0", "4 C 1.5 -0.866 0 0",
       "5 C 2.5 -0.866 0 0", "END ATOM", "BEGIN BOND", "1 1 2 1", "2 1 2 3 CFG=1", "3 1 2 4", "4 1 4 5",
       "END BOND", "BEGIN COLLECTION", "MDLV30/STERAC2 ATOMS=(3 2 4 99)", "MDLV30/STEREL ATOMS=(1 2)",
       "MDLV30/STERAC99999 ATOMS=(1 2)", "END COLLECTION", "END CTAB"});
  const MolfileRecord r = read_one(text);
  const MoleculeGraph& g = r.graph;
  // The wedge must have produced a centre first, since a group joins only atoms that have a
  // parity.
  ASSERT_NE(g.atoms[1].chirality, 0);
  // The OR group comes later in the file and wins; the 17-bit group number is dropped.
  EXPECT_EQ(g.stereo_group(1), pack_stereo_group(2, 1));
  EXPECT_EQ(g.stereo_groups.count(3), 0u);
}

TEST(MolfileV3000Reader, SuperatomsPolymersAndRGroups) {
  // Each bracket starts with its count: ATOMS=(2 3 4) holds two atoms, 3 and 4, and XBONDS=(1 2)
  // holds one bond, number 2, between atoms 2 and 3. S-group 4 names the missing atom 7 and
  // S-group 5 is a data group; both leave nothing behind, and the record is still read.
  const MolfileRecord r = read_one(v3000({
      "BEGIN CTAB", "BEGIN ATOM", "1 C 0 0 0 0", "2 C 1 0 0 0", "3 C 2 0 0 0", "4 C 3 0 0 0", "END ATOM",
      "BEGIN BOND", "1 1 1 2", "2 1 2 3", "3 1 3 4", "END BOND", "BEGIN SGROUP",
      "1 SUP 1 ATOMS=(2 3 4) XBONDS=(1 2) LABEL=Et", "2 SRU 2 ATOMS=(1 1) CONNECT=EU PARENT=3",
      "3 COP 3 ATOMS=(2 1 2) SUBTYPE=ALT", "4 SUP 4 ATOMS=(1 7) LABEL=X", "5 DAT 5 ATOMS=(1 1)", "END SGROUP",
      "END CTAB", "BEGIN RGROUP 2", "RLOGIC 0 1 >1", "BEGIN CTAB", "BEGIN ATOM", "1 O 0 0 0 0", "END ATOM",
      "END CTAB", "BEGIN CTAB", "BEGIN ATOM", "1 N 0 0 0 0", "END ATOM", "END CTAB", "END RGROUP"}));
  const MoleculeGraph& g = r.graph;
  ASSERT_EQ(g.contractions.size(), 1u);
  // The inner end of bond 2 is atom 3, slot 2, which leaves atom 4 as the only hidden one.
  EXPECT_EQ(g.contractions[0].head, 2);
  EXPECT_EQ(g.contractions[0].hidden, std::vector<int32_t>{3});
  ASSERT_EQ(g.polymer_sgroups.size(), 2u);
  EXPECT_EQ(g.polymer_sgroups[0].connect, 2);
  // S-group 2 names S-group 3, which stands after it in the file, so parents can only be resolved
  // once the whole block is read.
  EXPECT_EQ(g.polymer_sgroups[0].parent, 1);
  EXPECT_EQ(g.polymer_sgroups[1].subtype, 2);
  ASSERT_EQ(r.rgroup_members.size(), 2u);
  // Both tables inside the RGROUP block carry its number: member tells which R-group a structure
  // belongs to, not its place in the group.
  EXPECT_EQ(r.rgroup_members[0].member, 2);
  EXPECT_EQ(r.rgroup_members[1].atoms[0].elem, 7);
  EXPECT_EQ(r.rlogic.at(2), (RLogic{">1", true, 0}));
}

// A ring double bond marked "either" (V2000 stereo 3, V3000 CFG=2) has no
// cis/trans choice below eight ring atoms: it reads as a plain double bond, not a
// crossed one; in a larger ring it stays crossed.
TEST(MolfileReaders, EitherDoubleBondsInSmallRingsArePlain) {
  for (int n = 3; n <= 9; ++n) {
    std::vector<std::string> atoms, bonds, v30{"BEGIN CTAB", "COUNTS " + std::to_string(n) + " " + std::to_string(n) +
                                                                 " 0 0 0",
                                               "BEGIN ATOM"};
    for (int i = 0; i < n; ++i) {
      // A radius of n/6 keeps the bonds near length 1 for every ring size here, from 0.87 in the
      // three-ring to 1.03 in the nine-ring.
      const double t = 6.2831853 * i / n, x = std::cos(t) * n / 6.0, y = std::sin(t) * n / 6.0;
      atoms.push_back(atom_line(x, y, 0, "C"));
      v30.push_back(std::to_string(i + 1) + " C " + std::to_string(x) + " " + std::to_string(y) + " 0 0");
    }
    v30.push_back("END ATOM");
    v30.push_back("BEGIN BOND");
    for (int i = 0; i < n; ++i) {
      char line[32];
      // Bond i joins atom i+1 to the next one, and the modulo closes the ring: for n = 5 the last
      // bond is 5-1. Only the first bond is double and marked.
      std::snprintf(line, sizeof line, "%3d%3d%3d%3d", i + 1, (i + 1) % n + 1, i == 0 ? 2 : 1, i == 0 ? 3 : 0);
      bonds.push_back(line);
      v30.push_back(std::to_string(i + 1) + (i == 0 ? " 2 " : " 1 ") + std::to_string(i + 1) + " " +
                    std::to_string((i + 1) % n + 1) + (i == 0 ? " CFG=2" : ""));
    }
    v30.push_back("END BOND");
    v30.push_back("END CTAB");
    const int expected = n < 8 ? BS_NONE : BS_CROSSED;
    EXPECT_EQ(read_one(v2000(atoms, bonds, {})).graph.bonds[0].stereo, expected) << "V2000 ring of " << n;
    EXPECT_EQ(read_one(v3000(v30)).graph.bonds[0].stereo, expected) << "V3000 ring of " << n;
  }
}

TEST(MolfileReaders, AromaticRingKeepsItsHydrogenCounts) {
  // Pyrrole written with aromatic bond types: perception must not move the N-H.
  std::vector<std::string> atoms{atom_line(0, 0, 0, "N"), atom_line(1, 0, 0, "C"), atom_line(1.3, 1, 0, "C"),
                                 atom_line(0.5, 1.6, 0, "C"), atom_line(-0.3, 1, 0, "C")};
  const MolfileRecord r = read_one(
      v2000(atoms, {"  1  2  4  0", "  2  3  4  0", "  3  4  4  0", "  4  5  4  0", "  5  1  4  0"}, {}));
  int hydrogens = 0;
  for (int32_t a : r.graph.atom_slots()) hydrogens += r.graph.implicit_hydrogens(a);
  // One hydrogen on each of the four carbons and one on nitrogen. No field of the text says where
  // the N-H is, as all five bonds have type 4.
  EXPECT_EQ(hydrogens, 5);
}

}  // namespace
}  // namespace quorvane
