/*
 * Builds the hydrogen part of a ring parent's name from the citations in NameParts, by matching
 * and rewriting the front of the text. apply_hydro_and_indicated_hydrogen puts the indicated and
 * hydro groups before the parent. apply_added_hydrogen_text then takes locants out of that front
 * group and sets them behind the suffix locant, so it has to run second. Both get their locant
 * order from sorted_unique_locants.
 */
#include "naming/oc/components/hydrogen_texts.h"

#include <algorithm>
#include <regex>
#include <set>

#include "naming/oc/base/name_text.h"

namespace quorvane::naming::oc {
namespace {

// The match takes in the closing hyphen, so cutting its length off "1H-indene" leaves "indene".
const std::regex& indicated_group() {
  static const std::regex re("^(\\d+[a-z]?H(?:,\\d+[a-z]?H)*)-", std::regex::ECMAScript);
  return re;
}

// Group 1 is the optional hydro prefix with locants and closing hyphen, group 2 the indicated
// hydrogen: "3,4-dihydro-1H-quinolin" gives "3,4-dihydro-" and "1H". A hydro prefix without
// locants, as in "octahydro-1H-indene", does not match.
const std::regex& hydro_lead() {
  static const std::regex re(
      "^((?:\\d+[a-z]?(?:,\\d+[a-z]?)*-(?:di|tetra|hexa|octa|deca|dodeca|tetradeca|hexadeca)hydro-)?)(\\d+[a-z]?H(?:,\\d+"
      "[a-z]?H)*)-",
      std::regex::ECMAScript);
  return re;
}

// The locants must stand between two hyphens, as in "-2-one"; other suffixes offer no place for
// added hydrogen.
const std::regex& suffix_locants() {
  static const std::regex re("^-(\\d+[a-z]?(?:,\\d+[a-z]?)*)-", std::regex::ECMAScript);
  return re;
}

std::string joined(const std::vector<std::string>& items, const std::string& each, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? separator : "") + items[i] + each;
  return out;
}

bool starts_with_digit(const std::string& s) { return !s.empty() && s[0] >= '0' && s[0] <= '9'; }

}  // namespace

std::vector<ChargedAtom> nitrogen_attached_items(const NameParts& parts) {
  std::vector<ChargedAtom> out;
  for (const ChargedAtom& c : parts.charged_atoms)
    if (c.symbol == "N" && c.charge > 0) out.push_back(c);
  return out;
}

std::string strip_indicated_hydrogen_prefix(const std::string& text) {
  std::smatch m;
  if (!std::regex_search(text, m, indicated_group())) return text;
  return text.substr(size_t(m.length(0)));
}

std::vector<std::string> sorted_unique_locants(const std::vector<std::string>& locants) {
  std::vector<std::string> out;
  for (const std::string& l : locants)
    if (std::find(out.begin(), out.end(), l) == out.end()) out.push_back(l);
  std::sort(out.begin(), out.end());  // equal keys keep plain text order
  std::stable_sort(out.begin(), out.end(),
                   [](const std::string& a, const std::string& b) { return locant_sort_key(a) < locant_sort_key(b); });
  return out;
}

