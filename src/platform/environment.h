// The process environment, and the one table of the variables of our own that the
// program reads (docs/environment.md gives each a line). None of them changes a
// structure, a name or a file the program writes: they point at data, set the
// number of workers, or print a trace on standard error.
#pragma once

#include <span>

namespace quorvane::platform {

// The current value of an environment variable; nullptr when it is not set. The
// text stays valid until the environment is changed.
const char* environment_value(const char* name);

enum class Switch : unsigned char {
  // data and workers
  home,           // QUORVANE_HOME: a folder searched first for data/
  pka_file,       // QUORVANE_PKA_FILE: another pKa reference table
  template_file,  // QUORVANE_TPL_FILE: another file of ring templates
  threads,        // QUORVANE_THREADS: the number of 3D workers
  // traces on standard error
  startup_trace,        // QUORVANE_STARTUP_TRACE ("exit": end after the first frame; "frames": every frame)
  aromaticity_trace,    // QUORVANE_AROM_DEBUG
  ez_trace,             // QUORVANE_EZ_DEBUG
  ez_renumber_trace,    // QUORVANE_EZ_RENUMBER_DEBUG
  wedge_trace,          // QUORVANE_STEREO_DEBUG
  stereo3d_trace,       // QUORVANE_STEREO3D_TRACE
  bounds_trace,         // QUORVANE_BOUNDS_DEBUG
  embed_trace,          // QUORVANE_ETKDG_DEBUG
  cdxml_trace,          // QUORVANE_CDXML_DEBUG
  template_trace,       // QUORVANE_TPL_DEBUG
  parse_trace,           // QV_PARSE_TRACE: the readings the name parser tries
  naming_timing,         // QV_N2S_TIMING: the time of each phase of name to structure
  fallback_trace,        // QV_ONO_DEBUG: the fallback spellings tried for a name
  hydro_trace,           // QV_HYDRO_TRACE: hydro prefixes
  stamp_trace,           // QV_STAMP_TRACE: stereo descriptors stamped on a built name
  oxido_trace,           // QV_SPECIAL_TRACE: oxido and oxidation-number words
  additive_trace,        // QV_ADDITIVE_TRACE: additive bonding
  alcohol_ester_trace,   // QV_ALCOHOL_ESTER_TRACE: alcohol ester words
  added_h_trace,         // OC_ADDEDH_TRACE: added hydrogen of structure names
  von_baeyer_trace,      // QV_VB_TRACE: the von Baeyer search
  fused_parent_trace,    // QV_FUSED_PARENT_TRACE: fused parents of structure names
  fusion_trace,          // QV_FUSION_TRACE: fusion names
  skeleton_trace,        // QV_NP_TRACE: natural-product skeleton numbering
  assembly_trace,        // QV_ASM_TRACE: ring assembly numbering
  // "0" skips the second parse that checks a name reads the same twice
  naming_determinism,   // QV_NAMING_DETERMINISM
  count
};

struct SwitchRow {
  Switch id;
  const char* name;
  bool followed;  // read on every call (tests change it); else once per process
};
// Every switch, in the order of the enumeration.
std::span<const SwitchRow> switch_table();

// The switch's value; nullptr when unset.
const char* switch_value(Switch s);
// Set, not empty and not beginning with "0".
bool switch_on(Switch s);

}  // namespace quorvane::platform
