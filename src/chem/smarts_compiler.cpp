/*
 * Turns SMARTS text into a graph of atom predicates and bond masks by recursive descent. The chain
 * loop reads atoms, bonds, branches and ring digits from left to right; a bond symbol stays
 * pending until the next atom or ring digit consumes it. Bracket atoms and bond expressions
 * descend through the precedence levels of ';', ',' and '&', the last also implied by writing
 * terms side by side. The text in a "$(...)" is compiled as a pattern of its own, with the nesting
 * depth carried along. Compiling then links those inner graphs into the predicates and keeps a
 * copy of the source.
 */
#include "chem/smarts_compiler.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "core/elements.h"

namespace quorvane {

namespace {

// The compiler's own error kind; callers see it as std::invalid_argument.
class ParseError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// "!" terms and "$(" patterns nest by recursion in the parser, the predicate tree
// and the matcher; past this depth the text is refused instead of risking the stack.
constexpr int kMaxNesting = 64;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_letter(char c) { return is_lower(c) || is_upper(c); }

Pred make_pred(PredKind kind, int32_t a = 0, int32_t b = 0) {
  Pred p;
  p.kind = uint32_t(kind);
  p.a = a;
  p.b = b;
  return p;
}

// Joins two operands into an n-ary And or Or; an operand of the same kind gives
// its children instead of itself.
Pred combine(PredKind kind, Pred lhs, Pred rhs) {
  Pred out = make_pred(kind);
  for (Pred* operand : {&lhs, &rhs}) {
    // Flattening keeps long conjunctions shallow: for [C;H1;+] the second join meets an And of two
    // children and ends with one And of three.
    if (operand->kind == uint32_t(kind)) {
      for (Pred& c : operand->children) out.children.push_back(std::move(c));
    } else {
      out.children.push_back(std::move(*operand));
    }
  }
  return out;
}

void link_recursive_graphs(Pred& p) {
  if (p.pred_kind() == PredKind::Recursive && p.recursive.graph())
    p.recursive_graph = p.recursive.graph();
  // Only this pattern's own tree is walked. Patterns nested inside a recursive term were linked
  // when compile_smarts_nested built them.
  for (Pred& c : p.children) link_recursive_graphs(c);
}

// Leaves mask untouched when c is no bond symbol. The directional '/' and '\' compile to the same
// mask as '-', so direction survives only in the stored bond text.
bool bond_primitive_mask(char c, uint8_t& mask) {
  switch (c) {
    case '-':
    case '/':
    case '\\': mask = kSmartsSingle; return true;
    case '=': mask = kSmartsDouble; return true;
    case '#': mask = kSmartsTriple; return true;
    case ':': mask = kSmartsAromatic; return true;
    case '@': mask = kSmartsRingBond; return true;
    case '~': mask = kSmartsAnyBond; return true;
    default: return false;
  }
}

// Characters that carry on a bond conjunction without '&': "-!@" reads as single and not in a
// ring.
bool continues_bond_conjunction(char c) {
  switch (c) {
    case '!':
    case '#':
    case '-':
    case '/':
    case ':':
    case '=':
    case '@':
    case '\\':
    case '~': return true;
    default: return false;
  }
}

// Digits are absent because a mass number must open a term: [13C] parses, while [C13] stops after
// C with "expected ']'". '@' is absent too, so it ends the term in the same way.
bool continues_atom_conjunction(char c) {
  switch (c) {
    case '!':
    case '#':
    case '$':
    case '*':
    case '+':
    case '-':
    case ':': return true;
    default: return is_letter(c);
  }
}

std::string char_text(char c) { return std::string(1, c); }

// Parses one text and is good for one run, which moves the graph out. It holds only a view, so the
// text must outlive the parser; the graph gets its own copies of atom and bond texts.
class SmartsParser {
 public:
  SmartsParser(std::string_view text, int depth) : text_(text), depth_(depth) {}

  SmartsGraph run() {
    parse_chain();
    if (graph_.atoms.empty()) fail("empty SMARTS");
    graph_.adjacency.resize(graph_.atoms.size());
    return std::move(graph_);
  }

 private:
  // One ring digit waiting for its partner. An atom of -1 marks the digit as free, and a mask of
  // -1 says that no bond symbol preceded the opening digit.
  struct Slot {
    int32_t atom = -1;
    int mask = -1;
    std::string text;
  };

