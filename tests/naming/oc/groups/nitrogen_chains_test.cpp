// Nitrogen-chain groups: nitrogen pairs on a carbon, free three-nitrogen chains,
// hydrazones and hydrazine prefixes, and the perception that keeps them apart.
#include <gtest/gtest.h>

#include "naming/oc/groups/nitrogen_chains.h"
#include "naming/oc/test_molecules.h"

namespace quorvane::naming::oc {
namespace {

using test::molecule_of;

// The set iterates in ascending atom index, so the text follows indices and not bonds: the amidino
// row expects "CNNNN" although its carbon sits between nitrogens.
std::string symbols(const Molecule& m, const std::set<int>& atoms) {
  std::string out;
  for (const int a : atoms) out += m.atom(a).symbol;
  return out;
}

// Each row goes through the whole perception with nothing claimed beforehand. The joined keys
// check how many records come back and in what order; the remaining columns look at the first
// record alone.
TEST(NitrogenChains, PerceptionTable) {
  struct Row {
    const char* smiles;
    const char* keys;     // the records' keys joined by " ", "" for none
    const char* pattern;  // of the first record
    const char* attached; // element of the first record's attachment
    const char* atoms;    // element symbols of the first record's atoms
  };
  // Neighbouring rows differ by one deciding feature. "CNN=N", "CN=NN" and "CNNN" share a skeleton
  // and are told apart by bond orders. "CC=NN" has a hydrogen on the double-bonded carbon and is
  // an aldehyde hydrazone; "CC(C)=NN" has none and is a plain one. The ring form needs a ring
  // carbon next to that CH, so the pyrrole bound through nitrogen falls back to the general key.
  // "CC=NN=C(N)N" takes the amidine carbon and its nitrogens into the record, while its tautomer
  // "CC=NNC(=N)N" keeps two atoms.
  const Row rows[] = {
      {"CN=N", "diazenyl", "carbon_bound_neutral_diazene", "C", "NN"},
      {"C[N+]#N", "diazonio", "carbon_bound_diazonium", "C", "NN"},
      {"C[NH+]=N", "diazonio", "carbon_bound_diazonium", "C", "NN"},
      {"CN=[NH2+]", "diazonio", "carbon_bound_diazonium", "C", "NN"},
      {"C[N-]N", "hydrazine", "prefix", "C", "NN"},  // no carbon-bound record with a negative nitrogen
      {"C=[N+]=[N-]", "diazo", "carbon_bound_diazo", "C", "NN"},
      {"CN=N=N", "azido", "terminal_cumulene_azide", "C", "NNN"},
      {"CN=[N+]=[N-]", "azido", "terminal_charge_separated_azide", "C", "NNN"},
      {"C[N-][N+]#N", "", "", "", ""},
      {"CNN=N", "diazenylamino", "neutral_diazenylamino", "C", "NNN"},
      {"CN=NN", "aminodiazenyl", "neutral_aminodiazenyl", "C", "NNN"},
      {"CNNN", "hydrazinylamino", "neutral_hydrazinylamino", "C", "NNN"},
      {"CN(C)N=N", "", "", "", ""},  // two attachments: no N3 chain, no free pair on one carbon
      {"CC=NN", "aldehyde_hydrazone", "carbon_nitrogen_double_bond", "C", "NN"},
      {"C=NN", "aldehyde_hydrazone", "carbon_nitrogen_double_bond", "C", "NN"},
      {"CC(C)=NN", "hydrazone", "carbon_nitrogen_double_bond", "C", "NN"},
      {"NN=Cc1ccccc1", "ring_aldehyde_hydrazone", "carbon_nitrogen_double_bond", "C", "NN"},
      {"NN=Cn1cccc1", "aldehyde_hydrazone", "carbon_nitrogen_double_bond", "C", "NN"},
      {"NN=C1CCCCC1", "hydrazone", "carbon_nitrogen_double_bond", "C", "NN"},
      {"CC=NN=C(N)N", "aldehyde_amidinohydrazone", "carbon_nitrogen_double_bond", "C", "CNNNN"},
      {"CC=NNC(=N)N", "aldehyde_hydrazone", "carbon_nitrogen_double_bond", "C", "NN"},
      {"CC=NN=O", "", "", "", ""},
      {"C1CCNN1", "", "", "", ""},
      {"CNN", "hydrazine", "prefix", "C", "NN"},
      {"CNNC", "hydrazine", "prefix", "C", "NN"},  // two records over one pair: the first is kept
      {"CN(C)N", "", "", "", ""},
      {"CNN=O", "", "", "", ""},
      {"CC(C)=NN=C(C)C", "hydrazone", "carbon_nitrogen_double_bond", "C", "NN"},  // azine: one record
      {"CCO", "", "", "", ""},
  };
  for (const Row& r : rows) {
    const Molecule m = molecule_of(r.smiles);
    const std::vector<NitrogenChainMatch> found = perceive_nitrogen_chain_groups(m, m.cyclic_atoms(), {});
    std::string keys;
    // A second record lengthens this string, so an azine reported from both ends would read
    // "hydrazone hydrazone" and fail against "hydrazone".
    for (const NitrogenChainMatch& g : found) keys += (keys.empty() ? "" : " ") + g.key;
    EXPECT_EQ(keys, r.keys) << r.smiles;
    // Calling front() on an empty vector is undefined. The key check above does not stop the test,
    // so this also covers a row that expected a record and got none.
    if (found.empty()) continue;
    const NitrogenChainMatch& g = found.front();
    EXPECT_EQ(g.pattern, r.pattern) << r.smiles;
    EXPECT_EQ(m.atom(g.attachment).symbol, r.attached) << r.smiles;
    // The attachment carbon belongs to the parent to be named, so it must stay out of the atoms
    // the group consumes.
    EXPECT_FALSE(g.atoms.count(g.attachment)) << r.smiles;
    EXPECT_EQ(symbols(m, g.atoms), r.atoms) << r.smiles;
    // Eligibility is checked in both directions: hydrazone records must have it, and prefix, azide
    // and diazo records must not.
    EXPECT_EQ(g.suffix_eligible, g.pattern == "carbon_nitrogen_double_bond") << r.smiles;
  }
}

TEST(NitrogenChains, AttachmentsEvidenceAndClaims) {
  // A ring-bound aldehyde hydrazone is cited at the ring carbon.
  const Molecule benz = molecule_of("NN=Cc1ccccc1");
  const std::set<int> rings = benz.cyclic_atoms();
  const std::vector<NitrogenChainMatch> b = match_hydrazone_groups(benz, rings, {});
  ASSERT_EQ(b.size(), 1u);
  // The CH carbon of the hydrazone lies outside the ring, so membership in the ring set proves
  // that the attachment moved one atom further, to the phenyl carbon.
  EXPECT_TRUE(rings.count(b[0].attachment));

  const Molecule diazene = molecule_of("CN=N");
  const int c = test::atoms_with(diazene, "C").front();
  const std::vector<NitrogenChainMatch> d = match_carbon_bound_nn_groups(diazene, {}, {});
  ASSERT_EQ(d.size(), 1u);
  // The evidence sentence is compared whole, final full stop included, so any rewording in the
  // matcher has to be repeated here.
  EXPECT_EQ(d[0].evidence, "Matched carbon-bound diazenyl N-N fragment at atom " + std::to_string(c) + ".");
  const Molecule azide = molecule_of("CN=N=N");
  const std::vector<NitrogenChainMatch> a = match_terminal_n3_groups(azide, {}, {});
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].evidence, "Matched singly attached terminal N3 azido fragment at atom " +
                               std::to_string(test::atoms_with(azide, "C").front()) + ".");

