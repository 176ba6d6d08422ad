// Checks of the authored grammar resources that the compiler cannot make: every
// fragment SMILES of a group token reads, and its label list fits its atoms.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chem/smiles_reader.h"
#include "naming/n2s/parse/grammar_tables.h"

namespace quorvane::naming {
namespace {

// The fragment dialect: bond markers at either end and "|" valency annotations.
std::string plain_smiles(std::string s) {
  if (!s.empty() && (s[0] == '-' || s[0] == '=' || s[0] == '#')) s.erase(0, 1);
  if (!s.empty() && (s.back() == '-' || s.back() == '=' || s.back() == '#')) s.pop_back();
  for (size_t bar = s.find('|'); bar != std::string::npos; bar = s.find('|')) {
    const size_t close = s.find(']', bar);
    s.erase(bar, close - bar);
  }
  return s;
}

int32_t live_atoms(const MoleculeGraph& g) {
  int32_t n = 0;
  for (int32_t a = 0; a < g.atom_slot_count; ++a)
    if (g.is_atom_live(a)) ++n;
  return n;
}

TEST(GrammarResources, GroupValuesReadAndLabelsFitTheirAtoms) {
  int checked = 0;
  for (const LiteralToken& t : literal_tokens()) {
    if (std::string_view(token_list_info(t.token_list_info).tagname) != "group") continue;
    const std::string value(baked_node_attribute(int32_t(t.token_node), "value"));
    const std::string labels(baked_node_attribute_or(int32_t(t.token_node), "labels", "none"));
    if (value.empty()) continue;
    SCOPED_TRACE(std::string(t.text) + " " + value);
    MoleculeGraph g;
    ASSERT_NO_THROW(g = parse_smiles(plain_smiles(value)));
    if (labels != "none" && labels != "numeric" && labels != "fusedRing") {
      const int32_t fields = int32_t(std::count(labels.begin(), labels.end(), '/')) + 1;
      EXPECT_EQ(fields, live_atoms(g)) << labels;
    }
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

// The suffixes of a non-carboxylic acid (ate, ite, ic acid, yl) work on the stem's
// first atom: its central atom, never one of its hydroxy oxygens.
TEST(GrammarResources, NonCarboxylicAcidStemsBeginWithTheirCentralAtom) {
  int checked = 0;
  for (const LiteralToken& t : literal_tokens()) {
    const TokenListInfo& list = token_list_info(t.token_list_info);
    if (std::string_view(list.tagname) != "group" || !list.type || std::string_view(list.type) != "nonCarboxylicAcid")
      continue;
    const std::string value(baked_node_attribute(int32_t(t.token_node), "value"));
    SCOPED_TRACE(std::string(t.text) + " " + value);
    const MoleculeGraph g = parse_smiles(plain_smiles(value));
    int32_t first = -1;  // the atom written first
    for (int32_t a = 0; a < g.atom_slot_count; ++a)
      if (g.is_atom_live(a) && (first < 0 || g.atoms[size_t(a)].input_index < g.atoms[size_t(first)].input_index)) first = a;
    ASSERT_GE(first, 0);
    EXPECT_NE(int(g.atoms[size_t(first)].elem), 8);
    // The central atom of a complex anion stands alone: its ligands are the prefixes
    // the name writes, or the ones its stem implies.
    if (!baked_node_attribute(int32_t(t.token_node), "complexAnionCentre").empty())
      EXPECT_EQ(live_atoms(g), 1);
    else
      for (int32_t a = 0; a < g.atom_slot_count; ++a)  // the centre, not a ligand: none has more bonds
        if (g.is_atom_live(a)) EXPECT_LE(g.incident_bonds(a).size(), g.incident_bonds(first).size());
    EXPECT_TRUE(!list.sub_type || std::string_view(list.sub_type).empty()) << list.sub_type;
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

// Every suffix value a token can carry has a row in the applicability table for at
// least one group type, and every rule it names exists.
TEST(GrammarResources, SuffixValuesHaveApplicabilityRows) {
  const int32_t applicability = baked_resource_root("suffixApplicability.xml");
  const int32_t rules = baked_resource_root("suffixRules.xml");
  ASSERT_GE(applicability, 0);
  ASSERT_GE(rules, 0);
  std::vector<std::string> rule_names;
  for (int32_t r : baked_children_named(rules, "rule")) rule_names.emplace_back(baked_node_attribute(r, "value"));
  std::vector<std::string> values;
  for (int32_t s : baked_children_named(applicability, "suffix")) {
    values.emplace_back(baked_node_attribute(s, "value"));
    EXPECT_NE(std::find(rule_names.begin(), rule_names.end(), baked_node_text(s)), rule_names.end())
        << baked_node_text(s);
  }
  for (const LiteralToken& t : literal_tokens()) {
    if (std::string_view(token_list_info(t.token_list_info).tagname) != "suffix") continue;
    const std::string value(baked_node_attribute(int32_t(t.token_node), "value"));
    EXPECT_NE(std::find(values.begin(), values.end(), value), values.end()) << t.text << " " << value;
  }
}

}  // namespace
}  // namespace quorvane::naming
