// SMARTS compiler: text to a compiled query (SmartsPattern).
//
// The dialect: single-digit ring closures only, no chirality or hybridisation
// primitives, bond expressions compiled to an 8-bit set of allowed bond kinds
// (bit 2k: kind k outside rings, bit 2k+1: inside a ring; kinds single, double,
// triple, aromatic). Syntax errors are std::invalid_argument exceptions whose
// message names the text, the reason and the byte position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

struct SmartsGraph;
class SmartsMatchContext;

// One match: a molecule atom id per pattern atom, indexed by pattern atom number.
using SmartsMatch = std::vector<int32_t>;

class SmartsPattern {
 public:
  SmartsPattern();
  SmartsPattern(SmartsPattern&& other) noexcept;
  SmartsPattern& operator=(SmartsPattern&& other) noexcept;
  SmartsPattern(const SmartsPattern&) = delete;
  SmartsPattern& operator=(const SmartsPattern&) = delete;
  ~SmartsPattern();

  // Compiles the whole text; throws std::invalid_argument on any syntax error.
  static SmartsPattern compile(std::string_view text);

  // Null for a default-constructed (or moved-from) pattern.
  const SmartsGraph* graph() const { return graph_.get(); }
  const std::string& source() const { return source_; }

  // Unique matches (by covered atom set), at most max_matches, in the order found.
  // Defined with the matcher (chem/smarts_match.h).
  std::vector<SmartsMatch> find_matches(SmartsMatchContext& context, size_t max_matches) const;

 private:
  friend SmartsPattern compile_smarts_nested(std::string_view text, int depth);
  std::unique_ptr<SmartsGraph> graph_;
  std::string source_;
};

enum class PredKind : uint32_t {
  MapNumber,
  Element,
  AnyAtom,
  AromaticAtom,
  AliphaticAtom,
  TotalH,
  Isotope,
  ImplicitH,
  Degree,
  Connectivity,
  InRing,
  RingCount,
  RingSize,
  SmallestRingRange,
  Valence,
  Charge,
  Not,
  And,
  Or,
  Recursive,
};

// One node of an atom predicate tree. And and Or are n-ary (same-kind operands are
// flattened into them); Not has exactly one child.
struct Pred {
  uint32_t kind = uint32_t(PredKind::AnyAtom);
  int32_t a = 0;  // element, count, size, charge, minimum ...
  int32_t b = 0;  // Element: -1 aliphatic, 1 aromatic, 0 either; SmallestRingRange: maximum
  std::vector<Pred> children;
  SmartsPattern recursive;                      // Recursive: the inner pattern
  const SmartsGraph* recursive_graph = nullptr;  // cache key for the matcher

  PredKind pred_kind() const { return PredKind(kind); }
};

struct SmartsBond {
  int32_t atom1 = -1;
  int32_t atom2 = -1;
  uint8_t mask = 0;
};

// Bond masks of the bond symbols.
inline constexpr uint8_t kSmartsSingle = 3;
inline constexpr uint8_t kSmartsDouble = 12;
inline constexpr uint8_t kSmartsTriple = 48;
inline constexpr uint8_t kSmartsAromatic = 192;
inline constexpr uint8_t kSmartsRingBond = 170;
inline constexpr uint8_t kSmartsAnyBond = 255;
inline constexpr uint8_t kSmartsDefaultBond = 195;  // single or aromatic

struct SmartsGraph {
  std::vector<Pred> atoms;  // index = pattern atom number (order in the text)
  std::vector<SmartsBond> bonds;
  // Per pattern atom: (neighbour, bond index) in order of bond creation.
  std::vector<std::vector<std::pair<int32_t, int32_t>>> adjacency;
  std::vector<std::string> atom_texts;  // token text, bracket atoms without brackets
  std::vector<std::string> bond_texts;  // empty for a bond written without a symbol
};

// The parse alone: the graph with its texts, without the final step that links
// recursive nodes to their graphs. Throws like SmartsPattern::compile.
SmartsGraph parse_smarts_graph(std::string_view text);

// Raises the compiler's parse error: "SMARTS '" text "': " reason " (position " n ")".
[[noreturn]] void throw_smarts_parse_error(std::string_view text, const std::string& reason,
                                           size_t position);

}  // namespace quorvane
