/*
 * Checks how atoms get their locants, how metal cations are named, and how the record behind a
 * name is filled step by step. Most cases build a small molecule by hand, choose an order of its
 * atoms and wrap that order in a LocantMap; the step under test reads the molecule through the map
 * and writes to a NameParts. Atoms are integer indices and locants are text, so the two must not
 * be mixed up when expectations are changed. Some cases reuse a record on purpose, to show what a
 * second call merges or replaces.
 */
#include "naming/oc/numbering/name_parts.h"

#include <gtest/gtest.h>

#include "naming/oc/base/locant_map.h"
#include "naming/oc/base/oc_unported.h"
#include "naming/oc/test_molecules.h"

namespace quorvane::naming::oc {
namespace {

using ::quorvane::test::error_of;

// Each bond is {first atom, second atom, order}, and the index of an atom is its place in symbols.
// Atoms are added before the bonds that refer to them. Tests that need a charge or a stereo label
// set it on the atom afterwards.
Molecule built(const std::vector<std::string>& symbols, const std::vector<std::array<int, 3>>& bonds) {
  Molecule m;
  for (size_t i = 0; i < symbols.size(); ++i) m.add_atom(symbols[i], int(i), 0, "", "", false, 0, 0, 0);
  for (const auto& b : bonds) m.add_bond(b[0], b[1], b[2], -1, "", false);
  return m;
}

TEST(LocantMap, PositionsAndExplicitLists) {
  // Atom 5 stands third and gets "3". Atom 4 stands second and fourth and gets "2".
  const std::vector<int> order = {7, 4, 5, 4};
  EXPECT_EQ(LocantMap(order, nullptr, false).locant_of(5), "3");
  EXPECT_EQ(LocantMap(order, nullptr, false).locant_of(4), "2") << "the first occurrence counts";
  // By position, an atom outside the order gives an empty text. With an explicit list in use the
  // same question throws, as checked below.
  EXPECT_EQ(LocantMap(order, nullptr, false).locant_of(9), "");
  LocantList list;
  set_locant(list, 4, "4a");
  set_locant(list, 7, "1");
  set_locant(list, 4, "8a");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].locant, "8a") << "a second set keeps the position";
  EXPECT_EQ(locant_list_atoms(list), (std::vector<int>{4, 7}));
  EXPECT_EQ(LocantMap(order, &list, false).locant_of(5), "3") << "flag clear: positions";
  const LocantList empty;
  EXPECT_EQ(LocantMap(order, &empty, true).locant_of(5), "3") << "empty list: positions";
  EXPECT_EQ(LocantMap(order, &list, true).locant_of(4), "8a");
  EXPECT_EQ(error_of([&] { LocantMap(order, &list, true).locant_of(5); }),
            "vadezedevuv port (unported): locant map has no entry for atom 5");
  EXPECT_TRUE(locant_text_less("1a", "2"));
  // The number is compared before any letter, so "10" follows "2", unlike in plain text order.
  EXPECT_TRUE(locant_text_less("2", "10"));
}

TEST(MetalNames, OxidationStatesAndFixedCharges) {
  const MetalEntry* fe = metal_entry("Fe");
  ASSERT_NE(fe, nullptr);
  EXPECT_EQ(metal_cation_name(*fe, 3), "iron(III)");
  // Iron takes its charge as a Roman numeral, and VIII is the last that is given; 9 yields an
  // empty name instead of an error. Sodium has one fixed charge, so its name carries no numeral
  // and any other charge tested gives nothing.
  EXPECT_EQ(metal_cation_name(*fe, 8), "iron(VIII)");
  EXPECT_EQ(metal_cation_name(*fe, 9), "");
  EXPECT_EQ(metal_cation_name(*metal_entry("Na"), 1), "sodium");
  EXPECT_EQ(metal_cation_name(*metal_entry("Na"), 2), "");
  // An element without an entry gives a null pointer, so callers have to check before they
  // dereference.
  EXPECT_EQ(metal_entry("C"), nullptr);
  try {
    throw OcUnported("some text");
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "vadezedevuv port (unported): some text");
  }
}

