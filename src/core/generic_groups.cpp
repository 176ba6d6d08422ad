/*
 * Maps a generic group name to its SMARTS atom expression by a linear search of a constant table.
 */
#include "core/generic_groups.h"

namespace quorvane {

namespace {

#define QV_METAL_TERMS                                                                             \
  "!#2;!#5;!#6;!#7;!#8;!#9;!#10;!#14;!#15;!#16;!#17;!#18;!#33;!#34;!#35;!#36;!#52;!#53;!#54;!#85;" \
  "!#86"

// In these expressions a comma means "or" and a semicolon "and". The names ending in H also admit
// hydrogen: M is MH with "!#1" added.
constexpr GenericGroup kGroups[] = {
    {"A", "!#1"},
    {"AH", "*"},
    {"Q", "!#6;!#1"},
    {"QH", "!#6"},
    {"X", "#9,#17,#35,#53,#85"},
    {"XH", "#9,#17,#35,#53,#85,#1"},
    {"M", "!#1;" QV_METAL_TERMS},
    {"MH", QV_METAL_TERMS},
};

#undef QV_METAL_TERMS

}  // namespace

std::optional<GenericGroup> find_generic_group(std::string_view name) {
  for (const GenericGroup& g : kGroups)
    if (g.name == name) return g;
  return std::nullopt;
}

}  // namespace quorvane