std::string apply_hydro_and_indicated_hydrogen(const NameParts& parts, std::string text) {
  std::vector<std::string> additive, indicated;
  for (const HydrogenCitation& op : parts.hydrogen_citations) {
    if (op.citation == "additive_hydrogen") additive.insert(additive.end(), op.locants.begin(), op.locants.end());
    if (op.citation == "indicated_hydrogen") indicated.insert(indicated.end(), op.locants.begin(), op.locants.end());
  }
  // The record's own locants stand in when no citation gives indicated hydrogen; the two sources
  // are not merged.
  if (indicated.empty()) indicated = parts.indicated_h_locants;
  if (additive.empty() && indicated.empty()) return text;
  const std::vector<ChargedAtom> cations = nitrogen_attached_items(parts);
  if (!cations.empty()) {
    // The locant of a positive nitrogen is dropped here: with such a nitrogen at 1, the locants 1
    // and 3 leave "3H-".
    indicated.erase(std::remove_if(indicated.begin(), indicated.end(),
                                   [&](const std::string& l) {
                                     return std::any_of(cations.begin(), cations.end(),
                                                        [&](const ChargedAtom& c) { return c.locant == l; });
                                   }),
                    indicated.end());
    if (additive.empty() && indicated.empty()) return text;
  }
  if (!indicated.empty()) {
    const std::vector<std::string> i = sorted_unique_locants(indicated);
    // A group already in front is cut first, so "1H-indene" with locant 2 becomes "2H-indene", not
    // "2H-1H-indene".
    text = joined(i, "H", ",") + "-" + strip_indicated_hydrogen_prefix(text);
  }
  if (!additive.empty()) {
    const std::vector<std::string> a = sorted_unique_locants(additive);
    const int n = int(a.size());
    const std::string word = multiply_prefix("hydro", n, false);
    const std::string joint = needs_hyphen_join(word, text) ? "-" : "";
    const int from_template = parts.has_retained_template ? parts.retained_template.hydrogen_position_count : 0;
    const int m = std::max(int(sorted_unique_locants(indicated).size()), from_template);
    // Hydro locants are left out when hydro and indicated positions together fill the parent: with
    // 9 atoms, 8 hydro and 1 indicated give "octahydro-1H-indene", while 2 and 1 give
    // "2,3-dihydro-1H-indene". A text starting with "spiro[" keeps its locants.
    if (m + n == parts.parent_atom_count && text.rfind("spiro[", 0) != 0) {
      text = word + joint + text;
    } else {
      text = joined(a, "", ",") + "-" + word + joint + text;
    }
  }
  return text;
}

// With added hydrogen at 1, "3,4-dihydro-1H-quinolin" and "-2-one" become "3,4-dihydroquinolin"
// and "-2(1H)-one".
void apply_added_hydrogen_text(const NameParts& parts, std::string& parent, std::string& suffix) {
  std::vector<std::string> added;
  for (const HydrogenCitation& op : parts.hydrogen_citations)
    if (op.kind == "added_hydrogen") added.insert(added.end(), op.locants.begin(), op.locants.end());
  const std::vector<std::string> a = sorted_unique_locants(added);
  if (a.empty()) return;
  const std::string h = joined(a, "H", ",");
  std::smatch lead;
  if (!std::regex_search(parent, lead, hydro_lead())) return;
  std::vector<std::string> remaining;
  int count = 0;
  const std::string group = lead.str(2);
  for (size_t start = 0; start <= group.size();) {
    // For the last piece find gives npos, which min turns into the end of the group; start then
    // passes the size and the loop ends.
    const size_t comma = std::min(group.find(',', start), group.size());
    const std::string piece = group.substr(start, comma - start);
    const std::string locant = !piece.empty() && piece.back() == 'H' ? piece.substr(0, piece.size() - 1) : piece;
    if (std::find(a.begin(), a.end(), locant) != a.end()) {
      ++count;
    } else {
      remaining.push_back(piece);
    }
    start = comma + 1;
  }
  // Unless the front group held every added locant, nothing moves; otherwise the suffix would cite
  // hydrogen that was not taken from the front.
  if (count != int(a.size())) return;
  std::smatch s;
  if (!std::regex_search(suffix, s, suffix_locants())) return;
  std::string head = lead.str(1);
  const std::string rest = parent.substr(size_t(lead.length(0)));
  if (!remaining.empty()) {
    // The pieces left over still carry their H, so none is appended: moving 1 out of "1H,3H"
    // leaves "3H-".
    head += joined(remaining, "", ",") + "-";
  } else if (!head.empty() && !starts_with_digit(rest)) {
    head.pop_back();  // "dihydro-" joins a parent that starts with a letter
  }
  const std::string new_parent = head + rest;
  const std::string new_suffix = "-" + s.str(1) + "(" + h + ")-" + suffix.substr(size_t(s.length(0)));
  parent = new_parent;
  suffix = new_suffix;
}

}  // namespace quorvane::naming::oc
