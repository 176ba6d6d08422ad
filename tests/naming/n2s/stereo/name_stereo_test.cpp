// The stereochemistry of names: the candidate registry, descriptor texts, CIP
// stamping by round trip (judged by RDKit's CIP labeller), ring relations, and
// whole fixture trees through structure building.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "naming/n2s/build_fixture.h"
#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "naming/n2s/stereo/name_stereo.h"

namespace quorvane::naming {
namespace {

// Deuterium has element 1 too, so isotopic hydrogens do not count as heavy. In "[2H]C([2H])C(O)C"
// the labelled carbon has one heavy neighbour and the carbinol carbon three, which is how (6, 3)
// finds the latter. The first match in slot order wins; -1 means no match.
int32_t atom_with(const MoleculeGraph& g, int elem, int heavy_neighbours) {
  for (int32_t a : g.atom_slots()) {
    int heavy = 0;
    for (int32_t n : g.neighbors(a)) heavy += g.atoms[size_t(n)].elem != 1;
    if (g.atoms[size_t(a)].elem == elem && heavy == heavy_neighbours) return a;
  }
  return -1;
}

// Returns the first bond of order 2, or -1, so it suits only structures with a single double bond.
int32_t double_bond(const MoleculeGraph& g) {
  for (int32_t b : g.bond_slots())
    if (g.bonds[size_t(b)].order == 2) return b;
  return -1;
}

// Pins which atoms and double bonds count as able to carry a configuration, before any descriptor
// is applied to them.
TEST(NameStereoCandidates, CandidateTable) {
  struct Row {
    const char* smiles;
    int elem, heavy;
    bool candidate;
  };
  // Butan-2-ol has four different groups on its carbon, propan-2-ol two equal methyls. In the
  // deuterated row CHD2 against CH3 is difference enough, so isotopes take part in the comparison.
  // The acyclic amine nitrogen is rejected although its three groups differ, while the sulfoxide
  // sulfur is accepted.
  for (const Row& r : {Row{"CC(O)CC", 6, 3, true}, Row{"CC(O)C", 6, 3, false}, Row{"[2H]C([2H])C(O)C", 6, 3, true},
                       Row{"CN(CC)CCC", 7, 3, false}, Row{"CS(=O)CC", 16, 3, true}, Row{"CS(=O)(=O)CC", 16, 4, false},
                       Row{"CC1CN1C", 7, 3, false}}) {
    const MoleculeGraph g = parse_smiles(r.smiles);
    const int32_t a = atom_with(g, r.elem, r.heavy);
    ASSERT_GE(a, 0) << r.smiles;
    EXPECT_EQ(is_stereocentre_candidate(g, a), r.candidate) << r.smiles;
  }
  // The aziridine nitrogen is where the three predicates part: the table above has it fail
  // is_stereocentre_candidate, yet it passes the geometry and potential checks. Code that swaps
  // one predicate for another changes the answer for such nitrogens.
  const MoleculeGraph aziridine = parse_smiles("CC1CN1C");
  const int32_t n = atom_with(aziridine, 7, 3);
  EXPECT_TRUE(has_stereocentre_geometry(aziridine, n));
  EXPECT_TRUE(is_potential_stereocentre(aziridine, n));
  // A sulfone is averaged over its two terminal oxygens unless they differ in isotope.
  const MoleculeGraph sulfone = parse_smiles("CS(=O)(=O)CC"), labelled = parse_smiles("CS(=O)(=[18O])CC");
  EXPECT_TRUE(heteroatom_centre_is_averaged(sulfone, atom_with(sulfone, 16, 4)));
  EXPECT_FALSE(heteroatom_centre_is_averaged(labelled, atom_with(labelled, 16, 4)));
  // Double bonds: rings of six or fewer atoms never; larger rings and chains yes.
  struct Bond {
    const char* smiles;
    bool registered;
  };
  // Propene fails because one end carries two hydrogens, and CC(C)=CC because one end carries two
  // methyls. The oxime CC=NO passes: its nitrogen has only one substituent, and the lone pair
  // counts as the other side.
  for (const Bond& b : {Bond{"C1=CCCCC1", false}, Bond{"C1=CCCCCC1", true}, Bond{"C1=CCCCCCC1", true},
                        Bond{"CC=CC", true}, Bond{"C=CC", false}, Bond{"CC(C)=CC", false}, Bond{"CC=NO", true}}) {
    const MoleculeGraph g = parse_smiles(b.smiles);
    const StereoRegistry reg = build_stereo_registry(g);
    EXPECT_EQ(reg.free_bonds.count(double_bond(g)) > 0, b.registered) << b.smiles;
  }
  // A three-coordinate centre's neighbour list starts with its own id.
  const MoleculeGraph sulfoxide = parse_smiles("CS(=O)CC");
  // centre_index maps an atom id to its position in centres. The ASSERT on the count has to come
  // first, since at() throws for an atom that was not registered.
  const StereoRegistry reg = build_stereo_registry(sulfoxide);
  const int32_t s = atom_with(sulfoxide, 16, 3);
  ASSERT_TRUE(reg.centre_index.count(s));
  EXPECT_EQ(reg.centres[reg.centre_index.at(s)].neighbours.front(), s);
}

// Follows descriptor text into records. kind reports the prefix of the whole text (0 none, 1
// racemic, 2 relative), group says the same for each descriptor, and whole is true when the prefix
// stands alone with no descriptors after it.
TEST(NameStereoText, DescriptorRecords) {
  int kind = -1;
  bool whole = true;
  std::vector<StereoDescriptor> d = parse_stereo_descriptors("rel-(1R,2S)", &kind, &whole);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(kind, 2);
  EXPECT_FALSE(whole);
  EXPECT_EQ(d[0].locant, "1");
  EXPECT_EQ(d[0].letter, 'R');
  EXPECT_EQ(d[1].group, 2);
  // Asterisks mark each descriptor as relative without any prefix, so group is 2 while kind stays
  // 0. Code that looks at kind alone would miss them.
  d = parse_stereo_descriptors("(1R*,2S*)", &kind);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(d[1].group, 2);
  // A pair of letters keeps its first letter and turns racemic: 2RS is stored as R and 3SR as S,
  // both in group 1. The first letters therefore still hold the relative configuration of the two
  // centres.
  d = parse_stereo_descriptors("(2RS,3SR)");
  EXPECT_EQ(d[0].letter, 'R');
  EXPECT_EQ(d[1].letter, 'S');
  EXPECT_EQ(d[0].group, 1);
  for (const char* t : {"rac", "racemic-", "(rel)"}) {
    d = parse_stereo_descriptors(t, &kind, &whole);
    EXPECT_TRUE(whole) << t;
    EXPECT_TRUE(d.empty()) << t;
    EXPECT_EQ(kind, std::string(t) == "(rel)" ? 2 : 1) << t;
  }
  d = parse_stereo_descriptors("rac.-(R)", &kind);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].locant, "");
  EXPECT_EQ(d[0].group, 1);
  // Lowercase r and s, used for pseudoasymmetric centres, are stored as capitals with the
  // lowercase flag set, so a comparison of letters alone cannot tell 2r from 2R.
  d = parse_stereo_descriptors("(2r,3s)");
  EXPECT_EQ(d[0].letter, 'R');
  EXPECT_EQ(d[0].lowercase, 1);
  // The case of the stored letter separates two meanings: 5alphaH, which places the hydrogen,
  // gives a capital 'A', and 3beta, which places the substituent, gives a small 'b'.
  EXPECT_EQ(parse_stereo_descriptors("(5alphaH)")[0].letter, 'A');
  EXPECT_EQ(parse_stereo_descriptors("(3beta)")[0].letter, 'b');
  // Primes written before the fusion letter move behind it, so 4''a becomes 4a''.
  EXPECT_EQ(parse_stereo_descriptors("(4''aR)")[0].locant, "4a''");
  // A letter for an axis, helix or plane gets the placeholder '~' and keeps its spelling in text.
  // With a locant in front, as in (1Ra), no record comes back at all.
  d = parse_stereo_descriptors("(M)");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].letter, '~');
  EXPECT_EQ(d[0].text, "M");
  EXPECT_TRUE(parse_stereo_descriptors("(1Ra)").empty());
  // The brackets are merged position by position: 2R with 2S gives 2RS, and 3S with 3R gives 3SR.
  // "and" yields the racemic spelling, "or" the relative one with asterisks.
  EXPECT_EQ(merge_alternative_brackets("(2R,3S)-and-(2S,3R)"), "(2RS,3SR)");
  EXPECT_EQ(merge_alternative_brackets("(1R,2S)-or-(1S,2R)"), "(1R*,2S*)");
  try {
    // One descriptor against two cannot be paired. FAIL() returns from the test, so if nothing is
    // thrown the checks further down do not run.
    parse_stereo_descriptors("(2R)-and-(2R,3S)");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Alternative stereochemistry brackets are different lengths: 2R 2R,3S");
  }
  try {
    // Here the lengths match but the locants do not, and the message names the two that clash.
    parse_stereo_descriptors("(2R)-and-(3R)");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Invalid combination of stereo brackets: 2 3");
  }
  // The trailing slash adds no empty last entry.
  EXPECT_EQ(split_slash_locant_list("1/2/4a/"), (std::vector<std::string>{"1", "2", "4a"}));
  std::vector<StereoDescriptor> pieces;
  split_descriptor_text("2R- 3S;;4E", pieces);
  EXPECT_EQ(pieces.size(), 3u);
}

