// Slot and record types held by MoleculeGraph. Plain value types only.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quorvane {

inline constexpr float kNoCoord = std::numeric_limits<float>::quiet_NaN();

// Bond type codes (BondRecord::bond_type).
enum : uint8_t {
  BT_SINGLE = 0,
  BT_DOUBLE = 1,
  BT_TRIPLE = 2,
  BT_AROMATIC = 3,
  BT_DATIVE = 4,
  BT_HYDROGEN = 5,
};

// Bond mark codes (BondRecord::stereo). A wedge, hash or hollow wedge has its
// narrow end at atom1.
enum : uint8_t {
  BS_NONE = 0,
  BS_WEDGE = 1,
  BS_HASH = 2,
  BS_WAVY = 3,              // configuration not given
  BS_UP = 4,                // "/"
  BS_DOWN = 5,              // "\"
  BS_DB_CONF1 = 6,          // double bond: its two reference neighbours cis
  BS_DB_CONF2 = 7,          // and trans
  BS_DOTTED = 8,
  BS_BOLD = 9,              // a ring edge nearer the viewer
  BS_CROSSED = 10,          // crossed double bond: configuration declared unspecified
  BS_HOLLOW_WEDGE = 11,
  BS_MIXED1 = 12,           // the two mixed (solid plus dashed) marks
  BS_MIXED2 = 13,
  BS_CUMULENE_CONF1 = 14,   // central bond of an odd cumulene: end references on one side
  BS_CUMULENE_CONF2 = 15,   // and on opposite sides
};

// Bits of AtomRecord::flags.
enum : uint8_t {
  AF_PARITY_FLIP = 1,
};

// Reaction-centre bits of MoleculeGraph::reaction_centers.
enum : uint8_t {
  RXN_CENTER_MADE = 1,
  RXN_CENTER_BROKEN = 2,
  RXN_CENTER_ORDER = 4,
};

// Fields are grouped by size so that the record has no padding inside: a
// document keeps one per atom of every structure. Whether the atom is live is
// MoleculeGraph::atom_live's alone.
struct AtomRecord {
  float x = kNoCoord;
  float y = kNoCoord;
  float z = kNoCoord;
  int32_t atom_map = 0;
  int32_t color = 0;
  int32_t input_index = -1;
  int32_t serial = 0;
  int16_t elem = 0;
  int16_t iso = 0;
  uint16_t group = 0;
  uint16_t mol_slot = 0;
  uint16_t cycle_tag = 0;
  int8_t charge = 0;
  uint8_t radical = 0;
  int8_t explicit_h = -1;
  uint8_t chirality = 0;
  uint8_t stereocentre = 0;
  uint8_t aromatic = 0;
  uint8_t label_flags = 0;
  uint8_t label_show = 0;
  uint8_t spin = 255;
  // Bookkeeping bits that files do not save; bit 0 (AF_PARITY_FLIP) corrects the
  // reading of the stored parity.
  uint8_t flags = 0;

  // Bit for bit (the record has no padding): a coordinate not set is NaN, which a
  // comparison of values never finds equal.
  bool operator==(const AtomRecord& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};
static_assert(sizeof(AtomRecord) == 48);

struct BondRecord {
  int32_t atom1 = -1;
  int32_t atom2 = -1;
  int32_t color = 0;
  int32_t serial = 0;
  uint8_t order = 1;
  uint8_t bond_type = BT_SINGLE;
  uint8_t stereo = BS_NONE;
  int8_t depth = 0;
  uint8_t dblpos = 0;
  uint8_t aromatic = 0;
  uint8_t alive = 1;

  bool operator==(const BondRecord&) const = default;
};
static_assert(sizeof(BondRecord) == 24);

// Aromatic flag set or bond type 3 (aromatic).
inline bool is_aromatic_bond(const BondRecord& b) { return b.aromatic != 0 || b.bond_type == BT_AROMATIC; }
// A bond's order in half units (aromatic 3), so that sums of orders and their
// roundings of halves stay exact integers.
inline int bond_order_halves(const BondRecord& b) { return is_aromatic_bond(b) ? 3 : 2 * int(b.order); }

struct Conformer {
  std::vector<std::array<double, 3>> coords;
  double energy = 0.0;
  double population = 0.0;
  double violation = 0.0;
  uint8_t stereo_unverified = 0;
  uint8_t topology_unverified = 0;
  uint8_t flag3 = 0;
  uint8_t flag4 = 0;
  std::string label;
};

struct Contraction {
  int32_t head = -1;
  std::string label;
  std::vector<int32_t> hidden;
  uint8_t relabel_only = 0;

  bool operator==(const Contraction&) const = default;
};

struct PolymerSGroup {
  uint8_t type = 0;  // 0 SRU, 1 COP, 2 MON, 3 MER, 4 GEN
  std::vector<int32_t> atoms;
  std::string label = "n";
  uint8_t connect = 0;  // 0 HT, 1 HH, 2 EU
  uint8_t subtype = 0;  // 0 none, 1 RAN, 2 ALT, 3 BLK
  int32_t parent = -1;

  bool operator==(const PolymerSGroup&) const = default;
};

struct RingFill {
  std::vector<int32_t> atoms;
  int32_t color_rgb = 0;

