/*
 * Gathers the charged atoms of an atom list with their locants, and supplies the text tools with
 * which a name is searched and rewritten. The replace helpers hand the match to a callback, so a
 * rule can build its new text from what it captured. Two locant orders serve different ends: one
 * ranks digits by value for printed lists, the other compares them as text for map-like keys.
 */
#include "naming/oc/ions/charge_sites.h"

#include <algorithm>
#include <cctype>

namespace quorvane::naming::oc {

std::vector<ChargeSite> collect_charge_sites(const Molecule& m, const std::vector<int>& atoms,
                                             const LocantMap& locants) {
  std::vector<ChargeSite> sites;
  for (const int a : atoms) {
    const Molecule::Atom& atom = m.atom(a);
    if (atom.charge != 0) sites.push_back({a, locants.locant_of(a), atom.symbol, atom.charge});
  }
  return sites;
}

std::string regex_escape(const std::string& text) {
  static const std::string special = "\\^$.|?*+()[]{}";
  std::string out;
  for (const char c : text) {
    // A locant spliced into a pattern must match literally: "1(10)" becomes "1\(10\)", else its
    // brackets would form a group.
    if (special.find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}

std::string regex_replace_first(const std::string& text, const std::regex& pattern,
                                const std::function<std::string(const std::smatch&)>& replacement) {
  std::smatch match;
  if (!std::regex_search(text, match, pattern)) return text;
  // The callback's text is inserted as it stands, so a "$1" in it is not expanded.
  return match.prefix().str() + replacement(match) + match.suffix().str();
}

std::string regex_replace_word_start(const std::string& text, const std::regex& pattern,
                                     const std::function<std::string(const std::smatch&, size_t)>& replacement) {
  std::string out;
  size_t copy_from = 0, start = 0;
  while (start <= text.size()) {
    std::smatch match;
    // A resumed search may look at the character before its start; otherwise "\b" would treat
    // every resume point as the start of a word.
    const auto flags = start > 0 ? std::regex_constants::match_prev_avail : std::regex_constants::match_default;
    if (!std::regex_search(text.cbegin() + std::ptrdiff_t(start), text.cend(), match, pattern, flags)) break;
    const size_t p = start + size_t(match.position(0));
    if (p > 0 && std::isalnum(static_cast<unsigned char>(text[p - 1]))) {
      start = p + 1;
      continue;
    }
    out.append(text, copy_from, p - copy_from);
    out += replacement(match, p);
    copy_from = p + size_t(match.length(0));
    // After an empty match the search moves one character on, or it would find the same place
    // forever. The skipped character is still copied, because copy_from stays behind.
    start = copy_from + (match.length(0) == 0 ? 1 : 0);
  }
  out.append(text, std::min(copy_from, text.size()), std::string::npos);
  return out;
}

bool ionic::locant_less(const std::string& a, const std::string& b) {
  const auto value = [](const std::string& x) { return is_all_digits(x) ? std::stoi(x) : 999; };
  const int va = value(a), vb = value(b);
  if (va != vb) return va < vb;
  // On equal values digits count as empty text, so "999" sorts before "N", while "2a" and "N"
  // compare as text.
  const std::string ka = is_all_digits(a) ? std::string() : a;
  const std::string kb = is_all_digits(b) ? std::string() : b;
  return ka < kb;
}

std::string join_sorted_locants(std::vector<std::string> locants) {
  std::sort(locants.begin(), locants.end(), ionic::locant_less);
  std::string out;
  for (const std::string& l : locants) out += (out.empty() ? "" : ",") + l;
  return out;
}

bool site_key_less(const std::string& a, const std::string& b) {
  const bool da = is_all_digits(a), db = is_all_digits(b);
  if (da != db) return da;
  return a < b;
}

}  // namespace quorvane::naming::oc
