#include "chem/smiles_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>
#include <string>

#include "chem/smiles_reader.h"
#include "support/graph_builder.h"

using namespace quorvane;
using quorvane::test::build_graph;

namespace {

std::string canon(const std::string& smiles) { return write_smiles(parse_smiles(smiles)); }

}  // namespace

TEST(SmilesWriter, SmallStructuresFromBuiltGraphs) {
  EXPECT_EQ(write_smiles(MoleculeGraph()), "");
  EXPECT_EQ(write_smiles(build_graph("C C C C", "0-1 0-2 0-3")), "CC(C)C");
  EXPECT_EQ(write_smiles(build_graph("C C O O", "0-1=2 1-3")), "CC(=O)O");
  EXPECT_EQ(write_smiles(build_graph("C C C C C C", "0-1-2-3-4-5-0")), "C1CCCCC1");
  EXPECT_EQ(write_smiles(build_graph("C C C C C C", "0=1-2=3-4=5-0")), "c1ccccc1");
  EXPECT_EQ(write_smiles(build_graph("c c c c c c", "0:1:2:3:4:5:0")), "c1ccccc1");
  EXPECT_EQ(write_smiles(build_graph("O C", "")), "C.O");
  EXPECT_EQ(write_smiles(build_graph("C O", "")), "C.O");
  EXPECT_EQ(write_smiles(build_graph("C C O", "0-1-2")), "CCO");
  EXPECT_EQ(write_smiles(build_graph("O C C", "0-1-2")), "CCO");
}

TEST(SmilesWriter, BondSymbols) {
  const std::string biphenyl = canon("c1ccccc1-c1ccccc1");
  EXPECT_NE(biphenyl.find(")-c2ccccc2"), std::string::npos) << biphenyl;
  EXPECT_EQ(canon("c1ccccc1C"), "Cc1ccccc1");
  EXPECT_EQ(canon("C#N"), "C#N");
  // Hydrogen bonds are never written: the two waters are separate components.
  EXPECT_EQ(write_smiles(build_graph("O O", "0~1")), "O.O");
  MoleculeGraph zero = build_graph("C C", "0-1");
  zero.bonds[0].order = 0;
  EXPECT_EQ(write_smiles(zero), "CC");
}

TEST(SmilesWriter, BracketsOnlyWhereTheValenceModelFallsShort) {
  for (const char* s : {"[NH4+]", "[13CH4]", "[CH3:1]", "[Fe]", "c1cc[nH]c1", "[2H]C", "C[CH2]"})
    EXPECT_NE(canon(s).find('['), std::string::npos) << s;
  EXPECT_EQ(canon("[CH4]"), "C");
  EXPECT_EQ(canon("[OH2]"), "O");
  EXPECT_EQ(canon("C[N+](C)(C)C"), "C[N+](C)(C)C");
  EXPECT_EQ(canon("ClCl"), "ClCl");
  // Five bonds at carbon and four uncharged bonds at nitrogen need brackets.
  MoleculeGraph c5 = build_graph("C C C C C C", "0-1 0-2 0-3 0-4 0-5");
  EXPECT_NE(write_smiles(c5).find("[C]"), std::string::npos);
  MoleculeGraph n4 = build_graph("N C C C C", "0-1 0-2 0-3 0-4");
  EXPECT_NE(write_smiles(n4).find("[N]"), std::string::npos);
  // Past the first normal valence readers' valence lists differ: a two-bonded
  // halogen or a three-bonded sulfur written bare reads with another hydrogen
  // count in some of them, so it keeps its brackets.
  MoleculeGraph cl2 = build_graph("Cl C C", "0-1 0-2");
  EXPECT_EQ(write_smiles(cl2), "C[Cl]C");
  for (const auto& [in, out] : std::vector<std::pair<const char*, const char*>>{
           {"[I]1C2=CC=CC=C2C3=C1C=CC=C3", "c1ccc3c(c1)-c2ccccc2[I]3"},
           {"C[I](C)C", "C[I](C)C"},
           {"C[SH](C)C", "C[SH](C)C"},
           {"C[PH](C)(C)C", "C[PH](C)(C)C"},
           {"CS(C)(=O)=O", "CS(C)(=O)=O"},
           {"CP(C)(C)(C)C", "CP(C)(C)(C)C"},
           {"CS(C)(C)(C)(C)C", "CS(C)(C)(C)(C)C"}})
    EXPECT_EQ(canon(in), out) << in;
  // A stored count equal to the valence model is dropped; a different one is kept.
  MoleculeGraph h3 = build_graph("CH3 C", "0-1");
  EXPECT_EQ(write_smiles(h3), "CC");
  MoleculeGraph h2 = build_graph("CH2 C", "0-1");
  EXPECT_EQ(write_smiles(h2), "[CH2]C");
}

