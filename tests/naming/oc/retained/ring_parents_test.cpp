// Hantzsch-Widman names (of side rings and of the specs the retained-ring code
// registers), the ring helpers of the ring-parent namers, the spiro side
// components with their silicon marker, and the group exclusions of the parent.
#include "naming/oc/retained/spiro_side_components.h"

#include <gtest/gtest.h>

#include "naming/oc/base/oc_unported.h"
#include "naming/oc/components/group_exclusions.h"
#include "naming/oc/retained/hantzsch_widman.h"
#include "naming/oc/retained/hw_side_rings.h"
#include "naming/oc/retained/ring_signature.h"
#include "naming/oc/ring_systems/ring_candidates.h"
#include "naming/oc/test_molecules.h"
#include "support/thread_with_stack.h"

namespace quorvane::naming::oc {
namespace {

using ::quorvane::test::error_of;
using test::molecule_of;

// Takes the first numbering path of the first ring candidate. Both lookups use .at, so a molecule
// that yields no ring candidate throws here instead of handing an empty ring to the code under
// test.
std::vector<int> ring_of(const Molecule& m) { return ring_parent_candidates(m, {}).at(0).numbering_paths.at(0); }

TEST(HantzschWidman, SideRingNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"c1cocn1", "1,3-oxazole"},   {"c1cscn1", "1,3-thiazole"}, {"C1CN1", "aziridine"}, {"C1CO1", "oxirane"},
      {"C1=CN1", "azirine"},        {"C1COCCN1", "1,4-oxazinane"}, {"C1COCCO1", "1,4-dioxane"}, {"C1CCCNCC1", "azepane"},
      {"c1ncnn1", "1,2,4-triazole"},
  };
  for (const auto& [smiles, name] : cases) {
    const Molecule m = molecule_of(smiles);
    std::string got;
    std::map<int, std::string> locants;
    EXPECT_TRUE(name_hantzsch_widman_ring(m, ring_of(m), got, locants)) << smiles;
    EXPECT_EQ(got, name) << smiles;
    // Each molecule in the table is a bare ring without substituents, so one locant for each ring
    // atom means as many locants as the molecule has atoms.
    EXPECT_EQ(locants.size(), m.atom_indices.size());
  }
  // Hantzsch-Widman names cover rings of three to ten atoms, so this ring is one atom too large
  // and the namer has to report failure.
  const Molecule big = molecule_of("C1CCCCCNCCCC1");
  std::string got;
  std::map<int, std::string> locants;
  EXPECT_FALSE(name_hantzsch_widman_ring(big, ring_of(big), got, locants)) << "eleven atoms";
  EXPECT_EQ(hantzsch_widman_ending(7, 0, true), "epane");
  // For a saturated six-membered ring the third argument alone switches between "ane" and "inane",
  // the two endings seen above in 1,4-dioxane and 1,4-oxazinane. A ring size outside the system
  // gives an empty ending rather than an error.
  EXPECT_EQ(hantzsch_widman_ending(6, 0, false), "ane");
  EXPECT_EQ(hantzsch_widman_ending(6, 0, true), "inane");
  EXPECT_EQ(hantzsch_widman_ending(11, 1, true), "");
  // A final "a" is dropped before a vowel: "oxa" and "aza" give "oxaza", and adding "ole" gives
  // "oxazole".
  EXPECT_EQ(join_name_parts({"oxa", "aza", "ole"}), "oxazole");
}

