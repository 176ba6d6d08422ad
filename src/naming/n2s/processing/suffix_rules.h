// Suffix rules: which instructions a suffix value carries out on a group of a
// given type and subType, looked up in the compiled "suffixApplicability.xml" and
// "suffixRules.xml".
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quorvane::naming {

struct SuffixInstruction {
  std::string name;  // "addgroup", "setOutAtom", "changecharge", ...
  std::vector<std::pair<std::string, std::string>> attributes;
  // The attribute's value, or the fallback when the instruction has none.
  std::string attribute_or(const std::string& attr, const std::string& fallback) const;
  bool has_attribute(const std::string& attr) const;
};

bool has_suffix_applicability_entry(const std::string& type);
// "standardGroup" for group types the applicability table does not know.
std::string suffix_type_key(const std::string& type);
std::vector<SuffixInstruction> applicable_suffix_instructions(const std::string& group_type,
                                                              const std::string& suffix_value,
                                                              const std::string& group_subtype);
std::vector<SuffixInstruction> suffix_rule_instructions(const std::string& rule_name);

}  // namespace quorvane::naming
