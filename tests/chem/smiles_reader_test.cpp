/*
 * Checks the SMILES reader at two depths. built() stops at the graph made straight from the
 * tokens, where atom and bond ids still follow the text, so tests can index atoms and bonds by
 * position. parse_smiles runs the whole reader, which also folds hydrogens, sets radicals,
 * resolves double-bond and allene stereo and renumbers the atoms canonically, so tests of its
 * result compare totals or search the graph instead. Error tests go through parse_smiles and
 * compare the kind of exception as well as its message.
 */
#include "chem/smiles_reader.h"

#include "support/sanitized_build.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

using namespace quorvane;

namespace {

// The graph exactly as the builder makes it: ids in text order.
MoleculeGraph built(const std::string& smiles) {
  SmilesBuilder b(tokenize_smiles(smiles));
  return build_smiles_graph(b);
}

int count_bonds(const MoleculeGraph& g, uint8_t order) {
  int n = 0;
  for (int32_t b : g.bond_slots()) n += g.bonds[size_t(b)].order == order;
  return n;
}

// The prefix records which exception type was caught, so a case fails if the right message arrives
// with the wrong type. An exception outside these two types is not turned into text and ends the
// test as a failure.
std::string error_of(const std::string& smiles) {
  try {
    parse_smiles(smiles);
  } catch (const std::invalid_argument& e) {
    return std::string("invalid: ") + e.what();
  } catch (const std::out_of_range& e) {
    return std::string("range: ") + e.what();
  }
  return "ok";
}

}  // namespace

TEST(SmilesReader, EverySyntaxErrorHasItsOwnText) {
  // Positions in the messages count characters from 0: in "s12c12" the second '1' is character 4,
  // and in "C1C1" it is character 3.
  const std::pair<const char*, const char*> cases[] = {
      {"C[CH3", "invalid: unterminated '[' bracket atom"},
      {"C%(12C", "invalid: '%(...)' ring closure needs digits and ')'"},
      {"C%()C", "invalid: '%(...)' ring closure needs digits and ')'"},
      {"C%1", "invalid: '%...' ring closure needs two digits"},
      {"C%a1", "invalid: '%...' ring closure needs two digits"},
      {"CX", "invalid: unexpected character 'X'"},
      {"H", "invalid: unexpected character 'H'"},
      {"C[13]", "invalid: empty bracket atom has no symbol"},
      {"[]", "invalid: empty bracket atom has no symbol"},
      {"[+]", "invalid: expected element symbol"},
      {"[Xx]", "invalid: unknown element symbol 'X'"},
      // What follows the atom's fields is not dropped: "[sx]" is no sulfur.
      {"[sx]", "invalid: unexpected 'x' in bracket atom"},
      {"[CH3x]", "invalid: unexpected 'x' in bracket atom"},
      {"[C+1+]", "invalid: unexpected '+' in bracket atom"},
      {"C=#C", "invalid: two consecutive bond symbols"},
      {"=C", "invalid: bond symbol with no preceding atom"},
      {"C.=C", "invalid: bond symbol with no preceding atom"},
      {"1C", "invalid: ring closure with no preceding atom"},
      {"C(C", "invalid: unclosed '(' branch"},
      {"C)C", "invalid: unexpected ')'"},
      {"C1CC", "invalid: unclosed ring(s)"},
      {"C11", "invalid: bond endpoints must differ"},
      // A closure between atoms already bonded would give a double edge that no
      // ring perception can make sense of.
      {"s12c12", "invalid: ring closure 1 at position 4 bonds two atoms that are already bonded"},
      {"C12C12", "invalid: ring closure 1 at position 4 bonds two atoms that are already bonded"},
      {"c12c1 2", "invalid: ring closure 1 at position 4 bonds two atoms that are already bonded"},
      {"C1C1", "invalid: ring closure 1 at position 3 bonds two atoms that are already bonded"},
      {"C%(99999999999)C", "range: ring closure number too large"},
      {"[99999999999C]", "range: isotope number too large"},
  };
  for (const auto& [smiles, text] : cases) EXPECT_EQ(error_of(smiles), text) << smiles;
}