TEST(SmilesWriter, RingLabelsAreNumberedWhereTheyCloseAndNeverReused) {
  EXPECT_EQ(canon("C1CC2CCCCC2CC1"), canon("C2CC1CCCCC1CC2"));
  // A hub bonded to every atom of a long chain: one closure per extra bond.
  MoleculeGraph fan;
  const int hub = fan.add_atom(6);
  int prev = fan.add_atom(6);
  fan.add_bond(hub, prev);
  for (int i = 0; i < 120; ++i) {
    const int a = fan.add_atom(7);
    fan.add_bond(prev, a);
    fan.add_bond(hub, a);
    prev = a;
  }
  const std::string text = write_smiles(fan);
  EXPECT_NE(text.find("%10"), std::string::npos);
  EXPECT_NE(text.find("%(100)"), std::string::npos);
  EXPECT_EQ(canon(text), text);
}

TEST(SmilesWriter, DoubleBondConfigurationSurvives) {
  const std::string trans = canon("F/C=C/F");
  const std::string cis = canon("F/C=C\\F");
  EXPECT_NE(trans, cis);
  EXPECT_EQ(canon("F\\C=C\\F"), trans);
  EXPECT_EQ(canon("C(\\F)=C/F"), trans);
  EXPECT_EQ(canon(trans), trans);
  EXPECT_EQ(canon(cis), cis);
  // A hydrogen atom that was the reference neighbour of a mark is folded away
  // without turning the configuration round.
  EXPECT_EQ(canon("F/C=C([H])/Cl"), canon("F/C=C/Cl"));
  EXPECT_EQ(canon("[H]C(/F)=C([H])/F"), cis);  // "C(/F)" reads from the carbon
  // A configured ring-closure bond keeps its meaning too.
  EXPECT_EQ(canon("F/C=C/1.F1"), trans);
  EXPECT_EQ(canon("C/C=C/C=C/C"), canon("C/C=C/C=C/C"));
  EXPECT_NE(canon("C/C=C/C=C/C"), canon("C/C=C\\C=C/C"));
}

TEST(SmilesWriter, TetrahedralParities) {
  const std::string s = canon("N[C@@H](C)C(=O)O");
  const std::string r = canon("N[C@H](C)C(=O)O");
  EXPECT_NE(s, r);
  EXPECT_EQ(canon("C[C@H](N)C(=O)O"), s);
  EXPECT_EQ(canon("OC(=O)[C@H](C)N"), s);
  EXPECT_EQ(canon("[C@@H](C)(N)C(=O)O"), s);
  // Two equal substituents: the stored parity means nothing and is not written.
  EXPECT_EQ(canon("C[C@H](C)O"), "CC(C)O");
}

