/*
 * Holds a fixed table of ring components for building fused ring names and the helpers that order
 * and spell them. A row describes its ring system as parallel strings, one entry per atom, so an
 * index into the pattern also selects that atom's locant. Choosing a base takes two keys: the
 * integer rank settles class and size, and the tiebreak vector separates rows whose rank is equal.
 * The chosen row's name then still has to be respelled before it can end a fusion name. Apart from
 * the table, built once and never changed, there is no shared state.
 */
#include "naming/oc/retained/fusion_components.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace quorvane::naming::oc {
namespace {

// Locants are listed in the order the atoms are met around the periphery, which need not be
// numerical order.
constexpr const char* k6 = "1,2,3,4,5,6";
constexpr const char* k5 = "1,2,3,4,5";
constexpr const char* k7 = "1,2,3,4,5,6,7";
constexpr const char* k66 = "1,2,3,4,4a,5,6,7,8,8a";
constexpr const char* k56 = "1,2,3,3a,4,5,6,7,7a";
// Position 10 lies between 4a and 10a on the periphery, so it comes before 5; acridine's nitrogen,
// at index 5 of its pattern, thereby gets locant 10.
constexpr const char* kAnthra = "1,2,3,4,4a,10,10a,5,6,7,8,8a,9,9a";
constexpr const char* kFluorene = "1,2,3,4,4a,4b,5,6,7,8,8a,9,9a";

}  // namespace

// Pattern, fusion flags and locants must stay equally long within a row. A flag of 1 marks an atom
// shared by two rings: in naphthalene, indices 4 and 9, which are 4a and 8a. Purine carries its
// own locant list because its shared atoms are numbered 4 and 5, without letters.
const std::vector<FusionComponent>& fusion_component_table() {
  static const std::vector<FusionComponent> table = {
      {"benzene", "benzo", "CCCCCC", "000000", k6, 1},
      {"pyridine", "pyrido", "NCCCCC", "000000", k6, 1},
      {"pyridazine", "pyridazino", "NNCCCC", "000000", k6, 1},
      {"pyrimidine", "pyrimido", "NCNCCC", "000000", k6, 1},
      {"pyrazine", "pyrazino", "NCCNCC", "000000", k6, 1},
      {"pyran", "pyrano", "OCCCCC", "000000", k6, 1},
      {"thiopyran", "thiopyrano", "SCCCCC", "000000", k6, 1},
      {"[1,4]thiazine", "[1,4]thiazino", "NCCSCC", "000000", k6, 1},
      {"[1,4]oxazine", "[1,4]oxazino", "NCCOCC", "000000", k6, 1},
      {"[1,3]thiazine", "[1,3]thiazino", "NCSCCC", "000000", k6, 1},
      {"[1,3]oxazine", "[1,3]oxazino", "NCOCCC", "000000", k6, 1},
      {"[1,4]dioxine", "[1,4]dioxino", "OCCOCC", "000000", k6, 1},
      {"[1,4]dithiine", "[1,4]dithiino", "SCCSCC", "000000", k6, 1},
      {"[1,2,4]triazine", "[1,2,4]triazino", "NNCNCC", "000000", k6, 1},
      {"[1,3,5]triazine", "[1,3,5]triazino", "NCNCNC", "000000", k6, 1},
      {"furan", "furo", "OCCCC", "00000", k5, 1},
      {"thiophene", "thieno", "SCCCC", "00000", k5, 1},
      {"pyrrole", "pyrrolo", "NCCCC", "00000", k5, 1},
      {"imidazole", "imidazo", "NCNCC", "00000", k5, 1},
      {"pyrazole", "pyrazolo", "NNCCC", "00000", k5, 1},
      {"oxazole", "oxazolo", "OCNCC", "00000", k5, 1},
      {"isoxazole", "isoxazolo", "ONCCC", "00000", k5, 1},
      {"thiazole", "thiazolo", "SCNCC", "00000", k5, 1},
      {"isothiazole", "isothiazolo", "SNCCC", "00000", k5, 1},
      {"[1,2,3]triazole", "[1,2,3]triazolo", "NNNCC", "00000", k5, 1},
      {"[1,2,4]triazole", "[1,2,4]triazolo", "NNCNC", "00000", k5, 1},
      {"[1,3,4]oxadiazole", "[1,3,4]oxadiazolo", "OCNNC", "00000", k5, 1},
      {"[1,3,4]thiadiazole", "[1,3,4]thiadiazolo", "SCNNC", "00000", k5, 1},
      {"[1,2,4]oxadiazole", "[1,2,4]oxadiazolo", "OCNCN", "00000", k5, 1},
      {"cyclopentane", "cyclopenta", "CCCCC", "00000", k5, 1},
      {"azepine", "azepino", "NCCCCCC", "0000000", k7, 1},
      {"oxepine", "oxepino", "OCCCCCC", "0000000", k7, 1},
      {"thiepine", "thiepino", "SCCCCCC", "0000000", k7, 1},
      {"cycloheptane", "cyclohepta", "CCCCCCC", "0000000", k7, 1},
      {"naphthalene", "naphtho", "CCCCCCCCCC", "0000100001", k66, 2},
      {"quinoline", "quino", "NCCCCCCCCC", "0000100001", k66, 2},
      {"isoquinoline", "isoquino", "CNCCCCCCCC", "0000100001", k66, 2},
      {"quinoxaline", "quinoxalino", "NCCNCCCCCC", "0000100001", k66, 2},
      {"quinazoline", "quinazolino", "NCNCCCCCCC", "0000100001", k66, 2},
      {"1H-indole", "indolo", "NCCCCCCCC", "000100001", k56, 2},
      {"1-benzofuran", "benzofuro", "OCCCCCCCC", "000100001", k56, 2},
      {"1-benzothiophene", "benzothieno", "SCCCCCCCC", "000100001", k56, 2},
      {"1H-indazole", "indazolo", "NNCCCCCCC", "000100001", k56, 2},
      {"1H-benzimidazole", "benzimidazo", "NCNCCCCCC", "000100001", k56, 2},
      {"cinnoline", "cinnolino", "NNCCCCCCCC", "0000100001", k66, 2},
      {"phthalazine", "phthalazino", "CNNCCCCCCC", "0000100001", k66, 2},
      {"pteridine", "pterido", "NCNCCNCCNC", "0000100001", k66, 2},
      {"indene", "indeno", "CCCCCCCCC", "000100001", k56, 2},
      {"purine", "purino", "NCNCNCNCC", "000100010", "1,2,3,4,9,8,7,5,6", 2},
      {"anthracene", "anthra", "CCCCCCCCCCCCCC", "00001010000101", kAnthra, 3},
      {"acridine", "acrido", "CCCCCNCCCCCCCC", "00001010000101", kAnthra, 3},
      {"fluorene", "fluoreno", "CCCCCCCCCCCCC", "0000110000101", kFluorene, 3},
      {"carbazole", "carbazolo", "CCCCCCCCCCCNC", "0000110000101", kFluorene, 3},
      {"phenanthrene", "phenanthro", "CCCCCCCCCCCCCC", "00001100001001", "1,2,3,4,4a,4b,5,6,7,8,8a,9,10,10a", 3},
  };
  return table;
}

