// Functional replacement on fixture trees whose groups and suffixes carry their
// fragments: prefixes (thio, peroxy, amido, imido, chloro, nitrido) and
// acid-replacing functional-class words (amide, hydrazide). Structures are checked
// against RDKit.
#include "naming/n2s/components/functional_replacement.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "chem/smiles_writer.h"
#include "naming/n2s/base/parse_tree_xml.h"
#include "naming/n2s/base/tree_edits.h"
#include "support/oracle.h"
#include "naming/n2s/rdkit_compare.h"
#include "naming/n2s/tree_fixture.h"
#include "support/error_text.h"

namespace quorvane::naming {
namespace {

// Builds the fragment of every element with a "smiles" attribute (labels from
// "atomLabels", functional atoms from the 1-based offsets of "fids") and takes the
// test attributes off.
void build_fixture_fragments(BuildState& s, PtNode& node) {
  // The fragment is registered for this node, so state.frag_of(node) finds it later. An element
  // without "smiles" gets no fragment, which is how the prefix groups with just a "value" stay
  // bare text for the code under test.
  if (const std::string* smiles = node.attribute("smiles")) {
    // Without "atomLabels" the label text is "none". A fixture that is to be searched by number
    // therefore has to spell its labels out, as the oxalic acid does with "/1//4//".
    Frag* f = s.build_smiles_fragment(*smiles, &node, node.attribute_or("atomLabels", "none"));
    // The offsets count atoms in the order of the SMILES text, starting at 1. In "CC(=O)O" the
    // atoms are C, C, O, O, so "4" is the hydroxy oxygen and "3" would be the oxo oxygen.
    if (const std::string* fids = node.attribute("fids"))
      for (const std::string& id : split_at_commas(*fids)) f->functional_atoms.push_back(f->atom_id_at(text_to_int(id)));
    // The removal waits until here because smiles and fids point at the attributes' own strings.
    // With the attributes gone, xml() shows the plain tree, so the expected texts read <group
    // type="acidStem">acet</group> without any structure data.
    node.remove_attribute("smiles");
    node.remove_attribute("atomLabels");
    node.remove_attribute("fids");
  }
  // Parents come before their children and siblings go from left to right, so fragments are made
  // in document order.
  for (const auto& c : node.children) build_fixture_fragments(s, *c);
}

// Keeps a tree and the build state that refers to its nodes together. The constructor parses the
// XML first and then fills the state, so a test can call the code under test straight away.
struct Fixture {
  BuildState state;
  std::unique_ptr<PtNode> root;
  explicit Fixture(const std::string& xml) : root(parse_tree_from_xml(xml)) { build_fixture_fragments(state, *root); }
  // Gives the first match in document order, or null if there is none. In an acid_word tree the
  // prefix group stands before the acid, so "group" means the acid only once the prefix is gone.
  PtNode* first(std::string_view name) { return fixture::first_named(*root, name); }
  // Writes one fragment, not the whole molecule: a suffix that has a fragment of its own is absent
  // from the group's text. The named element must exist and have a fragment.
  std::string smiles_of(std::string_view name) { return write_smiles(state.frag_of(first(name))->graph); }
  // The prefix pass over the whole tree's groups and substituents.
  bool prefixes() {
    // Both lists are collected before the pass starts, because the pass takes elements out of the
    // tree while it works.
    std::vector<PtNode*> groups = root->descendants_named("group");
    std::vector<PtNode*> subs = root->descendants_named("substituent");
    // A root that is itself a group is put at the front by hand, which keeps the list in document
    // order.
    if (root->name == "group") groups.insert(groups.begin(), root.get());
    // True means that at least one prefix was used up as a replacement. False goes with prefixes
    // that remain ordinary substituents.
    return apply_prefix_functional_replacement(state, groups, subs);
  }
  std::string xml() const { return parse_tree_to_xml(*root); }
};

using ::quorvane::test::error_of;

// The two open bonds of "-S-" allow both readings of thio: a sulfur that takes an oxygen's place,
// or a link between two groups. The tests below cover one case of each.
const char* kThioPrefix = "<group value=\"-S-\" usableAsAJoiner=\"yes\">thio</group>";

// Puts the prefix in a substituent directly before the root that holds the acid, both in one word.
// This is the layout in which the prefix can act on the acid; other layouts are written out by
// hand in the tests.
std::string acid_word(const std::string& prefix, const std::string& acid) {
  return "<wordRule wordRule=\"simple\"><word type=\"full\"><substituent>" + prefix + "</substituent><root>" + acid +
         "</root></word></wordRule>";
}

// Each block appends a pair of written SMILES and reference SMILES, and RDKit compares the whole
// list once at the end. The atom order of the references therefore need not match the writer's.
TEST(FunctionalReplacement, PrefixesReplaceAcidOxygens) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  std::vector<std::pair<std::string, std::string>> structures;
  const std::string acetic = "<group type=\"acidStem\" smiles=\"CC(=O)O\" fids=\"4\">acet</group><suffix>ic acid</suffix>";
  {  // thioacetic acid: the oxo oxygen becomes sulfur and the prefix's substituent goes
    Fixture f(acid_word(kThioPrefix, acetic));
    EXPECT_TRUE(f.prefixes());
    // The whole substituent goes, not just its group. An empty substituent left behind would still
    // look like something to attach to the acid.
    EXPECT_EQ(f.xml(), "<wordRule wordRule=\"simple\"><word type=\"full\"><root><group type=\"acidStem\">acet</group>"
                       "<suffix>ic acid</suffix></root></word></wordRule>");
    // One thio on an acid with both kinds of oxygen takes the oxo one: the reference keeps the
    // hydroxy oxygen and has the sulfur on the double bond.
    structures.emplace_back(f.smiles_of("group"), "CC(O)=S");
  }
  {  // dithioacetic acid, the acid's oxygens on its suffix fragment
    // The group is a bare carbon here, so the oxygens have to be found through the suffix. In
    // "-C(=O)O" the leading bond is not an atom, which makes offset 3 the hydroxy oxygen. With a
    // multiplier of 2 both oxygens become sulfur, and the multiplier is used up with the prefix.
    Fixture f(acid_word(std::string("<multiplier value=\"2\">di</multiplier>") + kThioPrefix,
                        "<group type=\"acidStem\" smiles=\"C\">acet</group><suffix smiles=\"-C(=O)O\" fids=\"3\">ic acid"
                        "</suffix>"));
    EXPECT_TRUE(f.prefixes());
    EXPECT_EQ(f.first("multiplier"), nullptr);
    structures.emplace_back(f.smiles_of("suffix"), "SC=S");  // the suffix fragment alone
  }
  {  // di- with one replaceable oxygen: one goes, the multiplier moves to the acid
    Fixture f(acid_word(std::string("<multiplier value=\"2\">di</multiplier>") + kThioPrefix,
                        "<group type=\"acidStem\" smiles=\"CC=O\">acetald</group><suffix>ehyde</suffix>"));
    EXPECT_TRUE(f.prefixes());
    // The multiplier now stands directly before the acid group, inside the root. The value is
    // still 2: it is moved as it was, not reduced by the one oxygen that was replaced.
    EXPECT_EQ(f.xml(), "<wordRule wordRule=\"simple\"><word type=\"full\"><root><multiplier value=\"2\">di</multiplier>"
                       "<group type=\"acidStem\">acetald</group><suffix>ehyde</suffix></root></word></wordRule>");
    structures.emplace_back(f.smiles_of("group"), "CC=S");
  }
  {  // peroxyacetic acid: -OH becomes -O-OH
    Fixture f(acid_word("<group value=\"-OO-\">peroxy</group>", acetic));
    EXPECT_TRUE(f.prefixes());
    structures.emplace_back(f.smiles_of("group"), "CC(=O)OO");
    Frag* acid = f.state.frag_of(f.first("group"));
    // The functional atom has to move to the new outer oxygen. In C-O-O the inner oxygen has two
    // neighbours and the outer has one, so a count of 1 shows that the mark was not left on the
    // inner oxygen.
    ASSERT_EQ(acid->functional_atoms.size(), 1u);
    EXPECT_EQ(acid->graph.neighbors(acid->functional_atoms[0]).size(), 1u);
  }
  {  // amidosulfuric acid (dedicated prefix, non-carboxylic acid)
    // Offsets 1 and 5 of "OS(=O)(=O)O" are the two hydroxy oxygens. The single bond in "-N"
    // selects from these, and one is replaced, so the product keeps one hydroxy and both oxo
    // oxygens.
    Fixture f(acid_word("<group subType=\"dedicatedFunctionalReplacementPrefix\" value=\"-N\">amido</group>",
                        "<group type=\"nonCarboxylicAcid\" smiles=\"OS(=O)(=O)O\" fids=\"1,5\">sulfur</group>"
                        "<suffix>ic acid</suffix>"));
    EXPECT_TRUE(f.prefixes());
    structures.emplace_back(f.smiles_of("group"), "NS(=O)(=O)O");
  }
  {  // formimidic acid: imido takes the oxo oxygen of formic acid
    // The double bond in "=N" selects the oxo oxygen at offset 2 and leaves the hydroxy oxygen at
    // offset 3 in place, which gives N=CO.
    Fixture f(acid_word("<group subType=\"dedicatedFunctionalReplacementPrefix\" value=\"=N\">imido</group>",
                        "<group type=\"acidStem\" smiles=\"C(=O)O\" fids=\"3\">form</group><suffix>ic acid</suffix>"));
    EXPECT_TRUE(f.prefixes());
    structures.emplace_back(f.smiles_of("group"), "N=CO");
  }
  {  // chlorophosphoric acid: a hydroxy oxygen becomes chlorine
    // Phosphorus has no hydrogen to give up here: one double bond and three single bonds use all
    // five valences. The chlorine can therefore only come in by taking the place of a hydroxy
    // oxygen.
    Fixture f(acid_word("<group subType=\"halideOrPseudoHalide\" smiles=\"-Cl\" value=\"-Cl\">chloro</group>",
                        "<group type=\"nonCarboxylicAcid\" smiles=\"P(=O)(O)(O)O\" fids=\"3,4,5\">phosphor</group>"
                        "<suffix>ic acid</suffix>"));
    EXPECT_TRUE(f.prefixes());
    structures.emplace_back(f.smiles_of("group"), "O=P(O)(O)Cl");
  }
  {  // nitrido: C(=O)O becomes a nitrile
    // Calls the replacement step directly, without the prefix pass around it, so the tree needs
    // neither a prefix nor a word.
    Fixture f("<root><group type=\"acidStem\" smiles=\"C\">acet</group><suffix smiles=\"-C(=O)O\" fids=\"3\">ic acid"
              "</suffix></root>");
    PtNode* no_locant = nullptr;
    // The result counts replacements, not oxygens. One nitrido uses up two oxygens, the oxo one
    // that becomes nitrogen and the hydroxy one that is dropped, and still counts as 1.
    EXPECT_EQ(replace_oxygens_by_prefix_fragment(f.state, f.first("group"), no_locant, 1, "#N"), 1);
    structures.emplace_back(f.smiles_of("suffix"), "C#N");
  }
  fixture::expect_rdkit_equal(structures);
}

TEST(FunctionalReplacement, PrefixesThatStayOrAreRefused) {
  const std::string acetic = "<group type=\"acidStem\" smiles=\"CC(=O)O\" fids=\"4\">acet</group><suffix>ic acid</suffix>";
  {  // a linking thio after a carbon group stays a substituent
    // The thio has a methyl group before it and the acid after it, so both of its bonds are needed
    // as a link. The acid does have oxygens that could be replaced, so it is the carbon group in
    // front that decides.
    Fixture f("<wordRule><word><substituent><group smiles=\"-C\">meth</group></substituent><substituent>" +
              std::string(kThioPrefix) + "<hyphen/></substituent><root>" + acetic + "</root></word></wordRule>");
    EXPECT_FALSE(f.prefixes());
    EXPECT_NE(f.xml().find("thio"), std::string::npos);
  }
  {  // peroxy before a substituent is left alone
    // The acid has the same oxygens as in the accepted peroxyacetic case. What differs is that it
    // sits in a substituent instead of the root.
    Fixture f("<word><substituent><group value=\"-OO-\">peroxy</group></substituent><substituent>" + acetic +
              "</substituent><root><group/></root></word>");
    EXPECT_FALSE(f.prefixes());
  }
  {  // a halide on an acid atom that still has room stays a substituent
    // The hydrogen in [PH] is the room that is meant: chlorine can replace it as a plain
    // substituent. In the phosphoric acid of the previous test there is no such hydrogen, and an
    // oxygen is replaced instead.
    Fixture f(acid_word("<group subType=\"halideOrPseudoHalide\" value=\"-Cl\">chloro</group>",
                        "<group type=\"nonCarboxylicAcid\" smiles=\"[PH](=O)(O)O\" fids=\"3,4\">phosphon</group>"
                        "<suffix>ic acid</suffix>"));
    EXPECT_FALSE(f.prefixes());
  }
  const std::string amido = "<group subType=\"dedicatedFunctionalReplacementPrefix\" value=\"-N\">amido</group>";
  // A dedicated prefix has no second reading as a substituent, so where thio or chloro would
  // simply stay, this one throws. The same amido is accepted on sulfuric acid above.
  EXPECT_EQ(error_of([&] { Fixture(acid_word(amido, acetic)).prefixes(); }),
            "dedicated Functional Replacement Prefix used in an inappropriate position: amido");
  // The substituent comes after the root, so no acid follows the prefix.
  EXPECT_EQ(error_of([&] {
              Fixture("<word><root><group/></root><substituent>" + amido + "</substituent></word>").prefixes();
            }),
            "dedicated Functional Replacement Prefix used in an inappropriate position: amido");
  // Sulfuric acid has two hydroxy oxygens, enough for a di- prefix. The tree differs from the
  // accepted amidosulfuric one by its locant and multiplier, and by having no suffix.
  EXPECT_EQ(error_of([&] {
              Fixture(acid_word("<locant>1</locant><multiplier value=\"2\">di</multiplier>" + amido,
                                "<group type=\"nonCarboxylicAcid\" smiles=\"OS(=O)(=O)O\" fids=\"1,5\">sulfur</group>"))
                  .prefixes();
            }),
            "dedicated Functional Replacement Prefix used in an inappropriate position: amido");
  // An acid component without a group: nothing happens, even for a dedicated prefix.
  EXPECT_FALSE(Fixture("<word><substituent>" + amido + "</substituent><root><suffix/></root></word>").prefixes());
  // "CC(=O)" offers an oxo oxygen to turn into nitrogen but no hydroxy oxygen to drop. Going on
  // would leave carbon with too many bonds, so the call throws instead.
  EXPECT_EQ(error_of([&] {
              Fixture f("<root><group smiles=\"CC(=O)\">x</group></root>");
              PtNode* none = nullptr;
              replace_oxygens_by_prefix_fragment(f.state, f.first("group"), none, 1, "#N");
            }),
            "Both a -OH and =O are required for nitrido prefix functional replacement");
  // The acid itself would do. It is the value "N" that is refused: the other fragments passed in
  // start with a bond sign, "-", "=" or "#", and that sign decides which oxygens qualify.
  EXPECT_EQ(error_of([&] {
              Fixture f("<root><group smiles=\"CC(=O)O\">x</group></root>");
              PtNode* none = nullptr;
              replace_oxygens_by_prefix_fragment(f.state, f.first("group"), none, 1, "N");
            }),
            "ZODEV port bug: unexpected valency on fragment for prefix functional replacement");
}

// Nitrido where the candidates come from two suffix fragments, a hydroxymethyl and
// an acid: the hydroxy oxygen that goes is the acid's own, taken from its own
// fragment (atom ids are only unique within a fragment), and the other fragment
// keeps its oxygen.
TEST(FunctionalReplacement, NitridoKeepsEachHydroxyWithItsFragment) {
  // Offset 2 is the hydroxy oxygen in "-CO" but the oxo oxygen in "-C(=O)O". An oxygen looked up
  // by its id alone could be taken from the wrong suffix, so a candidate is a pair of fragment and
  // atom.
  Fixture f("<root><group type=\"acidStem\" smiles=\"C\">x</group><suffix smiles=\"-CO\" fids=\"2\">ol</suffix>"
            "<suffix smiles=\"-C(=O)O\" fids=\"3\">ic acid</suffix></root>");
  const std::vector<PtNode*> suffixes = f.first("root")->children_named("suffix");
  PtNode* none = nullptr;
  EXPECT_EQ(replace_oxygens_by_prefix_fragment(f.state, f.first("group"), none, 1, "#N"), 1);
  EXPECT_EQ(write_smiles(f.state.frag_of(suffixes[0])->graph), "CO");
  // The untouched suffix keeps its functional atom, while the nitrile's list is emptied. An id
  // left in that list would name an atom that is no longer there.
  EXPECT_EQ(f.state.frag_of(suffixes[0])->functional_atoms.size(), 1u);
  EXPECT_EQ(write_smiles(f.state.frag_of(suffixes[1])->graph), "C#N");
  EXPECT_TRUE(f.state.frag_of(suffixes[1])->functional_atoms.empty());
  // Two acids: each nitrile loses the hydroxy oxygen of its own carbon.
  Fixture two("<root><group type=\"acidStem\" smiles=\"C\">malon</group><suffix smiles=\"-C(=O)O\" fids=\"3\">ic"
              "</suffix><suffix smiles=\"-C(O)=O\" fids=\"2\">ic acid</suffix></root>");
  EXPECT_EQ(replace_oxygens_by_prefix_fragment(two.state, two.first("group"), none, 2, "#N"), 2);
  for (PtNode* s : two.first("root")->children_named("suffix"))
    EXPECT_EQ(write_smiles(two.state.frag_of(s)->graph), "C#N") << s->value;
  // An oxygen without a bond in its own fragment cannot become a nitrile nitrogen.
  Fixture lone("<root><group type=\"acidStem\" smiles=\"C\">x</group><suffix smiles=\"-O\" fids=\"1\">ol</suffix>"
               "<suffix smiles=\"-C(=O)O\" fids=\"3\">ic acid</suffix></root>");
  EXPECT_EQ(error_of([&] { replace_oxygens_by_prefix_fragment(lone.state, lone.first("group"), none, 1, "#N"); }),
            "nitrido prefix functional replacement: the oxygen has no bond to make triple");
  // The nitriles left no functional oxygen behind.
  EXPECT_TRUE(functional_oxygens_of_suffixes(two.state, two.first("group")).empty());
  // Oxygens with the same id in two fragments are told apart by the selection.
  Fixture g("<root><group type=\"acidStem\" smiles=\"C\">x</group><suffix smiles=\"-C(=O)O\">a</suffix>"
            "<suffix smiles=\"-C(O)=O\">b</suffix></root>");
  OxygenCandidates all = suffix_oxygens_for_replacement(g.state, g.first("group"));
  ASSERT_EQ(all.size(), 4u);
  // Selection shrinks the list it is given, so it works on a copy.
  OxygenCandidates doubles = all;
  const TerminalOxygenLists lists = select_oxygens_for_bond_kind(BondKind::double_bond, doubles);
  // The returned lists sort all four terminal oxygens, two of each kind, while the candidate list
  // keeps just the two that a double bond can replace. Their bond order sum of 2 proves that they
  // are the oxo oxygens of both fragments.
  EXPECT_EQ(lists.oxo_like.size(), 2u);
  EXPECT_EQ(lists.hydroxy_like.size(), 2u);
  ASSERT_EQ(doubles.size(), 2u);
  for (const auto& [frag, atom] : doubles) EXPECT_EQ(bond_order_sum(*frag, atom), 2);
}

TEST(FunctionalReplacement, OxygenSearches) {
  // Both suffixes contain oxygens, yet the result is empty. The next tree, where the search
  // succeeds, has type "acidStem" and no locant between its elements.
  Fixture f("<root><group type=\"x\" smiles=\"C\">g</group><suffix smiles=\"C(=O)O\">a</suffix><locant/>"
            "<suffix smiles=\"CO\" fids=\"2\">b</suffix></root>");
  EXPECT_TRUE(suffix_oxygens_for_replacement(f.state, f.first("group")).empty());
  // The first suffix has no fragment and is passed over. It does not end the search, so both
  // oxygens of the second suffix are found.
  Fixture g("<root><group type=\"acidStem\" smiles=\"C\">g</group><suffix>none</suffix>"
            "<suffix smiles=\"C(=O)O\">a</suffix></root>");
  OxygenCandidates c = suffix_oxygens_for_replacement(g.state, g.first("group"));
  ASSERT_EQ(c.size(), 2u);
  // Two copies, because either selection overwrites its input.
  OxygenCandidates single = c, triple = c;
  select_oxygens_for_bond_kind(BondKind::single, single);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(bond_order_sum(*single[0].first, single[0].second), 1);
  // For a triple bond the candidate that stays is the oxo oxygen, since nitrogen takes its place.
  // The hydroxy oxygen is returned in hydroxy_like, from where the caller can pick the one to
  // drop.
  const TerminalOxygenLists lists = select_oxygens_for_bond_kind(BondKind::triple, triple);
  EXPECT_EQ(lists.hydroxy_like.size(), 1u);
  ASSERT_EQ(triple.size(), 1u);
  EXPECT_EQ(bond_order_sum(*triple[0].first, triple[0].second), 2);
  // Double kind on a peroxy acid: the bridging oxygen, then the oxo oxygen.
  BuildState s;
  // Counted from 0, the atoms are carbons 0 and 1 with locants 1 and 2, oxo oxygen 2, bridging
  // oxygen 3 and outer oxygen 4. The empty label fields leave the oxygens without locants. No tree
  // element belongs to this fragment.
  Frag* peracid = s.build_smiles_fragment("CC(=O)OO", nullptr, "1/2///");
  OxygenCandidates p;
  for (int32_t o : live_oxygens(*peracid)) p.emplace_back(peracid, o);
  select_oxygens_for_bond_kind(BondKind::double_bond, p);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].second, peracid->atoms[3]);
  EXPECT_EQ(p[1].second, peracid->atoms[2]);
  // The path goes from oxygen 4 over oxygen 3 to carbon 1, the first atom on the way that has a
  // number.
  EXPECT_EQ(nearest_numbered_atom(*peracid, peracid->atoms[4]), peracid->atoms[1]);
  // An oxygen without a locant of its own answers to that of its nearest numbered atom, here
  // carbon 1 with locant 2. Locant 1 lies one atom further along the chain and does not match.
  EXPECT_TRUE(peracid->oxygen_matches_locants(peracid->atoms[3], {"2"}));
  EXPECT_FALSE(peracid->oxygen_matches_locants(peracid->atoms[3], {"1"}));
  // The single label here is "N" on the nitrogen. It is a letter and not a number, so the search
  // ends without a result and gives -1.
  Frag* amide = s.build_smiles_fragment("OC(N)", nullptr, "//N");
  EXPECT_EQ(nearest_numbered_atom(*amide, amide->atoms[0]), -1);
  // No labels are given, yet "P" finds the oxygen, because an element symbol can name the atom
  // that the oxygen sits on.
  Frag* phosphoric = s.build_smiles_fragment("OP(=O)(O)O", nullptr, "none");
  EXPECT_TRUE(phosphoric->oxygen_matches_locants(phosphoric->atoms[0], {"P"}));
  EXPECT_EQ(bridging_oxygens(*peracid), std::vector<int32_t>{peracid->atoms[3]});
}

