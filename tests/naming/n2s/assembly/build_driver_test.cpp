// The structure-building driver (unification, hydrogen debts, pending parities,
// fractional multipliers, valence checks), the word-rule dispatch and word
// resolution, the equivalence classes against RDKit, group attributes, add
// instructions, bridges and sugar rings.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "naming/n2s/build_fixture.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/stereo/name_stereo.h"
#include "chem/smiles_reader.h"
#include "support/error_text.h"
#include "naming/n2s/processing/structural_modifiers.h"

namespace quorvane::naming {
namespace {

using ::quorvane::test::error_of;

// Wraps the given XML in the smallest tree that builds: one "simple" word rule holding one full
// word. The argument supplies the children of that word.
std::string word(const std::string& inner) {
  return "<molecule><wordRule wordRule=\"simple\"><word type=\"full\">" + inner + "</word></wordRule></molecule>";
}

TEST(BuildDriver, UnifiesFragmentsAndSettlesQueuedHydrogens) {
  auto root = parse_tree_from_xml("<molecule/>");
  BuildState s;
  EXPECT_EQ(error_of([&] { build_molecule(s, root.get()); }), "Molecule contains no word rules!?");

  // A queued single bond at an atom with two explicit hydrogens: one is left; a
  // prepaid bond order keeps both; an atom with an open valence keeps its count.
  for (int variant = 0; variant < 3; ++variant) {
    // A fresh state for each variant, so that no fragment or queued bond of the former one takes
    // part in unify.
    BuildState st;
    auto g1 = std::make_unique<PtNode>("group"), g2 = std::make_unique<PtNode>("group");
    Frag* a = st.build_smiles_fragment("[CH2]", g1.get(), "none");
    Frag* b = st.build_smiles_fragment("C", g2.get(), "none");
    // Variant 1 marks one bond order at this atom as already paid for, variant 2 gives it an open
    // valence that the new bond can use. Variant 0 has neither, so its bond must be paid for with
    // a hydrogen.
    if (variant == 1) a->prepaid_bond_orders[a->atoms[0]] = 1;
    if (variant == 2) a->add_out_atom(a->atoms[0], 1, true);
    st.add_bond(a, a->atoms[0], b, b->atoms[0], 1);
    Frag result;
    // For a fragment, the vector maps an atom's index in that fragment to its index in the unified
    // graph. Results have to be looked up through it, since unify renumbers the atoms.
    std::unordered_map<const Frag*, std::vector<int32_t>> positions;
    st.unify(result, positions);
    EXPECT_EQ(result.graph.live_bond_count, 1);
    // Variant 0 starts with two hydrogens and spends one on the single bond, 2 - 1 = 1; the other
    // two variants still have 2.
    EXPECT_EQ(result.atom_rec(positions[a][size_t(a->atoms[0])]).explicit_h, variant == 0 ? 1 : 2) << variant;
  }

  // An absorbed fragment adds no atoms and its queued bonds are skipped; a queued
  // bond to a removed atom refuses the build.
  BuildState st;
  auto g1 = std::make_unique<PtNode>("group"), g2 = std::make_unique<PtNode>("group"), g3 = std::make_unique<PtNode>("group");
  Frag* a = st.build_smiles_fragment("CC", g1.get(), "none");
  Frag* b = st.build_smiles_fragment("O", g2.get(), "none");
  // From here on b's oxygen is counted with a, while the pointer b stays usable as the end of a
  // queued bond.
  st.merge_fragment_into(b, a, nullptr);
  Frag* c = st.build_smiles_fragment("N", g3.get(), "none");
  st.pending_bonds.push_back({b, b->atoms[0], c, c->atoms[0], 1});
  Frag result;
  std::unordered_map<const Frag*, std::vector<int32_t>> positions;
  st.unify(result, positions);
  // Two carbons and the absorbed oxygen in a, plus the nitrogen of c, make four atoms. The one
  // live bond is the C-C of a: the bond queued between b and c has been passed over.
  EXPECT_EQ(result.atom_count(), 4);
  EXPECT_EQ(result.graph.live_bond_count, 1);
  // The order matters: the bond is queued while both ends exist, and its end is removed
  // afterwards, which leaves the queue pointing at a dead atom.
  st.add_bond(a, a->atoms[0], c, c->atoms[0], 1);
  c->graph.remove_atom(c->atoms[0]);
  EXPECT_EQ(error_of([&] { st.unify(result, positions); }),
            "ZODEV: inter-fragment bond references a removed atom; refusing to build a corrupt unified molecule");
}

TEST(BuildDriver, PendingParitiesTakeTheirPlacedNeighbours) {
  // Neighbours by their written position after the centre: F, Cl, Br, I. -1 is the
  // implicit hydrogen, -2 the neighbour not placed yet.
  struct Row {
    const char* smiles;
    // Indices into the neighbour list, or the two negative markers.
    std::array<int32_t, 4> refs;
    // Expected reference order of the centre afterwards, in the same neighbour indices.
    std::vector<int> order;
    // Expected chirality. The parity put in is 1 for each row, so a 2 here means that the
    // reordering turned it over.
    uint8_t parity;
  };
  // In the last two rows the -2 slot can only be Br, and the hydrogen drops out of the list as if
  // it stood last. {F, Br, Cl, H} has it there already and keeps parity 1. In {H, F, Br, Cl} it
  // passes three neighbours, an odd number of swaps, so 1 becomes 2.
  for (const Row& r : {// Two unreferenced neighbours: the -2 slot takes the one of higher priority.
                       Row{"C(F)(Cl)(Br)I", {0, 1, -2, -1}, {0, 1, 3, 2}, 1},
                       Row{"[CH](F)(Cl)Br", {0, -2, 1, -1}, {0, 2, 1}, 1},
                       Row{"[CH](F)(Cl)Br", {-1, 0, -2, 1}, {0, 2, 1}, 2}}) {
    Frag f;
    f.graph = parse_smiles(r.smiles);
    const std::vector<int32_t> atoms = atoms_in_smiles_order(f.graph);
    // The centre is written first in each row, so the atoms after it are its neighbours in written
    // order.
    const std::vector<int32_t> nb(atoms.begin() + 1, atoms.end());
    PendingParity p;
    p.centre = atoms[0];
    // Indices become atom numbers of the parsed graph; the negative markers pass through
    // unchanged.
    for (size_t k = 0; k < 4; ++k) p.refs[k] = r.refs[k] >= 0 ? nb[size_t(r.refs[k])] : r.refs[k];
    p.parity = 1;
    f.pending_parities.push_back(p);
    resolve_pending_parities(f);
    std::vector<int32_t> expected;
    for (int i : r.order) expected.push_back(nb[size_t(i)]);
    EXPECT_EQ(f.graph.reference_order(atoms[0]), expected) << r.smiles;
    EXPECT_EQ(f.atom_rec(atoms[0]).chirality, r.parity) << r.smiles;
    // Resolved entries are taken off the list, so a second call would not apply them again.
    EXPECT_TRUE(f.pending_parities.empty());
  }
  // A stored parity on an atom with two implicit hydrogens is cleared.
  Frag g;
  g.graph = parse_smiles("CC(O)");
  // Nothing is queued for this fragment: the parity sits on the atom itself, so the resolver has
  // to look at stored parities as well as at its list.
  g.atom_rec(atoms_in_smiles_order(g.graph)[0]).chirality = 1;
  resolve_pending_parities(g);
  for (int32_t a : g.graph.atom_slots()) EXPECT_EQ(g.atom_rec(a).chirality, 0);
}

TEST(BuildDriver, FractionalMultipliersRepeatWordRules) {
  // Builds one methane beside water with the given fraction in front, and returns either the error
  // text or the atom tally, so that successes and refusals can be compared in the same way.
  auto count = [](const char* fraction) {
    const std::string xml = std::string("<molecule><wordRule wordRule=\"simple\"><word type=\"full\"><root>"
                                        "<group value=\"C\">methane</group></root></word></wordRule>"
                                        "<wordRule wordRule=\"simple\"><word type=\"full\"><root>") +
                            "<fractionalMultiplier value=\"" + fraction + "\"/><group value=\"O\">water</group></root>"
                            "</word></wordRule></molecule>";
    const fixture::Built b = fixture::build_tree_xml(xml);
    if (!b.error.empty()) return b.error;
    int c = 0, o = 0;
    // Carbon goes to c and anything else to o, which works because the two words hold no other
    // heavy atoms.
    for (int32_t a : b.graph.atom_slots()) (b.graph.atoms[size_t(a)].elem == 6 ? c : o)++;
    return std::to_string(c) + "C " + std::to_string(o) + "O";
  };
  // A half cannot be built, so the whole formula is doubled: methane 1 x 2 = 2, water 1/2 x 2 = 1.
  // With 3/2 the water becomes 3 and the methane again 2.
  EXPECT_EQ(count("1/2"), "2C 1O");
  EXPECT_EQ(count("3/2"), "2C 3O");
  // A denominator other than 2 is refused, and so is a numerator that is not a number.
  EXPECT_EQ(count("1/3"), "Only fractions of a 1/2 currently supported");
  EXPECT_EQ(count("x/2"), "invalid stoi argument");
}

TEST(BuildDriver, ValenceChecksRefuseImpossibleAtoms) {
  const fixture::Built s = fixture::build_tree_xml(word("<root><group value=\"CS(C)C\">g</group></root>"));
  // rfind with position 0 is a test for the beginning of the text. The atom number that follows is
  // left open, and the next check picks up the message behind it.
  EXPECT_EQ(s.error.rfind("ZODEV port: deferred feature: neutral atom ", 0), 0u) << s.error;
  EXPECT_NE(s.error.find("(Z=16) has 3 single bonds; it is a chalcogenium missing its charge"), std::string::npos);
  // Four single bonds are a valence that neutral sulfur can have, so the same check lets this one
  // through.
  EXPECT_EQ(fixture::build_tree_xml(word("<root><group value=\"CS(C)(C)C\">g</group></root>")).error, "");
  // The second atom carries six fluorines. Replacing it by phosphorus with lambda 5 declares a
  // valency of five, and the bond sum of 6 exceeds it.
  const fixture::Built p = fixture::build_tree_xml(
      word("<root><group value=\"FC(F)(F)(F)(F)F\" labels=\"1/2/3/4/5/6/7\">g</group>"
           "<heteroatom value=\"P\" locant=\"2\" lambda=\"5\">phospha</heteroatom></root>"));
  EXPECT_EQ(p.error.rfind("ZODEV port: deferred feature: bond sum 6.0 exceeds the lambda5 valency declared for atom ", 0), 0u)
      << p.error;
  // The middle carbon has five single bonds. No declared valency or chalcogen rule applies to it,
  // so the general message reports it with its numbers.
  const fixture::Built c = fixture::build_tree_xml(word("<root><group value=\"CC(C)(C)(C)C\">g</group></root>"));
  EXPECT_EQ(c.error.rfind("ZODEV port: deferred feature: invalid valence on atom ", 0), 0u) << c.error;
  EXPECT_NE(c.error.find("(Z=6, bondSum=5.0, charge=0, pinnedH=-1)"), std::string::npos) << c.error;
}

// The valence messages are formatted to whatever length their numbers need.
TEST(BuildDriver, MessagesAreNotCutToAFixedLength) {
  const std::string long_text(300, 'x');
  const std::string m = format_text("invalid valence on atom %d (%s)", 2147483647, long_text.c_str());
  EXPECT_EQ(m, "invalid valence on atom 2147483647 (" + long_text + ")");
  // 1e30 printed with one decimal takes 31 digits, the point and a zero, 33 characters in all,
  // which brings the message to 97.
  const std::string big = format_text("bond sum %.1f exceeds the lambda%d valency declared for atom %d (Z=%d)", 1e30, 5, 7, 15);
  EXPECT_GT(big.size(), 90u);
  // The end of the text is compared because a cut would take away the tail first.
  EXPECT_EQ(big.substr(big.size() - 6), "(Z=15)");
}

TEST(WordDispatch, RulesWordsAndWhatMustHaveBeenBonded) {
  struct Row {
    const char* xml;
    // Expected error text, compared in full; an empty one means that the build succeeds.
    const char* error;
  };
  // The leading dash gives the carbon an open valence, the place where it bonds to its parent. The
  // row below whose substituent is a plain "C" has none, so no bond is made and the build
  // complains.
  const std::string methyl = "<substituent><group value=\"-C\">methyl</group></substituent>";
  for (const Row& r : std::vector<Row>{
           {"<molecule><wordRule><word type=\"full\"><root><group value=\"C\">m</group></root></word></wordRule></molecule>",
            "ZODEV port: deferred feature: wordRule "},
           {"<molecule><wordRule wordRule=\"simple\"><word type=\"substituent\"><substituent><group value=\"-C\">m</group>"
            "</substituent></word></wordRule></molecule>",
            "ZODEV bug: Unexpected contents of 'simple' wordRule"},
           {"<molecule><wordRule wordRule=\"substituent\"><word type=\"substituent\"/></wordRule></molecule>",
            "ZODEV port: deferred feature: substituent wordRule (radical output)"},
           // A group whose fragment kept its open valence: the first of two groups.
           {"<molecule><wordRule wordRule=\"simple\"><word type=\"full\"><substituent><group value=\"-C\">meth</group>"
            "</substituent><hyphen/></word></wordRule></molecule>",
            ""},
           {"<molecule><wordRule wordRule=\"simple\"><word type=\"full\"><substituent><group value=\"C\">meth</group>"
            "</substituent><root><group value=\"C\">methane</group></root></word></wordRule></molecule>",
            "Structure building problem: Bond was not made from :meth but one should of been"},
           {"<molecule><wordRule wordRule=\"simple\"><word type=\"full\"><substituent multiplier=\"2\"><group value=\"C\">m"
            "</group></substituent></word></wordRule></molecule>",
            "Structure building problem: multiplier on :substituent was never used"},
       })
    EXPECT_EQ(fixture::build_tree_xml(r.xml).error, r.error) << r.xml;
  // Hyphens between a substituent and its parent do not stop the bond.
  const fixture::Built b = fixture::build_tree_xml(
      word(methyl + "<hyphen/><hyphen/><root><group value=\"CC\" labels=\"numeric\">ethane</group></root>"));
  EXPECT_EQ(b.error, "");
  // One bond inside ethane and one from the methyl group to it.
  EXPECT_EQ(b.graph.live_bond_count, 2);
}

TEST(WordDispatch, WordGroupsListFunctionalAtomsOfRootsAndTheLastGroup) {
  auto tree = parse_tree_from_xml("<word><substituent><group>a</group></substituent><root><group>b</group></root></word>");
  BuildState s;
  // Fragments are filed under their group node, which is how word_groups finds them again from the
  // tree.
  Frag* a = s.build_smiles_fragment("CO", tree->children[0]->children[0].get(), "none");
  Frag* b = s.build_smiles_fragment("CO", tree->children[1]->children[0].get(), "none");
  a->functional_atoms = {a->atoms[1]};
  b->functional_atoms = {b->atoms[1]};
  WordGroups wg = s.word_groups(tree.get());
  // Both fragments have a functional oxygen, but a belongs to a substituent that is not the last
  // group, so b alone is listed.
  ASSERT_EQ(wg.functional_atoms.size(), 1u);
  EXPECT_EQ(wg.functional_atoms[0].first, b);
  // The node's name decides its role and is read anew at each call, so renaming the substituent is
  // enough to bring a into the list.
  tree->children[0]->name = "root";
  EXPECT_EQ(s.word_groups(tree.get()).functional_atoms.size(), 2u);
}

// The refined classes split the atoms the way RDKit's canonical ranks without tie
// breaking do.
TEST(SubstitutionEquivalence, ClassesMatchRdkitSymmetryClasses) {
  const std::vector<std::string> smiles{"c1ccccc1",     "Cc1ccccc1",          "Cc1ccc(C)cc1", "Cc1cccc(C)c1", "n1ccccc1",
                                        "c1ccc2ccccc2c1", "CC(C)C",           "OC1CCCCC1",   "CCC(=O)O",     "Cc1cc(C)cc(C)c1",
                                        "CCc1ccccc1",   "CC(C)(C)c1ccccc1",   "c1ccc(cc1)-c1ccccc1", "c1ccsc1", "CC(C)=O"};
  std::vector<std::string> ours;
  BuildState s;
  // The state refers to the nodes by address. Holding them through unique_ptr keeps those
  // addresses fixed while the vector grows.
  std::vector<std::unique_ptr<PtNode>> keys;
  for (const std::string& text : smiles) {
    keys.push_back(std::make_unique<PtNode>("group"));
    Frag* f = s.build_smiles_fragment(text, keys.back().get(), "none");
    SubstitutionEquivalence eq(*f, f->atoms);
    // The class values are arbitrary 64-bit numbers, so they are renumbered in the order of first
    // appearance before they are compared. Toluene, written from its methyl group, becomes
    // "0,1,2,3,4,3,2,": the ortho and the meta pairs share a number.
    std::map<uint64_t, int> index;
    std::string sig;
    for (int32_t a : f->atoms) {
      // emplace leaves an existing entry alone, so a class met before keeps its number and a new
      // one gets the next free number.
      auto it = index.emplace(eq.classes.at(a), int(index.size())).first;
      sig += std::to_string(it->second) + ",";
    }
    ours.push_back(sig);
  }
  // The six atoms of benzene form one class; toluene has its methyl, ipso, ortho, meta and para
  // classes.
  EXPECT_TRUE(atoms_equivalent_for_substitution(*s.frag_of(keys[0].get()), s.frag_of(keys[0].get())->atoms));
  EXPECT_FALSE(atoms_equivalent_for_substitution(*s.frag_of(keys[1].get()), s.frag_of(keys[1].get())->atoms));
  // Placed after the two checks above because they need no RDKit.
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  std::string args;
  // Quoted because a SMILES contains parentheses, which a shell would interpret.
  for (const std::string& t : smiles) args += " '" + t + "'";
  // The script numbers RDKit's ranks by first appearance too, and prints one line for each SMILES.
  // The two texts can therefore be compared directly, provided both sides list the atoms in
  // written order.
  const auto r = test::run_python(
      "import sys\n"
      "from rdkit import Chem\n"
      "for s in sys.argv[1:]:\n"
      "    ranks = list(Chem.CanonicalRankAtoms(Chem.MolFromSmiles(s), breakTies=False))\n"
      "    seen = {}\n"
      "    print(''.join(str(seen.setdefault(x, len(seen))) + ',' for x in ranks))\n",
      args);
  ASSERT_EQ(r.status, 0);
  std::string expected;
  for (const std::string& sig : ours) expected += sig + "\n";
  EXPECT_EQ(r.output, expected);
}

TEST(SubstitutionEquivalence, AmbiguityAndTheChosenSet) {
  BuildState s;
  auto k1 = std::make_unique<PtNode>("group"), k2 = std::make_unique<PtNode>("group"), k3 = std::make_unique<PtNode>("group");
  Frag* benzene = s.build_smiles_fragment("c1ccccc1", k1.get(), "none");
  const std::vector<int32_t>& b = benzene->atoms;
  // One substituent on benzene gives the same compound wherever it goes, whereas two can stand
  // ortho, meta or para.
  EXPECT_FALSE(unlocanted_substitution_is_ambiguous(*benzene, b, 1));
  EXPECT_TRUE(unlocanted_substitution_is_ambiguous(*benzene, b, 2));          // six slots for two
  EXPECT_FALSE(unlocanted_substitution_is_ambiguous(*benzene, {b[0], b[1], b[2]}, 2));  // one slot more
  EXPECT_FALSE(unlocanted_substitution_is_ambiguous(*benzene, {b[0], b[0]}, 1));  // one distinct atom
  Frag* toluene = s.build_smiles_fragment("Cc1ccccc1", k2.get(), "none");
  // The methyl carbon and an ortho carbon are in different classes, so the choice matters. Naming
  // a default atom for the fragment settles it, with the same candidates.
  EXPECT_TRUE(unlocanted_substitution_is_ambiguous(*toluene, {toluene->atoms[0], toluene->atoms[2]}, 1));
  toluene->default_in_atom = toluene->atoms[0];
  EXPECT_FALSE(unlocanted_substitution_is_ambiguous(*toluene, {toluene->atoms[0], toluene->atoms[2]}, 1));
  // Two equivalent methyl groups with one slot each... three slots each here, so
  // the one class with twice the count on exactly two atoms is taken.
  Frag* propane = s.build_smiles_fragment("CCC", k3.get(), "none");
  const int32_t c1 = propane->atoms[0], c2 = propane->atoms[1], c3 = propane->atoms[2];
  // A repeated atom stands for several free slots. The end carbons form one class with four slots,
  // 2 x 2, on two atoms, so each end gets one substituent.
  EXPECT_EQ(choose_equivalent_atoms(*propane, {c1, c1, c2, c3, c3}, 2), (std::vector<int32_t>{c1, c3}));
  // Here the ends have three slots each, six together, which is no longer twice the count. The
  // middle carbon has exactly the two slots wanted and takes both.
  EXPECT_EQ(choose_equivalent_atoms(*propane, {c1, c2, c2, c3, c3, c1, c1, c3}, 2), (std::vector<int32_t>{c2, c2}));
}

TEST(GroupAttributes, DefaultAndFunctionalAtomsHomologyGreekLocants) {
  // Builds one group and hands back the fragment together with the tree and the state. Both must
  // stay alive as long as the fragment is read, since it belongs to the state and is filed under a
  // node of the tree.
  auto build = [](const std::string& group_xml, const std::string& around = "") {
    auto tree = parse_tree_from_xml("<root>" + group_xml + around + "</root>");
    auto state = std::make_unique<BuildState>();
    std::string error;
    Frag* f = nullptr;
    try {
      // The group is written first under the root, so it is child 0; the surrounding XML, such as
      // a suffix, comes after it.
      f = state->build_group_fragment(tree->children[0].get());
    } catch (const std::exception& e) {
      error = e.what();
    }
    struct Out {
      std::unique_ptr<PtNode> tree;
      std::unique_ptr<BuildState> state;
      Frag* f;
      std::string error;
    };
    // After a failed build f is null, so those cases look at the error text and leave the fragment
    // alone.
    return Out{std::move(tree), std::move(state), f, error};
  };
  auto both = build("<group value=\"CCO\" labels=\"1/2/3\" defaultInLocant=\"2\" defaultInID=\"3\">x</group>");
  // With both attributes present the locant wins: atom "2" is the default, not the third atom
  // named by the ID.
  EXPECT_EQ(both.f->first_locant_at(both.f->default_in_atom), "2");
  // The IDs count from 1, so 0 lies before the first atom.
  EXPECT_EQ(build("<group value=\"CCO\" defaultInID=\"0\">x</group>").error, "ZODEV Bug: atom id offset out of range");
  auto twice = build("<group value=\"CCO\" functionalIDs=\"3,3\">x</group>");
  // The same atom listed twice is entered once.
  EXPECT_EQ(twice.f->functional_atoms.size(), 1u);
  EXPECT_EQ(build("<group value=\"*CC\" homology=\"R;R'\">x</group>").error,
            "ZODEV Bug: Number of homology atoms should match number of homology labels! for: x");
  auto acid = build("<group type=\"acidStem\" value=\"C(CCCC1CC1)\">x</group>");
  std::vector<std::string> greek;
  for (int32_t a : acid.f->atoms) greek.push_back(acid.f->locants_at(a).empty() ? "-" : acid.f->locants_at(a).back());
  // The first carbon is the acid's own and gets no letter. The three chain atoms after it get
  // alpha to gamma, and the lettering stops at the ring, so its three atoms stay without.
  EXPECT_EQ(greek, (std::vector<std::string>{"-", "alpha", "beta", "gamma", "-", "-", "-"}));
  auto chain = build("<group type=\"chain\" subType=\"alkaneStem\" value=\"CCC\" labels=\"numeric\">prop</group>",
                     "<suffix subType=\"terminal\" value=\"al\"/>");
  // The terminal suffix claims the first carbon, so the letters begin at the second. Without a
  // suffix, as in the next case, alpha is the first carbon itself.
  EXPECT_TRUE(chain.f->atom_has_locant(chain.f->atoms[1], "alpha"));
  EXPECT_FALSE(chain.f->atom_has_locant(chain.f->atoms[0], "alpha"));
  auto bare = build("<group type=\"chain\" subType=\"alkaneStem\" value=\"CCC\" labels=\"numeric\">prop</group>");
  EXPECT_TRUE(bare.f->atom_has_locant(bare.f->atoms[0], "alpha"));
  auto elementary = build("<group type=\"elementaryAtom\" value=\"[Na]\">sodium</group>");
  EXPECT_FALSE(elementary.f->carries_hydrogen(elementary.f->atoms[0]));
  // A suffix position outside the group is a resource error with a clear text.
  EXPECT_EQ(build("<group type=\"acidStem\" value=\"CCO\" suffixAppliesTo=\"7\">x</group>").error,
            "Group resource error: suffixAppliesTo position 7 is outside the 3 atoms of x");
}

TEST(AddInstructions, GroupsBondsHeteroatomsAndNameLocants) {
  // Returns the SMILES of the last child, which lets locants stand in front of the group. Errors
  // and warnings go out through the pointers where these are given.
  auto built = [](const std::string& xml, std::string* error = nullptr, std::vector<std::string>* warnings = nullptr) {
    auto tree = parse_tree_from_xml("<root>" + xml + "</root>");
    BuildState state;
    std::string smiles;
    try {
      Frag* f = state.build_group_fragment(tree->children.back().get());
      smiles = write_smiles(f->graph);
    } catch (const std::exception& e) {
      if (error) *error = e.what();
    }
    if (warnings) *warnings = state.warnings;
    return smiles;
  };
  std::string e;
  // The first and third entries lack the locant itself, the second and fourth have a field too
  // many. In the last the double blank leaves an empty field in the middle.
  for (const char* bad : {"addGroup=\"=O locant\"", "addGroup=\"=O locant 1 none x\"", "addBond=\"2 locant\"",
                          "addHeteroAtom=\"N locant 1 x\"", "addBond=\"2  locant 1\""}) {
    // The helper writes to e only when a build throws, so a text left from the former round would
    // otherwise pass for the result of this one.
    e.clear();
    built(std::string("<group value=\"CCC\" labels=\"numeric\" ") + bad + ">x</group>", &e);
    EXPECT_EQ(e.rfind("malformed ", 0), 0u) << bad << ": " << e;
  }
  // The number of fields is right here, so parsing gets as far as the word that says how the atom
  // is referred to.
  built("<group value=\"CCC\" labels=\"numeric\" addBond=\"2 position 1\">x</group>", &e);
  EXPECT_EQ(e, "malformed atom reference type: position");
  built("<group value=\"CCC\" labels=\"numeric\" addHeteroAtom=\"N locant required\">x</group>", &e);
  EXPECT_EQ(e, "x requires an allowed locant");
  // A name locant in front of the group takes the place of the required one.
  EXPECT_EQ(built("<locant>2</locant><group value=\"CCC\" labels=\"numeric\" frontLocantsExpected=\"1,2,3\" "
                  "addHeteroAtom=\"N locant required\">x</group>"),
            write_smiles(parse_smiles("CNC")));
  std::vector<std::string> w;
  // The semicolon separates two instructions, and both are carried out. As the positions are
  // defaults and not stated by the name, a warning is left, once for the two.
  const std::string two = built("<group value=\"CCC\" labels=\"numeric\" addGroup=\"=O defaultLocant 1;=O defaultLocant 3\">x</group>",
                                nullptr, &w);
  EXPECT_EQ(two, write_smiles(parse_smiles("O=CCC=O")));
  EXPECT_EQ(w, std::vector<std::string>{"x describes multiple structures"});
}

// Raising and undoing the bond of a five-ring addBond gives back the hydrogens.
TEST(AddInstructions, TheFiveRingRevertRestoresHydrogens) {
  // The hydrogens are written out so that they can be counted: a double bond takes one from each
  // of its ends, and undoing it must return both.
  auto tree = parse_tree_from_xml("<root><group value=\"[CH2]1[CH2][CH2][CH2][CH2]1\" labels=\"numeric\" "
                                  "addBond=\"2 locant 2\">cyclopentene</group></root>");
  BuildState s;
  Frag* f = s.build_group_fragment(tree->children[0].get());
  for (int32_t a : f->atoms) EXPECT_EQ(f->atom_rec(a).explicit_h, 2);
  EXPECT_EQ(f->graph.bonds[size_t(f->bond_id_between(f->atoms[1], f->atoms[2]))].order, 1);
  // With the locant from the name the double bond stays.
  auto named = parse_tree_from_xml("<root><locant>2</locant><group value=\"[CH2]1[CH2][CH2][CH2][CH2]1\" labels=\"numeric\" "
                                   "frontLocantsExpected=\"1,2,3\" addBond=\"2 locant 1\">cyclopentene</group></root>");
  BuildState t;
  Frag* g = t.build_group_fragment(named->children.back().get());
  // The name's locant 2 overrides the 1 in the attribute, so the double bond lies between the
  // second and third atoms, and each of them has gone from two hydrogens to one.
  EXPECT_EQ(g->graph.bonds[size_t(g->bond_id_between(g->atoms[1], g->atoms[2]))].order, 2);
  EXPECT_EQ(g->atom_rec(g->atoms[1]).explicit_h, 1);
}

TEST(Bridges, FormedAcrossTwoAtoms) {
  BuildState s;
  auto k1 = std::make_unique<PtNode>("group"), k2 = std::make_unique<PtNode>("group"), k3 = std::make_unique<PtNode>("group");
  Frag* epoxy = s.build_smiles_fragment("O", k1.get(), "none");
  // Both open valences are on the one oxygen, which makes it a bridge with two attachment points.
  epoxy->add_out_atom(epoxy->atoms[0], 1, true);
  epoxy->add_out_atom(epoxy->atoms[0], 1, true);
  Frag* ethane = s.build_smiles_fragment("CC", k2.get(), "none");
  // The caller names one end of the bridge; the other is found by the function, here the
  // neighbouring carbon, since ethane has no further atom.
  const auto [a, b] = form_bridge(s, *epoxy, *ethane, ethane->atoms[0]);
  EXPECT_EQ(a, ethane->atoms[0]);
  EXPECT_EQ(b, ethane->atoms[1]);
  EXPECT_EQ(s.warnings, std::vector<std::string>{"Addition of bridge to fragment"});
  // A bridge needs two attachment points; a one-atom target cannot take it.
  Frag* half = s.build_smiles_fragment("-O", k3.get(), "none");
  EXPECT_EQ(error_of([&] { form_bridge(s, *half, *ethane, ethane->atoms[0]); }),
            "Ring bridge fragment did not have two attachment points");
  // With its second attachment point the bridge is complete, so the next failure comes from the
  // target alone.
  half->add_out_atom(half->atoms[0], 1, true);
  Frag* one = s.build_smiles_fragment("C", k1.get(), "none");
  EXPECT_EQ(error_of([&] { form_bridge(s, *half, *one, one->atoms[0]); }), "Epoxides must be formed between two different atoms");
}

TEST(CarbohydrateRings, LocantPairsAndTheDefaultRing) {
  // An open-chain aldohexose written from carbon 6 to carbon 1. The label list ends in a slash, so
  // the aldehyde oxygen has an empty label and cannot be reached by a locant.
  auto sugar = [](BuildState& s, PtNode* key) {
    return s.build_smiles_fragment("OCC(O)C(O)C(O)C(O)C=O", key, "O6/6/5/O5/4/O4/3/O3/2/O2/1/");
  };
  {
    auto tree = parse_tree_from_xml("<root><locant>1,5-</locant><carbohydrateRingSize value=\"6\">pyranose</carbohydrateRingSize></root>");
    BuildState s;
    Frag* f = sugar(s, tree.get());
    // The carbonyl atom may be passed as -1 here because the locants supply both ends of the ring.
    close_carbohydrate_ring(f, tree->children[1].get(), -1, 6);
    // The locant has been used up and is taken out of the tree, which leaves the ring size node
    // alone.
    EXPECT_EQ(tree->children.size(), 1u);
    EXPECT_GE(f->bond_id_between(f->atom_position_by_locant("1"), f->atom_position_by_locant("O5")), 0);
  }
  {
    auto tree = parse_tree_from_xml("<root><locant>2,5</locant><carbohydrateRingSize/></root>");
    BuildState s;
    Frag* f = sugar(s, tree.get());
    // Carbons 2 to 5 and O5 make five members, while a ring of six is asked for.
    EXPECT_EQ(error_of([&] { close_carbohydrate_ring(f, tree->children[1].get(), -1, 6); }),
              "Mismatch between ring size: 6 and ring size specified by locants: 5");
    auto bad = parse_tree_from_xml("<root><locant>a,5</locant><carbohydrateRingSize/></root>");
    EXPECT_EQ(error_of([&] { close_carbohydrate_ring(f, bad->children[1].get(), -1, 6); }),
              "Locants for sugar ring should be numeric but were: a,5");
    // With neither a node to take locants from nor a carbonyl atom, there is no place to start the
    // ring.
    EXPECT_EQ(error_of([&] { close_carbohydrate_ring(f, nullptr, -1, 6); }),
              "carbohydrate ring closure: no carbonyl carbon to close from");
    // The default rule: an aldose with ring size 5 closes to O4.
    close_carbohydrate_ring(f, nullptr, f->atom_position_by_locant("1"), 5);
    // Carbons 1 to 4 and O4 are the five members. The three refused calls before this one used the
    // same fragment and left it fit to be closed.
    EXPECT_GE(f->bond_id_between(f->atom_position_by_locant("1"), f->atom_position_by_locant("O4")), 0);
    // The ring information has to follow the new bond, since this oxygen was in no ring before.
    EXPECT_TRUE(f->ring_atom(f->atom_position_by_locant("O4")));
  }
}

}  // namespace
}  // namespace quorvane::naming
