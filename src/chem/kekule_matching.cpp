#include "chem/kekule_matching.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "chem/covering_matching.h"
#include "core/adjacency_table.h"
#include "platform/environment.h"

namespace quorvane::rdkit_arom {

namespace {

int capacity(int element, int charge) {
  const int col = charge < 0 ? 0 : charge == 0 ? 1 : 2;
  switch (element) {
    case 1: case 9: case 17: case 35: case 53: return 1;
    case 5: { static const int c[3] = {4, 3, 3}; return c[col]; }
    case 6: case 14: return 4;
    case 7: case 15: { static const int c[3] = {2, 3, 4}; return c[col]; }
    case 8: case 16: case 34: { static const int c[3] = {1, 2, 3}; return c[col]; }
    default: return 99;
  }
}

// The matching search with its recursion unrolled onto an explicit stack, so that
// a large aromatic system cannot exhaust the thread's stack. Frames visit their
// branches in the order a recursive search would, and every entry counts a step.
class Matcher {
 public:
  struct Atom {
    int32_t id = -1;
    bool needs = false;
    bool optional = false;
    // This atom's aromatic bonds: arcs_[first_arc, first_arc + arc_count).
    int32_t first_arc = 0;
    int32_t arc_count = 0;
  };
  using Arc = std::pair<int32_t, int32_t>;  // (bond id, local index)

  // A search over these atoms and arcs (copied into storage the matcher keeps
  // from one search to the next).
  void load(const std::vector<Atom>& atoms, const std::vector<Arc>& arcs) {
    atoms_.assign(atoms.begin(), atoms.end());
    arcs_.assign(arcs.begin(), arcs.end());
    reset();
  }
  void load(std::vector<Atom>&& atoms, std::vector<Arc>&& arcs) {
    atoms_ = std::move(atoms);
    arcs_ = std::move(arcs);
    reset();
  }
  void reset() {
    matched_.assign(atoms_.size(), 0);
    free_needing_ = 0;
    for (const Atom& a : atoms_) free_needing_ += a.needs ? 1 : 0;
    current_.clear();
    best_.clear();
    best_count_ = -1;
    steps_ = 0;
    stack_.clear();
  }

  void run() {
    enter(true, 0);
    while (!stack_.empty()) {
      const size_t top = stack_.size() - 1;
      undo(stack_[top]);
      if (stack_[top].stage == 0) {
        stack_[top].stage = 1;
        const int32_t p = stack_[top].picked;
        if (atoms_[size_t(p)].optional) {
          // First try leaving an optional atom without a double bond.
          set_matched(p, true);
          stack_[top].undo_skip = true;
          enter(stack_[top].required_phase, p);
          continue;
        }
      }
      if (!next_bond(top)) stack_.pop_back();
    }
  }

  long steps() const { return steps_; }
  const std::vector<Atom>& atoms() const { return atoms_; }
  const std::vector<Arc>& arcs() const { return arcs_; }
  int best_count() const { return best_count_; }
  const std::vector<int32_t>& best() const { return best_; }

 private:
  struct Frame {
    int32_t picked = -1;
    bool required_phase = true;
    int stage = 0;       // 0 optional branch pending, 1 walking the bonds
    size_t next = 0;     // next aromatic bond of the picked atom to try
    bool undo_skip = false;
    int32_t undo_partner = -1;
  };

  void set_matched(int32_t i, bool on) {
    matched_[size_t(i)] = on ? 1 : 0;
    free_needing_ += on ? -1 : 1;
  }

  void undo(Frame& f) {
    if (f.undo_skip) {
      set_matched(f.picked, false);
      f.undo_skip = false;
    }
    if (f.undo_partner >= 0) {
      set_matched(f.picked, false);
      set_matched(f.undo_partner, false);
      current_.pop_back();
      f.undo_partner = -1;
    }
  }

  bool next_bond(size_t top) {
    Frame& f = stack_[top];
    const Atom& a = atoms_[size_t(f.picked)];
    while (f.next < size_t(a.arc_count)) {
      const auto [bond, o] = arcs_[size_t(a.first_arc) + f.next++];
      if (matched_[size_t(o)] || !atoms_[size_t(o)].needs) continue;
      set_matched(f.picked, true);
      set_matched(o, true);
      current_.push_back(bond);
      f.undo_partner = o;
      enter(f.required_phase, f.picked);
      return true;
    }
    return false;
  }

