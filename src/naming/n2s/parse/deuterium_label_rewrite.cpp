// A Boughton label after a name of several words ("dimethyl sulfoxide-d6", "diethyl
// ether-d10"): the grammar takes the label only at the end of a parent's word, so it
// is read as the same label before the whole name, "(2H6)dimethyl sulfoxide". The caller keeps that reading only when every hydrogen of the structure
// is labelled: the label then names no place.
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

}  // namespace quorvane::naming
