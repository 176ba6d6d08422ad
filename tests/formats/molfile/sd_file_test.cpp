// SD files and RGfiles, read and written, and saving MDL text to a path.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "formats/molfile/molfile_test_util.h"
#include "formats/molfile/sd_reader.h"
#include "formats/molfile/sd_writer.h"
#include "support/graph_builder.h"

namespace quorvane {
namespace {

using test::build_graph;
using test::lines_starting;
using test::text_lines;

std::string sd_text(const std::vector<SdRecord>& records) {
  std::ostringstream out;
  write_sdf(records, out);
  return out.str();
}

// The graph is a function-local static, so its address stays valid for the whole run and an
// SdRecord may point at it. The tests share the one instance, which is why it is handed out as
// const.
const MoleculeGraph& ethanol() {
  static const MoleculeGraph g = build_graph("C C O", "0-1-2");
  return g;
}

TEST(SdReader, RecordsAndSkips) {
  const std::string good = test::molfile_text(ethanol(), 1);
  // The counts line gives 0 atoms, which the reader refuses. Placed between two good records it
  // shows that reading goes on at the next "$$$$" after a refusal.
  const std::string zero = "bad\n\n\n  0  0  0  0  0  0  0  0  0  0999 V2000\nM  END\n";
  const struct {
    const char* what;
    std::string text;
    size_t records;
    int skipped;
  } cases[] = {
      {"empty", "", 0, 0},
      {"one molfile", good, 1, 0},
      {"trailing $$$$ and blanks", good + "$$$$\n\n  \n", 1, 0},
      {"middle record bad", good + "$$$$\n" + zero + "$$$$\n" + good + "$$$$\n", 2, 1},
  };
  for (const auto& c : cases) {
    // The count starts at -1, so a reader that left it unwritten would fail even the cases that
    // expect 0.
    int skipped = -1;
    EXPECT_EQ(read_sdf(c.text, &skipped).size(), c.records) << c.what;
    EXPECT_EQ(skipped, c.skipped) << c.what;
  }
  // The skip count is optional: a null pointer is accepted and the records come back just the
  // same.
  EXPECT_EQ(read_sdf(good, nullptr).size(), 1u);
}

TEST(SdReader, DataItems) {
  std::string crlf;
  // The molfile is built again with "\r\n" line ends, so the atom count checked below also shows
  // that the structure part reads with them.
  for (const std::string& l : text_lines(test::molfile_text(ethanol(), 1))) crlf += l + "\r\n";
  // Four headers test the item rules. The first value has two lines, "> no name" has no angle
  // brackets, ">  <>" has brackets with nothing between them, and the last value is ended by
  // "$$$$" instead of a blank line.
  const std::string text = crlf + "> <two lines>\r\nfirst  \r\nsecond\r\n\r\n> no name\r\nignored\r\n\r\n"
                                  ">  <>\r\n\r\n> <x> (1)\r\nv\r\n$$$$\r\n";
  const std::vector<MolfileRecord> r = read_sdf(text, nullptr);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].graph.live_atom_count, 3);
  // Three items come from the four headers: the one without brackets gives none, and its line
  // "ignored" is dropped with it rather than joined to a neighbouring value.
  ASSERT_EQ(r[0].data_items.size(), 3u);
  // The value's lines are joined by "\n" without their "\r", and the two blanks after "first" are
  // kept.
  EXPECT_EQ(r[0].data_items[0], (SdDataItem{"two lines", "first  \nsecond"}));
  EXPECT_EQ(r[0].data_items[1], (SdDataItem{"", ""}));
  EXPECT_EQ(r[0].data_items[2], (SdDataItem{"x", "v"}));
}

