// Characteristic groups against RDKit's substructure counts, the atoms and anchors
// of the groups, the recognisers' refusals, the inner-salt demotion, the prefixes
// of groups cited as prefixes and the N-locants of principal groups.
#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

#include "naming/oc/components/component_namer.h"
#include "naming/oc/groups/characteristic_groups.h"
#include "naming/oc/groups/group_prefixes.h"
#include "naming/oc/groups/group_recognisers.h"
#include "naming/oc/groups/nitrogen_locants.h"
#include "naming/oc/test_molecules.h"
#include "support/oracle.h"

namespace quorvane::naming::oc {
namespace {

using test::molecule_of;

// Counts group matches, not atoms. Perception may report one heteroatom several times with
// different anchors, so the ether oxygen of CCOCC counts as two.
int count_of(const std::vector<GroupMatch>& groups, const std::string& kind) {
  return int(std::count_if(groups.begin(), groups.end(), [&](const GroupMatch& g) { return g.kind == kind; }));
}

// The pointer refers into the vector passed in, so callers must keep that vector in a named
// variable for as long as they use the result. It is null when the kind is absent.
const GroupMatch* first_of(const std::vector<GroupMatch>& groups, const std::string& kind) {
  for (const GroupMatch& g : groups)
    if (g.kind == kind) return &g;
  return nullptr;
}

// The element symbols of a set of atoms, sorted ("C,O,O").
std::string symbols(const Molecule& m, const std::set<int>& atoms) {
  // A vector rather than a set, because repeated elements must survive: the two oxygens of an acid
  // give "C,O,O", not "C,O".
  std::vector<std::string> s;
  for (const int a : atoms) s.push_back(m.atom(a).symbol);
  std::sort(s.begin(), s.end());
  std::string out;
  for (const std::string& x : s) out += (out.empty() ? "" : ",") + x;
  return out;
}

// Our count of one kind against RDKit's count of unique matches of a SMARTS pattern
// that describes the same group.
TEST(GroupPerception, KindCountsAgreeWithRdkitSubstructureCounts) {
  // The expected counts below are computed by RDKit at run time, so nothing in this test can be
  // checked without it.
  QV_NEED_ORACLE(::quorvane::test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  struct Case {
    const char* smiles;
    const char* kind;
    const char* smarts;
  };
  // Many rows expect zero and pin what a structure must not be read as. For the lactam O=C1CCCN1
  // the ring pattern matches once, so one ketone is expected, while the amide pattern demands a
  // carbonyl carbon outside a ring and matches nothing. The cyclic anhydride likewise gives two
  // ketones and no anhydride.
  const Case cases[] = {
      {"CC(=O)O", "carboxylic_acid", "[CX3](=O)[OX2H1]"},
      {"CC(=O)O", "alcohol", "[#6;!$(C=O)][OX2H1]"},
      {"CC(=O)O", "ketone", "[#6][CX3](=O)[#6]"},
      {"CC(=O)OC", "ester", "[#6][CX3](=O)[OX2][#6]"},
      {"CC(=O)OC", "ether", "[OX2]([#6;!$(C=O)])[#6;!$(C=O)]"},
      {"ClC(Cl)Cl", "chloro", "[Cl]"},
      {"CC(=O)Cl", "chloro", "[Cl][#6;!$(C=O)]"},
      {"CC(=O)Cl", "acid_chloride", "[CX3](=O)Cl"},
      {"CC[N+](=O)[O-]", "nitro", "[$([N+](=O)[O-]),$(N(=O)=O)]"},
      {"CCN(=O)=O", "nitro", "[$([N+](=O)[O-]),$(N(=O)=O)]"},
      {"CCN(O)O", "nitro", "[$([N+](=O)[O-]),$(N(=O)=O)]"},
      {"CCN=O", "nitroso", "[#6]N=O"},
      {"O=C1CCCN1", "ketone", "[C;R](=O)[N;R]"},
      {"O=C1CCCN1", "amide", "[CX3;!R](=O)[NX3]"},
      {"O=C1CCCO1", "ketone", "[C;R](=O)[O;R]"},
      {"O=C1CCCO1", "ester", "[CX3;!R](=O)[OX2]"},
      {"O=C1CCC(=O)O1", "anhydride", "[C;!R](=O)O[C;!R]=O"},
      {"O=C1CCC(=O)O1", "ketone", "[C;R](=O)[O;R]"},
      {"CC(=O)OC(C)=O", "anhydride", "C(=O)OC(=O)"},
      {"NC(N)=O", "urea", "[NX3][CX3](=O)[NX3]"},
      {"NC(N)=O", "amine", "[NX3;!$(NC=O)]"},
      {"CC(=N)N", "amidine", "[CX3](=[NX2])[NX3]"},
      {"NC(=N)N", "guanidine", "[NX3][CX3](=[NX2])[NX3]"},
      {"NC(=N)c1ccccc1", "ring_amidine", "c[CX3](=N)N"},
      {"C[N+](C)(C)CC(=O)[O-]", "aminium", "[N+]-[#6]"},
      {"C[N+](C)(C)CC(=O)[O-]", "carboxylate", "C(=O)[O-]"},
      {"CC(N)=O", "amide", "C(=O)[NX3]"},
      {"CC(N)=O", "amine", "[NX3;!$(NC=O)]"},
      {"CNC", "amine", "[NX3]-[CH3]"},
      {"CCOCC", "ether", "[OD2]-[#6]"},
      {"CSC", "thioether", "[SD2]-[#6]"},
      {"CC#N", "nitrile", "C#N"},
      {"CC(=O)NN", "hydrazide", "C(=O)NN"},
      {"CS(N)(=O)=O", "sulfonamide", "S(=O)(=O)N"},
      {"CS(=O)(=O)O", "sulfonic_acid", "S(=O)(=O)[OH]"},
      {"Oc1ccccc1", "alcohol", "c[OH]"},
      {"OC(=O)C1CCCCC1", "ring_carboxylic_acid", "[C;R][CX3](=O)[OH]"},
      {"COC(=O)C1CCCCC1", "ring_carboxylate", "[C;R][CX3](=O)O[CH3]"},
      {"CC(=O)OO", "peroxy_acid", "C(=O)O[OH]"},
      {"CN=C=O", "isocyanato", "N=C=O"},
      {"CSC#N", "thiocyanato", "SC#N"},
      {"C[N+]#[C-]", "isocyano", "[N+]#[C-]"},
      {"CC=NN", "aldehyde_hydrazone", "[CH]=NN"},
      {"CC(C)=NN", "hydrazone", "C(C)(C)=NN"},
      {"CNNc1ccccc1", "hydrazine", "[CH3]NN"},
      {"CN=[N+]=[N-]", "azido", "N=[N+]=[N-]"},
      {"CC(C)=N", "imine", "C=[NH]"},
      {"CCS", "thiol", "[SH]"},
      {"CC(=S)N", "thioamide", "C(=S)N"},
  };
  // The single quotes keep the brackets, dollar signs and hashes of a pattern together as one
  // argument, so no SMILES or SMARTS in the table may itself contain a single quote.
  std::string args;
  for (const Case& c : cases) args += std::string(" '") + c.smiles + "' '" + c.smarts + "'";
  // The script takes the arguments in pairs, even positions as SMILES and odd ones as SMARTS, and
  // prints one count per line in table order. The reading loop relies on that order, since the
  // output carries no labels.
  const ::quorvane::test::CommandResult r = ::quorvane::test::run_python(R"PY(
import sys
from rdkit import Chem
a = sys.argv[1:]
for smiles, smarts in zip(a[0::2], a[1::2]):
    print(len(Chem.MolFromSmiles(smiles).GetSubstructMatches(Chem.MolFromSmarts(smarts))))
)PY",
                                                                         args);
  // A fatal check: after a failed run the output holds an error text, and comparing it row by row
  // would only bury the cause.
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream in(r.output);
  for (const Case& c : cases) {
    // If the output has too few lines, the extraction leaves -1 in place. No count can equal it,
    // so such a row fails instead of passing as an expected zero.
    int expected = -1;
    in >> expected;
    const Molecule m = molecule_of(c.smiles);
    // RDKit reports matches covering the same set of atoms once, so a symmetric pattern such as
    // the one for urea counts 1. Dimethylamine's pattern covers nitrogen plus one methyl and
    // therefore counts 2, which asks for one amine group per N-C bond.
    EXPECT_EQ(count_of(perceive_characteristic_groups(m), c.kind), expected) << c.smiles << " " << c.kind;
  }
}

// The atoms, anchors and principal flags the consumers rely on.
TEST(GroupPerception, AtomsAnchorsAndPrincipalFlags) {
  struct Case {
    const char* smiles;
    const char* kind;
    const char* anchor_symbol;  // the anchor's element, "r" for a ring carbon
    const char* atoms;
    bool principal;
  };
  // Which atoms belong to a group differs by kind. An ester owns its carbonyl carbon ("C,O,O"),
  // but an anhydride owns just its three oxygens. An acid on a ring owns the acid carbon and is
  // anchored at the ring carbon beside it, whereas a ring ketone is anchored on a ring atom and
  // lists "C,O".
  const Case cases[] = {
      {"CC[N+](=O)[O-]", "nitro", "C", "N,O,O", false},
      {"CCN(=O)=O", "nitro", "C", "N,O,O", false},
      {"CC(=O)O", "carboxylic_acid", "C", "C,O,O", true},
      {"CC(=O)OC", "ester", "C", "C,O,O", true},
      {"OC(=O)C1CCCCC1", "ring_carboxylic_acid", "r", "C,O,O", true},
      {"[O-]C(=O)C1CCCCC1", "ring_carboxylate", "r", "C,O,O", true},
      {"O=C1CCCN1", "ketone", "r", "C,O", true},
      {"CC(=O)OC(C)=O", "anhydride", "C", "O,O,O", true},
      {"NC(N)=O", "urea", "C", "C,N,N,O", true},
      {"CC(N)=O", "amide", "C", "C,N,O", true},
      {"CC#N", "nitrile", "C", "C,N", true},
      {"C[N+]#[C-]", "isocyano", "C", "C,N", false},
      {"Oc1ccccc1", "alcohol", "r", "O", true},
      {"ClC(Cl)Cl", "chloro", "C", "Cl", false},
      {"CC(=N)N", "amidine", "C", "C,N,N", true},
      {"NC(=N)c1ccccc1", "ring_amidine", "r", "C,N,N", true},
      {"CC(=O)NN", "hydrazide", "C", "C,N,N,O", true},
      {"CS(N)(=O)=O", "sulfonamide", "C", "N,O,O,S", true},
      {"CNNc1ccccc1", "hydrazine", "C", "N,N", false},
      {"CCOCC", "ether", "C", "O", false},
  };
  for (const Case& c : cases) {
    const Molecule m = molecule_of(c.smiles);
    const std::vector<GroupMatch> groups = perceive_characteristic_groups(m);
    const GroupMatch* g = first_of(groups, c.kind);
    // Fatal because g is dereferenced below; a failure here also ends the rest of the table.
    ASSERT_NE(g, nullptr) << c.smiles << " " << c.kind;
    // The mark "r" is no element symbol, so it is turned into "C" here and its ring meaning is
    // checked separately below.
    const std::string anchor = std::string(c.anchor_symbol) == "r" ? "C" : c.anchor_symbol;
    EXPECT_EQ(m.atom(g->anchor_atom).symbol, anchor) << c.smiles;
    // Both sides are booleans, so the check works in both directions: an "r" anchor must lie in a
    // ring, and an anchor marked with a plain "C" must lie outside one.
    EXPECT_EQ(m.cyclic_atoms().count(g->anchor_atom) > 0, std::string(c.anchor_symbol) == "r") << c.smiles;
    EXPECT_EQ(symbols(m, g->atoms), c.atoms) << c.smiles;
    EXPECT_EQ(g->principal_candidate, c.principal) << c.smiles;
  }
  // Urea's nitrogens in ascending order, the nitrile carbon left free, the hydrazine
  // prefix's provenance.
  const Molecule hydrazine = molecule_of("CNNc1ccccc1");
  const std::vector<GroupMatch> hydrazine_groups = perceive_characteristic_groups(hydrazine);
  const GroupMatch* h = first_of(hydrazine_groups, "hydrazine");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->pattern, "prefix");
  EXPECT_EQ(h->family, "nitrogen_chain");
  // Must hold before notes[0] is read.
  ASSERT_EQ(h->notes.size(), 1u);
  // The expected note is built from the anchor that perception chose, so the wording is pinned but
  // not the atom index.
  EXPECT_EQ(h->notes[0], "Matched C-N-N hydrazine fragment at atom " + std::to_string(h->anchor_atom) +
                             "; render as prefix.");
  EXPECT_TRUE(perceive_characteristic_groups(molecule_of("CCCC")).empty());
  EXPECT_TRUE(perceive_characteristic_groups(molecule_of("C1CCCCC1")).empty());
}

TEST(GroupPerception, OverlapsAreSettledByThePassOrder) {
  // N-hydroxyurea: the substituted nitrogen sorts first and refuses the urea.
  EXPECT_EQ(count_of(perceive_characteristic_groups(molecule_of("NC(=O)NO")), "amide"), 1);
  EXPECT_EQ(count_of(perceive_characteristic_groups(molecule_of("NC(=O)NO")), "urea"), 0);
  // A nitro group on the nitrogen does not refuse the urea as the hydroxy group above does: the
  // same skeleton gives one urea here and none there.
  EXPECT_EQ(count_of(perceive_characteristic_groups(molecule_of("NC(=O)N[N+](=O)[O-]")), "urea"), 1);
  // Two terminal hydroxy oxygens on a neutral nitrogen are claimed without a group.
  const std::vector<GroupMatch> no_nitro = perceive_characteristic_groups(molecule_of("CN(O)O"));
  EXPECT_EQ(count_of(no_nitro, "alcohol"), 0);
  EXPECT_EQ(count_of(no_nitro, "nitro"), 0);
  // The nitrogen already belongs to the amide, and in the next check the chlorine belongs to the
  // acid chloride. Neither may be reported again as a simple amine or chloro group.
  EXPECT_EQ(count_of(perceive_characteristic_groups(molecule_of("CC(=O)NC")), "amine"), 0);
  EXPECT_EQ(count_of(perceive_characteristic_groups(molecule_of("CC(Cl)=O")), "chloro"), 0);
}

// The cations of an inner salt are prefix-only; a separate anion does not demote.
TEST(GroupPerception, InnerSaltCationsAreDemoted) {
  // This loop checks the flag alone. That the molecule has aminium groups at all is covered by the
  // RDKit table, which contains the same SMILES.
  for (const GroupMatch& g : perceive_characteristic_groups(molecule_of("C[N+](C)(C)CC(=O)[O-]")))
    if (g.kind == "aminium") {
      EXPECT_FALSE(g.principal_candidate);
    }
  // Counting the groups keeps the loop from passing when it meets no aminium.
  int cations = 0;
  for (const GroupMatch& g : perceive_characteristic_groups(molecule_of("C[N+](C)(C)C.CC(=O)[O-]")))
    if (g.kind == "aminium") {
      ++cations;
      EXPECT_TRUE(g.principal_candidate);
    }
  // Tetramethylammonium has one nitrogen but four N-C bonds, and each bond yields its own group.
  EXPECT_EQ(cations, 4);
}

TEST(PrincipalGroupChoice, CandidatesKeysAndSplits) {
  // The owned atom is the anchor plus 100, so anchors and atoms never coincide in these tests.
  // Code that returned an owned atom in place of the anchor would give 104 instead of 4.
  const auto g = [](const std::string& key, bool suffix, int at) { return GroupMatch(key, suffix, at, {at + 100}); };
  // Without a single principal candidate the key is empty, which the split functions accept as "no
  // principal group".
  EXPECT_EQ(principal_group_key({g("nitro", false, 1), g("nitroso", false, 2), g("isocyanato", false, 3)}), "");
  // Seniority decides over list order here: the acid comes second and still wins.
  EXPECT_EQ(principal_group_key({g("alcohol", true, 1), g("carboxylic_acid", true, 2)}), "carboxylic_acid");
  EXPECT_EQ(principal_group_key({g("ring_carboxylic_acid", true, 1), g("carboxylic_acid", true, 2)}),
            "ring_carboxylic_acid")
      << "equal seniority: the group perceived first";
  // A kind unknown to the seniority order is passed over even when it is flagged as a candidate
  // and comes first.
  EXPECT_EQ(principal_group_key({g("no_such_group", true, 1), g("alcohol", true, 2)}), "alcohol");

  // The stale 99 shows that the split replaces its output: the expected result is {4, 4}, not {99,
  // 4, 4}.
  std::vector<int> attachments{99};
  std::vector<GroupMatch> others;
  split_groups_by_key({g("alcohol", true, 4), g("chloro", false, 5), g("alcohol", true, 4)}, "alcohol", attachments,
                      others);
  EXPECT_EQ(attachments, (std::vector<int>{4, 4})) << "two groups on one atom: the atom twice";
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0].kind, "chloro");
  // With an empty key every group goes to the others. Their size is 1 again because the chloro
  // group of the previous call was cleared first.
  split_groups_by_key({g("nitro", false, 1)}, "", attachments, others);
  EXPECT_TRUE(attachments.empty());
  EXPECT_EQ(others.size(), 1u);

  // All four outputs hold old values at this point, so the next call must also reset them when no
  // group sits on the parent.
  std::vector<GroupMatch> on_parent{g("x", true, 0)};
  std::string key = "stale";
  split_groups_on_parent({g("alcohol", true, 7)}, {1, 2}, on_parent, key, attachments, others);
  EXPECT_TRUE(on_parent.empty() && key.empty() && attachments.empty() && others.empty());
  // The parent is atoms 1 and 2. The alcohol on 1 and the chloro on 2 are kept, the key is chosen
  // from those two, and the alcohol's anchor becomes the attachment while the chloro goes to the
  // others.
  split_groups_on_parent({g("alcohol", true, 1), g("amine", true, 9), g("chloro", false, 2)}, {1, 2}, on_parent, key,
                         attachments, others);
  EXPECT_EQ(on_parent.size(), 2u);
  EXPECT_EQ(key, "alcohol");
  EXPECT_EQ(attachments, (std::vector<int>{1}));
  ASSERT_EQ(others.size(), 1u) << "the amine attached off the parent lands in no output";

  // A group attached outside the component is no candidate, whatever atoms it spans.
  const Molecule m = molecule_of("OCC.CCO");
  // Atoms 0 to 2 are the first ethanol and 3 to 5 the second. Both carry an alcohol, so a result
  // of one group shows the filter at work.
  const std::vector<GroupMatch> first = component_group_candidates(m, {0, 1, 2});
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].kind, "alcohol");
  EXPECT_LE(first[0].anchor_atom, 2);
}