// The second word comes in as raw XML, so a test can pass a functional term, a full word or
// something that is not a word at all.
std::string replacing_rule(const std::string& acid, const std::string& second_word) {
  return "<wordRule wordRule=\"acidReplacingFunctionalGroup\"><word type=\"full\"><root>" + acid + "</root></word>" +
         second_word + "</wordRule>";
}

std::string term(const std::string& inside) {
  return "<word type=\"functionalTerm\"><functionalTerm>" + inside + "</functionalTerm></word>";
}

TEST(FunctionalReplacement, AcidReplacingFunctionalClassWords) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  std::vector<std::pair<std::string, std::string>> structures;
  const std::string acetic = "<group smiles=\"CC(=O)O\" fids=\"4\">acet</group><suffix>ic acid</suffix>";
  // Atoms O, C, O, C, O, O take the label fields in turn, which gives the first carbon locant 1
  // and the second locant 4. Offsets 1 and 6 are the hydroxy oxygens, one on either carbon.
  const std::string oxalic = "<group smiles=\"OC(=O)C(=O)O\" atomLabels=\"/1//4//\" fids=\"1,6\">oxal</group>"
                             "<suffix>ic acid</suffix>";
  // The first word is the acid. The replacing word is found from there as the next one in the same
  // rule.
  auto run = [](Fixture& f) { apply_acid_replacing_functional_group(f.state, f.first("word")); };
  {  // acetic acid amide: the hydroxy oxygen becomes nitrogen, no fragment made
    Fixture f(replacing_rule(acetic, term("<functionalGroup value=\"N\">amide</functionalGroup>")));
    const size_t before = f.state.fragments.size();
    run(f);
    // A value of one atom can be handled by changing the oxygen's element in place, so the
    // fragment count must stay the same.
    EXPECT_EQ(f.state.fragments.size(), before);
    structures.emplace_back(f.smiles_of("group"), "CC(N)=O");
  }
  {  // oxalic acid dihydrazide: the second hydrazide's locants get a prime
    Fixture f(replacing_rule(oxalic, term("<multiplier value=\"2\">di</multiplier>"
                                          "<functionalGroup value=\"NN\" labels=\"1/2\">hydrazide</functionalGroup>")));
    run(f);
    const Frag* acid = f.state.frag_of(f.first("group"));
    // Both hydrazides bring the labels 1 and 2 into the same acid fragment. The prime keeps the
    // second pair distinct from the first, so looking up 2' must give a position and not a
    // negative result.
    EXPECT_GE(acid->atom_position_by_locant("2'"), 0);
    structures.emplace_back(f.smiles_of("group"), "NNC(=O)C(=O)NN");
  }
  {  // a full word: its group's fragment takes the oxygen's place
    // The group comes with its own fragment, which is merged into the acid. The first "group" in
    // the tree is still the acid, so its SMILES now shows the complete anilide.
    Fixture f(replacing_rule(acetic, "<word type=\"full\"><root><group smiles=\"Nc1ccccc1\">anilide</group></root></word>"));
    run(f);
    structures.emplace_back(f.smiles_of("group"), "CC(=O)Nc1ccccc1");
  }
  fixture::expect_rdkit_equal(structures);
}

