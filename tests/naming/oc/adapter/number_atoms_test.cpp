/*
 * Checks how atoms of a molecule graph get their number labels, either from the locants of the
 * structure's name or by counting in canonical order. Most tests parse a SMILES string, call
 * number_atoms_by_name with a mode, a heavy-atom flag and a first number, then compare the label
 * map, which is keyed by atom slot. When no label can be given, the result carries a message
 * instead, and atom_numbering_status turns either outcome into one line of text. The last tests
 * cover structure_name and the atom budget that is applied before naming.
 */
#include "naming/oc/adapter/number_atoms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "chem/smiles_reader.h"
#include "naming/oc/fake_name_parser.h"

namespace quorvane::naming::oc {
namespace {

// Mode 0 takes locants from the name, 1 and 2 count in canonical order, and 3 asks for a
// natural-product skeleton. The first number matters to the tests of canonical order, so the
// others leave it at 1.
AtomNumberingOptions options(uint8_t mode, bool all_heavy, int first = 1) {
  AtomNumberingOptions o;
  o.mode = mode;
  o.all_heavy_atoms = all_heavy;
  o.first_number = first;
  return o;
}

// Scans slots in ascending order and skips those that are not live, so the lowest live match wins.
// A result of -1 means the element is absent; callers that index with the result must pass a
// molecule that contains it.
int32_t first_atom_of(const MoleculeGraph& g, int elem) {
  for (int32_t a = 0; a < g.atom_slot_count; ++a)
    if (g.is_atom_live(a) && g.atoms[size_t(a)].elem == elem) return a;
  return -1;
}

TEST(NumberAtoms, EthanolCarriesTheLocantsOfItsName) {
  const MoleculeGraph ethanol = parse_smiles("CCO");
  // The labels are the same for both flag values, because the oxygen has no locant to show; only
  // the noun in the status text changes.
  for (const bool all_heavy : {false, true}) {
    const AtomNumbering r = number_atoms_by_name(ethanol, options(0, all_heavy));
    EXPECT_EQ(r.mode, 0);
    EXPECT_EQ(r.message, "");
    ASSERT_EQ(r.labels.size(), 2u) << "the oxygen is no parent atom and gets no label";
    const int32_t oxygen = first_atom_of(ethanol, 8);
    // The oxygen's one neighbour in the graph is the carbon bearing the OH group, which the name
    // ethanol numbers 1.
    const int32_t c1 = ethanol.neighbors(oxygen)[0];
    EXPECT_EQ(r.labels.at(c1), "1");
    for (const auto& [atom, label] : r.labels) EXPECT_EQ(label, atom == c1 ? "1" : "2");
    EXPECT_EQ(atom_numbering_status(r, all_heavy),
              all_heavy ? "numbered 2 atoms (IUPAC locants)" : "numbered 2 carbons (IUPAC locants)");
  }
  EXPECT_EQ(number_atoms_by_name(ethanol, options(7, false)).labels, number_atoms_by_name(ethanol, options(0, false)).labels)
      << "an unknown mode is treated as the name mode";
}

// The labels of a numbering as element symbol and locant, sorted ("C1", "N").
std::vector<std::string> label_texts(const MoleculeGraph& g, const AtomNumbering& r) {
  std::vector<std::string> out;
  // Every element other than carbon is written as N, so the cases below must label only carbons
  // and nitrogens. A nitrogen whose locant is the letter N comes out as "NN", and one with locant
  // 1 as "N1".
  for (const auto& [atom, label] : r.labels) out.push_back((g.atoms[size_t(atom)].elem == 6 ? "C" : "N") + label);
  std::sort(out.begin(), out.end());
  return out;
}

// An ester's alkyl word is numbered as the word numbers it, beside the acid's
// own numbering; the nitrogen an N locant stands at is labelled N; each ion of a
// salt is numbered from its own parent.
TEST(NumberAtoms, EsterAlkylGroupsAmideNitrogensAndSaltIonsTakeTheirOwnLocants) {
  struct Case {
    const char* smiles;
    bool all_heavy;
    // Must be listed in string order to match the sorted output, with repeats kept: under that
    // order "C10" would come before "C2".
    std::vector<std::string> labels;
  };
  // Repeated entries come from separately numbered parts. In 3-ethyl 1-methyl propanedioate, ethyl
  // gives C1 and C2, methyl gives C1 and the acid chain gives C1 to C3, hence three C1, two C2 and
  // one C3. With all_heavy false the nitrogen labels drop out, while the carbons keep theirs.
  const Case cases[] = {
      {"CCOC(C)=O", false, {"C1", "C1", "C2", "C2"}},                       // ethyl acetate
      {"COC(=O)c1ccccc1", false, {"C1", "C1", "C2", "C3", "C4", "C5", "C6"}},  // methyl benzoate
      {"CCOC(=O)CC(=O)OC", false, {"C1", "C1", "C1", "C2", "C2", "C3"}},  // 3-ethyl 1-methyl propanedioate
      {"CC(=O)Oc1ccccc1C", false, {"C1", "C1", "C2", "C2", "C3", "C4", "C5", "C6"}},  // 2-methylphenyl acetate
      // A branch large enough for the naming memo keeps its locants through it.
      {"CCCCCCCCOC(C)=O", false, {"C1", "C1", "C2", "C2", "C3", "C4", "C5", "C6", "C7", "C8"}},  // octyl acetate
      {"CC(=O)NC", true, {"C1", "C2", "NN"}},                               // N-methylacetamide
      {"CC(=O)NC", false, {"C1", "C2"}},
      {"CNC(=O)NC", true, {"C2", "N1", "N3"}},                              // 1,3-dimethylurea
      {"CNC(=O)NC", false, {"C2"}},
      {"CNC(=N)NC", true, {"N1", "N3"}},                                    // 1,3-dimethylguanidine
      {"CC(=O)[O-].C[N+](C)(C)C", true, {"C1", "C1", "C2", "NN"}},       // N,N,N-trimethylmethanaminium acetate
      {"[Na+].[O-]C(=O)c1ccccc1", true, {"C1", "C2", "C3", "C4", "C5", "C6"}},  // sodium benzoate
  };
  for (const Case& c : cases) {
    const MoleculeGraph g = parse_smiles(c.smiles);
    EXPECT_EQ(label_texts(g, number_atoms_by_name(g, options(0, c.all_heavy))), c.labels) << c.smiles;
  }
  // Ethyl acetate atom by atom: the ester CH2 is ethyl's C1, the acyl carbon acetate's.
  const MoleculeGraph g = parse_smiles("CCOC(C)=O");
  const AtomNumbering r = number_atoms_by_name(g, options(0, false));
  for (int32_t o = 0; o < g.atom_slot_count; ++o) {
    // Only the ester oxygen has two neighbours; the carbonyl oxygen has one and is skipped.
    if (g.atoms[size_t(o)].elem != 8 || g.neighbors(o).size() != 2) continue;
    for (const int32_t c : g.neighbors(o)) {
      // The acyl carbon touches two oxygens and a methyl carbon, three neighbours in all, whereas
      // the ethyl CH2 touches only the oxygen and its methyl.
      const bool acyl = g.neighbors(c).size() == 3;
      EXPECT_EQ(r.labels.at(c), "1") << (acyl ? "acetate C1" : "ethyl C1");
      for (const int32_t d : g.neighbors(c))
        if (d != o && g.atoms[size_t(d)].elem == 6) EXPECT_EQ(r.labels.at(d), "2") << (acyl ? "acetate C2" : "ethyl C2");
    }
  }
}

TEST(NumberAtoms, CanonicalOrderFromTheFirstNumber) {
  const MoleculeGraph g = parse_smiles("OCC(N)[H]");
  for (const uint8_t mode : {uint8_t(1), uint8_t(2)}) {
    const AtomNumbering carbons = number_atoms_by_name(g, options(mode, false, 5));
    // Both requested modes report 1, so the result holds the mode that was applied and not the one
    // asked for.
    EXPECT_EQ(carbons.mode, 1);
    ASSERT_EQ(carbons.labels.size(), 2u);
    // The map is ordered by atom slot, so its first and last entries are the two carbons in input
    // order, numbered 5 and 6.
    EXPECT_EQ(carbons.labels.begin()->second, "5");
    EXPECT_EQ(std::prev(carbons.labels.end())->second, "6");
    EXPECT_EQ(number_atoms_by_name(g, options(mode, true)).labels.size(), 4u);  // hydrogens never
  }
}

TEST(NumberAtoms, MessagesInsteadOfLabels) {
  // The message is the expected start of the result's message, which leaves room for a reason
  // after the colon. An empty one means the call is made but nothing about its result is compared.
  struct Case {
    const char* smiles;
    uint8_t mode;
    bool all_heavy;
    const char* message;
  };
  const Case cases[] = {
      {"[Li+].[C-]#CC", 0, true, "the namer declined this structure: "},
      {"O", 0, true, "the name carries no locants for these atoms (a one-atom or wholly retained parent)"},
      {"c1ccccc1", 0, false, ""},
      {"[CH3]", 0, false, "cannot be named: naming adapter: radical centre"},
      {"O[As]=O", 0, false, "the namer declined this structure: vadezedevuv port (unported): "},
      {"O.N", 1, false, "no carbon atoms to number"},
      {"[H+]", 1, true, "no atoms to number"},
      {"C1CCCCC1", 3, false, "no natural-product skeleton recognised here (steroid, terpene, alkaloid families only)"},
  };
  for (const Case& c : cases) {
    const AtomNumbering r = number_atoms_by_name(parse_smiles(c.smiles), options(c.mode, c.all_heavy));
    if (std::string(c.message).empty()) continue;
    EXPECT_TRUE(r.labels.empty()) << c.smiles;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(r.message.rfind(c.message, 0), 0u) << c.smiles << ": " << r.message;
    EXPECT_EQ(atom_numbering_status(r, c.all_heavy), "Number Atoms: " + r.message);
  }
  EXPECT_EQ(number_atoms_by_name(MoleculeGraph{}, options(0, true)).message, "nothing drawn");
  // A default result has neither labels nor a message, and the status then falls back to its own
  // wording.
  AtomNumbering empty;
  EXPECT_EQ(atom_numbering_status(empty, true), "Number Atoms: nothing to number");
}

TEST(NumberAtoms, ALoneCationReadBackHasNoLocants) {
  test::FakeNameParser parser;
  parser.add("sodium(1+)", "[Na+]");
  // Declared after the parser so that it is destroyed first and never outlives the object it was
  // given.
  ScopedNameParser scoped(parser);
  const AtomNumbering r = number_atoms_by_name(parse_smiles("[Na+]"), options(0, true));
  EXPECT_TRUE(r.labels.empty());
  EXPECT_EQ(r.message, "the name carries no locants for these atoms (a one-atom or wholly retained parent)");
}

TEST(NumberAtoms, BenzeneNumbersEveryRingAtomAndTwoComponentsEachTheirOwn) {
  const AtomNumbering benzene = number_atoms_by_name(parse_smiles("Clc1ccccc1"), options(0, true));
  EXPECT_EQ(benzene.labels.size(), 6u) << "the ring carbons; the chlorine is a prefix";
  const MoleculeGraph two = parse_smiles("CCO.CCCO");
  const AtomNumbering r = number_atoms_by_name(two, options(0, false));
  ASSERT_EQ(r.labels.size(), 5u);
  int ones = 0;
  // Adds one for each label equal to "1". The five labels are two carbons from CCO and three from
  // CCCO; a single count running over both components would give only one "1".
  for (const auto& [atom, label] : r.labels) ones += label == "1";
  EXPECT_EQ(ones, 2) << "each component is numbered from its own parent";
}

TEST(NumberAtoms, CanonicalOrder) {
  MoleculeGraph propane = parse_smiles("CCC");
  // The new hydrogen takes the next slot, 3, and must exist before it can be bonded to carbon 0.
  // It then has to be missing from the labels.
  propane.add_bond(0, propane.add_atom(1));
  const AtomNumbering r = number_atoms_by_name(propane, options(1, false, 5));
  EXPECT_EQ(r.mode, 1);
  EXPECT_EQ(r.labels, (std::map<int32_t, std::string>{{0, "5"}, {1, "6"}, {2, "7"}})) << "hydrogen atoms skipped";
  EXPECT_EQ(number_atoms_by_name(propane, options(2, false, 5)).labels, r.labels) << "mode 2 is mode 1";
  // A negative first number is used as given, not raised to zero or one.
  EXPECT_EQ(number_atoms_by_name(propane, options(1, false, -1)).labels.at(0), "-1");
  EXPECT_EQ(atom_numbering_status(r, false), "numbered 3 carbons (canonical order)");
  const MoleculeGraph mixed = parse_smiles("CNC");
  EXPECT_EQ(number_in_canonical_order(mixed, options(1, true)).labels.size(), 3u);
  EXPECT_EQ(number_in_canonical_order(mixed, options(1, false)).labels.size(), 2u);
}

TEST(NumberAtoms, StructureNames) {
  EXPECT_EQ(structure_name(parse_smiles("CC(C)O")), "propan-2-ol");
  EXPECT_EQ(structure_name(parse_smiles("[CH3]")), "") << "declined: no name";
  EXPECT_EQ(structure_name(MoleculeGraph{}), "");
}

// Past the naming budget a structure is declined before any naming: Number
// Atoms says why, and descriptions carry no name. Hydrogens drawn count nothing.
TEST(NumberAtoms, StructuresPastTheNamingBudgetAreDeclinedAtOnce) {
  // Has one live atom more than the budget, but the extra one is a hydrogen, so the structure sits
  // exactly at the limit and is accepted.
  const MoleculeGraph within = parse_smiles(std::string(size_t(kNamingAtomBudget), 'C') + "[H]");
  EXPECT_EQ(naming_budget_refusal(within), "");
  EXPECT_EQ(number_atoms_by_name(within, options(0, true)).message.find("too large"), std::string::npos)
      << "within the budget the namer runs";
  std::string salts;
  // The loop includes its upper bound, so a budget of 300 gives 151 pairs, or 302 ions. Each
  // component is tiny; it is the total over the whole structure that exceeds the budget.
  for (int i = 0; i <= kNamingAtomBudget / 2; ++i) salts += std::string(i ? "." : "") + "[Na+].[Cl-]";
  // Waters the namer would name at once, were they not past the budget.
  std::string waters = "O";
  for (int i = 0; i < kNamingAtomBudget; ++i) waters += ".O";
  for (const std::string& smiles : {std::string(size_t(kNamingAtomBudget) + 1, 'C'), salts, waters}) {
    const MoleculeGraph g = parse_smiles(smiles);
    // None of these inputs writes a hydrogen as its own atom, so the live count equals the
    // heavy-atom count: 301 for the chain, 302 for the salts and 301 for the waters. The limit is
    // spelled out as 300 in the expected texts, so they must change together with
    // kNamingAtomBudget.
    const std::string heavy = std::to_string(g.live_atom_count);
    EXPECT_EQ(naming_budget_refusal(g), "too large to name: " + heavy + " heavy atoms (at most 300)");
    EXPECT_EQ(structure_name(g), "");
    const AtomNumbering r = number_atoms_by_name(g, options(0, true));
    EXPECT_TRUE(r.labels.empty());
    EXPECT_EQ(atom_numbering_status(r, true), "Number Atoms: too large to name: " + heavy + " heavy atoms (at most 300)");
    EXPECT_FALSE(number_atoms_by_name(g, options(1, true)).labels.empty()) << "canonical order needs no name";
  }
}

}  // namespace
}  // namespace quorvane::naming::oc
