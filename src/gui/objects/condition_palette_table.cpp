/*
 * Supplies the fixed rows from which place_condition_item builds its art, nineteen badges followed
 * by seven pictograms.
 */
#include "gui/objects/condition_clipart.h"

namespace quorvane {

namespace {

// A row's position is the index callers pass, so reordering changes what they place. Pictogram
// rows have an empty badge text and leave the colours at 0, as only badges use them. Kinds 21 to
// 25 depend on their picture; the last row has none and is drawn as a graphic. "EDA" has no cycle
// mark, so it claims a radius of 3.2 instead of 5.58.
constexpr std::array<ConditionPaletteItem, 26> kItems = {{
    {"Photocatalyst (PC)", "PC", 0x7C3AED, 0xEDE9FE, 1, 8, nullptr},
    {"Iridium photocatalyst (Ir)", "Ir", 0x7C3AED, 0xEDE9FE, 1, 8, nullptr},
    {"Nickel catalyst (Ni)", "Ni", 0x16A34A, 0xDCFCE7, 1, 8, nullptr},
    {"Copper catalyst (Cu)", "Cu", 0xB45309, 0xFEF3C7, 1, 8, nullptr},
    {"Palladium catalyst (Pd)", "Pd", 0x0369A1, 0xE0F2FE, 1, 8, nullptr},
    {"Cobalt catalyst (Co)", "Co", 0xBE185D, 0xFCE7F3, 1, 8, nullptr},
    {"Rhodium catalyst (Rh)", "Rh", 0xB91C1C, 0xFEE2E2, 1, 8, nullptr},
    {"Ruthenium catalyst (Ru)", "Ru", 0x9A3412, 0xFFEDD5, 1, 8, nullptr},
    {"Iron catalyst (Fe)", "Fe", 0x92400E, 0xFEF3C7, 1, 8, nullptr},
    {"Gold catalyst (Au)", "Au", 0xA16207, 0xFEF9C3, 1, 8, nullptr},
    {"Silver catalyst (Ag)", "Ag", 0x64748B, 0xF1F5F9, 1, 8, nullptr},
    {"Manganese catalyst (Mn)", "Mn", 0x7E22CE, 0xF3E8FF, 1, 8, nullptr},
    {"NHC organocatalyst", "NHC", 0x0E7490, 0xCFFAFE, 1, 8, nullptr},
    {"HAT catalyst", "HAT", 0x0F766E, 0xCCFBF1, 1, 8, nullptr},
    {"Lewis acid (LA)", "LA", 0x1D4ED8, 0xDBEAFE, 1, 8, nullptr},
    {"Base", "Base", 0x475569, 0xF1F5F9, 1, 8, nullptr},
    {"Organocatalyst (Cat.)", "Cat.", 0x475569, 0xF1F5F9, 1, 8, nullptr},
    {"EDA complex", "EDA", 0x4338CA, 0xE0E7FF, 0, 8, nullptr},
    {"Custom label...", "*", 0x334155, 0xF1F5F9, 1, 8, nullptr},
    {"Blue LED", "", 0, 0, 0, 25, "led"},
    {"Light bulb", "", 0, 0, 0, 21, "bulb"},
    {"Light (h\xCE\xBD wavy arrow)", "", 0, 0, 0, 24, "hv"},
    {"Electrochemistry (bolt)", "", 0, 0, 0, 22, "bolt"},
    {"Heat (flame)", "", 0, 0, 0, 23, "flame"},
    {"Catalytic cycle ring (one arrow)", "", 0, 0, 0, 20, "cycle1"},
    {"Catalytic cycle (three arrows)", "", 0, 0, 0, 26, nullptr},
}};

}  // namespace

// The table is a constant with static lifetime, so the reference may be kept.
const std::array<ConditionPaletteItem, 26>& condition_palette_items() { return kItems; }

}  // namespace quorvane
