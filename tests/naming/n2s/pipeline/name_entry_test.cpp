#include "naming/n2s/pipeline/name_entry.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "naming/n2s/base/build_budget.h"
#include "support/error_text.h"

namespace quorvane::naming {
namespace {

NameParseResult result(const char* smiles, std::vector<std::string> warnings = {}) {
  NameParseResult r;
  r.graph = parse_smiles(smiles);
  r.warnings = std::move(warnings);
  return r;
}

// A scripted pipeline: the SMILES (and warnings) each name gives, in order; names
// not in the script fail. Every call is recorded.
struct Script {
  std::map<std::string, std::vector<std::pair<const char*, std::vector<std::string>>>> names;
  std::vector<std::string> calls;
  std::map<std::string, int> second_call_smiles_index;  // a different build on the repeat
  CandidateParser parser() {
    return [this](std::string_view n) {
      const std::string name(n);
      calls.push_back(name);
      const auto it = names.find(name);
      if (it == names.end()) throw std::runtime_error("no parse for " + name);
      std::vector<NameParseResult> out;
      for (const auto& [smiles, warnings] : it->second) out.push_back(result(smiles, warnings));
      const auto swap = second_call_smiles_index.find(name);
      if (swap != second_call_smiles_index.end() && std::count(calls.begin(), calls.end(), name) > 1)
        out.front() = result("CCCCCC");
      return out;
    };
  }
};

std::string error_of(Script& script, const char* name, NameEntrySwitches sw = {}) {
  try {
    parse_name_with(name, script.parser(), sw);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(NameEntry, OrdersResultsAndWarnsOfAmbiguity) {
  std::vector<NameParseResult> list;
  list.push_back(result("C", {"w"}));
  list.push_back(result("CC"));
  list.push_back(result("CCC"));
  promote_first_clean_result(list);
  EXPECT_TRUE(list[0].warnings.empty());
  EXPECT_EQ(list[1].warnings.size(), 1u);
  EXPECT_EQ(list[0].graph.live_atom_count, 2);
  EXPECT_EQ(list[1].graph.live_atom_count, 1);
  std::vector<NameParseResult> warned;
  warned.push_back(result("C", {"a"}));
  warned.push_back(result("CC", {"b"}));
  promote_first_clean_result(warned);
  EXPECT_EQ(warned[0].warnings[0], "a");

  Script script;
  script.names["x"] = {{"CC", {}}, {"CCO", {}}, {"OCC", {}}};
  script.names["y"] = {{"CC", {}}, {"CC", {}}};
  const NameParseResult x = parse_name_with("x", script.parser(), {});
  ASSERT_EQ(x.warnings.size(), 1u);
  EXPECT_EQ(x.warnings[0], "ambiguous name: 2 distinct structures parsed; returning the first (ZODEV precedence)");
  // Parsed on the first attempt: no rewrite tried, the name parsed again for the check.
  EXPECT_EQ(script.calls, (std::vector<std::string>{"x", "x"}));
  EXPECT_TRUE(parse_name_with("y", script.parser(), {}).warnings.empty());
  EXPECT_EQ(error_of(script, "x", {true, true}),
            "ZODEV (QV_NAMING_STRICT): ambiguous name: 2 distinct structures parsed; returning the first (ZODEV "
            "precedence)");
}

TEST(NameEntry, TriesFallbackSpellingsInOrder) {
  Script script;
  script.names["(2E,4Z)-hexa-2,4-dienoic acid"] = {{"OC(=O)C=CC=CC", {}}};
  const NameParseResult r = parse_name_with("hexa-2E,4Z-dienoic acid", script.parser(), {});
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(r.warnings[0],
            "read as '(2E,4Z)-hexa-2,4-dienoic acid': a shorthand / natural-product spelling is not accepted by "
            "ZODEV itself");
  // The determinism check parses the accepted spelling, not the input.
  EXPECT_EQ(script.calls.back(), "(2E,4Z)-hexa-2,4-dienoic acid");
  EXPECT_EQ(script.calls.front(), "hexa-2E,4Z-dienoic acid");
  EXPECT_EQ(error_of(script, "hexa-2E,4Z-dienoic acid", {true, true}),
            "ZODEV (QV_NAMING_STRICT): read as '(2E,4Z)-hexa-2,4-dienoic acid': a shorthand / natural-product "
            "spelling is not accepted by ZODEV itself");
  // Peptide shorthand comes first among the candidates.
  Script peptide;
  peptide.names["L-alanyl-glycine"] = {{"CC(N)C(=O)NCC(=O)O", {}}};
  EXPECT_EQ(parse_name_with("Ala-Gly", peptide.parser(), {}).warnings.size(), 1u);
  EXPECT_EQ(peptide.calls[1], "L-alanyl-glycine");
}

TEST(NameEntry, RefusesUnaskedPeroxidesAndReportsTheFirstError) {
  Script script;
  script.names["(2S)-2-methoxypropane"] = {{"CC(C)OO", {}}};
  script.names["(2S)-2-hydroperoxypropane"] = {{"CC(C)OO", {}}};
  // The candidate holds an O-O bond the name does not ask for: the first attempt's
  // error is what the caller sees. A name that asks for it takes the candidate.
  EXPECT_EQ(error_of(script, "2S-methoxypropane"), "no parse for 2S-methoxypropane");
  EXPECT_EQ(error_of(script, "2S-hydroperoxypropane"), "");
  EXPECT_EQ(error_of(script, "ethanol"), "no parse for ethanol");  // no candidates at all
  EXPECT_EQ(script.calls.back(), "ethanol");

  EXPECT_TRUE(is_unasked_hemiketal_or_peroxide(parse_smiles("OO"), "x"));
  EXPECT_FALSE(is_unasked_hemiketal_or_peroxide(parse_smiles("OO"), "hydrogen peroxide"));
  EXPECT_TRUE(is_unasked_hemiketal_or_peroxide(parse_smiles("COC(C)O"), "x"));
  EXPECT_TRUE(is_unasked_hemiketal_or_peroxide(parse_smiles("OC(O)C"), "peroxy"));
  EXPECT_FALSE(is_unasked_hemiketal_or_peroxide(parse_smiles("OC1CCCCO1"), "x"));
  EXPECT_FALSE(is_unasked_hemiketal_or_peroxide(parse_smiles("OCCO"), "x"));
  EXPECT_FALSE(is_unasked_hemiketal_or_peroxide(parse_smiles("OC(=O)C"), "x"));
  const MoleculeGraph ring = parse_smiles("C1CCOC1");
  for (int32_t a = 0; a < ring.atom_slot_count; ++a)
    if (ring.atoms[size_t(a)].elem == 8) {
      EXPECT_TRUE(is_ring_ether_oxygen(ring, a));
    }
  const MoleculeGraph chain = parse_smiles("CCOCC");
  for (int32_t a = 0; a < chain.atom_slot_count; ++a)
    if (chain.atoms[size_t(a)].elem == 8) {
      EXPECT_FALSE(is_ring_ether_oxygen(chain, a));
    }
}

TEST(NameEntry, RefusesNondeterministicBuildsAndReadsSwitches) {
  Script script;
  script.names["x"] = {{"CC", {}}};
  script.second_call_smiles_index["x"] = 1;
  EXPECT_EQ(error_of(script, "x"), "ZODEV: nondeterministic build for 'x'; refusing to emit an arbitrary molecule");
  EXPECT_EQ(error_of(script, "x", {false, false}), "");
  EXPECT_FALSE(determinism_switch_on("0"));
  for (const char* on : {"", "00", "false", "1"}) EXPECT_TRUE(determinism_switch_on(on)) << on;
  EXPECT_TRUE(determinism_switch_on(nullptr));
}

// The real pipeline: fixed tables answer at once; everything else goes through the
// stages.
TEST(NameEntry, RealPipelineAnswersFixedNamesAndReportsMissingPhases) {
  const NameParseResult co2 = parse_name("carbon dioxide");
  EXPECT_EQ(co2.graph.live_atom_count, 3);
  EXPECT_TRUE(co2.warnings.empty());
  EXPECT_TRUE(co2.atom_locants.empty());
  EXPECT_EQ(parse_name("CISPLATIN").graph.live_atom_count, 5);
  EXPECT_EQ(parse_name("BF3-etherate").graph.live_atom_count, 9);
  for (const auto& [name, atoms] : {std::pair{"ethanol", 3}, {"Carbon dioxide", 3}, {"ethyl acetate", 6}})
    EXPECT_EQ(parse_name(name).graph.live_atom_count, atoms) << name;
  EXPECT_EQ(parse_name("(2E)-but-2-ene").graph.live_atom_count, 4);
  try {
    parse_name("  ");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Input chemical name was blank!");
  }
}

std::string real_error_of(const std::string& name) {
  try {
    parse_name(name);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// "tris(" nested n times around a methyl on methane: (3^(n+1) - 1) / 2 carbons.
std::string nested_tris(int n) {
  std::string name;
  for (int i = 0; i < n; ++i) name += "tris(";
  name += "methyl";
  for (int i = 1; i < n; ++i) name += ")methyl";
  return name + ")methane";
}

// Nested multipliers make a short name expand: past the structure bound the name
// is refused after a bounded amount of work, below it the name reads.
TEST(NameEntry, RefusesNamesThatExpandPastTheStructureBound) {
  EXPECT_EQ(parse_name(nested_tris(6)).graph.live_atom_count, 1093);
  const std::string refusal = "ZODEV: the name builds a structure of more than 2500 atoms; refusing it";
  for (int n : {7, 8, 9, 12}) EXPECT_EQ(real_error_of(nested_tris(n)), refusal) << n;
  // Phenyl has five places: six methyls on it would double up on one atom, a
  // guess that is refused before the bound.
  std::string hexakis = "hexakis(";
  for (int i = 1; i < 8; ++i) hexakis += "pentakis(";
  hexakis += "methyl";
  for (int i = 1; i < 8; ++i) hexakis += ")phenyl";
  EXPECT_EQ(real_error_of(hexakis + ")benzene"), refusal);
  EXPECT_EQ(name_atom_work(), 0) << "the budget closes with the name";
}

TEST(NameEntry, BuildBudgetIsSharedByNestedScopesAndBoundsTheWork) {
  charge_made_atoms(kMaxNameStructureAtoms + 1);  // outside a name nothing is charged
  {
    const NameBuildBudgetScope outer;
    begin_structure_budget();
    charge_made_atoms(kMaxNameStructureAtoms);
    EXPECT_THROW(charge_made_atoms(1), std::runtime_error);
    begin_structure_budget();  // the next reading starts its structure again
    charge_made_atoms(10);
    {
      const NameBuildBudgetScope inner;
      charge_merged_atoms(kMaxNameAtomWork - name_atom_work());
    }
    EXPECT_EQ(name_atom_work(), kMaxNameAtomWork);
    try {
      charge_merged_atoms(1);
      ADD_FAILURE();
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "ZODEV: building the name takes more than 20000 atom steps; refusing it");
    }
  }
  EXPECT_EQ(name_atom_work(), 0);
}

// Hostile bytes and numbers are refused by the whole parser with messages that name
// them, never read as a nearby name or left to an integer conversion's error.
TEST(NameEntry, RefusesNulsHugeNumbersAndImpossibleLambdas) {
  for (const auto& [name, message] : std::vector<std::pair<std::string, std::string>>{
           {std::string("eth\0anol", 8), "Chemical name holds a NUL byte"},
           {"(99999999999999H)methane", "ZODEV: the number 99999999999999 in the name is out of range; refusing it"},
           {"1lambda99999999-sulfane", "ZODEV: the number 99999999 in the name is out of range; refusing it"},
           {"1lambda9-sulfane", "lambda9 is not a bonding number of S"},
           {"(999H)methane", "H isotope mass number 999 is out of range"}})
    EXPECT_EQ(real_error_of(name), message) << name;
  EXPECT_EQ(write_smiles(parse_name("1lambda6-sulfane").graph), "[SH6]");
}

// A name past the length bound is refused before any spelling rewrite or fallback
// pattern sees it: the regular expressions recurse per character, and a name of a
// megabyte overflowed the stack in the conjunctive rewrite.
TEST(NameEntry, RefusesOverlongNamesBeforeAnyPattern) {
  const std::string refusal = "ZODEV: name longer than 2048 bytes; refusing to parse it";
  const std::string megabyte(1 << 20, 'a');
  const std::string conjunctive = std::string(1 << 20, 'x') + "-3-acetic acid";
  for (const std::string& name : {megabyte, conjunctive}) {
    EXPECT_EQ(real_error_of(name), refusal);
    EXPECT_EQ(test::error_of([&] { parse_name_constitution(name); }), refusal);
    EXPECT_EQ(test::error_of([&] { parse_name_candidates(name); }), refusal);
    Script script;
    EXPECT_EQ(error_of(script, name.c_str()), refusal);
    EXPECT_TRUE(script.calls.empty()) << "the pipeline was run";
  }
  EXPECT_EQ(real_error_of(std::string(2048, 'a')).find("longer than"), std::string::npos);
}

}  // namespace
}  // namespace quorvane::naming