TEST(FunctionalReplacement, AcidReplacingWordsRefuseWhatTheyCannotPlace) {
  const std::string acetic = "<group smiles=\"CC(=O)O\" fids=\"4\">acet</group><suffix>ic acid</suffix>";
  const std::string oxalic = "<group smiles=\"OC(=O)C(=O)O\" atomLabels=\"/1//4//\" fids=\"1,6\">oxal</group>";
  // Returns the message of the exception, or an empty string if nothing was thrown. The last check
  // of this test uses the empty result to show that the call did nothing.
  auto error = [](const std::string& xml) {
    return error_of([&] {
      Fixture f(xml);
      apply_acid_replacing_functional_group(f.state, f.first("word"));
    });
  };
  // Acetic acid has one functional oxygen and the term asks for two.
  EXPECT_EQ(error(replacing_rule(acetic, term("<multiplier value=\"2\">di</multiplier><functionalGroup>amide"
                                              "</functionalGroup>"))),
            "Insufficient oxygen to replace with nitrogen in acet");
  EXPECT_EQ(error(replacing_rule(oxalic, term("<locant>1,4</locant><multiplier value=\"2\">di</multiplier>"
                                              "<functionalGroup value=\"NN\">hydrazide</functionalGroup>"))),
            "Failed to find acid group at locant: 1");
  // The locant stands between the multiplier and the functional group, a place where no qualifier
  // is accepted.
  EXPECT_EQ(error(replacing_rule(oxalic, term("<multiplier value=\"2\">di</multiplier><locant>1</locant>"
                                              "<functionalGroup>amide</functionalGroup>"))),
            "Unexpected qualifier to acidReplacingFunctionalGroup functionalTerm");
  EXPECT_EQ(error(replacing_rule(oxalic, term("<stereoChemistry/><functionalGroup>amide</functionalGroup>"))),
            "Unexpected qualifier to acidReplacingFunctionalGroup functionalTerm");
  EXPECT_EQ(error(replacing_rule(acetic, "<word type=\"full\"><substituent><group/></substituent><root>"
                                         "<group smiles=\"N\">amide</group></root></word>")),
            "substituted acid-replacing functional-class word (the substituent cannot reach the replacing fragment)");
  EXPECT_EQ(error(replacing_rule(acetic, "<word type=\"full\"><root><locant/><group smiles=\"N\">amide</group></root>"
                                         "</word>")),
            "Unexpected qualifier to: amide");
  // This group has a second atom, the carbon, and is refused. The plain "N" used in the
  // neighbouring cases gets past this check.
  EXPECT_EQ(error(replacing_rule(acetic, "<word type=\"full\"><root><group smiles=\"NC\">amide</group></root></word>")),
            "ZODEV port bug: amide not found where expected");
  // The oxygens are there in the structure, but without "fids" none of them is marked as
  // functional. Only marked oxygens count as replaceable.
  EXPECT_EQ(error(replacing_rule("<group smiles=\"CC(=O)O\">acet</group>",
                                 "<word type=\"full\"><root><group smiles=\"N\">amide</group></root></word>")),
            "Insufficient oxygen to replace with amides in acet");
  EXPECT_EQ(error(replacing_rule(acetic, "<group/>")), "ZODEV port bug: problem with acidReplacingFunctionalGroup word rule");
  // Another word rule, or a word that is not the first of its rule, is left alone.
  EXPECT_EQ(error("<wordRule wordRule=\"simple\"><word type=\"full\"><root><group/></root></word><group/></wordRule>"), "");
}

}  // namespace
}  // namespace quorvane::naming
