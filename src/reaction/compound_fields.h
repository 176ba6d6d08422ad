// Compound-number fields in texts: "[[key]]" stands for the number the key got
// where it first appears, reading the sheets in order and each sheet from top to
// bottom and left to right. Keys may ask for letters or Roman numerals ("A:",
// "a:", "I:", "i:"), carry sub-labels ("ester.b"), and directives ("#format",
// "#start") set the number template and the next number. The table is rebuilt
// from the sheets; nothing is stored in the document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/document_records.h"

namespace quorvane {

struct CompoundField {
  size_t begin = 0;  // index of its "[["
  size_t end = 0;    // index just past its "]]"
  std::string key;   // trimmed inner text
};

struct FieldKey {
  std::string style;  // "A", "a", "I", "i" or empty
  std::string name;
  std::string sub_key;
  std::string sub_style;  // "letter" when a sub-key comes without one
  bool is_directive = false;
};

struct CompoundEntry {
  int32_t number = 1;
  std::string format = "{n}";
  std::vector<std::string> sub_keys;
};

struct CompoundNumbering {
  std::map<std::string, CompoundEntry> numbers;  // style + '\x1F' + name
  std::map<std::string, int32_t> series;         // style -> next number
  std::vector<std::string> order;                // unstyled names, first seen first
  std::string format = "{n}";
  int32_t start = 0;
};

std::vector<CompoundField> find_compound_fields(const std::string& text);
bool has_compound_fields(const std::string& text);
FieldKey parse_field_key(const std::string& key);
// Every field of every text of every sheet, in sheet order and by 5 mm bands,
// then x, within a sheet.
void renumber_compound_fields(const std::vector<Sheet>& sheets, CompoundNumbering& table);
void collect_compound_fields(CompoundNumbering& table, const std::string& text);
std::string format_compound_field(const CompoundNumbering& table, const std::string& key);
std::string render_compound_fields(const CompoundNumbering& table, const std::string& text);
// The number of an unstyled name, 0 when it has none.
int32_t compound_number(const CompoundNumbering& table, const std::string& name);
// Bijective base 26: 1 A, 26 Z, 27 AA; empty for n <= 0.
std::string alpha_label(int n, bool upper);
// 1 to 3999 as a numeral, anything else in decimal.
std::string roman_numeral(int n);

}  // namespace quorvane
