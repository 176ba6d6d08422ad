/*
 * Checks the SMARTS compiler by feeding it short texts and inspecting either the refusal or the
 * graph that comes back. Refusals in the tables go through compile_error, which turns the
 * exception into text so that wording and position are compared as one string. Accepted texts are
 * examined through graph(): atoms as predicate trees, bonds as a bit mask plus the text written
 * for them, and recursive parts as nested patterns. The last tests cover ownership after a move
 * and how deep or long a text may be.
 */
#include "chem/smarts_compiler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace quorvane {
namespace {

// Returns the parser's message, or the marker "(compiled)" when the text was accepted, so an
// unexpected success shows up as an ordinary string mismatch. Exceptions other than
// std::invalid_argument pass through and fail the calling test.
std::string compile_error(const std::string& text) {
  try {
    SmartsPattern::compile(text);
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "(compiled)";
}

struct ErrorCase {
  const char* text;
  const char* reason;
  // Zero-based offset into text. An error noticed at the end uses the length of the text, as with
  // "C(C" at 3, while an unterminated "$(" is reported at its '$'.
  size_t position;
};

TEST(SmartsCompiler, ErrorTextsAndPositions) {
  // The long numbers sit just above 2^32 on purpose: cut to 32 bits, 4294967300 would become 4 and
  // 4294967302 would become 6, a believable degree and a believable atomic number. Their position
  // is the one just after the last digit.
  const ErrorCase cases[] = {
      {"", "empty SMARTS", 0},
      {".", "empty SMARTS", 1},
      {"C=1CC-1", "conflicting bond types on ring closure", 6},
      {"C11", "ring closure to the same atom", 2},
      {"C%10CC%10", "two-digit '%nn' ring closures are not supported", 1},
      {"C(C", "unbalanced '('", 3},
      {"C)C", "unbalanced ')'", 1},
      {"(C)", "'(' before first atom", 0},
      {"C(.C)", "'.' inside a branch", 2},
      {"C=.C", "bond symbol before '.'", 2},
      {"C(=)=C", "two bond symbols in a row", 4},
      {"=C", "bond symbol before first atom", 0},
      {"1C", "ring closure digit before first atom", 0},
      {"C1CC", "unclosed ring digit", 4},
      {"Cx", "unexpected character 'x'", 1},
      {"C0", "unexpected character '0'", 1},
      {"C-,XC", "unexpected character 'X' in bond expression", 4},
      {"C&C", "unexpected character '&' in bond expression", 2},
      {"C-,", "unexpected character '' in bond expression", 3},
      {"[C@H]", "expected ']'", 2},
      {"[C2]", "expected ']'", 2},
      {"[C", "expected ']'", 2},
      {"[D]", "expected a number", 2},
      {"[v]", "expected a number", 2},
      {"[:]", "expected a number", 2},
      {"[#]", "expected a number", 2},
      {"[#119]", "atomic number out of range", 5},
      {"[]", "empty '[]'", 1},
      {"C[", "unexpected character '' in bracket atom", 2},
      {"[C;?]", "unexpected character '?' in bracket atom", 3},
      {"[C&]", "unexpected character ']' in bracket atom", 3},
      {"[$C]", "'$' must be followed by '('", 1},
      {"[$()]", "empty '$()'", 1},
      {"[$(C]", "unterminated '('", 1},
      {"[$([C", "unterminated '['", 1},
      {"C[$([$(C)]", "unterminated '('", 2},
      {"[r{5-7]", "unterminated r{...} range", 6},
      {"[+-]", "mixed charge signs", 2},
      {"[--+]", "mixed charge signs", 3},
      {"[x]", "unsupported aromatic symbol 'x'", 1},
      {"[t]", "unsupported aromatic symbol 't'", 1},
      {"[He]", "unsupported aromatic symbol 'e'", 2},
      {"[J]", "unknown element 'J'", 2},
      {"[Xe]", "expected a number", 2},
      // Digit runs beyond 32 bits are refused, never wrapped.
      {"[D4294967300]", "number out of range", 12},
      {"[#4294967302]", "atomic number out of range", 12},
      {"[+99999999999]", "number out of range", 13},
      {"[99999999999C]", "number out of range", 12},
  };
  for (const ErrorCase& c : cases) {
    // The whole message is rebuilt, so prefix, reason and position suffix are all pinned. "C0"
    // must give: SMARTS 'C0': unexpected character '0' (position 1).
    const std::string expected = std::string("SMARTS '") + c.text + "': " + c.reason +
                                 " (position " + std::to_string(c.position) + ")";
    EXPECT_EQ(compile_error(c.text), expected) << c.text;
  }
}

TEST(SmartsCompiler, ErrorInsideRecursionCarriesBothPositions) {
  // The inner message is embedded whole in the outer one. Position 1 is the X counted within "CX";
  // position 2 is the '$' counted in the full text.
  EXPECT_EQ(compile_error("C[$(CX)]"),
            "SMARTS 'C[$(CX)]': in recursion: SMARTS 'CX': unexpected character 'X' "
            "(position 1) (position 2)");
}

TEST(SmartsCompiler, ParseErrorIsAnInvalidArgument) {
  EXPECT_THROW(SmartsPattern::compile("C(("), std::invalid_argument);
}

TEST(SmartsCompiler, RingClosures) {
  SmartsPattern p = SmartsPattern::compile("C1CC1");
  const SmartsGraph& g = *p.graph();
  ASSERT_EQ(g.atoms.size(), 3u);
  ASSERT_EQ(g.bonds.size(), 3u);
  // Bonds are numbered as they are completed: the chain bonds 0-1 and 1-2 come first, the ring
  // bond when the second digit is read. The closure keeps the opening atom as atom1, hence {0, 2}
  // and not {2, 0}.
  const int expect[3][2] = {{0, 1}, {1, 2}, {0, 2}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g.bonds[size_t(i)].atom1, expect[i][0]);
    EXPECT_EQ(g.bonds[size_t(i)].atom2, expect[i][1]);
    EXPECT_EQ(g.bonds[size_t(i)].mask, 195);
  }
  // Each entry pairs a neighbour with the index of the bond leading to it: atom 0 reaches atom 1
  // by bond 0 and atom 2 by bond 2.
  EXPECT_EQ(g.adjacency[0], (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {2, 2}}));

