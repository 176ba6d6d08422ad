/*
 * Turns a SMILES line, with an optional CXSMILES tail between bars, into a molecule graph. The
 * text is cut into tokens, SmilesBuilder walks them once to add atoms and bonds, and passes over
 * the finished graph then settle aromatic dummies, allene centres, stereo, folded hydrogens and
 * radicals. While walking, the builder notes the order in which neighbours of atoms with a parity
 * appear in the text, since "@" and "@@" are read against it. Atom ids follow the text until the
 * renumbering at the end, and allene_pass relies on that when it builds the same text a second
 * time.
 */
#include "chem/smiles_reader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "chem/smiles_read_stamp.h"
#include "chem/cxsmiles_tail.h"
#include "chem/double_bond_marks.h"
#include "chem/ring_closure.h"
#include "core/elements.h"
#include "core/valence_model.h"

namespace quorvane {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A digit run converted like the standard signed 32-bit conversion: a value past
// the range is an out-of-range error. The message names what the number was for.
int to_int32(std::string_view digits, const char* what) {
  // The range is checked after each digit, so v is at most 2147483647 before it is multiplied and
  // the 64-bit value cannot overflow, however long the run. "2147483648" throws at its last digit.
  // An empty run would give 0, so callers test for digits first where that matters.
  int64_t v = 0;
  for (char c : digits) {
    v = v * 10 + (c - '0');
    if (v > std::numeric_limits<int32_t>::max())
      throw std::out_of_range(std::string(what) + " number too large");
  }
  return int(v);
}

// Returns the index of the first non-digit at or after pos. A result equal to pos means there was
// no digit, which is how callers tell "H" from "H2".
size_t digit_run(std::string_view s, size_t pos) {
  size_t e = pos;
  while (e < s.size() && is_digit(s[e])) ++e;
  return e;
}

// A "-" sets no field, yet it still yields a token, so build() uses the written bond instead of
// asking default_bond. The direction marks set only the stereo field and leave order and type
// alone.
SmilesToken bond_token(char c) {
  SmilesToken t;
  t.kind = SmilesToken::Bond;
  switch (c) {
    case '=': t.bond_order = 2; t.bond_type = BT_DOUBLE; break;
    case '#': t.bond_order = 3; t.bond_type = BT_TRIPLE; break;
    case ':': t.bond_type = BT_AROMATIC; t.bond_aromatic = 1; break;
    case '/': t.bond_stereo = BS_UP; break;
    case '\\': t.bond_stereo = BS_DOWN; break;
    default: break;
  }
  return t;
}

// The text between the brackets of a bracket atom.
SmilesToken bracket_atom(std::string_view s) {
  SmilesToken t;
  t.kind = SmilesToken::Atom;
  // A bracket atom without an H states zero hydrogens. add_radicals_from_hydrogen_counts later
  // compares this stated number with what the valence needs.
  t.h_count = 0;
  size_t p = digit_run(s, 0);
  if (p >= s.size()) throw std::invalid_argument("empty bracket atom has no symbol");
  if (p > 0) t.isotope = to_int32(s.substr(0, p), "isotope");

  const char c = s[p];
  if (c == '*') {
    t.element = 0;
    ++p;
  } else if (is_lower(c)) {
    t.aromatic = 1;
    static constexpr std::pair<const char*, int> kTwoLetter[] = {
        {"se", 34}, {"te", 52}, {"as", 33}, {"si", 14}, {"ge", 32}, {"sb", 51}};
    // The two-letter aromatic symbols are tried first: "[se]" read by its first letter would
    // become sulfur and then fail on the leftover "e".
    bool two = false;
    if (p + 1 < s.size()) {
      for (const auto& [sym, z] : kTwoLetter) {
        if (s[p] == sym[0] && s[p + 1] == sym[1]) {
          t.element = z;
          p += 2;
          two = true;
          break;
        }
      }
    }
    if (!two) {
      const char up = char(c - 'a' + 'A');
      t.element = element_number(std::string_view(&up, 1));  // 0 when no element
      ++p;
    }
  } else if (is_upper(c)) {
    int z = 0;
    // A capital with a lower-case letter is tried as one symbol first, so "[Cl]" is chlorine. If
    // the pair is no element, the capital is read alone and the stray letter is refused by the
    // check at the end.
    if (p + 1 < s.size() && is_lower(s[p + 1])) {
      z = element_number(s.substr(p, 2));
      if (z != 0) p += 2;
    }
    if (z == 0) {
      z = element_number(s.substr(p, 1));
      if (z == 0)
        throw std::invalid_argument("unknown element symbol '" + std::string(s.substr(p, 1)) + "'");
      ++p;
    }
    t.element = z;
  } else {
    throw std::invalid_argument("expected element symbol");
  }

  if (p < s.size() && s[p] == '@') {
    // "@@" is stored as 1 and a single "@" as 2. The values are swapped into each other when
    // finish_reference_orders has to undo a transposition.
    if (p + 1 < s.size() && s[p + 1] == '@') {
      t.chirality = 1;
      p += 2;
    } else {
      t.chirality = 2;
      ++p;
      if (p + 1 < s.size()) {
        const std::string_view cls = s.substr(p, 2);
        if (cls == "TH" || cls == "AL" || cls == "SP" || cls == "TB" || cls == "OH") {
          while (p < s.size() && (is_digit(s[p]) || is_lower(s[p]) || is_upper(s[p]))) ++p;
        }
      }
    }
  }

  if (p < s.size() && s[p] == 'H') {
    ++p;
    const size_t e = digit_run(s, p);
    t.h_count = e > p ? to_int32(s.substr(p, e - p), "hydrogen count") : 1;
    p = e;
    // "H?" stores -1, the value add_radicals_from_hydrogen_counts takes as "not stated", so such
    // an atom gets no radical from its hydrogen count.
    if (p < s.size() && s[p] == '?') {
      t.h_count = -1;
      ++p;
    }
  }

  if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
    const char sign = s[p];
    // A lone sign counts 1 and a doubled one 2; after a single sign the digits replace the 1, so
    // "-3" gives -3. The sum is kept in 64 bits so that adding to a number near the 32-bit limit
    // is caught by the range check instead of overflowing.
    int64_t magnitude = 1;
    ++p;
    if (p < s.size() && s[p] == sign) {
      magnitude = 2;
      ++p;
    }
    const size_t e = digit_run(s, p);
    if (e > p) {
      const int64_t digits = to_int32(s.substr(p, e - p), "charge");
      magnitude = magnitude == 2 ? 2 + digits : digits;
      if (magnitude > std::numeric_limits<int32_t>::max())
        throw std::out_of_range("charge number too large");
    }
    p = e;
    t.charge = int(sign == '-' ? -magnitude : magnitude);
  }

