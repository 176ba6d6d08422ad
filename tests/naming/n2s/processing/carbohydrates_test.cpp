// Sugar stems: chain ends, ring closure and the anomeric carbon; D/L and
// configurational prefixes; alpha and beta; linkages between residues.
#include <gtest/gtest.h>

#include <string>

#include "chem/smiles_writer.h"
#include "naming/n2s/base/parse_tree_xml.h"
#include "naming/n2s/processing/carbohydrates.h"
#include "naming/n2s/rdkit_compare.h"
#include "naming/n2s/tree_fixture.h"
#include "support/error_text.h"

namespace quorvane::naming {
namespace {

// Open-chain D stems as the grammar writes them.
std::string stem(const std::string& text) {
  // Each row is an open chain. The labels give one slash-separated field per atom in SMILES order,
  // and hydroxy and carbonyl oxygens get empty fields: "1//2//3//4/" is eight fields for the eight
  // atoms of erythr. A label list of another length would no longer line up with its SMILES.
  struct Row {
    const char* text;
    const char* sub;
    const char* smiles;
    const char* labels;
    // Counts atoms from 1 in SMILES order, so it is not a locant. In fruct the carbonyl is carbon
    // 2, but C1 and its oxygen come first, which makes it atom 3.
    const char* applies;
  };
  // The fuc row closes the subType quote inside its own text, so the concatenation below yields a
  // second attribute, naturalEntIsOpposite="yes". Its last carbon is a methyl without oxygen, so
  // its labels end at 6 with no trailing slash.
  static const Row rows[] = {
      {"gluc", "carbohydrateStemAldose", "C(=O)[C@H](O)[C@@H](O)[C@H](O)[C@H](O)CO", "1//2//3//4//5//6/", "1"},
      {"rib", "carbohydrateStemAldose", "C(=O)[C@H](O)[C@H](O)[C@H](O)CO", "1//2//3//4//5/", "1"},
      {"erythr", "carbohydrateStemAldose", "C(=O)[C@H](O)[C@H](O)CO", "1//2//3//4/", "1"},
      {"fruct", "carbohydrateStemKetose", "C(O)C(=O)[C@@H](O)[C@H](O)[C@H](O)CO", "1//2//3//4//5//6/", "3"},
      {"fuc", "carbohydrateStemAldose\" naturalEntIsOpposite=\"yes",
       "C(=O)[C@@H](O)[C@H](O)[C@H](O)[C@@H](O)C", "1//2//3//4//5//6", "1"},
      // the systematic stem: every hydroxy on the right of the Fischer projection
      {"hex", "systematicCarbohydrateStemAldose", "C(=O)[C@H](O)[C@H](O)[C@H](O)[C@H](O)CO", "1//2//3//4//5//6/", "1"},
  };
  // An unknown stem gives an empty string rather than an error, so a misspelt name leaves a tree
  // without its group.
  for (const Row& r : rows)
    if (text == r.text)
      return std::string("<group type=\"carbohydrate\" subType=\"") + r.sub + "\" value=\"" + r.smiles + "\" labels=\"" +
             r.labels + "\" suffixAppliesTo=\"" + r.applies + "\">" + r.text + "</group>";
  return "";
}

// The ring size counts the oxygen: 6 is five carbons and one oxygen, 5 is four carbons and one
// oxygen.
const char* kPyran = "<carbohydrateRingSize value=\"6\">pyran</carbohydrateRingSize>";
const char* kFuran = "<carbohydrateRingSize value=\"5\">furan</carbohydrateRingSize>";
std::string suffix(const std::string& value) { return "<suffix value=\"" + value + "\">" + value + "</suffix>"; }
std::string dl(const std::string& v) { return "<stereoChemistry type=\"dlStereochemistry\" value=\"" + v + "\">" + v + "</stereoChemistry>"; }
std::string locant(const std::string& v) { return "<locant>" + v + "</locant>"; }

// Owns one parsed tree together with the build state that maps its group nodes to fragments. The
// tests reach into both after a pass has run.
struct Tree {
  BuildState state;
  std::unique_ptr<PtNode> root;
  explicit Tree(const std::string& xml, const std::string& word_rule = "") : root(parse_tree_from_xml(xml)) {
    state.word_rule = word_rule;
    // Only groups with a value attribute carry a SMILES to build from. The fragments must exist
    // before the passes run, because those work on the graph and not just on the XML.
    for (PtNode* g : root->descendants_named("group"))
      if (g->attribute("value")) state.build_group_fragment(g);
  }
  PtNode* first(std::string_view name) { return fixture::first_named(*root, name); }
  // Looks at the first group in document order only, so in a tree with several residues it does
  // not reach the later ones.
  Frag* sugar() { return state.frag_of(first("group")); }
  std::string smiles() { return write_smiles(sugar()->graph); }
  // The component passes in the order the driver runs them.
  void process(PtNode* element = nullptr) {
    // With no argument the whole tree is processed. The order matters: an anomeric centre exists
    // only once the ring is closed, and alpha or beta is judged against a reference carbon that an
    // L prefix inverts, so the D/L and configurational passes come before the anomeric one.
    if (!element) element = root.get();
    process_carbohydrates(state, element);
    apply_carbohydrate_dl_prefixes(state, element);
    apply_configurational_prefixes(state, element);
    apply_anomeric_stereo(state, element);
  }
  std::string xml() { return parse_tree_to_xml(*root); }
};

using ::quorvane::test::error_of;

TEST(Carbohydrates, RingsCloseWhereTheNameAsks) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  // The anomeric field is the expected cgAnomericId, an atom number as text. It is "1" for a
  // closed aldose, "3" for fructose, whose carbon 2 is the third atom, and empty where no ring
  // closes.
  struct Case {
    std::string xml, smiles, anomeric;
  };
  // A glycosyl ending closes a ring even without a ring-size word. Glucosyl takes six members
  // through O5, while ribosyl and fructosyl take five. The tetrose has no carbon 5, so it closes
  // through O4: C1 to C4 plus the oxygen.
  const Case cases[] = {
      // plain glucose stays open
      {"<root>" + stem("gluc") + "</root>", "O=C[C@H](O)[C@@H](O)[C@H](O)[C@H](O)CO", ""},
      {"<root>" + stem("gluc") + kPyran + "</root>", "OC[C@H]1OC(O)[C@H](O)[C@@H](O)[C@@H]1O", "1"},
      {"<root>" + stem("gluc") + kFuran + "</root>", "OC[C@@H](O)[C@H]1OC(O)[C@H](O)[C@H]1O", "1"},
      // glucosyl, ribosyl, fructosyl and a tetrose (no carbon 5) with the glycosyl ending
      {"<substituent>" + stem("gluc") + suffix("yl") + "</substituent>", "OC[C@H]1OC(O)[C@H](O)[C@@H](O)[C@@H]1O", "1"},
      {"<substituent>" + stem("rib") + suffix("yl") + "</substituent>", "OC[C@H]1OC(O)[C@H](O)[C@@H]1O", "1"},
      {"<substituent>" + stem("fruct") + suffix("yl") + "</substituent>", "OC[C@H]1OC(O)(CO)[C@@H](O)[C@@H]1O", "3"},
      {"<substituent>" + stem("erythr") + suffix("yl") + "</substituent>", "OC1OC[C@@H](O)[C@H]1O", "1"},
      // a locant pair names the ring: 1,4 with furan
      {"<root>" + stem("gluc") + locant("1,4") + kFuran + "</root>", "OC[C@@H](O)[C@H]1OC(O)[C@H](O)[C@H]1O", "1"},
      // the chain ends oxidised
      {"<root>" + stem("gluc") + suffix("aric acid") + "</root>", "O=C(O)[C@H](O)[C@@H](O)[C@H](O)[C@H](O)C(=O)O", ""},
      {"<root>" + stem("gluc") + suffix("arate") + "</root>", "O=C([O-])[C@H](O)[C@@H](O)[C@H](O)[C@H](O)C(=O)[O-]", ""},
      {"<root>" + stem("gluc") + suffix("dialdose") + "</root>", "O=C[C@H](O)[C@@H](O)[C@H](O)[C@H](O)C=O", ""},
  };
  // Structures are gathered first and compared in one call after the loop. The comparison goes
  // through RDKit because one molecule can be written as many different SMILES strings.
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const Case& c : cases) {
    Tree t(c.xml);
    t.process();
    pairs.push_back({t.smiles(), c.smiles});
    // A missing attribute reads as an empty string here, so the open-chain rows check that no
    // anomeric carbon was recorded.
    EXPECT_EQ(t.first("group")->attribute_or("cgAnomericId", ""), c.anomeric) << c.xml;
    EXPECT_EQ(t.first("carbohydrateRingSize"), nullptr) << c.xml;
    // Matches the "aric acid" row alone, since "arate" does not contain "aric". Both ends of that
    // chain are acids, so two functional atoms are expected.
    if (c.xml.find("aric") != std::string::npos) {
      EXPECT_EQ(t.sugar()->functional_atoms.size(), 2u);
    }
  }
  fixture::expect_rdkit_equal(pairs);
}

