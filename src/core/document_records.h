// Value records of an open document: sheets and the seven kinds of placed
// objects. Copies are deep, except the drawing of a figure, which copies share.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/graph.h"
#include "core/graphic_shapes.h"
#include "core/sparse_value.h"
#include "core/stoich_entry.h"
#include "core/style.h"
#include "core/vec_pt.h"

namespace quorvane {

struct VectorScene;  // the depiction's scene model; a figure only holds a shared pointer

struct CompoundIdentifiers {
  std::string source, query, name, cas, cid, smiles, iupac, formula;
  std::vector<std::string> ghs;
  std::vector<std::string> ghs_statement;
  std::string retrieved;

  bool operator==(const CompoundIdentifiers&) const = default;
};

struct FragmentLook {
  Style style;
  CompoundIdentifiers identifiers;
  int32_t group = 0;

  bool operator==(const FragmentLook&) const = default;
};

// The undo steps copy and compare its members one by one (undo_snapshot.cpp).
struct PlacedFragment {
  int32_t id = 0;
  MoleculeGraph graph;
  Style style;
  float x = 0, y = 0;
  float scale = 1.0f;  // millimetres per graph unit
  int32_t z = 0;
  int32_t group = 0;
  // Set by a lookup or a name; most structures have none.
  SparseValue<CompoundIdentifiers> identifiers;
  std::vector<FragmentLook> looks;
};

// Arrow kinds; the native format writes unknown values as "simple".
enum ArrowType : uint8_t {
  ARROW_SIMPLE = 0,
  ARROW_DASHED = 1,
  ARROW_NOGO = 2,
  ARROW_RESONANCE = 3,
  ARROW_RETROSYNTHETIC = 4,
  ARROW_EQUILIBRIUM = 5,
  ARROW_FISHHOOK = 6,
  ARROW_MECH2E = 7,
  ARROW_MECH1E = 8,
  ARROW_BLOCK = 9,
  ARROW_BLOCK_HOLLOW = 10,
};

struct PlacedArrow {
  int32_t id = 0;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint8_t type = ARROW_SIMPLE;
  int32_t z = 0;
  int32_t group = 0;
  float stroke = 1.75f;
  float cx = 0, cy = 0;
  std::vector<float> spline;
  std::vector<float> nodes;
  uint32_t color = 0;  // 0 = automatic
  std::vector<float> tails;

  // The bar that gathers several tails: for each tail point (x, y pairs of
  // `tails`) its foot on the line through the start perpendicular to the
  // shaft, and the bar's ends, which always reach the start. False for fewer
  // than two tail points or a shaft shorter than 0.001.
  bool tail_feet(std::vector<std::pair<VecPt, VecPt>>& out, float& x0, float& y0, float& x1,
                 float& y1) const;
  // The control point lies within 0.1 of the shaft's midpoint.
  bool is_straight() const;
  // Every point (ends, control, spline, nodes, tails) moved by (dx, dy).
  void translate(float dx, float dy);
  // Every point p to c + R(a) scale (p - c), with R(a) the rotation by a.
  void transform(float cx, float cy, float cos_a, float sin_a, float scale);
  // The control point at the midpoint plus factor x (dy, -dx) of the shaft.
  void set_bend(float factor);
  // A circular arc as cubic pieces of at most a quarter turn; the ends and the
  // control point follow the spline.
  void set_arc(float cx, float cy, float radius, float start_angle, float sweep);
  // With nodes: the spline becomes the Catmull-Rom curve through start, the nodes
  // and end; without nodes it stays.
  void rebuild_spline();

  bool operator==(const PlacedArrow&) const = default;
};

// A chain of cubic Bezier segments through every point (3 (n - 1) + 1 points);
// fewer than two points give none.
std::vector<VecPt> catmull_rom_beziers(const std::vector<VecPt>& points);

// A text object. The short member names are the document format's keys.
struct PlacedText {
  int32_t id = 0;
  float x = 0, y = 0;
  std::string text;
  float font_size = 10.0f;  // points
  uint32_t color = 0x1A1A1A;
  int32_t z = 0;
  int32_t group = 0;
  uint16_t tcycle = 0;  // catalytic-cycle tag: cycle id x 256 + member key; 0 in no cycle
  uint16_t dtag = 0;    // energy-diagram tag: diagram id x 256 + member key; 0 in no diagram
  uint8_t tflags = 0;   // bit 0 bold, bit 1 italic
  int32_t tfamily = 0;  // 0 Aptos, 1 Aptos Serif, 2 Aptos Mono, 3 Arial, 4 Verdana, 5 on the user's families
  bool tchem = true;    // drawn with chemistry formatting (subscripted counts, charges)
  uint8_t talign = 0;   // 0 left, 1 centre, 2 right
  int32_t tnum = 0;     // the compound number a compound's number label shows; 0 for other texts
  float twrap = 0;      // wrap width in mm; 0 no wrap
  float tlsp = 0;       // line spacing as a multiple of the size; 0 the default 1.15