  if (p < s.size() && s[p] == ':') {
    ++p;
    const size_t e = digit_run(s, p);
    if (e > p) t.atom_class = to_int32(s.substr(p, e - p), "atom class");
    p = e;
  }
  // Anything left is not part of the atom: "[sx]" must not read as sulfur.
  if (p != s.size()) throw std::invalid_argument("unexpected '" + std::string(s.substr(p)) + "' in bracket atom");
  return t;
}

}  // namespace

// Returns the first blank-delimited word and, when a closed "|...|" follows on the same line, that
// tail after exactly one space, the form split_cxsmiles_tail looks for. "CCO  |$a$| name" gives
// "CCO |$a$|". Blanks inside the bars are kept, and a tail with no closing bar is dropped.
std::string extract_smiles_token(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t p = 0;
  while (p < text.size() && blank(text[p])) ++p;
  if (p >= text.size()) return "";
  size_t e = p;
  while (e < text.size() && !blank(text[e])) ++e;
  std::string out(text.substr(p, e - p));
  size_t q = e;
  while (q < text.size() && (text[q] == ' ' || text[q] == '\t')) ++q;
  if (q < text.size() && text[q] == '|') {
    const size_t close = text.find('|', q + 1);
    if (close != std::string_view::npos) {
      out += ' ';
      out.append(text.substr(q, close - q + 1));
    }
  }
  return out;
}

// Cuts at the first " |" and the last "|" and returns the tail without its bars: "C |x|" gives "C"
// and "x". If the last bar is the opening one, the whole text comes back and the tokenizer then
// throws on the bar. Both views point into the caller's text, which must outlive them.
std::pair<std::string_view, std::string_view> split_cxsmiles_tail(std::string_view text) {
  if (text.size() >= 2) {
    const size_t p = text.find(" |");
    if (p != std::string_view::npos) {
      const size_t q = text.rfind('|');
      if (q > p + 1) return {text.substr(0, p), text.substr(p + 2, q - (p + 2))};
    }
  }
  return {text, std::string_view()};
}

std::vector<SmilesToken> tokenize_smiles(std::string_view s) {
  std::vector<SmilesToken> out;
  tokenize_smiles_into(s, out);
  return out;
}