TEST(Carbohydrates, SuffixLocantsAndUlose) {
  {  // a uronic acid acts on the last carbon; a glycosyl ending after it on the anomeric one
    Tree t("<substituent>" + stem("gluc") + suffix("uronic acid") + suffix("yl") + "</substituent>");
    t.process();
    // The suffix elements are still in the tree after the pass, in the order written, and carry
    // their target as a locant attribute. So s[0] is the uronic acid and s[1] the glycosyl ending.
    const std::vector<PtNode*> s = t.first("substituent")->children_named("suffix");
    EXPECT_EQ(s[0]->attribute_or("locant", ""), "6");
    EXPECT_EQ(s[1]->attribute_or("locant", ""), "1");
  }
  // One hexose with ketones moved into the chain: keto lists the carbons named as ketones, and
  // anomeric is the one of them that closes the ring.
  struct Ulose {
    std::string before;  // elements between the stem and "ulose"
    std::vector<std::string> keto;
    std::string anomeric;
    const char* ring;
  };
  // Without a locant the ketone goes to carbon 2, and a bare "di" takes 2 and 3. In each row the
  // lowest ketone becomes the anomeric carbon. The 3-ulose needs the furan ring: C3, C4, C5, C6
  // and O6 make five members.
  const Ulose cases[] = {
      {"", {"2"}, "2", kPyran},
      {locant("3"), {"3"}, "3", kFuran},  // a hex-3-ulose closes through O6
      {locant("2,4") + "<multiplier value=\"2\">di</multiplier>", {"2", "4"}, "2", kPyran},
      {"<multiplier value=\"2\">di</multiplier>", {"2", "3"}, "2", kPyran},
  };
  for (const Ulose& c : cases) {
    Tree t("<root>" + stem("hex") + c.before + suffix("ulose") + c.ring + "</root>");
    t.process();
    Frag* f = t.sugar();
    for (const std::string& k : c.keto) {
      const int32_t atom = f->atom_position_by_locant_or_throw(k);
      // A ketone shows as a double bond to an oxygen, atomic number 8. For the 2,4-diulose this
      // must hold at carbon 4, while carbon 2 has given up its double bond to the ring and passes
      // through the second half of the check.
      bool keto = false;
      for (int32_t b : f->graph.incident_bonds(atom))
        keto |= f->graph.bonds[size_t(b)].order == 2 && f->element(f->graph.other_atom(b, atom)) == 8;
      EXPECT_TRUE(keto || k == c.anomeric) << c.before << " " << k;  // the anomeric keto carbon closed the ring
    }
    const std::string id = t.first("group")->attribute_or("cgAnomericId", "");
    // Stops the test here if the attribute is missing, because std::stoi would throw on an empty
    // string.
    ASSERT_FALSE(id.empty());
    // The attribute holds an atom number, so it is turned into an atom and then into a locant
    // before it is compared.
    EXPECT_EQ(f->first_locant_at(f->atom_id_at(std::stoi(id))), c.anomeric);
    EXPECT_EQ(t.first("locant"), nullptr);
    EXPECT_EQ(t.first("multiplier"), nullptr);
    // The stem pointed its suffixes at carbon 1. Once the carbonyl has moved to carbon 2 or 3 that
    // pointer would be stale, so it must be gone, like the locant and multiplier that were used
    // up.
    EXPECT_FALSE(t.first("group")->attribute("suffixAppliesTo"));
  }
}

