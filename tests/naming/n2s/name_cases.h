// Whole names through the parser, each structure judged by RDKit against a reference
// SMILES written for the case (isotopes and stereo included: isomeric canonical
// SMILES are compared).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chem/smiles_writer.h"
#include "naming/n2s/pipeline/name_entry.h"
#include "rdkit_compare.h"
#include "support/oracle.h"

namespace quorvane::naming::fixture {

// The SMILES of the name's structure, or "!" and the refusal.
inline std::string smiles_of_name(const std::string& name) {
  try {
    return write_smiles(parse_name(name).graph);
  } catch (const std::exception& e) {
    return std::string("!") + e.what();
  }
}

// Every name must read, to the structure of its reference SMILES.
inline void expect_names_give(const std::vector<std::pair<std::string, std::string>>& cases) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit");
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& [name, expected] : cases) {
    const std::string ours = smiles_of_name(name);
    EXPECT_NE(ours.substr(0, 1), "!") << name << " " << ours;
    pairs.push_back({ours, expected});
  }
  const std::vector<std::string> lines = rdkit_compare(pairs);
  ASSERT_EQ(lines.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(lines[i], "same") << cases[i].first << " vs " << cases[i].second;
}

// Every name must be refused.
inline void expect_names_refused(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const std::string ours = smiles_of_name(name);
    EXPECT_EQ(ours.substr(0, 1), "!") << name << " " << ours;
  }
}

}  // namespace quorvane::naming::fixture