// Building a spec also registers it under its name, which is why each ring is built first and then
// looked up by spec.name.
TEST(HantzschWidman, RegisteredSpecsOfTheRetainedRingCode) {
  const std::pair<const char*, const char*> names[] = {
      {"B1OCCO1", "1,3,2-dioxaborolane"}, {"c1ccpcc1", "phosphinine"}, {"C1CCPCC1", "phosphinane"},
      {"C1=CC=C[SiH2]C=C1", "silepine"},          {"C1CC[SiH2]CC1", "silinane"}, {"c1ccbnc1", "1,2-azaborinine"},
      {"C1=COC=CC1", "oxine"},            {"C1CCOCC1", "oxane"},         {"C1=CSC1", "thiete"},
  };
  for (const auto& [smiles, name] : names) {
    const Molecule m = molecule_of(smiles);
    RetainedRingSpec spec;
    const bool built = hantzsch_widman_ring_spec(m, ring_of(m), spec);
    if (!*name) {
      EXPECT_FALSE(built) << smiles << " named " << spec.name;
      continue;
    }
    EXPECT_TRUE(built) << smiles;
    EXPECT_EQ(spec.name, name) << smiles;
    RetainedRingSpec found;
    EXPECT_TRUE(find_retained_ring_spec(spec.name, found));
    EXPECT_EQ(found.size, spec.size);
  }
  // This ring has two double bonds where phosphinine has three. The direct namer refuses it, but
  // the spec builder still succeeds, because the spec describes the parent with the full number of
  // double bonds and not the hydrogenated ring at hand.
  const Molecule dihydro = molecule_of("C1=CCPC=C1");
  std::string name;
  EXPECT_FALSE(name_hantzsch_widman_ring(dihydro, ring_of(dihydro), 6, 6, 2, name)) << "two of three double bonds";
  RetainedRingSpec spec;
  ASSERT_TRUE(hantzsch_widman_ring_spec(dihydro, ring_of(dihydro), spec));
  EXPECT_EQ(spec.name, "phosphinine");
  EXPECT_EQ(spec.double_bonds, 3);
  // The phosphorus has five single bonds, two in the ring and three to methyl groups. No spec is
  // built for a centre beyond its standard valence.
  const Molecule pentavalent = molecule_of("C1CCP(C)(C)(C)CC1");
  EXPECT_FALSE(hantzsch_widman_ring_spec(pentavalent, ring_of(pentavalent), spec));
  // The registry is the thread's own.
  bool seen_elsewhere = true;
  ::quorvane::test::run_with_stack(1 << 20, [&] {
    RetainedRingSpec other;
    // By now this name has been registered on the test's own thread. The flag starts as true, so
    // the check below also fails if this body never runs.
    seen_elsewhere = find_retained_ring_spec("phosphinine", other);
  });
  EXPECT_FALSE(seen_elsewhere);
  // Counts the double bonds that fit without touching each other. In the six-membered ring with
  // two oxygens, each oxygen ends a run of two carbons, so two runs give one double bond each, 2
  // in all. Seven atoms with one nitrogen fit three.
  EXPECT_EQ(mancude_double_bond_count({"N", "C", "C", "C", "C"}), 2);
  EXPECT_EQ(mancude_double_bond_count({"O", "C", "C", "O", "C", "C"}), 2);
  EXPECT_EQ(mancude_double_bond_count({"N", "C", "C", "C", "C", "C", "C"}), 3);
  // Indicated hydrogen is needed when the double bonds leave an atom over. With nitrogen, five
  // atoms can take part and two double bonds cover four, so one remains. With oxygen and four
  // carbons nothing remains; with oxygen and five carbons one carbon does.
  EXPECT_TRUE(ring_spec_needs_indicated_hydrogen({"x", 5, 2, {"N", "C", "C", "C", "C"}}));
  EXPECT_FALSE(ring_spec_needs_indicated_hydrogen({"x", 5, 2, {"O", "C", "C", "C", "C"}}));
  EXPECT_TRUE(ring_spec_needs_indicated_hydrogen({"x", 6, 2, {"O", "C", "C", "C", "C", "C"}}));
}