// Reuses the caller's storage. Each token takes at least one character, so reserving the text
// length means the list never grows inside the loop.
void tokenize_smiles_into(std::string_view s, std::vector<SmilesToken>& out) {
  out.clear();
  out.reserve(s.size());
  size_t i = 0;
  // Each pass reads at most one token; it starts where the pass started.
  size_t token_start = 0, positioned = 0;
  while (i < s.size()) {
    // The branches below leave by continue, so the position of a token is filled in at the start
    // of the next pass. The last token has no next pass and is handled after the loop. build()
    // quotes the position in its message about pairs already bonded.
    if (out.size() > positioned) {
      out.back().position = int32_t(token_start);
      positioned = out.size();
    }
    token_start = i;
    const char c = s[i];
    // Blanks between tokens are skipped and do not end the reading.
    if (is_space(c)) {
      ++i;
      continue;
    }
    if (c == '[') {
      // Brackets are counted so that a nested "[" stays inside its outer pair: "[C[N]]" reaches
      // bracket_atom as "C[N]" and is refused there, with the unexpected part named.
      int depth = 0;
      size_t j = i;
      for (; j < s.size(); ++j) {
        if (s[j] == '[') ++depth;
        else if (s[j] == ']' && --depth == 0) break;
      }
      if (j >= s.size()) throw std::invalid_argument("unterminated '[' bracket atom");
      out.push_back(bracket_atom(s.substr(i + 1, j - i - 1)));
      i = j + 1;
      continue;
    }
    SmilesToken t;
    switch (c) {
      case '(': t.kind = SmilesToken::BranchOpen; out.push_back(t); ++i; continue;
      case ')': t.kind = SmilesToken::BranchClose; out.push_back(t); ++i; continue;
      case '.': t.kind = SmilesToken::Dot; out.push_back(t); ++i; continue;
      case '-': case '=': case '#': case ':': case '/': case '\\':
        out.push_back(bond_token(c));
        ++i;
        continue;
      default: break;
    }
    if (c == '%') {
      t.kind = SmilesToken::RingClosure;
      // "%(123)" takes any number of digits, while the plain form takes exactly two, so "%123" is
      // closure 12 followed by closure 3. Leading zeros carry no meaning: "%01" and "1" are the
      // same closure.
      if (i + 1 < s.size() && s[i + 1] == '(') {
        const size_t e = digit_run(s, i + 2);
        if (e == i + 2 || e >= s.size() || s[e] != ')')
          throw std::invalid_argument("'%(...)' ring closure needs digits and ')'");
        t.ring_number = to_int32(s.substr(i + 2, e - i - 2), "ring closure");
        i = e + 1;
      } else {
        if (i + 2 >= s.size() || !is_digit(s[i + 1]) || !is_digit(s[i + 2]))
          throw std::invalid_argument("'%...' ring closure needs two digits");
        t.ring_number = 10 * (s[i + 1] - '0') + (s[i + 2] - '0');
        i += 3;
      }
      out.push_back(t);
      continue;
    }
    // Outside "%" each digit is a closure of its own, so "C12" opens or closes two rings at one
    // atom.
    if (is_digit(c)) {
      t.kind = SmilesToken::RingClosure;
      t.ring_number = c - '0';
      out.push_back(t);
      ++i;
      continue;
    }
    t.kind = SmilesToken::Atom;
    if (c == '*') {
      t.element = 0;
      ++i;
    } else if ((c == 'B' && i + 1 < s.size() && s[i + 1] == 'r') ||
               (c == 'C' && i + 1 < s.size() && s[i + 1] == 'l')) {
      // Br and Cl are tested before the one-letter symbols; otherwise "Cl" would read as carbon
      // and fail on the "l".
      t.element = c == 'B' ? 35 : 17;
      i += 2;
    } else if (c == 'b' || c == 'c' || c == 'n' || c == 'o' || c == 'p' || c == 's') {
      t.aromatic = 1;
      t.element = c == 'b' ? 5 : c == 'c' ? 6 : c == 'n' ? 7 : c == 'o' ? 8 : c == 'p' ? 15 : 16;
      ++i;
    } else if (c == 'B' || c == 'C' || c == 'F' || c == 'I' || c == 'N' || c == 'O' || c == 'P' ||
               c == 'S') {
      t.element = c == 'B' ? 5 : c == 'C' ? 6 : c == 'F' ? 9 : c == 'I' ? 53 : c == 'N' ? 7
                : c == 'O' ? 8 : c == 'P' ? 15 : 16;
      ++i;
    } else {
      // Elements outside the short list above need brackets, so "Na" fails here on its "N" having
      // been read and the "a" remaining.
      throw std::invalid_argument(std::string("unexpected character '") + c + "'");
    }
    out.push_back(t);
  }
  if (out.size() > positioned) out.back().position = int32_t(token_start);
}

// ---- builder ------------------------------------------------------------------

SmilesBuilder::SmilesBuilder(std::vector<SmilesToken> tokens) : tokens_(std::move(tokens)) {}