TEST(GroupRecognisers, RefusalsAndTieBreaks) {
  const auto hydrazide = [](const char* smiles) {
    return count_of(perceive_characteristic_groups(molecule_of(smiles)), "hydrazide");
  };
  EXPECT_EQ(hydrazide("CC(=O)NN"), 1);
  EXPECT_EQ(hydrazide("CC(=O)NNC"), 1);
  // Both carbonyls of a diacylhydrazine read as hydrazides: the pass consumes only
  // after its last atom.
  EXPECT_EQ(hydrazide("CC(=O)NNC(C)=O"), 2);
  // The end nitrogen may carry a carbon, as in the accepted rows above, but an oxygen on it
  // refuses the hydrazide.
  EXPECT_EQ(hydrazide("CC(=O)NNO"), 0);
  // A double bond at the end nitrogen refuses it too.
  EXPECT_EQ(hydrazide("CC(=O)NN=C"), 0);
  // Here the nitrogens are fine and the carbonyl is at fault: it also bears an ester oxygen.
  EXPECT_EQ(hydrazide("COC(=O)NN"), 0);
  {
    // The adapter folds drawn hydrogens, so the hydrogen atom is added by hand.
    Molecule drawn = molecule_of("CC(=O)NN");
    const int amide_n = test::atoms_with(drawn, "N").front();
    // The new atom's index is read from the returned atom, because the bond below needs it.
    const int h = drawn.add_atom("H", -1, 0, "", "", false, 0, 0, 0).index;
    drawn.add_bond(amide_n, h, 1, -1, "", false);
    EXPECT_EQ(count_of(perceive_characteristic_groups(drawn), "hydrazide"), 0) << "an explicit hydrogen atom refuses it";
  }
  const Molecule acetohydrazide = molecule_of("CC(=O)NN");
  for (const GroupMatch& g : perceive_characteristic_groups(acetohydrazide)) {
    if (g.kind != "hydrazide") continue;
    // A hydrazide group owns C, N, N and O, so the symbol alone identifies its carbonyl carbon.
    int carbon = -1;
    for (const int a : g.atoms)
      if (acetohydrazide.atom(a).symbol == "C") carbon = a;
    int first = -1, second = -1;
    for (const int n : acetohydrazide.neighbors(carbon))
      if (acetohydrazide.atom(n).symbol == "N") {
        // On success the call fills first and second. The checks below pin their order: first is
        // bonded to the carbonyl, second is the far nitrogen.
        ASSERT_TRUE(is_hydrazide_nitrogen(acetohydrazide, carbon, n, {}, first, second));
      }
    EXPECT_TRUE(acetohydrazide.bond_between(first, carbon));
    // Folded hydrogens are not neighbours, so the terminal NH2 has degree 1.
    EXPECT_EQ(acetohydrazide.degree(second), 1);
  }
  const auto kinds = [](const char* smiles, const char* kind) {
    return count_of(perceive_characteristic_groups(molecule_of(smiles)), kind);
  };
  EXPECT_EQ(kinds("CS(=O)(=O)Cl", "sulfonyl_chloride"), 1);
  // Counts cannot be negative, so a sum of zero means that both are zero.
  EXPECT_EQ(kinds("CS(=O)(=O)C", "sulfonamide") + kinds("CS(=O)(=O)C", "sulfonic_acid"), 0) << "a sulfone";
  EXPECT_EQ(kinds("CS(=O)(=O)NO", "sulfonamide"), 0);
  EXPECT_EQ(kinds("NC=N", "amidine"), 1);
  EXPECT_EQ(kinds("CC(=N)NC(C)=O", "amidine"), 0) << "an acyl carbon on the amino nitrogen";
  // A nitrogen between two amidine carbons goes to the carbon whose other amino
  // nitrogens carry more substituents.
  const Molecule biguanide = molecule_of("CN(C)C(=N)NC(=N)N");
  // Only the dimethylamino nitrogen has three neighbours; the bridge has two and the others one.
  // Finding it once in a guanidine group shows that the bridge went to the carbon bearing it.
  int claimed_by_substituted = 0;
  for (const GroupMatch& g : perceive_characteristic_groups(biguanide)) {
    if (g.kind != "guanidine") continue;
    for (const int a : g.atoms)
      if (biguanide.atom(a).symbol == "N" && biguanide.degree(a) == 3) ++claimed_by_substituted;
  }
  EXPECT_EQ(claimed_by_substituted, 1);
  const Molecule ring = molecule_of("C1CCCCC1");
  const Molecule pair = molecule_of("CC");
  // Atoms 0 and 1 are bonded in both molecules. Cyclohexane offers a second route, 0-5-4-3-2-1,
  // while ethane has nothing but the bond itself.
  EXPECT_TRUE(has_alternate_path(ring, 0, 1, {0}, nullptr));
  EXPECT_FALSE(has_alternate_path(pair, 0, 1, {0}, nullptr));
  EXPECT_TRUE(has_multiple_bond_outside(molecule_of("C=CN"), 1, {}));
}

