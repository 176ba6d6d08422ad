// Numbers of the MDL text formats, read and written without regard to the locale:
// C-library atol/atof semantics for fixed-column and token fields, and printf-like
// fixed-width output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

// Leading white space skipped, an optional sign, then digits up to the first other
// character; 0 for an empty or non-numeric text. Values beyond int32 are clamped.
int32_t mdl_atol(std::string_view text);
// Leading white space skipped, then the longest decimal number at the start; 0 when
// there is none. Infinite or NaN results give 0.
double mdl_atof(std::string_view text);
// True when that number is not finite: an infinity or NaN as written, or a value
// too large for a double (1e500); an underflow (1e-500) reads as 0 and is finite.
bool mdl_not_finite(std::string_view text);

// "%Nd": the value right-justified in `width` characters (wider values whole).
std::string mdl_int(int64_t value, int width);
// "%N.Pf": fixed notation with `precision` decimals, right-justified in `width`.
std::string mdl_fixed(double value, int width, int precision);
// "%-Ns": the text left-justified in `width` characters (longer texts whole).
std::string mdl_left(std::string_view text, int width);
// The same three, appended to `out`.
void append_mdl_int(std::string& out, int64_t value, int width);
void append_mdl_fixed(std::string& out, double value, int width, int precision);
void append_mdl_left(std::string& out, std::string_view text, int width);

}  // namespace quorvane
