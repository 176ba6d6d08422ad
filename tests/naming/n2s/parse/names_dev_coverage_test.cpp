// Every name of the development lists reads into words with word rules: the
// annotator, tokeniser and word rules cover the vocabulary the names use.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "naming/n2s/parse/name_normalisation.h"
#include "naming/n2s/parse/word_trees.h"

namespace quorvane::naming {
namespace {

// Keeps the second tab-separated field of each row after the header. A row with no tab or with an
// empty name is skipped, and a file that cannot be opened gives an empty list.
std::vector<std::string> names_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> names;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string cls, name;
    if (std::getline(fields, cls, '\t') && std::getline(fields, name, '\t') && !name.empty()) names.push_back(name);
  }
  return names;
}

TEST(NamesDevCoverage, EveryNameReadsIntoWordRules) {
  std::vector<std::string> names = names_of(QV_SOURCE_DIR "/data/naming/names-dev.tsv");
  // Checked before the extra list is appended, so the count speaks for names-dev.tsv alone, and an
  // unreadable list stops the test here.
  ASSERT_GT(names.size(), 300u);
  for (const std::string& n : names_of(QV_SOURCE_DIR "/data/naming/names-dev-extra.tsv")) names.push_back(n);
  size_t read = 0;
  for (const std::string& name : names) {
    try {
      const auto trees = build_word_trees(normalise_name(name), false);
      bool all_rules = !trees.empty();
      // Looks at the direct children of the first tree; a single child that is not a wordRule
      // fails the name.
      for (const auto& c : trees.front()->children) all_rules = all_rules && c->name == "wordRule";
      EXPECT_TRUE(all_rules) << name;
      if (all_rules) ++read;
    } catch (const std::exception& e) {
      // An exception counts against its own name and the loop goes on, so one run reports every
      // failing name.
      ADD_FAILURE() << name << ": " << e.what();
    }
  }
  RecordProperty("names_read", int(read));
  RecordProperty("names_total", int(names.size()));
  std::cout << "names read into word rules: " << read << " of " << names.size() << "\n";
}

}  // namespace
}  // namespace quorvane::naming