TEST(SmilesReader, OversizedBracketFieldsAreRefusedNotWrapped) {
  // Two kinds of refusal are told apart: "invalid" when the number was read but does not fit the
  // atom's field, "range" when the number itself is too large to read. In "[C++2147483647]" the
  // digits alone would still fit an int; the two signs count as well, and 2 + 2147483647 passes
  // the limit.
  const std::pair<const char*, const char*> cases[] = {
      {"[70000C]", "invalid: bracket atom isotope out of range"},
      {"[32768C]", "invalid: bracket atom isotope out of range"},
      {"[C+200]", "invalid: bracket atom charge out of range"},
      {"[C-129]", "invalid: bracket atom charge out of range"},
      {"[C++2147483647]", "range: charge number too large"},
      {"[CH128]", "invalid: bracket atom hydrogen count out of range"},
      {"[CH99999999999]", "range: hydrogen count number too large"},
      {"[C:99999999999]", "range: atom class number too large"},
  };
  for (const auto& [smiles, text] : cases) EXPECT_EQ(error_of(smiles), text) << smiles;
  // The widest values that fit are kept as written; a mass number that fits the
  // field but that no nuclide has is refused as well.
  EXPECT_EQ(error_of("[32767C]"), "invalid: no nuclide of C has the mass number 32767");
  // This has to use built(): parse_smiles also checks that the nuclide exists and would refuse
  // mass number 999.
  MoleculeGraph g = built("[999CH127+127:2147483647]");
  EXPECT_EQ(g.atoms[0].iso, 999);
  EXPECT_EQ(g.atoms[0].charge, 127);
  EXPECT_EQ(g.atoms[0].explicit_h, 127);
  EXPECT_EQ(g.atoms[0].atom_map, 2147483647);
}

TEST(SmilesReader, BracketAtomFields) {
  // The dots keep the atoms unbonded, so a[i] is the i-th bracket counted from 0. Repeated signs
  // and a following number add up: "++2" is 2 + 2 = 4, and "--1" further down is -2 - 1 = -3. "H?"
  // is stored as -1, which keeps an unknown hydrogen count distinct from a stated 0.
  MoleculeGraph g = built("[13CH3-:2].[N++2].[CH?].[se].[x].[C@TH2H].[Cl].[2H]");
  const AtomRecord* a = g.atoms.data();
  EXPECT_EQ(a[0].iso, 13);
  EXPECT_EQ(a[0].explicit_h, 3);
  EXPECT_EQ(a[0].charge, -1);
  EXPECT_EQ(a[0].atom_map, 2);
  EXPECT_EQ(a[1].charge, 4);
  EXPECT_EQ(a[2].explicit_h, -1);
  EXPECT_EQ(a[3].elem, 34);
  EXPECT_TRUE(a[3].aromatic);
  EXPECT_EQ(a[4].elem, 0);
  EXPECT_TRUE(a[4].aromatic);
  EXPECT_EQ(a[5].chirality, 2);
  EXPECT_EQ(a[5].explicit_h, 0);
  EXPECT_EQ(a[6].elem, 17);
  EXPECT_EQ(a[6].explicit_h, 0);
  // An H that stands where the symbol belongs is the element itself, not a hydrogen count, so
  // "[2H]" is deuterium.
  EXPECT_EQ(a[7].elem, 1);
  EXPECT_EQ(a[7].iso, 2);
  EXPECT_EQ(built("[N--1]").atoms[0].charge, -3);
  EXPECT_EQ(built("[Fe+3]").atoms[0].charge, 3);
}

TEST(SmilesReader, AromaticTwoLetterSymbols) {
  // The second letter must be taken as part of the symbol: "[sb]" is antimony, not sulfur followed
  // by a stray 'b'. "[sbH]" checks that a hydrogen count is still read after such a symbol.
  const std::pair<const char*, int> cases[] = {{"[se]", 34}, {"[te]", 52}, {"[as]", 33}, {"[sb]", 51}, {"[sbH]", 51}};
  for (const auto& [smiles, z] : cases) {
    const MoleculeGraph g = built(smiles);
    EXPECT_EQ(g.atoms[0].elem, z) << smiles;
    EXPECT_TRUE(g.atoms[0].aromatic) << smiles;
  }
  EXPECT_EQ(built("[sbH]").atoms[0].explicit_h, 1);
}

