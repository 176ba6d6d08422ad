// Numbers read from documents, files and peers are checked where they are read:
// a value that is not finite or lies outside what the program can use is
// replaced by the field's fallback, or refused where the reader has no fallback
// for it (a coordinate of an atom), so nothing downstream (layout, painting,
// allocation sizes) ever sees NaN, an infinity or an absurd magnitude.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

namespace quorvane {

// Sheet coordinates and lengths in millimetres: a kilometre is far beyond any page.
inline constexpr double kMaxSheetMm = 1e6;
// Structure coordinates in graph units (bond lengths of about one).
inline constexpr double kMaxGraphCoord = 1e6;

// v when finite and within [lo, hi], else fallback.
inline float checked_float(double v, double lo, double hi, float fallback) {
  return std::isfinite(v) && v >= lo && v <= hi ? float(v) : fallback;
}
inline double checked_double(double v, double lo, double hi, double fallback) {
  return std::isfinite(v) && v >= lo && v <= hi ? v : fallback;
}

// How a reader refuses a number that is not finite (an infinity such as 1e500 or
// inf, or NaN) where a finite one must stand: "line N: TEXT is not a finite number".
inline std::string not_finite_text(long line, std::string_view text) {
  return "line " + std::to_string(line) + ": " + std::string(text) + " is not a finite number";
}

}  // namespace quorvane
