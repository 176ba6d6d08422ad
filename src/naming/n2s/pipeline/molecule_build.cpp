// The build of one parse tree, each phase timed when QV_N2S_TIMING is set.
#include "naming/n2s/pipeline/molecule_build.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <unordered_map>

#include "naming/n2s/assembly/structure_building.h"
#include "naming/n2s/processing/structural_modifiers.h"
#include "naming/n2s/stereo/name_stereo.h"
#include "platform/environment.h"

namespace quorvane::naming {
namespace {

// Read once per process; a change of the switch after the first call has no effect.
bool timing_switch() {
  static const bool on = platform::switch_on(platform::Switch::naming_timing);
  return on;
}

using Clock = std::chrono::steady_clock;

struct PhaseClock {
  bool on = timing_switch();
  Clock::time_point mark = Clock::now();
  // Prints the time since the previous line, or since construction for the first one, and restarts
  // the mark. Each call must therefore come right after the phase it names.
  void line(const char* phase) {
    if (!on) return;
    const Clock::time_point now = Clock::now();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now - mark).count();
    std::fprintf(stderr, "[n2s timing]   build: %-28s %8.3fs\n", phase, double(ns) / 1000000000.0);
    mark = now;
  }
};

}  // namespace

// The order of the steps matters: fragments are built and balanced in the state first, unify then
// fills result and positions, and the later steps work on those.
Frag build_molecule(BuildState& state, PtNode* root) {
  PhaseClock clock;
  const std::vector<PtNode*> rules = root->children_named("wordRule");
  if (rules.empty()) throw std::runtime_error("Molecule contains no word rules!?");
  refuse_multiplied_condensing_oxoanion(root);
  refuse_uncounted_salt_of_a_family_anion(root);
  for (PtNode* w : rules) state.resolve_word_rule(w);
  clock.line("word rules");
  state.resolve_oxido_groups(root);
  state.apply_oxidation_numbers(root);
  clock.line("special cases + oxidation");
  // Iterates over a copy, so the loop stays valid even if a conversion changes the state's own
  // list.
  const std::vector<Frag*> snapshot = state.fragments;
  for (Frag* f : snapshot)
    if (!state.is_absorbed(f)) state.convert_spare_valencies(f);
  clock.line("convert spare valencies");
  state.apply_component_ratios(root);
  // With fractional multipliers the other word rules are duplicated once, at one of two moments:
  // before the charge special cases when charged is set, after them and the ion ratio check when
  // it is not.
  const auto [fractional, charged] = state.apply_fractional_multipliers(root);
  if (!fractional.empty() && charged) state.duplicate_other_word_rules(root, fractional);
  apply_charge_special_cases(state, root);
  state.refuse_ion_ratio_the_balance_changed(root);
  if (!fractional.empty() && !charged) state.duplicate_other_word_rules(root, fractional);
  double_fractional_hydrate_compound(state, root);
  clock.line("stoichiometry + charge balance");
  Frag result;
  std::unordered_map<const Frag*, std::vector<int32_t>> positions;
  state.unify(result, positions);
  apply_whole_structure_labels(state, result, positions);
  clock.line("unify");
  resolve_pending_parities(result);
  clock.line("pending parities");
  if (!constitution_only_reading()) {
    apply_stereochemistry(state, root, result, positions);
    refuse_half_stated_bridgeheads(result.graph);
  } else {
    // The constitution alone: not even the configuration a parent's own SMILES
    // carries (the steroid skeletons).
    for (int32_t a : result.graph.atom_slots()) result.graph.clear_atom_stereo(a);
  }
  clock.line("apply stereochemistry");
  check_valences(state, result, positions);
  refuse_sigma_cyclopentadienyl_metal(result.graph);
  clock.line("valence checks");
  return result;
}

BuiltMolecule build_molecule(BuildState& state, PtNode& tree) {
  Frag result = build_molecule(state, &tree);
  // Bond types follow the orders the builders set, as the graph keeps them elsewhere.
  for (int32_t b : result.graph.bond_slots()) {
    BondRecord& br = result.graph.bonds[size_t(b)];
    // Order 2 gives bond type 1. The lower bound on the order matters, because 0 minus 1 would
    // wrap to 255 in the eight-bit field. Aromatic bonds and types beyond triple keep what they
    // have.
    if (br.bond_type <= BT_TRIPLE && br.order >= 1 && br.order <= 3 && !br.aromatic) br.bond_type = uint8_t(br.order - 1);
  }
  BuiltMolecule out;
  // The locant list may be shorter than the atom slots, hence the size test; atoms without a
  // locant get no entry. The graph is moved out only after this loop, which still reads its slots.
  for (int32_t a : result.graph.atom_slots())
    if (size_t(a) < result.locants.size() && !result.locants[size_t(a)].empty())
      out.atom_locants[a] = result.locants[size_t(a)];
  out.graph = std::move(result.graph);
  return out;
}

}  // namespace quorvane::naming
