// Stereodescriptor texts of names, (2R,3S), (1R*,2S*), rel-(1R,2S), (2R)-and-(2S),
// (5alphaH), (M), read into descriptor records.
#include <cctype>
#include <stdexcept>

#include "naming/n2s/stereo/name_stereo.h"

namespace quorvane::naming {
namespace {

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Folds the text alone, so word must be given in lower case. The length test comes before the
// read, so a text that ends early is a mismatch.
bool starts_with_ci(const std::string& s, size_t at, const char* word) {
  for (size_t i = 0; word[i]; ++i)
    if (at + i >= s.size() || std::tolower(static_cast<unsigned char>(s[at + i])) != word[i]) return false;
  return true;
}

void drop_leading_hyphen(std::string& s) {
  if (!s.empty() && s[0] == '-') s.erase(0, 1);
}

struct SuffixRow {
  const char* suffix;
  char letter;
  uint8_t group;
};
// Rows are tried from the top and the first matching ending wins, so RS, R/S and RANDS must stand
// above S: otherwise 2RS would match S and leave 2R as its locant. Endings are in upper case to
// match the folded piece, and group uses the numbers of strip_rac_rel_prefix, 1 for rac and 2 for
// rel.
constexpr SuffixRow kSuffixes[] = {
    {"ALPHAH", 'A', 0}, {"BETAH", 'B', 0}, {"ALPHA", 'a', 0}, {"BETA", 'b', 0}, {"XI", 'x', 0},
    {"RANDS", 'R', 1},  {"SANDR", 'S', 1}, {"RORS", 'R', 2},  {"SORR", 'S', 2}, {"R^*", 'R', 2},
    {"S^*", 'S', 2},    {"R*", 'R', 2},    {"S*", 'S', 2},    {"R/S", 'R', 1},  {"S/R", 'S', 1},
    {"RS", 'R', 1},     {"SR", 'S', 1},    {"R", 'R', 0},     {"S", 'S', 0},    {"E", 'E', 0},
    {"Z", 'Z', 0}};

bool is_set_aside(const std::string& p) {
  for (const char* t : {"M", "P", "Ra", "Sa", "Rp", "Sp"})
    if (p == t) return true;
  return false;
}

// 4''a becomes 4a''.
std::string letter_before_primes(const std::string& q) {
  size_t i = 0;
  while (i < q.size() && std::isdigit(static_cast<unsigned char>(q[i]))) ++i;
  size_t j = i;
  while (j < q.size() && q[j] == '\'') ++j;
  // Anything but digits, then primes, then one closing lower-case letter is returned as it stands,
  // so 4a'' and 4' pass unchanged.
  if (i == 0 || j == i || j + 1 != q.size() || !std::islower(static_cast<unsigned char>(q[j]))) return q;
  return q.substr(0, i) + q[j] + q.substr(i, j - i);
}

}  // namespace

// Cuts the prefix from s in place and returns 2 for rel, 1 for rac, or 0 with s untouched; the
// number later serves as a descriptor group.
int strip_rac_rel_prefix(std::string& s) {
  if (s.size() >= 3 && starts_with_ci(s, 0, "rel")) {
    s.erase(0, 3);
    drop_leading_hyphen(s);
    return 2;
  }
  if (s.size() >= 3 && starts_with_ci(s, 0, "rac")) {
    size_t word = 3;
    // emic is tried before em because it begins with em: in the other order racemic would lose
    // five letters and leave ic.
    if (starts_with_ci(s, 3, "emic"))
      word = 7;
    else if (starts_with_ci(s, 3, "em"))
      word = 5;
    if (word < s.size() && s[word] == '.') ++word;
    s.erase(0, word);
    drop_leading_hyphen(s);
    return 1;
  }
  return 0;
}

// Folds two alternative brackets into one that the suffix table can read: (2R,3S)-and-(2S,3R)
// becomes (2RS,3SR), and (2R)-or-(2S) becomes (2R*). Text without this pattern comes back
// unchanged; brackets of unequal length cannot be paired by character and throw.
std::string merge_alternative_brackets(const std::string& t) {
  const size_t n = t.size();
  if (n < 3) return t;
  size_t j = std::string::npos;
  for (size_t i = 1; i + 1 < n; ++i)
    if (t[i] == ')') {
      j = i;
      break;
    }
  if (j == std::string::npos) return t;
  const std::string a = t.substr(1, j - 1);
  size_t k = j + 1;
  if (k < n - 1 && t[k] == '-') k = j + 2;
  bool is_and;
  if (n >= k + 3 && starts_with_ci(t, k, "and"))
    is_and = true;
  else if (n >= k + 2 && starts_with_ci(t, k, "or"))
    is_and = false;
  else
    return t;
  size_t open = std::string::npos;
  for (size_t i = k; i + 1 < n; ++i)
    if (t[i] == '(') {
      open = i;
      break;
    }
  if (open == std::string::npos) return t;
  size_t close = t.find(')', open + 1);
  if (close == std::string::npos || close > n - 1) close = n - 1;
  const std::string b = t.substr(open + 1, close - open - 1);
  if (a.size() != b.size())
    throw std::runtime_error("Alternative stereochemistry brackets are different lengths: " + a + " " + b);
  std::string out = "(";
  for (size_t i = 0; i < a.size(); ++i) {
    out += a[i];
    if (b[i] == a[i]) continue;
    if (std::string("ERSZrs").find(a[i]) == std::string::npos)
      throw std::runtime_error(std::string("Invalid combination of stereo brackets: ") + a[i] + " " + b[i]);
    out += is_and ? b[i] : '*';
  }
  return out + ")";
}

std::vector<std::string> split_slash_locant_list(const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& p : split_string(text, '/'))
    if (!p.empty()) out.push_back(p);
  return out;
}

