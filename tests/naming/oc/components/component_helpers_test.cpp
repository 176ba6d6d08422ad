/*
 * Exercises the small helpers behind component naming on ring, chain and hydrazone structures,
 * with names and atom sets passed in directly. They read and rewrite indicated hydrogen in name
 * text, test ring atoms for saturation and exocyclic double bonds, find chains through an atom,
 * and write isotope and hydrogen citations into a NameParts. A LocantMap built from an ordered
 * atom list ties atoms to locants, so the order of that list decides the numbers in each result.
 * Molecules are built by hand where a check depends on exact atom indices.
 */
#include "naming/oc/components/component_helpers.h"

#include <gtest/gtest.h>

#include "naming/oc/base/name_text.h"
#include "naming/oc/test_molecules.h"

namespace quorvane::naming::oc {
namespace {

using test::atoms_with;
using ::quorvane::test::error_of;
using test::molecule_of;

std::set<int> all_atoms(const Molecule& m) { return {m.atom_indices.begin(), m.atom_indices.end()}; }

// A prefix counts only with its hyphen, so "2Hpyran" yields no locants. An empty name is not
// reported as lacking a marker.
TEST(IndicatedHydrogenText, PrefixesAndLocants) {
  EXPECT_EQ(indicated_hydrogen_locants("2H-pyran"), std::set<std::string>{"2"});
  EXPECT_EQ(indicated_hydrogen_locants("4aH,9H-carbazole"), (std::set<std::string>{"4a", "9"}));
  EXPECT_TRUE(indicated_hydrogen_locants("2Hpyran").empty());
  EXPECT_TRUE(indicated_hydrogen_locants("").empty());
  EXPECT_FALSE(lacks_indicated_hydrogen_marker(""));
  EXPECT_FALSE(lacks_indicated_hydrogen_marker("2H-pyran"));
  EXPECT_TRUE(lacks_indicated_hydrogen_marker("pyran"));
  EXPECT_EQ(replace_indicated_hydrogen_prefix("2H-pyran", {"4"}), "4H-pyran");
  // The locants are given as "10", "2" and come out by number; text order would put "10" first. A
  // name without a prefix is returned unchanged by the next check, with nothing inserted.
  EXPECT_EQ(replace_indicated_hydrogen_prefix("2H-pyran", {"10", "2"}), "2H,10H-pyran");
  EXPECT_EQ(replace_indicated_hydrogen_prefix("pyran", {"4"}), "pyran");
  // Numbers are compared before letters: "1a" sorts ahead of "2", and "2" ahead of "10".
  std::vector<LocantEntry> e = {{"10", 1}, {"2", 2}, {"1a", 3}};
  sort_locant_entries(e);
  EXPECT_EQ(e[0].first, "1a");
  EXPECT_EQ(e[2].first, "10");
}

// The helpers take the ring as a set of atoms, so "exocyclic" means that a double bond leaves that
// set.
TEST(AddedHydrogenAtomTests, RingCarbonylSaturationAndPartitions) {
  const Molecule ketone = molecule_of("O=C1CCCCC1");
  std::set<int> ring = all_atoms(ketone);
  for (const int o : atoms_with(ketone, "O")) ring.erase(o);
  int carbonyl = -1, ch2 = -1;
  // The carbonyl carbon has three heavy neighbours, two in the ring and the oxygen; the other ring
  // carbons have two. ch2 ends up as the last of those, and any of them would do.
  for (const int a : ring) (heavy_degree(ketone, a) == 3 ? carbonyl : ch2) = a;
  EXPECT_TRUE(is_ring_carbonyl_carbon(ketone, carbonyl, ring));
  EXPECT_TRUE(has_exocyclic_double_bond(ketone, carbonyl, ring));
  EXPECT_TRUE(is_saturated_in(ketone, ch2, ring));
  // The double bond to oxygen counts against saturation although it points out of the ring.
  EXPECT_FALSE(is_saturated_in(ketone, carbonyl, ring));
  const Molecule methylidene = molecule_of("C=C1CCCCC1");
  std::set<int> ring2;
  // The =CH2 carbon has a single neighbour and drops out, which leaves the six ring atoms.
  for (const auto& [i, a] : methylidene.atoms)
    if (methylidene.degree(i) > 1) ring2.insert(i);
  for (const int a : ring2)
    if (heavy_degree(methylidene, a) == 3) {
      EXPECT_TRUE(has_exocyclic_double_bond(methylidene, a, ring2));
      EXPECT_FALSE(is_ring_carbonyl_carbon(methylidene, a, ring2));
    }
  EXPECT_FALSE(is_saturated_in(ketone, carbonyl, {}));
  EXPECT_TRUE(in_boron_carbon_nitrogen_groups("Si"));
  EXPECT_TRUE(in_boron_carbon_nitrogen_groups("Bi"));
  // Aluminium is not accepted, although it stands below boron in its group.
  for (const char* s : {"O", "S", "Al", "Se"}) EXPECT_FALSE(in_boron_carbon_nitrogen_groups(s));

  const Molecule diazine = molecule_of("C1CNCNC1");
  const std::vector<int> order(diazine.atom_indices.begin(), diazine.atom_indices.end());
  const LocantMap locants(order, nullptr, false);
  const std::string n_locant = locants.locant_of(atoms_with(diazine, "N")[0]);
  // The ring has two nitrogens, so the locant of one does not single it out. A carbon locant
  // raises no such doubt.
  EXPECT_FALSE(locant_heteroatoms_unique(diazine, order, locants, {n_locant}));
  EXPECT_TRUE(locant_heteroatoms_unique(diazine, order, locants, {locants.locant_of(atoms_with(diazine, "C")[0])}));

  // The marker entries "x" and "y" show whether a call wrote to its outputs.
  std::vector<LocantEntry> inside{{"x", 0}}, rest{{"y", 0}};
  EXPECT_FALSE(partition_locant_entries({{"1", 1}, {"2", 2}}, {}, 1, true, inside, rest));
  EXPECT_EQ(inside.size(), 1u) << "an empty set leaves the outputs alone";
  // One entry matches locant "1" but two are required, so the call fails.
  EXPECT_FALSE(partition_locant_entries({{"1", 1}, {"2", 2}}, {"1"}, 2, true, inside, rest));
  EXPECT_TRUE(partition_locant_entries({{"3", 3}, {"1", 1}, {"2", 2}}, {"1"}, 1, true, inside, rest));
  // The marker "y" is gone and 3, 2 has become 2, 3: on success the outputs are replaced, not
  // extended, and sorted by locant.
  EXPECT_EQ(rest, (std::vector<LocantEntry>{{"2", 2}, {"3", 3}}));
}

TEST(ComponentAtomTests, IsotopesHydrazonesAndChains) {
  const Molecule labelled = molecule_of("[13CH3]C");
  EXPECT_TRUE(has_isotope_labels(labelled, all_atoms(labelled)));
  EXPECT_TRUE(has_isotope_labels(molecule_of("[2H]CC"), all_atoms(molecule_of("[2H]CC"))));
  EXPECT_FALSE(has_isotope_labels(molecule_of("CC"), all_atoms(molecule_of("CC"))));
  EXPECT_FALSE(has_isotope_labels(labelled, {}));

  // Returns whether a hydrazone carbon was found and whether it has a stereo partner. The group
  // holds just the nitrogens; the carbon is what the helper must find. The && keeps an index of -1
  // out of the second call.
  const auto hydrazone = [](const std::string& smiles, const std::string& kind) {
    const Molecule m = molecule_of(smiles);
    GroupMatch g{kind, true, -1, {}};
    for (const int n : atoms_with(m, "N")) g.atoms.insert(n);
    const int c = hydrazone_carbon(m, g);
    return std::make_pair(c >= 0, c >= 0 && hydrazone_has_stereo_partner(m, g, c));
  };
  EXPECT_EQ(hydrazone("CC=NN", "aldehyde_hydrazone"), std::make_pair(true, true));
  EXPECT_EQ(hydrazone("c1ccccc1C=NN", "aldehyde_hydrazone"), std::make_pair(true, true));
  // Two methyl groups on the carbon, like the two hydrogens of C=NN below, leave no E/Z difference
  // to state.
  EXPECT_EQ(hydrazone("CC(C)=NN", "aldehyde_hydrazone"), std::make_pair(true, false));
  EXPECT_EQ(hydrazone("CC=NN=C", "aldehyde_hydrazone"), std::make_pair(true, false));
  EXPECT_EQ(hydrazone("C=NN", "aldehyde_hydrazone"), std::make_pair(true, false));
  EXPECT_EQ(hydrazone("CCNN", "hydrazine").first, false);

  // Built by hand so that indices 0 to 3 run along the chain and the expected lists can be written
  // out.
  Molecule butane;
  for (int i = 0; i < 4; ++i) butane.add_atom("C", i, 0, "", "", false, 0, 2, 0);
  for (int i = 0; i < 3; ++i) butane.add_bond(i, i + 1, 1, -1, "", false);
  const auto through = chain_candidates_through(butane, 1, all_atoms(butane), {}, {});
  // Both directions are returned, since numbering may start at either end.
  EXPECT_EQ(through, (std::vector<std::vector<int>>{{0, 1, 2, 3}, {3, 2, 1, 0}}));
  Molecule iso;
  for (int i = 0; i < 4; ++i) iso.add_atom("C", i, 0, "", "", false, 0, 3, 0);
  for (int i = 1; i < 4; ++i) iso.add_bond(0, i, 1, -1, "", false);
  // Atom 0 joins three methyls. A longest chain takes two of them, which gives three pairs, each
  // in two directions: six.
  EXPECT_EQ(chain_candidates_through(iso, 0, all_atoms(iso), {}, {}).size(), 6u);
  EXPECT_TRUE(chain_candidates_through(iso, 9, all_atoms(iso), {}, {}).empty());
  std::vector<int> roots = {1};
  std::set<int> claimed;
  PrefixEntry entry;
  // A declined branch must leave roots and claimed as they were, so that the caller can still try
  // another way to name it.
  EXPECT_FALSE(name_special_branch(butane, 0, roots, {}, {}, claimed, entry));
  EXPECT_EQ(roots, std::vector<int>{1});
  EXPECT_TRUE(claimed.empty());
}

TEST(IsotopeDescriptor, ParentPositionsOnly) {
  // Ethane with CD3 at C1 and 13C at C2.
  Molecule m;
  m.add_atom("C", 0, 0, "", "", false, 3, 3, 0).h_isotopes = {2, 2, 2};
  m.add_atom("C", 1, 0, "", "", false, 0, 3, 13);
  m.add_bond(0, 1, 1, -1, "", false);
  const std::vector<int> order = {0, 1};
  NameParts p;
  apply_isotope_labels(m, p, {0, 1}, {0, 1}, LocantMap(order, nullptr, false));
  // The locant is repeated for each labelled hydrogen, so CD3 at C1 gives 1,1,1 with 2H3.
  EXPECT_EQ(p.isotope_descriptor, "(1,1,1-2H3,2-13C)");

  Molecule d;
  for (int i = 0; i < 10; ++i) d.add_atom("C", i, 0, "", "", false, 0, 2, 0);
  for (int i = 0; i + 1 < 10; ++i) d.add_bond(i, i + 1, 1, -1, "", false);
  // Index 9 is locant 10 and index 1 is locant 2. Both labels are the same nuclide and share one
  // citation.
  d.atoms.at(9).h_isotopes = {2};
  d.atoms.at(1).h_isotopes = {2};
  const std::vector<int> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  NameParts q;
  apply_isotope_labels(d, q, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, LocantMap(ten, nullptr, false));
  EXPECT_EQ(q.isotope_descriptor, "(2,10-2H2)") << "locant order, not text order";

  NameParts r;
  // Only atom 1 is numbered now, so the deuterium on atom 0 lies outside the parent.
  const std::vector<int> one = {1};
  EXPECT_EQ(error_of([&] { apply_isotope_labels(m, r, {0, 1}, {1}, LocantMap(one, nullptr, false)); }),
            "vadezedevuv port (unported): isotope label on an atom outside the numbered parent (isotope nomenclature "
            "cites parent positions only so far)");
  // The switch is a reference to a flag that outlasts the call, so it is set back straight after;
  // left on, it would change later checks that expect a refusal.
  isotope_citation_enabled() = true;
  apply_isotope_labels(m, r, {0, 1}, {1}, LocantMap(one, nullptr, false));
  isotope_citation_enabled() = false;
  EXPECT_EQ(r.isotope_descriptor, "(13C)") << "with the switch on the branch cites its own label; a one-atom "
                                             "parent without a suffix takes no locant";
  NameParts t;
  t.has_principal_group = true;
  isotope_citation_enabled() = true;
  apply_isotope_labels(m, t, {0, 1}, {1}, LocantMap(one, nullptr, false));
  isotope_citation_enabled() = false;
  EXPECT_EQ(t.isotope_descriptor, "(1-13C)") << "with a suffix it keeps its locant";
}

TEST(AddedHydrogen, RetainedMonocyclesAndTheGate) {
  // Builds a NameParts for a ring under a given retained name and applies the hydrogen rule to it.
  // The parent name is set first because the rule depends on it: an empty name cites nothing.
  const auto cite = [](const std::string& smiles, const std::string& parent_name) {
    const Molecule m = molecule_of(smiles);
    std::vector<int> ring;
    const std::set<int> cyclic = m.cyclic_atoms();
    // Walk the ring in order from its first atom.
    ring.push_back(*cyclic.begin());
    while (ring.size() < cyclic.size())
      for (const int n : m.neighbors(ring.back()))
        if (cyclic.count(n) && std::find(ring.begin(), ring.end(), n) == ring.end()) {
          // The break leaves just the inner loop, so each round adds one unvisited neighbour. In a
          // single ring one remains until the ring is complete; a fused system would need another
          // walk.
          ring.push_back(n);
          break;
        }
    NameParts p;
    set_parent_name(p, parent_name, {}, false);
    apply_added_hydrogen(m, p, ring, LocantMap(ring, nullptr, false));
    return p;
  };
  const NameParts pyrrole = cite("c1cc[nH]c1", "pyrrole");
  ASSERT_EQ(pyrrole.hydrogen_citations.size(), 1u) << "the ring NH is the only candidate";
  EXPECT_EQ(pyrrole.hydrogen_citations[0].kind, "indicated_hydrogen");
  EXPECT_EQ(pyrrole.indicated_h_locants.size(), 1u);
  EXPECT_TRUE(cite("c1ccccc1", "benzene").hydrogen_citations.empty());
  EXPECT_TRUE(cite("c1ccncc1", "pyridine").hydrogen_citations.empty());
  EXPECT_TRUE(cite("c1ccoc1", "furan").hydrogen_citations.empty());
  EXPECT_TRUE(cite("C1CCNCC1", "piperidine").hydrogen_citations.empty())
      << "a saturated retained ring states no indicated hydrogen";
  EXPECT_TRUE(cite("C1CCCCC1", "").hydrogen_citations.empty()) << "no retained information: nothing cited";
  EXPECT_TRUE(cite("c1nnn[n-]1", "tetrazole").hydrogen_citations.empty()) << "tetrazole with a charged atom";
}

}  // namespace
}  // namespace quorvane::naming::oc
