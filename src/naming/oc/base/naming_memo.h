// Outcomes of naming work that one naming call meets again: nested acylamino and
// N-centred branches name the same acyl sides and sub-branches at every level they
// are tried from, which without a memo grows with the power of the nesting depth.
// A memo lives while a NamingMemoScope does on the thread (the outermost one drops
// it), so nothing is carried from one structure to the next.
#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <string>

namespace quorvane::naming::oc {

struct MemoOutcome {
  bool named = false;  // false: the work refused (the text is empty then)
  std::string text;
  bool has_stereo = false;
  std::exception_ptr error;  // the refusal the work threw, thrown again on a hit
  long mancude_parents = 0;  // mancude parents the work handed out, replayed on a hit
  std::map<std::string, int> locant_atoms;  // a branch's parent locants, by locant
};

class NamingMemoScope {
 public:
  NamingMemoScope();
  ~NamingMemoScope();
  NamingMemoScope(const NamingMemoScope&) = delete;
  NamingMemoScope& operator=(const NamingMemoScope&) = delete;
};

// The stored outcome for the key, or null (always null outside a scope).
const MemoOutcome* find_memo_outcome(const std::string& key);
void store_memo_outcome(const std::string& key, MemoOutcome outcome);

// Refusals that depend on where the work ran rather than on what it named (the
// naming stack running short): an outcome computed while one was counted is not
// stored.
void note_placement_refusal();
long placement_refusals();

// The naming work of the current scope, in atoms named afresh (a branch or acyl
// side counts its atoms each time it is named outside the memo). Past the bound a
// structure is declined: the memo keeps the work polynomial, but a large enough
// mesh of nested branches can still outlast what a user waits for.
inline constexpr int64_t kNamingWorkBound = 10000;
// Adds the atoms; throws OcUnported once the scope's work passes the bound.
void charge_naming_work(int64_t atoms);
// The work charged so far; for tests, which assert on it.
int64_t naming_work();

// Work counters of the calling thread: memo lookups and the hits among them; for
// tests, which assert on them.
struct MemoCounters {
  int64_t lookups = 0;
  int64_t hits = 0;
};
MemoCounters memo_counters();

}  // namespace quorvane::naming::oc