  bool operator==(const PlacedText&) const = default;
};

struct PlacedGraphic {
  int32_t id = 0;
  uint8_t kind = 0;  // 0 line ... 26 sym_cycle3; unknown values are written as "line"
  float x = 0, y = 0, w = 0, h = 0;
  int32_t z = 0;
  int32_t group = 0;
  float rot = 0;
  uint8_t gflags = 0;
  uint32_t color = 0;
  float sweep = 0;
  float stroke = 1.75f;
  float corner = 0;
  uint32_t fill = 0;
  float falpha = 1.0f;
  float shadow = 0;
  uint32_t shcolor = 0;
  bool dotted = false;
  bool head0 = false;
  std::array<float, 4> q{1, 0, 0, 0};  // w, x, y, z
  float bulge = 0;
  bool arcbox = false;
  float arcstart = 0;
  uint16_t dtag = 0;
  int32_t pair = 0;

  // Geometry (graphic_shapes.cpp).
  VecPt centre() const { return {x + w / 2, y + h / 2}; }
  void reset_orientation() { q = {1, 0, 0, 0}; }
  bool has_tilt() const;
  // Painted and measured through its sheet outline instead of its box.
  bool is_transformed() const;
  // The outline around the box centre before rotation and tilt.
  void local_outline(std::vector<VecPt>& out, bool& closed) const;
  Mat2 linear_map() const;
  void outline_on_sheet(std::vector<VecPt>& out, bool& closed) const;
  bool outline_bounds(float& min_x, float& min_y, float& max_x, float& max_y) const;
  void to_arc_box();
  void rotate_orientation(float a, float b, float c);
  // Drops tilt, bulge and arc-box form; true when nothing was lost.
  bool flatten();

  bool operator==(const PlacedGraphic&) const = default;
};

struct PlacedImage {
  int32_t id = 0;
  float x = 0, y = 0, w = 40.0f, h = 30.0f;
  int32_t z = 0;
  int32_t group = 0;
  std::vector<uint8_t> data;  // the encoded picture file
  int32_t pxw = 0, pxh = 0;
  uint64_t revision = 0;  // texture-cache revision; not stored in files

  bool operator==(const PlacedImage&) const = default;
};

struct PlacedStoichTable {
  int32_t id = 0;
  float x = 0, y = 0, w = 80.0f, h = 30.0f;
  int32_t z = 0;
  int32_t group = 0;
  std::vector<stoichtab::StoichEntry> rows;
  double solvent = 0;         // mL; 0 = none
  uint32_t view_columns = 0;  // 0 = no view of its own
  uint8_t view_layout = 255;  // 255 = no view of its own

  bool operator==(const PlacedStoichTable&) const = default;
};

struct PlacedFigure {
  int32_t id = 0;
  float x = 0, y = 0, w = 100.0f, h = 60.0f;
  int32_t z = 0;
  int32_t group = 0;
  std::string kind;
  std::string caption;
  // Read-only once it belongs to a figure; null reads as an empty scene.
  std::shared_ptr<const VectorScene> drawing;

  bool operator==(const PlacedFigure&) const = default;
};

// A placed object of one of seven kinds; the index of the alternative is the kind code.
struct SheetObject {
  enum Kind : uint8_t {
    FRAGMENT = 0,
    ARROW = 1,
    TEXT = 2,
    GRAPHIC = 3,
    IMAGE = 4,
    STOICH_TABLE = 5,
    FIGURE = 6,
  };
  using Value = std::variant<PlacedFragment, PlacedArrow, PlacedText, PlacedGraphic, PlacedImage,
                             PlacedStoichTable, PlacedFigure>;
  Value value;

  SheetObject() = default;
  template <class T, class = std::enable_if_t<std::is_constructible_v<Value, T&&> &&
                                              !std::is_same_v<std::decay_t<T>, SheetObject>>>
  SheetObject(T&& v) : value(std::forward<T>(v)) {}  // NOLINT(google-explicit-constructor)