  // The '=' stands before the opening digit but belongs to the bond made at the closing digit, so
  // it has to be remembered with the open ring.
  SmartsPattern q = SmartsPattern::compile("C=1CC1");
  EXPECT_EQ(q.graph()->bonds[2].mask, 12);
  EXPECT_EQ(q.graph()->bond_texts[2], "=");

  // The closure runs parallel to the chain bond. Two bonds between atoms 0 and 1 are accepted,
  // unlike "C11", which would join an atom to itself.
  SmartsPattern two = SmartsPattern::compile("C1C1");
  ASSERT_EQ(two.graph()->bonds.size(), 2u);
  EXPECT_EQ(two.graph()->bonds[1].atom1, 0);
  EXPECT_EQ(two.graph()->bonds[1].atom2, 1);

  // A digit is free again once its ring has closed.
  EXPECT_EQ(SmartsPattern::compile("C1CC1C1CC1").graph()->bonds.size(), 7u);
}

TEST(SmartsCompiler, BondMasksAndTexts) {
  struct Case {
    const char* text;
    int mask;
    const char* bond_text;
  };
  // Each bond kind has two adjacent bits, the lower for a chain bond and the higher for a ring
  // bond: single 3, double 12, triple 48, aromatic 192. An unwritten bond is single or aromatic, 3
  // + 192 = 195. '@' selects the higher bits (170) and '!@' the lower ones (85). A comma ORs
  // masks, while ';' and '&' AND them, so "-,=;!@" gives (3 | 12) & 85 = 5.
  const Case cases[] = {
      {"CC", 195, ""},   {"C-C", 3, "-"},       {"C/C", 3, "/"},   {"C\\C", 3, "\\"},
      {"C=C", 12, "="},  {"C==C", 12, "=="},    {"C#C", 48, "#"},  {"c:c", 192, ":"},
      {"C@C", 170, "@"}, {"C~C", 255, "~"},     {"C!@C", 85, "!@"}, {"C-;@C", 2, "-;@"},
      {"C-,:C", 195, "-,:"}, {"C!!=C", 12, "!!="}, {"C-,=;!@C", 5, "-,=;!@"},
      {"C=&@C", 8, "=&@"},
  };
  for (const Case& c : cases) {
    SmartsPattern p = SmartsPattern::compile(c.text);
    ASSERT_EQ(p.graph()->bonds.size(), 1u) << c.text;
    EXPECT_EQ(p.graph()->bonds[0].mask, c.mask) << c.text;
    EXPECT_EQ(p.graph()->bond_texts[0], c.bond_text) << c.text;
  }
  // A bond pending at ")" applies to the next atom.
  SmartsPattern branch = SmartsPattern::compile("CC(C=)C");
  // Atom numbers run on through branches, so the carbon in the branch is 2 and the last one is 3.
  // Bond 2 starts at atom 1, where the branch opened.
  EXPECT_EQ(branch.graph()->bonds[2].atom1, 1);
  EXPECT_EQ(branch.graph()->bonds[2].atom2, 3);
  EXPECT_EQ(branch.graph()->bonds[2].mask, 12);
}