  // Claimed atoms never join a record; without claims the nitroso hydrazone is refused too.
  const Molecule hydrazine = molecule_of("CNN");
  const std::vector<int> n = test::atoms_with(hydrazine, "N");
  // Each nitrogen is claimed in turn, because one claimed atom, whether next to the carbon or at
  // the end, must be enough to refuse the pair.
  EXPECT_TRUE(perceive_nitrogen_chain_groups(hydrazine, {}, {n[0]}).empty());
  EXPECT_TRUE(perceive_nitrogen_chain_groups(hydrazine, {}, {n[1]}).empty());

  // Helpers.
  const Molecule hs = molecule_of("[H]N([H])N");
  // With the other nitrogen excluded, only hydrogens remain as neighbours, and these must not be
  // listed even when the SMILES writes them out.
  EXPECT_TRUE(heavy_neighbors_except(hs, test::atoms_with(hs, "N")[0], {test::atoms_with(hs, "N")[1]}).empty() ||
              heavy_neighbors_except(hs, test::atoms_with(hs, "N")[1], {test::atoms_with(hs, "N")[0]}).empty());
  EXPECT_EQ(find_fragment_pattern(carbon_bound_nn_patterns(), {1, 2}, {0, -1, 0}), nullptr);
  // Two bond orders span three atoms and so need three charges; a list that is one short must give
  // null, not a partial match.
  EXPECT_EQ(find_fragment_pattern(carbon_bound_nn_patterns(), {1, 2}, {0, 0}), nullptr);
  // Three orders go with four charges. The 5 in first place does not prevent the match, so that
  // atom's charge is left open by the row.
  const FragmentPattern* row = find_fragment_pattern(terminal_n3_patterns(), {1, 2, 2}, {5, -1, 1, 0});
  // A fatal check, since the pointer is dereferenced next.
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->name, "terminal_charge_separated_azide");

  // "b" shares atom 2 with "a" and is dropped because "a" comes first; "c" shares nothing and
  // stays. All three have attachment 0, which shows that a common attachment is no overlap.
  std::vector<NitrogenChainMatch> overlapping{{"a", false, 0, {1, 2}, "", ""}, {"b", false, 0, {2, 3}, "", ""},
                                              {"c", false, 0, {4}, "", ""}};
  const std::vector<NitrogenChainMatch> kept = keep_non_overlapping_matches(overlapping);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].key, "a");
  EXPECT_EQ(kept[1].key, "c");
}

}  // namespace
}  // namespace quorvane::naming::oc