  bool operator==(const RingFill&) const = default;
};

struct Highlight {
  std::vector<int32_t> atoms;
  std::vector<int32_t> bonds;
  int32_t color_rgb = 0xFFD54A;
  float width = 8.0f;
  float atom_scale = 1.0f;
  uint8_t mark = 0;  // 0 flat, 1 gloss, 2 ring
  uint8_t in_front = 0;

  bool operator==(const Highlight&) const = default;
};

struct OrbitalRecord {
  int32_t atom = -1;
  uint8_t kind = 0;
  int32_t ref_atom = -1;
  int32_t index = 0;
  int8_t phase = 0;
  uint8_t occupancy = 0;
  float scale = 1.0f;
  float stretch = 1.0f;
  int8_t layer = 0;
  uint8_t flags = 0;
  int32_t color_rgb = 0;
  int8_t hyb_override = 0;

  bool operator==(const OrbitalRecord&) const = default;
};

struct ChargeMark {
  float dx = 0.0f;
  float dy = 0.0f;
  float scale = 1.0f;

  bool operator==(const ChargeMark&) const = default;
};

struct AtomQuery {
  uint8_t kind = 2;  // 1 R-group numbers, 2 group label, 3 element list, 4 SMARTS
  std::vector<int32_t> r_numbers;
  std::string group_label;
  std::vector<int32_t> elements;
  uint8_t negated = 0;
  std::string smarts;

  bool operator==(const AtomQuery&) const = default;
};

struct BondQuery {
  uint8_t kind = 0;      // 0 none, 1 S/D, 2 S/A, 3 D/A, 4 any, 5 SMARTS text
  uint8_t topology = 0;  // 0 ring or chain, 1 ring, 2 chain
  std::string smarts;

  bool operator==(const BondQuery&) const = default;
};

struct RGroupRow {
  std::string name;
  std::map<int32_t, std::string> values;

  bool operator==(const RGroupRow&) const = default;
};

// StereoElement::kind (and StereoCandidate::kind, which has the first two).
enum : uint8_t {
  SE_CUMULENE = 1,
  SE_AXIS = 2,  // axis bond
  SE_PLANAR = 3,
  SE_HELICAL = 4,
};

// Stereo that no single atom carries. config 1 = positive signed volume of
// ref0..ref3 (CW), 2 = negative.
struct StereoElement {
  uint8_t kind = SE_AXIS;
  uint8_t config = 0;
  int32_t focus = -1;
  int32_t end0 = -1;
  int32_t end1 = -1;
  int32_t ref0 = -1;
  int32_t ref1 = -1;
  int32_t ref2 = -1;
  int32_t ref3 = -1;
  std::vector<int32_t> atoms;
  uint8_t gtype = 0;
  uint16_t gnum = 1;

  bool operator==(const StereoElement&) const = default;
  // Helices read "P" for config 1 and "M" otherwise; 0 for other kinds.
  char helical_label() const { return kind != SE_HELICAL ? 0 : (config == 1 ? 'P' : 'M'); }
};

enum class StereoGroupType : uint8_t { Absolute = 0, And = 1, Or = 2 };

// Packed stereo-group value: bits 0-7 type, bits 16-31 group number.
constexpr uint32_t pack_stereo_group(uint8_t type, uint16_t number) {
  return uint32_t(type) | (uint32_t(number) << 16);
}
constexpr uint8_t stereo_group_type(uint32_t packed) { return uint8_t(packed & 0xFF); }
constexpr uint16_t stereo_group_number(uint32_t packed) { return uint16_t(packed >> 16); }

// How MoleculeGraph::merge_from places and filters the atoms it copies.
struct MergeOptions {
  float dx = 0.0f;
  float dy = 0.0f;
  float scale = 1.0f;
  float z_scale = 1.0f;
  bool offset_stereo_groups = false;
  // New mol_slot per old mol_slot value; null keeps the old slot.
  const std::vector<uint16_t>* slot_map = nullptr;
  // Per source atom id, non-zero = copy the atom; null copies every atom.
  const std::vector<uint8_t>* selection = nullptr;
  // In place of `selection`: the atoms to copy, as ascending live ids. The merge
  // then costs what they hold, not a pass over the whole source (one part of
  // many, taken part by part).
  const std::vector<int32_t>* atom_list = nullptr;
  bool keep_cycle_tags = true;
};

// One stroke of a polymer S-group bracket, drawn across a crossing bond.
struct BracketSegment {
  float x0 = 0.0f;
  float y0 = 0.0f;
  float x1 = 0.0f;
  float y1 = 0.0f;
  int32_t bond = -1;
};

// Iteration over the live slots of a graph: yields live ids in ascending order.
struct LiveSlotView {
  const uint8_t* live = nullptr;
  int32_t count = 0;

  struct iterator {
    const uint8_t* live = nullptr;
    int32_t position = 0;
    int32_t count = 0;

    int32_t operator*() const { return position; }
    iterator& operator++() {
      ++position;
      while (position < count && !live[position]) ++position;
      return *this;
    }
    bool operator==(const iterator& o) const { return position == o.position; }
    bool operator!=(const iterator& o) const { return position != o.position; }
  };

  iterator begin() const {
    int32_t p = 0;
    while (p < count && !live[p]) ++p;
    return {live, p, count};
  }
  iterator end() const { return {live, count, count}; }
};

}  // namespace quorvane