TEST(RingHelpers, PathsRingsAndSignatures) {
  const Molecule naphthalene = molecule_of("c1ccc2ccccc2c1");
  const std::set<int> all(naphthalene.atom_indices.begin(), naphthalene.atom_indices.end());
  std::vector<int> path;
  // Start and end are the same atom, so the path is that atom alone and not an empty list.
  ASSERT_TRUE(shortest_path_within(naphthalene, 3, 3, {}, -1, 0, path));
  EXPECT_EQ(path, std::vector<int>{3});
  int fusion = -1;
  // Only the two fusion atoms of naphthalene have three neighbours. The loop keeps the last one,
  // and either would serve.
  for (const int a : naphthalene.atom_indices)
    if (naphthalene.degree(a) == 3) fusion = a;
  std::vector<int> ring;
  ASSERT_TRUE(smallest_ring_through(naphthalene, fusion, all, ring));
  EXPECT_EQ(ring.size(), 6u) << "a chordless six-membered ring through the fusion atom";
  EXPECT_EQ(ring.front(), fusion);
  const Molecule methyl = molecule_of("CC");
  EXPECT_FALSE(smallest_ring_through(methyl, 0, {0, 1}, ring));
  // Replacement is a single pass: the first two hyphens become one, the scan goes on after it, and
  // the third hyphen stays. The result can therefore still contain the pattern.
  EXPECT_EQ(replace_all_occurrences("a---b", "--", "-"), "a--b");
  // An empty pattern would match at every position, so the text comes back unchanged.
  EXPECT_EQ(replace_all_occurrences("ab", "", "x"), "ab");
  EXPECT_EQ(ring_double_bond_count(molecule_of("c1ccccc1"), ring_of(molecule_of("c1ccccc1"))), 3);
  EXPECT_TRUE(atoms_outside(methyl, {0, 1}).empty());
  EXPECT_EQ(atoms_outside(methyl, {}).size(), 2u);
  std::array<int, 2> pair{};
  const Molecule spiro = molecule_of("C1CCC2(CC1)CCCC2");
  int centre = -1;
  for (const int a : spiro.atom_indices)
    if (spiro.degree(a) == 4) centre = a;
  const std::vector<int> around = spiro.neighbors(centre);
  EXPECT_TRUE(spiro.find_linked_neighbour_pair(centre, around, {}, {}, pair));
  EXPECT_FALSE(spiro.find_linked_neighbour_pair(centre, {around[0]}, {}, {}, pair)) << "fewer than two candidates";

  // Signature helpers.
  EXPECT_EQ(hetero_distance_multiset(molecule_of("c1cnccn1"), ring_of(molecule_of("c1cnccn1"))), std::vector<int>{3});
  EXPECT_TRUE(hetero_gap_multiset(molecule_of("c1cnccn1"), ring_of(molecule_of("c1cnccn1"))).empty());
  // The keys are degrees and the values are how often they occur, expanded into one entry per
  // atom. Eight atoms of degree 2 and two of degree 3 are the profile of naphthalene.
  EXPECT_EQ(read_degree_counts(oc_json::parse(R"({"2": 8, "3": 2})")), (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 2, 3, 3}));
  // Only the heteroatoms are listed in the document. The remaining 6 - 2 = 4 positions are filled
  // with carbon, and an absent double bond count reads as 0.
  const RetainedRingSpec piperazine = read_retained_monocycle_spec(oc_json::parse(R"({"name": "piperazine", "size": 6, "symbols": {"N": 2}})"));
  EXPECT_EQ(piperazine.symbols, (std::vector<std::string>{"N", "N", "C", "C", "C", "C"}));
  EXPECT_EQ(piperazine.double_bonds, 0);
  EXPECT_EQ(locant_leading_number("4a"), 4);
  // A locant without a leading number gets a value far above real ring positions instead of an
  // error.
  EXPECT_EQ(locant_leading_number("a"), 1000000);
  // The second argument is a position counted from zero, not an atom: position 2 holds atom 3,
  // which moves to the front.
  EXPECT_EQ(rotate_ring_to({1, 2, 3, 4}, 2), (std::vector<int>{3, 4, 1, 2}));
  EXPECT_EQ(reverse_ring_keep_first({1, 2, 3, 4}), (std::vector<int>{1, 4, 3, 2}));
  // The distance runs the shorter way round: 4 steps one way, 6 - 4 = 2 the other.
  EXPECT_EQ(ring_position_distance({0, 1, 2, 3, 4, 5}, 0, 4, 6), 2);
  EXPECT_EQ(smallest_ring_sizes(naphthalene, naphthalene.atom_indices, all), std::vector<int>(10, 6));
  EXPECT_EQ(expand_value_counts({{6, 2}, {5, 1}}), (std::vector<int>{5, 6, 6}));
  const Molecule indane = molecule_of("C1Cc2ccccc2C1");
  const std::set<int> iall(indane.atom_indices.begin(), indane.atom_indices.end());
  // An atom shared by both rings counts with the smaller one. The five-membered ring gives 5 for
  // its three own atoms and the two fusion atoms, leaving four sixes. The result is sorted by
  // size, not in atom order.
  EXPECT_EQ(smallest_ring_sizes(indane, indane.atom_indices, iall), (std::vector<int>{5, 5, 5, 5, 5, 6, 6, 6, 6}));
}