// Stamps a letter, writes SMILES and lets RDKit work the label out again, so an error in our own
// ranking cannot confirm itself. Each letter starts from a freshly read graph because a centre
// that is already set refuses the opposite letter.
TEST(NameStereoStamping, RoundTripAgainstRdkit) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  std::vector<std::string> written;
  for (char letter : {'R', 'S'}) {
    MoleculeGraph g = parse_smiles("CC(O)CC");
    stamp_atom_rs(g, atom_with(g, 6, 3), letter);
    written.push_back(write_smiles(g));
  }
  const auto r = test::run_python(
      "import sys\nfrom rdkit import Chem\nfrom rdkit.Chem import rdCIPLabeler\n"
      "for s in sys.argv[1:]:\n"
      "    m = Chem.MolFromSmiles(s); rdCIPLabeler.AssignCIPLabels(m)\n"
      "    print(''.join(a.GetProp('_CIPCode') for a in m.GetAtoms() if a.HasProp('_CIPCode')))\n",
      "'" + written[0] + "' '" + written[1] + "'");
  // One line per molecule, in the order stamped. A centre lost in writing would leave its line
  // blank, and an inverted one would swap the letters.
  EXPECT_EQ(r.output, "R\nS\n");
}

TEST(NameStereoStamping, RefusalsAndConflicts) {
  MoleculeGraph propanol = parse_smiles("CC(O)C");
  try {
    stamp_atom_rs(propanol, atom_with(propanol, 6, 3), 'R');
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "ZODEV port: deferred feature: locant hit a non-stereogenic atom");
  }
  MoleculeGraph butanol = parse_smiles("CC(O)CC");
  const int32_t c2 = atom_with(butanol, 6, 3);
  stamp_atom_rs(butanol, c2, 'R');
  stamp_atom_rs(butanol, c2, 'R');  // the same configuration again changes nothing
  try {
    stamp_atom_rs(butanol, c2, 'S');
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "ZODEV port: deferred feature: conflicting stereo re-assignment on atom");
  }
  // Bond 0 is ethane's only bond, a single one, so there is no alkene to stamp.
  MoleculeGraph ethane = parse_smiles("CC");
  try {
    stamp_bond_ez(ethane, 0, 'E');
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "ZODEV port: deferred feature: E/Z locant hit a non-alkene atom");
  }
}

