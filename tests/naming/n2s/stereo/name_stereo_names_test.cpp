// Whole names with stereodescriptors through the parser, judged by RDKit.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "naming/n2s/build_fixture.h"
#include "chem/cxsmiles_writer.h"
#include "chem/smiles_writer.h"
#include "naming/n2s/name_cases.h"
#include "naming/n2s/pipeline/name_entry.h"

namespace quorvane::naming {
namespace {

std::string smiles_of(const std::string& name) {
  try {
    return write_smiles(parse_name(name).graph);
  } catch (const std::exception& e) {
    return std::string("!") + e.what();
  }
}

TEST(NameStereoNames, NamesGiveTheirIsomers) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"trans-but-2-ene", "C/C=C/C"},
      {"cis-but-2-ene", "C/C=C\\C"},
      {"(E)-but-2-ene", "C/C=C/C"},
      {"(2E,4Z)-hexa-2,4-diene", "C/C=C/C=C\\C"},
      {"cis-1,2-dimethylcyclohexane", "C[C@H]1CCCC[C@H]1C"},
      {"cis-1,4-dimethylcyclohexane", "C[C@H]1CC[C@@H](C)CC1"},
      {"trans-1,4-dimethylcyclohexane", "C[C@H]1CC[C@H](C)CC1"},
      {"(2R)-butan-2-ol", "C[C@@H](O)CC"},
      {"(S)-butan-2-ol", "C[C@H](O)CC"},
      {"(2R,3S)-butane-2,3-diol", "C[C@@H](O)[C@@H](O)C"},
      {"(2R,3R)-butane-2,3-diol", "C[C@@H](O)[C@H](O)C"},
  };
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& [name, expected] : cases) {
    const std::string ours = smiles_of(name);
    EXPECT_NE(ours.substr(0, 1), "!") << name << " " << ours;
    pairs.push_back({ours, expected});
  }
  fixture::expect_rdkit_equal(pairs);
}

// Locants inside a substituent's brackets are the substituent's own; an unlocanted
// descriptor there names what the bracket holds.
TEST(NameStereoNames, DescriptorsInsideBracketedSubstituents) {
  fixture::expect_names_give({
      {"4-[(1R)-2-amino-1-hydroxyethyl]benzene-1,2-diol", "NC[C@H](O)c1ccc(O)c(O)c1"},
      {"4-[(1R)-1-hydroxy-2-(methylamino)ethyl]benzene-1,2-diol", "CNC[C@H](O)c1ccc(O)c(O)c1"},
      {"(3S)-3-amino-4-[[(2S)-1-methoxy-1-oxo-3-phenylpropan-2-yl]amino]-4-oxobutanoic acid",
       "COC(=O)[C@H](Cc1ccccc1)NC(=O)[C@@H](N)CC(=O)O"},
      {"2-[(1R)-1-methylpropyl]phenol", "CC[C@@H](C)c1ccccc1O"},
      {"1-[(1R)-1-(4-chlorophenyl)ethyl]piperazine", "C[C@H](c1ccc(Cl)cc1)N1CCNCC1"},
      {"[(E)-2-phenylethenyl]benzene", "C(=C/c1ccccc1)\\c1ccccc1"},
      {"[(Z)-2-phenylethenyl]benzene", "C(=C\\c1ccccc1)\\c1ccccc1"},
      // A centre that only its neighbours' configurations make one keeps its parity.
      {"(2R,3r,4S)-pentane-1,2,3,4,5-pentaol", "OC[C@H](O)[C@@H](O)[C@H](O)CO"},  // xylitol
      {"(2R,3s,4S)-pentane-1,2,3,4,5-pentaol", "OC[C@H](O)[C@H](O)[C@H](O)CO"},   // ribitol
  });
}