TEST(SmilesReader, RingLabels) {
  // The spellings of a label are compared by number, so "%05" is closed by a plain "5". Each text
  // is a three-membered ring: two bonds along the chain plus one closure.
  for (const char* s : {"C%10CC%10", "C%(10)CC%(10)", "C%(123)CC%(123)", "C%05CC5"}) {
    MoleculeGraph g = built(s);
    EXPECT_EQ(g.live_bond_count, 3) << s;
  }
  // A dot ends the chain but leaves ring labels open, so the closure is the one bond here.
  EXPECT_EQ(built("C1.C1").live_bond_count, 1);
  // Six atoms in a row give five chain bonds, and label 1 closes twice: 5 + 2 = 7.
  EXPECT_EQ(built("C1CC1C1CC1").live_bond_count, 7);  // a closed label may be opened again
}

TEST(SmilesReader, BondsBetweenAtoms) {
  MoleculeGraph benzene = built("c1ccccc1");
  EXPECT_EQ(benzene.live_bond_count, 6);
  for (int32_t b : benzene.bond_slots()) {
    EXPECT_EQ(benzene.bonds[size_t(b)].bond_type, BT_AROMATIC);
    EXPECT_TRUE(benzene.bonds[size_t(b)].aromatic);
  }
  MoleculeGraph biphenyl = built("c1ccccc1-c1ccccc1");
  // Bond ids follow the text: the first ring takes 0 to 4 for its chain and 5 for its closure, so
  // the written '-' is bond 6. Without that '-', two aromatic neighbours would be joined by an
  // aromatic bond.
  EXPECT_EQ(biphenyl.bonds[6].bond_type, BT_SINGLE);
  EXPECT_FALSE(biphenyl.bonds[6].aromatic);

  // A bond symbol may stand at either end of a closure, before the opening label or before the
  // closing one.
  EXPECT_EQ(count_bonds(built("C=1CCCC1"), 2), 1);
  EXPECT_EQ(count_bonds(built("C1CCCC=1"), 2), 1);
  EXPECT_EQ(count_bonds(built("C=1CCCC#1"), 3), 1);  // the closing label wins
  // A symbol before '(' holds for the first atom in the branch and also for the atom after it, so
  // both bonds come out double.
  EXPECT_EQ(count_bonds(built("C=(O)C"), 2), 2);
  EXPECT_EQ(built("C()C").live_bond_count, 1);

  // A bond symbol still waiting for its second atom is dropped at the dot, without an error.
  MoleculeGraph two = built("C=.C");
  EXPECT_EQ(two.live_atom_count, 2);
  EXPECT_EQ(two.live_bond_count, 0);
  // The branch opens before there is an atom to return to, so the second carbon has nothing to
  // bond to.
  EXPECT_EQ(built("(C)C").live_bond_count, 0);
  // White space inside the text is skipped and does not separate atoms; only the dot does that.
  EXPECT_EQ(built("C C").live_bond_count, 1);
  EXPECT_EQ(built(" \tC\nC ").live_atom_count, 2);
}

