/*
 * Finds a metal by element symbol and spells its cation for a given charge. The row returned by
 * metal_entry is what metal_cation_name takes, and the row's charge value decides between a bare
 * name and one with a roman numeral. A failed lookup gives null and a charge that cannot be named
 * gives an empty string, so callers must test for both.
 */
#include <iterator>

#include "naming/oc/base/oc_unported.h"

namespace quorvane::naming::oc {
namespace {

// The third value is the one charge named without a numeral; 0 means the charge has to be written
// out.
const MetalEntry kMetals[] = {
    {"Li", "lithium", 1},    {"Na", "sodium", 1},      {"K", "potassium", 1},   {"Rb", "rubidium", 1},
    {"Cs", "caesium", 1},    {"Be", "beryllium", 2},   {"Mg", "magnesium", 2},  {"Ca", "calcium", 2},
    {"Sr", "strontium", 2},  {"Ba", "barium", 2},      {"Al", "aluminium", 3},  {"Zn", "zinc", 2},
    {"Cd", "cadmium", 2},    {"Ag", "silver", 1},      {"Sc", "scandium", 0},   {"Ti", "titanium", 0},
    {"V", "vanadium", 0},    {"Cr", "chromium", 0},    {"Mn", "manganese", 0},  {"Fe", "iron", 0},
    {"Co", "cobalt", 0},     {"Ni", "nickel", 0},      {"Cu", "copper", 0},     {"Y", "yttrium", 0},
    {"Zr", "zirconium", 0},  {"Nb", "niobium", 0},     {"Mo", "molybdenum", 0}, {"Ru", "ruthenium", 0},
    {"Rh", "rhodium", 0},    {"Pd", "palladium", 0},   {"Hf", "hafnium", 0},    {"Ta", "tantalum", 0},
    {"W", "tungsten", 0},    {"Re", "rhenium", 0},     {"Os", "osmium", 0},     {"Ir", "iridium", 0},
    {"Pt", "platinum", 0},   {"Au", "gold", 0},        {"Hg", "mercury", 0},    {"Ga", "gallium", 0},
    {"In", "indium", 0},     {"Tl", "thallium", 0},    {"Sn", "tin", 0},        {"Pb", "lead", 0},
    {"Bi", "bismuth", 0},    {"La", "lanthanum", 0},   {"Ce", "cerium", 0},     {"Pr", "praseodymium", 0},
    {"Nd", "neodymium", 0},  {"Sm", "samarium", 0},    {"Eu", "europium", 0},   {"Gd", "gadolinium", 0},
    {"Tb", "terbium", 0},    {"Dy", "dysprosium", 0},  {"Ho", "holmium", 0},    {"Er", "erbium", 0},
    {"Tm", "thulium", 0},    {"Yb", "ytterbium", 0},   {"Lu", "lutetium", 0},   {"Th", "thorium", 0},
    {"U", "uranium", 0},
};
// Stops the build when a row is added or dropped but this count is not changed.
static_assert(std::size(kMetals) == 61);

}  // namespace

// Case-sensitive. The pointer leads into the constant table, so it stays valid and is never freed.
const MetalEntry* metal_entry(const std::string& symbol) {
  for (const MetalEntry& m : kMetals)
    if (symbol == m.symbol) return &m;
  return nullptr;
}

std::string metal_cation_name(const MetalEntry& metal, int charge) {
  static const char* const roman[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII"};
  if (metal.fixed_charge != 0) return charge == metal.fixed_charge ? metal.name : "";
  // Keeps the index inside the eight numerals: iron with charge 3 reads roman[2] and gives
  // "iron(III)".
  if (charge < 1 || charge > 8) return "";
  return std::string(metal.name) + "(" + roman[charge - 1] + ")";
}

}  // namespace quorvane::naming::oc
