// Unlocanted hydro, indicated and added hydrogen: each clears the spare valency of
// one atom of the mancude system, definite positions (next to another unsaturated
// atom) first; perhydro clears them all.
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/structural_modifiers.h"
#include "platform/environment.h"

namespace quorvane::naming {

namespace {

// Unlocanted hydro prefixes read only where the parent fixes their positions: every
// unsaturated atom is saturated (tetrahydrofuran, hexahydrophthalic anhydride), one
// is left over (tetrahydropyran), the atoms left unsaturated are whole rings but for
// at most one (tetrahydronaphthalene, dihydroindole: the first such reading in the
// numbering), or the parent's atoms are all alike (tetrahydrobenzene). Otherwise
// ("tetrahydrophthalic anhydride", "dihydropyridine") the name does not say which
// double bonds stay and is refused rather than read with guessed positions.
void refuse_guessed_hydro_positions(const Frag& f, const std::vector<PtNode*>& e, const std::vector<int32_t>& p) {
  const size_t n = e.size();
  if (std::none_of(e.begin(), e.end(), [](const PtNode* h) { return h->name == "hydro"; }) || p.size() <= n + 1)
    return;
  std::vector<int32_t> left(p.begin() + std::ptrdiff_t(n), p.end());
  // An odd number left keeps one atom saturated (2,3-dihydroindole's C3).
  const size_t may_peel = left.size() % 2;
  for (bool peeled = true; peeled;) {
    peeled = false;
    for (auto it = left.begin(); it != left.end(); ++it) {
      int inside = 0;
      for (int32_t y : f.graph.neighbors(*it)) inside += std::count(left.begin(), left.end(), y) > 0;
      if (inside < 2) {
        left.erase(it);
        peeled = true;
        break;
      }
    }
  }
  if (left.size() + may_peel >= p.size() - n) return;
  if (p.size() - n == 2 && atoms_equivalent_for_substitution(f, p)) return;
  throw_deferred_feature("unlocanted hydro prefixes whose positions the parent does not fix");
}

}  // namespace

void apply_hydro_prefixes(BuildState& state, Frag* f, const std::vector<PtNode*>& e) {
  const size_t n = e.size();
  f->hydrogen_named = true;
  f->hydro_prefixes_named = f->hydro_prefixes_named || std::any_of(e.begin(), e.end(), [](const PtNode* h) { return h->name == "hydro"; });
  std::vector<int32_t> candidates;
  std::vector<uint8_t> implicit(size_t(f->graph.atom_slot_count), 0);
  for (int32_t x : f->live_atom_list()) {
    state.recheck_spare_valency(f, x, false);
    if (!f->spare(x)) continue;
    candidates.push_back(x);
    state.recheck_spare_valency(f, x, true);
    if (!f->spare(x)) implicit[size_t(x)] = 1;
  }
  for (const PtNode* h : e)
    if (h->value == "perhydro") {
      if (n != 1 || f->indicated_hydrogen_named)
        throw std::runtime_error("Unexpected indication of hydrogen when perhydro makes such indication redundant");
      for (int32_t x : candidates) f->set_spare(x, false);
      return;
    }
  std::vector<int32_t> definite, other;
  for (int32_t x : candidates) {
    if (implicit[size_t(x)]) {
      other.push_back(x);
      continue;
    }
    bool unsaturated_neighbour = false;
    for (int32_t y : f->graph.neighbors(x))
      if (f->graph.is_atom_live(y) && f->spare(y)) unsaturated_neighbour = true;
    (unsaturated_neighbour ? definite : other).push_back(x);
  }
  std::vector<int32_t> p = definite;
  p.insert(p.end(), other.begin(), other.end());
  if (platform::switch_on(platform::Switch::hydro_trace)) {
    std::fprintf(stderr, "[hydro] n=%zu definite=%zu:", n, definite.size());
    for (int32_t x : p) std::fprintf(stderr, " %s%s", f->first_locant_at(x).c_str(), implicit[size_t(x)] ? "(impl)" : "");
    std::fprintf(stderr, "\n");
  }
  if (p.size() < n)
    throw std::runtime_error("Cannot find atom to add hydrogen to (" + std::to_string(n) +
                             " hydrogens requested but only " + std::to_string(p.size()) +
                             " positions that can be hydrogenated)");
  if (definite.size() >= n + 2) state.warnings.push_back("Ambiguous choice of positions to add hydrogen to");
  refuse_guessed_hydro_positions(*f, e, p);
  for (size_t i = 0; i < n; ++i) f->set_spare(p[i], false);
}

}  // namespace quorvane::naming