TEST(SmilesReader, ReferenceOrdersFollowTheText) {
  MoleculeGraph a = built("F[C@H](Cl)Br");
  // Atoms are F 0, C 1, Cl 2, Br 3. The bracket hydrogen is a count and has no id, so three
  // references remain. '@' is stored as 2 and '@@' as 1 when no swap is needed.
  EXPECT_EQ(a.reference_order(1), (std::vector<int32_t>{0, 2, 3}));
  EXPECT_EQ(a.atoms[1].chirality, 2);
  // A hydrogen written first is stored after the first reference: one swap.
  MoleculeGraph b = built("[C@H](F)(Cl)Br");
  EXPECT_EQ(b.reference_order(0), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(b.atoms[0].chirality, 1);
  // Ring-closure partners stand directly after the preceding atom.
  MoleculeGraph c = built("C[C@H]1CCC1");
  // The closure partner, atom 4, is met last in the text but takes the place of its label at the
  // centre, ahead of the chain atom 2.
  EXPECT_EQ(c.reference_order(1), (std::vector<int32_t>{0, 4, 2}));
  MoleculeGraph d = built("C[C@@]12CCC1CC2");
  // With two labels the partners follow the order of the labels at the centre: label 1 is closed
  // by atom 4 and label 2 by atom 6.
  EXPECT_EQ(d.reference_order(1), (std::vector<int32_t>{0, 4, 6, 2}));
  EXPECT_EQ(built("N[C@@H](C)C(=O)O").atoms[1].chirality, 1);
}

TEST(SmilesReader, DirectionMarksOnClosuresReadFromTheClosingAtom) {
  // The four chain bonds are 0 to 3, so the closure is bond 4. On this ring the same '/' gives
  // opposite marks at the opening and at the closing label.
  EXPECT_EQ(built("C/1CCCC1").bonds[4].stereo, BS_DOWN);
  EXPECT_EQ(built("C1CCCC/1").bonds[4].stereo, BS_UP);
  EXPECT_EQ(built("C/1.F1").bonds[0].stereo, BS_UP);
  EXPECT_EQ(built("F/C=C/F").bonds[0].stereo, BS_UP);
  EXPECT_EQ(built("F/C=C/F").bonds[2].stereo, BS_UP);
}

TEST(SmilesReader, ExtractSmilesToken) {
  EXPECT_EQ(extract_smiles_token("  \r\nCCO ethanol\n"), "CCO");
  // The name is dropped, but a tail between two bars is kept and joined by one space, whatever
  // white space stood before it.
  EXPECT_EQ(extract_smiles_token("*C\t |$_R1;$| name"), "*C |$_R1;$|");
  EXPECT_EQ(extract_smiles_token("CC |unclosed"), "CC");
  EXPECT_EQ(extract_smiles_token(" \t\r\n"), "");
}

TEST(SmilesReader, SplitCxsmilesTail) {
  auto [s1, t1] = split_cxsmiles_tail("CC |$_R1$|");
  EXPECT_EQ(s1, "CC");
  EXPECT_EQ(t1, "$_R1$");
  // One bar cannot both open and close a tail, so the text comes back whole, space included.
  auto [s2, t2] = split_cxsmiles_tail("CC |");
  EXPECT_EQ(s2, "CC |");
  EXPECT_TRUE(t2.empty());
  auto [s3, t3] = split_cxsmiles_tail("C|C");
  EXPECT_EQ(s3, "C|C");
  EXPECT_TRUE(t3.empty());
}

TEST(SmilesReader, EmptyTextGivesAnEmptyGraph) {
  EXPECT_EQ(parse_smiles("").live_atom_count, 0);
  EXPECT_EQ(parse_smiles(" \t ").live_atom_count, 0);
  // A tail without any atoms before it is accepted and does not fail on references to atoms.
  EXPECT_EQ(parse_smiles(" |$R$|").live_atom_count, 0);
}

TEST(SmilesReader, DeepNestingAndManyRingsStayOffTheCallStack) {
  const int depth = test::scaled(200000, 8);
  std::string deep;
  for (int i = 0; i < depth; ++i) deep += "C(";
  deep += "C";
  for (int i = 0; i < depth; ++i) deep += ")";
  MoleculeGraph g = built(deep);
  // Each "C(" adds one atom and the innermost C one more: at depth 2, "C(C(C))" has three. A
  // reader that called itself for each '(' would need a stack frame per level.
  EXPECT_EQ(g.live_atom_count, depth + 1);

  // One atom opening 5000 closures that 5000 separate atoms close.
  std::string rings = "C";
  for (int i = 0; i < 5000; ++i) rings += "%(" + std::to_string(i + 1) + ")";
  for (int i = 0; i < 5000; ++i) rings += ".C%(" + std::to_string(i + 1) + ")";
  // The dots rule out chain bonds, so every bond counted is a closure.
  EXPECT_EQ(built(rings).live_bond_count, 5000);

  // The whole reader on a smaller nest (the later stages cost more per atom).
  const int levels = test::scaled(1000, 4);
  std::string nest;
  for (int i = 0; i < levels; ++i) nest += "C(";
  nest += "C";
  for (int i = 0; i < levels; ++i) nest += ")";
  EXPECT_EQ(parse_smiles(nest).live_atom_count, levels + 1);
}

namespace {

int radical_total(const MoleculeGraph& g) {
  int n = 0;
  for (int32_t a : g.atom_slots()) n += g.atoms[size_t(a)].radical;
  return n;
}

// Returns the mark of the first double bond found. Zero means either an unmarked double bond or
// none at all, so use it on structures with exactly one.
uint8_t double_bond_mark(const MoleculeGraph& g) {
  for (int32_t b : g.bond_slots())
    if (g.bonds[size_t(b)].order == 2) return g.bonds[size_t(b)].stereo;
  return 0;
}

}  // namespace

TEST(SmilesReader, FinishedGraph) {
  // Bracket atoms short of hydrogens become radicals, isolated atoms never.
  EXPECT_EQ(radical_total(parse_smiles("C[CH2]")), 1);
  EXPECT_EQ(radical_total(parse_smiles("[CH2]")), 0);
  // Two hydrogens and one bond leave a neutral carbon one short of four; here the positive charge
  // accounts for the gap.
  EXPECT_EQ(radical_total(parse_smiles("C[CH2+]")), 0);
  EXPECT_EQ(radical_total(parse_smiles("CO[O]")), 1);
  // A ligand whose hydrogens are all stated gives the metal a lone pair, not an
  // unpaired electron; one short of them on a metal still is a radical.
  EXPECT_EQ(radical_total(parse_smiles("[NH3][Pt]([NH3])(Cl)Cl")), 0);
  EXPECT_EQ(radical_total(parse_smiles("[OH2][Fe]")), 0);
  EXPECT_EQ(radical_total(parse_smiles("[CH2][Li]")), 1);
  // Direction marks become the two double-bond configurations.
  const uint8_t trans = double_bond_mark(parse_smiles("F/C=C/F"));
  const uint8_t cis = double_bond_mark(parse_smiles("F/C=C\\F"));
  // Which constant stands for which geometry is left open; the test fixes only that the two
  // differ.
  EXPECT_TRUE(trans == BS_DB_CONF1 || trans == BS_DB_CONF2);
  EXPECT_TRUE(cis == BS_DB_CONF1 || cis == BS_DB_CONF2);
  EXPECT_NE(trans, cis);
  EXPECT_EQ(double_bond_mark(parse_smiles("FC=CF")), 0);
  // Explicit hydrogens fold into counts; the input order survives in input_index.
  MoleculeGraph h = parse_smiles("[H]OC([H])([H])[H]");
  EXPECT_EQ(h.live_atom_count, 2);
  MoleculeGraph order = parse_smiles("OCC");
  std::vector<int32_t> inputs;
  for (int32_t a : order.atom_slots()) inputs.push_back(order.atoms[size_t(a)].input_index);
  // The atoms are stored in canonical order, so the input indices may come in any order and are
  // sorted before the comparison.
  std::sort(inputs.begin(), inputs.end());
  EXPECT_EQ(inputs, (std::vector<int32_t>{0, 1, 2}));
  // Canonical order: "OCC" and "CCO" give the same atoms at the same ids.
  MoleculeGraph other = parse_smiles("CCO");
  for (int32_t a : order.atom_slots()) EXPECT_EQ(order.atoms[size_t(a)].elem, other.atoms[size_t(a)].elem);
}

TEST(SmilesReader, AlleneCentreBecomesACumuleneElement) {
  const MoleculeGraph g = parse_smiles("FC=[C@]=CF");
  ASSERT_EQ(g.stereo_elements.size(), 1u);
  const StereoElement& e = g.stereo_elements[0];
  EXPECT_EQ(e.kind, SE_CUMULENE);
  // The parity now lives in the stereo element, so the centre atom must no longer carry a mark or
  // references of its own.
  EXPECT_EQ(g.atoms[size_t(e.focus)].chirality, 0);
  EXPECT_TRUE(g.reference_order(e.focus).empty());
  // References: a fluorine and its end (standing for the hydrogen) on each side.
  EXPECT_EQ(g.atoms[size_t(e.ref0)].elem + g.atoms[size_t(e.ref1)].elem, 9 + 6);
  // Either reference on a side may be the fluorine, so the line above checks the sum 9 + 6 and
  // these check that one of the pair is the end carbon itself.
  EXPECT_TRUE(e.ref0 == e.end0 || e.ref1 == e.end0);
  EXPECT_TRUE(e.ref2 == e.end1 || e.ref3 == e.end1);
  const MoleculeGraph mirror = parse_smiles("FC=[C@@]=CF");
  ASSERT_EQ(mirror.stereo_elements.size(), 1u);
  EXPECT_TRUE(parse_smiles("FC=C=CF").stereo_elements.empty());
}
