// The entry into name to structure: one structure per name, with fallback
// spellings, precedence, the ambiguity warning, the strict option and the
// determinism switch (QV_NAMING_DETERMINISM; QV_ONO_DEBUG traces the fallbacks).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "core/graph.h"
#include "naming/n2s/pipeline/name_pipeline.h"

namespace quorvane::naming {

// Throws std::runtime_error when the name gives no structure, is ambiguous or
// unstable under the switches, or builds differently a second time.
NameParseResult parse_name(std::string_view name);
// parse_name for the constitution alone (constitution_only_reading).
NameParseResult parse_name_constitution(std::string_view name);
// The second parse, off only when QV_NAMING_DETERMINISM is exactly "0" (null: unset).
bool naming_determinism_enabled();
bool determinism_switch_on(const char* value);

// parse_name over a given per-name pipeline and switches; parse_name passes
// parse_name_candidates and the switches read from the environment.
using CandidateParser = std::function<std::vector<NameParseResult>(std::string_view)>;
struct NameEntrySwitches {
  bool strict = false;
  bool determinism = true;
};
NameParseResult parse_name_with(std::string_view name, const CandidateParser& candidates,
                                NameEntrySwitches switches);
// Moves the first warning-free result to the front.
void promote_first_clean_result(std::vector<NameParseResult>& results);
// A fallback reading is refused when it holds an O-O bond that the name does not
// ask for, or an open-chain hemiacetal, hemiketal or gem-diol carbon.
bool is_unasked_hemiketal_or_peroxide(const MoleculeGraph& graph, std::string_view name);
bool is_ring_ether_oxygen(const MoleculeGraph& graph, int32_t oxygen);

}  // namespace quorvane::naming
