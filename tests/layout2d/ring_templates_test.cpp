/*
 * Turns lines of SMILES plus "|(x,y;...)|" coordinates into ring templates and checks what reaches
 * the coordgen template list. The tests follow the data upward: one line into a TemplateLine, a
 * file into molecules or skeleton records, then the assembled library with its counts per source.
 * File tests write their input to the scratch folder first. The library tests look at the shared
 * static sketcherMinimizer::m_templates, so they ask for the library info before they read that
 * list.
 */
#include "layout2d/ring_templates.h"

#include <coordgen/sketcherMinimizer.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "layout2d/env_child.h"
#include "platform/environment.h"
#include "support/scratch_folder.h"

using namespace quorvane;

namespace {

// Binary mode keeps the "\r\n" of a test text as written. The stream is a temporary that closes at
// the end of its statement, so the file is complete before the path is returned.
std::string write_temp(const std::string& name, const std::string& text) {
  const std::string path = quorvane::test::process_scratch().file(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

const char* kNaphthalene =
    "c1ccc2ccccc2c1 |(0,1.4;-1.2,0.7;-1.2,-0.7;0,-1.4;1.2,-0.7;2.4,-1.4;3.6,-0.7;3.6,0.7;2.4,1.4;1.2,0.7)|";

}  // namespace

TEST(TemplateLineTest, ParsesSmilesAndCoordinates) {
  TemplateLine t;
  ASSERT_TRUE(parse_template_line(kNaphthalene, t));
  EXPECT_EQ(t.elements.size(), 10u);
  EXPECT_EQ(t.bonds.size(), 11u);
  // Aromatic bonds are stored with order 1; the aromaticity is carried by the separate flags.
  for (int o : t.orders) EXPECT_EQ(o, 1);
  for (uint8_t a : t.aromatic) EXPECT_EQ(a, 1);
  EXPECT_DOUBLE_EQ(t.x[5], 2.4);
  EXPECT_DOUBLE_EQ(t.y[5], -1.4);

  // The same t is parsed into again and again, so a parse has to replace the former contents: "Xe"
  // leaves two elements, not the five of this ring plus two. [Co] and both letters of "Xe" read as
  // carbon.
  ASSERT_TRUE(parse_template_smiles("[nH]1cc[Co]c1", t));
  EXPECT_EQ(t.elements[0], 7);
  EXPECT_EQ(t.aromatic[0], 1);
  EXPECT_EQ(t.elements[3], 6);
  ASSERT_TRUE(parse_template_smiles("Xe", t));
  EXPECT_EQ(t.elements, (std::vector<int>{6, 6}));
  ASSERT_TRUE(parse_template_smiles("ClC1=CC%12CC1C%12Br", t));
  EXPECT_EQ(t.elements.front(), 17);
  EXPECT_EQ(t.elements.back(), 35);
  EXPECT_EQ(t.orders[1], 2);
  EXPECT_EQ(t.orders[2], 1);
  ASSERT_TRUE(parse_template_smiles("C1CC=1", t));
  EXPECT_EQ(t.orders.back(), 2);  // the larger of the two written closure orders

  const char* bad_lines[] = {
      "C1CCCCC1 |(0,0;1,0;2,0;3,0;4,0)|",                      // 5 entries for 6 atoms
      "C1CCCC1 |(0,0;1,x;2,0;3,0;4,0)|",                        // a letter for a number
      "CC.CC |(0,0;1,0;2,0;3,0)|",                              // a dot
      "CC",                                                     // too short
      "CC (0,0;1,0)",                                           // no " |("
      "C1CC |(0,0;1,0;2,0)|",                                   // open closure
      "C(C |(0,0;1,0)|",                                        // open branch
      "[C |(0,0)|",                                             // unclosed bracket
      "C |(0,1e999)|",                                          // out of range
  };
  for (const char* line : bad_lines) EXPECT_FALSE(parse_template_line(line, t)) << line;
  // Accepted looseness: blanks around numbers, a third coordinate, a semicolon after the last
  // entry and text after the closing bar.
  EXPECT_TRUE(parse_template_line("CC |( 0,0 ; 1,0,5;)| trailing", t));
}

TEST(TemplateFileTest, MultiRingOnlyWithSkippedCounts) {
  const std::string path = write_temp(
      "tpl.smi", std::string("# comment\n\n") + kNaphthalene + "\r\n" +
                     "C1CCCCC1 |(0,0;1,0;1.5,0.8;1,1.6;0,1.6;-0.5,0.8)|  \n" + "garbage\n");
  int skipped = -1;
  auto molecules = read_ring_template_file(path, false, skipped);
  // The two are the single ring and the garbage line; the comment and the blank line are not
  // counted.
  EXPECT_EQ(skipped, 2);
  ASSERT_EQ(molecules.size(), 1u);
  sketcherMinimizerMolecule* m = molecules[0];
  EXPECT_EQ(m->_atoms.size(), 10u);
  EXPECT_EQ(m->_bonds.size(), 11u);
  // The most common bond length (1.3892 here) becomes 1.
  const sketcherMinimizerPointF d = m->_atoms[0]->coordinates - m->_atoms[1]->coordinates;
  EXPECT_NEAR(std::hypot(d.x(), d.y()), 1.0, 1e-4);
  EXPECT_EQ(m->_atoms[9]->_generalUseN, 9);
  // The caller owns what the reader returns. Atoms and bonds go first, because the loops walk
  // vectors that belong to the molecule.
  for (auto* a : m->_atoms) delete a;
  for (auto* b : m->_bonds) delete b;
  delete m;
  EXPECT_TRUE(read_ring_template_file("/nonexistent/x.smi", false, skipped).empty());

  std::vector<SkeletonRecord> records;
  const std::string palette = write_temp(
      "pal.smi", std::string(kNaphthalene) + "\nC1CCCCC1 |(0,0;1,0;1.5,0.8;1,1.6;0,1.6;-0.5,0.8)|\n" +
                     "C1CCCCCCCC1 |(0,0;1,0;2,0;3,0;4,0;4,1;3,1;2,1;1,1)|\n");
  read_skeleton_file(palette, 2, records);
  ASSERT_EQ(records.size(), 2u);  // naphthalene and the nine-membered ring
  EXPECT_EQ(records[0].source, 2);
  EXPECT_EQ(records[1].elements.size(), 9u);
}

TEST(TemplateLibraryTest, CuratedFileGoesInFrontOfTheBuiltins) {
  const RingTemplateLibraryInfo info = ring_template_library_info();
  EXPECT_GT(info.builtin, 0u);
  EXPECT_GE(info.user, 12u);
  EXPECT_EQ(sketcherMinimizer::m_templates.getTemplates().size(), info.user + info.builtin + info.rdkit);
  const auto skeletons = ring_template_skeletons();
  size_t curated = 0, builtin = 0;
  // The source picks the counter and the comparison is the amount added, so a record of source 2
  // selects builtin but adds 0.
  for (const SkeletonRecord& r : skeletons) (r.source == 0 ? curated : builtin) += r.source <= 1;
  EXPECT_EQ(curated, info.user);
  EXPECT_EQ(builtin, info.builtin);
}

TEST(TemplateLibraryTest, EnvironmentChoosesFiles) {
  EXPECT_WITH_ENV("QUORVANE_TPL_FILE", "", [] {
    const RingTemplateLibraryInfo info = ring_template_library_info();
    return info.user == 0 && info.user_path.empty() &&
           template_file_path("templates_user.smi", platform::switch_value(platform::Switch::template_file)).empty();
  });
  const std::string one = write_temp("one.smi", std::string(kNaphthalene) + "\n");
  setenv("QV_TEST_TPL_PATH", one.c_str(), 1);
  EXPECT_WITH_ENV("QUORVANE_TPL_FILE", one.c_str(), [] {
    const RingTemplateLibraryInfo info = ring_template_library_info();
    // Ten atoms at the front show that naphthalene stands before the built-in templates.
    return info.user == 1 && sketcherMinimizer::m_templates.getTemplates().front()->_atoms.size() == 10;
  });
}
