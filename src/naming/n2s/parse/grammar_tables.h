// The name parser's vocabulary and chemical grammar, compiled at build time from
// the resource files under data/naming/grammar into constant tables: a document
// store of every element of the files, and the automaton tables the annotator runs
// over. Nothing is read from disk at parse time; every accessor is a pure function.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::naming {

// ---- document store ---------------------------------------------------------

struct BakedNode {
  const char* tag;
  const char* text;
  int32_t attribute_begin;
  int32_t attribute_end;
  int32_t descendant_begin;
  int32_t descendant_end;  // always the node's own index (post-order numbering)
};

struct BakedAttribute {
  const char* name;
  const char* value;
};

struct BakedResource {
  const char* file;
  int32_t root;
};

// One node index; every accessor checks it ("zodev node index out of range").
struct BakedNodeRef {
  int32_t index;
  BakedNodeRef(int32_t i) : index(i) {}  // NOLINT: node indices convert freely
};

// For tests, which walk the whole store: the parser reaches nodes from the roots.
int32_t baked_node_count();
// Scans the resources in order for the exact file name; -1 when there is none.
int32_t baked_resource_root(std::string_view file);
std::string_view baked_node_tag(BakedNodeRef node);
std::string_view baked_node_text(BakedNodeRef node);
// The value, or an empty view with no data when the node has no such attribute.
std::string_view baked_node_attribute(BakedNodeRef node, std::string_view name);
// The value, or the fallback when the node has no such attribute (an empty value is
// kept). Tests read token attributes through it; no reader of the parser needs it.
std::string_view baked_node_attribute_or(BakedNodeRef node, std::string_view name,
                                         std::string_view fallback);
std::vector<std::pair<std::string_view, std::string_view>> baked_node_attributes(BakedNodeRef node);
std::vector<int32_t> baked_node_descendants(BakedNodeRef node);
// The descendants with that tag, ascending (document post-order).
std::vector<int32_t> baked_children_named(BakedNodeRef node, std::string_view tag);

// ---- automaton tables ---------------------------------------------------------

enum class GrammarSymbolKind : uint32_t {
  literal = 0,
  regex = 1,
  no_letter_before = 2,
  no_letter_at = 3,
};

struct GrammarSymbol {
  uint32_t code_point;
  GrammarSymbolKind kind;
  int32_t regex_automaton;  // -1 unless kind is regex
  uint32_t literal_begin;
  uint32_t literal_end;
  const char* tagname;
  const char* type;
  const char* sub_type;
  const char* value;
  bool ignore;
};

struct DfaState {
  uint32_t first_transition;
  uint32_t transition_count;
  uint32_t accepting;
};

struct DfaTransition {
  uint32_t key;
  int32_t target;
};

struct RegexTokenAutomaton {
  const DfaState* states;
  uint64_t state_count;
  const DfaTransition* transitions;
};

struct LiteralToken {
  const char* text;
  uint32_t resource;
  uint32_t token_node;
  int32_t token_list_info;
};

struct TokenListInfo {
  const char* tagname;
  const char* type;
  const char* sub_type;
  bool ignore;
};

int32_t grammar_symbol_count();
uint32_t grammar_symbol_at(int32_t i);
const GrammarSymbol* grammar_symbol(uint32_t code_point);
int32_t grammar_state_count();
bool grammar_state_accepts(int32_t state);
// The target of the state's transition on the symbol at position i of the symbol
// order, or -1.
int32_t grammar_next_state(int32_t state, int32_t i);
// The same keyed by code point.
int32_t grammar_step(int32_t state, uint32_t code_point);
// For tests, which check every automaton: the annotator takes indices from symbols.
int32_t regex_automaton_count();
const RegexTokenAutomaton& regex_automaton(int32_t i);
const LiteralToken& literal_token(int32_t i);
// The whole table, for searches that step through it without a bounds check each time.
std::span<const LiteralToken> literal_tokens();
// For tests, which check the bound: the parser takes indices from literal tokens.
int32_t token_list_info_count();
const TokenListInfo& token_list_info(int32_t i);

// The target of a step in any of the automata, found by binary search; -1 for none.
int32_t dfa_step(const DfaState* states, const DfaTransition* transitions, int32_t state,
                 uint32_t key);

}  // namespace quorvane::naming
