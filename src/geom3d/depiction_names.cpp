/*
 * Maps many spellings to one style code and back to one canonical name, so "Licorice" gives 2 and
 * 2 gives "tubes".
 */
#include "geom3d/depiction_names.h"

#include <cctype>

namespace quorvane {

int depiction_style_from_name(const std::string& name) {
  std::string n;
  // The cast matters: std::tolower is undefined for negative char values.
  for (char c : name) n += (c == '-' || c == ' ') ? '_' : char(std::tolower(static_cast<unsigned char>(c)));
  if (n == "lines" || n == "line" || n == "flat") return 0;
  if (n == "ball_and_stick" || n == "ball_stick" || n == "balls") return 1;
  if (n == "tubes" || n == "tube" || n == "licorice" || n == "sticks") return 2;
  return 255;
}

std::string depiction_style_name(int style) {
  return style == 1 ? "ball_and_stick" : style == 2 ? "tubes" : "lines";
}

}  // namespace quorvane