// A centre between an E and a Z alkenyl group (CIP rule 3) is a stereocentre:
// groups that differ only in their double-bond configuration are different
// groups. Its two configurations give two texts, each read back as written;
// between two alike groups the parity means nothing.
TEST(SmilesWriter, GroupsThatDifferOnlyInTheirConfigurationKeepTheCentre) {
  const std::pair<const char*, const char*> centres[] = {
      {"C/C=C/[C@H](O)/C=C\\C", "C/C=C/[C@@H](O)/C=C\\C"},
      {"C/C=C\\[C@@H](C)/C=C/C", "C/C=C\\[C@H](C)/C=C/C"},
  };
  for (const auto& [one, mirror] : centres) {
    const std::string text = canon(one);
    EXPECT_NE(text.find('@'), std::string::npos) << one << " -> " << text;
    EXPECT_NE(text, canon(mirror)) << one;
    EXPECT_EQ(canon(text), text) << one;
  }
  EXPECT_EQ(canon("C/C=C/[C@H](O)/C=C/C"), canon("C/C=C/C(O)/C=C/C"));
  EXPECT_EQ(canon("C/C=C\\[C@H](O)/C=C\\C"), canon("C/C=C\\C(O)/C=C\\C"));
}

TEST(SmilesWriter, CisAndTransDimethylcyclohexaneDiffer) {
  const std::string trans = canon("C[C@H]1CC[C@@H](C)CC1");
  const std::string cis = canon("C[C@H]1CC[C@H](C)CC1");
  EXPECT_NE(trans, cis);
  // Both equivalent parity assignments of each isomer give one text.
  EXPECT_EQ(canon("C[C@@H]1CC[C@H](C)CC1"), trans);
  EXPECT_EQ(canon("C[C@@H]1CC[C@@H](C)CC1"), cis);
  EXPECT_EQ(canon(trans), trans);
  EXPECT_EQ(canon(cis), cis);
}

TEST(SmilesWriter, AlleneCentresAreWritten) {
  const std::string a = canon("FC=[C@]=CF");
  const std::string b = canon("FC=[C@@]=CF");
  EXPECT_NE(a.find('@'), std::string::npos);
  EXPECT_NE(a, b);
  EXPECT_EQ(canon(a), a);
  EXPECT_EQ(canon("F/C=C=C/F").find('@'), std::string::npos);
}

TEST(SmilesWriter, LoneStereoGroupCentreIsWrittenWithoutItsMark) {
  MoleculeGraph g = parse_smiles("C[C@H](N)O |o1:1|");
  EXPECT_EQ(write_smiles(g).find('@'), std::string::npos);
  const MoleculeGraph q = prepare_for_smiles(g);
  EXPECT_NE(write_smiles_with_order(q, true, nullptr).find('@'), std::string::npos);
}

TEST(SmilesWriter, OutputOrderListsAtomsInTextOrder) {
  const MoleculeGraph g = build_graph("O C C", "0-1-2");
  std::vector<int32_t> order;
  EXPECT_EQ(write_smiles_with_order(prepare_for_smiles(g), false, &order), "CCO");
  EXPECT_EQ(order, (std::vector<int32_t>{2, 1, 0}));
}

// Boratabenzene's B- takes a ring double bond as carbon does; a ring with no Kekulé
// form keeps its aromatic marks rather than come out saturated.
TEST(SmilesWriter, AromaticRingsWithoutAKekuleFormStayAromatic) {
  const std::string boratabenzene = write_smiles(build_graph("b- c c c c c", "0:1:2:3:4:5:0"));
  EXPECT_EQ(boratabenzene, "[bH-]1ccccc1");
  EXPECT_EQ(canon(boratabenzene), boratabenzene);
  const std::string phenyl = write_smiles(build_graph("b- c c c c c c c c c c c", "0:1:2:3:4:5:0 0-6 6:7:8:9:10:11:6"));
  EXPECT_EQ(phenyl, "[b-]1(ccccc1)-c2ccccc2");
  EXPECT_EQ(canon(phenyl), phenyl);
  EXPECT_EQ(write_smiles(build_graph("c c c c c", "0:1:2:3:4:0")), "c1cccc1");
}