// What a and b mean depends on kind. For an element, a is the atomic number and b is 1 for
// lowercase symbols such as [c], 0 for [#6] and -1 for [Cl]. For a ring range they are the two
// bounds, with 0 for an open end: r{9-} gives 9 and 0.
struct PrimitiveCase {
  const char* text;
  PredKind kind;
  int32_t a;
  int32_t b;
};

TEST(SmartsCompiler, SinglePrimitives) {
  // H depends on its context: [H] is the element, [H2] a hydrogen count. Letters without a number
  // differ too, since [h] means a count of 1 while [R] and [r] turn into a plain ring test.
  const PrimitiveCase cases[] = {
      {"[H]", PredKind::Element, 1, -1},     {"H", PredKind::Element, 1, -1},
      {"[H2]", PredKind::TotalH, 2, 0},      {"[Cl]", PredKind::Element, 17, -1},
      {"Cl", PredKind::Element, 17, -1},     {"Br", PredKind::Element, 35, -1},
      {"[Al]", PredKind::Element, 13, 0},    {"[Rb]", PredKind::Element, 37, 0},
      {"[Hg]", PredKind::Element, 80, 0},    {"[Cn]", PredKind::Element, 112, -1},
      {"[#6]", PredKind::Element, 6, 0},     {"[#0]", PredKind::Element, 0, 0},
      {"[c]", PredKind::Element, 6, 1},      {"[se]", PredKind::Element, 34, 1},
      {"[te]", PredKind::Element, 52, 1},    {"[A]", PredKind::AliphaticAtom, 0, 0},
      {"[a]", PredKind::AromaticAtom, 0, 0}, {"[*]", PredKind::AnyAtom, 0, 0},
      {"[h]", PredKind::ImplicitH, 1, 0},    {"[h0]", PredKind::ImplicitH, 0, 0},
      {"[D3]", PredKind::Degree, 3, 0},      {"[X4]", PredKind::Connectivity, 4, 0},
      {"[R]", PredKind::InRing, 0, 0},       {"[R2]", PredKind::RingCount, 2, 0},
      {"[r]", PredKind::InRing, 0, 0},       {"[r6]", PredKind::RingSize, 6, 0},
      {"[r{5-7}]", PredKind::SmallestRingRange, 5, 7},
      {"[r{9-}]", PredKind::SmallestRingRange, 9, 0},
      {"[r{5}]", PredKind::SmallestRingRange, 5, 5},
      {"[r{-6}]", PredKind::SmallestRingRange, 0, 6},
      {"[v4]", PredKind::Valence, 4, 0},     {"[+]", PredKind::Charge, 1, 0},
      {"[+++]", PredKind::Charge, 3, 0},     {"[-2]", PredKind::Charge, -2, 0},
      {"[:7]", PredKind::MapNumber, 7, 0},
  };
  for (const PrimitiveCase& c : cases) {
    SmartsPattern p = SmartsPattern::compile(c.text);
    ASSERT_EQ(p.graph()->atoms.size(), 1u) << c.text;
    // A lone primitive is the root of the atom's tree, with no And node around it, so its values
    // can be read directly.
    const Pred& pred = p.graph()->atoms[0];
    EXPECT_EQ(pred.pred_kind(), c.kind) << c.text;
    EXPECT_EQ(pred.a, c.a) << c.text;
    EXPECT_EQ(pred.b, c.b) << c.text;
  }
}