  [[noreturn]] void fail(const std::string& reason) const { fail_at(reason, pos_); }
  // Positions count from the start of text_, which for a nested pattern is the text inside its
  // parentheses.
  [[noreturn]] void fail_at(const std::string& reason, size_t position) const {
    throw_smarts_parse_error(text_, reason, position);
  }

  bool at_end() const { return pos_ >= text_.size(); }
  // Yields '\0' past the end, so a comparison with a fixed character needs no bounds check.
  char peek(size_t ahead = 0) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
  }

  // Reads a run of decimal digits; false when there is none. A value beyond the
  // 32-bit range is refused at the end of the run rather than wrapped.
  bool read_number(int32_t& out, const char* overflow_reason = "number out of range") {
    if (at_end() || !is_digit(text_[pos_])) return false;
    int64_t value = 0;
    bool overflow = false;
    while (!at_end() && is_digit(text_[pos_])) {
      // Accumulation stops once the limit is passed, so the 64-bit value cannot overflow however
      // long the run is. 2147483647 is accepted and 2147483648 is not.
      if (!overflow) {
        value = value * 10 + (text_[pos_] - '0');
        if (value > std::numeric_limits<int32_t>::max()) overflow = true;
      }
      ++pos_;
    }
    if (overflow) fail(overflow_reason);
    out = int32_t(value);
    return true;
  }
  int32_t required_number() {
    int32_t n = 0;
    if (!read_number(n)) fail("expected a number");
    return n;
  }

  // ---- the chain ------------------------------------------------------------
  void parse_chain() {
    while (!at_end()) {
      const char c = text_[pos_];
      switch (c) {
        case '.':
          if (!branches_.empty()) fail("'.' inside a branch");
          if (pending_mask_ >= 0) fail("bond symbol before '.'");
          // The next atom gets no bond to what came before. Open ring digits are kept, so C1.C1
          // still joins the two parts.
          previous_ = -1;
          ++pos_;
          break;
        case '(':
          if (previous_ < 0) fail("'(' before first atom");
          // previous_ stays set, so the first atom of the branch bonds to the branching atom.
          branches_.push_back(previous_);
          ++pos_;
          break;
        case ')':
          if (branches_.empty()) fail("unbalanced ')'");
          // Returns to the branching atom: in CC(O)N the N bonds to the second C, not to O.
          previous_ = branches_.back();
          branches_.pop_back();
          ++pos_;
          break;
        case '[': bracket_atom(); break;
        case '%': fail("two-digit '%nn' ring closures are not supported");
        case '*': simple_atom(make_pred(PredKind::AnyAtom), 1); break;
        case 'A': simple_atom(make_pred(PredKind::AliphaticAtom), 1); break;
        case 'a': simple_atom(make_pred(PredKind::AromaticAtom), 1); break;
        case 'B':
          if (peek(1) == 'r')
            simple_atom(make_pred(PredKind::Element, 35, -1), 2);
          else
            simple_atom(make_pred(PredKind::Element, 5, -1), 1);
          break;
        case 'C':
          if (peek(1) == 'l')
            simple_atom(make_pred(PredKind::Element, 17, -1), 2);
          else
            simple_atom(make_pred(PredKind::Element, 6, -1), 1);
          break;
        case 'F':
        case 'H':
        case 'I':
        case 'N':
        case 'O':
        case 'P':
        case 'S':
          // The second Element argument follows the spelling: -1 for a capital symbol here, 1 for
          // a lower-case aromatic one. In brackets, "#6" passes 0.
          simple_atom(make_pred(PredKind::Element, element_number(char_text(c)), -1), 1);
          break;
        case 'b':
        case 'c':
        case 'n':
        case 'o':
        case 'p':
        case 's':
          // Subtracting 32 turns an ASCII lower-case letter into its capital, the form handed to
          // element_number.
          simple_atom(make_pred(PredKind::Element, element_number(char_text(char(c - 32))), 1), 1);
          break;
        case '!':
        case '#':
        case '&':
        case ',':
        case '-':
        case '/':
        case ':':
        case ';':
        case '=':
        case '@':
        case '\\':
        case '~': bond(); break;
        default:
          if (c >= '1' && c <= '9') {
            ring_closure(c - '0');
            // ring_closure leaves pos_ alone, so its errors point at the digit; the step past it
            // comes afterwards.
            ++pos_;
            break;
          }
          fail("unexpected character '" + char_text(c) + "'");
      }
    }
    if (!branches_.empty()) fail("unbalanced '('");
    for (const Slot& s : slots_)
      if (s.atom >= 0) fail("unclosed ring digit");
  }

