// Conjunctive names of a ring and a chain acid written with the ring's locant
// ("indole-3-acetic acid", "indole-3-butyric acid", "indole-3-carbinol"): the ring
// takes the chain's far end, so they read as the ring substituent on that carbon,
// "4-(indol-3-yl)butanoic acid". Ring ethanols ("thiophene-2-ethanol") stay refused:
// a hyphen before "ethanol" also joins the parts of a mixture ("chloroform-ethanol").
#include <regex>
#include <string>

#include "naming/n2s/parse/name_rewrites.h"

namespace quorvane::naming {
namespace {

struct ChainEnding {
  const char* written;
  const char* parent;  // with the locant of the carbon the ring goes to
};

constexpr ChainEnding kEndings[] = {
    {"acetic acid", "2-{}acetic acid"},       {"propanoic acid", "3-{}propanoic acid"},
    {"propionic acid", "3-{}propanoic acid"}, {"butanoic acid", "4-{}butanoic acid"},
    {"butyric acid", "4-{}butanoic acid"},    {"methanol", "{}methanol"},
    {"carbinol", "{}methanol"},               {"acetonitrile", "2-{}acetonitrile"},
    {"acetamide", "2-{}acetamide"},           {"ethylamine", "2-{}ethan-1-amine"},
    {"ethanamine", "2-{}ethan-1-amine"},
};

}  // namespace

std::string conjunctive_rewrite(std::string_view name) {
  static const std::regex shape(R"(^([^ ]*[a-z\]\)])-(\d+[a-z]?)-([a-z ]+)$)", std::regex::icase);
  const std::string text(name);
  std::smatch m;
  if (!std::regex_match(text, m, shape)) return {};
  for (const ChainEnding& e : kEndings) {
    if (m[3].str() != e.written) continue;
    std::string ring = m[1].str();
    if (ring.ends_with("e")) ring.pop_back();
    const std::string group = "(" + ring + "-" + m[2].str() + "-yl)";
    std::string out = e.parent;
    out.replace(out.find("{}"), 2, group);
    return out;
  }
  return {};
}

}  // namespace quorvane::naming
