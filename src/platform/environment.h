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
  startup_trace,        // QUORVANE_STARTUP_TRACE ("exit": end after the first frame)
  aromaticity_trace,    // QUORVANE_AROM_DEBUG
  ez_trace,             // QUORVANE_EZ_DEBUG
  ez_renumber_trace,    // QUORVANE_EZ_RENUMBER_DEBUG
  wedge_trace,          // QUORVANE_STEREO_DEBUG
  stereo3d_trace,       // QUORVANE_STEREO3D_TRACE
  bounds_trace,         // QUORVANE_BOUNDS_DEBUG
  embed_trace,          // QUORVANE_ETKDG_DEBUG
  cdxml_trace,          // QUORVANE_CDXML_DEBUG
  template_trace,       // QUORVANE_TPL_DEBUG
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