  void simple_atom(Pred p, size_t length) {
    const size_t start = pos_;
    pos_ += length;
    add_atom(std::move(p), std::string(text_.substr(start, length)));
  }

  void add_atom(Pred p, std::string text) {
    const int32_t id = int32_t(graph_.atoms.size());
    graph_.atoms.push_back(std::move(p));
    graph_.atom_texts.push_back(std::move(text));
    // The neighbour list must exist before add_bond indexes it by the new atom's id.
    graph_.adjacency.emplace_back();
    if (previous_ >= 0) {
      if (pending_mask_ >= 0)
        add_bond(previous_, id, uint8_t(pending_mask_), std::move(pending_text_));
      else
        add_bond(previous_, id, kSmartsDefaultBond, std::string());
    }
    // Cleared on every path, so a bond symbol applies to one atom only.
    pending_mask_ = -1;
    pending_text_.clear();
    previous_ = id;
  }

  void add_bond(int32_t a1, int32_t a2, uint8_t mask, std::string text) {
    const int32_t id = int32_t(graph_.bonds.size());
    graph_.bonds.push_back({a1, a2, mask});
    graph_.bond_texts.push_back(std::move(text));
    // Both ends record the same bond id, each with the other atom as neighbour.
    graph_.adjacency[size_t(a1)].emplace_back(a2, id);
    graph_.adjacency[size_t(a2)].emplace_back(a1, id);
  }

  // The first use of a digit opens a slot, the second bonds the two atoms and frees it, so
  // C1CC1C1CC1 may reuse the digit. The bond symbol may stand at either end: C=1CCCC1 closes with
  // a double bond.
  void ring_closure(int digit) {
    if (previous_ < 0) fail("ring closure digit before first atom");
    Slot& slot = slots_[digit];
    if (slot.atom < 0) {
      slot.atom = previous_;
      slot.mask = pending_mask_;
      slot.text = pending_text_;
    } else {
      if (slot.atom == previous_) fail("ring closure to the same atom");
      // Masks are compared, not texts, so '-' at one end agrees with '/' at the other. The opening
      // text is the one kept.
      if (slot.mask >= 0 && pending_mask_ >= 0 && slot.mask != pending_mask_)
        fail("conflicting bond types on ring closure");
      const int mask = slot.mask >= 0 ? slot.mask : pending_mask_ >= 0 ? pending_mask_ : 195;
      std::string text = slot.mask >= 0 ? slot.text : pending_text_;
      add_bond(slot.atom, previous_, uint8_t(mask), std::move(text));
      slot = Slot{};
    }
    pending_mask_ = -1;
    pending_text_.clear();
  }

  // ---- bond expressions --------------------------------------------------------
  void bond() {
    if (previous_ < 0) fail("bond symbol before first atom");
    // Symbols written side by side are consumed as one expression, so a second one can meet a
    // pending mask only across a parenthesis, as in "C=(=O)".
    if (pending_mask_ >= 0) fail("two bond symbols in a row");
    const size_t start = pos_;
    // The member is an int because 0 is a real result, for instance from "-!-", and must differ
    // from the -1 that means no symbol.
    pending_mask_ = bond_low();
    pending_text_ = std::string(text_.substr(start, pos_ - start));
  }

  // ';' binds loosest, then ',', then '&'. "-,=;@" therefore means single or double, and in a
  // ring. Each level works directly on the mask bits, so no expression tree is built.
  uint8_t bond_low() {
    uint8_t m = bond_or();
    while (peek() == ';') {
      ++pos_;
      m &= bond_or();
    }
    return m;
  }
  uint8_t bond_or() {
    uint8_t m = bond_and();
    while (peek() == ',') {
      ++pos_;
      m |= bond_and();
    }
    return m;
  }
  uint8_t bond_and() {
    uint8_t m = bond_unary();
    for (;;) {
      if (peek() == '&') {
        ++pos_;
        m &= bond_unary();
      } else if (!at_end() && continues_bond_conjunction(peek())) {
        m &= bond_unary();
      } else {
        return m;
      }
    }
  }
  uint8_t bond_unary() {
    // Pairs of '!' cancel in a loop, so bond negation uses no call depth, unlike atom_unary.
    bool negate = false;
    while (peek() == '!') {
      negate = !negate;
      ++pos_;
    }
    if (at_end()) fail("unexpected character '' in bond expression");
    const char c = text_[pos_++];
    uint8_t mask = 0;
    if (!bond_primitive_mask(c, mask))
      fail("unexpected character '" + char_text(c) + "' in bond expression");
    return negate ? uint8_t(~mask) : mask;
  }

