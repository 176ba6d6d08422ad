/*
 * Writes small tab-separated pKa tables into the scratch folder, reads them with parse_pka_table,
 * and checks both the records and the C-H estimates made from them. The estimate tests pass a
 * table to estimate_ch_acidity by pointer, except the last one, which uses the process-wide table.
 * That table is shared state, filled by load_pka_table from the path that pka_table_path gives.
 * The test that changes QUORVANE_PKA_FILE therefore has to unset it and load again before it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "chem/pka_estimate.h"
#include "chem/pka_table.h"
#include "chem/smiles_reader.h"
#include "core/data_files.h"
#include "support/scratch_folder.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// The unnamed stream is destroyed at the end of its statement, so the text is on disk before the
// path is returned. Binary mode keeps line ends as given, which the CRLF test needs. A name used
// twice is overwritten.
fs::path write_file(const std::string& name, const std::string& text) {
  const fs::path p = quorvane::test::process_scratch().file(name);
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

// The atom with map number 1 marks the acidic site of a row. Row order matters: tests index these
// rows from 0 to 3 and expect acetone as reference 0.
const char* kFixture =
    "# fixture table\n"
    "smiles\tpka\tlabel\tsection\tsource\n"
    "[CH3:1]C(C)=O\t26.5\tacetone\tketones\tsrc-a\n"
    "[CH3:1]C(=O)OCC\t29.5\tethyl acetate\testers\tsrc-b\n"
    "N#C[CH2:1]C#N\t11.1\tmalononitrile\tnitriles\tsrc-c\n"
    "N#C[CH2:1]c1ccccc1\t21.9\tphenylacetonitrile\tnitriles\tsrc-d\n";

PkaTable fixture_table() { return parse_pka_table(write_file("fixture.tsv", kFixture)); }

TEST(PkaTable, SplitsTabFields) {
  // The carriage return at the end goes, but the tab before it still opens a third, empty field.
  EXPECT_EQ(split_tab_fields("a\tb\t\r"), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(split_tab_fields(""), (std::vector<std::string>{""}));
  // A carriage return is also dropped in front of a tab, not just at the end of the line.
  EXPECT_EQ(split_tab_fields("x\r\ty"), (std::vector<std::string>{"x", "y"}));
}

TEST(PkaTable, RowsAndDerivedRecords) {
  // Starts at 99 so that a 0 afterwards proves the parser wrote the count.
  size_t rejected = 99;
  const PkaTable t = parse_pka_table(write_file("fixture.tsv", kFixture), &rejected);
  EXPECT_EQ(rejected, 0u);
  ASSERT_EQ(t.size(), 4u);
  const PkaReference& acetone = t[0];
  EXPECT_EQ(acetone.smiles, "[CH3:1]C(C)=O");
  EXPECT_EQ(acetone.label, "acetone");
  EXPECT_EQ(acetone.section, "ketones");
  EXPECT_EQ(acetone.source, "src-a");
  EXPECT_FLOAT_EQ(acetone.pka, 26.5f);
  ASSERT_TRUE(acetone.graph.is_atom_live(acetone.site));
  EXPECT_EQ(acetone.graph.atoms[size_t(acetone.site)].atom_map, 1);
  // The molecules in the estimate tests have no map numbers, so a canonical text that kept ":1"
  // could not equal theirs.
  EXPECT_EQ(acetone.canonical.find(':'), std::string::npos) << acetone.canonical;
  EXPECT_EQ(acetone.shells.size(), 7u);
  EXPECT_FALSE(acetone.neighbourhood.empty());
  EXPECT_TRUE(std::is_sorted(acetone.neighbourhood.begin(), acetone.neighbourhood.end()));
  // The group names what is attached to the site. Two groups are joined by "+", as in the two
  // nitriles of row 2.
  EXPECT_EQ(acetone.group, "C(=O)R");
  EXPECT_EQ(t[1].group, "C(=O)OR");
  EXPECT_EQ(t[2].group, "C#N+C#N");
  EXPECT_EQ(t[3].group, "C#N+aryl");
}

TEST(PkaTable, HeaderColumnsCommentsAndBadRows) {
  // Columns are found by header name, not position: pka comes first here, "extra" is ignored and
  // label is absent. Of the ten data rows three are kept; blank lines and comments count neither
  // as rows nor as rejected.
  const std::string text =
      "# comment before the header\n"
      "pka\tsmiles\textra\tsource\n"
      "24.3 kcal\t[CH3:1]C(C)=O\tignored\ts1\n"
      "\n"
      "# a comment between rows\n"
      "abc\t[CH3:1]C(C)=O\n"          // no number
      "\t[CH3:1]C(C)=O\n"             // empty pka
      "1e999\t[CH3:1]C(C)=O\n"        // out of float range
      "nan\t[CH3:1]C(C)=O\n"          // not a number
      "20\tC(C\n"                     // SMILES does not parse
      "20\tCC(C)=O\n"                 // no site
      "21\n"                          // row shorter than the header: empty SMILES
      "  -1.5\t[NH2:1]C\n"            // a site that is not carbon
      "+7\t[CH3:1]C(=O)[CH3:1]\n";    // two sites: the lower id after parsing
  size_t rejected = 0;
  const PkaTable t = parse_pka_table(write_file("columns.tsv", text), &rejected);
  EXPECT_EQ(rejected, 7u);
  ASSERT_EQ(t.size(), 3u);
  // Text after the number is tolerated, so "24.3 kcal" reads as 24.3, while "abc" has no leading
  // number and is rejected.
  EXPECT_FLOAT_EQ(t[0].pka, 24.3f);
  EXPECT_EQ(t[0].source, "s1");
  EXPECT_EQ(t[0].label, "");
  EXPECT_FLOAT_EQ(t[1].pka, -1.5f);
  // A nitrogen site does not reject the row; it is kept under the group "X-H".
  EXPECT_EQ(t[1].group, "X-H");
  EXPECT_FLOAT_EQ(t[2].pka, 7.0f);
  // Finds the expected site independently: the first live atom in slot order that carries map
  // number 1.
  int32_t first_mapped = -1;
  for (int32_t a : t[2].graph.atom_slots())
    if (t[2].graph.atoms[size_t(a)].atom_map == 1) {
      first_mapped = a;
      break;
    }
  EXPECT_EQ(t[2].site, first_mapped);
}

TEST(PkaTable, LineEndsAndEmptyTables) {
  std::string crlf;
  for (const char* c = kFixture; *c; ++c) {
    if (*c == '\n') crlf += '\r';
    crlf += *c;
  }
  crlf += "\r\n";  // a blank CRLF line is a blank line
  const PkaTable lf = fixture_table();
  const PkaTable cr = parse_pka_table(write_file("crlf.tsv", crlf));
  ASSERT_EQ(cr.size(), lf.size());
  for (size_t i = 0; i < lf.size(); ++i) {
    EXPECT_EQ(cr[i].label, lf[i].label);
    EXPECT_EQ(cr[i].source, lf[i].source);
    EXPECT_EQ(cr[i].canonical, lf[i].canonical);
    EXPECT_EQ(cr[i].shells, lf[i].shells);
  }
  // A blank line before the header leaves the table empty, whereas a comment there is skipped. The
  // last check reads the same two lines without the blank one and gets one row.
  EXPECT_TRUE(parse_pka_table(write_file("blank.tsv", "\nsmiles\tpka\n[CH4:1]\t50\n")).empty());
  EXPECT_TRUE(parse_pka_table(write_file("nopka.tsv", "smiles\tvalue\n[CH4:1]\t50\n")).empty());
  EXPECT_TRUE(parse_pka_table(write_file("comments.tsv", "# only\n# comments\n")).empty());
  EXPECT_TRUE(parse_pka_table(quorvane::test::process_scratch().file("missing.tsv")).empty());
  EXPECT_EQ(parse_pka_table(write_file("min.tsv", "smiles\tpka\n[CH4:1]\t50\n")).size(), 1u);
}

TEST(PkaTable, ShippedTableReadsCompletely) {
  const fs::path path = find_data_file(kPkaTableDataPath);
  ASSERT_FALSE(path.empty());
  size_t rejected = 99;
  const PkaTable t = parse_pka_table(path, &rejected);
  EXPECT_EQ(rejected, 0u);
  EXPECT_GE(t.size(), 40u);
  // The parser accepts sites that are not carbon, so the shipped rows are checked for that here.
  for (const PkaReference& r : t) {
    EXPECT_FALSE(r.group.empty()) << r.label << ": site is not a C-H site";
    EXPECT_NE(r.group, "X-H") << r.label;
    EXPECT_FALSE(r.label.empty());
    EXPECT_FALSE(r.source.empty());
  }
}

TEST(PkaTable, EnvironmentNamesTheFile) {
  const fs::path missing = quorvane::test::process_scratch().file("no-such-table.tsv");
  ASSERT_EQ(setenv("QUORVANE_PKA_FILE", missing.c_str(), 1), 0);
  EXPECT_EQ(pka_table_path(), missing);
  // The load has to follow each change of the variable, as the process-wide table is replaced by
  // loading.
  load_pka_table();
  EXPECT_TRUE(process_pka_table().empty());  // no fallback to the data folder

  const fs::path fixture = write_file("env.tsv", kFixture);
  setenv("QUORVANE_PKA_FILE", fixture.c_str(), 1);
  load_pka_table();
  EXPECT_EQ(process_pka_table().size(), 4u);

  // An empty value counts like an unset variable, so the path is again the one in the data folder.
  setenv("QUORVANE_PKA_FILE", "", 1);
  EXPECT_EQ(pka_table_path(), find_data_file(kPkaTableDataPath));
  unsetenv("QUORVANE_PKA_FILE");
  load_pka_table();
  EXPECT_GE(process_pka_table().size(), 40u);
}

// ---- estimates -------------------------------------------------------------------

TEST(PkaEstimate, TableMoleculesAreExactAndSortedByAcidity) {
  const PkaTable table = fixture_table();
  const MoleculeGraph mix = parse_smiles("CC(=O)OCC.CC(C)=O.N#CCc1ccccc1.N#CCC#N");
  const auto estimates = estimate_ch_acidity(mix, &table);
  // Five sites from four molecules: acetone gives both methyls, the others one each. The ethyl
  // group of the ester is not listed.
  ASSERT_EQ(estimates.size(), 5u);
  const char* expected_labels[] = {"malononitrile", "phenylacetonitrile", "acetone", "acetone",
                                   "ethyl acetate"};
  const float expected_pka[] = {11.1f, 21.9f, 26.5f, 26.5f, 29.5f};
  for (size_t i = 0; i < estimates.size(); ++i) {
    const PkaEstimate& e = estimates[i];
    EXPECT_TRUE(e.found);
    EXPECT_TRUE(e.exact);
    EXPECT_EQ(e.level, 6);
    EXPECT_FLOAT_EQ(e.pka, expected_pka[i]);
    EXPECT_EQ(e.reference_label, expected_labels[i]);
  }
  EXPECT_EQ(estimates[0].label, "C#N+C#N");
  EXPECT_EQ(estimates[0].hydrogens, 2);
  EXPECT_EQ(estimates[0].reference_source, "src-c");
  EXPECT_LT(estimates[2].atom, estimates[3].atom);  // equal values keep atom order
  EXPECT_EQ(estimates[1].groups, (std::vector<std::string>{"C#N", "aryl"}));
}

TEST(PkaEstimate, EachCompoundAlone) {
  const PkaTable table = fixture_table();
  // Ethyl acetate is written from its other end than in the table, so a match cannot rest on equal
  // input text.
  const std::pair<const char*, float> cases[] = {
      {"CC(C)=O", 26.5f}, {"CCOC(C)=O", 29.5f}, {"N#CCC#N", 11.1f}, {"N#CCc1ccccc1", 21.9f}};
  for (const auto& [smiles, pka] : cases) {
    const auto e = estimate_ch_acidity(parse_smiles(smiles), &table);
    ASSERT_FALSE(e.empty()) << smiles;
    EXPECT_TRUE(e[0].exact) << smiles;
    EXPECT_FLOAT_EQ(e[0].pka, pka) << smiles;
  }
}

TEST(PkaEstimate, SimilarSitesAndMissingOnes) {
  const PkaTable table = fixture_table();
  // Butanone: the methyl shares radius 1 with acetone only (other groups need
  // radius 2); the CH2 shares nothing with any row.
  const auto e = estimate_ch_acidity(parse_smiles("CCC(C)=O"), &table);
  ASSERT_EQ(e.size(), 2u);
  // The methyl comes first although the CH2 is written earlier: sites with a value precede those
  // without. Sorting on pka alone would put the CH2 first, because its unset value is 0.0.
  EXPECT_TRUE(e[0].found);
  EXPECT_FALSE(e[0].exact);
  EXPECT_EQ(e[0].level, 1);
  EXPECT_EQ(e[0].reference, 0);
  EXPECT_FLOAT_EQ(e[0].pka, 26.5f);
  EXPECT_FALSE(e[1].found);
  EXPECT_EQ(e[1].reference, -1);
  EXPECT_EQ(e[1].level, 0);
  EXPECT_EQ(e[1].pka, 0.0f);
  EXPECT_TRUE(e[1].reference_label.empty());
}

TEST(PkaEstimate, EqualCandidatesAverageAndTheEarlierRowIsReference) {
  const PkaTable table = parse_pka_table(write_file(
      "twice.tsv", "smiles\tpka\tlabel\n[CH3:1]C(C)=O\t26.5\tfirst\n[CH3:1]C(C)=O\t28.5\tsecond\n"));
  const auto e = estimate_ch_acidity(parse_smiles("CCC(C)=O"), &table);
  ASSERT_FALSE(e.empty());
  EXPECT_EQ(e[0].reference, 0);
  EXPECT_EQ(e[0].reference_label, "first");
  // Both rows tie at radius 1, so the estimate is their mean, (26.5 + 28.5) / 2 = 27.5.
  EXPECT_NEAR(e[0].pka, 27.5f, 1e-5);
  // An exact match takes the best row's value unchanged.
  const auto exact = estimate_ch_acidity(parse_smiles("CC(C)=O"), &table);
  EXPECT_FLOAT_EQ(exact[0].pka, 26.5f);
}

TEST(PkaEstimate, EmptyTablesAndStructuresWithoutSites) {
  const PkaTable empty;
  const auto e = estimate_ch_acidity(parse_smiles("CC(C)=O"), &empty);
  // With no rows the sites are still listed, unfound and in atom order.
  ASSERT_EQ(e.size(), 2u);
  EXPECT_FALSE(e[0].found);
  EXPECT_FALSE(e[1].found);
  EXPECT_LT(e[0].atom, e[1].atom);
  const PkaTable table = fixture_table();
  // Benzene and methane have no listed site at all, which differs from a site listed with found
  // set to false.
  EXPECT_TRUE(estimate_ch_acidity(parse_smiles("c1ccccc1"), &table).empty());
  EXPECT_TRUE(estimate_ch_acidity(parse_smiles("C"), &table).empty());
}

TEST(PkaEstimate, ComponentSmilesIsPerPart) {
  // The context holds its own graph, so atom ids are looked up in ctx.graph.
  PkaQueryContext ctx = prepare_pka_query(parse_smiles("CC(C)=O.[Na+].[Cl-]"));
  int32_t carbon = -1, sodium = -1;
  for (int32_t a : ctx.graph.atom_slots()) {
    if (ctx.graph.atoms[size_t(a)].elem == 6 && carbon < 0) carbon = a;
    if (ctx.graph.atoms[size_t(a)].elem == 11) sodium = a;
  }
  EXPECT_EQ(ctx.component_smiles.size(), 3u);
  EXPECT_EQ(component_smiles(ctx, carbon), "CC(C)=O");
  EXPECT_EQ(component_smiles(ctx, sodium), "[Na+]");
  // An id outside the graph gives an empty text.
  EXPECT_EQ(component_smiles(ctx, 999), "");
}

TEST(PkaEstimate, ShippedTableOrdersTheFourCompounds) {
  const MoleculeGraph mix = parse_smiles("CC(=O)OCC.CC(C)=O.N#CCc1ccccc1.N#CCC#N");
  const auto e = estimate_ch_acidity(mix);  // the process-wide table
  ASSERT_EQ(e.size(), 5u);
  for (const PkaEstimate& x : e) EXPECT_TRUE(x.exact) << x.label;
  EXPECT_EQ(e[0].reference_label, "malononitrile");
  EXPECT_EQ(e[1].reference_label, "phenylacetonitrile");
  EXPECT_EQ(e[2].reference_label, "acetone");
  EXPECT_EQ(e[4].reference_label, "ethyl acetate");
  // Less-or-equal is needed because the two acetone methyls share one value.
  for (size_t i = 1; i < e.size(); ++i) EXPECT_LE(e[i - 1].pka, e[i].pka);
}

}  // namespace
}  // namespace quorvane
