// Acyclic parents for skeletal replacement: the chain search with its atom tests,
// branch choice and direction, and the replacement prefix text of the assembly.
#include <gtest/gtest.h>

#include "naming/oc/groups/assembly_texts.h"
#include "naming/oc/groups/heteroatom_chains.h"
#include "naming/oc/test_molecules.h"

namespace quorvane::naming::oc {
namespace {

using test::molecule_of;

std::set<int> heavy_atoms(const Molecule& m) {
  std::set<int> out;
  for (const auto& [i, a] : m.atoms)
    if (a.symbol != "H") out.insert(i);
  return out;
}

std::string path_symbols(const Molecule& m, const std::vector<int>& path) {
  std::string out;
  for (const int a : path) out += m.atom(a).symbol;
  return out;
}

TEST(HeteroatomChains, SearchTable) {
  struct Row {
    const char* smiles;
    const char* chain;  // element symbols along the stored path, "" for no chain
    bool preset;
  };
  const Row rows[] = {
      {"COCCOCCOC", "", false},                    // three heteroatoms only
      {"COCCOCCOCCOC", "COCCOCCOCCOC", false},     // 2, 5, 8, 11 of twelve: symmetric
      {"CCOCCOCCOCCOCC", "CCOCCOCCOCCOCC", false}, // 3, 6, 9, 12 of fourteen
      {"COCCOCCOCCOCCC", "COCCOCCOCCOCCC", true},  // the direction with the lower locants
      {"CSCCOCCOCCOCC", "CSCCOCCOCCOCC", true},    // 2,5,8,11 both ways: oxygen decides
      {"COOCCOCCOCCC", "", false},                 // no edge joins O-O
      {"COCCOCCOCCOC(=O)C", "", false},            // an ester oxygen is no chain heteroatom
      {"CN(C)CCOCCOCCOC", "COCCOCCOCCNC", true},   // a tertiary nitrogen is one; O before N
      {"C[O+](C)CCOCCOCCOCCOC", "COCCOCCOCCOCC", true},  // the charged oxygen ends it
  };
  for (const Row& r : rows) {
    const Molecule m = molecule_of(r.smiles);
    ParentSelection out;
    out.descriptor = "untouched";
    const bool found = search_parent_candidate(m, heavy_atoms(m), {}, {}, out);
    EXPECT_EQ(found, std::string(r.chain).size() > 0) << r.smiles;
    if (!found) {
      EXPECT_EQ(out.descriptor, "untouched") << r.smiles;
      continue;
    }
    ASSERT_EQ(out.paths.size(), 1u);
    EXPECT_EQ(path_symbols(m, out.paths[0]), r.chain) << r.smiles;
    EXPECT_EQ(out.fixed_numberings, r.preset) << r.smiles;
  }

  // Fifty-one oxygen atoms of one element are too many.
  std::string long_chain = "C";
  for (int i = 0; i < 51; ++i) long_chain += "OCC";
  const Molecule too_long = molecule_of(long_chain);
  ParentSelection out;
  EXPECT_FALSE(search_parent_candidate(too_long, heavy_atoms(too_long), {}, {}, out));
}

TEST(HeteroatomChains, AtomTestsAndRequiredAtoms) {
  const Molecule ester = molecule_of("CC(=O)OC");
  const int ester_o = [&] {
    for (const int o : test::atoms_with(ester, "O"))
      if (ester.degree(o) == 2) return o;
    return -1;
  }();
  EXPECT_FALSE(is_chain_heteroatom(ester, ester_o));
  const Molecule vinyl_ether = molecule_of("C=COC");
  EXPECT_TRUE(is_chain_heteroatom(vinyl_ether, test::atoms_with(vinyl_ether, "O").front()));
  const Molecule sulfonium = molecule_of("CS(C)C");
  EXPECT_FALSE(is_chain_heteroatom(sulfonium, test::atoms_with(sulfonium, "S").front()));
  const Molecule amine = molecule_of("CN(C)C");
  EXPECT_TRUE(is_chain_heteroatom(amine, test::atoms_with(amine, "N").front()));
  const Molecule labelled = molecule_of("C[18O]C");
  EXPECT_FALSE(is_chain_heteroatom(labelled, test::atoms_with(labelled, "O").front()));
  const Molecule ring = molecule_of("C1CCNCC1");
  const ChainGraph rg = build_chain_graph(ring, heavy_atoms(ring), {}, {});
  EXPECT_TRUE(rg.chain_atoms.empty());

  // The acid carbon joins the chain only when it is required.
  const Molecule acid = molecule_of("COCCOCCOCCOCC(=O)O");
  int acid_c = -1;
  for (const int c : test::atoms_with(acid, "C"))
    if (is_carboxyl_like_carbon(acid, c)) acid_c = c;
  ASSERT_GE(acid_c, 0);
  EXPECT_FALSE(build_chain_graph(acid, heavy_atoms(acid), {}, {}).chain_atoms.count(acid_c));
  ParentSelection with_acid;
  ASSERT_TRUE(search_parent_candidate(acid, heavy_atoms(acid), {acid_c}, {}, with_acid));
  EXPECT_EQ(path_symbols(acid, with_acid.paths[0]), "COCCOCCOCCOCC");
  EXPECT_EQ(with_acid.paths[0].back(), acid_c);

  // Required atoms on three arms of a branched skeleton are not on one path.
  const Molecule branched = molecule_of("COCCOCC(CCOC)CCOCCOC");
  std::set<int> ends;
  for (const int c : test::atoms_with(branched, "C"))
    if (branched.degree(c) == 1) ends.insert(c);
  ASSERT_EQ(ends.size(), 3u);
  ParentSelection none;
  EXPECT_FALSE(search_parent_candidate(branched, heavy_atoms(branched), ends, {}, none));
}

TEST(ReplacementPrefixText, OrderLocantsAndCharge) {
  const auto item = [](const char* text, std::vector<std::string> locants) {
    PrefixEntry e;
    e.text = text;
    e.locants = std::move(locants);
    return e;
  };
  NameParts p;
  EXPECT_EQ(replacement_prefix_text(p), "");
  p.replacement_prefixes = {item("aza", {"4"}), item("oxa", {"2"}), item("aza", {"1"})};
  EXPECT_EQ(replacement_prefix_text(p), "2-oxa-1,4-diaza");
  p.replacement_prefixes = {item("stanna", {"3"}), item("aza", {"5"}), item("germa", {"1"})};
  EXPECT_EQ(replacement_prefix_text(p), "5-aza-3-stanna-1-germa");
  // The one aza position of a parent at a positive nitrogen: "azonia", ranked last.
  NameParts charged;
  charged.parent_atom_count = 6;
  charged.replacement_prefixes = {item("aza", {"1"}), item("oxa", {"4"})};
  charged.charged_atoms = {{"1", "N", 1, 0}};
  EXPECT_EQ(replacement_prefix_text(charged), "4-oxa-1-azonia");
}

}  // namespace
}  // namespace quorvane::naming::oc