TEST(Carbohydrates, Refusals) {
  auto run = [](const std::string& xml, const std::string& rule = "") {
    // The tree is built inside the callback, so an error while parsing or building fragments is
    // reported in the same way as one from the passes.
    return error_of([&] {
      Tree t(xml, rule);
      t.process();
    });
  };
  EXPECT_EQ(run("<root>" + stem("gluc") + kPyran + kFuran + "</root>"), "ZODEV bug: Carbohydrate cyclised twice!");
  EXPECT_EQ(run("<root>" + stem("fruct") + suffix("aric acid") + "</root>"), "aric acid may only be used with aldoses");
  // The hex stem starts as an aldose, but the "ulose" in front of "arate" makes it a ketose, so
  // the later suffix is refused.
  EXPECT_EQ(run("<root>" + stem("hex") + suffix("ulose") + suffix("arate") + "</root>"),
            "arate may only be used with aldoses");
  EXPECT_EQ(run("<root>" + stem("gluc") + suffix("glycoside") + "</root>", "simple"),
            "A glycoside requires a space-separated substituent e.g. methyl alpha-D-glucopyranoside");
  // Locants 1,4 span four carbons, and with the oxygen that is a ring of five, which contradicts
  // the six of pyran.
  EXPECT_EQ(run("<root>" + stem("gluc") + locant("1,4") + kPyran + "</root>"),
            "Mismatch between ring size: 6 and ring size specified by locants: 5");
  EXPECT_EQ(run("<root>" + stem("hex") + locant("2,4") + "<multiplier value=\"3\">tri</multiplier>" + suffix("ulose") +
                "</root>"),
            "Mismatch between locant and multiplier counts (2 and 3):2,4");
  // A single "ulose" takes a single locant. Two locants need a multiplier of two in front of the
  // suffix.
  EXPECT_EQ(run("<root>" + stem("gluc") + locant("3,4") + suffix("ulose") + "</root>"),
            "Incorrect number of locants for ul suffix: 3,4");
  // A six-membered ring from carbon 3 would need C3 to C7 and an oxygen, but the chain ends at
  // carbon 6.
  EXPECT_EQ(run("<root>" + stem("hex") + locant("3") + suffix("ulose") + kPyran + "</root>"),
            "Carbohydrate was not an appropriate length to form a ring of size: 6");
  // Carbon 3 is a plain CH2 here, so "3-ulose" finds no hydroxy to turn into a ketone.
  const std::string deoxy = "<group type=\"carbohydrate\" subType=\"systematicCarbohydrateStemAldose\" "
                            "value=\"C(=O)C(O)CC(O)CO\" labels=\"1//2//3/4//5/\" suffixAppliesTo=\"1\">x</group>";
  EXPECT_EQ(run("<root>" + deoxy + locant("3") + suffix("ulose") + "</root>"), "Failed to find hydroxy group at position:3");
  // Carbon 1 carries a hydroxy instead of a carbonyl, so there is no aldehyde to convert although
  // the subtype says aldose.
  const std::string keto_end = "<group type=\"carbohydrate\" subType=\"systematicCarbohydrateStemAldose\" "
                               "value=\"C(O)C(O)C(O)CO\" labels=\"1//2//3//4/\" suffixAppliesTo=\"1\">x</group>";
  EXPECT_EQ(run("<root>" + keto_end + suffix("ulose") + "</root>"), "ZODEV bug: Unable to convert aldose to ketose");
}

