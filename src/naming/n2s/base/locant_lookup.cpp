// Which atom of a fragment a locant text names: an atom carrying the text, or for
// an element locant such as "N2" or "O1'" an atom of that element reached from the
// atom carrying the plain locant through atoms without numeric locants.
#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>

#include "core/elements.h"
#include "naming/n2s/base/build_state.h"

namespace quorvane::naming {
namespace {

// Resolves a locant text to an atom id, first by exact match and then by reading it as an element
// locant. The second way splits the text into element, primes and plain locant, finds the atom
// carrying the plain part and walks outward from it. Atoms with numeric locants of their own stop
// the walk, so it stays within the unnumbered atoms hanging from that position. The primes choose
// among several atoms of the same element.
constexpr const char* kGreek[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "omega"};

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

std::string without_trailing_primes(std::string t) {
  while (!t.empty() && t.back() == '\'') t.pop_back();
  return t;
}

// Accepts a Greek name, or digits with an optional caret part and one optional final letter, such
// as 3, 4a or 1^2. Primes must be removed beforehand.
bool is_plain_part(const std::string& t) {
  for (const char* g : kGreek)
    if (t == g) return true;
  size_t i = 0;
  while (i < t.size() && is_digit(t[i])) ++i;
  if (i == 0) return false;
  if (i + 1 < t.size() && t[i] == '^' && is_digit(t[i + 1])) {
    ++i;
    while (i < t.size() && is_digit(t[i])) ++i;
  }
  if (i + 1 == t.size() && is_lower(t[i])) ++i;
  return i == t.size();
}

// Narrower than is_plain_part: carets and Greek names do not count as numeric, so such atoms do
// not stop the element walk.
bool is_numeric_locant(const std::string& locant) {
  const std::string t = without_trailing_primes(locant);
  if (t.empty()) return false;
  for (size_t i = 0; i < t.size(); ++i)
    if (!is_digit(t[i]) && !(i + 1 == t.size() && is_lower(t[i]))) return false;
  return true;
}

}  // namespace

// If several atoms carry the text, the lowest slot wins; -1 means that neither way found one.
int32_t Frag::atom_position_by_locant(const std::string& locant) const {
  for (int32_t a = 0; a < graph.atom_slot_count; ++a)
    if (graph.is_atom_live(a) && atom_has_locant(a, locant)) return a;
  return atom_by_element_locant(locant);
}

int32_t Frag::atom_position_by_locant_or_throw(const std::string& locant) const {
  const int32_t a = atom_position_by_locant(locant);
  if (a < 0) throw std::runtime_error("Unable to find atom with locant: " + locant);
  return a;
}

// Letters and primes only, so N and N' pass while N2 does not.
bool is_element_locant(std::string_view l) {
  if (l.empty() || l[0] < 'A' || l[0] > 'Z') return false;
  for (char c : l)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\'')) return false;
  return true;
}

// N'2 gives N, one prime and 2, whereas O1' gives O, no primes and 1', because primes after the
// number belong to the plain locant. The outputs may be changed even when the result is false.
bool parse_element_locant(const std::string& text, std::string& element, int& primes, std::string& plain) {
  if (text.empty() || text[0] < 'A' || text[0] > 'Z') return false;
  element = text.substr(0, text.size() > 1 && is_lower(text[1]) ? 2 : 1);
  size_t i = element.size();
  primes = 0;
  while (i < text.size() && text[i] == '\'') ++primes, ++i;
  plain = text.substr(i);
  if (plain.empty()) return false;
  const std::string bare = without_trailing_primes(plain);
  return !bare.empty() && is_plain_part(bare);
}

bool Frag::has_numeric_locant(int32_t atom) const {
  if (atom < 0 || size_t(atom) >= locants.size()) return false;
  for (const std::string& l : locants[size_t(atom)])
    if (is_numeric_locant(l)) return true;
  return false;
}

int32_t Frag::atom_by_element_locant(const std::string& text) const {
  std::string element, plain;
  int primes = 0;
  if (!parse_element_locant(text, element, primes, plain)) return -1;
  int32_t anchor = -1;
  for (int32_t a = 0; a < graph.atom_slot_count && anchor < 0; ++a)
    if (graph.is_atom_live(a) && atom_has_locant(a, plain)) anchor = a;
  if (anchor < 0) return -1;
  std::set<int32_t> visited;
  std::map<int32_t, int> order_of;
  std::map<std::string, int> seen;
  bool pending = false;
  // Visits lower bond orders first, then larger out valencies, then more implicit hydrogens; this
  // decides which atom counts as unprimed.
  auto precedes = [&](int32_t a, int32_t b) {
    const int oa = order_of.count(a) ? order_of[a] : 1;
    const int ob = order_of.count(b) ? order_of[b] : 1;
    if (oa != ob) return oa < ob;
    const int va = explicit_out_valency(a), vb = explicit_out_valency(b);
    if (va != vb) return va > vb;
    return graph.implicit_hydrogens(a) > graph.implicit_hydrogens(b);
  };
  std::deque<int32_t> work;
  {
    std::vector<int32_t> first;
    for (int32_t bond : graph.incident_bonds(anchor)) {
      const int32_t n = graph.other_atom(bond, anchor);
      order_of[n] = graph.bonds[size_t(bond)].order;
      visited.insert(n);
      if (!has_numeric_locant(n)) first.push_back(n);
    }
    std::stable_sort(first.begin(), first.end(), precedes);
    work.assign(first.begin(), first.end());
  }
  while (!work.empty()) {
    const int32_t x = work.front();
    work.pop_front();
    visited.insert(x);
    const AtomRecord& rec = graph.atoms[size_t(x)];
    const std::string s = element_symbol(rec.elem);
    // Counts earlier atoms of this element, so the first has index 0 and matches a locant without
    // primes.
    const int o = seen[s]++;
    if (pending) {
      if (s == element && o == primes + 1) return x;
      pending = false;
    }
    std::vector<int32_t> next;
    for (int32_t bond : graph.incident_bonds(x)) {
      const int32_t n = graph.other_atom(bond, x);
      order_of[n] = graph.bonds[size_t(bond)].order;
      if (!visited.count(n) && !has_numeric_locant(n)) next.push_back(n);
    }
    // In C=N-N the first nitrogen has bond sum 3 and leads only to another nitrogen, so it is
    // passed over. The next one has index 1 = primes + 1 and is returned for an unprimed N.
    if (rec.elem == 7 && rec.charge == 0 && bond_order_sum(*this, x) == 3 && next.size() == 1 &&
        graph.atoms[size_t(next[0])].elem == 7) {
      pending = true;
    } else if (s == element && o == primes) {
      return x;
    }
    std::stable_sort(next.begin(), next.end(), precedes);
    // Onward atoms go to the front, so one branch is followed to its end before the next begins.
    work.insert(work.begin(), next.begin(), next.end());
  }
  // Last resort for a locant without primes: the numbered atom itself, as for N1 where position 1
  // is a nitrogen.
  if (primes == 0 && element_symbol(graph.atoms[size_t(anchor)].elem) == element) return anchor;
  return -1;
}

}  // namespace quorvane::naming
