// Small helpers of the molfile tests: written text as lines, and a structure
// read back from a text.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "formats/molfile/molfile_writer.h"
#include "formats/molfile/sd_reader.h"

namespace quorvane::test {

inline std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

inline std::string molfile_text(const MoleculeGraph& g, int version, bool two_d = true,
                                const std::vector<Vec3>* coords = nullptr) {
  std::ostringstream out;
  write_molfile(g, out, "name", two_d, coords, version);
  return out.str();
}

// Lines of the text that start with the prefix.
inline std::vector<std::string> lines_starting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& l : text_lines(text))
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

// The one record of a molfile text; fails the test when there is not exactly one.
inline MolfileRecord read_one(const std::string& text) {
  int skipped = 0;
  std::vector<MolfileRecord> r = read_sdf(text, &skipped);
  if (r.size() != 1) {
    ADD_FAILURE() << "expected one record, got " << r.size() << " (" << skipped << " skipped)\n" << text;
    return {};
  }
  return std::move(r.front());
}

}  // namespace quorvane::test
