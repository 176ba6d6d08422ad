// Locants the name may leave out, proven by construction, against RDKit: a suffix
// or unsaturation item is written without locants exactly when every placement of
// it on the parent gives one canonical SMILES; a prefix group on benzene exactly
// when every placement of its prefixes does; and the numberings of symmetric
// parents are as many as RDKit's automorphisms of them.
#include "naming/oc/numbering/locant_omission.h"

#include <sstream>

#include <gtest/gtest.h>

#include "naming/oc/components/component_driver.h"
#include "naming/oc/components/composition.h"
#include "naming/oc/components/component_namer.h"
#include "naming/oc/retained/retained_rings.h"
#include "naming/oc/numbering/ring_assembly.h"
#include "naming/oc/ring_systems/ring_candidates.h"
#include "naming/oc/numbering/symmetric_locants.h"
#include "naming/oc/test_molecules.h"
#include "support/oracle.h"

namespace quorvane::naming::oc {
namespace {

// Names the first connected component and hands back its whole record, so tests can look at the
// parts behind the name. It suits SMILES of one component, since further components are not looked
// at. Exceptions are not caught and end the calling test.
NamedComponent named_record(const std::string& smiles) {
  const Molecule m = test::molecule_of(smiles);
  NamedComponent record;
  name_component(m, connected_components(m).front(), &record, true);
  return record;
}

// RDKit's count of distinct compounds over the placements of one item on a base
// skeleton: "atom X" puts the fragment X on each atom of the base in turn (an atom
// index list after ":" restricts the positions), "bond" makes each bond double,
// "atoms k" puts k chlorines on every k-subset of the aromatic atoms.
std::vector<int> rdkit_placement_counts(const std::vector<std::pair<std::string, std::string>>& cases) {
  // Each case becomes two quoted arguments, which the script pairs up again through a[0::2] and
  // a[1::2]. The quotes keep the blank in "atom O" and the brackets of a SMILES away from the
  // shell, so neither string may contain a single quote itself.
  std::string args;
  for (const auto& [base, how] : cases) args += " '" + base + "' '" + how + "'";
  // One Python run serves all cases and prints one number per case, the size of a set of canonical
  // SMILES. For propane and "atom O" the two end atoms give the same SMILES and the middle one
  // another, so the count is 2.
  const ::quorvane::test::CommandResult r = ::quorvane::test::run_python(R"PY(
import itertools, sys
from rdkit import Chem
a = sys.argv[1:]
for base, how in zip(a[0::2], a[1::2]):
    m = Chem.MolFromSmiles(base)
    seen = set()
    kind, _, what = how.partition(' ')
    if kind == 'bond':
        for b in m.GetBonds():
            if m.GetBondBetweenAtoms(b.GetBeginAtomIdx(), b.GetEndAtomIdx()).GetIsAromatic(): continue
            if b.GetBeginAtom().GetSymbol() != 'C' or b.GetEndAtom().GetSymbol() != 'C': continue
            if b.GetBeginAtom().GetDegree() > 3 or b.GetEndAtom().GetDegree() > 3: continue
            rw = Chem.RWMol(m)
            if what and b.GetIdx() not in [int(x) for x in what.split(',')]: continue
            rw.GetBondWithIdx(b.GetIdx()).SetBondType(Chem.BondType.DOUBLE)
            try:
                seen.add(Chem.MolToSmiles(rw.GetMol()))
            except Exception:
                pass
    elif kind == 'atom':
        frag, _, only = what.partition(':')
        for at in m.GetAtoms():
            if only and at.GetIdx() not in [int(x) for x in only.split(',')]: continue
            rw = Chem.RWMol(Chem.CombineMols(m, Chem.MolFromSmiles(frag)))
            rw.AddBond(at.GetIdx(), m.GetNumAtoms(), Chem.BondType.SINGLE)
            seen.add(Chem.MolToSmiles(rw.GetMol()))
    else:
        k = int(what)
        ring = [x.GetIdx() for x in m.GetAtoms() if x.GetIsAromatic()]
        for subset in itertools.combinations(ring, k):
            rw = Chem.RWMol(m)
            for x in subset:
                c = rw.AddAtom(Chem.Atom(17))
                rw.AddBond(x, c, Chem.BondType.SINGLE)
            seen.add(Chem.MolToSmiles(rw.GetMol()))
    print(len(seen))
)PY",
                                                                         args);
  // Not a fatal check, because ASSERT macros cannot be used in a function that returns a value.
  // Callers therefore check the length of the result before they index it.
  EXPECT_EQ(r.status, 0) << r.output;
  std::vector<int> out;
  std::istringstream in(r.output);
  // Numbers arrive in the order of the cases. Reading stops at the first text that is not a
  // number, so an error message in the output leaves the list short.
  for (int n; in >> n;) out.push_back(n);
  return out;
}

// A flag in the record is compared with RDKit's count. Both carbons of ethane give ethanol, count
// 1, so the locant goes; propane gives two alcohols, so propan-1-ol keeps its locant.
TEST(LocantOmission, LeavesOutExactlyTheLocantsEveryPlacementAgreesOn) {
  QV_NEED_ORACLE(::quorvane::test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  struct Case {
    const char* smiles;
    const char* name;
    const char* base;
    const char* placement;
    bool suffix;  // else a double bond
  };
  // The base is the structure without the item under test, but with its other groups. In the last
  // row the methyl stays on, and the bond list leaves out bond 0, which joins it to the ring. The
  // six ring bonds then give three different methylcyclohexenes, so the locants stay.
  const Case cases[] = {
      {"CCO", "ethanol", "CC", "atom O", true},
      {"CCCO", "propan-1-ol", "CCC", "atom O", true},
      {"OC1CCCCC1", "cyclohexanol", "C1CCCCC1", "atom O", true},
      // The smallest rings go through the same search.
      {"OC1CC1", "cyclopropanol", "C1CC1", "atom O", true},
      {"C1=CC1", "cyclopropene", "C1CC1", "bond", false},
      {"CC1C=C1", "3-methylcycloprop-1-ene", "CC1CC1", "bond", false},
      {"C=CC", "propene", "CCC", "bond", false},
      {"CC=CC", "but-2-ene", "CCCC", "bond", false},
      {"C1=CCCCC1", "cyclohexene", "C1CCCCC1", "bond", false},
      {"CC1CCCC=C1", "3-methylcyclohex-1-ene", "CC1CCCCC1", "bond 1,2,3,4,5,6", false},
  };
  std::vector<std::pair<std::string, std::string>> queries;
  for (const Case& c : cases) queries.emplace_back(c.base, c.placement);
  const std::vector<int> counts = rdkit_placement_counts(queries);
  // Fatal, since the loop below reads counts by the index of the case.
  ASSERT_EQ(counts.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const NamedComponent r = named_record(c.smiles);
    EXPECT_EQ(r.name, c.name) << c.smiles;
    // Suffixes have a flag of their own, while unsaturation is recorded as a set of the kinds
    // whose locants were left out.
    const bool omitted = c.suffix ? r.parts.omit_suffix_locants : r.parts.omitted_unsaturation_kinds.count("double") > 0;
    EXPECT_EQ(omitted, counts[i] == 1) << c.smiles << ": RDKit finds " << counts[i] << " compounds";
  }
}

TEST(LocantOmission, TheGateAndTheBudget) {
  NameParts ethanol = named_record("CCO").parts;
  // Naming has already set this flag, so it is cleared to make the search prove it again.
  ethanol.omit_suffix_locants = false;
  EXPECT_FALSE(omit_redundant_locants_with_budget(ethanol, 1)) << "the budget runs out";
  EXPECT_FALSE(ethanol.omit_suffix_locants) << "an exhausted search changes nothing";
  EXPECT_TRUE(omit_redundant_locants_with_budget(ethanol, kLocantOmissionBudget));
  EXPECT_TRUE(ethanol.omit_suffix_locants);

  NameParts methanol = named_record("CO").parts;
  EXPECT_FALSE(locant_omission_applies(methanol)) << "a one-atom chain never passes";
  // Passing the gate does not say that locants may go: the hydroxy group of butan-2-ol has two
  // distinct places on butane, and the gate still lets it through.
  NameParts plain = named_record("CC(O)CC").parts;
  EXPECT_TRUE(locant_omission_applies(plain));
  // The same skeleton as the case before, so the stereocentre alone makes the difference.
  NameParts stereo = named_record("C[C@H](O)CC").parts;
  EXPECT_FALSE(locant_omission_applies(stereo)) << "a stereodescriptor keeps every locant";
  NameParts substituted = named_record("OCCCl").parts;
  EXPECT_TRUE(locant_omission_items(substituted).size() == 1) << "a principal group with a prefix gives no suffix item";
  // A budget of n allows exactly n steps: here two calls pass and the third throws.
  SearchBudget budget{2};
  budget.take();
  budget.take();
  EXPECT_THROW(budget.take(), SearchLimitExceeded);
}

TEST(LocantOmission, PlacementsAndIsomorphism) {
  NameParts propanol = named_record("CCCO").parts;
  const std::vector<OmissionItem> items = locant_omission_items(propanol);
  ASSERT_EQ(items.size(), 1u);
  SearchBudget budget{kLocantOmissionBudget};
  std::map<LocantPair, int> orders;
  // Orders are keyed by locant pair, not by atom, because placements are worked out on the
  // parent's locants. A three-carbon chain has two such pairs.
  for (const LocantPair& b : parent_bond_pairs(propanol)) orders[b] = bond_order_between(propanol, b);
  const std::vector<OmissionItem> alternatives =
      placement_alternatives(items[0], parent_locants(propanol), parent_bond_pairs(propanol), propanol.locant_symbols,
                             orders, &budget);
  // One alternative for each chain position, the present one included. They follow the order of
  // the locants, so index 1 is the hydroxy group on position 2.
  ASSERT_EQ(alternatives.size(), 3u);
  EXPECT_EQ(alternatives[1].positions, std::vector<std::string>{"2"});
  // The third argument lists the items whose locants would be left out. Without its locant the
  // suffix could also sit on position 2, which is another compound, so the answer is no.
  EXPECT_FALSE(omission_is_unambiguous(propanol, items, {&items[0]}, budget));
  EXPECT_TRUE(omission_is_unambiguous(propanol, items, {}, budget)) << "omitting nothing passes";
  // Locants compare as numbers here; as plain text "10" would come before "9".
  EXPECT_TRUE(locant_key_less("9", "10"));
  // The first locants decide, 1 before 2, and the larger second locant 10 does not matter.
  EXPECT_TRUE(locant_pair_less({"1", "10"}, {"2", "3"}));
  EXPECT_TRUE(is_all_digits("12"));
  EXPECT_FALSE(is_all_digits("4a"));
}

TEST(SymmetricLocants, PrefixLocantsOnBenzeneAgainstRdkit) {
  QV_NEED_ORACLE(::quorvane::test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::pair<const char*, const char*> cases[] = {
      {"Clc1ccccc1", "chlorobenzene"},
      {"Clc1ccccc1Cl", "1,2-dichlorobenzene"},
      {"Clc1cc(Cl)cc(Cl)c1", "1,3,5-trichlorobenzene"},
      {"Clc1cc(Cl)c(Cl)c(Cl)c1Cl", "pentachlorobenzene"},
      {"Clc1c(Cl)c(Cl)c(Cl)c(Cl)c1Cl", "hexachlorobenzene"},
  };
  std::vector<std::pair<std::string, std::string>> queries;
  // k is the row, not the number of chlorines: rows 1 to 5 ask for 1, 2, 3, 5 and 6. Those give 1,
  // 3, 3, 1 and 1 compounds, so the dichloro and trichloro names keep their locants. A new row in
  // the table needs its number here.
  for (size_t k = 1; k <= std::size(cases); ++k) queries.emplace_back("c1ccccc1", "atoms " + std::to_string(k == 3 ? 3 : k == 4 ? 5 : k == 5 ? 6 : k));
  const std::vector<int> counts = rdkit_placement_counts(queries);
  ASSERT_EQ(counts.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const NamedComponent r = named_record(cases[i].first);
    EXPECT_EQ(r.name, cases[i].second);
    // The call below reads group 0 and passes 1 as the number of prefix groups, so there must be
    // exactly one.
    ASSERT_EQ(r.parts.substituent_prefixes.size(), 1u);
    EXPECT_EQ(prefix_locants_omittable(r.parts, r.parts.substituent_prefixes[0].locants, 1, false), counts[i] == 1)
        << cases[i].second << ": RDKit finds " << counts[i] << " compounds";
  }
  NameParts pyridine = named_record("Clc1ccncc1").parts;
  EXPECT_FALSE(prefix_locants_omittable(pyridine, {"4"}, 1, false)) << "a retained parent other than benzene";
  NameParts chloro = named_record("Clc1ccccc1").parts;
  // The record is that of chlorobenzene, which passes above with one group; only the number of
  // groups changes.
  EXPECT_FALSE(prefix_locants_omittable(chloro, {"1"}, 2, false)) << "two prefix groups";
  EXPECT_FALSE(prefix_locants_omittable(chloro, {"1", "1"}, 1, false)) << "a repeated locant";
  NameParts cyclohexane = named_record("ClC1CCCCC1").parts;
  // The ring carbons of cyclohexane are all alike, yet the answer is no, so a refusal here does
  // not mean that the positions differ.
  EXPECT_FALSE(prefix_locants_omittable(cyclohexane, {"1"}, 1, false)) << "CH2 positions of a saturated ring";
}

// Each symmetry of a parent turns one valid numbering into another. The number of numberings must
// therefore equal that of the automorphisms, for example 4 for naphthalene and 48 for cubane.
TEST(SymmetricLocants, NumberingsAreAsManyAsRdkitsAutomorphisms) {
  QV_NEED_ORACLE(::quorvane::test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::pair<const char*, const char*> cases[] = {
      {"c1ccc2ccccc2c1", "naphthalene"},
      {"C1C2CC3CC1CC(C2)C3", "adamantane"},
      {"C12C3C4C1C5C2C3C45", "cubane"},
      {"c1ccc(-c2ccccc2)cc1", "1,1'-biphenyl"},
  };
  std::string args;
  for (const auto& c : cases) args += std::string(" '") + c.first + "'";
  // Matching a molecule onto itself with uniquify off counts every mapping of its atoms. The
  // higher maxMatches keeps the count from being cut off.
  const ::quorvane::test::CommandResult r = ::quorvane::test::run_python(R"PY(
import sys
from rdkit import Chem
for s in sys.argv[1:]:
    m = Chem.MolFromSmiles(s)
    print(len(m.GetSubstructMatches(m, uniquify=False, maxMatches=100000)))
)PY",
                                                                         args);
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream in(r.output);
  for (const auto& [smiles, name] : cases) {
    // Starts at zero, so a missing output line makes the comparison at the end fail.
    int automorphisms = 0;
    in >> automorphisms;
    const Molecule m = test::molecule_of(smiles);
    const std::vector<RingParentCandidate> rings = ring_parent_candidates(m, {});
    size_t numberings = 0;
    // Biphenyl is two ring systems joined by a bond, so its numberings come from the ring
    // assembly. That needs a selected parent first; the other three are looked up as single
    // retained rings.
    if (std::string(name) == "1,1'-biphenyl") {
      ParentSelection selection;
      ASSERT_TRUE(select_ring_parent(m, {}, rings, {}, selection));
      RingAssemblyName assembly;
      ASSERT_TRUE(name_ring_assembly(m, rings, selection, assembly));
      EXPECT_EQ(assembly.name, name);
      numberings = assembly.numberings.size();
    } else {
      ASSERT_EQ(rings.size(), 1u);
      RetainedRingMatch match;
      // One path is enough to find the match, which then brings all the numberings of the ring
      // with it.
      ASSERT_TRUE(get_retained_ring(m, rings[0].numbering_paths[0], match)) << name;
      EXPECT_EQ(match.name, name);
      EXPECT_TRUE(match.numbered);
      numberings = match.numberings.size();
    }
    EXPECT_EQ(int(numberings), automorphisms) << name;
  }
}

}  // namespace
}  // namespace quorvane::naming::oc
