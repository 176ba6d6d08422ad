/*
 * Turns ethers written with an oxygen locant into bracketed prefixes, so "3-O-methylglucose" gives
 * "3-(methyloxy)glucose". The search takes the first "-O-" with a usable locant before it, tries
 * the "yl" endings after it as the end of the ether's group, and runs again on each result to
 * convert the next "-O-". For each reading, a hydroxy listed at the same position is removed,
 * because the ether stands in its place.
 */
#include <regex>

#include "naming/n2s/parse/name_rewrites.h"
#include "naming/n2s/parse/word_trees.h"

namespace quorvane::naming {
namespace {

// Group 1 is the character before the list, or nothing at the start of the searched range; it
// stops the digits from being the tail of a longer locant, and the caller must put it back. The
// multiplier word is matched but not compared with the number of locants.
const std::regex& hydroxy_list_pattern() {
  static const std::regex r(
      "(^|[^A-Za-z0-9'])((?:\\d+[a-z]?(?:alpha|beta)?,)*\\d+[a-z]?(?:alpha|beta)?)-"
      "(di|tri|tetra|penta|hexa|hepta)?hydroxy-?",
      std::regex::ECMAScript);
  return r;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

const char* hydroxy_multiplier(size_t n) {
  static constexpr const char* kNames[] = {"", "", "di", "tri", "tetra", "penta", "hexa", "hepta"};
  return n < 8 ? kNames[n] : "";
}

std::vector<std::string> split_commas(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t at = s.find(',', start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

}  // namespace

// Walks back from pos, the hyphen of "-O-", over an optional "alpha" or "beta" and then over
// digits: "3beta-O-" gives the index of the 3. The result is -1 when no digit is there, which
// includes a primed locant such as "2'", or when a letter precedes the digits, as in "N3-O-".
int o_locant_start(std::string_view name, size_t pos) {
  size_t s = pos;
  for (std::string_view greek : {std::string_view("alpha"), std::string_view("beta")}) {
    if (pos > greek.size() && name.substr(pos - greek.size(), greek.size()) == greek &&
        is_digit(name[pos - greek.size() - 1])) {
      s = pos - greek.size();
      break;
    }
  }
  while (s > 0 && is_digit(name[s - 1])) --s;
  if (s == pos) return -1;
  if (s == 0) return 0;
  if (is_letter(name[s - 1])) return -1;
  return int(s);
}

// Removes the first hydroxy locant equal to digits and rebuilds the multiplier from the locants
// left: with "3", "2,3-dihydroxybutane" becomes "2-hydroxybutane". Text coming back unchanged
// means nothing was removed. The suffix is written only when a locant is found, and receives its
// "alpha" or "beta" ending if it has one.
std::string drop_hydroxy_locant(std::string_view text_view, std::string_view digits, std::string& suffix) {
  const std::string text(text_view);
  if (text.size() > kMaxNameLength) return text;
  size_t from = 0;
  while (from <= text.size()) {
    std::smatch m;
    const auto begin = text.cbegin() + static_cast<std::ptrdiff_t>(from);
    if (!std::regex_search(begin, text.cend(), m, hydroxy_list_pattern())) return text;
    const size_t match_start = from + size_t(m.position(0));
    const size_t match_end = match_start + size_t(m.length(0));
    std::vector<std::string> items = split_commas(m[2].str());
    size_t chosen = items.size();
    for (size_t k = 0; k < items.size(); ++k) {
      size_t d = 0;
      while (d < items[k].size() && is_digit(items[k][d])) ++d;
      const std::string rest = items[k].substr(d);
      if (items[k].substr(0, d) == digits && (rest.empty() || rest == "alpha" || rest == "beta")) {
        chosen = k;
        break;
      }
    }
    if (chosen == items.size()) {
      if (match_end == from) return text;  // an empty match cannot make progress
      // The match may have consumed the hyphen before the next list, as in "2-hydroxy-3-hydroxy";
      // a new search starting here lets the ^ in the pattern accept that list without a separator.
      from = match_end;
      continue;
    }
    {
      size_t d = 0;
      while (d < items[chosen].size() && is_digit(items[chosen][d])) ++d;
      suffix = items[chosen].substr(d);
    }
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(chosen));
    if (items.size() >= 8) return text;
    std::string replacement;
    if (!items.empty()) {
      for (size_t k = 0; k < items.size(); ++k) replacement += (k ? "," : "") + items[k];
      replacement += std::string("-") + hydroxy_multiplier(items.size()) + "hydroxy";
      if (text[match_end - 1] == '-') replacement += "-";
    }
    const size_t group1_end = match_start + size_t(m.length(1));
    return text.substr(0, group1_end) + replacement + text.substr(match_end);
  }
  return text;
}

std::vector<std::string> o_locant_rewrites(std::string_view name) {
  std::vector<std::string> out;
  if (name.size() <= 3 || name.size() > kMaxNameLength) return out;
  size_t i = 0;
  int b = -1;
  for (; i + 3 < name.size(); ++i) {
    if (name.substr(i, 3) != "-O-") continue;
    b = o_locant_start(name, i);
    if (b >= 0) break;
  }
  if (b < 0) return out;
  const std::string locant0(name.substr(size_t(b), i - size_t(b)));
  std::string digits;
  for (char c : locant0)
    if (is_digit(c)) digits += c;
  bool digits_only = true;
  for (char c : locant0) digits_only = digits_only && is_digit(c);
  const size_t a = i + 3;
  // Going from the right tries the longest group first. "2-O-ethyl-3-O-methylglucose" thus first
  // takes "ethyl-3-O-methyl" as the group, and only the second candidate is
  // "2-(ethyloxy)-3-(methyloxy)glucose".
  for (size_t j = name.size() - 1; j > a; --j) {
    if (!(name.substr(j - 2, 2) == "yl" && (name[j] == '-' || is_letter(name[j])))) continue;
    const std::string group(name.substr(a, j - a));
    std::string rest(name.substr(j));
    if (!rest.empty() && rest[0] == '-') rest.erase(0, 1);
    if (group.empty() || rest.empty()) continue;
    std::string prefix(name.substr(0, size_t(b)));
    std::string suffix;
    // The prefix is searched only if the rest came back unchanged, so one ether removes at most
    // one hydroxy locant.
    const std::string r = drop_hydroxy_locant(rest, digits, suffix);
    if (r != rest) rest = r;
    else prefix = drop_hydroxy_locant(prefix, digits, suffix);
    std::string locant = locant0;
    // The removed hydroxy may have carried the configuration: "3-O-methyl" with "3beta-hydroxy"
    // gives the locant "3beta". A locant that has its own Greek ending keeps it.
    if (!suffix.empty() && digits_only) locant += suffix;
    if (!rest.empty() && rest[0] == '-') rest.erase(0, 1);
    if (rest.empty()) continue;
    const std::string joint = (is_digit(rest[0]) || rest[0] == '(' || rest[0] == '[') ? "-" : "";
    const std::string candidate = prefix + locant + "-(" + group + "oxy)" + joint + rest;
    // The candidate holds one "-O-" fewer, so the recursion ends. An empty answer means nothing
    // further could be converted, and the candidate itself is kept.
    const std::vector<std::string> sub = o_locant_rewrites(candidate);
    if (sub.empty()) {
      out.push_back(candidate);
      if (out.size() == 6) return out;
    } else {
      for (const std::string& s : sub) {
        out.push_back(s);
        if (out.size() == 6) return out;
      }
    }
  }
  return out;
}

}  // namespace quorvane::naming
