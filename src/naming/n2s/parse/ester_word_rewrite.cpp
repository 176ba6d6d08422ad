/*
 * Turns an alcohol followed by ester words, each with its locants, into one substitutive name, so
 * that "cholest-5-en-3beta-ol 3-acetate" has its acetate read as an acetyloxy prefix at 3beta on
 * "cholest-5-ene". The first word is the alcohol. Each later word is split into locants and
 * acylate, and each locant is then taken out of the alcohol's hydroxy list or "ol" ending. The
 * alcohol shrinks from word to word, so a later ester sees what the earlier ones left. An empty
 * result means that the name was refused.
 */
#include <regex>

#include "naming/n2s/parse/name_rewrites.h"
#include "naming/n2s/parse/word_trees.h"

namespace quorvane::naming {
namespace {

const std::regex& acylate_word() {
  static const std::regex r("((?:\\d+[a-z]?'*(?:alpha|beta)?,)*\\d+[a-z]?'*(?:alpha|beta)?)-(.+)", std::regex::ECMAScript);
  return r;
}
// Group 1 keeps the character before the locants and group 4 the hyphen after "hydroxy", because
// drop_alcohol_locant has to put them back or drop them.
const std::regex& hydroxy_list() {
  static const std::regex r(
      "(^|[^A-Za-z0-9'])((?:\\d+[a-z]?'*(?:alpha|beta)?,)*\\d+[a-z]?'*(?:alpha|beta)?)-"
      "(di|tri|tetra|penta|hexa|hepta|octa)?-?hydroxy(-?)",
      std::regex::ECMAScript);
  return r;
}
const std::regex& ol_ending() {
  static const std::regex r("-((?:\\d+[a-z]?'*(?:alpha|beta)?,)*\\d+[a-z]?'*(?:alpha|beta)?)-"
                            "(di|tri|tetra|penta|hexa|hepta|octa)?ol$",
                            std::regex::ECMAScript);
  return r;
}
// Detects an "ol" that ends the name or stands before a hyphen. An "ol" inside a word, as in
// "prednisolone", does not count.
const std::regex& ol_test() {
  static const std::regex r("ol(-|$)", std::regex::ECMAScript);
  return r;
}

constexpr const auto& kPlain = kPlainMultipliers;
constexpr const auto& kBis = kGroupMultipliers;

bool ends_with(std::string_view t, std::string_view s) { return t.size() >= s.size() && t.substr(t.size() - s.size()) == s; }
bool starts_with(std::string_view t, std::string_view s) { return t.substr(0, s.size()) == s; }

std::string write_pairs(const std::vector<LocantPair>& pairs) {
  std::string out;
  for (size_t i = 0; i < pairs.size(); ++i) out += (i ? "," : "") + pairs[i].locant + pairs[i].suffix;
  return out;
}

// Removes the pair whose locant is the given one; false when none has it.
bool remove_pair(std::vector<LocantPair>& pairs, const std::string& locant, std::string& suffix) {
  for (size_t i = 0; i < pairs.size(); ++i)
    if (pairs[i].locant == locant) {
      suffix = pairs[i].suffix;
      pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  return false;
}

}  // namespace

// Digits and primes make the locant and the rest of the item its suffix: "3,17beta" gives {"3",
// ""} and {"17", "beta"}. Locants are compared without the suffix, which lets an ester's "17" find
// the alcohol's "17beta".
std::vector<LocantPair> split_locant_list(std::string_view text) {
  std::vector<LocantPair> out;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(',', start);
    const std::string_view item = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    size_t d = 0;
    while (d < item.size() && ((item[d] >= '0' && item[d] <= '9') || item[d] == '\'')) ++d;
    out.push_back({std::string(item.substr(0, d)), std::string(item.substr(d))});
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

// The "oate" test must come first, since such words also end in "ate": "butanoate" gives
// "butanoyl". The listed stems take a bare "yl" ("chloroacetate" gives "chloroacetyl") and other
// stems take "oyl". A word without "ate" gives an empty string, which the caller treats as a
// refusal.
std::string acylate_to_acyl(std::string_view word) {
  if (word.size() > 4 && ends_with(word, "oate")) return std::string(word.substr(0, word.size() - 4)) + "oyl";
  if (word.size() <= 3 || !ends_with(word, "ate")) return {};
  const std::string stem(word.substr(0, word.size() - 3));
  for (const char* s : {"acet", "propion", "butyr", "isobutyr", "valer", "isovaler", "form"})
    if (ends_with(stem, s)) return stem + "yl";
  return stem + "oyl";
}

// Tries the first hydroxy list, then the "ol" ending. When it returns false the alcohol is
// unchanged, as it is assigned only after the last check.
bool drop_alcohol_locant(std::string& alcohol, const LocantPair& pair, std::string& suffix) {
  std::smatch m;
  bool hydroxy = false;
  std::vector<LocantPair> pairs;
  if (std::regex_search(alcohol, m, hydroxy_list())) {
    pairs = split_locant_list(m[2].str());
    if (remove_pair(pairs, pair.locant, suffix)) hydroxy = true;
  }
  if (!hydroxy) {
    if (!std::regex_search(alcohol, m, ol_ending())) return false;
    pairs = split_locant_list(m[1].str());
    if (!remove_pair(pairs, pair.locant, suffix)) return false;
  }
  // The number of locants left indexes kPlain, so it is held to eight at most.
  if (pairs.size() >= 9) return false;
  const std::string r = write_pairs(pairs);
  const size_t count = pairs.size();
  const size_t at = size_t(m.position(0));
  if (!hydroxy) {
    const std::string head = alcohol.substr(0, at);
    if (count > 0) {
      alcohol = head + "-" + r + "-" + kPlain[count] + "ol";
    } else {
      alcohol = head;
      // With no "ol" left the parent name gets back its final "e": "cholest-5-en" becomes
      // "cholest-5-ene".
      if (head.size() >= 2 && (ends_with(head, "en") || ends_with(head, "yn") || ends_with(head, "an"))) alcohol += "e";
    }
    return true;
  }
  // If no locant is left, the trailing hyphen goes too: "17-hydroxy-3-oxo" becomes "3-oxo". The
  // match holds iterators into the alcohol, so everything read from it must be read before the
  // assignment below.
  std::string replacement = m[1].str();
  if (count > 0) replacement += r + "-" + kPlain[count] + "hydroxy" + m[4].str();
  alcohol = alcohol.substr(0, at) + replacement + alcohol.substr(at + size_t(m.length(0)));
  return true;
}

std::string ester_word_rewrite(std::string_view name) {
  if (name.size() > kMaxNameLength) return {};
  // Two spaces in a row produce an empty word, which fails the acylate pattern and refuses the
  // name.
  std::vector<std::string> words;
  size_t start = 0;
  while (true) {
    const size_t at = name.find(' ', start);
    words.emplace_back(name.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  if (words.size() < 2) return {};
  std::string alcohol = words[0];
  if (alcohol.size() >= 4 && ends_with(alcohol, "acid")) return {};
  std::vector<std::string> prefixes;
  for (size_t w = 1; w < words.size(); ++w) {
    std::smatch m;
    if (!std::regex_match(words[w], m, acylate_word())) return {};
    std::vector<LocantPair> pairs = split_locant_list(m[1].str());
    const size_t n = pairs.size();
    if (n >= 9) return {};
    std::string acylate = m[2].str();
    // The multiplier has to agree with the number of locants. For two to six locants, either the
    // group form with its brackets or the plain form is stripped, and a word with neither is
    // refused.
    if (n == 1 && acylate.size() > 2 && acylate.front() == '(' && acylate.back() == ')') {
      acylate = acylate.substr(1, acylate.size() - 2);
    } else if (n >= 2 && n <= 6) {
      const std::string bis = std::string(kBis[n]) + "(";
      if (starts_with(acylate, bis) && acylate.back() == ')') acylate = acylate.substr(bis.size(), acylate.size() - bis.size() - 1);
      else if (starts_with(acylate, kPlain[n])) acylate = acylate.substr(std::string(kPlain[n]).size());
      else return {};
    }
    if (acylate.empty() || acylate[0] == '(' || acylate[0] == '-') return {};
    const std::string acyl = acylate_to_acyl(acylate);
    if (acyl.empty()) return {};
    for (LocantPair& pair : pairs) {
      std::string removed;
      if (!drop_alcohol_locant(alcohol, pair, removed)) {
        // A locant that the alcohol does not show is accepted only if no "hydroxy" or "ol" ending
        // remains, as with "prednisolone 21-acetate". Otherwise the ester would sit beside a
        // hydroxy group it does not match.
        if ((alcohol.size() >= 7 && alcohol.find("hydroxy") != std::string::npos) || std::regex_search(alcohol, ol_test()))
          return {};
      } else if (pair.suffix.empty()) {
        // A suffix written in the ester word wins; otherwise the one removed from the alcohol
        // moves over, so "3beta-ol" with "3-acetate" keeps its beta.
        pair.suffix = removed;
      }
    }
    prefixes.push_back(write_pairs(pairs) + "-" + kBis[n < 9 ? n : 0] + "(" + acyl + "oxy)");
  }
  // A leading bracket up to the first ")-" stays in front of the new prefixes, so "(3beta)-" still
  // opens the name.
  std::string stereo;
  std::string core = alcohol;
  if (!alcohol.empty() && alcohol[0] == '(') {
    const size_t close = alcohol.find(")-");
    if (close != std::string::npos) {
      stereo = alcohol.substr(0, close + 2);
      core = alcohol.substr(close + 2);
    }
  }
  if (core.empty()) return {};
  std::string out = stereo;
  for (size_t i = 0; i < prefixes.size(); ++i) out += (i ? "-" : "") + prefixes[i];
  const bool letter = (core[0] >= 'A' && core[0] <= 'Z') || (core[0] >= 'a' && core[0] <= 'z');
  // A core that starts with a digit or bracket needs a hyphen after the last prefix; a letter
  // follows directly.
  if (!letter) out += "-";
  return out + core;
}

}  // namespace quorvane::naming
