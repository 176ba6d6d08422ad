// Every aromatic group value of the grammar resources, built as a fragment and given
// its double bonds from spare valencies, is the structure RDKit reads from the same
// SMILES: the Kekule choice and the hydrogen counts of the parents names build on.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "naming/n2s/build_fixture.h"
#include "naming/n2s/parse/grammar_tables.h"

namespace quorvane::naming {
namespace {

bool has_aromatic_atom(const std::string& s) {
  bool in_bracket = false;
  for (char c : s) {
    if (c == '[') in_bracket = true;
    if (c == ']') in_bracket = false;
    if (c == 'c' || c == 'n' || c == 'o' || c == 's' || c == 'p' || (in_bracket && c == 'e')) return true;
  }
  return false;
}

TEST(GroupKekule, AromaticGroupValuesBuildTheStructureRdkitReads) {
  QV_NEED_ORACLE(test::have_python_module("rdkit"), "RDKit (python3-rdkit)");
  std::vector<std::pair<std::string, std::string>> pairs;
  std::vector<std::string> names, errors;
  std::set<std::string> seen;
  for (const LiteralToken& t : literal_tokens()) {
    if (std::string_view(token_list_info(t.token_list_info).tagname) != "group") continue;
    const std::string value(baked_node_attribute(int32_t(t.token_node), "value"));
    if (value.empty() || value.find_first_of("|-=#*?") != std::string::npos || !has_aromatic_atom(value)) continue;
    if (!seen.insert(value).second) continue;
    BuildState state;
    PtNode key("group");
    try {
      Frag* f = state.build_smiles_fragment(value, &key, "none");
      state.convert_spare_valencies(f);
      pairs.emplace_back(write_smiles(f->graph), value);
      errors.emplace_back();
    } catch (const std::exception& e) {
      pairs.emplace_back("?", value);
      errors.emplace_back(e.what());
    }
    names.push_back(t.text);
  }
  ASSERT_GT(pairs.size(), 50u);
  // Values RDKit cannot kekulise itself (mancude rings that need indicated hydrogen)
  // are left to the names that give it.
  std::string args;
  for (const auto& [ours, value] : pairs) args += " '" + ours + "' '" + value + "'";
  const auto r = test::run_python(
      "import sys\n"
      "from rdkit import Chem, RDLogger\n"
      "RDLogger.DisableLog('rdApp.*')\n"
      // Kekule forms of one conjugated system that RDKit does not call aromatic (as-indacene)
      // are one structure: the skeleton with each atom's hydrogen count.
      "def skeleton(m):\n"
      "    m = Chem.RWMol(m)\n"
      "    Chem.Kekulize(m, clearAromaticFlags=True)\n"
      "    for a in m.GetAtoms():\n"
      "        a.SetNumExplicitHs(a.GetTotalNumHs()); a.SetNoImplicit(True)\n"
      "    for b in m.GetBonds(): b.SetBondType(Chem.BondType.SINGLE)\n"
      "    return Chem.MolToSmiles(m)\n"
      "a = sys.argv[1:]\n"
      "for i in range(0, len(a), 2):\n"
      "    x, y = Chem.MolFromSmiles(a[i]), Chem.MolFromSmiles(a[i + 1])\n"
      "    if y is None: print('skip')\n"
      "    elif x is not None and (Chem.MolToSmiles(x) == Chem.MolToSmiles(y) or skeleton(x) == skeleton(y)):\n"
      "        print('same')\n"
      "    else: print('differs ' + Chem.MolToSmiles(y))\n",
      args);
  ASSERT_EQ(r.status, 0);
  std::istringstream lines(r.output);
  std::string line;
  size_t i = 0, judged = 0;
  for (; std::getline(lines, line) && i < pairs.size(); ++i) {
    if (line == "skip") continue;
    ++judged;
    EXPECT_EQ(line, "same") << names[i] << " " << pairs[i].second << " built as " << pairs[i].first << " " << errors[i];
  }
  EXPECT_EQ(i, pairs.size());
  EXPECT_GT(judged, 50u);
}

}  // namespace
}  // namespace quorvane::naming
