// Hydrazine with locants ("hydrazine-1,2-dicarboxylate", "2-benzylidenehydrazine-1-
// carboxamide", "2-phenylhydrazin-1-yl"): the grammar holds hydrazine as a whole
// parent that takes no locanted suffix, so these read through its systematic name,
// diazane, whose locants 1 and 2 are the same two nitrogens.
#include <regex>
#include <string>

#include "naming/n2s/parse/name_rewrites.h"

namespace quorvane::naming {

std::string hydrazine_locant_rewrite(std::string_view name) {
  static const std::regex locanted(R"(hydrazin(e?-\d))");
  const std::string text(name);
  if (!std::regex_search(text, locanted)) return {};
  return std::regex_replace(text, locanted, "diazan$1");
}

}  // namespace quorvane::naming