// Checks the parity arithmetic on bare atom ids. Decane merely supplies enough atoms: 5, 7 and 9
// are not neighbours of atoms 2 and 3, so the frames are taken as given.
TEST(NameStereoFrames, FramesParitiesAndRingRelations) {
  MoleculeGraph g = parse_smiles("CCCCCCCCCC");
  // -1 stands for the implicit hydrogen. It is dropped from the stored order, and its assumed
  // place there is second, as reference_order_with_marker shows below. {5, -1, 7, 9} already has
  // that form, so +1 gives chirality 1.
  set_parity_from_frame(g, 2, {5, -1, 7, 9}, +1);
  EXPECT_EQ(g.reference_order(2), (std::vector<int32_t>{5, 7, 9}));
  EXPECT_EQ(g.atoms[2].chirality, 1);
  // Bringing the marker from third to second place takes one swap with 7. That odd permutation
  // turns the same +1 into chirality 2, while the stored order is again 5, 7, 9.
  set_parity_from_frame(g, 3, {5, 7, -1, 9}, +1);
  EXPECT_EQ(g.reference_order(3), (std::vector<int32_t>{5, 7, 9}));
  EXPECT_EQ(g.atoms[3].chirality, 2);
  // Swapping 1 and 2 flips the sense and the sign -1 flips it back, so both frames describe one
  // configuration.
  EXPECT_TRUE(frames_agree({1, 2, 3, 4}, 1, {2, 1, 3, 4}, -1));
  EXPECT_EQ(reference_order_with_marker({4, 5, 6}), (std::vector<int32_t>{4, -1, 5, 6}));
  // 1,4-disubstituted cyclohexane: exactly one relation, and inverting one centre switches it.
  for (const char* smiles : {"C[C@H]1CC[C@@H](C)CC1", "C[C@H]1CC[C@H](C)CC1"}) {
    MoleculeGraph ring = parse_smiles(smiles);
    std::vector<int32_t> centres;
    std::set<int32_t> atoms;
    for (int32_t a : ring.atom_slots()) {
      if (ring.atoms[size_t(a)].chirality) centres.push_back(a);
      // The methyl carbons have one neighbour and the ring carbons at least two, so this collects
      // exactly the six ring atoms.
      if (ring.neighbors(a).size() >= 2) atoms.insert(a);
    }
    ASSERT_EQ(centres.size(), 2u);
    const std::string first = ring_cis_trans_relation(ring, centres[0], centres[1], atoms);
    EXPECT_TRUE(first == "cis" || first == "trans") << smiles;
    // 3 - x exchanges the parities 1 and 2. The reference order is left alone, so only this centre
    // is inverted.
    ring.atoms[size_t(centres[0])].chirality = uint8_t(3 - ring.atoms[size_t(centres[0])].chirality);
    const std::string second = ring_cis_trans_relation(ring, centres[0], centres[1], atoms);
    EXPECT_NE(first, second) << smiles;
    EXPECT_TRUE(second == "cis" || second == "trans") << smiles;
  }
  // Atoms 1 and 4 bear the methyls, 0 and 5, and the set lists the ring without them. With no
  // parity on either centre the relation is empty rather than a guess.
  MoleculeGraph plain = parse_smiles("CC1CCC(C)CC1");
  EXPECT_EQ(ring_cis_trans_relation(plain, 1, 4, {1, 2, 3, 4, 6, 7}), "");
}