int32_t SmilesBuilder::add_atom(const SmilesToken& t) {
  // The atom record holds narrower fields than the token; a value that does not
  // fit is refused rather than wrapped into a different atom.
  using Rec = AtomRecord;
  if (t.isotope < 0 || t.isotope > std::numeric_limits<decltype(Rec::iso)>::max())
    throw std::invalid_argument("bracket atom isotope out of range");
  if (!possible_mass_number(t.element, t.isotope))
    throw std::invalid_argument(impossible_mass_message(t.element, t.isotope));
  if (t.charge < std::numeric_limits<decltype(Rec::charge)>::min() ||
      t.charge > std::numeric_limits<decltype(Rec::charge)>::max())
    throw std::invalid_argument("bracket atom charge out of range");
  if (t.h_count < -1 || t.h_count > std::numeric_limits<decltype(Rec::explicit_h)>::max())
    throw std::invalid_argument("bracket atom hydrogen count out of range");
  const int32_t id = graph_.add_atom(int16_t(t.element), int16_t(t.isotope), int8_t(t.charge), 0,
                                     int8_t(t.h_count), t.chirality, t.aromatic != 0, kNoCoord,
                                     kNoCoord, kNoCoord, t.atom_class);
  // Most atoms get up to four bonds: one allocation instead of a growing list.
  graph_.adjacency[id].reserve(4);
  // chain_start_ runs parallel to the atom ids, one entry per atom. build() sets the entry to 1
  // for an atom that has no preceding atom.
  chain_start_.push_back(0);
  // An empty entry in tracked_ switches on the recording for this atom. It has to exist before the
  // first bond is added, because add_bond and the ring closure code record only for atoms they
  // find there.
  if (t.chirality != 0 || (!extra_tracked.empty() && extra_tracked.count(id))) tracked_[id];
  return id;
}

SmilesBuilder::BondFields SmilesBuilder::default_bond(int32_t a, int32_t b) const {
  BondFields f;
  if (graph_.atoms[size_t(a)].aromatic && graph_.atoms[size_t(b)].aromatic) {
    f.bond_type = BT_AROMATIC;
    f.aromatic = 1;
  }
  return f;
}

// Besides adding the bond, notes each end in the other's neighbour list if that end is tracked. A
// ring partner is noted when the ring closes, which is later than its digit stands in the text;
// finish_reference_orders corrects this.
int32_t SmilesBuilder::add_bond(int32_t a, int32_t b, const BondFields& f) {
  const int32_t id = graph_.add_bond(a, b, f.order, f.bond_type, f.stereo, f.aromatic != 0);
  last_bond_ = id;
  auto note = [this](int32_t at, int32_t other) {
    auto it = tracked_.find(at);
    if (it == tracked_.end()) return;
    auto& order = it->second.order;
    if (std::find(order.begin(), order.end(), other) == order.end()) order.push_back(other);
  };
  if (!tracked_.empty()) {
    note(a, b);
    note(b, a);
  }
  return id;
}