  // ---- bracket atoms -----------------------------------------------------------
  void bracket_atom() {
    const size_t start = pos_;
    ++pos_;
    if (peek() == ']') fail("empty '[]'");
    // Reset for each bracket because the reading of a bare H depends on whether it comes first.
    primitives_ = 0;
    Pred p = atom_low();
    if (at_end() || text_[pos_] != ']') fail("expected ']'");
    ++pos_;
    // The stored text leaves the brackets out: for "[CH]" starting at 0, pos_ is now 4 and the
    // length is 4 - 0 - 2 = 2.
    add_atom(std::move(p), std::string(text_.substr(start + 1, pos_ - start - 2)));
  }

  // Same precedence as for bonds: [C,N;H1] is C or N, with one hydrogen in both cases, while
  // [C,N&H1] asks for the hydrogen only on N.
  Pred atom_low() {
    Pred p = atom_or();
    while (peek() == ';') {
      ++pos_;
      p = combine(PredKind::And, std::move(p), atom_or());
    }
    return p;
  }
  Pred atom_or() {
    Pred p = atom_and();
    while (peek() == ',') {
      ++pos_;
      p = combine(PredKind::Or, std::move(p), atom_and());
    }
    return p;
  }
  Pred atom_and() {
    Pred p = atom_unary();
    for (;;) {
      if (peek() == '&') {
        ++pos_;
        p = combine(PredKind::And, std::move(p), atom_unary());
      } else if (!at_end() && continues_atom_conjunction(peek())) {
        p = combine(PredKind::And, std::move(p), atom_unary());
      } else {
        return p;
      }
    }
  }
  Pred atom_unary() {
    if (peek() != '!') return primitive();
    ++pos_;
    // negations_ counts the '!' terms currently open, not those in the whole bracket. At depth 0,
    // 64 in a row pass and the 65th is refused.
    if (depth_ + ++negations_ > kMaxNesting) fail("nesting too deep");
    Pred n = make_pred(PredKind::Not);
    // '!' takes one term: [!CH1] is not C, and one hydrogen. In [!13C] that term is isotope and
    // carbon together, because primitive returns both joined.
    n.children.push_back(atom_unary());
    --negations_;
    return n;
  }

  [[noreturn]] void fail_bracket_char() {
    if (at_end()) fail("unexpected character '' in bracket atom");
    fail("unexpected character '" + char_text(text_[pos_]) + "' in bracket atom");
  }