// Puts the stereo elements in front of the group they describe. Several can be passed by joining
// their strings. Nothing is escaped, so the pieces must already be valid XML.
std::string tree(const std::string& stereo, const std::string& group) {
  return "<molecule><wordRule wordRule=\"simple\"><word type=\"full\"><root>" + stereo + group +
         "</root></word></wordRule></molecule>";
}
// extra is appended straight after the type attribute, so it must begin with its own space.
std::string stereo(const char* type, const char* text, const char* extra = "") {
  return std::string("<stereoChemistry type=\"") + type + "\"" + extra + ">" + text + "</stereoChemistry>";
}
// labels gives one slash-separated entry per SMILES atom, in order, and a blank entry leaves an
// atom without a locant. For "CC(O)CC" with "1/2//3/4" the blank third entry is the oxygen, so
// locant 2 is the carbinol carbon.
std::string group(const char* smiles, const char* labels) {
  return std::string("<group type=\"chain\" value=\"") + smiles + "\" labels=\"" + labels + "\">g</group>";
}

TEST(NameStereoDriver, NamesGiveTheirConfigurations) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  struct Case {
    std::string xml, expected;
  };
  // The last case numbers against the atom order: "5/4/3/2//1/" gives the first atom locant 5 and
  // the last ring carbon locant 1. It passes only if descriptors go by label and not by position.
  const std::vector<Case> cases = {
      {tree(stereo("cisOrTrans", "trans", " value=\"trans\""), group("CC=CC", "1/2/3/4")), "C/C=C/C"},
      {tree(stereo("cisOrTrans", "cis", " value=\"cis\""), group("CC=CC", "1/2/3/4")), "C/C=C\\C"},
      {tree(stereo("stereochemistryBracket", "(cis)"), group("CC1CCCCC1C", "/1/2/3/4/5/6/")), "C[C@H]1CCCC[C@H]1C"},
      {tree(stereo("stereochemistryBracket", "(2R)"), group("CC(O)CC", "1/2//3/4")), "C[C@@H](O)CC"},
      {tree(stereo("stereochemistryBracket", "(2S)"), group("CC(O)CC", "1/2//3/4")), "C[C@H](O)CC"},
      {tree(stereo("stereochemistryBracket", "(2E)"), group("CC=CCC", "1/2/3/4/5")), "C/C=C/CC"},
      {tree(stereo("stereochemistryBracket", "(Z)"), group("CC=CCC", "1/2/3/4/5")), "C/C=C\\CC"},
      {tree(stereo("stereochemistryBracket", "(2E,4Z)"), group("CC=CC=CC", "1/2/3/4/5/6")), "C/C=C/C=C\\C"},
      {tree(stereo("stereochemistryBracket", "(2Z,4Z)"), group("CC=CC=CC", "1/2/3/4/5/6")), "C/C=C\\C=C/C"},
      {tree(stereo("stereochemistryBracket", "(2E,4E)"), group("CC=CC=CC", "1/2/3/4/5/6")), "C/C=C/C=C/C"},
      {tree(stereo("stereochemistryBracket", "(2R,3S)"), group("CC(O)C(O)C", "1/2//3//4")), "C[C@@H](O)[C@@H](O)C"},
      {tree(stereo("stereochemistryBracket", "(2R,3R)"), group("CC(O)C(O)C", "1/2//3//4")), "C[C@@H](O)[C@H](O)C"},
      {tree(stereo("stereochemistryBracket", "(R)"), group("CC(O)CC", "1/2//3/4")), "C[C@@H](O)CC"},
      {tree(stereo("stereochemistryBracket", "(1R,2S)"), group("C1CCC(O)C1O", "5/4/3/2//1/")),
       "O[C@@H]1CCC[C@@H]1O"},
  };
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const Case& c : cases) {
    const fixture::Built b = fixture::build_tree_xml(c.xml);
    EXPECT_EQ(b.error, "") << c.xml;
    pairs.push_back({b.smiles, c.expected});
  }
  fixture::expect_rdkit_equal(pairs);
  // trans-1,2-dimethylcyclohexane: either enantiomer of the trans pair, never the meso form.
  const fixture::Built trans =
      fixture::build_tree_xml(tree(stereo("cisOrTrans", "trans", " value=\"trans\""), group("CC1CCCCC1C", "/1/2/3/4/5/6/")));
  // A bare trans fixes how the two centres relate, not which enantiomer is meant, so matching
  // either reference is enough.
  const std::vector<bool> same =
      fixture::rdkit_equal({{trans.smiles, "C[C@H]1CCCC[C@@H]1C"}, {trans.smiles, "C[C@@H]1CCCC[C@H]1C"}});
  EXPECT_TRUE(same[0] || same[1]) << trans.smiles;
}