// Treats the anchor atom as the whole parent, so everything beyond it must go into the prefix.
// Returns the prefix text, or an empty string when the group is declined.
std::string group_prefix_of(const std::string& smiles, const std::string& kind) {
  const Molecule m = molecule_of(smiles);
  const std::vector<GroupMatch> groups = perceive_characteristic_groups(m);
  const GroupMatch* g = first_of(groups, kind);
  // A distinct text, because several rows expect an empty string for a declined group and an
  // unperceived group must not pass for one.
  if (!g) return "(no group)";
  const std::vector<int> parent{g->anchor_atom};
  std::map<int, std::vector<PrefixEntry>> by_anchor;
  std::set<int> consumed;
  // Adapts name_subgraph to the four-argument namer type; the stereo flag it reports is dropped,
  // since just the text is compared.
  const BranchNamer namer = [](const Molecule& mm, int root, const std::set<int>& excluded, int attachment) {
    bool stereo = false;
    return name_subgraph(mm, root, excluded, attachment, stereo);
  };
  std::set<int> excluded;
  collect_group_prefixes(m, {*g}, parent, excluded, namer, by_anchor, consumed);
  if (by_anchor.empty()) return "";
  // Once a prefix is written, all atoms of the group must be marked as consumed, or a later step
  // could name them a second time.
  EXPECT_EQ(consumed, g->atoms);
  return by_anchor.begin()->second.front().text;
}