// The spiro atom of a molecule of two rings and the larger side component (the
// ring with its substituents, with the spiro atom).
std::pair<int, std::set<int>> spiro_and_side(const Molecule& m) {
  const std::set<int> cyclic = m.cyclic_atoms();
  int spiro = -1;
  for (const int a : m.atom_indices) {
    int ring_neighbours = 0;
    for (const int n : m.neighbors(a)) ring_neighbours += cyclic.count(n) > 0;
    // All four neighbours must lie in rings. This tells the spiro atom from other crowded atoms,
    // such as the ring nitrogen with two methyl groups used below, which has only two ring
    // neighbours. The molecule must contain a spiro atom, since its index is used right after the
    // loop.
    if (ring_neighbours == 4) spiro = a;
  }
  std::set<int> best;
  for (const int start : m.neighbors(spiro)) {
    const std::set<int> side = spiro_side_component_atoms(m, spiro, start, {}, {});
    // The comparison is strict, so the first of equally large sides is kept. For the dimethyl
    // cation below the sides have 5 + 2 = 7 and 6 atoms, so the charged ring wins.
    if (side.size() > best.size()) best = side;
  }
  return {spiro, best};
}

TEST(SpiroSideComponents, TheSpecialisedNamers) {
  // An N-methylpyrrolidinium side ring joined through the carbon next to the
  // nitrogen: the spiro atom takes the lower of the two positions.
  const Molecule ium = molecule_of("C[N+]1(C)CCCC12CCCCC2");
  const auto [spiro, side] = spiro_and_side(ium);
  SpiroComponentName out;
  ASSERT_TRUE(name_spiro_side_ring_cation(ium, spiro, side, out));
  EXPECT_EQ(out.parent, "pyrrolidin-1-ium");
  EXPECT_EQ(out.spiro_locant, "2");
  // The prefixes already carry primed locants, and the two methyl groups stay separate entries
  // instead of being merged into "dimethyl".
  EXPECT_EQ(out.prefixes, (std::vector<std::string>{"1'-methyl", "1'-methyl"}));
  const Molecule neutral = molecule_of("CN1CCCC12CCCCC2");
  const auto [nspiro, nside] = spiro_and_side(neutral);
  EXPECT_FALSE(name_spiro_side_ring_cation(neutral, nspiro, nside, out)) << "a neutral nitrogen";
  // A cyclohexane side ring carrying a heteroaromatic ring.
  const Molecule pyridyl = molecule_of("C1CCC2(CC1)CCC(CC2)c1cccnc1");
  const auto [pspiro, pside] = spiro_and_side(pyridyl);
  ASSERT_TRUE(name_spiro_side_cycloalkane(pyridyl, pspiro, pside, out));
  EXPECT_EQ(out.parent, "cyclohexane");
  EXPECT_EQ(out.spiro_locant, "1");
  ASSERT_EQ(out.prefixes.size(), 1u);
  // Checks only the primed locant opposite the spiro atom and the opening bracket, leaving the
  // wording of the ring name inside open.
  EXPECT_EQ(out.prefixes[0].substr(0, 4), "4'-(");
  const Molecule methyl = molecule_of("C1CCC2(CC1)CCC(C)CC2");
  const auto [mspiro, mside] = spiro_and_side(methyl);
  EXPECT_FALSE(name_spiro_side_cycloalkane(methyl, mspiro, mside, out)) << "no heteroaromatic branch";
  // A heteroaromatic ring as a prefix: its own substituents lead, unmerged. A ring
  // whose retained name is not its Hantzsch-Widman name is left to the substituent
  // namer, which uses the retained name.
  const auto ring_prefix = [](const char* smiles) {
    const Molecule m = molecule_of(smiles);
    int attach = -1, parent_atom = -1;
    for (const int a : m.atom_indices)
      if (m.atom(a).aromatic && m.atom(a).symbol == "C")
        for (const int n : m.neighbors(a))
          if (!m.atom(n).aromatic && m.cyclic_atoms().count(n)) {
            // The attachment is the aromatic carbon bonded to a non-aromatic ring atom. Methyl
            // carbons fail the ring test, so they cannot be mistaken for the parent.
            attach = a;
            parent_atom = n;
          }
    EXPECT_GE(attach, 0) << smiles;
    // An ASSERT cannot be used in a lambda that returns a value, hence the early return. The "?"
    // differs from each expected result, including the empty string that means a declined ring.
    if (attach < 0) return std::string("?");
    // The walk is blocked at the parent atom, so the collected branch holds the aromatic ring and
    // its substituents but not the cyclohexane.
    return heteroaromatic_ring_prefix(m, attach, parent_atom, collect_reachable_atoms(m, attach, {parent_atom}));
  };
  EXPECT_EQ(ring_prefix("Cc1nc(sc1C)C1CCCCC1"), "4-methyl-5-methyl-1,3-thiazol-2-yl");
  // Oxygen is 1 and the nitrogens are 3 and 4. Both carbons flank the oxygen, and the attachment
  // takes the lower number 2, leaving 5 for the methyl group.
  EXPECT_EQ(ring_prefix("Cc1nnc(o1)C1CCCCC1"), "5-methyl-1,3,4-oxadiazol-2-yl");
  EXPECT_EQ(ring_prefix("Cc1ccc(nc1)C1CCCCC1"), "") << "pyridine, not azine";
  EXPECT_EQ(ring_prefix("Cc1ccc(s1)C1CCCCC1"), "") << "thiophene, not thiole";
}