TEST(NameStereoDriver, NamedErrors) {
  const std::string d = "ZODEV port: deferred feature: ";
  struct Case {
    std::string xml, error;
  };
  // The driver words some failures differently from the stamping functions. On propan-2-ol, and
  // for a second descriptor on locant 2, it reports a locant it cannot assign, where stamp_atom_rs
  // by itself speaks of a non-stereogenic atom or a conflicting re-assignment.
  const std::vector<Case> cases = {
      {tree(stereo("stereochemistryBracket", "(2R)"), group("CC(O)C", "1/2//3")), d + "unable to assign stereo locant '2'"},
      {tree(stereo("stereochemistryBracket", "(2R,2S)"), group("CC(O)CC", "1/2//3/4")),
       d + "unable to assign stereo locant '2'"},
      {tree(stereo("stereochemistryBracket", "(foo)"), group("CC(O)CC", "1/2//3/4")),
       d + "unsupported stereo descriptor in '(foo)'"},
      {tree(stereo("stereochemistryBracket", "rel-(M)"), group("CC(O)CC", "1/2//3/4")),
       d + "rac-/rel- on an axial, helical or planar descriptor in 'rel-(M)'"},
      {tree(stereo("stereochemistryBracket", "(E)"), group("CCCC", "1/2/3/4")),
       d + "unlocanted E/Z descriptor with no free stereogenic double bond to apply it to"},
      {tree(stereo("cisOrTrans", "trans", " value=\"trans\""), group("CC(C)=CC", "1/2//3/4")),
       d + "could not find a single unambiguous alkene bond for bare cis/trans 'trans'"},
      {tree(stereo("dlStereochemistry", "D", " value=\"d\""), group("CC(O)CC", "1/2//3/4")),
       d + "D/L stereochemistry before unsupported group type 'chain'"},
      {tree(stereo("epiStereochemistry", "2-epi"), group("CC(O)CC", "1/2//3/4")),
       "ZODEV port: the epi- prefix names position 2, which is not a defined stereocentre"},
  };
  for (const Case& c : cases) EXPECT_EQ(fixture::build_tree_xml(c.xml).error, c.error) << c.xml;
  // An unlocanted R with no free centre is set aside as "Ra" for the axial step.
  BuildState state;
  // The build steps are run by hand here because the test inspects the BuildState afterwards. The
  // group's fragment has to be built before build_molecule, and root must outlive that call, which
  // gets only a raw pointer.
  std::unique_ptr<PtNode> root = parse_tree_from_xml(tree(stereo("stereochemistryBracket", "(R)"), group("CCCC", "1/2/3/4")));
  fixture::build_group_fragments(state, *root);
  build_molecule(state, root.get());
  EXPECT_EQ(state.deferred_axial_descriptors, (std::vector<std::string>{"Ra"}));
  EXPECT_TRUE(state.has_deferred_axial_descriptors);
}

}  // namespace
}  // namespace quorvane::naming

