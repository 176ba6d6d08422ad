// Nucleotides named by their acid forms or as cyclic phosphates, read as the
// phosphate words the grammar takes: "adenosine 5'-(dihydrogen phosphate)" is
// adenosine 5'-phosphate, "(tetrahydrogen triphosphate)" the triphosphate,
// "3',5'-bis(dihydrogen phosphate)" the 3',5'-bisphosphate; "guanosine
// 3',5'-cyclic monophosphate", "cyclic 3',5'-phosphate", "3':5'-cyclic phosphate",
// "3',5'-(hydrogen phosphate)" and "cyclic guanosine monophosphate" are the one
// phosphate on both positions, "guanosine 3',5'-phosphate"; the nucleotide acids
// by their own names ("5'-adenylic acid", "deoxyguanylic acid", "inosinic acid";
// without a locant the 5'-phosphate) are the nucleoside's phosphates.
#include <algorithm>
#include <regex>
#include <string>

#include "naming/n2s/parse/name_rewrites.h"

namespace quorvane::naming {
namespace {

// The hydrogens a phosphate monoester of the phosphoric acid of `multiplier` keeps:
// two for the monophosphate, three for the diphosphate, four for the triphosphate.
bool acid_hydrogens_match(const std::string& hydrogens, const std::string& multiplier) {
  if (multiplier.empty() || multiplier == "mono") return hydrogens == "di";
  if (multiplier == "di") return hydrogens == "tri";
  return multiplier == "tri" && hydrogens == "tetra";
}

}  // namespace

std::string nucleotide_phosphate_rewrite(std::string_view name) {
  const std::string text(name);
  std::smatch m;
  static const std::regex nucleotide_acid(
      "^(?:([235]')-)?(deoxy)?(?:(aden|guan|cytid|urid|thymid|xanth)yl|(inosin))ic acid$");
  if (std::regex_match(text, m, nucleotide_acid)) {
    static const std::pair<const char*, const char*> kNucleosides[] = {
        {"aden", "adenosine"}, {"guan", "guanosine"}, {"cytid", "cytidine"}, {"urid", "uridine"},
        {"thymid", "thymidine"}, {"xanth", "xanthosine"}, {"inosin", "inosine"}};
    const std::string stem = m[3].matched ? m[3].str() : m[4].str();
    for (const auto& [s, nucleoside] : kNucleosides)
      if (stem == s)
        return std::string(m[2].matched ? "2'-deoxy" : "") + nucleoside + " " + (m[1].matched ? m[1].str() : "5'") +
               "-phosphate";
  }
  if (name.find("phosphate") == std::string_view::npos) return {};
  static const std::string locant = R"(\d+'*)";
  static const std::regex acid_form("^(.+ )(" + locant + ")-\\((di|tri|tetra)hydrogen ((mono|di|tri)?phosphate)\\)$");
  static const std::regex bis_acid_form("^(.+ )(" + locant + "(?:," + locant + ")+)-(bis|tris)\\(dihydrogen phosphate\\)$");
  static const std::regex cyclic_after("^(.+ )(" + locant + ")[,:](" + locant + ")-cyclic (?:mono)?phosphate$");
  static const std::regex cyclic_before("^(.+ )cyclic (" + locant + ")[,:](" + locant + ")-(?:mono)?phosphate$");
  static const std::regex cyclic_acid_form("^(.+ )(" + locant + "),(" + locant + ")-(?:\\(hydrogen phosphate\\)|monophosphate)$");
  static const std::regex cyclic_unlocanted(
      "^cyclic ((?:(?:2'-)?deoxy)?(?:adenosine|guanosine|cytidine|uridine|inosine|xanthosine|thymidine)) "
      "(?:mono)?phosphate$");
  if (std::regex_match(text, m, acid_form))
    return acid_hydrogens_match(m[3].str(), m[5].str()) ? m[1].str() + m[2].str() + "-" + m[4].str() : std::string();
  if (std::regex_match(text, m, bis_acid_form)) {
    const size_t commas = size_t(std::count(m[2].first, m[2].second, ','));
    return commas + 1 == (m[3].str() == "bis" ? 2u : 3u) ? m[1].str() + m[2].str() + "-" + m[3].str() + "phosphate"
                                                          : std::string();
  }
  for (const std::regex* r : {&cyclic_after, &cyclic_before, &cyclic_acid_form})
    if (std::regex_match(text, m, *r)) return m[1].str() + m[2].str() + "," + m[3].str() + "-phosphate";
  if (std::regex_match(text, m, cyclic_unlocanted)) return m[1].str() + " 3',5'-phosphate";
  return {};
}

}  // namespace quorvane::naming