// Prints a predicate tree as nested text by recursing over the children. The number is added for
// four kinds only, so two degrees such as D2 and D3 would print alike.
std::string shape(const Pred& p) {
  // Indexed by the numeric value of the kind, so these names must stay in the order of PredKind. A
  // kind added there without a name here shifts the labels or reads past the array.
  static const char* names[] = {"map", "el",  "any",  "arom", "aliph", "H",    "iso",
                                "h",   "D",   "X",    "R",    "Rn",    "r",    "r{}",
                                "v",   "chg", "not",  "and",  "or",    "rec"};
  std::string s = names[p.kind];
  if (p.pred_kind() == PredKind::Element || p.pred_kind() == PredKind::Isotope ||
      p.pred_kind() == PredKind::TotalH || p.pred_kind() == PredKind::Charge)
    s += std::to_string(p.a);
  if (!p.children.empty()) {
    s += "(";
    for (size_t i = 0; i < p.children.size(); ++i) s += (i ? " " : "") + shape(p.children[i]);
    s += ")";
  }
  return s;
}

TEST(SmartsCompiler, ExpressionTrees) {
  // The rows pin the precedence: '!' binds tightest, then '&' or mere adjacency, then ',', and ';'
  // last. Nested Ands are merged, so [C&N;O] is one And with three children, but a double negation
  // is kept as written. An H after an isotope is a count, which makes [2H] iso2 with H1.
  const std::pair<const char*, const char*> cases[] = {
      {"[CH]", "and(el6 H1)"},
      {"[2H]", "and(iso2 H1)"},
      {"[13C]", "and(iso13 el6)"},
      {"[CH3+]", "and(el6 H3 chg1)"},
      {"[C;N;O]", "and(el6 el7 el8)"},
      {"[C,N&O;S]", "and(or(el6 and(el7 el8)) el16)"},
      {"[C&N;O]", "and(el6 el7 el8)"},
      {"[C,N,O]", "or(el6 el7 el8)"},
      {"[!!C]", "not(not(el6))"},
      {"[!C!N]", "and(not(el6) not(el7))"},
  };
  for (const auto& [text, expected] : cases) {
    SmartsPattern p = SmartsPattern::compile(text);
    EXPECT_EQ(shape(p.graph()->atoms[0]), expected) << text;
  }
}

