#include "layout2d/coordgen_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "chem/ring_cache.h"
#include "chem/smiles_reader.h"
#include "layout2d/layout_checks.h"
#include "layout2d/library_budget.h"
#include "layout2d/sized_pieces.h"
#include "support/graph_builder.h"
#include "support/sketch_builder.h"
#include "support/structure_corpus.h"

using namespace quorvane;
using namespace quorvane::testing;

TEST(LayoutCorpusTest, QualityOverVariedStructures) {
  const auto corpus = generate_structure_corpus(320, 1);
  std::map<std::string, int> faults;
  int failures = 0;
  for (const CorpusStructure& s : corpus) {
    MoleculeGraph g = s.graph;
    const float bond_length = 1.5f;
    if (!layout_2d(g, bond_length)) {
      ADD_FAILURE() << s.kind << ": library layout failed";
      continue;
    }
    const std::string fault = layout_fault(g, bond_length);
    if (!fault.empty()) {
      ++failures;
      ADD_FAILURE() << s.kind << ": " << fault;
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(LayoutDriverTest, EmptyGraphChangesNothing) {
  MoleculeGraph g;
  EXPECT_FALSE(layout_2d(g, 1.0f));
  EXPECT_FALSE(run_coordgen_layout(g, 1.0f));
}

TEST(LayoutDriverTest, CentredFlatAndKekuleFormKept) {
  MoleculeGraph g = build_sketch("C1=CC=CC=C1CC(=O)O");
  std::vector<uint8_t> types;
  for (int32_t b : g.bond_slots()) types.push_back(g.bonds[size_t(b)].bond_type);
  ASSERT_TRUE(layout_2d(g, 2.0f));
  EXPECT_EQ(layout_fault(g, 2.0f), "");
  size_t i = 0;
  for (int32_t b : g.bond_slots()) {
    EXPECT_EQ(g.bonds[size_t(b)].bond_type, types[i++]);
    EXPECT_FALSE(g.bonds[size_t(b)].aromatic);
  }
  for (int32_t a : g.atom_slots()) {
    EXPECT_EQ(g.atoms[size_t(a)].z, 0.0f);
    EXPECT_FALSE(g.atoms[size_t(a)].aromatic);
  }
}

TEST(LayoutDriverTest, DoubleBondMarksGiveCisOrTrans) {
  // C/C=C/C with the configuration mark on the double bond: 6 cis, 7 trans of
  // the first reference neighbours (the methyl carbons).
  for (uint8_t mark : {BS_DB_CONF1, BS_DB_CONF2}) {
    MoleculeGraph g = build_sketch("CC=CC");
    const int32_t db = g.bond_between(1, 2);
    g.bonds[size_t(db)].stereo = mark;
    ASSERT_TRUE(layout_2d(g, 1.0f));
    auto side = [&](int32_t a) {
      const AtomRecord &p = g.atoms[1], &q = g.atoms[2], &r = g.atoms[size_t(a)];
      return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const bool same_side = side(0) * side(3) > 0;
    EXPECT_EQ(same_side, mark == BS_DB_CONF1) << int(mark);
  }
}

// Ring perception throws on three parallel bonds; the layout still places every
// atom, keeps the flags as they were and says why it went without the rings.
TEST(LayoutDriverTest, UnperceivableStructureIsStillPlaced) {
  const std::pair<const char*, const char*> cases[] = {{"c c", "0:1 0:1 0:1"}, {"c c c", "0:1:2 0:1 0:1 1:2"}};
  for (const auto& [atoms, bonds] : cases) {
    MoleculeGraph g = quorvane::test::build_graph(atoms, bonds);
    const MoleculeGraph before = g;
    RingCache cache;
    bool library = true;
    ASSERT_NO_THROW(library = layout_2d(g, 1.0f, cache)) << bonds;
    EXPECT_FALSE(library);
    EXPECT_NE(cache.perception_error.find("SSSR"), std::string::npos) << cache.perception_error;
    for (int32_t a : g.atom_slots()) {
      EXPECT_TRUE(std::isfinite(g.atoms[size_t(a)].x) && std::isfinite(g.atoms[size_t(a)].y)) << bonds;
      EXPECT_EQ(g.atoms[size_t(a)].aromatic, before.atoms[size_t(a)].aromatic);
    }
    for (int32_t b : g.bond_slots()) EXPECT_EQ(g.bonds[size_t(b)].bond_type, before.bonds[size_t(b)].bond_type);
  }
  MoleculeGraph fine = quorvane::test::build_graph("C C O", "0-1-2");
  RingCache cache;
  cache.perception_error = "stale";
  EXPECT_TRUE(layout_2d(fine, 1.0f, cache));
  EXPECT_EQ(cache.perception_error, "");
}

TEST(LayoutDriverTest, SpiralPlacesOnlyAtomsWithoutCoordinates) {
  MoleculeGraph g;
  for (int i = 0; i < 8; ++i) g.add_atom(6, 0, 0, 0, -1, 0, false, float(i), 2.0f, 5.0f);
  g.atoms[3].x = kNoCoord;
  g.atoms[7].y = std::numeric_limits<float>::infinity();
  spiral_place_unpositioned_atoms(g, 2.0f);
  const double cx = (0 + 1 + 2 + 4 + 5 + 6) / 6.0, cy = 2.0;
  EXPECT_NEAR(g.atoms[3].x, cx + 2.0, 1e-5);
  EXPECT_NEAR(g.atoms[3].y, cy, 1e-5);
  EXPECT_NEAR(std::hypot(g.atoms[7].x - cx, g.atoms[7].y - cy), 3.0, 1e-5);
  EXPECT_NEAR(std::atan2(g.atoms[7].y - cy, g.atoms[7].x - cx), 2.399963, 1e-5);
  EXPECT_EQ(g.atoms[0].x, 0.0f);
  EXPECT_EQ(g.atoms[3].z, 5.0f);
}

TEST(LayoutDriverTest, CuratedTemplateDrawsBridgedSystems) {
  // Bicyclo[2.2.2]octane and adamantane come out of the curated templates with
  // even bonds; the library alone draws the first with a short bridge.
  for (const char* smiles : {"C1CC2CCC1CC2", "C1C2CC3CC1CC(C2)C3", "C12C3C4C1C5C2C3C45"}) {
    MoleculeGraph g = build_sketch(smiles);
    ASSERT_TRUE(layout_2d(g, 1.0f));
    EXPECT_EQ(layout_fault(g, 1.0f, 0.02, 0.5), "") << smiles;
  }
}

namespace {

// n six-rings of `atom` ("C" or "c") in a chain, each bonded to the next at its
// 1 and 4 positions.
std::string para_ring_chain(const std::string& atom, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    const std::string a = atom;
    s += (i ? "-" : "") + a + "1" + a + a + a + (i + 1 < n ? "(" + a + a + "1)" : a + a + "1");
  }
  return s;
}

// A benzene ring bearing two more at its 3 and 5 positions, `depth` times over.
std::string ring_tree(int depth) {
  return depth == 0 ? "c1ccccc1" : "c1cc(" + ring_tree(depth - 1) + ")cc(" + ring_tree(depth - 1) + ")c1";
}

}  // namespace

// The library sets up a chain of ring systems in time and memory that double
// with each further ring (poly(p-phenylene) of 40 rings: past 5 GB), and draws
// no molecule of more than 40 rings (every atom on one point): such molecules
// are laid out in pieces, in a small part of what one run of the library may
// take; chains and peptides evenly and without crossing bonds. A dense tree of
// 63 rings has no drawing without crossings, but no atom lies on another.
TEST(LayoutDriverTest, MoleculesOfManyRingSystemsLayOutInBoundedWork) {
  std::string phenylalanines;
  for (int i = 0; i < 60; ++i) phenylalanines += "NC(Cc1ccccc1)C(=O)";
  const struct {
    std::string smiles;
    bool clean;
  } cases[] = {{para_ring_chain("C", 41), true},
               {para_ring_chain("c", 50), true},
               // beside other molecules, it is laid out apart from them
               {para_ring_chain("c", 40) + ".O.[Na+].[Cl-]", true},
               {phenylalanines + "O", true},
               {ring_tree(5), false}};
  for (const auto& c : cases) {
    MoleculeGraph g = parse_smiles(c.smiles);
    const uint64_t before = library_allocations_on_thread();
    ASSERT_TRUE(layout_2d(g, 1.0f)) << c.smiles;
    const uint64_t work = library_allocations_on_thread() - before;
    EXPECT_LT(work, library_allowance(size_t(g.live_atom_count)).allocations / 4) << c.smiles;
    EXPECT_EQ(layout_fault(g, 1.0f, c.clean ? 0.05 : 0.25, 0.3), "") << c.smiles;
    if (c.clean) {
      EXPECT_EQ(crossing_bond_pairs(g), 0) << c.smiles;
    }
  }
}

// Chains of 1,501 to 2,000 atoms took the library's clash avoidance (a term per
// atom pair) past its allowance and came out on the spiral, bonds up to 1,500
// long: they are drawn without it, as longer ones are. A chain of 8,000, and a
// branched one of 4,500, is drawn in pieces, no run of the library given more
// than one piece with its stubs (its ring search grows with the square of a
// run's atoms) nor its clash avoidance (the program's own flips clear the
// whole).
TEST(LayoutDriverTest, LongChainsLayOutEvenlyInBoundedRuns) {
  std::string branched;
  for (int i = 0; i < 1125; ++i) branched += "CC(C)(C)";
  for (const std::string& smiles : {std::string(1600, 'C'), std::string(8000, 'C'), branched}) {
    MoleculeGraph g = parse_smiles(smiles);
    const size_t atoms = size_t(g.live_atom_count);
    library_run_counters() = {};
    ASSERT_TRUE(layout_2d(g, 1.0f)) << atoms;
    EXPECT_EQ(layout_fault(g, 1.0f, 0.05, 0.3), "") << atoms;
    EXPECT_LE(library_run_counters().most_atoms, atoms > kSizedPiecesAbove ? kPieceAtoms + 2 : atoms) << atoms;
    if (atoms > kSizedPiecesAbove) {
      EXPECT_EQ(library_run_counters().most_searched_atoms, 0u) << atoms;
    }
  }
}

// Fused macrocyclic systems found by fuzzing, which the library searched for 4
// and 32 seconds: its runs stop at their allowance and the drawing is made with
// the large rings opened.
TEST(LayoutDriverTest, LibraryRunsStopAtTheirAllowance) {
  const char* cases[] = {
      "CCCCCCCC1CN1/CC=C/[C@@H](O)[C@H](CO)NC(=O)CCCCCCCc13c2cccccccccc3c2cccccccccc3cccc13c2cccccccccc3cccccccc3cc2"
      "c1cccc3cc2CCCCCCc13c2cccccccccccCCCCCCCC",
      "c1cc2ccc1CCCCCCCCCCCCc1cc2ccc1CCCCCCCCCCCCCc1ccNNCCCCCC2cc2ccc1CCCCCCCCCCc1ccNNCCCCCC2SSSSSSCCCCCc1ccNNCCCCCC2cc2"
      "ccc1CCCCCCCCCCc1ccNNCCCCCC2SSSSSSCCCCCC",
  };
  for (const char* smiles : cases) {
    MoleculeGraph g = parse_smiles(smiles);
    const uint64_t before = library_allocations_on_thread();
    EXPECT_TRUE(layout_2d(g, 1.0f)) << smiles;
    const uint64_t work = library_allocations_on_thread() - before;
    // The run that stops, and the one with the rings opened.
    EXPECT_LE(work, library_allowance(size_t(g.live_atom_count)).allocations + 100000) << smiles;
    EXPECT_EQ(layout_fault(g, 1.0f, 1e9, 0.0), "") << smiles;
  }
}

// Structures whose drawings had bonds crossing where the library draws none:
// the evening pass pulled substituents through bonds (a tropane's N-methyl, a
// calixarene's tert-butyl groups, a camphor's gem-dimethyl bridge), and the
// large-ring polygon bent the pyranoses of cyclodextrins flat.
TEST(LayoutDriverTest, NoBondsCrossWhereTheLibraryDrawsNone) {
  const char* cases[] = {
      "c1(c[nH]c2c1c(N(C)C)ccc2)C(OC1CC2CCC([NH+]2C)C1)=O",
      "C1c2cc(C(C)(C)C)cc(c2O)Cc2cc(C(C)(C)C)cc(c2O)Cc2cc(C(C)(C)C)cc(c2O)Cc2cc(C(C)(C)C)cc1c2O",
      "C=C1C(=O)[C@@]23C(=O)[C@@H](O)[C@@H]4C(C)(C)[C@@H]5OC[C@]4(C(=O)/C5=C\\O)[C@@H]2CC[C@@H]1[C@H]3O",
      "CC1(C)C2CCC1(C)C(=O)C2=O",
      // alpha- and beta-cyclodextrin
      "C%99%20OC(CO)C(C(O)C%20O)OC%21OC(CO)C(C(O)C%21O)OC%22OC(CO)C(C(O)C%22O)OC%23OC(CO)C(C(O)C%23O)OC%24OC(CO)"
      "C(C(O)C%24O)OC%25OC(CO)C(C(O)C%25O)O%99",
      "C%99%20OC(CO)C(C(O)C%20O)OC%21OC(CO)C(C(O)C%21O)OC%22OC(CO)C(C(O)C%22O)OC%23OC(CO)C(C(O)C%23O)OC%24OC(CO)"
      "C(C(O)C%24O)OC%25OC(CO)C(C(O)C%25O)OC%26OC(CO)C(C(O)C%26O)O%99",
  };
  for (const char* smiles : cases) {
    MoleculeGraph g = parse_smiles(smiles);
    ASSERT_TRUE(layout_2d(g, 1.0f)) << smiles;
    EXPECT_EQ(crossing_bond_pairs(g), 0) << smiles;
    EXPECT_EQ(layout_fault(g, 1.0f, 1e9, 0.3), "") << smiles;
  }
  // The camphor's bridge is evened inside its rings rather than left squeezed.
  MoleculeGraph camphor = parse_smiles(cases[3]);
  ASSERT_TRUE(layout_2d(camphor, 1.0f));
  EXPECT_EQ(layout_fault(camphor, 1.0f, 0.05, 0.3), "");
}
