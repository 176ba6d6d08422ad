/*
 * Answers questions about the program's environment switches from one constant table indexed by
 * the Switch value. switch_on builds on switch_value, which picks the row and, by its followed
 * flag, either asks the environment afresh or goes through a mutex-guarded cache kept for the
 * process. The lookup neither searches nor checks its index, so compile-time checks tie the table
 * to the enumeration.
 */
#include "platform/environment.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace quorvane::platform {

const char* environment_value(const char* name) { return std::getenv(name); }

namespace {

constexpr SwitchRow kSwitches[] = {
    {Switch::home, "QUORVANE_HOME", true},
    {Switch::pka_file, "QUORVANE_PKA_FILE", true},
    {Switch::template_file, "QUORVANE_TPL_FILE", false},
    {Switch::threads, "QUORVANE_THREADS", false},
    {Switch::startup_trace, "QUORVANE_STARTUP_TRACE", false},
    {Switch::aromaticity_trace, "QUORVANE_AROM_DEBUG", false},
    {Switch::ez_trace, "QUORVANE_EZ_DEBUG", true},
    {Switch::ez_renumber_trace, "QUORVANE_EZ_RENUMBER_DEBUG", true},
    {Switch::wedge_trace, "QUORVANE_STEREO_DEBUG", false},
    {Switch::stereo3d_trace, "QUORVANE_STEREO3D_TRACE", true},
    {Switch::bounds_trace, "QUORVANE_BOUNDS_DEBUG", true},
    {Switch::embed_trace, "QUORVANE_ETKDG_DEBUG", true},
    {Switch::cdxml_trace, "QUORVANE_CDXML_DEBUG", false},
    {Switch::template_trace, "QUORVANE_TPL_DEBUG", false},
    {Switch::parse_trace, "QV_PARSE_TRACE", true},
    {Switch::naming_timing, "QV_N2S_TIMING", true},
    {Switch::fallback_trace, "QV_ONO_DEBUG", true},
    {Switch::hydro_trace, "QV_HYDRO_TRACE", true},
    {Switch::stamp_trace, "QV_STAMP_TRACE", false},
    {Switch::oxido_trace, "QV_SPECIAL_TRACE", true},
    {Switch::additive_trace, "QV_ADDITIVE_TRACE", true},
    {Switch::alcohol_ester_trace, "QV_ALCOHOL_ESTER_TRACE", true},
    {Switch::added_h_trace, "OC_ADDEDH_TRACE", true},
    {Switch::von_baeyer_trace, "QV_VB_TRACE", false},
    {Switch::fused_parent_trace, "QV_FUSED_PARENT_TRACE", false},
    {Switch::fusion_trace, "QV_FUSION_TRACE", false},
    {Switch::skeleton_trace, "QV_NP_TRACE", false},
    {Switch::assembly_trace, "QV_ASM_TRACE", true},
    {Switch::naming_determinism, "QV_NAMING_DETERMINISM", false},
};
// The array takes its size from the rows, so a forgotten row would otherwise go unnoticed until an
// index ran past the end.
static_assert(std::size(kSwitches) == size_t(Switch::count), "a row for every switch");

// Two swapped rows would keep the size right, yet each switch would read the other's variable.
constexpr bool rows_in_order() {
  for (size_t i = 0; i < std::size(kSwitches); ++i)
    if (size_t(kSwitches[i].id) != i) return false;
  return true;
}
static_assert(rows_in_order(), "the rows follow the enumeration");

// A value read once is kept for the process; map nodes are stable, so the text
// stays valid.
const char* once(const char* name) {
  static std::mutex mutex;
  static std::map<std::string, std::optional<std::string>> cache;
  // Held across the lookup and the insertion, so threads that ask first at the same moment agree
  // on one value.
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(name);
  if (it == cache.end()) {
    const char* v = environment_value(name);
    // The text is copied, since a later change of the environment may invalidate what getenv
    // returned. An unset variable is stored as nullopt, so it stays unset for later calls even if
    // it is set afterwards.
    it = cache.emplace(name, v ? std::optional<std::string>(v) : std::nullopt).first;
  }
  return it->second ? it->second->c_str() : nullptr;
}

}  // namespace

std::span<const SwitchRow> switch_table() { return kSwitches; }

const char* switch_value(Switch s) {
  // Switch::count is not a valid argument: it would index one past the last row.
  const SwitchRow& row = kSwitches[size_t(s)];
  return row.followed ? environment_value(row.name) : once(row.name);
}

bool switch_on(Switch s) {
  const char* v = switch_value(s);
  // Only the first character decides: "1", "no" and "false" are on, while "0" and "01" are off.
  return v && *v && *v != '0';
}

}  // namespace quorvane::platform