  uint8_t kind() const { return uint8_t(value.index()); }
  int32_t id() const {
    return std::visit([](const auto& o) { return o.id; }, value);
  }
  void set_id(int32_t id) {
    std::visit([id](auto& o) { o.id = id; }, value);
  }
  template <class T> T& get() { return std::get<T>(value); }
  template <class T> const T& get() const { return std::get<T>(value); }
  template <class T> T* get_if() { return std::get_if<T>(&value); }
  template <class T> const T* get_if() const { return std::get_if<T>(&value); }
  PlacedFragment* as_fragment() { return get_if<PlacedFragment>(); }
  const PlacedFragment* as_fragment() const { return get_if<PlacedFragment>(); }
  PlacedGraphic* as_graphic() { return get_if<PlacedGraphic>(); }
  const PlacedGraphic* as_graphic() const { return get_if<PlacedGraphic>(); }
  // The stacking order and the group number, whatever the kind (a placed
  // structure's z and group are its placement's).
  int32_t z_order() const {
    return std::visit([](const auto& o) { return o.z; }, value);
  }
  int32_t group_number() const {
    return std::visit([](const auto& o) { return o.group; }, value);
  }
};

struct RLogic {
  std::string occurrence = ">0";
  bool rest_h = false;
  int32_t if_then = 0;

  bool operator==(const RLogic&) const = default;
};

struct CycleStep {
  bool reversible = false;
  bool hide_arc = false;
  float start_gap = 0;
  float end_gap = 0;
  float bow = 0;

  bool operator==(const CycleStep&) const = default;
};

struct CycleBranch {
  uint8_t key = 0;
  int32_t step = 0;
  float position = -1;  // -1 = automatic
  bool reagent = false;
  bool product = false;
  bool label = false;  // a step name rather than a side arrow

  bool operator==(const CycleBranch&) const = default;
};

struct CatalyticCycle {
  uint8_t id = 0;
  std::vector<uint8_t> nodes;
  bool clockwise = true;
  std::vector<CycleStep> steps;
  std::vector<CycleBranch> branches;
  uint32_t color = 0;
  float stroke = 1.75f;
  float clearance = 2.1f;

  bool operator==(const CatalyticCycle&) const = default;
};

struct EnergyLevel {
  float value = 0;
  std::string value_text;
  std::string name;

  bool operator==(const EnergyLevel&) const = default;
};

struct EnergyDiagram {
  uint8_t id = 0;
  int32_t group = 0;
  float x = 0, y = 0;
  float mm_per_unit = 1.0f;
  float bar_length = 12.0f;
  float gap = 8.0f;
  float text_size = 10.0f;
  bool dashed_connectors = false;
  std::string title = "\xCE\x94G (kcal/mol)";  // "ΔG (kcal/mol)"
  uint32_t color = 0;
  std::vector<EnergyLevel> levels;

  bool operator==(const EnergyDiagram&) const = default;
};

enum PageSize : uint8_t {
  PAGE_A4_LANDSCAPE = 0,
  PAGE_A4_PORTRAIT = 1,
  PAGE_LETTER_LANDSCAPE = 2,
  PAGE_CUSTOM = 3,
};

// The saved view's zoom in pixels per millimetre, its scroll in pixels, and the
// largest page side, as a sheet can hold them.
inline constexpr float kMinViewZoom = 0.2f;
inline constexpr float kMaxViewZoom = 60.0f;
inline constexpr double kMaxScroll = 1e7;
inline constexpr float kMaxPageMm = 10000.0f;

struct Sheet {
  uint8_t size = PAGE_A4_LANDSCAPE;
  float page_width = 297.0f;
  float page_height = 210.0f;
  float zoom = 0;  // 0 = no saved view
  float scroll_x = 0, scroll_y = 0;
  std::vector<SheetObject> objects;
  std::map<int32_t, RLogic> rlogic;
  std::vector<CatalyticCycle> cycles;
  std::vector<EnergyDiagram> energy_diagrams;

  // Index of the first object with this id; -1 when id <= 0 or none has it.
  int object_index(int32_t id) const;
  SheetObject* object_by_id(int32_t id);
  const SheetObject* object_by_id(int32_t id) const;
  // The ids of the objects of that group in object order; none for group 0.
  std::vector<int32_t> object_ids_in_group(int32_t group) const;
  // One more than the largest group number of the sheet's graphics (1 when none).
  int32_t next_graphic_group() const;
};

struct Document {
  std::vector<Sheet> sheets{Sheet{}};
  int32_t active_sheet = 0;
  int32_t next_object_id = 1;

  // The active sheet, or null when active_sheet is out of range.
  Sheet* current_sheet();
  const Sheet* current_sheet() const;
  // Gives every object whose id is <= 0 the next id, sheet by sheet, in object order.
  void assign_missing_object_ids();
  // The next object id, counted up.
  int32_t take_next_object_id() { return next_object_id++; }
};

// Native-format names of the arrow kinds and graphic kinds; unknown codes map to
// the first name ("simple", "line").
const char* arrow_type_name(uint8_t type);
// Menu label of an arrow kind ("Simple", "Dashed (interrupted)", ...).
const char* arrow_type_label(uint8_t type);
const char* graphic_kind_name(uint8_t kind);

}  // namespace quorvane