TEST(SdWriter, RecordsWithDataItems) {
  MoleculeGraph dative = build_graph("N Cu", "0>1");
  // One position for a graph of three atoms. The record that gets this list is still written and
  // read back.
  const std::vector<Vec3> wrong_length{{1, 2, 3}};
  // The last field of each record is 0, which leaves the format to the writer: the same 0 gives
  // V2000 for ethanol and V3000 for the dative bond, decided record by record.
  const std::string text = sd_text({
      SdRecord{&ethanol(), "plain", true, {}, {}, 0},
      SdRecord{nullptr, "skipped", true, {}, {}, 0},
      SdRecord{&ethanol(), "items", true, wrong_length, {{"a", "1\n2"}, {"b", ""}}, 0},
      SdRecord{&dative, "dative", true, {}, {}, 0},
  });
  // The record with the null graph leaves nothing behind, not even a "$$$$": the end of "plain" is
  // followed at once by the title "items".
  EXPECT_NE(text.find("M  END\n$$$$\nitems\n"), std::string::npos);
  // A blank line closes each data item. The empty value of "b" still takes a line of its own, so
  // two empty lines stand between its header and "$$$$".
  EXPECT_NE(text.find("M  END\n> <a>\n1\n2\n\n> <b>\n\n\n$$$$\n"), std::string::npos);
  const std::vector<MolfileRecord> back = read_sdf(text, nullptr);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[1].data_items, (std::vector<SdDataItem>{{"a", "1\n2"}, {"b", ""}}));
  EXPECT_EQ(back[2].graph.bonds[0].bond_type, BT_DATIVE);
  EXPECT_EQ(text.find("V3000"), text.rfind("V3000"));  // only the dative record
}

TEST(SdWriter, Conformers) {
  MoleculeGraph g = build_graph("C O", "0-1");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Conformers 0 and 2 have a position for both atoms. Conformer 1 has one position for two atoms
  // and is left out of the output.
  std::vector<Conformer> confs(3);
  confs[0].coords = {{0, 0, 0}, {1.4, 0, 0}};
  confs[0].energy = 1.23456;
  // NaN marks a value that is not known: no data item is written for it, as the items read back
  // below show.
  confs[0].population = nan;
  confs[1].coords = {{0, 0, 0}};
  confs[2].coords = {{0, 0, 0}, {0, 1.4, 0.5}};
  confs[2].energy = nan;
  confs[2].population = nan;
  std::ostringstream out;
  write_conformer_sdf(g, confs, out, "mol");
  const std::vector<MolfileRecord> r = read_sdf(out.str(), nullptr);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].name, "mol #1");
  // The number in a title is the conformer's place in the list, counted from 1, and not its place
  // among the records written. The second record is therefore "#3", and a title still leads back
  // to its conformer.
  EXPECT_EQ(r[1].name, "mol #3");
  // Each z of this conformer is 0, so the 3D mark has to come from what the writer put in the
  // record and not from the coordinates.
  EXPECT_FALSE(r[0].is_2d);
  // The energy 1.23456 is rounded to four decimals, and the NaN population adds no second item.
  EXPECT_EQ(r[0].data_items, (std::vector<SdDataItem>{{"Quorvane.EnergyRel_kcal", "1.2346"}}));
  EXPECT_TRUE(r[1].data_items.empty());
  EXPECT_FLOAT_EQ(r[1].graph.atoms[1].z, 0.5f);
  std::ostringstream untitled;
  write_conformer_sdf(g, confs, untitled, "");
  // With an empty title the number stands alone, without a blank before it.
  EXPECT_EQ(text_lines(untitled.str())[0], "#1");
}

// The query holds pointers to the three graphs, so they must outlive it. The entries cover the
// uneven cases: R1 has two members, R2 one member and logic, R5 an entry without members, and R7
// logic without members.
RGroupQuery sample_query(const MoleculeGraph& root, const MoleculeGraph& a, const MoleculeGraph& b) {
  RGroupQuery q;
  q.root = &root;
  q.members[1] = {&a, &b};
  q.members[2] = {&a};
  q.members[5] = {};
  q.logic[2] = RLogic{">1", true, 1};
  q.logic[7] = RLogic{"", false, 0};
  return q;
}

