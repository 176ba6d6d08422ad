// The text pieces of the final assembly: the prefix sort key and locant order,
// unsaturation infixes, the principal suffix, parent and substituent endings,
// prefix locants, the detachable-prefix text and the parent stem.
#include <gtest/gtest.h>

#include "naming/oc/assembly_texts.h"

namespace quorvane::naming::oc {
namespace {

TEST(PrefixSortKey, LeadingMarksAndDescriptorsDoNotCount) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"(2-chloroethyl)", "chloroethyl)"},
      {"tert-butyl", "butyl"},
      {"sec-butyl", "butyl"},
      {"N-methyl", "methyl"},
      {"1H-pyrrol-1-yl", "pyrrol-1-yl"},
      {"(2E)-but-2-en-1-yl", "but-2-en-1-yl"},
      {"dimethylamino", "dimethylamino"},
      {"Chloro", "chloro"},
      {"]methyl", "]methyl"},
      {"(1R,2S)-2-methylcyclohexyl", "methylcyclohexyl"},
      {"(R)-1-phenylethyl", "phenylethyl"},
      {"1',2'-dimethyl", "1',2'-dimethyl"},
      {"sec", "sec"},
      {"ethyl", "ethyl"},
      {"", ""},
      {"(()", ""},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(prefix_sort_key(name), key) << name;
  // A hyphen after a locant-free stem sorts before a letter: 1-hydroxy-2-...ethyl
  // comes before hydroxymethyl.
  EXPECT_LT(prefix_sort_key("(1-hydroxy-2-(methylamino)ethyl)"), prefix_sort_key("(hydroxymethyl)"));
}

}  // namespace
}  // namespace quorvane::naming::oc