TEST(GroupPrefixes, SpellingsOfGroupsCitedAsPrefixes) {
  struct Case {
    const char* smiles;
    const char* kind;
    const char* prefix;
  };
  // An empty prefix means that this route declines the group. The unsubstituted ring amidine gives
  // carbamimidoyl, for instance, but the same group with an N-methyl gives nothing.
  const Case table[] = {
      {"c1ccccc1[N+](=O)[O-]", "nitro", "nitro"},
      {"COC(=O)C1CCCCC1", "ring_carboxylate", "(methoxycarbonyl)"},
      {"[O-]C(=O)C1CCCCC1", "ring_carboxylate", ""},
      {"OS(=O)(=O)c1ccccc1", "sulfonic_acid", "sulfo"},
      {"COS(=O)(=O)c1ccccc1", "sulfonate", "(methoxysulfonyl)"},
      {"CN(C)C(=O)c1ccccc1", "ring_amide", "(dimethylcarbamoyl)"},
      {"NC(=O)c1ccccc1", "ring_amide", "carbamoyl"},
      {"NS(=O)(=O)c1ccccc1", "sulfonamide", "sulfamoyl"},
      {"ClC(=O)c1ccccc1", "ring_acid_chloride", "(chlorocarbonyl)"},
      {"N#Cc1ccccc1", "ring_nitrile", "cyano"},
      {"OOC(=O)c1ccccc1", "ring_peroxy_acid", "hydroperoxycarbonyl"},
      {"Clc1ccccc1", "chloro", "chloro"},
      {"[37Cl]c1ccccc1", "chloro", "(37Cl)chloro"},
      {"NC(=N)c1ccccc1", "ring_amidine", "carbamimidoyl"},
      {"CNC(=N)c1ccccc1", "ring_amidine", ""},
      {"COc1ccccc1", "ether", ""},
      {"CNc1ccccc1", "amine", ""},
  };
  for (const Case& c : table) EXPECT_EQ(group_prefix_of(c.smiles, c.kind), c.prefix) << c.smiles;
}