TEST(RgFile, WrittenAndReadBack) {
  MoleculeGraph root = build_graph("C * *", "0-1 0-2");
  // One query object serves both "*" atoms, with its R number changed between the two assignments:
  // atom 1 stands for R1 and atom 2 for R2.
  AtomQuery r1;
  r1.kind = 1;
  r1.r_numbers = {1};
  root.atom_queries[1] = r1;
  r1.r_numbers = {2};
  root.atom_queries[2] = r1;
  const MoleculeGraph methyl = build_graph("C", "");
  const MoleculeGraph chloro = build_graph("Cl", "");
  const RGroupQuery q = sample_query(root, methyl, chloro);
  std::ostringstream out;
  write_rgfile(q, out, "query", 0);
  const std::string text = out.str();
  const auto lines = text_lines(text);
  EXPECT_EQ(lines[0], "$MDL  REV  1");
  EXPECT_EQ(lines[4], "  Quorvane          2D");
  // Logic lines follow the logic entries, here R2 and R7, while "$RGP" blocks follow the member
  // entries R1, R2 and R5. A number may thus have one without the other.
  EXPECT_EQ(lines_starting(text, "M  LOG").size(), 2u);
  EXPECT_EQ(lines_starting(text, "$RGP").size(), 3u);
  // R5 has no members but keeps its block, with the number right-aligned in four columns and no
  // "$CTAB" inside.
  EXPECT_NE(text.find("$RGP\n   5\n$END RGP\n"), std::string::npos);
  EXPECT_EQ(lines.back(), "$END MOL");

  const MolfileRecord back = test::read_one(text);
  EXPECT_EQ(back.name, "query");
  // The reader gives a flat list with one entry for each member structure, so R1 appears twice and
  // the empty R5 does not appear. The members of R1 keep their order: methyl, then chlorine
  // (element 17).
  ASSERT_EQ(back.rgroup_members.size(), 3u);
  EXPECT_EQ(back.rgroup_members[0].member, 1);
  EXPECT_EQ(back.rgroup_members[1].member, 1);
  EXPECT_EQ(back.rgroup_members[1].atoms[0].elem, 17);
  EXPECT_EQ(back.rgroup_members[2].member, 2);
  EXPECT_EQ(back.rlogic.at(2), (RLogic{">1", true, 1}));

  // One member with a dative bond makes the whole query one V3000 molfile.
  const MoleculeGraph dative = build_graph("N Cu", "0>1");
  // The dative graph takes the place of the chlorine as second member of R1. The root and the
  // methyl would fit the older format, so the choice has to look at the members too.
  const RGroupQuery q3 = sample_query(root, methyl, dative);
  std::ostringstream v3;
  write_rgfile(q3, v3, "query", 0);
  EXPECT_EQ(v3.str().find("$MDL"), std::string::npos);
  EXPECT_EQ(lines_starting(v3.str(), "M  V30 BEGIN RGROUP").size(), 3u);
  EXPECT_EQ(test::read_one(v3.str()).rgroup_members.size(), 3u);
  std::ostringstream none;
  // A query that was never filled in writes nothing at all, not even a header.
  write_rgfile(RGroupQuery{}, none, "x", 0);
  EXPECT_TRUE(none.str().empty());
}

TEST(RgFile, ReaderEdgeCases) {
  // A single carbon, starting at the counts line: the title lines of a molfile stand outside
  // "$CTAB" in an RGfile.
  const std::string ctab = "  1  0  0  0  0  0  0  0  0  0999 V2000\n    0.0000    0.0000    0.0000 C   0  0\nM  END\n";
  // The text is left open after the root's block, so that each case can add its own members and
  // ending. It has no "$HDR" block, which is why the accepted cases expect an empty name and a 2D
  // record.
  const std::string root = "$MDL  REV  1\n$MOL\n$CTAB\n" + ctab + "$END CTAB\n";
  const struct {
    const char* what;
    std::string text;
    int members;  // -1: refused
  } cases[] = {
      {"no header", root + "$END MOL\n", 0},
      {"R 33 passed over", root + "$RGP\n  33\n$CTAB\n" + ctab + "$END CTAB\n$END RGP\n$END MOL\n", 0},
      {"member without end", root + "$RGP\n   1\n$CTAB\n" + ctab, -1},
      {"no root", "$MDL  REV  1\n$MOL\n$END MOL\n", -1},
      {"two members", root + "$RGP\n\n   1\n$CTAB\n" + ctab + "$END CTAB\n$CTAB\n" + ctab + "$END CTAB\n$END RGP\n", 2},
  };
  // A member that breaks off, or a missing root, refuses the whole record and counts as one
  // skipped. A group with number 33 costs only its own member. The last case also has a blank line
  // before the R number and no "$END MOL", and both of its members are read.
  for (const auto& c : cases) {
    int skipped = 0;
    const std::vector<MolfileRecord> r = read_sdf(c.text, &skipped);
    if (c.members < 0) {
      EXPECT_TRUE(r.empty()) << c.what;
      EXPECT_EQ(skipped, 1) << c.what;
    } else {
      ASSERT_EQ(r.size(), 1u) << c.what;
      EXPECT_EQ(r[0].rgroup_members.size(), size_t(c.members)) << c.what;
      EXPECT_EQ(r[0].name, "") << c.what;
      EXPECT_TRUE(r[0].is_2d) << c.what;
    }
  }
}

