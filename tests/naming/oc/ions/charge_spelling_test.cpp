// The ionic spelling of finished names: charge sites and their text helpers, the
// placement of "-ide" by rule kind, substituent and stem spellings, carbanion
// chains, ring-nitrogen zwitterions and the pass over a whole component.
#include <gtest/gtest.h>

#include <algorithm>

#include "naming/oc/ions/anion_spelling.h"
#include "naming/oc/ions/charge_spelling.h"
#include "naming/oc/test_molecules.h"

namespace quorvane::naming::oc {
namespace {

using test::molecule_of;

std::vector<int> all_atoms(const Molecule& m) {
  std::vector<int> out;
  for (const auto& [i, a] : m.atoms)
    if (a.symbol != "H") out.push_back(i);
  return out;
}

TEST(ChargeSites, SitesAndTextHelpers) {
  const Molecule m = molecule_of("C[N+](C)(C)CC(=O)[O-]");
  // Nitrogen first, then oxygen, then the carbons: sites come in list order.
  std::vector<int> order = test::atoms_with(m, "N");
  for (const int o : test::atoms_with(m, "O")) order.push_back(o);
  for (const int c : test::atoms_with(m, "C")) order.push_back(c);
  const LocantMap locants(order, nullptr, false);
  const std::vector<ChargeSite> sites = collect_charge_sites(m, order, locants);
  ASSERT_EQ(sites.size(), 2u);
  EXPECT_EQ(sites[0].element, "N");
  EXPECT_EQ(sites[0].charge, 1);
  EXPECT_EQ(sites[0].locant, "1");
  EXPECT_EQ(sites[1].element, "O");
  EXPECT_EQ(sites[1].charge, -1);
  EXPECT_TRUE(collect_charge_sites(molecule_of("CCO"), {0, 1, 2}, locants).empty());

  EXPECT_EQ(regex_escape("1,3"), "1,3");
  EXPECT_EQ(regex_escape("2a"), "2a");
  EXPECT_EQ(regex_escape("1(2)[3]"), "1\\(2\\)\\[3\\]");
  EXPECT_EQ(regex_escape("a.b+c$"), "a\\.b\\+c\\$");

  // A match at the start or after a hyphen, space or bracket is taken; one
  // after a letter is refused.
  const std::regex ab("ab");
  const auto mark = [](const std::smatch&, size_t) { return std::string("<>"); };
  EXPECT_EQ(regex_replace_word_start("ab-ab xab (ab", ab, mark), "<>-<> xab (<>");
  // A refused match lets a later, overlapping one be found.
  EXPECT_EQ(regex_replace_word_start("xa--b", std::regex("a-?-b|-b"), mark), "xa-<>");
  EXPECT_EQ(regex_replace_word_start("a-aab", std::regex("a?ab"), mark), "a-<>");
  EXPECT_EQ(regex_replace_first("x1y1", std::regex("1"), [](const std::smatch&) { return std::string("2"); }), "x2y1");

  std::vector<std::string> keys{"10", "2", "N", "2a", "1"};
  std::vector<std::string> by_locant = keys, by_site = keys;
  std::stable_sort(by_locant.begin(), by_locant.end(), ionic::locant_less);
  std::stable_sort(by_site.begin(), by_site.end(), site_key_less);
  EXPECT_EQ(by_locant, (std::vector<std::string>{"1", "2", "10", "2a", "N"}));
  EXPECT_EQ(by_site, (std::vector<std::string>{"1", "10", "2", "2a", "N"}));
  EXPECT_EQ(join_sorted_locants({"3", "1"}), "1,3");
  EXPECT_EQ(join_sorted_locants({}), "");
}

TEST(AnionSuffixRules, PlacesTheIdeByRuleKind) {
  struct Row {
    const char* name;
    const char* locant;
    const char* element;
    const char* expected;
  };
  const Row rows[] = {
      {"cyclohexan-1-one", "2", "C", "1-oxocyclohexan-2-ide"},
      {"2-methylcyclohexan-1-one", "2", "C", "1-oxo-2-methylcyclohexan-2-ide"},
      {"propanal", "2", "C", "propan-2-ide-1-al"},
      {"propanedinitrile", "2", "C", "propane-2-ide-1,3-dinitrile"},
      {"butanenitrile", "2", "C", "butane-2-ide-1-nitrile"},
      {"cyclohexane-1,3-dione", "2", "C", "cyclohexane-2-ide-1,3-dione"},
      {"cyclopenta-2,4-diene-1-carbaldehyde", "2", "C", "cyclopenta-2,4-diene-2-ide-1-carbaldehyde"},
      {"pyridine-3-carbonitrile", "4", "C", "pyridine-4-ide-3-carbonitrile"},
      {"1,1-dimethylpiperidinium-4-one", "3", "C", "4-oxo-1,1-dimethylpiperidin-1-ium-3-ide"},
      // Already spelled at that locant.
      {"propan-2-ide-1-al", "2", "C", "propan-2-ide-1-al"},
      // Nitrogen reaches only the kinds that admit any element.
      {"propanal", "2", "N", "propanal"},
      {"butanenitrile", "2", "N", "butanenitrile"},
      {"cyclohexane-1,3-dione", "2", "N", "cyclohexane-2-ide-1,3-dione"},
      // Propan-2-yl with its carbanion at the attachment atom.
      {"propan-2-yl", "2", "C", "propan-2-ide-2-yl"},
      {"propan-2-yl", "2", "N", "propan-2-yl"},
      {"ethanol", "1", "C", "ethanol"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(apply_anion_site_spelling(r.name, {0, r.locant, r.element, -1}, ""), r.expected) << r.name;

  // The ketone rewrite: a leading hyphen after anything but a hyphen or space;
  // nothing after a letter or digit.
  EXPECT_EQ(apply_ketone_to_oxo_ide("(cyclohexan-1-one)", "2"), "(-1-oxocyclohexan-2-ide)");
  EXPECT_EQ(apply_ketone_to_oxo_ide("x cyclohexan-1-one", "2"), "x 1-oxocyclohexan-2-ide");
  // A kind outside the eight changes nothing.
  const std::vector<ParentSuffixOperation> ops = build_parent_anion_operations({{"2", {"C"}}});
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(parent_suffix_text(ops[0]), "-2-ide");
  EXPECT_EQ(apply_anion_suffix_rule("propanal", ops[0], "no_such_kind"), "propanal");
  EXPECT_EQ(locant_retained_ionic_parent("1-methylpiperidinium"), "1-methylpiperidin-1-ium");
  EXPECT_EQ(locant_retained_ionic_parent("pyridinium"), "pyridinium");
}

TEST(AnionStemSpellings, StemFallbackAndCarbanionChains) {
  // The indicated hydrogen at the anion's own locant goes; the others stay.
  EXPECT_EQ(apply_stem_ide_fallback("1H-indene", "indene", {{"1", {"C"}}}), "inden-1-ide");
  EXPECT_EQ(apply_stem_ide_fallback("2H,3H-indene", "indene", {{"3", {"C"}}}), "2H-inden-3-ide");
  EXPECT_EQ(apply_stem_ide_fallback("inden-1-ide", "indene", {{"1", {"C"}}}), "inden-1-ide");
  EXPECT_EQ(apply_stem_ide_fallback("methylindene", "indene", {{"1", {"C"}}}), "methylindene");
  EXPECT_EQ(apply_stem_ide_fallback("1H-indene", "", {{"1", {"C"}}}), "1H-indene");
  // The whole site pass falls back to the stem when no rule matched.
  EXPECT_EQ(apply_anion_site_spelling("1H-indene", {0, "1", "C", -1}, "indene"), "inden-1-ide");

  struct Row {
    const char* smiles;
    const char* expected;
  };
  const Row rows[] = {{"[CH3-]", "methanidyl"},    {"[CH2-]C", "methylmethanidyl"}, {"[CH2-]CC", "ethylmethanidyl"},
                      {"[CH2-][CH2-]", ""},           {"[CH2-]O", ""},
                      {"[CH-]=C", ""}};
  for (const Row& r : rows) {
    const Molecule m = molecule_of(r.smiles);
    const std::vector<int> order = all_atoms(m);
    EXPECT_EQ(carbanion_substituent_name(m, NameParts{}, order, LocantMap(order, nullptr, false)), r.expected)
        << r.smiles;
  }
  const Molecule m = molecule_of("[CH2-]C");
  const std::vector<int> order = all_atoms(m);
  NameParts with_group;
  with_group.has_principal_group = true;
  EXPECT_EQ(carbanion_substituent_name(m, with_group, order, LocantMap(order, nullptr, false)), "");
  // The carbanion at locant 2.
  const std::vector<int> reversed(order.rbegin(), order.rend());
  EXPECT_EQ(carbanion_substituent_name(m, NameParts{}, reversed, LocantMap(reversed, nullptr, false)), "");
}

std::vector<int> charged(const Molecule& m, int sign) {
  std::vector<int> out;
  for (const auto& [i, a] : m.atoms)
    if (a.charge * sign > 0) out.push_back(i);
  return out;
}

TEST(RingNitrogenZwitterions, StackedIdeBeforeIum) {
  // A five-membered ring with a negative nitrogen between two positive ones; the
  // cation group is matched as "-P-ium", as the spelling rules write it.
  const Molecule ring = molecule_of("C[N+]1=C[N-][N+](C)=C1");
  std::vector<int> order;  // the ring atoms in index order: C, C, N-, N+, N+
  for (const int a : ring.cyclic_atoms()) order.push_back(a);
  ASSERT_EQ(order.size(), 5u);
  const LocantMap locants(order, nullptr, false);
  ASSERT_EQ(locants.locant_of(charged(ring, -1).front()), "3");
  EXPECT_EQ(apply_ring_parent_nitrogen_zwitterion_stack("ring-4,5-ium", ring, order, locants),
            "ring-3-ide-4,5-ium");
  // The name must end with the cation group and carry no "-ide" yet.
  EXPECT_EQ(apply_ring_parent_nitrogen_zwitterion_stack("ring-4,5-ium-x", ring, order, locants), "ring-4,5-ium-x");
  EXPECT_EQ(apply_ring_parent_nitrogen_zwitterion_stack("ring-1-ide-4,5-ium", ring, order, locants),
            "ring-1-ide-4,5-ium");
  // The pass spells the stacked anion once: the rule steps find "-3-ide".
  EXPECT_EQ(apply_charge_spelling("ring-4,5-ium", ring, order, locants, ""), "ring-3-ide-4,5-ium");

  // Saturated ring, chain, two atoms: no unsaturated ring.
  const Molecule saturated = molecule_of("C1C[N+](C)(C)C[N-]1");
  const std::set<int> sat = saturated.cyclic_atoms();
  EXPECT_FALSE(has_unsaturated_ring(saturated, sat));
  const Molecule chain = molecule_of("C=C[N+](C)(C)[N-]C");
  const std::vector<int> ch = all_atoms(chain);
  EXPECT_FALSE(has_unsaturated_ring(chain, {ch.begin(), ch.end()}));
  EXPECT_FALSE(has_unsaturated_ring(chain, {ch[0], ch[1]}));
  EXPECT_TRUE(has_unsaturated_ring(ring, {order.begin(), order.end()}));
  const std::vector<int> ring_pos = charged(ring, 1);
  EXPECT_EQ(apply_ring_parent_nitrogen_zwitterion_stack("x-1-ium", saturated, std::vector<int>(sat.begin(), sat.end()),
                                                        LocantMap()),
            "x-1-ium");

  // Bonded always passes; four bonds away over the ring does not.
  EXPECT_TRUE(linked_within_three_bonds(ring, {order.begin(), order.end()}, charged(ring, -1).front(), ring_pos[0]) ||
              linked_within_three_bonds(ring, {order.begin(), order.end()}, charged(ring, -1).front(), ring_pos[1]));
  const Molecule far = molecule_of("C[N+]1=CC=CC=C[N-]CC=C1");
  const std::set<int> fs = far.cyclic_atoms();
  EXPECT_FALSE(linked_within_three_bonds(far, fs, charged(far, -1).front(), charged(far, 1).front()));
  const Molecule near = molecule_of("C[N+]1=CC=C[N-]C1");
  EXPECT_TRUE(linked_within_three_bonds(near, near.cyclic_atoms(), charged(near, -1).front(), charged(near, 1).front()));
  EXPECT_TRUE(name_ends_with_ium_at("x-1-ium", "1"));
  EXPECT_FALSE(name_ends_with_ium_at("x-1-ium-4-yl", "1"));
  EXPECT_FALSE(name_ends_with_ium_at("x-1-ium-y-1-ium", "1"));
}

TEST(ChargeSpellingPass, WholeComponents) {
  // Nothing charged: byte for byte.
  const Molecule neutral = molecule_of("CCC=O");
  std::vector<int> order = all_atoms(neutral);
  EXPECT_EQ(apply_charge_spelling("propanal", neutral, order, LocantMap(order, nullptr, false), ""), "propanal");
  // A ring cation alone is left to the assembly.
  const Molecule pyridinium = molecule_of("c1cc[nH+]cc1");
  order = all_atoms(pyridinium);
  EXPECT_EQ(apply_charge_spelling("pyridin-1-ium", pyridinium, order, LocantMap(order, nullptr, false), "pyridine"),
            "pyridin-1-ium");
  // Two anionic sites one after the other.
  const Molecule two = molecule_of("N#C[CH-]C#N");
  std::vector<int> chain = test::atoms_with(two, "C");
  std::stable_partition(chain.begin(), chain.end(), [&](int a) { return two.atom(a).charge == 0; });
  std::swap(chain[1], chain[2]);  // C, C-, C
  EXPECT_EQ(apply_charge_spelling("propanedinitrile", two, chain, LocantMap(chain, nullptr, false), ""),
            "propane-2-ide-1,3-dinitrile");

  // Two anionic sites in atom-list order: the second sees the first one's "-ide".
  const Molecule dione = molecule_of("O=C1[CH-]C(=O)[CH-]CC1");
  const std::set<int> ring = dione.cyclic_atoms();
  const auto anionic = [&](int a) { return dione.atom(a).charge < 0; };
  std::vector<int> walk;
  for (const int a : ring)
    if (dione.atom(a).symbol == "C" && !anionic(a) && dione.degree(a) == 3) {
      int carbanions = 0;
      for (const int n : dione.neighbors(a)) carbanions += anionic(n);
      if (carbanions == 1) walk = {a};
    }
  ASSERT_EQ(walk.size(), 1u);
  while (walk.size() < ring.size()) {
    int next = -1;
    for (const int n : dione.neighbors(walk.back()))
      if (ring.count(n) && std::find(walk.begin(), walk.end(), n) == walk.end() && (next < 0 || anionic(n))) next = n;
    ASSERT_GE(next, 0);
    walk.push_back(next);
  }
  EXPECT_EQ(apply_charge_spelling("cyclohexane-1,3-dione", dione, walk, LocantMap(walk, nullptr, false), ""),
            "cyclohexane-2-ide-4-ide-1,3-dione");
}

}  // namespace
}  // namespace quorvane::naming::oc