TEST(NameParts, BuiltFromANumberedParent) {
  // C0-C1=C2-C3 with a branch O4 on C1.
  Molecule m = built({"C", "C", "C", "C", "O"}, {{0, 1, 1}, {1, 2, 2}, {2, 3, 1}, {1, 4, 1}});
  m.atoms.at(2).cip_label = "R";
  m.atoms.at(3).charge = -1;
  // The order runs backwards: atom 3 has locant 1, atom 2 has 2, atom 1 has 3 and atom 0 has 4.
  // The label on atom 2 is thus expected at "2", the charge of atom 3 at "1" and the double bond
  // between atoms 1 and 2 at {"2", "3"}.
  const std::vector<int> order = {3, 2, 1, 0};
  const LocantMap locants(order, nullptr, false);
  ParentSelection choice;
  choice.paths = {order};
  NameParts p;
  build_name_parts(p, m, order, locants, choice, -1, -1);
  EXPECT_FALSE(p.is_substituent);
  // Even a parent that is not a substituent has "1" here.
  EXPECT_EQ(p.attachment_locant, "1");
  // The oxygen branch is not in the order, so it adds neither an atom nor a bond to the parent.
  EXPECT_EQ(p.parent_atom_count, 4);
  EXPECT_EQ(p.parent_bonds.size(), 3u);
  EXPECT_EQ(p.locant_atoms.at("1"), 3);
  EXPECT_EQ(p.stereo_descriptors, (std::vector<std::pair<std::string, std::string>>{{"2", "R"}}));
  ASSERT_EQ(p.charged_atoms.size(), 1u);
  EXPECT_EQ(p.charged_atoms[0].locant, "1");
  EXPECT_EQ(p.locant_pair_orders.at({"2", "3"}), 2);

  build_name_parts(p, m, {1, 0}, LocantMap(std::vector<int>{1, 0}, nullptr, false), choice, 1, 2);
  EXPECT_TRUE(p.is_substituent);
  EXPECT_TRUE(p.attached_by_double);
  EXPECT_EQ(p.attachment_locant, "1");
  // The record still has attached_by_double from the call before, so this also shows that a
  // rebuild clears it.
  build_name_parts(p, m, {1, 0}, LocantMap(std::vector<int>{1, 0}, nullptr, false), choice, 1, -1);
  EXPECT_FALSE(p.attached_by_double || p.attached_by_triple);

  // Locants 10 and 2 make the key {10, 2}: plain text order.
  Molecule ring = built(std::vector<std::string>(10, "C"),
                        {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 7, 1}, {7, 8, 1}, {8, 9, 1},
                         {9, 1, 2}});
  const std::vector<int> o10 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  build_name_parts(p, ring, o10, LocantMap(o10, nullptr, false), choice, -1, -1);
  // The bond from atom 9 to atom 1 joins locants 10 and 2. As text "10" sorts before "2", so a
  // lookup with {"2", "10"} would miss the entry.
  EXPECT_EQ(p.locant_pair_orders.at({"10", "2"}), 2);
}

