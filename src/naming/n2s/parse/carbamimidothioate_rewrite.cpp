// Esters of carbamimidothioic acid ("dodecyl N,N'-diethylcarbamimidothioate") are the
// S-substituted isothioureas: the grammar knows isothiourea, whose N (amino) and N'
// (imino) locants are those of the acid. Unlocanted prefixes on the acid are left
// refused: they do not say which nitrogen they sit on.
#include <regex>
#include <string>

#include "naming/n2s/parse/name_rewrites.h"

namespace quorvane::naming {

std::string carbamimidothioate_rewrite(std::string_view name) {
  static const std::regex shape(R"(^([^ ]+yl) ((N[^ ]*-[^ ]*)?)carbamimidothioate$)");
  const std::string text(name);
  std::smatch m;
  if (!std::regex_match(text, m, shape)) return {};
  std::string out = "S-(" + m[1].str() + ")";
  if (m[2].length() > 0) out += "-" + m[2].str();
  return out + "isothiourea";
}

}  // namespace quorvane::naming