TEST(SpiroSideComponents, TheSiliconMarker) {
  std::string locant;
  const std::pair<const char*, std::pair<const char*, const char*>> cases[] = {
      {"4-methyl-1-silacyclohexane", {"4-methylcyclohexane", "1"}},
      {"2-silabicyclo[2.2.2]octane", {"bicyclo[2.2.2]octane", "2"}},
      {"silacyclopentane", {"cyclopentane", "1"}},
      {"cyclohexane", {"cyclohexane", "1"}},
  };
  for (const auto& [marked, expected] : cases) {
    // The marker goes together with its locant and hyphens. The locant string is shared by all
    // rows, so the third row also shows that it is overwritten: "2" is left from the row before,
    // and a marker without a number must give "1".
    EXPECT_EQ(remove_spiro_marker(marked, locant), expected.first) << marked;
    EXPECT_EQ(locant, expected.second) << marked;
  }
  // Here the marker is the whole name, so nothing is left to serve as a parent, and an error is
  // raised instead of an empty name returned.
  EXPECT_EQ(error_of([&] { remove_spiro_marker("sila", locant); }),
            "vadezedevuv: spiro side component marker removal left no named parent");
  // Real "sil" text besides the marker would be cut out with it: declined.
  EXPECT_NE(error_of([&] { remove_spiro_marker("4-(trimethylsilyl)-1-silacyclohexane", locant); })
                .find("more than one silicon marker"),
            std::string::npos);
  // The real silyl group now follows the marker instead of preceding it, and the name is declined
  // all the same.
  EXPECT_NE(error_of([&] { remove_spiro_marker("silacyclohexyl(trimethylsilyl)", locant); }).find("more than one"),
            std::string::npos);
  // A real silicon atom of the side component is never taken for the marker.
  const Molecule m = molecule_of("C1CCC2(CC1)CC[Si](C)(C)CC2");
  int spiro = -1;
  // The silicon atom also has four neighbours, so the degree alone would not single out the spiro
  // carbon.
  for (const int a : m.atom_indices)
    if (m.atom(a).symbol == "C" && m.degree(a) == 4) spiro = a;
  std::set<int> sila_side;
  for (const int n : m.neighbors(spiro)) {
    const std::set<int> candidate = spiro_side_component_atoms(m, spiro, n, {}, {});
    bool has_si = false;
    for (const int a : candidate) has_si = has_si || m.atom(a).symbol == "Si";
    if (has_si && (sila_side.empty() || candidate.size() < sila_side.size())) sila_side = candidate;
  }
  ASSERT_FALSE(sila_side.empty());
  EXPECT_NE(error_of([&] { name_spiro_side_component(m, spiro, sila_side); }).find("holds silicon"), std::string::npos);
  // The smallest case: the result holds both the spiro atom and the starting neighbour, even when
  // no ring is present.
  EXPECT_EQ(spiro_side_component_atoms(molecule_of("CC"), 0, 1, {}, {}), (std::set<int>{0, 1}));
}