// The composite hydrazinyl and iminio spellings, from groups placed by hand.
TEST(GroupPrefixes, HydrazinylAndIminioSpellings) {
  const BranchNamer namer = [](const Molecule& mm, int root, const std::set<int>& excluded, int attachment) {
    bool stereo = false;
    return name_subgraph(mm, root, excluded, attachment, stereo);
  };
  // Hydrazine on a ring carbon: the nitrogen at the ring is e, the other d.
  const auto hydrazinyl = [&](const char* smiles) {
    const Molecule m = molecule_of(smiles);
    int e = -1, d = -1, anchor = -1;
    for (const int a : m.atom_indices) {
      // Each SMILES has exactly two nitrogens, one of them on an aromatic carbon, so this loop
      // sets e, d and anchor once each.
      if (m.atom(a).symbol != "N") continue;
      bool at_ring = false;
      for (const int x : m.neighbors(a))
        if (m.atom(x).aromatic) {
          at_ring = true;
          anchor = x;
        }
      (at_ring ? e : d) = a;
    }
    const std::vector<int> parent{anchor};
    const PrefixContext context{m, parent, {}, namer};
    // The atoms form a sorted set, so the order e, d is lost. Which nitrogen is at the ring has to
    // be found from the bonds and the parent.
    return hydrazinyl_prefix(context, GroupMatch("hydrazine", false, anchor, {e, d}));
  };
  EXPECT_EQ(hydrazinyl("NNc1ccccc1"), "hydrazinyl");
  EXPECT_EQ(hydrazinyl("NN(C)(C)c1ccccc1"), "(N,N-dimethylhydrazinyl)");
  // The unprimed N is the nitrogen at the ring, so methyls on the far nitrogen are cited as N',N'.
  EXPECT_EQ(hydrazinyl("CN(C)N(c1ccccc1)"), "(N',N'-dimethylhydrazinyl)");
  // Methyls on different nitrogens are cited one by one, each with its own locant, and not
  // gathered into "dimethyl".
  EXPECT_EQ(hydrazinyl("CNN(C)c1ccccc1"), "(N-methyl-N'-methylhydrazinyl)");
  const Molecule iminium = molecule_of("C[N+](C)=Cc1ccccc1");
  for (const GroupMatch& g : perceive_characteristic_groups(iminium)) {
    if (g.kind != "iminium") continue;
    // With the anchor as the sole parent atom, the two methyls on nitrogen are all that is left to
    // cite.
    const std::vector<int> parent{g.anchor_atom};
    const PrefixContext context{iminium, parent, {}, namer};
    EXPECT_EQ(iminio_prefix(context, g), "(dimethyliminio)");
  }
}