namespace quorvane::naming {
namespace {

// Finds the first single bond outside a ring between two aromatic atoms and returns its lower or
// higher atom id. Two calls, one with low true and one with false, give both ends of the same
// bond; -1 means there is none.
int32_t biaryl_axis_atom(const MoleculeGraph& g, bool low) {
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    if (r.order == 1 && g.atoms[size_t(r.atom1)].aromatic && g.atoms[size_t(r.atom2)].aromatic &&
        g.bond_in_ring(r.atom1, r.atom2) == false)
      return low ? std::min(r.atom1, r.atom2) : std::max(r.atom1, r.atom2);
  }
  return -1;
}

TEST(NameStereoAxial, BarrierEstimates) {
  struct Row {
    const char* smiles;
    double barrier;
    int cls;
    bool stable;
  };
  // The barrier grows with the ortho groups: none, four methyls, four tert-butyls. Stability is a
  // matter of the barrier alone. The tetramethyl biaryl counts as stable although each ring
  // carries two equal ortho groups and the axis has no handedness.
  for (const Row& r : {Row{"c1ccccc1-c1ccccc1", 4.53, 1, false}, Row{"Cc1cccc(C)c1-c1c(C)cccc1C", 25.25, 2, true},
                       Row{"CC(C)(C)c1cccc(C(C)(C)C)c1-c1c(C(C)(C)C)cccc1C(C)(C)C", 59.49, 3, true}}) {
    const MoleculeGraph g = parse_smiles(r.smiles);
    const AxisAssessment a = assess_stereogenic_axis(g, biaryl_axis_atom(g, true), biaryl_axis_atom(g, false));
    EXPECT_EQ(a.bond_type, "biaryl") << r.smiles;
    // The tolerance of 1e-9 ties the estimate to the two decimals listed, so a value such as
    // 25.252 would fail.
    EXPECT_NEAR(a.barrier, r.barrier, 1e-9) << r.smiles;
    EXPECT_EQ(a.stability_class, r.cls) << r.smiles;
    EXPECT_EQ(is_stable_axis(a), r.stable) << r.smiles;
  }
  const MoleculeGraph alkyl = parse_smiles("c1ccccc1C(C)CC");
  int32_t ring_atom = -1, chain_atom = -1;
  for (int32_t b : alkyl.bond_slots()) {
    const BondRecord& r = alkyl.bonds[size_t(b)];
    // Selects the bond with an aromatic atom at one end only, the one between ring and side chain,
    // which must not count as a stable axis.
    if (alkyl.atoms[size_t(r.atom1)].aromatic != alkyl.atoms[size_t(r.atom2)].aromatic)
      ring_atom = r.atom1, chain_atom = r.atom2;
  }
  EXPECT_FALSE(is_stable_axis(assess_stereogenic_axis(alkyl, ring_atom, chain_atom)));
  // An unknown label falls back to a size of 7.0 instead of raising an error.
  EXPECT_EQ(ortho_size("no such label"), 7.0);
}

// Turns a refusal into its message, with an empty string for success. The graph is taken by
// reference, so an element set by one call is still set in the next.
std::string error_of(MoleculeGraph& g, const std::vector<std::string>& texts) {
  try {
    apply_unlocanted_element_descriptors(g, texts);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(NameStereoAxial, UnlocantedDescriptorsFindTheirElement) {
  const std::string d = "ZODEV port: deferred feature: ";
  for (const char* text : {"Ra", "Sa"}) {
    // Each ring has a methyl and a chlorine next to the axis. The unlike pair makes the axis
    // stereogenic, and the four ortho groups hinder its rotation.
    MoleculeGraph g = parse_smiles("Cc1cccc(Cl)c1-c1c(C)cccc1Cl");
    ASSERT_EQ(error_of(g, {text}), "") << text;
    ASSERT_EQ(g.stereo_elements.size(), 1u);
    EXPECT_EQ(stereo_element_descriptor_text(g, g.stereo_elements[0]), text);
    EXPECT_EQ(stereo_element_fingerprint(g).size(), 1u);
    // The element is taken: a second descriptor finds nothing free.
    EXPECT_EQ(error_of(g, {"Ra"}), d + "unlocanted 'Ra' with no free stereogenic axis, helix or plane to apply it to");
  }
  // Three rings in a row give two axes, each flanked by methyl and chlorine on both sides. With
  // two equal candidates the descriptor is refused, not given to the first.
  MoleculeGraph two = parse_smiles("Cc1cccc(Cl)c1-c1c(C)c(Cl)c(-c2c(C)cccc2Cl)c(C)c1Cl");
  EXPECT_EQ(error_of(two, {"Sa"}), d + "unlocanted 'Sa' is ambiguous: 2 candidate elements");
  // Plain biphenyl is the 4.53 row of BarrierEstimates, too freely turning to offer an axis, and
  // it has no plane for Rp either. An empty list of descriptors is no error.
  MoleculeGraph biphenyl = parse_smiles("c1ccccc1-c1ccccc1");
  EXPECT_EQ(error_of(biphenyl, {"Ra"}), d + "unlocanted 'Ra' with no free stereogenic axis, helix or plane to apply it to");
  EXPECT_EQ(error_of(biphenyl, {"Rp"}), d + "unlocanted 'Rp' with no free stereogenic axis, helix or plane to apply it to");
  EXPECT_EQ(error_of(biphenyl, {}), "");
}

}  // namespace
}  // namespace quorvane::naming

namespace quorvane::naming {
namespace {

// The label string ends with a space, so unlike stereo() this helper takes extra without a leading
// one. The blank first and last labels are the oxygen and the methyl carbon.
std::string cyclohexanol(const char* extra) {
  return std::string("<group type=\"ring\" value=\"OC1CCCCC1C\" labels=\"/1/2/3/4/5/6/\" ") + extra + ">g</group>";
}

TEST(NameStereoDriver, AlphaBetaRacemicAndEnt) {
  // Alpha and beta name faces of the ring, which have a meaning only once a direction round it is
  // fixed. Passing an empty string instead leaves the attribute out and brings the error tested
  // below.
  const char* ordering = "alphaBetaClockWiseAtomOrdering=\"1/2/3/4/5/6\"";
  const fixture::Built alpha = fixture::build_tree_xml(
      tree(stereo("alphaOrBeta", "1alpha", " locant=\"1\" value=\"alpha\""), cyclohexanol(ordering)));
  const fixture::Built beta = fixture::build_tree_xml(
      tree(stereo("alphaOrBeta", "1beta", " locant=\"1\" value=\"beta\""), cyclohexanol(ordering)));
  ASSERT_EQ(alpha.error, "");
  ASSERT_EQ(beta.error, "");
  EXPECT_NE(alpha.smiles, beta.smiles);
  int32_t c1 = -1;
  for (int32_t a : alpha.graph.atom_slots())
    if (alpha.graph.atoms[size_t(a)].chirality) c1 = a;
  ASSERT_GE(c1, 0);
  EXPECT_EQ(alpha.graph.reference_order(c1).size(), 3u);  // the implicit hydrogen never stays in the order
  // xi states that the configuration is unknown, so the name must build with no centre marked.
  const fixture::Built xi =
      fixture::build_tree_xml(tree(stereo("alphaOrBeta", "1xi", " locant=\"1\" value=\"xi\""), cyclohexanol(ordering)));
  EXPECT_EQ(xi.smiles.find('@'), std::string::npos);
  const std::string d = "ZODEV port: deferred feature: ";
  EXPECT_EQ(fixture::build_tree_xml(tree(stereo("alphaOrBeta", "1beta", " locant=\"1\" value=\"beta\""), cyclohexanol("")))
                .error,
            d + "identified fragment is not known to be able to support alpha/beta stereochemistry");
  EXPECT_EQ(fixture::build_tree_xml(tree(stereo("alphaOrBeta", "beta", " value=\"beta\""), cyclohexanol(ordering))).error,
            d + "alpha/beta stereochemistry without a locant");
  // Locant 4 exists, but it is a CH2 of the ring and no centre, so the descriptor finds nothing to
  // set.
  EXPECT_EQ(fixture::build_tree_xml(tree(stereo("alphaOrBeta", "4beta", " locant=\"4\" value=\"beta\""), cyclohexanol(ordering)))
                .error,
            d + "could not find the atom alpha/beta '4' refers to");

  // rac- with one unspecified candidate: R and a racemic group.
  const fixture::Built rac = fixture::build_tree_xml(tree(stereo("RAC", "rac"), group("CC(O)CC", "1/2//3/4")));
  ASSERT_EQ(rac.error, "");
  int32_t centre = -1;
  for (int32_t a : rac.graph.atom_slots())
    if (rac.graph.atoms[size_t(a)].chirality) centre = a;
  ASSERT_GE(centre, 0);
  EXPECT_EQ(rac.graph.stereo_group(centre), pack_stereo_group(1, 1));
  // ent- inverts what the descriptors set.
  const fixture::Built r = fixture::build_tree_xml(tree(stereo("stereochemistryBracket", "(2R)"), group("CC(O)CC", "1/2//3/4")));
  const fixture::Built ent = fixture::build_tree_xml(
      tree(stereo("entStereochemistry", "ent") + stereo("stereochemistryBracket", "(2R)"), group("CC(O)CC", "1/2//3/4")));
  const fixture::Built s = fixture::build_tree_xml(tree(stereo("stereochemistryBracket", "(2S)"), group("CC(O)CC", "1/2//3/4")));
  // Comparing strings is enough because both trees build the same skeleton in the same atom order.
  // The check that R and S differ keeps this from passing when the SMILES carries no stereo at
  // all.
  EXPECT_EQ(ent.smiles, s.smiles);
  EXPECT_NE(r.smiles, s.smiles);
}

}  // namespace
}  // namespace quorvane::naming

namespace quorvane::naming {
namespace {

// C3 lies between two groups that differ only in being R and S, so its r or s has a meaning only
// together with C2 and C4. The two expected SMILES differ at C3 alone.
TEST(NameStereoDriver, PseudoAsymmetricCentreSolvedByTheMaskSearch) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  const fixture::Built r = fixture::build_tree_xml(
      tree(stereo("stereochemistryBracket", "(2R,3r,4S)"), group("CC(O)C(O)C(C)O", "1/2//3//4/5/")));
  const fixture::Built s = fixture::build_tree_xml(
      tree(stereo("stereochemistryBracket", "(2R,3s,4S)"), group("CC(O)C(O)C(C)O", "1/2//3//4/5/")));
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(s.error, "");
  fixture::expect_rdkit_equal({{r.smiles, "C[C@@H](O)[C@H](O)[C@H](C)O"}, {s.smiles, "C[C@@H](O)[C@@H](O)[C@H](C)O"}});
}

}  // namespace
}  // namespace quorvane::naming