void split_descriptor_text(const std::string& text, std::vector<StereoDescriptor>& out) {
  std::string piece;
  const auto flush = [&]() {
    // The whole piece is parked in locant with letter 0; parse_stereo_descriptors takes it apart
    // later.
    if (!piece.empty()) out.push_back(StereoDescriptor{piece, 0, {}, 0, 0});
    piece.clear();
  };
  for (char c : text) {
    if (c == ' ' || c == ',' || c == '-' || c == ';')
      flush();
    else
      piece += c;
  }
  flush();
}

void drop_set_aside_descriptors(std::vector<StereoDescriptor>& list) {
  std::erase_if(list, [](const StereoDescriptor& d) { return d.letter == '~'; });
}

std::vector<StereoDescriptor> parse_stereo_descriptors(const std::string& text, int* prefix_kind, bool* whole) {
  std::string s = text;
  int k = strip_rac_rel_prefix(s);
  if (prefix_kind) *prefix_kind = k;
  if (whole) *whole = false;
  s = merge_alternative_brackets(s);
  // Keeps what lies between the first opening and the last closing bracket; text without brackets
  // goes on whole.
  if (const size_t open = s.find('('); open != std::string::npos) {
    s = s.substr(open + 1);
    if (const size_t close = s.rfind(')'); close != std::string::npos) s = s.substr(0, close);
  }
  std::string c = s;
  // Works on a copy: (rac) holds nothing but the prefix and sets whole, while other text must keep
  // its characters for the split below.
  const int k2 = strip_rac_rel_prefix(c);
  if (k2 != 0 && c.empty()) {
    if (prefix_kind) *prefix_kind = k2;
    if (whole) *whole = true;
    return {};
  }
  if (k != 0 && s.empty()) {
    if (whole) *whole = true;
    return {};
  }
  std::vector<StereoDescriptor> records;
  split_descriptor_text(s, records);
  for (StereoDescriptor& r : records) {
    const std::string p = r.locant;
    r.locant.clear();
    if (is_set_aside(p)) {
      // The mark ~ keeps the record from being erased with the letter 0 ones below, and
      // drop_set_aside_descriptors finds it by the same mark.
      r.letter = '~';
      r.text = p;
      continue;
    }
    const std::string up = upper(p);
    for (const SuffixRow& row : kSuffixes) {
      const std::string suffix = row.suffix;
      if (up.size() < suffix.size() || up.compare(up.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
      const std::string q = p.substr(0, p.size() - suffix.size());
      // 5alphaH leaves 5 and gets letter A. A remainder that does not start with a digit leaves
      // letter at 0, so the record is erased at the end; the break below keeps shorter endings
      // from being tried.
      if (q.empty() || std::isdigit(static_cast<unsigned char>(q[0]))) {
        r.letter = row.letter;
        r.group = row.group;
        r.lowercase = suffix.size() == 1 && (p.back() == 'r' || p.back() == 's');
        r.locant = letter_before_primes(q);
        // A leading rel or rac replaces the table's group: rel-(1R,2S) gives both centres group 2.
        if (k != 0 && (r.letter == 'R' || r.letter == 'S')) r.group = uint8_t(k);
      }
      break;
    }
  }
  std::erase_if(records, [](const StereoDescriptor& d) { return d.letter == 0; });
  return records;
}

}  // namespace quorvane::naming
