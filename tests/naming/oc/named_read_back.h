// Naming a structure and reading its name back, judged by RDKit: each structure
// gets the expected name, the name read back through our parser gives a
// structure, and RDKit finds that structure to be the drawn one.
#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "chem/smiles_reader.h"
#include "chem/smiles_writer.h"
#include "naming/oc/adapter/read_back.h"
#include "naming/oc/components/composition.h"
#include "support/error_text.h"
#include "support/oracle.h"

namespace quorvane::naming::oc::test {

inline std::string named(const std::string& smiles) {
  std::vector<NamedComponent> records;
  return name_structure(parse_smiles(smiles), records);
}

// RDKit's verdict on each pair of SMILES: "same" when its canonical SMILES agree,
// also after RDKit's normaliser has put both in one form of a group drawn two ways
// (a sulfoxide as S=O or as S+-O-, a nitro group with two double bonds).
inline std::vector<std::string> rdkit_verdicts(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string args;
  for (const auto& [a, b] : pairs) args += " '" + a + "' '" + b + "'";
  const ::quorvane::test::CommandResult r = ::quorvane::test::run_python(R"PY(
import sys
from rdkit import Chem, RDLogger
from rdkit.Chem.MolStandardize import rdMolStandardize
RDLogger.DisableLog('rdApp.*')
normalizer = rdMolStandardize.Normalizer()
a = sys.argv[1:]
for x, y in zip(a[0::2], a[1::2]):
    mx, my = Chem.MolFromSmiles(x), Chem.MolFromSmiles(y)
    if mx is None or my is None:
        print('unreadable')
        continue
    cx, cy = Chem.MolToSmiles(mx), Chem.MolToSmiles(my)
    if cx != cy and Chem.MolToSmiles(normalizer.normalize(mx)) == Chem.MolToSmiles(normalizer.normalize(my)):
        cy = cx
    print('same' if cx == cy else 'differs: ' + cx + ' ' + cy)
)PY",
                                                                         args);
  EXPECT_EQ(r.status, 0) << r.output;
  std::vector<std::string> lines;
  std::istringstream in(r.output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct NamedCase {
  const char* smiles;
  const char* name;
};

inline void expect_named_and_read_back(const std::vector<NamedCase>& cases) {
  using ::quorvane::test::error_of;
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const NamedCase& c : cases) {
    EXPECT_EQ(error_of([&] { EXPECT_EQ(named(c.smiles), c.name) << c.smiles; }), "") << c.smiles;
    std::string back;
    EXPECT_EQ(error_of([&] { back = write_smiles(read_whole_name(c.name)); }), "") << c.name;
    pairs.emplace_back(c.smiles, back.empty() ? "?" : back);
  }
  QV_NEED_ORACLE(::quorvane::test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  const std::vector<std::string> verdicts = rdkit_verdicts(pairs);
  ASSERT_EQ(verdicts.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(verdicts[i], "same") << cases[i].name;
}

}  // namespace quorvane::naming::oc::test