TEST(NameParts, ReplacementPrefixesAndPrefixLists) {
  // S bonded to three carbons and an =O: bond orders sum to 4.
  Molecule m = built({"C", "S", "C", "O", "C", "N"}, {{0, 1, 1}, {1, 2, 1}, {1, 3, 2}, {2, 4, 1}, {4, 5, 1}});
  // The doubly bonded oxygen, atom 3, is left out. Sulfur therefore has locant 2, and nitrogen,
  // atom 5, has locant 5.
  const std::vector<int> order = {0, 1, 2, 4, 5};
  const LocantMap locants(order, nullptr, false);
  NameParts p;
  apply_lambda_convention(m, p, order, locants);
  ASSERT_EQ(p.replacement_prefixes.size(), 2u);
  EXPECT_EQ(p.replacement_prefixes[0].text, "thia");
  // Two single bonds and one double bond sum to 4, above the usual 2 of sulfur, so the locant
  // carries the mark.
  EXPECT_EQ(p.replacement_prefixes[0].locants, std::vector<std::string>{"2lambda^4"});
  EXPECT_EQ(p.replacement_prefixes[1].text, "aza");
  EXPECT_EQ(p.replacement_prefixes[1].locants, std::vector<std::string>{"5"});
  m.atoms.at(1).charge = 1;
  NameParts charged;
  apply_lambda_convention(m, charged, order, locants);
  // With a charge on the sulfur, the same bonds give a plain locant.
  EXPECT_EQ(charged.replacement_prefixes[0].locants, std::vector<std::string>{"2"});
  NameParts named;
  set_parent_name(named, "pyridine", {}, false);
  apply_lambda_convention(m, named, order, locants);
  EXPECT_TRUE(named.replacement_prefixes.empty()) << "a parent with a name of its own";

  NameParts q;
  add_prefix(q, "methyl", "2", {5}, false);
  add_prefix(q, "methyl", "4", {6}, false);
  // The text is the same, but the last argument differs, so this methyl gets a group of its own.
  add_prefix(q, "methyl", "3", {7}, true);
  ASSERT_EQ(q.substituent_prefixes.size(), 2u);
  EXPECT_EQ(q.substituent_prefixes[0].locants, (std::vector<std::string>{"2", "4"}));
  EXPECT_EQ(q.substituent_prefixes[0].atoms, (std::set<int>{5, 6}));
  const SpecialPrefix spiro{{"x", "cyclopropane", "y"}, {"a"}, {{"1", "2"}}};
  add_special_prefix(q, "1", {8}, spiro);
  add_special_prefix(q, "3", {9}, spiro);
  EXPECT_EQ(q.substituent_prefixes.size(), 4u) << "special prefixes merge only at the same locant";
  add_special_prefix(q, "3", {10}, spiro);
  EXPECT_EQ(q.substituent_prefixes.size(), 4u);
  EXPECT_EQ(q.substituent_prefixes[3].locants, (std::vector<std::string>{"3", "3"}));
  // The locant has taken the place of "x", the first text of the prefix.
  EXPECT_EQ(q.substituent_prefixes[3].special_texts[0], "3");
}

TEST(NameParts, MultipleBondCitations) {
  const auto cite = [](const Molecule& m, const std::vector<int>& order, bool spiro) {
    NameParts p;
    apply_unsaturation(m, p, order, LocantMap(order, nullptr, false), false, spiro, false);
    return p.multiple_bonds;
  };
  const Molecule but2ene = built({"C", "C", "C", "C"}, {{0, 1, 1}, {1, 2, 2}, {2, 3, 1}});
  const auto a = cite(but2ene, {0, 1, 2, 3}, false);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].kind, "double");
  EXPECT_EQ(a[0].locants, std::vector<std::string>{"2"});
  const Molecule ring = built({"C", "C", "C", "C", "C", "C"},
                              {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}, {5, 0, 2}});
  // Atoms 5 and 0 have locants 6 and 1. The closing bond is cited by 6, the place it starts from,
  // not by the lower number.
  EXPECT_EQ(cite(ring, {0, 1, 2, 3, 4, 5}, false)[0].locants, std::vector<std::string>{"6"})
      << "the bond back from the last atom to the first";
  // With the spiro flag both ends are cited, because 1 and 6 are not consecutive.
  EXPECT_EQ(cite(ring, {0, 1, 2, 3, 4, 5}, true)[0].locants, std::vector<std::string>{"1(6)"});
  // Here atoms 0 and 5 stand second and third, so the same bond is an ordinary one at 2.
  EXPECT_EQ(cite(ring, {1, 0, 5, 4, 3, 2}, false)[0].locants, std::vector<std::string>{"2"});
  const Molecule enyne = built({"C", "C", "C", "C", "C", "C", "C"},
                               {{0, 1, 2}, {1, 2, 1}, {2, 3, 3}, {3, 4, 1}, {4, 5, 2}, {5, 6, 1}});
  const auto b = cite(enyne, {0, 1, 2, 3, 4, 5, 6}, false);
  // Bonds of one kind share one entry, so the double bonds at 1 and 5 stand together and the
  // triple bond follows.
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].locants, (std::vector<std::string>{"1", "5"}));
  EXPECT_EQ(b[1].kind, "triple");
  NameParts named;
  set_parent_name(named, "benzene", {}, false);
  // An empty map is enough here: the parent has a name of its own, and no bond is cited.
  apply_unsaturation(ring, named, {0, 1, 2, 3, 4, 5}, LocantMap(), false, false, false);
  EXPECT_TRUE(named.multiple_bonds.empty());
}

}  // namespace
}  // namespace quorvane::naming::oc