MoleculeGraph SmilesBuilder::build() {
  // What "(" saves and ")" restores. In "CC(=O)N" the ")" makes the second carbon current again,
  // so the nitrogen bonds to it and not to the oxygen.
  struct Frame {
    int32_t current;
    bool pending;
    BondFields fields;
  };
  std::vector<Frame> branches;  // explicit stack: nesting depth never touches the call stack
  // These counts only size the storage. A chain has one bond fewer than atoms, so the bond lists
  // get a little room for closures and grow if there are more.
  size_t atom_tokens = 0, ring_tokens = 0, branch_tokens = 0;
  for (const SmilesToken& t : tokens_) {
    atom_tokens += t.kind == SmilesToken::Atom;
    ring_tokens += t.kind == SmilesToken::RingClosure;
    branch_tokens += t.kind == SmilesToken::BranchOpen;
  }
  branches.reserve(branch_tokens);
  graph_.atoms.reserve(atom_tokens);
  graph_.atom_live.reserve(atom_tokens);
  graph_.bonds.reserve(atom_tokens + 8);
  graph_.bond_live.reserve(atom_tokens + 8);
  graph_.adjacency.reserve(atom_tokens);
  chain_start_.reserve(atom_tokens);
  open_rings_.reserve(ring_tokens / 2);
  int32_t current = -1;
  bool pending = false;
  BondFields pending_fields;

  for (const SmilesToken& t : tokens_) {
    switch (t.kind) {
      case SmilesToken::Atom: {
        const int32_t a = add_atom(t);
        if (current >= 0) {
          add_bond(current, a, pending ? pending_fields : default_bond(current, a));
        } else {
          chain_start_[size_t(a)] = 1;
        }
        current = a;
        pending = false;
        break;
      }
      case SmilesToken::Bond:
        // A symbol waits in pending_fields until the next atom or ring closure takes it, so a
        // second one before that has no bond to describe.
        if (pending) throw std::invalid_argument("two consecutive bond symbols");
        if (current < 0) throw std::invalid_argument("bond symbol with no preceding atom");
        pending = true;
        pending_fields = {uint8_t(t.bond_order), t.bond_type, t.bond_stereo, t.bond_aromatic};
        break;
      case SmilesToken::RingClosure: {
        if (current < 0) throw std::invalid_argument("ring closure with no preceding atom");
        const int n = t.ring_number;
        auto it = std::find_if(open_rings_.begin(), open_rings_.end(),
                               [n](const auto& o) { return o.first == n; });
        // The first use of a number opens a ring and only remembers the atom and any symbol; the
        // bond is made at the second use. The slot with partner -1 marks where the digit stands
        // among a tracked atom's neighbours.
        if (it == open_rings_.end()) {
          OpenRing r;
          r.atom = current;
          r.fields = pending ? pending_fields : BondFields{};
          r.had_symbol = pending;
          open_rings_.emplace_back(n, r);
          if (auto tr = tracked_.find(current); tr != tracked_.end())
            tr->second.ring_slots.emplace_back(n, -1);
        } else {
          // Taken by value because the entry is overwritten by the last one and removed right
          // after. The number is then free again: "C1CC1C1CC1" uses 1 for two rings.
          const OpenRing r = it->second;
          *it = open_rings_.back();
          open_rings_.pop_back();
          BondFields f;
          int32_t symbol_atom = -1;
          // The bond symbol may stand at either digit: "C=1CCCCC1" and "C1CCCCC=1" both give a
          // double bond. Without a symbol the two atoms decide. symbol_atom keeps the side it was
          // written on, since a direction mark reads differently from each end.
          if (pending) {
            f = pending_fields;
            symbol_atom = current;
          } else if (r.had_symbol) {
            f = r.fields;
            symbol_atom = r.atom;
          } else {
            f = default_bond(r.atom, current);
          }
          // "C1C1" would bond the pair twice: a text error, not a graph to perceive.
          if (r.atom != current && graph_.bond_between(r.atom, current) >= 0)
            throw std::invalid_argument("ring closure " + std::to_string(n) + " at position " +
                                        std::to_string(t.position) +
                                        " bonds two atoms that are already bonded");
          const int32_t b = add_bond(r.atom, current, f);  // "C11" fails here
          if (symbol_atom >= 0) marked_closures_.emplace_back(b, symbol_atom);
          // Fills the slot left at the opening digit, so the partner takes the place of the digit
          // in the text order and not the place of the closing.
          if (auto tr = tracked_.find(r.atom); tr != tracked_.end()) {
            for (auto it2 = tr->second.ring_slots.rbegin(); it2 != tr->second.ring_slots.rend();
                 ++it2) {
              if (it2->first == n && it2->second == -1) {
                it2->second = current;
                break;
              }
            }
          }
          if (auto tr = tracked_.find(current); tr != tracked_.end())
            tr->second.ring_slots.emplace_back(n, r.atom);
        }
        pending = false;
        break;
      }
      case SmilesToken::BranchOpen:
        branches.push_back({current, pending, pending_fields});
        break;
      case SmilesToken::BranchClose:
        if (branches.empty()) throw std::invalid_argument("unexpected ')'");
        current = branches.back().current;
        pending = branches.back().pending;
        pending_fields = branches.back().fields;
        branches.pop_back();
        break;
      case SmilesToken::Dot:
        // Ends the chain, so the next atom starts a new one. Open rings are left as they are:
        // "C1.C1" still bonds its two carbons.
        current = -1;
        pending = false;
        break;
      default:
        break;
    }
  }
  if (!branches.empty()) throw std::invalid_argument("unclosed '(' branch");
  if (!open_rings_.empty()) throw std::invalid_argument("unclosed ring(s)");

  // Direction marks on closures are turned to a fixed end of the bond. This waits until the graph
  // is complete because is_ring_closure_bond looks at it. For a closure bond between atoms 1 and 5
  // the fixed end is 5: a mark written at 5 stays, one written at 1 is flipped.
  for (const auto& [bond, label_atom] : marked_closures_) {
    BondRecord& b = graph_.bonds[size_t(bond)];
    if (b.stereo != BS_UP && b.stereo != BS_DOWN) continue;
    const int32_t frame =
        is_ring_closure_bond(graph_, bond) ? std::max(b.atom1, b.atom2) : std::min(b.atom1, b.atom2);
    if (label_atom != frame) b.stereo = b.stereo == BS_UP ? BS_DOWN : BS_UP;
  }
  finish_reference_orders();
  // The graph is moved out, so a builder can build only once.
  return std::move(graph_);
}

