/*
 * Feeds small CIF texts, built in memory, through read_cif_file and compares the resulting
 * CifBlock fields, error texts and notes. The tests run from single values to whole blocks, then
 * refused files, then the symmetry operations and the disorder choice that build on a block. Most
 * expectations are fixed numbers or strings; the last test instead takes its expected operations
 * from a Python run. The error and note texts are matched word for word in nearly all cases, so
 * rewording a message in the reader means changing it here too.
 */
#include "formats/crystal/cif_reader.h"

#include <gtest/gtest.h>

#include "formats/crystal/space_groups.h"
#include "support/oracle.h"
#include "support/scratch_folder.h"

namespace quorvane {
namespace {

// Reads only the first block; out is left as it was on failure, and overwritten whole on success,
// so a CifBlock can be reused between calls. The error text is handed back on success as well.
bool read_one(const std::string& text, CifBlock& out, std::string* error = nullptr) {
  std::vector<CifBlock> blocks;
  std::string e;
  const bool ok = read_cif_file(text, blocks, e);
  if (error) *error = e;
  if (!ok || blocks.empty()) return false;
  out = blocks[0];
  return true;
}

// The head must end with a newline, because loop_ is appended straight after it. Each row in sites
// needs five values to match the five tags; without any, one carbon stands in so that the block
// counts as a structure.
std::string block_with(const std::string& head, const std::string& sites = "") {
  return head +
         "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
         "_atom_site_fract_y\n_atom_site_fract_z\n" +
         (sites.empty() ? "C1 C 0.1 0.2 0.3\n" : sites);
}

TEST(CifValues, NumbersAndElements) {
  // The bracketed standard uncertainty is dropped: 1.5432(7) gives 1.5432.
  EXPECT_EQ(parse_cif_number("1.5432(7)"), 1.5432);
  EXPECT_EQ(parse_cif_number("101.23(4)"), 101.23);
  EXPECT_FALSE(parse_cif_number("?"));
  EXPECT_FALSE(parse_cif_number("."));
  EXPECT_FALSE(parse_cif_number(""));
  // The whole text has to be a number, so a trailing blank or an uncertainty with no digits before
  // it gives no value.
  EXPECT_FALSE(parse_cif_number("1.5 "));
  EXPECT_FALSE(parse_cif_number("(3)"));
  EXPECT_EQ(parse_cif_number("-2e1"), -20.0);
  struct Case {
    const char* type;
    const char* label;
    int element;
  };
  // The type symbol goes first and the label is used only when the type gives no element: "?" with
  // N3 is nitrogen, "Xx" with Cl1 is chlorine. Charges, digits and letter case don't matter, so CA
  // is calcium, while OW1 falls back to its first letter, oxygen. D and T count as hydrogen, and 0
  // means no element was found.
  const Case cases[] = {{"Fe2+", "", 26}, {"CA", "", 20}, {"", "C12A", 6}, {"", "OW1", 8},
                        {"", "D2", 1},    {"", "Q1", 0},  {"?", "N3", 7},  {"Xx", "Cl1", 17},
                        {"T", "", 1},     {"cl", "", 17}, {"", "", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(element_from_cif_type(c.type, c.label), c.element) << c.type << "/" << c.label;
}

TEST(CifReader, BlockFields) {
  const std::string text = block_with(
      "# comment\n\n_cell_length_a 5.0\n_cell_length_b 6.0(1)\n_cell_length_c 7\n"
      "_cell_angle_beta 101.23(4)\n_cell_formula_units_Z 3.6\n_chemical_formula_sum 'C H4'\n"
      "_symmetry_space_group_name_H-M ' P 1 '\n");
  CifBlock b;
  ASSERT_TRUE(read_one(text, b));
  // The text has no data_ line, and its values are still gathered into a block under this name.
  EXPECT_EQ(b.name, "unnamed");
  EXPECT_TRUE(b.has_cell);
  EXPECT_EQ(b.b, 6.0);
  EXPECT_EQ(b.beta, 101.23);
  // No alpha is given, so the right angle stands.
  EXPECT_EQ(b.alpha, 90.0);
  // 3.6 is rounded to the nearest whole number; cutting it off would give 3.
  EXPECT_EQ(b.z, 4);
  EXPECT_EQ(b.formula, "C H4");
  EXPECT_EQ(b.sg_name, "P 1");
  EXPECT_FALSE(b.cartesian);
  ASSERT_EQ(b.sites.size(), 1u);
  EXPECT_EQ(b.sites[0].element, 6);
  EXPECT_EQ(b.sites[0].z, 0.3);

  // b given as "?": no cell, and the angles are not read.
  ASSERT_TRUE(read_one(block_with("data_x\n_cell_length_a 5\n_cell_length_b ?\n_cell_length_c 5\n"
                                  "_cell_angle_gamma 120\n"),
                       b));
  EXPECT_FALSE(b.has_cell);
  // The file says 120, but without all three lengths the angle keeps its default.
  EXPECT_EQ(b.gamma, 90.0);
  // No symmetry tags at all: no operations, no source, no note.
  EXPECT_TRUE(b.symops.empty());
  EXPECT_EQ(b.symop_source, "");
  EXPECT_EQ(b.note, "");
}

TEST(CifReader, RowsAndBlocks) {
  const std::string text =
      "data_first\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\nloop_\n_atom_site_label\n"
      "_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
      "_atom_site_occupancy\n_atom_site_disorder_group\n_atom_site_calc_flag\n"
      "C1 C 0 0 0 . . calc\nQ1 ? 0 0 0 1 . .\nC2 C 0.5 ? 0 1 . .\nH1 H 0 0 0.1 0.5 2 DUM\n"
      "H2 H 0 0 0.2 0.5 2 dum\nO1 O 0.1 0.1 0.1 0.4 1 .\n"
      "data_empty\n_cell_length_a 5\n"
      "data_second\nloop_\n_atom_site_label\n_atom_site_Cartn_x\n_atom_site_Cartn_y\n_atom_site_Cartn_z\n"
      "Na1 1 2 3\n";
  std::vector<CifBlock> blocks;
  std::string error;
  ASSERT_TRUE(read_cif_file(text, blocks, error)) << error;
  ASSERT_EQ(blocks.size(), 2u);
  const CifBlock& a = blocks[0];
  // Of six rows two stay. Q1 has no element, C2 lacks a coordinate, and H1 and H2 are flagged as
  // dummy atoms in either letter case.
  ASSERT_EQ(a.sites.size(), 2u);
  // A "." for occupancy means fully occupied, and a "." for the disorder group becomes empty text,
  // the same as an ordered atom.
  EXPECT_EQ(a.sites[0].occupancy, 1.0);
  EXPECT_EQ(a.sites[0].disorder_group, "");
  EXPECT_EQ(a.sites[1].label, "O1");
  EXPECT_EQ(a.sites[1].disorder_group, "1");
  EXPECT_EQ(a.sites[1].occupancy, 0.4);
  // The block data_empty has a cell length but no sites, so it is left out and the third block
  // takes index 1.
  EXPECT_EQ(blocks[1].name, "second");
  EXPECT_TRUE(blocks[1].cartesian);
  // This loop has no type column, so sodium comes from the label Na1.
  EXPECT_EQ(blocks[1].sites[0].element, 11);
}

TEST(CifReader, Failures) {
  std::vector<CifBlock> blocks;
  std::string error;
  // The z column is absent, so the sites have no usable coordinates although the syntax is fine.
  EXPECT_FALSE(read_cif_file("data_a\nloop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n"
                             "C1 0 0\n",
                             blocks, error));
  EXPECT_EQ(error, "no structure block (atom sites + coordinates) in the file");
  // Three values cannot fill rows of two columns. Only the start of the message is compared, which
  // leaves the parser's own wording free.
  EXPECT_FALSE(read_cif_file("data_a\nloop_\n_a\n_b\n1 2 3\n", blocks, error));
  EXPECT_EQ(error.rfind("CIF syntax: ", 0), 0u) << error;
  EXPECT_FALSE(read_cif_file("", blocks, error));
}

// A number that is not finite where the crystal needs one refuses the file, with
// the line it stands on: in a loop (after quoted values, text fields and comments
// that a line count must step over), in a pair, in a file without a block header.
TEST(CifReader, NumbersThatAreNotFiniteAreRefusedWithTheirLine) {
  const std::string sites =
      "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
      "_atom_site_fract_y\n_atom_site_fract_z\n_atom_site_occupancy\n";
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"data_a\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n" + sites +
           "C1 C 0.1 0.2 0.3 1\nC2 C 0.1E500 0.5 0.5 1\n",
       "line 13: 0.1E500 is not a finite number"},
      {"data_a\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n" + sites +
           "'C 1' C 0.1 0.2 0.3 1 # a comment 1e999\nC2\n;\nC\n;\n0.5 nan 0.5 1\n",
       "line 17: nan is not a finite number"},
      {"data_a\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n" + sites +
           "C1 C 0.1 0.2 0.3 -inf\n",
       "line 12: -inf is not a finite number"},
      {"data_a\n_cell_length_a 5\n_cell_length_b inf\n_cell_length_c 5\n" + sites + "C1 C 0 0 0 1\n",
       "line 3: inf is not a finite number"},
      {"_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n_cell_angle_beta 1e400(3)\n" + sites +
           "C1 C 0 0 0 1\n",
       "line 4: 1e400(3) is not a finite number"},
      {"data_a\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n_atom_site_label C1\n"
       "_atom_site_fract_x 0\n_atom_site_fract_y INF\n_atom_site_fract_z 0\n",
       "line 7: INF is not a finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<CifBlock> blocks;
    std::string error;
    EXPECT_FALSE(read_cif_file(c.text, blocks, error));
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(blocks.empty());
  }
  // A bad value in the first, a middle and the last row of a loop is reported at
  // its row's line, at the end of a row (the next value is on the next line) and at
  // its start (the one before is on the line above).
  const std::string occupancy_first =
      "loop_\n_atom_site_occupancy\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
      "_atom_site_fract_y\n_atom_site_fract_z\n";
  for (bool at_end : {true, false}) {
    for (int bad = 0; bad < 3; ++bad) {
      std::string text = "data_a\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n" +
                         (at_end ? sites : occupancy_first);
      for (int row = 0; row < 3; ++row) {
        const std::string occupancy = row == bad ? "inf" : "1";
        const std::string site = "C" + std::to_string(row) + " C 0.1 0.2 0.3";
        text += (at_end ? site + " " + occupancy : occupancy + " " + site) + "\n";
      }
      std::vector<CifBlock> blocks;
      std::string error;
      EXPECT_FALSE(read_cif_file(text, blocks, error));
      EXPECT_EQ(error, "line " + std::to_string(12 + bad) + ": inf is not a finite number")
          << "row " << bad << (at_end ? " at the end" : " at the start");
    }
  }
  // Values that are not numbers stay what they were: a row without coordinates is
  // skipped, a missing occupancy is 1.
  CifBlock b;
  ASSERT_TRUE(read_one("data_a\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n" + sites +
                           "C1 C ? 0 0 1\nC2 C 0.5 0.5 0.5 .\n",
                       b));
  ASSERT_EQ(b.sites.size(), 1u);
  EXPECT_EQ(b.sites[0].occupancy, 1.0);
}

struct GroupCase {
  const char* head;
  size_t operations;
  const char* source;
  const char* note;
};

TEST(SpaceGroups, WhereTheOperationsComeFrom) {
  // The order of preference shows in these cases: listed operations, then a Hall symbol, then the
  // Hermann-Mauguin name, then the number. A failed step leaves a note and the next one is tried,
  // as with 'Q 9 9' and number 19. An ambiguous setting yields no operations rather than a guess.
  // F m -3 m has 48 point operations times 4 centring translations, 192.
  const GroupCase cases[] = {
      {"loop_\n_symmetry_equiv_pos_as_xyz\nx,y,z\n-x,-y,-z\n'x,1/2-y,1/2+z'\n-x,1/2+y,1/2-z\n"
       "loop_\n_space_group_symop_operation_xyz\n?\n",
       4, "op list", ""},
      {"_symmetry_space_group_name_H-M 'P 1 21/c 1'\n", 4, "space group 'P 1 21/c 1'", ""},
      {"_space_group_name_H-M_alt 'F m -3 m'\n", 192, "space group 'F m -3 m'", ""},
      {"_space_group_name_H-M_alt 'F d -3 m'\n_space_group_IT_number 227\n", 0, "",
       "space group 'F d -3 m' has two origin choices and the file names neither"},
      {"_space_group_name_H-M_alt 'F d -3 m:2'\n", 192, "space group 'F d -3 m:2'", ""},
      {"_space_group_name_H-M_alt 'Q 9 9'\n_space_group_IT_number 19\n", 4, "space group number 19",
       "unknown space group 'Q 9 9'"},
      {"_space_group_IT_number 14\n", 0, "", "space group number 14 alone does not fix the setting"},
      {"_symmetry_Int_Tables_number 1\n", 0, "", "space group number 1 alone does not fix the setting"},
      {"_space_group_name_Hall 'zz top'\n_space_group_name_H-M_alt 'P -1'\n", 2, "space group 'P -1'",
       "unreadable Hall symbol 'zz top'"},
      {"_space_group_name_Hall '-P 2ybc'\n", 4, "Hall symbol '-P 2ybc'", ""},
  };
  for (const GroupCase& c : cases) {
    CifBlock b;
    ASSERT_TRUE(read_one(block_with(std::string("data_g\n") + c.head), b)) << c.head;
    EXPECT_EQ(b.symops.size(), c.operations) << c.head;
    EXPECT_EQ(b.symop_source, c.source) << c.head;
    EXPECT_EQ(b.note, c.note) << c.head;
    // Operations are kept as text, so each one must also be readable by the parser that turns it
    // into a matrix and a translation.
    for (const std::string& op : b.symops) {
      SymmetryOp parsed;
      EXPECT_TRUE(parse_symop_checked(op, parsed)) << op;
    }
  }
  SymmetryOp op;
  ASSERT_TRUE(parse_symop_checked("-x,y+1/2,-z+1/2", op));
  EXPECT_EQ(op.R[0][0], -1.0);
  EXPECT_EQ(op.t[1], 0.5);
  EXPECT_FALSE(parse_symop_checked("x,y", op));
  // An unknown letter, a zero denominator and a coefficient other than one are each refused.
  for (const char* bad : {"x,y,q", "1/0,y,z", "x,y,2z"}) EXPECT_FALSE(parse_symop_checked(bad, op)) << bad;
}

TEST(SpaceGroups, MajorDisorderGroups) {
  auto site = [](const char* group, const char* assembly, double occ) {
    CifSite s;
    s.disorder_group = group;
    s.disorder_assembly = assembly;
    s.occupancy = occ;
    return s;
  };
  int dropped = 0;
  // Parts of 0.6 and 0.4: the first stays.
  std::vector<CifSite> sites{site("", "", 1), site("1", "A", 0.6), site("1", "A", 0.6),
                             site("2", "A", 0.4), site("2", "A", 0.4)};
  // The result holds indices into sites in ascending order; site 0 has no group and stays whatever
  // the others do.
  EXPECT_EQ(select_major_disorder(sites, dropped), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(dropped, 2);
  // Equal totals: the group text that sorts first; no assembly is one assembly.
  sites = {site("2", "", 0.5), site("1", "", 0.5), site("-1", "B", 0.5), site("3", "B", 0.2)};
  // Each assembly is decided by itself: "1" wins over "2" in the unnamed one, and in B the group
  // with 0.5 beats the one with 0.2.
  EXPECT_EQ(select_major_disorder(sites, dropped), (std::vector<int>{1, 2}));
  // The count is set afresh by each call; adding to the earlier 2 would give 4.
  EXPECT_EQ(dropped, 2);
}

// gemmi's own Python module agrees on the operations of rock salt.
TEST(SpaceGroups, RockSaltAgreesWithGemmi) {
  QV_NEED_ORACLE(test::have_python_module("gemmi"), "python3-gemmi");
  CifBlock b;
  ASSERT_TRUE(read_one(block_with("data_nacl\n_space_group_name_H-M_alt 'F m -3 m'\n"), b));
  const test::CommandResult r = test::run_python(
      "import gemmi\nfor op in gemmi.find_spacegroup_by_name('F m -3 m').operations():\n"
      "  print(op.triplet())\n");
  std::vector<std::string> theirs;
  size_t start = 0;
  // Collects one triplet per line; text after the last newline is not taken.
  for (size_t end; (end = r.output.find('\n', start)) != std::string::npos; start = end + 1)
    theirs.push_back(r.output.substr(start, end - start));
  std::vector<std::string> ours = b.symops;
  // The two sides may list the operations in different orders, so both are sorted. They are then
  // compared as text, which means that the spelling of a triplet has to match too, not just its
  // meaning.
  std::sort(ours.begin(), ours.end());
  std::sort(theirs.begin(), theirs.end());
  EXPECT_EQ(ours.size(), 192u);
  EXPECT_EQ(ours, theirs);
}

}  // namespace
}  // namespace quorvane
