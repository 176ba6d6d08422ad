// RDKit as a black-box judge of structures: each pair of SMILES must give one
// canonical form.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "chem/smiles_writer.h"
#include "naming/n2s/pipeline/name_entry.h"
#include "support/oracle.h"

namespace quorvane::naming::fixture {

// "same" per pair, else "differs " + ours + " " + RDKit's reading of ours. The pairs
// go to RDKit a few hundred at a time: one shell command line holds at most 128 KiB.
inline std::vector<std::string> rdkit_compare(const std::vector<std::pair<std::string, std::string>>& pairs) {
  constexpr size_t kChunk = 500;
  if (pairs.size() > kChunk) {
    std::vector<std::string> all;
    for (size_t begin = 0; begin < pairs.size(); begin += kChunk) {
      const size_t end = std::min(pairs.size(), begin + kChunk);
      const std::vector<std::string> part =
          rdkit_compare(std::vector<std::pair<std::string, std::string>>(pairs.begin() + long(begin), pairs.begin() + long(end)));
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  }
  const std::string script =
      "import sys\n"
      "from rdkit import Chem\n"
      "a = sys.argv[1:]\n"
      "for i in range(0, len(a), 2):\n"
      "    x, y = Chem.MolFromSmiles(a[i]), Chem.MolFromSmiles(a[i + 1])\n"
      "    ok = x is not None and y is not None and Chem.MolToSmiles(x) == Chem.MolToSmiles(y)\n"
      "    print('same' if ok else 'differs ' + a[i] + ' ' + (Chem.MolToSmiles(x) if x else 'unreadable'))\n";
  std::string args;
  for (const auto& [ours, theirs] : pairs) args += " '" + ours + "' '" + theirs + "'";
  const auto r = test::run_python(script, args);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < r.output.size()) {
    const size_t end = r.output.find('\n', start);
    lines.push_back(r.output.substr(start, end - start));
    start = end == std::string::npos ? r.output.size() : end + 1;
  }
  return lines;
}

inline void expect_rdkit_equal(const std::vector<std::pair<std::string, std::string>>& pairs) {
  const std::vector<std::string> lines = rdkit_compare(pairs);
  ASSERT_EQ(lines.size(), pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) EXPECT_EQ(lines[i], "same") << pairs[i].first << " vs " << pairs[i].second;
}

// Each (name, reference SMILES) row: the name reads, and RDKit finds its structure
// equal to the reference; a name that does not read fails with its error.
template <class Rows>
void expect_names_read_as(const Rows& rows) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& row : rows) {
    try {
      pairs.emplace_back(write_smiles(parse_name(row.first).graph), row.second);
    } catch (const std::exception& e) {
      ADD_FAILURE() << row.first << ": " << e.what();
    }
  }
  expect_rdkit_equal(pairs);
}

}  // namespace quorvane::naming::fixture