// Aluminium, silicon, germanium and tin have no lower-case SMILES symbol other
// readers take ("[al]", "[si]"): their aromatic rings are written in a Kekule form
// with the same hydrogens, one for the structure whichever form or atom order it
// came in; selenium and the ring-free silane keep their text.
TEST(SmilesWriter, RingAtomsWithoutALowerCaseSymbolAreWrittenKekule) {
  const std::string alumabenzene = write_smiles(build_graph("al c c c c c", "0:1:2:3:4:5:0"));
  EXPECT_EQ(alumabenzene, "C=1C=C[Al]=CC1");
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"C1=CC=[Al]C=C1", "C=1C=C[Al]=CC1"},
      {"c1cc[siH]cc1", "C=1C=C[SiH]=CC1"},
      {"C1=CC=[SiH]C=C1", "C=1C=C[SiH]=CC1"},
      {"C[Si]1=CC=CC=C1", "C[Si]1=CC=CC=C1"},
      {"c1ccc2[siH]cccc2c1", "C1=CC=C2C(=C1)C=CC=[SiH]2"},
      {"C1=CC2=C(C=C1)C=CC=[SiH]2", "C1=CC=C2C(=C1)C=CC=[SiH]2"},
      {"c1cc[siH-]c1", "C=1C=C[SiH-]C1"},
      // A ring elsewhere with no Kekule form of its own keeps its marks, and only its.
      {"c1cc[siH]cc1.c1cccc1", "C=1C=C[SiH]=CC1.c1cccc1"},
      {"C1=CC=C[GeH]=C1", "C=1C=C[GeH]=CC1"},
      {"c1cc[se]c1", "c1cc[se]c1"},
      {"c1ccc(cc1)[Si](C)(C)C", "C[Si](C)(C)c1ccccc1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(canon(c.in), c.out) << c.in;
    EXPECT_EQ(canon(c.out), c.out) << c.out;
  }
}

// A text of many molecules (copies that rank alike, salts whose ions share
// elements, stereo) reads and writes each molecule as it reads and writes alone:
// the canonical text is the molecules' own texts, sorted and joined, whatever
// order they came in; the writer reused for every part leaves nothing behind.
TEST(SmilesWriter, ManyMoleculesWriteAsEachAlone) {
  const std::vector<std::string> molecules = {
      "CC(=O)Oc1ccccc1C(=O)O", "CC(C)Cc1ccc(cc1)[C@@H](C)C(=O)O", "CN1C=NC2=C1C(=O)N(C(=O)N2C)C",
      "COc1ccc2[nH]cc(CCNC(C)=O)c2c1", "[Na+].[O-]C(=O)c1ccccc1", "F/C=C/Cl", "C[C@H]1CC[C@@H](C)CC1",
      "C1=CC=C2C=CC=CC2=C1", "OCC(O)CO"};
  std::vector<std::string> alone;
  for (const std::string& m : molecules) {
    const std::string text = canon(m);
    for (size_t at = 0, dot; at <= text.size(); at = dot + 1) {
      dot = std::min(text.find('.', at), text.size());
      alone.push_back(text.substr(at, dot - at));
    }
  }
  for (int copies : {1, 3, 40}) {
    SCOPED_TRACE(copies);
    std::string forward, backward;
    std::vector<std::string> expected;
    for (int k = 0; k < copies; ++k)
      for (size_t i = 0; i < molecules.size(); ++i) {
        forward += (forward.empty() ? "" : ".") + molecules[i];
        backward += (backward.empty() ? "" : ".") + molecules[molecules.size() - 1 - i];
      }
    for (int k = 0; k < copies; ++k) expected.insert(expected.end(), alone.begin(), alone.end());
    std::sort(expected.begin(), expected.end());
    std::string joined;
    for (const std::string& e : expected) joined += (joined.empty() ? "" : ".") + e;
    EXPECT_EQ(canon(forward), joined);
    EXPECT_EQ(canon(backward), joined);
    EXPECT_EQ(canon(canon(forward)), joined);
  }
  for (const std::string& m : molecules) EXPECT_EQ(canon(m), canon(canon(m))) << m;
}
