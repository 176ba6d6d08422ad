/*
 * Translates between AtomQuery records and their label text. The kind number links both
 * directions: format_atom_query writes 1 as R numbers, 2 as a group label, 3 as an element list
 * and 4 as SMARTS, and parse_atom_query_text sets the same numbers from typed text, so a change on
 * one side needs its match on the other. query_atom_label adds the graph rules for atoms without a
 * record. A parsed record reaches an atom through store_atom_query, which also resets the atom's
 * own properties.
 */
#include "chem/query_labels.h"

#include <algorithm>
#include <cctype>

#include "core/elements.h"
#include "core/generic_groups.h"

namespace quorvane {

std::string trim_spaces(std::string_view text) {
  // std::isspace is undefined for negative char values, hence the casts. All-white text ends with
  // begin == end and gives an empty string.
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string element_list_text(const std::vector<int32_t>& elements) {
  std::string out;
  for (size_t i = 0; i < elements.size(); ++i) {
    if (i) out += ",";
    out += element_symbol(elements[i]);
  }
  return out;
}

// On failure the vector keeps the pieces read so far, so use it only after a true result.
bool parse_element_list(std::string_view text, std::vector<int32_t>& elements) {
  elements.clear();
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string piece =
        trim_spaces(text.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                       : comma - start));
    const int z = piece.empty() ? 0 : element_number(piece);
    if (z == 0) return false;
    // Duplicates keep their first place: "N,O,N" gives 7, 8.
    if (std::find(elements.begin(), elements.end(), z) == elements.end()) elements.push_back(z);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return !elements.empty();
}

std::string format_atom_query(const AtomQuery& query) {
  switch (query.kind) {
    case 1: {
      if (query.r_numbers.empty()) return "R";
      std::string out;
      for (size_t i = 0; i < query.r_numbers.size(); ++i) {
        if (i) out += ",";
        out += "R" + std::to_string(query.r_numbers[i]);
      }
      return out;
    }
    case 2: return query.group_label;
    case 3: return (query.negated ? "[NOT " : "[") + element_list_text(query.elements) + "]";
    case 4: return "[" + query.smarts + "]";
    default: return "*";
  }
}

std::string query_atom_label(const MoleculeGraph& graph, int32_t atom) {
  if (!graph.is_atom_live(atom)) return {};
  auto q = graph.atom_queries.find(atom);
  if (q != graph.atom_queries.end()) return format_atom_query(q->second);
  if (graph.atoms[size_t(atom)].elem != 0) return {};
  // An element-0 atom with one neighbour, where some S-group holds the neighbour but not the atom,
  // is the open end of a crossing bond and stays blank instead of showing "*".
  if (!graph.polymer_sgroups.empty()) {
    const std::vector<int32_t> nbrs = graph.neighbors(atom);
    if (nbrs.size() == 1) {
      for (const PolymerSGroup& s : graph.polymer_sgroups) {
        const bool has_neighbour =
            std::find(s.atoms.begin(), s.atoms.end(), nbrs[0]) != s.atoms.end();
        const bool has_atom = std::find(s.atoms.begin(), s.atoms.end(), atom) != s.atoms.end();
        if (has_neighbour && !has_atom) return {};
      }
    }
  }
  return "*";
}

std::string bond_query_label(const BondQuery& query) {
  std::string out;
  switch (query.kind) {
    case 1: out = "S/D"; break;
    case 2: out = "S/A"; break;
    case 3: out = "D/A"; break;
    case 4: out = "Any"; break;
    case 5: out = query.smarts; break;
    default: break;
  }
  if (query.topology == 1 || query.topology == 2) {
    // The space only separates two parts; a query with topology alone gives plain "Rng" or "Chn".
    if (!out.empty()) out += " ";
    out += query.topology == 1 ? "Rng" : "Chn";
  }
  return out;
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// "R1,R12,R3" with an optional "," at the very end; numbers 1 to 32.
bool parse_r_numbers(const std::string& t, std::vector<int32_t>& numbers) {
  size_t i = 0;
  while (i < t.size()) {
    if (t[i] != 'R') return false;
    ++i;
    size_t digits = 0;
    int value = 0;
    // Stopping after three digits keeps value below 1000, so a long number cannot overflow it.
    // "R123" then fails on its digit count and "R33" on the range.
    while (i < t.size() && is_digit(t[i]) && digits < 3) {
      value = value * 10 + (t[i] - '0');
      ++i;
      ++digits;
    }
    if (digits == 0 || digits > 2 || value < 1 || value > 32) return false;
    numbers.push_back(value);
    // With a closing comma the loop ends by its own condition instead, so "R1," passes while
    // "R1,,R2" fails at the 'R' test.
    if (i == t.size()) break;
    if (t[i] != ',') return false;
    ++i;
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return !numbers.empty();
}

}  // namespace

bool parse_atom_query_text(std::string_view text, AtomQuery& query) {
  std::string t = trim_spaces(text);
  if (t.empty()) return false;
  // Text starting with 'R' is decided in this branch alone and never reaches the group lookup. A
  // bare "R" gives an empty number list.
  if (t[0] == 'R') {
    std::vector<int32_t> numbers;
    if (t != "R" && !parse_r_numbers(t, numbers)) return false;
    query = AtomQuery{};
    query.kind = 1;
    query.r_numbers = std::move(numbers);
    return true;
  }
  if (find_generic_group(t)) {
    query = AtomQuery{};
    query.kind = 2;
    query.group_label = t;
    return true;
  }
  bool negated = false;
  // White space or "[" must follow NOT, so a longer word starting with these letters is not taken
  // as a negation.
  if (t.size() > 3 && t.compare(0, 3, "NOT") == 0 &&
      (std::isspace(static_cast<unsigned char>(t[3])) || t[3] == '[')) {
    t = trim_spaces(std::string_view(t).substr(3));
    negated = true;
  } else if (t.compare(0, 2, "![") == 0) {
    t = t.substr(1);
    negated = true;
  }
  if (t.size() <= 2 || t.front() != '[' || t.back() != ']') return false;
  std::string inside = trim_spaces(std::string_view(t).substr(1, t.size() - 2));
  // Reads the formatter's own form "[NOT N,O]". An outer negation skips this step, so "![NOT N]"
  // fails as an element list and is rejected.
  if (!negated && inside.compare(0, 4, "NOT ") == 0) {
    inside = trim_spaces(std::string_view(inside).substr(4));
    negated = true;
  }
  if (inside.empty()) return false;
  std::vector<int32_t> elements;
  // The element list is tried first: "[Cl,Br]" becomes kind 3, while "[#6;R2]" falls through to
  // kind 4.
  if (parse_element_list(inside, elements)) {
    query = AtomQuery{};
    query.kind = 3;
    query.elements = std::move(elements);
    query.negated = negated ? 1 : 0;
    return true;
  }
  // The formatter writes the negated flag for element lists only, so negated SMARTS is refused.
  if (negated) return false;
  query = AtomQuery{};
  query.kind = 4;
  query.smarts = std::move(inside);
  return true;
}

void store_atom_query(MoleculeGraph& graph, int32_t atom, const AtomQuery& query) {
  if (!graph.is_atom_live(atom)) return;
  AtomRecord& rec = graph.atoms[size_t(atom)];
  rec.elem = 0;
  rec.iso = 0;
  rec.charge = 0;
  rec.radical = 0;
  rec.explicit_h = -1;
  rec.chirality = 0;
  rec.aromatic = 0;
  graph.atom_queries[atom] = query;
}

std::string rgroup_row_legend(const RGroupRow& row) {
  std::vector<std::pair<std::string, std::vector<int32_t>>> groups;
  for (const auto& entry : row.values) {
    const std::string& text = entry.second;
    if (text.empty()) continue;
    // A linear search keeps groups in order of first appearance: Me, Et, Me for R1 to R3 gives "R1
    // = R3 = Me, R2 = Et".
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const auto& g) { return g.first == text; });
    if (it == groups.end())
      groups.push_back({text, {entry.first}});
    else
      it->second.push_back(entry.first);
  }
  std::string out;
  for (size_t i = 0; i < groups.size(); ++i) {
    if (i) out += ", ";
    for (int32_t n : groups[i].second) out += "R" + std::to_string(n) + " = ";
    out += groups[i].first;
  }
  return out;
}

}  // namespace quorvane