  // One call of the recursive search: count the step, pick the atom to serve,
  // record a complete state, apply the bound, or open a frame.
  void enter(bool required_phase, int32_t from) {
    if (++steps_ > kKekuleStepLimit) return;
    int32_t p = -1;
    const int32_t n = int32_t(atoms_.size());
    if (required_phase) {
      // Required atoms before `from` are all matched in this branch.
      for (int32_t i = from; i < n && p < 0; ++i)
        if (atoms_[size_t(i)].needs && !atoms_[size_t(i)].optional && !matched_[size_t(i)]) p = i;
      if (p < 0) {
        required_phase = false;
        from = 0;
      }
    }
    if (p < 0)
      for (int32_t i = from; i < n && p < 0; ++i)
        if (atoms_[size_t(i)].needs && !matched_[size_t(i)]) p = i;
    if (p < 0) {
      if (int(current_.size()) > best_count_) {
        best_count_ = int(current_.size());
        best_ = current_;
      }
      return;
    }
    if (free_needing_ / 2 + int(current_.size()) <= best_count_) return;
    Frame f;
    f.picked = p;
    f.required_phase = required_phase;
    stack_.push_back(f);
  }

  std::vector<Atom> atoms_;
  std::vector<Arc> arcs_;
  std::vector<char> matched_;
  int free_needing_ = 0;
  std::vector<int32_t> current_;
  std::vector<int32_t> best_;
  int best_count_ = -1;
  long steps_ = 0;
  std::vector<Frame> stack_;
};

// The doubles of the atoms loaded into the matcher by a largest matching that
// serves every required atom (covering_matching.h); false when there is none.
bool match_by_augmenting_paths(const Matcher& matcher, std::vector<int32_t>& doubles) {
  const std::vector<Matcher::Atom>& atoms = matcher.atoms();
  const std::vector<Matcher::Arc>& arcs = matcher.arcs();
  std::vector<std::vector<int32_t>> adjacency(atoms.size());
  std::vector<uint8_t> required(atoms.size());
  for (size_t i = 0; i < atoms.size(); ++i) {
    const Matcher::Atom& a = atoms[i];
    required[i] = a.needs && !a.optional;
    if (!a.needs) continue;
    for (int32_t j = a.first_arc; j < a.first_arc + a.arc_count; ++j)
      if (atoms[size_t(arcs[size_t(j)].second)].needs) adjacency[i].push_back(arcs[size_t(j)].second);
  }
  std::vector<int32_t> mate;
  if (!largest_covering_matching(adjacency, required, mate)) return false;
  doubles.clear();
  for (size_t i = 0; i < atoms.size(); ++i) {
    if (mate[i] <= int32_t(i)) continue;
    const Matcher::Atom& a = atoms[i];
    for (int32_t j = a.first_arc; j < a.first_arc + a.arc_count; ++j)
      if (arcs[size_t(j)].second == mate[i]) {
        doubles.push_back(arcs[size_t(j)].first);
        break;
      }
  }
  return true;
}

}  // namespace

bool keeps_lone_pair(int element, int charge, int degree, int hydrogens, bool exocyclic) {
  if (exocyclic) return false;
  switch (element) {
    // B- is isoelectronic with carbon: it takes a double bond (boratabenzene).
    case 5: return charge < -1;
    // Silicon, germanium and tin as carbon: the silolide anion's Si- keeps its pair.
    case 6: case 14: case 32: case 50: return charge != 0;
    case 7: case 15: return charge < 0 || (charge == 0 && degree + hydrogens >= 3);
    case 8: case 16: case 34: case 52: return charge <= 0;
    default: return false;
  }
}

std::map<int32_t, int> kekule_assign(const MoleculeGraph& graph) { return kekule_assign(graph, nullptr); }

std::map<int32_t, int> kekule_assign(const MoleculeGraph& graph, bool* ok_out) {
  std::vector<int32_t> bonds;
  std::vector<int32_t> local(size_t(graph.atom_slot_count), -1);
  for (int32_t b : graph.bond_slots()) {
    const BondRecord& r = graph.bonds[size_t(b)];
    if (!is_aromatic_bond(r)) continue;
    bonds.push_back(b);
    local[size_t(r.atom1)] = 0;
    local[size_t(r.atom2)] = 0;
  }
  std::vector<Matcher::Atom> atoms;
  for (int32_t a = 0; a < graph.atom_slot_count; ++a) {
    if (local[size_t(a)] < 0) continue;
    local[size_t(a)] = int32_t(atoms.size());
    atoms.push_back({});
    atoms.back().id = a;
  }
  int required = 0;
  std::vector<Matcher::Arc> arcs;
  arcs.reserve(bonds.size() * 2);
  for (Matcher::Atom& m : atoms) {
    m.first_arc = int32_t(arcs.size());
    const AtomRecord& at = graph.atoms[size_t(m.id)];
    const int h = graph.implicit_hydrogens(m.id);
    int degree = 0, aromatic = 0, other_orders = 0;
    bool exocyclic = false;
    for (const auto [b, other] : bonds_at(graph, m.id)) {
      const BondRecord& r = graph.bonds[size_t(b)];
      ++degree;
      if (is_aromatic_bond(r)) {
        ++aromatic;
        arcs.emplace_back(b, local[size_t(other)]);
        ++m.arc_count;
      } else if (r.bond_type != BT_DATIVE) {
        other_orders += r.order;
        exocyclic = exocyclic || r.order >= 2;
      }
    }
    const int load = aromatic + other_orders + h + 1;
    const bool lone = keeps_lone_pair(at.elem, at.charge, degree, h, exocyclic);
    m.needs = !lone && load <= capacity(at.elem, at.charge);
    // A dummy atom may stand for a ring member that takes a double bond or one
    // that gives a lone pair.
    m.optional = m.needs && at.charge == 0 && (at.elem == 7 || at.elem == 15 || at.elem == 0) && h + degree <= 3;
    if (at.elem == 6 && at.charge != 0 && !exocyclic && load <= 4) {
      // Carbanion or carbocation in the ring: may take a double bond or not.
      m.needs = true;
      m.optional = true;
    }
    if (m.needs && !m.optional) ++required;
  }

  const size_t aromatic_atoms = atoms.size();
  // The aromatic bonds fall apart into separate systems (each ring of a
  // polyphenyl, say). The search takes atoms in id order and backs up to the
  // last choice made, wherever it lies: a dead end in one system would have it
  // retry every choice of the systems whose atoms come between. Each system is
  // searched alone, its atoms in the same order; the first best assignment of
  // the whole is the first best assignment of each system.
  // Systems as runs of `members` (atom indices, ascending within a run).
  std::vector<int32_t> system(atoms.size(), -1), members, run_at{0};
  members.reserve(atoms.size());
  for (size_t i = 0; i < atoms.size(); ++i) {
    if (system[i] >= 0) continue;
    const size_t first = members.size();
    members.push_back(int32_t(i));
    system[i] = int32_t(run_at.size()) - 1;
    for (size_t k = first; k < members.size(); ++k) {
      const Matcher::Atom& a = atoms[size_t(members[k])];
      for (int32_t j = a.first_arc; j < a.first_arc + a.arc_count; ++j) {
        const int32_t o = arcs[size_t(j)].second;
        if (system[size_t(o)] < 0) {
          system[size_t(o)] = system[i];
          members.push_back(o);
        }
      }
    }
    std::sort(members.begin() + long(first), members.end());
    run_at.push_back(int32_t(members.size()));
  }
  bool ok = true;
  long steps = 0;
  std::map<int32_t, int> result;
  Matcher matcher;
  std::vector<Matcher::Atom> sub_atoms;
  std::vector<Matcher::Arc> sub_arcs;
  std::vector<int32_t> fallback;
  std::vector<int32_t> local_of(run_at.size() > 2 ? atoms.size() : 0, -1);
  for (size_t r = 0; r + 1 < run_at.size(); ++r) {
    if (run_at.size() == 2) {
      matcher.load(std::move(atoms), std::move(arcs));
    } else {
      sub_atoms.clear();
      sub_arcs.clear();
      for (int32_t k = run_at[r]; k < run_at[r + 1]; ++k) local_of[size_t(members[size_t(k)])] = k - run_at[r];
      for (int32_t k = run_at[r]; k < run_at[r + 1]; ++k) {
        Matcher::Atom a = atoms[size_t(members[size_t(k)])];
        const int32_t from = a.first_arc;
        a.first_arc = int32_t(sub_arcs.size());
        for (int32_t j = from; j < from + a.arc_count; ++j)
          sub_arcs.emplace_back(arcs[size_t(j)].first, local_of[size_t(arcs[size_t(j)].second)]);
        sub_atoms.push_back(a);
      }
      matcher.load(sub_atoms, sub_arcs);
    }
    matcher.run();
    steps += matcher.steps();
    const std::vector<int32_t>* doubles = &matcher.best();
    // A search cut short at its step limit may have missed every assignment, or
    // the largest: a matching by augmenting paths settles it.
    if (matcher.steps() > kKekuleStepLimit && match_by_augmenting_paths(matcher, fallback) &&
        int(fallback.size()) > matcher.best_count()) {
      doubles = &fallback;
    } else if (matcher.best_count() < 0) {
      ok = false;
      result.clear();
      break;
    }
    for (int32_t b : *doubles) result[b] = 2;
  }
  if (platform::switch_on(platform::Switch::aromaticity_trace)) {
    std::fprintf(stderr,
                 "kekule_assign: ok=%d steps=%ld assigned=%zu aro_atoms=%zu aro_bonds=%zu "
                 "required=%d doubles:",
                 ok ? 1 : 0, steps, result.size(), aromatic_atoms, bonds.size(), required);
    for (const auto& [b, order] : result) {
      (void)order;
      std::fprintf(stderr, " %d-%d", graph.bonds[size_t(b)].atom1, graph.bonds[size_t(b)].atom2);
    }
    std::fprintf(stderr, "\n");
  }
  if (ok_out) *ok_out = ok;
  return result;
}

}  // namespace quorvane::rdkit_arom
