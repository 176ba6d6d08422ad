// Random edits of a text for the reader fuzz tests: one to four insertions,
// deletions, byte flips, truncations, repeats or replacements, drawing inserted
// characters from `alphabet`.
#pragma once

#include <random>
#include <string>

namespace quorvane::test {

inline std::string mutate_text(std::string s, std::mt19937& rng, const std::string& alphabet) {
  const int edits = 1 + int(rng() % 4);
  for (int e = 0; e < edits; ++e) {
    const size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
    switch (rng() % 6) {
      case 0: s.insert(s.begin() + long(at), alphabet[rng() % alphabet.size()]); break;
      case 1: if (at < s.size()) s.erase(at, 1); break;
      case 2: if (at < s.size()) s[at] = char(rng() & 0xFF); break;
      case 3: s = s.substr(0, at); break;
      case 4: if (at < s.size()) s.insert(at, s.substr(at, 1 + rng() % 8)); break;
      default: if (at < s.size()) s[at] = alphabet[rng() % alphabet.size()]; break;
    }
  }
  return s;
}

}  // namespace quorvane::test
