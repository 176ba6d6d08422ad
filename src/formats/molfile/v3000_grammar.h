// The line grammar of V3000 connection tables, shared by the writer and the reader:
// "M  V30 " lines with "-" continuations, blank-separated tokens, KEY=value
// attributes and "(count v1 v2 ...)" lists.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// The text without leading and trailing blanks, tabs and carriage returns.
std::string trim_field(std::string_view text);

// Tokens separated by blanks and tabs. A token that begins with a double quote runs
// to the next double quote (quotes dropped); other tokens run to the first blank or
// tab outside parentheses. Inside such a token a double quote right after "=" opens
// a quoted value ("" stands for one quote), which is taken without its quotes.
std::vector<std::string> split_v30_tokens(std::string_view text);
// The value of the first token "KEY=value"; empty when there is none.
std::string v30_attribute(const std::vector<std::string>& tokens, const char* key);
// The values of "(count v1 v2 ...)", the count dropped; empty for any other text.
std::vector<int> parse_v30_int_list(std::string_view text);

// Writes "M  V30 " + text, cut into continued lines of at most 80 characters.
void write_v30_line(std::ostream& out, std::string_view text);
// "%.4f" with trailing zeros after the point removed, one digit kept; NaN and
// infinite values give "0.0".
std::string format_v30_number(double value);

}  // namespace quorvane
