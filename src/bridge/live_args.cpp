/*
 * Turns the members of a JSON request into checked C++ values, and ids into targets in the open
 * document. The number readers build on one another, so a finite-range test comes before a length
 * test or the narrowing to float. Ids go through two stages: id_list_arg collects the texts, then
 * resolve_ids looks each one up in the editor's graph or the current sheet. select_targets takes
 * the resolved targets and relies on a structure's atoms being in ascending order. Bad input
 * leaves by exception, so a handler that resolves everything first has changed nothing when it is
 * refused.
 */
#include "bridge/live_args.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>
#include <stdexcept>

#include "bridge/live_structures.h"
#include "core/checked_numbers.h"
#include "workspace/state/app_records.h"
#include "workspace/state/document_state.h"
#include "workspace/state/editor_ids.h"

namespace quorvane::live {

const Json* opt_member(const Json& request, const char* name) {
  const Json* v = request.find(name);
  return v && v->kind != oc_json::kNull ? v : nullptr;
}

std::string string_arg(const Json& request, const char* name, const std::string& fallback) {
  const Json* v = opt_member(request, name);
  return v && v->kind == oc_json::kString ? v->text : fallback;
}

// A value of another kind is not an error here: it gives nullopt, which number_arg turns into its
// fallback. Only a number that is out of range throws.
std::optional<double> finite_number(const Json& value, const char* name) {
  if (value.kind != oc_json::kInt && value.kind != oc_json::kNumber) return std::nullopt;
  // The test below is written as a negated <= so that NaN, which fails every ordered comparison,
  // is refused along with infinity.
  const double d = value.as_number();
  // Every number of a request ends up in a float (mm, points, factors).
  if (!(std::fabs(d) <= double(FLT_MAX)))
    throw LiveError("'" + std::string(name) + "' must be a finite number");
  return d;
}

double number_arg(const Json& request, const char* name, double fallback) {
  const Json* v = opt_member(request, name);
  if (!v) return fallback;
  return finite_number(*v, name).value_or(fallback);
}

void refuse_far(double mm, const char* name) {
  // The bound itself is accepted. The negated comparison also refuses NaN and infinity, so a
  // caller needs no separate finite test.
  if (!(std::fabs(mm) <= kMaxSheetMm))
    throw LiveError("'" + std::string(name) + "' lies beyond a kilometre from the page (at most 1000000 mm either way)");
}

double length_arg(const Json& request, const char* name, double fallback) {
  // The fallback passes through the same distance check as a given value.
  const double d = number_arg(request, name, fallback);
  refuse_far(d, name);
  return d;
}

float stroke_width_arg(const Json& request, const char* name, double fallback_pt) {
  const double pt = number_arg(request, name, fallback_pt);
  // Dividing by 0.6 converts points to stroke units before the clamp: 1.05 pt becomes 1.75, and
  // 500 pt is held at 200 / 0.6, about 333.3.
  return float(std::clamp(pt / 0.6, 0.1, 200.0 / 0.6));
}

int32_t saturating_int(double value, int32_t fallback) {
  // NaN must go first, because it fails both range tests below and would reach the cast. The range
  // tests in turn come before the cast because converting an out-of-range double to int32_t is
  // undefined; -3.7 gives -3.
  if (std::isnan(value)) return fallback;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return int32_t(value);
}

// Bits outside the mask are kept: with byte 0x05 and mask 0x02, true gives 0x07 and false gives
// 0x05. The string "true" is not a bool, so it clears the bits.
void FlagArg::apply(const Json& request, const char* name, uint8_t& byte, uint8_t mask) {
  const Json* v = opt_member(request, name);
  if (!v) return;
  if (v->kind == oc_json::kBool && v->flag)
    byte = uint8_t(byte | mask);
  else
    byte = uint8_t(byte & ~mask);
}

namespace {

bool numeric(const Json& v) { return v.kind == oc_json::kInt || v.kind == oc_json::kNumber; }

// A coordinate as a float: infinity (1e400) and values beyond a float's range
// are refused as malformed, positions beyond a kilometre as far.
bool as_coordinate(const Json& v, const char* name, float& out) {
  const double d = v.as_number();
  // Returning false lets point_arg throw its own message about the expected form, while refuse_far
  // throws directly with the distance message.
  if (!(std::fabs(d) <= double(FLT_MAX))) return false;
  refuse_far(d, name);
  out = float(d);
  return true;
}

}  // namespace

bool point_arg(const Json& request, const char* name, float& x, float& y) {
  const Json* v = opt_member(request, name);
  if (!v) return false;
  const std::string refusal = "'" + std::string(name) + "' must be [x, y] in mm";
  // Elements after the second are ignored. The size test must stay ahead of the two element reads.
  if (v->kind == oc_json::kArray && v->elements.size() >= 2 && numeric(v->elements[0]) &&
      numeric(v->elements[1])) {
    if (!as_coordinate(v->elements[0], name, x) || !as_coordinate(v->elements[1], name, y)) throw LiveError(refusal);
    return true;
  }
  if (v->kind == oc_json::kObject) {
    const Json* px = opt_member(*v, "x");
    const Json* py = opt_member(*v, "y");
    if (px && py) {
      x = y = 0;
      if (numeric(*px) && !as_coordinate(*px, name, x)) throw LiveError(refusal);
      if (numeric(*py) && !as_coordinate(*py, name, y)) throw LiveError(refusal);
      return true;
    }
  }
  throw LiveError(refusal);
}

namespace {

struct NamedColour {
  const char* name;
  uint32_t value;
};

// Names are stored in lower case without spaces, since parse_colour folds its input that way
// before comparing. An entry written otherwise would never match.
constexpr NamedColour LIVE_COLOUR_NAMES[] = {
    {"black", 0x000000},     {"white", 0xFFFFFF},      {"red", 0xD62728},       {"blue", 0x1F5FBF},
    {"green", 0x2CA02C},     {"orange", 0xFF7F0E},     {"purple", 0x7B3FA0},    {"yellow", 0xF2C12E},
    {"gray", 0x808080},      {"grey", 0x808080},       {"brown", 0x8C564B},     {"navy", 0x1A237E},
    {"darkred", 0x9E1B1B},   {"magenta", 0xC2185B},    {"darkgreen", 0x1B5E20}, {"lightblue", 0xBBDEFB},
    {"lightgreen", 0xC8E6C9}, {"lightyellow", 0xFFF59D}, {"pink", 0xF8BBD0},     {"teal", 0x00897B},
    {"cyan", 0x17BECF},
};

// A decimal integer as "%d" reads one (optional sign, digits), saturated far
// beyond the colour range; false when no digit stands at pos.
bool read_int(const std::string& s, size_t& pos, long& out) {
  // Works on a copy of pos, so pos and out change only when at least one digit was read; a lone
  // sign returns false.
  size_t i = pos;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const size_t digits = i;
  long v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') v = std::min(v * 10 + (s[i++] - '0'), 1000000000L);
  if (i == digits) return false;
  out = negative ? -v : v;
  pos = i;
  return true;
}

// Capital letters give -1 here; parse_colour has already lowered them.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool parse_colour(const std::string& text, uint32_t& colour) {
  // Spaces are dropped and ASCII capitals lowered for all three forms, so "Light Blue" finds
  // lightblue. The output colour is written only on success.
  std::string s;
  for (char c : text)
    if (c != ' ') s += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  for (const NamedColour& n : LIVE_COLOUR_NAMES)
    if (s == n.name) return colour = n.value, true;
  if (s.size() > 3 && s.compare(0, 4, "rgb(") == 0) {
    size_t pos = 4;
    long c[3];
    for (int i = 0; i < 3; ++i) {
      if (i > 0) {
        if (pos >= s.size() || s[pos] != ',') return false;
        ++pos;
      }
      if (!read_int(s, pos, c[i])) return false;
    }
    // Components are clamped, not refused: rgb(300,-5,16) becomes 255, 0, 16 and so 0xFF0010.
    auto clamp = [](long v) { return uint32_t(std::min(std::max(v, 0L), 255L)); };
    colour = clamp(c[0]) * 65536 + clamp(c[1]) * 256 + clamp(c[2]);
    return true;
  }
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  // Exactly six digits are needed after one optional '#', so the three-digit short form is refused
  // and the value stays within 24 bits.
  if (s.size() != 6) return false;
  uint32_t v = 0;
  for (char c : s) {
    const int h = hex_value(c);
    if (h < 0) return false;
    v = v * 16 + uint32_t(h);
  }
  colour = v;
  return true;
}

uint32_t colour_arg(const Json& request, const char* name) {
  const std::string text = string_arg(request, name, "");
  uint32_t colour = 0;
  if (!parse_colour(text, colour))
    throw LiveError("colour '" + text + "' not understood (use #RRGGBB or a name like red, blue)");
  return colour;
}

std::vector<std::string> id_list_arg(const Json& request, const char* name) {
  const Json* v = opt_member(request, name);
  if (!v) return {};
  // A bare string counts as a list of one. An absent member gives an empty list, which the caller
  // must judge; live_arrange refuses it.
  if (v->kind == oc_json::kString) return {v->text};
  if (v->kind != oc_json::kArray) throw LiveError("'" + std::string(name) + "' must be a list of ids");
  std::vector<std::string> out;
  for (const Json& e : v->elements)
    if (e.kind == oc_json::kString) out.push_back(e.text);
  return out;
}

int32_t id_number(const std::string& id) {
  if (id.size() < 2) throw LiveError("bad id '" + id + "'");
  uint64_t v = 0;
  // Starts after the letter, which resolve_id interprets. Testing the limit after every digit
  // keeps v small enough that the next multiplication cannot overflow 64 bits.
  for (size_t i = 1; i < id.size(); ++i) {
    if (id[i] < '0' || id[i] > '9') throw LiveError("bad id '" + id + "'");
    v = v * 10 + uint64_t(id[i] - '0');
    if (v > 0xFFFFFFFFull) throw std::out_of_range("stoul argument out of range");
  }
  return int32_t(uint32_t(v));
}

LiveTarget resolve_id(const AppState& app, const std::string& id) {
  const MoleculeGraph& g = editor_of(app).graph;
  LiveTarget t;
  t.id = id;
  const char letter = id.empty() ? '\0' : id[0];
  switch (letter) {
    case 'm': {
      // The number of an m id is an atom's serial number, and the structure is whichever one holds
      // that atom now. The binary search below needs each structure's atoms in ascending order.
      const int32_t atom = g.atom_by_serial(id_number(id));
      if (atom < 0) throw LiveError("no molecule " + id + " (ids change only when molecules merge: call list)");
      t.kind = LiveTarget::kStructure;
      for (LiveStructure& s : live_structures(app))
        if (std::binary_search(s.atoms.begin(), s.atoms.end(), atom)) {
          t.atoms = std::move(s.atoms);
          break;
        }
      return t;
    }
    case 'a': {
      const int32_t atom = g.atom_by_serial(id_number(id));
      if (atom < 0) throw LiveError("no atom " + id);
      t.kind = LiveTarget::kAtom;
      t.atoms = {atom};
      return t;
    }
    case 'b': {
      const int32_t bond = g.bond_by_serial(id_number(id));
      if (bond < 0) throw LiveError("no bond " + id);
      t.kind = LiveTarget::kBond;
      t.bond = bond;
      return t;
    }
    case 'o': {
      const int32_t n = id_number(id);
      // Objects are looked up on the current sheet only, so the id of an object on another sheet
      // is refused.
      const Sheet* sheet = document_of(app).current_sheet();
      if (!sheet || !sheet->object_by_id(n)) throw LiveError("no object " + id);
      t.kind = LiveTarget::kObject;
      t.object = n;
      return t;
    }
    default:
      throw LiveError("unknown id '" + id + "' (ids look like m12, a40, b7, o3)");
  }
}

// Keeps the order and any duplicates of the ids; the first bad id throws and no partial list is
// returned.
std::vector<LiveTarget> resolve_ids(const AppState& app, const std::vector<std::string>& ids) {
  std::vector<LiveTarget> out;
  out.reserve(ids.size());
  for (const std::string& id : ids) out.push_back(resolve_id(app, id));
  return out;
}

void select_targets(AppState& app, const std::vector<LiveTarget>& targets) {
  Selection& sel = selection_of(app);
  sel.clear();
  // Gathering atoms in a set merges targets that overlap, such as m12 and one of its own atoms,
  // and inserts them in ascending order.
  std::set<int32_t> atoms;
  const Sheet* sheet = document_of(app).current_sheet();
  for (const LiveTarget& t : targets) {
    switch (t.kind) {
      case LiveTarget::kStructure:
      case LiveTarget::kAtom:
        atoms.insert(t.atoms.begin(), t.atoms.end());
        break;
      case LiveTarget::kBond:
        sel.bonds.insert(t.bond);
        break;
      case LiveTarget::kObject: {
        // Arrows have a selection set of their own, so the object's kind must be looked up before
        // its id is stored.
        const SheetObject* o = sheet ? sheet->object_by_id(t.object) : nullptr;
        if (o && o->kind() == SheetObject::ARROW)
          sel.arrows.insert(t.object);
        else
          sel.objects.insert(t.object);
        break;
      }
    }
  }
  for (int32_t a : atoms) sel.atoms.insert(a);
  const MoleculeGraph& g = editor_of(app).graph;
  // A bond is taken only when both of its atoms belong to the same structure target. Two atom
  // targets joined by a bond therefore do not select that bond.
  for (const LiveTarget& t : targets) {
    if (t.kind != LiveTarget::kStructure) continue;
    for (int32_t b : g.bond_slots()) {
      const BondRecord& r = g.bonds[size_t(b)];
      if (std::binary_search(t.atoms.begin(), t.atoms.end(), r.atom1) &&
          std::binary_search(t.atoms.begin(), t.atoms.end(), r.atom2))
        sel.bonds.insert(b);
    }
  }
}

}  // namespace quorvane::live
