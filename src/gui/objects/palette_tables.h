// The fixed lists of the arrow and shape palettes.
#pragma once

#include <array>
#include <cstdint>

namespace quorvane {

struct LabelledKind {
  int32_t kind;
  const char* label;
};

struct ArrowKindGroup {
  const char* title;
  int32_t count;
  std::array<LabelledKind, 5> kinds;
};
extern const std::array<ArrowKindGroup, 4> kArrowKindGroups;
extern const std::array<const char*, 12> kArrowPresetNames;

struct ShapeGroup {
  const char* title;
  int32_t count;
  std::array<LabelledKind, 8> kinds;
};
// "Shapes" (built, not listed), "Brackets", "Symbols", "Conditions".
extern const std::array<ShapeGroup, 4> kShapeGroups;

// One cell of the shape-preview grid.
struct ShapeCell {
  uint8_t kind;
  uint8_t flags;
  uint8_t circle;
  float arc_degrees;
  const char* name;
};
// Row names and style columns of the grid.
extern const std::array<const char*, 4> kShapeRowNames;
extern const std::array<std::pair<uint8_t, const char*>, 5> kShapeStyleColumns;
extern const std::array<ShapeCell, 3> kShapeLineCells;
extern const std::array<float, 4> kShapeArcDegrees;

}  // namespace quorvane