// Puts each tracked atom's neighbours in text order: the preceding atom, ring partners in the
// order of their digits, then the rest. In "N[C@]1(F)CCO1" the centre is bonded in the order 0, 2,
// 3, 5, because the ring closes last; its digit stands before the branch, so the result is 0, 5,
// 2, 3.
void SmilesBuilder::finish_reference_orders() {
  for (auto& [atom, t] : tracked_) {
    // An atom without bonds has no order to store, and front() below needs at least one entry.
    if (t.order.empty()) continue;
    std::vector<int32_t> order;
    bool has_partner = false;
    for (const auto& slot : t.ring_slots)
      if (slot.second >= 0) has_partner = true;
    if (has_partner) {
      order.reserve(t.order.size());
      auto add = [&order](int32_t v) {
        if (std::find(order.begin(), order.end(), v) == order.end()) order.push_back(v);
      };
      // A chain start has no preceding atom, so its first recorded neighbour gets no precedence
      // over the ring partners.
      if (!is_chain_start(atom)) add(t.order.front());
      for (const auto& slot : t.ring_slots)
        if (slot.second >= 0) add(slot.second);
      for (int32_t v : t.order) add(v);
    } else {
      order = t.order;
    }
    AtomRecord& rec = graph_.atoms[size_t(atom)];
    // Kept before the parity test, because the allene ends that allene_pass asks about usually
    // carry no parity themselves.
    if (extra_tracked.count(atom)) extra_orders_[atom] = order;
    if (rec.chirality == 0) continue;
    // The implicit hydrogen of a chain start is written first in the text but
    // stored directly after the first reference: one transposition.
    if (is_chain_start(atom) && rec.explicit_h > 0 && graph_.neighbors(atom).size() == 3)
      rec.chirality = rec.chirality == 1 ? 2 : 1;
    graph_.set_reference_order(atom, order);
  }
}

MoleculeGraph build_smiles_graph(SmilesBuilder& builder) { return builder.build(); }

// ---- the whole reader -------------------------------------------------------------

