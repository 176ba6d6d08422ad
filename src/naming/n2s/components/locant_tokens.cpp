// Locant texts brought into one normal form; added hydrogen (2(3H)) and bracketed
// R/S (2(R)) taken out of them as elements of their own; a lone element-symbol
// locant after a multiplier (2,3-di-O-methyl) folded into proper locants.
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "core/elements.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/components/component_generation.h"

namespace quorvane::naming {
namespace {

// Normalises locant tokens one child at a time, from left to right. A text is split at commas
// outside brackets, added hydrogen and R/S brackets are moved into elements before the locant, and
// the remaining items are normalised and joined again. A locant that comes down to one element
// symbol is then folded into the locants before it, which by then are already in normal form.
// Locants delimited by colons or semicolons are just normalised piece by piece.
bool is_open(char c) { return c == '(' || c == '[' || c == '{'; }
bool is_close(char c) { return c == ')' || c == ']' || c == '}'; }
bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

constexpr std::string_view kGreek[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "omega"};
constexpr std::string_view kOpeners = "^[({~*<";
constexpr std::string_view kDelimiters = "^[({~*<])}>";

// Takes added hydrogen or an R/S descriptor out of one locant item.
void take_bracket(PtNode* locant, std::string& item) {
  if (item.empty() || !is_close(item.back())) return;
  int p = int(item.size()) - 2;
  while (p >= 0 && !is_open(item[size_t(p)])) --p;
  if (p < 0) throw std::runtime_error("ZODEV bug: malformed locant text");
  // For "2(3H)" the opener is at 1 and the content is "3H", which leaves the item "2". Content
  // that is neither added hydrogen nor R/S stays in the item.
  const std::string content = item.substr(size_t(p) + 1, item.size() - size_t(p) - 2);
  if (is_added_hydrogen_text(content)) {
    item = strip_trailing_hyphen(item.substr(0, size_t(p)));
    for (const std::string& piece : split_at_commas(content)) {
      auto h = make_node("addedHydrogen");
      h->set_attribute("locant", lowercase_locant_letter(piece.substr(0, piece.size() - 1)));
      locant->insert_before(std::move(h));
    }
    // An existing type is kept. The mark also stops the element merge, which skips a preceding
    // locant that has a type.
    if (!locant->attribute("type")) locant->set_attribute("type", "addedHydrogenLocant");
  } else if (is_rs_bracket_text(content)) {
    item = strip_trailing_hyphen(item.substr(0, size_t(p)));
    std::string descriptor;
    for (char c : content)
      if (std::isalnum(static_cast<unsigned char>(c))) descriptor += char(std::toupper(static_cast<unsigned char>(c)));
    // "2(R)" yields the text "(2R)"; commas and slashes are dropped, so "R/S" becomes "RS". The
    // item must already be cut back here, as it supplies the locant.
    auto s = make_node("stereoChemistry", "(" + normalise_locant_text(item) + descriptor + ")");
    s->set_attribute("type", "stereochemistryBracket");
    locant->insert_before(std::move(s));
  }
}

}  // namespace

bool is_element_symbol(const std::string& text) {
  // Turned away before the lookup, so a locant reading "Bi" is not folded into its neighbours as
  // an element.
  if (text == "Bi") return false;
  const int z = element_number(text);
  return z >= 1 && z <= 103;
}

// "2(3H,4H),5" gives "2(3H,4H)" and "5". The bracket state is a flag and not a depth, so the first
// closing bracket ends it. Empty fields are kept, and empty text gives one empty item.
std::vector<std::string> split_locant_list(const std::string& text) {
  std::vector<std::string> out(1);
  bool inside = false;
  for (char c : text) {
    if (is_open(c)) inside = true;
    else if (is_close(c)) inside = false;
    if (c == ',' && !inside) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// Accepts a comma list of positions, each a number without a leading zero, an optional ^number, an
// optional letter a to g, primes and an H. "4aH,5H" passes; "0H" and a trailing comma do not.
bool is_added_hydrogen_text(const std::string& text) {
  size_t i = 0;
  const size_t n = text.size();
  while (true) {
    if (i >= n || text[i] < '1' || text[i] > '9') return false;
    ++i;
    while (i < n && is_digit(text[i])) ++i;
    if (i + 1 < n && text[i] == '^' && text[i + 1] >= '1' && text[i + 1] <= '9') {
      i += 2;
      while (i < n && is_digit(text[i])) ++i;
    }
    if (i < n && text[i] >= 'a' && text[i] <= 'g') ++i;
    while (i < n && text[i] == '\'') ++i;
    if (i >= n || (text[i] != 'H' && text[i] != 'h')) return false;
    ++i;
    if (i == n) return true;
    if (text[i] != ',') return false;
    ++i;
  }
}

// Case, commas and slashes are ignored but order counts: "R/S" passes, "S,R" does not.
bool is_rs_bracket_text(const std::string& text) {
  std::string t;
  for (char c : text)
    if (c != ',' && c != '/') t += char(std::tolower(static_cast<unsigned char>(c)));
  return t == "r" || t == "s" || t == "rs";
}

std::string normalise_locant_text(std::string x) {
  if (const size_t hyphen = x.find('-'); hyphen != std::string::npos) {
    size_t i = 0;
    while (i < x.size() && is_digit(x[i])) ++i;
    if (i != 0)
      while (i < x.size() && x[i] == '\'') ++i;
    // The first hyphen must directly follow the number and its primes: "2-N" becomes "N2" and
    // "2'-N" becomes "N2'". Letters that are not an element symbol leave the text as it is.
    if (i != 0 && hyphen == i) {
      size_t j = i + 1;
      while (j < x.size() && (is_letter(x[j]) || x[j] == '\'')) ++j;
      const std::string s = x.substr(i + 1, j - i - 1);
      if (!s.empty() && is_element_symbol(s)) x = s + x.substr(0, i) + x.substr(j);
    }
  }
  {
    size_t i = 0;
    while (i < x.size() && is_digit(x[i])) ++i;
    size_t p = i;
    while (p < x.size() && x[p] == '\'') ++p;
    // Moves primes behind a single closing letter, so "4'a" becomes "4a'".
    if (i > 0 && p > i && p + 1 == x.size() && x[p] >= 'a' && x[p] <= 'z')
      x = x.substr(0, i) + x[p] + x.substr(i, p - i);
  }
  if (!x.empty() && is_letter(x[0])) {
    size_t e = 1;
    while (e < x.size() && x[e] == '\'') ++e;
    size_t k = e;
    while (k < x.size() && kOpeners.find(x[k]) != std::string_view::npos) ++k;
    // Strips superscript marks after a leading letter and its primes: "N^2" and "N(2)" both become
    // "N2", and "N^sup 2" does too, once "sup" and the blanks are dropped. One closing delimiter
    // is swallowed.
    if (k > e) {
      size_t l = k;
      while (l < x.size() && kDelimiters.find(x[l]) == std::string_view::npos) ++l;
      std::string u = x.substr(k, l - k);
      if (u.size() >= 3 && u.starts_with("sup")) u = u.substr(3);
      size_t blanks = 0;
      while (blanks < u.size() && u[blanks] == ' ') ++blanks;
      u = u.substr(blanks);
      x = x.substr(0, e) + u + (l < x.size() ? x.substr(l + 1) : std::string());
    }
    if (x.size() >= 3) {
      // The search runs on a lower-case copy of equal length, so its positions hold in x and other
      // capitals, such as an element's, are kept. Three letters is the length of the shortest
      // name, "eta".
      const std::string lower = to_lower_ascii(x);
      for (std::string_view g : kGreek)
        for (size_t at = lower.find(g); at != std::string::npos; at = lower.find(g, at + g.size()))
          for (size_t c = at; c < at + g.size(); ++c)
            if (x[c] >= 'A' && x[c] <= 'Z') x[c] = char(x[c] - 'A' + 'a');
    }
  }
  return lowercase_locant_letter(x);
}

void merge_element_locant_after_multiplier(PtNode* locant) {
  if (!is_element_symbol(locant->value)) return;
  PtNode* m = locant->previous_sibling();
  // "2'-O-methyl", "2',3'-O-isopropylidene": the atoms' locants, then the element
  // of each, as "2,3-di-O-methyl" writes them after its multiplier; in
  // "N6,2'-O-dimethyl" the element is only that of the numbered atom.
  if (m && m->name == "locant" && !m->attribute("type")) {
    std::vector<std::string> fields = split_locant_list(m->value);
    const auto numbered = [](const std::string& f) { return !f.empty() && is_digit(f[0]); };
    const auto named = [](const std::string& f) { return !f.empty() && f[0] >= 'A' && f[0] <= 'Z'; };
    // At least one field must start with a digit and the others with a digit or capital; otherwise
    // both locants stay as they are.
    if (std::none_of(fields.begin(), fields.end(), numbered) ||
        !std::all_of(fields.begin(), fields.end(), [&](const std::string& f) { return numbered(f) || named(f); }))
      return;
    // "2',3'" before "O" becomes "O2',O3'", while "N6,2'" becomes "N6,O2'".
    for (std::string& f : fields)
      if (numbered(f)) f = locant->value + f;
    m->value = join_with_commas(fields);
    locant->remove_from_parent();
    return;
  }
  if (!m || m->name != "multiplier") return;
  const int count = int_attribute(*m, "value");
  if (PtNode* p = m->previous_sibling()) {
    std::vector<std::string> fields = split_locant_list(p->value);
    // "2,3-di-O" has two fields for a count of 2 and becomes "O2,O3" before the multiplier. With a
    // differing count nothing is changed.
    if (int(fields.size()) != count) return;
    for (std::string& f : fields) f = locant->value + f;
    p->value = join_with_commas(fields);
    locant->remove_from_parent();
    return;
  }
  std::vector<std::string> texts;
  // With nothing before the multiplier, primes tell the atoms apart: a count of 3 with N gives
  // "N,N',N''". At least one locant is made.
  for (int k = 0; k < std::max(count, 1); ++k) texts.push_back(locant->value + std::string(size_t(k), '\''));
  m->insert_before(make_node("locant", join_with_commas(texts)));
  locant->remove_from_parent();
}

void process_locant_tokens(PtNode* component) {
  // Handling a locant can insert siblings or remove the locant itself. The copied list keeps the
  // walk steady and leaves the inserted elements unvisited.
  std::vector<PtNode*> snapshot;
  for (const auto& c : component->children) snapshot.push_back(c.get());
  for (PtNode* c : snapshot) {
    if (c->name == "locant") {
      std::vector<std::string> items = split_locant_list(strip_trailing_hyphen(c->value));
      for (std::string& item : items) {
        // Brackets must come out before normalising, which would read the one in "N(R)" as a
        // superscript mark and return "NR".
        take_bracket(c, item);
        item = normalise_locant_text(item);
      }
      c->value = join_with_commas(items);
      if (!c->next_sibling()) throw std::runtime_error("Nothing after locant tag");
      if (items.size() == 1) merge_element_locant_after_multiplier(c);
    } else if (c->name == "colonOrSemiColonDelimitedLocant") {
      const std::string t = strip_trailing_hyphen(c->value);
      std::string out, segment;
      for (char ch : t) {
        if (ch == ',' || ch == ':' || ch == ';') {
          // Each delimiter is put back after its piece, so the grouping by colon and semicolon
          // survives.
          out += normalise_locant_text(segment) + ch;
          segment.clear();
        } else {
          segment += ch;
        }
      }
      c->value = out + normalise_locant_text(segment);
    }
  }
}

}  // namespace quorvane::naming