// N-locants of principal groups and the front modifiers of esters, through the
// component namer.
TEST(NitrogenLocants, SubstituentsOnPrincipalNitrogensAndEsterWords) {
  // Ureas are numbered 1 and 3 instead of N and N'. In 3-ethyl-1,1-dimethylurea the set {1,1,3}
  // beats {1,3,3}; with one ethyl and one methyl both directions give {1,3}, and ethyl, cited
  // first, takes 1.
  const std::pair<const char*, const char*> cases[] = {
      {"CNC(C)=O", "N-methylacetamide"},
      {"CN(C)C(C)=O", "N,N-dimethylacetamide"},
      {"CNC(=O)CCC(=O)NC", "N,N'-dimethylbutanediamide"},
      {"NC(=O)CCC(=O)NC", "N'-methylbutanediamide"},
      {"CNC(=NC)c1ccccc1", "N,N'-dimethylbenzenecarboximidamide"},
      {"CC(=O)NNC", "N'-methylacetohydrazide"},
      {"CC(=O)N(C)N", "N-methylacetohydrazide"},
      {"CN(C)C(=O)NCC", "3-ethyl-1,1-dimethylurea"},
      {"CNC(=O)NCC", "1-ethyl-3-methylurea"},
      // A sole one-letter-word prefix of a urea-like parent is cited without locant.
      {"CNC(N)=O", "methylurea"},
      {"CNC(N)=N", "methylguanidine"},
      // ... but not on guanidine's imino nitrogen, which the bare name would not tell.
      {"CN=C(N)N", "2-methylguanidine"},
      {"CC(=O)OC", "methyl acetate"},
      {"[O-]C(=O)C", "acetate"},
      {"CN(C)CCCN", "N',N'-dimethylpropane-1,3-diamine"},
  };
  for (const auto& [smiles, name] : cases) {
    std::string got;
    // A naming error leaves got empty, so the row fails and the remaining rows still run. The
    // SMILES is copied into s because a structured binding cannot be captured directly in C++17.
    test::error_of([&, s = std::string(smiles)] {
      const Molecule m = molecule_of(s);
      got = name_component(m, collect_reachable_atoms(m, m.atom_indices.front(), {}), nullptr, true);
    });
    EXPECT_EQ(got, name) << smiles;
  }
  // In the hydrazine and amide checks the number of primes equals the last argument: 0 gives N, 1
  // gives N' and 2 gives N''. The aldehyde_hydrazone check passes 3 and still expects a plain N,
  // so the kind matters as well.
  EXPECT_EQ(n_locant_text("hydrazine", 1, 2, 0, 0), "N");
  EXPECT_EQ(n_locant_text("hydrazine", 1, 2, 1, 1), "N'");
  EXPECT_EQ(n_locant_text("aldehyde_hydrazone", 2, 2, 1, 3), "N");
  EXPECT_EQ(n_locant_text("amide", 1, 1, 0, 0), "N");
  EXPECT_EQ(n_locant_text("amide", 2, 1, 0, 2), "N''");
  const Molecule imino = molecule_of("CN=N");
  int inner = -1, outer = -1;
  // The nitrogen bonded to both the methyl and the other nitrogen has degree 2 and is the inner
  // one; the end nitrogen has degree 1.
  for (const int a : test::atoms_with(imino, "N")) (imino.degree(a) == 2 ? inner : outer) = a;
  // Starts as true so that the final check proves the call itself cleared the flag.
  bool stereo = true;
  EXPECT_EQ(nitrogen_substituent_name(imino, inner, outer, {}, stereo), "imino");
  EXPECT_FALSE(stereo);
}

}  // namespace
}  // namespace quorvane::naming::oc