namespace quorvane::naming {
namespace {

// The two centres of butane-2,3-diol differ only by their stereo: each stamp must
// read its label off its own atom, or (2R,3R) comes out meso.
TEST(NameStereoStamping, SymmetricCentresKeepTheirOwnLabels) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  std::string args;
  for (const char* want : {"RS", "RR", "SS", "SR"}) {
    MoleculeGraph g = parse_smiles("CC(O)C(O)C");
    std::vector<int32_t> c;
    // Hydrogens are implicit here, so three neighbours pick out the two carbinol carbons, in slot
    // order.
    for (int32_t a : g.atom_slots())
      if (g.atoms[size_t(a)].elem == 6 && g.neighbors(a).size() == 3) c.push_back(a);
    ASSERT_EQ(c.size(), 2u);
    // The first centre is stamped while the second is still unset, and the second when the first
    // is already fixed. Both orders of unlike letters are tried because the result must not depend
    // on that sequence.
    stamp_atom_rs(g, c[0], want[0]);
    stamp_atom_rs(g, c[1], want[1]);
    args += " '" + write_smiles(g) + "'";
  }
  const auto r = test::run_python(
      "import sys\nfrom rdkit import Chem\nfrom rdkit.Chem import rdCIPLabeler\n"
      "for s in sys.argv[1:]:\n"
      "    m = Chem.MolFromSmiles(s); rdCIPLabeler.AssignCIPLabels(m)\n"
      "    print(''.join(sorted(a.GetProp('_CIPCode') for a in m.GetAtoms() if a.HasProp('_CIPCode'))))\n",
      args);
  // The letters are sorted within each molecule, so the stamps "SR" also print as RS. Both are the
  // same meso compound, and atom order in the SMILES does not matter.
  EXPECT_EQ(r.output, "RS\nRR\nSS\nRS\n");
}

}  // namespace
}  // namespace quorvane::naming
