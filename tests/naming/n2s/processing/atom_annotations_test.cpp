// Charge and oxidation-number specifiers, the lambda convention on fragments, and
// element-symbol locants.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "naming/n2s/base/parse_tree_xml.h"
#include "naming/n2s/name_cases.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/tree_fixture.h"
#include "support/error_text.h"

namespace quorvane::naming {
namespace {

using ::quorvane::test::error_of;

TEST(AtomAnnotations, ChargeOxidationAndLambda) {
  BuildState s;
  auto tree = parse_tree_from_xml("<root><group value=\"[Fe]\">iron</group><chargeSpecifier value=\"3\">(3+)</chargeSpecifier>"
                                  "</root>");
  PtNode* iron = tree->children[0].get();
  Frag* f = s.build_smiles_fragment("[Fe]", iron, "none");
  apply_charge_and_oxidation_specifiers(s, iron, *f);
  EXPECT_EQ(f->graph.atoms[size_t(f->atoms[0])].charge, 3);
  EXPECT_EQ(tree->children.size(), 1u);
  auto ferrous = parse_tree_from_xml("<root><group subType=\"ousIcAtom\" commonOxidationStatesAndMax=\"2,3:6\">ferrous"
                                     "</group><oxidationNumberSpecifier value=\"3\">(III)</oxidationNumberSpecifier></root>");
  Frag* g = s.build_smiles_fragment("[Fe]", ferrous->children[0].get(), "none");
  apply_charge_and_oxidation_specifiers(s, ferrous->children[0].get(), *g);
  EXPECT_EQ(g->oxidation_numbers.at(g->atoms[0]), 3);
  auto cuprous = parse_tree_from_xml("<root><group subType=\"ousIcAtom\" commonOxidationStatesAndMax=\"1:1\">cuprous</group>"
                                     "</root>");
  Frag* h = s.build_smiles_fragment("[Cu]", cuprous->children[0].get(), "none");
  apply_charge_and_oxidation_specifiers(s, cuprous->children[0].get(), *h);
  EXPECT_EQ(h->oxidation_numbers.at(h->atoms[0]), 1);
  auto bare = parse_tree_from_xml("<root><group subType=\"ousIcAtom\">stannous</group></root>");
  Frag* tin = s.build_smiles_fragment("[Sn]", bare->children[0].get(), "none");
  EXPECT_EQ(error_of([&] { apply_charge_and_oxidation_specifiers(s, bare->children[0].get(), *tin); }),
            "commonOxidationStatesAndMax should be specified on: stannous");

  auto phosphane = parse_tree_from_xml("<root><lambdaConvention lambda=\"5\"/><group>phosph</group></root>");
  Frag* p = s.build_smiles_fragment("P", phosphane->children[1].get(), "none");
  apply_lambda_convention(s, phosphane.get());
  EXPECT_EQ(p->explicit_valencies.at(p->atoms[0]), 5);
  EXPECT_EQ(phosphane->children.size(), 1u);
  auto thiophene = parse_tree_from_xml("<root><lambdaConvention lambda=\"4\" locant=\"1\"/><lambdaConvention lambda=\"6\" "
                                       "locant=\"1\"/><group>thiophen</group></root>");
  Frag* t = s.build_smiles_fragment("s1cccc1", thiophene->children[2].get(), "numeric");
  apply_lambda_convention(s, thiophene.get());
  EXPECT_EQ(t->explicit_valencies.at(t->atoms[0]), 6);
  auto ring = parse_tree_from_xml("<root><lambdaConvention lambda=\"4\"/><group>thiophen</group></root>");
  s.build_smiles_fragment("s1cccc1", ring->children[1].get(), "numeric");
  EXPECT_EQ(error_of([&] { apply_lambda_convention(s, ring.get()); }),
            "Ambiguous use of lambda convention. Fragment has more than 1 atom but no locant was specified for the lambda");
  // A bonding number the element cannot have is refused, naming it.
  for (const auto& [lambda, symbol, message] : std::vector<std::tuple<const char*, const char*, const char*>>{
           {"99999999", "S", "lambda99999999 is not a bonding number of S"},
           {"9", "S", "lambda9 is not a bonding number of S"},
           {"5", "N", "lambda5 is not a bonding number of N"},
           {"5", "C", "lambda5 is not a bonding number of C"},
           {"9", "Xe", "lambda9 is not a bonding number of Xe"},
           {"9", "Fe", "lambda9 is not a bonding number of Fe"}}) {
    auto e = parse_tree_from_xml(std::string("<root><lambdaConvention lambda=\"") + lambda + "\"/><group>x</group></root>");
    s.build_smiles_fragment(std::string("[") + symbol + "]", e->children[1].get(), "none");
    EXPECT_EQ(error_of([&] { apply_lambda_convention(s, e.get()); }), message) << lambda << symbol;
  }
  for (const auto& [text, z, v] : std::vector<std::tuple<const char*, int, int>>{
           {"2", 16, 2}, {"6", 16, 6}, {"6", 15, 6}, {"4", 12, 4}, {"2", 53, 2}, {"8", 53, 8}, {"4", 6, 4}, {"8", 54, 8},
           {"0", 16, 0}})
    EXPECT_EQ(lambda_bonding_number(text, z), v) << text << " " << z;
  auto none = parse_tree_from_xml("<root><lambdaConvention lambda=\"4\"/></root>");
  EXPECT_EQ(error_of([&] { apply_lambda_convention(s, none.get()); }), "Lambda convention with no group to apply it to");
}

TEST(AtomAnnotations, ElementSymbolLocants) {
  BuildState s;
  PtNode acid("group");
  acid.set_attribute("type", "nonCarboxylicAcid");
  Frag* phosphonic = s.build_smiles_fragment("[PH](=O)(O)O", &acid, "none");
  assign_element_locants(*phosphonic);
  const auto& l = phosphonic->locants;
  EXPECT_EQ(l[size_t(phosphonic->atoms[0])], std::vector<std::string>{"P"});
  EXPECT_EQ(l[size_t(phosphonic->atoms[1])], std::vector<std::string>{"O''"});
  EXPECT_EQ(l[size_t(phosphonic->atoms[2])], std::vector<std::string>{"O"});
  EXPECT_EQ(l[size_t(phosphonic->atoms[3])], std::vector<std::string>{"O'"});
  PtNode acid2("group");
  acid2.set_attribute("type", "nonCarboxylicAcid");
  Frag* phosphoric = s.build_smiles_fragment("P(=O)(O)(O)O", &acid2, "none");
  assign_element_locants(*phosphoric);
  EXPECT_TRUE(phosphoric->locants[size_t(phosphoric->atoms[0])].empty());
  // An amide suffix: its nitrogen is reached from the suffix root.
  Frag* amide = s.build_smiles_fragment("CCC(=O)N", nullptr, "numeric");
  for (size_t i : {3u, 4u}) {
    amide->suffix_atoms.push_back(amide->atoms[i]);
    amide->suffix_atom_set.insert(amide->atoms[i]);
  }
  assign_element_locants(*amide);
  EXPECT_TRUE(amide->atom_has_locant(amide->atoms[4], "N"));
  EXPECT_TRUE(amide->atom_has_locant(amide->atoms[3], "O"));
  EXPECT_EQ(amide->atom_position_by_locant("C"), -1);
  Frag* methyl = s.build_smiles_fragment("C", nullptr, "none");
  assign_element_locants(*methyl);
  EXPECT_TRUE(methyl->atom_has_locant(methyl->atoms[0], "C"));
  Frag* labelled = s.build_smiles_fragment("OCCON", nullptr, "O////");
  assign_element_locants(*labelled);
  EXPECT_TRUE(labelled->locants[size_t(labelled->atoms[3])].empty());
  EXPECT_TRUE(labelled->atom_has_locant(labelled->atoms[4], "N"));
}

// A bare N on a ring system with several ring nitrogens names the one carrying the
// NH; a pyridine-type nitrogen keeps its double bond. Where the parent's NH could
// sit on a nearby nitrogen with another compound resulting (purine: 7H or 9H;
// indazole, tetrazole, the triazoles) the name is refused, unless its indicated
// hydrogen says which nitrogen it is.
TEST(ElementLocantNames, BareNOnRingSystemsIsTheNH) {
  fixture::expect_names_give({
      {"N-methylnorharman", "Cn1c2ccccc2c2ccncc21"},
      {"N-methyl-beta-carboline", "Cn1c2ccccc2c2ccncc21"},
      {"N-methylharman", "Cc1nccc2c3ccccc3n(C)c12"},
      {"N-methylimidazole", "Cn1ccnc1"},
      {"N-methylbenzimidazole", "Cn1cnc2ccccc21"},
      {"N-methylpyrazole", "Cn1cccn1"},
      {"N-benzylimidazole", "C(c1ccccc1)n1ccnc1"},
      {"N-methylcarbazole", "Cn1c2ccccc2c2ccccc21"},
      {"N-methylpurin-6-amine", "CNc1ncnc2[nH]cnc12"},
      {"N-methyltheobromine", "CN1C(=O)N(C)c2ncn(C)c2C1=O"},
      {"N-methyl-2H-indazole", "Cn1cc2ccccc2n1"},
      {"N-methyl-2H-tetrazole", "Cn1ncnn1"},
      {"N-methyl-4H-1,2,4-triazole", "Cn1cnnc1"},
      {"N-methyl-1H-1,2,3-triazole", "Cn1ccnn1"},
      {"N-methyl-7H-purine", "Cn1cnc2ncncc12"},
  });
  fixture::expect_names_refused({"N-methylpurine", "N-methylindazole", "N-methyltetrazole", "N-methyl-1,2,4-triazole",
                                 "N-methyl-1,2,3-triazole", "N-methylbenzotriazole"});
}

// On a nucleobase and its kin a bare N could name several nitrogens of the ring or
// on it, each another compound: "N-methylcytosine" is 1-, 3- or N4-methylcytosine,
// and is refused. Where one nitrogen alone carries a hydrogen (theophylline's N7,
// adenosine's N6), or the others are its equals (piperazine), or the amine stands on
// a side chain (tryptamine), the N is that one. A substituent on a ring nitrogen
// without a hydrogen of its own would strand its neighbour (caffeine's N9).
TEST(ElementLocantNames, ABareNOnANucleobaseIsRefused) {
  fixture::expect_names_refused({"N-methylcytosine", "N-acetylcytosine", "N-methyluracil", "N-methylthymine",
                                 "N-methyladenine", "N-methylguanine", "N-methylhypoxanthine", "N-methylxanthine",
                                 "N-methylguanosine", "N-methylpiperazin-2-one", "N-methylcaffeine",
                                 "9-methylcaffeine", "N-methylthiazole"});
  fixture::expect_names_give({
      {"1-methylcytosine", "Cn1ccc(N)nc1=O"},
      {"N4-methylcytosine", "CNc1cc[nH]c(=O)n1"},
      {"3-methyluracil", "Cn1c(=O)cc[nH]c1=O"},
      {"N6-methyladenine", "CNc1ncnc2[nH]cnc12"},
      {"N2-methylguanine", "CNc1nc2[nH]cnc2c(=O)[nH]1"},
      {"N-methyltheophylline", "Cn1cnc2c1c(=O)n(C)c(=O)n2C"},
      {"N-methyladenosine", "CNc1ncnc2c1ncn2[C@@H]1O[C@H](CO)[C@@H](O)[C@H]1O"},
      {"N-methylpiperazine", "CN1CCNCC1"},
      {"N-methylmelamine", "CNc1nc(N)nc(N)n1"},
      {"N,N-dimethyltryptamine", "CN(C)CCc1c[nH]c2ccccc12"},
      {"N-methylserotonin", "CNCCc1c[nH]c2ccc(O)cc12"},
  });
}

}  // namespace
}  // namespace quorvane::naming