  Pred primitive() {
    const bool first = primitives_++ == 0;
    if (at_end()) fail_bracket_char();
    const char c = text_[pos_];
    const char next = peek(1);
    if (is_digit(c)) {
      int32_t iso = 0;
      read_number(iso);
      Pred isotope = make_pred(PredKind::Isotope, iso);
      // The number must be followed by another primitive, so [13] fails on ']'. The digit run is
      // already consumed, so this recursion goes one level deep.
      return combine(PredKind::And, std::move(isotope), primitive());
    }
    switch (c) {
      case '$':
        if (next != '(') fail("'$' must be followed by '('");
        return recursive();
      case '*': ++pos_; return make_pred(PredKind::AnyAtom);
      case '#': {
        ++pos_;
        int32_t z = 0;
        if (!read_number(z, "atomic number out of range")) fail("expected a number");
        if (z > 118) fail("atomic number out of range");
        return make_pred(PredKind::Element, z, 0);
      }
      case 'a': ++pos_; return make_pred(PredKind::AromaticAtom);
      case 'A':
        // Two-letter elements are tried first, so [Ar] is argon rather than an aliphatic atom in a
        // ring.
        if (is_lower(next)) {
          const int z = element_number(std::string{c, next});
          if (z > 0) {
            pos_ += 2;
            return make_pred(PredKind::Element, z, 0);
          }
        }
        ++pos_;
        return make_pred(PredKind::AliphaticAtom);
      case 'H': {
        if (next == 'g' || next == 'f' || next == 'o') {
          pos_ += 2;
          return make_pred(PredKind::Element, element_number(std::string{c, next}), 0);
        }
        ++pos_;
        int32_t n = 0;
        if (read_number(n)) return make_pred(PredKind::TotalH, n);
        // A bare H is the element only as the bracket's first primitive, as in [H+]. In [CH] it
        // means one hydrogen.
        if (first) return make_pred(PredKind::Element, 1, -1);
        return make_pred(PredKind::TotalH, 1);
      }
      case 'h': {
        ++pos_;
        // The count is optional here and defaults to one, whereas D, X and v insist on a number.
        int32_t n = 1;
        read_number(n);
        return make_pred(PredKind::ImplicitH, n);
      }
      case 'D': ++pos_; return make_pred(PredKind::Degree, required_number());
      case 'X': ++pos_; return make_pred(PredKind::Connectivity, required_number());
      case 'R': {
        if (is_lower(next)) {
          const int z = element_number(std::string{c, next});
          if (z > 0) {
            pos_ += 2;
            return make_pred(PredKind::Element, z, 0);
          }
        }
        ++pos_;
        int32_t n = 0;
        // R0 is a ring count of zero, while R without a number only asks for membership in a ring.
        if (read_number(n)) return make_pred(PredKind::RingCount, n);
        return make_pred(PredKind::InRing);
      }
      case 'r': {
        ++pos_;
        // r{5-7} gives the bounds 5 and 7, and r{5} gives 5 and 5. A plain r5 becomes the separate
        // RingSize predicate.
        if (peek() == '{') {
          ++pos_;
          int32_t lo = 0, hi = 0;
          read_number(lo);
          if (peek() == '-') {
            ++pos_;
            read_number(hi);
          } else {
            hi = lo;
          }
          if (peek() != '}') fail("unterminated r{...} range");
          ++pos_;
          return make_pred(PredKind::SmallestRingRange, lo, hi);
        }
        int32_t n = 0;
        if (read_number(n)) return make_pred(PredKind::RingSize, n);
        return make_pred(PredKind::InRing);
      }
      case 'v': ++pos_; return make_pred(PredKind::Valence, required_number());
      case '+':
      case '-': {
        const int sign = c == '+' ? 1 : -1;
        ++pos_;
        int32_t n = 0;
        // A number takes precedence over repeated signs: "+2" and "++" both give 2, "---" gives
        // -3, and "+0" asks for no charge.
        if (read_number(n)) return make_pred(PredKind::Charge, sign * n);
        int32_t run = 1;
        while (peek() == c) {
          ++pos_;
          if (run < std::numeric_limits<int32_t>::max()) ++run;
        }
        if (peek() == (c == '+' ? '-' : '+')) fail("mixed charge signs");
        return make_pred(PredKind::Charge, sign * run);
      }
      case ':': ++pos_; return make_pred(PredKind::MapNumber, required_number());
      case 's':
        if (next == 'e') {
          pos_ += 2;
          return make_pred(PredKind::Element, 34, 1);
        }
        ++pos_;
        return make_pred(PredKind::Element, 16, 1);
      case 't':
        if (next == 'e') {
          pos_ += 2;
          return make_pred(PredKind::Element, 52, 1);
        }
        fail("unsupported aromatic symbol 't'");
      case 'b':
      case 'c':
      case 'n':
      case 'o':
      case 'p':
        ++pos_;
        return make_pred(PredKind::Element, element_number(char_text(char(c - 32))), 1);
      default: break;
    }
    if (is_lower(c)) fail("unsupported aromatic symbol '" + char_text(c) + "'");
    if (is_upper(c)) {
      // When the two letters name no element, only the capital is consumed and the next letter
      // starts a new primitive: [Nr5] is nitrogen in a five-membered ring.
      if (is_lower(next)) {
        const int z = element_number(std::string{c, next});
        if (z > 0) {
          pos_ += 2;
          return make_pred(PredKind::Element, z, -1);
        }
      }
      ++pos_;
      const int z = element_number(char_text(c));
      if (z == 0) fail("unknown element '" + char_text(c) + "'");
      return make_pred(PredKind::Element, z, -1);
    }
    fail_bracket_char();
  }

