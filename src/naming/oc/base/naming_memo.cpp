/*
 * Keeps a per-thread memo of naming outcomes and a budget of naming work, both started afresh by
 * the outermost scope. Lookups and stores do nothing outside a scope.
 */
#include "naming/oc/base/naming_memo.h"

#include <memory>

#include "naming/oc/base/oc_unported.h"
#include <unordered_map>

namespace quorvane::naming::oc {
namespace {

thread_local int tl_scope_depth = 0;
thread_local std::unique_ptr<std::unordered_map<std::string, MemoOutcome>> tl_memo;
thread_local long tl_placement_refusals = 0;
thread_local MemoCounters tl_counters;
thread_local int64_t tl_work = 0;

}  // namespace

NamingMemoScope::NamingMemoScope() {
  // Inner scopes share the outer memo and work count.
  if (tl_scope_depth++ == 0) {
    tl_memo = std::make_unique<std::unordered_map<std::string, MemoOutcome>>();
    tl_work = 0;
  }
}

NamingMemoScope::~NamingMemoScope() {
  if (--tl_scope_depth == 0) tl_memo.reset();
}

// The pointer stays valid while other keys are stored, but not past the end of the outermost
// scope.
const MemoOutcome* find_memo_outcome(const std::string& key) {
  if (!tl_memo) return nullptr;
  ++tl_counters.lookups;
  const auto it = tl_memo->find(key);
  if (it == tl_memo->end()) return nullptr;
  ++tl_counters.hits;
  return &it->second;
}

void store_memo_outcome(const std::string& key, MemoOutcome outcome) {
  if (tl_memo) tl_memo->insert_or_assign(key, std::move(outcome));
}

void note_placement_refusal() { ++tl_placement_refusals; }
long placement_refusals() { return tl_placement_refusals; }

MemoCounters memo_counters() { return tl_counters; }

void charge_naming_work(int64_t atoms) {
  tl_work += atoms;
  // A total of exactly 10000 still passes. The excess stays counted, so a later charge in the same
  // scope throws too.
  if (tl_work <= kNamingWorkBound) return;
  // Nothing computed from here on is stored: the work was cut short.
  ++tl_placement_refusals;
  throw OcUnported("structure too large to name: its nested branches need more than " +
                   std::to_string(kNamingWorkBound) + " atoms of naming work");
}

int64_t naming_work() { return tl_work; }

}  // namespace quorvane::naming::oc