// A descriptor written at the head of a word numbers by the parent the word ends
// in, not by its first substituent or the next word: the menthyl ester's 2S had
// gone to the propanoate's C2, and the 2Z of the butenoate to the diazenyl N=N.
TEST(NameStereoNames, DescriptorsAtTheHeadOfAWordNameItsParent) {
  fixture::expect_names_give({
      {"(1R,2S,5R)-5-methyl-2-(propan-2-yl)cyclohexyl 2-chloropropanoate",
       "CC(C)[C@@H]1CC[C@@H](C)C[C@H]1OC(=O)C(C)Cl"},
      {"(1R,2S,5R)-5-methyl-2-(2-phenylpropan-2-yl)cyclohexyl 2-nitropropanoate",
       "C[C@@H]1CC[C@H]([C@@H](C1)OC(=O)C(C)[N+](=O)[O-])C(C)(C)c1ccccc1"},
      {"ethyl (2Z)-3-(phenyldiazenyl)but-2-enoate", "CCOC(=O)/C=C(/C)N=Nc1ccccc1"},
      {"(2S)-2-amino-3-(4-hydroxyphenyl)propanoic acid", "N[C@@H](Cc1ccc(O)cc1)C(=O)O"},
      // The bracket's own locant and descriptor stand before the bracket's first part:
      // that part's descriptor still numbers by the bracket (captopril had been refused).
      {"(2S)-1-[(2S)-2-methyl-3-sulfanylpropanoyl]pyrrolidine-2-carboxylic acid",
       "C[C@H](CS)C(=O)N1CCC[C@H]1C(=O)O"},
  });
}

// A ring of seven atoms closes only around a cis double bond; the fusion atoms of
// hydro names carry ring-fusion stereo, as R and S or as cis and trans.
TEST(NameStereoNames, RingDoubleBondsAndRingFusions) {
  fixture::expect_names_give({
      {"(Z)-cycloheptene", "C1=CCCCCC1"},
      {"(Z)-cyclooctene", "C1=C\\CCCCCC/1"},
      {"(4aR,8aS)-decahydronaphthalene", "C1CC[C@H]2CCCC[C@H]2C1"},
      {"cis-decahydronaphthalene", "C1CC[C@H]2CCCC[C@H]2C1"},
      {"(4aR,8aR)-decahydronaphthalene", "C1CC[C@@H]2CCCC[C@H]2C1"},
      {"trans-decahydronaphthalene", "C1CC[C@@H]2CCCC[C@H]2C1"},
      {"(3aR,7aS)-octahydro-1H-indene", "C1CC[C@H]2CCC[C@H]2C1"},
      {"(1R)-1,2,3,4-tetrahydronaphthalen-1-ol", "O[C@@H]1CCCc2ccccc21"},
  });
  EXPECT_EQ(smiles_of("(E)-cycloheptene"), "!ZODEV port: deferred feature: E double bond in a ring of 7 atoms");
}

// A trivial parent that names either isomer (cinnamic acid and its hydroxy kin) is E
// until a descriptor sets its double bond (more in the audit list); one whose Z and E
// isomers have names of their own (maleic and fumaric, crotonic and isocrotonic,
// allocinnamic) keeps refusing a descriptor that contradicts it.
TEST(NameStereoNames, DescriptorsSetTheDoubleBondOfCinnamicAcids) {
  fixture::expect_names_give({
      {"(Z)-cinnamaldehyde", "O=C/C=C\\c1ccccc1"},
      {"methyl (Z)-cinnamate", "COC(=O)/C=C\\c1ccccc1"},
      {"(Z)-p-coumaric acid", "OC(=O)/C=C\\c1ccc(O)cc1"},
      {"cis-ferulic acid", "COc1cc(/C=C\\C(=O)O)ccc1O"},
  });
  fixture::expect_names_refused({"(E)-maleic acid", "(Z)-fumaric acid", "cis-crotonic acid", "(E)-allocinnamic acid"});
}

// Axial, helical and planar descriptors carry no locant: each goes to the one
// element of its kind, and the two letters of a pair give opposite senses.
TEST(NameStereoNames, AxialHelicalAndPlanarLettersSetTheirElement) {
  const struct {
    const char *first, *second;
    int kind;
  } pairs[] = {
      {"(Ra)-[1,1'-binaphthalene]-2,2'-diol", "(Sa)-[1,1'-binaphthalene]-2,2'-diol", SE_AXIS},
      {"(M)-phenanthro[3,4-c]phenanthrene", "(P)-phenanthro[3,4-c]phenanthrene", SE_HELICAL},
      {"(Rp)-4-bromo[2.2]paracyclophane", "(Sp)-4-bromo[2.2]paracyclophane", SE_PLANAR},
  };
  for (const auto& p : pairs) {
    const MoleculeGraph a = parse_name(p.first).graph, b = parse_name(p.second).graph;
    ASSERT_EQ(a.stereo_elements.size(), 1u) << p.first;
    ASSERT_EQ(b.stereo_elements.size(), 1u) << p.second;
    EXPECT_EQ(int(a.stereo_elements[0].kind), p.kind) << p.first;
    EXPECT_EQ(int(b.stereo_elements[0].kind), p.kind) << p.second;
    EXPECT_NE(a.stereo_elements[0].config, b.stereo_elements[0].config) << p.first << " / " << p.second;
  }
}

