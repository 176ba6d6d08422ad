// Acyl substituents and the fixed one-carbon substituent names.
#include <gtest/gtest.h>

#include "naming/oc/groups/assembly_texts.h"

namespace quorvane::naming::oc {
namespace {

// Parentheses belong to the text, as in "(methylamino)", so the rewrites under test receive
// compound prefixes in their enclosed form.
PrefixEntry item(const std::string& text, std::vector<std::string> locants) {
  PrefixEntry e;
  e.text = text;
  e.locants = std::move(locants);
  return e;
}

NameParts substituent(int atoms, std::vector<PrefixEntry> prefixes) {
  NameParts p;
  p.is_substituent = true;
  p.parent_atom_count = atoms;
  p.substituent_prefixes = std::move(prefixes);
  return p;
}

// Runs the three rewrites in a fixed order on its own copy, so the caller's parts stay as they
// were. A fixed name wins over the acyl flag: "acyl" therefore means that the oxo was absorbed but
// no one-carbon name applied, and "unchanged" that neither happened.
std::string rewritten(NameParts p) {
  apply_oxo_to_acyl(p);
  apply_carbamimidoyl(p);
  apply_acyl_substituent_names(p);
  return p.has_override_text ? p.override_text : p.is_acyl ? "acyl" : "unchanged";
}

TEST(SubstituentRewrites, OneCarbonNames) {
  struct Row {
    std::vector<PrefixEntry> prefixes;
    const char* expected;
  };
  // The second prefix decides the name. "(phenylsulfonamido)" turns into "phenylsulfonyl" before
  // "carbamoyl", while "(N-methylanilino)" has no fixed name and stops at the acyl stage. For
  // amidines the substituent of the imino nitrogen gets N' and those of the amino nitrogen get N,
  // hence "N,N-dimethyl-N'-methyl". Two amino items without an imino partner are left alone.
  const Row rows[] = {
      {{item("oxo", {"1"}), item("phenyl", {"1"})}, "benzoyl"},
      {{item("oxo", {"1"}), item("hydroxy", {"1"})}, "carboxy"},
      {{item("oxo", {"1"}), item("oxido", {"1"})}, "carboxylato"},
      {{item("oxo", {"1"}), item("(methylamino)", {"1"})}, "methylcarbamoyl"},
      {{item("oxo", {"1"}), item("amino", {"1"})}, "carbamoyl"},
      {{item("oxo", {"1"}), item("(phenylsulfonamido)", {"1"})}, "phenylsulfonylcarbamoyl"},
      {{item("oxo", {"1"}), item("(N-methylanilino)", {"1"})}, "acyl"},
      {{item("imino", {"1"}), item("amino", {"1"})}, "carbamimidoyl"},
      {{item("(methylimino)", {"1"}), item("(dimethylamino)", {"1"})}, "N,N-dimethyl-N'-methylcarbamimidoyl"},
      {{item("(propan-2-ylimino)", {"1"}), item("amino", {"1"})}, "unchanged"},
      {{item("amino", {"1"}), item("(methylamino)", {"1"})}, "unchanged"},
  };
  for (const Row& r : rows) EXPECT_EQ(rewritten(substituent(1, r.prefixes)), r.expected) << r.expected;
}

TEST(SubstituentRewrites, CarbamimidoylIsotopeLabelsLoseLocantOne) {
  // The fixed name has a single carbon, so locant 1 says nothing there. In "(1,1-2H2,1-13C)" both
  // "1,1-" and "1-" go while the count in "2H2" stays; a label at locant 2 is kept.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"(1-13C)", "(13C)"},
      {"(1,1-2H2,1-13C)", "(2H2,13C)"},
      {"(2-15N)", "(2-15N)"},
      {"", ""},
  };
  for (const auto& [before, after] : cases) {
    NameParts p = substituent(1, {item("imino", {"1"}), item("amino", {"1"})});
    p.isotope_descriptor = before;
    apply_carbamimidoyl(p);
    EXPECT_EQ(p.override_text, "carbamimidoyl");
    EXPECT_EQ(p.isotope_descriptor, after) << before;
  }
}

TEST(SubstituentRewrites, AcylGroupsAndTheirEndings) {
  // Two oxo items, or one oxo item with two locants, make no acyl group.
  EXPECT_EQ(rewritten(substituent(4, {item("oxo", {"1"}), item("oxo", {"1"})})), "unchanged");
  // One entry with two locants stands for two oxo groups, so counting entries alone would wrongly
  // accept it.
  EXPECT_EQ(rewritten(substituent(4, {item("oxo", {"1", "3"})})), "unchanged");
  NameParts vinyl = substituent(2, {item("oxo", {"1"})});
  // The double bond is the sole difference from the two-atom case below that becomes "acetyl".
  vinyl.multiple_bonds.push_back({"double", {"1"}, {}, {}});
  EXPECT_EQ(rewritten(vinyl), "unchanged");
  NameParts ring = substituent(6, {item("oxo", {"1"})});
  ring.ring_system = true;
  EXPECT_EQ(rewritten(ring), "unchanged");

  struct Row {
    int atoms;
    const char* expected;
  };
  for (const Row& r : {Row{1, "formyl"}, Row{2, "acetyl"}, Row{4, "butanoyl"}}) {
    NameParts p = substituent(r.atoms, {item("oxo", {"1"})});
    apply_oxo_to_acyl(p);
    ASSERT_TRUE(p.is_acyl);
    // The oxo must be used up, or the name would show it twice, as a prefix and in the ending.
    EXPECT_TRUE(p.substituent_prefixes.empty());
    // The stem "meth" is also handed in for two atoms, yet "acetyl" is expected: for one and two
    // carbons the call replaces the stem, while "but" is kept and extended to "butanoyl".
    std::string parent = r.atoms == 4 ? "but" : "meth", tail = "e", infix, suffix;
    assemble_substituent_endings(p, parent, tail, infix, suffix);
    EXPECT_EQ(parent + infix + tail, r.expected);
    EXPECT_EQ(attachment_suffix(p), "oyl");
  }
  // Also one carbon, but the cyclohexyl prefix remains after the oxo is absorbed, and that turns
  // the ending from "oyl" into "carbonyl".
  NameParts carbonyl = substituent(1, {item("oxo", {"1"}), item("(cyclohexyl)", {"1"})});
  apply_oxo_to_acyl(carbonyl);
  EXPECT_EQ(attachment_suffix(carbonyl), "carbonyl");
  NameParts plain = substituent(3, {});
  EXPECT_EQ(attachment_suffix(plain), "yl");
  plain.attached_by_double = true;
  EXPECT_EQ(attachment_suffix(plain), "ylidene");
}

}  // namespace
}  // namespace quorvane::naming::oc

