// Names of the 3D depiction styles (Style::depiction) as the assistant bridge and
// style files exchange them.
#pragma once

#include <string>

namespace quorvane {

// 0 lines, 1 ball and stick, 2 tubes, 255 for a name outside the table; compared
// lower-cased with '-' and ' ' read as '_'.
int depiction_style_from_name(const std::string& name);
// "ball_and_stick" for 1, "tubes" for 2, "lines" for anything else.
std::string depiction_style_name(int style);
// The bridge's forms: the same names, -1 for an unknown one.
inline std::string depiction_name(int style) { return depiction_style_name(style); }
inline int depiction_style_code(const std::string& name) {
  const int s = depiction_style_from_name(name);
  return s == 255 ? -1 : s;
}

}  // namespace quorvane