// Every spelling of a racemate names one: the parent's configuration (or its
// mirror image, the same mixture) with every centre in one "and" group. Before a
// parent whose table fixes its configuration and records its sign, a sign read
// from the racemic spelling would give one enantiomer ("(-+)-" read as "(+)-"
// gave the mirror image of arbutin, or left the plain name's enantiomer).
TEST(NameStereoNames, EveryRacemicSpellingNamesTheRacemate) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  const struct {
    const char* parent;
    const char* reference;
  } parents[] = {
      {"arbutin", "OC[C@H]1O[C@@H](Oc2ccc(O)cc2)[C@H](O)[C@@H](O)[C@@H]1O"},
      {"levoglucosan", "O[C@@H]1[C@@H](O)[C@@H]2OC[C@@H](O2)[C@H]1O"},
      {"butan-2-ol", "C[C@@H](O)CC"},
  };
  const auto mirror = [](std::string s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i)
      if (s.compare(i, 2, "@@") == 0) out += '@', ++i;
      else out += s[i] == '@' ? std::string("@@") : std::string(1, s[i]);
    return out;
  };
  std::vector<std::string> names;
  std::vector<std::pair<std::string, std::string>> pairs;  // with the reference, then with its mirror image
  for (const auto& p : parents) {
    std::vector<std::string> spellings = {"(+-)-", "(+/-)-", "(-+)-", "(\u00b1)-", "rac-"};
    if (std::string(p.parent) == "butan-2-ol") spellings.insert(spellings.end(), {"(RS)-", "(2RS)-"});
    for (const std::string& spelling : spellings) {
      const std::string name = spelling + p.parent;
      MoleculeGraph g;
      try {
        g = parse_name(name).graph;
      } catch (const std::exception& e) {
        ADD_FAILURE() << name << ": " << e.what();
        continue;
      }
      std::set<uint32_t> groups;
      for (int32_t a : g.atom_slots())
        if (g.atoms[size_t(a)].chirality == 1 || g.atoms[size_t(a)].chirality == 2) groups.insert(g.stereo_group(a));
      ASSERT_EQ(groups.size(), 1u) << name << ": the centres lie in one group";
      EXPECT_EQ(stereo_group_type(*groups.begin()), uint8_t(StereoGroupType::And)) << name;
      names.push_back(name);
      // (The SMILES of a lone racemic centre leaves it out; its extension keeps it.)
      pairs.push_back({write_cxsmiles(g), p.reference});
      pairs.push_back({write_cxsmiles(g), mirror(p.reference)});
    }
  }
  const std::vector<std::string> lines = fixture::rdkit_compare(pairs);
  ASSERT_EQ(lines.size(), pairs.size());
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_TRUE(lines[2 * i] == "same" || lines[2 * i + 1] == "same") << names[i] << ": " << lines[2 * i];
}

TEST(NameStereoNames, RefusedNames) {
  EXPECT_EQ(smiles_of("(2R)-propan-2-ol"), "!ZODEV port: deferred feature: unable to assign stereo locant '2'");
  // alpha and beta mean something only against a parent's ordering of its ring
  // atoms, and only at a centre
  EXPECT_EQ(smiles_of("2alpha-methylcyclohexan-1-ol"),
            "!ZODEV port: deferred feature: identified fragment is not known to be able to support alpha/beta "
            "stereochemistry");
  EXPECT_EQ(smiles_of("5alpha,17beta-androstane"),
            "!ZODEV port: deferred feature: could not find the atom alpha/beta '17' refers to");
}

}  // namespace
}  // namespace quorvane::naming