  // Finds the ")" closing the "(" at open: parentheses count outside brackets;
  // inside a bracket only a nested "$(" (skipped whole) and "]" matter. Frames are
  // kept on an explicit stack so that deep nesting cannot exhaust the call stack.
  size_t matching_paren(size_t open, size_t dollar) const {
    struct Frame {
      bool bracket;
      int depth;
    };
    std::vector<Frame> frames{{false, 1}};
    for (size_t i = open + 1; i < text_.size(); ++i) {
      const char c = text_[i];
      // The reference must not be used after a push_back, which may move the frames.
      Frame& top = frames.back();
      if (!top.bracket) {
        if (c == '(') {
          ++top.depth;
        } else if (c == ')') {
          if (--top.depth == 0) {
            // An emptied parenthesis frame either ends the search or uncovers the bracket that
            // held a nested "$(". In "$([N;$(C=O)])" the first ')' uncovers the bracket, and the
            // last one is the match.
            frames.pop_back();
            if (frames.empty()) return i;
          }
        } else if (c == '[') {
          frames.push_back({true, 0});
        }
      } else if (c == ']') {
        frames.pop_back();
      } else if (c == '$' && i + 1 < text_.size() && text_[i + 1] == '(') {
        frames.push_back({false, 1});
        // Steps over the '(' already counted by the new frame's depth of 1.
        ++i;
      }
    }
    fail_at(frames.back().bracket ? "unterminated '['" : "unterminated '('", dollar);
  }

  Pred recursive();

  std::string_view text_;
  int depth_ = 0;
  size_t pos_ = 0;
  SmartsGraph graph_;
  std::vector<int32_t> branches_;
  int32_t previous_ = -1;
  int pending_mask_ = -1;
  std::string pending_text_;
  int primitives_ = 0;
  int negations_ = 0;
  Slot slots_[10];
};

}  // namespace

// Declared ahead because recursive() calls it while it in turn runs a SmartsParser.
SmartsPattern compile_smarts_nested(std::string_view text, int depth);

namespace {

Pred SmartsParser::recursive() {
  const size_t dollar = pos_;
  const size_t close = matching_paren(pos_ + 1, dollar);
  // Drops "$(" in front and ")" behind: for "$(CO)" at 0, close is 4 and the length is 2.
  const std::string_view inner = text_.substr(dollar + 2, close - dollar - 2);
  if (inner.empty()) fail_at("empty '$()'", dollar);
  if (depth_ + negations_ + 1 > kMaxNesting) fail_at("nesting too deep", dollar);
  Pred p = make_pred(PredKind::Recursive);
  try {
    // Open negations count towards the inner depth, so mixing '!' and "$(" cannot get past the
    // common limit.
    p.recursive = compile_smarts_nested(inner, depth_ + negations_ + 1);
  } catch (const std::invalid_argument& e) {
    // Each level wraps the inner message with its own text and the position of its '$', so the
    // innermost reason comes last.
    fail_at(std::string("in recursion: ") + e.what(), dollar);
  }
  pos_ = close + 1;
  return p;
}

}  // namespace

// "C(" gives: SMARTS 'C(': unbalanced '(' (position 2).
void throw_smarts_parse_error(std::string_view text, const std::string& reason, size_t position) {
  std::string message = "SMARTS '";
  message += text;
  message += "': ";
  message += reason;
  message += " (position ";
  message += std::to_string(position);
  message += ")";
  throw ParseError(message);
}

SmartsPattern compile_smarts_nested(std::string_view text, int depth) {
  SmartsParser parser(text, depth);
  auto graph = std::make_unique<SmartsGraph>(parser.run());
  for (Pred& p : graph->atoms) link_recursive_graphs(p);
  SmartsPattern out;
  // An owned copy is needed because for a nested pattern text is a view into the enclosing one.
  out.source_ = std::string(text);
  out.graph_ = std::move(graph);
  return out;
}

// The atoms returned here have not been through link_recursive_graphs; only the patterns inside
// their recursive terms have.
SmartsGraph parse_smarts_graph(std::string_view text) { return SmartsParser(text, 0).run(); }

SmartsPattern::SmartsPattern() = default;
SmartsPattern::~SmartsPattern() = default;

SmartsPattern::SmartsPattern(SmartsPattern&& other) noexcept
    : graph_(std::move(other.graph_)), source_(std::move(other.source_)) {
  // A moved-from string has unspecified content, so it is emptied explicitly.
  other.source_.clear();
}

SmartsPattern& SmartsPattern::operator=(SmartsPattern&& other) noexcept {
  // Without this test a self-move would reach the clear below and lose the pattern's own source.
  if (this != &other) {
    graph_ = std::move(other.graph_);
    source_ = std::move(other.source_);
    other.source_.clear();
  }
  return *this;
}

SmartsPattern SmartsPattern::compile(std::string_view text) {
  return compile_smarts_nested(text, 0);
}

}  // namespace quorvane
