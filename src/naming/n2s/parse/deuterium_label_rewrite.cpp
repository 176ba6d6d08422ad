// A Boughton label after a name of several words ("dimethyl sulfoxide-d6", "diethyl
// ether-d10"): the grammar takes the label only at the end of a parent's word, so it
// is read as the same label before the whole name, "(2H6)dimethyl sulfoxide". The caller keeps that reading only when every hydrogen of the structure
// is labelled: the label then names no place.
#include <algorithm>
#include <regex>
#include <string>

#include "naming/n2s/parse/name_rewrites.h"

namespace quorvane::naming {

std::string deuterium_label_rewrite(std::string_view name) {
  static const std::regex labelled(R"(^(\S.* .*\S)-d(\d*)$)");
  const std::string text(name);
  std::smatch m;
  if (!std::regex_match(text, m, labelled)) return {};
  return "(2H" + m[2].str() + ")" + m[1].str();
}

std::string greek_deuterium_label_rewrite(std::string_view name) {
  static const std::regex labelled(R"(^(\S+)-((?:alpha|beta|gamma|delta|omega)'*(?:,(?:alpha|beta|gamma|delta|omega)'*)*)-d(\d*)$)");
  const std::string text(name);
  std::smatch m;
  if (!std::regex_match(text, m, labelled)) return {};
  const std::string locants = m[2].str();
  const size_t count = size_t(std::count(locants.begin(), locants.end(), ',')) + 1;
  // One deuterium on each locant: "-alpha,alpha-d2", not "-alpha-d2".
  if (count > 8 || (m[3].length() > 0 ? m[3].str() != std::to_string(count) : count != 1)) return {};
  std::string parent = m[1].str();
  if (!parent.empty() && (parent[0] >= '0' && parent[0] <= '9')) parent.insert(parent.begin(), '-');
  return locants + "-" + kPlainMultipliers[count] + "deuterio" + parent;
}

}  // namespace quorvane::naming
