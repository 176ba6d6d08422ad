// Fused ring systems whose established numbering is not the systematic one: the
// steroid ring system, cyclopenta[a]phenanthrene, is numbered as the steroids are
// (17H-cyclopenta[a]phenanthren-17-one, hexadecahydro-1H-cyclopenta[a]phenanthrene
// with positions 1 to 17), its fusion atoms included.
#include <map>
#include <string>

#include "naming/n2s/rings/fused_ring_numbering.h"

namespace quorvane::naming {
namespace {

struct RetainedNumbering {
  const char* name;  // the fused name as built, without its final "e"
  std::map<std::string, std::string> by_systematic_locant;
};

const RetainedNumbering kRetained[] = {
    {"cyclopenta[a]phenanthren",
     {{"1", "17"}, {"2", "16"}, {"3", "15"}, {"3a", "14"}, {"3b", "8"}, {"4", "7"}, {"5", "6"}, {"5a", "5"},
      {"6", "4"}, {"7", "3"}, {"8", "2"}, {"9", "1"}, {"9a", "10"}, {"9b", "9"}, {"10", "11"}, {"11", "12"},
      {"11a", "13"}}},
};

}  // namespace

void apply_retained_fused_numbering(const std::string& name, Frag& frag) {
  for (const RetainedNumbering& r : kRetained) {
    if (name != r.name) continue;
    std::map<int32_t, std::string> relabelled;
    for (int32_t a : frag.live_atom_list()) {
      const std::vector<std::string>& locants = frag.locants_at(a);
      if (locants.size() != 1) return;  // not the plain numbering this table reads
      const auto it = r.by_systematic_locant.find(locants.front());
      if (it == r.by_systematic_locant.end()) return;
      relabelled[a] = it->second;
    }
    if (relabelled.size() != r.by_systematic_locant.size()) return;
    for (const auto& [a, locant] : relabelled) {
      frag.clear_locants_at(a);
      frag.add_locant(a, locant);
    }
    return;
  }
}

}  // namespace quorvane::naming
