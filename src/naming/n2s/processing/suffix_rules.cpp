/*
 * Turns a suffix into its instruction list by two table lookups: group type, suffix value and
 * subType select one applicability entry, whose text names the rule that supplies the
 * instructions. The tables are scanned anew on each call, and nothing is cached or modified here.
 * A missing table, type, suffix or rule ends in std::runtime_error, so an empty list means a rule
 * without instructions and not a failed lookup.
 */
#include "naming/n2s/processing/suffix_rules.h"

#include <stdexcept>

#include "naming/n2s/parse/grammar_tables.h"

namespace quorvane::naming {
namespace {

int32_t root_of(const char* file) {
  const int32_t root = baked_resource_root(file);
  if (root < 0) throw std::runtime_error(std::string(file) + " not baked into tables");
  return root;
}

}  // namespace

std::string SuffixInstruction::attribute_or(const std::string& attr, const std::string& fallback) const {
  // The first pair with the key wins. An attribute that is present but empty yields the empty
  // string, not the fallback.
  for (const auto& [k, v] : attributes)
    if (k == attr) return v;
  return fallback;
}

bool SuffixInstruction::has_attribute(const std::string& attr) const {
  for (const auto& [k, v] : attributes)
    if (k == attr) return true;
  return false;
}

bool has_suffix_applicability_entry(const std::string& type) {
  for (int32_t g : baked_children_named(root_of("suffixApplicability.xml"), "groupType"))
    if (baked_node_attribute(g, "type") == type) return true;
  return false;
}

// applicable_suffix_instructions throws on an unknown type, so a type that may lack an entry has
// to be mapped here first.
std::string suffix_type_key(const std::string& type) {
  return has_suffix_applicability_entry(type) ? type : "standardGroup";
}

std::vector<SuffixInstruction> applicable_suffix_instructions(const std::string& group_type,
                                                              const std::string& suffix_value,
                                                              const std::string& group_subtype) {
  int32_t group = -1;
  for (int32_t g : baked_children_named(root_of("suffixApplicability.xml"), "groupType"))
    if (baked_node_attribute(g, "type") == group_type) {
      group = g;
      break;
    }
  if (group < 0)
    throw std::runtime_error("Suffix Type: " + group_type +
                             " does not have a corresponding groupType entry in suffixApplicability.xml");
  // Kept apart for the error message: found means the value is listed for this type, applied that
  // the subType fitted too.
  bool found = false;
  bool applied = false;
  std::vector<SuffixInstruction> result;
  for (int32_t s : baked_children_named(group, "suffix")) {
    if (baked_node_attribute(s, "value") != suffix_value) continue;
    found = true;
    const std::string_view sub = baked_node_attribute(s, "subType");
    // An entry without a subType fits every group. Beside an entry for subType "x" it makes a
    // group of subType "x" match twice and throw, while subType "y" takes the general entry alone.
    if (!sub.empty() && sub != group_subtype) continue;
    if (applied)
      throw std::runtime_error("Suffix: " + suffix_value + " appears multiple times in suffixApplicability.xml");
    applied = true;
    result = suffix_rule_instructions(std::string(baked_node_text(s)));
  }
  if (applied) return result;
  std::string message = "Suffix: " + suffix_value + " does not apply to the group it was associated with (type: " +
                        group_type + ")";
  if (found) message += " due to the group's subType: " + group_subtype + " according to suffixApplicability.xml";
  else message += " according to suffixApplicability.xml";
  throw std::runtime_error(message);
}

std::vector<SuffixInstruction> suffix_rule_instructions(const std::string& rule_name) {
  for (int32_t r : baked_children_named(root_of("suffixRules.xml"), "rule")) {
    if (baked_node_attribute(r, "value") != rule_name) continue;
    std::vector<SuffixInstruction> out;
    // Nested nodes are flattened into one list, so an instruction keeps no link to its parent
    // node.
    for (int32_t i : baked_node_descendants(r)) {
      SuffixInstruction ins;
      ins.name = std::string(baked_node_tag(i));
      for (const auto& [k, v] : baked_node_attributes(i)) ins.attributes.emplace_back(std::string(k), std::string(v));
      out.push_back(std::move(ins));
    }
    return out;
  }
  throw std::runtime_error("Suffix rule " + rule_name + " not found in suffixRules.xml");
}

}  // namespace quorvane::naming