// A coordinate that is not finite refuses its record (atof would read inf or NaN),
// and the reader says where: the line in the whole file, in V2000 fixed columns,
// V3000 atom lines and an RGfile member's block alike. An underflow reads as 0.
TEST(SdReader, CoordinatesThatAreNotFiniteRefuseTheRecordWithTheirLine) {
  const std::string v2000 = "  2  1  0  0  0  0  0  0  0  0999 V2000\n";
  // The coordinates come as text, so that "inf" or "1e500" can be put into a field unchanged. Each
  // takes ten columns, then follow one blank and the symbol in three columns.
  auto atom = [](const char* x, const char* y, const char* z, const char* symbol) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%10s%10s%10s %-3s 0  0  0  0  0  0  0  0  0  0  0  0\n", x, y, z, symbol);
    return std::string(buf);
  };
  const std::string good = "good\n\n\n" + v2000 + atom("0.0000", "0.0000", "0.0000", "C") +
                           atom("1.5000", "0.0000", "0.0000", "O") + "  1  2  1  0\nM  END\n$$$$\n";
  const std::string v3000 =
      "v3\n\n\n  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\nM  V30 COUNTS 1 0 0 0 0\n"
      "M  V30 BEGIN ATOM\nM  V30 1 C 0 NaN 0 0\nM  V30 END ATOM\nM  V30 END CTAB\nM  END\n";
  const std::string ctab = "  1  0  0  0  0  0  0  0  0  0999 V2000\n" + atom("0.0000", "inf", "0.0000", "C") + "M  END\n";
  const std::string rgfile = "$MDL  REV  1\n$MOL\n$HDR\n\n\n\n$END HDR\n$CTAB\n" + ctab + "$END CTAB\n$END MOL\n";
  // A NUL byte in an atom's symbol (a damaged file) refuses its record the same way,
  // rather than reading the atom as "*".
  std::string nul_atom = atom("0.0000", "0.0000", "0.0000", "C");
  // Three fields of ten columns and one blank come before the symbol, so index 31 is its first
  // character.
  nul_atom[31] = '\0';
  const struct {
    const char* what;
    std::string text;
    size_t records;
    const char* refusal;
  } cases[] = {
      {"x inf", good + "bad\n\n\n" + v2000 + atom("0.0000", "0.0000", "0.0000", "C") +
                    atom("inf", "0.0000", "0.0000", "O") + "M  END\n",
       1, "line 15: inf is not a finite number"},
      {"z too large", "bad\n\n\n" + v2000 + atom("0.0000", "0.0000", "1e500", "C") +
                          atom("0.0000", "0.0000", "0.0000", "O") + "M  END\n$$$$\n" + good,
       1, "line 5: 1e500 is not a finite number"},
      {"V3000 NaN", good + v3000, 1, "line 17: NaN is not a finite number"},
      {"NUL symbol", good + "nul\n\n\n" + v2000 + nul_atom + atom("1.5000", "0.0000", "0.0000", "O") + "M  END\n", 1,
       "line 14 holds a NUL byte (a damaged file)"},
      {"RGfile root", rgfile, 0, "line 10: inf is not a finite number"},
      {"underflow", "tiny\n\n\n" + v2000 + atom("1e-500", "0.0000", "0.0000", "C") +
                        atom("1.5000", "0.0000", "0.0000", "O") + "  1  2  1  0\nM  END\n",
       1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int skipped = 0;
    // The old text checks that the reader clears the string when no record is refused: the
    // underflow case expects it empty.
    std::string refusal = "old";
    const std::vector<MolfileRecord> r = read_sdf(c.text, &skipped, &refusal);
    EXPECT_EQ(r.size(), c.records);
    // An empty expected refusal means that nothing is skipped; the other cases skip exactly one
    // record, wherever the good one stands.
    EXPECT_EQ(skipped, *c.refusal ? 1 : 0);
    EXPECT_EQ(refusal, c.refusal);
    for (const MolfileRecord& rec : r)
      for (int32_t a : rec.graph.atom_slots()) EXPECT_TRUE(std::isfinite(rec.graph.atoms[size_t(a)].x));
  }
}

