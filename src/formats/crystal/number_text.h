// Locale-independent number conversion with the C library's rules for which
// texts are numbers, for the coordinate and crystal readers.
#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// True when the whole text is one number as strtod reads it (optional sign,
// decimal or hexadecimal form, inf, nan), with no blanks around it.
bool parse_full_double(std::string_view text, double& value);
// The leading number of the text after leading blanks, as atof reads it; 0 when none.
double leading_double(std::string_view text);

// printf's "%W.Df" (with plus, "%+W.Df") in the "C" locale whatever LC_NUMERIC says.
std::string format_fixed(double value, int decimals, int width = 0, bool plus = false);

}  // namespace quorvane
