// Display names of the C-H group codes.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "chem/ch_sites.h"

namespace quorvane {

namespace {

// The size is part of the type, so an extra row does not compile until 35 is raised, while a
// missing row leaves a pair of empty strings.
constexpr std::array<std::pair<std::string_view, std::string_view>, 35> kGroupNames{{
    {"C(=O)R", "ketone"},
    {"C(=O)H", "aldehyde"},
    {"C(=O)OR", "ester"},
    {"C(=O)OH", "carboxylic acid"},
    {"C(=O)O-", "carboxylate"},
    {"C(=O)N", "amide"},
    {"C(=O)SR", "thioester"},
    {"C(=O)X", "acyl"},
    {"C(=S)R", "thioketone"},
    {"C(=S)N", "thioamide"},
    {"C(=S)OR", "thionoester"},
    {"C=N", "imine"},
    {"C=N+", "iminium"},
    {"C#N", "nitrile"},
    {"C=C", "vinyl (allylic)"},
    {"C#C", "alkynyl (propargylic)"},
    {"C#C-H", "terminal alkyne"},
    {"NO2", "nitro"},
    {"N+", "ammonium"},
    {"N+aryl", "pyridinium"},
    {"SO2R", "sulfone"},
    {"SO2OR", "sulfonate"},
    {"SO2N", "sulfonamide"},
    {"S(O)R", "sulfoxide"},
    {"S(O)+", "sulfoxonium"},
    {"S+", "sulfonium"},
    {"SR", "thioether"},
    {"SeR", "selenide"},
    {"P(O)", "phosphoryl"},
    {"P+", "phosphonium"},
    {"SiR3", "silyl"},
    {"aryl", "aryl (benzylic)"},
    {"hetaryl", "heteroaryl"},
    {"Cp", "cyclopentadienyl"},
    {"alkyl", "unactivated"},
}};

}  // namespace

std::string ch_group_display_name(std::string_view code) {
  // Built once, on the first call. The map holds views only, which stay valid because they point
  // at string literals.
  static const std::unordered_map<std::string_view, std::string_view> names(kGroupNames.begin(),
                                                                             kGroupNames.end());
  auto it = names.find(code);
  // carbon_code can build codes that have no row here, such as "C(=S)H" or "C(=S)SR", and those
  // come back as they are, so a caller gets text for any non-empty code.
  return std::string(it == names.end() ? code : it->second);
}

}  // namespace quorvane
