/*
 * Reads the notation in one left-to-right pass and adds atoms and bonds to the graph as it meets
 * them. The state between characters is the last atom, the bond symbol waiting for its second end,
 * a stack of branch points and a table of open ring numbers. Atoms go through place, which bonds
 * them to the last atom, while ring closures call connect directly. Malformed text ends in an
 * exception, not in a partial graph.
 */
#include "support/sketch_builder.h"

#include <cctype>
#include <map>
#include <stdexcept>
#include <vector>

#include "core/elements.h"

namespace quorvane::testing {

namespace {

// The given flag tells a written "-" from no symbol at all: between two aromatic atoms the first
// stays single and the second becomes aromatic.
struct PendingBond {
  uint8_t order = 1;
  uint8_t type = BT_SINGLE;
  bool given = false;
};

// An unknown character comes back with given false, which the main loop uses as its test for a
// bond symbol.
PendingBond bond_from_char(char c) {
  switch (c) {
    case '-': return {1, BT_SINGLE, true};
    case '=': return {2, BT_DOUBLE, true};
    case '#': return {3, BT_TRIPLE, true};
    case ':': return {1, BT_AROMATIC, true};
    case '~': return {1, BT_DATIVE, true};
    default: return {};
  }
}

}  // namespace

MoleculeGraph build_sketch(const std::string& s) {
  MoleculeGraph g;
  std::vector<int32_t> branch_stack;
  std::map<int, std::pair<int32_t, PendingBond>> open_rings;
  int32_t prev = -1;
  PendingBond pending;
  auto connect = [&](int32_t a, int32_t b, PendingBond p) {
    const bool arom = g.atoms[size_t(a)].aromatic && g.atoms[size_t(b)].aromatic;
    if (!p.given) p = arom ? PendingBond{1, BT_AROMATIC, true} : PendingBond{1, BT_SINGLE, true};
    g.add_bond(a, b, p.order, p.type, BS_NONE, p.type == BT_AROMATIC);
  };
  // Bonds the new atom to prev, if there is one, and uses up the pending symbol so that it cannot
  // leak into the next bond.
  auto place = [&](int32_t atom) {
    if (prev >= 0) connect(prev, atom, pending);
    pending = {};
    prev = atom;
  };
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '(') {
      if (prev < 0) throw std::invalid_argument("branch before atom");
      // prev itself stays, so the first atom in the branch bonds to the branch point; ")" later
      // restores it for the atom after the branch.
      branch_stack.push_back(prev);
      ++i;
    } else if (c == ')') {
      if (branch_stack.empty()) throw std::invalid_argument("unbalanced branch");
      prev = branch_stack.back();
      branch_stack.pop_back();
      ++i;
    } else if (c == '.') {
      prev = -1;
      pending = {};
      ++i;
    } else if (bond_from_char(c).given) {
      pending = bond_from_char(c);
      ++i;
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '%') {
      int number;
      if (c == '%') {
        number = std::stoi(s.substr(i + 1, 2));
        i += 3;
      } else {
        number = c - '0';
        ++i;
      }
      // The first sight of a number stores the atom and its symbol, the second bonds the two and
      // frees the number for reuse. In "C1CCCCC1" atom 0 waits under 1 until atom 5 closes the
      // ring. A symbol at the closing digit wins over one at the opening.
      auto it = open_rings.find(number);
      if (it == open_rings.end()) {
        open_rings[number] = {prev, pending};
      } else {
        PendingBond p = pending.given ? pending : it->second.second;
        connect(it->second.first, prev, p);
        open_rings.erase(it);
      }
      pending = {};
    } else if (c == '[') {
      const size_t close = s.find(']', i);
      if (close == std::string::npos) throw std::invalid_argument("open bracket");
      const std::string body = s.substr(i + 1, close - i - 1);
      size_t k = 0;
      bool aromatic = std::islower(static_cast<unsigned char>(body[0])) != 0;
      std::string sym(1, char(std::toupper(static_cast<unsigned char>(body[0]))));
      k = 1;
      // A second lowercase letter joins the symbol only if the pair is an element, so "[Fe+2]"
      // gives Fe.
      if (k < body.size() && std::islower(static_cast<unsigned char>(body[k])) &&
          element_number(sym + body[k]) != 0) {
        sym += body[k];
        ++k;
      }
      int h = 0, charge = 0;
      while (k < body.size()) {
        if (body[k] == 'H') {
          h = 1;
          ++k;
          if (k < body.size() && std::isdigit(static_cast<unsigned char>(body[k]))) h = body[k++] - '0';
        } else if (body[k] == '+' || body[k] == '-') {
          const int sign = body[k] == '+' ? 1 : -1;
          ++k;
          int n = 1;
          if (k < body.size() && std::isdigit(static_cast<unsigned char>(body[k]))) n = body[k++] - '0';
          // Repeated signs add up: "++" and "+2" both give a charge of 2.
          while (k < body.size() && (body[k] == '+' || body[k] == '-')) {
            ++n;
            ++k;
          }
          charge = sign * n;
        } else {
          // Characters with no meaning here are passed over without an error.
          ++k;
        }
      }
      const int z = element_number(sym);
      if (z == 0 && sym != "*") throw std::invalid_argument("unknown element " + sym);
      // Without an H in the brackets h is 0, so "[O-]" has no hydrogens, whereas the organic atoms
      // below pass -1 for an automatic count.
      place(g.add_atom(int16_t(z), 0, int8_t(charge), 0, int8_t(h), 0, aromatic));
      i = close + 1;
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '*') {
      std::string sym(1, c);
      // Cl and Br are the only two-letter symbols outside brackets; "Cn" is a carbon and then an
      // aromatic nitrogen.
      if (i + 1 < s.size() && ((c == 'C' && s[i + 1] == 'l') || (c == 'B' && s[i + 1] == 'r'))) {
        sym += s[i + 1];
      }
      i += sym.size();
      const bool aromatic = std::islower(static_cast<unsigned char>(sym[0])) != 0;
      if (aromatic) sym[0] = char(std::toupper(static_cast<unsigned char>(sym[0])));
      const int z = sym == "*" ? 0 : element_number(sym);
      if (z == 0 && sym != "*") throw std::invalid_argument("unknown element " + sym);
      place(g.add_atom(int16_t(z), 0, 0, 0, -1, 0, aromatic));
    } else {
      throw std::invalid_argument(std::string("unexpected character ") + c);
    }
  }
  if (!open_rings.empty() || !branch_stack.empty()) throw std::invalid_argument("unclosed");
  return g;
}

}  // namespace quorvane::testing