TEST(Carbohydrates, DlConfigurationalPrefixesAndAnomers) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  // One letter per stereocentre, carbons 2 to 5, r for a hydroxy on the right and l for the left.
  // The hex stem has all four on the right, so only carbon 3 flips, which gives the same chain as
  // the gluc stem.
  const std::string gluco =
      "<stereoChemistry type=\"carbohydrateConfigurationalPrefix\" value=\"r/l/r/r\">gluco</stereoChemistry>";
  struct Case {
    std::string xml, smiles;
  };
  // An L prefix mirrors the whole chain, so r/l/r/r becomes l/r/l/l, and "dl" in front of gluco
  // leaves the centres unmarked. The alpha and beta rows for D-glucose differ at carbon 1 alone,
  // and "alpha,beta" leaves that carbon without a mark.
  const Case cases[] = {
      {"<root>" + dl("d") + stem("gluc") + "</root>", "O=C[C@H](O)[C@@H](O)[C@H](O)[C@H](O)CO"},
      {"<root>" + dl("l") + stem("gluc") + "</root>", "O=C[C@@H](O)[C@H](O)[C@@H](O)[C@@H](O)CO"},
      // fucose is built L: "L" keeps it, "D" inverts it
      {"<root>" + dl("l") + stem("fuc") + "</root>", "O=C[C@@H](O)[C@H](O)[C@H](O)[C@@H](O)C"},
      {"<root>" + dl("d") + stem("fuc") + "</root>", "O=C[C@H](O)[C@@H](O)[C@@H](O)[C@H](O)C"},
      // D-gluco-hexose, L-gluco-hexose, DL-gluco-hexose
      {"<root>" + dl("d") + gluco + stem("hex") + "</root>", "O=C[C@H](O)[C@@H](O)[C@H](O)[C@H](O)CO"},
      {"<root>" + dl("l") + gluco + stem("hex") + "</root>", "O=C[C@@H](O)[C@H](O)[C@@H](O)[C@@H](O)CO"},
      {"<root>" + dl("dl") + gluco + stem("hex") + "</root>", "O=CC(O)C(O)C(O)C(O)CO"},
      // alpha and beta against carbon 5
      {"<root>" + locant("alpha") + dl("d") + stem("gluc") + kPyran + "</root>", "OC[C@H]1O[C@H](O)[C@H](O)[C@@H](O)[C@@H]1O"},
      {"<root>" + locant("beta") + dl("d") + stem("gluc") + kPyran + "</root>", "OC[C@H]1O[C@@H](O)[C@H](O)[C@@H](O)[C@@H]1O"},
      {"<root>" + locant("Alpha") + dl("l") + stem("gluc") + kPyran + "</root>", "OC[C@@H]1O[C@@H](O)[C@@H](O)[C@H](O)[C@H]1O"},
      {"<root>" + locant("alpha,beta") + dl("d") + stem("gluc") + kPyran + "</root>", "OC[C@H]1OC(O)[C@H](O)[C@@H](O)[C@@H]1O"},
      {"<root>" + locant("alpha") + dl("d") + gluco + stem("hex") + kPyran + "</root>",
       "OC[C@H]1O[C@H](O)[C@H](O)[C@@H](O)[C@@H]1O"},
      {"<root>" + locant("alpha") + dl("l") + gluco + stem("hex") + kPyran + "</root>",
       "OC[C@@H]1O[C@@H](O)[C@@H](O)[C@H](O)[C@H]1O"},
            // beta-D-fructofuranose is (2R,3S,4S,5R)
      {"<root>" + locant("beta") + dl("d") + stem("fruct") + kFuran + "</root>", "OC[C@H]1O[C@](O)(CO)[C@@H](O)[C@@H]1O"},
  };
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const Case& c : cases) {
    Tree t(c.xml);
    t.process();
    pairs.push_back({t.smiles(), c.smiles});
    // A prefix that has been applied is removed from the tree. One left behind would still be
    // there for a later stage to read.
    EXPECT_EQ(t.first("stereoChemistry"), nullptr) << c.xml;
    EXPECT_EQ(t.first("locant"), nullptr) << c.xml;
  }
  fixture::expect_rdkit_equal(pairs);
  {  // "DL" before a trivial stem stays for the stereo stage; "alpha" before a chain that cannot close stays too
    Tree t("<root>" + dl("dl") + stem("gluc") + "</root>");
    t.process();
    EXPECT_NE(t.first("stereoChemistry"), nullptr);
    // Three carbons are one short of the smallest ring in these tests, which takes C1 to C4 and an
    // oxygen. No anomeric carbon is recorded, so alpha has nothing to act on.
    Tree u("<root><locant>alpha</locant><group type=\"carbohydrate\" subType=\"carbohydrateStemAldose\" "
           "value=\"C(=O)C(O)CO\" labels=\"1//2//3/\">x</group></root>");
    u.process();
    EXPECT_NE(u.first("locant"), nullptr);
    EXPECT_FALSE(u.first("group")->attribute("cgAnomericId"));
  }
  {  // a glycosyl anomeric carbon waiting for its attachment gets a pending parity
    Tree t("<substituent>" + locant("beta") + dl("d") + stem("gluc") + suffix("yl") + "</substituent>");
    // The passes are called one by one instead of through process(), because the anomeric oxygen
    // must be off and the out-atom in place before the stereo pass looks at carbon 1.
    process_carbohydrates(t.state, t.root.get());
    Frag* f = t.sugar();
    const int32_t c1 = f->atom_position_by_locant_or_throw("1");
    remove_terminal_oxygen(t.state, *f, c1, 1);  // as the glycosyl ending does
    f->add_out_atom(c1, 1, false);
    apply_carbohydrate_dl_prefixes(t.state, t.root.get());
    apply_anomeric_stereo(t.state, t.root.get());
    ASSERT_EQ(f->pending_parities.size(), 1u);
    EXPECT_EQ(f->pending_parities[0].centre, c1);
    EXPECT_EQ(f->pending_parities[0].refs[1], -2);
    // The atom itself stays unmarked, as its fourth neighbour is not there yet. The configuration
    // lives only in the pending parity.
    EXPECT_EQ(f->atom_rec(c1).chirality, 0);
  }
  {  // alpha and beta give opposite parities; carbon 5 stays as it was
    Tree open("<root>" + stem("gluc") + "</root>");
    // The open chain supplies the reference value for carbon 5, so the loop can show that neither
    // ring closure nor the anomeric pass changes it.
    const int c5 = open.sugar()->atom_rec(open.sugar()->atom_position_by_locant_or_throw("5")).chirality;
    std::vector<int> parities;
    for (const char* anomer : {"alpha", "beta"}) {
      Tree t("<root>" + locant(anomer) + stem("gluc") + kPyran + "</root>");
      t.process();
      parities.push_back(t.sugar()->atom_rec(t.sugar()->atom_position_by_locant_or_throw("1")).chirality);
      EXPECT_EQ(t.sugar()->atom_rec(t.sugar()->atom_position_by_locant_or_throw("5")).chirality, c5);
    }
    EXPECT_NE(parities[0], parities[1]);
  }
  // The ring closes through O4, but the SMILES marks no stereocentre, so alpha has no reference
  // carbon to be measured against and the pass refuses instead of choosing a side.
  EXPECT_EQ(error_of([] {
              Tree t("<root>" + locant("alpha") + "<group type=\"carbohydrate\" subType=\"carbohydrateStemAldose\" "
                     "value=\"C(=O)C(O)C(O)C(O)CO\" labels=\"1//2//3//4//5/\" suffixAppliesTo=\"1\">x</group>" +
                     kFuran + "</root>");
              t.process();
            }),
            "ZODEV port: deferred feature: carbohydrate anomeric stereo: no defined reference stereocentre");
}

