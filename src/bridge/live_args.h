// Request arguments and ids: every handler reads its members through these
// readers, so that one kind of argument is accepted in the same forms and refused
// with the same words everywhere. Refusals are LiveError.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge/live_error.h"
#include "core/oc_json.h"

struct AppState;

namespace quorvane::live {

using Json = oc_json::Value;

// The member's value, or null when it is absent or JSON null.
const Json* opt_member(const Json& request, const char* name);
// A string member's text, else the default.
std::string string_arg(const Json& request, const char* name, const std::string& fallback);
// An int or number member's value, else the default. A value beyond the range of
// a float (1e400 reads as infinity) is refused: "'<name>' must be a finite number".
double number_arg(const Json& request, const char* name, double fallback);
// A length or distance in mm (number_arg), refused beyond a kilometre (refuse_far).
double length_arg(const Json& request, const char* name, double fallback);
// Refuses a position or length beyond a kilometre from the page, the bound of every
// sheet position (kMaxSheetMm), or not finite: "'<name>' lies beyond a kilometre
// from the page (at most 1000000 mm either way)".
void refuse_far(double mm, const char* name);
// A finite value of an int or number member (the same refusal), or nullopt for
// any other kind.
std::optional<double> finite_number(const Json& value, const char* name);
// A line width member in points as the stroke width objects keep (units of 0.6
// pt): the fallback for another kind, and clamped as text sizes are, from 0.06 pt
// (a stroke of 0.1) to 200 pt. (A width of 1e30 pt is no line any page shows.)
float stroke_width_arg(const Json& request, const char* name, double fallback_pt);
// Truncation toward zero that saturates at the ends of int32 (NaN gives fallback).
int32_t saturating_int(double value, int32_t fallback);

// Flag members: true sets the mask's bits, false and every other kind clear them,
// absent or null leaves the byte as it is.
struct FlagArg {
  static void apply(const Json& request, const char* name, uint8_t& byte, uint8_t mask);
};

// A point in sheet mm: [x, y] or {"x":..,"y":..}; false when not given. Other
// forms, and coordinates that are not finite floats, are refused with
// "'<name>' must be [x, y] in mm"; a coordinate beyond a kilometre by
// refuse_far.
bool point_arg(const Json& request, const char* name, float& x, float& y);

// A colour text to 0xRRGGBB: a name of the table, "rgb(r,g,b)" or six hex digits
// with or without '#'; false when it is none of these.
bool parse_colour(const std::string& text, uint32_t& colour);
// The member as a colour; refused when it is absent, no string or not understood.
uint32_t colour_arg(const Json& request, const char* name);

// One id or a list of ids; non-string elements are skipped.
std::vector<std::string> id_list_arg(const Json& request, const char* name);

struct LiveTarget {
  enum Kind { kStructure = 0, kAtom = 1, kBond = 2, kObject = 3 };
  int kind = kStructure;
  std::string id;
  std::vector<int32_t> atoms;  // a structure's atoms ascending, or the one atom
  int32_t bond = -1;
  int32_t object = -1;
};

// The number after the id's letter ("bad id '...'" unless it is all digits).
int32_t id_number(const std::string& id);
LiveTarget resolve_id(const AppState& app, const std::string& id);
std::vector<LiveTarget> resolve_ids(const AppState& app, const std::vector<std::string>& ids);
// Makes the editor selection exactly the targets: structures bring the bonds
// among their atoms, atoms no bond.
void select_targets(AppState& app, const std::vector<LiveTarget>& targets);

}  // namespace quorvane::live