TEST(SmartsCompiler, RecursivePatternsAndTexts) {
  SmartsPattern p = SmartsPattern::compile("C[$(C=O),NH2+]Cl");
  const SmartsGraph& g = *p.graph();
  EXPECT_EQ(g.atom_texts, (std::vector<std::string>{"C", "$(C=O),NH2+", "Cl"}));
  const Pred& or_node = g.atoms[1];
  ASSERT_EQ(or_node.pred_kind(), PredKind::Or);
  const Pred& rec = or_node.children[0];
  ASSERT_EQ(rec.pred_kind(), PredKind::Recursive);
  ASSERT_NE(rec.recursive.graph(), nullptr);
  // recursive_graph is a plain pointer to the nested pattern's graph, so it has to follow that
  // graph's address.
  EXPECT_EQ(rec.recursive_graph, rec.recursive.graph());
  EXPECT_EQ(rec.recursive.source(), "C=O");
  EXPECT_EQ(rec.recursive.graph()->atoms.size(), 2u);

  // Brackets and nested recursion inside a recursive text.
  SmartsPattern nested = SmartsPattern::compile("[$([C;$(C(=O))](=O)O)]");
  // The recursive text must run to the matching ')'. Stopping at the first ')' would cut it inside
  // the inner "$(C(=O))".
  const Pred& outer = nested.graph()->atoms[0];
  EXPECT_EQ(outer.recursive.source(), "[C;$(C(=O))](=O)O");

  // The parse alone leaves the recursive links for the compile step.
  SmartsGraph parsed = parse_smarts_graph("[$(C=O)]");
  EXPECT_EQ(parsed.atoms[0].recursive_graph, nullptr);
  EXPECT_NE(parsed.atoms[0].recursive.graph(), nullptr);
}

TEST(SmartsCompiler, MoveKeepsGraphAndEmptiesSource) {
  SmartsPattern a = SmartsPattern::compile("[$(C=O)]C");
  const SmartsGraph* g = a.graph();
  // Both addresses are noted before the move. If moving relocated the graphs, the plain
  // recursive_graph pointer inside would no longer point at the nested one.
  const SmartsGraph* inner = a.graph()->atoms[0].recursive_graph;
  SmartsPattern b = std::move(a);
  EXPECT_EQ(b.graph(), g);
  EXPECT_EQ(b.graph()->atoms[0].recursive_graph, inner);
  EXPECT_EQ(b.source(), "[$(C=O)]C");
  EXPECT_EQ(a.graph(), nullptr);  // NOLINT(bugprone-use-after-move)
  EXPECT_TRUE(a.source().empty());
  SmartsPattern empty;
  EXPECT_EQ(empty.graph(), nullptr);
}

TEST(SmartsCompiler, DeepNestingIsAParseErrorNotAStackOverflow) {
  // A parser that calls itself once per '!' would need 200000 nested calls here, so depth has to
  // be counted and refused early.
  const std::string negations = "[" + std::string(200000, '!') + "C]";
  EXPECT_NE(compile_error(negations).find("nesting too deep"), std::string::npos);

  std::string recursion;
  for (int i = 0; i < 2000; ++i) recursion += "[$(";
  recursion += "C";
  for (int i = 0; i < 2000; ++i) recursion += ")]";
  EXPECT_THROW(SmartsPattern::compile(recursion), std::invalid_argument);

  // Moderate depths stay accepted.
  std::string moderate = "C";
  for (int i = 0; i < 30; ++i) moderate = "[$(" + moderate + ")]";
  EXPECT_NO_THROW(SmartsPattern::compile(moderate));
  EXPECT_NO_THROW(SmartsPattern::compile("[" + std::string(40, '!') + "C]"));
}

TEST(SmartsCompiler, LongChainsNeedNoDeepRecursion) {
  std::string chain;
  // Open branches do not count towards the nesting limit: 100000 open parentheses plus the final
  // carbon give 100001 atoms.
  for (int i = 0; i < 100000; ++i) chain += "C(";
  chain += "C";
  for (int i = 0; i < 100000; ++i) chain += ")";
  SmartsPattern p = SmartsPattern::compile(chain);
  EXPECT_EQ(p.graph()->atoms.size(), 100001u);
}

}  // namespace
}  // namespace quorvane