// A lower value is more senior. The weights keep the criteria from overlapping at the table's
// sizes: quinoline gives 0 - 20000 - 1000 - 10 = -21010, pyridine -10610, furan 989490 and benzene
// 1989400.
int base_component_rank(const FusionComponent& row) {
  const std::string p = row.pattern;
  int hetero = 0;
  for (const char c : p) hetero += c != 'C';
  // Nitrogen puts a row in the first class whatever other heteroatoms it has, so thiazole ranks
  // with the nitrogen rings and not with thiophene.
  const int cls = p.find('N') != std::string::npos ? 0 : hetero > 0 ? 1 : 2;
  return cls * 1000000 - row.ring_count * 10000 - int(p.size()) * 100 - hetero * 10;
}

// Compared lexicographically, smaller first; counts are negated so that more heteroatoms win.
// Thiazole gives {0,-2,0,-1,-1,1,3} and isothiazole {0,-2,0,-1,-1,1,2}, so isothiazole sorts ahead
// on its locants.
std::vector<int> base_component_tiebreak(const FusionComponent& row) {
  const std::string p = row.pattern;
  const auto count = [&](char c) { return int(std::count(p.begin(), p.end(), c)); };
  const int o = count('O'), s = count('S'), n = count('N');
  // The leading flag places rings with sulfur as their sole kind of heteroatom after those with
  // oxygen, as thiophene after furan.
  std::vector<int> key{n == 0 && o == 0 && s > 0 ? 1 : 0, -((o > 0) + (s > 0) + (n > 0)), -o, -s, -n};
  const std::vector<std::string> locants = split_locants(row.locants);
  // std::stoi stops at a letter, so 4a would count as 4; it throws on a locant that does not start
  // with a number.
  for (size_t k = 0; k < p.size() && k < locants.size(); ++k)
    if (p[k] != 'C') key.push_back(std::stoi(locants[k]));
  // Sorting starts after the five fixed fields. It is needed because pattern order can differ from
  // numerical order: purine's nitrogens are met as 1, 3, 9, 7.
  std::sort(key.begin() + 5, key.end());
  return key;
}

// Benzene itself is excluded since its name has no heteroatom locant to bracket.
bool is_benz_named_component(const FusionComponent& row) {
  return std::strstr(row.name, "benz") != nullptr && std::strcmp(row.name, "benzene") != 0;
}

// The two plain carbocycles serve just as attached prefixes, cyclopenta and cyclohepta.
bool may_be_base_component(const FusionComponent& row) {
  return std::strcmp(row.name, "cyclopentane") != 0 && std::strcmp(row.name, "cycloheptane") != 0;
}

// Turns 1H-indole into indole and 1-benzofuran into [1]benzofuran; names that already open with a
// bracket have no leading digit and pass unchanged.
std::string base_name_for_fusion(const FusionComponent& row) {
  const std::string name = row.name;
  size_t digits = 0;
  while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
  // Also guarantees a character after the digits, which the indexing and substr calls below rely
  // on.
  if (digits == 0 || digits + 1 >= name.size()) return name;
  // Indicated hydrogen belongs to the whole fused system, never to its base.
  if (name.compare(digits, 2, "H-") == 0) return name.substr(digits + 2);
  if (is_benz_named_component(row) && name[digits] == '-')
    return "[" + name.substr(0, digits) + "]" + name.substr(digits + 1);
  return name;
}

// Empty text gives an empty list, but an empty piece between or after commas is kept, so later
// indices do not shift.
std::vector<std::string> split_locants(const std::string& text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

}  // namespace quorvane::naming::oc