TEST(GroupExclusions, ReanchoringAndConnectionAtoms) {
  // A nitrile on a chain whose principal group is an acid moves to the chain atom
  // beside it, its carbon kept out of the parent.
  const Molecule m = molecule_of("N#CCCC(=O)O");
  int nitrile_c = -1, nitrile_n = -1;
  for (const int a : m.atom_indices)
    if (m.atom(a).symbol == "N") nitrile_n = a;
  nitrile_c = m.neighbors(nitrile_n).front();
  std::vector<GroupMatch> groups{GroupMatch{"nitrile", true, nitrile_c, {nitrile_c, nitrile_n}}};
  std::set<int> excluded;
  reanchor_chain_external_carbonyls(m, groups, "carboxylic_acid", excluded, {});
  EXPECT_EQ(excluded, std::set<int>{nitrile_c});
  // The group list is changed in place: the match itself now points to another anchor.
  EXPECT_NE(groups[0].anchor_atom, nitrile_c);
  std::vector<GroupMatch> principal{GroupMatch{"nitrile", true, nitrile_c, {nitrile_c, nitrile_n}}};
  // The set is cleared because calls add to it; the carbon left from the call above would spoil
  // the emptiness check.
  excluded.clear();
  reanchor_chain_external_carbonyls(m, principal, "nitrile", excluded, {});
  EXPECT_TRUE(excluded.empty()) << "the principal group keeps its anchor";
  reanchor_chain_external_carbonyls(m, groups, "x", excluded, {groups[0].anchor_atom});
  // A lactam nitrogen lies in a ring and is not excluded; a sulfonyl group without
  // sulfur gives nothing.
  const Molecule lactam = molecule_of("O=C1CCCN1");
  int n = test::atoms_with(lactam, "N").front();
  int atom = -1;
  EXPECT_TRUE(group_connection_atom(lactam, GroupMatch{"ring_amide", true, 0, {n}}, atom));
  EXPECT_EQ(atom, n);
  excluded.clear();
  add_group_connection_exclusions(lactam, {GroupMatch{"ring_amide", true, 0, {n}}}, excluded, lactam.cyclic_atoms());
  EXPECT_TRUE(excluded.empty());
  EXPECT_FALSE(group_connection_atom(lactam, GroupMatch{"sulfonic_acid", true, 0, {n}}, atom));
  // The variable still held the nitrogen from the earlier call, so this shows that a failed search
  // resets the output to -1.
  EXPECT_EQ(atom, -1);
  const Molecule ester = molecule_of("CC(=O)OC");
  std::set<int> ester_atoms(ester.atom_indices.begin(), ester.atom_indices.end());
  EXPECT_TRUE(group_connection_atom(ester, GroupMatch{"ester", true, 0, ester_atoms}, atom));
  EXPECT_EQ(ester.atom(atom).symbol, "O");
  // Both ester oxygens are in the group. Two neighbours identify the bridging oxygen, since the
  // carbonyl oxygen has only one.
  EXPECT_EQ(ester.degree(atom), 2);
}

}  // namespace
}  // namespace quorvane::naming::oc
