/*
 * Holds the constant data behind the arrow and shape palettes: kind numbers with their labels in
 * titled groups, plus the rows, columns and cells of the shape preview. Each group's count gives
 * how many slots of its fixed-size array are filled; the rest are zeroed, with kind 0 and a null
 * label. Kind 0 is also a real entry ("Simple", "Line"), so a reader must stop at count:
 * "Annotation" fills 1 of 5 slots.
 */
#include "gui/objects/palette_tables.h"

#include <utility>

namespace quorvane {

const std::array<ArrowKindGroup, 4> kArrowKindGroups = {{
    {"Reaction",
     5,
     {{{0, "Simple"}, {5, "Equilibrium"}, {1, "Dashed"}, {2, "No reaction"}, {4, "Retrosynthetic"}}}},
    {"Annotation", 1, {{{3, "Resonance (double-headed)"}}}},
    {"Mechanism (cosmetic - not read as a reaction)",
     3,
     {{{7, "2 electrons (full head)"},
       {8, "1 electron / radical (half head)"},
       {6, "Fishhook (straight half head)"}}}},
    {"Block (cosmetic - concept figures)", 2, {{{9, "Block arrow (filled)"}, {10, "Block arrow (hollow)"}}}},
}};

const std::array<const char*, 12> kArrowPresetNames = {
    "Straight",
    "Straight, long",
    "Straight, down",
    "Straight, 45 degrees",
    "Quarter arc, clockwise",
    "Quarter arc, counter-clockwise",
    "Half circle, clockwise",
    "Half circle, counter-clockwise",
    "Three-quarter arc, clockwise",
    "Three-quarter arc, counter-clockwise",
    "Multi-tailed, two tails (convergent)",
    "Multi-tailed, three tails",
};

// Array order is not numeric order, so the kind has to be read from the entry: the fourth entry of
// "Shapes" is kind 4, not 3.
const std::array<ShapeGroup, 4> kShapeGroups = {{
    {"Shapes", 4, {{{0, "Line"}, {1, "Rectangle"}, {2, "Ellipse"}, {4, "Arc"}}}},
    {"Brackets", 3, {{{5, "Square bracket"}, {6, "Curly brace"}, {7, "Parenthesis"}}}},
    {"Symbols",
     8,
     {{{3, "Circled plus"},
       {8, "Plus"},
       {9, "Minus"},
       {11, "Radical electron"},
       {12, "Lone pair"},
       {14, "Double dagger (transition state)"},
       {18, "Tick badge (works)"},
       {19, "Cross badge (fails)"}}}},
    {"Conditions",
     7,
     {{{20, "Catalytic cycle ring (one arrow)"},
       {26, "Catalytic cycle (three arrows)"},
       {25, "LED"},
       {21, "Light bulb"},
       {24, "Light (wavy h-nu arrow)"},
       {22, "Electrochemistry (bolt)"},
       {23, "Heat (flame)"}}}},
}};

const std::array<const char*, 4> kShapeRowNames = {"Circle", "Ellipse", "Rounded box", "Box"};
// Apart from outline, which is zero, each style is a single separate bit of the flags byte.
const std::array<std::pair<uint8_t, const char*>, 5> kShapeStyleColumns = {{
    {0x00, "outline"},
    {0x01, "dashed"},
    {0x80, "shaded"},
    {0x10, "filled"},
    {0x04, "shadowed"},
}};
const std::array<ShapeCell, 3> kShapeLineCells = {{
    {0, 0x00, 0, 0, "Line"},
    {0, 0x01, 0, 0, "Dashed line"},
    {0, 0x02, 0, 0, "Bold line"},
}};
const std::array<float, 4> kShapeArcDegrees = {270, 180, 120, 90};

}  // namespace quorvane
