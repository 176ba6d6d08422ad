// Addition compounds written with the long dash and their ratio ("pyridine\u2014borane
// (1/1)", the dash typed as two hyphens; "benzene--water (1:1)") read as "pyridine
// compound with borane (1/1)"; without the ratio two hyphens are too loose a mark to
// split on.
#include <regex>
#include <string>

#include "naming/n2s/parse/name_rewrites.h"

namespace quorvane::naming {

std::string addition_compound_rewrite(std::string_view name) {
  static const std::regex shape(R"(^([^-].*[^-])--([^-].*) (\(\d+(?:/\d+)+\)|\(\d+(?::\d+)+\))$)");
  std::string text(name);
  for (size_t at; (at = text.find("\u2014")) != std::string::npos;) text.replace(at, 3, "--");
  std::smatch m;
  if (!std::regex_match(text, m, shape) || m[1].str().find("--") != std::string::npos ||
      m[2].str().find("--") != std::string::npos)
    return {};
  return m[1].str() + " compound with " + m[2].str() + " " + m[3].str();
}

}  // namespace quorvane::naming
