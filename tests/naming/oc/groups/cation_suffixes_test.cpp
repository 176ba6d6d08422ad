// Cation forms of charged parents: retained cation names, ring-size cation names,
// and "ium" suffixes with their locants.
#include <gtest/gtest.h>

#include "naming/oc/components/name_assembly.h"
#include "naming/oc/groups/cation_suffixes.h"

namespace quorvane::naming::oc {
namespace {

// Charged ring parents are built by hand and checked for where their positive charge is written:
// in a whole cation name, in an "ium" suffix or in a replacement prefix. The first test asks the
// single functions, which must agree so that a charge is not cited twice; the second sends similar
// parts through the complete name assembly.
NameParts ring(const std::string& retained, int size, std::vector<ChargedAtom> charged) {
  NameParts p;
  p.parent_atom_count = size;
  p.ring_system = true;
  p.parent_name = retained;
  p.has_parent_name = !retained.empty();
  p.charged_atoms = std::move(charged);
  return p;
}

PrefixEntry aza(std::vector<std::string> locants) {
  PrefixEntry e;
  e.text = "aza";
  e.locants = std::move(locants);
  return e;
}

TEST(CationSuffixes, FormsOfTheCharge) {
  const NameParts pyridine = ring("pyridine", 6, {{"1", "N", 1, 0}});
  EXPECT_EQ(cation_suffix_locants(pyridine), std::vector<std::string>{"1"});
  EXPECT_EQ(with_cation_suffixes(pyridine, ""), "-1-ium");
  // The second argument is the ending that follows the cation suffix, so the attachment comes
  // after "ium".
  EXPECT_EQ(with_cation_suffixes(pyridine, "-4-yl"), "-1-ium-4-yl");
  EXPECT_TRUE(parent_carries_own_ending(pyridine));

  const NameParts piperidine = ring("piperidine", 6, {{"1", "N", 1, 0}});
  EXPECT_TRUE(uses_retained_ionic_n_parent(piperidine));
  // The name "piperidinium" already states the charge, so no suffix may be added to it.
  EXPECT_TRUE(cation_suffix_operations(piperidine).empty());

  NameParts azinane = ring("", 6, {{"1", "N", 1, 0}});
  azinane.replacement_prefixes = {aza({"1"})};
  std::string name;
  ASSERT_TRUE(saturated_n_ring_ionic_parent(azinane, name));
  EXPECT_EQ(name, "piperidinium");
  EXPECT_TRUE(charged_aza_locants(azinane).empty());
  EXPECT_TRUE(cation_suffix_locants(azinane).empty());
  // An empty citation is enough, because the check depends on a multiple bond being there and not
  // on its kind or locants.
  azinane.multiple_bonds.push_back({});
  EXPECT_FALSE(saturated_n_ring_ionic_parent(azinane, name)) << "a double bond takes it to the replacement prefixes";
  EXPECT_EQ(charged_aza_locants(azinane), std::set<std::string>{"1"});

  // Seven members have no ring-size cation name here, so the charge stays with the aza prefix and
  // the suffix list is empty.
  NameParts azepane = ring("", 7, {{"1", "N", 1, 0}});
  azepane.replacement_prefixes = {aza({"1"})};
  EXPECT_FALSE(saturated_n_ring_ionic_parent(azepane, name));
  EXPECT_EQ(charged_aza_locants(azepane), std::set<std::string>{"1"});
  EXPECT_TRUE(cation_suffix_locants(azepane).empty());

  NameParts two = ring("", 8, {{"1", "N", 1, 0}, {"4", "N", 1, 1}});
  // With aza at 1 only, just the charge at 4 goes to the suffix. Once both nitrogens are aza
  // atoms, both are cited there as "diium".
  two.replacement_prefixes = {aza({"1"})};
  EXPECT_EQ(cation_suffix_locants(two), std::vector<std::string>{"4"});
  two.replacement_prefixes = {aza({"1", "4"})};
  EXPECT_EQ(with_cation_suffixes(two, ""), "-1,4-diium");

  // Only the positive N, S and Se atoms qualify; carbon, boron and the negative oxygen are passed
  // over. Locants sort as numbers, 2, 8, 10.
  const NameParts mixed = ring("", 12, {{"10", "S", 1, 0}, {"2", "N", 1, 1}, {"5", "C", 1, 2}, {"7", "O", -1, 3},
                                        {"3", "B", 1, 4}, {"8", "Se", 1, 5}});
  EXPECT_EQ(cation_suffix_locants(mixed), (std::vector<std::string>{"2", "8", "10"}));
  const std::vector<ParentSuffixOperation> ops = cation_suffix_operations(mixed);
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].suffix, "ium");
  EXPECT_EQ(ops[0].operation, "parent-n-cation-suffix");
  // The symbols are in alphabetical order, not in that of the locants, where Se at 8 comes before
  // S at 10.
  EXPECT_EQ(ops[0].atom_symbols, (std::vector<std::string>{"N", "S", "Se"}));
  EXPECT_EQ(multiplied_name(ops[0]), "triium");
}

TEST(CationSuffixes, AssembledNames) {
  NameParts pyridinium = ring("pyridine", 6, {{"1", "N", 1, 0}});
  EXPECT_EQ(assemble_name(pyridinium), "pyridin-1-ium");
  NameParts piperidinium = ring("piperidine", 6, {{"1", "N", 1, 0}});
  EXPECT_EQ(assemble_name(piperidinium), "piperidinium");
  NameParts substituent = ring("pyridine", 6, {{"1", "N", 1, 0}});
  substituent.is_substituent = true;
  substituent.attachment_locant = "4";
  EXPECT_EQ(assemble_name(substituent), "pyridin-1-ium-4-yl");
}

}  // namespace
}  // namespace quorvane::naming::oc
