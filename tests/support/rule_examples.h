// A table of the examples each naming rule gives of itself: a header line, then
// tab-separated rows whose first field is the rule's ref ("24.144"), with "#"
// lines between the sections. The table tests check that every rule of a group
// has a row.
#pragma once

#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::test {

struct ExampleRow {
  int line = 0;                     // in the file, from 1
  std::vector<std::string> fields;  // as many as the caller asks for, "" past the row's end
};

inline std::vector<ExampleRow> read_example_rows(const std::string& path, size_t field_count) {
  std::ifstream in(path);
  std::vector<ExampleRow> rows;
  std::string text;
  int line = 1;
  std::getline(in, text);  // header
  while (std::getline(in, text)) {
    ++line;
    if (text.empty() || text[0] == '#') continue;
    std::istringstream fields(text);
    ExampleRow row{line, std::vector<std::string>(field_count)};
    for (std::string& f : row.fields) std::getline(fields, f, '\t');
    rows.push_back(std::move(row));
  }
  return rows;
}

// The rules of one group: the second numbers of its refs.
struct RuleGroup {
  int group;
  std::vector<int> rules;
};
inline std::vector<int> spans(std::initializer_list<std::pair<int, int>> ranges) {
  std::vector<int> out;
  for (auto [first, last] : ranges)
    for (int r = first; r <= last; ++r) out.push_back(r);
  return out;
}

// The refs of the groups' rules that no row names.
inline std::vector<std::string> refs_without_rows(const std::vector<RuleGroup>& groups,
                                                  const std::set<std::string>& refs) {
  std::vector<std::string> missing;
  for (const RuleGroup& g : groups)
    for (int rule : g.rules) {
      const std::string ref = std::to_string(g.group) + "." + std::to_string(rule);
      if (!refs.count(ref)) missing.push_back(ref);
    }
  return missing;
}

}  // namespace quorvane::test
