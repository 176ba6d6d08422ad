/*
 * Answers lookups in constant tables that come from the generated data header, and keeps no state
 * of its own. Document queries go through node_at, which checks the index, and then read the slice
 * of attributes or descendants the node points to. Automaton queries end in dfa_step, a binary
 * search within one state's slice of transitions. The binary searches depend on the order of the
 * generated tables: an unsorted slice would raise no error but miss entries.
 */
#include "naming/n2s/parse/grammar_tables.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "naming/n2s/parse/grammar_tables_data.h"

namespace quorvane::naming {
namespace {

using namespace baked;

// The index is signed, so the -1 that baked_resource_root returns for an unknown file ends here as
// an exception, not as a read before the table.
const BakedNode& node_at(BakedNodeRef ref) {
  if (ref.index < 0 || ref.index >= kNodeCount) throw std::out_of_range("zodev node index out of range");
  return kNodes[ref.index];
}

// Needs the node's attributes sorted by name in byte order, the order in which string_view
// compares.
const BakedAttribute* find_attribute(const BakedNode& n, std::string_view name) {
  const BakedAttribute* first = kAttributes + n.attribute_begin;
  const BakedAttribute* last = kAttributes + n.attribute_end;
  const BakedAttribute* it = std::lower_bound(
      first, last, name, [](const BakedAttribute& a, std::string_view key) { return std::string_view(a.name) < key; });
  if (it != last && std::string_view(it->name) == name) return it;
  return nullptr;
}

}  // namespace

int32_t baked_node_count() { return kNodeCount; }

int32_t baked_resource_root(std::string_view file) {
  for (int32_t i = 0; i < kResourceCount; ++i)
    if (file == kResources[i].file) return kResources[i].root;
  return -1;
}

std::string_view baked_node_tag(BakedNodeRef node) { return node_at(node).tag; }
std::string_view baked_node_text(BakedNodeRef node) { return node_at(node).text; }

std::string_view baked_node_attribute(BakedNodeRef node, std::string_view name) {
  const BakedAttribute* a = find_attribute(node_at(node), name);
  return a ? std::string_view(a->value) : std::string_view();
}

std::string_view baked_node_attribute_or(BakedNodeRef node, std::string_view name,
                                         std::string_view fallback) {
  const BakedAttribute* a = find_attribute(node_at(node), name);
  return a ? std::string_view(a->value) : fallback;
}

// The views point into the constant tables, so they stay valid after the call; the pairs come in
// table order.
std::vector<std::pair<std::string_view, std::string_view>> baked_node_attributes(BakedNodeRef node) {
  const BakedNode& n = node_at(node);
  std::vector<std::pair<std::string_view, std::string_view>> out;
  for (int32_t i = n.attribute_begin; i < n.attribute_end; ++i)
    out.emplace_back(kAttributes[i].name, kAttributes[i].value);
  return out;
}

// Post-order numbering puts a node's descendants in one run just before it. Node 7 with
// descendant_begin 4 yields 4, 5 and 6, and the node itself is left out.
std::vector<int32_t> baked_node_descendants(BakedNodeRef node) {
  const BakedNode& n = node_at(node);
  std::vector<int32_t> out;
  for (int32_t i = n.descendant_begin; i < n.descendant_end; ++i) out.push_back(i);
  return out;
}

// Filters the whole descendant run, so matches nested at any depth are returned, not just direct
// children.
std::vector<int32_t> baked_children_named(BakedNodeRef node, std::string_view tag) {
  const BakedNode& n = node_at(node);
  std::vector<int32_t> out;
  for (int32_t i = n.descendant_begin; i < n.descendant_end; ++i)
    if (tag == node_at(i).tag) out.push_back(i);
  return out;
}

int32_t grammar_symbol_count() { return kSymbolCount; }
// Not bounds-checked: i must lie in 0 to grammar_symbol_count() - 1. It is a position in
// kSymbolOrder, not an index into kSymbols.
uint32_t grammar_symbol_at(int32_t i) { return kSymbolOrder[i]; }

// Needs kSymbols sorted by code point. The result points into the table, or is null for an unknown
// symbol.
const GrammarSymbol* grammar_symbol(uint32_t code_point) {
  const GrammarSymbol* first = kSymbols;
  const GrammarSymbol* last = kSymbols + kSymbolCount;
  const GrammarSymbol* it = std::lower_bound(
      first, last, code_point, [](const GrammarSymbol& s, uint32_t cp) { return s.code_point < cp; });
  return (it != last && it->code_point == code_point) ? it : nullptr;
}

// The state is used as an index unchecked, so a caller must stop at -1 and not pass it back in. A
// state with first_transition 10 and transition_count 3 searches entries 10 to 12, which must be
// sorted by key; one with no transitions gives -1.
int32_t dfa_step(const DfaState* states, const DfaTransition* transitions, int32_t state,
                 uint32_t key) {
  const DfaState& s = states[state];
  const DfaTransition* first = transitions + s.first_transition;
  const DfaTransition* last = first + s.transition_count;
  const DfaTransition* it = std::lower_bound(
      first, last, key, [](const DfaTransition& t, uint32_t k) { return t.key < k; });
  return (it != last && it->key == key) ? it->target : -1;
}

int32_t grammar_state_count() { return kGrammarStateCount; }
bool grammar_state_accepts(int32_t state) { return kGrammarStates[state].accepting != 0; }

int32_t grammar_step(int32_t state, uint32_t code_point) {
  return dfa_step(kGrammarStates, kGrammarTransitions, state, code_point);
}

int32_t grammar_next_state(int32_t state, int32_t i) { return grammar_step(state, kSymbolOrder[i]); }

int32_t regex_automaton_count() { return kRegexAutomatonCount; }
// Unchecked, unlike literal_token and token_list_info below, which throw on a bad index.
const RegexTokenAutomaton& regex_automaton(int32_t i) { return kRegexAutomata[i]; }

const LiteralToken& literal_token(int32_t i) {
  if (i < 0 || i >= kLiteralTokenCount) throw std::out_of_range("zodev literal-token index out of range");
  return kLiteralTokens[i];
}

std::span<const LiteralToken> literal_tokens() { return {kLiteralTokens, size_t(kLiteralTokenCount)}; }

int32_t token_list_info_count() { return kTokenListInfoCount; }

const TokenListInfo& token_list_info(int32_t i) {
  if (i < 0 || i >= kTokenListInfoCount) throw std::out_of_range("zodev lit-list-meta index out of range");
  return kTokenListInfos[i];
}

}  // namespace quorvane::naming
