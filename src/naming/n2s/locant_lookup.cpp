// Locant lookup: the atom that carries a locant, else, for element locants such as
// "N2" or "O'1", the atom of that element reached from the numbered atom through
// atoms without numeric locants (depth first, single bonds before multiple ones).
#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>

#include "core/elements.h"
#include "naming/n2s/build_state.h"

namespace quorvane::naming {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }

std::string_view strip_primes(std::string_view s) {
  while (!s.empty() && s.back() == '\'') s.remove_suffix(1);
  return s;
}

// With primes already stripped, this accepts a listed Greek name, or digits that may be followed
// by '^' with more digits and then by one lowercase letter: "4a", "2^3" and "alpha" pass, while
// "a4" and "2^" fail.
bool is_plain_form(std::string_view s) {
  static constexpr std::string_view kGreek[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "omega"};
  for (std::string_view g : kGreek)
    if (s == g) return true;
  size_t i = 0;
  while (i < s.size() && is_digit(s[i])) ++i;
  if (i == 0) return false;
  if (i + 1 < s.size() && s[i] == '^' && is_digit(s[i + 1])) {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i;
  }
  if (i == s.size()) return true;
  return i + 1 == s.size() && is_lower(s[i]);
}

}  // namespace

// Decides which atoms block the walk for element locants. It does not agree with is_plain_form:
// "4a'" counts once its prime is stripped, but "alpha" and "2^3" do not, so atoms carrying just
// those are still walked through.
bool is_locant_numeric_for_search(std::string_view locant) {
  const std::string_view s = strip_primes(locant);
  if (s.empty()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (is_digit(s[i])) continue;
    if (i + 1 == s.size() && is_lower(s[i])) continue;
    return false;
  }
  return true;
}

// Primes between symbol and number are counted, while primes after the number stay in plain: "O'1"
// gives O, 1 and "1"; "N2'" gives N, 0 and "2'". The outputs are written before the last checks,
// so use them only when the result is true.
bool parse_element_locant(std::string_view text, std::string& symbol, int& primes, std::string& plain) {
  if (text.empty() || !is_upper(text[0])) return false;
  size_t i = 1;
  if (text.size() > 1 && is_lower(text[1])) i = 2;
  symbol = std::string(text.substr(0, i));
  primes = 0;
  while (i < text.size() && text[i] == '\'') {
    ++primes;
    ++i;
  }
  plain = std::string(text.substr(i));
  if (plain.empty()) return false;
  const std::string_view stripped = strip_primes(plain);
  if (stripped.empty()) return false;
  return is_plain_form(stripped);
}

bool Frag::has_numeric_locant(int32_t atom) const {
  if (atom < 0 || size_t(atom) >= locants.size()) return false;
  for (const std::string& l : locants[size_t(atom)])
    if (is_locant_numeric_for_search(l)) return true;
  return false;
}

// An atom that itself carries the text "N2" wins over the walk from atom 2. Among several carriers
// the first in slot order is taken, and -1 means that both ways failed.
int32_t Frag::atom_position_by_locant(std::string_view locant) const {
  for (int32_t a : graph.atom_slots())
    if (atom_has_locant(a, locant)) return a;
  return atom_by_element_locant(locant);
}

int32_t Frag::atom_position_by_locant_or_throw(std::string_view locant) const {
  const int32_t a = atom_position_by_locant(locant);
  if (a < 0) throw std::runtime_error("Unable to find atom with locant: " + std::string(locant));
  return a;
}

int32_t Frag::atom_by_element_locant(std::string_view text) const {
  std::string symbol, plain;
  int primes = 0;
  if (!parse_element_locant(text, symbol, primes, plain)) return -1;
  int32_t anchor = -1;
  for (int32_t a : graph.atom_slots())
    if (atom_has_locant(a, plain)) {
      anchor = a;
      break;
    }
  if (anchor < 0) return -1;

  std::set<int32_t> visited;
  std::map<int32_t, int> order_to;
  std::map<std::string, int> seen_of;
  bool pending = false;
  std::deque<int32_t> work;
  auto order_of = [&](int32_t x) {
    auto it = order_to.find(x);
    return it == order_to.end() ? 1 : it->second;
  };
  // A lower bond order goes first, then a larger placed_out_valency, then more implicit hydrogens.
  // Full ties keep the order of the incident bonds because the sorts are stable.
  auto precedes = [&](int32_t a, int32_t b) {
    if (order_of(a) != order_of(b)) return order_of(a) < order_of(b);
    const int oa = placed_out_valency(a), ob = placed_out_valency(b);
    if (oa != ob) return oa > ob;
    return graph.implicit_hydrogens(a) > graph.implicit_hydrogens(b);
  };
  std::vector<int32_t> first;
  for (int32_t bond : graph.incident_bonds(anchor)) {
    const int32_t n = graph.other_atom(bond, anchor);
    order_to[n] = graph.bonds[size_t(bond)].order;
    // Neighbours of the anchor are marked at once, numbered or not, so that no deeper step queues
    // them again.
    visited.insert(n);
    if (!has_numeric_locant(n)) first.push_back(n);
  }
  std::stable_sort(first.begin(), first.end(), precedes);
  work.assign(first.begin(), first.end());
  while (!work.empty()) {
    const int32_t x = work.front();
    work.pop_front();
    visited.insert(x);
    const std::string s = element_symbol(element(x));
    // Holds how many atoms of this element came earlier, which the primes must equal: "N2" takes
    // the first nitrogen met, "N'2" the second.
    const int o = seen_of[s]++;
    if (pending) {
      if (s == symbol && o == primes + 1) return x;
      pending = false;
    }
    std::vector<int32_t> next;
    int order_sum = 0;
    for (int32_t bond : graph.incident_bonds(x)) {
      const int32_t n = graph.other_atom(bond, x);
      order_to[n] = graph.bonds[size_t(bond)].order;
      order_sum += graph.bonds[size_t(bond)].order;
      if (!visited.count(n) && !has_numeric_locant(n)) next.push_back(n);
    }
    // A neutral nitrogen whose bond orders add up to 3 and whose one way on is another nitrogen
    // yields to that neighbour. For "N2" on C=N-N the first nitrogen has 2 + 1 = 3 and sets
    // pending; the second has o = 1 = primes + 1 and is returned.
    if (element(x) == 7 && charge(x) == 0 && order_sum == 3 && next.size() == 1 && element(next[0]) == 7) {
      pending = true;
    } else if (s == symbol && o == primes) {
      return x;
    }
    std::stable_sort(next.begin(), next.end(), precedes);
    // Inserting at the front makes the walk depth first and ensures that the atom popped after
    // pending is set is next[0].
    work.insert(work.begin(), next.begin(), next.end());
  }
  // The numbered atom itself is the last resort, for an unprimed symbol: "N1" gives a ring
  // nitrogen when the walk found no match.
  if (primes == 0 && element_symbol(element(anchor)) == symbol) return anchor;
  return -1;
}

}  // namespace quorvane::naming