// Every refused record says why, at its line where the fault has one (numbered in
// the whole text), else at the record's first line; only the first refusal is told.
TEST(SdReader, EveryRefusedRecordSaysWhy) {
  const std::string good = test::molfile_text(ethanol(), 1) + "$$$$\n";
  const std::string counts = "  2  1  0  0  0  0  0  0  0  0999 V2000\n";
  const std::string atoms = "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                            "    1.5000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n";
  // The bond names atom index 9 where the only atom has index 1. The message gives the record's
  // first line, not the bond's.
  const std::string v3000 = "v3\n\n\n  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\n"
                            "M  V30 BEGIN ATOM\nM  V30 1 C 0 0 0 0\nM  V30 END ATOM\nM  V30 BEGIN BOND\n"
                            "M  V30 1 1 1 9\nM  V30 END BOND\nM  V30 END CTAB\nM  END\n";
  // A graphene sheet past the ring perception's budget (written with its Kekulé
  // structure: no aromaticity needs perceiving, but the rings do).
  const std::string sheet = test::molfile_text(test::honeycomb_sheet(46, 46), 0);
  const struct {
    const char* what;
    std::string text;
    const char* refusal;
  } cases[] = {
      {"no atoms", good + "zero\n\n\n  0  0  0  0  0  0  0  0  0  0999 V2000\nM  END\n",
       "line 15: the counts line gives 0 atoms (V2000 takes 1 to 999)"},
      {"bond to itself", "self\n\n\n" + counts + atoms + "  2  2  1  0\nM  END\n$$$$\n" + good,
       "line 7: a bond joins atom 2 to itself"},
      {"bond type", "type\n\n\n" + counts + atoms + "  1  2  9  0\nM  END\n",
       "line 7: bond type 9 is no V2000 bond type"},
      {"charge atom", "charge\n\n\n" + counts + atoms + "  1  2  1  0\nM  CHG  1   3   1\nM  END\n",
       "line 8: M  CHG names atom 3 of 2"},
      {"no end", good + "open\n\n\n" + counts + atoms + "  1  2  1  0\n",
       "record at line 12: no \"M  END\" line ends the record"},
      {"V3000 bond", v3000, "record at line 1: bond 1 names atom index 9, which no atom line gives"},
      // A field is named by its characters, never cut inside one: 13 characters, 25 bytes.
      {"V3000 wide field", std::string(v3000).replace(v3000.find("M  V30 1 C"), 10,
                                                      "M  V30 -\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9 C"),
       "record at line 1: atom index -\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9 is below 1"},
      {"ring network", sheet,
       "record at line 1: ring perception stopped: 2114 atoms and 3103 bonds in ring systems are beyond its "
       "budget"},
      {"two refused", "self\n\n\n" + counts + atoms + "  2  2  1  0\nM  END\n$$$$\n" + v3000,
       "line 7: a bond joins atom 2 to itself"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int skipped = 0;
    std::string refusal;
    read_sdf(c.text, &skipped, &refusal);
    // At least one rather than exactly one, because the last case holds two refused records. Its
    // message is still that of the first.
    EXPECT_GE(skipped, 1);
    EXPECT_EQ(refusal, c.refusal);
  }
}

TEST(SdReader, TruncationAtEveryLineNeverCrashes) {
  // The graph has a double bond, a charge, an isotope and a contraction, so that the text has
  // property lines after the bonds and the cuts fall among those as well.
  MoleculeGraph g = build_graph("C C O N Cl", "0-1=2 1-3 3-4");
  g.atoms[3].charge = 1;
  g.atoms[4].iso = 37;
  // The contraction shows atom 3 as "NCl" and hides atom 4, the chlorine.
  Contraction c;
  c.head = 3;
  c.label = "NCl";
  c.hidden = {4};
  g.contractions.push_back(c);
  for (int version : {1, 2}) {
    const std::vector<std::string> lines = text_lines(test::molfile_text(g, version));
    // The loop stops one short of the full text, so the longest prefix lacks only the last line.
    for (size_t n = 0; n < lines.size(); ++n) {
      std::string text;
      for (size_t i = 0; i < n; ++i) text += lines[i] + "\n";
      int skipped = 0;
      const std::vector<MolfileRecord> r = read_sdf(text, &skipped);
      // Every prefix that stops before "M  END" is a bad record, never a partial one.
      EXPECT_TRUE(r.empty()) << "version " << version << ", " << n << " lines";
      // An empty text holds no record, so nothing is skipped. From one line on there is a record
      // that has begun and is refused.
      EXPECT_EQ(skipped, n == 0 ? 0 : 1);
    }
  }
}

// 3D records without wedge marks of cis- and trans-1,4-disubstituted cyclohexanes,
// each with its hydrogens and with its heavy atoms only: the ring's cis/trans
// comes from the coordinates although neither ring carbon is a stereocentre on
// its own (the reference is what an independent toolkit perceives in them). In
// the last pair one ring carbon carries two substituents that differ only beyond
// their first atom (CH2-CH3 and CH2-OH).
TEST(SdReader, RingCisTransFromCoordinates) {
  std::ifstream in(QV_TEST_DATA_DIR "/molfile_corpus/ring_cis_trans_3d.sdf");
  std::stringstream text;
  text << in.rdbuf();
  int skipped = -1;
  const std::vector<MolfileRecord> records = read_sdf(text.str(), &skipped);
  // If the data file could not be opened the text would be empty and give no records, so this
  // count also guards against a test that passes without checking anything.
  ASSERT_EQ(records.size(), 12u);
  EXPECT_EQ(skipped, 0);
  std::set<std::string> seen;
  for (const MolfileRecord& r : records) {
    ASSERT_FALSE(r.is_2d) << r.name;
    ASSERT_EQ(r.data_items.size(), 1u) << r.name;
    // The reference SMILES is the record's only data item. It is parsed and written again, so both
    // sides come from the same writer and a different spelling of the same molecule does not count
    // as a difference.
    const std::string want = write_smiles(parse_smiles(r.data_items[0].value));
    const std::string got = write_smiles(r.graph);
    EXPECT_EQ(got, want) << r.name;
    // Twelve records must give six different texts: three pairs of cis and trans, each found
    // twice, once with hydrogens and once without. Comparing with the reference alone would not
    // show that the two forms are told apart.
    seen.insert(got);
  }
  EXPECT_EQ(seen.size(), 6u);  // cis and trans apart, hydrogens or not the same
}

// 3D records without wedge or bold marks of [5]helicene and of
// 4-bromo[2.2]paracyclophane (coordinates from an independent toolkit): the
// helix and the bridged ring take their sense from the coordinates, and the
// mirror image reads as the other sense.
TEST(SdReader, HelicalAndPlanarSenseFromCoordinates) {
  std::ifstream in(QV_TEST_DATA_DIR "/molfile_corpus/chiral_faces_3d.sdf");
  std::stringstream text;
  text << in.rdbuf();
  const std::vector<MolfileRecord> records = read_sdf(text.str(), nullptr);
  ASSERT_EQ(records.size(), 2u);
  // The kinds are in the order of the records in the data file: the helicene first, then the
  // paracyclophane. The size check above keeps the index within this array.
  const uint8_t kinds[] = {SE_HELICAL, SE_PLANAR};
  for (size_t i = 0; i < records.size(); ++i) {
    const MoleculeGraph& g = records[i].graph;
    ASSERT_EQ(g.stereo_elements.size(), 1u) << records[i].name;
    const StereoElement& e = g.stereo_elements[0];
    EXPECT_EQ(e.kind, kinds[i]) << records[i].name;
    // The sense must be one of the two set values, since the last check swaps them by 3 - config:
    // 1 becomes 2 and 2 becomes 1.
    ASSERT_TRUE(e.config == 1 || e.config == 2) << records[i].name;
    MoleculeGraph mirror = g;
    // Changing the sign of each z reflects the molecule in the xy plane. Only the positions
    // change: the copy still carries the stereo element of the original, so the sense has to be
    // found anew by writing and reading it.
    for (int32_t a : mirror.atom_slots()) mirror.atoms[size_t(a)].z = -mirror.atoms[size_t(a)].z;
    const MolfileRecord back = test::read_one(test::molfile_text(mirror, 1, false));
    ASSERT_EQ(back.graph.stereo_elements.size(), 1u) << records[i].name;
    EXPECT_EQ(back.graph.stereo_elements[0].kind, e.kind) << records[i].name;
    EXPECT_EQ(back.graph.stereo_elements[0].config, 3 - e.config) << records[i].name;
  }
}

}  // namespace
}  // namespace quorvane
