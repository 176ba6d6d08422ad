// Criterion values and keys, the seniority of candidate parents, the choice among
// chains and ring systems, and the numbering of the chosen parent by ready locant
// maps or by the numbering criteria.
#include "naming/oc/numbering/parent_selection.h"

#include <gtest/gtest.h>

#include "naming/oc/named_read_back.h"
#include "naming/oc/numbering/parent_numbering.h"
#include "naming/oc/ring_systems/ring_candidates.h"
#include "naming/oc/test_molecules.h"

namespace quorvane::naming::oc {
namespace {

using test::molecule_of;

// Short forms for the two kinds of criterion value, an integer and a list. Lists may hold further
// lists.
CriterionValue I(int64_t v) { return CriterionValue(v); }
CriterionValue L(std::vector<CriterionValue> v) { return CriterionValue(std::move(v)); }

TEST(CriterionValues, OrderAndEmptiness) {
  // An integer comes before a list, even before an empty one. The same rule holds inside lists, as
  // the case {0} against {{1}} shows.
  EXPECT_TRUE(I(0) < L({}));
  EXPECT_TRUE(I(-5) < I(0));
  EXPECT_TRUE(integer_list_value({1, 2}) < integer_list_value({1, 2, 0}));
  EXPECT_TRUE(integer_list_value({1, 2}) < integer_list_value({1, 3}));
  // The first difference decides before the length does: 1 is less than 2, although the first list
  // is longer. Length counts only when one list begins with the whole of the other.
  EXPECT_TRUE(integer_list_value({1, 9, 9}) < integer_list_value({2}));
  EXPECT_TRUE(integer_list_value({0}) < L({integer_list_value({1})}));
  EXPECT_TRUE(criterion_key_less({I(-1), integer_list_value({7})}, {I(-1), integer_list_value({7}), I(0)}));
  EXPECT_FALSE(criterion_key_less({I(1)}, {I(1)}));
  // Zero and the empty list both count as empty, but they are not equal in order. A negative value
  // is not empty.
  EXPECT_TRUE(I(0).empty());
  EXPECT_TRUE(L({}).empty());
  EXPECT_FALSE(I(-1).empty());
}

// Offers both chains and rings, so the choice is left to seniority alone. The principal atoms are
// empty by default, which takes the principal group out of the contest. The check is not fatal,
// because the function returns a value.
ParentSelection selected(const std::string& smiles, const std::vector<int>& principal = {}) {
  const Molecule m = molecule_of(smiles);
  ParentSelection s;
  EXPECT_TRUE(select_ring_parent(m, chain_parent_paths(m, {}), ring_parent_candidates(m, {}), principal, s)) << smiles;
  return s;
}

TEST(ParentSelection, SeniorityDecides) {
  EXPECT_TRUE(selected("CCCCCc1ccccc1").ring) << "ring_parent once principal groups and elements tie";
  const Molecule acid = molecule_of("OC(=O)CCCCc1ccccc1");
  // The carboxyl carbon is searched for instead of relying on its index. It is the one carbon that
  // has three neighbours and is not aromatic: chain carbons have two, and the branched ring carbon
  // is aromatic.
  const int carboxyl = [&] {
    for (const int a : acid.atom_indices)
      if (acid.atom(a).symbol == "C" && acid.degree(a) == 3 && !acid.atom(a).aromatic) return a;
    return -1;
  }();
  ParentSelection s;
  ASSERT_TRUE(select_ring_parent(acid, chain_parent_paths(acid, {}), ring_parent_candidates(acid, {}), {carboxyl}, s));
  EXPECT_FALSE(s.ring) << "a chain with the principal group beats a ring without";
  EXPECT_EQ(s.paths.size(), 1u);
  const Molecule chain = molecule_of("CCC");
  const ParentCandidate c = make_parent_candidate(chain, {0, 1, 2}, false, false, false, false, {0, 0, 0}, 0, 0);
  EXPECT_EQ(c.profile.senior_element_vector, std::vector<int>{7});
  const Molecule sebr = molecule_of("[Se]Br");
  const ParentCandidate odd = make_parent_candidate(sebr, {0, 1}, false, false, false, false, {0, 0, 0}, 0, 0);
  EXPECT_TRUE(odd.profile.senior_element_vector.empty());
  EXPECT_TRUE(odd.profile.senior_heteroatom_vector.empty());
  const Molecule ester = molecule_of("CC(=O)OC");
  const std::vector<std::vector<int>> acyl = chain_parent_paths(ester, {});
  // max_element returns the first of several equally long paths. At least one path must exist,
  // since the result is dereferenced at once.
  const auto longest = *std::max_element(acyl.begin(), acyl.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
  const ParentCandidate e = make_parent_candidate(ester, longest, false, false, false, false, {0, 0, 0}, 0, 0);
  EXPECT_EQ(e.profile.split_acyl_count, 1) << "the ester carbon counts once";
  // The value is the atom indices of the path, so two paths over different atoms cannot tie on it.
  EXPECT_EQ(c.profile.criterion_value("path_tiebreak"), integer_list_value({0, 1, 2}));
  // An unknown criterion name throws, so a misspelt name cannot pass as a tie between candidates.
  EXPECT_THROW(c.profile.criterion_value("nonsense"), std::runtime_error);
  const Molecule none = molecule_of("[Na+].[Cl-]");
  ParentSelection untouched;
  // Filled beforehand to show that a failed selection leaves the caller's object as it was.
  untouched.descriptor = "kept";
  EXPECT_FALSE(select_ring_parent(none, {}, {}, {}, untouched));
  EXPECT_EQ(untouched.descriptor, "kept");
  EXPECT_THROW(first_candidate_set(ParentSelection{}), std::out_of_range);
}

TEST(ParentSelection, OverlappingRingSystemsKeepTheLargest) {
  const Molecule m = molecule_of("c1ccc2ccccc2c1");
  const std::vector<RingParentCandidate> system = ring_parent_candidates(m, {});
  ASSERT_EQ(system.size(), 1u);
  RingParentCandidate left, right;
  // A candidate made by hand: its six atoms all lie within the ten of naphthalene, so the two
  // systems overlap and just one may stay.
  left.atoms = {0, 1, 2, 3, 4, 9};
  left.numbering_paths = {{0, 1, 2, 3, 4, 9}};
  right = system[0];
  std::vector<ParentCandidate> candidates = {
      make_parent_candidate(m, left.numbering_paths[0], true, false, false, false, {0, 0, 0}, 0, 1),
      make_parent_candidate(m, right.numbering_paths[0], true, true, false, false, {4, 4, 0}, 0, 2)};
  const std::vector<ParentCandidate> kept = prefer_overlapping_ring_candidates(candidates, {left, right});
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].atom_count, 10);
  // The same two candidates both stay when a single ring system is passed, so the filter depends
  // on that list and not on the candidates alone.
  EXPECT_EQ(prefer_overlapping_ring_candidates(candidates, {right}).size(), 2u) << "one ring system: nothing filtered";
}

TEST(ParentNumbering, ByTheCriteria) {
  const Molecule cyclohexene = molecule_of("C1CCC=CC1");
  const std::vector<RingParentCandidate> rings = ring_parent_candidates(cyclohexene, {});
  ParentSelection s;
  ASSERT_TRUE(select_ring_parent(cyclohexene, {}, rings, {}, s));
  LocantList list;
  // Starts as true, so that the false expected below must have been written by the call.
  bool explicit_locants = true;
  const std::vector<int> order =
      choose_parent_numbering(cyclohexene, s, {}, {}, nullptr, true, false, false, false, "", false, list, explicit_locants);
  EXPECT_FALSE(explicit_locants);
  EXPECT_TRUE(list.empty());
  const Molecule::Bond* first = cyclohexene.bond_between(order[0], order[1]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->order, 2) << "the double bond takes locant 1";
  // Moving the start on by one atom puts the double bond between the last and the first place,
  // locants 6 and 1. It is scored as 6, so this numbering loses to the one that starts on the
  // double bond.
  const NumberingProfile closing = build_numbering_profile(
      cyclohexene, {order[1], order[2], order[3], order[4], order[5], order[0]}, {}, {}, false, false, false, "");
  EXPECT_EQ(closing.unsaturation, std::vector<int>{6}) << "the closing bond takes the last locant";
  const NumberingProfile closing_poly = build_numbering_profile(
      cyclohexene, {order[1], order[2], order[3], order[4], order[5], order[0]}, {}, {}, false, false, true, "");
  // With the flag before the parent name set, the same closing bond is scored by the lower of its
  // two locants, 1 instead of 6.
  EXPECT_EQ(closing_poly.unsaturation, std::vector<int>{1});
  // The methyl sits on the third atom. The name "benzene" keeps the double bond out of both lists,
  // so the combined list holds the 3 alone.
  const NumberingProfile named = build_numbering_profile(cyclohexene, order, {}, {{order[2], {"methyl"}}}, false, false,
                                                         false, "benzene");
  EXPECT_TRUE(named.unsaturation.empty()) << "a named parent carries its unsaturation in its name";
  EXPECT_EQ(named.substituent_and_unsaturation, std::vector<int>{3});

  const Molecule ether = molecule_of("OCCN");
  // The chain from the oxygen to the nitrogen.
  std::vector<int> chain{test::atoms_with(ether, "O").front()};
  // From the end of the chain, each pass adds the neighbour that is not in it yet. The molecule
  // has no branch, so there is just one choice, and the chain does not depend on the order of the
  // atoms in the SMILES.
  while (chain.size() < 4)
    for (const int n : ether.neighbors(chain.back()))
      if (std::find(chain.begin(), chain.end(), n) == chain.end()) {
        chain.push_back(n);
        break;
      }
  // One list per element, oxygen before nitrogen: the oxygen is at 1 and the nitrogen at 4.
  EXPECT_EQ(build_numbering_profile(ether, chain, {}, {}, false, false, false, "").hetero_by_priority,
            (std::vector<std::vector<int>>{{1}, {4}}));
  // With the flag set, a list of all heteroatoms together comes first, so their joint locants are
  // compared before any single element.
  EXPECT_EQ(build_numbering_profile(ether, chain, {}, {}, false, false, true, "").hetero_by_priority,
            (std::vector<std::vector<int>>{{1, 4}, {1}, {4}}));
  const NumberingProfile citation =
      build_numbering_profile(ether, chain, {}, {{chain[1], {"(2-chloroethyl)"}}, {chain[2], {"tert-butyl"}}}, false,
                              false, false, "");
  // Locants follow the alphabetical order of the prefixes, not their place in the chain: the butyl
  // is on 3 and the chloroethyl on 2.
  EXPECT_EQ(citation.substituent_citation, (std::vector<int>{3, 2})) << "butyl before chloroethyl";
  EXPECT_EQ(prefix_sort_name("tert-Butyl"), "butyl");
  // Just the front is stripped, the opening mark and the locant; the closing mark stays in the
  // sort text.
  EXPECT_EQ(prefix_sort_name("(2-chloroethyl)"), "chloroethyl)");
  EXPECT_EQ(prefix_sort_name("N,N-dimethyl"), "dimethyl");
  EXPECT_EQ(prefix_sort_name("([1,2,4]triazolo[4,3-a]pyridin-3-yl)"), "triazolo[4,3-a]pyridin-3-yl)")
      << "a bracketed fusion locant set does not count";
  EXPECT_THROW(NumberingProfile{}.criterion_value("nonsense"), std::runtime_error);

  const Molecule tetrazole = molecule_of("c1nn[nH]n1");
  EXPECT_FALSE(indicated_hydrogen_atoms(tetrazole, ring_parent_candidates(tetrazole, {})[0].numbering_paths[0], "tetrazole").empty());
  // The anion has a charge where the neutral ring has its N-H. There is no hydrogen to indicate,
  // although the same parent name is passed.
  const Molecule tetrazolide = molecule_of("c1nn[n-]n1");
  EXPECT_TRUE(
      indicated_hydrogen_atoms(tetrazolide, ring_parent_candidates(tetrazolide, {})[0].numbering_paths[0], "tetrazole").empty());
}

TEST(ParentNumbering, LowestLocantsToAllPrefixesThenDoubleBondsFirst) {
  // Each pair is a SMILES and the name expected for it. In the hexane, {2,2,5} beats {2,5,5}, so
  // bromine takes 5 although it is cited first. In the last row, {1,3} for the triple and the
  // double bond beats {2,4} from the other end, so the preference for the double bond does not
  // come into play.
  test::expect_named_and_read_back({
      // Every prefix counts: {1,1,1,2} is lower than {1,2,2,2}.
      {"FC(F)(F)CCl", "2-chloro-1,1,1-trifluoroethane"},
      {"FC(F)(F)C(Br)Cl", "2-bromo-2-chloro-1,1,1-trifluoroethane"},
      {"FC(F)(F)C(F)(F)CBr", "3-bromo-1,1,1,2,2-pentafluoropropane"},
      {"CC(Cl)(Cl)CCC(C)Br", "5-bromo-2,2-dichlorohexane"},
      // The alphabetical order decides only when the locant sets tie.
      {"ClCCBr", "1-bromo-2-chloroethane"},
      // Double and triple bonds tie: the double bond takes the lower locant,
      // before any prefix is looked at.
      {"C#CC=C", "but-1-en-3-yne"},
      {"C#CCC=C", "pent-1-en-4-yne"},
      {"ClC#CC=C", "4-chlorobut-1-en-3-yne"},
      {"C1=CCC#CCC1", "cyclohept-1-en-4-yne"},
      // A lower set for both together still comes first.
      {"C#CC=CC", "pent-3-en-1-yne"},
  });
}

TEST(ParentNumbering, ReadyLocantMaps) {
  const Molecule m = molecule_of("Cc1ccncc1");
  const ParentSelection none;
  LocantList out;
  bool explicit_locants = false;
  std::vector<LocantList> maps;
  // A pointer to an empty list of maps is an error, whereas a null pointer means that no ready
  // maps exist and the selection's paths are used.
  EXPECT_THROW(choose_parent_numbering(m, none, {}, {}, &maps, true, false, false, false, "x", false, out, explicit_locants),
               std::runtime_error);
  const std::vector<int> ring = ring_parent_candidates(m, {}).at(0).numbering_paths.at(0);
  const size_t n_at = size_t(std::find_if(ring.begin(), ring.end(), [&](int a) { return m.atom(a).symbol == "N"; }) -
                             ring.begin());
  const auto numbering_with_n_at = [&](size_t place) {
    LocantList l;
    // The atom at n_at + i - place gets locant i + 1, so the nitrogen gets place + 1. Adding
    // ring.size() before subtracting keeps the unsigned sum from wrapping below zero.
    for (size_t i = 0; i < ring.size(); ++i) set_locant(l, ring[(n_at + i + ring.size() - place) % ring.size()], std::to_string(i + 1));
    return l;
  };
  // Nitrogen gets locant 4 in the first map and locant 1 in the second.
  const LocantList worse = numbering_with_n_at(3), better = numbering_with_n_at(0);
  maps = {worse, worse};
  std::vector<int> order =
      choose_parent_numbering(m, none, {}, {}, &maps, true, false, false, false, "pyridine", false, out, explicit_locants);
  EXPECT_TRUE(explicit_locants);
  EXPECT_EQ(order, locant_list_atoms(worse)) << "equal maps: the first wins";
  // The better map stands second, so it must win by its score and not by its place in the list.
  maps = {worse, better};
  order = choose_parent_numbering(m, none, {}, {}, &maps, true, false, false, false, "pyridine", false, out, explicit_locants);
  EXPECT_EQ(order, locant_list_atoms(better)) << "the lower heteroatom locant wins";
  // The score must agree with the choice made above: the lower score belongs to the winning map.
  EXPECT_TRUE(locant_map_score_less(score_locant_map(m, better, {}, {}, "pyridine"),
                                    score_locant_map(m, worse, {}, {}, "pyridine")));
  // A bicycle numbered by its fixed paths gets explicit locants 1, 2, ...
  ParentSelection bicycle;
  // The pyridine ring serves as the fixed path here. With no ready maps passed, the result must
  // still have one explicit locant for each of its atoms, starting at "1".
  bicycle.paths = {ring};
  order = choose_parent_numbering(m, bicycle, {}, {}, nullptr, true, true, false, false, "", true, out, explicit_locants);
  EXPECT_TRUE(explicit_locants);
  EXPECT_EQ(out.size(), ring.size());
  EXPECT_EQ(out.front().locant, "1");
}

}  // namespace
}  // namespace quorvane::naming::oc