namespace {

// Cumulene centres written as "@"/"@@" on the middle atom of an allene become
// cumulene stereo elements; the centre itself keeps no parity.
void allene_pass(MoleculeGraph& g, std::string_view smiles) {
  // ends are the two outer atoms of the cumulated chain; inner holds, for each end, its neighbour
  // inside the chain, which is later taken out of that end's references.
  struct Centre {
    int32_t atom;
    int32_t ends[2];
    int32_t inner[2];
  };
  std::vector<Centre> centres;
  for (int32_t a : g.atom_slots()) {
    if (g.atoms[size_t(a)].chirality == 0) continue;
    if (g.neighbors(a).size() != 2) continue;
    const std::vector<int32_t> ref = g.reference_order(a);
    Centre c{a, {-1, -1}, {-1, -1}};
    if (g.find_cumulene_ends(a, ref.size() == 2 ? ref[0] : -1, c.ends, c.inner))
      centres.push_back(c);
  }
  if (centres.empty()) return;

  // The first build recorded neighbour orders only for atoms with a parity, and the ends are known
  // only once there is a graph. The text is therefore built again with the ends tracked; the same
  // tokens give the same atom ids.
  SmilesBuilder second(std::vector<SmilesToken>{});
  try {
    second = SmilesBuilder(tokenize_smiles(smiles));
    for (const Centre& c : centres) {
      second.extra_tracked.insert(c.ends[0]);
      second.extra_tracked.insert(c.ends[1]);
    }
    (void)build_smiles_graph(second);
  } catch (const std::exception&) {
    return;
  }

  for (const Centre& c : centres) {
    StereoElement e;
    e.kind = SE_CUMULENE;
    e.config = g.atoms[size_t(c.atom)].chirality;
    e.focus = c.atom;
    e.end0 = c.ends[0];
    e.end1 = c.ends[1];
    // The group is read from the centre before clear_atom_stereo runs on it, so that it passes to
    // the new element.
    const uint32_t grp = g.stereo_group(c.atom);
    e.gtype = stereo_group_type(grp);
    e.gnum = stereo_group_number(grp);
    // Two references per end: entries 0 and 1 belong to end0, entries 2 and 3 to end1.
    int32_t refs[4] = {-1, -1, -1, -1};
    bool ok = true;
    for (int s = 0; s < 2 && ok; ++s) {
      const int32_t end = c.ends[s];
      std::vector<int32_t> list;
      if (auto it = second.extra_orders().find(end); it != second.extra_orders().end())
        list = it->second;
      else
        list = g.neighbors(end);
      // A single implicit hydrogen is represented by the id of the end itself, first for a chain
      // start and otherwise after the first neighbour. In "CC=[C@]=CC" end 1 has neighbours 0, 2,
      // which become 0, 1, 2 and, without the inner atom 2, leave 0, 1.
      if (g.implicit_hydrogens(end) == 1) {
        const size_t at = second.is_chain_start(end) ? 0 : std::min<size_t>(1, list.size());
        list.insert(list.begin() + long(at), end);
      }
      list.erase(std::remove(list.begin(), list.end(), c.inner[s]), list.end());
      // Both ends need exactly two references. A CH2 end has two implicit hydrogens, gets none
      // inserted and ends up here; its centre loses the parity and no element is added.
      if (list.size() != 2) {
        ok = false;
        break;
      }
      refs[2 * s] = list[0];
      refs[2 * s + 1] = list[1];
    }
    g.clear_atom_stereo(c.atom);
    if (!ok) continue;
    e.ref0 = refs[0];
    e.ref1 = refs[1];
    e.ref2 = refs[2];
    e.ref3 = refs[3];
    if (g.is_stereo_element_valid(e)) g.add_stereo_element(e);
  }
}

// A ligand's bond to a metal is its lone pair given to the metal: "[NH3][Pt]"
// states all the hydrogens of ammonia, and the bond that takes the nitrogen past
// its normal valence leaves no electron unpaired.
bool saturated_without_metal_bonds(const MoleculeGraph& g, int32_t a) {
  const AtomRecord& rec = g.atoms[size_t(a)];
  // Sums the stated hydrogens and the bonds to non-metals. A neighbour counts as a metal when
  // valence_electrons gives nothing for it and it is not element 0, so a bond to "*" still counts
  // as the atom's own.
  float own = float(std::max<int>(rec.explicit_h, 0));
  bool metal = false;
  for (int32_t b : g.incident_bonds(a)) {
    const int32_t other = g.other_atom(b, a);
    if (valence_electrons(g.atoms[size_t(other)].elem) <= 0 && g.atoms[size_t(other)].elem > 0)
      metal = true;
    else
      own += bond_valence_weight(g.bonds[size_t(b)]);
  }
  // The 0.1 absorbs rounding in the float sum before it is cut to an integer, so 2.9999 still
  // counts as 3.
  return metal && int(own + 0.1f) >= element_default_valence(rec.elem);
}

// A bracket atom that states fewer hydrogens than its valence needs carries the
// rest as unpaired electrons ("C[CH2]"); an isolated atom never does. An
// aromatic one is measured by the aromatic valence model ("[c]1cnc[nH]1" is the
// radical that "[C]1=CN=CN1" writes when perceived aromatic).
void add_radicals_from_hydrogen_counts(MoleculeGraph& g) {
  for (int32_t a : g.atom_slots()) {
    AtomRecord& rec = g.atoms[size_t(a)];
    if (rec.explicit_h < 0 || rec.charge != 0 || rec.radical != 0) continue;
    if (valence_electrons(rec.elem) <= 0) continue;
    if (g.incident_bonds(a).empty()) continue;
    if (saturated_without_metal_bonds(g, a)) continue;
    int r = 0;
    if (rec.aromatic) {
      // The stated count is lifted for a moment so that implicit_hydrogens answers what the ring
      // atom would carry by itself; the difference is the number of unpaired electrons. If it
      // would carry 1 and 0 is stated, r is 1. The stated count must be put back afterwards.
      const int8_t stated = rec.explicit_h;
      rec.explicit_h = -1;
      r = g.implicit_hydrogens(a) - stated;
      rec.explicit_h = stated;
    } else {
      r = g.implicit_hydrogen_count(a);
    }
    if (r > 0) rec.radical = uint8_t(std::min(r, 255));
  }
}

// A bare "*" written inside an aromatic ring ("*1ccccc1", what the writer gives
// for a ring the perception found aromatic) is an aromatic ring member: its
// unmarked single bonds to two aromatic atoms that are joined by aromatic bonds
// elsewhere become aromatic too. "*c1ccccc1" keeps its single bond.
void aromatic_ring_dummies(MoleculeGraph& g) {
  for (int32_t a : g.atom_slots()) {
    AtomRecord& rec = g.atoms[size_t(a)];
    if (rec.elem != 0 || rec.aromatic || rec.iso != 0 || rec.charge != 0) continue;
    std::vector<int32_t> bonds, ends;
    for (int32_t b : g.incident_bonds(a)) {
      const BondRecord& r = g.bonds[size_t(b)];
      const int32_t o = g.other_atom(b, a);
      // Only bonds without any mark qualify; a written double bond or a direction mark is left as
      // the text has it.
      if (r.order == 1 && r.bond_type == BT_SINGLE && !r.aromatic && r.stereo == BS_NONE &&
          g.atoms[size_t(o)].aromatic) {
        bonds.push_back(b);
        ends.push_back(o);
      }
    }
    if (bonds.size() < 2) continue;
    // The aromatic atoms reached from the first end over aromatic bonds.
    std::vector<int32_t> queue{ends[0]};
    // The walk starts at the first end only and never passes through the dummy, so reaching
    // another end proves a path of aromatic bonds outside it.
    std::unordered_set<int32_t> seen{ends[0]};
    for (size_t i = 0; i < queue.size(); ++i)
      for (int32_t b : g.incident_bonds(queue[i])) {
        const int32_t o = g.other_atom(b, queue[i]);
        if (o != a && is_aromatic_bond(g.bonds[size_t(b)]) && seen.insert(o).second) queue.push_back(o);
      }
    std::vector<int32_t> joined;
    for (size_t k = 0; k < bonds.size(); ++k)
      if (seen.count(ends[k])) joined.push_back(bonds[k]);
    // The first bond is joined by definition, so a second is needed. "*1ccccc1" reaches atom 5
    // from atom 1 and both bonds turn aromatic; in "c1ccccc1*c1ccccc1" the two rings do not reach
    // each other and the dummy stays as it is.
    if (joined.size() < 2) continue;
    rec.aromatic = 1;
    for (int32_t b : joined) {
      g.bonds[size_t(b)].bond_type = BT_AROMATIC;
      g.bonds[size_t(b)].aromatic = 1;
    }
  }
}

}  // namespace

