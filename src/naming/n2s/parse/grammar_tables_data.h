// The generated constant tables behind grammar_tables.h (written by
// scripts/bake_grammar.py into the build folder).
#pragma once

#include "naming/n2s/parse/grammar_tables.h"

namespace quorvane::naming::baked {

// Each array here has no bound, so sizeof and range-for do not work on it. Walk it with the count
// declared beside it.
extern const BakedNode kNodes[];
extern const int32_t kNodeCount;
extern const BakedAttribute kAttributes[];
extern const int32_t kAttributeCount;
extern const BakedResource kResources[];
extern const int32_t kResourceCount;
extern const GrammarSymbol kSymbols[];
// kSymbolCount is the one symbol count declared here, and it follows both kSymbols and this array.
extern const uint32_t kSymbolOrder[];
extern const int32_t kSymbolCount;
extern const DfaState kGrammarStates[];
extern const DfaTransition kGrammarTransitions[];
// Counts states; kGrammarTransitions has no count of its own in this header.
extern const int32_t kGrammarStateCount;
extern const RegexTokenAutomaton kRegexAutomata[];
extern const int32_t kRegexAutomatonCount;
extern const LiteralToken kLiteralTokens[];
extern const int32_t kLiteralTokenCount;
extern const TokenListInfo kTokenListInfos[];
extern const int32_t kTokenListInfoCount;

}  // namespace quorvane::naming::baked
