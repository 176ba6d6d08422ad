// The CIP sequence rules as the comparison engine sees them: one record per
// rule, the prefix lists the hierarchical comparison ranks under, and the fixed
// lists the labeller uses. Built once per process, read-only afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvane {

struct CipRuleList;

// Rule types: 0 rule 1a, 1 rule 1b, 2 rule 2, 3 rule 3, 4 rule 4a, 5 rule 4b,
// 6 rule 4c, 7 rule 5, 8 chosen atom, 9 reference descriptor.
struct CipRule {
  int type = 0;
  char reference = 0;     // 'R' or 'S' for type 9
  uint8_t root_only = 0;  // types 5 and 7 decide only between branches of the viewing root
  const CipRuleList* prefix = nullptr;
};

struct CipRuleList {
  std::vector<const CipRule*> rules;
  uint8_t uses_stereo = 0;  // rankings under it depend on the auxiliary descriptors
};

struct CipRuleSet {
  std::array<CipRule, 9> rules;  // one of each type 0..8, in type order
  CipRule r1, s1, r2, s2;        // reference rules
  std::array<CipRuleList, 9> prefixes;
  CipRuleList r1_prefix, s1_prefix, r2_prefix, s2_prefix;
  CipRuleList constitutional;  // rules 0, 1, 2
  CipRuleList full;            // rules 0 .. 8
  CipRuleList like_unlike_r, like_unlike_s;  // rules 0 .. 4 and R1 / S1
  CipRuleList r_over_s_r, r_over_s_s;        // rules 0 .. 6 and R2 / S2
};

const CipRuleSet& cip_rule_set();
const CipRuleList& like_unlike_list(char reference);
const CipRuleList& r_over_s_list(char reference);

// Two descriptor sequences of equal length (reference char first): at the first
// position where one is like its reference and the other is not, the like one
// ranks higher (+1 for a). Sequences of different lengths: CipFail.
int compare_like_unlike(const std::string& a, const std::string& b);

}  // namespace quorvane
