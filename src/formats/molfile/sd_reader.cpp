#include "formats/molfile/sd_reader.h"

#include <exception>

#include "core/checked_numbers.h"
#include "document/line_cursor.h"
#include "formats/molfile/mdl_numbers.h"
#include "formats/molfile/molfile_v2000_reader.h"
#include "formats/molfile/v3000_grammar.h"

namespace quorvane {

namespace {

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

MolfileRecord read_rgfile_ctab_block(MolfileLines lines, size_t& line,
                                     const std::string header[3]) {
  std::vector<std::string> molfile{header[0], header[1], header[2]};
  size_t k = line + 1;
  for (; k < lines.size(); ++k) {
    if (lines[k].size() >= 9 && starts_with(lines[k], "$END CTAB")) break;
    molfile.push_back(lines[k]);
  }
  if (k >= lines.size()) throw BadRecord{.line = line, .why = "a \"$CTAB\" block has no \"$END CTAB\" line"};
  const size_t first = line + 1;  // the block's line after the three header lines
  line = k;
  MolfileRecord rec;
  size_t next = 0;
  try {
    read_molfile_v2000(rec, molfile, next);
  } catch (BadRecord& e) {
    if (e.line != std::string::npos && e.line >= 3) e.line = first + (e.line - 3);
    throw;
  }
  return rec;
}

void read_rgfile(MolfileRecord& out, MolfileLines lines, size_t& next_line) {
  if (lines.empty()) throw BadRecord{.why = "the record is empty"};
  std::string header[3];
  bool have_root = false;
  int current_r = 0;
  out = MolfileRecord{};
  size_t i = 0;
  next_line = lines.size();
  while (i < lines.size()) {
    const std::string& l = lines[i];
    if (starts_with(l, "$HDR")) {
      size_t k = i + 1;
      for (int h = 0; h < 3 && k < lines.size() && !starts_with(lines[k], "$END HDR"); ++h, ++k)
        header[h] = lines[k];
      i = k;
      continue;
    }
    if (starts_with(l, "$CTAB")) {
      if (!have_root) {
        MolfileRecord root = read_rgfile_ctab_block(lines, i, header);
        out.graph = std::move(root.graph);
        out.is_2d = root.is_2d;
        out.data_items = std::move(root.data_items);
        out.rxctr_codes = std::move(root.rxctr_codes);
        out.rgroup_members = std::move(root.rgroup_members);
        out.rlogic = std::move(root.rlogic);
        have_root = true;
        ++i;
        continue;
      }
      if (current_r >= 1) {
        const std::string member_header[3] = {"", header[1], ""};
        MolfileRecord member = read_rgfile_ctab_block(lines, i, member_header);
        member.graph.member = current_r;
        out.rgroup_members.push_back(std::move(member.graph));
        ++i;
        continue;
      }
      ++i;
      continue;
    }
    if (starts_with(l, "$RGP")) {
      size_t k = i + 1;
      while (k < lines.size() && trim_field(lines[k]).empty()) ++k;
      current_r = 0;
      if (k < lines.size()) {
        const int r = mdl_atol(trim_field(lines[k]));
        current_r = (r >= 1 && r <= 32) ? r : 0;
      }
      i = k + 1;
      continue;
    }
    if (starts_with(l, "$END RGP")) {
      current_r = 0;
      ++i;
      continue;
    }
    if (starts_with(l, "$END MOL")) {
      next_line = i + 1;
      break;
    }
    ++i;
  }
  if (!have_root) throw BadRecord{.why = "the RGfile holds no root connection table"};
  out.name = header[0];
}

namespace {

// The line of a record where a refused number stands: the one the reader named, or
// the first line holding it as a whole token.
size_t line_holding(MolfileLines record, const BadRecord& e) {
  if (e.line != std::string::npos) return e.line;
  for (size_t k = 0; k < record.size(); ++k) {
    const std::string& l = record[k];
    for (size_t at = l.find(e.not_finite); at != std::string::npos; at = l.find(e.not_finite, at + 1)) {
      const size_t end = at + e.not_finite.size();
      if ((at == 0 || l[at - 1] == ' ' || l[at - 1] == '\t') && (end == l.size() || l[end] == ' ' || l[end] == '\t'))
        return k;
    }
  }
  return std::string::npos;
}

// "line 15: inf is not a finite number", "line 9: a bond joins atom 2 to itself",
// or, where the fault has no line of its own, "record at line 1: " and why.
std::string refusal_text(MolfileLines record, size_t first, const BadRecord& e) {
  if (!e.not_finite.empty()) {
    const size_t at = line_holding(record, e);
    return at == std::string::npos ? e.not_finite + " is not a finite number"
                                   : not_finite_text(long(first + at + 1), e.not_finite);
  }
  const std::string why = e.why.empty() ? "unreadable" : e.why;
  if (e.line != std::string::npos) return "line " + std::to_string(first + e.line + 1) + ": " + why;
  return "record at line " + std::to_string(first + 1) + ": " + why;
}

}  // namespace

void read_molfile(MolfileLines lines, size_t first, size_t last,
                  std::vector<MolfileRecord>& records, int* skipped, std::string* refusal) {
  while (last > first && trim_field(lines[last - 1]).empty()) --last;
  if (last == first) return;
  const MolfileLines record = lines.subspan(first, last - first);
  // A NUL byte has no place in a connection table: the file is damaged, and the
  // atoms of such a line would read as "*". The record is refused, saying where.
  for (size_t k = 0; k < record.size() && !starts_with(record[k], "M  END"); ++k)
    if (record[k].find('\0') != std::string::npos) {
      if (skipped) ++*skipped;
      if (refusal && refusal->empty()) *refusal = "line " + std::to_string(first + k + 1) + " holds a NUL byte (a damaged file)";
      return;
    }
  MolfileRecord rec;
  size_t next = 0;
  try {
    if (record[0].size() >= 4 && starts_with(record[0], "$MDL"))
      read_rgfile(rec, record, next);
    else
      read_molfile_v2000(rec, record, next);
  } catch (const BadRecord& e) {
    if (skipped) ++*skipped;
    if (refusal && refusal->empty()) *refusal = refusal_text(record, first, e);
    return;
  } catch (const std::exception& e) {
    // A record that the structure checks reject is skipped like a bad one, so
    // that one record cannot take the others of the file with it.
    if (skipped) ++*skipped;
    if (refusal && refusal->empty()) *refusal = refusal_text(record, first, BadRecord{.why = e.what()});
    return;
  }
  for (size_t k = next; k < record.size(); ++k) {
    const std::string& l = record[k];
    if (l.empty() || l[0] != '>') continue;
    const size_t open = l.find('<');
    if (open == std::string::npos) continue;
    const size_t close = l.find('>', open + 1);
    if (close == std::string::npos) continue;
    SdDataItem item;
    item.name = l.substr(open + 1, close - open - 1);
    size_t v = k + 1;
    for (; v < record.size() && !record[v].empty(); ++v) {
      if (v > k + 1) item.value += '\n';
      item.value += record[v];
    }
    rec.data_items.push_back(std::move(item));
    k = v;  // the empty line (or the end); the loop steps past it
  }
  records.push_back(std::move(rec));
}

std::vector<MolfileRecord> read_sdf(std::string_view text, int* skipped, std::string* refusal) {
  if (skipped) *skipped = 0;
  if (refusal) refusal->clear();
  // A final '\n' gives no extra empty line.
  const std::vector<std::string> lines = LineCursor::from_text(text).lines;
  std::vector<MolfileRecord> records;
  size_t start = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (starts_with(lines[i], "$$$$")) {
      read_molfile(lines, start, i, records, skipped, refusal);
      start = i + 1;
    }
  }
  read_molfile(lines, start, lines.size(), records, skipped, refusal);
  return records;
}

}  // namespace quorvane