// Token lists of texts up to this length keep their storage between reads.
constexpr size_t kKeptTokens = 512;

MoleculeGraph parse_smiles(std::string_view text) {
  const auto [smiles, tail] = split_cxsmiles_tail(text);
  // The token list's storage is kept per thread from one text to the next (a
  // text that fails leaves it to be allocated again).
  thread_local std::vector<SmilesToken> kept_tokens;
  std::vector<SmilesToken> tokens = std::move(kept_tokens);
  tokenize_smiles_into(smiles, tokens);
  // Empty or blank text gives an empty graph and no error.
  if (tokens.empty()) return MoleculeGraph();
  SmilesBuilder builder(std::move(tokens));
  MoleculeGraph g = build_smiles_graph(builder);
  if (kept_tokens.capacity() == 0) {
    kept_tokens = builder.release_tokens();
    // The list of an unusually long text is released, so one large input does not hold memory for
    // the life of the thread.
    if (kept_tokens.capacity() > kKeptTokens) kept_tokens = {};
  }
  // Records the position in the text while ids still follow it; the renumbering at the end may
  // change the ids.
  for (int32_t a : g.atom_slots()) g.atoms[size_t(a)].input_index = a;
  aromatic_ring_dummies(g);

  if (!tail.empty()) {
    // Groups are read before allene_pass, which copies the centre's group to the stereo element it
    // makes.
    read_cxsmiles_labels_and_groups(g, tail);
    allene_pass(g, smiles);
    read_cxsmiles_wedges(g, tail);
  } else {
    allene_pass(g, smiles);
  }
  // The rings found for stereo serve the ranking as long as the fold leaves the
  // graph as it is (it changes nothing when no hydrogen atom folds).
  AtomRings sssr;
  perceive_stereo_keeping_rings(g, sssr);
  bool configured = false;
  for (int32_t b : g.bond_slots()) {
    const uint8_t st = g.bonds[size_t(b)].stereo;
    if (st == BS_DB_CONF1 || st == BS_DB_CONF2) configured = true;
  }
  // A fold removes atoms, so a changed live count is enough to tell that one took place.
  const int32_t atoms_before = g.live_atom_count;
  g.fold_explicit_hydrogens();
  const bool folded = g.live_atom_count != atoms_before;
  bool rings_current = !folded;
  // A configuration mark reads against the first reference neighbour at each end;
  // when that was a hydrogen now folded away (or a direction mark moved off one),
  // the marks are perceived once more from the direction marks that remain.
  if (configured && folded) {
    perceive_stereo_keeping_rings(g, sssr);
    rings_current = true;
  }
  add_radicals_from_hydrogen_counts(g);
  // A part without stereo that the one pass leaves in canonical order is stamped:
  // the writers then skip ranking it again.
  static const AtomRings no_rings;
  // After a fold without a second perception no rings are handed over. renumber_smiles_read takes
  // an empty list as rings not known and then keeps no perception for the writer.
  return renumber_smiles_read(g, rings_current ? sssr : no_rings);
}

}  // namespace quorvane