TEST(Carbohydrates, BiochemicalLinkages) {
  // glycosyl residues with their anomeric carbon as the out-atom
  auto glycosyl = [](const std::string& link) {
    return "<substituent>" + stem("gluc") + suffix("yl") + "<biochemicalLinkage>" + link +
           "</biochemicalLinkage></substituent>";
  };
  // Closes the ring of each substituent and puts an out-atom on carbon 1 by hand, since no suffix
  // pass runs here. The root sugar is left as an open chain.
  auto prepared = [](Tree& t) {
    for (PtNode* s : t.root->descendants_named("substituent")) {
      process_carbohydrates(t.state, s);
      Frag* f = t.state.frag_of(s->children_named("group")[0]);
      f->add_out_atom(f->atom_position_by_locant_or_throw("1"), 1, false);
    }
  };
  {
    Tree t("<word>" + glycosyl("(1->4)") + "<root>" + stem("gluc") + "</root></word>");
    prepared(t);
    std::vector<PtNode*> brackets;
    process_biochemical_linkages(t.state, t.root->descendants_named("substituent"), brackets);
    // In "(1->4)" the first number names the anomeric carbon of this residue and the second the
    // position on the next one. The bond goes through the hydroxy there, hence "O4" and not "4".
    EXPECT_EQ(t.first("substituent")->attribute_or("locant", ""), "O4");
    EXPECT_EQ(t.first("biochemicalLinkage"), nullptr);
  }
  {  // A-(1->4)-B-(1-6)-C: B is bracketed with A and attaches at O6 of C
    Tree t("<word>" + glycosyl("(1->4)") + glycosyl("(1-6)") + "<root>" + stem("gluc") + "</root></word>");
    prepared(t);
    std::vector<PtNode*> brackets;
    // The pointers are collected before the call because the pass moves both substituents into a
    // new bracket, and the checks below follow the same nodes to their new parent.
    const std::vector<PtNode*> subs = t.root->descendants_named("substituent");
    process_biochemical_linkages(t.state, subs, brackets);
    ASSERT_EQ(brackets.size(), 1u);
    EXPECT_EQ(brackets[0]->attribute_or("locant", ""), "O6");
    // The bracket takes the place of the residues it wraps, so it is now the first child of the
    // word and still stands before the root.
    EXPECT_EQ(t.root->children[0].get(), brackets[0]);
    EXPECT_EQ(subs[0]->attribute_or("locant", ""), "O4");
    EXPECT_EQ(subs[0]->parent, brackets[0]);
    EXPECT_EQ(subs[1]->parent, brackets[0]);
  }
  {  // a nucleotide's phosphate joins the hydroxy its source names
    Tree t("<word><substituent><group type=\"substituent\" value=\"C([C@@H]1[C@H]([C@H]([C@@H](O1)N)O)O)O.P(=O)(O)O\" "
           "labels=\"5'/4'/3'/2'/1'/////////\">adenylyl</group><biochemicalLinkage>(3'->5')</biochemicalLinkage>"
           "</substituent><root>" + stem("gluc") + "</root></word>");
    Frag* f = t.state.frag_of(t.first("group"));
    // The SMILES has 14 atoms and ends with the phosphorus and its three oxygens. Counted from 1,
    // phosphorus is atom 14 - 3 = 11. The dot keeps it unbonded to the sugar until the linkage is
    // processed.
    const int32_t p = f->atom_id_at(f->atom_count() - 3);
    f->add_out_atom(p, 1, false);
    std::vector<PtNode*> brackets;
    process_biochemical_linkages(t.state, t.root->descendants_named("substituent"), brackets);
    EXPECT_EQ(t.first("substituent")->attribute_or("locant", ""), "O5'");
    const int32_t o3 = f->atom_position_by_locant_or_throw("O3'");
    // A bond index of zero or more means the bond exists. The source half of "3'->5'" has become a
    // real bond inside this fragment, while the target half is only the locant O5'.
    EXPECT_GE(f->bond_id_between(o3, p), 0);
  }
  auto error = [&](const std::string& xml) {
    return error_of([&] {
      Tree t(xml);
      prepared(t);
      std::vector<PtNode*> brackets;
      process_biochemical_linkages(t.state, t.root->descendants_named("substituent"), brackets);
    });
  };
  EXPECT_EQ(error("<word>" + glycosyl("(2->4)") + "<root>" + stem("gluc") + "</root></word>"),
            "ZODEV port: deferred feature: invalid glycoside linkage descriptor: locant 2 should point to the anomeric carbon");
  std::string with_locant = glycosyl("(1->4)");
  // Inserts the attribute straight after the tag name, so the element begins with <substituent
  // locant="2"> and now has a locant beside its linkage.
  with_locant.insert(std::string("<substituent").size(), " locant=\"2\"");
  EXPECT_EQ(error("<word>" + with_locant + "<root>" + stem("gluc") + "</root></word>"),
            "ZODEV port: deferred feature: substituent with a biochemical linkage descriptor should not also carry a "
            "locant: 2");
  // The target is what follows the arrow or the plain hyphen, and a prime stays part of it.
  EXPECT_EQ(linkage_target_position("1-6"), "6");
  EXPECT_EQ(linkage_target_position("3'->5'"), "5'");
}

}  // namespace
}  // namespace quorvane::naming