namespace quorvane::naming::oc {
namespace {

TEST(ParentCompoundRewrites, LoneUnsaturationAndCarbonicParents) {
  // A null principal leaves the group unset. All bond locants go into one entry, so {"1", "3",
  // "5"} is a single "double" item, and an empty list adds no entry at all.
  const auto parent = [](int atoms, bool ring, const char* principal, std::vector<std::string> bond) {
    NameParts p;
    p.parent_atom_count = atoms;
    p.ring_system = ring;
    if (principal) {
      p.has_principal_group = true;
      p.principal_group.key = principal;
      p.principal_group.locants = {"1"};
    }
    if (!bond.empty()) p.multiple_bonds.push_back({"double", std::move(bond), {}, {}});
    return p;
  };
  // A two-carbon chain has one place for its double bond, so the locant tells nothing; with three
  // carbons it is required.
  EXPECT_TRUE(single_unsaturation_locant_omissible(parent(2, false, nullptr, {"1"})));
  EXPECT_TRUE(single_unsaturation_locant_omissible(parent(2, false, "alcohol", {"1"})));
  EXPECT_TRUE(single_unsaturation_locant_omissible(parent(2, false, "amine", {"1"})));
  EXPECT_FALSE(single_unsaturation_locant_omissible(parent(2, false, "carboxylic_acid", {"1"})));
  EXPECT_FALSE(single_unsaturation_locant_omissible(parent(3, false, nullptr, {"1"})));
  EXPECT_TRUE(single_unsaturation_locant_omissible(parent(6, true, nullptr, {"1"})));
  // In the bare ring all positions are alike, but a methyl group fixes a reference point and the
  // double bond must then be cited relative to it.
  NameParts methyl = parent(6, true, nullptr, {"1"});
  methyl.substituent_prefixes.push_back(item("methyl", {"1"}));
  EXPECT_FALSE(single_unsaturation_locant_omissible(methyl));
  EXPECT_FALSE(single_unsaturation_locant_omissible(parent(6, true, nullptr, {})));

  NameParts triene = parent(6, true, nullptr, {"1", "3", "5"});
  retain_benzene_parent(triene);
  EXPECT_EQ(triene.parent_name, "benzene");
  // The name "benzene" already implies the three double bonds; entries left here would be spelled
  // a second time.
  EXPECT_TRUE(triene.multiple_bonds.empty());
  // Bonds starting at 1 and 2 share an atom, so this set does not alternate and the ring gets no
  // retained name.
  NameParts other = parent(6, true, nullptr, {"1", "2", "4"});
  retain_benzene_parent(other);
  EXPECT_FALSE(other.has_parent_name);

  NameParts carbamic = parent(1, false, "carboxylic_acid", {});
  carbamic.substituent_prefixes.push_back(item("amino", {"1"}));
  apply_carbonic_parent_names(carbamic);
  EXPECT_EQ(carbamic.override_text, "carbamic acid");
  NameParts urea = parent(1, false, "urea", {});
  urea.substituent_prefixes.push_back(item("methyl", {"N"}));
  apply_carbonic_parent_names(urea);
  EXPECT_EQ(urea.override_text, "urea");
  // The override covers the parent alone. The N-methyl prefix has to survive for later assembly,
  // unlike the amino group above, which "carbamic acid" already expresses.
  EXPECT_EQ(urea.substituent_prefixes.size(), 1u);
}

}  // namespace
}  // namespace quorvane::naming::oc
